/*
 * Tests the case-compare report's dialog and its runs through the GUI. Each dialog test opens
 * cDLGReportCC with flags for what the chosen cases offer. It then checks which controls exist,
 * which start checked, and how enabling follows other controls. Each run test stores CALB cases in
 * the fixture and queues a handler that lets a callback set controls when the dialog appears. It
 * then starts the report through its wiring receiver and inspects the pages: rows of charts, bar
 * labels, legend entries, colours and marks, label texts and the comments box's page. Bars and
 * legend entries are read by the keys "0" to "n-1", so their order is the order of those keys.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cBaselineManager.h"
#include "cCaseCompareReport.h"
#include "cDLGReportCC.h"
#include "cText.h"
#include "cVChart.h"
#include "kvConnectReports.h"
#include "kvReportBaseline.h"
#include "kvReportChart.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// Fixture that opens the case-compare dialog with flags saying what the chosen cases can use.
class CaseCompareDialog : public ReportDialogTest<cDLGReportCC> {
protected:
  // Passes the five flags to openDialog in the same order: titers, calc B, bins, neither, without
  // groups.
  cDLGReportCC* open(bool titers, bool calcB, bool bins, bool neither, bool withoutGroups) {
    return openDialog(titers, calcB, bins, neither, withoutGroups);
  }
};

TEST_F(CaseCompareDialog, OffersOnlyWhatTheCasesCanUse) {
  // Only "neither" is set, so the titer, bin and titer-sample radios are not built, and the
  // per-sample calc A radio is chosen as chart 3.
  cDLGReportCC* d = open(false, false, false, true, false);
  EXPECT_EQ(d->getTitle(), kvText("str_report_cc") + "...");
  EXPECT_EQ(d->titerRadio, nullptr);
  EXPECT_EQ(d->binRadio, nullptr);
  EXPECT_EQ(d->titerSampleRadio, nullptr);
  ASSERT_NE(d->calcARadio, nullptr);
  EXPECT_TRUE(d->calcARadio->getCheck());
  EXPECT_EQ(d->chartChoice, 3);
  // Each of these three checks must be absent when the cases have neither titers nor calc B.
  for (FXCheckButton* c : {d->calcBCheck, d->titerCheck, d->log2Check}) EXPECT_EQ(c, nullptr);
  EXPECT_FALSE(d->baseline.exists());
  EXPECT_FALSE(enabled(d->singleCheck)) << "a per-sample chart cannot be clustered";
  EXPECT_FALSE(d->singleCheck->getCheck());

  // With titers, calc B and bins all offered, the titer-group chart (choice 1) is the default and
  // the mean is on.
  d = open(true, true, true, false, false);
  EXPECT_EQ(d->chartChoice, 1) << "titers: titer groups first";
  EXPECT_TRUE(d->titerRadio->getCheck());
  EXPECT_TRUE(d->calcACheck->getCheck());
  EXPECT_TRUE(d->calcBCheck->getCheck());
  EXPECT_FALSE(d->euCheck->getCheck());
  EXPECT_TRUE(d->titerCheck->getCheck());
  EXPECT_FALSE(d->log2Check->getCheck());
  EXPECT_TRUE(d->meanCheck->getCheck());
  EXPECT_TRUE(enabled(d->singleCheck));
  EXPECT_TRUE(enabled(d->baseline.list));
  EXPECT_FALSE(enabled(d->baseline.meanOnlyCheck)) << "usable only once a baseline is picked";
  // Picking the item at index 1 needs an event pump before the mean-only check becomes enabled.
  d->baseline.list->setCurrentItem(1);
  kvPump();
  EXPECT_TRUE(enabled(d->baseline.meanOnlyCheck));
  // Switching to bins (choice 2) disables the baseline list but keeps its selection, so switching
  // back restores it.
  kvPressRelease(d->binRadio);
  kvPump();
  EXPECT_EQ(d->chartChoice, 2);
  EXPECT_FALSE(enabled(d->baseline.list));
  EXPECT_TRUE(d->baseline.chosen()) << "the list keeps its choice";
  kvPressRelease(d->titerRadio);
  // Five rounds of a wait whose condition never holds, each followed by a pump and a repaint, let
  // the dialog draw fully before the screenshot.
  for (int i = 0; i < 5; i++) {
    kvWaitFor([] { return false; }, 100);
    kvPump();
    oApplicationManager->repaint();
  }
  EXPECT_TRUE(kvScreenGrab(d, "screenshots/report_cc_dialog.png"));
}

TEST_F(CaseCompareDialog, TheSingleChartIsRefusedOrKept) {
  // Titers without group limits cannot be clustered: refused at once.
  cDLGReportCC* d = open(true, false, false, false, true);
  // The OK answer is queued before the press, because the press itself shows the error box.
  kvMessage::answers = {MBOX_CLICKED_OK};
  kvPressRelease(d->singleCheck);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, kvText("str_report_ccalliosp"));
  EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_error"));
  EXPECT_FALSE(d->singleCheck->getCheck());

  kvMessage::shown.clear();
  // Titers with group limits plus bins: the single clustered chart is accepted without a message.
  d = open(true, false, true, false, false);
  kvPressRelease(d->singleCheck);
  kvPump();
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_TRUE(d->singleCheck->getCheck()) << "groups and bins can be clustered";
  // Unticking the chart section disables the single-chart check and the titer radio but leaves the
  // check as it was.
  tick(d->chartCheck, false);
  EXPECT_FALSE(enabled(d->singleCheck));
  EXPECT_TRUE(d->singleCheck->getCheck()) << "disabled, still checked";
  EXPECT_FALSE(enabled(d->titerRadio));
  tick(d->chartCheck, true);
  // Choosing titer per sample both disables and clears the single-chart check; bins enables it
  // again.
  kvPressRelease(d->titerSampleRadio);
  kvPump();
  EXPECT_FALSE(enabled(d->singleCheck));
  EXPECT_FALSE(d->singleCheck->getCheck()) << "titer per sample clears it";
  kvPressRelease(d->binRadio);
  kvPump();
  EXPECT_TRUE(enabled(d->singleCheck));

  // Without the statistics section its value checks are disabled, yet OK stays enabled while info
  // or charts remain.
  tick(d->statsCheck, false);
  for (FXCheckButton* c : {d->calcACheck, d->euCheck, d->titerCheck, d->log2Check}) EXPECT_FALSE(enabled(c));
  EXPECT_TRUE(enabled(d->okButton));
  // OK is disabled only once info, chart and statistics are all unticked; any one of them enables
  // it again.
  tick(d->infoCheck, false);
  tick(d->chartCheck, false);
  EXPECT_FALSE(enabled(d->okButton)) << "no section left";
  tick(d->infoCheck, true);
  EXPECT_TRUE(enabled(d->okButton));
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Fixture that runs the report held in oCaseCompareReport over stored cases.
class CaseCompare : public ReportRunTest<cCaseCompareReport> {
protected:
  CaseCompare() : ReportRunTest(oCaseCompareReport) {}
  // Cases of CALB (titer groups 500 and 1000, no bins), four samples each.
  void store(const std::vector<std::string>& ids, const std::string& reading, int firstCell = 4) {
    // Each case starts 8 cells after the previous one, so firstCell 4 gives cells 4, 12 and 20 for
    // three ids.
    int cell = firstCell;
    for (const std::string& id : ids) {
      sStoredCase c{id, reading, "CALB.usr"};
      c.startCell = cell;
      cell += 8;
      c.count = 4;
      c.samples = {0.2, 0.5, 0.9, 1.3};
      ASSERT_TRUE(fx->store(c));
    }
  }
  // Queues a handler for the dialog under ID_APPLY that checks it is a cDLGReportCC and lets
  // choose set its controls. It then starts the report through the KV_REPORT_CASE_COMPARE receiver
  // over the given (file, case) rows.
  cMDIReport* run(const Pairs& rows, std::function<void(cDLGReportCC*)> choose = nullptr) {
    answer->push(cDLGReportCC::ID_APPLY, [choose](FXTopWindow* w) {
      cDLGReportCC* d = dynamic_cast<cDLGReportCC*>(w);
      ASSERT_NE(d, nullptr);
      if (choose) choose(d);
    });
    kvConnectReports();
    return runOver(rows, [this] {
      kvWiring.receivers[KV_REPORT_CASE_COMPARE](main->getMdiClient(), main->getMdiMenu(), *list);
    });
  }
  // Per row of charts on the pages: how many charts stand in it.
  static std::vector<int> chartRows(cMDIReport* r) {
    // A chart placed directly on a page is a row of one. A horizontal frame counts the cVChart
    // children inside it, and frames without any add nothing. Three cases give {2, 1}.
    std::vector<int> out;
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p))) {
        if (dynamic_cast<cVChart*>(w)) out.push_back(1);
        int n = 0;
        if (dynamic_cast<FXHorizontalFrame*>(w))
          for (FXWindow* c : childrenOf(w))
            if (dynamic_cast<cVChart*>(c)) n++;
        if (n) out.push_back(n);
      }
    return out;
  }
  // Bar labels in key order "0", "1", ... up to the dataset's count.
  static std::vector<std::string> labels(const cChartContent* chart) {
    std::vector<std::string> out;
    for (int i = 0; i < chart->dataSet()->no(); i++)
      out.push_back(static_cast<sChartObject*>(chart->dataSet()->find(FXStringVal(i).text()))->label.text());
    return out;
  }
  // Legend strings in key order, read the same way as the bar labels.
  static std::vector<std::string> legend(const cChartContent* chart) {
    std::vector<std::string> out;
    for (int i = 0; i < chart->legendStrings()->no(); i++) out.push_back(chart->legendStrings()->find(FXStringVal(i).text()));
    return out;
  }
  // The texts of the labels of every page, in order.
  static std::vector<std::string> texts(cMDIReport* r) {
    // Only labels that are direct children of a page's contents are collected.
    std::vector<std::string> out;
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p)))
        if (FXLabel* l = dynamic_cast<FXLabel*>(w)) out.push_back(l->getText().text());
    return out;
  }
  // The page of the comments box.
  static int commentsPage(cMDIReport* r) {
    // Returns -1 when the comments box is not a direct child of any page.
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p)))
        if (w == static_cast<FXWindow*>(r->comments)) return p;
    return -1;
  }
};

TEST_F(CaseCompare, OneCaseAloneThenThreeInRowsOfTwo) {
  store({"C1", "C2", "C3"}, "R1");
  cMDIReport* r = run({{"CALB.usr", "C1"}});
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getTitle(), kvText("str_report_cc"));
  EXPECT_EQ(chartRows(r), (std::vector<int>{1}));
  std::vector<const sReportChart*> placed = placedCharts(r);
  ASSERT_EQ(placed.size(), 1u);
  ASSERT_NE(placed[0]->widget, nullptr) << "on the page shown";
  // A lone case's chart takes half the page width.
  EXPECT_EQ(placed[0]->widget->getWidth(), r->pageWidth / 2) << "half the page";
  // The limits 500 and 1000 give three groups, the last one open above 1000.
  EXPECT_EQ(labels(placed[0]), (std::vector<std::string>{"0", "1", "2+"})) << "group limits 500, 1000";
  EXPECT_EQ(commentsPage(r), 1) << "one case: a blank line after the details, no new page";
  std::vector<std::string> words = texts(r);
  // Every section heading must appear among the page labels.
  for (const char* key : {"str_report_graphs", "str_report_details", "str_report_caseInfo", "str_report_popInfo",
                          "str_report_kitInfo", "str_report_caseStats", "str_report_caseResults"})
    EXPECT_NE(std::find(words.begin(), words.end(), std::string(kvText(key).text())), words.end()) << key;

  r = run({{"CALB.usr", "C1"}, {"CALB.usr", "C2"}, {"CALB.usr", "C3"}});
  ASSERT_NE(r, nullptr);
  // Three cases fill a row of two, then a row of one.
  EXPECT_EQ(chartRows(r), (std::vector<int>{2, 1}));
  EXPECT_EQ(commentsPage(r), r->pageCount - 1);
  EXPECT_GT(commentsPage(r), 1) << "a new page after the details of several cases";
  EXPECT_TRUE(shoot(r, "report_cc_cases.png"));

  // Per-sample values count from 1.
  r = run({{"CALB.usr", "C1"}}, [](cDLGReportCC* d) { kvPressRelease(d->calcARadio); });
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(placedCharts(r).size(), 1u);
  EXPECT_EQ(labels(placedCharts(r)[0]), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(CaseCompare, AnInvalidLastTiterCountsInNoGroupAndLog2StandsAlone) {
  sStoredCase c{"C1", "R1", "CALB.usr"};
  c.count = 3;
  // The infinite reading makes three samples but only two titers.
  c.samples = {0.5, 0.9, INFINITY};  // the last gives no valid ratio, so no titer
  ASSERT_TRUE(fx->store(c));
  cMDIReport* r = run({{"CALB.usr", "C1"}}, [](cDLGReportCC* d) {
    d->titerCheck->setCheck(FALSE);
    d->log2Check->setCheck(TRUE);
  });
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(placedCharts(r).size(), 1u);
  const sReportChart* chart = placedCharts(r)[0];
  ASSERT_EQ(chart->dataSet()->no(), 3);
  double counted = 0;
  // Summing the three group bars counts the samples placed in a group: 2 of 3.
  for (int i = 0; i < 3; i++) counted += static_cast<sChartObject*>(chart->dataSet()->find(FXStringVal(i).text()))->value;
  EXPECT_EQ(counted, 2) << "the invalid titer is in no group";

  bool found = false;
  // The statistics table is found by the header in its first cell. Log2 is listed without the
  // titer column because titers were turned off.
  for (const sPlacedTable& t : placedTables(r))
    if (t.rows[0][0] == kvText("str_report_statvars").text()) {
      found = true;
      EXPECT_EQ(t.rows[0], (std::vector<std::string>{kvText("str_report_statvars").text(), "Corrected S/P", "Raw OD",
                                                     kvText("str_rdgmdi_log2").text()}));
    }
  EXPECT_TRUE(found) << "no statistics table";
}

TEST_F(CaseCompare, OneClusteredChartPerAssayWithTheBaselineAsMarks) {
  store({"A1", "A2"}, "R1");
  // Reading R2 starts at cell 30, clear of the R1 cases at 4 and 12.
  store({"B1"}, "R2", 30);
  const Pairs three = {{"CALB.usr", "A1"}, {"CALB.usr", "A2"}, {"CALB.usr", "B1"}};
  auto clustered = [](cDLGReportCC* d) {
    kvPressRelease(d->singleCheck);
    d->baseline.list->setCurrentItem(1);
  };
  cMDIReport* r = run(three, clustered);
  ASSERT_NE(r, nullptr);
  std::vector<const sReportChart*> placed = placedCharts(r);
  ASSERT_EQ(placed.size(), 1u) << "two readings of one assay, one chart";
  const sReportChart* chart = placed[0];
  EXPECT_EQ(chart->getClusterCount(), 3);
  EXPECT_EQ(chart->height, 350);
  // Nine bars: three cases times three titer groups, one cluster per case.
  ASSERT_EQ(chart->dataSet()->no(), 9);
  std::vector<std::string> entries = legend(chart);
  std::vector<std::string> expected;
  for (const FXString& e : kvBaselineLegend(KV_BASELINE_MARKS, false)) expected.push_back(e.text());
  expected.insert(expected.end(), {"A1", "A2", "B1"});
  EXPECT_EQ(entries, expected) << "the case ids after the baseline entries";
  // Every bar of a case in its colour; the group bars marked by the class of their limit.
  std::vector<FXColor> colors;
  const int classes[3] = {1, 2, 2};  // 500 within 200..800, 1000 above, the open group as 999999
  // Bars run case by case and i % 3 is the group. The first bar of each case records its colour,
  // and the next two must share it.
  for (int i = 0; i < 9; i++) {
    sChartObject* o = static_cast<sChartObject*>(chart->dataSet()->find(FXStringVal(i).text()));
    if (i % 3 == 0) colors.push_back(o->color);
    EXPECT_EQ(o->color, colors.back()) << i;
    EXPECT_EQ(o->mark, kvBaselineMark(kvBaselineColor(KV_BASELINE_MARKS, false, classes[i % 3]))) << i;
  }
  // Each channel of a case colour lies between 50 and 180.
  for (FXColor c : colors)
    for (int v : {FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c)}) {
      EXPECT_GE(v, 50);
      EXPECT_LE(v, 180);
    }
  EXPECT_NE(colors[0], colors[1]);
  EXPECT_TRUE(shoot(r, "report_cc_clustered.png"));

  // The same colours on every run.
  r = run(three, clustered);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(placedCharts(r).size(), 1u);
  // Bars 0, 3 and 6 are the first bar of each case, compared with the colours of the earlier run.
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(static_cast<sChartObject*>(placedCharts(r)[0]->dataSet()->find(FXStringVal(i * 3).text()))->color,
              colors[i]);

  // The mean only: two classes, two legend entries.
  r = run(three, [](cDLGReportCC* d) {
    kvPressRelease(d->singleCheck);
    d->baseline.list->setCurrentItem(1);
    d->baseline.meanOnlyCheck->setCheck(TRUE);
  });
  ASSERT_NE(r, nullptr);
  // Five entries: two baseline entries and the three case ids.
  EXPECT_EQ(legend(placedCharts(r)[0]).size(), 5u);
}

// A case id's line break started the colour of its legend entry, and its
// TAB showed as a box: each entry is the id on one line.
TEST_F(CaseCompare, CaseIdsWithLineBreaksOrTabsAreOneLegendLineEach) {
  store({"A\n1", "A\t2"}, "R1");
  cMDIReport* r = run({{"CALB.usr", "A\n1"}, {"CALB.usr", "A\t2"}}, [](cDLGReportCC* d) { kvPressRelease(d->singleCheck); });
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(placedCharts(r).size(), 1u);
  // The line break and the TAB each become one space in the legend.
  EXPECT_EQ(legend(placedCharts(r)[0]), (std::vector<std::string>{"A 1", "A 2"}));
}

TEST_F(CaseCompare, DetailsPerAssayWithoutChartsAndTheFallbackToGroups) {
  store({"A1", "A2"}, "R1");
  const Pairs two = {{"CALB.usr", "A1"}, {"CALB.usr", "A2"}};
  cMDIReport* r = run(two, [](cDLGReportCC* d) {
    kvPressRelease(d->singleCheck);
    d->chartCheck->setCheck(FALSE);
  });
  ASSERT_NE(r, nullptr);
  // The report records the single-chart choice even though charts are off.
  EXPECT_TRUE(oCaseCompareReport->singleChart);
  EXPECT_FALSE(oCaseCompareReport->showChart);
  EXPECT_TRUE(r->charts.empty()) << "no chart placed";
  EXPECT_EQ(kvFindChild<cVChart>(r), nullptr) << "every chart built was destroyed";
  std::vector<std::string> words = texts(r);
  // The kit is listed once for the one assay, while case info appears once per case.
  EXPECT_EQ(std::count(words.begin(), words.end(), std::string(kvText("str_report_kitInfo").text())), 1)
      << "the kit once for the assay";
  EXPECT_EQ(std::count(words.begin(), words.end(), std::string(kvText("str_report_caseInfo").text())), 2);

  // Bins chosen, but the assay has none: its clustered chart shows its titer groups.
  r = run(two, [](cDLGReportCC* d) {
    kvPressRelease(d->singleCheck);
    // Setting chartChoice directly asks for bins without the radio. CALB has no bins, so the
    // report falls back to titer groups (kind 1), giving two clusters of three groups.
    d->chartChoice = 2;
  });
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(oCaseCompareReport->chartKind, 1);
  ASSERT_EQ(placedCharts(r).size(), 1u);
  EXPECT_EQ(labels(placedCharts(r)[0]), (std::vector<std::string>{"0", "1", "2+", "0", "1", "2+"}));
  EXPECT_EQ(placedCharts(r)[0]->getClusterCount(), 2);
}

}  // namespace
