#pragma once
// The file dialogs of the exchange files (case and baseline export and
// import): the folder kept in the settings, the two patterns of the open
// database's species with the second preselected, owned by the main window.
#include <fx.h>

#include <functional>
#include <vector>

#include "cDataResult.h"

class cDataLink;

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

  // Reading an exchange file, whole, before anything is written anywhere.
  struct sTable {
    const char* name;
    // Its rows are records named by the id in their first column: a row
    // without one could never be opened or removed once imported.
    bool keyed = false;
    // Shown with the place of such a row: a column's label key and number.
    const char* detailKey = nullptr;
    int detail = -1;
  };
  enum Read {
    READ,     // every table read into `rows`, in stored order
    MISSING,  // no file of that name; nothing shown
    REFUSED,  // the link refused it and said why
    NEWER,    // a version above 1.0.0; "str_dbnew_version" shown
    NO_ID,    // rows of a keyed table without an id; "str_import_noid" shown, naming them
    MEMORY,   // more than the memory holds; "str_memalloc" shown
    DAMAGED,  // pages SQLite finds broken, or a value `whole` refuses; "str_import_damaged" shown
    BROKEN    // no species in its name, a table or a column missing, computed or unreadable
  };
  // Whether the rows read hold every value as the export writes it.
  using kvWholeRows = std::function<bool(const std::vector<kvResult>& rows)>;
  // Each table's columns of the schema, by name and in table order (its
  // other columns are not read), its rows in stored order; `needed` must
  // exist too. The file is only read (cDataLink::openToRead): a table with
  // hidden or generated columns is refused before any row is read. The
  // connection is closed on every way out.
  static Read read(const FXString& name, const std::vector<sTable>& tables, std::vector<kvResult>& rows,
                   const std::vector<const char*>& needed = {}, const kvWholeRows& whole = nullptr);

  // Whether the rows of a file read may be stored in the open database: a
  // file of its species may; one of another only after Yes to the question
  // naming both species, No the default. The file's species is its name's,
  // which its stored species matched when it was read.
  static bool speciesAccepted(const FXString& name);

  // Writing an exchange file: into a temporary sibling (same extension), with
  // the schema, what `fill` adds and the four properties (the name property
  // the text of `nameKey`, the open database's name and the time), in one
  // transaction; renamed over `name` only when complete. On failure the
  // temporary file is removed and an older file of that name stays.
  enum Write { WRITTEN, NOT_CREATED, NOT_WRITTEN };
  static Write write(const FXString& name, const char* nameKey, const std::function<bool(cDataLink& out)>& fill);

  // Test seam: when set, stands in for the toolkit's dialog (mode, folder
  // the dialog starts in); returns the chosen name or empty.
  static FXString (*dialog)(kvExchangeMode mode, const FXString& folder);
};
