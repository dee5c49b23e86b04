/*
 * Runs cDataLink against real SQLite files in a fresh folder for each test: creating a database
 * and checking its exact schema, failing statements and the retry box, properties, species taken
 * from the file name, refusing closed links, foreign, unreadable, missing and read-only files,
 * switching databases, and opening the program's own database through openDesignated. The fixture
 * swaps the kvHooks callbacks for counters and a recorder, so a test can see refreshes and close
 * requests, and TearDown puts the defaults back. Each case fills kvMessage::answers with the
 * replies to the coming boxes and then checks kvMessage::shown. Stored data is read back through a
 * separate read-only connection (rowsOf), so checks never go through the link under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

// Uses the same language lookup as the code under test, so expected box texts match whatever the
// loaded language holds; with no language object every key reads as empty.
static FXString T(const char* key) { return oLanguage ? oLanguage->getText(key) : FXString(""); }

// Rows of a query on a file, read through a connection of the test's own.
static std::vector<std::string> rowsOf(const std::string& file, const std::string& sql) {
  // An empty vector also stands for a file or query that could not be read, so a test expecting
  // rows fails on either.
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Read-only, so checking a file can neither change it nor see anything the link has not
  // committed.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      // Columns are joined with '|' and SQL NULL is written as the text NULL, so a row ('a', NULL)
      // reads "a|NULL".
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); c++) {
          if (c) row += "|";
          const unsigned char* t = sqlite3_column_text(st, c);
          row += t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        out.push_back(row);
      }
    }
    // sqlite3_finalize accepts a null statement, so this is also fine when prepare failed.
    sqlite3_finalize(st);
  }
  // Called even when the open failed, because a failed sqlite3_open_v2 can still return a handle
  // that must be released.
  sqlite3_close(db);
  return out;
}

static std::string recentDb() {
  return oApplicationManager->reg().readStringEntry("settings", "recent_db", "<none>");
}

class DataLink : public kvTest {
protected:
  // Optional so the folder can be made in SetUp and removed in TearDown, before the base class
  // tears down.
  std::optional<kvDatabasesFolder> dir;
  // Count the calls to the refresh and research hooks, which a successful open makes.
  int refreshed = 0, researched = 0;
  // Senders handed to closeAllWindows, in call order, so a test can tell whether a switch asked
  // the windows to close.
  std::vector<FXObject*> closeSenders;
  // Returned by the closeAllWindows hook; set to false to act as a window that refuses to close.
  bool windowsClose = true;

  void SetUp() override {
    kvTest::SetUp();
    kvHooks.refreshCaseBrowser = [this] { refreshed++; };
    kvHooks.researchCaseBrowser = [this] { researched++; };
    kvHooks.closeAllWindows = [this](FXObject* sender) {
      closeSenders.push_back(sender);
      return windowsClose;
    };
    dir.emplace();
  }
  void TearDown() override {
    // Resets every hook to its default, so no lambda capturing this fixture outlives it.
    kvHooks = sKvHooks();
    dir.reset();
    kvTest::TearDown();
  }
  FXString path(const char* name) { return dir->file(name).c_str(); }
  // A database as the program makes it, with its species property.
  FXString makeDb(const char* file, const char* speciesProperty, const char* version = "1.0") {
    cDataLink link;
    EXPECT_TRUE(link.open(path(file), true, nullptr, false));
    EXPECT_TRUE(link.setProperty("database_species", speciesProperty));
    if (std::string(version) != "1.0") {
      if (*version) {
        link.setProperty("database_version", version);
      } else {
        link.query("DELETE FROM t_properties WHERE property='database_version';");
      }
    }
    // Closed before returning, so the test's own link opens a finished file that no other
    // connection holds.
    link.close();
    return path(file);
  }
};

TEST_F(DataLink, NewFileHoldsExactlyTheSchema) {
  cDataLink link;
  const FXString file = path("Lab.kvpoultry");
  // Arguments are file, create, sender and quiet: a new file, no sender, boxes allowed.
  ASSERT_TRUE(link.open(file, true, nullptr, false));
  EXPECT_TRUE(link.isOpened());
  // The species comes from the ".kvpoultry" extension.
  EXPECT_EQ(link.getSpecies(), FXString("poultry"));
  EXPECT_EQ(link.getFilename(), file);
  EXPECT_TRUE(kvMessage::shown.empty());
  // A successful open refreshes and re-searches the case browser exactly once each.
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(researched, 1);
  EXPECT_TRUE(link.tableExists("t_gncases"));
  EXPECT_FALSE(link.tableExists("t_nothing"));
  link.close();

  // Shared by the ten t_reserved tables.
  const std::vector<std::string> reserved = {"id", "solid", "data0", "data1", "data2", "data3", "data4",
                                             "data5", "data6", "data7", "data8", "data9", "comments"};
  // Listed in creation order, which the rowid order of sqlite_master follows.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"t_properties", {"property", "value"}},
      {"t_baselines", {"id", "solid", "params_defs", "comments"}},
      {"t_templates", {"id", "date", "orientation", "alelisa", "controls_defs", "cases_defs"}},
      {"t_assays",
       {"id", "title", "solid", "filterA", "filterB", "factors_defs", "calculations_defs", "titers_defs", "bins_defs",
        "comments", "rules_defs"}},
      {"t_vaccines", {"id", "title", "solid", "assays_defs", "comments"}},
      {"t_gncases", {"id",           "reading_oid",    "readingDate", "technician",    "reason",
                     "veterinarian_oid", "assay_oid",  "lot",         "expirationDate", "spType",
                     "bleedDate",    "replicates",     "factor",      "population_oid", "age",
                     "count",        "template_oid",   "orientation", "alelisa",       "startPlate",
                     "startCell",    "plateCount",     "controls_defs", "data_defs",   "comments"}},
      {"t_gnpopulations",
       {"id", "predId_defs", "birthDate", "breed1", "breed2", "owner_oid", "grower_oid", "vaccine_oid", "unit",
        "location", "sublocation", "comments"}},
      {"t_veterinarians",
       {"id", "laboratory", "solid", "address", "city", "state", "zip", "phone", "fax", "email", "comments"}},
      {"t_owners", {"id", "ctperson", "solid", "address", "city", "state", "zip", "phone", "fax", "email", "comments"}},
      {"t_growers",
       {"id", "ctperson", "solid", "address", "city", "state", "zip", "phone", "fax", "email", "comments"}},
      {"t_breeds", {"id", "title", "solid", "comments"}},
      {"t_reserved0", reserved}, {"t_reserved1", reserved}, {"t_reserved2", reserved}, {"t_reserved3", reserved},
      {"t_reserved4", reserved}, {"t_reserved5", reserved}, {"t_reserved6", reserved}, {"t_reserved7", reserved},
      {"t_reserved8", reserved}, {"t_reserved9", reserved},
  };
  const std::string f = file.text();
  // Ordering by rowid also checks the order in which the tables were created.
  std::vector<std::string> tables = rowsOf(f, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid;");
  ASSERT_EQ(tables.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(tables[i], expected[i].first);
    std::vector<std::string> columns;
    for (const std::string& row : rowsOf(f, "PRAGMA table_info(" + expected[i].first + ");")) {
      // cid|name|type|notnull|default|pk: no types, constraints or defaults.
      size_t a = row.find('|'), b = row.find('|', a + 1);
      // For a row "0|id||0|NULL|0", a is 1 and b is 4, so the name is "id" and the rest is
      // "||0|NULL|0".
      columns.push_back(row.substr(a + 1, b - a - 1));
      EXPECT_EQ(row.substr(b), "||0|NULL|0") << expected[i].first;
    }
    EXPECT_EQ(columns, expected[i].second) << expected[i].first;
    // t_properties is skipped here because a new file holds its version row.
    if (expected[i].first != "t_properties") {
      EXPECT_EQ(rowsOf(f, "SELECT count(*) FROM " + expected[i].first + ";"), std::vector<std::string>{"0"});
    }
  }
  // A new file holds exactly one property, the format version.
  EXPECT_EQ(rowsOf(f, "SELECT * FROM t_properties;"), std::vector<std::string>{"database_version|1.0"});
  // Besides the tables only the lookup indexes, which change no stored value.
  EXPECT_EQ(rowsOf(f, "SELECT type||' '||tbl_name FROM sqlite_master WHERE type<>'table' ORDER BY name;"),
            (std::vector<std::string>{"index t_gncases", "index t_gncases", "index t_gncases", "index t_gncases",
                                      "index t_gncases", "index t_gnpopulations"}));
}

TEST_F(DataLink, ClosedLinkRunsNothing) {
  cDataLink link;
  // A closed link refuses each call quietly: null, empty text, false or -1, and no box at all.
  EXPECT_EQ(link.query("SELECT 1;"), nullptr);
  EXPECT_EQ(link.getProperty("database_name"), FXString(""));
  EXPECT_FALSE(link.setProperty("database_name", "x"));
  EXPECT_FALSE(link.close());
  EXPECT_EQ(link.getLastId(), -1);
  EXPECT_EQ(link.getInfo(), FXString(""));
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Each SQL text runs as a unit: a failure undoes its earlier statements before
// the box, so Yes cannot duplicate rows and No leaves nothing half-done.
TEST_F(DataLink, FailedTextIsUndoneBeforeTheRetryBox) {
  cDataLink link;
  const FXString file = path("Retry.kvpoultry");
  ASSERT_TRUE(link.open(file, true, nullptr, false));
  // The first statement succeeds and the second fails on a missing table, so without undoing, each
  // attempt would leave a breed behind.
  const FXString text = "INSERT INTO t_breeds VALUES('B1','Leghorn','0',''); INSERT INTO t_nosuch VALUES(1);";

  // Each Yes runs the whole text again and fails again, showing one more box; No ends the retries.
  // With showError false no box is shown at all.
  struct Case {
    std::vector<FXint> answers;
    bool showError;
  } cases[] = {
      {{MBOX_CLICKED_YES, MBOX_CLICKED_NO}, true},
      {{MBOX_CLICKED_NO}, true},
      {{MBOX_CLICKED_YES, MBOX_CLICKED_YES, MBOX_CLICKED_NO}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    kvMessage::shown.clear();
    kvMessage::answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(link.query(text, c.showError), nullptr);
    // One box per answer: two Yes answers and a No make three boxes.
    ASSERT_EQ(kvMessage::shown.size(), c.answers.size());
    for (const auto& box : kvMessage::shown) {
      EXPECT_EQ(box.kind, kvMessage::ERROR);
      EXPECT_EQ(box.caption, T("str_error"));
      // Each box holds the library's message in brackets, a blank line and the localized hint.
      EXPECT_EQ(box.text, "[no such table: t_nosuch]\n\n" + T("str_sqlerror"));
    }
    // Still no breed after every case, even after two retries, so each failed attempt was rolled
    // back.
    EXPECT_EQ(rowsOf(file.text(), "SELECT count(*) FROM t_breeds;"), std::vector<std::string>{"0"});
    // FXString::find returns -1 when the text is absent.
    EXPECT_NE(link.getLastError().find("t_nosuch"), -1);
  }

  // Nothing is left open: the same connection commits the next text at once.
  kvResult ok = link.query("INSERT INTO t_breeds VALUES('B1','Leghorn','0',''); SELECT id, title FROM t_breeds;");
  // The result is that of the last statement in the text.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getRowCount(), 1);
  EXPECT_EQ(ok->getCellString(0, 1), FXString("Leghorn"));
  EXPECT_EQ(rowsOf(file.text(), "SELECT count(*) FROM t_breeds;"), std::vector<std::string>{"1"});
  // The first row of an empty table gets rowid 1.
  EXPECT_EQ(link.getLastId(), 1);

  // VACUUM runs outside any savepoint.
  EXPECT_NE(link.query("VACUUM;", false), nullptr);
  link.close();
}

TEST_F(DataLink, PropertiesAreTrimmedAndCountedByChangedRows) {
  cDataLink link;
  ASSERT_TRUE(link.open(path("Props.kvswine"), true, nullptr, false));
  // Key and value are trimmed and apostrophes dropped: "  O'Hara's 'Lab' " is stored as "OHaras
  // Lab".
  EXPECT_TRUE(link.setProperty("  database_name \t", "  O'Hara's 'Lab' "));
  EXPECT_EQ(link.getProperty("database_name"), FXString("OHaras Lab"));
  // The same value again still changes one row.
  EXPECT_TRUE(link.setProperty("database_name", "OHaras Lab"));
  // A property with no row reads as an empty string.
  EXPECT_EQ(link.getProperty("database_owner"), FXString(""));
  EXPECT_TRUE(kvMessage::shown.empty());

  // Two rows for one property, which the schema does not forbid since it has no constraints.
  link.query("INSERT INTO t_properties VALUES('database_owner','a');"
                      "INSERT INTO t_properties VALUES('database_owner','b');");
  // The update changes both rows, and anything other than one changed row counts as failure,
  // although both rows now hold "c".
  EXPECT_FALSE(link.setProperty("database_owner", "c"));
  EXPECT_EQ(rowsOf(link.getFilename().text(), "SELECT value FROM t_properties WHERE property='database_owner';"),
            (std::vector<std::string>{"c", "c"}));

  // Only "0.1" is upgraded; other versions stay as they are.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {{"0.1", "1.0"}, {"1.0", "1.0"}, {"0.2", "0.2"}};
  for (const Case& c : cases) {
    link.setProperty("database_version", c.before);
    // Returns true in all three cases, whether or not the version changed.
    EXPECT_TRUE(link.ensureUpgrade());
    EXPECT_EQ(link.getProperty("database_version"), FXString(c.after)) << c.before;
  }
  link.close();
}

TEST_F(DataLink, SpeciesComesFromTheFileName) {
  struct Case {
    const char* file;
    const char* species;
  } cases[] = {
      {"/x/Lab.kvpoultry", "poultry"},
      {"X.KVOvine", "ovine"},
      {"/data/v1.2/Lab.kvswine", "swine"},  // dots in folders don't count
      {"/data/v1.2/Lab", ""},
      {"Lab.kv", ""},
  };
  // The part after the last dot of the file name, lower-cased and without its "kv" prefix; no dot,
  // or nothing after "kv", gives an empty species.
  for (const Case& c : cases) EXPECT_EQ(cDataLink::speciesOfFile(c.file), FXString(c.species)) << c.file;
}

TEST_F(DataLink, OtherSpeciesIsRefusedAndLeftUntouched) {
  // Species stored as "Swine" still matches the lower-cased "swine" of the name.
  const FXString swine = makeDb("Lab.kvswine", "Swine");
  cDataLink link;
  ASSERT_TRUE(link.open(swine, false, nullptr, false));  // compared in lower case
  link.close();

  const FXString poultry = path("Lab.kvpoultry");
  // The stored species now differs from the one the new name implies.
  ASSERT_EQ(rename(swine.text(), poultry.text()), 0);
  // Kept to show that the refused open writes nothing to the file.
  const std::string before = kvReadFile(poultry.text());
  refreshed = 0;
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_FALSE(link.open(poultry, false, nullptr, false));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[0].text, poultry + "\n\n" + T("str_invdberror"));
  EXPECT_FALSE(link.isOpened());
  // A refused open makes no refresh.
  EXPECT_EQ(refreshed, 0);

  // Quiet: refused without a box.
  kvMessage::shown.clear();
  // The last argument, quiet, suppresses the warning for a species mismatch.
  EXPECT_FALSE(link.open(poultry, false, nullptr, true));
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(kvReadFile(poultry.text()), before);
}

TEST_F(DataLink, FileThatIsNotADatabaseIsRefused) {
  const FXString file = path("Notes.kvpoultry");
  // 2048 bytes that are not an SQLite file.
  kvWriteFile(file.text(), std::string(2048, 'x'));
  cDataLink link;
  // No ends the retry box of the failing property query, then OK closes the warning that the file
  // is not a valid database.
  kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_OK};
  EXPECT_FALSE(link.open(file, false, nullptr, false));
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);  // the failing property query
  EXPECT_NE(kvMessage::shown[0].text.find("not a database"), -1);
  EXPECT_EQ(kvMessage::shown[1].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[1].text, file + "\n\n" + T("str_invdberror"));
  EXPECT_FALSE(link.isOpened());
  EXPECT_EQ(kvReadFile(file.text()), std::string(2048, 'x'));
}

TEST_F(DataLink, MissingFileIsReportedEvenWhenQuiet) {
  cDataLink link;
  kvMessage::answers = {MBOX_CLICKED_OK};
  // quiet is set, yet a missing file still shows its error box.
  EXPECT_FALSE(link.open(path("Gone.kvpoultry"), false, nullptr, true));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_opendberror"));
  // Opening without create leaves no file behind.
  EXPECT_FALSE(FXStat::exists(path("Gone.kvpoultry")));
}

TEST_F(DataLink, ReadOnlyFileIsRefused) {
  // Permission bits do not stop root from writing, so the case could not fail for root.
  if (geteuid() == 0) GTEST_SKIP() << "root can write every file";
  const FXString file = makeDb("Ro.kvpoultry", "poultry");
  chmod(file.text(), 0444);
  struct Case {
    bool quiet;
    FXObject* sender;
    size_t boxes;
  } cases[] = {{false, nullptr, 1}, {true, nullptr, 0}, {true, oApplicationManager, 1}};
  for (const Case& c : cases) {
    kvMessage::shown.clear();
    // One OK answer for each box the case expects.
    kvMessage::answers.assign(c.boxes, MBOX_CLICKED_OK);
    cDataLink link;
    EXPECT_FALSE(link.open(file, false, c.sender, c.quiet));
    ASSERT_EQ(kvMessage::shown.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(kvMessage::shown[0].text, T("str_dbro"));
    }
    EXPECT_FALSE(link.isOpened());
  }
}

// A new file whose tables cannot be written is not reported as opened and is
// not left behind half-made.
TEST_F(DataLink, FailedSchemaRemovesTheNewFile) {
  const FXString file = path("Full.kvpoultry");
  // No journal can be made beside it, so the first write fails.
  ASSERT_TRUE(FXDir::create(file + "-journal"));
  cDataLink link;
  refreshed = 0;
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_FALSE(link.open(file, true, nullptr, false));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[0].caption, T("str_error"));
  // The text ends with the file in parentheses, a blank line and the localized hint.
  const FXString tail = " (" + file + ")\n\n" + T("str_newdberror");
  EXPECT_EQ(kvMessage::shown[0].text.right(tail.length()), tail);
  EXPECT_GT(kvMessage::shown[0].text.length(), tail.length());  // the library's reason comes first
  EXPECT_FALSE(link.isOpened());
  // The half-made file is removed, while the journal directory, which the test made, is left
  // alone.
  EXPECT_FALSE(FXStat::exists(file));
  EXPECT_TRUE(FXStat::isDirectory(file + "-journal"));
  // No refresh for a database that never opened.
  EXPECT_EQ(refreshed, 0);
}

// A temporary file written in place of the one the user chose: the boxes
// name the chosen file.
TEST_F(DataLink, BoxesNameTheFileShownInstead) {
  // Three ways to fail: a file that is not a database, a file in a missing folder, and a new file
  // whose schema cannot be written.
  const FXString notDb = path(".tmp-1.kvpoultry");
  kvWriteFile(notDb.text(), std::string(2048, 'x'));
  const FXString noSchema = path(".tmp-2.kvpoultry");
  ASSERT_TRUE(FXDir::create(noSchema + "-journal"));
  const struct {
    const char* what;
    FXString file;
    bool create;
    std::vector<FXint> answers;
    const char* key;  // of the last box
  } cases[] = {
      {"not a database", notDb, false, {MBOX_CLICKED_NO, MBOX_CLICKED_OK}, "str_invdberror"},
      {"no folder", path("missing/.tmp-3.kvpoultry"), true, {MBOX_CLICKED_OK}, "str_newdberror"},
      {"no schema", noSchema, true, {MBOX_CLICKED_OK}, "str_newdberror"},
  };
  const FXString chosen = path("Chosen.kvpoultry");
  for (const auto& c : cases) {
    kvMessage::shown.clear();
    kvMessage::answers.assign(c.answers.begin(), c.answers.end());
    cDataLink link;
    // Set before open, so every box names the chosen file instead of the one actually opened.
    link.showAs(chosen);
    EXPECT_FALSE(link.open(c.file, c.create, nullptr, false)) << c.what;
    ASSERT_EQ(kvMessage::shown.size(), c.answers.size()) << c.what;
    const FXString text = kvMessage::shown.back().text;
    EXPECT_NE(text.find(chosen), -1) << text.text();
    // No temporary ".tmp-" name may leak into the box.
    EXPECT_EQ(text.find(".tmp-"), -1) << text.text();
    EXPECT_NE(text.find(T(c.key)), -1) << text.text();
  }
}

TEST_F(DataLink, SwitchingDatabases) {
  const FXString a = makeDb("A.kvpoultry", "poultry"), b = makeDb("B.kvpoultry", "poultry");
  FXObject* sender = oApplicationManager;
  cDataLink link;
  ASSERT_TRUE(link.open(a, false, nullptr, false));

  // The same file: no question, no refresh.
  refreshed = 0;
  // Reopening the open file succeeds with no question and no refresh.
  EXPECT_TRUE(link.open(a, false, sender, false));
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(refreshed, 0);

  // No keeps the open database.
  kvMessage::answers = {MBOX_CLICKED_NO};
  // Another file with a sender asks first; No returns false and keeps the open file.
  EXPECT_FALSE(link.open(b, false, sender, false));
  EXPECT_EQ(kvMessage::shown.back().kind, kvMessage::QUESTION);
  EXPECT_EQ(kvMessage::shown.back().text, T("str_changedb"));
  // No never reaches the close-all-windows hook.
  EXPECT_TRUE(closeSenders.empty());
  EXPECT_EQ(link.getFilename(), a);

  // A window that refuses to close keeps the open database: its saves must
  // not land in the other file.
  windowsClose = false;
  kvMessage::answers = {MBOX_CLICKED_YES};
  // Yes, but the hook reports a window still open, so the switch is called off and the link stays
  // on the first file.
  EXPECT_FALSE(link.open(b, false, sender, false));
  ASSERT_EQ(closeSenders.size(), 1u);
  EXPECT_EQ(closeSenders[0], sender);
  EXPECT_TRUE(link.isOpened());
  EXPECT_EQ(link.getFilename(), a);
  link.query("INSERT INTO t_breeds VALUES('kept','','0','');");
  // A later write still lands in the first file.
  EXPECT_EQ(rowsOf(a.text(), "SELECT id FROM t_breeds;"), std::vector<std::string>{"kept"});

  // Every window closed: the switch goes on.
  windowsClose = true;
  kvMessage::answers = {MBOX_CLICKED_YES};
  EXPECT_TRUE(link.open(b, false, sender, false));
  EXPECT_EQ(link.getFilename(), b);
  // The second file has no breeds, so the earlier write went only to the first.
  EXPECT_EQ(rowsOf(b.text(), "SELECT count(*) FROM t_breeds;"), std::vector<std::string>{"0"});

  // Yes and then a missing file leaves no database open.
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  // Yes closes the open database first, then OK answers the error for the missing file, leaving
  // nothing open.
  EXPECT_FALSE(link.open(path("Gone.kvpoultry"), false, sender, false));
  EXPECT_FALSE(link.isOpened());
  EXPECT_EQ(link.getFilename(), b);  // the last file opened stays readable
  EXPECT_EQ(link.getName(), FXString(""));
}

TEST_F(DataLink, FormatVersionOnOpeningTheProgramsDatabase) {
  struct Case {
    // An empty string has makeDb delete the property row.
    const char* version;       // "" for a file without the property
    std::vector<FXint> answers;
    bool opens;
    const char* after;         // version stored afterwards
  } cases[] = {
      {"1.0", {}, true, "1.0"},
      {"0.1", {MBOX_CLICKED_YES}, true, "1.0"},
      {"0.1", {MBOX_CLICKED_NO}, false, "0.1"},
      {"", {MBOX_CLICKED_YES}, true, ""},
      {"1.1", {MBOX_CLICKED_OK}, false, "1.1"},
      {"2", {MBOX_CLICKED_OK}, false, "2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "V" + std::to_string(n++) + ".kvequine";
    const FXString file = makeDb(name.c_str(), "equine", c.version);
    const std::string before = kvReadFile(file.text());
    // Set to another name so each case shows whether openDesignated writes the entry: the bare
    // file name when it opens, an empty string when it refuses.
    oApplicationManager->reg().writeStringEntry("settings", "recent_db", "Old.kvequine");
    kvMessage::shown.clear();
    kvMessage::answers.assign(c.answers.begin(), c.answers.end());
    cDataLink link;
    // Format "1.0" opens silently; "0.1" asks, and Yes upgrades it to "1.0"; a file without a
    // version asks, and Yes opens it without writing a version; any other version shows one box
    // answered OK and is refused.
    EXPECT_EQ(link.openDesignated(file, false, nullptr), c.opens) << c.version;
    EXPECT_EQ(link.isOpened(), c.opens) << c.version;
    EXPECT_EQ(kvMessage::shown.size(), c.answers.size()) << c.version;
    EXPECT_EQ(recentDb(), c.opens ? name : std::string("")) << c.version;
    link.close();
    std::vector<std::string> stored =
        rowsOf(file.text(), "SELECT value FROM t_properties WHERE property='database_version';");
    // An empty expected version means no property row is stored at all.
    EXPECT_EQ(stored, *c.after ? std::vector<std::string>{c.after} : std::vector<std::string>{}) << c.version;
    // Nothing is written to a refused file.
    if (!c.opens) {
      // Byte for byte, the refused file is unchanged.
      EXPECT_EQ(kvReadFile(file.text()), before) << c.version;
    }
  }
}

TEST_F(DataLink, ProgramsDatabaseAsksAgainAndWarnsForTheDemo) {
  // No version property, so opening it as the program's database asks about upgrading.
  const FXString file = makeDb("Demo.kvothers", "others", "");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(file, false, nullptr, false));
    link.setProperty("database_name", "Demo Database");
    link.close();
  }
  cDataLink link;
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  // Yes answers the upgrade question, OK the warning shown for a database named "Demo Database".
  ASSERT_TRUE(link.openDesignated(file, false, nullptr));
  EXPECT_EQ(link.getName(), FXString("Demo Database"));
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_upgrade_db"));
  EXPECT_EQ(kvMessage::shown[1].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[1].text, T("str_demodatabase"));
  // The same file again still runs the checks (no version: asked again).
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  EXPECT_TRUE(link.openDesignated(file, false, nullptr));
  EXPECT_EQ(kvMessage::shown.size(), 2u);
  // Closing the program's database also clears the recent entry.
  EXPECT_TRUE(link.closeDesignated());
  EXPECT_EQ(recentDb(), "");
}

TEST_F(DataLink, ReopensTheRecentDatabaseFromTheDatabasesFolder) {
  makeDb("Lab.kvequine", "equine");
  struct Case {
    const char* recent;
    size_t boxes;
    bool opened;
  } cases[] = {
      {"", 0, false},
      {"Lab.kvequine", 0, true},
      {"/elsewhere/Lab.kvequine", 0, true},  // only the name counts
      {"Deleted.kvbovine", 1, false},
  };
  for (const Case& c : cases) {
    // The recent entry is set before each link is made, because openDesignated() with no arguments
    // reads it.
    oApplicationManager->reg().writeStringEntry("settings", "recent_db", c.recent);
    kvMessage::shown.clear();
    kvMessage::answers.assign(c.boxes, MBOX_CLICKED_OK);
    cDataLink link;
    // True when the file opened or when the entry was empty, since nothing was tried; false only
    // after an error box, as for the deleted file.
    EXPECT_EQ(link.openDesignated(), c.opened || c.boxes == 0) << c.recent;
    EXPECT_EQ(link.isOpened(), c.opened) << c.recent;
    EXPECT_EQ(kvMessage::shown.size(), c.boxes) << c.recent;
    if (c.boxes) {
      EXPECT_EQ(kvMessage::shown[0].text, T("str_opendberror"));
    }
    if (c.opened) {
      // Only the name in the entry counts, so "/elsewhere/Lab.kvequine" also opens the copy in the
      // test's folder.
      EXPECT_EQ(link.getFilename(), path("Lab.kvequine"));
    }
    link.close();
  }
}
