#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cBaselineExchange.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

namespace {

class BaselineImport : public kvTest {
protected:
  kvTempDir dir;
  kvTestDatabase db{"poultry", "Target"};
};

// A full disk (a file-size limit in a child process), answered Yes and then
// No in the link's box: nothing is added and "str_importerror" follows.
TEST_F(BaselineImport, AFullDiskAddsNothing) {
  ASSERT_TRUE(db.exec("INSERT INTO t_baselines VALUES('A','0','1','');"));
  ASSERT_TRUE(db.link()->setProperty("database_species", "poultry"));
  const std::string file = dir.file("Big.kvpoultry");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(file.c_str(), true, nullptr, true));
    ASSERT_TRUE(link.query("INSERT INTO t_baselines VALUES('A','0',hex(zeroblob(40000)),'big'),('B','0','2','');",
                           false));
    link.setProperty("database_species", "poultry");
    link.close();
  }
  const std::vector<std::string> before = db.rows("SELECT * FROM t_baselines ORDER BY rowid;");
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
  EXPECT_EQ(db.rows("SELECT * FROM t_baselines ORDER BY rowid;"), before);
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
  const std::vector<std::string> before = db.rows("SELECT * FROM t_baselines ORDER BY rowid;");
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = dir.file("Id" + std::to_string(n++) + ".kvpoultry");
    {
      cDataLink link;
      ASSERT_TRUE(link.open(file.c_str(), true, nullptr, true));
      ASSERT_TRUE(link.query(FXString("INSERT INTO t_baselines VALUES('B','0','2',''),(") + c.id +
                                 ",'0','3',''),('C','0','4',''),(" + c.id + ",'0','5','');",
                             false))
          << c.name << ": " << link.getLastError().text();
      link.setProperty("database_species", "poultry");
      link.close();
    }
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    cBaselineExchange::importFrom(file.c_str());
    ASSERT_EQ(kvMessage::shown.size(), 1u) << c.name;
    EXPECT_EQ(kvMessage::shown[0].text, kvText("str_import_noid") + "\n\n#2\n#4") << c.name;
    EXPECT_EQ(db.rows("SELECT * FROM t_baselines ORDER BY rowid;"), before) << c.name;
  }
}

}  // namespace
