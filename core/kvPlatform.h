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

// SQLite keeps a database's unfinished writes in files beside it. One left
// behind is played into whatever file next takes that name.
// Whether `file` has any of them.
bool kvHasSideFiles(const FXString& file);
// Removes them; true when none is left.
bool kvRemoveSideFiles(const FXString& file);
// Removes a database file that is given up, and its side files.
void kvRemoveWithSideFiles(const FXString& file);

// Temporary files written beside their target are named `prefix`, the
// writing process's id, "-", then anything. Removes those in `folder` whose
// process no longer runs, their side files with them; another running
// program's work in progress is left alone.
void kvRemoveDeadTemporaries(const FXString& folder, const char* prefix);
// A name of that pattern for this process: prefix, id, "-".
FXString kvTemporaryPrefix(const char* prefix);
