/*
 * Builds query results from given rows by filling a table in a throwaway in-memory SQLite database
 * and reading it back whole, and gives the text a baseline record writes after reading given rows.
 */
#include "kvTestRows.h"

#include <sqlite3.h>

#include "cBaselineRecord.h"
#include "kvSql.h"

kvResult makeRows(const std::vector<std::vector<std::string>>& rows, int columns) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  std::string create = "CREATE TABLE t(";
  // Names the columns c0, c1, …; three columns give "CREATE TABLE t(c0,c1,c2);".
  for (int c = 0; c < columns; c++) create += (c ? ",c" : "c") + std::to_string(c);
  sqlite3_exec(db, (create + ");").c_str(), nullptr, nullptr, nullptr);
  std::string insert = "INSERT INTO t VALUES(";
  for (int c = 0; c < columns; c++) insert += c ? ",?" : "?";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, (insert + ");").c_str(), -1, &st, nullptr);
  for (const auto& row : rows) {
    for (int c = 0; c < columns; c++)
      sqlite3_bind_text(st, c + 1, c < static_cast<int>(row.size()) ? row[c].c_str() : "", -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    // Reset so the same prepared insert can take the next row's bindings.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  char** table = nullptr;
  int n = 0, f = 0;
  // Ordered by rowid so rows come back in the order given.
  sqlite3_get_table(db, "SELECT * FROM t ORDER BY rowid;", &table, &n, &f, nullptr);
  sqlite3_close(db);
  return kvResult(new cDataResult(table, n, f));
}

std::string kvStoredBaselineParams(const std::vector<std::string>& first) {
  cBaselineRecord record;
  std::string rows;
  for (const std::string& row : first) rows += row + "\n";
  record.read(rows.c_str());
  return kvClean(record.write()).text();
}
