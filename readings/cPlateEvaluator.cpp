#include "cPlateEvaluator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "cFormulaRatio.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "core.h"
#include "kvEvaluator.h"


// A stored OD that is no reading of a well.
static const double kNoOD = -999;

// A value that is no finite number cannot be shown or counted: it is invalid.
static double finiteOrInvalid(double v) { return std::isfinite(v) ? v : FORMULA_INVALID; }

static bool anyNonZero(const int* v) {
  for (int i = 0; i < KV_LIMIT_COUNT; i++)
    if (v[i] != 0) return true;
  return false;
}

static bool anyNonZero(const double* v) {
  for (int i = 0; i < KV_LIMIT_COUNT; i++)
    if (v[i] != 0) return true;
  return false;
}

// The class of x, finite or invalid, against finite limits; rising: the
// direction is ">=". Inline: it runs for every sample.
static inline int classOfFinite(double x, double cutoff, double suspect, bool rising) {
  if (x == FORMULA_INVALID) return KV_CLASS_INVALID;
  if (rising) {
    if (x < suspect) return KV_CLASS_NEGATIVE;
    if (x < cutoff) return KV_CLASS_SUSPECT;
    return KV_CLASS_POSITIVE;
  }
  if (x > suspect) return KV_CLASS_NEGATIVE;
  if (x > cutoff) return KV_CLASS_SUSPECT;
  return KV_CLASS_POSITIVE;
}

int cPlateEvaluator::classify(double x, double cutoff, double suspect, const FXString& direction) {
  if (!std::isfinite(x) || !std::isfinite(cutoff) || !std::isfinite(suspect)) return KV_CLASS_INVALID;
  return classOfFinite(x, cutoff, suspect, direction == ">=");
}

bool cPlateEvaluator::ruleHolds(const sRuleDefs& rule, double na, double pa, double nha, double pha) {
  double v;
  switch (rule.operand) {
    case sRuleDefs::NA: v = na; break;
    case sRuleDefs::PA: v = pa; break;
    case sRuleDefs::PA_MINUS_NA: v = pa - na; break;
    case sRuleDefs::PA_OVER_NA: v = pa / na; break;
    case sRuleDefs::NHA: v = nha; break;
    default: v = pha; break;
  }
  if (std::isnan(v)) return true;
  switch (rule.op) {
    case sRuleDefs::GE: return v >= rule.value;
    case sRuleDefs::GT: return v > rule.value;
    case sRuleDefs::LE: return v <= rule.value;
    default: return v < rule.value;
  }
}

FXString cPlateEvaluator::describeRules(const FXString& rules, const FXString& indent) {
  static const char* const names[][2] = {{"Pa-Na", "str_asymdi_rule3"}, {"Pa/Na", "str_asymdi_rule6"},
                                         {"Na", "str_asymdi_rule1"},    {"Pa", "str_asymdi_rule2"},
                                         {"Nha", "str_asymdi_rule4"},   {"Pha", "str_asymdi_rule5"}};
  FXString text = rules;
  for (auto& n : names) text.substitute(n[0], kvText(n[1]), true);
  text.substitute("\t", " ", true);
  if (!indent.empty()) text.substitute("\n", "\n" + indent, true);
  return text;
}

double cPlateEvaluator::wholeNumber(double value) {
  if (!std::isfinite(value) || value < INT_MIN || value > INT_MAX) return value;
  // Cut toward zero; a value between -1 and 0 is 0, never "-0".
  const double whole = std::trunc(value);
  return whole == 0 ? 0.0 : whole;
}

// log10s: each value's log10 when the caller has them already, else null.
static sStatistics statisticsOf(int kind, const std::vector<double>& values, const double* log10s) {
  sStatistics s{kind, false, {0, 0, 0, 0, 0, 0}};
  size_t n = values.size();
  if (n == 0) return s;
  double min = values[0], max = values[0], sum = 0, logs = 0;
  for (size_t i = 0; i < n; i++) {
    const double v = values[i];
    if (v == FORMULA_INVALID || !std::isfinite(v)) return s;
    if (v < min) min = v;
    if (v > max) max = v;
    sum += v;
    if (v != 0) logs += log10s ? log10s[i] : cFormulaRatio::log10Of(v);
  }
  double mean = sum / n, geo = std::pow(10.0, logs / n), squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  double sd = std::sqrt(squares / n);
  double cv = mean != 0 ? std::round(sd * 100.0 / mean * 10.0) / 10.0 : 0.0;
  s.valid = true;
  if (kind == KV_STAT_EU || kind == KV_STAT_TITER) {
    s.value[0] = min;
    s.value[1] = max;
    s.value[2] = std::round(mean);
    s.value[3] = std::round(geo);
    s.value[4] = std::round(sd);
    s.value[5] = std::round(cv);
  } else {
    double v[6] = {min, max, mean, geo, sd, cv};
    for (int i = 0; i < 6; i++) s.value[i] = v[i];
  }
  return s;
}

sStatistics cPlateEvaluator::statistics(int kind, const std::vector<double>& values) {
  return statisticsOf(kind, values, nullptr);
}

namespace {

// The control means of a plate: negatives, positives, and the second wells of each with pairs.
enum { MEAN_NA, MEAN_PA, MEAN_NHA, MEAN_PHA, MEAN_KINDS };

// The controls of the plate being walked, as the formulas take them.
struct sPlateControls {
  double values[2 * KV_MAX_CONTROLS];
  int codes[KV_MAX_CONTROLS];
  int count = 0;
  cFormulaRatio::sControlMeans means;  // of the formulas, once per plate
  bool limitsDone[2] = {false, false};
  double cutoff[2], suspect[2];
  bool limitsFinite[2];  // no value has a class against limits that are no number
};

// Cut-off and suspect limits of a calculation with the plate's means.
void plateLimits(const sReading& r, sPlateControls& pc, int calc, unsigned char pairs) {
  if (pc.limitsDone[calc]) return;
  std::pair<double, double> means = cFormulaRatio::calculateControlAms(pc.values, pc.codes, pc.count, pairs);
  double pa = means.first, na = means.second;
  const FXString& cut = calc == 0 ? r.cutoffA : r.cutoffB;
  const FXString& sus = calc == 0 ? r.suspectA : r.suspectB;
  ClearAllVars();
  SetValue("pa", &pa);
  SetValue("na", &na);
  std::string text(cut.text());
  Evaluate(&text[0], &pc.cutoff[calc], nullptr);
  text = sus.text();
  Evaluate(&text[0], &pc.suspect[calc], nullptr);
  ClearAllVars();
  pc.limitsFinite[calc] = std::isfinite(pc.cutoff[calc]) && std::isfinite(pc.suspect[calc]);
  pc.limitsDone[calc] = true;
}

// What a reading's definitions give every walk over it: its rules, and what
// each position of a plate is.
struct sReadingLayout {
  // What it was made from.
  FXString rulesText;
  std::vector<int> codes;
  bool pairs = false;
  int orientation = 0;
  bool made = false;

  std::vector<sRuleDefs> rules;
  std::vector<char> controlAt;  // by position
  std::vector<int> wellAt;      // by position and well of a pair
};

// The layout of reading, kept from the last evaluation of this thread while
// its definitions stay the same: the window evaluates the same reading after
// every edit, and parsing its rules cost more than walking a plate.
const sReadingLayout& layoutOf(const sReading& r) {
  thread_local sReadingLayout kept;
  const bool pairs = r.pairMode();
  const int count = std::max(0, std::min(r.controlCount, static_cast<int>(KV_MAX_CONTROLS)));
  if (kept.made && kept.pairs == pairs && kept.orientation == r.orientation &&
      kept.codes.size() == static_cast<size_t>(count) && std::equal(r.codes, r.codes + count, kept.codes.begin()) &&
      kept.rulesText == r.rules)
    return kept;
  kept.made = false;
  kept.rules = cDefinitionTexts::parseRules(r.rules);
  kept.rulesText = r.rules;
  kept.codes.assign(r.codes, r.codes + count);
  kept.pairs = pairs;
  kept.orientation = r.orientation;
  const int P = r.positionsPerPlate(), w = r.wellsPerSample();
  kept.controlAt.assign(static_cast<size_t>(P), 0);
  kept.wellAt.assign(static_cast<size_t>(P) * w, 0);
  for (int q = 0; q < P; q++) {
    kept.controlAt[q] = cMDIReadings::isControlPosition(q, r.codes, count, pairs);
    for (int kk = 0; kk < w; kk++) kept.wellAt[q * w + kk] = cMDIReadings::platePosition(q, pairs, r.orientation, kk == 1);
  }
  kept.made = true;
  return kept;
}

// One evaluation: every reading, case, sample and replicate in order over the
// positions of all the window's plates, one after the other.
class cEvaluationWalk {
public:
  cEvaluationWalk(const sEvalOptions& options, sEvalResult& result)
      : opt(options), out(result), plateText(kvText("str_rdgmdi_plate")) {}

  void walkReading(const sReading& reading, int readingIndex) {
    beginReading(reading, readingIndex, offset + (reading.plateCount > 0 ? reading.plateCount : 0));
    for (int ci = 0; ci < r->caseCount(); ci++, caseRow++) walkCase(ci);
    // The next reading starts on a fresh plate: its own first plate, even when
    // damaged positions left plates of this reading without samples. Counted
    // in plates: a reading of paired wells has half the positions of one of
    // single wells.
    if (pPosition) {
      pPosition = 0;
      pPlate++;
    }
    if (pPlate < end) pPlate = end;
    if (e < end) e = end;
    offset = end;
  }

  // One case on its own, its positions counted from the first position of
  // its first plate, over as many plates as its walk may need.
  void walkCaseAlone(const sReading& reading, int readingIndex, int caseIndex, long long plateBound) {
    alone = true;
    beginReading(reading, readingIndex, plateBound);
    walkCase(caseIndex);
  }

private:
  void beginReading(const sReading& reading, int readingIndex, long long plateEnd) {
    r = &reading;
    ri = readingIndex;
    pairs = r->pairMode();
    pairFlag = pairs ? 1 : 0;
    w = r->wellsPerSample();
    P = r->positionsPerPlate();
    stride = r->blockStride();
    end = plateEnd;
    layout = &layoutOf(*r);
    codeA = cFormulaRatio::ratioCode(&r->formulaA);
    codeB = cFormulaRatio::ratioCode(&r->formulaB);
    codeTiter = cFormulaRatio::ratioCode(&r->titerFormula);
    risingA = r->directionA == ">=";
    risingB = r->directionB == ">=";
    // A titer is worked out when a shown column, a statistic or the groups
    // of the charts use it; its logarithm only for its own column.
    needTiter = r->titer && (opt.alwaysTiter || opt.gatherAll || opt.checks[KV_CHECK_TITER] ||
                             opt.checks[KV_CHECK_LOG2] || anyNonZero(r->titerLimits));
    needLog2 = needTiter && (opt.gatherAll || opt.checks[KV_CHECK_LOG2]);
    titerOfA = needTiter && codeTiter == codeA;
    hasGroups = r->titer && anyNonZero(r->titerLimits);
    hasBins = anyNonZero(r->bins);
    groupLimits = cFormulaRatio::limitCount(r->titerLimits);
    binLimits = cFormulaRatio::limitCount(r->bins);
    groupsAscending = cFormulaRatio::ascending(r->titerLimits, groupLimits);
    binsAscending = cFormulaRatio::ascending(r->bins, binLimits);
    if (groupsAscending) groupsLaid.assign(r->titerLimits, groupLimits);
    if (binsAscending) binsLaid.assign(r->bins, binLimits);
    wantEU = opt.checks[KV_CHECK_EU] || opt.alwaysEU;
    wantClassA = opt.checks[KV_CHECK_RESULTA];
    wantClassB = opt.checks[KV_CHECK_RESULTB] && r->calcB;
    // The usual window: the default ratio, its titer, ascending groups and
    // bins, and nothing of the second calculation, EU or log2 titers.
    common = codeA == cFormulaRatio::RATIO_CORRECTED_SP && !r->calcB && !wantEU && !needLog2 &&
             (!needTiter || titerOfA) && (!hasGroups || groupsAscending) && (!hasBins || binsAscending);
    kindShown[KV_STAT_RATIOA] = opt.gatherAll || opt.checks[KV_CHECK_CALCA];
    kindShown[KV_STAT_RATIOB] = (opt.gatherAll || opt.checks[KV_CHECK_CALCB]) && r->calcB;
    kindShown[KV_STAT_EU] = opt.gatherAll || opt.checks[KV_CHECK_EU];
    kindShown[KV_STAT_TITER] = (opt.gatherAll || opt.checks[KV_CHECK_TITER]) && r->titer;
    kindShown[KV_STAT_LOG2] = (opt.gatherAll || opt.checks[KV_CHECK_LOG2]) && r->titer;
    plates = sCasePlates();
  }

  const sEvalOptions& opt;
  sEvalResult& out;
  const FXString plateText;
  sPlateControls pc;
  long long pPlate = 0;  // the walk's window plate and position on it
  int pPosition = 0;
  long long e = 0;       // plates entered
  long long offset = 0;  // window plate of the reading's first plate
  int caseRow = 0;       // over all readings
  bool alone = false;    // one case walked on its own

  // The reading being walked.
  const sReading* r = nullptr;
  int ri = 0;
  bool pairs = false;
  unsigned char pairFlag = 0;
  int w = 1, P = 96, stride = 0;
  long long end = 0;  // window plate after the reading's last
  const sReadingLayout* layout = nullptr;  // its rules and positions
  bool hasGroups = false, hasBins = false;
  int groupLimits = 0, binLimits = 0;  // limits before the first 0
  bool groupsAscending = false, binsAscending = false;
  cFormulaRatio::sAscendingLimits groupsLaid, binsLaid;  // when ascending
  int codeA = 0, codeB = 0, codeTiter = 0;
  bool risingA = true, risingB = true;
  bool needTiter = false, needLog2 = false;
  bool titerOfA = false;  // the titer is worked out from ratio A
  bool wantEU = false, wantClassA = false, wantClassB = false;  // of the options, per sample
  bool common = false;  // evaluateRow<true> serves the reading
  bool kindShown[KV_STAT_COUNT] = {};
  sCasePlates plates;  // where the reading's cases start

  sSampleRow caseBlank;  // what every row of the case being walked starts from
  // What the rows of the case being walked take from it and from the
  // options, held apart from the rows, so that no store to a row makes them
  // read again.
  struct sCaseValues {
    const double* values;
    long long count;  // values the case keeps
    long long reps;   // replicates after the first; a damaged count below 0 as 0
    int w;
    bool averaging, missingOD;
  };

  // Values of the case being walked, gathered only for the shown kinds.
  std::vector<double> gathered[KV_STAT_COUNT];
  // log10 of each gathered ratio A above 0: the titer takes it, the geometric
  // mean needs it again.
  std::vector<double> ratioLogs;
  bool gathering = true;  // the statistics of the case being walked are wanted
  double factorShare = 1;  // of the case being walked: its factor / 100

  void walkCase(int ci) {
    const sReadingCase& c = r->cases[ci];
    const long long casePlate = alone ? 0 : plates.next(offset, c);
    // Its own stored controls of the plate it starts on, from its start on;
    // the plate keeps the controls it was entered with.
    if (opt.caseControls && pPlate < e && pPlate < end) loadControls(c, pPlate - casePlate);
    out.cases.push_back(sCaseResult());
    sCaseResult& cr = out.cases.back();
    cr.reading = ri;
    cr.caseIndex = ci;
    cr.firstRow = out.rows.size();
    for (std::vector<double>& g : gathered) g.clear();
    ratioLogs.clear();
    gathering = opt.everyCaseStatistics || (alone ? opt.selectedCase == 0 : caseRow == opt.selectedCase);
    factorShare = cFormulaRatio::factorOf(c.factor, r->factors) / 100;
    caseBlank = sSampleRow();
    caseBlank.caseRow = caseRow;
    caseBlank.reading = ri;
    caseBlank.caseIndex = ci;
    caseBlank.evaluated = false;
    caseBlank.ratioA = caseBlank.ratioB = caseBlank.eu = caseBlank.titer = caseBlank.log2Titer = 0;
    caseBlank.group = caseBlank.bin = -1;
    caseBlank.classA = caseBlank.classB = KV_CLASS_NONE;
    const sCaseValues cv{c.sampleValues.data(), static_cast<long long>(c.sampleValues.size()),
                         c.replicates > 0 ? c.replicates : 0, w, opt.averaging, opt.missingOD};
    // Room for the values the plates left can hold: a damaged count may be
    // far larger, and the walk stops where the plates end.
    const long long room = std::max<long long>(0, (end - pPlate) * P - pPosition);
    const size_t expected = static_cast<size_t>(std::min<long long>(std::max(c.count, 0), room));
    if (gathering)
      for (int kind = 0; kind < KV_STAT_COUNT; kind++)
        if (kindShown[kind]) gathered[kind].reserve(expected);
    if (gathering && kindShown[KV_STAT_RATIOA]) ratioLogs.reserve(expected);

    bool full = false;  // the reading's plates are used up
    long long base = 0;  // the first value of the replicate: (s * (reps + 1) + rep) * w
    for (long long s = 0; s < c.count && !full; s++)
      for (long long rep = 0; rep <= cv.reps && !full; rep++, base += w)
        full = !placeReplicate(c, cv, cr, casePlate, s, rep, base);
    cr.endRow = out.rows.size();
    for (int kind = 0; kind < KV_STAT_COUNT && gathering; kind++)
      if (kindShown[kind])
        cr.stats.push_back(statisticsOf(kind, gathered[kind], kind == KV_STAT_RATIOA ? ratioLogs.data() : nullptr));
  }

  // Walks on to the replicate's position, entering the plates passed on the
  // way, and places it there. False when the reading's plates are used up.
  // The position is walked in locals, kept in registers while the rows are
  // written.
  bool placeReplicate(const sReadingCase& c, const sCaseValues& cv, sCaseResult& cr, long long casePlate,
                      long long s, long long rep, long long base) {
    long long plate = pPlate;
    int position = pPosition;
    for (;;) {
      if (plate >= end) {
        pPlate = plate;
        pPosition = position;
        return false;
      }
      if (plate == e) enterPlate(c, casePlate);
      // Controls, and positions of cases that the window does not hold.
      if (!layout->controlAt[position] && plate >= casePlate && (plate > casePlate || position >= c.startCell))
        break;
      if (++position == P) {
        position = 0;
        plate++;
      }
    }
    const size_t first = addRows(cv, s, rep, base, plate, position);
    if (!cv.averaging || rep == 0) {  // the row has a value
      if (cv.missingOD && (out.rows[first].value == kNoOD || (pairs && out.rows[first + 1].value == kNoOD)))
        cr.withoutOD++;
      else
        common ? evaluateRow<true>(c, cr, first) : evaluateRow<false>(c, cr, first);
    }
    if (++position == P) {
      position = 0;
      plate++;
    }
    pPlate = plate;
    pPosition = position;
    return true;
  }

  // Enters plate e with the controls that the case being walked keeps for it.
  void enterPlate(const sReadingCase& c, long long casePlate) {
    sPlateResult& pr = out.plates[e];
    pr.entered = true;
    pr.reading = ri;
    pr.readingPlate = static_cast<int>(alone ? e : e - offset + plates.skipped);
    const double* block = loadControls(c, e - casePlate);
    addControlRows(pr, block);
    plateMeans(pr);
    pr.valid = true;
    for (const sRuleDefs& rule : layout->rules)
      if (!cPlateEvaluator::ruleHolds(rule, pr.na, pr.pa, pr.nha, pr.pha)) pr.valid = false;
    if (!pr.valid) {
      const long long n = e + 1;
      out.invalidPlates += "\n" + plateText + " " + FXStringVal(static_cast<FXint>(n));
      out.rulesText += plateText + FXStringFormat(" %lld [", n) + r->assayId + " - " + r->assayTitle +
                       "]:\n           " + cPlateEvaluator::describeRules(r->rules) + "\n";
    }
    e++;
  }

  // The controls the formulas take from block k of the case (none when it
  // keeps no such block). Returns the block.
  const double* loadControls(const sReadingCase& c, long long k) {
    const bool hasBlock = k >= 0 && k < c.plateCount &&
                          (k + 1) * static_cast<long long>(stride) <= static_cast<long long>(c.controlValues.size());
    const double* block = hasBlock ? c.controlValues.data() + k * stride : nullptr;
    pc = sPlateControls();
    if (hasBlock) {
      pc.count = r->controlCount;
      for (int j = 0; j < r->controlCount; j++) {
        pc.codes[j] = r->codes[j];
        for (int kk = 0; kk < w; kk++) pc.values[j * w + kk] = block[r->controlSlot[j] * w + kk];
      }
    }
    pc.means = cFormulaRatio::controlMeans(pc.values, pc.codes, pc.count, pairFlag);
    return block;
  }

  // The control rows of the entered plate: negatives first, then positives.
  void addControlRows(sPlateResult& pr, const double* block) {
    pr.firstControl = static_cast<int>(out.controls.size());
    for (int kind = 0; kind < 2; kind++) {
      for (int j = 0; j < r->controlCount; j++) {
        const bool negative = r->codes[j] < 0;
        if (negative != (kind == 0)) continue;
        const int code = static_cast<int>(std::llabs(static_cast<long long>(r->codes[j])) % 1000);
        const int well = cMDIReadings::platePosition(code, false, r->orientation, false);
        for (int kk = 0; kk < w; kk++) {
          const int vi = r->controlSlot[j] * w + kk;
          out.controls.push_back(sControlRow{ri, static_cast<int>(e), pr.readingPlate, well + kk, vi, negative,
                                             kk == 1, block != nullptr, block ? block[vi] : NAN});
        }
      }
    }
    pr.controlCount = static_cast<int>(out.controls.size()) - pr.firstControl;
  }

  // A mean over no control stays 0/0, not a number.
  void plateMeans(sPlateResult& pr) {
    double sums[MEAN_KINDS] = {};
    int counts[MEAN_KINDS] = {};
    for (int j = 0; j < pc.count; j++) {
      const int kind = pc.codes[j] < 0 ? MEAN_NA : MEAN_PA;
      sums[kind] += pc.values[j * w];
      counts[kind]++;
      if (pairs) {
        sums[kind + MEAN_NHA] += pc.values[j * w + 1];
        counts[kind + MEAN_NHA]++;
      }
    }
    pr.na = sums[MEAN_NA] / counts[MEAN_NA];
    pr.pa = sums[MEAN_PA] / counts[MEAN_PA];
    pr.nha = pairs ? sums[MEAN_NHA] / counts[MEAN_NHA] : 0.0;
    pr.pha = pairs ? sums[MEAN_PHA] / counts[MEAN_PHA] : 0.0;
  }

  // The rows of a placed replicate: one, two with paired wells. Returns the first.
  size_t addRows(const sCaseValues& cv, long long s, long long rep, long long base, long long plate, int position) {
    return cv.w == 2 ? addRowsOf<2>(cv, s, rep, base, plate, position)
                     : addRowsOf<1>(cv, s, rep, base, plate, position);
  }

  // W: the wells of a sample, known when compiled, so that a plate of
  // single wells walks no loop over them.
  template <int W>
  size_t addRowsOf(const sCaseValues& cv, long long s, long long rep, long long base, long long plate,
                   int position) {
    const size_t first = out.rows.size();
    const int* wells = layout->wellAt.data() + position * W;
    for (int kk = 0; kk < W; kk++) {
      // Copied from the case's blank row, which was written long before:
      // cheaper than clearing a large row or copying one just written.
      out.rows.push_back(caseBlank);
      sSampleRow& row = out.rows.back();
      const double od = base + kk < cv.count ? cv.values[base + kk] : 0.0;
      row.sample = static_cast<int>(s);
      row.replicate = static_cast<int>(rep);
      row.wellK = static_cast<signed char>(kk);
      row.plate = static_cast<int>(plate);
      row.position = static_cast<short>(position);
      row.well = static_cast<short>(wells[kk]);
      row.valueIndex = static_cast<int>(base + kk);
      row.od = od;
      row.hasValue = !cv.averaging || rep == 0;
      double value = od;
      if (cv.averaging && rep == 0 && cv.reps == 0) {
        // The mean of one value, as the sum below makes it (0 + od).
        if (!(cv.missingOD && od == kNoOD)) value = 0.0 + od;
      } else if (cv.averaging && rep == 0) {
        double sum = 0;
        long long n = cv.reps + 1;
        // Values a damaged case lacks count as 0; no need to walk them.
        for (long long q = 0; q <= cv.reps; q++) {
          const long long index = base + q * W + kk;
          if (index >= cv.count) break;
          if (cv.missingOD && cv.values[index] == kNoOD) {
            n--;
            continue;
          }
          sum += cv.values[index];
        }
        // A sum over one value is that mean already (x / 1 is x exactly).
        value = n == 1 ? sum : n > 0 ? sum / n : kNoOD;
      }
      row.value = value;
    }
    return first;
  }

  // Values, classes and counts of a first-well row that has a value. Each
  // value is worked out in a local and stored once: a store to the row's
  // narrow fields would make every value stored before it read again. The
  // locals start as the blank row does. Common: the reading and options are
  // the usual window's (see beginReading), so that the samples of most
  // plates test none of what they do not use.
  template <bool Common>
  void evaluateRow(const sReadingCase& c, sCaseResult& cr, size_t first) {
    using F = cFormulaRatio;
    const bool calcB = !Common && r->calcB, eus = !Common && wantEU, log2s = !Common && needLog2;
    const bool fromA = Common ? needTiter : titerOfA;
    sSampleRow& row = out.rows[first];
    const double od = row.value, od2 = pairs ? out.rows[first + 1].value : 0.0;
    row.evaluated = true;
    const double rawA = F::ratioOf(Common ? int(F::RATIO_CORRECTED_SP) : codeA, od, od2, pc.means, c.factor, r->factors);
    const double ratioA = finiteOrInvalid(rawA);
    double ratioB = 0, eu = 0, titer = 0, log2Titer = 0;
    row.ratioA = ratioA;
    if (calcB) row.ratioB = ratioB = finiteOrInvalid(F::ratioOf(codeB, od, od2, pc.means, c.factor, r->factors));
    if (eus) {
      const double corrected = codeA == F::RATIO_CORRECTED_SP
                                   ? rawA
                                   : F::ratioOf(F::RATIO_CORRECTED_SP, od, 0, pc.means, c.factor, r->factors);
      row.eu = eu = finiteOrInvalid(od == FORMULA_INVALID ? FORMULA_INVALID : F::euOfCorrected(corrected));
    }
    const bool ratioAbove0 = ratioA != FORMULA_INVALID && ratioA > 0;
    const bool logShared = fromA && ratioAbove0;
    // The geometric mean takes the logarithm only of the cases whose statistics are gathered.
    const double logA =
        logShared || (gathering && kindShown[KV_STAT_RATIOA] && ratioAbove0) ? std::log10(ratioA) : 0;
    if (needTiter) {
      if (logShared) {
        titer = finiteOrInvalid(F::titerOfLog10(logA, r->slope, r->intercept, factorShare));
      } else {
        const double tr =
            fromA ? ratioA : finiteOrInvalid(F::ratioOf(codeTiter, od, od2, pc.means, c.factor, r->factors));
        titer = finiteOrInvalid(F::calculateTiter(tr, r->slope, r->intercept, c.factor, r->factors));
      }
      row.titer = titer;
      if (log2s) row.log2Titer = log2Titer = finiteOrInvalid(F::calculateTiterLog2(titer));
    }
    if (hasGroups)
      row.group = Common || groupsAscending ? groupsLaid.groupOfFinite(titer)
                                            : F::groupWithin(titer, r->titerLimits, groupLimits);
    if (hasBins)
      row.bin = Common || binsAscending ? binsLaid.groupOfFinite(ratioA) : F::groupWithin(ratioA, r->bins, binLimits);
    // The ratios are finite or invalid already.
    int classA = KV_CLASS_NONE;
    if (wantClassA) {
      if (!pc.limitsDone[0]) plateLimits(*r, pc, 0, pairFlag);
      classA = pc.limitsFinite[0] ? classOfFinite(ratioA, pc.cutoff[0], pc.suspect[0], risingA) : KV_CLASS_INVALID;
      row.classA = static_cast<signed char>(classA);
    }
    if (!Common && wantClassB) {
      if (!pc.limitsDone[1]) plateLimits(*r, pc, 1, pairFlag);
      row.classB = static_cast<signed char>(
          pc.limitsFinite[1] ? classOfFinite(ratioB, pc.cutoff[1], pc.suspect[1], risingB) : KV_CLASS_INVALID);
    }
    cr.evaluated++;
    if (classA != KV_CLASS_NONE) cr.counts[classA]++;
    if (!gathering) return;
    const double v[KV_STAT_COUNT] = {ratioA, ratioB, eu, titer, log2Titer};
    for (int kind = 0; kind < KV_STAT_COUNT; kind++)
      if (kindShown[kind]) gathered[kind].push_back(v[kind]);
    if (kindShown[KV_STAT_RATIOA]) ratioLogs.push_back(logA);
  }
};

}  // namespace

long long sCasePlates::next(long long offset, const sReadingCase& c) {
  if (c.startPlate > lastEnd + 1) skipped += c.startPlate - lastEnd - 1;
  lastEnd = static_cast<long long>(c.startPlate) + c.plateCount - 1;
  return offset + c.startPlate - skipped;
}

std::vector<int> cPlateEvaluator::caseWindowPlates(const sReading* readings, int readingCount) {
  std::vector<int> out;
  long long offset = 0;
  for (int ri = 0; ri < readingCount; ri++) {
    sCasePlates plates;
    for (const sReadingCase& c : readings[ri].cases) out.push_back(static_cast<int>(plates.next(offset, c)));
    offset += readings[ri].plateCount > 0 ? readings[ri].plateCount : 0;
  }
  return out;
}

// The positions a case's samples take, replicates counted (damaged counts
// below 0 as 0).
static long long positionsOf(const sReadingCase& c) {
  return static_cast<long long>(c.count > 0 ? c.count : 0) *
         (static_cast<long long>(c.replicates > 0 ? c.replicates : 0) + 1);
}

static void clearResult(sEvalResult& out) {
  out.plates.clear();
  out.controls.clear();
  out.rows.clear();
  out.invalidPlates = FXString::null;
  out.rulesText = FXString::null;
  for (int& c : out.counts) c = 0;
  out.stats.clear();
  out.cases.clear();
}

void cPlateEvaluator::evaluateCaseAlone(const sReading& reading, int readingIndex, int caseIndex,
                                        const sEvalOptions& opt, sEvalResult& out) {
  clearResult(out);
  if (caseIndex < 0 || caseIndex >= reading.caseCount()) return;
  const sReadingCase& c = reading.cases[caseIndex];
  // Plates the walk can reach: the stored ones, and enough beyond them for
  // every position of the case on the positions left free by the controls.
  const long long P = reading.positionsPerPlate();
  long long free = P;
  for (int pos = 0; pos < P; pos++)
    if (cMDIReadings::isControlPosition(pos, reading.codes, reading.controlCount, reading.pairMode())) free--;
  const long long positions = positionsOf(c);
  const long long skippedFirst = std::min<long long>(c.startCell > 0 ? c.startCell : 0, P);
  long long bound = c.plateCount > 0 ? c.plateCount : 0;
  if (free > 0) bound = std::max(bound, 1 + (positions + skippedFirst + free - 1) / free);
  out.plates.resize(static_cast<size_t>(bound));
  out.rows.reserve(static_cast<size_t>(std::min<long long>(bound * 96, positions * 2 + 96)));
  cEvaluationWalk walk(opt, out);
  walk.walkCaseAlone(reading, readingIndex, caseIndex, bound);
  if (opt.selectedCase == 0 && !out.cases.empty()) {
    for (int k = 0; k < KV_CLASS_COUNT; k++) out.counts[k] = out.cases[0].counts[k];
    out.stats = out.cases[0].stats;
  }
}

void cPlateEvaluator::evaluate(const sReading* readings, int readingCount, const sEvalOptions& opt,
                               sEvalResult& out) {
  clearResult(out);

  long long totalPlates = 0;
  for (int i = 0; i < readingCount; i++) totalPlates += readings[i].plateCount > 0 ? readings[i].plateCount : 0;
  out.plates.resize(static_cast<size_t>(totalPlates));
  // A row per well of each case's samples, and never more than the wells of
  // the plates: room for what is placed, not for every well of every plate.
  // (Damaged counts may be huge: the sum stops at the wells.)
  const long long wells = totalPlates * 96;
  long long wanted = 0;
  for (int i = 0; i < readingCount && wanted < wells; i++) {
    const long long w = readings[i].wellsPerSample();
    for (const sReadingCase& c : readings[i].cases) {
      const long long positions = positionsOf(c);
      wanted = positions > (wells - wanted) / w ? wells : wanted + positions * w;
      if (wanted >= wells) break;
    }
  }
  out.rows.reserve(static_cast<size_t>(std::min(wanted, wells)));
  size_t cases = 0;
  for (int i = 0; i < readingCount; i++) cases += readings[i].cases.size();
  out.cases.reserve(cases);

  cEvaluationWalk walk(opt, out);
  for (int ri = 0; ri < readingCount; ri++) walk.walkReading(readings[ri], ri);

  // The window shows the selected case's.
  if (opt.selectedCase >= 0 && opt.selectedCase < static_cast<int>(out.cases.size())) {
    const sCaseResult& sel = out.cases[opt.selectedCase];
    for (int c = 0; c < KV_CLASS_COUNT; c++) out.counts[c] = sel.counts[c];
    out.stats = sel.stats;
  }
}
