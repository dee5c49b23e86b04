#include <gtest/gtest.h>

#include "kvReportLayout.h"

namespace {

TEST(TableCut, RowsAndBlocksOfABand) {
  struct Case {
    const char* name;
    int room, rowHeight, available, width, rowsLeft;
    int rows, across;
  } cases[] = {
      // A fresh page, 150 pixels wide and indented, 20 data rows: spread to 13.
      {"fresh page spread", 825, 15, 630, 150, 20, 13, 4},
      {"spread above 13", 825, 15, 630, 150, 60, 16, 4},
      {"15 rows or fewer never spread", 825, 15, 630, 150, 15, 54, 4},
      {"enough rows to fill the band", 825, 15, 630, 150, 300, 54, 4},
      // Room for 8 rows: spreading would ask for 13 and run off the page.
      {"spread bounded by the room", 130, 15, 630, 150, 16, 8, 4},
      {"wider than the page: one block", 825, 15, 670, 900, 40, 54, 1},
      {"plate rows", 825, 30, 670, 300, 7, 27, 2},
      {"last rows above the footer", 80, 15, 670, 300, 100, 5, 2},
  };
  for (const Case& c : cases) {
    const sTableCut cut = kvTableCut(c.room, c.rowHeight, c.available, c.width, c.rowsLeft);
    EXPECT_EQ(cut.rows, c.rows) << c.name;
    EXPECT_EQ(cut.across, c.across) << c.name;
    EXPECT_LE(cut.rows * c.rowHeight + 4, c.room) << c.name << ": the band is taller than the room";
  }
}

}  // namespace
