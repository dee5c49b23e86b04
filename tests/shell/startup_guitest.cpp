/*
 * Runs the whole program through kavrelMain inside a gtest death-test child and scripts a first
 * start. A wrapped main-window hook prints and grabs the splash, queues an automatic sign-in
 * answer that types a name, and leaves a cStartupShooter timer behind. The shooter polls until the
 * event loop runs and that name is signed in, then grabs the main window and quits with Yes ready.
 * Each stage prints a tagged line to stderr. The parent matches those lines in order, then reads
 * the picture and the settings the child left on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cSplashWindow.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"
#include <fxkeys.h>

// Once the program runs with a technician signed in: pictures for people to
// look at, then the quit menu command.
class cStartupShooter : public FXObject {
  FXDECLARE(cStartupShooter)
public:
  enum { ID_TICK = 1 };
  explicit cStartupShooter(std::string folder) : folder(std::move(folder)) {
    oApplicationManager->addTimeout(this, ID_TICK, 100);
  }
  long onTick(FXObject*, FXSelector, void*) {
    // Before the loop runs or the sign-in has finished, nothing is shot: the timer is set again,
    // so this checks every 100 ms.
    if (!APP_ITERATE || oWinMain->getTechnician() != "Alice") {
      oApplicationManager->addTimeout(this, ID_TICK, 100);
      return 1;
    }
    kvWaitFor([] { return false; }, 500);
    std::fprintf(stderr, "MAIN[%s|%d]\n", oWinMain->getTitle().text(), oWinMain->shown() ? 1 : 0);
    kvScreenGrab(oWinMain, folder + "/startup-main-window.png");
    // Queued before the command, so the quit question it raises is answered Yes and the program
    // can end with code 0.
    kvMessage::answers = {MBOX_CLICKED_YES};
    kvCommand(oWinMain, cWinMain::ID_QUITPROGRAM);
    return 1;
  }

private:
  cStartupShooter() {}
  std::string folder;
};

FXDEFMAP(cStartupShooter) cStartupShooterMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, cStartupShooter::ID_TICK, cStartupShooter::onTick),
};
FXIMPLEMENT(cStartupShooter, FXObject, cStartupShooterMap, ARRAYNUMBER(cStartupShooterMap))

static std::string pictureFolder() {
  const std::string probe = kvPicturePath("startup/.");
  // Drops the trailing "/." from the probed path, e.g. "shots/startup/." becomes "shots/startup".
  return probe.substr(0, probe.size() - 2);
}

// The program as main() starts it, with a user answering its windows.
static void startProgram(const std::string& folder) {
  kvConnectWindows();
  auto build = kvHooks.buildMainWindow;
  // The earlier hook is captured and called first, so the real window exists before the splash is
  // checked.
  kvHooks.buildMainWindow = [build, folder] {
    build();
    cSplashWindow* splash = oWinMain->getSplash();
    std::fprintf(stderr, "SPLASH[%d]\n", splash && splash->shown() ? 1 : 0);
    kvWaitFor([] { return false; }, 300);
    kvScreenGrab(oApplicationManager->getRootWindow(), folder + "/startup-splash.png");
    kvAutoAnswer* answer = new kvAutoAnswer(oApplicationManager);
    answer->push(FXDialogBox::ID_ACCEPT, [folder](FXTopWindow* dialog) {
      std::fprintf(stderr, "SIGNIN[%s|splash gone %d]\n", dialog->getTitle().text(),
                   oWinMain->splashHidden() ? 1 : 0);
      kvScreenGrab(oApplicationManager->getRootWindow(), folder + "/startup-sign-in.png");
      // Typed and confirmed with Enter, so the name joins the list.
      FXComboBox* combo = kvFindChild<FXComboBox>(dialog);
      combo->setText("Alice");
      kvKey(kvFindChild<FXTextField>(combo), KEY_Return);
    });
    new cStartupShooter(folder);
  };
  // Static, so argv stays valid for the whole run; std::exit hands the program's result to the
  // death test.
  static char name[] = "kavrel";
  static char* argv[] = {name, nullptr};
  std::exit(kavrelMain(1, argv));
}

class StartUp : public kvWindowTest {};

// What a new user sees: the splash over the main window, the sign-in once the
// splash has gone, then the main window; quitting writes the settings.
TEST_F(StartUp, SplashThenSignInThenMainWindow) {
  kvFreshHome();
  kvWriteFile(kvSettingsFile(), "[settings]\nlanguage=English\n");
  PACKAGES_PATH = FXString((kvSourceDir() + "/core-packages").c_str()) + PATHSEPSTRING;
  kvDatabasesFolder databases;
  const std::string folder = pictureFolder();
  const std::string shot = folder + "/startup-main-window.png";
  // Removed first, so the size check after the child exits passes only for a picture this run
  // wrote.
  std::remove(shot.c_str());

  EXPECT_EXIT(startProgram(folder),
      ::testing::ExitedWithCode(0),
      "SPLASH\\[1\\](.|\n)*SIGNIN\\[Technician\\|splash gone 1\\](.|\n)*MAIN\\[Kavrel Software\\|1\\]");

  EXPECT_GT(kvReadFile(shot).size(), 1000u);
  FXSettings s;
  s.parseFile(kvSettingsFile().c_str(), true);
  EXPECT_EQ(FXString(s.readStringEntry("recents", "technicians", "")), "Alice\t");
  // 0 is Alice's position in the one-name list.
  EXPECT_EQ(s.readIntEntry("settings", "tech", -5), 0);
  EXPECT_EQ(s.readIntEntry("settings", "winMainMax", 0), 1);
  EXPECT_EQ(FXString(s.readStringEntry("settings", "language", "")), "English");
}
