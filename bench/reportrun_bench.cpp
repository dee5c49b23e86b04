// The total counts report from its start to its window filled: 5,000 cases
// chosen in a list from a file of 100,000, run by the report's own run
// (load under its wait box, the sort dialog answered at once, evaluation,
// tables laid out in pages, the window shown and painted). Needs a display:
// run it under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "cMDIReport.h"
#include "cSortList.h"
#include "cTotalCountsReport.h"
#include "cWinMain.h"
#include "core.h"
#include "kvGeneratedCases.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

namespace {

const int kStored = 100000, kChosen = 5000;

struct sRun {
  cWinMain* win = nullptr;
  cSortList* list = nullptr;
  bool ready = false;
};

// The main window over the stored cases, and a list of the chosen ones all
// selected, as the case browser hands them over; made once.
sRun& run() {
  static sRun r;
  static bool made = false;
  if (made) return r;
  made = true;
  kvTestApp();
  kvResetProgramState();
  r.win = kvOpenMainWindow();
  // Removed when the program ends.
  static kvTestDatabase db("poultry", "Bench");
  if (!db.opened() || !kvStoreGeneratedCases(db.link(), kStored)) return r;
  r.list = new cSortList(r.win, nullptr, 0, ICONLIST_EXTENDEDSELECT);
  r.list->create();
  for (const auto& c : kvGeneratedSelection(kStored, kStored / kChosen))
    r.list->appendItem(c.first + "\t" + c.second + "\t2026-11-30");
  for (int i = 0; i < r.list->getNumItems(); i++) r.list->selectItem(i);
  r.ready = r.list->getNumItems() == kChosen;
  return r;
}

void BM_TotalCountsReportOf5000Cases(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return;
  }
  sRun& r = run();
  if (!r.ready) {
    state.SkipWithError("no database");
    return;
  }
  for (auto _ : state) {
    kvAutoAnswer answer(oApplicationManager, 1);
    answer.push(cDLGReportTC::ID_APPLY);
    cTotalCountsReport::openCases(r.win->getMdiClient(), r.win->getMdiMenu(), *r.list);
    cMDIReport* window = oTotalCountsReport ? oTotalCountsReport->window : nullptr;
    if (window) kvPump(1);
    state.PauseTiming();
    if (!window || !window->shown() || oTotalCountsReport->loaded.caseTotal != kChosen) {
      state.SkipWithError("no report");
      break;
    }
    state.counters["pages"] = window->pageCount;
    delete window;
    delete oTotalCountsReport;
    oTotalCountsReport = nullptr;
    kvPump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TotalCountsReportOf5000Cases)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
