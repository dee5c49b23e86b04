#pragma once
// Small helpers that keep Windows-era number and random semantics on Linux.
#include <fx.h>

// Reads an int like strtol (leading blanks, optional sign, digits in the given
// base, stops at the first other character, 0 when there are none) but
// saturates at the 32-bit limits, as a 32-bit long does.
int kvParseInt32(const char* text, int base = 10);
inline int kvParseInt32(const FXString& text, int base = 10) { return kvParseInt32(text.text(), base); }

// The program's one random generator: values 0..32767, seedable for tests.
void kvSrand(unsigned int seed);
int kvRand();

// The same file on disk (device and inode), whatever the path texts say;
// false when either does not exist.
bool kvSameFile(const FXString& a, const FXString& b);

// Writes all `size` bytes, going on after interruptions and short writes;
// false on any failure.
bool kvWriteAll(int fd, const void* data, size_t size);
// Copies what is left to read of `from` into `to` and syncs it; false on any
// failure.
bool kvCopyBytes(int from, int to);

// SQLite keeps a database's unfinished writes in files beside it. One left
// behind is played into whatever file next takes that name.
// Whether `file` has any of them.
bool kvHasSideFiles(const FXString& file);
// Removes them; true when none is left.
bool kvRemoveSideFiles(const FXString& file);
// Removes a database file that is given up, and its side files.
void kvRemoveWithSideFiles(const FXString& file);
// The longest name in bytes a database file may have so that each of its
// side files can still be made beside it (the file system takes names of at
// most 255 bytes).
int kvDatabaseNameBytes();

// Temporary files written beside their target under a hidden name: a
// prefix, the writing process's id, "-", a part of their own (six random
// letters and digits, or a number) and the extension ".kv" + species. Other
// processes see the folder too (a second copy, a container, a second machine
// sharing it): a writer holds a lock (flock) on its file for as long as the
// file exists, and only a file no one holds is taken for one a dead writer
// left. Only the holder of a file removes or renames it, or makes or removes
// its side files.
enum kvTemporaryPart { KV_TEMP_RANDOM, KV_TEMP_NUMBERED };

class kvHeldTemporary {
public:
  kvHeldTemporary() = default;
  ~kvHeldTemporary() { discard(); }
  kvHeldTemporary(const kvHeldTemporary&) = delete;
  kvHeldTemporary& operator=(const kvHeldTemporary&) = delete;

  // Makes a new empty file of that pattern in `folder` (`mode` as for
  // open(2), before the umask) and locks it; false when none could be made.
  // `extension` without its point ("kvpoultry").
  bool create(const FXString& folder, const char* prefix, kvTemporaryPart part, const FXString& extension,
              unsigned int mode);
  const FXString& path() const { return name; }
  // Open for reading and writing as long as it is held.
  int fd() const { return handle; }
  // Still this one's: locked and still under its name.
  bool held() const;
  // It was renamed into place: lets go of the lock, the file stays.
  void release();
  // Removes it with its side files, then lets go of the lock.
  // A SQLite connection to the file must be closed before release or
  // discard: closing this descriptor drops every POSIX lock the process has
  // on the file, SQLite's too.
  void discard();

private:
  FXString name;
  int handle = -1;
};

// Removes the temporaries of that pattern in `folder` that no one holds,
// with their side files, and side files whose file is gone. Names of any
// other shape stay, however alike.
void kvRemoveDeadTemporaries(const FXString& folder, const char* prefix, kvTemporaryPart part);
// Removes `file` and its side files when no process holds a lock on it;
// true when it is gone.
bool kvRemoveUnheld(const FXString& file);
