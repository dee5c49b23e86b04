#pragma once
// The connection to one SQLite database file.
#include <fx.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cDataResult.h"

struct sqlite3;
struct sqlite3_stmt;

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
  // One statement whose rows go to `row` while they are stepped, for results
  // too large to gather before they are copied; cells as a result row holds
  // them (null for SQL NULL), valid during the call. Errors as query; a try
  // after the retry box starts again at row 0. False when failed or closed.
  using kvRowSink = std::function<void(int row, const char* const* cells, int fields)>;
  bool queryRows(const FXString& sql, const kvRowSink& row, bool showError = true);
  // Rows SQLite stepped through in whole-table scans since the link opened:
  // a lookup that uses its index adds none.
  long long getFullScanSteps() const { return fullScanSteps; }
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
  // Opens a database file, made when missing and `create`. Every box names
  // the file: one that may not be read, or whose side files may not be
  // (another account's "-wal"), is refused saying why; while another program
  // holds it, its first read asks whether to try again.
  bool open(const FXString& file, bool create, FXObject* sender, bool quiet);
  // open(file, false, no sender, quiet) of a file only to be looked at:
  // nothing of the program's (no index) is written to it, and a file that
  // may be read but not written is opened read-only rather than refused
  // (one that may not be read is refused as open refuses it). SQLite still
  // puts back the unfinished save of a writer that died, where it may write.
  bool openAsIs(const FXString& file, bool quiet);
  // The file the boxes of open name instead of the one opened: the file the
  // user chose, when a temporary file is written in its place.
  void showAs(const FXString& file) { shownFile = file; }
  // A file handed over from elsewhere (an exchange file), only to be read:
  // opened read-only, so nothing is ever written to it or beside it (no
  // index, no journal, no side file of write-ahead logging), and no cell
  // read may be longer than kReadCellBytes. Refused, with the boxes of open,
  // when missing, not openable, unreadable, busy or of another species; as
  // damaged (tellDamaged) when shorter or longer than its header says, when
  // SQLite finds its pages broken, or when it is no database of this program
  // (no properties, a species no database has); silently when its properties
  // are no plain table. Only a busy file gets a box to try again, here and
  // in every later text: nothing else read from it goes better a second time.
  bool openToRead(const FXString& file, bool quiet);
  // The box of a file handed over that cannot be read whole.
  static void tellDamaged(const FXString& file);
  static const int kReadCellBytes = 16 * 1024 * 1024;
  // Whether `table` is an ordinary table of the file with no hidden or
  // generated column: reading it gives what the file stores, nothing
  // computed on the way.
  bool plainTable(const FXString& table);
  // A new file whose tables, and what the caller adds before commit, reach
  // the disk in one transaction: open(file, true, ...) with begin running.
  // False when the file exists or cannot be made.
  bool create(const FXString& file);
  // A file this process has just made empty and holds (a temporary written
  // in place of the file shown): made a new database as open(file, true, ...)
  // makes one. On failure the file is left to its holder to remove.
  bool openMade(const FXString& file);
  bool openDesignated(const FXString& file, bool create, FXObject* sender);
  bool openDesignated();
  // Held while the plates of a reading are acquired (events run meanwhile):
  // the reading belongs to the database it was started in, so open refuses
  // to switch to another file, with a box.
  class ReadingHold {
  public:
    ReadingHold() { readingsHeld++; }
    ~ReadingHold() { readingsHeld--; }
    ReadingHold(const ReadingHold&) = delete;
    ReadingHold& operator=(const ReadingHold&) = delete;
  };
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
  // Whether the open file was made by a newer version of the program, which
  // changes nothing in it; refusedAsNewer also says so, as Open does.
  bool newerVersion();
  bool refusedAsNewer();
  void vacuumDatabase();
  // Adds the missing built-in assay kits of the species; silent: no question.
  void ensureKitUpgrade(bool silent);

  // Lower-case species word of a database file name (Lab.kvpoultry: poultry).
  static FXString speciesOfFile(const FXString& file);

private:
  static int readingsHeld;
  FXString filename;
  FXString shownFile;
  FXString name;
  FXString species;
  bool opened;
  sqlite3* db;
  FXString lastError;
  int lastErrorCode;
  int busyTimeout;
  bool transaction;      // begin was called and no commit or rollback since
  bool transactionLost;  // SQLite ended it after a failed text: nothing more is written
  bool beginOnCreate;    // open of a new file begins a transaction (create)
  bool madeEmpty;        // open takes an empty file as new (openMade)
  bool asIs;             // open writes nothing of its own (openAsIs)
  FXString readCopy;     // a private folder holding the copy openToRead reads
  bool retryOnlyBusy = false;  // a file handed over (openToRead)
  // The file a busy text's box names, as in use (a file being opened or
  // handed over); otherwise that box is the database's own retry box.
  FXString busyName;
  long long fullScanSteps;

  // Bound statements kept compiled, by their text.
  std::map<std::string, sqlite3_stmt*> statements;
  static const size_t kKeptStatements = 64;

  bool speciesMatches(const FXString& file, bool quiet);
  bool handedOverReadable(const FXString& file, bool quiet);
  void dropFailedOpen(const FXString& oldSpecies);
  int openReadOnly(const FXString& file, sqlite3** handle, FXString& problem);
  void dropReadCopy();
  int runText(const char* text, cDataResult::sCells& cells, FXString& message);
  sqlite3_stmt* prepared(const FXString& sql, int& rc, FXString& message);
  void forgetStatements();
  void countScans(sqlite3_stmt* st);
  bool refusedInLostTransaction();
  void endFailedText();
  bool runAlone(const char* sql);
  bool askRetry(const FXString& message);
  bool retried(bool showError, const std::function<int(FXString&)>& attempt);
};
