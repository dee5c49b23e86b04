/*
 * Tests the baseline list's Export and Import commands against the editor's open database, seeded
 * by SetUp with four baselines. The file dialog is replaced by chosen, which returns chosenName.
 * Message boxes take their answers in order from kvMessage::answers and are recorded in
 * kvMessage::shown. exportTo and importFrom set all three before sending the list its command, so
 * each command sees only its own answers. Exchange files are built and read back through separate
 * cDataLink connections, so checks never go through the editor's own link.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cDataLink.h"
#include "cMDIDefinitionLists.h"
#include "editorTestSupport.h"
#include "kvExchangeFile.h"
#include "kvTestRows.h"
#include "kvXInput.h"
#include "kvXTypist.h"

namespace {

// The name the stubbed file dialog returns; exportTo and importFrom set it before each command.
std::string chosenName;

// Age rows as the editor stores them, the first row as given.
std::string rowsOf(const char* first) { return kvStoredBaselineParams({first}); }
// kNine and kEight differ from every seeded row, so an imported row can be told apart from one
// already stored.
const std::string kA = rowsOf("1-0\t2-0\t3"), kA1 = rowsOf("4-0\t5-0"), kBuilt = rowsOf("5-0\t6-0\t\t\t9"),
                  kP = rowsOf("0-0\t7-6\t1\t2\t1.5"), kNine = rowsOf("9-0\t9-1\t900"), kEight = rowsOf("8-0\t8-1\t800");
// Ignores the mode and the suggested name and returns whatever the test last chose.
FXString chosen(kvExchangeMode, const FXString&) { return chosenName.c_str(); }

// The rows of a file's table, by a connection of its own.
std::vector<std::string> rowsIn(const std::string& file, const std::string& sql) {
  std::vector<std::string> out;
  cDataLink link;
  // A file that is not a database gives a single marker row, so a comparison with the expected
  // rows fails visibly instead of crashing.
  if (!link.open(file.c_str(), false, nullptr, true)) return {"(not a database)"};
  kvResult r = link.query(sql.c_str(), false);
  // r is tested on each pass, so a failed query yields no rows.
  for (int i = 0; r && i < r->getRowCount(); i++) {
    std::string row;
    // Cells are joined with '|', the same form db->rows gives, so both can be compared with the
    // same expected strings.
    for (int c = 0; c < r->getFieldCount(); c++) row += (c ? "|" : "") + std::string(r->getCellString(i, c).text());
    out.push_back(row);
  }
  link.close();
  return out;
}

class BaselineExchange : public EditorTest {
protected:
  kvTempDir dir;
  cMDIRecordList* list = nullptr;

  void SetUp() override {
    EditorTest::SetUp();
    // 'A' and 'A_1' are both taken, so an imported 'A' has to become 'A_2'; 'Built' carries the
    // built-in flag 1; 'P%s' is an id containing a percent sign.
    ASSERT_TRUE(db->exec("INSERT INTO t_baselines VALUES('A','0','" + kA + "','first'),('A_1','0','" + kA1 +
                         "','second'),('Built','1','" + kBuilt + "','built-in'),('P%s','0','" + kP + "','');"));
    // Set before openList, so the list's commands use the stub from the start.
    kvExchangeFile::dialog = chosen;
    openList();
  }
  void TearDown() override {
    kvExchangeFile::dialog = nullptr;
    // Every queued answer must have been taken by a box; a leftover means an expected box never
    // showed.
    EXPECT_TRUE(kvMessage::answers.empty()) << "a box that was expected did not show";
    EditorTest::TearDown();
  }
  void openList() {
    // Window command 82 opens the baseline list, after which oMDIBaselineManager points to it.
    kvCommand(win, 82);
    list = oMDIBaselineManager;
    ASSERT_NE(list, nullptr);
  }
  void select(const std::vector<std::string>& ids) {
    // The old selection is cleared first; ids that match no row are simply ignored.
    list->getList()->killSelection();
    for (FXint i = 0; i < list->getList()->getNumItems(); i++)
      for (const std::string& id : ids)
        if (list->getList()->getCell(i, 0) == id.c_str()) list->getList()->selectItem(i);
  }
  void exportTo(const std::string& file, std::vector<FXint> answers) {
    chosenName = file;
    // Cleared so that shown holds only this command's boxes, and shown[0] is its first box.
    kvMessage::shown.clear();
    kvMessage::answers.assign(answers.begin(), answers.end());
    kvCommand(list, cMDIRecordList::ID_BASELINE_EXPORT);
  }
  void importFrom(const std::string& file, std::vector<FXint> answers) {
    chosenName = file;
    kvMessage::shown.clear();
    kvMessage::answers.assign(answers.begin(), answers.end());
    kvCommand(list, cMDIRecordList::ID_BASELINE_IMPORT);
  }
  std::vector<std::string> listed() {
    std::vector<std::string> ids;
    for (FXint i = 0; i < list->getList()->getNumItems(); i++)
      ids.push_back(list->getList()->getCell(i, 0).text());
    return ids;
  }
  // An exchange file of baselines written with SQLite.
  std::string exchange(const std::string& name, const std::string& sql, const char* version = "1.0",
                       const char* species = "poultry") {
    const std::string file = dir.file(name);
    cDataLink link;
    EXPECT_TRUE(link.open(file.c_str(), true, nullptr, true));
    EXPECT_TRUE(link.query(sql.c_str(), false)) << sql;
    link.setProperty("database_species", species);
    if (version)
      link.setProperty("database_version", version);
    else
      link.query("DELETE FROM t_properties WHERE property='database_version';", false);
    link.close();
    return file;
  }
  // Ordered by rowid, so the order of insertion shows.
  std::vector<std::string> stored() { return db->rows("SELECT * FROM t_baselines ORDER BY rowid;"); }
};

TEST_F(BaselineExchange, ExportWritesTheSelectedBaselinesAsStored) {
  select({"Built", "A"});
  // Given without an extension; the export appends ".kvpoultry", as the next line expects.
  exportTo(dir.file("Two"), {MBOX_CLICKED_OK});
  EXPECT_EQ(shownKeys({"str_success"}), std::vector<std::string>{"str_success"});
  const std::string file = dir.file("Two.kvpoultry");
  // The list's order, top to bottom; the built-in flag kept.
  EXPECT_EQ(rowsIn(file, "SELECT * FROM t_baselines ORDER BY rowid;"),
            (std::vector<std::string>{"A|0|" + kA + "|first", "Built|1|" + kBuilt + "|built-in"}));
  EXPECT_EQ(rowsIn(file, "SELECT property,value FROM t_properties WHERE property IN "
                         "('database_species','database_comments','database_owner') ORDER BY property;"),
            (std::vector<std::string>{"database_comments|", "database_owner|Two", "database_species|poultry"}));
  const std::vector<std::string> name = rowsIn(file, "SELECT value FROM t_properties WHERE property='database_name';");
  ASSERT_EQ(name.size(), 1u);
  // The name is this prefix followed by exactly 19 more characters, whose content is not checked.
  const std::string start = S(kvText("str_export_bsldbname")) + " \"" + S(db->link()->getName()) + "\" - ";
  EXPECT_EQ(name[0].substr(0, start.size()), start);
  EXPECT_EQ(name[0].size(), start.size() + 19);

  // Again to that file, Yes to the overwrite: no earlier row survives.
  select({"P%s"});
  // Yes answers the overwrite question and OK the success box.
  exportTo(file, {MBOX_CLICKED_YES, MBOX_CLICKED_OK});
  EXPECT_EQ(shownKeys({"str_fileovr", "str_success"}), (std::vector<std::string>{"str_fileovr", "str_success"}));
  EXPECT_EQ(rowsIn(file, "SELECT * FROM t_baselines;"), std::vector<std::string>{"P%s|0|" + kP + "|"});
  // The overwrite question's default button must be No.
  kvExpectStartsOnNo(kvText("str_fileovr"));
  // No selected row: nothing at all.
  list->getList()->killSelection();
  // With nothing selected no box shows, so no answers are queued and TearDown's check still holds.
  exportTo(dir.file("None"), {});
  EXPECT_FALSE(FXStat::exists(dir.file("None.kvpoultry").c_str()));
}

TEST_F(BaselineExchange, ImportAddsEveryBaselineUnderAFreeId) {
  const std::string file = exchange("AB.kvpoultry", "INSERT INTO t_baselines VALUES('A','0','" + kNine +
                                                        "','from file'),('B','1','" + kEight + "','built elsewhere');");
  // Yes confirms the import and OK closes the success box.
  importFrom(file, {MBOX_CLICKED_YES, MBOX_CLICKED_OK});
  EXPECT_EQ(shownKeys({"str_import_bslconfirm", "str_success"}),
            (std::vector<std::string>{"str_import_bslconfirm", "str_success"}));
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
  // rowid>4 skips the four seeded rows. 'A' collides with both A and A_1, so it is stored as A_2;
  // 'B' is free, so it keeps its id.
  EXPECT_EQ(db->rows("SELECT * FROM t_baselines WHERE rowid>4 ORDER BY rowid;"),
            (std::vector<std::string>{"A_2|0|" + kNine + "|from file", "B|1|" + kEight + "|built elsewhere"}));
  // The list shows the ids in sorted order, whatever order they were inserted in.
  EXPECT_EQ(listed(), (std::vector<std::string>{"A", "A_1", "A_2", "B", "Built", "P%s"}));
  // The same file again: every baseline once more.
  importFrom(file, {MBOX_CLICKED_YES, MBOX_CLICKED_OK});
  // Both ids are now taken, so the same file gives A_3 and B_1.
  EXPECT_EQ(db->rows("SELECT id FROM t_baselines WHERE rowid>6 ORDER BY rowid;"),
            (std::vector<std::string>{"A_3", "B_1"}));
  // No to the question: nothing.
  const std::vector<std::string> before = stored();
  importFrom(file, {MBOX_CLICKED_NO});
  EXPECT_EQ(stored(), before);
  // Only the confirmation box showed.
  EXPECT_EQ(kvMessage::shown.size(), 1u);
}

TEST_F(BaselineExchange, VersionsAndFilesThatCannotBeImported) {
  const std::string rows = "INSERT INTO t_baselines VALUES('V','0','" + kNine + "','');";
  exchange("Other.kvbovine", rows, "1.0", "bovine");
  // A file without a baseline table.
  exchange("NoBaselines.kvpoultry", "DROP TABLE t_baselines;");
  {
    cDataLink empty;
    ASSERT_TRUE(empty.open(dir.file("Empty.kv").c_str(), true, nullptr, true));
    empty.close();
  }
  // 5000 bytes of 'z', which are not a database.
  kvWriteFile(dir.file("Random.kvpoultry"), std::string(5000, 'z'));
  // A valid file that holds a case but no baselines.
  const std::string cases = exchange("Cases.kvpoultry", "INSERT INTO t_gncases (id) VALUES('C1');");
  const struct {
    std::string file;
    const char* last;  // the key of the last box
    // The number of rows the import must add.
    int added;
  } table[] = {
      {exchange("V10.kvpoultry", rows, "1.0"), "str_success", 1},
      {exchange("Vnone.kvpoultry", rows, nullptr), "str_success", 1},
      {exchange("V101.kvpoultry", rows, "1.0.1"), "str_dbnew_version", 0},
      {exchange("V20.kvpoultry", rows, "2.0"), "str_dbnew_version", 0},
      {exchange("Vbig.kvpoultry", rows, "1.3.100000"), "str_dbnew_version", 0},
      // Another species: asked about, and No imports nothing.
      {dir.file("Other.kvbovine"), "str_import_species", 0},
      {dir.file("NoBaselines.kvpoultry"), "str_opendberror", 0},
      {dir.file("Empty.kv"), "str_opendberror", 0},
      {dir.file("Random.kvpoultry"), "str_import_damaged", 0},
      {dir.file("Missing.kvpoultry"), "str_opendberror", 0},
      // Nothing to import is no failure.
      {cases, "str_success", 0},
  };
  for (const auto& c : table) {
    const size_t before = stored().size();
    importFrom(c.file, {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_NO, MBOX_CLICKED_NO, MBOX_CLICKED_NO});
    kvMessage::answers.clear();
    // The question, then one box.
    ASSERT_EQ(kvMessage::shown.size(), 2u) << c.file;
    std::string last = "?";
    const std::string told = S(kvMessage::shown.back().text);
    // The last box is identified by the key whose text its message ends with, since some messages
    // start with the file name; "?" means no key matched.
    for (const char* k :
         {"str_success", "str_dbnew_version", "str_opendberror", "str_import_damaged", "str_import_species"}) {
      const std::string key = S(kvText(k));
      if (told.size() >= key.size() && told.compare(told.size() - key.size(), key.size(), key) == 0) last = k;
    }
    EXPECT_EQ(last, c.last) << c.file;
    if (last == "str_opendberror") {
      EXPECT_EQ(kvMessage::shown.back().caption, kvText("str_warning"));
    }
    EXPECT_EQ(stored().size(), before + c.added) << c.file;
  }
}

// The open database under another spelling of its path, for both buttons:
// refused, and the file and the database stay as they were.
TEST_F(BaselineExchange, TheOpenDatabaseIsNeverTheFile) {
  const std::string path = db->file();
  // For /tmp/x/db.kvpoultry: folder /tmp/x, base db.kvpoultry, giving the spellings ./db.kvpoultry
  // and ../x/db.kvpoultry once cwd is /tmp/x.
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string base = path.substr(path.rfind('/') + 1);
  ASSERT_EQ(symlink(path.c_str(), dir.file("link.kvpoultry").c_str()), 0);
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // The relative spellings below resolve against the database's folder.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  const std::vector<std::string> before = stored();
  for (const std::string& s : {path, "./" + base, "../" + folder.substr(folder.rfind('/') + 1) + "/" + base,
                               dir.file("link.kvpoultry")}) {
    select({"A"});
    // The file exists, so the overwrite question comes first; after Yes the export is still
    // refused with str_expdupl.
    exportTo(s, {MBOX_CLICKED_YES, MBOX_CLICKED_OK});
    EXPECT_EQ(shownKeys({"str_fileovr", "str_expdupl"}), (std::vector<std::string>{"str_fileovr", "str_expdupl"}))
        << s;
    importFrom(s, {MBOX_CLICKED_YES, MBOX_CLICKED_OK});
    EXPECT_EQ(shownKeys({"str_import_bslconfirm", "str_impdupl"}),
              (std::vector<std::string>{"str_import_bslconfirm", "str_impdupl"}))
        << s;
    EXPECT_EQ(kvMessage::shown.back().caption, kvText("str_warning"));
  }
  // cwd is restored before the checks, so a failure cannot leave later tests in the wrong folder.
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(stored(), before);
  // The database still accepts writes after the refused attempts.
  EXPECT_TRUE(db->exec("INSERT INTO t_baselines VALUES('After','0','','');"));
  EXPECT_EQ(stored().size(), before.size() + 1);
}

TEST_F(BaselineExchange, AnOldFileStaysWhenTheNewOneCannotBeMade) {
  // chmod cannot stop root from writing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  const std::string file = dir.file("Kept.kvpoultry");
  kvWriteFile(file, "old content");
  // Makes the folder read-only, so no new file can be created beside the old one.
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  select({"A"});
  // Yes to the overwrite question, then OK to the link's box and OK to the error.
  exportTo(file, {MBOX_CLICKED_YES, MBOX_CLICKED_OK, MBOX_CLICKED_OK});
  kvMessage::answers.clear();
  // Write access is restored before the checks run, whatever they find.
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(kvReadFile(file), "old content");
  EXPECT_EQ(kvMessage::shown.back().text, kvText("str_opendberror"));
}

// A folder that does not exist: the link's box names the file chosen, never
// the temporary file written in its place.
TEST_F(BaselineExchange, AFailedExportNamesTheChosenFile) {
  select({"A"});
  // The folder "missing" does not exist, so the file cannot be created.
  const std::string file = dir.file("missing/Base.kvpoultry");
  exportTo(file, {MBOX_CLICKED_OK, MBOX_CLICKED_OK});
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  // The link's box must name the chosen path and never a ".kvexport" file.
  EXPECT_NE(kvMessage::shown[0].text.find(file.c_str()), -1) << kvMessage::shown[0].text.text();
  EXPECT_EQ(kvMessage::shown[0].text.find(".kvexport"), -1) << kvMessage::shown[0].text.text();
  EXPECT_EQ(kvMessage::shown[1].text, kvText("str_opendberror"));
}

// Baselines moved to another database: Export, the database switch, Import.
// The real dialogs, a path typed the moment each shows and Enter pressed,
// though each starts in another folder.
TEST_F(BaselineExchange, PathsTypedIntoTheRealDialogs) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  // Uses the real dialogs instead of the stub.
  kvExchangeFile::dialog = nullptr;
  kvTempDir start;
  // Both dialogs open in another folder, so only a full typed path reaches dir.
  oApplicationManager->reg().writeStringEntry("settings", "exportdir", start.path().c_str());
  oApplicationManager->reg().writeStringEntry("settings", "importdir", start.path().c_str());
  select({"A"});
  {
    kvXTypist typist(dir.file("Typed"));
    kvMessage::answers = {MBOX_CLICKED_OK};
    kvCommand(list, cMDIRecordList::ID_BASELINE_EXPORT);
    EXPECT_FALSE(typist.cancelled);
  }
  // The typed name, too, gets ".kvpoultry" appended.
  EXPECT_EQ(rowsIn(dir.file("Typed.kvpoultry"), "SELECT id FROM t_baselines;"), std::vector<std::string>{"A"});
  const std::string file = exchange("C.kvpoultry", "INSERT INTO t_baselines VALUES('C','0','" + kNine + "','typed');");
  {
    kvXTypist typist(file);
    kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
    kvCommand(list, cMDIRecordList::ID_BASELINE_IMPORT);
    EXPECT_FALSE(typist.cancelled);
  }
  EXPECT_EQ(db->rows("SELECT id FROM t_baselines WHERE comments='typed';"), std::vector<std::string>{"C"});
}

TEST_F(BaselineExchange, BaselinesMoveToAnotherDatabase) {
  select({"A", "Built"});
  exportTo(dir.file("Moved"), {MBOX_CLICKED_OK});
  // The condition is never met, so this waits the full 500 ms and lets the list repaint before the
  // screenshot.
  kvWaitFor([] { return false; }, 500);
  EXPECT_TRUE(kvScreenGrab(list, "baseline-list-exchange.png"));
  // An empty sql statement gives a database with no baselines.
  const std::string second = exchange("Second.kvpoultry", "");
  kvMessage::shown.clear();
  // Yes to the database-change question, No to any later box.
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_NO};
  ASSERT_TRUE(oDataLink->openDesignated(second.c_str(), false, nullptr));
  kvMessage::answers.clear();
  ASSERT_FALSE(kvMessage::shown.empty());
  EXPECT_EQ(kvMessage::shown[0].text, kvText("str_changedb"));
  // Switching databases closes the list, so it is opened again.
  EXPECT_EQ(oMDIBaselineManager, nullptr);
  openList();
  EXPECT_TRUE(listed().empty());
  importFrom(dir.file("Moved.kvpoultry"), {MBOX_CLICKED_YES, MBOX_CLICKED_OK});
  EXPECT_EQ(listed(), (std::vector<std::string>{"A", "Built"}));
  // Both ids are free in the new database, so the rows arrive unchanged, built-in flag included.
  EXPECT_EQ(db->rows("SELECT * FROM t_baselines;"),
            (std::vector<std::string>{"A|0|" + kA + "|first", "Built|1|" + kBuilt + "|built-in"}));
}

}  // namespace
