/*
 * Gives tests temporary database files and other connections to them. kvTestDatabase and
 * kvDatabasesFolder swap the global oDataLink, and DATABASES_PATH, in their constructors and put
 * the saved values back in their destructors, so nested objects must end in the reverse order of
 * their making. kvOtherReader and kvColumnIn go past cDataLink and use SQLite directly, as a
 * separate connection.
 */
#include "kvTestDatabase.h"

#include <sqlite3.h>

#include "cDataLink.h"
#include "core.h"
#include "kvTestProgram.h"

kvTestDatabase::kvTestDatabase(const std::string& species, const std::string& name) {
  kvTestApp(false);
  path = dir.file(name + ".kv" + species);
  own = new cDataLink;
  own->open(path.c_str(), true, nullptr, true);
  previous = oDataLink;
  oDataLink = own;
}

kvTestDatabase::~kvTestDatabase() {
  // The link is put back only while it is still this object's; a link set by someone else
  // meanwhile is left in place.
  if (oDataLink == own) oDataLink = previous;
  own->close();
  delete own;
}

bool kvTestDatabase::opened() const { return own->isOpened(); }

bool kvTestDatabase::exec(const std::string& sql) { return own->query(sql.c_str(), false) != nullptr; }

std::vector<std::string> kvTestDatabase::rows(const std::string& sql) {
  std::vector<std::string> out;
  kvResult r = own->query(sql.c_str(), false);
  if (!r) return out;
  for (int i = 0; i < r->getRowCount(); i++) {
    std::string row;
    for (int c = 0; c < r->getFieldCount(); c++) {
      if (c) row += "|";
      const char* cell = r->getCell(i, c);
      row += cell ? cell : "NULL";
    }
    out.push_back(row);
  }
  return out;
}

std::string kvTestDatabase::cell(const std::string& sql) {
  kvResult r = own->query(sql.c_str(), false);
  // An empty text when the query failed.
  return r ? r->getCellString(0, 0).text() : "";
}

kvDatabasesFolder::kvDatabasesFolder(bool withLink) : previousPath(DATABASES_PATH) {
  // A trailing separator is added, so that file names can be appended directly.
  DATABASES_PATH = FXString(dir.path().c_str()) + PATHSEPSTRING;
  if (!withLink) return;
  own = new cDataLink;
  previousLink = oDataLink;
  oDataLink = own;
}

kvDatabasesFolder::~kvDatabasesFolder() {
  if (own) {
    if (oDataLink == own) oDataLink = previousLink;
    own->close();
    delete own;
  }
  DATABASES_PATH = previousPath;
}

// The count(*) read inside BEGIN makes the deferred transaction actually take its shared lock.
kvOtherReader::kvOtherReader(const std::string& file, const std::string& table)
    : kvOtherReader(file, sBegin{"BEGIN; SELECT count(*) FROM " + table + ";"}) {}

kvOtherReader::kvOtherReader(const std::string& file, const sBegin& begin) {
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, begin.sql.c_str(), nullptr, nullptr, nullptr);
}

kvOtherReader::~kvOtherReader() {
  release();
  sqlite3_close(db);
}

// The destructor commits too; SQLite answers a COMMIT with no open transaction with an error,
// which is ignored here.
void kvOtherReader::release() { sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr); }

std::vector<std::string> kvColumnIn(const std::string& file, const std::string& sql) {
  std::vector<std::string> values;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  // When preparing failed, st is null and no rows are read; NULL cells are given as empty strings.
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    values.push_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return values;
}
