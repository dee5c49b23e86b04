#include "cDataLink.h"

#include <sqlite3.h>
#include <unistd.h>

#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvSql.h"


// VACUUM cannot run inside a transaction.
static bool isVacuum(const FXString& sql) {
  FXString s = sql;
  s.trim();
  if (s.length() > 0 && s[s.length() - 1] == ';') s.trunc(s.length() - 1);
  s.trim();
  return comparecase(s, "VACUUM") == 0;
}

// Long enough for a backup or a second program to finish reading.
static const int kBusyTimeoutMs = 5000;

cDataLink::cDataLink()
    : opened(false), db(nullptr), lastErrorCode(0), busyTimeout(kBusyTimeoutMs), transaction(false),
      transactionLost(false) {}

cDataLink::~cDataLink() {}

FXString cDataLink::speciesOfFile(const FXString& file) {
  FXString ext = FXPath::extension(FXPath::name(file));
  return kvLowerAscii(ext.length() > 2 ? ext.mid(2, ext.length() - 2) : FXString::null);
}

// Shows the retry box of a failed text; true when the user asks to run it again.
bool cDataLink::askRetry(const FXString& message) {
  FXString text;
  text.format("[%s]\n\n%s", message.text(), kvText("str_sqlerror").text());
  return kvMessage::error(nullptr, MBOX_YES_NO, kvText("str_error"), text) != MBOX_CLICKED_NO;
}

// A transaction that SQLite rolled back itself (a full disk, a failed write)
// has lost the save's earlier texts: later ones must not be stored alone.
bool cDataLink::refusedInLostTransaction() {
  if (!transactionLost) return false;
  lastErrorCode = SQLITE_ABORT;
  lastError = "transaction rolled back";
  return true;
}

// After a failed text the connection is back in autocommit mode. A commit
// refused by a busy file leaves its transaction open; every later text would
// then nest in it and be lost when the file is closed.
void cDataLink::endFailedText() {
  if (sqlite3_get_autocommit(db)) {
    if (transaction) transactionLost = true;
    return;
  }
  if (!transaction) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

kvResult cDataLink::query(const FXString& sql, bool showError) {
  if (!opened || !db || refusedInLostTransaction()) return nullptr;
  // Each text runs inside its own savepoint: when a later statement fails, the
  // earlier ones are undone, so a retry or a give-up never leaves half a text.
  const bool unit = !isVacuum(sql);
  for (;;) {
    char** table = nullptr;
    int rows = 0, fields = 0;
    char* err = nullptr;
    int rc = SQLITE_OK;
    if (unit) rc = sqlite3_exec(db, "SAVEPOINT kv_text;", nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_get_table(db, sql.text(), &table, &rows, &fields, &err);
    // Releasing the outermost savepoint commits; a failed commit is a failed text.
    if (rc == SQLITE_OK && unit) rc = sqlite3_exec(db, "RELEASE kv_text;", nullptr, nullptr, &err);
    lastErrorCode = sqlite3_errcode(db);
    lastError = sqlite3_errmsg(db);
    if (rc == SQLITE_OK) return kvResult(new cDataResult(table, rows, fields));

    FXString message = err ? FXString(err) : lastError;
    sqlite3_free(err);
    if (table) sqlite3_free_table(table);
    // Undone before any box: outside a save nothing stays open during the
    // box's event loop; inside one, the save's earlier texts stay.
    if (unit && transaction && !sqlite3_get_autocommit(db)) {
      sqlite3_exec(db, "ROLLBACK TO kv_text;", nullptr, nullptr, nullptr);
      sqlite3_exec(db, "RELEASE kv_text;", nullptr, nullptr, nullptr);
    }
    endFailedText();
    if (!showError || !askRetry(message)) return nullptr;
    if (refusedInLostTransaction()) return nullptr;
  }
}

kvResult cDataLink::queryBound(const FXString& sql, const std::vector<FXString>& params, bool showError) {
  if (!opened || !db || refusedInLostTransaction()) return nullptr;
  for (;;) {
    std::vector<std::string> cells;
    std::vector<bool> present;
    int rows = 0, fields = 0;
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.text(), sql.length(), &st, &tail);
    FXString message;
    if (rc == SQLITE_OK && tail) {
      while (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r') tail++;
      if (*tail) {  // a second statement would run unbound
        rc = SQLITE_MISUSE;
        message = "one statement only";
      }
    }
    for (size_t i = 0; rc == SQLITE_OK && st && i < params.size(); i++)
      rc = sqlite3_bind_text(st, static_cast<int>(i) + 1, params[i].text(), params[i].length(), SQLITE_TRANSIENT);
    while (rc == SQLITE_OK && st) {
      int step = sqlite3_step(st);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        rc = step;
        break;
      }
      if (rows == 0) {  // field names come with the first row, as in a table result
        fields = sqlite3_column_count(st);
        for (int c = 0; c < fields; c++) {
          const char* name = sqlite3_column_name(st, c);
          cells.push_back(name ? name : "");
          present.push_back(name != nullptr);
        }
      }
      for (int c = 0; c < fields; c++) {
        const unsigned char* v = sqlite3_column_text(st, c);
        cells.push_back(v ? std::string(reinterpret_cast<const char*>(v), sqlite3_column_bytes(st, c)) : "");
        present.push_back(v != nullptr);
      }
      rows++;
    }
    if (rc != SQLITE_OK && message.empty()) message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    lastErrorCode = rc == SQLITE_OK ? SQLITE_OK : (sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : rc);
    lastError = rc == SQLITE_OK ? FXString(sqlite3_errmsg(db)) : message;
    if (rc == SQLITE_OK) return kvResult(new cDataResult(cells, present, rows, fields));
    endFailedText();
    if (!showError || !askRetry(message)) return nullptr;
    if (refusedInLostTransaction()) return nullptr;
  }
}

// A statement that takes no savepoint of its own, with the retry box.
bool cDataLink::runAlone(const char* sql) {
  for (;;) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    lastErrorCode = sqlite3_errcode(db);
    lastError = sqlite3_errmsg(db);
    const FXString message = err ? FXString(err) : lastError;
    sqlite3_free(err);
    if (rc == SQLITE_OK) return true;
    if (!askRetry(message)) return false;
  }
}

bool cDataLink::begin() {
  if (!opened || !db || transaction) return false;
  // The write lock is taken now, so a busy file shows before the first text.
  if (!runAlone("BEGIN IMMEDIATE;")) return false;
  transaction = true;
  transactionLost = false;
  return true;
}

bool cDataLink::commit() {
  if (!opened || !db || !transaction) return false;
  const bool stored = !transactionLost && runAlone("COMMIT;");
  // Given up: the whole save is undone, and the link is back in autocommit mode.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  transaction = transactionLost = false;
  return stored;
}

void cDataLink::rollback() {
  if (!opened || !db || !transaction) return;
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  transaction = transactionLost = false;
}

void cDataLink::setBusyTimeout(int ms) {
  busyTimeout = ms;
  if (db) sqlite3_busy_timeout(db, ms);
}

bool cDataLink::open(const FXString& file, bool create, FXObject* sender, bool quiet) {
  if (file.empty()) return true;

  if (opened) {
    if (file == filename) return true;
    if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_changedb")) != MBOX_CLICKED_YES)
      return false;
    // A window that stays open would go on saving into whichever database is
    // open: when one refuses, the switch is abandoned and this one stays.
    if (kvHooks.closeAllWindows && !kvHooks.closeAllWindows(sender)) return false;
    if (!close()) return false;
  }

  const bool isNew = !FXStat::exists(file);
  if (isNew && !create) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_opendberror"));
    return false;
  }
  if (!isNew && FXStat::isFile(file) && access(file.text(), W_OK) != 0) {
    if (!quiet || sender) kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbro"));
    return false;
  }

  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (isNew ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(file.text(), &handle, flags, nullptr) != SQLITE_OK) {
    FXString text;
    text.format("%s (%s)\n\n%s", handle ? sqlite3_errmsg(handle) : "out of memory", file.text(),
                kvText(isNew ? "str_newdberror" : "str_opendberror").text());
    sqlite3_close(handle);
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
    return false;
  }

  // A file another program holds for a moment is waited for before any box.
  sqlite3_busy_timeout(handle, busyTimeout);
  const FXString oldFilename = filename, oldSpecies = species;
  db = handle;
  opened = true;
  species = speciesOfFile(file);

  if (!isNew) {
    // A file that is not a database fails this query and so counts as another species.
    if (kvLowerAscii(getProperty("database_species")) != species) {
      if (!quiet) {
        FXString text;
        text.format("%s\n\n%s", file.text(), kvText("str_invdberror").text());
        kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
      }
      sqlite3_close(db);
      db = nullptr;
      opened = false;
      species = oldSpecies;
      return false;
    }
  }

  filename = file;

  if (isNew && !executeSqlBase()) {
    // A file without its tables would be refused at every later open.
    FXString text;
    text.format("%s (%s)\n\n%s", lastError.text(), file.text(), kvText("str_newdberror").text());
    sqlite3_close(db);
    db = nullptr;
    opened = false;
    filename = oldFilename;
    species = oldSpecies;
    FXFile::remove(file);
    if (FXStat::isFile(file + "-journal")) FXFile::remove(file + "-journal");
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
    return false;
  }

  name = getProperty("database_name");

  if (kvHooks.refreshCaseBrowser) kvHooks.refreshCaseBrowser();
  if (kvHooks.researchCaseBrowser) kvHooks.researchCaseBrowser();
  return true;
}

bool cDataLink::openDesignated(const FXString& file, bool create, FXObject* sender) {
  if (!open(file, create, sender, false)) return false;

  const unsigned int version = installedVersionValue(getProperty("database_version"));
  if (version > KV_DB_VERSION_VALUE) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbnew_version"));
    close();
    saveDesignated(FXString::null);
    return false;
  }
  if (version < KV_DB_VERSION_VALUE) {
    if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_upgrade_db")) != MBOX_CLICKED_YES) {
      close();
      saveDesignated(FXString::null);
      return false;
    }
    ensureUpgrade();
  }

  saveDesignated();
  vacuumDatabase();
  if (name == "Demo Database") kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_demodatabase"));
  ensureKitUpgrade(false);
  return true;
}

bool cDataLink::openDesignated() {
  if (!oApplicationManager) return true;
  FXString recent = oApplicationManager->reg().readStringEntry("settings", "recent_db", "");
  if (recent.empty()) return true;
  return openDesignated(DATABASES_PATH + FXPath::name(recent), false, nullptr);
}

bool cDataLink::close() {
  if (!opened || !db) return false;
  rollback();
  if (sqlite3_close(db) != SQLITE_OK) return false;
  db = nullptr;
  opened = false;
  name = FXString::null;
  return true;
}

bool cDataLink::closeDesignated() {
  if (!close()) return false;
  saveDesignated(FXString::null);
  return true;
}

bool cDataLink::saveDesignated(const FXString& file) {
  if (!oApplicationManager) return false;
  oApplicationManager->reg().writeStringEntry("settings", "recent_db", FXPath::name(file).text());
  oApplicationManager->reg().write();
  return true;
}

bool cDataLink::saveDesignated() {
  if (!opened) return false;
  return saveDesignated(filename);
}

FXString cDataLink::getInfo() const { return opened ? FXString(sqlite3_libversion()) : FXString::null; }

FXString cDataLink::getLastError() const { return opened ? lastError : FXString::null; }

int cDataLink::getLastErrorCode() const { return opened ? lastErrorCode : 0; }

int cDataLink::getLastId() const {
  return opened && db ? static_cast<int>(sqlite3_last_insert_rowid(db)) : -1;
}

int cDataLink::getAffectedRowCount() const { return opened && db ? sqlite3_changes(db) : 0; }

bool cDataLink::executeSqlBase() { return query(kvSchemaSql(), false) != nullptr; }

FXString cDataLink::getProperty(FXString key) {
  kvResult r = query("SELECT value FROM t_properties WHERE property=" + kvQuote(key) + ";");
  return r ? r->getCellString(0, 0) : FXString::null;
}

bool cDataLink::setProperty(FXString key, FXString value) {
  if (!opened) return false;
  const FXString k = kvQuote(key), v = kvQuote(value);
  kvResult found = query("SELECT value FROM t_properties WHERE property=" + k + ";");
  if (!found) return false;
  const bool exists = found->getRowCount() > 0;
  kvResult changed = query(exists ? "UPDATE t_properties SET value=" + v + " WHERE property=" + k + ";"
                                  : "INSERT INTO t_properties VALUES(" + k + "," + v + ");");
  return changed && getAffectedRowCount() == 1;
}

bool cDataLink::tableExists(const FXString& table) {
  kvResult r = query("SELECT oid FROM sqlite_master WHERE type='table' AND name=" + kvQuote(table) + ";");
  return r && r->getRowCount() > 0;
}

bool cDataLink::ensureUpgrade() {
  if (getProperty("database_version") == "0.1") setProperty("database_version", KV_DB_VERSION);
  return true;
}

void cDataLink::vacuumDatabase() { query("VACUUM;", true); }

bool cDataLink::holdsFile(const FXString& path) const {
  return opened && !path.empty() && (filename == path || kvSameFile(filename, path));
}
