#pragma once
// The case import: the cases of an exchange file, with the records they
// refer to, added to the open database in one transaction, once the whole
// file has been read and found as the export writes it. A case whose id and
// assay exist already is overwritten, added under a new id or skipped as
// the user answers; every other record is added only when its id is new. A
// file of another species than the open database comes in only after Yes.
// The cases of one reading of the file come in as one reading: a stored
// reading of the same plate that cases they replace belong to, or the one
// of its id (copies added beside stored cases are a reading of their own);
// else its id when no stored case holds it, else an id drawn anew.
#include <fx.h>

class cCaseImport {
public:
  // The main window's import command: the file, then the import; a failure
  // says "str_importerror".
  static void doImport();
  // The exchange file open dialog with its confirmation; empty when
  // cancelled or declined.
  static FXString getFileName();
  // True when done, when the name is empty or when a file of another
  // species was declined; false with the open database as it was (a damaged
  // file said so).
  static bool processData(FXString fileName);
};
