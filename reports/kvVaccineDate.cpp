/*
 * kvVaccineDateRows evaluates the loaded readings, gathers each case's evaluated titers into
 * sCaseTiters, turns them into an estimate with kvEstimate, and builds the row cells; the rows are
 * then sorted by assay or case id. The halving method halves a mean titer (geometric or
 * arithmetic) once per half-life down to the target. The percentile method measures percentile
 * titers against the target on the base-2 scale. kvWholeDays makes the days whole, and
 * kvEstimatedDate adds them to the bleed date.
 */
#include "kvVaccineDate.h"

#include <algorithm>
#include <cmath>

#include "cLanguage.h"
#include "cMDIReadings.h"
#include "kvCalendar.h"
#include "kvReportEval.h"
#include "kvReportRun.h"

void sCaseTiters::add(double titer) {
  // A zero entry still counts in n and in the sum but is skipped in logSum, so the geometric mean
  // spreads the logs of the nonzero entries over all entries.
  const double v = titer <= -9999 ? 0.0 : titer;
  list.push_back(v);
  sum += v;
  if (v != 0) logSum += std::log10(v);
}

long long kvWholeDays(double x) {
  if (!std::isfinite(x)) return 0;
  // Far beyond any half-life the dialog lets through; keeps the day
  // arithmetic of the dates inside 64 bits.
  const double limit = 1e15;
  // llround rounds halves away from zero: 2.5 gives 3, and -2.5 gives -3.
  return std::llround(std::max(-limit, std::min(limit, x)));
}

double kvHalvingDays(double M, double T, double halfLife) {
  // An infinite mean would halve for ever.
  if (!std::isfinite(M) || !(M > T) || !(T > 0)) return 0;
  double d = M, h = 0;
  // With M = 300 and T = 100, one halving gives d = 150 and h = 1, and the loop stops because 75 <
  // 100. With a half-life of 2, x = 2 + 2·(150 − 100)/75 ≈ 3.33.
  while (d * 0.5 >= T) {
    d *= 0.5;
    h += 1;
  }
  double x = h * halfLife;
  // Linear interpolation from d down to d/2 across the last half-life; it is skipped when d landed
  // exactly on T.
  if (d != T) x += halfLife * (d - T) / (d * 0.5);
  return x;
}

std::vector<double> kvPercentileEntries(const std::vector<double>& titers) {
  std::vector<double> sorted;
  sorted.reserve(titers.size());
  for (double v : titers) sorted.push_back(std::trunc(v));
  std::stable_sort(sorted.begin(), sorted.end());
  return sorted;
}

double kvPercentileTiter(const std::vector<double>& sorted, double p) {
  const double k = static_cast<double>(sorted.size());
  // With k = 8 and p = 75, i = 6. A p of 100 gives 8, clamped to 7. A NaN p falls to 0.
  double i = std::round(p / 100 * k);
  if (i >= k) i = k - 1;
  if (!(i >= 0)) i = 0;
  return sorted[static_cast<size_t>(i)];
}

double kvPercentileDays(double t, double T, double halfLife, double samplingDay) {
  if (!std::isfinite(t) || !(t > T)) return 0;
  // A sampling day of 4 or less adds 4 − day (day 1 adds 3); later days add nothing.
  const double c = samplingDay <= 4 ? 4 - samplingDay : 0;
  // For t = 400, T = 100 and a half-life of 2.35, the log2 distance is 2, giving 4.7 days plus c.
  return (std::log2(t) - std::log2(T)) * halfLife + c;
}

sVaccineEstimate kvEstimate(const sCaseTiters& titers, const sVaccineDateOptions& o) {
  sVaccineEstimate e;
  const size_t k = titers.list.size();
  if (k == 0) return e;
  e.hasTiters = true;
  const double T = o.targetTiter, HL = o.halfLife;
  // The percentile method leaves A, M, SD and CV at 0, and both days at 0 when percentile1 is not
  // above 0.
  if (o.formulaType == 2) {
    if (o.percentile1 > 0) {
      const std::vector<double> sorted = kvPercentileEntries(titers.list);
      e.t1 = kvPercentileTiter(sorted, o.percentile1);
      e.days1 = kvWholeDays(kvPercentileDays(e.t1, T, HL, o.samplingDay));
      if (o.percentile2 > 0) {
        e.t2 = kvPercentileTiter(sorted, o.percentile2);
        e.days2 = kvWholeDays(kvPercentileDays(e.t2, T, HL, o.samplingDay));
      }
    }
    return e;
  }
  const double n = static_cast<double>(k);
  e.A = std::round(titers.sum / n);
  // Any meanType other than 1 takes the geometric mean, and M is rounded to a whole titer.
  e.M = o.meanType == 1 ? e.A : std::round(std::pow(10.0, titers.logSum / n));
  double squares = 0;
  for (double v : titers.list) squares += (v - e.A) * (v - e.A);
  // Population deviation: the squares around the rounded mean A are divided by n, not n − 1.
  e.SD = std::sqrt(squares / n);
  // One decimal first, then the whole number.
  e.CV = e.A != 0 ? std::round(std::round(e.SD * 100 / e.A * 10) / 10) : 0;
  e.days1 = kvWholeDays(kvHalvingDays(e.M, T, HL));
  return e;
}

FXString kvEstimatedDate(const FXString& bleedDate, long long days, bool* computed) {
  if (computed) *computed = false;
  long long part[3];
  if (!kvReadDate(bleedDate, part)) return bleedDate;
  const long long day = kvDayNumber(part[0], part[1], part[2]);
  // A day number below 0 returns the stored text with computed left false.
  if (day < 0) return bleedDate;
  if (computed) *computed = true;
  return kvDateText(day + days);
}

static FXString days(long long n) { return FXString().format("%lld", n); }

std::vector<FXString> kvVaccineDateCells(const sVaccineDateOptions& o, const FXString& assayId,
                                         const FXString& caseId, const FXString& bleedDate,
                                         const sVaccineEstimate& e) {
  const bool percentile = o.formulaType == 2;
  const bool second = o.percentile2 != 0;
  std::vector<FXString> cells = {assayId, caseId, bleedDate};
  if (!e.hasTiters) {
    const FXString invalid = kvText("str_invalid");
    cells.push_back(invalid);
    // A case without titers shows "0%" under halving, or "-" (invalid when a second percentile
    // exists) under percentile.
    cells.push_back(percentile ? (second ? invalid : FXString("-")) : FXString("0%"));
    cells.push_back("-");
    if (percentile) cells.push_back("-");
    cells.push_back(bleedDate);
    return cells;
  }
  if (percentile) {
    cells.push_back(cMDIReadings::calculVal(e.t1));
    cells.push_back(second ? cMDIReadings::calculVal(e.t2) : FXString("-"));
    cells.push_back(days(e.days1));
    cells.push_back(second ? days(e.days2) : FXString("-"));
  } else {
    cells.push_back(cMDIReadings::calculVal(e.M));
    // A CV that is not finite shows the invalid text followed by "%".
    cells.push_back(std::isfinite(e.CV) ? FXString().format("%.0f%%", e.CV) : kvText("str_invalid") + "%");
    cells.push_back(days(e.days1));
  }
  bool computed = false;
  FXString date = kvEstimatedDate(bleedDate, e.days1, &computed);
  // The second date joins the first in the same cell, three spaces apart, and only when the first
  // one could be computed.
  if (percentile && o.percentile2 > 0 && computed) date += "   " + kvEstimatedDate(bleedDate, e.days2);
  cells.push_back(date);
  return cells;
}

std::vector<FXString> kvVaccineDateHeader(const sVaccineDateOptions& o) {
  const bool percentile = o.formulaType == 2;
  std::vector<FXString> cells = {kvText("str_report_sa"), kvText("str_report_sc"), kvText("str_dlg_case_bldate"),
                                 kvText("str_asymdi_titer")};
  // The fifth column is a second titer for percentile and the CV for halving, matching the cells.
  cells.push_back(percentile ? kvText("str_asymdi_titer") : kvText("str_rdgmdi_cv") + "%");
  cells.push_back(kvText("str_report_vdays"));
  if (percentile) cells.push_back(kvText("str_report_vdays"));
  cells.push_back(kvText("str_report_vaccd"));
  return cells;
}

std::vector<FXString> kvVaccineDateParameters(const sVaccineDateOptions& o) {
  const auto line = [](const char* key, const FXString& value) { return kvText(key) + ": " + value; };
  const auto number = [](double v) { return FXString().format("%G", v); };
  const bool percentile = o.formulaType == 2;
  std::vector<FXString> lines = {
      line("str_report_ftype", kvText(percentile ? "str_report_fdevt" : "str_report_flog2")),
      line("str_report_tt", number(o.targetTiter)), line("str_report_hl", number(o.halfLife))};
  if (percentile) {
    lines.push_back(line("str_report_p1", number(o.percentile1) + "%"));
    lines.push_back(line("str_report_p2", number(o.percentile2) + "%"));
    lines.push_back(line("str_report_sd", number(o.samplingDay) + " " + kvText("str_report_days")));
  }
  return lines;
}

bool kvVaccineDateRows(sReportReadings& loaded, const sVaccineDateOptions& o,
                       std::vector<std::vector<FXString>>& rows, bool* memoryOut) {
  sReportEvalChoice choice;
  choice.generator = KV_GEN_VACCINE_DATE;
  sEvalResult result;
  if (!kvReportEvaluate(loaded, choice, result, memoryOut)) return false;
  // byCase is indexed like result.cases, so entry i holds the sample rows of case i.
  const std::vector<std::vector<const sSampleRow*>> byCase = kvRowsByCase(result);
  std::vector<std::vector<FXString>> made;
  std::vector<FXString> keys;
  for (size_t i = 0; i < result.cases.size(); i++) {
    const sReading& r = loaded.readings[result.cases[i].reading];
    const sReadingCase& c = r.cases[result.cases[i].caseIndex];
    sCaseTiters titers;
    titers.list.reserve(byCase[i].size());
    for (const sSampleRow* row : byCase[i])
      if (row->evaluated) titers.add(row->titer);
    made.push_back(kvVaccineDateCells(o, r.assayId, c.id, c.bleedDate, kvEstimate(titers, o)));
    // sortType 2 sorts by case id and any other value by assay id; the stable order keeps cases
    // with equal keys in evaluation order.
    keys.push_back(o.sortType == 2 ? c.id : r.assayId);
  }
  // rows is replaced only here, so a failed evaluation leaves the caller's rows untouched.
  rows.clear();
  for (int i : kvReportSortOrder(keys)) rows.push_back(made[i]);
  return true;
}
