// The readings window at a lab's scale, through the real window (needs a
// display: run it under xvfb-run):
// - stored cases opened as the case browser's Proceed opens them, 50, 150
//   and 450 plates of seven cases: CPU time until the window is shown and
//   painted, and the same per plate ("plate"), which should not grow with the
//   plates;
// - a click on a case row of such a window, painted, with the toolkit's
//   visit of every window that follows each event: it should cost the same
//   whatever the window holds;
// - Select All in plate table 1, and a column selected down it, at 150 to
//   900 plates: CPU time per plate, which should not grow with the plates;
// - a loaded window of ten plates redrawn whole, as every edit redraws it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "cAssayManager.h"
#include "cColorTable.h"
#include "cMDIReadings.h"
#include "cReadingsManager.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvGeneratedCases.h"
#include "kvTestSupport.h"

namespace {

const int kCasesPerPlate = 7;
const int kPerReading = 14 * kCasesPerPlate;  // readings of fourteen plates
const int kMostPlates = 900;
const int kTenPlates = 10;

struct sProgram {
  cWinMain* win = nullptr;
  bool ready = false;
};

// The main window over a database of the generated cases of 900 plates and
// a stored reading of ten plates of 92 samples ("K0" ... "K9").
sProgram made() {
  sProgram p;
  p.win = kvMainWindowOverGeneratedCases(kMostPlates * kCasesPerPlate, kPerReading);
  if (!p.win) return p;
  p.win->position(0, 0, 1200, 900);
  p.win->show();
  kvPump();

  std::string cases = std::to_string(kTenPlates);
  for (int c = 0; c < kTenPlates; c++) cases += "\nK" + std::to_string(c) + "\t92\tP1\t2026-11-20\t5-0\t0\t1";
  p.ready = cTemplateManager::addTemplate("T10", "2026-12-01", 1, 1, "3\n-1000\t-1\t2\t3\t-100", cases.c_str());
  double** plates = static_cast<double**>(malloc(kTenPlates * sizeof(double*)));
  for (int k = 0; k < kTenPlates; k++) {
    plates[k] = static_cast<double*>(malloc(96 * sizeof(double)));
    for (int w = 0; w < 96; w++) plates[k][w] = 0.05 + (w * 37 % 96) / 40.0;
    plates[k][0] = plates[k][12] = 0.1;
    plates[k][24] = plates[k][36] = 1.1;
  }
  cMDIReadings* fresh = new cMDIReadings(p.win->getMdiClient(), "Reading", nullptr, p.win->getMdiMenu(), 0, 0, 0,
                                         657, 560);
  fresh->create();
  p.ready = p.ready && fresh->newReading(cAssayManager::getAssay("AEV.qmv"), cTemplateManager::getTemplate("T10"),
                                         kTenPlates, plates, "L1", "2027-06-30") &&
            fresh->saveData();
  delete fresh;
  kvPump();
  return p;
}

// Made once.
sProgram& program() {
  static sProgram p = made();
  return p;
}

// The case browser's selection of the generated cases of the first `plates` plates.
void selectPlates(cSortList& list, int plates) {
  for (int i = 0; i < plates * kCasesPerPlate; i++) {
    list.appendItem(FXStringFormat("AEV.qmv\tC%d\t2026-12-01", i));
    list.selectItem(i);
  }
}

// The readings window the last open made, or null.
cMDIReadings* lastReadings(cWinMain* win) {
  cMDIReadings* found = nullptr;
  for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
    if (cMDIReadings* r = dynamic_cast<cMDIReadings*>(w)) found = r;
  return found;
}

// What the event loop does after an event: it visits every window of the
// program (the toolkit's GUI update, a look for input between any two of
// them) and paints what changed.
void settle() {
  oApplicationManager->refresh();
  kvPump(1);
}

bool skipped(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return true;
  }
  if (!program().ready) {
    state.SkipWithError("no database");
    return true;
  }
  return false;
}

void BM_OpenStoredPlates(benchmark::State& state) {
  if (skipped(state)) return;
  const int plates = static_cast<int>(state.range(0));
  cWinMain* win = program().win;
  bool opened = true;
  for (auto _ : state) {
    state.PauseTiming();
    cSortList* list = new cSortList(win);
    list->create();
    selectPlates(*list, plates);
    kvPump();
    state.ResumeTiming();
    cReadingsManager::openReading(win->getMdiClient(), win->getMdiMenu(), *list);
    settle();
    state.PauseTiming();
    delete list;
    cMDIReadings* w = lastReadings(win);
    opened = opened && w && w->getTotalPlates() == plates && w->shown();
    delete w;
    kvPump();
    state.ResumeTiming();
  }
  if (!opened) state.SkipWithError("the window did not open with its plates");
  state.counters["plate"] = benchmark::Counter(plates, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenStoredPlates)->Arg(50)->Arg(150)->Arg(450)->Unit(benchmark::kMillisecond);

// A window of `plates` plates left open for the clicks; one at a time.
int heldPlates = 0;
cMDIReadings* held = nullptr;

void closeHeld() {
  delete held;
  held = nullptr;
  heldPlates = 0;
  kvPump();
}

cMDIReadings* clickWindow(int plates) {
  if (held && heldPlates == plates) return held;
  closeHeld();
  cWinMain* win = program().win;
  cSortList list(win);
  list.create();
  selectPlates(list, plates);
  cReadingsManager::openReading(win->getMdiClient(), win->getMdiMenu(), list);
  held = lastReadings(win);
  heldPlates = plates;
  kvPump();
  return held;
}

// The window of the benchmark's number of plates, or null when the benchmark
// is skipped (said in `state`).
cMDIReadings* clickWindow(benchmark::State& state) {
  if (skipped(state)) return nullptr;
  const int plates = static_cast<int>(state.range(0));
  cMDIReadings* w = clickWindow(plates);
  if (!w || w->getTotalPlates() != plates) {
    state.SkipWithError("the window did not open with its plates");
    return nullptr;
  }
  return w;
}

// A left click on a row of a table, as the mouse gives it (press, release).
void clickRow(cColorTable* table, int row) {
  table->makePositionVisible(row, 1);
  const FXint x = table->getColumnX(1) + table->getColumnWidth(1) / 2;
  const FXint y = table->getRowY(row) + table->getRowHeight(row) / 2;
  kvPressRelease(table, x, y);
}

void BM_ClickCaseRow(benchmark::State& state) {
  const int plates = static_cast<int>(state.range(0));
  cMDIReadings* w = clickWindow(state);
  if (!w) return;
  // Two cases apart, each click choosing the other one.
  const int rows[2] = {1, 3};
  int turn = 0;
  for (auto _ : state) {
    clickRow(w->getCaseList1(), rows[turn]);
    settle();
    turn = 1 - turn;
  }
  if (w->getSelectedRow() != rows[1 - turn]) state.SkipWithError("the click chose no case");
  state.counters["cases"] = plates * kCasesPerPlate;
}
BENCHMARK(BM_ClickCaseRow)->Arg(50)->Arg(150)->Arg(450)->Unit(benchmark::kMillisecond);

// Select All of plate table 1 (or its second column, dragged down the table
// a plate at a time as the pointer scrolls it), the selection taken away
// untimed before each.
void selectInPlateTable(benchmark::State& state, bool all) {
  const int plates = static_cast<int>(state.range(0));
  cMDIReadings* w = clickWindow(state);
  if (!w) return;
  cColorTable* t = w->getPlateTable1();
  for (auto _ : state) {
    state.PauseTiming();
    t->killSelection(FALSE);
    t->setCurrentItem(0, 1);
    settle();
    state.ResumeTiming();
    if (all) {
      t->handle(t, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr);
    } else {
      t->setAnchorItem(0, 1);
      for (int row = 7; row < plates * 8; row += 8) t->extendSelection(row, 1, TRUE);
    }
    settle();
  }
  if (!t->isItemSelected(plates * 8 - 1, 1)) state.SkipWithError("the last row was not selected");
  state.counters["plate"] = benchmark::Counter(plates, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_SelectAllPlates(benchmark::State& state) { selectInPlateTable(state, true); }
BENCHMARK(BM_SelectAllPlates)->Arg(150)->Arg(300)->Arg(450)->Arg(900)->Unit(benchmark::kMillisecond);

void BM_SelectPlateColumn(benchmark::State& state) { selectInPlateTable(state, false); }
BENCHMARK(BM_SelectPlateColumn)->Arg(150)->Arg(300)->Arg(450)->Arg(900)->Unit(benchmark::kMillisecond);

void BM_RedrawTenPlatesWithACaseSelected(benchmark::State& state) {
  if (skipped(state)) return;
  static cMDIReadings* window = nullptr;
  if (!window) {
    cWinMain* win = program().win;
    closeHeld();
    cSortList list(win);
    list.create();
    for (int c = 0; c < kTenPlates; c++) {
      list.appendItem(FXString("AEV.qmv\tK") + FXStringVal(c));
      list.selectItem(c);
    }
    cReadingsManager::openReading(win->getMdiClient(), win->getMdiMenu(), list);
    window = lastReadings(win);
    kvPump();
  }
  if (!window || window->getTotalPlates() != kTenPlates) {
    state.SkipWithError("no loaded window of ten plates");
    return;
  }
  for (auto _ : state) {
    window->drawPlateTables();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RedrawTenPlatesWithACaseSelected)->Unit(benchmark::kMillisecond);

}  // namespace
