#pragma once
// The evaluation of readings: control means and validity per plate, values,
// titers, groups, bins and classes per sample, counts and statistics per case
// (the selected case's also apart, as the readings window shows them). Needs no window; the readings window, the reports and the
// baseline editor all evaluate through it.
#include <fx.h>

#include <vector>

#include "cDefinitionTexts.h"
#include "sEvaluation.h"
#include "sReading.h"

// The window plate on which each case of a reading starts. A loaded reading
// holds only the plates its loaded cases occupy: the plates between them are
// left out of the window's numbering.
struct sCasePlates {
  long long skipped = 0;  // plates of the reading no case walked so far occupies
  long long lastEnd = -1;  // last plate of the case before
  // The window plate of the next case, its reading starting on window plate offset.
  long long next(long long offset, const sReadingCase& c);
};

class cPlateEvaluator {
public:
  static void evaluate(const sReading* readings, int readingCount, const sEvalOptions& options, sEvalResult& result);
  // One case of a reading evaluated afresh, as if it stood alone: its walk
  // starts at the first position of its own first plate (its start cell
  // there), whatever plate of the reading it was stored on; plate k of the
  // result takes the case's control block k, and plates past its stored ones
  // have no controls.
  static void evaluateCaseAlone(const sReading& reading, int readingIndex, int caseIndex, const sEvalOptions& options,
                                sEvalResult& result);

  // The window plate (from 0) on which each case starts, over all readings in
  // order, as the evaluation numbers the plates.
  static std::vector<int> caseWindowPlates(const sReading* readings, int readingCount);

  // Class of x against its limits; any limit or value that is no number is invalid.
  static int classify(double x, double cutoff, double suspect, const FXString& direction);
  // A rule on a mean that is not a number holds.
  static bool ruleHolds(const sRuleDefs& rule, double na, double pa, double nha, double pha);
  // rules_defs for reading: operands named in words, TABs as blanks, each
  // line after the first begun by indent (the plate-validity report's by
  // default).
  static FXString describeRules(const FXString& rules, const FXString& indent = "           ");
  // Six statistics of one kind over the values of the evaluated rows.
  static sStatistics statistics(int kind, const std::vector<double>& values);
  // Titer, group and bin are shown as whole numbers: cut toward zero when the
  // value is finite and fits an int, else left as it is.
  static double wholeNumber(double value);
};
