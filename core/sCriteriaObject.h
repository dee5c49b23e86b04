#pragma once
// One criterion of the detailed case search, with the values the user gave it.
#include <fx.h>

#include <vector>

struct sCriteriaObject {
  enum { NUMBER = 0, TEXT = 1, DATE = 2 };
  enum { CASES = 0, POPULATIONS = 1 };

  FXString title;
  int type = TEXT;
  int table = CASES;
  FXString column;
  // Values by position; a position with a to value is a range.
  std::vector<FXString> fromValues;
  std::vector<FXString> toValues;  // empty text: a single value

  bool hasValues() const { return !fromValues.empty(); }
  void clearValues() {
    fromValues.clear();
    toValues.clear();
  }
  // One row of the value table: from only gives that value, to only gives a
  // value equal to it, both give a range, neither gives nothing.
  void addRow(const FXString& from, const FXString& to);
  bool isRange(size_t position) const;
};
