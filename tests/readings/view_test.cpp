// What the readings window shows and decides, without a window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kvReadingsView.h"
#include "kvTest.h"

namespace {

class ReadingsView : public kvTest {};

TEST_F(ReadingsView, PlateColumnsSpreadOverTheTable) {
  const struct {
    int width, scroll, header, column;
  } cases[] = {
      {400, 15, 30, 30},  // 385 / 13 = 29: too narrow, everything 30
      {430, 15, 43, 31},  // 415 / 13 = 31
      {405, 15, 30, 30},  // 390 / 13 = 30 exactly
      {0, 15, 30, 30},
  };
  for (const auto& c : cases) {
    sPlateWidths w = kvPlateWidths(c.width, c.scroll);
    EXPECT_EQ(w.header, c.header) << c.width;
    EXPECT_EQ(w.column, c.column) << c.width;
  }
  EXPECT_EQ(kvCaseListLastWidth(600, 15), 155);
}

TEST_F(ReadingsView, TextOfAnODCell) {
  const struct {
    const char* text;
    bool valid;
    double od;
  } cases[] = {
      {"Under", true, 0},     {"-.---", true, 0},   {"OVER", true, 4.001}, {"+.+++", true, 4.001},
      {"over", true, 4.001},  {"-0.05", true, 0},   {"0,25", false, 0},    {"1e-3", false, 0},
      {" 0.5", false, 0},     {"", false, 0},       {"1.2.3", true, 1.2},  {"-", true, 0},
      {"+.5", true, 0.5},     {"12", true, 12},     {"0.00005", true, 0.00005}, {"inf", false, 0},
      {"0x10", false, 0},     {"Überlauf", false, 0},
  };
  for (const auto& c : cases) {
    double od = -1;
    EXPECT_EQ(kvOdOfText(c.text, od), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(od, c.od) << c.text;
    }
  }
}

TEST_F(ReadingsView, ChosenCellOfASelection) {
  const struct {
    int fr, lr, cr, fc, lc, cc;
    bool withColumn;
    int row, col;
  } cases[] = {
      {2, 2, 2, 3, 3, 3, true, 2, 3},      // one cell
      {2, 5, 2, 3, 3, 3, true, 5, 3},      // rows spanned from the current row: the far end
      {2, 5, 5, 3, 3, 3, true, 2, 3},      // spanned towards the current row: the first
      {2, 5, 7, 1, 4, 1, true, 2, 4},
      {-1, -1, 0, 0, 0, 0, true, -1, -1},  // nothing selected
      {2, 2, 2, -1, -1, 0, true, -1, -1},
      {2, 2, 2, -1, -1, 0, false, 2, -1},  // rows only
  };
  for (const auto& c : cases) {
    sTableCell cell = kvChosenCell(c.fr, c.lr, c.cr, c.fc, c.lc, c.cc, c.withColumn);
    EXPECT_EQ(cell.row, c.row);
    EXPECT_EQ(cell.col, c.col);
  }
}


// Evaluated first-well rows of case 0 with the given values.
sEvalResult rowsOf(const std::vector<std::array<double, 3>>& values) {  // ratio A, group, bin
  sEvalResult res;
  for (const auto& v : values) {
    sSampleRow r{};
    r.caseRow = 0;
    r.evaluated = true;
    r.ratioA = v[0];
    r.group = v[1];
    r.bin = v[2];
    res.rows.push_back(r);
  }
  return res;
}

std::vector<std::string> labels(const sCaseChart& c) {
  std::vector<std::string> out;
  for (const auto& i : c.items) out.push_back(c.items.empty() ? "" : i.label.text());
  return out;
}
std::vector<double> values(const sCaseChart& c) {
  std::vector<double> out;
  for (const auto& i : c.items) out.push_back(i.value);
  return out;
}
std::vector<FXColor> colors(const sCaseChart& c) {
  std::vector<FXColor> out;
  for (const auto& i : c.items) out.push_back(i.color);
  return out;
}

class CaseChart : public kvTest {};

TEST_F(CaseChart, GroupsOfThreeLimits) {
  sReading r;
  r.titer = true;
  r.titerLimits[0] = 100;
  r.titerLimits[1] = 200;
  r.titerLimits[2] = 400;
  sCaseChart c = kvCaseChart(rowsOf({{0.1, 0, -1}, {0.3, 1, -1}, {0.9, 3, -1}, {0.8, 3, -1}}), 0, r);
  EXPECT_EQ(c.kind, sCaseChart::GROUPS);
  EXPECT_EQ(labels(c), (std::vector<std::string>{"0", "1", "2", "3+"}));
  EXPECT_EQ(values(c), (std::vector<double>{1, 1, 0, 2}));
  EXPECT_EQ(colors(c), (std::vector<FXColor>{FXRGB(65, 130, 0), FXRGB(58, 117, 0), FXRGB(52, 105, 0), FXRGB(46, 92, 0)}));
}

TEST_F(CaseChart, ValuesLeaveOutInvalidSamples) {
  sReading r;
  r.formulaA = "Raw S/P";
  sCaseChart c = kvCaseChart(rowsOf({{0.5, -1, -1}, {-9999, -1, -1}, {0.2, -1, -1}, {-0.1, -1, -1}, {0.8, -1, -1}}), 0, r);
  EXPECT_EQ(c.kind, sCaseChart::VALUES);
  EXPECT_EQ(labels(c), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(values(c), (std::vector<double>{0.5, 0.2, 0, 0.8}));
  EXPECT_EQ(colors(c), (std::vector<FXColor>{FXRGB(0, 37, 150), FXRGB(0, 35, 142), FXRGB(0, 33, 135), FXRGB(0, 31, 127)}));
  EXPECT_EQ(std::string(c.vAxisTitle.text()), "Raw S/P");
}

TEST_F(CaseChart, KindOfMixedRowsIsTheAssays) {
  sReading r;
  r.titer = true;
  r.titerLimits[0] = 100;
  r.bins[0] = 0.5;
  r.bins[1] = 1.0;
  // Two rows with a titer group, one whose titer is invalid but has a bin:
  // the titer groups, counting the two.
  sCaseChart mixed = kvCaseChart(rowsOf({{0.2, 0, 0}, {0.9, 1, 1}, {0.6, -9999, 1}}), 0, r);
  EXPECT_EQ(mixed.kind, sCaseChart::GROUPS);
  EXPECT_EQ(values(mixed), (std::vector<double>{1, 1}));
  // Every titer invalid: all rows have only a bin, so the bin chart.
  sCaseChart bins = kvCaseChart(rowsOf({{0.2, -9999, 0}, {0.9, -9999, 2}, {0.6, -9999, 1}}), 0, r);
  EXPECT_EQ(bins.kind, sCaseChart::BINS);
  EXPECT_EQ(labels(bins), (std::vector<std::string>{"0", "1", "2+"}));
  EXPECT_EQ(values(bins), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(bins.items[0].color, FXRGB(180, 90, 0));
  // An assay without titers: mixed bins and values give the bin chart.
  r.titer = false;
  sCaseChart noTiters = kvCaseChart(rowsOf({{0.2, -1, 0}, {0.9, -1, -9999}}), 0, r);
  EXPECT_EQ(noTiters.kind, sCaseChart::BINS);
  EXPECT_EQ(values(noTiters), (std::vector<double>{1, 0, 0}));
  // A case without evaluated rows: the group chart, all zero.
  r.titer = true;
  sCaseChart none = kvCaseChart(sEvalResult(), 0, r);
  EXPECT_EQ(none.kind, sCaseChart::GROUPS);
  EXPECT_EQ(values(none), (std::vector<double>{0, 0}));
}

}  // namespace
