#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

// Makes a fresh working directory with its own "core-packages" the current one,
// as if the program had been started there. Left in place: each test is its
// own process under ctest. Run all in one process, the settings a former test
// stored (its language) and its box answerer are forgotten.
struct WorkingDir {
  WorkingDir() {
    kvFreshHome();
    if (oApplicationManager) oApplicationManager->reg().clear();
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    PACKAGES_PATH = FXString(dir.file("core-packages").c_str()) + PATHSEPSTRING;
    DATABASES_PATH = FXString(dir.file("data-databases").c_str()) + PATHSEPSTRING;
  }
  // A start-up test's answerer would take the next test's box.
  ~WorkingDir() { kvMessage::beforeModal = nullptr; }
  void package(const std::string& folder, bool complete = true) {
    std::string base = dir.file("core-packages/" + folder);
    kvWriteFile(base + "/strings.lang", "fix_name=" + folder.substr(1) + "\n");
    if (complete) kvWriteFile(base + "/help.lang", "[INDEX]\n");
  }
  std::string settings() const { return kvReadFile(kvSettingsFile()); }
  kvTempDir dir;
};

int runMain(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return kavrelMain(static_cast<int>(args.size()), argv.data());
}

// Answers the first real box with OK and reports its title and text on stderr.
void answerAndReport(FXApp* app) {
  static kvAutoAnswer* answer = nullptr;
  if (answer) return;
  answer = new kvAutoAnswer(app);
  answer->push(FXMessageBox::ID_CLICKED_OK, [](FXTopWindow* box) {
    std::fprintf(stderr, "BOX[%s|%s]\n", box->getTitle().text(), kvWindowText(box).c_str());
  });
}

FXList* findList(FXWindow* w) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (c->isMemberOf(FXMETACLASS(FXList))) return static_cast<FXList*>(c);
    if (FXList* l = findList(c)) return l;
  }
  return nullptr;
}

}  // namespace

// The toolkit's choice box itself, answered on the screen.
class LanguageChoiceBox : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvRealBoxes();
  }
};

TEST_F(LanguageChoiceBox, ListsCompletePackagesInByteOrderAndStoresThePick) {
  WorkingDir wd;
  for (const char* f : {"lSpanish", "lEnglish", "lfrancais", "LUpper"}) wd.package(f);
  wd.package("lAlpha", false);
  FXApp* app = kvTestApp(true);

  std::vector<std::string> items;
  kvAutoAnswer answer(app);
  answer.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* box) {
    FXList* list = findList(box);
    ASSERT_TRUE(list);
    for (FXint i = 0; i < list->getNumItems(); i++) items.push_back(list->getItemText(i).text());
    list->setCurrentItem(2);
  });

  cLanguage lang;
  EXPECT_TRUE(lang.loadDesignated(true));
  ASSERT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(answer.titles[0], "Languages");
  EXPECT_NE(answer.texts[0].find("Please choose a language.\nClick \"Cancel\" for english default."), std::string::npos);
  EXPECT_EQ(items, (std::vector<std::string>{"lEnglish", "lSpanish", "lfrancais"}));
  EXPECT_EQ(std::string(lang.getLanguage().text()), "francais");
  EXPECT_NE(wd.settings().find("language=francais"), std::string::npos);
}

TEST_F(LanguageChoiceBox, CancelTwiceAtStartStoresEnglish) {
  WorkingDir wd;
  wd.package("lEnglish");
  wd.package("lSpanish");
  FXApp* app = kvTestApp(true);
  kvAutoAnswer answer(app);
  answer.push(FXDialogBox::ID_CANCEL);
  answer.push(FXDialogBox::ID_CANCEL);

  cLanguage lang;
  lang.loadDesignated(false);
  EXPECT_EQ(answer.titles, (std::vector<std::string>{"Languages", "Languages"}));
  EXPECT_NE(wd.settings().find("language=English"), std::string::npos);
  EXPECT_EQ(std::string(lang.getText("fix_name").text()), "English");
}

class LanguageStartup : public kvWindowTest {};

TEST_F(LanguageStartup, NoPackageEndsWithTheFatalBox) {
  WorkingDir wd;
  kvRealBoxes();
  kvMessage::beforeModal = answerAndReport;
  EXPECT_EXIT(std::exit(runMain({"kavrel"}) + 3), ::testing::ExitedWithCode(0),
              "BOX\\[Fatal Error Occured\\|Specified language not found: \\]");
}

TEST_F(LanguageStartup, StartsWithTheEnglishPackage) {
  WorkingDir wd;
  FXDir::create(wd.dir.file("core-packages").c_str());
  ASSERT_EQ(symlink((kvSourceDir() + "/core-packages/lEnglish").c_str(), wd.dir.file("core-packages/lEnglish").c_str()),
            0);
  // The sign-in is the last step before the event loop: report and leave there.
  // Started where there was none, the program has made its databases folder.
  kvHooks.inputTechnician = [] {
    std::fprintf(stderr, "LANG[%s|%s] DATABASES[%d]\n", oLanguage->getLanguage().text(),
                 oLanguage->getText("str_error").text(), FXStat::isDirectory(DATABASES_PATH) ? 1 : 0);
    quitProgram();
  };
  ASSERT_FALSE(FXStat::exists(DATABASES_PATH));
  EXPECT_EXIT(std::exit(runMain({"kavrel"}) + 3), ::testing::ExitedWithCode(0),
              "LANG\\[English\\|Error\\] DATABASES\\[1\\]");
  EXPECT_NE(wd.settings().find("language=English"), std::string::npos);
}
