// Opening stored cases: 1000 cases chosen in the case browser
// and loaded from a database file, as the readings window loads them.
#include <benchmark/benchmark.h>

#include <vector>

#include "cDataLink.h"
#include "cReadingLoader.h"
#include "kvTestDatabase.h"

namespace {

void BM_LoadThousandCases(benchmark::State& state) {
  kvTestDatabase db("poultry", "Bench");
  if (!db.opened()) {
    state.SkipWithError("no database");
    return;
  }
  FXString sql =
      "INSERT INTO t_assays (id, title, calculations_defs, factors_defs, titers_defs, bins_defs) VALUES ('AEV.qmv',"
      "'AEV','1\nCorrected S/P\t0.15\t>=\t0.15','100\t200\t300\t400','1\t1.544\t3.8738\tCorrected S/P\n399\t799','0.15\t0.2');"
      "INSERT INTO t_templates VALUES ('T1','2026-01-01','1','1','3\n-1000\t-1\t2\t3\t-100','0');";
  std::vector<std::pair<FXString, FXString>> chosen;
  // Every fifth of 5000 stored cases of 12 samples: 20 cases of each of 50 readings.
  for (int i = 0; i < 5000; i++) {
    FXString id = FXStringFormat("C%d", i);
    FXString data = "0.1 0.12 1.2 1.1 \n";
    for (int s = 0; s < 12; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    data.trim();
    sql += FXStringFormat(
        "INSERT INTO t_gncases VALUES ('%s','R%d','2026-12-01','Ana','---','---','AEV.qmv','L1','2027-01-01','---',"
        "'2026-11-30','0','1','P%d','5-0','12','T1','1','1','%d','%d','1','3\n-1000\t-1\t2\t3\t-100','%s','');",
        id.text(), i / 100, i % 7, (i % 100) / 7, 4 + (i % 7) * 12, data.text());
    if (i % 5 == 0 && chosen.size() < 1000) chosen.push_back({"AEV.qmv", id});
  }
  db.link()->query(sql);
  for (auto _ : state) {
    std::vector<sReading> readings;
    int status = cReadingLoader::load(db.link(), chosen, readings);
    if (status != KV_LOAD_OK) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(readings.data());
  }
}

}  // namespace

BENCHMARK(BM_LoadThousandCases)->Unit(benchmark::kMillisecond);
