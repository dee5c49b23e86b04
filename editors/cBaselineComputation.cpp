#include "cBaselineComputation.h"

#include <cmath>
#include <new>

#include "cDefinitionTexts.h"
#include "cFormulaRatio.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cReadingLoader.h"
#include "cSpeciesManager.h"

namespace {

// A case minimum that no valid titer lowered.
const double kNoMinimum = 999999;
// A first-well mean that marks a sample position without an OD.
const double kNoOD = -999;

// Halves away from zero.
double nearest(double x) { return std::round(x); }

// A titer the computation may count: not marked invalid, and a number.
bool validTiter(double t) { return std::isfinite(t) && t > FORMULA_INVALID; }

}  // namespace

FXString cBaselineComputation::loadCases(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                                         std::vector<sReading>& readings, std::vector<FXString>& refused) {
  readings.clear();
  refused.clear();
  if (selection.empty()) return FXString::null;
  int status;
  try {
    // Mixed wells stay loaded, so that the titer check still sees them.
    sLoadNotes notes;
    status = cReadingLoader::load(link, selection, readings, cReadingLoader::ORDER_PLATES, &notes);
    refused = notes.refused;
  } catch (const std::bad_alloc&) {
    readings.clear();
    return "str_memalloc";
  }
  const char* key = nullptr;
  if (status == KV_LOAD_NONE) key = "";
  for (const sReading& r : readings)
    if (!key && !r.titer) key = "str_report_notiter";
  if (!key && status == KV_LOAD_INCOMPATIBLE) key = "str_reading_incompatcse";
  if (!key) return FXString::null;
  readings.clear();
  return key;
}

long long cBaselineComputation::ageValue(const FXString& text, int format) {
  if (text == "-") return -1;
  return cSpeciesManager::ageUnits(text, format);
}

sBaselineCase cBaselineComputation::caseFigures(const sReading& r, const sReadingCase& c, int format) {
  sBaselineCase out;
  out.n = c.count;
  out.age = ageValue(c.age, format);
  if (c.count <= 0) return out;
  out.titers.assign(static_cast<size_t>(c.count), 0.0);

  const bool pairs = r.pairMode();
  const int w = r.wellsPerSample(), P = r.positionsPerPlate();
  const size_t stride = static_cast<size_t>(r.blockStride());
  const long long reps = c.replicates > 0 ? c.replicates : 0;
  double minimum = kNoMinimum, maximum = 0, sum = 0, logs = 0;

  // The case's own positions from its start cell, plate after plate; the walk
  // ends when it leaves the case's last plate, so a stored plate count that is
  // too small, or plates made only of controls, end it instead of reading past
  // the control values or running on.
  long long position = c.startCell, plate = 0;
  bool placing = true;
  double controls[2 * KV_MAX_CONTROLS];
  for (long long s = 0; s < c.count && placing; s++) {
    long long samplePlate = 0;
    for (long long k = 0; k <= reps && placing; k++) {
      for (;; position++) {
        if (position >= P) {
          position = 0;
          plate++;
        }
        if (plate >= c.plateCount) {
          placing = false;
          break;
        }
        if (!cMDIReadings::isControlPosition(static_cast<int>(position), r.codes, r.controlCount, pairs)) break;
      }
      if (k == 0) samplePlate = plate;
      position++;
    }
    if (!placing) break;  // this sample and the rest have no titer

    const size_t first = static_cast<size_t>((reps + 1) * w * s);
    if (first + static_cast<size_t>((reps + 1) * w) > c.sampleValues.size()) continue;
    double od = 0, od2 = 0;
    for (long long k = 0; k <= reps; k++) {
      od += c.sampleValues[first + w * k];
      if (pairs) od2 += c.sampleValues[first + w * k + 1];
    }
    od /= reps + 1;
    od2 /= reps + 1;
    if (od == kNoOD) continue;

    // The controls of the plate the sample starts on: the case's own group.
    if ((samplePlate + 1) * stride > c.controlValues.size()) continue;
    const double* block = c.controlValues.data() + samplePlate * stride;
    for (int j = 0; j < r.controlCount; j++)
      for (int kk = 0; kk < w; kk++) controls[j * w + kk] = block[r.controlSlot[j] * w + kk];

    const double ratio = cFormulaRatio::calculateRatio(&r.titerFormula, od, od2, controls, r.codes, r.controlCount,
                                                       c.factor, r.factors, pairs ? 1 : 0);
    const double t = cFormulaRatio::calculateTiter(ratio, r.slope, r.intercept, c.factor, r.factors);
    if (!validTiter(t)) continue;
    out.titers[static_cast<size_t>(s)] = t;
    if (t < minimum) minimum = t;
    if (t > maximum) maximum = t;
    sum += t;
    // Above 0 only: a negative factor must not make the logarithm a non-number.
    if (t > 0) logs += std::log10(t);
  }

  const double n = c.count;
  out.minimum = minimum == kNoMinimum ? 0 : minimum;
  out.maximum = maximum;
  out.mean = nearest(sum / n);
  out.geometric = nearest(std::pow(10.0, logs / n));
  double squares = 0;
  for (double t : out.titers) squares += (t - out.mean) * (t - out.mean);
  out.deviation = std::sqrt(squares / n);
  return out;
}

bool cBaselineComputation::compute(const std::vector<sReading>& readings,
                                   const std::vector<std::pair<FXString, FXString>>& ages, int format,
                                   const sBaselineOptions& options, std::vector<sBaselineRow>& rows) {
  struct sRowSums {
    long long from = -1, to = -1;
    int cases = 0;
    double minimum = kNoMinimum, maximum = -1;
    double means = 0, logs = 0, deviations = 0;
  };
  try {
    std::vector<sRowSums> sums(ages.size());
    for (size_t i = 0; i < ages.size(); i++) {
      sums[i].from = ageValue(ages[i].first, format);
      sums[i].to = ageValue(ages[i].second, format);
    }
    for (const sReading& reading : readings) {
      for (const sReadingCase& c : reading.cases) {
        // A case without samples has no figures to give.
        if (c.count <= 0) continue;
        const sBaselineCase f = caseFigures(reading, c, format);
        for (sRowSums& row : sums) {
          if (row.from <= -1 || row.from > row.to || f.age < row.from || f.age > row.to) continue;
          if (f.minimum < row.minimum) row.minimum = f.minimum;
          if (f.maximum > row.maximum) row.maximum = f.maximum;
          row.means += f.mean;
          if (f.geometric > 0) row.logs += std::log10(f.geometric);
          row.deviations += f.deviation;
          row.cases++;
        }
      }
    }

    rows.assign(ages.size(), sBaselineRow());
    for (size_t i = 0; i < sums.size(); i++) {
      const sRowSums& s = sums[i];
      sBaselineRow& out = rows[i];
      out.cases = s.cases;
      if (s.cases == 0) continue;
      const double k = s.cases;
      const double a = s.means / k, gm = std::pow(10.0, s.logs / k);
      const double e = options.meanType == KV_BASELINE_ARITHMETIC ? a : gm;
      const double sdm = s.deviations / k;
      out.mean = nearest(e);
      if (options.method == KV_BASELINE_DEVIATION || options.method == KV_BASELINE_PERCENT) {
        double d = 0;
        if (options.method == KV_BASELINE_DEVIATION && options.n != 0) d = options.n * sdm;
        if (options.method == KV_BASELINE_PERCENT && options.p != 0) d = e * options.p / 100;
        out.low = d <= e ? nearest(e - d) : 0;
        out.high = nearest(e + d);
      } else {
        out.low = nearest(s.minimum);
        out.high = nearest(s.maximum);
      }
    }
  } catch (const std::bad_alloc&) {
    rows.clear();
    return false;
  }
  return true;
}

FXString cBaselineComputation::cellText(double value) {
  if (!std::isfinite(value)) return kvText("str_invalid");
  value = nearest(value);
  if (value == 0) value = 0;  // no "-0"
  return FXStringFormat("%.0f", value);
}
