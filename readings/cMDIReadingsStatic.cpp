/*
 * Maps sample positions to plate wells and labels, finds and copies control wells, names samples
 * and formats ODs, computed values and statistics for display. platePosition is the shared step:
 * displayPosition, appendControls and the evaluator all go through it.
 */
#include "cMDIReadings.h"

#include <cmath>
#include <cstdlib>

#include "cDefinitionTexts.h"
#include "cLanguage.h"
#include "core.h"


// Positions run down columns of 8 and become row-major wells of 12, unless orientation is 2:
// position 9 gives 1 + 1*12 = 13. With pairs, position 9 takes wells 14 and 15.
int cMDIReadings::platePosition(int position, bool pairs, int orientation, bool second) {
  if (orientation == 2) return position;
  if (!pairs) return position / 8 + (position % 8) * 12;
  return 2 * (position / 8 + (position % 8) * 6) + (second ? 1 : 0);
}

// Without pairs, position 9 gives well 13, shown as B2.
FXString cMDIReadings::displayPosition(int position, bool pairs, int orientation, bool) {
  int well = platePosition(position, pairs, orientation, false);
  return FXStringFormat("%c%d", 'A' + well / 12, well % 12 + 1);
}

bool cMDIReadings::isControlPosition(int position, const int* codes, int count, bool pairs) {
  // With pairs, codes count 16 per column, so position 9 gives 17. Signs are ignored, and 1000
  // matches position 0.
  int index = pairs ? (position / 8) * 16 + position % 8 : position;
  for (int i = 0; i < count; i++) {
    long long a = std::llabs(static_cast<long long>(codes[i]));
    if (a == index || (index == 0 && a == 1000)) return true;
  }
  return false;
}

void cMDIReadings::sortControls(int* codes, int count, int descending) {
  cDefinitionTexts::sortControls(codes, count, descending != 0);
}

void cMDIReadings::appendControls(double* target, const double* plate, const int* codes, int count, int orientation,
                                  bool pairs) {
  int w = pairs ? 2 : 1;
  for (int i = 0; i < count; i++) {
    long long a = std::llabs(static_cast<long long>(codes[i]));
    if (a == 1000) a = 0;
    // A code that names no well (hand-made templates) reads as 0, never past the plate.
    int well = (a <= 95) ? platePosition(static_cast<int>(a), false, orientation, false) : -1;
    for (int k = 0; k < w; k++) {
      int wk = well < 0 ? -1 : well + k;
      // Codes above 95 and negative ODs both give 0.0.
      double od = (wk >= 0 && wk < 96) ? plate[wk] : 0.0;
      *target++ = od < 0 ? 0.0 : od;
    }
  }
}

// Counts like spreadsheet columns: 0 is a, 25 is z, 27 is ab. A negative index gives an empty key.
FXString cMDIReadings::sampleKey(int index) {
  FXString key;
  while (index >= 0) {
    char letter[2] = {static_cast<char>('a' + index % 26), 0};
    key.prepend(letter);
    index = index / 26 - 1;
  }
  return key;
}

FXString cMDIReadings::sampleVal(double od) {
  if (od > 4.0) return kvText("str_rdgmdi_over");
  return FXStringFormat("%g", std::round(od * 1000.0) / 1000.0);
}

FXString cMDIReadings::calculVal(double value) {
  if (value == -9999.0 || !std::isfinite(value)) return kvText("str_invalid");
  double v = std::round(value * 1000.0) / 1000.0;
  if (v > 999999999.999) return kvText("str_invalid");
  return FXStringFormat("%.13g", v);
}

FXString cMDIReadings::statisticText(const sStatistics& s, int row) {
  if (!s.valid || row < 0 || row > 5) return kvText("str_invalid");
  FXString value = calculVal(s.value[row]);
  // Row 5 holds the coefficient of variation that statisticsOf fills.
  if (row == 5) value += "%";
  return value;
}
