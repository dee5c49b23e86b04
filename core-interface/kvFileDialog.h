#pragma once
// Every file dialog the program opens (the exchange files, printing to a
// file): the toolkit's dialog, opened with the keyboard focus in its file-name
// field. The toolkit focuses the file list, whose type-ahead search would
// swallow a typed name or path.
#include <fx.h>

enum kvFileDialogMode {
  KV_FILE_SAVE,  // any name, existing or new
  KV_FILE_OPEN   // an existing file
};

// The chosen name, or empty on Cancel. `start` is the folder (ending in a
// separator) or the file shown first; `pattern` the index of the pattern
// list's entry preselected.
FXString kvChooseFile(FXWindow* owner, kvFileDialogMode mode, const FXString& caption, const FXString& start,
                      const FXString& patterns, FXint pattern);

// The file-name field of a file dialog, or null.
FXTextField* kvFileNameField(FXWindow* dialog);
