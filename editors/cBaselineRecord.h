#pragma once
// A baseline's age rows as its params_defs text stores them: one line a row,
// the five cells (from age, to age, low, high and mean titer) joined by TAB;
// and what a cell the user typed becomes.
#include <fx.h>

#include "cBaselineComputation.h"

enum {
  KV_BASELINE_COLUMNS = 5,
  KV_BASELINE_FROM = 0,
  KV_BASELINE_TO = 1,
  KV_BASELINE_LOW = 2,
  KV_BASELINE_HIGH = 3,
  KV_BASELINE_MEAN = 4
};

class cBaselineRecord {
public:
  // Every row unset: "-" in both ages, no titers.
  cBaselineRecord();

  FXString cells[KV_BASELINE_ROWS][KV_BASELINE_COLUMNS];

  // Every row, its cells joined by TAB, each line ending in LF.
  FXString write() const;
  // A stored text onto the cells as they stand: a shorter last line, a missing
  // final LF, and lines or cells beyond the table are accepted; cells the text
  // has no part for keep their texts. Nothing is normalised.
  void read(const FXString& params);

  // Whether a stored text is one the editor stores (write(), trimmed at its
  // ends): 30 lines of two ages and three titers, the last line without its
  // empty titers. An age is "-" or major-minor in the age format (minor
  // units to a major unit), the major part at most 999; a titer is empty, a
  // number or the text of "str_invalid".
  static bool stored(const FXString& params, int format);

  // A typed age cell: empty or "-" leaves the age unset ("-"); a character
  // other than a digit or "-" is refused ("-"); anything else is the age in
  // the age format, the major part at most 999.
  enum AgeCheck { AGE_UNSET, AGE_REFUSED, AGE_SET };
  static AgeCheck ageCell(const FXString& typed, int format, FXString& shown);
  // A typed titer cell: empty stays empty, anything else as a value is shown.
  static FXString titerCell(const FXString& typed);
  // A row whose two ages are set.
  static bool agesSet(const FXString& from, const FXString& to);
};
