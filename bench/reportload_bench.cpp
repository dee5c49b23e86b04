// A report's load and evaluation: 5,000 cases chosen in the case browser
// loaded through the report loader (the readings loader with the report's
// flags and checks), then evaluated with statistics and tallies.
#include <benchmark/benchmark.h>

#include <vector>

#include "cDataLink.h"
#include "kvGeneratedCases.h"
#include "kvReportEval.h"
#include "kvReportLoad.h"
#include "kvTestDatabase.h"

namespace {

// The stored cases, made once; the file stays open for the process.
cDataLink* fiveThousand(std::vector<std::pair<FXString, FXString>>& chosen) {
  static kvTestDatabase db("poultry", "Bench");
  static const bool stored = db.opened() && kvStoreGeneratedCases(db.link(), 5000);
  chosen = kvGeneratedSelection(5000);
  return stored ? db.link() : nullptr;
}

void BM_ReportLoadFiveThousandCases(benchmark::State& state) {
  std::vector<std::pair<FXString, FXString>> chosen;
  cDataLink* link = fiveThousand(chosen);
  if (!link) {
    state.SkipWithError("no database");
    return;
  }
  for (auto _ : state) {
    sReportReadings out;
    std::vector<FXString> refused;
    if (!kvLoadReportReadings(link, chosen, KV_GEN_CASE_ANALYSIS, out, refused).empty() || out.caseTotal != 5000)
      state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(out.readings.data());
  }
}

void BM_ReportEvaluateFiveThousandCases(benchmark::State& state) {
  std::vector<std::pair<FXString, FXString>> chosen;
  cDataLink* link = fiveThousand(chosen);
  sReportReadings loaded;
  std::vector<FXString> refused;
  if (!link || !kvLoadReportReadings(link, chosen, KV_GEN_CASE_COMPARE, loaded, refused).empty()) {
    state.SkipWithError("not loaded");
    return;
  }
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMPARE;
  for (bool& c : choice.columns) c = true;
  for (auto _ : state) {
    sEvalResult result;
    kvReportEvaluate(loaded, choice, result);
    const auto byCase = kvRowsByCase(result);
    sTallies tallies;
    for (size_t i = 0; i < byCase.size(); i++)
      kvTally(loaded.readings[result.cases[i].reading], byCase[i], 0, tallies);
    benchmark::DoNotOptimize(tallies.groups);
  }
}

}  // namespace

BENCHMARK(BM_ReportLoadFiveThousandCases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportEvaluateFiveThousandCases)->Unit(benchmark::kMillisecond);
