/*
 * Tests the platform helpers: clamped integer parsing, the seeded random generator, the package
 * and database folder constants, and the clean-up that removes temporaries nobody holds. The
 * temporaries test starts kvOtherProcess holders in this pid namespace, under another uid and in a
 * pid namespace of their own. Each holder creates a temporary plus journal and reports the file
 * name back through tell/heard, then waits for stop or kill. The test adds dead files and
 * look-alike files, runs the clean-up from this process, a child and another namespace, and
 * compares the folder each time. Finally it ends the holders and checks that only what is still
 * held survives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core.h"
#include "kvOtherProcess.h"
#include "kvPlatform.h"
#include "kvTest.h"
#include "kvTestFiles.h"

class ParseInt32 : public kvTest {};

// Traced against the cases: "2147483648" is one past INT_MAX and still gives INT_MAX, and
// "-99999999999" gives INT_MIN. Base 0 takes the base from the prefix, so "0x1f" is 31 and "017"
// is octal 15, while base 10 reads "017" as 17. Leading blanks and a '+' are accepted, trailing
// letters end the number, and empty or non-numeric text gives 0.
TEST_F(ParseInt32, ReadsLikeStrtolButSaturates) {
  struct Case {
    const char* text;
    int base;
    int expected;
  } cases[] = {
      {"42", 10, 42},
      {"  -17xyz", 10, -17},
      {"+8", 10, 8},
      {"", 10, 0},
      {"abc", 10, 0},
      {"2147483647", 10, INT_MAX},
      {"2147483648", 10, INT_MAX},
      {"1003100000000", 10, INT_MAX},
      {"-2147483648", 10, INT_MIN},
      {"-99999999999", 10, INT_MIN},
      {"0x1f", 0, 31},
      {"017", 0, 15},
      {"017", 10, 17},
      {"ff", 16, 255},
  };
  // The input text is streamed into the failure so the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(kvParseInt32(c.text, c.base), c.expected) << c.text;
}

class Random : public kvTest {};

TEST_F(Random, StaysInWindowsRangeAndRepeatsForASeed) {
  kvSrand(1);
  EXPECT_EQ(kvRand(), 41);  // the first value the Windows run-time gives without seeding
  EXPECT_EQ(kvRand(), 18467);
  // Reseeding with the same value must replay the same sequence, so five values are recorded and
  // then compared after a second kvSrand(12345).
  kvSrand(12345);
  int first[5];
  for (int& v : first) v = kvRand();
  kvSrand(12345);
  for (int v : first) EXPECT_EQ(kvRand(), v);
  // Every draw must lie in 0..32767; ASSERT stops at the first value out of range instead of
  // reporting up to 100000 failures.
  for (int i = 0; i < 100000; i++) {
    int v = kvRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

class Paths : public kvTest {};

TEST_F(Paths, EndWithSeparatorAndAreAbsolute) {
  // Both constants must be non-empty, start with '/' and end with the separator, so callers can
  // append a file name directly.
  for (const FXString* path : {&PACKAGES_PATH, &DATABASES_PATH}) {
    ASSERT_FALSE(path->empty());
    EXPECT_EQ((*path)[0], '/');
    EXPECT_EQ(path->right(1), PATHSEPSTRING);
  }
  // Dropping the trailing separator lets FXPath::name return the last folder's name.
  EXPECT_EQ(FXPath::name(PACKAGES_PATH.left(PACKAGES_PATH.length() - 1)), "core-packages");
  EXPECT_EQ(FXPath::name(DATABASES_PATH.left(DATABASES_PATH.length() - 1)), "data-databases");
}

// ------------------------------------------------------ hidden temporaries

namespace {

// A temporary of the pattern made and held as the program's writers hold
// theirs, with a journal beside it.
FXString holdTemporary(kvHeldTemporary& held, const std::string& folder, const char* prefix, kvTemporaryPart part) {
  // On failure this returns the null string, which callers test with empty(). Otherwise it writes
  // a "-journal" side file beside the temporary and returns that journal's path.
  if (!held.create(folder.c_str(), prefix, part, "kvpoultry", 0600)) return FXString::null;
  kvWriteFile((held.path() + "-journal").text(), "journal");
  return FXString(held.path() + "-journal");
}

// Another process holding such a temporary until it is stopped or killed.
std::unique_ptr<kvOtherProcess> otherHolder(kvOtherProcess::Place place, uid_t uid, const std::string& folder,
                                            const char* prefix, kvTemporaryPart part) {
  // The lambda runs in the other process. It creates the temporary and tells the parent the bare
  // file name, or an empty string if creation failed. It then polls for a stop request every 2 ms
  // and discards its temporary before returning 0.
  return std::make_unique<kvOtherProcess>(place, uid, [=](kvOtherProcess& self) {
    kvHeldTemporary held;
    const FXString journal = holdTemporary(held, folder, prefix, part);
    self.tell(journal.empty() ? std::string() : FXPath::name(held.path()).text());
    while (!self.stopAsked()) usleep(2000);
    held.discard();
    return 0;
  });
}

// Only bare file names are kept, in a set, so the comparison with the expected set ignores
// directory order.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// Cleans up both patterns: copies named with a random part and exports named with a number.
void cleanUp(const std::string& folder) {
  kvRemoveDeadTemporaries(folder.c_str(), ".kvcopy-", KV_TEMP_RANDOM);
  kvRemoveDeadTemporaries(folder.c_str(), ".kvexport-", KV_TEMP_NUMBERED);
}

}  // namespace

class HiddenTemporaries : public kvTest {
protected:
  kvTempDir dir;
  void SetUp() override {
    kvTest::SetUp();
    // Another user writes here too.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  }
};

// A temporary lives as long as its writer holds it, wherever the clean-up
// looks from: this process, another one, another pid namespace (where no
// process id of the writers can be found). Files no one holds go, with their
// side files; names of any other shape stay, however alike.
TEST_F(HiddenTemporaries, OnlyFilesNoOneHoldsGoSeenFromAnyNamespace) {
  const std::string folder = dir.path();
  struct sHolder {
    const char* name;
    kvOtherProcess::Place place;
    uid_t uid;
    const char* prefix;
    kvTemporaryPart part;
  } holders[] = {
      {"a copy of this user", kvOtherProcess::SAME_NAMESPACE, 0, ".kvcopy-", KV_TEMP_RANDOM},
      {"a copy of another user", kvOtherProcess::SAME_NAMESPACE, 65534, ".kvcopy-", KV_TEMP_RANDOM},
      {"a copy in a container", kvOtherProcess::OWN_PID_NAMESPACE, 0, ".kvcopy-", KV_TEMP_RANDOM},
      {"an export of this user", kvOtherProcess::SAME_NAMESPACE, 0, ".kvexport-", KV_TEMP_NUMBERED},
      {"an export of another user", kvOtherProcess::SAME_NAMESPACE, 65534, ".kvexport-", KV_TEMP_NUMBERED},
  };
  std::vector<std::unique_ptr<kvOtherProcess>> others;
  std::set<std::string> live;
  // Holders start one at a time, and heard() gives the name each one created. If any holder cannot
  // start, the test is skipped with the reason from why(). Each held file and its journal count as
  // live.
  for (const sHolder& h : holders) {
    others.push_back(otherHolder(h.place, h.uid, folder, h.prefix, h.part));
    if (!others.back()->started()) GTEST_SKIP() << h.name << ": " << others.back()->why();
    const std::string held = others.back()->heard();
    ASSERT_FALSE(held.empty()) << h.name;
    live.insert({held, held + "-journal"});
  }
  // This process holds one temporary of each pattern too, so its own live files must survive as
  // well.
  kvHeldTemporary mine, myExport;
  ASSERT_FALSE(holdTemporary(mine, folder, ".kvcopy-", KV_TEMP_RANDOM).empty());
  ASSERT_FALSE(holdTemporary(myExport, folder, ".kvexport-", KV_TEMP_NUMBERED).empty());
  for (const kvHeldTemporary* h : {&mine, &myExport})
    live.insert({FXPath::name(h->path()).text(), FXPath::name(h->path() + "-journal").text()});

  // Named like the program's, held by no one: the process ids of a running
  // program (this one, its parent), of none, and side files without a file.
  const std::string me = std::to_string(getpid()), parent = std::to_string(getppid());
  const std::vector<std::string> dead = {".kvcopy-" + me + "-aB3dE9.kvpoultry",
                                         ".kvcopy-" + parent + "-ZZZZZZ.kvbovine",
                                         ".kvcopy-" + parent + "-ZZZZZZ.kvbovine-journal",
                                         ".kvcopy-4000001-abcdef.kvswine-wal",
                                         ".kvcopy-4000001-abcdef.kvswine-shm",
                                         ".kvexport-" + me + "-7.kvpoultry",
                                         ".kvexport-" + parent + "-12.kvovine-journal",
                                         ".kvexport-4000002-0.kvothers"};
  // Files of users and other programs.
  const std::vector<std::string> theirs = {".kvexport-4000002-thesis.odt",
                                           ".kvcopy-4000001-my-notes.txt",
                                           ".kvcopy-12-abcdef.txt",
                                           ".kvcopy-12-abcde.kvpoultry",
                                           ".kvcopy-12-abcdefg.kvpoultry",
                                           ".kvcopy-012-abcdef.kvpoultry",
                                           ".kvcopy-12-abcdef.kvpoultry.bak",
                                           ".kvcopy-12-abcdef.kvPoultry",
                                           ".kvcopy-12-abc-ef.kvpoultry",
                                           ".kvcopy-12-abcdef.kvpoultry-journal.txt",
                                           ".kvcopy-99999999999-abcdef.kvpoultry",
                                           ".kvcopy--abcdef.kvpoultry",
                                           ".kvexport-12-1a.kvpoultry",
                                           ".kvexport-12-01.kvpoultry",
                                           ".kvexport-12-.kvpoultry",
                                           ".kvexport-12-3.kv",
                                           "kvexport-12-3.kvpoultry",
                                           ".kvcopy.abcdef",
                                           "notes.txt"};
  // Each name differs from the program's pattern in exactly one point, and all must survive:
  // extension, letter case, a random part of 5 or 7 characters, a leading zero or too many digits
  // in the pid, a missing pid, a number that is not all digits, a missing dot, or trailing text.
  for (const std::string& f : theirs) kvWriteFile(dir.file(f), "mine");
  // A directory with an export's exact name must stay, because the clean-up only removes files.
  ASSERT_EQ(mkdir(dir.file(".kvexport-12-4.kvpoultry").c_str(), 0755), 0);
  // kept is the folder's expected content after every clean-up: the live temporaries, the foreign
  // files and that directory.
  std::set<std::string> kept(live);
  kept.insert(theirs.begin(), theirs.end());
  kept.insert(".kvexport-12-4.kvpoultry");

  const struct {
    const char* name;
    std::function<int()> run;
  } lookers[] = {
      {"this process",
       [&] {
         cleanUp(folder);
         return 0;
       }},
      {"another process",
       [&] {
         return kvInChildProcess(0, [&] {
           cleanUp(folder);
           return 0;
         });
       }},
      {"another pid namespace",
       [&] {
         kvOtherProcess other(kvOtherProcess::OWN_PID_NAMESPACE, 0, [&](kvOtherProcess&) {
           cleanUp(folder);
           return 0;
         });
         // A namespace process that fails to start yields -1, which fails the ASSERT below instead
         // of passing silently.
         return other.started() ? other.stop() : -1;
       }},
  };
  // The dead files are written again before each run, because the previous looker removed them.
  for (const auto& looker : lookers) {
    for (const std::string& f : dead) kvWriteFile(dir.file(f), "left");
    ASSERT_EQ(looker.run(), 0) << looker.name;
    EXPECT_EQ(namesIn(folder), kept) << looker.name;
  }
  // Their writers gone, killed or ended: nothing of theirs is left.
  for (size_t i = 0; i < others.size(); i++) {
    // Odd-indexed holders are killed, so they never reach discard and leave their files behind for
    // the clean-up to find unheld. Even-indexed holders are stopped and must exit with 0.
    if (i % 2)
      others[i]->kill();
    else
      EXPECT_EQ(others[i]->stop(), 0) << holders[i].name;
  }
  // mine is released while myExport stays held, so after this clean-up only the foreign files, the
  // directory and myExport with its journal may remain.
  mine.discard();
  cleanUp(folder);
  std::set<std::string> left(theirs.begin(), theirs.end());
  left.insert({".kvexport-12-4.kvpoultry", FXPath::name(myExport.path()).text(),
               FXPath::name(myExport.path() + "-journal").text()});
  EXPECT_EQ(namesIn(folder), left);
  // The clean-up must not have removed or released the export this process still holds.
  EXPECT_TRUE(myExport.held());
}
