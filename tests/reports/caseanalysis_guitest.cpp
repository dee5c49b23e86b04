#include <functional>

#include "cCaseAnalysisReport.h"
#include "cDLGReportCA.h"
#include "cText.h"
#include "cVChart.h"
#include "kvConnectReports.h"
#include "kvReportDetails.h"
#include "kvGhostscript.h"
#include "kvWiring.h"
#include "kvXInput.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Options = std::function<void(cDLGReportCA*)>;

class CaseAnalysis : public ReportRunTest<cCaseAnalysisReport> {
protected:
  CaseAnalysis() : ReportRunTest(oCaseAnalysisReport) {}
  void SetUp() override {
    ReportRunTest::SetUp();
    // Corrected S/P: positive from 0.2, suspect from 0.1; one validity rule.
    cAssayManager::addAssay("RULES.usr", "With a rule", "410", "0", "100\t100\t100\t100",
                            "1\nCorrected S/P\t0.2\t>=\t0.1", "1\t1.0\t3.0\tCorrected S/P\n500\t1000\t2000", "0", "",
                            "Pa-Na\t>=\t0.15");
  }

  // Runs the report over the listed (assay, case) rows with the dialog's
  // choices changed by `options`; the newest report window, or null.
  cMDIReport* run(const std::vector<std::pair<std::string, std::string>>& rows, const Options& options = nullptr) {
    answer->push(cDLGReportCA::ID_APPLY, [options](FXTopWindow* w) {
      cDLGReportCA* d = dynamic_cast<cDLGReportCA*>(w);
      if (d && options) options(d);
    });
    return runOver(rows,
                   [this] { cCaseAnalysisReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list); });
  }

  // The texts of the labels of all pages, in order, continuation lines left out.
  static std::vector<std::string> lines(cMDIReport* r) {
    std::vector<std::string> out;
    const FXString continued = kvText("str_report_continued");
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p)))
        if (cLabel* l = dynamic_cast<cLabel*>(w))
          if (l->getText().left(continued.length()) != continued) out.push_back(l->getText().text());
    return out;
  }
  static int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  // The data table of a case: the placed table whose first header is the layout column.
  static std::vector<sPlacedTable> tablesHeaded(cMDIReport* r, const char* key) {
    std::vector<sPlacedTable> out;
    for (const sPlacedTable& t : placedTables(r))
      if (t.rows[0][0] == kvText(key).text()) out.push_back(t);
    return out;
  }
  static std::vector<std::string> column(const sPlacedTable& t, size_t c) {
    std::vector<std::string> out;
    for (size_t i = 1; i < t.rows.size(); i++) out.push_back(c < t.rows[i].size() ? t.rows[i][c] : "");
    return out;
  }
  static std::string counts(int pos, int sus, int neg, int err) {
    return (kvText("str_rdgmdi_posct") + FXStringFormat(" %d, ", pos) + kvText("str_rdgmdi_susct") +
            FXStringFormat(" %d, ", sus) + kvText("str_rdgmdi_negct") + FXStringFormat(" %d, ", neg) +
            kvText("str_rdgmdi_errct") + FXStringFormat(" %d", err))
        .text();
  }
  static std::string t(const char* key) { return kvText(key).text(); }
  // Every page of the report printed to the PostScript file; its name.
  static std::string printed(cMDIReport* r, const std::string& file) {
    FXPrinter job = kvPostScriptJob(file, r->pageCount);
    EXPECT_TRUE(r->print(job));
    return file;
  }
};

// Only the sections named stay on.
Options sections(bool info, bool chart, bool plate, bool data) {
  return [=](cDLGReportCA* d) {
    d->infoCheck->setCheck(info);
    d->chartCheck->setCheck(chart);
    d->plateCheck->setCheck(plate);
    d->dataCheck->setCheck(data);
  };
}

TEST_F(CaseAnalysis, ACaseOverTwoPlatesAndTheValidityVerdict) {
  // A: from A11 of plate 1 onto plate 2; plate 1's controls break the rule
  // (Pa - Na = 0.1) and make its samples negative.
  sStoredCase a{"A", "R1", "RULES.usr"};
  a.startCell = 80;
  a.count = 20;
  a.plateCount = 2;
  a.controls = {0.9, 0.9, 1.0, 1.0, 0.1, 0.1, 1.1, 1.1};
  // B on a reading of its own: valid; its second sample has no OD.
  sStoredCase b{"B", "R2", "RULES.usr"};
  b.count = 2;
  b.samples = {0.5, -999};
  b.population = "Gone";
  ASSERT_TRUE(fx->store(a) && fx->store(b));

  cMDIReport* r = run({{"RULES.usr", "A"}, {"RULES.usr", "B"}});
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->shown());
  EXPECT_EQ(r->getTitle(), kvText("str_report_ca"));
  EXPECT_EQ(dialogsLeft(), 0) << "the options stay behind the report";

  const std::vector<sPlacedTable> data = tablesHeaded(r, "str_rdgmdi_cllayout");
  ASSERT_EQ(data.size(), 2u);
  const std::string neg = t("str_neg"), pos = t("str_pos");
  std::vector<std::string> wells = column(data[0], 0);
  ASSERT_EQ(wells.size(), 28u) << "4 controls, 16 samples, 4 controls, 4 samples";
  const std::vector<std::string> controls = {"(" + neg + ") A1", "(" + neg + ") B1", "(" + pos + ") C1",
                                             "(" + pos + ") D1"};
  EXPECT_EQ(std::vector<std::string>(wells.begin(), wells.begin() + 4), controls);
  EXPECT_EQ(wells[4], "A11");
  EXPECT_EQ(std::vector<std::string>(wells.begin() + 20, wells.begin() + 24), controls) << "plate 2's controls";
  EXPECT_EQ(wells[24], "E1");
  EXPECT_EQ(column(data[0], 1)[0], "0.9");
  EXPECT_EQ(column(data[0], 1)[20], "0.1");
  const size_t resultColumn = data[0].rows[0].size() - 1;
  EXPECT_EQ(data[0].rows[0][resultColumn], t("str_rdgmdi_result"));
  const std::vector<std::string> results = column(data[0], resultColumn);
  EXPECT_EQ(results[4], t("str_rdgmdi_neg")) << "plate 1's controls";
  EXPECT_EQ(results[19], t("str_rdgmdi_neg"));
  EXPECT_EQ(results[24], t("str_rdgmdi_pos")) << "plate 2's controls";
  // The class colours of the data table.
  cColorTable* block = data[0].blocks[0];
  cColorTableItem* item = block->getItem(5, static_cast<int>(resultColumn));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->useTextColor);
  EXPECT_EQ(item->textColor, FXRGB(10, 50, 10));

  // The plate table: both plates' controls and samples.
  std::vector<sPlacedTable> all = placedTables(r);
  const sPlacedTable* plate = nullptr;
  for (const sPlacedTable& p : all)
    if (p.rows[0].size() == 13 && p.rows[0][1] == "1") {
      plate = &p;
      break;
    }
  ASSERT_NE(plate, nullptr);
  ASSERT_EQ(plate->rows.size(), 17u);
  EXPECT_EQ(plate->rows[1][0], "P1:A");
  EXPECT_EQ(plate->rows[9][0], "P2:A");
  EXPECT_EQ(plate->rows[1][1], "(" + neg + ")\n0.9");
  EXPECT_EQ(plate->rows[11][1], "(" + pos + ")\n1.1") << "C1 of plate 2";
  // Calculation A on the plate at start: the EU under Corrected S/P.
  EXPECT_EQ(plate->rows[1][11], t("str_rdgmdi_neg") + "\n0") << "A11 of plate 1";
  EXPECT_EQ(plate->rows[13][1], t("str_rdgmdi_pos") + "\n40") << "E1 of plate 2";
  cColorTable* plateBlock = plate->blocks[0];
  EXPECT_EQ(plateBlock->getCellColor(1, 1), FXRGB(100, 100, 100));
  EXPECT_EQ(plateBlock->getCellColor(3, 1), FXRGB(150, 0, 0));

  const std::vector<std::string> text = lines(r);
  EXPECT_EQ(count(text, "A - Flock1 - RULES.usr - 2026-12-01"), 1);
  EXPECT_EQ(count(text, "B - Gone - RULES.usr - 2026-12-01"), 1);
  EXPECT_EQ(count(text, " " + t("str_invalid_case") + " "), 1) << "the rule broken on plate 1";
  EXPECT_EQ(count(text, t("str_valid_case")), 1);
  const std::string rules = kvText("str_asymdi_rule3").text() + std::string(" >= 0.15");
  EXPECT_EQ(count(text, rules), 2);
  EXPECT_EQ(count(text, counts(4, 0, 16, 0)), 2) << "after the plate and after the data";
  EXPECT_EQ(count(text, counts(1, 0, 0, 0)), 2) << "the sample without an OD counts nowhere";
  EXPECT_EQ(count(text, kvPopulationDetailText("Gone", nullptr, false).text()), 1) << "a missing population";

  // B's second sample: its stored OD and nothing computed.
  EXPECT_EQ(data[1].rows.back()[1], "-999");
  for (size_t c = 2; c < data[1].rows.back().size(); c++) EXPECT_EQ(data[1].rows.back()[c], "") << c;

  // One page break between the cases, none after the last.
  int pageOfB = -1;
  for (int p = 0; p < r->pageCount; p++)
    for (FXWindow* w : childrenOf(r->getPageContents(p)))
      if (cLabel* l = dynamic_cast<cLabel*>(w))
        if (l->getText() == "B - Gone - RULES.usr - 2026-12-01") pageOfB = p;
  ASSERT_GT(pageOfB, 0);
  std::vector<FXWindow*> last = childrenOf(r->getPageContents(r->pageCount - 1));
  ASSERT_FALSE(last.empty());
  EXPECT_NE(dynamic_cast<cText*>(last.back()), nullptr) << "the last page ends with B's comments";
  EXPECT_TRUE(r->continuationTitle.empty());

  // Charts: titer groups of each case, without the baseline in their titles.
  std::vector<const sReportChart*> ch = placedCharts(r);
  ASSERT_EQ(ch.size(), 2u);
  EXPECT_EQ(ch[0]->getTitle(), "A - Flock1 - RULES.usr - 2026-12-01");
  EXPECT_EQ(ch[0]->dataSet()->no(), 4);

  EXPECT_TRUE(shoot(r, "report_ca.png"));
  r->setPage(1);
  EXPECT_TRUE(shoot(r, "report_ca_page2.png"));

  // Printed to PostScript: the title and the counts text are on paper.
  kvTempDir tmp;
  const std::string ps = printed(r, tmp.file("ca.ps"));
  ASSERT_TRUE(kvGsAccepts(ps));
  kvWriteFile(kvPicturePath("report_ca.ps"), kvReadFile(ps));
  const std::string words = kvGsText(ps);
  // Hyphens come back as hyphens, never as minus signs.
  EXPECT_EQ(words.find("\xe2\x88\x92"), std::string::npos) << words;
  EXPECT_NE(words.find("A - Flock1 - RULES.usr - 2026-12-01"), std::string::npos) << words;
  EXPECT_NE(words.find(counts(4, 0, 16, 0)), std::string::npos);
}

TEST_F(CaseAnalysis, AveragedReplicatesAndColumns) {
  sStoredCase rep{"REP", "R1", "RULES.usr"};
  rep.count = 10;
  rep.replicates = 2;
  for (int i = 0; i < 30; i++) rep.samples.push_back(i % 3 == 0 ? 0.2 : i % 3 == 1 ? 0.5 : 0.8);  // means 0.5
  ASSERT_TRUE(fx->store(rep));

  cMDIReport* r = run({{"RULES.usr", "REP"}}, [](cDLGReportCA* d) { d->euCheck->setCheck(FALSE); });
  ASSERT_NE(r, nullptr);
  std::vector<sPlacedTable> data = tablesHeaded(r, "str_rdgmdi_cllayout");
  ASSERT_EQ(data.size(), 1u);
  ASSERT_EQ(data[0].rows.size(), 1u + 4 + 30);
  const std::vector<std::string> head = data[0].rows[0];
  EXPECT_EQ(head[2], "Corrected S/P");
  EXPECT_EQ(head[3], t("str_asymdi_titer")) << "EU left out";
  const std::vector<std::string> second = data[0].rows[6], third = data[0].rows[7];
  EXPECT_EQ(second[1], "0.5") << "the well's own OD";
  EXPECT_EQ(third[1], "0.8");
  for (size_t c = 2; c < head.size(); c++) {
    EXPECT_EQ(second[c], "'") << head[c];
    EXPECT_EQ(third[c], "''") << head[c];
  }
  EXPECT_EQ(data[0].rows[5][2], "0.4") << "calculation A of the mean OD";

  std::vector<sPlacedTable> stats = tablesHeaded(r, "str_report_statvars");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].rows[0], (std::vector<std::string>{t("str_report_statvars"), "Corrected S/P",
                                                         t("str_asymdi_titer")}));
  EXPECT_EQ(stats[0].rows[1][1], "0.4") << "the minimum over the 10 means";
  EXPECT_EQ(stats[0].rows[5][1], "0") << "no spread between the means";

  // Result A off: the counts stay true.
  r = run({{"RULES.usr", "REP"}}, [](cDLGReportCA* d) { d->resultACheck->setCheck(FALSE); });
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(count(lines(r), counts(10, 0, 0, 0)), 2);
  data = tablesHeaded(r, "str_rdgmdi_cllayout");
  EXPECT_NE(data[0].rows[0].back(), t("str_rdgmdi_result"));
}

TEST_F(CaseAnalysis, CalculationBPlateValuesAndPairs) {
  sStoredCase one{"ONE", "R1", "CALB.usr"}, two{"TWO", "R2", "RULES.usr"}, plain{"PL", "R3", "PLAIN.usr"};
  ASSERT_TRUE(fx->store(one) && fx->store(two) && fx->store(plain));
  cMDIReport* r = run({{"CALB.usr", "ONE"}, {"RULES.usr", "TWO"}}, [](cDLGReportCA* d) {
    d->resultBCheck->setCheck(TRUE);
    d->plateCalcACheck->setCheck(TRUE);
  });
  ASSERT_NE(r, nullptr);
  std::vector<sPlacedTable> data = tablesHeaded(r, "str_rdgmdi_cllayout");
  ASSERT_EQ(data.size(), 2u);
  const std::vector<std::string>& withB = data[0].rows[0];
  const std::vector<std::string>& withoutB = data[1].rows[0];
  EXPECT_EQ(withB[3], "Raw OD");
  EXPECT_EQ(withoutB[3], t("str_rdgmdi_calb"));
  EXPECT_EQ(data[1].rows[5][3], t("str_na"));
  EXPECT_EQ(data[1].rows[5].back(), t("str_na")) << "result B without calculation B";
  EXPECT_EQ(data[0].rows[5].back(), t("str_rdgmdi_pos")) << "Raw OD 0.5 from the cut-off 0.5";
  std::vector<sPlacedTable> stats = tablesHeaded(r, "str_report_statvars");
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0].rows[0][2], "Raw OD");
  EXPECT_NE(stats[1].rows[0][2], "Raw OD") << "no calculation B column without it";

  // Plate values: EU under Corrected S/P, calculation A under another formula.
  std::vector<sPlacedTable> plates;
  for (const sPlacedTable& p : placedTables(r))
    if (p.rows[0].size() == 13 && p.rows[0][1] == "1") plates.push_back(p);
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_EQ(plates[1].rows[5][1], t("str_rdgmdi_pos") + "\n40") << "E1: EU of 0.5";
  r = run({{"PLAIN.usr", "PL"}}, [](cDLGReportCA* d) { d->plateCalcACheck->setCheck(TRUE); });
  ASSERT_NE(r, nullptr);
  plates.clear();
  for (const sPlacedTable& p : placedTables(r))
    if (p.rows[0].size() == 13 && p.rows[0][1] == "1") plates.push_back(p);
  ASSERT_EQ(plates.size(), 1u);
  EXPECT_EQ(plates[0].rows[5][1], t("str_rdgmdi_pos") + "\n0.5") << "Raw OD itself";

  // Paired wells: two rows a control and a sample, values in the first.
  sStoredCase p{"P", "R4", "PLAIN.usr"};
  p.templateId = "TP";
  p.alelisa = 2;
  p.count = 2;
  p.samples = {0.5, 0.2, 0.6, 0.3};
  ASSERT_TRUE(fx->store(p));
  r = run({{"PLAIN.usr", "P"}});
  ASSERT_NE(r, nullptr);
  data = tablesHeaded(r, "str_rdgmdi_cllayout");
  ASSERT_EQ(data.size(), 1u);
  ASSERT_EQ(data[0].rows.size(), 1u + 8 + 4);
  EXPECT_EQ(data[0].rows[1][0], "(" + t("str_neg") + ") A1");
  EXPECT_EQ(data[0].rows[2][0], "A2") << "the control's second well";
  EXPECT_EQ(data[0].rows[9][0], "E1");
  EXPECT_EQ(data[0].rows[10][0], "E2");
  EXPECT_EQ(data[0].rows[10][1], "0.2");
  EXPECT_EQ(data[0].rows[9][2], "0.5");
  EXPECT_EQ(data[0].rows[10][2], "") << "the second row carries no values";
}

TEST_F(CaseAnalysis, SectionsAndTitles) {
  sStoredCase a{"A", "R1", "RULES.usr"};
  ASSERT_TRUE(fx->store(a));
  ASSERT_TRUE(fx->db->exec("UPDATE t_gncases SET comments='Two birds sick' WHERE id='A';"));
  struct Run {
    const char* name;
    bool info, chart, plate, data;
    int countsShown;
  } runs[] = {{"only the data", false, false, false, true, 1},
              {"only the plate", false, false, true, false, 1},
              {"both", false, false, true, true, 2},
              {"only the information", true, false, false, false, 0}};
  for (const Run& k : runs) {
    cMDIReport* r = run({{"RULES.usr", "A"}}, sections(k.info, k.chart, k.plate, k.data));
    ASSERT_NE(r, nullptr) << k.name;
    const std::vector<std::string> text = lines(r);
    EXPECT_EQ(count(text, counts(1, 0, 0, 0)), k.countsShown) << k.name;
    EXPECT_EQ(count(text, t("str_report_caseInfo")), k.info ? 1 : 0) << k.name;
    EXPECT_EQ(count(text, t("str_valid_case")), k.info ? 1 : 0) << k.name;
    EXPECT_EQ(count(text, t("str_asymdi_vrules")), k.info ? 1 : 0) << k.name;
    EXPECT_EQ(tablesHeaded(r, "str_rdgmdi_cllayout").size(), k.data ? 1u : 0u) << k.name;
    EXPECT_EQ(placedCharts(r).size(), 0u) << k.name;
  }
  cMDIReport* r = run({{"RULES.usr", "A"}});
  ASSERT_NE(r, nullptr);
  const std::vector<std::string> text = lines(r);
  sReportReadings loaded;
  std::vector<FXString> refused;
  ASSERT_EQ(kvLoadReportReadings(fx->db->link(), {{"RULES.usr", "A"}}, KV_GEN_CASE_ANALYSIS, loaded, refused),
            FXString(""));
  EXPECT_EQ(count(text, kvCaseDetailText(loaded.readings[0].cases[0]).text()), 1);
  EXPECT_NE(kvCaseDetailText(loaded.readings[0].cases[0]).find("Two birds sick"), -1);
  EXPECT_EQ(count(text, kvKitDetailText(loaded.readings[0], loaded.readings[0].cases[0]).text()), 1);

  // With a baseline: its id in the title, not in the chart's.
  r = run({{"RULES.usr", "A"}}, [](cDLGReportCA* d) { d->baseline.list->setCurrentItem(1); });
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(count(lines(r), "A - Flock1 - RULES.usr - 2026-12-01 - BL1"), 1);
  ASSERT_EQ(placedCharts(r).size(), 1u);
  EXPECT_EQ(placedCharts(r)[0]->getTitle(), "A - Flock1 - RULES.usr - 2026-12-01");
  EXPECT_EQ(placedCharts(r)[0]->legendStrings()->no(), 3) << "age 4-2 lies in BL1's range";
}

// Two spreadsheet cells pasted into a field store a TAB between them. A
// report label shows what its text holds up to the first TAB: the case block
// read "... Reason: Routine" and lost everything after it, on the screen and
// on paper. Each TAB shows and prints as a blank, and nothing goes missing.
// A case id with a TAB is the case chosen (not one whose id has a blank
// there): its row split into columns at the TAB and no report opened.
TEST_F(CaseAnalysis, PastedTabsShowAndPrintWhole) {
  ASSERT_TRUE(cPopulationManager::addPopulation("Flock\tNorth", "---", "2026-10-01", "Ross\t308", "Cobb", "Smith\tJones",
                                                "Mill\tRoad", "VP1", "Shed\t4", "North\tfarm", "Gate\t2", ""));
  sStoredCase a{"A\t7", "R1", "RULES.usr"}, blank{"A 7", "R2", "RULES.usr"};
  a.population = "Flock\tNorth";
  ASSERT_TRUE(fx->store(a) && fx->store(blank));
  ASSERT_TRUE(fx->db->exec("UPDATE t_gncases SET reason='Routine\tcheck', spType='Serum\tpool', "
                           "veterinarian_oid='Dr\tVet', technician='Ana\tLee', comments='Two\tbirds sick' "
                           "WHERE population_oid='Flock\tNorth';"));
  cMDIReport* r = run({{"RULES.usr", "A\t7"}}, sections(true, false, false, false));
  ASSERT_NE(r, nullptr) << "no report of the case";

  // Each value with what follows it in its block.
  const std::vector<std::string> shown = {
      "Routine check, " + t("str_rdgmdi_sptype") + ": Serum pool,",
      t("str_rdgmdi_vet") + " \"Dr Vet\", ",
      t("str_rdgmdi_tech") + " \"Ana Lee\"",
      "Two birds sick",
      t("str_report_pop") + " Flock North, ",
      "\"Ross 308\", ",
      "\"Smith Jones\", ",
      "\"Mill Road\",",
      "\"Shed 4\", ",
      "\"North farm\", ",
      "\"Gate 2\"",
      "A 7 - Flock North - RULES.usr - 2026-12-01",
  };
  std::string text;
  for (const std::string& l : lines(r)) text += l + "\n";
  for (const std::string& s : shown) EXPECT_NE(text.find(s), std::string::npos) << s << " not shown in\n" << text;
  EXPECT_EQ(text.find('\t'), std::string::npos) << text;
  EXPECT_EQ(text.find("Flock1"), std::string::npos) << "the case with a blank was reported";

  kvTempDir tmp;
  const std::string ps = printed(r, tmp.file("tabs.ps"));
  ASSERT_TRUE(kvGsAccepts(ps));
  // The printed text with its lines joined: a block may break between words.
  std::string words = kvGsText(ps);
  for (char& c : words)
    if (c == '\n') c = ' ';
  for (std::string s : shown) {
    for (size_t at = s.find("  "); at != std::string::npos; at = s.find("  ")) s.erase(at, 1);
    if (!s.empty() && s.back() == ' ') s.pop_back();
    EXPECT_NE(words.find(s), std::string::npos) << s << " not printed in\n" << words;
  }
  EXPECT_TRUE(shoot(r, "report_ca_pasted_tabs.png"));
}

// A case whose comments run to a hundred lines (a lab book pasted) showed
// nothing under "Case" on its first page, and ran past the next page's
// bottom, on paper cut there. The case block begins under "Case" and goes on
// over the pages it needs; every sentence shows and prints once, in order.
TEST_F(CaseAnalysis, LongCaseCommentsFlowOverPages) {
  struct Note {
    const char* name;
    int sentences;
    bool typedLines;
  } notes[] = {{"100 lines", 100, true}, {"12,000 characters", 230, false},
                   {"40,000 characters", 770, false}};
  int n = 0;
  for (const Note& note : notes) {
    SCOPED_TRACE(note.name);
    const std::string id = FXStringFormat("L%d", ++n).text();
    ASSERT_TRUE(fx->store(sStoredCase{id, "R" + id, "RULES.usr"}));
    ASSERT_TRUE(fx->db->exec(("UPDATE t_gncases SET comments='" + std::string(labBook(note.sentences, note.typedLines).text()) +
                              "' WHERE id='" + id + "';")
                                 .c_str()));
    cMDIReport* r = run({{"RULES.usr", id}});
    ASSERT_NE(r, nullptr);
    const std::vector<std::pair<int, std::string>> labels = pageLabels(r);
    size_t at = 0;
    while (at < labels.size() && labels[at].second != t("str_report_caseInfo")) at++;
    ASSERT_LT(at + 1, labels.size());
    EXPECT_EQ(labels[at + 1].first, labels[at].first) << "nothing under \"Case\" on its page";
    EXPECT_NE(labels[at + 1].second.find(t("str_rdgmdi_samples")), std::string::npos) << labels[at + 1].second;
    // The block's parts joined as the parts of one text.
    std::string shown;
    for (const auto& l : labels) shown += l.second + " ";
    int next = 1;
    for (size_t pos = 0; (pos = shown.find(FXStringFormat("Day %d:", next).text(), pos)) != std::string::npos;) next++;
    EXPECT_EQ(next, note.sentences + 1) << "sentence " << next << " not shown";
    // Nothing runs past its page.
    for (int p = 0; p < r->pageCount; p++) {
      FXWindow* last = childrenOf(r->getPageContents(p)).back();
      EXPECT_LE(last->getY() + last->getHeight(), r->getPageContents(p)->getHeight() + 4) << "page " << p + 1;
    }

    kvTempDir tmp;
    const std::string ps = printed(r, tmp.file("note.ps"));
    // Words as read back, one blank apart.
    std::string words;
    for (char c : kvGsText(ps))
      if (!isspace((unsigned char)c) || (!words.empty() && words.back() != ' ')) words += isspace((unsigned char)c) ? ' ' : c;
    next = 1;
    for (size_t pos = 0; (pos = words.find(FXStringFormat("Day %d:", next).text(), pos)) != std::string::npos;) next++;
    EXPECT_EQ(next, note.sentences + 1) << "sentence " << next << " not printed";
    if (note.typedLines) {
      r->setPage(0);
      EXPECT_TRUE(shoot(r, "report_ca_long_comments.png"));
      auto args = kvGs("png16m");
      args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=1", "-dLastPage=2",
                               "-sOutputFile=" + kvPicturePath("screenshots/report_ca_long_comments-printed-%d.png"), ps});
      EXPECT_EQ(kvRunProgram(args), 0);
    }
  }
}

TEST_F(CaseAnalysis, ACaseRunningPastItsStoredPlates) {
  // 94 samples and one stored plate: the last two stand on a plate without
  // controls and outside the plate table.
  sStoredCase s{"S", "R1", "RULES.usr"};
  s.count = 94;
  ASSERT_TRUE(fx->store(s));
  cMDIReport* r = run({{"RULES.usr", "S"}});
  ASSERT_NE(r, nullptr);
  const std::vector<sPlacedTable> data = tablesHeaded(r, "str_rdgmdi_cllayout");
  ASSERT_EQ(data.size(), 1u);
  ASSERT_EQ(data[0].rows.size(), 1u + 4 + 94) << "no control rows without controls";
  EXPECT_EQ(data[0].rows[98][0], "F1") << "past the second plate's control wells";
  EXPECT_EQ(data[0].rows[98][2], t("str_invalid"));
  EXPECT_EQ(data[0].rows[98].back(), t("str_invalid"));
  EXPECT_EQ(count(lines(r), counts(92, 0, 0, 2)), 2);
  for (const sPlacedTable& p : placedTables(r))
    if (p.rows[0].size() == 13 && p.rows[0][1] == "1") {
      EXPECT_EQ(p.rows.size(), 9u);
    }
}

TEST_F(CaseAnalysis, ValidityRules) {
  struct Rule {
    const char* name;
    const char* rules;
    double na, pa;
    bool broken;
  } rules[] = {
      {"Pa-Na >= 0.15 with 1.0 and 0.9", "Pa-Na\t>=\t0.15", 0.9, 1.0, true},
      {"kept with Na 0.85", "Pa-Na\t>=\t0.15", 0.85, 1.0, false},
      {"another direction breaks nothing", "Pa-Na\t=>\t0.15", 0.9, 1.0, false},
      {"no negative controls break no rule on Na", "Na\t<\t0.4", NAN, 1.0, false},
      {"an unknown operand keeps the value before", "Na\t<\t0.4\nXx\t<\t0.5", 0.45, 1.0, true},
      {"the value starts at 0", "Xx\t>=\t0.1", 0.9, 1.0, true},
      {"every line tested", "Na\t<\t0.4\nPa\t>\t2", 0.1, 1.0, true},
      {"empty rules", "", 0.1, 1.0, false},
      {"Pa/Na", "Pa/Na\t>\t2", 0.5, 1.0, true},
  };
  for (const Rule& k : rules) EXPECT_EQ(kvCaseRulesBroken(k.rules, k.na, k.pa, 0, 0), k.broken) << k.name;
  EXPECT_EQ(kvCaseRulesText("Pa-Na\t>=\t0.15\nNa\t<\t0.4"),
            kvText("str_asymdi_rule3") + " >= 0.15\n" + kvText("str_asymdi_rule1") + " < 0.4");
}

// The tables and charts a run prepares, and the pages it fills off screen,
// have no windows on the display: a run over three times the cases leaves
// about the events of its first page for the program to work through.
TEST_F(CaseAnalysis, WhatIsPreparedOffScreenLeavesNoEventsBehind) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < 9; i++) {
    sStoredCase c{"E" + std::to_string(i), "ER" + std::to_string(i), "RULES.usr"};
    ASSERT_TRUE(fx->store(c));
    rows.push_back({c.assay, c.id});
  }
  int events[2] = {0, 0};
  for (int i = 0; i < 2; i++) {
    const size_t count = i == 0 ? 3 : 9;
    answer->push(cDLGReportCA::ID_APPLY);
    cMDIReport* r = runOver({rows.begin(), rows.begin() + count}, [&] {
      const int before = kvXInnerEventsWaiting();
      cCaseAnalysisReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list);
      events[i] = kvXInnerEventsWaiting() - before;
    });
    ASSERT_NE(r, nullptr);
    ASSERT_GE(r->pageCount, static_cast<int>(count));
  }
  EXPECT_LT(2 * events[1], 3 * events[0]) << events[0] << " events after three cases";
}

TEST_F(CaseAnalysis, ReachedFromTheHook) {
  sStoredCase a{"A", "R1", "RULES.usr"};
  ASSERT_TRUE(fx->store(a));
  kvConnectReports();
  ASSERT_NE(kvWiring.receivers[KV_REPORT_CASE_ANALYSIS], nullptr);
  kvReportFixture::fill(list, {{"RULES.usr", "A"}}, {0});
  answer->push(FXDialogBox::ID_CANCEL);
  kvWiring.receivers[KV_REPORT_CASE_ANALYSIS](main->getMdiClient(), main->getMdiMenu(), *list);
  kvPump();
  EXPECT_EQ(answer->titles, std::vector<std::string>{(kvText("str_report_ca") + "...").text()});
  for (FXWindow* w = main->getMdiClient()->getFirst(); w; w = w->getNext())
    EXPECT_EQ(dynamic_cast<cMDIReport*>(w), nullptr) << "Cancel leaves no window";
}

}  // namespace
