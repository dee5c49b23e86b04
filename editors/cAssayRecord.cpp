/*
 * Holds an assay's editor values as text, converts them to and from the structured definition
 * texts, and checks them. The constructor seeds every formula with the list's default formula. add
 * and set build all five texts and pass them to cAssayManager. read parses a stored row back,
 * keeping the current value wherever the stored text is missing or not offered. checkExpressions
 * runs the evaluator with test values, while clamp and sortLimits rewrite numeric fields through
 * the shared number format.
 */
#include "cAssayRecord.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "cAssayManager.h"
#include "cDataResult.h"
#include "cFormulaRatio.h"
#include "kvEvaluator.h"
#include "kvPlatform.h"
#include "kvSchema.h"

// Rule rows in the editor's order, and the readers' operands they stand for.
static const int rowOperand[KV_RULE_ROWS] = {sRuleDefs::NA,  sRuleDefs::PA,  sRuleDefs::PA_MINUS_NA,
                                             sRuleDefs::NHA, sRuleDefs::PHA, sRuleDefs::PA_OVER_NA};

cAssayRecord::cAssayRecord() {
  const FXString name = defaultFormula();
  // Both calculations and the titer start on the default formula, which is empty when no list
  // entry carries the default flag.
  formula[0] = formula[1] = titerFormula = name;
  for (int i = 0; i < KV_LIMIT_COUNT; i++) titerLimits[i] = binLimits[i] = "0";
}

bool cAssayRecord::operator==(const cAssayRecord& o) const {
  bool same = id == o.id && title == o.title && filterA == o.filterA && filterB == o.filterB && calcB == o.calcB &&
              titer == o.titer && slope == o.slope && intercept == o.intercept && titerFormula == o.titerFormula &&
              comments == o.comments;
  // Numbers held as text are compared as text, so "1" and "1.0" differ.
  for (int i = 0; i < 4; i++) same = same && factors[i] == o.factors[i];
  for (int c = 0; c < 2; c++)
    same = same && formula[c] == o.formula[c] && cutoff[c] == o.cutoff[c] && direction[c] == o.direction[c] &&
           suspect[c] == o.suspect[c];
  for (int i = 0; i < KV_LIMIT_COUNT; i++) same = same && titerLimits[i] == o.titerLimits[i] && binLimits[i] == o.binLimits[i];
  for (int r = 0; r < KV_RULE_ROWS; r++)
    same = same && rules[r].on == o.rules[r].on && rules[r].op == o.rules[r].op && rules[r].value == o.rules[r].value;
  return same;
}

const char* cAssayRecord::ruleOperand(int row) {
  // A row outside the table gives an empty operand instead of reading past rowOperand.
  return row >= 0 && row < KV_RULE_ROWS ? sRuleDefs::operandText(rowOperand[row]) : "";
}

bool cAssayRecord::offered(const FXString& name, int flag) {
  bool found = false;
  sFormulaObject* list = cFormulaRatio::listFormulaRatio();
  // A null list ends the loop at once, so nothing is found.
  for (int i = 0; list && i < cFormulaRatio::getCount(); i++)
    if (*list[i].name == name && (list[i].flags & flag)) found = true;
  cFormulaRatio::freeFormulaList(list);
  return found;
}

FXString cAssayRecord::defaultFormula() {
  FXString name;
  sFormulaObject* list = cFormulaRatio::listFormulaRatio();
  for (int i = 0; list && i < cFormulaRatio::getCount(); i++)
    if (list[i].flags & FORMULA_DEFAULT) name = *list[i].name;
  cFormulaRatio::freeFormulaList(list);
  return name;
}

static int whole(const FXString& text) { return kvParseInt32(text); }
// strtod stops at the first character that is not part of a number, and text that starts with no
// number gives 0.
static double real(const FXString& text) { return std::strtod(text.text(), nullptr); }

FXString cAssayRecord::factorsText() const {
  int f[4];
  for (int i = 0; i < 4; i++) f[i] = whole(factors[i]);
  return cDefinitionTexts::writeFactors(f);
}

FXString cAssayRecord::calculationsText() const {
  sCalculationDefs d;
  d.calcB = calcB;
  for (int c = 0; c < 2; c++) {
    d.formula[c] = formula[c];
    d.cutoff[c] = cutoff[c];
    d.direction[c] = direction[c];
    d.suspect[c] = suspect[c];
  }
  return cDefinitionTexts::writeCalculations(d);
}

FXString cAssayRecord::titersText() const {
  sTiterDefs d;
  d.titer = titer;
  d.slope = real(slope);
  d.intercept = real(intercept);
  d.formula = titerFormula;
  for (int i = 0; i < KV_LIMIT_COUNT; i++) d.limits[i] = whole(titerLimits[i]);
  return cDefinitionTexts::writeTiters(d);
}

FXString cAssayRecord::binsText() const {
  double b[KV_LIMIT_COUNT];
  for (int i = 0; i < KV_LIMIT_COUNT; i++) b[i] = real(binLimits[i]);
  return cDefinitionTexts::writeBins(b);
}

FXString cAssayRecord::rulesText() const {
  std::vector<sRuleDefs> list;
  for (int r = 0; r < KV_RULE_ROWS; r++)
    if (rules[r].on) list.push_back(sRuleDefs{rowOperand[r], rules[r].op, real(rules[r].value), rules[r].value});
  return cDefinitionTexts::writeRules(list);
}

bool cAssayRecord::add() const {
  return cAssayManager::addAssay(id, title, filterA, filterB, factorsText(), calculationsText(), titersText(),
                                 binsText(), comments, rulesText());
}

bool cAssayRecord::set(const FXString& oldId) const {
  return cAssayManager::setAssay(oldId, id, title, filterA, filterB, factorsText(), calculationsText(), titersText(),
                                 binsText(), comments, rulesText());
}

static FXString number(double v) { return cDefinitionTexts::formatNumber(v); }

void cAssayRecord::read(const cDataResult& row) {
  id = row.getCellString(0, KV_ASSAY_ID);
  title = row.getCellString(0, KV_ASSAY_TITLE);
  filterA = row.getCellString(0, KV_ASSAY_FILTERA);
  filterB = row.getCellString(0, KV_ASSAY_FILTERB);
  comments = row.getCellString(0, KV_ASSAY_COMMENTS);

  int f[4];
  const int factorCount = cDefinitionTexts::parseFactors(row.getCellString(0, KV_ASSAY_FACTORS), f);
  // Only as many factors as the text holds are replaced; the others keep their values.
  for (int i = 0; i < factorCount; i++) factors[i] = FXStringVal(f[i]);

  const sCalculationDefs c = cDefinitionTexts::parseCalculations(row.getCellString(0, KV_ASSAY_CALCULATIONS));
  calcB = c.calcB;
  // Calculation B's fields are read only when the stored text switches it on; otherwise they stay
  // as they were.
  for (int k = 0; k < (c.calcB ? 2 : 1); k++) {
    if (offered(c.formula[k], k == 0 ? FORMULA_CALC_A : FORMULA_CALC_B)) formula[k] = c.formula[k];
    cutoff[k] = c.cutoff[k];
    // Any other direction text keeps the current direction.
    if (c.direction[k] == ">=" || c.direction[k] == "<=") direction[k] = c.direction[k];
    suspect[k] = c.suspect[k];
  }

  const sTiterDefs t = cDefinitionTexts::parseTiters(row.getCellString(0, KV_ASSAY_TITERS));
  // Only a flag of 1 turns titers on.
  titer = t.flag == 1;
  slope = number(t.slope);
  intercept = number(t.intercept);
  if (offered(t.formula, FORMULA_TITER)) titerFormula = t.formula;
  for (int i = 0; i < t.limitCount; i++) titerLimits[i] = FXStringVal(t.limits[i]);

  double b[KV_LIMIT_COUNT];
  const int binCount = cDefinitionTexts::parseBins(row.getCellString(0, KV_ASSAY_BINS), b);
  for (int i = 0; i < binCount; i++) binLimits[i] = number(b[i]);

  // Each parsed rule switches on the row of its operand. A negative op keeps that row's
  // comparison, and rows that no rule names keep their state.
  for (const sRuleDefs& r : cDefinitionTexts::parseRules(row.getCellString(0, KV_ASSAY_RULES), true))
    for (int k = 0; k < KV_RULE_ROWS; k++)
      if (rowOperand[k] == r.operand) {
        rules[k].on = true;
        if (r.op >= 0) rules[k].op = r.op;
        rules[k].value = r.text;
      }
}

bool cAssayRecord::expressionAcceptable(const FXString& text) {
  // A separator inside an expression would split its stored line.
  if (text.find('\t') >= 0 || text.find('\n') >= 0 || text.find('\r') >= 0) return false;
  // Clears earlier variables, so that only na and pa are defined during the test.
  ClearAllVars();
  const double na = 999999, pa = 9999999;
  SetValue("na", &na);
  SetValue("pa", &pa);
  std::string copy(text.text());  // the evaluator lower-cases its text in place
  double result = 0;
  int assigned = 0;
  // The result and the assigned count are discarded; only the status decides.
  return Evaluate(&copy[0], &result, &assigned) == EVAL_OK;
}

int cAssayRecord::checkExpressions() const {
  // The order matches CUTOFF_A to SUSPECT_B, so the returned index names the refused field.
  const FXString* order[4] = {&cutoff[0], &cutoff[1], &suspect[0], &suspect[1]};
  for (int i = 0; i < 4; i++)
    if (!expressionAcceptable(*order[i])) return i;
  ClearAllVars();
  return -1;
}

FXString cAssayRecord::clampWhole(const FXString& text, int max) {
  const int v = kvParseInt32(text);
  // A parsed 1500 with a max of 1000 gives 1000, and any negative value gives 0.
  return number(v < 0 ? 0 : v > max ? max : v);
}

FXString cAssayRecord::clampReal(const FXString& text, double max) {
  const double v = real(text);
  if (std::isnan(v) || v <= 0) return number(0);  // also -0, never written "-0"
  return number(v > max ? max : v);
}

void cAssayRecord::clamp() {
  // Factor index 0 is left as typed; only x2 to x4 are clamped.
  for (int i = 1; i < 4; i++) factors[i] = clampWhole(factors[i], 1000);
  for (int i = 0; i < KV_LIMIT_COUNT; i++) {
    titerLimits[i] = clampWhole(titerLimits[i], 999999);
    binLimits[i] = clampReal(binLimits[i], 999999);
  }
  slope = clampReal(slope, 999999);
  intercept = clampReal(intercept, 999999);
}

// Neighbour passes until one exchanges nothing; equal limits stay in place.
template <class T>
static void sortTexts(FXString texts[KV_LIMIT_COUNT], T (*value)(const FXString&)) {
  T v[KV_LIMIT_COUNT];
  for (int i = 0; i < KV_LIMIT_COUNT; i++) v[i] = value(texts[i]);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 0; k + 1 < KV_LIMIT_COUNT; k++) {
      const T a = v[k], b = v[k + 1];
      // Swaps when both are non-zero and out of order, or when a zero stands before a non-zero.
      // Tracing 0, 30, 10: the first pass gives 30, 0, 10 and then 30, 10, 0; the second gives 10,
      // 30, 0; the third changes nothing.
      if ((a != 0 && b != 0 && a > b) || (a == 0 && b != 0)) {
        v[k] = b;
        v[k + 1] = a;
        // Only swapped entries are rewritten in the number format; the others keep their text.
        texts[k] = number(b);
        texts[k + 1] = number(a);
        swapped = true;
      }
    }
  }
}

void cAssayRecord::sortLimits() {
  sortTexts<int>(titerLimits, whole);
  sortTexts<double>(binLimits, real);
}

// Built from the same texts that add and set store, so the answer matches the saved definition.
bool cAssayRecord::needsPairs() const { return cFormulaRatio::needsPairs(calculationsText(), rulesText()); }
