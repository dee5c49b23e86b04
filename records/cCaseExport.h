#pragma once
// The case export: the cases chosen in the case browser, with every record
// they refer to, written to a new exchange file (a database file of the open
// database's species). The old file of that name is replaced only once the
// new one is complete.
#include <fx.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

class cSortList;

class cCaseExport {
public:
  // The case browser's receiver: the question, the file name, the file.
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  // The exchange file save dialog; empty when cancelled.
  static FXString getFileName();
  // Writes the selected rows' cases; true when done or when the name is
  // empty, false when nothing was written.
  static bool processData(cSortList& cases, FXString fileName);

  // Without a window: the export of (assay id, case id) keys, in order.
  static bool exportCases(const std::vector<std::pair<FXString, FXString>>& chosen, const FXString& fileName);
  // A program's assays_defs keeping only the blocks of the given assays,
  // with their count in front.
  static FXString reduceAssays(const FXString& defs, const std::set<std::string>& assays);
};
