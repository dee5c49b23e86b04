// A report's load and evaluation: 5,000 cases chosen in the case browser
// loaded through the report loader (the readings loader with the report's
// flags and checks), then evaluated with statistics and tallies.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cDataLink.h"
#include "kvReportEval.h"
#include "kvReportLoad.h"

namespace {

// The stored cases, made once; the link stays open for the process.
cDataLink* fiveThousand(std::vector<std::pair<FXString, FXString>>& chosen) {
  static cDataLink* link = nullptr;
  static std::vector<std::pair<FXString, FXString>> all;
  chosen = all;
  if (link) return link;

  static char dir[] = "/tmp/kvbenchXXXXXX";
  if (!mkdtemp(dir)) return nullptr;
  const std::string file = std::string(dir) + "/Bench.kvpoultry";
  link = new cDataLink;
  if (!link->open(file.c_str(), true, nullptr, true)) return nullptr;
  FXString sql =
      "INSERT INTO t_assays (id, title, calculations_defs, factors_defs, titers_defs, bins_defs) VALUES ('AEV.qmv',"
      "'AEV','1\nCorrected S/P\t0.15\t>=\t0.15','100\t200\t300\t400','1\t1.544\t3.8738\tCorrected S/P\n399\t799','0.15\t0.2');"
      "INSERT INTO t_templates VALUES ('T1','2026-01-01','1','1','3\n-1000\t-1\t2\t3\t-100','0');";
  // 5,000 cases of 12 samples, 7 a plate, 100 a reading.
  for (int i = 0; i < 5000; i++) {
    FXString id = FXStringFormat("C%d", i);
    FXString data = "0.1 0.12 1.2 1.1 \n";
    for (int s = 0; s < 12; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    data.trim();
    sql += FXStringFormat(
        "INSERT INTO t_gncases VALUES ('%s','R%d','2026-12-01','Ana','---','---','AEV.qmv','L1','2027-01-01','---',"
        "'2026-11-30','0','1','P%d','5-0','12','T1','1','1','%d','%d','1','3\n-1000\t-1\t2\t3\t-100','%s','');",
        id.text(), i / 100, i % 7, (i % 100) / 7, 4 + (i % 7) * 12, data.text());
    all.push_back({"AEV.qmv", id});
  }
  link->query(sql);
  chosen = all;
  return link;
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
