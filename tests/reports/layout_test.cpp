#include <gtest/gtest.h>

#include "kvReportLayout.h"
#include "kvTest.h"

static void PrintTo(const sTablePart& p, std::ostream* os) {
  *os << testing::PrintToString(p.columns) << " at " << testing::PrintToString(p.widths);
}

namespace {

class TableCut : public kvTest {};

TEST_F(TableCut, RowsAndBlocksOfABand) {
  struct Case {
    const char* name;
    int room, rowHeight, available, width, rowsLeft;
    int rows, across;
  } cases[] = {
      // A fresh page, 150 pixels wide and indented, 20 data rows: spread to 13.
      {"fresh page spread", 825, 15, 622, 150, 20, 13, 4},
      {"spread above 13", 825, 15, 622, 150, 60, 16, 4},
      {"15 rows or fewer never spread", 825, 15, 622, 150, 15, 54, 4},
      {"enough rows to fill the band", 825, 15, 622, 150, 300, 54, 4},
      // Room for 8 rows: spreading would ask for 13 and run off the page.
      {"spread bounded by the room", 130, 15, 622, 150, 16, 8, 4},
      {"wider than the page: one block", 825, 15, 662, 900, 40, 54, 1},
      {"plate rows", 825, 30, 662, 300, 7, 27, 2},
      {"last rows above the footer", 80, 15, 662, 300, 100, 5, 2},
      // Two blocks and the 4 pixels between them, to the pixel.
      {"blocks exactly across", 825, 15, 662, 329, 300, 54, 2},
      {"a pixel more for them", 825, 15, 662, 330, 300, 54, 1},
  };
  for (const Case& c : cases) {
    const sTableCut cut = kvTableCut(c.room, c.rowHeight, c.available, c.width, c.rowsLeft);
    EXPECT_EQ(cut.rows, c.rows) << c.name;
    EXPECT_EQ(cut.across, c.across) << c.name;
    EXPECT_LE(cut.rows * c.rowHeight + 4, c.room) << c.name << ": the band is taller than the room";
  }
}

// A table wider than the page: its free texts (a long case id) give up what
// it lacks, narrowed to one width but never below their least; a number or
// a date keeps its width. Where those do not stand side by side, the table
// goes on below in parts alike, each led by the row's ids.
TEST_F(TableCut, OnlyTextsNarrowAndNumbersGoOnBelow) {
  using Widths = std::vector<int>;
  using Parts = std::vector<sTablePart>;
  // Two ids and eight or nine numbers.
  auto table = [](Widths ids, int numbers) {
    ids.insert(ids.end(), numbers, 10);
    return ids;
  };
  const struct {
    const char* name;
    Widths widths, least;
    int keys, room;
    Parts parts;
  } cases[] = {
      {"fits", {5, 40, 6, 3}, {4, 4, 6, 3}, 2, 54, {{{0, 1, 2, 3}, {5, 40, 6, 3}}}},
      {"a long id narrows", {5, 400, 6, 3, 3}, {4, 4, 6, 3, 3}, 2, 60, {{{0, 1, 2, 3, 4}, {5, 43, 6, 3, 3}}}},
      {"two texts narrow to one width", {30, 400, 6, 90}, {4, 4, 6, 4}, 1, 66, {{{0, 1, 2, 3}, {20, 20, 6, 20}}}},
      {"a text narrower than that keeps it", {15, 400, 6, 90}, {4, 4, 6, 4}, 1, 66, {{{0, 1, 2, 3}, {15, 22, 6, 22}}}},
      // The old single cap narrowed the dates with the ids.
      {"numbers keep their widths", {8, 400, 30, 30}, {4, 4, 30, 30}, 2, 70, {{{0, 1, 2, 3}, {5, 5, 30, 30}}}},
      {"a text stops at its least", {8, 400, 30, 30}, {7, 3, 30, 30}, 2, 70, {{{0, 1, 2, 3}, {7, 3, 30, 30}}}},
      {"numbers go on below, led by the ids",
       table({6, 30}, 8),
       table({4, 4}, 8),
       2,
       50,
       {{{0, 1, 2, 3, 4, 5}, {5, 5, 10, 10, 10, 10}}, {{0, 1, 6, 7, 8, 9}, {5, 5, 10, 10, 10, 10}}}},
      {"shared out evenly, the ids alike",
       table({6, 30}, 9),
       table({4, 4}, 9),
       2,
       50,
       {{{0, 1, 2, 3, 4}, {6, 14, 10, 10, 10}},
        {{0, 1, 5, 6, 7}, {6, 14, 10, 10, 10}},
        {{0, 1, 8, 9, 10}, {6, 14, 10, 10, 10}}}},
      // At their least the ids and numbers take 88 pixels, to the pixel.
      {"the table exactly at its least stands whole",
       table({6, 30}, 8),
       table({4, 4}, 8),
       2,
       88,
       {{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {4, 4, 10, 10, 10, 10, 10, 10, 10, 10}}}},
      {"a pixel short of that goes on below",
       table({6, 30}, 8),
       table({4, 4}, 8),
       2,
       87,
       {{{0, 1, 2, 3, 4, 5}, {6, 30, 10, 10, 10, 10}}, {{0, 1, 6, 7, 8, 9}, {6, 30, 10, 10, 10, 10}}}},
      // Four numbers fill what the ids leave of 48 pixels, to the pixel.
      {"parts exactly full",
       table({6, 30}, 8),
       table({4, 4}, 8),
       2,
       48,
       {{{0, 1, 2, 3, 4, 5}, {4, 4, 10, 10, 10, 10}}, {{0, 1, 6, 7, 8, 9}, {4, 4, 10, 10, 10, 10}}}},
      {"a pixel short of that takes a part more",
       table({6, 30}, 8),
       table({4, 4}, 8),
       2,
       47,
       {{{0, 1, 2, 3, 4}, {6, 11, 10, 10, 10}},
        {{0, 1, 5, 6, 7}, {6, 11, 10, 10, 10}},
        {{0, 1, 8, 9}, {6, 11, 10, 10}}}},
      {"a number wider than the room", {6, 90, 4}, {6, 90, 4}, 1, 50, {{{0, 1}, {6, 44}}, {{0, 2}, {6, 4}}}},
      {"no columns", {}, {}, 2, 100, {{{}, {}}}},
  };
  for (const auto& c : cases) {
    const Parts parts = kvFitColumns(c.widths, c.least, c.keys, c.room);
    EXPECT_EQ(parts, c.parts) << c.name;
    // Every column once, in order, past the keys every part leads with.
    std::vector<int> seen;
    for (const sTablePart& part : parts) {
      ASSERT_EQ(part.columns.size(), part.widths.size()) << c.name;
      int total = 0;
      for (size_t k = 0; k < part.columns.size(); k++) {
        total += part.widths[k];
        if ((int)k < c.keys && parts.size() > 1) {
          EXPECT_EQ(part.columns[k], (int)k) << c.name;
          EXPECT_EQ(part.widths[k], parts[0].widths[k]) << c.name << ": the ids change width";
        } else {
          seen.push_back(part.columns[k]);
        }
      }
      EXPECT_LE(total, c.room) << c.name;
    }
    std::vector<int> all;
    for (int k = parts.size() > 1 ? c.keys : 0; k < (int)c.widths.size(); k++) all.push_back(k);
    EXPECT_EQ(seen, all) << c.name;
  }
}

class PaperSheets : public kvTest {};

// A page's items on paper (heights as the layout counts them, 4 apart): a
// comments box grown to its text stays on the page where it fits; a longer
// one fills the room left with whole rows and goes on on further sheets,
// and what follows it goes with it.
TEST_F(PaperSheets, TextsCutBetweenRowsAndWhatFollowsMovesOn) {
  using Sheets = std::vector<std::vector<sPaperPiece>>;
  const sPaperItem title{20}, subtitle{15}, table{400}, otherwise{300};
  // A box of n rows 10 high with 2 pixels of frame; never below 150 on paper.
  auto box = [](int rows) { return sPaperItem{FXMAX(150, rows * 10 + 2), rows, 10, 2}; };
  auto headed = [](sPaperItem item, int heading) {
    item.heading = heading;
    return item;
  };
  struct Case {
    const char* name;
    std::vector<sPaperItem> items;
    int room, continuedRoom;
    Sheets sheets;
  } cases[] = {
      {"everything fits", {title, subtitle, box(5)}, 825, 790, {{{0}, {1}, {2}}}},
      {"a box grown to the last pixel", {table, subtitle, box(40)}, 825, 790, {{{0}, {1}, {2}}}},
      {"a row more goes on", {table, subtitle, box(41)}, 825, 790, {{{0}, {1}, {2, 0, 40}}, {{2, 40, 1}}}},
      {"over three sheets", {table, box(180)}, 825, 790, {{{0}, {1, 0, 41}}, {{1, 41, 78}}, {{1, 119, 61}}}},
      {"what follows moves on",
       {table, box(60), subtitle, box(3)},
       825,
       790,
       {{{0}, {1, 0, 41}}, {{1, 41, 19}, {2}, {3}}}},
      {"pushed whole by a box before it", {title, box(60), otherwise}, 825, 790, {{{0}, {1}}, {{2}}}},
      {"no row fits below", {otherwise, otherwise, table, box(40)}, 1010, 790, {{{0}, {1}, {2}}, {{3}}}},
      {"taller than a sheet, not a text", {title, sPaperItem{900}}, 825, 790, {{{0}}, {{1}}}},
      // Each further sheet loses the room of the line that heads it.
      {"under the heading of what a sheet goes on with",
       {table, headed(box(180), 40)},
       825,
       825,
       {{{0}, {1, 0, 41}}, {{1, 41, 78}}, {{1, 119, 61}}}},
      {"a heading of its own for each item",
       {otherwise, headed(box(60), 100), headed(box(70), 400)},
       825,
       825,
       {{{0}, {1, 0, 51}}, {{1, 51, 9}, {2, 0, 62}}, {{2, 62, 8}}}},
  };
  for (const Case& c : cases) {
    const Sheets got = kvPaperSheets(c.items, c.room, c.continuedRoom);
    EXPECT_EQ(got, c.sheets) << c.name;
    // Every row of every box once, in order.
    for (int i = 0; i < (int)c.items.size(); i++) {
      int next = 0;
      for (const auto& sheet : got)
        for (const sPaperPiece& p : sheet)
          if (p.item == i) {
            EXPECT_EQ(p.first, next) << c.name << ", item " << i;
            next = p.count ? p.first + p.count : c.items[i].rows;
          }
      EXPECT_EQ(next, c.items[i].rows) << c.name << ", item " << i;
    }
  }
}

// A band of blocks side by side cut between its rows on paper: each piece
// deals the band's data rows on in their reading order, so that sheet after
// sheet reads as the page did.
TEST_F(PaperSheets, ABandCutBetweenRowsKeepsItsReadingOrder) {
  using Blocks = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    int dataRows, across, first, count;
    Blocks blocks;
  } cases[] = {
      {"one block, first piece", 52, 1, 0, 40, {{0, 40}}},
      {"one block, the rest", 52, 1, 40, 12, {{40, 52}}},
      {"four blocks, first piece", 208, 4, 0, 41, {{0, 41}, {41, 82}, {82, 123}, {123, 164}}},
      {"four blocks, the rest", 208, 4, 41, 11, {{164, 175}, {175, 186}, {186, 197}, {197, 208}}},
      {"a short last block", 150, 3, 40, 12, {{120, 132}, {132, 144}, {144, 150}}},
      {"nothing left for the piece", 82, 2, 41, 11, {}},
      {"no rows", 52, 1, 10, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(kvBandPiece(c.dataRows, c.across, c.first, c.count), c.blocks) << c.name;
  // Pieces that cover the band's height hold every data row once, in order.
  for (const int across : {1, 2, 4}) {
    const int rows = 53, dataRows = across * rows - 7;
    int next = 0;
    for (int first = 0, count = 17; first < rows; first += count) {
      for (const auto& block : kvBandPiece(dataRows, across, first, FXMIN(count, rows - first))) {
        EXPECT_EQ(block.first, next) << across << " across";
        EXPECT_LE(block.second - block.first, count);
        next = block.second;
      }
    }
    EXPECT_EQ(next, dataRows) << across << " across";
  }
}

class PrintOrder : public kvTest {};

TEST_F(PrintOrder, PagesOfAJobInPrintingOrder) {
  struct Case {
    const char* name;
    int pages;
    FXuint flags;
    int from, to, copies;
    std::vector<int> order;
  } cases[] = {
      {"all", 3, 0, 1, 3, 1, {1, 2, 3}},
      {"range reversed, two copies", 5, PRINT_PAGES_RANGE | PRINT_COLLATE_REVERSED, 2, 3, 2, {3, 2, 3, 2}},
      {"even pages", 5, PRINT_PAGES_EVEN, 1, 5, 1, {2, 4}},
      {"odd pages", 5, PRINT_PAGES_ODD, 1, 5, 1, {1, 3, 5}},
      {"range beyond the report", 5, PRINT_PAGES_RANGE, 4, 9, 1, {4, 5}},
      {"range beyond, reversed", 5, PRINT_PAGES_RANGE | PRINT_COLLATE_REVERSED, 4, 9, 1, {5, 4}},
      {"first page after the last", 5, PRINT_PAGES_RANGE, 4, 2, 1, {}},
      {"first after last, reversed", 5, PRINT_PAGES_RANGE | PRINT_COLLATE_REVERSED, 4, 2, 1, {}},
      {"range ignored without its flag", 5, 0, 4, 2, 1, {1, 2, 3, 4, 5}},
      {"copies in turn", 2, 0, 1, 2, 3, {1, 2, 1, 2, 1, 2}},
      {"reversed odd pages", 6, PRINT_PAGES_ODD | PRINT_COLLATE_REVERSED, 1, 6, 1, {5, 3, 1}},
      {"no copies", 3, 0, 1, 3, 0, {}},
      {"a huge range", 2, PRINT_PAGES_RANGE, 1, 2000000000, 1, {1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(kvPrintOrder(c.pages, c.flags, c.from, c.to, c.copies), c.order) << c.name;
}

TEST_F(PrintOrder, A4AndLetterUnitsFillThePaper) {
  struct Case {
    double w, h;
  } cases[] = {{595.27559, 841.88976}, {612, 792}};
  for (const Case& c : cases) {
    const sPrintUnits u = kvPrintUnits(c.w, c.h);
    EXPECT_EQ(u.horizontal, (float)(770 / c.w * 72));
    EXPECT_EQ(u.vertical, (float)(1050 / c.h * 72));
    // 770 by 1050 report units are the paper, in points.
    EXPECT_NEAR(770 * 72 / u.horizontal, c.w, 1e-3);
    EXPECT_NEAR(1050 * 72 / u.vertical, c.h, 1e-3);
  }
}

}  // namespace
