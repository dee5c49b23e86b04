#include "cDataLink.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "cLanguage.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvSettings.h"
#include "kvSql.h"


// Long enough for a backup or a second program to finish reading.
static const int kBusyTimeoutMs = 5000;

int cDataLink::readingsHeld = 0;

cDataLink::cDataLink()
    : opened(false), db(nullptr), lastErrorCode(0), busyTimeout(kBusyTimeoutMs), transaction(false),
      transactionLost(false), beginOnCreate(false), madeEmpty(false), asIs(false), fullScanSteps(0) {}

void cDataLink::countScans(sqlite3_stmt* st) {
  if (st) fullScanSteps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
}

cDataLink::~cDataLink() { dropReadCopy(); }

FXString cDataLink::speciesOfFile(const FXString& file) {
  FXString ext = FXPath::extension(FXPath::name(file));
  return kvLowerAscii(ext.length() > 2 ? ext.mid(2, ext.length() - 2) : FXString::null);
}

// Another connection holds the file: the one failure a retry may mend.
static bool busyCode(int code) {
  code &= 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The box of a file another program holds; true when the user asks to try again.
static bool askInUse(const FXString& file) {
  FXString text;
  text.format("%s\n\n%s", file.text(), kvText("str_dbbusy").text());
  return kvMessage::warning(nullptr, MBOX_YES_NO, kvText("str_error"), text) == MBOX_CLICKED_YES;
}

// The first of a file and the side files SQLite reads with it (a "-wal" and
// the "-shm" beside it) that this process may not open to read, and why;
// empty when it may read them all. Another account's "-wal" is one.
static FXString unreadablePart(const FXString& file, int& error) {
  const FXString parts[] = {file, file + "-wal", file + "-shm"};
  for (const FXString& part : parts) {
    // A "-shm" is read only beside its "-wal".
    if (&part != parts && !FXStat::exists(part)) break;
    const int fd = open(part.text(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      error = errno;
      return part;
    }
    close(fd);
  }
  return FXString::null;
}

// Whether the file may be read whole; otherwise told, when `tell`, naming
// the file as `shown` and the part that may not be read.
static bool readableWhole(const FXString& file, const FXString& shown, bool tell) {
  int error = 0;
  const FXString part = unreadablePart(file, error);
  if (part.empty()) return true;
  if (tell) {
    const FXString why = part == file ? FXString(strerror(error)) : part + ": " + strerror(error);
    FXString text;
    text.format("%s\n\n%s (%s).", shown.text(), kvText("str_cantread").text(), why.text());
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
  }
  return false;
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

static bool blank(const char* text) {
  while (text && (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')) text++;
  return !text || !*text;
}

// Steps a statement to its end, adding its rows to the cells as a table
// result holds them: the field names come with the first row.
static int stepInto(sqlite3_stmt* st, cDataResult::sCells& cells) {
  for (;;) {
    const int step = sqlite3_step(st);
    if (step == SQLITE_DONE) return SQLITE_OK;
    if (step != SQLITE_ROW) return step;
    const int n = sqlite3_column_count(st);
    if (cells.rows == 0) {
      cells.fields = n;
      for (int c = 0; c < n; c++) {
        const char* name = sqlite3_column_name(st, c);
        cells.add(name ? name : "", name ? static_cast<int>(strlen(name)) : 0);
      }
    } else if (n != cells.fields) {
      return SQLITE_ERROR;  // a text whose statements give rows of different widths
    }
    try {
      for (int c = 0; c < n; c++) {
        const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        cells.add(v, v ? sqlite3_column_bytes(st, c) : 0);
      }
    } catch (const std::bad_alloc&) {
      // A result larger than the memory is a failed text like any other,
      // and the statement is still finalized by the caller.
      return SQLITE_NOMEM;
    }
    cells.rows++;
  }
}

// The message of a failed step: SQLite's own, or the code's when the failure
// was ours (memory for the cells).
static FXString failure(sqlite3* db, int rc) {
  return sqlite3_errcode(db) == rc ? FXString(sqlite3_errmsg(db)) : FXString(sqlite3_errstr(rc));
}

// Runs every statement of a text. A single statement stores all of itself or
// nothing; several run inside a savepoint, so that when a later one fails the
// earlier ones are undone, and a retry or a give-up never leaves half a text.
int cDataLink::runText(const char* text, cDataResult::sCells& cells, FXString& message) {
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db, text, -1, &st, &tail);
  if (rc == SQLITE_OK && blank(tail)) {
    if (st) rc = stepInto(st, cells);
    if (rc != SQLITE_OK) message = failure(db, rc);
    countScans(st);
    sqlite3_finalize(st);
    return rc;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) {
    message = sqlite3_errmsg(db);
    return rc;
  }
  rc = sqlite3_exec(db, "SAVEPOINT kv_text;", nullptr, nullptr, nullptr);
  for (const char* next = text; rc == SQLITE_OK && !blank(next); next = tail) {
    st = nullptr;
    rc = sqlite3_prepare_v2(db, next, -1, &st, &tail);
    if (rc == SQLITE_OK && st) rc = stepInto(st, cells);
    countScans(st);
    sqlite3_finalize(st);
  }
  // Releasing the outermost savepoint commits; a failed commit is a failed text.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "RELEASE kv_text;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return rc;
  message = rc == SQLITE_ERROR && sqlite3_errcode(db) == SQLITE_OK
                ? FXString("sqlite3_get_table() called with two or more incompatible queries")
                : failure(db, rc);
  // Undone before any box: inside a save only this text, the save's earlier
  // texts stay; outside one the whole transaction ends (endFailedText).
  if (transaction && !sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK TO kv_text;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE kv_text;", nullptr, nullptr, nullptr);
  }
  return rc;
}

// Runs `attempt` (a text's one try, which returns an SQLite code and fills
// the message on failure) until it succeeds or the user declines the retry
// box; notes the last error of each try.
bool cDataLink::retried(bool showError, const std::function<int(FXString&)>& attempt) {
  if (!opened || !db || refusedInLostTransaction()) return false;
  for (;;) {
    FXString message;
    const int rc = attempt(message);
    lastErrorCode = rc == SQLITE_OK ? sqlite3_errcode(db) : rc;
    lastError = rc == SQLITE_OK ? FXString(sqlite3_errmsg(db)) : message;
    if (rc == SQLITE_OK) return true;
    endFailedText();
    if (!showError || (retryOnlyBusy && !busyCode(rc))) return false;
    if (!(busyCode(rc) && !busyName.empty() ? askInUse(busyName) : askRetry(message))) return false;
    if (refusedInLostTransaction()) return false;
  }
}

kvResult cDataLink::query(const FXString& sql, bool showError) {
  cDataResult::sCells cells;
  const bool ran = retried(showError, [&](FXString& message) {
    cells = cDataResult::sCells();
    return runText(sql.text(), cells, message);
  });
  return ran ? kvResult(new cDataResult(std::move(cells))) : nullptr;
}

// A bound statement is compiled once and kept for the next call with the same text.
sqlite3_stmt* cDataLink::prepared(const FXString& sql, int& rc, FXString& message) {
  const std::string key(sql.text(), static_cast<size_t>(sql.length()));
  auto found = statements.find(key);
  if (found != statements.end()) {
    rc = SQLITE_OK;
    return found->second;
  }
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  rc = sqlite3_prepare_v3(db, sql.text(), sql.length(), SQLITE_PREPARE_PERSISTENT, &st, &tail);
  if (rc != SQLITE_OK) {
    message = sqlite3_errmsg(db);
    return nullptr;
  }
  if (!blank(tail)) {  // a second statement would run unbound
    sqlite3_finalize(st);
    rc = SQLITE_MISUSE;
    message = "one statement only";
    return nullptr;
  }
  if (!st) return nullptr;
  if (statements.size() >= kKeptStatements) forgetStatements();
  statements.emplace(key, st);
  return st;
}

void cDataLink::forgetStatements() {
  for (auto& kept : statements) sqlite3_finalize(kept.second);
  statements.clear();
}

kvResult cDataLink::queryBound(const FXString& sql, const std::vector<FXString>& params, bool showError) {
  cDataResult::sCells cells;
  const bool ran = retried(showError, [&](FXString& message) {
    cells = cDataResult::sCells();
    int rc = SQLITE_OK;
    sqlite3_stmt* st = prepared(sql, rc, message);
    for (size_t i = 0; rc == SQLITE_OK && st && i < params.size(); i++)
      rc = sqlite3_bind_text(st, static_cast<int>(i) + 1, params[i].text(), params[i].length(), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && st) rc = stepInto(st, cells);
    if (rc != SQLITE_OK && message.empty()) message = failure(db, rc);
    if (st) {
      countScans(st);
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    return rc;
  });
  return ran ? kvResult(new cDataResult(std::move(cells))) : nullptr;
}

bool cDataLink::queryRows(const FXString& sql, const kvRowSink& row, bool showError) {
  std::vector<const char*> cells;
  return retried(showError, [&](FXString& message) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.text(), sql.length(), &st, &tail);
    if (rc == SQLITE_OK && !blank(tail)) {  // a second statement would be left unrun
      rc = SQLITE_MISUSE;
      message = "one statement only";
    }
    for (int r = 0; rc == SQLITE_OK && st; r++) {
      const int step = sqlite3_step(st);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        rc = step;
        break;
      }
      const int n = sqlite3_column_count(st);
      cells.resize(static_cast<size_t>(n));
      for (int c = 0; c < n; c++) cells[c] = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      row(r, cells.data(), n);
    }
    if (rc != SQLITE_OK && message.empty()) message = sqlite3_errmsg(db);
    countScans(st);
    sqlite3_finalize(st);
    return rc;
  });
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
    if (readingsHeld > 0) {
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_changedb_reading"));
      return false;
    }
    if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_changedb")) != MBOX_CLICKED_YES)
      return false;
    // A window that stays open would go on saving into whichever database is
    // open: when one refuses, the switch is abandoned and this one stays.
    if (kvHooks.closeAllWindows && !kvHooks.closeAllWindows(sender)) return false;
    if (!close()) return false;
  }

  const bool isNew = !FXStat::exists(file) || (madeEmpty && create && FXStat::isFile(file) && FXStat::size(file) == 0);
  if (isNew && !create) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_opendberror"));
    return false;
  }
  const FXString shown = shownFile.empty() ? file : shownFile;
  if (!isNew && !readableWhole(file, shown, !quiet || sender)) return false;
  const bool readOnly = !isNew && FXStat::isFile(file) && access(file.text(), W_OK) != 0;
  if (readOnly && !asIs) {
    if (!quiet || sender) kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbro"));
    return false;
  }

  sqlite3* handle = nullptr;
  // One thread uses a link: no locking around each call.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                    (isNew ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(file.text(), &handle, flags, nullptr) != SQLITE_OK) {
    FXString text;
    text.format("%s (%s)\n\n%s", handle ? sqlite3_errmsg(handle) : "out of memory", shown.text(),
                kvText(isNew ? "str_newdberror" : "str_opendberror").text());
    sqlite3_close(handle);
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
    return false;
  }

  // A file another program holds for a moment is waited for before any box.
  sqlite3_busy_timeout(handle, busyTimeout);
  kvAddSqlFunctions(handle);
  const FXString oldFilename = filename, oldSpecies = species;
  db = handle;
  opened = true;
  species = speciesOfFile(file);

  if (!isNew && !speciesMatches(shown, quiet)) {
    dropFailedOpen(oldSpecies);
    return false;
  }

  filename = file;

  if (isNew && beginOnCreate) begin();
  if (isNew && !executeSqlBase()) {
    // A file without its tables would be refused at every later open.
    FXString text;
    text.format("%s (%s)\n\n%s", lastError.text(), shown.text(), kvText("str_newdberror").text());
    rollback();
    forgetStatements();
    sqlite3_close(db);
    db = nullptr;
    opened = false;
    filename = oldFilename;
    species = oldSpecies;
    if (!madeEmpty) {
      FXFile::remove(file);
      if (FXStat::isFile(file + "-journal")) FXFile::remove(file + "-journal");
    }
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
    return false;
  }
  // New files get their indexes with the tables, older ones when first
  // opened; a file of a newer version is left as it is.
  if (!asIs && !newerVersion()) query(kvIndexSql(), false);

  name = getProperty("database_name");

  if (kvHooks.refreshCaseBrowser) kvHooks.refreshCaseBrowser();
  if (kvHooks.researchCaseBrowser) kvHooks.researchCaseBrowser();
  return true;
}

// Reads the species property of a file just opened. A file that is not a
// database fails this query and so counts as another species; a file another
// program holds locked is told as in use, not as of another species.
bool cDataLink::speciesMatches(const FXString& file, bool quiet) {
  busyName = file;
  kvResult stored = query("SELECT value FROM t_properties WHERE property='database_species';");
  busyName = FXString::null;
  // Told as in use already, and not tried again.
  const bool busy = !stored && busyCode(lastErrorCode);
  if (stored && kvLowerAscii(stored->getCellString(0, 0)) == species) return true;
  if (!quiet && !busy) {
    FXString text;
    text.format("%s\n\n%s", file.text(), kvText("str_invdberror").text());
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
  }
  return false;
}

void cDataLink::tellDamaged(const FXString& file) {
  FXString text;
  text.format("%s\n\n%s", file.text(), kvText("str_import_damaged").text());
  kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
}

// The species of a file handed over, then its pages. Told as in use while
// another program holds it (by the box of each text), as of another species
// only where it names one, and as damaged otherwise.
bool cDataLink::handedOverReadable(const FXString& file, bool quiet) {
  kvResult stored = query("SELECT value FROM t_properties WHERE property='database_species';");
  const FXString named = stored ? kvLowerAscii(stored->getCellString(0, 0)) : FXString::null;
  if (stored && named == species) {
    kvResult check = query("PRAGMA integrity_check;");
    if (check && check->getRowCount() == 1 && check->getCellString(0, 0) == "ok") return true;
    stored = nullptr;
  }
  if (quiet || (!stored && busyCode(lastErrorCode))) return false;
  if (!stored || !cSpeciesManager::isSpecies(named)) {
    tellDamaged(file);
    return false;
  }
  FXString text;
  text.format("%s\n\n%s", file.text(), kvText("str_invdberror").text());
  kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
  return false;
}

// Closes the connection of an open that was refused after the file was
// opened; the link is as it was before.
void cDataLink::dropFailedOpen(const FXString& oldSpecies) {
  forgetStatements();
  sqlite3_close(db);
  dropReadCopy();
  db = nullptr;
  opened = false;
  retryOnlyBusy = false;
  busyName = FXString::null;
  species = oldSpecies;
}

namespace {

// SQLite's header says so: both format version bytes 2.
bool fileInWalMode(const FXString& file) {
  unsigned char header[20] = {};
  const int fd = open(file.text(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read20 = read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
  close(fd);
  return read20 && memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
}

unsigned bigEndian(const unsigned char* b, int n) {
  unsigned v = 0;
  for (int i = 0; i < n; i++) v = v << 8 | b[i];
  return v;
}

// Whether the file is as long as its header says. SQLite reads the pages a
// cut file lacks, and the end of a cut page, as zeros, and finds no fault
// in them. The database size at 28 counts only where the change counter at
// 24 equals the number at 92 (SQLite writes both with every commit);
// otherwise the file holds whole pages.
bool lengthAsHeaderSays(const FXString& file) {
  unsigned char header[100] = {};
  const int fd = open(file.text(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool read100 = fstat(fd, &st) == 0 && read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
  close(fd);
  if (!read100 || memcmp(header, "SQLite format 3", 16) != 0) return false;
  const unsigned stored = bigEndian(header + 16, 2);
  const long long page = stored == 1 ? 65536 : stored;
  if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return false;
  const unsigned pages = bigEndian(header + 28, 4);
  if (pages != 0 && bigEndian(header + 24, 4) == bigEndian(header + 92, 4))
    return static_cast<long long>(st.st_size) == pages * page;
  return st.st_size % page == 0;
}

// The file as a URI SQLite takes, for its parameters.
FXString readOnlyUri(const FXString& file) {
  FXString uri = file.length() && file[0] == '/' ? FXString("file://") : FXString("file:");
  for (FXint i = 0; i < file.length(); i++) {
    const unsigned char c = static_cast<unsigned char>(file[i]);
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f)
      uri += FXString().format("%%%02X", c);
    else
      uri.append(file[i]);
  }
  return uri;
}

bool readSourceUnchanged(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Copies `from` to `to`, a new file; false when it could not.
bool copyForPrivateRead(const FXString& from, const FXString& to) {
  const int in = open(from.text(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(to.text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = out >= 0 && kvCopyBytes(in, out);
  if (out >= 0 && close(out) != 0) ok = false;
  close(in);
  return ok;
}

}  // namespace

void cDataLink::dropReadCopy() {
  if (readCopy.empty()) return;
  FXFile::removeFiles(readCopy, true);
  readCopy = FXString::null;
}

// Opens a file to read, writing nothing beside it. A file in write-ahead
// logging keeps committed rows in its "-wal" and needs a "-shm" beside it
// to read them: SQLite makes whichever is missing (and leaves it, being
// read-only). Without a "-wal" the file holds everything and is read as it
// lies; with a "-wal" but no "-shm" no program has it open, and a private
// copy of both is read. An SQLite result code; `problem` says why a copy failed.
int cDataLink::openReadOnly(const FXString& file, sqlite3** handle, FXString& problem) {
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  if (!fileInWalMode(file) || (FXStat::exists(file + "-wal") && FXStat::exists(file + "-shm")))
    return sqlite3_open_v2(file.text(), handle, flags, nullptr);
  struct stat wal;
  if (lstat((file + "-wal").text(), &wal) != 0 || wal.st_size == 0)
    return sqlite3_open_v2((readOnlyUri(file) + "?mode=ro&immutable=1").text(), handle, flags | SQLITE_OPEN_URI,
                           nullptr);
  const char* tmp = getenv("TMPDIR");
  const FXString pattern = FXString(tmp && *tmp ? tmp : "/tmp") + PATHSEPSTRING + "kvread-XXXXXX";
  std::vector<char> folder(pattern.text(), pattern.text() + pattern.length() + 1);
  if (!mkdtemp(folder.data())) {
    problem = strerror(errno);
    return SQLITE_CANTOPEN;
  }
  readCopy = folder.data();
  const FXString copy = readCopy + PATHSEPSTRING + FXPath::name(file);
  struct stat mainBefore, mainAfter, walAfter;
  const bool copied = lstat(file.text(), &mainBefore) == 0 && copyForPrivateRead(file, copy) &&
                      copyForPrivateRead(file + "-wal", copy + "-wal");
  if (!copied) {
    problem = strerror(errno);
    dropReadCopy();
    return SQLITE_CANTOPEN;
  }
  // Changed while it was copied: another program writes it.
  if (lstat(file.text(), &mainAfter) != 0 || lstat((file + "-wal").text(), &walAfter) != 0 ||
      !readSourceUnchanged(mainBefore, mainAfter) || !readSourceUnchanged(wal, walAfter) ||
      FXStat::exists(file + "-shm")) {
    dropReadCopy();
    return SQLITE_BUSY;
  }
  return sqlite3_open_v2(copy.text(), handle, flags, nullptr);
}

bool cDataLink::openToRead(const FXString& file, bool quiet) {
  if (opened || file.empty()) return false;
  if (!FXStat::isFile(file)) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_opendberror"));
    return false;
  }
  if (!readableWhole(file, file, !quiet)) return false;
  if (!lengthAsHeaderSays(file)) {
    if (!quiet) tellDamaged(file);
    return false;
  }
  sqlite3* handle = nullptr;
  FXString problem;
  int rc;
  // Written by another program while it was copied.
  while ((rc = openReadOnly(file, &handle, problem)) == SQLITE_BUSY) {
    sqlite3_close(handle);
    handle = nullptr;
    if (quiet || !askInUse(file)) return false;
  }
  if (rc != SQLITE_OK) {
    FXString text;
    text.format("%s (%s)\n\n%s",
                !problem.empty() ? problem.text()
                : handle         ? sqlite3_errmsg(handle)
                                 : "out of memory",
                file.text(), kvText("str_opendberror").text());
    sqlite3_close(handle);
    dropReadCopy();
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
    return false;
  }
  sqlite3_busy_timeout(handle, busyTimeout);
  kvAddSqlFunctions(handle);
  // Far above any cell the program writes: a file that claims more is not
  // read into memory.
  sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kReadCellBytes);
  const FXString oldSpecies = species;
  db = handle;
  opened = true;
  retryOnlyBusy = true;
  busyName = file;
  species = speciesOfFile(file);
  // The species is read under the limit; the other properties only when
  // they hold stored values.
  if (!handedOverReadable(file, quiet) || !plainTable("t_properties")) {
    dropFailedOpen(oldSpecies);
    return false;
  }
  filename = file;
  name = getProperty("database_name");
  return true;
}

bool cDataLink::plainTable(const FXString& table) {
  kvResult kind = queryBound("SELECT type FROM pragma_table_list WHERE schema='main' AND name=? COLLATE NOCASE;",
                              {table}, false);
  if (!kind || kind->getRowCount() != 1 || kind->getCellString(0, 0) != "table") return false;
  kvResult computed = queryBound("SELECT count(*) FROM pragma_table_xinfo(?) WHERE hidden<>0;", {table}, false);
  return computed && computed->getRowCount() == 1 && computed->getCellString(0, 0) == "0";
}

bool cDataLink::create(const FXString& file) {
  if (file.empty() || FXStat::exists(file)) return false;
  beginOnCreate = true;
  const bool made = open(file, true, nullptr, false);
  beginOnCreate = false;
  if (made && !transaction) {  // the transaction could not be begun: no half-made file stays
    close();
    FXFile::remove(file);
  }
  return made && transaction;
}

bool cDataLink::openAsIs(const FXString& file, bool quiet) {
  asIs = true;
  const bool made = open(file, false, nullptr, quiet);
  asIs = false;
  return made;
}

bool cDataLink::openMade(const FXString& file) {
  madeEmpty = true;
  const bool made = open(file, true, nullptr, false);
  madeEmpty = false;
  return made;
}

bool cDataLink::openDesignated(const FXString& file, bool create, FXObject* sender) {
  if (!open(file, create, sender, false)) return false;

  if (refusedAsNewer()) {
    close();
    saveDesignated(FXString::null);
    return false;
  }
  if (installedVersionValue(getProperty("database_version")) < KV_DB_VERSION_VALUE) {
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
  forgetStatements();
  if (sqlite3_close(db) != SQLITE_OK) return false;
  dropReadCopy();
  db = nullptr;
  opened = false;
  retryOnlyBusy = false;
  busyName = FXString::null;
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
  kvSettings::write();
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

bool cDataLink::newerVersion() {
  return opened && installedVersionValue(getProperty("database_version")) > KV_DB_VERSION_VALUE;
}

bool cDataLink::refusedAsNewer() {
  if (!newerVersion()) return false;
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbnew_version"));
  return true;
}

bool cDataLink::ensureUpgrade() {
  if (getProperty("database_version") == "0.1") setProperty("database_version", KV_DB_VERSION);
  return true;
}

void cDataLink::vacuumDatabase() { query("VACUUM;", true); }

bool cDataLink::holdsFile(const FXString& path) const {
  return opened && !path.empty() && (filename == path || kvSameFile(filename, path));
}
