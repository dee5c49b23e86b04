// What the readings window shows and decides, without a window.
#include <gtest/gtest.h>

#include "kvReadingsView.h"

namespace {

TEST(ReadingsView, PlateColumnsSpreadOverTheTable) {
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

TEST(ReadingsView, ChosenCellOfASelection) {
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

}  // namespace
