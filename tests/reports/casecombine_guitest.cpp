/*
 * Tests the case combine report in two fixtures: its options dialog alone, and whole runs over
 * stored cases. CaseCombineDialog opens cDLGReportCM with flags saying whether the assays offer
 * titers, calculation B and bins, then checks which controls exist, their defaults, how the
 * statistics check enables the column checks, and what askPrefs copies into the report.
 * CaseCombine adds three assays in SetUp, stores cases through the fixture and runs the report
 * through the receiver that kvConnectReports wires. A queued auto-answer sets the dialog before
 * Apply, and the checks then read back the placed charts, tables and page labels.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cCaseCombineReport.h"
#include "cDLGReportCM.h"
#include "kvConnectReports.h"
#include "kvReportDetails.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Sends the data target the command that a radio bound to option `value` would send, so the
// target's value becomes `value`; used to choose the chart kind (1 titer groups, 2 bins) without
// clicking a radio.
void option(FXDataTarget* target, int value) {
  target->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + value), nullptr);
}

// The auto-answerer is built after the base SetUp and released before the base TearDown, so it
// exists only while the dialog fixture is up.
class CaseCombineDialog : public ReportDialogTest<cDLGReportCM> {
protected:
  void SetUp() override {
    ReportDialogTest::SetUp();
    answer.reset(new kvAutoAnswer(oApplicationManager));
  }
  void TearDown() override {
    answer.reset();
    ReportDialogTest::TearDown();
  }
  // The three flags say which of titers, calculation B and bins the loaded assays offer; the
  // dialog builds its optional controls from them.
  cDLGReportCM* open(bool titers, bool calcB, bool bins) { return openDialog(titers, calcB, bins); }
  std::unique_ptr<kvAutoAnswer> answer;
};

// Each row gives the three flags and the chart choice expected: 1 (titer groups) whenever titers
// are offered, 2 (bins) with bins alone.
TEST_F(CaseCombineDialog, OffersTheChartsTheAssaysHave) {
  struct {
    bool titers, calcB, bins;
    int choice;
  } rows[] = {
      {true, true, true, 1},
      {true, false, false, 1},
      {false, false, true, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.titers << row.calcB << row.bins);
    cDLGReportCM* d = open(row.titers, row.calcB, row.bins);
    EXPECT_EQ(d->getTitle(), kvText("str_report_cm") + "...");
    EXPECT_EQ(d->chartChoice, row.choice);
    // The titer radio, titer check and log2 check exist only with titers, the bin radio only with
    // bins, the calculation B check only with calculation B; the radio that exists is checked only
    // when it matches the choice.
    EXPECT_EQ(d->titerRadio != nullptr, row.titers);
    EXPECT_EQ(d->binRadio != nullptr, row.bins);
    if (d->titerRadio) {
      EXPECT_EQ(d->titerRadio->getCheck() == TRUE, row.choice == 1);
    }
    if (d->binRadio) {
      EXPECT_EQ(d->binRadio->getCheck() == TRUE, row.choice == 2);
    }
    EXPECT_EQ(d->calcBCheck != nullptr, row.calcB);
    EXPECT_EQ(d->titerCheck != nullptr, row.titers);
    EXPECT_EQ(d->log2Check != nullptr, row.titers);
    // Info, statistics, calculation A and mean start checked, EU unchecked, titer checked, log2
    // unchecked.
    EXPECT_TRUE(d->infoCheck->getCheck() && d->statsCheck->getCheck() && d->calcACheck->getCheck() &&
                d->meanCheck->getCheck());
    EXPECT_FALSE(d->euCheck->getCheck());
    if (d->titerCheck) {
      EXPECT_TRUE(d->titerCheck->getCheck());
    }
    if (d->log2Check) {
      EXPECT_FALSE(d->log2Check->getCheck());
    }
    EXPECT_TRUE(d->okButton->getButtonStyle() & BUTTON_INITIAL);
    EXPECT_EQ(d->okButton->getSelector(), static_cast<FXSelector>(cDLGReportCM::ID_APPLY));
    EXPECT_EQ(d->infoCheck->getTextColor(), FXRGB(0, 0, 200));
  }
}

// With all three flags on, every one of the five column checks exists, so none of the pointers
// below is null.
TEST_F(CaseCombineDialog, ColumnChecksFollowTheStatisticsCheck) {
  cDLGReportCM* d = open(true, true, true);
  const std::vector<FXCheckButton*> columns = {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck,
                                               d->log2Check};
  for (FXCheckButton* c : columns) EXPECT_TRUE(enabled(c));
  d->statsCheck->setCheck(FALSE);
  kvPump();
  // Clearing statistics disables all the column checks whatever the info check says; setting it
  // again enables them even with info off.
  for (FXCheckButton* c : columns) EXPECT_FALSE(enabled(c));
  d->infoCheck->setCheck(FALSE);
  kvPump();
  for (FXCheckButton* c : columns) EXPECT_FALSE(enabled(c));
  d->statsCheck->setCheck(TRUE);
  kvPump();
  for (FXCheckButton* c : columns) EXPECT_TRUE(enabled(c));
  d->infoCheck->setCheck(TRUE);
  // The wait's condition is never true, so each pass sleeps 100 ms, then pumps and repaints; five
  // passes let the dialog draw fully before the screenshot.
  for (int i = 0; i < 5; i++) {
    kvWaitFor([] { return false; }, 100);
    kvPump();
    oApplicationManager->repaint();
  }
  EXPECT_TRUE(kvScreenGrab(d, "screenshots/report_cm_dialog.png"));
}

// The handler changes every choice before Apply; askPrefs must copy each into the report's flags.
TEST_F(CaseCombineDialog, AskPrefsCopiesTheChoices) {
  cCaseCombineReport report;
  report.loaded.anyTiters = report.loaded.anyCalcB = report.loaded.anyBins = true;
  answer->push(cDLGReportCM::ID_APPLY, [](FXTopWindow* w) {
    cDLGReportCM* d = dynamic_cast<cDLGReportCM*>(w);
    ASSERT_NE(d, nullptr);
    option(d->chartTarget, 2);
    d->infoCheck->setCheck(FALSE);
    d->statsCheck->setCheck(FALSE);  // the columns disabled keep their states
    d->euCheck->setCheck(TRUE);
    d->calcBCheck->setCheck(FALSE);
    d->log2Check->setCheck(TRUE);
    d->meanCheck->setCheck(FALSE);
    kvPump();
  });
  ASSERT_TRUE(report.askPrefs());
  // Option 2 (bins) comes back as chartKind 1.
  EXPECT_EQ(report.chartKind, 1);
  EXPECT_TRUE(report.showChart);
  EXPECT_FALSE(report.showInfo);
  EXPECT_FALSE(report.showStats);
  // showCalcA and showEU follow their checks although statistics is off: a disabled check keeps
  // its state.
  EXPECT_TRUE(report.showCalcA);
  EXPECT_FALSE(report.showCalcB);
  EXPECT_TRUE(report.showEU);
  EXPECT_TRUE(report.showTiter);
  EXPECT_TRUE(report.showLog2);
  EXPECT_FALSE(report.meanReplicates);

  // Without titers the titer columns are off whatever their checks were.
  cCaseCombineReport bins;
  bins.loaded.anyBins = true;
  answer->push(cDLGReportCM::ID_APPLY);
  ASSERT_TRUE(bins.askPrefs());
  EXPECT_EQ(bins.chartKind, 1);
  EXPECT_FALSE(bins.showTiter || bins.showLog2 || bins.showCalcB);

  cCaseCombineReport cancelled;
  cancelled.loaded.anyTiters = true;
  answer->push(FXDialogBox::ID_CANCEL);
  EXPECT_FALSE(cancelled.askPrefs());
  // One dialog title recorded per askPrefs call, the cancelled one included.
  EXPECT_EQ(answer->titles.size(), 3u);
}

// Calculation A: OD - 0.1 with the fixture's controls; titer = 1000 x that.
const char* const kCalc = "1\nCorrected S/P\t0.5\t>=\t0.3";
// The same factor string goes to every assay added below.
const char* const kFactors = "100\t100\t100\t100";

// What a run's chart should hold.
struct sChartWant {
  std::string title;
  std::vector<std::string> labels;
  std::vector<double> values;
  bool bins;
};

// One report run: the dialog settings to apply and the layout expected; the defaults are titer
// groups with statistics, information and value columns on.
struct sCombineRun {
  const char* name = "";
  Pairs selection;
  int chart = 1;  // 1 titer groups, 2 bins
  bool stats = true, info = true, columns = true;
  std::vector<sChartWant> charts;
  std::vector<std::string> lists;  // the case lists, in page order
  std::vector<int> titlePages;     // page of each assay's title
  std::vector<int> detailPages;    // pages that begin the details
  int pages = 0;
  int tables = 0;  // statistics tables placed
};

class CaseCombine : public ReportRunTest<cCaseCombineReport> {
protected:
  CaseCombine() : ReportRunTest(oCaseCombineReport) {}
  // An ASSERT failing here returns from SetUp only; gtest then skips the test body.
  void SetUp() override {
    ReportRunTest::SetUp();
    // Titer groups 200, 400, 800 and bins 0.25, 0.45.
    ASSERT_TRUE(cAssayManager::addAssay("GRP.usr", "Grouped", "410", "0", kFactors, kCalc,
                                        "1\t1.0\t3.0\tCorrected S/P\n200\t400\t800", "0.25\t0.45", "", ""));
    // Bins alone.
    ASSERT_TRUE(cAssayManager::addAssay("BINS.usr", "Binned", "410", "0", kFactors, kCalc,
                                        "0\t1.0\t3.0\tCorrected S/P\n200\t400", "0.25\t0.45", "", ""));
    // Titers without a group or a bin.
    ASSERT_TRUE(cAssayManager::addAssay("TNG.usr", "Ungrouped", "410", "0", kFactors, kCalc,
                                        "1\t1.0\t3.0\tCorrected S/P\n0", "0", "", ""));
  }

  // The case count is taken from the sample vector's size before the samples are moved in; an
  // ASSERT failing here leaves this helper only, not the calling test.
  void store(const std::string& id, const std::string& reading, const std::string& assay, int startCell,
             std::vector<double> samples, const std::string& population = "Flock1") {
    sStoredCase c{id, reading, assay};
    c.startCell = startCell;
    c.count = static_cast<int>(samples.size());
    c.samples = std::move(samples);
    c.population = population;
    ASSERT_TRUE(fx->store(c));
  }

  // A run through the case browser's receiver, the dialog set as the run says.
  cMDIReport* run(const Pairs& rows, const sCombineRun& o) {
    answer->push(cDLGReportCM::ID_APPLY, [o](FXTopWindow* w) {
      cDLGReportCM* d = dynamic_cast<cDLGReportCM*>(w);
      ASSERT_NE(d, nullptr);
      option(d->chartTarget, o.chart);
      d->statsCheck->setCheck(o.stats);
      d->infoCheck->setCheck(o.info);
      if (!o.columns)
        for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check})
          if (c) c->setCheck(FALSE);
      kvPump();
    });
    kvConnectReports();
    return runOver(rows, [this] {
      kvWiring.receivers[KV_REPORT_CASE_COMBINE](main->getMdiClient(), main->getMdiMenu(), *list);
    });
  }
};

TEST_F(CaseCombine, PoolsTheCasesOfEachAssay) {
  // GRP titers (ratio x 1000) and groups: 0.25 -> 150 (0), 0.4 -> 300 (1),
  // 0.6 -> 500 (2), 1.1 -> 1000 (3); bins of the ratio: 0, 1, 2, 2.
  // A and B, C and D: the same samples in two readings, stored so that the
  // database gives the readings in the other order.
  store("A1", "R1", "GRP.usr", 4, {0.25, 0.4});
  store("A2", "R1", "GRP.usr", 20, {0.6});
  store("B1", "R2", "GRP.usr", 4, {1.1, 0.4});
  store("C1", "R3", "GRP.usr", 4, {1.1, 0.4});
  store("D1", "R4", "GRP.usr", 4, {0.25, 0.4});
  store("D2", "R4", "GRP.usr", 20, {0.6});
  // CALB groups 500, 1000, no bins: 0.2 -> 100 (0), 0.9 -> 800 (1), 1.3 -> 1200 (2).
  store("E1", "R5", "CALB.usr", 4, {0.2, 0.9, 1.3}, "Gone");
  // BINS: ratios 0.15 (0) and 0.5 (2).
  store("F1", "R6", "BINS.usr", 4, {0.25, 0.6});

  // The last group or bin label ends in "+", so its bar also counts everything above it.
  const std::vector<std::string> groups4 = {"0", "1", "2", "3+"}, three = {"0", "1", "2+"};
  const sChartWant pooled{"GRP.usr - Grouped", groups4, {1, 2, 1, 1}, false};
  auto make = [](const char* name, const Pairs& selection) {
    sCombineRun o;
    o.name = name;
    o.selection = selection;
    return o;
  };
  // Later runs copy an earlier one and change only what differs, so runs[0] and runs[3] must be
  // filled before they are copied.
  std::vector<sCombineRun> runs(7);
  runs[0] = make("two readings of one assay share a chart", {{"GRP.usr", "A1"}, {"GRP.usr", "A2"}, {"GRP.usr", "B1"}});
  runs[0].charts = {pooled};
  runs[0].lists = {"A1, A2, B1"};
  runs[0].titlePages = {0};
  runs[0].detailPages = {1};
  runs[0].pages = 4;  // the details of three cases take two pages
  runs[0].tables = 3;
  runs[1] = runs[0];
  runs[1].name = "the same readings given in the other order";
  runs[1].selection = {{"GRP.usr", "D2"}, {"GRP.usr", "C1"}, {"GRP.usr", "D1"}};
  // The case list comes out sorted although the selection was given as D2, C1, D1.
  runs[1].lists = {"C1, D1, D2"};
  runs[2] = runs[0];
  runs[2].name = "bins chosen for an assay with groups and bins: by bin only";
  runs[2].chart = 2;
  runs[2].charts = {{"GRP.usr - Grouped", three, {1, 2, 2}, true}};
  runs[3] = make("two assays in order of first occurrence, each with its details", {{"GRP.usr", "B1"}, {"CALB.usr", "E1"}});
  runs[3].charts = {{"CALB.usr - Two calculations", three, {1, 1, 1}, false},
                    {"GRP.usr - Grouped", groups4, {0, 1, 0, 1}, false}};
  runs[3].lists = {"E1", "B1"};
  runs[3].titlePages = {0, 2};
  runs[3].detailPages = {1, 3};
  runs[3].pages = 5;
  runs[3].tables = 2;
  runs[4] = make("bins chosen for an assay without bins: its groups, nothing tallied", {{"CALB.usr", "E1"}, {"BINS.usr", "F1"}});
  runs[4].chart = 2;
  runs[4].charts = {{"BINS.usr - Binned", three, {1, 0, 1}, true},
                    {"CALB.usr - Two calculations", three, {0, 0, 0}, false}};
  runs[4].lists = {"F1", "E1"};
  runs[4].titlePages = {0, 2};
  runs[4].detailPages = {1, 3};
  runs[4].pages = 5;
  runs[4].tables = 2;
  runs[5] = runs[3];
  runs[5].name = "both sections off: title, case list and chart alone";
  runs[5].stats = runs[5].info = false;
  runs[5].titlePages = {0, 1};
  runs[5].detailPages = {};
  runs[5].pages = 3;
  runs[5].tables = 0;
  runs[6] = make("no value column: no table, the counts still shown", {{"CALB.usr", "E1"}});
  runs[6].columns = false;
  runs[6].charts = {runs[3].charts[0]};
  runs[6].lists = {"E1"};
  runs[6].titlePages = {0};
  runs[6].detailPages = {1};
  runs[6].pages = 3;
  runs[6].tables = 0;

  // The id of the first case in the first loaded reading, kept per run to check the database order
  // at the end.
  std::vector<std::string> firstCases;
  for (size_t i = 0; i < runs.size(); i++) {
    const sCombineRun& o = runs[i];
    SCOPED_TRACE(o.name);
    cMDIReport* r = run(o.selection, o);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getTitle(), kvText("str_report_cm"));
    firstCases.push_back(oCaseCombineReport->loaded.readings[0].cases[0].id.text());

    const std::vector<const sReportChart*> charts = placedCharts(r);
    ASSERT_EQ(charts.size(), o.charts.size());
    for (size_t k = 0; k < charts.size(); k++) {
      const sChartWant& want = o.charts[k];
      EXPECT_EQ(charts[k]->getTitle(), want.title.c_str());
      // Every chart is 350 high; bin charts use one bar colour, titer charts another, and no bar
      // has a mark.
      EXPECT_EQ(charts[k]->height, 350);
      EXPECT_EQ(charts[k]->getHAxisTitle(), kvText(want.bins ? "str_asymdi_bins" : "str_asymdi_titers"));
      EXPECT_EQ(charts[k]->getVAxisTitle(), kvText("str_rdgmdi_chcount"));
      std::vector<std::string> labels;
      std::vector<double> values;
      for (const sChartObject* item : chartItems(charts[k])) {
        labels.push_back(item->label.text());
        values.push_back(item->value);
        EXPECT_EQ(item->color, want.bins ? FXRGB(180, 90, 0) : FXRGB(65, 130, 0));
        EXPECT_EQ(item->mark, "");
      }
      EXPECT_EQ(labels, want.labels) << want.title;
      EXPECT_EQ(values, want.values) << want.title;
      EXPECT_EQ(charts[k]->dataSet()->no(), static_cast<int>(want.labels.size()));
    }

    const std::vector<std::pair<int, std::string>> labels = pageLabels(r);
    // pagesOf gives the page of each label whose text matches exactly; nextAfter gives the label
    // following each match, here the case list after its heading.
    auto pagesOf = [&labels](const std::string& text) {
      std::vector<int> pages;
      for (auto& l : labels)
        if (l.second == text) pages.push_back(l.first);
      return pages;
    };
    auto nextAfter = [&labels](const std::string& text) {
      std::vector<std::string> out;
      for (size_t i = 0; i + 1 < labels.size(); i++)
        if (labels[i].second == text) out.push_back(labels[i + 1].second);
      return out;
    };
    // Assay title pages are gathered in chart order, so they must appear in the order of the
    // expected charts.
    std::vector<int> titlePages;
    for (const sChartWant& c : o.charts)
      for (int p : pagesOf((kvText("str_report_cmcasesf") + " " + c.title.c_str()).text())) titlePages.push_back(p);
    EXPECT_EQ(titlePages, o.titlePages);
    EXPECT_EQ(nextAfter(kvText("str_report_cmclist").text()), o.lists);
    EXPECT_EQ(pagesOf(kvText("str_report_details").text()), o.detailPages);
    EXPECT_EQ(pagesOf(kvText("str_report_combGr").text()), o.titlePages) << "the chart follows its case list";
    EXPECT_EQ(r->pageCount, o.pages);
    EXPECT_EQ(static_cast<int>(placedTables(r).size()), o.tables);
    const size_t cases = o.selection.size();
    const bool details = o.stats || o.info;
    EXPECT_EQ(pagesOf(kvText("str_report_caseResults").text()).size(), o.stats ? cases : 0u);
    EXPECT_EQ(pagesOf(kvText("str_report_caseStats").text()).size(), static_cast<size_t>(o.tables));
    EXPECT_EQ(pagesOf(kvText("str_report_caseInfo").text()).size(), o.info ? cases : 0u);
    EXPECT_EQ(pagesOf(kvText("str_report_kitInfo").text()).size(), o.info ? o.charts.size() : 0u);
    // For each assay, the header label of the first case in its list (text beginning with a
    // newline) must stand alone on that assay's detail page; E1 belongs to the "Gone" population
    // on CALB.usr, F1 to BINS.usr, every other id to GRP.usr.
    if (details) {
      // Each assay's details on the page after its chart.
      for (size_t k = 0; k < o.charts.size(); k++) {
        const std::string& id = o.lists[k];
        const std::string first = id.substr(0, id.find(','));
        const std::vector<int> at = pagesOf("\n" + first + " - " +
                                            (first == "E1" ? "Gone - CALB.usr" : first == "F1" ? "Flock1 - BINS.usr"
                                                                                               : "Flock1 - GRP.usr") +
                                            " - 2026-12-01");
        EXPECT_EQ(at, std::vector<int>{o.detailPages[k]}) << first;
      }
    }
    // Of these runs, only the single-case run with information on shows the "Gone" population,
    // whose details must appear once.
    if (o.info && cases == 1) {
      EXPECT_EQ(pagesOf(kvPopulationDetailText("Gone", nullptr, true).text()).size(), 1u)
          << "a population without its row: empty values";
    }
    if (i == 3) {
      EXPECT_TRUE(shoot(r, "report_cm_combine.png"));
    }
  }
  // Run 0 selected A1 first; run 1 selected D2 first, yet C1 is loaded first, so the loaded order
  // comes from the database, not from the selection.
  EXPECT_NE(firstCases[0], "C1");
  EXPECT_EQ(firstCases[1], "C1") << "the readings came in the other order";
}

// M1 gets a titer and a group; M2's negatives read 0, so it gets no titer and falls back to bins,
// and the chart is redrawn by bins. The chart must then hold three bin bars and no fourth group
// bar left from M1.
TEST_F(CaseCombine, AChartRedrawnByBinsKeepsNoGroupBarOfAnEarlierReading) {
  // Titers from Raw S/N (x 100): a plate whose negatives read 0 gives no
  // titer, and its samples fall back to their bins.
  ASSERT_TRUE(cAssayManager::addAssay("MIX.usr", "Mixed", "410", "0", kFactors, kCalc,
                                      "1\t1.0\t2.0\tRaw S/N\n200\t400\t800", "0.25\t0.45", "", ""));
  store("M1", "R1", "MIX.usr", 4, {0.5});  // S/N 5: titer 500, group 2
  sStoredCase zero{"M2", "R2", "MIX.usr"};
  zero.samples = {0.5};  // S/P 0.45 over negatives of 0: bin 2
  zero.controls = {0, 0, 1.1, 1.1};
  ASSERT_TRUE(fx->store(zero));
  sCombineRun o;
  cMDIReport* r = run({{"MIX.usr", "M1"}, {"MIX.usr", "M2"}}, o);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(oCaseCombineReport->loaded.readings[0].cases[0].id, "M1");
  ASSERT_EQ(placedCharts(r).size(), 1u);
  const sReportChart* chart = placedCharts(r)[0];
  std::vector<std::string> labels;
  std::vector<double> values;
  for (const sChartObject* item : chartItems(chart)) {
    labels.push_back(item->label.text());
    values.push_back(item->value);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2+"}));
  EXPECT_EQ(values, (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(chart->dataSet()->no(), 3) << "the fourth group bar of the first reading is gone";
  EXPECT_EQ(chart->getHAxisTitle(), kvText("str_asymdi_bins"));
}

// Forty cases with long ids, eight per reading and ten cells apart; with both sections off, the
// last label beginning with "Combined-case" is the case list, and its line breaks are checked
// against the measured widths at each ", ".
TEST_F(CaseCombine, TheCaseListBreaksWhereTheMeasuredWidthsSay) {
  std::vector<sStoredCase> cases;
  Pairs rows;
  for (int i = 0; i < 40; i++) {
    sStoredCase c{FXStringFormat("Combined-case-long-id-%02d", i).text(), FXStringFormat("R%d", i / 8).text(),
                  "GRP.usr"};
    c.startCell = 4 + (i % 8) * 10;
    cases.push_back(c);
    rows.push_back({"GRP.usr", c.id});
  }
  ASSERT_TRUE(fx->storeAll(cases));
  sCombineRun o;
  o.stats = o.info = false;
  cMDIReport* r = run(rows, o);
  ASSERT_NE(r, nullptr);
  std::string text;
  for (auto& l : pageLabels(r))
    if (l.second.rfind("Combined-case", 0) == 0) text = l.second;
  ASSERT_FALSE(text.empty());
  expectListBreaks(r, text, ", ");
  // 24 is the length of one id, so the list must end with the last case.
  EXPECT_EQ(text.substr(text.size() - 24), "Combined-case-long-id-39");
  ASSERT_EQ(placedCharts(r).size(), 1u);
  // The bar values of the one chart must add up to the forty cases.
  double samples = 0;
  for (const sChartObject* item : chartItems(placedCharts(r)[0])) samples += item->value;
  EXPECT_EQ(samples, 40) << "one sample of 0.5 from each case";
}

// Each selection holds an assay that cannot be pooled; the receiver must show one error and open
// nothing.
TEST_F(CaseCombine, RefusesWhatCannotBePooled) {
  store("T1", "R1", "TNG.usr", 4, {0.5});
  store("P1", "R2", "PLAIN.usr", 4, {0.5});
  store("G1", "R3", "GRP.usr", 4, {0.5});
  const Pairs refused[] = {
      {{"TNG.usr", "T1"}},                      // titers without groups or bins
      {{"PLAIN.usr", "P1"}},                    // neither titers nor bins
      {{"GRP.usr", "G1"}, {"PLAIN.usr", "P1"}}  // one such assay among good ones
  };
  kvConnectReports();
  for (const Pairs& rows : refused) {
    SCOPED_TRACE(rows.back().first);
    // The message record is cleared and one OK answer queued each pass, so each selection is
    // judged by its own message.
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    std::vector<int> all;
    for (size_t i = 0; i < rows.size(); i++) all.push_back(static_cast<int>(i));
    kvReportFixture::fill(list, rows, all);
    kvWiring.receivers[KV_REPORT_CASE_COMBINE](main->getMdiClient(), main->getMdiMenu(), *list);
    kvPump();
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
    EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_error"));
    EXPECT_EQ(kvMessage::shown[0].text, kvText("str_report_cmsp"));
    EXPECT_TRUE(answer->titles.empty()) << "no dialog shown";
    // The report keeps neither a dialog nor a window after refusing.
    EXPECT_EQ(oCaseCombineReport->dialog, nullptr);
    EXPECT_EQ(oCaseCombineReport->window, nullptr);
    EXPECT_TRUE(reports().empty()) << "no window left";
  }
}

}  // namespace
