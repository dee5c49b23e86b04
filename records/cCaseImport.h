#pragma once
// The case import: the cases of an exchange file, with the records they
// refer to, added to the open database in one transaction. A case whose id
// and assay exist already is overwritten, added under a new id or skipped as
// the user answers; every other record is added only when its id is new.
#include <fx.h>

class cCaseImport {
public:
  // The main window's import command: the file, then the import; a failure
  // says "str_importerror".
  static void doImport();
  // The exchange file open dialog with its confirmation; empty when
  // cancelled or declined.
  static FXString getFileName();
  // True when done or when the name is empty; false with the open database
  // as it was.
  static bool processData(FXString fileName);
};
