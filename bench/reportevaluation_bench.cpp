// A report's evaluation of the cases chosen from a file of 200,000: every
// column, the statistics of each case and the tallies of its chart, beside a
// plain loop computing the same outputs over the same loaded ODs, by turns;
// and the peak resident memory of a whole report run (load and evaluation),
// measured in a child process, for cases spread over the file and for a block
// of consecutive ones.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cDataLink.h"
#include "kvByTurns.h"
#include "kvGeneratedCases.h"
#include "kvPlainStatistics.h"
#include "kvReportEval.h"
#include "kvReportLoad.h"
#include "kvTestDatabase.h"

namespace {

const int kStored = 200000;

// The stored cases, made once; the file stays open for the process.
cDataLink* storedCases() {
  static kvTestDatabase db("poultry", "Bench");
  static const bool stored = db.opened() && kvStoreGeneratedCases(db.link(), kStored);
  return stored ? db.link() : nullptr;
}

// `chosen` cases spread evenly over the file, or the first `chosen` ones.
std::vector<std::pair<FXString, FXString>> selection(int chosen, bool spread) {
  return spread ? kvGeneratedSelection(kStored, kStored / chosen) : kvGeneratedSelection(chosen);
}

bool load(int chosen, bool spread, sReportReadings& loaded) {
  cDataLink* link = storedCases();
  std::vector<FXString> refused;
  return link && kvLoadReportReadings(link, selection(chosen, spread), KV_GEN_CASE_COMPARE, loaded, refused).empty() &&
         loaded.caseTotal == chosen;
}

// The case compare report with every column: the evaluation, each case's
// rows and its tallies of titer groups.
sReportEvalChoice everyColumn() {
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMPARE;
  for (bool& c : choice.columns) c = true;
  return choice;
}

void reportEvaluation(sReportReadings& loaded, const sReportEvalChoice& choice) {
  sEvalResult result;
  kvReportEvaluate(loaded, choice, result);
  const auto byCase = kvRowsByCase(result);
  sTallies tallies;
  for (size_t i = 0; i < byCase.size(); i++) kvTally(loaded.readings[result.cases[i].reading], byCase[i], 0, tallies);
  benchmark::DoNotOptimize(tallies.groups);
  benchmark::DoNotOptimize(result.cases.data());
}

// The same outputs by a plain loop that knows the generated cases: each
// lies on one plate after the plate's controls, the assay a corrected S/P
// with cut-off and suspect limit 0.15, titers with groups, bins.
struct sPlainLoop {
  struct sValues {
    double od, ratio, eu, titer, log2Titer, group, bin;
    int cls;
  };
  struct sCase {
    int counts[4];
    double stats[4][6];  // ratio, EU, titer, log2 titer
  };
  std::vector<sValues> values;  // of every sample, case after case
  std::vector<sCase> cases;
  int groups[31], bins[31];


  void run(const sReportReadings& loaded) {
    // Fresh room for the outputs, as a report run has.
    std::vector<sValues>().swap(values);
    std::vector<sCase>().swap(cases);
    values.reserve(static_cast<size_t>(loaded.caseTotal) * 12);
    cases.assign(static_cast<size_t>(loaded.caseTotal), sCase());
    std::fill(groups, groups + 31, 0);
    std::fill(bins, bins + 31, 0);
    const double groupLimits[2] = {399, 799}, binLimits[2] = {0.15, 0.2};
    std::vector<double> kinds[4];
    size_t ci = 0;
    for (const sReading& r : loaded.readings) {
      for (const sReadingCase& c : r.cases) {
        const double factor = r.factors[std::min(std::max(c.factor, 1), 4) - 1] / 100.0;
        // The case's own controls: negatives A1, B1, positives C1, D1.
        const double* k = c.controlValues.data();
        const double na = (k[0] + k[1]) / 2, pa = (k[2] + k[3]) / 2;
        sCase& out = cases[ci++];
        std::fill(out.counts, out.counts + 4, 0);
        for (std::vector<double>& v : kinds) v.clear();
        for (int s = 0; s < c.count; s++) {
          sValues v;
          v.od = c.sampleValues[s];
          if (v.od == -999) continue;
          v.ratio = pa - na == 0 ? -9999 : std::max(0.0, (v.od - na) / (pa - na));
          v.eu = v.ratio == -9999 ? -9999 : std::round(v.ratio * 100);
          v.titer = v.ratio == -9999 ? -9999
                    : v.ratio <= 0   ? 0
                                     : std::round(std::pow(10.0, r.slope * std::log10(v.ratio) + r.intercept)) * factor;
          v.log2Titer = v.titer == -9999 ? -9999 : v.titer <= 0 ? 0 : std::log2(v.titer);
          v.group = kvPlainGroup(v.titer, groupLimits, 2);
          v.bin = kvPlainGroup(v.ratio, binLimits, 2);
          v.cls = v.ratio == -9999 ? 3 : v.ratio < 0.15 ? 0 : 2;
          out.counts[v.cls]++;
          if (v.group != -9999)
            groups[static_cast<int>(v.group)]++;
          else if (v.bin != -9999)
            bins[static_cast<int>(v.bin)]++;
          kinds[0].push_back(v.ratio);
          kinds[1].push_back(v.eu);
          kinds[2].push_back(v.titer);
          kinds[3].push_back(v.log2Titer);
          values.push_back(v);
        }
        // EU and titer: shown as whole numbers.
        for (int kind = 0; kind < 4; kind++) kvPlainStatistics(kinds[kind], kind == 1 || kind == 2, out.stats[kind]);
      }
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(cases.data());
    benchmark::ClobberMemory();
  }
};

// Cases chosen spread over the file: the report beside the plain loop.
void BM_ReportEvaluationOfChosenCases(benchmark::State& state) {
  sReportReadings loaded;
  if (!load(static_cast<int>(state.range(0)), true, loaded)) {
    state.SkipWithError("not loaded");
    return;
  }
  const sReportEvalChoice choice = everyColumn();
  sPlainLoop plain;
  reportEvaluation(loaded, choice);
  plain.run(loaded);
  kvByTurns(state, "ms", [&] { reportEvaluation(loaded, choice); }, "plain_ms", [&] { plain.run(loaded); });
}

// Resident memory of this process now, in MB.
double residentMB() {
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

// A whole report run (load and evaluation) in a child process: its peak
// resident memory, and that at its start (what the process held before).
// Run each case in a process of its own (--benchmark_filter): children
// forked after a large one have been seen to fail.
void BM_ReportPeakMemory(benchmark::State& state) {
  const int chosen = static_cast<int>(state.range(0));
  const bool spread = state.range(1) != 0;
  if (!storedCases()) {
    state.SkipWithError("no database");
    return;
  }
  double peak = 0, start = 0, loadedMB = 0;
  for (auto _ : state) {
    malloc_trim(0);
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(out[0]);
      double figures[3] = {residentMB(), 0, 0};
      {
        sReportReadings loaded;
        if (load(chosen, spread, loaded)) {
          figures[1] = residentMB();
          reportEvaluation(loaded, everyColumn());
          rusage use;
          getrusage(RUSAGE_SELF, &use);
          figures[2] = use.ru_maxrss / 1024.0;
        }
      }
      if (write(out[1], figures, sizeof(figures)) != static_cast<ssize_t>(sizeof(figures))) _exit(1);
      _exit(0);
    }
    close(out[1]);
    double figures[3] = {0, 0, 0};
    const bool read = child > 0 && ::read(out[0], figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures));
    close(out[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!read || figures[2] == 0) {
      state.SkipWithError("the run failed");
      break;
    }
    start = figures[0];
    loadedMB = figures[1];
    peak = figures[2];
  }
  state.counters["start_MB"] = start;
  state.counters["loaded_MB"] = loadedMB;
  state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(BM_ReportEvaluationOfChosenCases)
    ->ArgName("chosen")
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReportPeakMemory)
    ->ArgNames({"chosen", "spread"})
    ->ArgsProduct({{5000, 50000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
