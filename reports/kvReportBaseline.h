#pragma once
// A baseline in the titer charts of the reports: its age ranges read once per
// run in the age units of the open database's species, the range of a case,
// the class of a titer against it, and the colours and legend that show it.
#include <fx.h>

#include <vector>

class cVChart;

enum { KV_BASELINE_ROWS = 30 };

// Ages are in age units as cSpeciesManager::ageUnits reads them.
struct sBaselineRange {
  int from = 0, to = 0;  // ages in age units
  int low = -1;          // low titer, or the mean when only the mean is used
  int high = -1;         // stays -1 when only the mean is used
};

struct sBaselineTable {
  sBaselineRange rows[KV_BASELINE_ROWS];
  int ageFormat = 7;
  bool meanOnly = false;
};

// The ranges of a stored params_defs text: at most the first 30 lines, five
// TAB cells each (a missing cell empty).
void kvReadBaselineRanges(const FXString& paramsDefs, int ageFormat, bool meanOnly, sBaselineTable& table);

// The run's table: the open database's age format, and the chosen baseline's
// ranges (none without a choice, or when the baseline is gone).
sBaselineTable kvLoadBaseline(bool chosen, const FXString& baselineId, bool meanOnly);

// The first row that applies to the age text, -1 when none does.
int kvBaselineRangeOf(const sBaselineTable& table, const FXString& age);

// 0 below, 1 within (or at and above the mean), 2 at or above the high titer.
int kvBaselineClass(const sBaselineRange& range, int titer);

// Colour sets: as a bar's colour, or as a mark on a bar.
enum { KV_BASELINE_BARS, KV_BASELINE_MARKS };
FXColor kvBaselineColor(int set, bool meanOnly, int cls);
// The mark text of a colour: "\n%d\t%d\t%d".
FXString kvBaselineMark(FXColor color);

// The legend entries that explain a colour set.
std::vector<FXString> kvBaselineLegend(int set, bool meanOnly);
void kvAddBaselineLegend(cVChart* chart, int set, bool meanOnly);
