#pragma once
// A baseline computed from stored cases, without any window: every sample of
// every loaded case evaluated to a titer, each case reduced to its minimum,
// maximum, mean, geometric mean and deviation, each case given to the age rows
// that hold its age, and the low, high and mean titer of each such row.
#include <fx.h>

#include <utility>
#include <vector>

#include "sReading.h"

class cDataLink;

enum {
  KV_BASELINE_ROWS = 30,
  KV_BASELINE_ARITHMETIC = 1,
  KV_BASELINE_GEOMETRIC = 2,
  KV_BASELINE_MINMAX = 1,     // the cases' minimum and maximum
  KV_BASELINE_DEVIATION = 2,  // mean -/+ N deviations
  KV_BASELINE_PERCENT = 3     // mean -/+ P percent of the mean
};

// The options of one computation, as the options dialog gives them.
struct sBaselineOptions {
  int meanType = KV_BASELINE_ARITHMETIC;
  int method = KV_BASELINE_MINMAX;
  double n = 0;
  double p = 0;
  bool meanCheck = true;  // kept; the replicates are always averaged
};

// One case reduced to its figures. titers holds one entry per sample, 0 for a
// sample without an OD or with an invalid titer.
struct sBaselineCase {
  int n = 0;
  std::vector<double> titers;
  double minimum = 0, maximum = 0;
  double mean = 0, geometric = 0, deviation = 0;
  long long age = 0;  // minor units
};

// One age row: the cases given to it and, when there are any, its cells.
struct sBaselineRow {
  int cases = 0;
  double low = 0, high = 0, mean = 0;
};

class cBaselineComputation {
public:
  // The chosen (assay id, case id) pairs loaded by the shared loader as a
  // baseline needs them: titers in every reading, then one kind of wells.
  // Returns the key of the message to show ("" when none: loaded, or nothing
  // chosen or found) and fills refused with the cases left out as damaged.
  // On every failure readings is empty.
  static FXString loadCases(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                            std::vector<sReading>& readings, std::vector<FXString>& refused);

  // An age text in minor units (cSpeciesManager::ageUnits); "-" alone is -1,
  // no age.
  static long long ageValue(const FXString& text, int format);

  // The figures of one loaded case of a reading.
  static sBaselineCase caseFigures(const sReading& reading, const sReadingCase& c, int format);

  // The rows for the (from, to) age texts of the table. False when memory ran
  // out: the caller says so and writes nothing.
  static bool compute(const std::vector<sReading>& readings, const std::vector<std::pair<FXString, FXString>>& ages,
                      int format, const sBaselineOptions& options, std::vector<sBaselineRow>& rows);

  // A row value as its cell shows it: a whole number, or the text of an
  // invalid value when it is not finite.
  static FXString cellText(double value);
};
