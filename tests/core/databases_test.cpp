#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

static FXString T(const char* key) { return oLanguage ? oLanguage->getText(key) : FXString(""); }

static std::string cell(const FXString& file, const std::string& sql) {
  std::string out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.text(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      out = t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

class Databases : public kvTest {
protected:
  std::optional<kvDatabasesFolder> dir;
  void SetUp() override {
    kvTest::SetUp();
    dir.emplace(true);
  }
  void TearDown() override {
    dir.reset();
    kvTest::TearDown();
  }
  FXString at(const char* name) { return DATABASES_PATH + name; }
  FXString make(const char* name, const char* species, const char* owner = "", const char* comments = "") {
    return cDatabaseManager::createDatabase(name, species, owner, comments);
  }
  std::vector<std::string> names(const FXString& species) {
    std::vector<std::string> out;
    const int n = cDatabaseManager::getDatabaseCount(species);
    sDatabaseObject* list = cDatabaseManager::listDatabases(species);
    for (int i = 0; list && i < n; i++)
      out.push_back(std::string(FXPath::name(list[i].path).text()) + "=" + list[i].name.text());
    delete[] list;
    return out;
  }
};

TEST_F(Databases, FileNamesComeFromLettersAndDigitsWithANumberOnAClash) {
  struct Case {
    const char* name;
    const char* species;
    const char* file;
  } cases[] = {
      {"Lab North 2", "poultry", "LabNorth2.kvpoultry"},
      {"Lab-North 2!", "poultry", "LabNorth2_1.kvpoultry"},
      {"Lab North (2)", "poultry", "LabNorth2_2.kvpoultry"},
      {"Lab North 2", "swine", "LabNorth2.kvswine"},
      {"Äpfel & Öl 5", "ovine", "pfell5.kvovine"},
  };
  for (const Case& c : cases) EXPECT_EQ(make(c.name, c.species), at(c.file)) << c.name;

  const FXString first = at("LabNorth2.kvpoultry");
  EXPECT_EQ(cell(first, "SELECT value FROM t_properties WHERE property='database_species';"), "poultry");
  // Tables, properties and kits reach the file together: the change counter
  // of the file's header (bytes 24 to 27) counts one transaction.
  unsigned char header[28] = {};
  FILE* f = fopen(first.text(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fread(header, 1, sizeof(header), f), sizeof(header));
  fclose(f);
  EXPECT_EQ(header[24] << 24 | header[25] << 16 | header[26] << 8 | header[27], 1);
  EXPECT_EQ(cell(first, "SELECT count(*) FROM t_assays WHERE solid='1';"), "17");
  EXPECT_EQ(cell(at("LabNorth2.kvswine"), "SELECT count(*) FROM t_assays;"), "5");
  // A file being renamed doesn't clash with itself.
  EXPECT_EQ(cDatabaseManager::databasePath("Lab North 2", "poultry", first), first);
  EXPECT_EQ(cDatabaseManager::databasePath("Lab North 2", "poultry"), at("LabNorth2_3.kvpoultry"));
  // No letter or digit: no file that would start with a point.
  EXPECT_EQ(make(" -- ", "poultry"), FXString(""));
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(Databases, PropertiesAreStoredTrimmedWithoutApostrophes) {
  const FXString file = make("  O'Hara Lab ", "bovine", " Dr. O'Hara ", "it's\nours");
  ASSERT_EQ(file, at("OHaraLab.kvbovine"));
  EXPECT_EQ(cell(file, "SELECT value FROM t_properties WHERE property='database_name';"), "OHara Lab");
  EXPECT_EQ(cell(file, "SELECT value FROM t_properties WHERE property='database_owner';"), "Dr. OHara");
  EXPECT_EQ(cell(file, "SELECT value FROM t_properties WHERE property='database_comments';"), "its\nours");
  sDatabaseObject* list = cDatabaseManager::listDatabases("bovine");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0].species, FXString("bovine"));
  EXPECT_EQ(list[0].owner, FXString("Dr. OHara"));
  EXPECT_EQ(list[0].comments, FXString("its\nours"));
  delete[] list;
}

TEST_F(Databases, ListingIsSortedAndSkipsSideFilesAndHiddenNames) {
  make("Zeta", "poultry");
  make("Alpha", "poultry");
  make("Mid", "swine");
  ASSERT_EQ(rename(at("Mid.kvswine").text(), at("Mid.KVSWINE").text()), 0);
  for (const char* side : {"Alpha.kvpoultry-journal", "Alpha.kvpoultry-wal", "Alpha.kvpoultry-shm", ".kvpoultry",
                           "._1.kvpoultry"})
    kvWriteFile(at(side).text(), "x");
  FXDir::create(at("Folder.kvpoultry"));

  EXPECT_EQ(names("poultry"), (std::vector<std::string>{"Alpha.kvpoultry=Alpha", "Zeta.kvpoultry=Zeta"}));
  EXPECT_EQ(names("Swine"), std::vector<std::string>{"Mid.KVSWINE=Mid"});
  EXPECT_EQ(names("*"),
            (std::vector<std::string>{"Alpha.kvpoultry=Alpha", "Mid.KVSWINE=Mid", "Zeta.kvpoultry=Zeta"}));
  EXPECT_EQ(cDatabaseManager::getDatabaseCount(), 3);
  EXPECT_EQ(cDatabaseManager::getDatabaseCount("equine"), 0);
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(Databases, FileThatIsNotADatabaseIsListedAsInaccessible) {
  make("Good", "poultry");
  kvWriteFile(at("Broken.kvpoultry").text(), std::string(1024, 'z'));
  // The failing property query of the quiet open still asks.
  kvMessage::answers = {MBOX_CLICKED_NO};
  EXPECT_EQ(names("poultry"),
            (std::vector<std::string>{"Broken.kvpoultry=(inaccessible database)", "Good.kvpoultry=Good"}));
  EXPECT_EQ(kvReadFile(at("Broken.kvpoultry").text()), std::string(1024, 'z'));
}

TEST_F(Databases, NamesExistPerSpeciesIgnoringCase) {
  make("Lab", "poultry");
  struct Case {
    const char* name;
    const char* species;
    bool exists;
  } cases[] = {
      {"Lab", "poultry", true}, {"LAB", "poultry", true}, {"lab", "*", true},
      {"LAB", "swine", false},  {"Lab ", "poultry", false},  // compared as typed
      {"La", "poultry", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cDatabaseManager::databaseExists(c.name, c.species), c.exists) << c.name << " " << c.species;
  EXPECT_TRUE(cDatabaseManager::databaseExists("lAB"));
}

// The checks of a typed display name, without a dialog: `taken` stands for the
// case-blind listing of the species, which holds "Lab" and "!!!".
TEST(DatabaseNames, EachNameMeetsItsCheck) {
  int asked = 0;
  auto taken = [&asked](const FXString& n) {
    asked++;
    return comparecase(n, "Lab") == 0 || n == "!!!";
  };
  const struct {
    const char* name;
    const char* current;  // "" for a new database
    const char* problem;  // null: the name can be used
    bool listed;          // whether the listing had to be asked
  } rows[] = {
      {"", "", "str_dlg_newdb_incomplete", false},
      {"", "Lab", "str_dlg_newdb_incomplete", false},
      {" - / - ", "", "str_dlg_newdb_noletter", false},
      {"!!!", "", "str_dlg_newdb_noletter", false},
      {"Lab", "", "str_dlg_newdb_exists", true},
      {"LAB", "", "str_dlg_newdb_exists", true},
      {"Lab North 2", "", nullptr, true},
      {"é2", "", nullptr, true},
      // Editing: keeping the name is allowed, a change of case alone is not.
      {"Lab", "Lab", nullptr, false},
      {"lab", "Lab", "str_dlg_newdb_exists", true},
      {"Other", "Lab", nullptr, true},
      {"Lab", "Other", "str_dlg_newdb_exists", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("'") + row.name + "' of '" + row.current + "'");
    asked = 0;
    const char* problem = cDatabaseManager::nameProblem(row.name, row.current, taken);
    EXPECT_EQ(std::string(problem ? problem : "(none)"), std::string(row.problem ? row.problem : "(none)"));
    EXPECT_EQ(asked > 0, row.listed);
  }
}

TEST_F(Databases, DuplicatesTakeTheNextFreeNumber) {
  const FXString lab = make("Lab", "poultry", "Owner A");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(lab, false, nullptr, false));
    link.query("INSERT INTO t_breeds VALUES('B1','Leghorn','0','');");
    link.close();
  }
  struct Case {
    const char* source;
    const char* file;
    const char* name;
  } cases[] = {
      {"Lab.kvpoultry", "Lab1.kvpoultry", "Lab (1)"},
      {"Lab.kvpoultry", "Lab2.kvpoultry", "Lab (2)"},
      {"Lab1.kvpoultry", "Lab11.kvpoultry", "Lab (1) (1)"},
  };
  for (const Case& c : cases) {
    const FXString copy = cDatabaseManager::duplicateDatabase(at(c.source));
    ASSERT_EQ(copy, at(c.file)) << c.source;
    EXPECT_EQ(cell(copy, "SELECT value FROM t_properties WHERE property='database_name';"), c.name);
    EXPECT_EQ(cell(copy, "SELECT value FROM t_properties WHERE property='database_owner';"), "Owner A");
    EXPECT_EQ(cell(copy, "SELECT id FROM t_breeds;"), "B1");
  }
  // A database named Lab3 already holds the file the fourth copy would take.
  EXPECT_EQ(make("Lab3", "poultry"), at("Lab3.kvpoultry"));
  EXPECT_EQ(cDatabaseManager::duplicateDatabase(lab), at("Lab3_1.kvpoultry"));
  EXPECT_EQ(cell(lab, "SELECT value FROM t_properties WHERE property='database_name';"), "Lab");
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(Databases, FailedCopyLeavesNothingAndWarns) {
  const FXString lab = make("Lab", "poultry");
  // The databases folder is gone: the copy cannot be written.
  kvTempDir other;
  const FXString source = FXString(other.path().c_str()) + "/Lab.kvpoultry";
  ASSERT_EQ(rename(lab.text(), source.text()), 0);
  FXDir::remove(DATABASES_PATH.left(DATABASES_PATH.length() - 1));
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(cDatabaseManager::duplicateDatabase(source), FXString(""));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_dbfileerror"));
  FXString* left = nullptr;
  EXPECT_EQ(FXDir::listFiles(left, other.path().c_str(), "*", FXDir::HiddenFiles | FXDir::NoDirs), 1);
  delete[] left;
}

TEST_F(Databases, NewDatabaseThatCannotBeMadeGivesNoPath) {
  // The folder is missing, so the file cannot be created.
  DATABASES_PATH = FXString(dir->path().c_str()) + "/missing" + PATHSEPSTRING;
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(make("Lab", "poultry"), FXString(""));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_NE(kvMessage::shown[0].text.find(T("str_newdberror")), -1);
  EXPECT_FALSE(FXStat::exists(DATABASES_PATH + "Lab.kvpoultry"));
}

TEST_F(Databases, EditingTheProgramsDatabaseMovesAndReopensIt) {
  const FXString lab = make("Lab North 2", "poultry", "Owner A");
  ASSERT_TRUE(oDataLink->openDesignated(lab, false, nullptr));

  // Only the owner changes: the file keeps its name.
  EXPECT_EQ(cDatabaseManager::storeDatabase(oDataLink, "Lab North 2", "Owner B", "c"), lab);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getProperty("database_owner"), FXString("Owner B"));

  const FXString south = at("LabSouth.kvpoultry");
  EXPECT_EQ(cDatabaseManager::storeDatabase(oDataLink, "Lab South", "Owner B", "c"), south);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getFilename(), south);
  EXPECT_EQ(oDataLink->getName(), FXString("Lab South"));
  EXPECT_FALSE(FXStat::exists(lab));
  EXPECT_EQ(std::string(oApplicationManager->reg().readStringEntry("settings", "recent_db", "")),
            "LabSouth.kvpoultry");
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Windows of the edited database stay open: when its file cannot be moved it
// must be open again, not left closed for the next database to receive their saves.
TEST_F(Databases, FailedMoveReopensTheProgramsDatabase) {
  const FXString lab = make("Lab", "poultry");
  ASSERT_TRUE(oDataLink->openDesignated(lab, false, nullptr));
  DATABASES_PATH = FXString(dir->path().c_str()) + "/missing" + PATHSEPSTRING;
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(cDatabaseManager::storeDatabase(oDataLink, "Lab Two", "", ""), FXString(""));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_dbfileerror"));
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getFilename(), lab);
  EXPECT_EQ(std::string(oApplicationManager->reg().readStringEntry("settings", "recent_db", "")), "Lab.kvpoultry");
}

TEST_F(Databases, RemovingTheProgramsDatabaseClosesItFirst) {
  const FXString a = make("A", "poultry"), b = make("B", "poultry");
  ASSERT_TRUE(oDataLink->openDesignated(a, false, nullptr));
  EXPECT_TRUE(cDatabaseManager::removeDatabase(b));
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_FALSE(FXStat::exists(b));
  // The same file under another spelling of its path.
  EXPECT_TRUE(cDatabaseManager::removeDatabase(FXString(dir->path().c_str()) + "/./A.kvpoultry"));
  EXPECT_FALSE(oDataLink->isOpened());
  EXPECT_FALSE(FXStat::exists(a));
  EXPECT_EQ(std::string(oApplicationManager->reg().readStringEntry("settings", "recent_db", "x")), "");
  EXPECT_FALSE(cDatabaseManager::removeDatabase(b));
}

// Windows left open on a removed database would later save into whatever
// database is opened next: they are closed first, and a refusal keeps it all.
TEST_F(Databases, RemovingTheProgramsDatabaseClosesItsWindowsFirst) {
  const FXString a = make("A", "poultry");
  ASSERT_TRUE(oDataLink->openDesignated(a, false, nullptr));
  FXObject* askedBy = reinterpret_cast<FXObject*>(1);
  bool windowsClose = false;
  kvHooks.closeAllWindows = [&](FXObject* sender) {
    askedBy = sender;
    return windowsClose;
  };
  FXObject* databaseWindow = reinterpret_cast<FXObject*>(0x10);
  EXPECT_FALSE(cDatabaseManager::removeDatabase(a, databaseWindow));
  EXPECT_EQ(askedBy, databaseWindow);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_TRUE(FXStat::exists(a));

  windowsClose = true;
  EXPECT_TRUE(cDatabaseManager::removeDatabase(a, databaseWindow));
  EXPECT_FALSE(oDataLink->isOpened());
  EXPECT_FALSE(FXStat::exists(a));
}
