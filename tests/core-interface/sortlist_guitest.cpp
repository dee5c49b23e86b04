/*
 * Checks that cSortList sorts its rows by one column's text, ignoring case and keeping the order
 * of equal rows, and that header clicks pick the column and flip the direction shown by the header
 * arrow. The fixture builds the list in a shown window, reads the rows and arrows back, and clicks
 * headers with real press and release events. Later tests check that the current row, the
 * selection and item data move with their rows, and that cells appended as lists come back
 * unchanged after a sort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cSortList.h"
#include "core.h"
#include "kvTest.h"

namespace {

class SortListTest : public kvWidgetTest {
protected:
  cSortList* list = nullptr;

  // Each row is TAB-separated text, one part per column. Button-style headers take clicks. The
  // window is shown last so the header has the sizes clickHeader measures.
  void build(const std::vector<std::string>& rows, int columns = 3) {
    list = new cSortList(newWindow("list", 400, 200), nullptr, 0, ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int c = 0; c < columns; c++) list->appendHeader(FXStringFormat("Column %d", c), nullptr, 100);
    list->getHeader()->setHeaderStyle(HEADER_BUTTON);
    for (auto& r : rows) list->appendItem(r.c_str());
    showWindow();
  }

  std::vector<std::string> rows() {
    std::vector<std::string> out;
    // Row texts in their displayed order, compared after every sort.
    for (FXint i = 0; i < list->getNumItems(); i++) out.push_back(list->getItemText(i).text());
    return out;
  }
  std::vector<int> arrows() {
    std::vector<int> out;
    // One arrow direction per header item, compared with UP, DOWN and NONE below.
    for (FXint i = 0; i < list->getHeader()->getNumItems(); i++) out.push_back(list->getHeader()->getArrowDir(i));
    return out;
  }
  // A real click on a header button.
  void clickHeader(int column) {
    FXHeader* header = list->getHeader();
    // Presses at the middle of the column's header item: with 100-wide items, column 1 is hit at x
    // = 100 + 50 = 150.
    kvPressRelease(header, header->getItemOffset(column) + header->getItemSize(column) / 2, header->getHeight() / 2);
  }
};

// Header arrow values: FALSE is the ascending arrow, TRUE the descending one, and MAYBE no arrow.
const int UP = FALSE, DOWN = TRUE, NONE = MAYBE;

TEST_F(SortListTest, HeaderClicksSortAndMoveTheArrow) {
  build({"b\t10\tq", "A\t9", "a\t2\tp"});
  EXPECT_EQ(list->sortColumn, 0);
  EXPECT_EQ(arrows(), (std::vector<int>{UP, NONE, NONE})) << "column 0 shows the ascending arrow once created";
  // No click yet: the sort uses the initial column 0, ascending.
  list->sortItems();
  EXPECT_EQ(rows(), (std::vector<std::string>{"A\t9", "a\t2\tp", "b\t10\tq"})) << "case ignored, equal rows keep order";

  struct Step {
    int column;
    std::vector<int> arrows;
    std::vector<std::string> order;
  };
  // A click on the sorted column flips its direction; a click on another column sorts it
  // ascending. In the last step "a" stays before "A" because they compare equal and "a" came first
  // in the order left by the step before.
  const std::vector<Step> steps = {
      // Columns compare as text: "10" before "2" before "9".
      {1, {NONE, UP, NONE}, {"b\t10\tq", "a\t2\tp", "A\t9"}},
      {1, {NONE, DOWN, NONE}, {"A\t9", "a\t2\tp", "b\t10\tq"}},
      {1, {NONE, UP, NONE}, {"b\t10\tq", "a\t2\tp", "A\t9"}},
      // A row without that column compares as empty and comes first.
      {2, {NONE, NONE, UP}, {"A\t9", "a\t2\tp", "b\t10\tq"}},
      {2, {NONE, NONE, DOWN}, {"b\t10\tq", "a\t2\tp", "A\t9"}},
      {0, {UP, NONE, NONE}, {"a\t2\tp", "A\t9", "b\t10\tq"}},
  };
  for (size_t i = 0; i < steps.size(); i++) {
    clickHeader(steps[i].column);
    EXPECT_EQ(list->sortColumn, steps[i].column) << "step " << i;
    EXPECT_EQ(arrows(), steps[i].arrows) << "step " << i;
    EXPECT_EQ(rows(), steps[i].order) << "step " << i;
  }
}

struct SortCase {
  const char* name;
  std::vector<std::string> rows;
  int column;
  bool descending;
  std::vector<std::string> expected;
};

// Lets gtest print a case by its name.
void PrintTo(const SortCase& k, std::ostream* os) { *os << k.name; }

class SortCases : public SortListTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortCases, SortByColumn) {
  const SortCase& k = GetParam();
  build(k.rows);
  // Sets the column and the sort function directly, with no header click.
  list->sortColumn = k.column;
  // The sort function alone decides the direction here.
  list->setSortFunc(k.descending ? FXIconList::descendingCase : FXIconList::ascendingCase);
  list->sortItems();
  EXPECT_EQ(rows(), k.expected);
}

// Each instantiated test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Rows, SortCases,
    ::testing::Values(SortCase{"CaseIgnoredAndStable", {"b", "A", "a"}, 0, false, {"A", "a", "b"}},
                      SortCase{"StableDescending", {"a", "B", "A", "b"}, 0, true, {"B", "b", "a", "A"}},
                      SortCase{"NumbersCompareAsText", {"x\t10", "y\t9"}, 1, false, {"x\t10", "y\t9"}},
                      SortCase{"MissingColumnFirst", {"p\t5", "q"}, 1, false, {"q", "p\t5"}},
                      SortCase{"MissingColumnLastDescending", {"q", "p\t5"}, 1, true, {"p\t5", "q"}},
                      SortCase{"OnlyTheColumnCounts", {"a\tz\t1", "b\ty\t2"}, 1, false, {"b\ty\t2", "a\tz\t1"}},
                      SortCase{"NoRows", {}, 0, false, {}},
                      SortCase{"OneRow", {"only\t1"}, 1, true, {"only\t1"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(SortListTest, CurrentRowSelectionAndDataMoveWithTheirRows) {
  build({"c\t3", "a\t1", "b\t2"});
  int tag = 7;
  list->setItemData(2, &tag);
  list->setCurrentItem(0);
  list->selectItem(2);
  clickHeader(0);  // column 0 already ascending: the click turns it descending
  clickHeader(0);  // and back to ascending
  ASSERT_EQ(rows(), (std::vector<std::string>{"a\t1", "b\t2", "c\t3"}));
  // Row 0 ("c") was current and row 2 ("b") selected and tagged. After the ascending sort "c" is
  // row 2 and "b" is row 1, so the current row, the selection and the data follow them.
  EXPECT_EQ(list->getCurrentItem(), 2) << "the current row is still \"c\"";
  EXPECT_TRUE(list->isItemSelected(1));
  EXPECT_FALSE(list->isItemSelected(0));
  EXPECT_FALSE(list->isItemSelected(2));
  EXPECT_EQ(list->getItemData(1), &tag);
}

// Cells holding TABs and line breaks (stored ids pasted from a spreadsheet)
// stay in their columns, sort with their rows and read back as handed in.
TEST_F(SortListTest, RowsOfCellsKeepTheirColumnsAndGiveTheCellsBack) {
  build({});
  const std::vector<std::vector<FXString>> cells = {
      {"IBV", "Routine\tcheck", "2024-08-01"},
      {"IBV", "Routine check", "2024-08-02"},
      {"NDV", "two\r\nlines", "2024-07-01"},
  };
  int tag = 3;
  // Only the "NDV" row carries the tag, which must follow it through the sort.
  for (const auto& c : cells) list->appendRow(c, c[0] == "NDV" ? &tag : nullptr);
  list->appendItem("XYZ\tplain\t2024-01-01");
  // Displayed text turns a TAB or a line break inside a cell into one space, so the TABs between
  // columns stay unambiguous.
  EXPECT_EQ(rows(), (std::vector<std::string>{"IBV\tRoutine check\t2024-08-01", "IBV\tRoutine check\t2024-08-02",
                                              "NDV\ttwo lines\t2024-07-01", "XYZ\tplain\t2024-01-01"}));
  list->sortColumn = 2;
  list->setSortFunc(FXIconList::descendingCase);
  list->sortItems();
  const std::vector<std::vector<std::string>> sorted = {{"IBV", "Routine check", "2024-08-02"},
                                                        {"IBV", "Routine\tcheck", "2024-08-01"},
                                                        {"NDV", "two\r\nlines", "2024-07-01"},
                                                        {"XYZ", "plain", "2024-01-01"}};
  // Sorted by column 2, the date, descending. Column 3 exists in no row and reads as empty.
  for (FXint i = 0; i < list->getNumItems(); i++)
    for (FXint c = 0; c < 4; c++)
      EXPECT_EQ(list->getCell(i, c).text(), c < 3 ? sorted[i][c] : "") << i << ", " << c;
  EXPECT_EQ(list->getItemData(2), &tag);
  // A row whose text is set anew is read from that text.
  list->setItemText(1, "IBV\tnew\t2024-09-01");
  // Once the text is replaced, cells are split from the new text at its TABs.
  EXPECT_STREQ(list->getCell(1, 1).text(), "new");
  // A row past the end reads as an empty cell.
  EXPECT_TRUE(list->getCell(9, 0).empty());
}

TEST_F(SortListTest, WithoutSortFunctionNothingMoves) {
  build({"b", "a"});
  // With no sort function, sortItems leaves the appended order as it is.
  list->setSortFunc(nullptr);
  list->sortItems();
  EXPECT_EQ(rows(), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
