// A readings window redraws everything on every click and every edit: a
// loaded window of 10 plates with a case selected, redrawn. Needs a display
// (run it under xvfb-run).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "cAssayManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTestDatabase.h"
#include "kvTestProgram.h"

namespace {

const int kPlates = 10;

std::string sourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/bench/"));
}

// The program's objects once: application, English texts, main window, a
// database with the poultry kits and a stored reading of ten plates.
cMDIReadings* loadedWindow() {
  static cMDIReadings* window = nullptr;
  if (window) return window;
  FXApp* app = kvTestApp();
  PACKAGES_PATH = FXString((sourceDir() + "/core-packages/").c_str());
  oLanguage = new cLanguage;
  oLanguage->loadDesignated(FXString("English"));
  oWinMain = new cWinMain(app, APP_NAME);
  kvMessage::defaultOwner = oWinMain;
  oWinMain->create();
  // Removed when the program ends.
  static kvTestDatabase db("poultry", "bench");
  oDataLink->ensureKitUpgrade(true);

  // Ten cases of 92 samples: one a plate.
  std::string cases = std::to_string(kPlates);
  for (int c = 0; c < kPlates; c++) cases += "\nC" + std::to_string(c) + "\t92\tP1\t2026-11-20\t5-0\t0\t1";
  cTemplateManager::addTemplate("T10", "2026-12-01", 1, 1, "3\n-1000\t-1\t2\t3\t-100", cases.c_str());
  double** plates = static_cast<double**>(malloc(kPlates * sizeof(double*)));
  for (int k = 0; k < kPlates; k++) {
    plates[k] = static_cast<double*>(malloc(96 * sizeof(double)));
    for (int w = 0; w < 96; w++) plates[k][w] = 0.05 + (w * 37 % 96) / 40.0;
    plates[k][0] = plates[k][12] = 0.1;
    plates[k][24] = plates[k][36] = 1.1;
  }
  cMDIReadings* fresh = new cMDIReadings(oWinMain->getMdiClient(), "Reading", nullptr, oWinMain->getMdiMenu(), 0, 0, 0,
                                         657, 560);
  fresh->create();
  fresh->newReading(cAssayManager::getAssay("AEV.qmv"), cTemplateManager::getTemplate("T10"), kPlates, plates, "L1",
                    "2027-06-30");
  fresh->saveData();

  cSortList* list = new cSortList(oWinMain);
  for (int c = 0; c < kPlates; c++) {
    list->appendItem(FXString("AEV.qmv\tC") + FXStringVal(c));
    list->selectItem(c);
  }
  window = new cMDIReadings(oWinMain->getMdiClient(), "Reading", nullptr, oWinMain->getMdiMenu(), 0, 0, 0, 657, 560);
  window->create();
  window->loadReadings(*list);
  delete list;
  app->runWhileEvents();
  return window;
}

void BM_RedrawTenPlatesWithACaseSelected(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return;
  }
  cMDIReadings* w = loadedWindow();
  if (!w || w->getTotalPlates() != kPlates) {
    state.SkipWithError("no loaded window of ten plates");
    return;
  }
  for (auto _ : state) {
    w->selectCase(3, -1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RedrawTenPlatesWithACaseSelected)->Unit(benchmark::kMillisecond);

}  // namespace
