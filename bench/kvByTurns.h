#pragma once
// Two ways of one work measured side by side: run by turns in every
// iteration, the one going first alternating, so both meet the same load of
// a shared machine. A work of microseconds runs `repeat` times a turn, so
// each is timed warm, as when measured alone. Reported as counters: the mean
// time of one run of each (ms times `unit`) and their ratio (first over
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

// Wall time in ms: for a work that waits for the disk to sync, which CPU
// time would leave out.
inline double kvWallMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The turns: `turn(first)` runs one turn of the first work (or of the
// second) and gives the time it took.
template <typename Turn>
void kvTurns(benchmark::State& state, const char* nameA, const char* nameB, Turn turn, double unit, int repeat) {
  double msA = 0, msB = 0;
  bool aFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; k++) {
      const bool runA = (k == 0) == aFirst;
      (runA ? msA : msB) += turn(runA);
    }
    aFirst = !aFirst;
  }
  const double n = static_cast<double>(state.iterations()) * repeat;
  if (n <= 0) return;
  state.counters[nameA] = msA / n * unit;
  state.counters[nameB] = msB / n * unit;
  state.counters["ratio"] = msB > 0 ? msA / msB : 0;
}

template <typename A, typename B>
void kvByTurns(benchmark::State& state, const char* nameA, A a, const char* nameB, B b, double unit = 1.0,
               int repeat = 1) {
  kvTurns(state, nameA, nameB, [&](bool runA) {
    const double t0 = kvCpuMs();
    for (int r = 0; r < repeat; r++) {
      if (runA)
        a();
      else
        b();
    }
    return kvCpuMs() - t0;
  }, unit, repeat);
}

// As kvByTurns, on the clock given, with `undo` run untimed after every run
// of either work: a work that writes puts the file back, so that every turn
// meets the same file.
template <typename A, typename B, typename U>
void kvByTurnsUndone(benchmark::State& state, double (*clock)(), const char* nameA, A a, const char* nameB, B b,
                     U undo) {
  kvTurns(state, nameA, nameB, [&](bool runA) {
    const double t0 = clock();
    if (runA)
      a();
    else
      b();
    const double ms = clock() - t0;
    undo();
    return ms;
  }, 1.0, 1);
}
