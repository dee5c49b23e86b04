/*
 * Turns a report's choices into evaluator options, runs cPlateEvaluator over all loaded readings
 * or over a single case, and reshapes the result for the report pages. kvReportEvaluate or
 * kvReportEvaluateCase must fill the sEvalResult before the row lists, bar means, counts text,
 * tallies and statistics table are read from it. The lists from kvRowsByCase point into
 * result.rows, so they hold only while that result is unchanged. When memory runs out, both the
 * result and the loaded counts are emptied, so later pages see no cases.
 */
#include "kvReportEval.h"

#include <new>

#include "cColorTable.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cPlateEvaluator.h"
#include "core.h"

sEvalOptions kvReportEvalOptions(const sReportEvalChoice& choice, const sReportReadings& loaded) {
  sEvalOptions o;
  // Every check starts off, so only those set below for the generator apply.
  for (bool& c : o.checks) c = false;
  o.missingOD = true;
  o.caseControls = true;
  const int g = choice.generator;
  // Total counts, titer breakdown and vaccine date build their own tables: they always average
  // replicates and ignore the column choices.
  const bool ownTable = g == KV_GEN_TOTAL_COUNTS || g == KV_GEN_TITER_BREAKDOWN || g == KV_GEN_VACCINE_DATE;
  o.averaging = ownTable || choice.meanReplicates;
  if (!ownTable)
    for (int k = 0; k < KV_STAT_COUNT; k++) o.checks[KV_CHECK_CALCA + k] = choice.columns[k];
  o.alwaysEU = g == KV_GEN_CASE_ANALYSIS || g == KV_GEN_CASE_SBS || g == KV_GEN_VACCINE_HISTORY;
  // Titers are computed for every generator except total counts.
  o.alwaysTiter = g != KV_GEN_TOTAL_COUNTS;
  o.gatherAll = g == KV_GEN_CASE_SBS || g == KV_GEN_VACCINE_HISTORY;
  // Class A is forced for case analysis, total counts and titer breakdown, is never set for
  // vaccine date, and otherwise follows showResultA of the loaded readings.
  o.checks[KV_CHECK_RESULTA] = g == KV_GEN_CASE_ANALYSIS || g == KV_GEN_TOTAL_COUNTS ||
                               g == KV_GEN_TITER_BREAKDOWN || (g != KV_GEN_VACCINE_DATE && loaded.showResultA);
  o.checks[KV_CHECK_RESULTB] = g == KV_GEN_CASE_ANALYSIS && choice.showResultB;
  return o;
}

// Runs an evaluation; when memory runs out, the result and the readings are
// left without cases.
template <class Evaluate>
static bool evaluated(sReportReadings& loaded, sEvalResult& result, bool* memoryOut, const Evaluate& evaluate) {
  try {
    evaluate();
  } catch (const std::bad_alloc&) {
    // A partly filled result is replaced by an empty one, so no caller reads half an evaluation.
    result = sEvalResult();
    loaded.readingCount = 0;
    loaded.caseTotal = 0;
    if (memoryOut) *memoryOut = true;
    return false;
  }
  return true;
}

bool kvReportEvaluate(sReportReadings& loaded, const sReportEvalChoice& choice, sEvalResult& result,
                      bool* memoryOut) {
  if (memoryOut) *memoryOut = false;
  // With no cases or no readings nothing runs and memoryOut stays false, which tells this case
  // apart from a memory failure.
  if (loaded.caseTotal <= 0 || loaded.readings.empty()) return false;
  return evaluated(loaded, result, memoryOut, [&] {
    cPlateEvaluator::evaluate(loaded.readings.data(), static_cast<int>(loaded.readings.size()),
                              kvReportEvalOptions(choice, loaded), result);
  });
}

bool kvReportEvaluateCase(sReportReadings& loaded, int reading, int caseIndex, const sReportEvalChoice& choice,
                          sEvalResult& result, bool* memoryOut) {
  if (memoryOut) *memoryOut = false;
  // Out-of-range reading or case indexes return false without evaluating, and memoryOut stays
  // false.
  if (reading < 0 || reading >= static_cast<int>(loaded.readings.size())) return false;
  const sReading& r = loaded.readings[reading];
  if (caseIndex < 0 || caseIndex >= r.caseCount()) return false;
  return evaluated(loaded, result, memoryOut, [&] {
    cPlateEvaluator::evaluateCaseAlone(r, reading, caseIndex, kvReportEvalOptions(choice, loaded), result);
  });
}

std::vector<std::vector<const sSampleRow*>> kvRowsByCase(const sEvalResult& result) {
  const int cases = static_cast<int>(result.cases.size());
  // Only first-well rows (wellK 0) whose case index falls inside result.cases are kept; for
  // example, a row with caseRow -1 is dropped.
  auto counted = [cases](const sSampleRow& row) { return row.wellK == 0 && row.caseRow >= 0 && row.caseRow < cases; };
  // Counted first, so each case's list is made once at its size.
  std::vector<size_t> sizes(result.cases.size());
  for (const sSampleRow& row : result.rows)
    if (counted(row)) sizes[row.caseRow]++;
  std::vector<std::vector<const sSampleRow*>> byCase(result.cases.size());
  for (size_t i = 0; i < byCase.size(); i++) byCase[i].reserve(sizes[i]);
  for (const sSampleRow& row : result.rows)
    if (counted(row)) byCase[row.caseRow].push_back(&row);
  return byCase;
}

double kvBarMean(const sCaseResult& c, int kind, bool geometric) {
  for (const sStatistics& s : c.stats)
    if (s.kind == kind) return s.valid ? s.value[geometric ? 3 : 2] : 0.0;
  return 0.0;
}

FXString kvResultCountsText(const sCaseResult& c) {
  return kvText("str_rdgmdi_posct") + FXStringFormat(" %d, ", c.counts[KV_CLASS_POSITIVE]) +
         kvText("str_rdgmdi_susct") + FXStringFormat(" %d, ", c.counts[KV_CLASS_SUSPECT]) +
         kvText("str_rdgmdi_negct") + FXStringFormat(" %d, ", c.counts[KV_CLASS_NEGATIVE]) +
         kvText("str_rdgmdi_errct") + FXStringFormat(" %d", c.counts[KV_CLASS_INVALID]);
}

// A group or bin that names a counter: not -1 (none), not -9999, within 0..30.
static bool tallyIndex(double v, int& index) {
  // The test !(v >= 0) also rejects NaN; 30.9 passes and truncates to 30, while 31 is refused.
  if (v == -1 || v == -9999 || !(v >= 0) || v >= 31) return false;
  index = static_cast<int>(v);
  return true;
}

void kvTally(const sReading& reading, const std::vector<const sSampleRow*>& rows, int chartKind, sTallies& t) {
  // Any chart kind other than 0 or 1 leaves t untouched.
  if (chartKind != 0 && chartKind != 1) return;
  for (const sSampleRow* row : rows) {
    if (!row->evaluated) continue;
    int i;
    // For group charts, a row of a titer reading goes to groups when its group is usable;
    // otherwise, and for bin charts, its bin is tried, so a row counts at most once.
    if (chartKind == 0 && reading.titer && tallyIndex(row->group, i)) {
      t.groups[i]++;
      // last records which array received the most recent row, not which array holds more.
      t.last = 1;
    } else if (tallyIndex(row->bin, i)) {
      t.bins[i]++;
      t.last = 2;
    }
  }
}

cColorTable* kvCaseStatisticsTable(FXComposite* parent, const sReading& reading, const sCaseResult& c,
                                   const bool columns[KV_STAT_COUNT]) {
  std::vector<const sStatistics*> shown;
  for (const sStatistics& s : c.stats)
    if (s.kind >= 0 && s.kind < KV_STAT_COUNT && columns[s.kind]) shown.push_back(&s);
  cColorTable* table = new cColorTable(parent, nullptr, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2);
  // Seven rows are a heading row plus six statistics; the columns are one label column plus one
  // per shown statistic.
  table->setTableSize(7, 1 + static_cast<int>(shown.size()));
  static const char* const rows[7] = {"str_report_statvars", "str_rdgmdi_min", "str_rdgmdi_max", "str_rdgmdi_amean",
                                      "str_rdgmdi_gmean",    "str_rdgmdi_sd",  "str_rdgmdi_cv"};
  for (int r = 0; r < 7; r++) table->setItemText(r, 0, kvText(rows[r]));
  // Headings are indexed by kind: the reading's two formulas, then EU, titer and log2.
  const FXString headings[KV_STAT_COUNT] = {reading.formulaA, reading.formulaB, kvText("str_rdgmdi_eu"),
                                            kvText("str_asymdi_titer"), kvText("str_rdgmdi_log2")};
  for (size_t i = 0; i < shown.size(); i++) {
    const int col = 1 + static_cast<int>(i);
    table->setItemText(0, col, headings[shown[i]->kind]);
    // Table row r + 1 takes statistic text r, which matches the row labels from minimum to CV.
    for (int r = 0; r < 6; r++) table->setItemText(r + 1, col, cMDIReadings::statisticText(*shown[i], r));
  }
  return table;
}
