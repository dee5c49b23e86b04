/*
 * Covers the start-up gate on the installed version and the --definitelyDeleteRegistry switch of
 * kavrelMain. The version test checks the numeric value of each installed-version text and whether
 * that version stops the program. The switch tests run kavrelMain in a death test and then inspect
 * the settings file it leaves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core.h"
#include "kvTest.h"
#include "kvTestSupport.h"

class InstalledVersion : public kvTest {};

// A version text maps to 1000000000 + major*1000000 + minor*1000 + patch, so "1.3.6" is
// 1001003006. Of the listed cases, those from 1.3.7 up stop.
TEST_F(InstalledVersion, OnlyNewerVersionsStop) {
  struct Case {
    const char* installed;
    unsigned int value;
    bool stops;
  } cases[] = {
      {"", 1000000000u, false},
      {"1.3.6", 1001003006u, false},
      {"1.3.7", 1001003007u, true},
      {"1.4", 1001004000u, true},
      {"2.0.0", 1002000000u, true},
      {"1.2.99", 1001002099u, false},
      {"0.9", 1000009000u, false},
      // A component above 999 lengthens the text; its value saturates.
      {"1.3.100000", 2147483647u, true},
      {"1.1000.0", 2147483647u, true},
  };
  // Both functions are checked on the same text, so the stored value and the stop decision are
  // tested together.
  for (const auto& c : cases) {
    EXPECT_EQ(installedVersionValue(c.installed), c.value) << c.installed;
    EXPECT_EQ(installedVersionIsNewer(c.installed), c.stops) << c.installed;
  }
}

// argv points into the strings of args, which outlive the call; the final nullptr follows the C
// convention that argv[argc] is null.
static int runMain(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return kavrelMain(static_cast<int>(args.size()), argv.data());
}

class DeleteRegistrySwitch : public kvTest {};

// The settings file holds several sections before the run; a successful wipe leaves the file empty
// and exits with 0.
TEST_F(DeleteRegistrySwitch, WipesEverySettingAndExitsZero) {
  kvFreshHome();
  kvWriteFile(kvSettingsFile(),
              "[settings]\nlanguage=English\ninstall_version=1.3.6\n\n[recents]\nrecent_db=x.kvpoultry\n\n"
              "[oids]\ntemplates=4\n");
  // The program runs inside EXPECT_EXIT, so its exit code is checked in a child process.
  EXPECT_EXIT(std::exit(runMain({"kavrel", "--definitelyDeleteRegistry"})), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(kvReadFile(kvSettingsFile()), "");
}

// A wipe that fails (the settings file cannot be read: a folder in its
// place) says so, naming the file, and exits with 1; the file is left.
TEST_F(DeleteRegistrySwitch, AWipeThatFailsIsToldAndExitsOne) {
  kvFreshHome();
  // Writing "<settings>/notes" makes the settings path a folder, so the wipe cannot read it as a
  // file.
  kvWriteFile(kvSettingsFile() + "/notes", "the lab's\n");
  // The message must name the settings location, and the exit code is 1.
  EXPECT_EXIT(std::exit(runMain({"kavrel", "--definitelyDeleteRegistry"})), ::testing::ExitedWithCode(1),
              "The settings could not be emptied: .*/Kavrel Software");
  struct stat st;
  ASSERT_EQ(stat(kvSettingsFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(kvReadFile(kvSettingsFile() + "/notes"), "the lab's\n");
  // The folder is removed afterwards, since it was made by this test and lies outside what the
  // program cleans up.
  FXFile::removeFiles(kvSettingsFile().c_str(), true);
}
