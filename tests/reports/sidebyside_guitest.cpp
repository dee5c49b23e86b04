#include <cstdlib>
#include <cstring>

#include "cCaseSbsReport.h"
#include "cDLGReportCS.h"
#include "cTextField.h"
#include "cVChart.h"
#include "kvConnectReports.h"
#include "kvDraw.h"
#include "kvGhostscript.h"
#include "kvReportBaseline.h"
#include "kvSharedFont.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// The options dialog on its own, driven through its widgets and data
// targets with update passes run, and what askPrefs copies from it.
class SideBySideDialog : public ReportOptionsTest<cDLGReportCS, cCaseSbsReport> {};

TEST_F(SideBySideDialog, WithoutTitersNoTiterChoices) {
  cDLGReportCS* d = open(false, false);
  EXPECT_EQ(d->getTitle(), kvText("str_report_cs") + "...");
  EXPECT_EQ(d->titerRadio, nullptr);
  EXPECT_EQ(d->titerCheck, nullptr);
  EXPECT_EQ(d->log2Check, nullptr);
  EXPECT_EQ(d->calcBCheck, nullptr);
  EXPECT_FALSE(d->baseline.exists());
  EXPECT_EQ(d->graphData, 2);
  EXPECT_TRUE(d->calcARadio->getCheck());

  cCaseSbsReport report;
  ASSERT_TRUE(ask(report, false, false, [](cDLGReportCS*) {}));
  EXPECT_EQ(report.chartKind, 2);
  EXPECT_FALSE(report.showTiter);
  EXPECT_FALSE(report.showLog2);
  EXPECT_FALSE(report.baselineChosen);
}

TEST_F(SideBySideDialog, DefaultsWithTitersAndCalculationB) {
  cDLGReportCS* d = open(true, true);
  EXPECT_TRUE(d->titerRadio->getCheck());
  EXPECT_TRUE(d->sideBySideRadio->getCheck());
  EXPECT_TRUE(d->geometricRadio->getCheck());
  EXPECT_EQ(d->baseline.list->getNumItems(), 2);
  EXPECT_EQ(d->baseline.list->getItemText(1), "BL1");
  for (int i = 0; i < 5; i++) {
    kvWaitFor([] { return false; }, 100);
    kvPump();
    oApplicationManager->repaint();
  }
  EXPECT_TRUE(kvScreenGrab(d, "screenshots/report_cs_dialog.png"));

  cCaseSbsReport report;
  ASSERT_TRUE(ask(report, true, true, [](cDLGReportCS*) {}));
  EXPECT_FALSE(report.chronology);
  EXPECT_EQ(report.chartKind, 0);
  EXPECT_TRUE(report.geometricMean);
  EXPECT_TRUE(report.showInfo && report.showStats && report.showChart);
  EXPECT_TRUE(report.showCalcA && report.showCalcB && report.showTiter);
  EXPECT_FALSE(report.showEU || report.showLog2);
  EXPECT_TRUE(report.meanReplicates);
  EXPECT_FALSE(report.baselineChosen);
  EXPECT_EQ(report.baselineId, "");

  cCaseSbsReport cancelled;
  EXPECT_FALSE(ask(cancelled, true, true, [](cDLGReportCS*) {}, true));
}

TEST_F(SideBySideDialog, TheBaselineFollowsTheTiterBars) {
  cDLGReportCS* d = open(true, false);
  EXPECT_TRUE(enabled(d->baseline.list));
  EXPECT_FALSE(enabled(d->baseline.meanOnlyCheck)) << "usable only once a baseline is picked";
  d->baseline.list->setCurrentItem(1);
  kvPump();
  EXPECT_TRUE(enabled(d->baseline.meanOnlyCheck));
  option(d->graphDataTarget, 2);
  EXPECT_FALSE(enabled(d->baseline.list));
  EXPECT_FALSE(enabled(d->baseline.meanOnlyCheck));
  EXPECT_EQ(d->baseline.list->getCurrentItem(), 1) << "a disabled list keeps its choice";

  // Picked with titer bars, then calculation A: still chosen, bars of calculation A.
  cCaseSbsReport report;
  ASSERT_TRUE(ask(report, true, false, [](cDLGReportCS* d) {
    d->baseline.list->setCurrentItem(1);
    tick(d->baseline.meanOnlyCheck, true);
    option(d->graphDataTarget, 2);
    option(d->reportTypeTarget, 2);
    option(d->meanTypeTarget, 1);
  }));
  EXPECT_TRUE(report.baselineChosen);
  EXPECT_EQ(report.baselineId, "BL1");
  EXPECT_TRUE(report.baselineMeanOnly);
  EXPECT_EQ(report.chartKind, 2);
  EXPECT_TRUE(report.chronology);
  EXPECT_FALSE(report.geometricMean);
}

TEST_F(SideBySideDialog, ColumnsOffWithTheStatisticsKeepTheirStates) {
  cDLGReportCS* d = open(true, true);
  tick(d->statsCheck, false);
  for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check})
    EXPECT_FALSE(enabled(c));
  EXPECT_TRUE(enabled(d->meanCheck));
  EXPECT_TRUE(enabled(d->okButton)) << "OK stays enabled whatever is chosen";
  tick(d->statsCheck, true);
  EXPECT_TRUE(enabled(d->euCheck));

  cCaseSbsReport report;
  ASSERT_TRUE(ask(report, true, true, [](cDLGReportCS* d) {
    tick(d->euCheck, true);
    tick(d->calcACheck, false);
    tick(d->statsCheck, false);
    tick(d->infoCheck, false);
    tick(d->meanCheck, false);
  }));
  EXPECT_FALSE(report.showStats);
  EXPECT_FALSE(report.showInfo);
  EXPECT_FALSE(report.meanReplicates);
  EXPECT_TRUE(report.showEU) << "a disabled check hands over its state";
  EXPECT_FALSE(report.showCalcA);
  EXPECT_TRUE(report.showCalcB);
}

TEST_F(SideBySideDialog, WithoutStoredBaselinesOnlyTheFirstItem) {
  ASSERT_TRUE(cBaselineManager::removeBaseline("BL1"));
  cDLGReportCS* d = open(true, false);
  EXPECT_EQ(d->baseline.list->getNumItems(), 1);
  EXPECT_EQ(d->baseline.list->getNumVisible(), 1);
}

// Calculation A: OD - 0.1 with the fixture's controls; titer = 1000 x that.
const char* const kCalc = "1\nCorrected S/P\t0.5\t>=\t0.3";
const char* const kFactors = "100\t100\t100\t100";
const char* const kTiters = "1\t1.0\t3.0\tCorrected S/P\n500\t1000";

struct sSbsOptions {
  int form = 1;  // 1 side by side, 2 chronology
  int bars = 1;  // 1 titer, 2 calculation A
  int mean = 2;
  bool stats = true, info = true, columns = true;
  int baseline = 0;  // list index
  std::string shot;
};

class SideBySide : public ReportRunTest<cCaseSbsReport> {
protected:
  SideBySide() : ReportRunTest(oCaseSbsReport) {}
  void SetUp() override {
    ReportRunTest::SetUp();
    ASSERT_TRUE(cAssayManager::addAssay("SBS.usr", "Side by side", "410", "0", kFactors, kCalc, kTiters, "0", "", ""));
  }

  cMDIReport* run(const std::vector<std::pair<std::string, std::string>>& rows, const sSbsOptions& o) {
    answer->push(cDLGReportCS::ID_APPLY, [o](FXTopWindow* w) {
      cDLGReportCS* d = dynamic_cast<cDLGReportCS*>(w);
      if (!d) return;
      auto option = [](FXDataTarget* t, int v) { t->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + v), nullptr); };
      option(d->reportTypeTarget, o.form);
      option(d->graphDataTarget, o.bars);
      option(d->meanTypeTarget, o.mean);
      d->statsCheck->setCheck(o.stats);
      d->infoCheck->setCheck(o.info);
      if (!o.columns)
        for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check})
          if (c) c->setCheck(FALSE);
      if (d->baseline.exists()) d->baseline.list->setCurrentItem(o.baseline);
      kvPump();
    });
    return runOver(rows, [this] { cCaseSbsReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list); });
  }

  static std::vector<const sChartObject*> bars(const cChartContent* c) {
    std::vector<const sChartObject*> out;
    for (int i = 0; c->dataSet()->find(FXStringVal(i).text()); i++)
      out.push_back(static_cast<const sChartObject*>(c->dataSet()->find(FXStringVal(i).text())));
    return out;
  }
  static std::vector<std::string> legend(const cChartContent* c) {
    std::vector<std::string> out;
    for (int i = 0; c->legendStrings()->find(FXStringVal(i).text()); i++)
      out.push_back(c->legendStrings()->find(FXStringVal(i).text()));
    return out;
  }
  // Every label of the pages: (page, text).
  static std::vector<std::pair<int, std::string>> labels(cMDIReport* r) {
    std::vector<std::pair<int, std::string>> out;
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p)))
        if (cLabel* l = dynamic_cast<cLabel*>(w)) out.push_back({p, l->getText().text()});
    return out;
  }
  static std::vector<std::string> labelTexts(cMDIReport* r) {
    std::vector<std::string> out;
    for (auto& l : labels(r)) out.push_back(l.second);
    return out;
  }
  // The chart `placed` on its page, the page shown and scrolled to it; null
  // when it has no widget.
  static cVChart* shownChart(cMDIReport* r, const sReportChart* placed) {
    for (int p = 0; p < r->pageCount && !placed->widget; p++) r->setPage(p);
    cVChart* chart = placed->widget;
    if (!chart) return nullptr;
    FXint cx = 0, cy = 0;
    chart->translateCoordinatesTo(cx, cy, r->scrollWindow->getFirst(), 0, 0);
    r->scrollWindow->setPosition(0, -FXMAX(0, cy - 20));
    return chart;
  }
  static int indexOf(const std::vector<std::string>& texts, const std::string& t) {
    for (size_t i = 0; i < texts.size(); i++)
      if (texts[i] == t) return static_cast<int>(i);
    return -1;
  }
};

sStoredCase sbsCase(const std::string& id, const std::string& reading, int startCell, std::vector<double> samples,
                    const std::string& age = "4-2", const std::string& assay = "SBS.usr") {
  sStoredCase c{id, reading, assay};
  c.startCell = startCell;
  c.count = static_cast<int>(samples.size());
  c.samples = std::move(samples);
  c.age = age;
  return c;
}

TEST_F(SideBySide, TwoReadingsOfOneAssayShareAChart) {
  // Titers 100, 200, 400: arithmetic 233, geometric 200.
  ASSERT_TRUE(fx->store(sbsCase("X1", "R1", 4, {0.2, 0.3, 0.5})));
  ASSERT_TRUE(fx->store(sbsCase("X2", "R1", 20, {0.6, 1.1, 1.6})));
  ASSERT_TRUE(fx->store(sbsCase("Y1", "R2", 4, {0.3})));
  for (int mean : {1, 2}) {
    sSbsOptions o;
    o.mean = mean;
    cMDIReport* r = run({{"SBS.usr", "Y1"}, {"SBS.usr", "X2"}, {"SBS.usr", "X1"}}, o);
    ASSERT_NE(r, nullptr);
    const std::vector<const sReportChart*> all = placedCharts(r);
    ASSERT_EQ(all.size(), 1u);
    const std::vector<const sChartObject*> b = bars(all[0]);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->label, "1");
    EXPECT_EQ(b[1]->label, "2");
    EXPECT_EQ(b[2]->label, "3");
    EXPECT_EQ(b[0]->value, mean == 1 ? 233 : 200);
    EXPECT_EQ(b[2]->value, 200);
    EXPECT_EQ(all[0]->getTitle(), "SBS.usr - Side by side");
    EXPECT_EQ(all[0]->getVAxisTitle(),
              kvText(mean == 1 ? "str_rdgmdi_amean" : "str_rdgmdi_gmean") + " " + kvText("str_asymdi_titer"));
    EXPECT_EQ(legend(all[0]), (std::vector<std::string>{"X1 (4-2) ", "X2 (4-2) ", "Y1 (4-2) "}));
    const std::vector<std::string> texts = labelTexts(r);
    EXPECT_GE(indexOf(texts, "(1) X1,  (2) X2,  (3) Y1"), 0);
    EXPECT_GE(indexOf(texts, (kvText("str_report_cmcasess") + " SBS.usr - Flock1").text()), 0);
  }
  // Calculation A bars: 0.5, 1.0 and 1.5 give 1.0, not rounded.
  sSbsOptions o;
  o.bars = 2;
  o.mean = 1;
  cMDIReport* r = run({{"SBS.usr", "X2"}}, o);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(bars(placedCharts(r)[0])[0]->value, 1.0, 1e-9);
  EXPECT_EQ(placedCharts(r)[0]->getVAxisTitle(), kvText("str_rdgmdi_amean") + " Corrected S/P");
}

TEST_F(SideBySide, ChronologyInAgeOrder) {
  ASSERT_TRUE(fx->store(sbsCase("A", "R1", 4, {0.3}, "12-3")));
  ASSERT_TRUE(fx->store(sbsCase("B", "R1", 20, {0.4}, "5-0")));
  ASSERT_TRUE(fx->store(sbsCase("C", "R1", 30, {0.5}, "5-0")));
  sSbsOptions o;
  o.form = 2;
  o.mean = 1;
  o.shot = "report_cs_chronology.png";
  cMDIReport* r = run({{"SBS.usr", "A"}, {"SBS.usr", "B"}, {"SBS.usr", "C"}}, o);
  ASSERT_NE(r, nullptr);
  const std::vector<const sReportChart*> all = placedCharts(r);
  ASSERT_EQ(all.size(), 1u);
  const std::vector<const sChartObject*> b = bars(all[0]);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0]->label, "5-0");
  EXPECT_EQ(b[0]->value, 300);
  EXPECT_EQ(b[1]->label, "5-0");
  EXPECT_EQ(b[1]->value, 400);
  EXPECT_EQ(b[2]->label, "12-3");
  EXPECT_EQ(b[2]->value, 200);
  for (const sChartObject* o : b) EXPECT_EQ(o->color, FXRGB(75, 0, 75));
  EXPECT_TRUE(legend(all[0]).empty());
  EXPECT_EQ(all[0]->getTitle(), "SBS.usr - Flock1");
  EXPECT_EQ(all[0]->getHAxisTitle(), kvText("str_report_chron"));
  EXPECT_EQ(r->page(0)->titleField->getText(), kvText("str_report_csp"));
  const std::vector<std::string> texts = labelTexts(r);
  EXPECT_GE(indexOf(texts, "(5-0) B,  (5-0) C,  (12-3) A"), 0);
  const int b1 = indexOf(texts, "\nB - Flock1 - SBS.usr - 2026-12-01");
  const int c1 = indexOf(texts, "\nC - Flock1 - SBS.usr - 2026-12-01");
  const int a1 = indexOf(texts, "\nA - Flock1 - SBS.usr - 2026-12-01");
  EXPECT_TRUE(b1 >= 0 && b1 < c1 && c1 < a1) << "details follow the age order";
  EXPECT_TRUE(shoot(r, "report_cs_chronology.png"));
}

TEST_F(SideBySide, ChronologyKeysKeepTheIdsApart) {
  ASSERT_TRUE(cAssayManager::addAssay("AB", "Assay AB", "410", "0", kFactors, kCalc, kTiters, "0", "", ""));
  ASSERT_TRUE(cAssayManager::addAssay("A", "Assay A", "410", "0", kFactors, kCalc, kTiters, "0", "", ""));
  ASSERT_TRUE(cPopulationManager::addPopulation("1", "---", "2026-10-01", "", "", "---", "---", "---", "---", "---",
                                                "---", ""));
  ASSERT_TRUE(cPopulationManager::addPopulation("B1", "---", "2026-10-01", "", "", "---", "---", "---", "---", "---",
                                                "---", ""));
  sStoredCase one = sbsCase("P", "R1", 4, {0.3}, "4-2", "AB");
  one.population = "1";
  sStoredCase two = sbsCase("Q", "R2", 4, {0.5}, "4-2", "A");
  two.population = "B1";
  ASSERT_TRUE(fx->store(one) && fx->store(two));
  sSbsOptions o;
  o.form = 2;
  cMDIReport* r = run({{"AB", "P"}, {"A", "Q"}}, o);
  ASSERT_NE(r, nullptr);
  const std::vector<const sReportChart*> all = placedCharts(r);
  ASSERT_EQ(all.size(), 2u);
  std::vector<std::string> titles = {all[0]->getTitle().text(), all[1]->getTitle().text()};
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"A - B1", "AB - 1"}));
  for (const sReportChart* c : all) EXPECT_EQ(bars(c).size(), 1u);
}

TEST_F(SideBySide, TiterBarsOnlyWhereTheAssayHasTiters) {
  ASSERT_TRUE(fx->store(sbsCase("T", "R1", 4, {0.3})));
  ASSERT_TRUE(fx->store(sbsCase("N", "R2", 4, {0.4, 0.6}, "4-2", "PLAIN.usr")));
  sSbsOptions o;
  o.mean = 1;
  cMDIReport* r = run({{"SBS.usr", "T"}, {"PLAIN.usr", "N"}}, o);
  ASSERT_NE(r, nullptr);
  const std::vector<const sReportChart*> all = placedCharts(r);
  ASSERT_EQ(all.size(), 2u);
  for (const sReportChart* c : all) {
    if (c->getTitle().left(5) == "PLAIN") {
      EXPECT_EQ(c->getVAxisTitle(), kvText("str_rdgmdi_amean") + " Raw OD");
      EXPECT_NEAR(bars(c)[0]->value, 0.5, 1e-6);
    } else {
      EXPECT_EQ(bars(c)[0]->value, 200);
    }
  }
}

TEST_F(SideBySide, BaselineMarksAndLegend) {
  // One invalid titer: bar 0, the mark of class 0. Titer 500 lies within BL1.
  ASSERT_TRUE(fx->store(sbsCase("I", "R1", 4, {0.3, -9999})));
  ASSERT_TRUE(fx->store(sbsCase("W", "R1", 20, {0.6})));
  sSbsOptions o;
  o.baseline = 1;
  o.shot = "report_cs_sidebyside.png";
  cMDIReport* r = run({{"SBS.usr", "I"}, {"SBS.usr", "W"}}, o);
  ASSERT_NE(r, nullptr);
  const sReportChart* c = placedCharts(r)[0];
  const std::vector<const sChartObject*> b = bars(c);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0]->value, 0);
  EXPECT_EQ(b[0]->mark, kvBaselineMark(kvBaselineColor(KV_BASELINE_MARKS, false, 0)));
  EXPECT_EQ(b[1]->value, 500);
  EXPECT_EQ(b[1]->mark, kvBaselineMark(kvBaselineColor(KV_BASELINE_MARKS, false, 1)));
  const std::vector<std::string> entries = legend(c);
  ASSERT_EQ(entries.size(), 5u);
  std::vector<std::string> expected;
  for (const FXString& e : kvBaselineLegend(KV_BASELINE_MARKS, false)) expected.push_back(e.text());
  expected.push_back("I (4-2) ");
  expected.push_back("W (4-2) ");
  EXPECT_EQ(entries, expected);
  // The chart's legend rule gives each case entry its own bar's colour: the
  // item of its index less the entries with a colour before it.
  for (int e = 3; e < 5; e++) EXPECT_NE(b[e - 3]->color, 0u);
  EXPECT_NE(b[0]->color, b[1]->color);
  const std::vector<std::string> texts = labelTexts(r);
  EXPECT_GE(indexOf(texts, (kvText("str_bslmdi_vactitle") + ": BL1").text()), 0);
  EXPECT_GE(indexOf(texts, (kvText("str_report_details") + " - BL1").text()), 0);
  EXPECT_TRUE(shoot(r, "report_cs_sidebyside.png"));

  // Calculation A bars with the baseline: its title and legend, no marks.
  o.bars = 2;
  r = run({{"SBS.usr", "I"}, {"SBS.usr", "W"}}, o);
  ASSERT_NE(r, nullptr);
  c = placedCharts(r)[0];
  for (const sChartObject* x : bars(c)) EXPECT_EQ(x->mark, "");
  EXPECT_EQ(legend(c).size(), 5u);
  EXPECT_GE(indexOf(labelTexts(r), (kvText("str_bslmdi_vactitle") + ": BL1").text()), 0);
}

TEST_F(SideBySide, SectionsAndColumnsSwitchedOff) {
  ASSERT_TRUE(fx->store(sbsCase("S", "R1", 4, {0.3})));
  ASSERT_TRUE(fx->store(sbsCase("U", "R2", 4, {0.5}, "4-2", "PLAIN.usr")));
  // Every column off: no table placed, the counts still shown.
  sSbsOptions o;
  o.columns = false;
  cMDIReport* r = run({{"SBS.usr", "S"}}, o);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(placedTables(r).empty());
  std::vector<std::string> texts = labelTexts(r);
  EXPECT_GE(indexOf(texts, kvText("str_report_caseResults").text()), 0);
  EXPECT_LT(indexOf(texts, kvText("str_report_caseStats").text()), 0);

  // Both sections off: each group its title, list and chart on a page of its own.
  o = sSbsOptions();
  o.stats = o.info = false;
  r = run({{"SBS.usr", "S"}, {"PLAIN.usr", "U"}}, o);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->pageCount, 3) << "two groups (readings in assay id order), then the comments";
  texts = labelTexts(r);
  EXPECT_LT(indexOf(texts, kvText("str_report_details").text()), 0);
  for (auto& l : labels(r)) {
    if (l.second == (kvText("str_report_cmcasess") + " SBS.usr - Flock1").text()) {
      EXPECT_EQ(l.first, 1);
    }
    if (l.second == (kvText("str_report_cmcasess") + " PLAIN.usr - Flock1").text()) {
      EXPECT_EQ(l.first, 0);
    }
  }
}

// The list of cases is broken into lines by the widths of the ids as they
// are drawn: ids of an older file's 8-bit bytes, measured by the toolkit as
// far as their first such byte, or with separate accents, made lines the
// page then broke again; ids of 5 Latin and 15 Chinese letters, measured as
// the screen font's missing glyph, printed past the sheet's right edge.
TEST_F(SideBySide, TheCaseListBreaksWhereTheMeasuredWidthsSay) {
  kvTempDir tmp;
  const struct {
    const char* name;
    const char* id;    // with the case's number
    const char* last;  // the last as shown
  } forms[] = {
      {"plain", "Case-with-a-long-id-%02d", "Case-with-a-long-id-39"},
      {"8-bit bytes", "M\xFCller-north-barn-%02d", "M\xC3\xBCller-north-barn-39"},
      {"separate accents", "Mu\xCC\x88ller-south-barn-%02d", "M\xC3\xBCller-south-barn-39"},
      {"letters no font has",
       "N%02d\u4E2D\u6587\u5B57\u4F8B\u6E2C\u8A66\u8CC7\u6599\u5831\u544A\u7D50\u679C\u4E2D\u6587\u5B57",
       "N39\u4E2D\u6587\u5B57\u4F8B\u6E2C\u8A66\u8CC7\u6599\u5831\u544A\u7D50\u679C\u4E2D\u6587\u5B57"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    std::vector<sStoredCase> cases;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 40; i++) {
      cases.push_back(sbsCase(FXStringFormat(f.id, i).text(), FXStringFormat("R%s%d", f.name, i / 8).text(),
                              4 + (i % 8) * 10, {0.3}));
      rows.push_back({"SBS.usr", cases.back().id});
    }
    ASSERT_TRUE(fx->storeAll(cases));
    sSbsOptions o;
    o.stats = o.info = false;
    cMDIReport* r = run(rows, o);
    ASSERT_NE(r, nullptr);
    std::string text;
    for (const std::string& t : labelTexts(r))
      if (t.rfind("(1) ", 0) == 0) text = t;
    ASSERT_FALSE(text.empty());
    expectListBreaks(r, text, ",  ");
    EXPECT_EQ(text.substr(text.size() - strlen(f.last)), f.last);
    // On paper every line of the list stays on the sheet.
    const std::string ps = tmp.file("list.ps");
    FXPrinter job = kvPostScriptJob(ps, r->pageCount);
    ASSERT_TRUE(r->print(job));
    const sPrintedFrame frame;
    int outside = 0;
    for (const kvPrintedPage& page : kvGsPages(ps, tmp.path()))
      for (int y = 0; y < page.h; y++)
        for (int x = (int)frame.right() + 2; x < page.w; x++) {
          const FXColor c = page.at(x, y);
          outside += FXREDVAL(c) < 245 || FXGREENVAL(c) < 245 || FXBLUEVAL(c) < 245;
        }
    EXPECT_EQ(outside, 0) << "ink right of the sheet's frame";
    delete r;
    ASSERT_TRUE(fx->db->exec("DELETE FROM t_gncases;"));
  }
}

// Pixels of a chart's bars: coloured, neither grey (canvas, grid, texts)
// nor the red of a page's header.
bool barInk(FXColor c) {
  const int r = FXREDVAL(c), g = FXGREENVAL(c), b = FXBLUEVAL(c);
  const bool grey = std::abs(r - g) < 12 && std::abs(g - b) < 12 && std::abs(r - b) < 12;
  return !grey && !(g < 30 && b < 30);
}

// One assay's cases side by side: from some 150 cases the chart was a white
// box on the screen and on paper, its legend (an entry a case) leaving the
// bars no height. Every case gets its bar, on the screen and printed, and
// the legend says how many entries it leaves out.
TEST_F(SideBySide, TheChartOfManyCasesShowsItsBars) {
  kvTempDir tmp;
  for (int count : {150, 1000}) {
    SCOPED_TRACE(count);
    std::vector<sStoredCase> cases;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < count; i++) {
      cases.push_back(sbsCase(FXStringFormat("M%d-%04d", count, i + 1).text(),
                              FXStringFormat("R%d-%d", count, i / 8).text(), 4 + (i % 8) * 10, {0.2 + (i % 9) * 0.1}));
      rows.push_back({"SBS.usr", cases.back().id});
    }
    ASSERT_TRUE(fx->storeAll(cases));
    sSbsOptions o;
    o.stats = o.info = false;
    cMDIReport* r = run(rows, o);
    ASSERT_NE(r, nullptr);
    const std::vector<const sReportChart*> charts = placedCharts(r);
    ASSERT_EQ(charts.size(), 1u);
    ASSERT_EQ(bars(charts[0]).size(), static_cast<size_t>(count));
    ASSERT_EQ(legend(charts[0]).size(), static_cast<size_t>(count));

    // On the screen: the page of the chart, scrolled to it.
    cVChart* chart = shownChart(r, charts[0]);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(shoot(r, FXStringFormat("report_cs_%d_cases.png", count).text()));
    const cChartLayout& lay = chart->layout();
    ASSERT_GT(lay.plotHeight, chart->getHeight() / 3) << "the legend took the bars' height";
    const std::vector<FXColor> pixels = kvWindowPixels(chart);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(chart->getWidth() * chart->getHeight()));
    int ink = 0;
    for (int y = lay.plotTop; y < lay.plotTop + lay.plotHeight; y++)
      for (int x = lay.plotLeft; x < lay.plotLeft + lay.plotWidth; x++)
        ink += barInk(pixels[y * chart->getWidth() + x]);
    EXPECT_GT(ink, lay.plotWidth * lay.plotHeight / 4) << "no bars on the screen";

    // On paper: the bars, the chart's title and the count of entries left out.
    const std::string ps = tmp.file(FXStringFormat("sbs-%d.ps", count).text());
    FXPrinter job = kvPostScriptJob(ps, r->pageCount);
    ASSERT_TRUE(r->print(job));
    const std::vector<kvPrintedPage> pages = kvGsPages(ps, tmp.path());
    ASSERT_EQ(pages.size(), static_cast<size_t>(r->pageCount));
    int printed = 0, chartPage = 0, most = 0;
    for (size_t n = 0; n < pages.size(); n++) {
      int ink = 0;
      for (int y = 0; y < pages[n].h; y++)
        for (int x = 0; x < pages[n].w; x++) ink += barInk(pages[n].at(x, y));
      printed += ink;
      if (ink > most) {
        most = ink;
        chartPage = static_cast<int>(n) + 1;
      }
    }
    // The chart prints some 500 x 110 points of bars.
    EXPECT_GT(printed, 10000) << "no bars on paper";
    const std::string words = kvGsText(ps);
    EXPECT_NE(words.find("SBS.usr - Side by side"), std::string::npos);
    EXPECT_NE(words.find(kvText("str_chart_legendcut").text() + std::string(" ") + std::to_string(lay.legendLeftOut)),
              std::string::npos);
    // The printed page of the chart, for people to look at.
    auto args = kvGs("png16m");
    const std::string page = "-dFirstPage=" + std::to_string(chartPage),
                      last = "-dLastPage=" + std::to_string(chartPage);
    args.insert(
        args.end(),
        {"-r100", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", page, last,
         "-sOutputFile=" + kvPicturePath(FXStringFormat("screenshots/report_cs_%d_cases_printed.png", count).text()),
         ps});
    EXPECT_EQ(kvRunProgram(args), 0);
    delete r;
  }
}

// A case id of 250 characters in the chart's legend printed off both edges
// of the sheet and showed its middle on the screen, without its colour
// square: it is cut to the plot, its beginning beside its square, on both;
// so too an id of letters no font has, which printed its square off the
// sheet.
TEST_F(SideBySide, ALongCaseIdInTheLegendShowsItsBeginningBesideItsSquare) {
  std::string latin, lacked = "North001 ";
  for (int i = 1; latin.size() < 250; i++) latin += FXStringFormat("North%03d barn ", i).text();
  latin.resize(250);
  for (int i = 0; i < 241; i++) {
    const FXwchar c = 0x4E2D + i % 40;
    lacked += FXString(&c, 1).text();
  }
  // The entry of `id` in the legend of the report over it and K2: on the
  // screen and on paper its square in the plot, beside it the id's
  // beginning, cut to the plot.
  auto legendEntry = [&](const std::string& id, const std::string& suffix) {
    cMDIReport* r = run({{"SBS.usr", id}, {"SBS.usr", "K2"}}, sSbsOptions());
    ASSERT_NE(r, nullptr);
    const std::vector<const sReportChart*> charts = placedCharts(r);
    ASSERT_EQ(charts.size(), 1u);
    cVChart* chart = shownChart(r, charts[0]);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(shoot(r, "report_cs_long_id" + suffix + ".png"));

    // The entry of the long id: its row of the legend, from the chart's top.
    const cChartLayout& lay = chart->layout();
    const int L = lay.legendLine;
    int entry = -1, rowOf = 0;
    for (size_t i = 0; i < lay.legendTexts.size(); i++)
      if (std::string(lay.legendTexts[i].text()).compare(0, 20, id, 0, 20) == 0) entry = static_cast<int>(i);
    ASSERT_GE(entry, 0) << "the id's beginning is not in the legend";
    // In the chart's legend font.
    const std::shared_ptr<FXFont> legendFont = kvSharedFont(chart->getApp(), "helvetica", 7, FXFont::Bold);
    legendFont->create();
    const FXString shown = lay.legendTexts[entry];
    EXPECT_LE(kvDraw::screenMeasure(legendFont.get())(shown.text(), shown.length()) + L + 9, lay.plotWidth)
        << shown.text();
    EXPECT_EQ(shown.right(3), "...") << shown.text();
    for (int seen = 0; seen + lay.rows[rowOf].count <= entry; rowOf++) seen += lay.rows[rowOf].count;
    const int rowY = lay.plotTop + lay.plotHeight + 2 * L + lay.hTitleHeight + rowOf * static_cast<int>(L * 1.4) + 24;

    // On the screen: the square in the bar's colour inside the chart, the
    // text's ink right of it, inside the plot's width.
    const std::vector<FXColor> pixels = kvWindowPixels(chart);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(chart->getWidth() * chart->getHeight()));
    int square = 0, squareLeft = chart->getWidth(), textRight = -1;
    for (int y = rowY - L; y <= rowY; y++)
      for (int x = 0; x < chart->getWidth(); x++) {
        const FXColor c = pixels[y * chart->getWidth() + x];
        if (barInk(c)) {
          square++;
          squareLeft = FXMIN(squareLeft, x);
        } else if (FXREDVAL(c) < 100 && FXGREENVAL(c) < 100 && FXBLUEVAL(c) < 100) {
          textRight = FXMAX(textRight, x);
        }
      }
    EXPECT_GT(square, L * L / 3) << "no colour square on the screen";
    EXPECT_GE(squareLeft, lay.plotLeft - 1) << "the square stands left of the plot";
    EXPECT_LE(textRight, lay.plotLeft + lay.plotWidth) << "the text runs past the plot";

    // On paper: the page printed as it stands, the chart where the page
    // holds it. The row's first word is the id's, right of the square; no
    // word of it leaves the sheet's frame.
    const double ux = 595.27559 / 770, uy = 841.88976 / 1050;
    auto px = [ux](double x) { return (x + 49) * ux; };
    auto py = [uy](double y) { return 80 + (y - 75) * uy; };
    FXint fx0 = 0, fy0 = 0;
    chart->translateCoordinatesTo(fx0, fy0, r->page(r->getCurrentPage())->pageFrame, 0, 0);
    kvTempDir tmp;
    const std::string ps = tmp.file("long-id.ps"), pdf = tmp.file("long-id.pdf");
    FXPrinter job = kvPostScriptJob(ps, r->pageCount);
    job.flags |= PRINT_PAGES_RANGE;
    job.frompage = job.topage = r->getCurrentPage() + 1;
    ASSERT_TRUE(r->print(job));
    const std::vector<kvPrintedPage> pages = kvGsPages(ps, tmp.path());
    ASSERT_EQ(pages.size(), 1u);
    auto args = kvGs("png16m");
    args.insert(args.end(),
                {"-r100", "-sPAPERSIZE=a4", "-dFIXEDMEDIA",
                 "-sOutputFile=" + kvPicturePath("screenshots/report_cs_long_id" + suffix + "_printed.png"), ps});
    EXPECT_EQ(kvRunProgram(args), 0);
    const double top = py(fy0 + rowY - L) - 1, bottom = py(fy0 + rowY) + 1;
    int printedSquare = 0, printedLeft = pages[0].w;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); y++)
      for (int x = 0; x < pages[0].w; x++)
        if (barInk(pages[0].at(x, y))) {
          printedSquare++;
          printedLeft = FXMIN(printedLeft, x);
        }
    EXPECT_GT(printedSquare, 10) << "no colour square on paper";
    EXPECT_GE(printedLeft, px(fx0 + lay.plotLeft) - 2) << "the square prints left of the plot";
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    std::vector<kvPrintedWord> line;
    for (const kvPrintedWord& w : kvPdfWords(pdf))
      if (w.yMax > top && w.yMin < bottom) line.push_back(w);
    ASSERT_FALSE(line.empty()) << "the legend's row is not printed";
    std::sort(line.begin(), line.end(), [](const kvPrintedWord& a, const kvPrintedWord& b) { return a.xMin < b.xMin; });
    EXPECT_EQ(line[0].text, "North001") << "the id's beginning is not printed first";
    EXPECT_GT(line[0].xMin, printedLeft) << "the square is not before the id";
    for (const kvPrintedWord& w : line) {
      EXPECT_GE(w.xMin, px(fx0 + lay.plotLeft) - 2) << w.text << " left of the plot";
      EXPECT_LE(w.xMax, px(fx0 + lay.plotLeft + lay.plotWidth) + 2) << w.text << " right of the plot";
    }
  };
  ASSERT_TRUE(fx->store(sbsCase("K2", "R1", 20, {0.6})));
  for (const std::string& id : {latin, lacked}) {
    SCOPED_TRACE(id.substr(0, 12));
    ASSERT_TRUE(fx->store(sbsCase(id, "R1", 4, {0.5})));
    legendEntry(id, id == latin ? "" : "_no_font");
    ASSERT_TRUE(fx->db->exec("DELETE FROM t_gncases WHERE id <> 'K2';"));
  }
}

TEST_F(SideBySide, ConnectedToTheCaseBrowser) {
  kvConnectReports();
  EXPECT_EQ(kvWiring.receivers[KV_REPORT_CASE_SBS], &cCaseSbsReport::openCases);
}

}  // namespace
