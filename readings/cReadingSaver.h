#pragma once
// Stores the readings of a window as case rows: new readings are added (with
// the duplicate question and any missing population), stored readings are
// updated in place and get a new reading id when their control ODs changed.
// Needs no window: the window ends its cell edits first and redraws the cases
// it is told were renamed.
#include <fx.h>

#include <ctime>
#include <functional>
#include <vector>

#include "sReading.h"

// A case given another id by the duplicate question; row counts the window's
// cases over all readings.
using kvCaseRenamed = std::function<void(int row, const sReadingCase& renamedCase)>;

class cReadingSaver {
public:
  // The local date of a time, "%Y-%m-%d": the date a reading or a save records.
  static FXString today(time_t now);
  // The stored ODs of a case: its control values, a line feed, its sample
  // values, each value as "%.6G" followed by one blank.
  static FXString dataDefs(const sReadingCase& c);
  // True when the control line of a stored data_defs is not the one of the
  // built text. hasControls: the case has control values.
  static bool controlsChanged(const FXString& stored, const FXString& built, bool hasControls);
  // Stores every case in the open database. saved and newReading are the
  // window's flags: nothing is written when saved is already set; saved ends
  // set only when every case was stored (a cancelled duplicate or a failed
  // write clears it, a failed write with a message naming the case);
  // newReading is cleared when the save stored everything. A reading id the
  // window drew before that a stored row holds by now (another copy's reading
  // of the same second) is drawn anew for its cases. now: the time of the
  // save. Returns the saved flag.
  static bool save(std::vector<sReading>& readings, bool& saved, bool& newReading, time_t now,
                   const kvCaseRenamed& renamed = nullptr);
};
