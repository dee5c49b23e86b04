#include <gtest/gtest.h>

#include <cstdio>

#include "core.h"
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
