#pragma once
// The connection to one SQLite database file.
#include <fx.h>

#include <vector>

#include "cDataResult.h"

struct sqlite3;

class cDataLink {
public:
  cDataLink();
  ~cDataLink();
  cDataLink(const cDataLink&) = delete;
  cDataLink& operator=(const cDataLink&) = delete;

  // Runs a whole SQL text (one or more statements) as one unit: a failing
  // text leaves nothing of itself behind. Null when closed or failed.
  kvResult query(const FXString& sql, bool showError = true);
  // One statement whose values are bound to its "?" parameters in order, so
  // no value ever becomes SQL text. Errors as query.
  kvResult queryBound(const FXString& sql, const std::vector<FXString>& params, bool showError = true);
  // A save of many texts as one transaction: begin, the texts, commit. A
  // failed text undoes only itself and keeps its retry box; a crash before
  // the commit leaves none of the texts in the file. begin and commit show
  // the retry box while the file is busy; false when the user gives up, and
  // commit then undoes every text since begin.
  bool begin();
  bool commit();
  void rollback();
  bool inTransaction() const { return transaction; }
  // How long a statement waits for a file another connection holds (ms).
  void setBusyTimeout(int ms);

  // The same, handing the result over for the caller to release.
  cDataResult* execute(const FXString& sql, bool showError = true) { return query(sql, showError).release(); }
  cDataResult* executeBound(const FXString& sql, const std::vector<FXString>& params, bool showError = true) {
    return queryBound(sql, params, showError).release();
  }
  bool open(const FXString& file, bool create, FXObject* sender, bool quiet);
  bool openDesignated(const FXString& file, bool create, FXObject* sender);
  bool openDesignated();
  bool close();
  bool closeDesignated();
  bool saveDesignated(const FXString& file);
  bool saveDesignated();

  bool isOpened() const { return opened; }
  // Whether `path` names this link's open database file (by identity on
  // disk, not by the path text).
  bool holdsFile(const FXString& path) const;
  FXString getFilename() const { return filename; }
  FXString getName() const { return name; }
  FXString getSpecies() const { return species; }
  FXString getInfo() const;
  FXString getLastError() const;
  int getLastErrorCode() const;
  int getLastId() const;
  int getAffectedRowCount() const;

  // Schema and properties.
  bool executeSqlBase();
  FXString getProperty(FXString key);
  bool setProperty(FXString key, FXString value);
  bool tableExists(const FXString& name);
  bool ensureUpgrade();
  void vacuumDatabase();
  // Adds the missing built-in assay kits of the species; silent: no question.
  void ensureKitUpgrade(bool silent);

  // Lower-case species word of a database file name (Lab.kvpoultry: poultry).
  static FXString speciesOfFile(const FXString& file);

private:
  FXString filename;
  FXString name;
  FXString species;
  bool opened;
  sqlite3* db;
  FXString lastError;
  int lastErrorCode;
  int busyTimeout;
  bool transaction;      // begin was called and no commit or rollback since
  bool transactionLost;  // SQLite ended it after a failed text: nothing more is written

  bool refusedInLostTransaction();
  void endFailedText();
  bool runAlone(const char* sql);
  bool askRetry(const FXString& message);
};
