// A baseline computed from cases: 1500 stored cases of 20 samples with one
// replicate each, in 75 readings, loaded and computed on 30 age rows, as the
// baseline editor does after the case browser's Proceed.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "cBaselineComputation.h"
#include "cDataLink.h"
#include "cReadingLoader.h"
#include "kvGeneratedCases.h"
#include "kvTestDatabase.h"

namespace {

void BM_BaselineFromCases(benchmark::State& state) {
  kvTestDatabase db("poultry", "Bench");
  if (!db.opened()) {
    state.SkipWithError("no database");
    return;
  }
  FXString sql = kvGeneratedAssaySql;
  std::vector<std::pair<FXString, FXString>> chosen;
  // Two cases of 40 wells a plate, ten plates a reading.
  for (int i = 0; i < 1500; i++) {
    FXString id = FXStringFormat("C%d", i);
    FXString data = "0.1 0.12 1.2 1.1 \n";
    for (int s = 0; s < 40; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    data.trim();
    const int inReading = i % 20;
    sql += FXStringFormat(
        "INSERT INTO t_gncases VALUES ('%s','R%d','2026-12-01','Ana','---','---','AEV.qmv','L1','2027-01-01','---',"
        "'2026-11-30','1','1','P1','%d-%d','20','T1','1','1','%d','%d','1','3\n-1000\t-1\t2\t3\t-100','%s','');",
        id.text(), i / 20, i % 30, i % 7, inReading / 2, 4 + (inReading % 2) * 40, data.text());
    chosen.push_back({"AEV.qmv", id});
  }
  db.link()->query(sql);
  std::vector<std::pair<FXString, FXString>> ages;
  for (int r = 0; r < KV_BASELINE_ROWS; r++) ages.emplace_back(FXStringFormat("%d-0", r), FXStringFormat("%d-6", r + 2));
  sBaselineOptions options;
  options.method = KV_BASELINE_DEVIATION;
  options.n = 2;
  for (auto _ : state) {
    std::vector<sReading> readings;
    if (cReadingLoader::load(db.link(), chosen, readings) != KV_LOAD_OK || readings.size() != 75) {
      state.SkipWithError("not loaded");
      break;
    }
    std::vector<sBaselineRow> rows;
    if (!cBaselineComputation::compute(readings, ages, 7, options, rows)) state.SkipWithError("not computed");
    benchmark::DoNotOptimize(rows.data());
  }
}

}  // namespace

BENCHMARK(BM_BaselineFromCases)->Unit(benchmark::kMillisecond);
