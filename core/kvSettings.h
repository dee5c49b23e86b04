#pragma once
// Reads and writes of the settings file that keep what others put there. A
// lab edits the file by hand (the serial port map) while the program runs,
// other copies of the program write it too, and the toolkit's own write
// would replace it with the copy read at start-up. Here every read is the
// program's own, and a write reads the file again and puts only the
// program's own changes over it.
#include <fx.h>

#include <functional>

namespace kvSettings {

// The settings file of this user.
FXString file();
// Where the settings file is a link to nothing (never written): the first
// part of the path it leads to that is missing (a folder of a share gone,
// say). Empty otherwise.
FXString missing();
// Takes what the file holds now as the program's settings (at start-up): the
// entries the toolkit read from the user's file are replaced by our reading
// of it.
void remember();
// Takes in what was saved into the file since we last read or wrote it; the
// program's own changes that are not written yet stay as they are. A file
// that cannot be read, or one a save is still being written into after a
// while, changes nothing.
void refresh();
// Writes the program's changes over what the file holds now; keys, sections,
// comments and blank lines the program did not change stay as the file has
// them, as do its encoding, mode, owner, group, ACL and extended attributes;
// a symbolic link to the file stays a link, and a file of several names
// (hard links) stays one file. A mark of the write is left in the file.
// False when the file could not be written, exists and could not be read
// (it is then left alone), was still being written into after a while, kept
// changing, or could not be given its owner, group, ACL and extended
// attributes again: the changes stay in memory for the next write.
bool write();
// Whether the disk failed a step of a write since start-up (a write, a
// sync, a cut, the room asked for), whatever the file holds now: a write in
// place that failed may have left it part old, part new.
bool diskFailed();
// Leaves an empty settings file (the settings wipe); false where it could
// not, the file then left as it was.
bool wipe();

// Moments of a write, for tests that must force what happens in them.
struct sHooks {
  std::function<void(int looks)> lockBusy;  // another holds the lock: called at each look while the write waits
  std::function<void()> saveUnderWay;       // a save is being written into the file: called once as a read waits for it
  std::function<void()> beforeSwap;         // the file in place was checked; ours takes its place next
  std::function<void()> afterSwap;          // ours is in place; what came out is looked at next
  bool withoutNews = false;                 // as where inotify is used up: no word of the file's writers
  // A disk that refuses late. Before each write of the file or its
  // temporary: how many of its bytes the disk takes (fewer fail the write,
  // ENOSPC). Before each fsync of them, and each cut of the file written in
  // place: whether it fails (EIO).
  std::function<size_t(size_t bytes)> diskTakes;
  std::function<bool()> syncFails;
  std::function<bool()> cutFails;
};
extern sHooks hooks;

}  // namespace kvSettings
