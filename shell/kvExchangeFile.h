#pragma once
// The file dialogs of the exchange files (case and baseline export and
// import): the folder kept in the settings, the two patterns of the open
// database's species with the second preselected, owned by the main window.
#include <fx.h>

enum kvExchangeMode { KV_EXCHANGE_SAVE, KV_EXCHANGE_OPEN };

class kvExchangeFile {
public:
  // Saving (folder in "exportdir"): the chosen name, with "." + "kv" +
  // species appended when the extension of its file name is not that; an
  // existing file only after Yes to "str_fileovr", No shows the dialog again.
  // Opening (folder in "importdir"): the chosen name, after Yes to
  // `confirmKey` when one is given. The folder is stored as soon as a name is
  // chosen. Empty when cancelled or declined.
  static FXString choose(kvExchangeMode mode, const char* captionKey, const char* confirmKey = nullptr);

  // Without a window: the folder stored under `key` (with or without a
  // separator at its end), or the home folder; always ends in a separator.
  static FXString folder(const char* key);
  // The name with "." + "kv" + species appended unless its file name's
  // extension, in lower case, is already that.
  static FXString withExtension(const FXString& name, const FXString& species);
  // The pattern list of the dialog.
  static FXString patterns(const FXString& species);

  // Test seam: when set, stands in for the toolkit's dialog (mode, folder
  // the dialog starts in); returns the chosen name or empty.
  static FXString (*dialog)(kvExchangeMode mode, const FXString& folder);
};
