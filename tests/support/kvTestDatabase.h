#pragma once
// A real database file in a temporary folder, open as the program's database
// (oDataLink) for the life of the object.
#include <fx.h>

#include <string>
#include <vector>

#include "kvTestFiles.h"

class cDataLink;

class kvTestDatabase {
public:
  // Creates "<name>.kv<species>" through cDataLink::open(file, true, ...).
  explicit kvTestDatabase(const std::string& species = "poultry", const std::string& name = "Test");
  ~kvTestDatabase();
  kvTestDatabase(const kvTestDatabase&) = delete;
  kvTestDatabase& operator=(const kvTestDatabase&) = delete;

  bool opened() const;
  const std::string& file() const { return path; }
  cDataLink* link() const { return own; }
  // Runs SQL without boxes; false when it failed.
  bool exec(const std::string& sql);
  // Rows of a query, cells joined by "|" (an SQL NULL reads "NULL").
  std::vector<std::string> rows(const std::string& sql);
  // The first cell of a query, empty when there is none.
  std::string cell(const std::string& sql);

private:
  kvTempDir dir;
  std::string path;
  cDataLink* own = nullptr;
  cDataLink* previous = nullptr;
};

// The program's databases folder (DATABASES_PATH) in a new temporary folder
// for the life of the object, the last one put back at the end. With a link:
// also a new closed program database link (oDataLink) for that time, closed,
// deleted and the last one put back at the end.
class kvDatabasesFolder {
public:
  explicit kvDatabasesFolder(bool withLink = false);
  ~kvDatabasesFolder();
  kvDatabasesFolder(const kvDatabasesFolder&) = delete;
  kvDatabasesFolder& operator=(const kvDatabasesFolder&) = delete;

  const std::string& path() const { return dir.path(); }
  std::string file(const std::string& name) const { return dir.file(name); }

private:
  kvTempDir dir;
  FXString previousPath;
  cDataLink* own = nullptr;
  cDataLink* previousLink = nullptr;
};

struct sqlite3;

// Another program holding a read transaction on a database file (which keeps
// a writer from committing) until released or gone.
class kvOtherReader {
public:
  // `table` is read inside the transaction, so the lock is really taken.
  kvOtherReader(const std::string& file, const std::string& table);
  ~kvOtherReader();
  void release();

protected:
  // Begins the other program's transaction with this text.
  struct sBegin {
    std::string sql;
  };
  kvOtherReader(const std::string& file, const sBegin& begin);

private:
  sqlite3* db = nullptr;
};

// Another program in the middle of writing a database file: it holds the
// file's exclusive lock, so that no one else can even read it, until
// released or gone.
class kvOtherWriter : public kvOtherReader {
public:
  explicit kvOtherWriter(const std::string& file) : kvOtherReader(file, sBegin{"BEGIN EXCLUSIVE;"}) {}
};

// The first column of a query's rows, as a connection of its own finds them.
std::vector<std::string> kvColumnIn(const std::string& file, const std::string& sql);
