#pragma once
// An assay definition as its editor holds it, without any window: the texts
// of its fields and table cells, written into a t_assays row and read back
// through the definition texts' readers, with the editor's checks: the
// expressions, the value ranges and the order of the limits.
#include <fx.h>

#include "cDefinitionTexts.h"

class cDataResult;

enum { KV_RULE_ROWS = 6 };

// One of the editor's six rule rows.
struct sAssayRule {
  bool on = false;
  int op = 0;  // ">=", ">", "<=", "<"
  FXString value = "0";
};

class cAssayRecord {
public:
  cAssayRecord();  // a new assay's values

  FXString id;
  FXString title;
  FXString filterA = "410";
  FXString filterB = "0";
  FXString factors[4] = {"100", "200", "300", "400"};
  bool calcB = false;  // calculation B on
  FXString formula[2], cutoff[2] = {"0", "0"}, direction[2] = {">=", ">="}, suspect[2] = {"0", "0"};
  bool titer = false;
  FXString slope = "0", intercept = "0", titerFormula;
  FXString titerLimits[KV_LIMIT_COUNT];
  FXString binLimits[KV_LIMIT_COUNT];
  FXString comments;
  sAssayRule rules[KV_RULE_ROWS];

  bool operator==(const cAssayRecord& o) const;

  // The operand of a rule row: Na, Pa, Pa-Na, Nha, Pha, Pa/Na.
  static const char* ruleOperand(int row);
  // Whether a formula is offered in a list (a FORMULA_CALC_A, _CALC_B or
  // _TITER bit); the default formula's name.
  static bool offered(const FXString& name, int flag);
  static FXString defaultFormula();

  // The structured texts as the editor writes them.
  FXString factorsText() const;
  FXString calculationsText() const;
  FXString titersText() const;
  FXString binsText() const;
  FXString rulesText() const;
  // Stores the record as a new user assay, or over the one stored as oldId.
  bool add() const;
  bool set(const FXString& oldId) const;

  // Reads a t_assays row onto the values held: names, directions and
  // comparisons that the lists do not offer, and table rows the texts hold
  // no entry for, keep what they were.
  void read(const cDataResult& row);

  // The expressions in the order they are checked.
  enum { CUTOFF_A, CUTOFF_B, SUSPECT_A, SUSPECT_B };
  // The first expression the evaluator refuses at na 999999 and pa 9999999
  // (calculation B's also while it is off), -1 when none is refused.
  int checkExpressions() const;
  // One expression at the same test values.
  static bool expressionAcceptable(const FXString& text);

  // The ranges the editor keeps, each value rewritten in the number format:
  // factors x2 to x4 whole 0..1000, titer limits whole 0..999999, bin
  // limits, slope and intercept real 0..999999. Text that is no number is 0.
  void clamp();
  static FXString clampWhole(const FXString& text, int max);
  static FXString clampReal(const FXString& text, double max);
  // Non-zero limits ascending, zeros after; titers as whole numbers, bins as
  // reals.
  void sortLimits();

  // Whether the definition needs a template with paired wells.
  bool needsPairs() const;
};
