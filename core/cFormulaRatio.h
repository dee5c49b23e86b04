#pragma once
// Arithmetic of an ELISA plate: ratio formulas, control means, EU, titers,
// groups, and whether an assay needs a template with paired wells.
#include <fx.h>

#include <cmath>
#include <utility>

class cDataResult;

// The value that marks "no value"; every computation hands it on unchanged.
const double FORMULA_INVALID = -9999;

// One entry of the formula list. name and title are heap texts owned by the
// caller (delete them, then free the array).
struct sFormulaObject {
  FXString* name;   // what assays store and calculateRatio compares with, exactly
  FXString* title;  // language text of the formula's title
  FXint flags;
};

// Bits of sFormulaObject::flags.
enum {
  FORMULA_CALC_A = 1,
  FORMULA_CALC_B = 2,
  FORMULA_TITER = 4,
  FORMULA_DEFAULT = 128
};

class cFormulaRatio {
public:
  static int getCount();
  // Heap array of getCount() entries (malloc); null when it cannot be had.
  static sFormulaObject* listFormulaRatio();
  // Releases a list: its texts and the array.
  static void freeFormulaList(sFormulaObject* list);

  // Control values: one per control, two (first and second well) with pairs.
  // A code below 0 is a negative control. Result: first Pa, then Na.
  static std::pair<double, double> calculateControlAms(const double* values, const int* codes, int count,
                                                       unsigned char pairs);
  static double calculateRatio(const FXString* formula, double od, double od2, const double* values,
                               const int* codes, int count, int factorIndex, const int* factors,
                               unsigned char pairs);

  // The same in two steps, for a plate's many samples: the formula named
  // once, the control means once, then each sample. Bit for bit the values
  // of calculateRatio.
  enum { RATIO_NONE = -1, RATIO_UNKNOWN = 0, RATIO_RAW_OD, RATIO_CORRECTED_SP, RATIO_CORRECTED_S, RATIO_RAW_SP,
         RATIO_RAW_SN, RATIO_BLOCK_NEG, RATIO_BLOCK_POS, RATIO_RAW_SNHC, RATIO_2XELISA_SP };
  static int ratioCode(const FXString* formula);
  struct sControlMeans {
    double pa, na, pha;
  };
  static sControlMeans controlMeans(const double* values, const int* codes, int count, unsigned char pairs);
  // The factor percentage of a case; indexes outside 1..4 take the nearest end.
  static double factorOf(int factorIndex, const int* factors) {
    if (factorIndex > 4) factorIndex = 4;
    if (factorIndex < 1) factorIndex = 1;
    return factors[factorIndex - 1];
  }
  // Inline for the default formula, which most assays use: it runs for
  // every sample of every plate.
  static double ratioOf(int code, double od, double od2, const sControlMeans& m, int factorIndex,
                        const int* factors) {
    if (code == RATIO_CORRECTED_SP && od != FORMULA_INVALID) return correctedSP(od, m);
    return otherRatioOf(code, od, od2, m, factorIndex, factors);
  }
  // EU of a Corrected S/P ratio as ratioOf gives it.
  static double euOfCorrected(double corrected);
  static double calculateEU(double od, const double* values, const int* codes, int count, int factorIndex,
                            const int* factors, unsigned char pairs);
  static double calculateTiter(double ratio, double slope, double intercept, int factorIndex,
                               const int* factors);
  // The titer of a ratio above 0 from the ratio's log10, for a caller that
  // has the logarithm already: bit for bit calculateTiter's.
  static double titerOfLog10(double log10Ratio, double slope, double intercept, int factorIndex,
                             const int* factors) {
    return titerOfLog10(log10Ratio, slope, intercept, factorOf(factorIndex, factors) / 100);
  }
  // The same with the case's factor share (factorOf / 100) worked out once
  // for its many samples.
  static double titerOfLog10(double log10Ratio, double slope, double intercept, double factorShare) {
    double t = std::round(std::pow(10.0, slope * log10Ratio + intercept));
    if (t < 0) t = 0;
    return t * factorShare;
  }
  static double calculateTiterLog2(double titer);
  // std::log10 and std::log2 of v, bit for bit: the whole numbers from 1 to
  // 4095 (EU always, many titers) read from a table made once by the same
  // calls, which a plate's many samples then need not repeat.
  static double log10Of(double v);
  static double log2Of(double v);
  // limits: the 30 group limits / bins, ascending with their zeros last.
  // Inline: they run for every sample of every plate.
  static double calculateTiterGroup(double titer, const int* limits) {
    return groupWithin(titer, limits, limitCount(limits));
  }
  static double calculateRatioGroup(double value, const double* limits) {
    return groupWithin(value, limits, limitCount(limits));
  }
  // The same for many values: the limits before the first 0, counted once.
  template <typename T>
  static int limitCount(const T* limits) {
    int n = 0;
    while (n < 30 && limits[n] != 0) n++;
    return n;
  }
  // Group reached by a value: the number of the first n limits passed
  // before the first limit above the value.
  template <typename T>
  static double groupWithin(double value, const T* limits, int n) {
    if (value == FORMULA_INVALID) return FORMULA_INVALID;
    if (std::isnan(value)) return value;  // missing controls: no group to give
    if (value <= 0) return 0;
    int group = 0;
    while (group < n && !(limits[group] > value)) group++;
    return group;
  }
  // The first n limits never fall: a group can then be found by halving.
  // A NaN limit (stored or imported assays) compares false both ways, which
  // the walk reads as passed and halving would jump over: never ascending.
  template <typename T>
  static bool ascending(const T* limits, int n) {
    for (int i = 1; i < n; i++)
      if (!(limits[i] >= limits[i - 1])) return false;
    return true;
  }
  // Ascending limits laid out for groupWithin's result, bit for bit, in five
  // fixed halving steps: the first n limits (at most 31), then infinity,
  // which only an infinite value passes, and that one passes every limit. A
  // NaN limit, which every value passes in the walk, is laid as -infinity.
  // Made once for the many values of a reading.
  struct sAscendingLimits {
    double at[32];
    int n;
    template <typename T>
    void assign(const T* limits, int count) {
      n = count < 31 ? count : 31;
      for (int i = 0; i < 32; i++) {
        const double limit = i < n ? static_cast<double>(limits[i]) : INFINITY;
        at[i] = std::isnan(limit) ? -INFINITY : limit;
      }
    }
    double group(double value) const {
      if (std::isnan(value)) return value;
      if (value == INFINITY) return n;
      return groupOfFinite(value);
    }
    // The same for a value that is a number below infinity (the evaluation's
    // values are finite or FORMULA_INVALID).
    double groupOfFinite(double value) const {
      if (value == FORMULA_INVALID) return FORMULA_INVALID;
      if (value <= 0) return 0;
      // The limits passed run from the first on: their count, halved. On
      // branches, which the processor runs ahead of: a chain of selects
      // would hold every sample up for the five loads and comparisons.
      int low = 0;
      if (at[15] <= value) low = 16;
      if (at[low + 7] <= value) low += 8;
      if (at[low + 3] <= value) low += 4;
      if (at[low + 1] <= value) low += 2;
      if (at[low] <= value) low += 1;
      return low;
    }
  };

  // First rows of a t_assays and a t_templates result (either may be null or
  // empty). False, after an error box, when the assay needs paired wells and
  // the template has none.
  static bool testCompatible(cDataResult* assay, cDataResult* templ);
  // Old and new calculations and rules of an assay: false, after an error
  // box, when the change alters the need for paired wells.
  static bool testChangeCompatible(FXString calculations1, FXString calculations2, FXString rules1,
                                   FXString rules2);

  // Whether calculations_defs and rules_defs call for paired wells.
  static bool needsPairs(const FXString& calculations, const FXString& rules);

private:
  static double correctedSP(double od, const sControlMeans& m) {
    if (m.pa - m.na == 0) return FORMULA_INVALID;
    const double value = (od - m.na) / (m.pa - m.na);
    return value < 0 ? 0 : value;
  }
  static double otherRatioOf(int code, double od, double od2, const sControlMeans& means, int factorIndex,
                             const int* factors);
};
