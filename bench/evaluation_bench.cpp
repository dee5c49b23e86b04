// The plate evaluation runs these for every sample on every redraw.
#include <benchmark/benchmark.h>

#include <cstring>

#include "cFormulaRatio.h"
#include "kvEvaluator.h"

static void BM_EvaluateCutOff(benchmark::State& state) {
  const char stored[] = "(Pa - Na) * 0.2 + Na";
  char text[sizeof(stored)];
  double pa = 1.2, na = 0.1;
  for (auto _ : state) {
    ClearAllVars();
    SetValue("pa", &pa);
    SetValue("na", &na);
    // Evaluate takes a writable buffer, so the formula is copied back from stored each turn and
    // every run parses the same text; the variables are cleared and set again as well.
    std::memcpy(text, stored, sizeof(stored));
    double result;
    int assigned;
    benchmark::DoNotOptimize(Evaluate(text, &result, &assigned));
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_EvaluateCutOff);

static void BM_CorrectedSP(benchmark::State& state) {
  const int codes[4] = {-1, -2, 3, 4};
  const double values[4] = {0.1, 0.12, 1.1, 1.3};
  const int factors[4] = {100, 200, 300, 400};
  const FXString formula("Corrected S/P");
  double od = 0.5;
  for (auto _ : state) {
    // Four controls, each with a code, a value and a factor; each turn computes both the ratio and
    // the EU for one OD of 0.5.
    benchmark::DoNotOptimize(cFormulaRatio::calculateRatio(&formula, od, 0, values, codes, 4, 1, factors, 0));
    benchmark::DoNotOptimize(cFormulaRatio::calculateEU(od, values, codes, 4, 1, factors, 0));
  }
}
BENCHMARK(BM_CorrectedSP);
