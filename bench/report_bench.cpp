// Report pages: the cases table of a total counts report over 5,000 cases
// (5,000 rows of 9 columns) cut into blocks over about a hundred pages, and
// those pages printed to a PostScript file. Needs a display: run it under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <fx.h>

#include <cstdlib>
#include <string>

#include "cColorTable.h"
#include "cMDIReport.h"
#include "core.h"
#include "kvTestFiles.h"
#include "kvTestProgram.h"
#include "kvTestSupport.h"

namespace {

// Built on the first call and kept in a static, so every report in both benchmarks shares one 1000
// by 800 main window and its document area, created and shown before any report is placed in it.
FXMDIClient* documentArea() {
  static FXMDIClient* client = nullptr;
  if (!client) {
    kvTestApp();
    kvResetProgramState();
    FXMainWindow* main = new FXMainWindow(oApplicationManager, "bench", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 800);
    client = new FXMDIClient(main, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    main->create();
    main->show();
  }
  return client;
}

// The prepared cases table, as the report generator hands it over.
cColorTable* casesTable(cMDIReport* report) {
  // Row 0 holds the titles, so the table gets rows + 1 rows and the data rows run from 1 to 5000.
  const int rows = 5000, cols = 9;
  static const char* titles[cols] = {"Assay",    "Case",    "Reading date", "Age",       "Samples",
                                     "Negative", "Suspect", "Positive",     "Positive %"};
  cColorTable* table = new cColorTable(report, nullptr, 0, 0);
  table->setTableSize(rows + 1, cols);
  for (int c = 0; c < cols; c++) table->setItemText(0, c, titles[c]);
  for (int r = 1; r <= rows; r++) {
    table->setItemText(r, 0, "IBD.qmv");
    table->setItemText(r, 1, FXStringFormat("2024-%05d", r));
    table->setItemText(r, 2, "2024-05-17");
    table->setItemText(r, 3, FXStringFormat("%d-%d", r % 60, r % 7));
    table->setItemText(r, 4, "23");
    // Negative r % 23, suspect 1 and positive 22 - r % 23 always add up to the 23 samples: r = 30
    // gives 7, 1 and 15.
    table->setItemText(r, 5, FXStringVal(r % 23));
    table->setItemText(r, 6, "1");
    table->setItemText(r, 7, FXStringVal(22 - r % 23));
    // The positive share of the 23 samples, to one decimal: r = 30 gives 15 * 100 / 23, shown as
    // 65.2.
    table->setItemText(r, 8, FXStringFormat("%.1f", (22 - r % 23) * 100.0 / 23));
  }
  return table;
}

cMDIReport* emptyReport() {
  // Each call makes a new report, which the caller deletes. It is created before its title is
  // added.
  cMDIReport* report = new cMDIReport(documentArea(), "Total Counts", nullptr, nullptr, 0, 0, 0, 760, 560);
  report->create();
  report->addTitle("Cases", JUSTIFY_LEFT, true);
  return report;
}

void BM_CasesTableOf5000Rows(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return;
  }
  for (auto _ : state) {
    // Building the report and its table is left out of the time, so only addTable is measured.
    state.PauseTiming();
    cMDIReport* report = emptyReport();
    cColorTable* table = casesTable(report);
    state.ResumeTiming();
    report->addTable(table, false);
    state.PauseTiming();
    // The counter keeps the page count of the last iteration. Deleting the report is also left out
    // of the time.
    state.counters["pages"] = report->pageCount;
    delete report;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CasesTableOf5000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintCasesTableToPostScript(benchmark::State& state) {
  if (const char* missing = kvWindowsMissing()) {
    state.SkipWithError(missing);
    return;
  }
  kvTempDir dir;
  const std::string name = dir.file("report.ps");
  // The report is laid out once, before the loop, so each iteration times only printing its pages
  // to a new job.
  cMDIReport* report = emptyReport();
  report->addTable(casesTable(report), false);
  for (auto _ : state) {
    FXPrinter job = kvPostScriptJob(name, report->pageCount);
    if (!report->print(job)) state.SkipWithError("the job failed");
  }
  state.counters["pages"] = report->pageCount;
  delete report;
}
BENCHMARK(BM_PrintCasesTableToPostScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
