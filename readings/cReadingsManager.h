#pragma once
// The three ways a readings window opens: a new reading from the plate reader
// or typed in, plates read again for an open window, and stored cases.
#include <fx.h>

class cSortList;

class cReadingsManager {
public:
  // A new reading of an assay and a template: the plates the template needs,
  // read one by one (or zeros to type in when manual), laid out in a new
  // readings window. True when the window is open and focused.
  static bool makeReading(FXMDIClient* client, FXPopup* windowMenu, FXString assayId, FXString templateId,
                          unsigned char manual, FXString lot, FXString expDate);
  // Plates firstPlate ... firstPlate + count - 1 of totalPlates read again: an
  // array (malloc'd) of count malloc'd plates of 96 ODs, or none when one
  // could not be read (after the warning). The caller frees it all.
  static double** remakeReading(const FXString& filterA, const FXString& filterB, int count, int firstPlate,
                                int totalPlates);
  // The case browser's receiver: the selected cases open in a readings window.
  static void openReading(FXMDIClient* client, FXPopup* windowMenu, cSortList& cases);
};
