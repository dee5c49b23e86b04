#pragma once
// Loads stored cases as readings: one reading per reading id, its cases in
// plate order. Shared by the readings window, the reports and the baseline
// editor, so all of them see the same readings.
#include <fx.h>

#include <utility>
#include <vector>

#include "cReadingBuilder.h"
#include "sReading.h"

class cDataLink;
class cSortList;

enum { KV_LOAD_OK, KV_LOAD_NONE, KV_LOAD_INCOMPATIBLE };

// For a caller that tells the user itself, after boxes of its own are gone:
// the readings of a paired/single mix are kept, and damaged cases are handed
// back instead of being named in a box.
struct sLoadNotes {
  std::vector<FXString> refused;  // ids of the cases left out as damaged
};

class cReadingLoader {
public:
  // Case order within a reading; the case-combination report orders by assay first.
  static const char* const ORDER_PLATES;
  static const char* const ORDER_ASSAY_PLATES;

  // selection: (assay id, case id) of each chosen case. KV_LOAD_NONE when
  // nothing was chosen or found; KV_LOAD_INCOMPATIBLE (readings emptied) when
  // paired and single-well readings were chosen together: the caller tells
  // the user. Stored cases whose sizes or places are out of range are left
  // out and named in an error box shown here. With notes, the readings of a
  // mix stay (still KV_LOAD_INCOMPATIBLE) and no box is shown.
  static int load(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                  std::vector<sReading>& readings, const char* order = ORDER_PLATES, sLoadNotes* notes = nullptr);
  // The message naming damaged cases (the first few, then how many more).
  static FXString refusedText(const std::vector<FXString>& refused);
  // (assay id, case id) of the selected rows of a case list (its first two
  // cells, as stored), top to bottom.
  static std::vector<std::pair<FXString, FXString>> selectedItems(const cSortList& list);
};
