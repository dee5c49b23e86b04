/*
 * Drives the titer breakdown report through its options dialog and reads its one table back from
 * the placed blocks. SetUp registers four assays that share one calculation and differ only in
 * their titer line: group limits up to 500 or 600, a steep equation with one limit, and no limits
 * at all. run queues an auto-answer that finds the dialog's four radio buttons with collect,
 * clicks the chosen mean and sort, may toggle the replicate check, and then opens the report over
 * the stored cases. Each test stores cases, runs the report and compares whole rows whose titers
 * follow from ratio = OD - 0.1 and the group limits.
 */
#include "cTiterBreakdownReport.h"
#include "kvConnectReports.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// Calculation A positive from a ratio of 0.5; titer = 1000 x ratio; with the
// fixture's controls ratio = OD - 0.1, so an OD of 0.35 gives the titer 250.
const char* const kCalc = "1\nCorrected S/P\t0.5\t>=\t0.3";
const char* const kFactors = "100\t100\t100\t100";

class TiterBreakdown : public ReportRunTest<cTiterBreakdownReport> {
protected:
  TiterBreakdown() : ReportRunTest(oTiterBreakdownReport) {}
  void SetUp() override {
    ReportRunTest::SetUp();
    // Groups from 100 to 500: highest group 5. TB6 adds a sixth limit.
    ASSERT_TRUE(cAssayManager::addAssay("TB.usr", "Titer groups to five", "410", "0", kFactors, kCalc,
                                        "1\t1.0\t3.0\tCorrected S/P\n100\t200\t300\t400\t500", "0", "", ""));
    // A group number counts the limits at or below a titer. With limits 100 to 500, a titer of 50
    // is group 0, 150 is group 1, 300 is group 3, and 550 or 600 is group 5.
    ASSERT_TRUE(cAssayManager::addAssay("TB6.usr", "Titer groups to six", "410", "0", kFactors, kCalc,
                                        "1\t1.0\t3.0\tCorrected S/P\n100\t200\t300\t400\t500\t600", "0", "", ""));
    // A steep titer equation: titer = 10^7 x ratio.
    ASSERT_TRUE(cAssayManager::addAssay("STEEP.usr", "Steep titers", "410", "0", kFactors, kCalc,
                                        "1\t1.0\t7.0\tCorrected S/P\n100", "0", "", ""));
    // This assay has no group limits; the refusal test expects it to abort the whole load.
    ASSERT_TRUE(cAssayManager::addAssay("NOGRP.usr", "Titers without groups", "410", "0", kFactors, kCalc,
                                        "1\t1.0\t3.0\tCorrected S/P", "0", "", ""));
  }

  // By default the mean is arithmetic, rows are sorted by case, the replicate check is left as
  // shown and the dialog is answered with Apply.
  struct sOptions {
    int mean = 1;  // 1 arithmetic, 2 geometric
    int sort = 2;  // 1 assay, 2 case
    bool check = true;
    bool cancel = false;
    std::string dialogShot;  // file name of a picture of the dialog
  };

  // Runs the report over the listed cases, all selected, the dialog's radios
  // and check clicked as the options say.
  cMDIReport* run(const std::vector<std::pair<std::string, std::string>>& rows, const sOptions& o) {
    // Queued before openCases so it is waiting when the dialog appears; o.cancel picks Cancel
    // instead of Apply.
    answer->push(o.cancel ? static_cast<FXSelector>(FXDialogBox::ID_CANCEL) : static_cast<FXSelector>(cDLGReportTB::ID_APPLY), [o](FXTopWindow* w) {
      cDLGReportTB* d = dynamic_cast<cDLGReportTB*>(w);
      if (!d) return;
      std::vector<FXRadioButton*> radios;
      collect(d, radios);
      // Any other count leaves the dialog's own settings untouched rather than clicking the wrong
      // button.
      if (radios.size() != 4u) return;
      // Radios are taken in the order collect finds them. The first two set the mean (mean 1 gives
      // index 0, mean 2 gives index 1) and the last two set the sort (sort 1 gives index 2, sort 2
      // gives index 3).
      kvPressRelease(radios[o.mean - 1]);
      kvPressRelease(radios[1 + o.sort]);
      // Pressing the check flips it, and the tests expect meanReplicates to read false afterwards,
      // so the check starts out set.
      if (!o.check) kvPressRelease(d->meanCheck);
      // Lets the clicks be handled before the dialog is closed or pictured.
      kvPump();
      if (!o.dialogShot.empty()) {
        kvScreenGrab(w, "screenshots/" + o.dialogShot);
      }
    });
    return runOver(rows,
                   [this] { cTiterBreakdownReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list); });
  }

  // The walk is depth-first, so radios are gathered in child order, those in nested frames
  // included.
  static void collect(FXWindow* root, std::vector<FXRadioButton*>& out) {
    for (FXWindow* c = root->getFirst(); c; c = c->getNext()) {
      if (FXRadioButton* r = dynamic_cast<FXRadioButton*>(c)) out.push_back(r);
      collect(c, out);
    }
  }

  // The one table of a report, read back from its blocks.
  static sPlacedTable table(cMDIReport* r) {
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. An empty
    // result yields a default table, so the callers' own row checks fail instead.
    std::vector<sPlacedTable> tables = placedTables(r);
    EXPECT_EQ(tables.size(), 1u);
    return tables.empty() ? sPlacedTable() : tables[0];
  }
};

using Row = std::vector<std::string>;
// The bleed date that every stored case reads back with, since tbCase sets none.
const std::string kBled = "2026-11-30";

// Stores one sample per OD from startCell on; count follows the number of samples unless a test
// changes it.
sStoredCase tbCase(const std::string& id, const std::string& reading, int startCell, std::vector<double> samples,
                   const std::string& assay = "TB.usr") {
  sStoredCase c{id, reading, assay};
  c.startCell = startCell;
  c.count = static_cast<int>(samples.size());
  c.samples = std::move(samples);
  return c;
}

TEST_F(TiterBreakdown, RowsGroupsMeansAndOrder) {
  // Titers 50 and 150: groups 0 and 1 only.
  sStoredCase c9 = tbCase("C9", "R1", 4, {0.15, 0.25});
  // Titers 600, 0 and 550: a titer of 0 is in group 0 and in n.
  sStoredCase c10 = tbCase("C10", "R1", 20, {0.7, 0.05, 0.65});
  // Controls whose means make every ratio invalid.
  sStoredCase inv = tbCase("INV", "R2", 4, {0.5, 0.5});
  // Equal control ODs make every ratio invalid. Such titers count as 0 in n and in the mean, but
  // fall in no group and set no minimum.
  inv.controls = {0.5, 0.5, 0.5, 0.5};
  // Two replicates averaged to one position: titer 300 whatever the check.
  sStoredCase rep = tbCase("REP", "R3", 4, {0.3, 0.5});
  // With count 1 and replicates 1, the ODs 0.3 and 0.5 average to 0.4, which gives ratio 0.3,
  // titer 300 and group 3.
  rep.count = 1;
  rep.replicates = 1;
  for (auto* c : {&c9, &c10, &inv, &rep}) ASSERT_TRUE(fx->store(*c));
  const std::vector<std::pair<std::string, std::string>> chosen = {
      {"TB.usr", "INV"}, {"TB.usr", "C9"}, {"TB.usr", "C10"}, {"TB.usr", "REP"}};

  const std::string pos = kvText("str_pos").text();
  // C9 (titers 50, 150) gives an arithmetic mean of 100 and a geometric one of sqrt(7500) ≈ 87.
  // C10 (600, 0, 550) gives 1150/3 ≈ 383 or (600·550)^(1/3) ≈ 69, the 0 adding nothing to the log
  // sum. INV gives 0 or 10^0 = 1.
  struct {
    int mean;
    bool check;
    const char *c10Mean, *c9Mean, *invMean, *heading;
  } cases[] = {
      {1, true, "383", "100", "0", "str_rdgmdi_amean"},
      {2, true, "69", "87", "1", "str_rdgmdi_gmean"},
      {1, false, "383", "100", "0", "str_rdgmdi_amean"},  // the replicate check changes nothing
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.heading);
    sOptions o;
    o.mean = k.mean;
    o.check = k.check;
    cMDIReport* r = run(chosen, o);
    ASSERT_NE(r, nullptr);
    // The dialog's choices are stored on the report object, where these checks read them.
    EXPECT_EQ(oTiterBreakdownReport->meanType, k.mean);
    EXPECT_EQ(oTiterBreakdownReport->meanReplicates, k.check);
    const sPlacedTable t = table(r);
    // A header row plus one row per case. For C10, the cv of 71% is the population sd 271.8 over
    // the arithmetic mean 383.3, and its ratios 0.6 and 0.55 make 2 positives.
    ASSERT_EQ(t.rows.size(), 5u);
    EXPECT_EQ(t.rows[0], (Row{kvText("str_report_sa").text(), kvText("str_report_sc").text(),
                              kvText("str_dlg_case_bldate").text(), kvText("str_rdgmdi_cv").text(),
                              kvText("str_rdgmdi_min").text(), kvText("str_rdgmdi_max").text(),
                              kvText(k.heading).text(), kvText("str_report_count").text(), pos, "00", "01", "02",
                              "03", "04", "05"}));
    // Sorted by case id in byte order: C10 before C9.
    EXPECT_EQ(t.rows[1], (Row{"TB.usr", "C10", kBled, "71%", "0", "600", k.c10Mean, "3", "2", "1", ".", ".", ".",
                              ".", "2"}));
    // The cv is sd 50 over mean 100, so 50%; neither ratio reaches 0.5, so there are no positives.
    EXPECT_EQ(t.rows[2], (Row{"TB.usr", "C9", kBled, "50%", "50", "150", k.c9Mean, "2", "0", "1", "1", ".", ".", ".",
                              "."}));
    // n counts both invalid titers, yet the minimum keeps its starting bound 999999 and the
    // maximum stays 0.
    EXPECT_EQ(t.rows[3], (Row{"TB.usr", "INV", kBled, "0%", "999999", "0", k.invMean, "2", "0", ".", ".", ".", ".",
                              ".", "."}));
    EXPECT_EQ(t.rows[4], (Row{"TB.usr", "REP", kBled, "0%", "300", "300", "300", "1", "0", ".", ".", ".", "1", ".",
                              "."}));
    // Highest group 5: fifteen columns, the general table (no grid lines).
    ASSERT_FALSE(t.blocks.empty());
    // Nine fixed columns plus the group columns 00 to 05.
    EXPECT_EQ(t.blocks[0]->getNumColumns(), 15);
    EXPECT_FALSE(t.blocks[0]->isHorzGridShown());
  }
}

TEST_F(TiterBreakdown, GeometricMeanFallsWithATiterOfZero) {
  // Titers 0 and 400: the arithmetic mean 200, the geometric 10^(log 400 / 2).
  ASSERT_TRUE(fx->store(tbCase("G", "R1", 4, {0.1, 0.5})));
  for (int mean : {1, 2}) {
    sOptions o;
    o.mean = mean;
    cMDIReport* r = run({{"TB.usr", "G"}}, o);
    ASSERT_NE(r, nullptr);
    const sPlacedTable t = table(r);
    // The row ends at column 04, the highest group any titer here reaches.
    ASSERT_EQ(t.rows.size(), 2u);
    // The cv stays around the arithmetic mean: sd 200 of 200.
    EXPECT_EQ(t.rows[1], (Row{"TB.usr", "G", kBled, "100%", "0", "400", mean == 1 ? "200" : "20", "2", "0", "1", ".",
                              ".", ".", "1"}));
  }
}

TEST_F(TiterBreakdown, SortedByAssayCasesOfOneAssayKeepTheirLoadOrder) {
  // Z sits at the lower start cell of the same reading as A, so it loads first although the
  // selection lists A first.
  ASSERT_TRUE(fx->store(tbCase("Z", "R1", 4, {0.15})));
  ASSERT_TRUE(fx->store(tbCase("A", "R1", 20, {0.15})));
  ASSERT_TRUE(fx->store(tbCase("M", "R2", 4, {0.15}, "STEEP.usr")));
  sOptions o;
  o.sort = 1;
  cMDIReport* r = run({{"TB.usr", "A"}, {"TB.usr", "Z"}, {"STEEP.usr", "M"}}, o);
  ASSERT_NE(r, nullptr);
  const sPlacedTable t = table(r);
  ASSERT_EQ(t.rows.size(), 4u);
  // STEEP.usr sorts before TB.usr, and within TB.usr, Z stays ahead of A.
  EXPECT_EQ(t.rows[1][1], "M");
  EXPECT_EQ(t.rows[2][1], "Z");
  EXPECT_EQ(t.rows[3][1], "A");
  EXPECT_EQ(oTiterBreakdownReport->sortType, 1);
}

TEST_F(TiterBreakdown, CasesWithoutAnyTiterStillGetARow) {
  sStoredCase none = tbCase("NONE", "R1", 4, {});
  // -999 marks a position without an OD.
  sStoredCase missing = tbCase("MISSING", "R1", 20, {-999, -999});
  sStoredCase some = tbCase("SOME", "R1", 30, {0.15});
  for (auto* c : {&none, &missing, &some}) ASSERT_TRUE(fx->store(*c));
  cMDIReport* r = run({{"TB.usr", "NONE"}, {"TB.usr", "MISSING"}, {"TB.usr", "SOME"}}, sOptions());
  ASSERT_NE(r, nullptr);
  const sPlacedTable t = table(r);
  ASSERT_EQ(t.rows.size(), 4u);
  const std::string invalid = kvText("str_invalid").text();
  // Rows come in case id order. With no usable titer, the mean and cv show the invalid text, and
  // the bounds keep their starting values.
  EXPECT_EQ(t.rows[1], (Row{"TB.usr", "MISSING", kBled, invalid + "%", "999999", "0", invalid, "2", "0", "."}));
  EXPECT_EQ(t.rows[2], (Row{"TB.usr", "NONE", kBled, invalid + "%", "999999", "0", invalid, "0", "0", "."}));
  EXPECT_EQ(t.rows[3][1], "SOME");
}

// A case id stored with a TAB stays in its column, the rest of its row too.
TEST_F(TiterBreakdown, ACaseIdWithATabStaysInItsColumn) {
  sStoredCase tab = tbCase("Z\t9", "R1", 4, {});
  ASSERT_TRUE(fx->store(tab));
  cMDIReport* r = run({{"TB.usr", "Z\t9"}}, sOptions());
  ASSERT_NE(r, nullptr);
  const sPlacedTable t = table(r);
  ASSERT_EQ(t.rows.size(), 2u);
  const std::string invalid = kvText("str_invalid").text();
  // The TAB reads back as a space, and the following cells keep their columns.
  EXPECT_EQ(t.rows[1], (Row{"TB.usr", "Z 9", kBled, invalid + "%", "999999", "0", invalid, "0", "0", "."}));
}

TEST_F(TiterBreakdown, TheMinimumIsTheLeastTiterAboveTheStartingBound) {
  // Titers 2000000 and 4000000.
  ASSERT_TRUE(fx->store(tbCase("HIGH", "R1", 4, {0.3, 0.5}, "STEEP.usr")));
  cMDIReport* r = run({{"STEEP.usr", "HIGH"}}, sOptions());
  ASSERT_NE(r, nullptr);
  const sPlacedTable t = table(r);
  ASSERT_EQ(t.rows.size(), 2u);
  // Both titers exceed the starting bound 999999, yet 2000000 is still taken as the minimum. The
  // mean is 3000000 and the population sd 1000000, so the cv is 33%.
  EXPECT_EQ(t.rows[1], (Row{"STEEP.usr", "HIGH", kBled, "33%", "2000000", "4000000", "3000000", "2", "0", ".",
                            "2"}));
}

TEST_F(TiterBreakdown, AssaysWithoutTiterGroupsAreRefused) {
  ASSERT_TRUE(fx->store(tbCase("NG", "R1", 4, {0.5}, "NOGRP.usr")));
  ASSERT_TRUE(fx->store(tbCase("PL", "R2", 4, {0.5}, "PLAIN.usr")));
  ASSERT_TRUE(fx->store(tbCase("OK", "R3", 4, {0.5})));
  // Each load pairs a valid case with one from an assay without titer groups; that one case is
  // enough to refuse the whole load.
  for (const auto& bad : {std::make_pair("NOGRP.usr", "NG"), std::make_pair("PLAIN.usr", "PL")}) {
    kvMessage::shown.clear();
    // Answers the single message box that the refused load shows.
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_EQ(run({{"TB.usr", "OK"}, {bad.first, bad.second}}, sOptions()), nullptr);
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, kvText("str_report_notiterg"));
  }
  // No dialog appeared, so the answers queued by run were never taken.
  EXPECT_TRUE(answer->titles.empty()) << "the dialog was shown after a refused load";
  // A fresh auto-answer drops those unused answers, so the Cancel run below meets only its own.
  answer.reset(new kvAutoAnswer(oApplicationManager));
  sOptions cancel;
  cancel.cancel = true;
  EXPECT_EQ(run({{"TB.usr", "OK"}}, cancel), nullptr) << "Cancel leaves no window";
  EXPECT_EQ(answer->titles, (std::vector<std::string>{(kvText("str_report_tb") + "...").text()}));
  EXPECT_TRUE(reports().empty());
}

TEST_F(TiterBreakdown, SixGroupsGiveADetailTableThroughTheHook) {
  std::vector<sStoredCase> cases;
  std::vector<std::pair<std::string, std::string>> rows;
  // i % 7 steps the first OD from 0.15 to 0.75, giving titers 50 to 650, while 0.35 and 0.75 add
  // 250 and 650 to every case.
  for (int i = 0; i < 30; i++) {
    // Titers from 50 to 650, groups 0 to 6.
    cases.push_back(tbCase(FXStringFormat("T%02d", i).text(), FXStringFormat("R%d", i / 8).text(), 4 + (i % 8) * 10,
                           {0.15 + (i % 7) * 0.1, 0.35, 0.75}, "TB6.usr"));
    rows.push_back({"TB6.usr", cases.back().id});
  }
  ASSERT_TRUE(fx->storeAll(cases));
  std::vector<int> all;
  for (size_t i = 0; i < rows.size(); i++) all.push_back(static_cast<int>(i));
  // Puts all 30 rows in the case list with every one selected.
  kvReportFixture::fill(list, rows, all);
  answer->push(cDLGReportTB::ID_APPLY, [](FXTopWindow* w) {
    // Painting waits for idle time, which pumping events alone does not give.
    for (int i = 0; i < 5; i++) {
      // The condition is never true, so each call waits its full 100.
      kvWaitFor([] { return false; }, 100);
      kvPump();
      oApplicationManager->repaint();
    }
    kvScreenGrab(w, "screenshots/report_tb_dialog.png");
  });
  // Wires the report receivers, so the report is opened through its hook rather than through
  // openCases.
  kvConnectReports();
  ASSERT_NE(kvWiring.receivers[KV_REPORT_TITER_BREAKDOWN], nullptr);
  kvWiring.receivers[KV_REPORT_TITER_BREAKDOWN](main->getMdiClient(), main->getMdiMenu(), *list);
  kvPump();
  ASSERT_EQ(reports().size(), 1u);
  cMDIReport* r = reports()[0];
  const sPlacedTable t = table(r);
  ASSERT_EQ(t.rows.size(), 31u);
  ASSERT_FALSE(t.blocks.empty());
  // Groups up to 06 add one column over TB.usr, and the table turns into a detail table.
  EXPECT_EQ(t.blocks[0]->getNumColumns(), 16);
  EXPECT_TRUE(t.blocks[0]->isHorzGridShown()) << "a detail table shows its grid";
  EXPECT_LE(t.blocks[0]->getContentWidth(), r->pageWidth) << "the group columns run off the page";
  EXPECT_EQ(t.rows[0].back(), "06");
  // T06 comes right after the header and T00 to T05. Its ODs 0.75, 0.35 and 0.75 give 650, 250 and
  // 650. The mean 473 is the geometric (650·250·650)^(1/3) ≈ 472.8, not the arithmetic 516.7. The
  // cv of 37% is the population sd 188.6 over 516.7.
  EXPECT_EQ(t.rows[7], (Row{"TB6.usr", "T06", kBled, "37%", "250", "650", "473", "3", "2", ".", ".", "1", ".", ".",
                            ".", "2"}));
  EXPECT_TRUE(shoot(r, "report_titerbreakdown.png"));
}

}  // namespace
