// Each of the eight reports from its start to its window filled and shown, as
// the program runs it: the cases chosen in a list from a file of 100,000 (as
// the case browser hands its selection over), the report's openCases, its
// options dialog answered with its defaults, the window shown and painted.
// Prints the CPU time and the peak memory of each run per case, at 200, 1,000
// and 5,000 cases: a report's cost should grow with its cases, not with their
// square. Then each printed whole, per page. Then Case Analysis and Case
// Comparison left open: the CPU time of a pointer move over the page (the
// event and the toolkit's visit of every window after it) and of a page
// turn, which should not grow with the cases. Needs a display: run it under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cCaseAnalysisReport.h"
#include "cCaseCombineReport.h"
#include "cCaseCompareReport.h"
#include "cCaseSbsReport.h"
#include "cDLGReportCA.h"
#include "cDLGReportCC.h"
#include "cDLGReportCM.h"
#include "cDLGReportCS.h"
#include "cDLGReportVH.h"
#include "cMDIReport.h"
#include "cPopulationManager.h"
#include "cSortList.h"
#include "cTiterBreakdownReport.h"
#include "cTotalCountsReport.h"
#include "cVaccineDateReport.h"
#include "cVaccineHistoryReport.h"
#include "cVaccineManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvGeneratedCases.h"
#include "kvTestFiles.h"
#include "kvTestSupport.h"

namespace {

const int kStored = 100000;

struct sProgram {
  cWinMain* win = nullptr;
  cSortList* list = nullptr;
  bool ready = false;
};

// The main window over the stored cases, their populations with a
// vaccination program, and the list the chosen cases are put in.
sProgram made() {
  sProgram p;
  p.win = kvMainWindowOverGeneratedCases(kStored);
  if (!p.win) return p;
  if (!cVaccineManager::addVaccine("VP1", "Broiler program", "AEV.qmv\t2-0\nAEV.qmv\t4-0", "")) return p;
  for (int i = 0; i < 7; i++)
    if (!cPopulationManager::addPopulation(FXStringFormat("P%d", i), "---", "2026-10-01", "Ross", "Cobb", "---",
                                           "---", "VP1", "---", "---", "---", ""))
      return p;
  p.list = new cSortList(p.win, nullptr, 0, ICONLIST_EXTENDEDSELECT);
  p.list->create();
  p.ready = true;
  return p;
}

// Made once.
sProgram& program() {
  static sProgram p = made();
  return p;
}

// `chosen` cases spread over the file, all selected.
void choose(cSortList* list, int chosen) {
  list->clearItems();
  for (const auto& c : kvGeneratedSelection(kStored, kStored / chosen))
    list->appendItem(c.first + "\t" + c.second + "\t2026-11-30");
  for (int i = 0; i < list->getNumItems(); i++) list->selectItem(i);
}

// One report: its name, and its run from the chosen cases to its window
// shown and painted (null when none was shown); close() takes the window
// and the report's object down.
struct sKind {
  const char* name;
  std::function<cMDIReport*(sProgram&)> open;
  std::function<void()> close;
};

template <class Report>
sKind kind(const char* name, Report*& global, FXSelector ok) {
  Report** g = &global;
  auto open = [g, ok](sProgram& p) -> cMDIReport* {
    {
      kvAutoAnswer answer(oApplicationManager, 1);
      answer.push(ok);
      Report::openCases(p.win->getMdiClient(), p.win->getMdiMenu(), *p.list);
    }
    cMDIReport* window = *g ? (*g)->window : nullptr;
    if (window) kvPump(1);
    return window;
  };
  auto close = [g]() {
    if (*g) delete (*g)->window;
    delete *g;
    *g = nullptr;
    kvPump();
  };
  return {name, open, close};
}

const std::vector<sKind>& kinds() {
  static const std::vector<sKind> all = {
      kind("case analysis", oCaseAnalysisReport, cDLGReportCA::ID_APPLY),
      kind("case compare", oCaseCompareReport, cDLGReportCC::ID_APPLY),
      kind("case combine", oCaseCombineReport, cDLGReportCM::ID_APPLY),
      kind("side by side", oCaseSbsReport, cDLGReportCS::ID_APPLY),
      kind("total counts", oTotalCountsReport, cDLGReportTC::ID_APPLY),
      kind("titer breakdown", oTiterBreakdownReport, cDLGReportTB::ID_APPLY),
      kind("vaccination history", oVaccineHistoryReport, cDLGReportVH::ID_APPLY),
      kind("vaccination date", oVaccineDateReport, cDLGReportVD::ID_APPLY),
  };
  return all;
}

double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The peak resident memory counted from now on (Linux: writing 5 to
// clear_refs sets the peak to what is resident now).
void resetPeak() {
  malloc_trim(0);
  if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
    fputs("5", f);
    fclose(f);
  }
}

// The program ready, the report of the benchmark's first argument named, and
// as many cases as its second chosen; null when there is no program to run.
sProgram* start(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return nullptr;
  }
  sProgram& p = program();
  if (!p.ready) {
    state.SkipWithError("no database");
    return nullptr;
  }
  state.SetLabel(kinds()[state.range(0)].name);
  choose(p.list, static_cast<int>(state.range(1)));
  return &p;
}

void BM_ReportWindow(benchmark::State& state) {
  sProgram* started = start(state);
  if (!started) return;
  sProgram& p = *started;
  const sKind& kind = kinds()[state.range(0)];
  const int chosen = static_cast<int>(state.range(1));
  double cpu = 0, peak = 0;
  int pages = 0;
  for (auto _ : state) {
    resetPeak();
    const double residentBefore = kvStatusKB("VmRSS");
    const double cpuBefore = cpuSeconds();
    cMDIReport* window = kind.open(p);
    const double cpuAfter = cpuSeconds();
    const double peakAfter = kvStatusKB("VmHWM");
    state.PauseTiming();
    const bool shown = window && window->shown();
    if (shown) {
      cpu += cpuAfter - cpuBefore;
      peak = FXMAX(peak, peakAfter - residentBefore);
      pages = window->pageCount;
    }
    kind.close();
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("no report shown");
      break;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["pages"] = pages;
  state.counters["cpu_ms_per_case"] = runs > 0 ? cpu * 1000 / runs / chosen : 0;
  state.counters["peak_kB_per_case"] = peak / chosen;
}

// The whole report printed to a PostScript file, and what the printing left
// for the program to do afterwards: CPU time per page.
void BM_ReportPrint(benchmark::State& state) {
  sProgram* started = start(state);
  if (!started) return;
  const sKind& kind = kinds()[state.range(0)];
  cMDIReport* window = kind.open(*started);
  if (!window) {
    kind.close();
    state.SkipWithError("no report shown");
    return;
  }
  kvTempDir dir;
  const std::string name = dir.file("report.ps");
  FXPrinter job = kvPostScriptJob(name, window->pageCount);
  double cpu = 0;
  for (auto _ : state) {
    const double before = cpuSeconds();
    const bool printed = window->print(job);
    kvPump(1);
    cpu += cpuSeconds() - before;
    if (!printed) {
      state.SkipWithError("the job failed");
      break;
    }
  }
  state.counters["pages"] = window->pageCount;
  state.counters["cpu_ms_per_page"] = cpu * 1000 / FXMAX(1, (int)state.iterations()) / window->pageCount;
  kind.close();
}

// What the event loop does after an event: the toolkit's visit of every
// window (its GUI update) and what that leaves to paint.
void settle() {
  FXApp* app = oApplicationManager;
  app->refresh();
  while (app->peekEvent()) app->runOneEvent(false);
}

// The windows below w, w included.
int windows(FXWindow* w) {
  int n = 1;
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) n += windows(c);
  return n;
}

// The report open and shown, the pointer moved over its page to and fro,
// and its pages turned forward and back: CPU time of each, alternately.
void BM_ReportOpenEvents(benchmark::State& state) {
  sProgram* started = start(state);
  if (!started) return;
  const sKind& kind = kinds()[state.range(0)];
  cMDIReport* window = kind.open(*started);
  if (!window || !window->shown() || window->pageCount < 3) {
    kind.close();
    state.SkipWithError("no report of three pages shown");
    return;
  }
  window->setFocus();
  settle();
  FXWindow* over = window->switcher;
  double pointer = 0, turn = 0;
  int moves = 0, turns = 0;
  for (auto _ : state) {
    double before = cpuSeconds();
    over->setCursorPosition(over->getWidth() / 3 + moves % 2 * 40, over->getHeight() / 2);
    over->getApp()->flush(true);
    settle();
    pointer += cpuSeconds() - before;
    moves++;
    before = cpuSeconds();
    kvCommand(window, turns % 2 ? cMDIReport::ID_PREV : cMDIReport::ID_NEXT);
    settle();
    turn += cpuSeconds() - before;
    turns++;
  }
  state.counters["pages"] = window->pageCount;
  state.counters["windows"] = windows(oApplicationManager->getRootWindow());
  state.counters["cpu_ms_per_pointer_move"] = pointer * 1000 / FXMAX(1, moves);
  state.counters["cpu_ms_per_page_turn"] = turn * 1000 / FXMAX(1, turns);
  kind.close();
}

}  // namespace

// Report (0 to 7, as listed in kinds()) by cases.
BENCHMARK(BM_ReportWindow)
    ->ArgNames({"report", "cases"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {200, 1000, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReportPrint)
    ->ArgNames({"report", "cases"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {200, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Case Analysis and Case Comparison by cases.
BENCHMARK(BM_ReportOpenEvents)
    ->ArgNames({"report", "cases"})
    ->ArgsProduct({{0, 1}, {200, 1000, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
