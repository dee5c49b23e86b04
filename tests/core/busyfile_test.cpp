// Another program reading the database file (a backup, the sqlite3 shell, a
// second copy of the program) while this one writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cDataLink.h"
#include "cLanguage.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

namespace {

// What a connection of its own finds in the file.
std::vector<std::string> breedsIn(const std::string& file) { return kvColumnIn(file, "SELECT id FROM t_breeds ORDER BY id;"); }

class BusyFile : public kvTest {
protected:
  kvTempDir dir;
  std::string file;
  cDataLink link;

  void SetUp() override {
    kvTest::SetUp();
    file = dir.file("Busy.kvpoultry");
    ASSERT_TRUE(link.open(file.c_str(), true, nullptr, true));
    ASSERT_TRUE(link.setProperty("database_species", "poultry"));  // so that it opens again
  }
  void TearDown() override {
    kvTest::TearDown();
    link.close();
  }
};

}  // namespace

// A commit refused by the busy file must not leave the link inside a
// transaction: every later text would nest in it, report success, and be
// thrown away when the file is closed.
TEST_F(BusyFile, RefusedCommitLeavesNoTransactionOpen) {
  struct Case {
    const char* name;
    bool bound;
  } cases[] = {{"a text", false}, {"a bound statement", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.query("DELETE FROM t_breeds;");
    link.setBusyTimeout(50);
    auto add = [&](const char* id) {
      return c.bound ? link.queryBound("INSERT INTO t_breeds VALUES(?,'','0','');", {id}) != nullptr
                     : link.query(FXString("INSERT INTO t_breeds VALUES('") + id + "','','0','');") != nullptr;
    };
    {
      kvOtherReader reader(file, "t_breeds");
      kvMessage::shown.clear();
      kvMessage::answers = {MBOX_CLICKED_NO};
      EXPECT_FALSE(add("B1"));
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_NE(kvMessage::shown[0].text.find("locked"), -1);
      EXPECT_FALSE(link.inTransaction());
    }
    EXPECT_TRUE(add("B2"));
    link.close();
    EXPECT_EQ(breedsIn(file), std::vector<std::string>{"B2"});
    ASSERT_TRUE(link.open(file.c_str(), false, nullptr, true));
  }
}

// A lock held for a moment is waited for: no box, the text is stored.
TEST_F(BusyFile, ShortLockIsWaitedFor) {
  kvOtherReader reader(file, "t_breeds");
  std::thread later([&reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    reader.release();
  });
  kvMessage::answers = {MBOX_CLICKED_NO};  // only used when the link does not wait
  const bool stored = link.query("INSERT INTO t_breeds VALUES('B1','','0','');") != nullptr;
  later.join();
  EXPECT_TRUE(stored);
  EXPECT_TRUE(kvMessage::shown.empty());
  kvMessage::answers.clear();
  EXPECT_EQ(breedsIn(file), std::vector<std::string>{"B1"});
}

// The texts between begin and commit reach the file together: a failed one
// undoes only itself, and a commit given up undoes them all.
TEST_F(BusyFile, TransactionStoresItsTextsTogether) {
  ASSERT_TRUE(link.begin());
  EXPECT_TRUE(link.query("INSERT INTO t_breeds VALUES('B1','','0','');"));
  kvMessage::answers = {MBOX_CLICKED_NO};
  EXPECT_FALSE(link.query("INSERT INTO t_breeds VALUES('B2','','0',''); INSERT INTO t_nosuch VALUES(1);"));
  EXPECT_TRUE(link.query("INSERT INTO t_breeds VALUES('B3','','0','');"));
  EXPECT_TRUE(breedsIn(file).empty());  // nothing before the commit
  EXPECT_TRUE(link.commit());
  EXPECT_FALSE(link.inTransaction());
  EXPECT_EQ(breedsIn(file), (std::vector<std::string>{"B1", "B3"}));

  link.setBusyTimeout(50);
  ASSERT_TRUE(link.begin());
  EXPECT_TRUE(link.query("INSERT INTO t_breeds VALUES('B4','','0','');"));
  {
    kvOtherReader reader(file, "t_breeds");
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO};  // try once more, then give up
    EXPECT_FALSE(link.commit());
    EXPECT_EQ(kvMessage::shown.size(), 2u);
  }
  EXPECT_FALSE(link.inTransaction());
  EXPECT_TRUE(link.query("INSERT INTO t_breeds VALUES('B5','','0','');"));
  link.close();
  EXPECT_EQ(breedsIn(file), (std::vector<std::string>{"B1", "B3", "B5"}));
  ASSERT_TRUE(link.open(file.c_str(), false, nullptr, true));
}

// A file another program is writing cannot even be read for a moment: the
// first box names it and says it is in use (not the database's own "Try
// again?", nor a file of another species, which is kept for the file that
// is one), and asks whether to try again. No gives up at once; Yes, once
// the other program is done, opens it.
TEST_F(BusyFile, ABusyFileIsToldAsInUse) {
  const std::string bovine = dir.file("Busy.kvbovine");
  link.close();
  kvWriteFile(bovine, kvReadFile(file));
  const struct {
    const char* name;
    std::string file;
    bool busy;
    FXint answer;
    const char* told;
  } cases[] = {{"busy, given up", file, true, MBOX_CLICKED_NO, "str_dbbusy"},
               {"busy, tried again once free", file, true, MBOX_CLICKED_YES, "str_dbbusy"},
               {"another species", bovine, false, MBOX_CLICKED_OK, "str_invdberror"}};
  for (const auto& c : cases) {
    for (bool toRead : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (toRead ? ", only to read" : ""));
      std::unique_ptr<kvOtherWriter> writer(c.busy ? new kvOtherWriter(file) : nullptr);
      cDataLink other;
      other.setBusyTimeout(50);
      kvMessage::shown.clear();
      kvMessage::answers = {c.answer};
      kvMessage::answered = [&writer](const kvMessage::Shown&) {
        if (writer) writer->release();
      };
      const bool opened =
          toRead ? other.openToRead(c.file.c_str(), false) : other.open(c.file.c_str(), false, nullptr, false);
      kvMessage::answered = nullptr;
      EXPECT_EQ(opened, c.answer == MBOX_CLICKED_YES);
      EXPECT_EQ(other.isOpened(), opened);
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_EQ(std::string(kvMessage::shown[0].text.text()), c.file + "\n\n" + kvText(c.told).text());
      if (opened) {
        EXPECT_EQ(other.getProperty("database_species"), "poultry");
        other.close();
      }
    }
  }
  ASSERT_TRUE(link.open(file.c_str(), false, nullptr, true));
}

// A hidden file this process writes through a link of its own, met by a
// clean-up of the same process: the link keeps its locks (closing any
// descriptor of the file would drop them), so another program still finds
// the file in writing, and the file stays.
TEST_F(BusyFile, ACleanUpHereKeepsTheLocksOfAHiddenFileInWriting) {
  kvHeldTemporary temp;
  ASSERT_TRUE(temp.create(dir.path().c_str(), ".kvexport-", KV_TEMP_NUMBERED, "kvpoultry", 0644));
  cDataLink writing;
  ASSERT_TRUE(writing.openMade(temp.path()));
  ASSERT_TRUE(writing.begin());
  ASSERT_TRUE(writing.query("INSERT INTO t_breeds (id) VALUES('B1');", false));
  // SQLite's reserved byte, as another process finds it.
  const std::string path = temp.path().text();
  const auto lockedElsewhere = [&path] {
    return kvInChildProcess(0, [&path] {
      const int fd = open(path.c_str(), O_RDWR);
      struct flock probe = {};
      probe.l_type = F_WRLCK;
      probe.l_whence = SEEK_SET;
      probe.l_start = 0x40000001;
      probe.l_len = 1;
      return fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK ? 0 : 1;
    });
  };
  ASSERT_EQ(lockedElsewhere(), 0);
  kvRemoveDeadTemporaries(dir.path().c_str(), ".kvexport-", KV_TEMP_NUMBERED);
  EXPECT_EQ(lockedElsewhere(), 0);
  EXPECT_TRUE(writing.commit());
  EXPECT_TRUE(writing.close());
  EXPECT_TRUE(temp.held());
  EXPECT_EQ(breedsIn(path), std::vector<std::string>{"B1"});
}
