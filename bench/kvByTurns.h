#pragma once
// Two ways of one work measured side by side: run by turns in every
// iteration, the one going first alternating, so both meet the same load of
// a shared machine. A work of microseconds runs `repeat` times a turn, so
// each is timed warm, as when measured alone. Reported as counters: the mean
// CPU time of one run of each (ms times `unit`) and their ratio (first over
// second).
#include <benchmark/benchmark.h>
#include <time.h>

// CPU time of this thread in ms: wall time would measure the other
// programs on the machine as much as this one.
inline double kvCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <typename A, typename B>
void kvByTurns(benchmark::State& state, const char* nameA, A a, const char* nameB, B b, double unit = 1.0,
               int repeat = 1) {
  double msA = 0, msB = 0;
  bool aFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; k++) {
      const bool runA = (k == 0) == aFirst;
      const double t0 = kvCpuMs();
      for (int r = 0; r < repeat; r++) {
        if (runA)
          a();
        else
          b();
      }
      (runA ? msA : msB) += kvCpuMs() - t0;
    }
    aFirst = !aFirst;
  }
  const double n = static_cast<double>(state.iterations()) * repeat;
  if (n <= 0) return;
  state.counters[nameA] = msA / n * unit;
  state.counters[nameB] = msB / n * unit;
  state.counters["ratio"] = msB > 0 ? msA / msB : 0;
}
