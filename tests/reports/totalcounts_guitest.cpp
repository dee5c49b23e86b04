/*
 * Runs the total counts report through its options dialog and reads the per-case table and the
 * totals table back from the pages. run queues an auto-answer before opening the report: either
 * Cancel, or Apply with the sort choice written into the dialog. The tests cover cancelled and
 * failed runs that leave no window, a separate report object per run, per-class counts with
 * replicate and paired-well samples, sorting by case id, ids holding a TAB, and long lists that
 * run onto continued pages through the report hook.
 */
#include "cTextField.h"
#include "cTotalCountsReport.h"
#include "kvConnectReports.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

class TotalCounts : public ReportRunTest<cTotalCountsReport> {
protected:
  TotalCounts() : ReportRunTest(oTotalCountsReport) {}
  // Runs the report over the listed cases, all selected; the dialog answered
  // with OK and the sort choice, or cancelled.
  cMDIReport* run(const std::vector<std::pair<std::string, std::string>>& rows, int sortChoice = 1,
                  bool cancel = false) {
    if (cancel)
      answer->push(FXDialogBox::ID_CANCEL);
    else
      answer->push(cDLGReportTC::ID_APPLY, [sortChoice](FXTopWindow* w) {
        // The sort choice is written to the dialog's field directly instead of clicking a control.
        if (cDLGReportTC* d = dynamic_cast<cDLGReportTC*>(w)) d->sortChoice = sortChoice;
        if (sortChoice == 2) {
          kvScreenGrab(w, "screenshots/report_tc_dialog.png");
        }
      });
    return runOver(rows, [this] { cTotalCountsReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list); });
  }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(TotalCounts, ARunShowsItsWindowOrLeavesNone) {
  sStoredCase a{"A", "R1"}, p{"P", "R2"};
  p.templateId = "TP";
  p.alelisa = 2;
  // P carries a template and paired wells; loading it together with A fails with the
  // incompatible-case message.
  ASSERT_TRUE(fx->store(a) && fx->store(p));

  EXPECT_EQ(run({{"AEV.qmv", "A"}}, 1, true), nullptr) << "Cancel leaves no window";
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(answer->titles.size(), 1u);
  // After Cancel, no options dialog stays open.
  EXPECT_EQ(dialogsLeft(), 0) << "the cancelled options stay";

  kvMessage::answers = {MBOX_CLICKED_OK};
  // The load fails before the dialog appears, so the queued Apply stays unused, as the unchanged
  // title count shows.
  EXPECT_EQ(run({{"AEV.qmv", "A"}, {"AEV.qmv", "P"}}), nullptr) << "a failed load leaves no window";
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, kvText("str_reading_incompatcse"));
  EXPECT_EQ(answer->titles.size(), 1u) << "the dialog was shown after a failed load";
  answer->push(FXDialogBox::ID_CANCEL);  // not used: taken back below
  // A fresh auto-answer drops that unused Apply and the Cancel pushed just before, so the runs
  // below start from an empty queue.
  answer.reset(new kvAutoAnswer(oApplicationManager));

  cMDIReport* first = run({{"AEV.qmv", "A"}});
  ASSERT_NE(first, nullptr);
  // Kept to tell the first report object from the next one, since addresses alone cannot.
  const unsigned firstRun = oTotalCountsReport->serial;
  cMDIReport* second = run({{"AEV.qmv", "A"}});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // A report object of its own, told by its serial number: a new one may take
  // the first one's freed address.
  EXPECT_NE(oTotalCountsReport->serial, firstRun) << "the second run reused the first run's report";
  EXPECT_EQ(oTotalCountsReport->window, second);
  EXPECT_EQ(dialogsLeft(), 0) << "the options stay behind the report";
  for (cMDIReport* r : {first, second}) {
    EXPECT_EQ(r->getTitle(), kvText("str_report_tc"));
    // As wide as the document area allows.
    EXPECT_EQ(r->getWidth(), FXMIN(770, main->getMdiClient()->getWidth()));
    EXPECT_EQ(r->getHeight(), FXMIN(520, main->getMdiClient()->getHeight()));
    EXPECT_TRUE(r->shown());
    for (int i = 0; i < r->pageCount; i++) EXPECT_EQ(r->page(i)->titleField->getText(), kvText("str_report_tc"));
  }
  // Two titles, one for each successful run since the reset.
  EXPECT_EQ(answer->titles, (std::vector<std::string>(2, (kvText("str_report_tc") + "...").text())));
}

TEST_F(TotalCounts, CountsAndSortReadBackFromThePages) {
  sStoredCase ten{"Z10", "R1"};
  ten.count = 10;
  ten.replicates = 1;
  // With replicates 1, each pair of ODs averages into one sample: four pairs of 0.9 and six of
  // 0.15 make 10 samples.
  for (int i = 0; i < 20; i++) ten.samples.push_back(i < 8 ? 0.9 : 0.15);  // 4 positive, 6 negative
  sStoredCase nine{"Z9", "R1"};
  nine.startCell = 40;
  nine.count = 3;
  nine.samples = {-999, 0.9, -9999};  // no OD, positive, invalid
  sStoredCase big{"B", "R1"}, small{"a", "R1"};
  big.startCell = 60;
  small.startCell = 70;
  // Shares the id Z9 but belongs to PLAIN.usr.
  sStoredCase mirror{"Z9", "R2", "PLAIN.usr"};  // same id, another assay: after it
  mirror.count = 3;
  mirror.samples = {0.9, 0.6, 0.4};
  sStoredCase pairs{"PP", "R3", "PLAIN.usr"};
  pairs.templateId = "TP";
  pairs.alelisa = 2;
  pairs.count = 2;
  pairs.samples = {0.9, 0.1, 0.4, 0.1};
  for (auto* s : {&ten, &nine, &big, &small, &mirror}) ASSERT_TRUE(fx->store(*s));
  ASSERT_TRUE(fx->store(pairs));

  const std::string pos = kvText("str_pos").text(), bled = "2026-11-30", age = "4-2";
  // Sort choice 2 orders the rows by case id in byte order. Uppercase B and Z come before
  // lowercase a, Z10 comes before Z9, and equal ids follow their assay.
  cMDIReport* r = run({{"AEV.qmv", "Z10"}, {"AEV.qmv", "Z9"}, {"AEV.qmv", "B"}, {"AEV.qmv", "a"},
                       {"PLAIN.usr", "Z9"}},
                      2);
  ASSERT_NE(r, nullptr);
  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].rows[0][4], pos);
  EXPECT_EQ(tables[0].rows, (Rows{tables[0].rows[0],
                                  {"AEV.qmv", "B", bled, age, "1", "0", "0", "0", "1"},
                                  {"AEV.qmv", "Z10", bled, age, "4", "0", "6", "0", "10"},
                                  {"AEV.qmv", "Z9", bled, age, "1", "0", "0", "2", "3"},
                                  {"PLAIN.usr", "Z9", bled, age, "1", "1", "1", "0", "3"},
                                  {"AEV.qmv", "a", bled, age, "1", "0", "0", "0", "1"}}));
  // Totals: 5 cases, 1+4+1+1+1 = 8 positives, and 1+10+3+3+1 = 18 samples in all.
  EXPECT_EQ(tables[1].rows[1], (std::vector<std::string>{"5", "8", "1", "7", "2", "18"}));

  // One case of paired wells: one sample a pair, no sort.
  r = run({{"PLAIN.usr", "PP"}});
  ASSERT_NE(r, nullptr);
  tables = placedTables(r);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].rows.size(), 2u);
  // The two paired samples put 2 in the total column.
  EXPECT_EQ(tables[0].rows[1][8], "2");
  EXPECT_EQ(tables[1].rows[1][0], "1");
}

// A case id stored with a TAB, its rows cut into cells at the TABs: the
// rest of the row moved one column on. It stays in its column, as a blank.
TEST_F(TotalCounts, ACaseIdWithATabStaysInItsColumn) {
  sStoredCase tab{"Z\t9", "R1"}, blank{"Z 9", "R2"};
  // Its own bleed date shows that the row read back comes from the TAB case and not from the one
  // stored as "Z 9".
  tab.bleedDate = "2026-11-29";
  ASSERT_TRUE(fx->store(tab) && fx->store(blank));
  cMDIReport* r = run({{"AEV.qmv", "Z\t9"}});
  ASSERT_NE(r, nullptr);
  const std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 2u);
  ASSERT_EQ(tables[0].rows.size(), 2u);
  EXPECT_EQ(tables[0].rows[1], (std::vector<std::string>{"AEV.qmv", "Z 9", "2026-11-29", "4-2", "1", "0", "0", "0", "1"}));
}

TEST_F(TotalCounts, ManyCasesRunOnFurtherPagesThroughTheHook) {
  std::vector<sStoredCase> cases;
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < 80; i++) {
    sStoredCase c{"C" + std::to_string(100 + i), "R" + std::to_string(i / 8)};
    // Eight cases per reading, at cells 4 to 74.
    c.startCell = 4 + (i % 8) * 10;
    cases.push_back(c);
    rows.push_back({"AEV.qmv", c.id});
  }
  ASSERT_TRUE(fx->storeAll(cases));
  std::vector<int> all;
  for (int i = 0; i < 80; i++) all.push_back(i);
  kvReportFixture::fill(list, rows, all);
  answer->push(cDLGReportTC::ID_APPLY);
  kvConnectReports();
  ASSERT_NE(kvWiring.receivers[KV_REPORT_TOTAL_COUNTS], nullptr);
  kvWiring.receivers[KV_REPORT_TOTAL_COUNTS](main->getMdiClient(), main->getMdiMenu(), *list);
  kvPump();
  ASSERT_EQ(reports().size(), 1u);
  cMDIReport* r = reports()[0];
  EXPECT_GE(r->pageCount, 2);
  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].rows.size(), 81u);
  // All 80 rows come back as one table although they run across pages.
  EXPECT_EQ(tables[0].rows[80][1], "C179");
  EXPECT_EQ(tables[1].rows[1][0], "80");
  for (int p = 1; p < r->pageCount; p++) {
    std::vector<FXWindow*> content = childrenOf(r->getPageContents(p));
    ASSERT_FALSE(content.empty());
    cLabel* title = dynamic_cast<cLabel*>(content[0]);
    ASSERT_NE(title, nullptr);
    // Each further page starts with a title label that begins with the continued text.
    EXPECT_EQ(title->getText().left(kvText("str_report_continued").length()), kvText("str_report_continued"));
  }
  EXPECT_TRUE(shoot(r, "report_totalcounts.png"));
  // Turns to the second page before taking the next picture.
  r->setPage(1);
  EXPECT_TRUE(shoot(r, "report_totalcounts_page2.png"));
}

}  // namespace
