// A readings window evaluates all its plates after every edit: one full
// 10-plate reading, reported per plate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cPlateEvaluator.h"
#include "cReadingBuilder.h"
#include "kvByTurns.h"
#include "kvEvaluator.h"
#include "kvPlainStatistics.h"
#include "kvTestRows.h"

namespace {

// The options of a readings window.
enum { WINDOW_TITERS, WINDOW_BINS, EVERY_COLUMN };

// The same 960 ODs, ratio and bin computed by a bare loop: the floor the
// evaluation is measured against.
struct sBareLoop {
  std::vector<std::vector<double>> ods;
  std::vector<double> ratio, bin;
  sBareLoop() : ods(10, std::vector<double>(96)), ratio(10 * 96), bin(10 * 96) {
    for (std::vector<double>& plate : ods) {
      for (int w = 0; w < 96; w++) plate[w] = 0.05 + (w * 37 % 96) / 40.0;
      plate[0] = plate[12] = 0.1;
      plate[24] = plate[36] = 1.1;
    }
  }
  void run() {
    static const double bins[] = {0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1,
                                  1.2,  1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0};
    for (size_t k = 0; k < ods.size(); k++) {
      const double* od = ods[k].data();
      const double na = (od[0] + od[12]) / 2, pa = (od[24] + od[36]) / 2;
      for (int w = 0; w < 96; w++) {
        double v = (od[w] - na) / (pa - na);
        if (v < 0) v = 0;
        int b = 0;
        while (b < 20 && !(bins[b] > v)) b++;
        ratio[k * 96 + w] = v;
        bin[k * 96 + w] = b;
      }
    }
    benchmark::DoNotOptimize(ratio.data());
    benchmark::DoNotOptimize(bin.data());
    benchmark::ClobberMemory();
  }
};

// What a readings window shows of the titer kit below, by a plain loop over
// the same ODs: per plate the control means, its two rules and the cut-off
// and suspect limits (the same expression evaluator); per sample the ratio,
// its class, the titer by the same pow/log10 formula, the titer group and
// the bin; the class counts and the statistics (ratio, titer) of the
// selected case, the first.
struct sTitersLoop {
  static const int kPlates = 10;
  std::vector<std::vector<double>> ods;
  std::vector<double> ratio, titer, group, bin;
  std::vector<int> cls;
  int counts[4];
  double stats[2][6];
  std::vector<double> kinds[2];
  bool valid[kPlates];
  sTitersLoop()
      : ods(kPlates, std::vector<double>(96)), ratio(kPlates * 96), titer(kPlates * 96), group(kPlates * 96),
        bin(kPlates * 96), cls(kPlates * 96) {
    for (std::vector<double>& plate : ods) {
      for (int w = 0; w < 96; w++) plate[w] = 0.05 + (w * 37 % 96) / 40.0;
      plate[0] = plate[12] = 0.1;
      plate[24] = plate[36] = 1.1;
    }
  }
  static double limit(const char* stored, double pa, double na) {
    char text[16];
    std::strcpy(text, stored);
    ClearAllVars();
    SetValue("pa", &pa);
    SetValue("na", &na);
    double v = 0;
    Evaluate(text, &v, nullptr);
    ClearAllVars();
    return v;
  }
  void run() {
    static const double bins[] = {0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1,
                                  1.2,  1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0};
    static const double groups[] = {399,   799,   1499,  2999,  4999,  6999,  8999,  10999,
                                    12999, 14999, 16999, 18999, 20999, 22999, 24999, 26999};
    const double slope = 1.544, intercept = 3.8738, factor = 1.0;
    std::fill(counts, counts + 4, 0);
    for (std::vector<double>& k : kinds) k.clear();
    for (size_t k = 0; k < ods.size(); k++) {
      const double* od = ods[k].data();
      const double na = (od[0] + od[12]) / 2, pa = (od[24] + od[36]) / 2;
      valid[k] = na < 0.4 && pa - na >= 0.7;
      const double cutoff = limit("0.15", pa, na), suspect = limit("0.15", pa, na);
      for (int w = 0; w < 96; w++) {
        if (w == 0 || w == 12 || w == 24 || w == 36) continue;
        const size_t i = k * 96 + w;
        const double v = pa - na == 0 ? -9999 : std::max(0.0, (od[w] - na) / (pa - na));
        const double t = v == -9999 ? -9999
                         : v <= 0   ? 0
                                    : std::round(std::pow(10.0, slope * std::log10(v) + intercept)) * factor;
        ratio[i] = v;
        titer[i] = t;
        group[i] = kvPlainGroup(t, groups, 16);
        bin[i] = kvPlainGroup(v, bins, 20);
        cls[i] = v == -9999 ? 3 : v < suspect ? 0 : v < cutoff ? 1 : 2;
        if (k == 0) {
          counts[cls[i]]++;
          kinds[0].push_back(v);
          kinds[1].push_back(t);
        }
      }
    }
    for (int kind = 0; kind < 2; kind++) kvPlainStatistics(kinds[kind], kind == 1, stats[kind]);
    benchmark::DoNotOptimize(ratio.data());
    benchmark::DoNotOptimize(titer.data());
    benchmark::DoNotOptimize(group.data());
    benchmark::DoNotOptimize(bin.data());
    benchmark::DoNotOptimize(cls.data());
    benchmark::DoNotOptimize(stats);
    benchmark::ClobberMemory();
  }
};

// The built-in AEV kit: Corrected S/P, titers with groups, bins and two
// rules; with titers off for the window of an assay that shows bins.
void BM_EvaluateTenPlates(benchmark::State& state) {
  const int plates = 10;
  const int shown = static_cast<int>(state.range(0));
  const char* titers = shown == WINDOW_BINS ? "0\t1.544\t3.8738\tCorrected S/P\n0"
                                             : "1\t1.544\t3.8738\tCorrected S/P\n399\t799\t1499\t2999\t4999"
                                               "\t6999\t8999\t10999\t12999\t14999\t16999\t18999\t20999\t22999"
                                               "\t24999\t26999";
  kvResult assay = makeRows({{"AEV.qmv", "Avian Encephalomeyelitis Virus", "1", "410", "0", "100\t200\t300\t400",
                              "1\nCorrected S/P\t0.15\t>=\t0.15", titers,
                              "0.15\t0.2\t0.3\t0.4\t0.5\t0.6\t0.7\t0.8\t0.9\t1.0\t1.1\t1.2\t1.3\t1.4\t1.5\t1.6\t1.7"
                              "\t1.8\t1.9\t2.0",
                              "", "Na\t<\t0.4\nPa-Na\t>=\t0.7"}},
                            11);
  std::string cases = std::to_string(plates);
  for (int c = 0; c < plates; c++) cases += "\nC" + std::to_string(c) + "\t92\tP1\t\t5-0\t0\t1";
  kvResult templ = makeRows({{"T", "2026-01-01", "1", "1", "3\n-1000\t-1\t2\t3\t-100", cases}}, 6);
  std::vector<std::vector<double>> ods(plates, std::vector<double>(96));
  std::vector<const double*> ptrs;
  for (int k = 0; k < plates; k++) {
    for (int w = 0; w < 96; w++) ods[k][w] = 0.05 + (w * 37 % 96) / 40.0;
    ods[k][0] = ods[k][12] = 0.1;
    ods[k][24] = ods[k][36] = 1.1;
    ptrs.push_back(ods[k].data());
  }
  sReading reading;
  sNewReadingInfo info;
  cReadingBuilder::buildNew(reading, std::move(assay), std::move(templ), plates, ptrs.data(), info);
  if (reading.titer != (shown != WINDOW_BINS)) state.SkipWithError("titers not as meant");

  sEvalOptions options;
  options.selectedCase = 0;
  options.everyCaseStatistics = false;  // as the window asks
  if (shown == EVERY_COLUMN) {
    for (bool& c : options.checks) c = true;
  } else {
    // What a readings window shows first: the ratio, the result, and the
    // titers with their groups or the bins.
    const bool t = shown == WINDOW_TITERS;
    const bool checks[KV_CHECK_COUNT] = {true, false, false, t, false, t, !t, false, false, false, true, false};
    for (int i = 0; i < KV_CHECK_COUNT; i++) options.checks[i] = checks[i];
  }
  sEvalResult result;
  auto evaluate = [&] {
    cPlateEvaluator::evaluate(&reading, 1, options, result);
    benchmark::DoNotOptimize(result.rows.data());
  };
  // Beside a plain loop computing what the window shows, by turns: the
  // ratio is what the target is set on. The bins-only window and every
  // column beside the bare ratio and bin.
  evaluate();
  if (shown == WINDOW_TITERS) {
    sTitersLoop plain;
    plain.run();
    kvByTurns(state, "us", evaluate, "plain_us", [&] { plain.run(); }, 1000.0, 50);
    return;
  }
  sBareLoop bare;
  bare.run();
  kvByTurns(state, "us", evaluate, "bare_us", [&] { bare.run(); }, 1000.0, 50);
}

void BM_BareRatioAndBin(benchmark::State& state) {
  sBareLoop bare;
  for (auto _ : state) bare.run();
}

}  // namespace

BENCHMARK(BM_EvaluateTenPlates)
    ->ArgName("window_bins")
    ->Arg(WINDOW_BINS)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EvaluateTenPlates)
    ->ArgName("window_titers")
    ->Arg(WINDOW_TITERS)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EvaluateTenPlates)
    ->ArgName("every_column")
    ->Arg(EVERY_COLUMN)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareRatioAndBin)->Unit(benchmark::kMicrosecond);
