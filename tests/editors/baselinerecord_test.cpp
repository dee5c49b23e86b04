// A baseline's age rows as params_defs stores them, and what typed cells
// become, without any window.
#include <gtest/gtest.h>

#include <string>

#include "cBaselineRecord.h"
#include "kvTest.h"

namespace {

class BaselineRecord : public kvTest {};

std::string row(const cBaselineRecord& r, int i) {
  std::string out;
  // Joins one row's cells with "|" and nothing before the first, so five cells read as "a|b|c|d|e"
  // and an unset row as "-|-|||".
  for (int c = 0; c < KV_BASELINE_COLUMNS; c++) out += std::string(c ? "|" : "") + r.cells[i][c].text();
  return out;
}

}  // namespace

TEST_F(BaselineRecord, AnUntouchedRecordWritesThirtyUnsetRows) {
  // A record never read writes every one of its KV_BASELINE_ROWS rows as two unset ages shown as
  // "-", three empty cells, tabs between and a line feed after each, final line included.
  const FXString text = cBaselineRecord().write();
  std::string expected;
  for (int i = 0; i < KV_BASELINE_ROWS; i++) expected += "-\t-\t\t\t\n";
  EXPECT_EQ(std::string(text.text()), expected);
}

// Each case compares only its first rowsChecked rows, so the unused entries of rows stay null and
// are never read. A line holding only tabs gives empty ages, while an empty line stays an unset
// row: the two differ in the last case.
TEST_F(BaselineRecord, ReadingFillsOnlyWhatTheTextHolds) {
  const struct {
    const char* name;
    const char* params;
    int rowsChecked;
    const char* rows[3];
  } cases[] = {
      {"two full lines, no final LF", "1-0\t2-0\t10\t20\t15\n3-0\t4-0\t30\t40\t35", 3,
       {"1-0|2-0|10|20|15", "3-0|4-0|30|40|35", "-|-|||"}},
      {"a line of two ages", "1-0\t2-6", 2, {"1-0|2-6|||", "-|-|||", ""}},
      {"a shorter last line with a titer", "1-0\t2-0\t5\t6\t7\n3-0\t4-0\t9", 2, {"1-0|2-0|5|6|7", "3-0|4-0|9||"}},
      {"extra cells are ignored", "1-0\t2-0\t1\t2\t3\t4\t5", 1, {"1-0|2-0|1|2|3"}},
      {"empty cells and lines as they stand", "\t\t\t\t\n\n5\tx", 3, {"||||", "-|-|||", "5|x|||"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cBaselineRecord r;
    r.read(c.params);
    for (int i = 0; i < c.rowsChecked; i++) EXPECT_EQ(row(r, i), c.rows[i]) << "row " << i;
  }
}

TEST_F(BaselineRecord, LinesBeyondTheThirtiethAreIgnored) {
  std::string text;
  // Thirty-five lines, each with two ages and three titers, so five lines lie past the limit.
  for (int i = 0; i < 35; i++) text += std::to_string(i) + "-0\t" + std::to_string(i) + "-6\t1\t2\t3\n";
  cBaselineRecord r;
  r.read(text.c_str());
  // Row 29 is the last one kept; the line after it must not overwrite it.
  EXPECT_EQ(row(r, 29), "29-0|29-6|1|2|3");
  // Written back: thirty lines, the stored ones unchanged.
  EXPECT_EQ(std::string(r.write().text()), text.substr(0, text.find("30-0")));
}

// The expected texts show a single number split by the format: 15 at 7 is 2·7+1, giving "2-1"; 12
// at 5 is 2·5+2, giving "2-2". A second part of 7 or more carries over: "2-10" at 7 is 24, giving
// "3-3". An empty side counts as 0, a third part is dropped, and years above 999 are clamped to
// 999, even with fourteen digits.
TEST_F(BaselineRecord, TypedAgeCells) {
  const struct {
    const char* typed;
    int format;
    cBaselineRecord::AgeCheck check;
    const char* shown;
  } cases[] = {
      {"15", 7, cBaselineRecord::AGE_SET, "2-1"},     {"2-10", 7, cBaselineRecord::AGE_SET, "3-3"},
      {"0-0", 7, cBaselineRecord::AGE_SET, "0-0"},    {"-5", 7, cBaselineRecord::AGE_SET, "0-5"},
      {"5-", 7, cBaselineRecord::AGE_SET, "0-5"},     {"1-2-3", 7, cBaselineRecord::AGE_SET, "1-2"},
      {"2000-3", 7, cBaselineRecord::AGE_SET, "999-3"}, {"12", 5, cBaselineRecord::AGE_SET, "2-2"},
      {"99999999999999-3", 7, cBaselineRecord::AGE_SET, "999-3"},
      {"", 7, cBaselineRecord::AGE_UNSET, "-"},       {"-", 7, cBaselineRecord::AGE_UNSET, "-"},
      {"1.5", 7, cBaselineRecord::AGE_REFUSED, "-"},  {"2w", 7, cBaselineRecord::AGE_REFUSED, "-"},
      {" 3", 7, cBaselineRecord::AGE_REFUSED, "-"},
  };
  for (const auto& c : cases) {
    // Preset, so that every case, refused ones included, proves ageCell wrote its own text; each
    // refused or unset age is expected to show "-".
    FXString shown = "unchanged";
    EXPECT_EQ(cBaselineRecord::ageCell(c.typed, c.format, shown), c.check) << c.typed;
    EXPECT_EQ(std::string(shown.text()), c.shown) << c.typed;
  }
}

// Titers are shown with at most three decimals ("12.34567" becomes "12.346"), text that is not a
// number becomes "0", empty stays empty, and values too large, such as 1e12, are shown as
// "Invalid".
TEST_F(BaselineRecord, TypedTiterCells) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"12.34567", "12.346"}, {"abc", "0"}, {"", ""}, {"250", "250"}, {"1e12", "Invalid"}, {"1e999", "Invalid"}};
  for (const auto& c : cases) EXPECT_EQ(std::string(cBaselineRecord::titerCell(c.typed).text()), c.shown) << c.typed;
}
