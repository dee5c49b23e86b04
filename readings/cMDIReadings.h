#pragma once
// The readings window. Its static helpers need no window: the reports and the
// baseline editor share them, so they turn positions into wells and values
// into texts exactly as the window does.
#include <fx.h>

class cMDIReadings {
public:
  // Row-major well index (0..95) of a sample position in the template's fill order.
  static int platePosition(int position, bool pairs, int orientation, bool second);
  // "B2"-style name of the well of a position.
  static FXString displayPosition(int position, bool pairs, int orientation, bool second);
  // True when a sample position holds a control.
  static bool isControlPosition(int position, const int* codes, int count, bool pairs);
  // Orders codes by well number (|code| mod 1000), stable.
  static void sortControls(int* codes, int count, int descending);
  // Appends one plate's control ODs in code order (count * w values).
  static void appendControls(double* target, const double* plate, const int* codes, int count, int orientation,
                             bool pairs);
  // Case letters: 0 a, 25 z, 26 aa ...; empty for a negative index.
  static FXString sampleKey(int index);
  // An OD as a plate cell shows it.
  static FXString sampleVal(double od);
  // A computed value as a table shows it.
  static FXString calculVal(double value);
};
