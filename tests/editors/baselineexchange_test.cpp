#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cBaselineExchange.h"
#include "cBaselineManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestRows.h"
#include "kvTestSupport.h"

namespace {

class BaselineImport : public kvTest {
protected:
  kvTempDir dir;
  kvTestDatabase db{"poultry", "Target"};

  // A file of baselines written with SQLite as any program could: the
  // schema, the rows (SQL values), the species property.
  std::string fileOf(const std::string& name, const std::string& rows, const char* species = "poultry") {
    const std::string file = dir.file(name);
    cDataLink link;
    EXPECT_TRUE(link.open(file.c_str(), true, nullptr, true)) << name;
    EXPECT_TRUE(link.query(("INSERT INTO t_baselines VALUES" + rows + ";").c_str(), false))
        << name << ": " << link.getLastError().text();
    link.setProperty("database_species", species);
    link.close();
    return file;
  }
  std::vector<std::string> stored() { return db.rows("SELECT * FROM t_baselines ORDER BY rowid;"); }
};

// A full disk (a file-size limit in a child process), answered Yes and then
// No in the link's box: nothing is added and "str_importerror" follows.
TEST_F(BaselineImport, AFullDiskAddsNothing) {
  ASSERT_TRUE(db.exec("INSERT INTO t_baselines VALUES('A','0','1','');"));
  ASSERT_TRUE(db.link()->setProperty("database_species", "poultry"));
  const std::string params = kvStoredBaselineParams({"1-0\t3-6\t100\t3000\t1500"});
  const std::string file =
      fileOf("Big.kvpoultry", "('A','0','" + params + "',hex(zeroblob(40000))),('B','0','" + params + "','')");
  const std::vector<std::string> before = stored();
  struct stat st;
  ASSERT_EQ(stat(db.file().c_str(), &st), 0);
  const int code = kvInChildProcess(st.st_size, [&] {
    cDataLink own;
    if (!own.open(db.file().c_str(), false, nullptr, true)) return 4;
    oDataLink = &own;
    kvMessage::answers = {MBOX_CLICKED_YES};
    kvMessage::answers.resize(20, MBOX_CLICKED_NO);
    cBaselineExchange::importFrom(file.c_str());
    bool asked = false, failed = false, success = false;
    for (const auto& s : kvMessage::shown) {
      asked |= s.kind == kvMessage::ERROR;
      failed |= s.text == kvText("str_importerror");
      success |= s.text == kvText("str_success");
    }
    return success ? 1 : !asked ? 2 : !failed ? 3 : 0;
  });
  EXPECT_EQ(code, 0) << "-1 no normal end, 1 success told, 2 no box of the link, 3 no import error";
  EXPECT_EQ(stored(), before);
}

// Baselines whose id is empty once stored (trimmed, without apostrophes)
// could never be opened or removed: the file is refused, naming them by their
// place, and none of its baselines comes in.
TEST_F(BaselineImport, BaselinesWithoutAnIdAreRefusedByName) {
  ASSERT_TRUE(db.exec("INSERT INTO t_baselines VALUES('A','0','1','');"));
  const struct {
    const char* name;
    const char* id;
  } cases[] = {{"empty", "''"}, {"blanks", "'  '"}, {"a tab", "char(9)"}, {"apostrophes only", "''''''"},
               {"null", "NULL"}};
  const std::vector<std::string> before = stored();
  int n = 0;
  for (const auto& c : cases) {
    const std::string file =
        fileOf("Id" + std::to_string(n++) + ".kvpoultry",
               std::string("('B','0','2',''),(") + c.id + ",'0','3',''),('C','0','4',''),(" + c.id + ",'0','5','')");
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    cBaselineExchange::importFrom(file.c_str());
    ASSERT_EQ(kvMessage::shown.size(), 1u) << c.name;
    EXPECT_EQ(kvMessage::shown[0].text, kvText("str_import_noid") + "\n\n#2\n#4") << c.name;
    EXPECT_EQ(stored(), before) << c.name;
  }
}

// The lab's baseline "Layers" in a file as the export writes it.
class BaselineFile : public BaselineImport {
protected:
  std::string sent;   // the file
  std::string whole;  // its bytes
  int made = 0;       // files imported

  void SetUp() override {
    BaselineImport::SetUp();
    ASSERT_TRUE(cBaselineManager::addBaseline(
        "Layers", kvStoredBaselineParams({"1-0\t3-6\t2.5\t3000\t1500", "4-0\t8-0\t12\t400\t200"}).c_str(), "lab note"));
    sent = dir.file("Sent.kvpoultry");
    kvMessage::answers = {MBOX_CLICKED_OK};
    cBaselineExchange::exportTo({"Layers"}, sent.c_str());
    whole = kvReadFile(sent);
    kvMessage::shown.clear();
  }
  // Imports a file of these bytes, its one box answered; the file's name.
  std::string importOf(const std::string& bytes) {
    const std::string file = dir.file("D" + std::to_string(made++) + ".kvpoultry");
    kvWriteFile(file, bytes);
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    cBaselineExchange::importFrom(file.c_str());
    kvMessage::answers.clear();
    return file;
  }
  // The file's bytes with `what` (standing once in them) overwritten.
  std::string with(const std::string& what, const std::string& instead) const {
    const size_t at = whole.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    EXPECT_EQ(whole.find(what, at + 1), std::string::npos) << what;
    return at == std::string::npos ? whole : whole.substr(0, at) + instead + whole.substr(at + instead.size());
  }
};

// Bytes of a baseline changed on the file's way, with SQLite's pages still
// whole, or the file cut: refused with the one box that names it damaged,
// nothing stored. The file as sent comes in whole.
TEST_F(BaselineFile, ADamagedFileIsRefusedWithOneBox) {
  const size_t page = 4096;
  ASSERT_GT(whole.size(), page);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a letter in a titer", with("2.5", "2.X")},
      {"two control bytes in a titer", with("\t400\t", "\t4\x01\x02\t")},
      {"a control byte in the id", with("Layers", "Lay\x01rs")},
      {"a titer limit of 3000 as 3O00", with("3000", "3O00")},
      {"an age past the end of its week", with("3-6", "3-9")},
      {"two rows run together", with("1500\n4-0", "1500\t4-0")},
      {"cut by 1 byte", whole.substr(0, whole.size() - 1)},
      {"cut by its last page", whole.substr(0, whole.size() - page)},
      {"as sent", whole},
  };
  const std::vector<std::string> before = stored();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = importOf(c.bytes);
    const bool sentWhole = c.bytes == whole;
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text,
              sentWhole ? kvText("str_success") : FXString(file.c_str()) + "\n\n" + kvText("str_import_damaged"));
    if (sentWhole) {
      EXPECT_EQ(db.rows("SELECT params_defs,comments FROM t_baselines WHERE id='Layers_1';"),
                db.rows("SELECT params_defs,comments FROM t_baselines WHERE id='Layers';"));
    } else {
      EXPECT_EQ(stored(), before);
    }
    ASSERT_TRUE(db.exec("DELETE FROM t_baselines WHERE id<>'Layers';"));
  }
}

// Values the editor never stores refused whole, each beside one it does;
// forms it stores come in.
TEST_F(BaselineImport, AgeRowsAreTakenOnlyAsTheEditorStoresThem) {
  const std::string unset = kvStoredBaselineParams();
  const std::string rows = kvStoredBaselineParams({"0-0\t2-6\t-5\t0.125\tInvalid", "3-0\t999-6\t\t\t1200"});
  const struct {
    const char* name;
    std::string solid, params, comments;
    bool imported;
  } cases[] = {
      {"every form of age and titer", "0", rows, "", true},
      {"unset rows only, built in", "1", unset, "", true},
      {"comments of any characters", "0", unset, "line 1\nline 2\x01\x7f", true},
      {"a built-in flag of 2", "2", unset, "", false},
      {"no age rows", "0", "", "", false},
      {"29 rows", "0", unset.substr(unset.find('\n') + 1), "", false},
      {"31 rows", "0", unset + "\n-\t-", "", false},
      {"a sixth cell", "0", "-\t-\t\t\t\t" + unset.substr(unset.find('\n')), "", false},
      {"a row of one age", "0", "-" + unset.substr(unset.find('\n')), "", false},
      {"a row short of its titers", "0", "-\t-" + unset.substr(unset.find('\n')), "", false},
      {"an age of 1000 weeks", "0", kvStoredBaselineParams({"1000-0\t1000-1"}), "", false},
      {"an age without weeks", "0", kvStoredBaselineParams({"4\t5"}), "", false},
      {"a titer with a blank", "0", kvStoredBaselineParams({"1-0\t2-0\t 5"}), "", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = fileOf("V" + std::to_string(n++) + ".kvpoultry",
                                    "('B','" + c.solid + "','" + c.params + "','" + c.comments + "')");
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    cBaselineExchange::importFrom(file.c_str());
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text,
              c.imported ? kvText("str_success") : FXString(file.c_str()) + "\n\n" + kvText("str_import_damaged"));
    EXPECT_EQ(stored(), c.imported ? std::vector<std::string>{"B|" + c.solid + "|" + c.params + "|" + c.comments}
                                   : std::vector<std::string>{});
    ASSERT_TRUE(db.exec("DELETE FROM t_baselines;"));
  }
}

// A file whose baseline table was rebuilt with its columns in another order
// and one more: read by the names of its columns. One lacking a column is
// refused, nothing of it stored.
TEST_F(BaselineImport, ColumnsAreReadByName) {
  const std::string params = kvStoredBaselineParams({"1-0\t2-0\t300"});
  const std::string rebuilt = fileOf("Rebuilt.kvpoultry", "('R','0','" + params + "','rebuilt')");
  const std::string lacking = fileOf("Lacking.kvpoultry", "('L','0','" + params + "','lacking')");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(rebuilt.c_str(), false, nullptr, true));
    ASSERT_TRUE(
        link.query("CREATE TABLE r (comments, note, params_defs, id, solid);"
                   "INSERT INTO r (comments, note, params_defs, id, solid) "
                   "SELECT comments, 'extra', params_defs, id, solid FROM t_baselines;"
                   "DROP TABLE t_baselines; ALTER TABLE r RENAME TO t_baselines;",
                   false));
    link.close();
    ASSERT_TRUE(link.open(lacking.c_str(), false, nullptr, true));
    ASSERT_TRUE(link.query("ALTER TABLE t_baselines DROP COLUMN comments;", false));
    link.close();
  }
  kvMessage::answers = {MBOX_CLICKED_OK};
  cBaselineExchange::importFrom(rebuilt.c_str());
  EXPECT_EQ(kvMessage::shown.back().text, kvText("str_success"));
  EXPECT_EQ(stored(), std::vector<std::string>{"R|0|" + params + "|rebuilt"});
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  cBaselineExchange::importFrom(lacking.c_str());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_NE(kvMessage::shown[0].text, kvText("str_success"));
  EXPECT_EQ(stored(), std::vector<std::string>{"R|0|" + params + "|rebuilt"});
}

// A baseline file of another species is asked about before anything is
// stored, naming both species, No the default: No stores nothing, Yes the
// file's baselines.
TEST_F(BaselineImport, AFileOfAnotherSpeciesIsAskedAbout) {
  const std::string params = kvStoredBaselineParams({"1-0\t2-4\t300"});
  const std::string file = fileOf("Herd.kvbovine", "('Calves','0','" + params + "','')", "bovine");
  const FXString question = FXString(file.c_str()) + "\n\n" + kvText("str_import_species_file") + ": Bovine\n" +
                            kvText("str_import_species_db") + ": Poultry\n\n" + kvText("str_import_species");
  for (FXint answer : {MBOX_CLICKED_NO, MBOX_CLICKED_YES}) {
    SCOPED_TRACE(answer == MBOX_CLICKED_YES ? "Yes" : "No");
    kvMessage::shown.clear();
    kvMessage::answers = {answer};
    if (answer == MBOX_CLICKED_YES) kvMessage::answers.push_back(MBOX_CLICKED_OK);
    cBaselineExchange::importFrom(file.c_str());
    ASSERT_EQ(kvMessage::shown.size(), answer == MBOX_CLICKED_YES ? 2u : 1u);
    EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_question"));
    EXPECT_EQ(kvMessage::shown[0].text, question);
    kvExpectStartsOnNo(kvText("str_import_species"));
    EXPECT_EQ(stored(), answer == MBOX_CLICKED_YES ? std::vector<std::string>{"Calves|0|" + params + "|"}
                                                   : std::vector<std::string>{});
  }
}

}  // namespace
