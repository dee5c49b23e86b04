#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestSupport.h"

// Answers the first real box with OK and reports its title and text on stderr,
// where the death test reads them.
static void answerAndReport(FXApp* app) {
  static kvAutoAnswer* answer = nullptr;
  if (answer) return;
  answer = new kvAutoAnswer(app);
  answer->push(FXMessageBox::ID_CLICKED_OK, [](FXTopWindow* box) {
    std::fprintf(stderr, "BOX[%s|%s]\n", box->getTitle().text(), kvWindowText(box).c_str());
  });
}

static int runMain(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return kavrelMain(static_cast<int>(args.size()), argv.data());
}

// On the base without windows: the program's start-up makes its own
// application object and display connection.
class NewerInstalled : public kvTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

// The switch as a later argument does nothing: the program starts, and so
// meets the version check of the settings it did not wipe.
TEST_P(NewerInstalled, StopsWithFatalBoxAndExitCodeZero) {
  kvFreshHome();
  kvWriteFile(kvSettingsFile(), "[settings]\ninstall_version=1.3.7\n");
  kvRealBoxes();
  kvMessage::beforeModal = answerAndReport;
  EXPECT_EXIT(std::exit(runMain(GetParam())), ::testing::ExitedWithCode(0),
              "BOX\\[Fatal Error Occured\\|A newer version is already installed!\\]");
  EXPECT_NE(kvReadFile(kvSettingsFile()).find("install_version"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Arguments, NewerInstalled,
                         ::testing::Values(std::vector<std::string>{"kavrel"},
                                           std::vector<std::string>{"kavrel", "-x", "--definitelyDeleteRegistry"}));

// Run under a limit on a file's size (`ulimit -f`) that the settings write
// at quit crosses, the program lives to tell in its box that the settings
// were not saved, and exits as a quit does; the lab's file keeps its text
// (the port map) under each of its names.
class QuitUnderASizeLimit : public kvTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitUnderASizeLimit, TellsAndLeavesTheFileAsItWas) {
  const bool twoNames = GetParam();
  const std::string home = kvFreshHome();
  const std::string other = home + "/kavrel-settings.ini";
  // Longer than what the program tells on its error output, which the
  // limit takes too.
  std::string text = "[settings]\nlanguage=English\n\n[serialports]\nCOM1=/dev/ttyUSB0\n";
  while (text.size() < 4000) text += "# the plate reader in room 4 hangs on the USB adapter\n";
  unlink(other.c_str());
  kvWriteFile(kvSettingsFile(), text);
  if (twoNames) {
    ASSERT_EQ(link(kvSettingsFile().c_str(), other.c_str()), 0);
  }
  PACKAGES_PATH = FXString((kvSourceDir() + "/core-packages").c_str()) + PATHSEPSTRING;
  DATABASES_PATH = FXString((home + "/data-databases").c_str()) + PATHSEPSTRING;
  kvRealBoxes();
  kvMessage::beforeModal = answerAndReport;
  // Signed in, the reader's port changed, and quit.
  kvHooks.inputTechnician = [] {
    oApplicationManager->reg().writeStringEntry("readercomm", "port", "COM2");
    quitProgram();
  };
  auto run = [&] {
    // The signal as a shell leaves it to the program.
    signal(SIGXFSZ, SIG_DFL);
    const struct rlimit limit = {text.size() + 8, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::exit(runMain({"kavrel"}));
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "BOX\\[Error\\|This session's settings .*could not be saved");
  EXPECT_EQ(kvReadFile(kvSettingsFile()), text);
  struct stat one, two;
  if (twoNames) {
    ASSERT_EQ(stat(kvSettingsFile().c_str(), &one), 0);
    ASSERT_EQ(stat(other.c_str(), &two), 0);
    EXPECT_EQ(one.st_ino, two.st_ino);
  }
  kvMessage::beforeModal = nullptr;
  kvHooks.inputTechnician = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Names, QuitUnderASizeLimit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "TwoNames" : "OneName"; });
