#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvOtherProcess.h"
#include "kvPlatform.h"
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

// SQL run on a file by another program.
static bool execIn(const FXString& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.text(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Another user, for what root may always do.
static const uid_t kOtherUser = 65534;

static bool becomeOtherUser() {
  return setgroups(0, nullptr) == 0 && setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0;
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
  // A databases folder that stands but takes no new file, not even from root.
  static void folderTakesNoFile() { DATABASES_PATH = "/proc/self" PATHSEPSTRING; }
  // A database of that name in `folder`, outside the databases folder.
  FXString outside(const kvTempDir& folder, const char* name) {
    const FXString made = make(name, "poultry");
    const FXString there = FXString(folder.file(FXPath::name(made).text()).c_str());
    return rename(made.text(), there.text()) == 0 ? there : FXString("");
  }
  FXString make(const char* name, const char* species, const char* owner = "", const char* comments = "") {
    return cDatabaseManager::createDatabase(name, species, owner, comments);
  }
  // Ids of a file's breeds as the program finds them once it has opened the
  // file (and so played any journal beside it into it).
  std::vector<std::string> breedsOf(const FXString& file) {
    cDataLink link;
    if (!link.open(file, false, nullptr, true)) return {"(not a database)"};
    std::vector<std::string> ids;
    kvResult r = link.query("SELECT id FROM t_breeds ORDER BY id;", false);
    for (int i = 0; r && i < r->getRowCount(); i++) ids.push_back(r->getCellString(i, 0).text());
    if (link.getProperty("database_name").empty()) ids.push_back("(no name)");
    link.close();
    return ids;
  }
  // `count` breeds "<prefix>1", … of `bytes` random text each.
  void addBreeds(const FXString& file, const char* prefix, int count, int bytes) {
    cDataLink link;
    ASSERT_TRUE(link.open(file, false, nullptr, false));
    link.query(
        FXString().format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
                          "INSERT INTO t_breeds SELECT '%s'||i, hex(randomblob(%d)), '0', '' FROM n;",
                          count, prefix, bytes / 2));
    link.close();
  }
  // Names in the databases folder, hidden ones too.
  std::set<std::string> folder() {
    std::set<std::string> out;
    FXString* list = nullptr;
    const FXint n = FXDir::listFiles(list, DATABASES_PATH, "*", FXDir::HiddenFiles | FXDir::NoDirs);
    for (FXint i = 0; i < n; i++) out.insert(list[i].text());
    delete[] list;
    return out;
  }
  std::vector<std::string> names(const FXString& species) {
    std::vector<std::string> out;
    const kvList<sDatabaseObject> list = cDatabaseManager::listDatabases(species);
    if (list)
      for (const sDatabaseObject& d : *list)
        out.push_back(std::string(FXPath::name(d.path).text()) + "=" + d.name.text());
    return out;
  }
};

TEST_F(Databases, FileNamesComeFromLettersAndDigitsWithANumberOnAClash) {
  struct Case {
    const char* name;
    const char* species;
    const char* file;
    const char* shown = nullptr;  // the name kept, when not as typed
  } cases[] = {
      {"Lab North 2", "poultry", "LabNorth2.kvpoultry"},
      {"Lab-North 2!", "poultry", "LabNorth2_1.kvpoultry"},
      {"Lab North (2)", "poultry", "LabNorth2_2.kvpoultry"},
      {"Lab North 2", "swine", "LabNorth2.kvswine"},
      // Letters and digits of every script, as typed, marks with the letter
      // they follow; other characters, and bytes that are no UTF-8, dropped.
      {"Äpfel & Öl 5", "ovine", "ÄpfelÖl5.kvovine"},
      {"Εργαστήριο Λάρισα", "poultry", "ΕργαστήριοΛάρισα.kvpoultry"},
      {"Лаборатория №7", "swine", "Лаборатория7.kvswine"},
      {"東京農場 12", "poultry", "東京農場12.kvpoultry"},
      {"Łódź Škoda", "poultry", "ŁódźŠkoda.kvpoultry"},
      {"مختبر ٣", "ovine", "مختبر٣.kvovine"},
      {"Cafe\xCC\x81 Nord", "bovine", "Cafe\xCC\x81Nord.kvbovine"},
      // The bytes read as the 8-bit characters they show as: the last two a
      // no-break space, which a name keeps as a blank, and the euro sign.
      {"Lab \xE2\x91\xA1 \xFF\xFE\xC3 4 \xCC\x81\xED\xA0\x80", "equine", "Lab4.kvequine",
       "Lab \xE2\x91\xA1 \xFF\xFE\xC3 4 \xCC\x81\xED \x80"},
  };
  std::vector<std::string> listed;
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(make(c.name, c.species).text()), at(c.file).text()) << c.name;
    listed.push_back(std::string(c.file) + "=" + (c.shown ? c.shown : c.name));
  }
  std::vector<std::string> all = names("*");
  std::sort(listed.begin(), listed.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, listed);
  // The program opens such a file, and again at its next start.
  const FXString greek = at("ΕργαστήριοΛάρισα.kvpoultry");
  ASSERT_TRUE(oDataLink->openDesignated(greek, false, nullptr));
  EXPECT_EQ(oDataLink->getName(), FXString("Εργαστήριο Λάρισα"));
  oDataLink->close();
  oApplicationManager->reg().clear();
  oApplicationManager->reg().read();
  EXPECT_EQ(std::string(oApplicationManager->reg().readStringEntry("settings", "recent_db", "")),
            "ΕργαστήριοΛάρισα.kvpoultry");
  ASSERT_TRUE(oDataLink->openDesignated());
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getFilename(), greek);
  oDataLink->close();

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
  const kvList<sDatabaseObject> list = cDatabaseManager::listDatabases("bovine");
  ASSERT_TRUE(list && list->size() == 1);
  EXPECT_EQ(list->front().species, FXString("bovine"));
  EXPECT_EQ(list->front().owner, FXString("Dr. OHara"));
  EXPECT_EQ(list->front().comments, FXString("its\nours"));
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
  make("Οδος Straße", "poultry");
  struct Case {
    const char* name;
    const char* species;
    bool exists;
  } cases[] = {
      {"Lab", "poultry", true}, {"LAB", "poultry", true}, {"lab", "*", true},
      {"LAB", "swine", false},  {"Lab ", "poultry", true},  // a blank at the end shows nothing
      {"La", "poultry", false},
      // Any case as the searches fold it.
      {"ΟΔΟΣ STRASSE", "poultry", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cDatabaseManager::databaseExists(c.name, c.species), c.exists) << c.name << " " << c.species;
  EXPECT_TRUE(cDatabaseManager::databaseExists("lAB"));
}

// A name keeps no character that shows nothing, and names that show alike
// are one: typed with an invisible character, another space, a line
// separator or a control inside, "Lab North" is refused beside the database
// of that name, or beside "LabNorth" where the character stood alone; made
// all the same (by an import, say), it keeps the name it shows and the
// file of its letters and digits.
TEST_F(Databases, NamesThatShowAlikeAreOneName) {
  const FXString north = make("Lab North", "poultry"), joined = make("LabNorth", "poultry");
  ASSERT_EQ(joined, at("LabNorth_1.kvpoultry"));
  make("Lab N\xC3\xB6rth", "poultry");
  const auto taken = [](const FXString& n) { return cDatabaseManager::databaseExists(n, "poultry"); };
  // Each made in turn and removed: the next free file of its letters.
  const char* const next = "LabNorth_2.kvpoultry";
  const struct {
    const char* what;
    const char* typed;
    const char* shown;
    const char* file;
  } cases[] = {
      {"zero-width space", "Lab\xE2\x80\x8BNorth", "LabNorth", next},
      {"zero-width space by the blank", "Lab \xE2\x80\x8BNorth", "Lab North", next},
      {"byte-order mark", "\xEF\xBB\xBFLab\xEF\xBB\xBFNorth", "LabNorth", next},
      {"right-to-left override", "Lab\xE2\x80\xAENorth", "LabNorth", next},
      {"soft hyphen", "Lab No\xC2\xADrth", "Lab North", next},
      {"line separator", "Lab\xE2\x80\xA8North", "Lab North", next},
      {"control character", "Lab\x01North", "Lab North", next},
      {"no-break space", "Lab\xC2\xA0North", "Lab North", next},
      {"ideographic space", "Lab\xE3\x80\x80North", "Lab North", next},
      {"line break", "Lab\r\nNorth", "Lab North", next},
      {"blanks around and between", " Lab \t North\xC2\xA0", "Lab North", next},
      {"other capitals, the accent apart", "LAB NO\xCC\x88RTH", "LAB NO\xCC\x88RTH", "LABNO\xCC\x88RTH.kvpoultry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const char* problem = cDatabaseManager::nameProblem(c.typed, "", taken);
    EXPECT_STREQ(problem ? problem : "(none)", "str_dlg_newdb_exists");
    const FXString made = make(c.typed, "poultry");
    EXPECT_EQ(made, at(c.file));
    EXPECT_EQ(cell(made, "SELECT value FROM t_properties WHERE property='database_name';"), c.shown);
    kvRemoveWithSideFiles(made);
  }
  // Renamed or copied, a name keeps what shows, also one an earlier version
  // stored with an invisible character; keeping it is no clash with itself.
  ASSERT_TRUE(execIn(north, "UPDATE t_properties SET value='Lab\xE2\x80\x8B North\xC2\xA0' "
                            "WHERE property='database_name';"));
  const char* kept = cDatabaseManager::nameProblem("Lab North", "Lab\xE2\x80\x8B North\xC2\xA0", taken);
  EXPECT_EQ(kept, nullptr);
  const FXString copy = cDatabaseManager::duplicateDatabase(north);
  EXPECT_EQ(cell(copy, "SELECT value FROM t_properties WHERE property='database_name';"), "Lab North (1)");
  cDataLink link;
  ASSERT_TRUE(link.open(copy, false, nullptr, false));
  const FXString renamed = cDatabaseManager::storeDatabase(&link, "Lab\xE2\x80\x8B South\x7F", "", "");
  EXPECT_EQ(renamed, at("LabSouth.kvpoultry"));
  EXPECT_EQ(cell(renamed, "SELECT value FROM t_properties WHERE property='database_name';"), "Lab South");
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Files an earlier version named after the name's A to Z and digits alone
// are listed and opened as they are, and keep their names until renamed.
TEST_F(Databases, FilesNamedByTheEarlierRuleKeepTheirNames) {
  const struct {
    const char* name;
    const char* earlier;  // the file an earlier version made
    const char* renamed;  // the name given later, and its file
    const char* moved;
  } cases[] = {
      {"Łódź Škoda", "dkoda.kvpoultry", "Łódź Nord", "ŁódźNord.kvpoultry"},
      {"東京農場 12", "12.kvpoultry", "東京農場 13", "東京農場13.kvpoultry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FXString made = make(c.name, "poultry");
    const FXString earlier = at(c.earlier);
    ASSERT_EQ(rename(made.text(), earlier.text()), 0);
    EXPECT_EQ(names("poultry"), std::vector<std::string>{std::string(c.earlier) + "=" + c.name});
    ASSERT_TRUE(oDataLink->openDesignated(earlier, false, nullptr));
    // Only the owner changes: the file stays where it is.
    EXPECT_EQ(std::string(cDatabaseManager::storeDatabase(oDataLink, c.name, "Owner B", "").text()), earlier.text());
    EXPECT_EQ(oDataLink->getProperty("database_owner"), FXString("Owner B"));
    // Renamed, it takes the file of its new name.
    EXPECT_EQ(std::string(cDatabaseManager::storeDatabase(oDataLink, c.renamed, "Owner B", "").text()),
              at(c.moved).text());
    EXPECT_FALSE(FXStat::exists(earlier));
    oDataLink->closeDesignated();
    for (const std::string& f : folder()) FXFile::remove(DATABASES_PATH + f.c_str());
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// The file of a long name is cut to whole letters so that SQLite can make its
// journal (the name and "-journal") within the 255 bytes a name may have:
// every save works, in the file, in its copies and under a new name, and
// every file is listed (a first letter with more marks than fit keeps those
// that fit, and never leaves a hidden ".kvpoultry").
TEST_F(Databases, LongNamesLeaveRoomForTheJournal) {
  std::string greek, cjk = "a", marked = "ab", overmarked = "e";
  for (int i = 0; i < 125; i++) greek += "λ";
  for (int i = 0; i < 90; i++) cjk += "東";
  for (int i = 0; i < 130; i++) marked += "e\xCC\x81";
  for (int i = 0; i < 150; i++) overmarked += "\xCC\x81";
  // ".kvpoultry" leaves 237 bytes of a 247-byte name for the stem.
  const struct {
    const char* what;
    std::string name;
    size_t stem;      // bytes of the name kept
    size_t numbered;  // the same before "_1" and the like
  } cases[] = {
      {"letters A to Z", std::string(240, 'a'), 237, 235},
      {"two-byte letters", greek, 236, 234},
      {"three-byte letters after a one-byte one", cjk, 235, 235},
      {"letters with their marks", marked, 236, 233},
      {"a first letter with more marks than fit", overmarked, 237, 235},
  };
  const auto saves = [](const FXString& file) {
    cDataLink link;
    return link.open(file, false, nullptr, false) && link.query("INSERT INTO t_breeds VALUES('B','','0','');") &&
           link.close();
  };
  kvMessage::answers.assign(50, MBOX_CLICKED_NO);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FXString name = c.name.c_str();
    const FXString first = make(c.name.c_str(), "poultry");
    ASSERT_EQ(std::string(FXPath::name(first).text()), c.name.substr(0, c.stem) + ".kvpoultry");
    EXPECT_TRUE(saves(first));
    EXPECT_EQ(cell(first, "SELECT value FROM t_properties WHERE property='database_name';"), c.name);
    // The same letters again, a copy, and a database renamed to them: each
    // file a new name that fits.
    const FXString second = cDatabaseManager::createDatabase(name + "!", "poultry", "", "");
    const FXString copy = cDatabaseManager::duplicateDatabase(first);
    cDataLink link;
    ASSERT_TRUE(link.open(make("Short", "poultry"), false, nullptr, false));
    const FXString renamed = cDatabaseManager::storeDatabase(&link, name + "?", "", "");
    const std::string cut = c.name.substr(0, c.numbered);
    EXPECT_EQ(std::string(FXPath::name(second).text()), cut + "_1.kvpoultry");
    EXPECT_EQ(std::string(FXPath::name(copy).text()), cut + "_2.kvpoultry");
    EXPECT_EQ(std::string(FXPath::name(renamed).text()), cut + "_3.kvpoultry");
    EXPECT_EQ(cell(copy, "SELECT value FROM t_properties WHERE property='database_name';"), c.name + " (1)");
    EXPECT_EQ(cell(copy, "SELECT count(*) FROM t_breeds;"), "1");
    for (const FXString& file : {second, copy, renamed}) {
      EXPECT_LE(FXPath::name(file).length(), 247) << file.text();
      EXPECT_TRUE(saves(file)) << file.text();
    }
    EXPECT_EQ(names("poultry").size(), 4u) << "a file hidden";
    for (const std::string& f : folder()) FXFile::remove(DATABASES_PATH + f.c_str());
  }
  EXPECT_TRUE(kvMessage::shown.empty());
  kvMessage::answers.clear();
}

class DatabaseNames : public kvTest {};

// The checks of a typed display name, without a dialog: `taken` stands for the
// case-blind listing of the species, which holds "Lab" and "!!!".
TEST_F(DatabaseNames, EachNameMeetsItsCheck) {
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
      // Blanks and characters that show nothing are no name.
      {" \xE2\x80\x8B\xC2\xA0\t", "", "str_dlg_newdb_incomplete", false},
      {" - / - ", "", "str_dlg_newdb_noletter", false},
      {"!!!", "", "str_dlg_newdb_noletter", false},
      {"Lab", "", "str_dlg_newdb_exists", true},
      {"LAB", "", "str_dlg_newdb_exists", true},
      {"Lab North 2", "", nullptr, true},
      {"é2", "", nullptr, true},
      {"Εργαστήριο Λάρισα", "", nullptr, true},
      {"Лаборатория", "", nullptr, true},
      {"東京農場", "", nullptr, true},
      // Marks without a letter, symbols, a number that is no digit, no UTF-8.
      {"\xCC\x81\xCC\x81 \xE2\x84\x96 \xE2\x91\xA1 \xFF\xC3", "", "str_dlg_newdb_noletter", false},
      // Editing: keeping the name is allowed, a change of case alone is not.
      {"Lab", "Lab", nullptr, false},
      {"Lab\xC2\xA0", "\xEF\xBB\xBFLab", nullptr, false},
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

// A copy the disk refuses (a folder that takes no file, a limit on a file's
// size below the database's) warns and leaves no file behind; under the
// limit, set up as the program sets itself up, it lives to warn.
TEST_F(Databases, FailedCopyLeavesNothingAndWarns) {
  kvTempDir other;
  const FXString source = outside(other, "Lab");
  ASSERT_FALSE(source.empty());
  struct stat st;
  ASSERT_EQ(stat(source.text(), &st), 0);
  for (const bool sizeLimit : {false, true}) {
    SCOPED_TRACE(sizeLimit ? "a limit on a file's size" : "a folder that takes no file");
    const int result = kvInChildProcess(sizeLimit ? st.st_size / 2 : 0, [&] {
      if (!sizeLimit) folderTakesNoFile();
      kvMessage::answers = {MBOX_CLICKED_OK};
      if (cDatabaseManager::duplicateDatabase(source) != "") return 1;
      if (kvMessage::shown.size() != 1 || kvMessage::shown[0].kind != kvMessage::WARNING ||
          kvMessage::shown[0].text != T("str_dbfileerror"))
        return 2;
      return 0;
    });
    EXPECT_EQ(result, 0) << "-1: ended by the limit's signal, 1: copied, 2: not warned";
    for (const std::string& folder : {other.path(), std::string(DATABASES_PATH.text())}) {
      FXString* left = nullptr;
      EXPECT_EQ(FXDir::listFiles(left, folder.c_str(), "*", FXDir::HiddenFiles | FXDir::NoDirs),
                folder == other.path() ? 1 : 0)
          << folder;
      delete[] left;
    }
  }
}

TEST_F(Databases, NewDatabaseThatCannotBeMadeGivesNoPath) {
  folderTakesNoFile();
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(make("Lab", "poultry"), FXString(""));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_NE(kvMessage::shown[0].text.find(T("str_newdberror")), -1);
  EXPECT_FALSE(FXStat::exists(DATABASES_PATH + "Lab.kvpoultry"));
}

// A fresh copy of the program, or a lab that removed the folder: each step
// that writes a database into the folder makes it first.
TEST_F(Databases, EachStepWritingIntoAMissingFolderMakesIt) {
  kvTempDir other;
  const struct {
    const char* what;
    std::function<FXString(const FXString& source)> step;
    const char* file;
  } cases[] = {
      {"new", [this](const FXString&) { return make("Lab", "poultry"); }, "Lab.kvpoultry"},
      {"duplicate", [](const FXString& source) { return cDatabaseManager::duplicateDatabase(source); },
       "Source1.kvpoultry"},
      // The program's database, opened from elsewhere, moves into the folder.
      {"edit",
       [](const FXString& source) {
         if (!oDataLink->openDesignated(source, false, nullptr)) return FXString("(not opened)");
         return cDatabaseManager::storeDatabase(oDataLink, "Moved", "", "");
       },
       "Moved.kvpoultry"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DATABASES_PATH = dir->path().c_str() + FXString(PATHSEPSTRING);
    const FXString source = outside(other, "Source");
    ASSERT_FALSE(source.empty());
    const FXString folder = FXString(other.file("data-databases-" + std::to_string(++n)).c_str());
    DATABASES_PATH = folder + PATHSEPSTRING;
    // A box there should not be is answered, and fails the test below.
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
    EXPECT_STREQ(c.step(source).text(), at(c.file).text());
    kvMessage::answers.clear();
    EXPECT_TRUE(FXStat::isDirectory(folder));
    EXPECT_EQ(cell(at(c.file), "SELECT value FROM t_properties WHERE property='database_species';"), "poultry");
    EXPECT_TRUE(kvMessage::shown.empty()) << kvMessage::shown[0].text.text();
    oDataLink->closeDesignated();
    FXFile::remove(source);
  }
}

// A folder that cannot be made (a file stands in its place) is told, naming
// it and why, and no step writes anything.
TEST_F(Databases, AFolderThatCannotBeMadeIsToldAndNothingIsWritten) {
  kvTempDir other;
  const FXString source = outside(other, "Source");
  ASSERT_FALSE(source.empty());
  const std::string inPlace = other.file("data-databases");
  kvWriteFile(inPlace, "a file, not a folder");
  DATABASES_PATH = FXString(inPlace.c_str()) + PATHSEPSTRING;
  const struct {
    const char* what;
    std::function<FXString()> step;
  } cases[] = {
      {"start-up", [] { return FXString(cDatabaseManager::makeFolder() ? "made" : ""); }},
      {"new", [this] { return make("Lab", "poultry"); }},
      {"duplicate", [&source] { return cDatabaseManager::duplicateDatabase(source); }},
      {"edit", [] { return cDatabaseManager::storeDatabase(oDataLink, "Moved", "", ""); }},
  };
  ASSERT_TRUE(oDataLink->openDesignated(source, false, nullptr));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_STREQ(c.step().text(), "");
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
    EXPECT_EQ(kvMessage::shown[0].text,
              T("str_dbfoldererror") + "\n" + inPlace.c_str() + "\n" + strerror(ENOTDIR));
    EXPECT_EQ(kvReadFile(inPlace), "a file, not a folder");
    // The database edited stays the open one, where it was.
    EXPECT_TRUE(oDataLink->isOpened());
    EXPECT_STREQ(oDataLink->getFilename().text(), source.text());
  }
  oDataLink->closeDesignated();
  FXString* left = nullptr;
  EXPECT_EQ(FXDir::listFiles(left, other.path().c_str(), "*", FXDir::HiddenFiles | FXDir::NoDirs), 2);
  delete[] left;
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
  folderTakesNoFile();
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

// Another program killed in the middle of a save: its journal stays beside
// the file, holding the pages to put back.
static void leaveHotJournal(const FXString& file) {
  kvInChildProcess(0, [&] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.text(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    // A small cache: the changed pages reach the file before any commit.
    sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN; UPDATE t_breeds SET title=hex(randomblob(200));", nullptr, nullptr,
                 nullptr);
    kill(getpid(), SIGKILL);
    return 2;
  });
}

// A journal left by a killed writer is never played into another file that
// later takes its name: removing the database takes it away, and a name that
// still has one (its file moved away by hand) is not used.
TEST_F(Databases, ALeftJournalNeverReachesTheNextFileOfItsName) {
  struct Case {
    const char* what;
    const char* source;  // the database the operation works on, with one breed of this id
    const char* victim;  // the killed writer's database, at the name the operation takes
    std::function<FXString(const FXString& source)> operation;
    const char* name;  // of the database the operation leaves
  } cases[] = {
      {"duplicate", "Dup", "Dup1", [](const FXString& src) { return cDatabaseManager::duplicateDatabase(src); },
       "Dup (1)"},
      {"rename", "Ren", "Moved",
       [](const FXString& src) {
         cDataLink link;
         if (!link.open(src, false, nullptr, false)) return FXString();
         return cDatabaseManager::storeDatabase(&link, "Moved", "", "");
       },
       "Moved"},
      {"new database", nullptr, "Fresh",
       [](const FXString&) { return cDatabaseManager::createDatabase("Fresh", "poultry", "", ""); }, "Fresh"},
  };
  for (bool removed : {true, false}) {
    for (const Case& c : cases) {
      const std::string label = std::string(c.what) + (removed ? ", victim removed" : ", victim moved away");
      const FXString source = c.source ? make(c.source, "poultry") : FXString::null;
      std::vector<std::string> own;
      if (c.source) {
        cDataLink link;
        ASSERT_TRUE(link.open(source, false, nullptr, false));
        link.query(FXString("INSERT INTO t_breeds VALUES('") + c.source + "','','0','');");
        link.close();
        own = {c.source};
      }
      const FXString victim = make(c.victim, "poultry");
      addBreeds(victim, "V", 300, 200);
      leaveHotJournal(victim);
      ASSERT_TRUE(FXStat::exists(victim + "-journal")) << label;
      kvTempDir away;
      if (removed) {
        EXPECT_TRUE(cDatabaseManager::removeDatabase(victim)) << label;
      } else {
        ASSERT_EQ(rename(victim.text(), (away.file("victim.kvpoultry")).c_str()), 0);
      }
      EXPECT_FALSE(FXStat::exists(victim)) << label;

      const FXString result = c.operation(source);
      const FXString expected = removed ? victim : DATABASES_PATH + c.victim + "_1.kvpoultry";
      EXPECT_EQ(std::string(result.text()), expected.text()) << label;
      EXPECT_EQ(breedsOf(result), own) << label;
      EXPECT_EQ(cell(result, "PRAGMA integrity_check;"), "ok") << label;
      EXPECT_EQ(cell(result, "SELECT value FROM t_properties WHERE property='database_name';"), c.name) << label;
      if (c.source && FXStat::exists(source)) {
        EXPECT_EQ(breedsOf(source), own) << label;
      }
      if (removed) {
        EXPECT_EQ(folder().count(std::string(c.victim) + ".kvpoultry-journal"), 0u) << label;
      }
      // Next round starts from an empty folder.
      for (const std::string& f : folder()) FXFile::remove(DATABASES_PATH + f.c_str());
    }
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// A duplicate killed at any moment (a dozen spread over its run): never two
// databases of one name, and no hidden copy left once the folder is listed
// again.
TEST_F(Databases, ADuplicateKilledAnywhereLeavesOneNamePerDatabaseAndNoHiddenCopy) {
  const FXString lab = make("Lab", "poultry");
  // Some megabytes, so that the copying takes a while.
  addBreeds(lab, "B", 2000, 4000);
  const FXString copy = at("Lab1.kvpoultry");
  const auto duplicate = [&] { return cDatabaseManager::duplicateDatabase(lab) == copy ? 0 : 1; };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(kvInChildProcess(0, duplicate), 0);
  const long long whole =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  const std::set<std::string> complete = {"Lab.kvpoultry", "Lab1.kvpoultry"};
  ASSERT_EQ(folder(), complete);
  ASSERT_TRUE(cDatabaseManager::removeDatabase(copy));

  const int kMoments = 12;
  for (int i = 0; i < kMoments; i++) {
    const long long moment = whole * i / (kMoments - 1);
    kvKilledChildProcess(moment, duplicate);
    const std::vector<std::string> listed = names("poultry");
    EXPECT_TRUE(listed == std::vector<std::string>{"Lab.kvpoultry=Lab"} ||
                listed == (std::vector<std::string>{"Lab.kvpoultry=Lab", "Lab1.kvpoultry=Lab (1)"}))
        << "killed after " << moment << " us";
    // Listed: what the killed copy left is gone.
    const std::set<std::string> left = folder();
    EXPECT_TRUE(left == std::set<std::string>{"Lab.kvpoultry"} || left == complete)
        << "killed after " << moment << " us";
    if (FXStat::exists(copy)) {
      EXPECT_EQ(cell(copy, "SELECT count(*) FROM t_breeds;"), "2000");
      EXPECT_TRUE(cDatabaseManager::removeDatabase(copy));
    }
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Copies a duplicate of an earlier version of the program left (no process
// id in their name) go when they are older than this program's run; another
// running program's copy in progress (which it holds locked), and files of
// other patterns, stay. A copy no one holds goes with its journal, whether
// the process its name gives runs or not.
TEST_F(Databases, OnlyDeadHiddenCopiesAreRemoved) {
  make("Lab", "poultry");
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string deadCopy = FXString().format(".kvcopy-%d-abcdef.kvpoultry", static_cast<int>(dead)).text();
  const std::string unheldCopy = FXString().format(".kvcopy-%d-ghijkl.kvpoultry", static_cast<int>(getppid())).text();
  const std::string liveCopy = FXString().format(".kvcopy-%d-abcdef.kvpoultry", static_cast<int>(getppid())).text();
  for (const std::string& f : {deadCopy, deadCopy + "-journal", unheldCopy, liveCopy, std::string(".kvcopy.OLD123"),
                               std::string(".kvcopy.NEW123"), std::string(".other"), std::string("notes.txt")})
    kvWriteFile(at(f.c_str()).text(), "x");
  // Written before this program started.
  struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimes(at(".kvcopy.OLD123").text(), old), 0);
  const FXString held = at(liveCopy.c_str());
  kvOtherProcess writer(kvOtherProcess::SAME_NAMESPACE, 0, [&](kvOtherProcess& self) {
    const int fd = open(held.text(), O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
    self.tell("held");
    while (!self.stopAsked()) usleep(2000);
    return 0;
  });
  ASSERT_EQ(writer.heard(), "held");

  names("poultry");
  EXPECT_EQ(folder(), (std::set<std::string>{"Lab.kvpoultry", liveCopy, ".kvcopy.NEW123", ".other", "notes.txt"}));
}

// Another copy of the program in a container (its own pid namespace) lists
// the databases folder while duplicates are made: none of them fails.
TEST_F(Databases, DuplicatesMadeWhileAnotherNamespaceListsTheFolderSucceed) {
  const FXString lab = make("Lab", "poultry");
  addBreeds(lab, "B", 1000, 4000);
  kvOtherProcess lister(kvOtherProcess::OWN_PID_NAMESPACE, 0, [](kvOtherProcess& self) {
    self.tell("listing");
    while (!self.stopAsked()) cDatabaseManager::getDatabaseCount();
    return 0;
  });
  if (!lister.started()) GTEST_SKIP() << lister.why();
  ASSERT_EQ(lister.heard(), "listing");
  // A failed duplicate tells it: the boxes are answered and counted.
  kvMessage::answers.assign(16, MBOX_CLICKED_OK);
  for (int i = 1; i <= 8; i++) {
    const FXString copy = cDatabaseManager::duplicateDatabase(lab);
    EXPECT_EQ(std::string(copy.text()), at(FXString().format("Lab%d.kvpoultry", i).text()).text()) << "duplicate " << i;
    if (copy.empty()) continue;
    EXPECT_EQ(cell(copy, "SELECT count(*) FROM t_breeds;"), "1000") << "duplicate " << i;
    EXPECT_EQ(cell(copy, "SELECT value FROM t_properties WHERE property='database_name';"),
              FXString().format("Lab (%d)", i).text());
  }
  EXPECT_EQ(lister.stop(), 0);
  kvMessage::answers.clear();
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(folder().size(), 9u);
}

// A listing reads the files and writes none: not the indexes the program
// adds to the files it opens, and nothing in a file of a newer version, which
// Open and Duplicate then refuse, leaving it as it is.
TEST_F(Databases, AListingWritesNothingAndANewerFileIsLeftAsItIs) {
  const FXString current = make("Current", "poultry");
  const FXString newer = make("Newer", "poultry");
  // Files without the program's indexes (a newer version may keep others).
  const std::string dropIndexes =
      "DROP INDEX kv_cases_key; DROP INDEX kv_cases_assay; DROP INDEX kv_cases_reading; "
      "DROP INDEX kv_cases_population; DROP INDEX kv_cases_date; DROP INDEX kv_populations_key;";
  ASSERT_TRUE(execIn(current, dropIndexes));
  ASSERT_TRUE(execIn(newer, dropIndexes + "UPDATE t_properties SET value='9.0' WHERE property='database_version';"));
  const std::string currentBytes = kvReadFile(current.text()), newerBytes = kvReadFile(newer.text());

  EXPECT_EQ(names("poultry"), (std::vector<std::string>{"Current.kvpoultry=Current", "Newer.kvpoultry=Newer"}));
  EXPECT_TRUE(cDatabaseManager::databaseExists("newer", "poultry"));
  EXPECT_TRUE(kvReadFile(current.text()) == currentBytes) << "the listing changed a file";
  EXPECT_TRUE(kvReadFile(newer.text()) == newerBytes) << "the listing changed a file of a newer version";

  const std::set<std::string> before = folder();
  const struct {
    const char* what;
    std::function<bool()> refused;
  } refusals[] = {
      {"duplicate", [&] { return cDatabaseManager::duplicateDatabase(newer).empty(); }},
      {"open", [&] { return !oDataLink->openDesignated(newer, false, nullptr); }},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_TRUE(r.refused());
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, T("str_dbnew_version"));
    EXPECT_TRUE(kvReadFile(newer.text()) == newerBytes) << "changed";
    EXPECT_EQ(folder(), before);
  }
}

// A database a writer left in the middle of a save is listed with its name:
// SQLite puts the save back where it may write, as any opening does.
TEST_F(Databases, ADatabaseLeftInTheMiddleOfASaveIsListedByName) {
  const FXString lab = make("Lab", "poultry");
  addBreeds(lab, "B", 300, 200);
  leaveHotJournal(lab);
  ASSERT_TRUE(FXStat::exists(lab + "-journal"));
  kvMessage::answers.assign(5, MBOX_CLICKED_NO);
  EXPECT_EQ(names("poultry"), std::vector<std::string>{"Lab.kvpoultry=Lab"});
  EXPECT_TRUE(kvMessage::shown.empty());
  kvMessage::answers.clear();
  EXPECT_EQ(cell(lab, "PRAGMA integrity_check;"), "ok");
}

// Root may delete anything: another user, in a child, meets the folders
// that refuse it. The database stays, and the user is told why.
TEST_F(Databases, ARemoveThatFailsSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const struct {
    const char* folder;
    uid_t owner;
    mode_t mode;
  } cases[] = {
      {"a read-only folder of the user", kOtherUser, 0555},
      {"a folder of another user", 0, 0755},
  };
  const FXString lab = make("Lab", "poultry");
  const std::string folderPath = dir->path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    ASSERT_EQ(chown(folderPath.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod(folderPath.c_str(), c.mode), 0);
    const int result = kvInChildProcess(0, [&] {
      if (!becomeOtherUser()) return 20;
      kvMessage::shown.clear();
      kvMessage::answers.assign(3, MBOX_CLICKED_OK);
      if (cDatabaseManager::removeDatabase(lab)) return 1;
      if (kvMessage::shown.size() != 1) return 2;
      const kvMessage::Shown& box = kvMessage::shown[0];
      if (box.caption != T("str_error") || box.text.find(T("str_dbremoveerror")) < 0 || box.text.find(lab) < 0)
        return 3;
      return 0;
    });
    EXPECT_EQ(result, 0) << "1: removed, 2: not told, 3: told something else";
    EXPECT_TRUE(FXStat::exists(lab));
  }
  ASSERT_EQ(chmod(folderPath.c_str(), 0700), 0);
  ASSERT_EQ(chown(folderPath.c_str(), 0, 0), 0);
  EXPECT_EQ(names("poultry"), std::vector<std::string>{"Lab.kvpoultry=Lab"});
}

// A database the user may not read (no read permission, or a "-wal" of
// another account beside it, which SQLite must read with it): opened or
// copied in the database window, it is told as a file that cannot be read,
// naming it and why, not as read-only or of another species; nothing is
// made.
TEST_F(Databases, ADatabaseThatMayNotBeReadIsToldWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const FXString lab = make("Lab", "poultry");
  addBreeds(lab, "B", 3, 10);
  const std::string folderPath = dir->path();
  ASSERT_EQ(chown(folderPath.c_str(), kOtherUser, kOtherUser), 0);
  const struct {
    const char* name;
    uid_t owner;
    mode_t mode;
    bool otherWal;  // another account writes it, its rows in a "-wal" only it may read
  } cases[] = {
      {"no read permission", 0, 0600, false},
      {"another account's -wal", kOtherUser, 0644, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(chown(lab.text(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod(lab.text(), c.mode), 0);
    sqlite3* writer = nullptr;
    if (c.otherWal) {
      ASSERT_TRUE(execIn(lab, "PRAGMA journal_mode=WAL;"));
      ASSERT_EQ(sqlite3_open_v2(lab.text(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(writer, "PRAGMA wal_autocheckpoint=0;INSERT INTO t_breeds VALUES('W','','0','');", nullptr,
                             nullptr, nullptr),
                SQLITE_OK);
      // Made as the file's owner's: root's now.
      ASSERT_EQ(chown((lab + "-wal").text(), 0, 0), 0);
      ASSERT_EQ(chmod((lab + "-wal").text(), 0600), 0);
    }
    const std::set<std::string> files = folder();
    kvOtherProcess other(kvOtherProcess::SAME_NAMESPACE, kOtherUser, [&](kvOtherProcess& self) {
      const auto told = [&self](const char* what, bool done) {
        self.tell(std::string(what) + (done ? " done" : " refused"));
        kvTellBoxes(self);
      };
      kvMessage::shown.clear();
      kvMessage::answers.assign(2, MBOX_CLICKED_OK);
      cDataLink link;
      told("open", link.open(lab, false, nullptr, false));
      told("copy", !cDatabaseManager::duplicateDatabase(lab).empty());
      return 0;
    });
    ASSERT_TRUE(other.started()) << other.why();
    const std::vector<std::string> heard = other.heardToEnd();
    EXPECT_EQ(other.stop(), 0);
    EXPECT_EQ(folder(), files);
    if (writer) {
      sqlite3_close(writer);
      ASSERT_TRUE(execIn(lab, "PRAGMA journal_mode=DELETE;"));
    }
    const std::string why = (c.otherWal ? std::string(lab.text()) + "-wal: " : std::string()) + strerror(EACCES);
    const std::string box = std::string(lab.text()) + "||" + T("str_cantread").text() + " (" + why + ").";
    EXPECT_EQ(heard, (std::vector<std::string>{"open refused", box, "copy refused", box}));
  }
  ASSERT_EQ(chown(lab.text(), 0, 0), 0);
  EXPECT_EQ(breedsOf(lab), (std::vector<std::string>{"B1", "B2", "B3", "W"}));
}

// A database file the user may only read is listed by its name, and its
// copy is made and is the user's to write; one the user may not even read is
// listed as inaccessible, without a word.
TEST_F(Databases, AReadOnlyDatabaseIsListedAndCopiedIntoAWritableFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const FXString lab = make("Lab", "poultry");
  const FXString closed = make("Closed", "poultry");
  addBreeds(lab, "B", 3, 10);
  const std::string folderPath = dir->path();
  for (const std::string& path : {folderPath, std::string(lab.text()), std::string(closed.text())})
    ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(lab.text(), 0444), 0);
  ASSERT_EQ(chmod(closed.text(), 0), 0);
  const std::string bytes = kvReadFile(lab.text());
  const FXString copy = at("Lab1.kvpoultry");
  const int result = kvInChildProcess(0, [&] {
    if (!becomeOtherUser()) return 20;
    kvMessage::shown.clear();
    kvMessage::answers.assign(5, MBOX_CLICKED_NO);
    if (names("poultry") !=
        std::vector<std::string>{"Closed.kvpoultry=(inaccessible database)", "Lab.kvpoultry=Lab"})
      return 1;
    if (!kvMessage::shown.empty()) return 5;
    if (cDatabaseManager::duplicateDatabase(lab) != copy) return 2;
    struct stat st;
    if (stat(copy.text(), &st) != 0 || (st.st_mode & 0777) != 0644) return 3;
    cDataLink link;
    if (!link.open(copy, false, nullptr, false) || !link.query("INSERT INTO t_breeds VALUES('N','','0','');") ||
        !link.close())
      return 4;
    return kvMessage::shown.empty() ? 0 : 5;
  });
  EXPECT_EQ(result, 0) << "1: not listed by name, 2: not copied, 3: copy not writable, 4: copy not saved, 5: a box";
  EXPECT_EQ(cell(copy, "SELECT value FROM t_properties WHERE property='database_name';"), "Lab (1)");
  EXPECT_EQ(cell(copy, "SELECT count(*) FROM t_breeds;"), "4");
  EXPECT_TRUE(kvReadFile(lab.text()) == bytes);
}
