// What an evaluation writes into a readings window: plate tables, statistics,
// counts, the plate-validity button and the charts, read back from the widgets;
// and the selection that follows a click on a cell.
#include <fxkeys.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "cColorsManager.h"
#include "cLocInfo.h"
#include "readingsWindowSupport.h"

namespace {

const FXColor GREY = FXRGB(200, 200, 200);
const FXColor RED = FXRGB(255, 90, 90);
const FXColor SELECTED = FXRGB(180, 180, 255);
const FXuint ALL = FXTableItem::LBORDER | FXTableItem::RBORDER | FXTableItem::TBORDER | FXTableItem::BBORDER;

// ODs by well name.
std::vector<double> plate(std::initializer_list<std::pair<const char*, double>> wells) {
  std::vector<double> ods(96, 0.0);
  for (const auto& w : wells) ods[(w.first[0] - 'A') * 12 + std::atoi(w.first + 1) - 1] = w.second;
  return ods;
}

// A record as the tests compare it.
struct sRecord {
  int caseRow, valueIndex, plate, reading;
  bool operator==(const sRecord& o) const {
    return caseRow == o.caseRow && valueIndex == o.valueIndex && plate == o.plate && reading == o.reading;
  }
};
std::ostream& operator<<(std::ostream& os, const sRecord& r) {
  return os << "{" << r.caseRow << "," << r.valueIndex << "," << r.plate << "," << r.reading << "}";
}
sRecord recordAt(cColorTable* t, int r, int c) {
  const cLocInfo* at = static_cast<const cLocInfo*>(t->getItemData(r, c));
  return at ? sRecord{at->caseRow, at->valueIndex, at->plate, at->reading} : sRecord{-99, -99, -99, -99};
}

class EvaluationDisplay : public ReadingsWindowTest {
protected:
  std::vector<std::string> rowTexts(cColorTable* t, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < t->getNumColumns(); c++) out.push_back(str(t->getItemText(r, c)));
    return out;
  }
  std::vector<std::string> headers(cColorTable* t) {
    std::vector<std::string> out;
    for (int c = 0; c < t->getNumColumns(); c++) out.push_back(str(t->getColumnText(c)));
    return out;
  }
  // Row of plate table 2 whose header is `name`; -1 when none.
  int rowNamed(cMDIReadings* w, const std::string& name) {
    cColorTable* t = w->getPlateTable2();
    for (int r = 0; r < t->getNumRows(); r++)
      if (str(t->getRowText(r)) == name) return r;
    return -1;
  }
  // A real click on a cell, the way the user chooses it.
  void click(cColorTable* t, int r, int c) {
    t->makePositionVisible(r, c);
    kvPump();
    const int x = t->getColumnX(c) + t->getColumnWidth(c) / 2;
    const int y = t->getRowY(r) + t->getRowHeight(r) / 2;
    kvPressRelease(t, x, y);
    kvPump();
  }
  void setChecks(cMDIReadings* w, std::initializer_list<int> on, bool averaging = true) {
    for (int i = 0; i < KV_CHECK_COUNT; i++) w->getCalcCheck(i)->setCheck(FALSE);
    for (int i : on) w->getCalcCheck(i)->setCheck(TRUE);
    w->getMeanCheck()->setCheck(averaging);
    w->selectCase(w->getSelectedRow(), -1);
  }
};

// Salmonella Typhimurium: C1 three samples with one replicate, C2 two samples.
const std::vector<double> kSTPlate = plate({{"A1", 0.08}, {"B1", 0.12}, {"C1", 1.05}, {"D1", 0.95}, {"E1", 0.40},
                                            {"F1", 0.50}, {"G1", 0.20}, {"H1", 0.22}, {"A2", 1.30}, {"B2", 1.10},
                                            {"C2", 0.60}, {"D2", 0.05}});

TEST_F(EvaluationDisplay, SingleWellsWithReplicates) {
  addTemplate("TR", 1, 1, kFourControls,
              {{"C1", 3, "P1", "2026-11-20", "5-2", 1, 1}, {"C2", 2, "P1", "2026-11-20", "6-0", 0, 2}});
  cMDIReadings* w = openNew("ST.tbr", "TR", {kSTPlate});
  cColorTable* t1 = w->getPlateTable1();
  cColorTable* t2 = w->getPlateTable2();

  // Plate table 1: controls framed, the selected case in its colour.
  EXPECT_EQ(str(t1->getRowText(0)), "P1:A");
  EXPECT_EQ(str(t1->getColumnText(11)), "12");
  const struct {
    const char* well;
    std::string text;
    FXColor color;
    sRecord record;
  } wells[] = {
      {"A1", "0.08", GREY, {-3, 0, 0, 0}},  {"B1", "0.12", GREY, {-3, 1, 0, 0}},
      {"C1", "1.05", RED, {-2, 2, 0, 0}},   {"D1", "0.95", RED, {-2, 3, 0, 0}},
      {"E1", "0.4", SELECTED, {0, 0, -1, -1}}, {"F1", "0.5", SELECTED, {0, 1, -1, -1}},
      {"C2", "0.6", cColorsManager::getColor(1, 0), {1, 0, -1, -1}},
      {"E2", "", FXRGB(255, 255, 255), {-99, -99, -99, -99}},
  };
  for (const auto& e : wells) {
    const int r = e.well[0] - 'A', c = std::atoi(e.well + 1) - 1;
    EXPECT_EQ(str(t1->getItemText(r, c)), e.text) << e.well;
    EXPECT_EQ(t1->getCellColor(r, c), e.color) << e.well;
    EXPECT_EQ(recordAt(t1, r, c), e.record) << e.well;
    EXPECT_EQ(t1->getCellEditable(r, c), !e.text.empty()) << e.well;
  }
  // A control well is framed on every side: it has all borders, its
  // neighbours the one facing it.
  EXPECT_EQ(t1->getItemBorders(0, 0), ALL);
  EXPECT_TRUE(t1->getItemBorders(0, 1) & FXTableItem::LBORDER);
  EXPECT_TRUE(t1->getItemBorders(4, 0) & FXTableItem::TBORDER);
  EXPECT_EQ(t1->getItemBorders(5, 1), static_cast<FXuint>(FXTableItem::RBORDER));
  EXPECT_EQ(t1->getItemBorders(7, 5), static_cast<FXuint>(FXTableItem::RBORDER | FXTableItem::BBORDER));

  // Plate table 2: four control rows, then every placed replicate.
  EXPECT_EQ(headers(t2), (std::vector<std::string>{"OD", "Corrected S/P", lang("str_asymdi_titer"),
                                                   lang("str_asymdi_titers"), lang("str_rdgmdi_result")}));
  ASSERT_EQ(t2->getNumRows(), 12);
  const struct {
    const char* header;
    std::vector<std::string> cells;
  } rows[] = {
      {"P1:A1", {"0.08", "", "", "", ""}},
      {"P1:D1", {"0.95", "", "", "", ""}},
      {"(a) P1:E1", {"0.4", "0.389", "366", "1", "Suspect"}},
      {"(a) P1:F1", {"0.5", "'", "'", "'", "'"}},
      {"(a) P1:G1", {"0.2", "0.122", "125", "0", "Negative"}},
      {"(a) P1:A2", {"1.3", "1.222", "1059", "3", "Positive"}},
      {"(b) P1:C2", {"0.6", "0.556", "1018", "3", "Positive"}},
      {"(b) P1:D2", {"0.05", "0", "0", "0", "Negative"}},
  };
  for (const auto& e : rows) {
    const int r = rowNamed(w, e.header);
    ASSERT_GE(r, 0) << e.header;
    EXPECT_EQ(rowTexts(t2, r), e.cells) << e.header;
    EXPECT_TRUE(t2->getCellEditable(r, 0));
    EXPECT_FALSE(t2->getCellEditable(r, 1));
  }
  EXPECT_EQ(recordAt(t2, rowNamed(w, "P1:C1"), 0), (sRecord{-2, 2, 0, 0}));
  EXPECT_EQ(recordAt(t2, rowNamed(w, "(b) P1:C2"), 0), (sRecord{1, 0, 0, -1}));
  EXPECT_EQ(t2->getItemBorders(rowNamed(w, "P1:A1"), 0), ALL);
  EXPECT_EQ(t2->getCellColor(rowNamed(w, "P1:A1"), 0), GREY);
  const int e1 = rowNamed(w, "(a) P1:E1");
  EXPECT_EQ(t2->getCellColor(e1, 0), SELECTED);
  EXPECT_EQ(t2->getCellColor(e1, 2), FXRGB(247, 247, 247));
  const cLocInfo* mean = static_cast<const cLocInfo*>(t2->getItemData(e1, 0));
  ASSERT_TRUE(mean && mean->hasValue);
  EXPECT_DOUBLE_EQ(mean->value, 0.45);  // replicates averaged
  EXPECT_FALSE(static_cast<const cLocInfo*>(t2->getItemData(e1 + 1, 0))->hasValue);
  const cColorTableItem* suspect = t2->getItem(e1, 4);
  ASSERT_TRUE(suspect);
  EXPECT_TRUE(suspect->useTextColor);
  EXPECT_EQ(suspect->textColor, FXRGB(210, 120, 30));
  EXPECT_EQ(t2->getItem(rowNamed(w, "(a) P1:A2"), 4)->textColor, FXRGB(255, 0, 0));

  // Counts and statistics of the selected case.
  EXPECT_EQ(str(w->getCountsLabel()->getText()),
            lang("str_rdgmdi_posct") + " 1\n\n" + lang("str_rdgmdi_susct") + " 1\n\n" + lang("str_rdgmdi_negct") +
                " 1\n\n" + lang("str_rdgmdi_errct") + " 0");
  cColorTable* st = w->getStatsTable();
  EXPECT_EQ(headers(st), (std::vector<std::string>{"Corrected S/P", lang("str_asymdi_titer")}));
  const std::vector<std::string> ratio = {"0.122", "1.222", "0.578", "0.387", "0.469", "81.1%"};
  const std::vector<std::string> titer = {"125", "1059", "517", "365", "396", "77%"};
  for (int r = 0; r < 6; r++) {
    EXPECT_EQ(str(st->getItemText(r, 0)), ratio[r]) << r;
    EXPECT_EQ(str(st->getItemText(r, 1)), titer[r]) << r;
  }
  EXPECT_FALSE(w->getRulesButton()->shown());
  EXPECT_TRUE(w->getAveraging());

  // The group chart of the selected case: one bar per titer group.
  const cChartContent& chart = w->getCharts()[0];
  EXPECT_EQ(str(chart.getHAxisTitle()), lang("str_asymdi_titers"));
  EXPECT_EQ(str(chart.getVAxisTitle()), lang("str_rdgmdi_chcount"));
  ASSERT_EQ(chart.dataSet()->no(), 17);
  auto item = [](const cChartContent& ch, const char* key) {
    return static_cast<sChartObject*>(ch.dataSet()->find(key));
  };
  EXPECT_EQ(item(chart, "0")->value, 1);
  EXPECT_EQ(item(chart, "1")->value, 1);
  EXPECT_EQ(item(chart, "2")->value, 0);
  EXPECT_EQ(item(chart, "3")->value, 1);
  EXPECT_EQ(str(item(chart, "16")->label), "16+");

  // Without averaging every replicate is a result of its own.
  setChecks(w, {KV_CHECK_CALCA, KV_CHECK_RESULTA}, false);
  EXPECT_FALSE(w->getAveraging());
  EXPECT_EQ(t2->getNumColumns(), 3);
  EXPECT_EQ(rowTexts(t2, rowNamed(w, "(a) P1:E1")), (std::vector<std::string>{"0.4", "0.333", "Suspect"}));
  EXPECT_EQ(rowTexts(t2, rowNamed(w, "(a) P1:F1")), (std::vector<std::string>{"0.5", "0.444", "Positive"}));
  EXPECT_EQ(t2->getItem(rowNamed(w, "(a) P1:E1"), 2)->textColor, FXRGB(210, 120, 30));
  EXPECT_TRUE(static_cast<const cLocInfo*>(t2->getItemData(e1 + 1, 0))->hasValue);
  EXPECT_EQ(str(w->getCountsLabel()->getText()).find(lang("str_rdgmdi_posct") + " 3"), 0u);

  // No case selected: four zeros, no statistics.
  w->selectCase(-1, -1);
  EXPECT_EQ(str(w->getCountsLabel()->getText()),
            lang("str_rdgmdi_posct") + " 0\n\n" + lang("str_rdgmdi_susct") + " 0\n\n" + lang("str_rdgmdi_negct") +
                " 0\n\n" + lang("str_rdgmdi_errct") + " 0");
  EXPECT_EQ(st->getNumColumns(), 0);
  EXPECT_EQ(str(t2->getColumnText(1)), lang("str_rdgmdi_cala"));
  EXPECT_EQ(t1->getCellColor(4, 0), cColorsManager::getColor(0, 0));
  EXPECT_EQ(t1->getCellColor(5, 0), cColorsManager::getColor(0, -10));  // replicate 1, darker
}

TEST_F(EvaluationDisplay, PairedWells) {
  ASSERT_TRUE(cAssayManager::addAssay("PTRMC.tbr", "Ruminant Paratuberculosis Confirmation", "450", "0",
                                      "100\t200\t300\t400", "1\n2xELISA S/P\t0.4\t>=\t0.4", "0\t0\t0\tRaw S/P",
                                      "0.4\t2.0\t3.0\t4.0", "", "Na\t<\t0.25\nPa/Na\t>\t5"));
  addTemplate("TP", 1, 2, kFourControls, {{"K1", 3, "P1", "2026-11-20", "5-2", 0, 2}});
  cMDIReadings* w = openNew("PTRMC.tbr", "TP",
                            {plate({{"A1", 0.10}, {"A2", 0.06}, {"B1", 0.14}, {"B2", 0.10}, {"C1", 1.00}, {"C2", 0.20},
                                    {"D1", 0.90}, {"D2", 0.10}, {"E1", 0.60}, {"E2", 0.12}, {"F1", 0.30}, {"F2", 0.10},
                                    {"G1", 2.40}, {"G2", 0.20}})});
  cColorTable* t1 = w->getPlateTable1();
  cColorTable* t2 = w->getPlateTable2();
  for (int c = 0; c < 12; c++) EXPECT_EQ(t1->getItemStipple(3, c), c % 2 ? STIPPLE_GRAY : STIPPLE_NONE) << c;
  EXPECT_EQ(recordAt(t1, 0, 1), (sRecord{-3, 1, 0, 0}));  // A2: second well of the first control
  EXPECT_EQ(recordAt(t1, 4, 1), (sRecord{0, 1, -1, -1}));
  ASSERT_EQ(t2->getNumRows(), 8 + 6);
  const int second = rowNamed(w, "(a) P1:E2");
  ASSERT_GE(second, 0);
  EXPECT_EQ(t2->getItemStipple(second, 0), STIPPLE_GRAY);
  EXPECT_EQ(t2->getItemStipple(second - 1, 0), STIPPLE_NONE);
  EXPECT_EQ(t2->getCellColor(second, 1), FXRGB(255, 255, 255));
  EXPECT_EQ(t2->getCellColor(second - 1, 1), FXRGB(247, 247, 247));
  EXPECT_EQ(t2->getItemStipple(rowNamed(w, "P1:A2"), 0), STIPPLE_GRAY);
  EXPECT_EQ(rowTexts(t2, second - 1)[1], "0.45");
  EXPECT_EQ(rowTexts(t2, second)[1], "");
}

TEST_F(EvaluationDisplay, HorizontalTemplateFillsAlongTheRows) {
  addTemplate("TH", 2, 1, kFourControls, {{"H1", 10, "P1", "2026-11-20", "5-2", 0, 1}});
  cMDIReadings* w = openNew("AEV.qmv", "TH", {plate({{"A1", 0.1}, {"A5", 0.7}, {"B1", 0.9}})});
  cColorTable* t1 = w->getPlateTable1();
  // Controls on A1 ... A4, samples from A5 along the row.
  EXPECT_EQ(t1->getCellColor(0, 1), GREY);
  EXPECT_EQ(t1->getCellColor(0, 3), RED);
  EXPECT_EQ(recordAt(t1, 0, 4), (sRecord{0, 0, -1, -1}));
  EXPECT_EQ(recordAt(t1, 1, 0), (sRecord{0, 8, -1, -1}));
  EXPECT_EQ(str(w->getCaseList1()->getItemText(0, 0)), "(a) P1:A5");
  EXPECT_EQ(t1->getItemBorders(6, 6), static_cast<FXuint>(FXTableItem::BBORDER));
  EXPECT_GE(rowNamed(w, "(a) P1:B1"), 0);
}

TEST_F(EvaluationDisplay, TwoPlatesOfWhichTheSecondFailsItsRules) {
  addTemplate("T150", 1, 1, kFourControls, {{"L1", 150, "P1", "2026-11-20", "5-2", 0, 1}});
  std::vector<double> p1 = plate({{"A1", 0.1}, {"B1", 0.1}, {"C1", 1.0}, {"D1", 1.0}});
  std::vector<double> p2 = plate({{"A1", 0.3}, {"B1", 0.3}, {"C1", 1.0}, {"D1", 1.0}});
  cMDIReadings* w = openNew("ST.tbr", "T150", {p1, p2});
  FXButton* b = w->getRulesButton();
  EXPECT_TRUE(b->shown());
  EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(str(b->getText()), lang("str_rdgmdi_invplt") + "\n" + lang("str_rdgmdi_plate") + " 2");
  EXPECT_EQ(str(b->getTipText()), lang("str_rdgmdi_rhint"));
  EXPECT_EQ(str(w->getRulesText()), lang("str_rdgmdi_plate") + " 2 [ST.tbr - Salmonella Typhimurium]:\n           " +
                                        lang("str_asymdi_rule1") + " < 0.2\n           " + lang("str_asymdi_rule2") +
                                        " > 0.6\n");
  cColorTable* t1 = w->getPlateTable1();
  cColorTable* t2 = w->getPlateTable2();
  EXPECT_EQ(str(t1->getRowText(8)), "P2:A");
  EXPECT_TRUE(t1->getItemBorders(8, 5) & FXTableItem::TBORDER);
  EXPECT_FALSE(t1->getItemBorders(7, 5) & FXTableItem::TBORDER);
  const int firstOfPlate2 = rowNamed(w, "P2:A1");
  ASSERT_GT(firstOfPlate2, 0);
  for (int c = 0; c < t2->getNumColumns(); c++) EXPECT_TRUE(t2->getItemBorders(firstOfPlate2 - 1, c) & FXTableItem::BBORDER) << c;
  EXPECT_FALSE(t2->getItemBorders(firstOfPlate2 - 2, 1) & FXTableItem::BBORDER);

  // A typed control OD that mends the plate hides the button again.
  std::vector<sReading>& readings = w->getReadings();
  for (int i : {0, 1}) readings[0].cases[0].controlValues[4 + i] = 0.1;
  w->drawPlateTables();
  EXPECT_FALSE(b->shown());
  EXPECT_EQ(str(b->getText()), "");
}

TEST_F(EvaluationDisplay, AssayWithoutCalculationBAndPlateWithoutNegativeControls) {
  addTemplate("TN", 1, 1, "3\n2\t3\t-100", {{"N1", 4, "P1", "2026-11-20", "5-2", 0, 1}});
  cMDIReadings* w = openNew("AEV.qmv", "TN", {plate({{"C1", 1.0}, {"D1", 1.0}, {"A1", 0.5}})});
  setChecks(w, {KV_CHECK_CALCA, KV_CHECK_CALCB, KV_CHECK_RESULTA, KV_CHECK_RESULTB});
  cColorTable* t2 = w->getPlateTable2();
  EXPECT_EQ(headers(t2), (std::vector<std::string>{"OD", "Corrected S/P", lang("str_rdgmdi_calb"),
                                                   lang("str_rdgmdi_result"), lang("str_rdgmdi_result2")}));
  const int r = rowNamed(w, "(a) P1:A1");
  ASSERT_GE(r, 0);
  // No negative control: no mean to compute a value from.
  EXPECT_EQ(rowTexts(t2, r), (std::vector<std::string>{"0.5", lang("str_invalid"), lang("str_na"), lang("str_invalid"),
                                                      lang("str_na")}));
  EXPECT_FALSE(t2->getItem(r, 3)->useTextColor);
  cColorTable* st = w->getStatsTable();
  ASSERT_EQ(st->getNumColumns(), 1);
  for (int row = 0; row < 6; row++) EXPECT_EQ(str(st->getItemText(row, 0)), lang("str_invalid")) << row;
  EXPECT_EQ(str(w->getCountsLabel()->getText()).substr(str(w->getCountsLabel()->getText()).rfind(' ') + 1), "4");
  // Invalid values add nothing to the value chart.
  EXPECT_EQ(w->getCharts()[0].dataSet()->no(), 0);
}

// Plates of stored readings: reading R1 (assay AEV.qmv) with cases on stored
// plates 0 and 2 only (plate 1 not chosen), reading R2 (ST.tbr) of three plates.
class StoredSelection : public EvaluationDisplay {
protected:
  void SetUp() override {
    EvaluationDisplay::SetUp();
    addTemplate("T1", 1, 1, kFourControls, {{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}});
    const struct {
      const char *id, *reading, *assay;
      int startPlate, plateCount, count;
      const char* controls;  // ODs of every plate's four controls
    } cases[] = {{"A1c", "R1", "AEV.qmv", 0, 1, 10, "0.11 0.12 1.1 1.2"},
                 {"A3c", "R1", "AEV.qmv", 2, 1, 10, "0.31 0.32 3.1 3.2"},
                 {"S1", "R2", "ST.tbr", 0, 3, 200, "0.05 0.06 0.9 0.9 0.07 0.08 0.9 0.9 0.09 0.1 0.9 0.9"}};
    for (const auto& c : cases) {
      sStoredCase s{c.id, c.reading, c.assay, "T1"};
      s.startPlate = c.startPlate;
      s.plateCount = c.plateCount;
      s.count = c.count;
      s.data = std::string(c.controls) + "\n";
      for (int i = 0; i < c.count; i++) s.data += "0.4 ";
      storeCase(s);
    }
    w = openStored({{"AEV.qmv", "A1c"}, {"AEV.qmv", "A3c"}, {"ST.tbr", "S1"}});
    ASSERT_EQ(w->getTotalPlates(), 5);
  }
  std::string line(int i) { return str(w->getInfoLabel(i)->getText()); }
  cMDIReadings* w = nullptr;
};

TEST_F(StoredSelection, ClickedWellsSelectTheirCaseOrControl) {
  cColorTable* t1 = w->getPlateTable1();
  // A negative control on the third window plate: the first plate of R2.
  click(t1, 16, 0);
  EXPECT_EQ(w->getSelectedRow(), -3);
  EXPECT_EQ(line(0), lang("str_rdgmdi_negc") + "\n");
  EXPECT_NE(line(1).find("\"ST.tbr\""), std::string::npos) << line(1);
  EXPECT_EQ(str(w->getTitle()), lang("str_reading"));
  EXPECT_TRUE(t1->getRowHeader()->isItemPressed(16));
  EXPECT_TRUE(t1->getColumnHeader()->isItemPressed(0));

  // A sample well selects its case and shows it in both lists.
  click(t1, 8 + 5, 1);  // plate 2, F2: a sample of A3c
  EXPECT_EQ(w->getSelectedRow(), 1);
  EXPECT_EQ(str(w->getTitle()), lang("str_reading") + " (A3c)");
  EXPECT_TRUE(w->getCaseList1()->isRowSelected(1));
  EXPECT_FALSE(t1->getRowHeader()->isItemPressed(16));

  // A well of no case clears the selection.
  click(t1, 8 * 4 + 7, 11);
  EXPECT_EQ(w->getSelectedRow(), -1);
  EXPECT_EQ(line(0), lang("str_rdgmdi_nosel") + "\n");

  // Select All and the clicks after it leave one row header pressed.
  auto pressed = [t1] {
    std::vector<int> rows;
    for (int r = 0; r < t1->getNumRows(); r++)
      if (t1->getRowHeader()->isItemPressed(r)) rows.push_back(r);
    return rows;
  };
  t1->handle(t1, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr);
  EXPECT_EQ(pressed().size(), 1u);
  click(t1, 16, 0);
  EXPECT_EQ(pressed(), std::vector<int>{16});
  click(t1, 8 + 5, 1);
  EXPECT_EQ(pressed(), std::vector<int>{13});
}

// Whichever way a selection in plate table 1 ends, the row and column
// headers pressed are those of the well it stands for, whose case is shown,
// and every other header is let go (the window lets go only the headers it
// pressed itself); once nothing is selected, none is pressed. A drag out and
// back left the headers and the case of its far corner, outside the block.
// The wells a drag passes belong to other cases and controls than the one it
// ends on, in both directions: up and to the left, a case shown by the
// corner left, or a stand taken with the range let go, stays in sight.
TEST_F(StoredSelection, PressedHeadersFollowTheChosenWell) {
  cColorTable* t1 = w->getPlateTable1();
  auto pressed = [](FXHeader* h) {
    std::vector<int> items;
    for (int i = 0; i < h->getNumItems(); i++)
      if (h->isItemPressed(i)) items.push_back(i);
    return items;
  };
  auto at = [t1](int r, int c) {
    return std::make_pair(t1->getColumnX(c) + t1->getColumnWidth(c) / 2, t1->getRowY(r) + t1->getRowHeight(r) / 2);
  };
  auto mouse = [t1](FXuint type, std::pair<int, int> p, FXuint state) {
    FXEvent ev{};
    ev.type = type;
    ev.win_x = ev.root_x = p.first;
    ev.win_y = ev.root_y = p.second;
    ev.state = state;
    ev.click_count = 1;
    ev.code = LEFTBUTTON;
    t1->handle(t1, FXSEL(type, 0), &ev);
    kvPump();
  };
  // Column -1: over the row header, out of the table.
  auto drag = [&](std::vector<std::pair<int, int>> cells) {
    auto point = [&](std::pair<int, int> cell) {
      if (cell.second >= 0) return at(cell.first, cell.second);
      return std::make_pair(t1->getRowHeaderWidth() / 2, at(cell.first, 0).second);
    };
    // The rows around the drag in sight, clear of the edges where the
    // table scrolls by itself and a motion there selects nothing.
    int top = cells[0].first, bottom = top;
    for (const auto& cell : cells) {
      top = std::min(top, cell.first);
      bottom = std::max(bottom, cell.first);
    }
    t1->makePositionVisible(std::min(bottom + 1, t1->getNumRows() - 1), 0);
    t1->makePositionVisible(std::max(top - 1, 0), 0);
    kvPump();
    mouse(SEL_LEFTBUTTONPRESS, point(cells[0]), 0);
    for (size_t i = 1; i < cells.size(); i++) mouse(SEL_MOTION, point(cells[i]), LEFTBUTTONMASK);
    mouse(SEL_LEFTBUTTONRELEASE, point(cells.back()), 0);
  };
  const struct {
    const char* name;
    std::function<void()> step;
    std::vector<int> rows, columns;  // the headers pressed after it
  } steps[] = {
      // A block stands for the well it was started from.
      {"a click", [&] { click(t1, 16, 0); }, {16}, {0}},
      {"a click on another well", [&] { click(t1, 13, 1); }, {13}, {1}},
      {"a drag to the right and down", [&] { drag({{2, 2}, {3, 4}, {5, 7}}); }, {2}, {2}},
      {"a drag out and back", [&] { drag({{10, 0}, {14, 2}, {12, 1}}); }, {10}, {0}},
      {"a drag up and to the left", [&] { drag({{30, 8}, {28, 5}}); }, {28}, {5}},
      {"a drag up and to the left, out and back", [&] { drag({{38, 2}, {33, 0}, {35, 1}}); }, {35}, {1}},
      {"a drag up and to the left, out of the table and back", [&] { drag({{38, 2}, {32, 0}, {33, -1}, {36, 1}}); },
       {36}, {1}},
      {"Select All", [&] { t1->handle(t1, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr); }, {0}, {0}},
      {"a click after Select All", [&] { click(t1, 8 + 5, 1); }, {13}, {1}},
      {"Shift and the arrows",
       [&] {
         t1->setFocus();
         kvStroke(t1, KEY_Down, "", SHIFTMASK);
         kvStroke(t1, KEY_Right, "", SHIFTMASK);
       },
       {13}, {1}},
      {"an arrow: the selection ends", [&] { kvStroke(t1, KEY_Down); }, {}, {}},
      {"a click after the window drew its tables again",
       [&] {
         w->selectCase(0, -1);
         click(t1, 9, 3);
       },
       {9}, {3}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.step();
    EXPECT_EQ(pressed(t1->getRowHeader()), s.rows);
    EXPECT_EQ(pressed(t1->getColumnHeader()), s.columns);
    // The case shown is that of the well the headers show.
    if (s.rows.empty()) continue;
    const int caseRow = recordAt(t1, s.rows[0], s.columns[0]).caseRow;
    EXPECT_EQ(w->getSelectedRow(), caseRow == -99 ? -1 : caseRow);
  }
  drag({{1, 9}, {4, 11}, {2, 10}});
  EXPECT_TRUE(kvScreenGrab(w, "readings-headers-after-a-drag-back.png"));
}

// A control row of plate table 2 names the control and the template of its
// own reading, as its well in plate table 1 does, also after a plate left out.
TEST_F(StoredSelection, ControlRowsOfResultsFindTheirReading) {
  cColorTable* t1 = w->getPlateTable1();
  cColorTable* t2 = w->getPlateTable2();
  w->getTabBook()->setCurrent(1);
  const struct {
    const char* row;
    int wellRow;  // the same control in plate table 1
    int caseRow;
  } controls[] = {{"P2:C1", 8 + 2, -2}, {"P1:A1", 0, -3}, {"P4:B1", 24 + 1, -3}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.row);
    const int r = rowNamed(w, c.row);
    ASSERT_GE(r, 0);
    w->selectCase(0, -1);
    click(t2, r, 0);
    EXPECT_EQ(w->getSelectedRow(), c.caseRow);
    const std::string byRow[2] = {line(0), line(1)};
    w->selectCase(0, -1);
    click(t1, c.wellRow, 0);
    EXPECT_EQ(byRow[0], line(0));
    EXPECT_EQ(byRow[1], line(1));
  }
  // The control of the plate after the left-out one names R1's assay.
  w->selectCase(0, -1);
  click(t2, rowNamed(w, "P2:C1"), 0);
  EXPECT_EQ(line(0), lang("str_rdgmdi_posc") + "\n");
  EXPECT_NE(line(1).find("\"AEV.qmv\""), std::string::npos) << line(1);
}

TEST_F(EvaluationDisplay, StoredCaseStartingOnItsSecondPlate) {
  addTemplate("T1", 1, 1, kFourControls, {{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}});
  sStoredCase s;
  s.id = "K2";
  s.readingId = "R7";
  s.assay = "AEV.qmv";
  s.templ = "T1";
  s.startPlate = 1;
  storeCase(s);
  cMDIReadings* w = openStored({{"AEV.qmv", "K2"}});
  cColorTable* t2 = w->getPlateTable2();
  w->getTabBook()->setCurrent(1);
  EXPECT_EQ(recordAt(t2, rowNamed(w, "P1:D1"), 0), (sRecord{-2, 3, 1, 0}));
  w->selectCase(-1, -1);
  click(t2, rowNamed(w, "P1:D1"), 0);
  EXPECT_EQ(str(w->getInfoLabel(0)->getText()), lang("str_rdgmdi_posc") + "\n");
  EXPECT_NE(str(w->getInfoLabel(1)->getText()).find("\"T1\""), std::string::npos);
}

TEST_F(EvaluationDisplay, CopyOnTheSecondPageTakesTheResults) {
  addTemplate("TR", 1, 1, kFourControls, {{"C1", 3, "P1", "2026-11-20", "5-2", 1, 1}});
  cMDIReadings* w = openNew("ST.tbr", "TR", {kSTPlate});
  w->getTabBook()->setCurrent(1);
  cColorTable* t2 = w->getPlateTable2();
  t2->selectRange(0, 1, 0, 0, FALSE);
  kvKey(w, KEY_c, CONTROLMASK);
  EXPECT_TRUE(t2->hasClipboard());
  EXPECT_FALSE(w->getPlateTable1()->hasClipboard());
  FXString copied;
  ASSERT_TRUE(w->getPlateTable1()->getDNDData(FROM_CLIPBOARD, FXWindow::stringType, copied));
  EXPECT_EQ(str(copied).substr(0, 9), "0.08\n0.12");
}

TEST_F(EvaluationDisplay, ScreenshotsOfAPairedReadingOfTwoPlates) {
  ASSERT_TRUE(cAssayManager::addAssay("PTRMC.tbr", "Ruminant Paratuberculosis Confirmation", "450", "0",
                                      "100\t200\t300\t400", "1\n2xELISA S/P\t0.4\t>=\t0.4", "0\t0\t0\tRaw S/P",
                                      "0.4\t2.0\t3.0\t4.0", "", "Na\t<\t0.25\nPa/Na\t>\t5"));
  addTemplate("TP2", 1, 2, kFourControls,
              {{"K1", 30, "P1", "2026-11-20", "5-2", 0, 2}, {"K2", 40, "P9", "2026-11-21", "6-1", 0, 1}});
  std::vector<std::vector<double>> plates(2, std::vector<double>(96));
  for (int p = 0; p < 2; p++)
    for (int i = 0; i < 96; i++) plates[p][i] = 0.05 + ((i * 37 + p * 11) % 97) / 40.0;
  cMDIReadings* w = openNew("PTRMC.tbr", "TP2", plates);
  showLarge(w);
  grabPages(w, "readings-paired");
}

}  // namespace
