/*
 * Reads and rebuilds the TAB-separated technician list that the settings keep.
 */
#include "kvTechnicians.h"

bool kvSignedIn(const FXString& name) { return !name.empty() && name != "---"; }

std::vector<FXString> kvTechnicianNames(const FXString& stored) {
  std::vector<FXString> names;
  // contains counts TABs, so "a\tb\t" gives three pieces, and the trailing empty one is dropped.
  for (FXint i = 0, count = stored.contains('\t') + 1; i < count; i++) {
    FXString name = stored.section('\t', i);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// Position 0, a negative one or one past the end all give 0.
FXint kvTechnicianShown(FXint stored, FXint count) { return stored >= 1 && stored < count ? stored : 0; }

sTechnicianList kvTechnicianList(const std::vector<FXString>& names, const FXString& name) {
  sTechnicianList list;
  FXint written = 0;
  for (size_t i = 0; i < names.size(); i++) {
    // Only a name equal to its neighbour is skipped, so duplicates vanish only when the list is
    // sorted; index counts names written, not input positions.
    if (i > 0 && names[i] == names[i - 1]) continue;
    if (list.index < 0 && names[i] == name) list.index = written;
    list.text += names[i] + "\t";
    written++;
  }
  return list;
}
