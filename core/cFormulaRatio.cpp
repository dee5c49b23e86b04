/*
 * Turns a sample OD and its plate's control values into the ratio an assay's formula names, then
 * into EU, titers and their log2. Control means come from meansOf, which every public entry
 * shares; the inline ratioOf in the header sends Corrected S/P to correctedSP and every other
 * formula to otherRatioOf here. FORMULA_INVALID passes through each step, and negative results are
 * clamped to 0. The formula list is built on the heap for callers and released through
 * freeFormulaList. needsPairs checks whether an assay needs a template with paired wells, and
 * testCompatible and testChangeCompatible report that need in an error box.
 */
#include "cFormulaRatio.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "cDataResult.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSchema.h"

namespace {

// flags hold the header's FORMULA_* bits: 7 is CALC_A, CALC_B and TITER; 3 is CALC_A and CALC_B;
// 135 adds FORMULA_DEFAULT to 7.
struct FormulaEntry {
  const char* name;
  const char* titleKey;
  FXint flags;
};

// The order here is the order of listFormulaRatio's entries; only Corrected S/P carries the
// default bit.
const FormulaEntry FORMULAS[] = {
    {"Raw OD", "str_fratio_rawod_title", 7},
    {"Corrected S/P", "str_fratio_corsp_title", 135},
    {"Corrected S", "str_fratio_corod_title", 7},
    {"Raw S/P", "str_fratio_uncsp_title", 7},
    {"2xELISA S/P", "str_fratio_2xelisa_title", 7},
    {"Raw S/NHC", "str_fratio_snhc_title", 7},
    {"Raw S/N", "str_fratio_uncsn_title", 7},
    {"Block Neg", "str_fratio_blkn_title", 3},
    {"Block Pos", "str_fratio_blkp_title", 3},
};
const int FORMULA_COUNT = sizeof(FORMULAS) / sizeof(FORMULAS[0]);

FXString text(const char* key) { return kvText(key); }

// A mean over no controls stays 0/0 (not a number) on purpose.
cFormulaRatio::sControlMeans meansOf(const double* values, const int* codes, int count, unsigned char pairs) {
  // With pairs each control takes two values (first well, second well), so control j's first value
  // sits at index 2j.
  const int step = pairs ? 2 : 1;
  double pos = 0, neg = 0, second = 0;
  int npos = 0, nneg = 0, nsecond = 0;
  for (int j = 0; j < count; j++) {
    double v = values[j * step];
    if (codes[j] < 0) {
      neg += v;
      nneg++;
    } else {
      pos += v;
      npos++;
      // Only positive controls feed the second-well mean pha. For example, with codes {-1, 5} and
      // values {0.1, x, 0.8, 0.6}, na is 0.1, pa is 0.8 and pha is 0.6.
      if (pairs) {
        second += values[j * step + 1];
        nsecond++;
      }
    }
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {npos ? pos / npos : nan, nneg ? neg / nneg : nan, nsecond ? second / nsecond : nan};
}

}  // namespace

int cFormulaRatio::getCount() { return FORMULA_COUNT; }

sFormulaObject* cFormulaRatio::listFormulaRatio() {
  // calloc zeroes the array, and freeFormulaList later releases it with free.
  auto* list = static_cast<sFormulaObject*>(std::calloc(FORMULA_COUNT, sizeof(sFormulaObject)));
  if (!list) {
    kvMessage::error(nullptr, MBOX_OK, text("str_error"), text("str_memalloc"));
    return nullptr;
  }
  for (int i = 0; i < FORMULA_COUNT; i++) {
    // Each entry owns two heap texts; freeFormulaList deletes them for all FORMULA_COUNT entries,
    // so it must get an array of exactly that length.
    list[i].name = new FXString(FORMULAS[i].name);
    list[i].title = new FXString(text(FORMULAS[i].titleKey));
    list[i].flags = FORMULAS[i].flags;
  }
  return list;
}

void cFormulaRatio::freeFormulaList(sFormulaObject* list) {
  if (!list) return;
  for (int i = 0; i < FORMULA_COUNT; i++) {
    delete list[i].name;
    delete list[i].title;
  }
  std::free(list);
}

std::pair<double, double> cFormulaRatio::calculateControlAms(const double* values, const int* codes, int count,
                                                             unsigned char pairs) {
  sControlMeans m = meansOf(values, codes, count, pairs);
  return {m.pa, m.na};
}

cFormulaRatio::sControlMeans cFormulaRatio::controlMeans(const double* values, const int* codes, int count,
                                                         unsigned char pairs) {
  return meansOf(values, codes, count, pairs);
}

int cFormulaRatio::ratioCode(const FXString* formula) {
  // A null or empty name gives RATIO_NONE; a name matching none of the list exactly, case
  // included, gives RATIO_UNKNOWN.
  if (!formula || formula->empty()) return RATIO_NONE;
  static const struct {
    const char* name;
    int code;
  } codes[] = {{"Raw OD", RATIO_RAW_OD},         {"Corrected S/P", RATIO_CORRECTED_SP},
               {"Corrected S", RATIO_CORRECTED_S}, {"Raw S/P", RATIO_RAW_SP},
               {"Raw S/N", RATIO_RAW_SN},         {"Block Neg", RATIO_BLOCK_NEG},
               {"Block Pos", RATIO_BLOCK_POS},     {"Raw S/NHC", RATIO_RAW_SNHC},
               {"2xELISA S/P", RATIO_2XELISA_SP}};
  for (const auto& c : codes)
    if (*formula == c.name) return c.code;
  return RATIO_UNKNOWN;
}

double cFormulaRatio::otherRatioOf(int code, double od, double od2, const sControlMeans& m, int factorIndex,
                                   const int* factors) {
  // RATIO_NONE yields FORMULA_INVALID, and so does an invalid OD, which is passed on unchanged.
  if (code == RATIO_NONE || od == FORMULA_INVALID) return FORMULA_INVALID;
  double value;
  switch (code) {
    // Raw OD only clamps: an OD of -0.02 gives 0.
    case RATIO_RAW_OD: return od < 0 ? 0 : od;
    case RATIO_CORRECTED_SP: return correctedSP(od, m);
    case RATIO_CORRECTED_S: value = od - m.na; break;
    case RATIO_RAW_SP:
      if (m.pa == 0) return FORMULA_INVALID;
      value = od / m.pa;
      break;
    case RATIO_RAW_SN:
      if (m.na == 0) return FORMULA_INVALID;
      value = od / m.na;
      break;
    case RATIO_BLOCK_NEG:
      if (m.na == 0) return FORMULA_INVALID;
      // Percent blocking against the negative mean: with na 1.0 and od 0.3 the value is 70.
      value = (m.na - od) * 100 / m.na;
      break;
    case RATIO_BLOCK_POS:
      if (m.pa == 0) return FORMULA_INVALID;
      value = (m.pa - od) * 100 / m.pa;
      break;
    case RATIO_RAW_SNHC: {
      // The heterologous value is the case's factor percentage applied to the second well's OD;
      // for example, factor 50 and od2 0.4 give 0.2.
      double h = factorOf(factorIndex, factors) / 100 * od2;
      if (h == 0) return FORMULA_INVALID;
      value = od / h;
      break;
    }
    case RATIO_2XELISA_SP: {
      double h = factorOf(factorIndex, factors) / 100 * od2;
      if (m.pa - m.pha == 0) return FORMULA_INVALID;
      value = (od - h) / (m.pa - m.pha);
      break;
    }
    // RATIO_UNKNOWN lands here and gives 0, not FORMULA_INVALID.
    default: return 0;
  }
  return value < 0 ? 0 : value;
}

double cFormulaRatio::calculateRatio(const FXString* formula, double od, double od2, const double* values,
                                     const int* codes, int count, int factorIndex, const int* factors,
                                     unsigned char pairs) {
  return ratioOf(ratioCode(formula), od, od2, meansOf(values, codes, count, pairs), factorIndex, factors);
}

// Scales a Corrected S/P ratio to a whole number: 0.456 gives round(45.6) = 46.
double cFormulaRatio::euOfCorrected(double r) {
  if (r == FORMULA_INVALID) return FORMULA_INVALID;
  if (r < 0) return 0;
  return std::round(r * 100);
}

double cFormulaRatio::calculateEU(double od, const double* values, const int* codes, int count, int factorIndex,
                                  const int* factors, unsigned char pairs) {
  if (od == FORMULA_INVALID) return FORMULA_INVALID;
  return euOfCorrected(
      ratioOf(RATIO_CORRECTED_SP, od, 0, meansOf(values, codes, count, pairs), factorIndex, factors));
}

// A ratio at or below 0 has no logarithm, hence 0. For example, slope 1, intercept 2, ratio 10 and
// factor 50 give round(10^3) × 0.5 = 500.
double cFormulaRatio::calculateTiter(double ratio, double slope, double intercept, int factorIndex,
                                     const int* factors) {
  if (ratio == FORMULA_INVALID) return FORMULA_INVALID;
  if (ratio <= 0) return 0;
  return titerOfLog10(std::log10(ratio), slope, intercept, factorIndex, factors);
}

double cFormulaRatio::calculateTiterLog2(double titer) {
  if (titer == FORMULA_INVALID) return FORMULA_INVALID;
  if (titer <= 0) return 0;
  return log2Of(titer);
}

namespace {
// The number of table entries, from 0 to 4095; wholeIndex only ever picks indexes 1 to 4095.
const int kWholeLogs = 4096;

struct sWholeLogs {
  double log10[kWholeLogs], log2[kWholeLogs];
  sWholeLogs() {
    for (int k = 0; k < kWholeLogs; k++) {
      // Read back through memory, so the compiler works none of them out
      // itself (its own result might differ in the last bit from the library's).
      volatile double v = k;
      log10[k] = std::log10(v);
      log2[k] = std::log2(v);
    }
  }
};

// A function-local static is built on the first call, so the 4096 pairs of library calls run once
// per process.
const sWholeLogs& wholeLogs() {
  static const sWholeLogs logs;
  return logs;
}

// The index of a whole number in the tables, or -1.
int wholeIndex(double v) {
  // The negated test also turns away NaN. For example, 100.0 gives index 100, while 100.5 or 4096
  // gives -1 and falls back to the library call.
  if (!(v >= 1 && v < kWholeLogs)) return -1;
  const int k = static_cast<int>(v);
  return k == v ? k : -1;
}
}  // namespace

double cFormulaRatio::log10Of(double v) {
  const int k = wholeIndex(v);
  return k >= 0 ? wholeLogs().log10[k] : std::log10(v);
}

double cFormulaRatio::log2Of(double v) {
  const int k = wholeIndex(v);
  return k >= 0 ? wholeLogs().log2[k] : std::log2(v);
}

bool cFormulaRatio::needsPairs(const FXString& calculations, const FXString& rules) {
  // The check is a plain text search: any 'h' anywhere in the rules text counts, as does either
  // formula name anywhere in the calculations.
  return calculations.find("2xELISA S/P") >= 0 || calculations.find("Raw S/NHC") >= 0 || rules.find('h') >= 0;
}

bool cFormulaRatio::testCompatible(cDataResult* assay, cDataResult* templ) {
  // A missing row (no database, failed query) reads as empty definitions.
  FXString calculations, rules;
  if (assay) {
    calculations = assay->getCellString(0, KV_ASSAY_CALCULATIONS);
    rules = assay->getCellString(0, KV_ASSAY_RULES);
  }
  // A template counts as paired only when its ALELISA column reads 2; a null template counts as
  // unpaired.
  bool templatePairs = templ && templ->getCellInt(0, KV_TEMPLATE_ALELISA) == 2;
  if (needsPairs(calculations, rules) && !templatePairs) {
    kvMessage::error(nullptr, MBOX_OK, text("str_error"), text("str_reading_incompat"));
    return false;
  }
  return true;
}

bool cFormulaRatio::testChangeCompatible(FXString calculations1, FXString calculations2, FXString rules1,
                                         FXString rules2) {
  // The change passes when both definitions need pairs or both don't; either direction of change
  // is refused.
  if (needsPairs(calculations1, rules1) == needsPairs(calculations2, rules2)) return true;
  kvMessage::error(nullptr, MBOX_OK, text("str_error"), text("str_nochassay"));
  return false;
}
