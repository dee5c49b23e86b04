#pragma once
// Writes of the settings file that keep what others put there. A lab edits the
// file by hand (the serial port map) while the program runs; the toolkit's own
// write would replace the file with the copy read at start-up. Here a write
// reads the file again and puts only the program's own changes over it. The
// file is read as Windows editors save it too (byte-order mark, CR line ends),
// and no text in it stops the program.
#include <fx.h>

namespace kvSettings {

// The settings file of this user.
FXString file();
// Takes what the file holds now as the state our changes are measured from;
// called once the toolkit has read the file, and takes in what the toolkit's
// parser missed of it (a first section behind a byte-order mark).
// Whatever the program holds that differs from it counts as its own change.
void remember();
// Takes in what was changed in the file since we last read or wrote it; the
// program's own changes that are not written yet stay as they are. A file
// that cannot be read changes nothing.
void refresh();
// Writes the program's changes over what the file holds now; keys, sections,
// comments and blank lines the program did not change stay as the file has
// them, and a link to the file stays a link. One writer at a time, across
// running copies of the program; a write waits only a moment for another.
// False when the file could not be written, exists and could not be read
// (it is then left alone), or was being saved by another program: the
// changes stay in memory for the next write.
bool write();
// The same at quit, the last chance: waits a little longer for another
// writer.
bool writeAtQuit();
// Leaves an empty settings file (the settings wipe).
bool wipe();

}  // namespace kvSettings
