// Everything a readings window shows of its readings, cell by cell: the
// plate tables, case lists, statistics, labels and charts of two fixtures
// (stored readings of two assays, one left a plate out; a new paired reading
// with replicates), through column changes and clicks. The whole is compared
// with what the window showed when it still grew its results table row by
// row (tests/readings/filltables.txt), and what a click leaves with what a
// whole redraw of the same selection shows.
#include <sstream>

#include "cChartColumn.h"
#include "cLocInfo.h"
#include "kvGeneratedCases.h"
#include "kvTestFiles.h"
#include "readingsWindowSupport.h"

namespace {

std::string hex(FXColor c) {
  char text[16];
  snprintf(text, sizeof(text), "%06x", static_cast<unsigned>(c & 0xFFFFFF));
  return text;
}

std::string number(double v) {
  char text[32];
  snprintf(text, sizeof(text), "%.6g", v);
  return text;
}

// One table: its size, headers, then a line per row with every cell's text,
// justification, borders, stipple, colours, editable flag, selection and
// location record of a plate table ("-" for a cell without item).
void dumpTable(std::ostream& out, const char* name, cColorTable* t, bool records = false) {
  out << "table " << name << " " << t->getNumRows() << "x" << t->getNumColumns() << "\n";
  out << " columns:";
  for (int c = 0; c < t->getNumColumns(); c++)
    out << " [" << str(t->getColumnText(c)) << "/" << t->getColumnHeader()->getItemJustify(c) << "]";
  out << "\n";
  for (int r = 0; r < t->getNumRows(); r++) {
    out << " " << r << " [" << str(t->getRowText(r)) << "/" << t->getRowHeader()->getItemJustify(r) << "]";
    for (int c = 0; c < t->getNumColumns(); c++) {
      cColorTableItem* item = t->getItem(r, c);
      if (!item) {
        out << " |-";
        continue;
      }
      // What differs from a white cell without borders, centred.
      out << " |" << str(item->getText());
      if (item->getJustify()) out << " j" << item->getJustify();
      if (item->getBorders()) out << " b" << (item->getBorders() >> 21);
      if (item->getStipple()) out << " s" << item->getStipple();
      if (item->cellColor != FXRGB(255, 255, 255)) out << " " << hex(item->cellColor);
      if (item->useTextColor) out << " t" << hex(item->textColor);
      if (item->cellEditable) out << " E";
      if (t->isItemSelected(r, c)) out << " S";
      if (const cLocInfo* at = records ? static_cast<const cLocInfo*>(item->getData()) : nullptr) {
        out << " {" << at->caseRow << "," << at->valueIndex << "," << at->plate << "," << at->reading;
        if (at->hasValue) out << "=" << number(at->value);
        out << "}";
      }
    }
    out << "\n";
  }
}

std::string dumpWindow(cMDIReadings* w) {
  std::ostringstream out;
  out << "title " << str(w->getTitle()) << "\nselected " << w->getSelectedRow() << "\n";
  for (int i = 0; i < 3; i++) out << "info " << i << " " << str(w->getInfoLabel(i)->getText()) << "\n";
  out << "counts " << str(w->getCountsLabel()->getText()) << "\n";
  out << "rules " << (w->getRulesButton()->shown() ? "shown " : "hidden ") << str(w->getRulesButton()->getText())
      << "\n";
  dumpTable(out, "plate1", w->getPlateTable1(), true);
  dumpTable(out, "plate2", w->getPlateTable2(), true);
  dumpTable(out, "cases1", w->getCaseList1());
  dumpTable(out, "cases2", w->getCaseList2());
  dumpTable(out, "stats", w->getStatsTable());
  for (size_t i = 0; i < w->getCharts().size(); i++) {
    const cChartContent& chart = w->getCharts()[i];
    out << "chart " << i << " " << str(chart.getTitle()) << " / " << str(chart.getHAxisTitle()) << " / "
        << str(chart.getVAxisTitle()) << " type " << chart.getType() << "\n";
    FXDict* data = chart.dataSet();
    for (int k = 0; k < data->no(); k++) {
      const sChartObject* o = static_cast<const sChartObject*>(data->find(FXStringVal(k).text()));
      if (o) out << "  " << k << " " << str(o->label) << " " << number(o->value) << " " << hex(o->color) << "\n";
    }
  }
  return out.str();
}

// The first line where two dumps differ, both ways; empty when they agree.
std::string firstDifference(const std::string& shown, const std::string& expected) {
  std::istringstream a(shown), e(expected);
  std::string la, le;
  for (int line = 1;; line++) {
    const bool ha = static_cast<bool>(std::getline(a, la)), he = static_cast<bool>(std::getline(e, le));
    if (!ha && !he) return std::string();
    if (ha != he || la != le)
      return "line " + std::to_string(line) + "\n  shown:    " + (ha ? la : "(end)") + "\n  expected: " + (he ? le : "(end)");
  }
}

class FilledTables : public ReadingsWindowTest {
protected:
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    // A second calculation, "<=" and rules that some plates fail.
    ASSERT_TRUE(cAssayManager::addAssay("DUO.tst", "Two calculations", "405", "0", "100\t200\t300\t400",
                                        "2\nCorrected S/P\t0.5\t>=\t0.3\nRaw S/P\t0.6\t<=\t0.9", "0\t0\t0\tRaw S/P",
                                        "0.2\t0.5\t1.0", "", "Na\t<\t0.2\nPa/Na\t>\t5"));
  }

  // ODs of a case spread over the classes: sample i of `count`, `per` values a sample.
  static std::string spread(int count, int per, int seed) {
    std::string s;
    for (int i = 0; i < count * per; i++) s += number(0.05 + ((i * 37 + seed * 11) % 97) / 40.0) + " ";
    return s;
  }

  // Reading R1 (AEV.qmv) stored on plates 0 and 2 (plate 1 not chosen),
  // reading R2 (DUO.tst) of two plates, a case with replicates on both.
  cMDIReadings* openStoredFixture() {
    addTemplate("T1", 1, 1, kFourControls, {{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}});
    const struct {
      const char *id, *reading, *assay;
      int startPlate, startCell, plateCount, count, replicates;
      const char* controls;  // the four controls of every plate the case takes
    } cases[] = {
        {"A1c", "R1", "AEV.qmv", 0, 4, 1, 6, 0, "0.11 0.12 1.1 1.2"},
        {"A1d", "R1", "AEV.qmv", 0, 10, 1, 4, 1, "0.11 0.12 1.1 1.2"},
        {"A3c", "R1", "AEV.qmv", 2, 4, 1, 3, 0, "0.31 0.32 3.1 3.2"},
        {"D1", "R2", "DUO.tst", 0, 84, 2, 7, 1, "0.05 0.06 0.9 0.9 0.15 0.25 0.9 0.9"},
        {"D2", "R2", "DUO.tst", 1, 16, 1, 3, 2, "0.15 0.25 0.9 0.9"},
    };
    int seed = 0;
    for (const auto& c : cases) {
      sStoredCase s{c.id, c.reading, c.assay, "T1"};
      s.startPlate = c.startPlate;
      s.plateCount = c.plateCount;
      s.count = c.count;
      s.startCell = c.startCell;
      s.replicates = c.replicates;
      s.data = std::string(c.controls) + "\n" + spread(c.count, c.replicates + 1, seed++);
      storeCase(s);
    }
    return openStored({{"AEV.qmv", "A1c"}, {"AEV.qmv", "A1d"}, {"AEV.qmv", "A3c"}, {"DUO.tst", "D1"},
                       {"DUO.tst", "D2"}});
  }

  // A new paired reading of two plates, with replicates.
  cMDIReadings* openPairedFixture() {
    addTemplate("TP", 1, 2, kFourControls,
                {{"K1", 20, "P1", "2026-11-20", "5-2", 1, 2}, {"K2", 10, "P9", "2026-11-21", "6-1", 0, 1}});
    std::vector<std::vector<double>> plates(2, std::vector<double>(96));
    for (int p = 0; p < 2; p++)
      for (int i = 0; i < 96; i++) plates[p][i] = 0.05 + ((i * 37 + p * 11) % 97) / 40.0;
    return openNew("DUO.tst", "TP", plates);
  }

  void setChecks(cMDIReadings* w, std::initializer_list<int> on, bool averaging) {
    for (int i = 0; i < KV_CHECK_COUNT; i++) w->getCalcCheck(i)->setCheck(FALSE);
    for (int i : on) w->getCalcCheck(i)->setCheck(TRUE);
    w->getMeanCheck()->setCheck(averaging);
    kvPump();  // the calculation menu's update redraws
  }

  // A real click on a cell, the way the user chooses it.
  void click(cColorTable* t, int r, int c) {
    t->makePositionVisible(r, c);
    kvPump();
    kvPressRelease(t, t->getColumnX(c) + t->getColumnWidth(c) / 2, t->getRowY(r) + t->getRowHeight(r) / 2);
    kvPump();
  }

  void setAllColumns(cMDIReadings* w) {
    setChecks(w, {KV_CHECK_CALCA, KV_CHECK_CALCB, KV_CHECK_EU, KV_CHECK_TITER, KV_CHECK_LOG2, KV_CHECK_TITERGROUPS,
                  KV_CHECK_BINS, KV_CHECK_AGE, KV_CHECK_BREED1, KV_CHECK_RESULTA, KV_CHECK_RESULTB},
              false);
  }
};

TEST_F(FilledTables, ShowWhatTheRowByRowFillShowed) {
  std::string all;
  cMDIReadings* w = openStoredFixture();
  all += "== stored, as opened\n" + dumpWindow(w);
  setAllColumns(w);
  all += "== stored, every column, no averaging\n" + dumpWindow(w);
  w->selectCase(-3, 2);
  setChecks(w, {KV_CHECK_CALCA, KV_CHECK_RESULTA}, true);
  all += "== stored, a negative control chosen, two columns, averaging\n" + dumpWindow(w);
  cMDIReadings* p = openPairedFixture();
  all += "== paired, as opened\n" + dumpWindow(p);

  // For a person to compare with the fixture when they differ.
  kvWriteFile(kvPicturePath("filltables.txt"), all);
  const std::string expected = kvReadFile(kvSourceDir() + "/tests/readings/filltables.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(firstDifference(all, expected), "") << "(the whole: filltables.txt beside the screenshots)";
}

// A click changes only what the new choice changes: afterwards the window
// shows what a whole redraw of that choice shows.
TEST_F(FilledTables, AClickLeavesWhatAWholeRedrawShows) {
  cMDIReadings* w = openStoredFixture();
  setAllColumns(w);
  const struct {
    int table;  // 0 plate table 1, 1 case list 1, 2 plate table 2, 3 case list 2
    int row, col;
    int chosen;
  } clicks[] = {
      {1, 3, 1, 3},    // a case of the second reading, another formula in the headers
      {2, 10, 0, 1},   // a sample row of A1d
      {0, 17, 0, -3},  // a negative control of the third plate
      {1, 2, 1, 2},    // from a control to a case
      {0, 15, 11, -1}, // a well of no case
      {3, 4, 1, 4},    // from nothing to a case, in the second list
      {0, 4, 0, 0},    // a well of the first case
      {0, 4, 0, 0},    // the same again
  };
  cColorTable* tables[4] = {w->getPlateTable1(), w->getCaseList1(), w->getPlateTable2(), w->getCaseList2()};
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << "table " << c.table << " row " << c.row << " column " << c.col);
    w->getTabBook()->setCurrent(c.table < 2 ? 0 : 1);
    click(tables[c.table], c.row, c.col);
    EXPECT_EQ(w->getSelectedRow(), c.chosen);
    const std::string shown = dumpWindow(w);
    w->drawPlateTables();
    kvPump();
    EXPECT_EQ(firstDifference(shown, dumpWindow(w)), "");
  }
}

// Each table takes all its rows in one insertion however many there are, and
// a change of columns inserts none: a row inserted at a time costs the rows
// already there, and a month's plates took seconds.
TEST_F(FilledTables, EachTableTakesItsRowsInOneInsertion) {
  cMDIReadings* w = openStoredFixture();
  setAllColumns(w);
  cMDIReadings* p = openPairedFixture();
  for (cMDIReadings* window : {w, p})
    for (cColorTable* t : {window->getPlateTable2(), window->getCaseList1(), window->getCaseList2()}) {
      ASSERT_GT(t->getNumRows(), 1);
      EXPECT_EQ(t->getRowInsertions(), 1) << t->getNumRows() << " rows";
    }
}

// A month of a lab's plates: fifty plates of seven stored cases, each page.
TEST_F(FilledTables, ScreenshotsOfFiftyPlates) {
  ASSERT_TRUE(db->exec("DELETE FROM t_assays WHERE id='AEV.qmv';"));
  ASSERT_TRUE(kvStoreGeneratedCases(db->link(), 50 * 7, 14 * 7));
  std::vector<std::pair<std::string, std::string>> cases;
  for (int i = 0; i < 50 * 7; i++) cases.push_back({"AEV.qmv", "C" + std::to_string(i)});
  cMDIReadings* w = openStored(cases);
  ASSERT_EQ(w->getTotalPlates(), 50);
  showLarge(w);
  grabPages(w, "readings-fifty-plates");
  // Scrolled to the end, the charts page shows the last cases' charts.
  w->getChartColumn()->setPosition(0, -w->getChartColumn()->getContentHeight());
  kvWaitFor([] { return false; }, 300);
  cVChart* last = w->getChartColumn()->chartOfRow(349);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(str(last->getTitle()).find(" - C349 - "), std::string::npos) << str(last->getTitle());
  EXPECT_TRUE(kvScreenGrab(w, "readings-fifty-plates-last-charts.png"));
}

}  // namespace
