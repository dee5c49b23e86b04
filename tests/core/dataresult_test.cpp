/*
 * Checks cDataResult over tables made by sqlite3_get_table, and kvQuote. The query helper builds a
 * real table in an in-memory database, closes the database and wraps the table, so every result
 * read here stands apart from any connection. The tests cover numeric reads that follow the C
 * run-time conversions, reads outside the table returning empty or zero, free called twice, and
 * copies that outlive their source.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cDataResult.h"
#include "kvSql.h"
#include "kvTest.h"

// A real library table from an in-memory database.
static kvResult query(const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  char** table = nullptr;
  int rows = 0, fields = 0;
  // The table sqlite3_get_table returns is its own allocation, so closing the connection first
  // leaves it readable.
  sqlite3_get_table(db, sql, &table, &rows, &fields, nullptr);
  sqlite3_close(db);
  return kvResult(new cDataResult(table, rows, fields));
}

class DataResult : public kvTest {};

TEST_F(DataResult, CellsReadLikeTheCRunTime) {
  kvResult r = query("SELECT '010' AS a, '0x10', '08', '12abc', '', NULL, ' -7', '3.5e2';");
  ASSERT_EQ(r->getRowCount(), 1);
  ASSERT_EQ(r->getFieldCount(), 8);
  struct Case {
    int column;
    int asInt;
    double asDouble;
  } cases[] = {
      {0, 8, 10.0}, {1, 16, 16.0}, {2, 0, 8.0}, {3, 12, 12.0}, {4, 0, 0.0}, {5, 0, 0.0}, {6, -7, -7.0}, {7, 3, 350.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r->getCellInt(0, c.column), c.asInt) << c.column;
    EXPECT_EQ(r->getCellLongInt(0, c.column), c.asInt) << c.column;
    EXPECT_DOUBLE_EQ(r->getCellDouble(0, c.column), c.asDouble) << c.column;
  }
  EXPECT_EQ(r->getFieldName(0), FXString("a"));
  EXPECT_EQ(r->getCellString(0, 3), FXString("12abc"));
  EXPECT_EQ(r->getCell(0, 5), nullptr);  // SQL NULL
  EXPECT_EQ(r->getCellString(0, 5), FXString(""));
}

TEST_F(DataResult, OutsideTheTableReadsEmptyAndZero) {
  kvResult r = query("SELECT '1', '2' UNION ALL SELECT '3', '4';");
  ASSERT_EQ(r->getRowCount(), 2);
  // Row 2 and column 2 are one past the end; -1 is before the start.
  const int outside[][2] = {{2, 0}, {0, 2}, {-1, 0}, {0, -1}};
  for (const auto& at : outside) {
    EXPECT_EQ(r->getCellString(at[0], at[1]), FXString("")) << at[0] << "," << at[1];
    EXPECT_EQ(r->getCellInt(at[0], at[1]), 0);
    EXPECT_EQ(r->getCellFloat(at[0], at[1]), 0.0f);
  }
  EXPECT_EQ(r->getRow(2), nullptr);
  ASSERT_NE(r->getRow(1), nullptr);
  EXPECT_STREQ(r->getRow(1)[1], "4");
  EXPECT_EQ(r->getFieldName(2), FXString(""));
  // Freed once, then nothing is left to read or free again.
  r->free();
  EXPECT_EQ(r->getRowCount(), 0);
  EXPECT_EQ(r->getCellString(0, 0), FXString(""));
  r->free();
}

// A copy outlives the result it was made from, SQL NULL and empty cells apart.
TEST_F(DataResult, CopyKeepsEveryCellAfterTheOriginalIsGone) {
  kvResult r = query("SELECT 'a' AS x, NULL AS y, '' AS z UNION ALL SELECT 'b', '2', 'c';");
  kvResult copy = r->copy();
  r.reset();
  ASSERT_EQ(copy->getRowCount(), 2);
  ASSERT_EQ(copy->getFieldCount(), 3);
  EXPECT_EQ(copy->getFieldName(1), FXString("y"));
  EXPECT_EQ(copy->getCell(0, 1), nullptr);
  EXPECT_STREQ(copy->getCell(0, 2), "");
  EXPECT_EQ(copy->getCellString(1, 2), FXString("c"));
  EXPECT_EQ(copy->getCellInt(1, 1), 2);
  // Copying a result with no rows still gives an empty, readable result.
  kvResult empty = query("SELECT 1 WHERE 0;")->copy();
  EXPECT_EQ(empty->getRowCount(), 0);
  EXPECT_EQ(empty->getCellString(0, 0), FXString(""));
}

class SqlQuoting : public kvTest {};

TEST_F(SqlQuoting, TrimsDropsApostrophesAndQuotes) {
  struct Case {
    const char* value;
    const char* quoted;
  } cases[] = {
      {"Lab", "'Lab'"},
      {"  O'Brien's farm \t\n", "'OBriens farm'"},
      {"'); DROP TABLE t_assays; --", "'); DROP TABLE t_assays; --'"},
      {"", "''"},
      {"'''", "''"},
      {"in ' side", "'in  side'"},
  };
  // Trimmed, apostrophes removed and wrapped in quotes; "in ' side" keeps both spaces around the
  // removed apostrophe.
  for (const Case& c : cases) EXPECT_EQ(kvQuote(c.value), FXString(c.quoted)) << c.value;
}
