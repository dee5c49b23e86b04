// Opening stored cases: 1000 cases chosen in the case browser
// and loaded from a database file, as the readings window loads them.
#include <benchmark/benchmark.h>

#include <vector>

#include "cDataLink.h"
#include "cReadingLoader.h"
#include "kvGeneratedCases.h"
#include "kvTestDatabase.h"

namespace {

void BM_LoadThousandCases(benchmark::State& state) {
  kvTestDatabase db("poultry", "Bench");
  if (!db.opened()) {
    state.SkipWithError("no database");
    return;
  }
  // Every fifth of 5000 stored cases of 12 samples: 20 cases of each of 50 readings.
  if (!kvStoreGeneratedCases(db.link(), 5000)) {
    state.SkipWithError("not stored");
    return;
  }
  const std::vector<std::pair<FXString, FXString>> chosen = kvGeneratedSelection(5000, 5);
  for (auto _ : state) {
    std::vector<sReading> readings;
    int status = cReadingLoader::load(db.link(), chosen, readings);
    if (status != KV_LOAD_OK) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(readings.data());
  }
}

}  // namespace

BENCHMARK(BM_LoadThousandCases)->Unit(benchmark::kMillisecond);
