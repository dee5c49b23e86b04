// Report pages: the cases table of a total counts report over 5,000 cases
// (5,000 rows of 9 columns) cut into blocks over some hundred pages.
// Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <fx.h>

#include <cstdlib>

#include "cColorTable.h"
#include "cMDIReport.h"
#include "core.h"

namespace {

FXMDIClient* documentArea() {
  static FXMDIClient* client = nullptr;
  if (!client) {
    oApplicationManager = new FXApp(APP_NAME, VENDOR_NAME);
    static int argc = 1;
    static char name[] = "kavrel-bench";
    static char* argv[] = {name, nullptr};
    oApplicationManager->init(argc, argv);
    FXMainWindow* main = new FXMainWindow(oApplicationManager, "bench", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 800);
    client = new FXMDIClient(main, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    oApplicationManager->create();
    main->show();
  }
  return client;
}

void BM_CasesTableOf5000Rows(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  FXMDIClient* client = documentArea();
  for (auto _ : state) {
    state.PauseTiming();
    cMDIReport* report = new cMDIReport(client, "Total Counts", nullptr, nullptr, 0, 0, 0, 760, 560);
    report->create();
    const int rows = 5000, cols = 9;
    static const char* titles[cols] = {"Assay", "Case", "Reading date", "Age", "Samples",
                                       "Negative", "Suspect", "Positive", "Positive %"};
    cColorTable* table = new cColorTable(report, nullptr, 0, 0);
    table->setTableSize(rows + 1, cols);
    for (int c = 0; c < cols; c++) table->setItemText(0, c, titles[c]);
    for (int r = 1; r <= rows; r++) {
      table->setItemText(r, 0, "IBD.qmv");
      table->setItemText(r, 1, FXStringFormat("2024-%05d", r));
      table->setItemText(r, 2, "2024-05-17");
      table->setItemText(r, 3, FXStringFormat("%d-%d", r % 60, r % 7));
      table->setItemText(r, 4, "23");
      table->setItemText(r, 5, FXStringVal(r % 23));
      table->setItemText(r, 6, "1");
      table->setItemText(r, 7, FXStringVal(22 - r % 23));
      table->setItemText(r, 8, FXStringFormat("%.1f", (22 - r % 23) * 100.0 / 23));
    }
    state.ResumeTiming();
    report->addTable(table, false);
    state.PauseTiming();
    state.counters["pages"] = report->pageCount;
    delete report;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CasesTableOf5000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
