#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cComboBox.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIChild.h"
#include "cSplashWindow.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvSettings.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"
#include "kvTicker.h"
#include "kvXInput.h"

// How far a test has set back the time the toolkit's timers read, in
// nanoseconds. This program's own FXThread::time stands in for the
// library's, which its timers call through the symbol table: the system
// clock itself is never touched. 0 reads the system clock as the library does.
static std::atomic<long long> foxClockBack{0};
FXlong FX::FXThread::time() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<FXlong>(now.tv_sec) * 1000000000LL + now.tv_nsec - foxClockBack.load();
}

namespace FX {
FXAPI FXHotKey parseHotKey(const FXString& string);
inline void PrintTo(const FXString& s, std::ostream* os) { *os << '"' << s.text() << '"'; }
}  // namespace FX

namespace {

// Menu and button texts lose the "&" that marks their hot key.
FXString plain(FXString text) { return text.substitute("&", ""); }

class cTestChild : public cMDIChild {
public:
  cTestChild(const FXString& title)
      : cMDIChild(oWinMain->getMdiClient(), title, nullptr, oWinMain->getMdiMenu(), 0, 0, 0, 200, 120) {}
  bool canClose() override { return allow; }
  bool allow = true;
};

// A main window as start-up builds it, with its splash already gone.
cWinMain* makeMain() {
  kvTestApp();
  return kvOpenMainWindow();
}

FXSettings savedSettings() {
  FXSettings s;
  s.parseFile(kvSettingsFile().c_str(), true);
  return s;
}

bool isOpen(cWinMain* win, FXWindow* window) {
  for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
    if (w == window) return true;
  return false;
}

std::vector<FXString> itemTexts(FXTreeItem* item) {
  std::vector<FXString> texts;
  for (; item; item = item->getNext()) texts.push_back(item->getText());
  return texts;
}

FXTreeItem* findItem(FXTreeItem* item, const FXString& text) {
  for (; item; item = item->getNext()) {
    if (item->getText() == text) return item;
    if (FXTreeItem* inner = findItem(item->getFirst(), text)) return inner;
  }
  return nullptr;
}

// A language package made of the given help file, loaded as oLanguage.
void loadHelpFixture(kvTempDir& dir, const std::string& help) {
  kvWriteFile(dir.file("lTest/strings.lang"), "str_nodb=No database\n");
  kvWriteFile(dir.file("lTest/help.lang"), help);
  PACKAGES_PATH = FXString(dir.path().c_str()) + PATHSEPSTRING;
  kvTestApp();
  oLanguage = new cLanguage;
  oLanguage->loadDesignated(FXString("Test"));
}

}  // namespace

// ------------------------------------------------------------------ help tree

class MainWindowHelp : public kvWindowTest {};

TEST_F(MainWindowHelp, TreeIsBuiltFromTheHelpFile) {
  kvTempDir dir;
  loadHelpFixture(dir,
                  "[INDEX]\n"
                  "e1_=Basics\n"
                  "e1_1_=First start\n"
                  "e1_2_=Windows\n"
                  "e1_2_1_=Document windows\n"
                  "e2_=Databases\n"
                  "e2_1_=Creating\n"
                  "e4_=Never read\n"
                  "[TEXT]\n"
                  "t1_=Line one\\nLine two\n"
                  "t1_1_=*\n"
                  "t2_=Second page\n");
  cWinMain* win = makeMain();
  FXTreeList* tree = win->getHelpTree();

  EXPECT_EQ(itemTexts(tree->getFirstItem()), (std::vector<FXString>{"1 Basics", "2 Databases"}));
  FXTreeItem* basics = tree->getFirstItem();
  EXPECT_EQ(itemTexts(basics->getFirst()), (std::vector<FXString>{"1.1 First start", "1.2 Windows"}));
  EXPECT_EQ(itemTexts(basics->getFirst()->getNext()->getFirst()), (std::vector<FXString>{"1.2.1 Document windows"}));
  // Created: the second page is expanded, the first current and shown.
  EXPECT_TRUE(tree->isItemExpanded(basics->getNext()));
  EXPECT_EQ(tree->getCurrentItem(), basics);
  EXPECT_EQ(win->getHelpText()->getText(), "Line one\nLine two");

  auto click = [&](const char* text) {
    FXTreeItem* item = findItem(tree->getFirstItem(), text);
    ASSERT_NE(item, nullptr) << text;
    tree->setCurrentItem(item);
    kvCommand(win, cWinMain::ID_HELPTREE);
  };
  click("2 Databases");
  EXPECT_EQ(win->getHelpText()->getText(), "Second page");
  // Pages without text ("*" or missing) leave the page in view.
  click("1.1 First start");
  EXPECT_EQ(win->getHelpText()->getText(), "Second page");
  click("1.2.1 Document windows");
  EXPECT_EQ(win->getHelpText()->getText(), "Second page");
  click("1 Basics");
  click("1 Basics");
  EXPECT_EQ(win->getHelpText()->getText(), "Line one\nLine two");
}

// A page title wider than the tool panel must not push the help text (and its
// scroll bar) out of sight; the title is clipped in the tree instead.
TEST_F(MainWindowHelp, LongTitleKeepsThePageTextInsideThePanel) {
  kvTempDir dir;
  loadHelpFixture(dir,
                  "[INDEX]\n"
                  "e1_=A page whose title is very much wider than the tool panel ever is\n"
                  "e1_1_=A child page whose title is just as much wider than the panel\n"
                  "[TEXT]\n"
                  "t1_=Some words to read in the help panel of the main window\n"
                  "t1_1_=More words\n");
  cWinMain* win = makeMain();
  kvCommand(win, cWinMain::ID_MHELP_CONTENTS);
  kvPump();
  FXText* text = win->getHelpText();
  FXVerticalFrame* panel = win->getToolPanel();
  FXint right, y;
  text->translateCoordinatesTo(right, y, panel, text->getWidth(), 0);
  EXPECT_LE(right, panel->getWidth());
  EXPECT_GT(text->getWidth(), 0);
  // Choosing the long page clips its title; the tree does not slide sideways.
  FXTreeList* tree = win->getHelpTree();
  FXTreeItem* child = tree->getFirstItem()->getFirst();
  ASSERT_NE(child, nullptr);
  tree->setCurrentItem(child);
  tree->makeItemVisible(child);
  kvCommand(win, cWinMain::ID_HELPTREE);
  EXPECT_EQ(tree->getXPosition(), 0);
}

// The English help: in the main window of the smallest screen every page
// title shows whole in the tree, every branch unfolded (scroll bar and all).
TEST_F(MainWindowHelp, EnglishTitlesFitThePanel) {
  kvLoadEnglish();
  kvTestApp();
  kvFixMainWindowToScreen(1024, 768);
  cWinMain* win = kvOpenMainWindow();
  kvCommand(win, cWinMain::ID_MHELP_CONTENTS);
  FXTreeList* tree = win->getHelpTree();
  int pages = 0;
  for (FXTreeItem* item = tree->getFirstItem(); item; item = item->getNext(), pages++) {
    tree->expandTree(item);
    pages += item->getNumChildren();
  }
  ASSERT_GE(pages, 30);
  kvPump();
  EXPECT_EQ(kvLookFaults(win->getToolPanel()), std::vector<std::string>());
  // The page of the longest title in view, for the picture.
  FXTreeItem* page = tree->getFirstItem()->getNext()->getNext()->getNext()->getNext()->getFirst()->getNext();
  tree->setCurrentItem(page);
  tree->selectItem(page);
  tree->makeItemVisible(page);
  kvCommand(win, cWinMain::ID_HELPTREE);
  kvPump();
  EXPECT_TRUE(kvScreenGrab(win, "help-panel-1024.png"));
}

TEST_F(MainWindowHelp, WithoutFirstPageThePanelStaysEmpty) {
  kvTempDir dir;
  loadHelpFixture(dir, "[INDEX]\ne2_=Orphan\n[TEXT]\nt2_=Text\n");
  cWinMain* win = makeMain();
  EXPECT_EQ(win->getHelpTree()->getNumItems(), 0);
  EXPECT_FALSE(win->getHelpTree()->getParent()->shown());
  // The rest of the window works.
  kvCommand(win, cWinMain::ID_MHELP_QA);
  EXPECT_EQ(win->getShutter()->getCurrent(), 0);
}

// ------------------------------------------------------------------ menus

struct MenuRow {
  const char* title;
  std::vector<FXSelector> ids;
  bool toClient;  // the Windows menu talks to the document area
};

class MainWindowMenus : public kvWindowTest {};

TEST_F(MainWindowMenus, EveryEntryReachesItsHandler) {
  kvLoadEnglish();
  cWinMain* win = makeMain();
  const FXSelector mdi1 = FXMDIClient::ID_MDI_1;
  const std::vector<MenuRow> expected = {
      {"str_mfile", {69, 67, 68, 70, 71, 72, 61}, false},
      {"str_mdatabase", {73, 75, 76, 77}, false},
      {"str_minput", {83, 81, 82, 78, 79, 80, 84}, false},
      {"str_mreport", {87, 90, 89, 88, 93, 94, 91, 92}, false},
      {"str_msettings", {96, 98, 100, 101}, false},
      {"str_mwindows",
       {40, 41, 42, 46, mdi1, mdi1 + 1, mdi1 + 2, mdi1 + 3, mdi1 + 4, mdi1 + 5, mdi1 + 6, mdi1 + 7, mdi1 + 8, mdi1 + 9,
        65420},
       true},
      {"str_mhelp", {102, 104, 103}, false},
  };
  std::vector<FXMenuTitle*> titles;
  for (FXWindow* w = win->getMenuBar()->getFirst(); w; w = w->getNext())
    if (FXMenuTitle* t = dynamic_cast<FXMenuTitle*>(w)) titles.push_back(t);
  ASSERT_EQ(titles.size(), expected.size());
  for (size_t m = 0; m < expected.size(); m++) {
    EXPECT_EQ(titles[m]->getText(), plain(oLanguage->getText(expected[m].title)));
    std::vector<FXSelector> ids;
    for (FXWindow* w = titles[m]->getMenu()->getFirst(); w; w = w->getNext()) {
      FXMenuCommand* entry = dynamic_cast<FXMenuCommand*>(w);
      if (!entry) continue;
      ids.push_back(entry->getSelector());
      FXObject* target = expected[m].toClient ? static_cast<FXObject*>(win->getMdiClient()) : win;
      EXPECT_EQ(entry->getTarget(), target) << expected[m].title << " " << entry->getSelector();
      if (!expected[m].toClient) {
        EXPECT_NE(win->getMetaClass()->search(FXSEL(SEL_COMMAND, entry->getSelector())), nullptr)
            << entry->getSelector();
      }
    }
    EXPECT_EQ(ids, expected[m].ids) << expected[m].title;
  }
  // The help menu sits at the right end of the bar.
  EXPECT_GT(titles.back()->getX(), titles[titles.size() - 2]->getX() + titles[titles.size() - 2]->getWidth());
  EXPECT_GT(titles.back()->getX() + titles.back()->getWidth(), win->getMenuBar()->getWidth() - 10);
}

// Two entries of one menu marked with the same letter: the keyboard reaches
// only the first of them.
TEST_F(MainWindowMenus, HotKeysDifferWithinEachMenu) {
  kvLoadEnglish();
  const std::vector<std::vector<const char*>> menus = {
      {"str_mfile", "str_mdatabase", "str_minput", "str_mreport", "str_msettings", "str_mwindows", "str_mhelp"},
      {"str_mfile_1", "str_mfile_0", "str_mfile_7", "str_mfile_2", "str_mfile_3", "str_mfile_4", "str_mfile_6"},
      {"str_mdatabase_0", "str_mdatabase_1", "str_mdatabase_3", "str_mdatabase_4"},
      {"str_minput_5", "str_minput_3", "str_minput_4", "str_minput_0", "str_minput_1", "str_minput_2", "str_minput_8"},
      {"str_mreport_0", "str_mreport_2", "str_mreport_6", "str_mreport_1", "str_mreport_7", "str_mreport_8",
       "str_mreport_3", "str_mreport_4"},
      {"str_msettings_0", "str_msettings_2", "str_msettings_5", "str_msettings_4"},
      {"str_mwindows_0", "str_mwindows_1", "str_mwindows_2", "str_mwindows_3", "str_mwindows_4"},
      {"str_mhelp_0", "str_mhelp_2", "str_mhelp_1"},
  };
  for (const auto& menu : menus) {
    std::map<FXHotKey, const char*> seen;
    for (const char* key : menu) {
      FXHotKey hot = FX::parseHotKey(oLanguage->getText(key));
      if (!hot) continue;
      auto taken = seen.emplace(hot, key);
      EXPECT_TRUE(taken.second) << key << " repeats the hot key of " << taken.first->second;
    }
  }
}

TEST_F(MainWindowMenus, QuickButtonsCarryTheMenuTextWithoutHotKeyMarks) {
  kvLoadEnglish();
  cWinMain* win = makeMain();
  FXShutterItem* quick = dynamic_cast<FXShutterItem*>(win->getShutter()->getFirst());
  ASSERT_NE(quick, nullptr);
  std::vector<FXSelector> ids;
  for (FXWindow* w = quick->getContent()->getFirst(); w; w = w->getNext()) {
    FXButton* b = dynamic_cast<FXButton*>(w);
    if (!b) continue;
    ids.push_back(b->getSelector());
    EXPECT_EQ(b->getText().find('&'), -1) << b->getText().text();
    EXPECT_FALSE(b->getText().empty());
  }
  EXPECT_EQ(ids, (std::vector<FXSelector>{67, 68, 69, 70, 71, 75, 81, 83, 61}));
  FXString file = oLanguage->getText("str_mfile_0");
  file.substitute("&", "");
  EXPECT_EQ(dynamic_cast<FXButton*>(quick->getContent()->getFirst())->getText(), file);
  kvWaitFor([&] { return win->isMaximized(); });
  kvCommand(win, cWinMain::ID_MHELP_QA);
  kvWaitFor([] { return false; }, 1000);
  EXPECT_TRUE(kvScreenGrab(win->getToolPanel(), "quick-panel.png"));
}

// ------------------------------------------------------------------ settings

struct Placement {
  const char* name;
  bool maximise;
};

class MainWindowSettings : public kvWindowTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(MainWindowSettings, RoundTrip) {
  kvTestApp();
  kvWriteFile(kvSettingsFile(),
              "[settings]\nwinMainX=40\nwinMainY=30\nwinMainW=700\nwinMainH=500\n"
              "showInstrumentToolkit=0\ninstrumentToolkitW=180\ninstrumentToolkitIndex=0\n");
  oApplicationManager->reg().read();
  kvSettings::remember();
  cWinMain* win = makeMain();
  EXPECT_EQ(win->getWidth(), 700);
  EXPECT_EQ(win->getHeight(), 500);
  EXPECT_FALSE(win->getToolPanel()->shown());
  EXPECT_EQ(win->getShutter()->getCurrent(), 0);

  kvCommand(win, cWinMain::ID_TOOLTOGGLE);
  EXPECT_TRUE(win->getToolPanel()->shown());
  if (GetParam().maximise) {
    win->maximize();
    ASSERT_TRUE(kvWaitFor([&] { return win->isMaximized(); }));
  } else {
    win->resize(800, 600);
    kvPump();
  }
  win->saveSettings();

  FXSettings s = savedSettings();
  EXPECT_EQ(s.readIntEntry("settings", "winMainMax", -1), GetParam().maximise ? 1 : 0);
  EXPECT_EQ(s.readIntEntry("settings", "winMainMin", -1), 0);
  EXPECT_EQ(s.readIntEntry("settings", "winMainW", -1), GetParam().maximise ? 700 : 800);
  EXPECT_EQ(s.readIntEntry("settings", "winMainH", -1), GetParam().maximise ? 500 : 600);
  EXPECT_EQ(s.readIntEntry("settings", "showInstrumentToolkit", -1), 1);
  EXPECT_EQ(s.readIntEntry("settings", "instrumentToolkitW", -1), 180);
  EXPECT_EQ(s.readIntEntry("settings", "instrumentToolkitIndex", -1), 0);
  delete win;

  // The next start shows what was saved.
  cWinMain* again = makeMain();
  if (GetParam().maximise) {
    EXPECT_TRUE(kvWaitFor([&] { return again->isMaximized(); }));
  } else {
    EXPECT_EQ(again->getWidth(), 800);
    EXPECT_EQ(again->getHeight(), 600);
  }
  EXPECT_TRUE(again->getToolPanel()->shown());
}

INSTANTIATE_TEST_SUITE_P(Placements, MainWindowSettings,
                         ::testing::Values(Placement{"normal", false}, Placement{"maximised", true}),
                         [](const ::testing::TestParamInfo<Placement>& p) { return std::string(p.param.name); });

class MainWindowSettingsBounds : public kvWindowTest {};

// Stored sizes that would hide the program are bounded as they are read, and
// what is used is what the quit writes back.
TEST_F(MainWindowSettingsBounds, SizesAreBoundedByTheScreen) {
  kvTestApp();
  const FXint screenW = oApplicationManager->getRootWindow()->getWidth();
  const FXint screenH = oApplicationManager->getRootWindow()->getHeight();
  const struct {
    const char* stored;
    bool tooLarge;  // else the defaults: 630 x 450, a panel of 250
  } rows[] = {{"5000", true}, {"0", false}, {"-40", false}, {"wide", false}, {"99999999999", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    const std::string v = row.stored;
    kvWriteFile(kvSettingsFile(), "[settings]\nwinMainX=0\nwinMainY=0\nwinMainW=" + v + "\nwinMainH=" + v +
                                      "\ninstrumentToolkitW=" + v + "\n");
    oApplicationManager->reg().read();
    kvSettings::remember();
    cWinMain* win = makeMain();
    if (row.tooLarge) {
      EXPECT_LE(win->getWidth(), screenW);
      EXPECT_LE(win->getHeight(), screenH);
      EXPECT_GE(win->getWidth(), 630);
      // The document area keeps room beside the panel.
      EXPECT_LT(win->getToolPanel()->getWidth(), win->getWidth());
    } else {
      EXPECT_EQ(win->getWidth(), 630);
      EXPECT_EQ(win->getHeight(), 450);
      EXPECT_EQ(win->getToolPanel()->getWidth(), 250);
    }
    const FXint usedW = win->getWidth(), usedH = win->getHeight(), usedPanel = win->getToolPanel()->getWidth();
    win->saveSettings();
    FXSettings s = savedSettings();
    EXPECT_EQ(s.readIntEntry("settings", "winMainW", -1), usedW);
    EXPECT_EQ(s.readIntEntry("settings", "winMainH", -1), usedH);
    EXPECT_EQ(s.readIntEntry("settings", "instrumentToolkitW", -1), usedPanel);
    delete win;
  }
}

class MainWindowFirstRun : public kvWindowTest {};

TEST_F(MainWindowFirstRun, ShowsMaximisedAndRecordsIt) {
  kvTestApp();
  cWinMain* win = makeMain();
  EXPECT_TRUE(kvWaitFor([&] { return win->isMaximized(); }));
  FXRegistry& reg = oApplicationManager->reg();
  EXPECT_EQ(reg.readIntEntry("settings", "winMainMax", 0), 1);
  EXPECT_EQ(reg.readIntEntry("settings", "winMainMin", 1), 0);
  EXPECT_EQ(reg.readIntEntry("settings", "winMainW", 0), 630);
  EXPECT_EQ(reg.readIntEntry("settings", "winMainH", 0), 450);
  EXPECT_TRUE(reg.existingEntry("settings", "winMainX"));
}

// The window system maximises the window some time after it is asked to; the
// splash must still come up in the middle of the maximised window.
TEST_F(MainWindowFirstRun, SplashStandsInTheMiddleOfTheWindow) {
  kvTestApp();
  cWinMain* win = new cWinMain(oApplicationManager, APP_NAME);
  oWinMain = win;
  kvMessage::defaultOwner = win;
  win->create();
  ASSERT_NE(win->getSplash(), nullptr);
  // Up until the window manager's size has come, however long that takes.
  oApplicationManager->removeTimeout(win->getSplash(), FXWindow::ID_DELETE);
  // The maximised state is known before the new size arrives, and a busy
  // window manager may give the window its new size before it moves it:
  // until it spans the screen (less a title bar and task bar).
  FXWindow* root = win->getRoot();
  ASSERT_TRUE(kvWaitFor([&] {
    FXint x, y;
    win->translateCoordinatesTo(x, y, root, 0, 0);
    return win->isMaximized() && x <= 10 && y <= 60 && win->getWidth() >= root->getWidth() - 20 &&
           win->getHeight() >= root->getHeight() * 3 / 4;
  })) << "the window was never maximised";
  kvPump();
  cSplashWindow* splash = win->getSplash();
  ASSERT_NE(splash, nullptr);
  FXint wx, wy, sx, sy;
  win->translateCoordinatesTo(wx, wy, win->getRoot(), win->getWidth() / 2, win->getHeight() / 2);
  splash->translateCoordinatesTo(sx, sy, splash->getRoot(), splash->getWidth() / 2, splash->getHeight() / 2);
  // Within a task bar's height.
  EXPECT_NEAR(sx, wx, 40);
  EXPECT_NEAR(sy, wy, 40);
}

class MainWindowSize : public kvWindowTest {};

TEST_F(MainWindowSize, GrowsBackToTheMinimum) {
  kvTestApp();
  kvFixMainWindowSize(700, 500);
  cWinMain* win = makeMain();
  win->resize(500, 600);
  kvPump();
  EXPECT_EQ(win->getWidth(), 630);
  EXPECT_EQ(win->getHeight(), 600);
}

// ------------------------------------------------------------------ sign-in

class SignIn : public kvWindowTest {
protected:
  void seed(const std::string& text) {
    kvWriteFile(kvSettingsFile(), text);
    oApplicationManager->reg().read();
    kvSettings::remember();
  }
  // Answers the sign-in dialog: optionally types a name, then the button.
  void answer(kvAutoAnswer& auto_, FXSelector button, const char* typed = nullptr,
              std::vector<std::string>* offered = nullptr, std::string* shown = nullptr) {
    auto_.push(button, [=](FXTopWindow* dialog) {
      FXComboBox* combo = kvFindChild<FXComboBox>(dialog);
      if (offered)
        for (FXint i = 0; i < combo->getNumItems(); i++) offered->push_back(combo->getItemText(i).text());
      if (shown) *shown = combo->getText().text();
      if (typed) combo->setText(typed);
    });
  }
};

TEST_F(SignIn, StoresTheIndexInTheListAsWritten) {
  seed("[recents]\ntechnicians=\"anna\\tanna\\tBob\\t\"\n");
  cWinMain* win = makeMain();
  kvAutoAnswer auto_(oApplicationManager);
  std::vector<std::string> offered;
  answer(auto_, FXDialogBox::ID_ACCEPT, "Bob", &offered);
  win->inputTechnician();
  EXPECT_EQ(offered, (std::vector<std::string>{"anna", "anna", "Bob"}));
  EXPECT_EQ(win->getTechnician(), "Bob");
  EXPECT_EQ(win->getTechnicianLabel()->getText(), "Bob");
  FXSettings s = savedSettings();
  EXPECT_EQ(FXString(s.readStringEntry("recents", "technicians", "")), "anna\tBob\t");
  EXPECT_EQ(s.readIntEntry("settings", "tech", -5), 1);
  delete win;

  // The next first sign-in offers the same name again.
  cWinMain* again = makeMain();
  kvAutoAnswer next(oApplicationManager);
  std::string shown;
  answer(next, FXDialogBox::ID_ACCEPT, nullptr, nullptr, &shown);
  again->inputTechnician();
  EXPECT_EQ(shown, "Bob");
}

TEST_F(SignIn, SortsIgnoringCaseAndDropsRepeats) {
  seed("[recents]\ntechnicians=\"Bob\\tanna\\tBob\\t\"\n");
  cWinMain* win = makeMain();
  kvAutoAnswer auto_(oApplicationManager);
  std::vector<std::string> offered;
  answer(auto_, FXDialogBox::ID_ACCEPT, "anna", &offered);
  win->inputTechnician();
  EXPECT_EQ(offered, (std::vector<std::string>{"anna", "Bob", "Bob"}));
  EXPECT_EQ(FXString(savedSettings().readStringEntry("recents", "technicians", "")), "anna\tBob\t");
  EXPECT_EQ(savedSettings().readIntEntry("settings", "tech", -5), 0);
}

TEST_F(SignIn, TypedNameSignsInWithoutJoiningTheList) {
  seed("[recents]\ntechnicians=\"anna\\tBob\\t\"\n[settings]\ntech=1\n");
  cWinMain* win = makeMain();
  kvAutoAnswer auto_(oApplicationManager);
  std::string shown;
  answer(auto_, FXDialogBox::ID_ACCEPT, "Carol", nullptr, &shown);
  win->inputTechnician();
  EXPECT_EQ(shown, "Bob");
  EXPECT_EQ(win->getTechnician(), "Carol");
  EXPECT_EQ(savedSettings().readIntEntry("settings", "tech", -5), -1);
  EXPECT_EQ(FXString(savedSettings().readStringEntry("recents", "technicians", "")), "anna\tBob\t");
}

TEST_F(SignIn, EmptyNameIsRefusedAndAskedAgain) {
  cWinMain* win = makeMain();
  kvAutoAnswer auto_(oApplicationManager);
  answer(auto_, FXDialogBox::ID_ACCEPT, "");
  answer(auto_, FXDialogBox::ID_ACCEPT, "---");
  answer(auto_, FXDialogBox::ID_ACCEPT, "Dave");
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  win->inputTechnician();
  EXPECT_EQ(win->getTechnician(), "Dave");
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
  EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText("str_dlg_tech_incomplete"));
  EXPECT_EQ(kvMessage::shown[0].caption, oLanguage->getText("str_error"));
}

// A long name (a full title and name) shows its start in the sign-in box,
// at the first sign-in and a later one, selected whole so that typing
// replaces it: the toolkit's field showed its end.
TEST_F(SignIn, ALongNameShowsItsStartSelected) {
  const std::string name =
      "Adjunct Professor Dr med vet Maria Theresia Alexandra von Hohenberg Wittelsbach Diplomate ECVP Head of Serology";
  seed("[recents]\ntechnicians=\"" + name + "\\tBob\\t\"\n");
  cWinMain* win = makeMain();
  for (const char* when : {"first", "later"}) {
    SCOPED_TRACE(when);
    kvAutoAnswer auto_(oApplicationManager);
    auto_.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* dialog) {
      EXPECT_TRUE(kvScreenGrab(dialog, "signin-long-name.png"));
      cComboBox* combo = kvFindChild<cComboBox>(dialog);
      ASSERT_NE(combo, nullptr);
      FXTextField* field = combo->getField();
      EXPECT_EQ(std::string(field->getText().text()), name);
      EXPECT_TRUE(kvShowsItsStart(field));
      EXPECT_EQ(FXMIN(field->getAnchorPos(), field->getCursorPos()), 0);
      EXPECT_EQ(FXMAX(field->getAnchorPos(), field->getCursorPos()), field->getText().length()) << "not all selected";
    });
    win->inputTechnician();
    EXPECT_EQ(auto_.titles.size(), 1u);
    EXPECT_EQ(std::string(win->getTechnician().text()), name);
  }
}

TEST_F(SignIn, FirstSignInWithoutDatabaseOpensTheDatabaseWindow) {
  int opened = 0;
  kvHooks.openDatabaseWindow = [&] { opened++; };
  cWinMain* win = makeMain();
  kvAutoAnswer auto_(oApplicationManager);
  answer(auto_, FXDialogBox::ID_ACCEPT, "Eve");
  win->inputTechnician();
  EXPECT_EQ(opened, 1);
  // Later: Cancel keeps the technician; Accept opens nothing.
  answer(auto_, FXDialogBox::ID_CANCEL);
  kvCommand(win, cWinMain::ID_MSETTINGS_TECH);
  EXPECT_EQ(win->getTechnician(), "Eve");
  answer(auto_, FXDialogBox::ID_ACCEPT, "Frank");
  win->inputTechnician();
  EXPECT_EQ(win->getTechnician(), "Frank");
  EXPECT_EQ(opened, 1);
  kvHooks.openDatabaseWindow = nullptr;
}

// Signs in as a user at the keyboard: types the name the moment the dialog is
// on the screen and has the keyboard, optionally confirms it with Enter, then
// clicks Accept, all
// through the X server. Accepts whatever the box holds when the program has
// taken the click and the dialog is still up, so that a lost key or click
// fails the test instead of hanging it.
class cTypist : public FXObject, public kvAttendant {
  FXDECLARE(cTypist)
  cTypist() {}

public:
  enum { ID_TICK = 1 };
  cTypist(const std::string& name, bool enter) : name(name), enter(enter) {
    FXApp::instance()->addTimeout(this, ID_TICK, 5);
  }
  ~cTypist() { FXApp::instance()->removeTimeout(this, ID_TICK); }
  bool attending() const override { return !forced; }
  long onTick(FXObject*, FXSelector, void*) {
    FXTopWindow* dialog = dynamic_cast<FXTopWindow*>(FXApp::instance()->getModalWindow());
    // Typed once the window manager has given the dialog the keyboard: keys
    // typed before go to the window that had it (typed anyway, to fail
    // rather than hang, when it never gets it).
    if (dialog && !typed && (kvXHasKeyboard(dialog) || (kvViewable(dialog) && ++waited >= 3000))) {
      kvXType(name);
      if (enter) kvXKey(KEY_Return);
      typed = true;
    } else if (dialog && typed && kvXTaken()) {
      // The keys first, then the pointer: as a hand would.
      seen = kvFindChild<FXComboBox>(dialog)->getText().text();
      if (!clicked) {
        kvXClick(kvFindChild<FXButton>(dialog));
        clicked = true;
      } else {
        forced = true;
        dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
        return 1;
      }
    }
    FXApp::instance()->addTimeout(this, ID_TICK, 10);
    return 1;
  }
  std::string name;
  bool enter = false;
  bool typed = false, clicked = false;
  int waited = 0;
  bool forced = false;  // the dialog stayed after the click
  std::string seen;     // what the box held when Accept was pressed
};

FXDEFMAP(cTypist) cTypistMap[] = {FXMAPFUNC(SEL_TIMEOUT, cTypist::ID_TICK, cTypist::onTick)};
FXIMPLEMENT(cTypist, FXObject, cTypistMap, ARRAYNUMBER(cTypistMap))

TEST_F(SignIn, KeysTypedAsTheDialogAppearsReachTheNameBox) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  // Typed then Accept clicked, or typed, Enter, then Accept: the name replaces
  // the one shown. Either way the box takes it into its list (Enter, or the
  // field losing the focus to the button).
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "with Enter" : "without Enter");
    seed("[recents]\ntechnicians=\"anna\\tBob\\t\"\n");
    cWinMain* win = makeMain();
    cTypist typist("Zoe Ames", enter);
    win->inputTechnician();
    EXPECT_EQ(typist.seen, "Zoe Ames");
    EXPECT_FALSE(typist.forced) << "Accept did not close the dialog";
    EXPECT_EQ(win->getTechnician(), "Zoe Ames");
    EXPECT_EQ(std::string(savedSettings().readStringEntry("recents", "technicians", "")), "anna\tBob\tZoe Ames\t");
    EXPECT_EQ(savedSettings().readIntEntry("settings", "tech", -5), 2);
    delete win;
  }
}

static void reportShownBoxes() { std::fprintf(stderr, "BOXES=%zu\n", kvMessage::shown.size()); }

TEST_F(SignIn, CancelAtTheFirstSignInEndsTheProgramWithoutTheQuitQuestion) {
  EXPECT_EXIT(
      {
        cWinMain* win = makeMain();
        kvAutoAnswer auto_(oApplicationManager);
        answer(auto_, FXDialogBox::ID_CANCEL);
        kvMessage::answers = {MBOX_CLICKED_YES};
        std::atexit(reportShownBoxes);
        win->inputTechnician();
        std::fprintf(stderr, "still running\n");
      },
      ::testing::ExitedWithCode(0), "^BOXES=0\n$");
}

// ------------------------------------------------------------------ quitting

class Quit : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    win = makeMain();
    APP_ITERATE = true;
  }
  void TearDown() override {
    APP_ITERATE = false;
    kvWindowTest::TearDown();
  }
  cWinMain* win = nullptr;
};

TEST_F(Quit, ARefusingWindowKeepsTheProgramRunning) {
  cTestChild* first = new cTestChild("First");
  cTestChild* refusing = new cTestChild("Refusing");
  cTestChild* third = new cTestChild("Third");
  for (cTestChild* c : {first, refusing, third}) c->create();
  refusing->allow = false;
  kvMessage::answers = {MBOX_CLICKED_YES};
  EXPECT_EQ(kvCommand(win, cWinMain::ID_QUITPROGRAM), 1);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::QUESTION);
  EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText("str_quit"));
  EXPECT_FALSE(isOpen(win, first));
  EXPECT_TRUE(isOpen(win, refusing));
  EXPECT_TRUE(isOpen(win, third));
}

TEST_F(Quit, NoKeepsEverythingAndEarlyRequestsAreIgnored) {
  cTestChild* child = new cTestChild("Open");
  child->create();
  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(win, cWinMain::ID_QUITPROGRAM);
  EXPECT_TRUE(isOpen(win, child));
  EXPECT_EQ(kvMessage::shown.size(), 1u);

  APP_ITERATE = false;
  kvMessage::answers = {MBOX_CLICKED_YES};
  win->handle(win, FXSEL(SEL_CLOSE, cWinMain::ID_CLOSEMAIN), nullptr);
  EXPECT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_TRUE(isOpen(win, child));
  // The answer stood by in case the early request asked; it must not have.
  EXPECT_EQ(kvMessage::answers.size(), 1u);
  kvMessage::answers.clear();
}

struct QuitRoad {
  const char* name;
  std::function<void(cWinMain*)> ask;
};

class QuitRoads : public Quit, public ::testing::WithParamInterface<QuitRoad> {};

// Escape on the question counts as going on; the settings are written.
TEST_P(QuitRoads, EndWithCodeZeroAndWriteTheSettings) {
  kvHooks.routeInterrupt();
  EXPECT_EXIT(
      {
        kvMessage::answers = {MBOX_CLICKED_CANCEL};
        std::atexit(reportShownBoxes);
        GetParam().ask(win);
        kvWaitFor([] { return false; }, 2000);
        std::fprintf(stderr, "still running\n");
      },
      ::testing::ExitedWithCode(0), "^BOXES=1\n$");
  FXSettings s = savedSettings();
  EXPECT_TRUE(s.existingEntry("settings", "winMainMax"));
  EXPECT_TRUE(s.existingEntry("settings", "instrumentToolkitIndex"));
  EXPECT_EQ(FXString(s.readStringEntry("settings", "language", "")), "English");
}

INSTANTIATE_TEST_SUITE_P(
    Roads, QuitRoads,
    ::testing::Values(QuitRoad{"menu", [](cWinMain* w) { kvCommand(w, cWinMain::ID_QUITPROGRAM); }},
                      QuitRoad{"close_button", [](cWinMain* w) { w->close(true); }},
                      QuitRoad{"interrupt", [](cWinMain*) { std::raise(SIGINT); }}),
    [](const ::testing::TestParamInfo<QuitRoad>& p) { return std::string(p.param.name); });

// ------------------------------------------------------------------ clock, labels, keys

// Marks the passing of a little more than the clock's second on the
// monotonic clock, which the main window's clock counts its seconds by.
class cSecondProbe : public FXObject {
  FXDECLARE(cSecondProbe)
public:
  enum { ID_TICK = 1 };
  long onTick(FXObject*, FXSelector, void*) {
    ticker.take();
    passed = true;
    return 1;
  }
  kvTicker ticker;
  bool passed = false;
};
FXDEFMAP(cSecondProbe) cSecondProbeMap[] = {FXMAPFUNC(SEL_IO_READ, cSecondProbe::ID_TICK, cSecondProbe::onTick)};
FXIMPLEMENT(cSecondProbe, FXObject, cSecondProbeMap, ARRAYNUMBER(cSecondProbeMap))

// Runs events until a second of the clock has passed from now: a working
// clock has ticked by then, however busy the machine, and a clock that
// stands still is seen at once.
bool waitOneClockSecond() {
  cSecondProbe probe;
  if (!probe.ticker.start(oApplicationManager, &probe, cSecondProbe::ID_TICK, 1050)) return false;
  // The guard only against a hang: the second comes.
  const bool passed = kvWaitFor([&] { return probe.passed; }, 120000);
  kvPump();
  return passed;
}

class MainWindowClock : public kvWindowTest {};

TEST_F(MainWindowClock, ShowsLocalTimeFromTheClock) {
  setenv("TZ", "UTC", 1);
  tzset();
  cWinMain::clockSource = [] { return time_t(1767323045); };  // 2026-01-02 03:04:05 UTC
  cWinMain* win = makeMain();
  win->handle(nullptr, FXSEL(SEL_TIMEOUT, cWinMain::ID_STATUSTIMER), nullptr);
  EXPECT_EQ(win->getClockLabel()->getText(), "2026-01-02, 03:04:05");
  cWinMain::clockSource = [] { return time_t(1767323045 + 3600 * 24 * 300 + 59); };
  ASSERT_TRUE(waitOneClockSecond());
  EXPECT_EQ(win->getClockLabel()->getText(), "2026-10-29, 03:05:04");
  EXPECT_EQ(cWinMain::clockText(0), "1970-01-01, 00:00:00");
}

// The system clock set back an hour while the clock waits for its next
// second: the clock still moves on, second by second.
TEST_F(MainWindowClock, TicksWhileTheSystemClockIsSetBack) {
  cWinMain* win = makeMain();
  int shown = 0;
  cWinMain::clockSource = [&shown] { return time_t(1767323045 + ++shown); };
  // A tick first, so that the clock waits for its next second; whatever is
  // due runs now, before the clock goes back.
  ASSERT_TRUE(waitOneClockSecond());
  ASSERT_GT(shown, 0) << "the clock never ticked";
  const int before = shown;
  // A toolkit timer due at once, armed before the clock goes back.
  FXObject probe;
  oApplicationManager->addTimeout(&probe, 1, 1);
  foxClockBack = 3600LL * 1000000000LL;
  ASSERT_TRUE(waitOneClockSecond());
  const int after = shown;
  const bool probeWaits = oApplicationManager->hasTimeout(&probe, 1);
  foxClockBack = 0;
  oApplicationManager->removeTimeout(&probe, 1);
  EXPECT_GT(after, before) << "the clock stood still once the system clock went back";
  // The toolkit did see the clock go back: its own timer waits for it.
  EXPECT_TRUE(probeWaits);
  EXPECT_EQ(win->getClockLabel()->getText(), cWinMain::clockText(time_t(1767323045 + after)));
  cWinMain::clockSource = [] { return time(nullptr); };  // `shown` goes now
}

class MainWindowBar : public kvWindowTest {
protected:
  // The test database of poultry opened again under a display name, which is
  // read when the file opens.
  static bool reopenAs(kvTestDatabase& db, const char* name) {
    if (!db.opened() || !oDataLink->setProperty("database_name", name) ||
        !oDataLink->setProperty("database_species", "poultry"))
      return false;
    oDataLink->close();
    return oDataLink->open(db.file().c_str(), false, nullptr, true);
  }
};

// The Windows menu of the main window.
FXMenuPane* windowsMenu(cWinMain* win) {
  for (FXWindow* w = win->getMenuBar()->getFirst(); w; w = w->getNext())
    if (FXMenuTitle* t = dynamic_cast<FXMenuTitle*>(w))
      if (t->getText() == plain(oLanguage->getText("str_mwindows"))) return dynamic_cast<FXMenuPane*>(t->getMenu());
  return nullptr;
}

TEST_F(MainWindowBar, NamesTheOpenDatabaseAndTheActiveWindow) {
  kvLoadEnglish();
  cWinMain* win = makeMain();
  kvPump();
  EXPECT_EQ(win->getDatabaseLabel()->getText(), oLanguage->getText("str_nodb"));
  EXPECT_EQ(win->getDatabaseLabel()->getTextColor(), FXRGB(120, 120, 120));
  EXPECT_EQ(win->getWindowLabel()->getText(), "");
  // A document window made the active one.
  auto activate = [win](const char* title) {
    cTestChild* child = new cTestChild(title);
    child->create();
    child->show();
    win->getMdiClient()->setActiveChild(child, true);
    kvPump();
  };
  {
    // Without a database the hint stays beside the active window's title.
    activate("Databases");
    EXPECT_EQ(win->getDatabaseLabel()->getText(), oLanguage->getText("str_nodb"));
    EXPECT_EQ(win->getDatabaseLabel()->getTextColor(), FXRGB(120, 120, 120));
    EXPECT_EQ(win->getWindowLabel()->getText(), ": Databases");
    EXPECT_TRUE(win->getDatabaseLabel()->shown());
    EXPECT_TRUE(kvScreenGrab(win, "window-bar-no-database.png"));
  }
  {
    kvTestDatabase db("poultry", "farm");
    ASSERT_TRUE(reopenAs(db, "Farm A"));
    activate("Plate Templates");
    EXPECT_EQ(win->getDatabaseLabel()->getText(), "[Poultry] Farm A");
    EXPECT_EQ(win->getDatabaseLabel()->getTextColor(), FXRGB(0, 40, 200));
    EXPECT_EQ(win->getWindowLabel()->getText(), ": Plate Templates");
    EXPECT_TRUE(win->raiseWindow("Plate Templates"));
    EXPECT_FALSE(win->raiseWindow("Nothing"));
  }
}

// Names with an '&' (a database "Smith & Co", a record "Smith & Sons", a
// technician) show as they are wherever the bar, the status bar and the
// Windows menu name them, and take none of the main window's keys; the
// window's own title takes the '&' as it is.
TEST_F(MainWindowBar, ShowsNamesWithAnAmpersandAsTheyAre) {
  kvLoadEnglish();
  cWinMain* win = makeMain();
  kvPump();
  const auto keys = kvHotKeys(win);
  kvTestDatabase db("poultry", "smith");
  ASSERT_TRUE(reopenAs(db, "Smith & Co"));
  {
    kvAutoAnswer signIn(oApplicationManager);
    signIn.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText("Tess & Co"); });
    win->inputTechnician();
  }
  cTestChild* child = new cTestChild("Smith & Sons");
  child->create();
  child->show();
  win->getMdiClient()->setActiveChild(child, true);
  kvPump();
  FXMenuPane* windows = windowsMenu(win);
  ASSERT_NE(windows, nullptr);
  FXMenuCaption* entry = nullptr;
  for (FXWindow* w = windows->getFirst(); w; w = w->getNext())
    if (w->getSelector() == FXMDIClient::ID_MDI_1) entry = dynamic_cast<FXMenuCaption*>(w);
  ASSERT_NE(entry, nullptr);
  const struct {
    const char* where;
    FXString shown, expected;
  } places[] = {
      {"database label", win->getDatabaseLabel()->getText(), "[Poultry] Smith & Co"},
      {"window label", win->getWindowLabel()->getText(), ": Smith & Sons"},
      {"technician", win->getTechnicianLabel()->getText(), "Tess & Co"},
      {"Windows menu", entry->getText(), "1 Smith & Sons"},
      {"window title", child->getTitle(), "Smith & Sons"},
  };
  for (const auto& p : places) EXPECT_STREQ(p.shown.text(), p.expected.text()) << p.where;
  EXPECT_EQ(kvHotKeys(win), keys) << "a name took a key of the main window";
  EXPECT_TRUE(kvScreenGrab(win, "screenshots/window-bar-names-with-ampersand.png"));
}

class WindowKeys : public kvWindowTest {};

TEST_F(WindowKeys, NeverHoldAZeroByte) {
  FXDict dict;
  std::vector<FXint> numbers;
  for (int i = 0; i < 600; i++) {
    FXint n = cWinMain::enterWindow(&dict, &dict);
    ASSERT_GE(n, 0);
    EXPECT_NE(n % 256, 255);
    EXPECT_EQ(cWinMain::windowKey(n).length(), 2) << n;
    numbers.push_back(n);
  }
  EXPECT_EQ(dict.no(), 600);
  // Leaving and entering: every open window keeps a key of its own.
  cWinMain::leaveWindow(&dict, numbers[0]);
  FXint again = cWinMain::enterWindow(&dict, &numbers);
  EXPECT_EQ(dict.no(), 600);
  EXPECT_EQ(dict.find(cWinMain::windowKey(again).text()), &numbers);
  EXPECT_EQ(dict.find(cWinMain::windowKey(numbers[1]).text()), &dict);
}

class MainWindowPanel : public kvWindowTest {};

TEST_F(MainWindowPanel, ToggleAndHelpCommandsShowThePanel) {
  kvLoadEnglish();
  cWinMain* win = makeMain();
  // The splash has gone: a click on the main window does nothing more.
  EXPECT_EQ(win->getSplash(), nullptr);
  EXPECT_EQ(kvClick(win, 5, 5), 1);
  ASSERT_TRUE(win->getToolPanel()->shown());
  kvCommand(win, cWinMain::ID_TOOLTOGGLE);
  EXPECT_FALSE(win->getToolPanel()->shown());
  kvCommand(win, cWinMain::ID_MHELP_CONTENTS);
  EXPECT_TRUE(win->getToolPanel()->shown());
  EXPECT_EQ(win->getShutter()->getCurrent(), 1);
  kvCommand(win, cWinMain::ID_MHELP_QA);
  EXPECT_TRUE(win->getToolPanel()->shown());
  EXPECT_EQ(win->getShutter()->getCurrent(), 0);
}

TEST_F(MainWindowMenus, WindowsMenuListsTenWindowsThenOffersTheRest) {
  kvLoadEnglish();
  cWinMain* win = makeMain();
  FXMenuPane* windows = windowsMenu(win);
  ASSERT_NE(windows, nullptr);
  auto shownEntries = [&] {
    kvPump();
    std::vector<FXSelector> ids;
    for (FXWindow* w = windows->getFirst(); w; w = w->getNext())
      if (w->shown() && w->getSelector() >= FXMDIClient::ID_MDI_ANY) ids.push_back(w->getSelector());
    return ids;
  };
  EXPECT_EQ(shownEntries(), std::vector<FXSelector>{});
  for (int i = 1; i <= 9; i++) {
    FXString title;
    title.format("Window %d", i);
    (new cTestChild(title))->create();
  }
  std::vector<FXSelector> nine = {FXMDIClient::ID_MDI_ANY};
  for (FXSelector i = 0; i < 9; i++) nine.push_back(FXMDIClient::ID_MDI_1 + i);
  EXPECT_EQ(shownEntries(), nine);
  (new cTestChild("Window 10"))->create();
  std::vector<FXSelector> ten = nine;
  ten.push_back(FXMDIClient::ID_MDI_10);
  ten.push_back(FXMDIClient::ID_MDI_OVER_10);
  EXPECT_EQ(shownEntries(), ten);
}
