// One whole pass of the toolkit's GUI update (every window of the program
// visited once, as after each pointer move), with nothing open and with a
// case analysis report of a reading's 100 cases open. The toolkit visits the
// windows of every page of a report, shown or not, and looks for input
// between any two of them. Then a vaccination program of 25 to 400 assays
// opened in its editor and shown: CPU time per assay, which should not grow
// with the assays. Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>

#include <set>

#include "cCaseAnalysisReport.h"
#include "cDLGReportCA.h"
#include "cMDIReport.h"
#include "cMDIVaccine.h"
#include "cSortList.h"
#include "cVaccineDefs.h"
#include "cVaccineManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvGeneratedCases.h"
#include "kvTestSupport.h"

namespace {

const int kCases = 100;

// The main window over the generated cases, shown, made once; null, the
// benchmark skipped, without a display or a database.
cWinMain* mainWindow(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return nullptr;
  }
  static cWinMain* win = [] {
    cWinMain* made = kvMainWindowOverGeneratedCases(kCases);
    if (made) made->show();
    return made;
  }();
  if (!win) state.SkipWithError("no database");
  return win;
}

// Counts the windows below w, w included.
int windows(FXWindow* w) {
  int n = 1;
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) n += windows(c);
  return n;
}

void onePass(benchmark::State& state) {
  FXApp* app = oApplicationManager;
  kvPump();
  for (auto _ : state) {
    app->refresh();
    while (app->peekEvent()) app->runOneEvent(false);
  }
  state.counters["windows"] = windows(app->getRootWindow());
}

void BM_UpdatePassNothingOpen(benchmark::State& state) {
  if (!mainWindow(state)) return;
  onePass(state);
}
BENCHMARK(BM_UpdatePassNothingOpen)->Unit(benchmark::kMillisecond);

void BM_UpdatePassCaseAnalysisOpen(benchmark::State& state) {
  cWinMain* win = mainWindow(state);
  if (!win) return;
  static cMDIReport* report = nullptr;
  if (!report) {
    cSortList list(win, nullptr, 0, ICONLIST_EXTENDEDSELECT);
    list.create();
    for (const auto& c : kvGeneratedSelection(kCases)) list.appendItem(c.first + "\t" + c.second + "\t2026-11-30");
    for (int i = 0; i < list.getNumItems(); i++) list.selectItem(i);
    kvAutoAnswer answer(oApplicationManager, 1);
    answer.push(cDLGReportCA::ID_APPLY);
    cCaseAnalysisReport::openCases(win->getMdiClient(), win->getMdiMenu(), list);
    report = oCaseAnalysisReport ? oCaseAnalysisReport->window : nullptr;
  }
  if (!report || !report->shown()) {
    state.SkipWithError("no report");
    return;
  }
  state.counters["pages"] = report->pageCount;
  onePass(state);
}
BENCHMARK(BM_UpdatePassCaseAnalysisOpen)->Unit(benchmark::kMillisecond);

void BM_VaccineEditorOpen(benchmark::State& state) {
  cWinMain* win = mainWindow(state);
  if (!win) return;
  const int assays = static_cast<int>(state.range(0));
  const FXString id = FXStringFormat("VP%d", assays);
  static std::set<int> stored;
  if (!stored.count(assays)) {
    // Assays of the program need not be stored: the editor keeps their ids.
    std::vector<sVaccineBlock> blocks(assays);
    for (int i = 0; i < assays; i++) {
      blocks[i].assay = FXStringFormat("A%03d", i);
      blocks[i].bleeds.assign(cVaccineDefs::ROWS, "0-0");
      blocks[i].schedule.assign(cVaccineDefs::ROWS, std::vector<FXString>{"0-0", "Vaccine", "Maker"});
    }
    if (!cVaccineManager::addVaccine(id, "Program", cVaccineDefs::compose(blocks), "")) {
      state.SkipWithError("the program was not stored");
      return;
    }
    stored.insert(assays);
  }
  bool opened = true;
  for (auto _ : state) {
    // As the program's opener makes it.
    cMDIVaccine* editor = new cMDIVaccine(win->getMdiClient(), id, nullptr, win->getMdiMenu(), MDI_TRACKING, 0, 0,
                                          660, 420);
    editor->create();
    editor->loadVaccine(id);
    editor->setFocus();
    FXApp* app = oApplicationManager;
    app->refresh();
    while (app->peekEvent()) app->runOneEvent(false);
    state.PauseTiming();
    opened = opened && editor->getAssayCount() == assays && editor->shown();
    delete editor;
    kvPump();
    state.ResumeTiming();
  }
  if (!opened) state.SkipWithError("the editor did not open with its assays");
  state.counters["assay"] = benchmark::Counter(assays, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_VaccineEditorOpen)->Arg(25)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
