#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cDLGDatabase.h"
#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cLanguage.h"
#include "cMDIChild.h"
#include "cMDIDatabaseManager.h"
#include "cSortList.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"

namespace {

std::string T(const char* key) { return oLanguage->getText(key).text(); }

// A document window that refuses to close (an editor with unsaved work).
class cStubbornChild : public cMDIChild {
public:
  cStubbornChild()
      : cMDIChild(oWinMain->getMdiClient(), "Stubborn", nullptr, oWinMain->getMdiMenu(), 0, 0, 0, 200, 120) {}
  bool canClose() override { return false; }
};

class DatabaseWindow : public kvWindowTest {
protected:
  std::optional<kvDatabasesFolder> dir;
  cWinMain* win = nullptr;

  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    // A main window of a fixed size, not maximised by the window manager later.
    kvFixMainWindowSize(1000, 700);
    dir.emplace(true);
    win = kvOpenMainWindow();
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the window goes, which could take an answer
    delete win;
    EXPECT_EQ(oMDIDatabaseManager, nullptr);
    dir.reset();
  }

  FXString make(const char* name, const char* species, const char* owner = "") {
    const FXString path = cDatabaseManager::createDatabase(name, species, owner, "");
    EXPECT_FALSE(path.empty()) << name;
    return path;
  }
  // A file the program cannot read as a database.
  FXString junk(const char* file) {
    const FXString path = DATABASES_PATH + file;
    kvWriteFile(path.text(), "not a database");
    return path;
  }
  cMDIDatabaseManager* open() {
    kvHooks.openDatabaseWindow();
    kvPump();
    return oMDIDatabaseManager;
  }
  static std::vector<std::string> rows() {
    std::vector<std::string> out;
    cSortList* list = oMDIDatabaseManager->getList();
    for (FXint i = 0; i < list->getNumItems(); i++) out.push_back(list->getItemText(i).text());
    return out;
  }
  static FXint selected() {
    cSortList* list = oMDIDatabaseManager->getList();
    for (FXint i = 0; i < list->getNumItems(); i++)
      if (list->isItemSelected(i)) return i;
    return -1;
  }
  static FXint rowOf(const std::string& text) {
    std::vector<std::string> r = rows();
    for (size_t i = 0; i < r.size(); i++)
      if (r[i] == text) return static_cast<FXint>(i);
    return -1;
  }
  static void select(FXint row) {
    cSortList* list = oMDIDatabaseManager->getList();
    list->killSelection();
    list->selectItem(row);
  }
  // A click on a species toggle: the button flips its state, then tells the window.
  static void clickSpecies(FXint index) {
    FXToggleButton* toggle = oMDIDatabaseManager->getToggle(index);
    toggle->setState(!toggle->getState());
    oMDIDatabaseManager->handle(toggle, FXSEL(SEL_COMMAND, cMDIDatabaseManager::ID_SPECIES), nullptr);
  }
  static long command(FXSelector id) { return kvCommand(oMDIDatabaseManager, id); }
  static FXint storedSpecies() {
    return oApplicationManager->reg().readIntEntry("settings", "databaseManagerSpecies", -1);
  }
};

TEST_F(DatabaseWindow, OpensWithoutADatabaseOnTheStoredSpecies) {
  make("Lab North", "poultry", "Dr. Vet");
  make("Farm A", "poultry", "Owner A");
  make("Herd", "bovine");
  cMDIDatabaseManager* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(cMDIDatabaseManager::isLoaded());
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(w->getTitle(), oLanguage->getText("str_dbman_title"));
  EXPECT_EQ(w->getX(), cMDIChild::cascadeOffset(cMDIChild::getWindowCount()));
  EXPECT_GE(w->getWidth(), 515);
  EXPECT_GE(w->getHeight(), 350);
  // The first species on a first run; rows sorted, the first selected and current.
  EXPECT_EQ(w->getSpeciesIndex(), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Farm A\tOwner A", "Lab North\tDr. Vet"}));
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(w->getList()->getCurrentItem(), 0);
  for (FXint i = 0; i < 6; i++) EXPECT_EQ(w->getToggle(i)->getState() != 0, i == 0) << i;
  EXPECT_EQ(w->getToggle(0)->getText(), FXString("Poultry"));
  kvWaitFor([] { return false; }, 500);
  EXPECT_TRUE(kvScreenGrab(win->getMdiClient(), "database-window.png"));
  EXPECT_EQ(kvLookFaults(w), std::vector<std::string>());
  // Both columns shown whole, without a scroll bar to the side.
  EXPECT_FALSE(w->getList()->horizontalScrollBar()->shown()) << w->getWidth();
  // The window bar keeps the hint that no database is open beside the
  // window's title.
  EXPECT_EQ(win->getWindowLabel()->getText(), ": " + oLanguage->getText("str_dbman_title"));
  EXPECT_EQ(win->getDatabaseLabel()->getText(), oLanguage->getText("str_nodb"));

  // A second load brings the same window forward, restored, without rebuilding.
  make("Zoo", "poultry");
  w->minimize();
  kvPump();
  EXPECT_EQ(open(), w);
  EXPECT_FALSE(w->isMinimized());
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), w);

  // Closed with its button, the window goes and a later load builds it anew
  // on the species shown last.
  clickSpecies(1);
  command(cMDIDatabaseManager::ID_CLOSE);
  kvPump();
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(oMDIDatabaseManager->getSpeciesIndex(), 1);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Herd\t"}));
}

TEST_F(DatabaseWindow, AStoredSpeciesOutsideTheListShowsTheFirst) {
  const struct {
    int stored, shown;
  } cases[] = {{2, 2}, {9, 0}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    oApplicationManager->reg().writeIntEntry("settings", "databaseManagerSpecies", c.stored);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(oMDIDatabaseManager->getSpeciesIndex(), c.shown);
    EXPECT_EQ(storedSpecies(), c.shown);
    command(cMDIDatabaseManager::ID_CLOSE);
  }
}

TEST_F(DatabaseWindow, TogglesActAsRadioButtons) {
  make("Lab", "poultry");
  make("Herd", "swine");
  ASSERT_NE(open(), nullptr);
  // The pressed toggle clicked again stays pressed and lists afresh.
  make("Barn", "poultry");
  clickSpecies(0);
  EXPECT_EQ(oMDIDatabaseManager->getSpeciesIndex(), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Barn\t", "Lab\t"}));
  EXPECT_EQ(selected(), -1);
  // Another species: shown and stored, the others released.
  clickSpecies(2);
  EXPECT_EQ(oMDIDatabaseManager->getSpeciesIndex(), 2);
  EXPECT_EQ(storedSpecies(), 2);
  for (FXint i = 0; i < 6; i++) EXPECT_EQ(oMDIDatabaseManager->getToggle(i)->getState() != 0, i == 2) << i;
  EXPECT_EQ(rows(), (std::vector<std::string>{"Herd\t"}));
  clickSpecies(4);
  EXPECT_TRUE(rows().empty());
}

TEST_F(DatabaseWindow, OpenTakesTheSelectedOrTheCurrentRowAndCloses) {
  const FXString farm = make("Farm", "poultry");
  const FXString lab = make("Lab", "poultry");
  // No row selected: the current row, which is the listing's first entry.
  ASSERT_NE(open(), nullptr);
  oMDIDatabaseManager->getList()->killSelection();
  EXPECT_EQ(command(cMDIDatabaseManager::ID_OPEN), 1);
  kvPump();
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getFilename(), farm);

  // A selected row; the switch asks first.
  ASSERT_NE(open(), nullptr);
  select(rowOf("Lab\t"));
  kvMessage::answers = {MBOX_CLICKED_YES};
  command(cMDIDatabaseManager::ID_OPEN);
  kvPump();
  EXPECT_EQ(oDataLink->getFilename(), lab);
  EXPECT_EQ(oMDIDatabaseManager, nullptr);

  // An empty list: nothing happens, the window stays.
  ASSERT_NE(open(), nullptr);
  clickSpecies(3);
  command(cMDIDatabaseManager::ID_OPEN);
  EXPECT_NE(oMDIDatabaseManager, nullptr);
  EXPECT_EQ(oDataLink->getFilename(), lab);
}

TEST_F(DatabaseWindow, ARefusedSwitchKeepsTheOldDatabaseAndClosesTheWindow) {
  const FXString farm = make("Farm", "poultry");
  make("Lab", "poultry");
  ASSERT_TRUE(oDataLink->openDesignated(farm, false, nullptr));

  // No to "str_changedb".
  ASSERT_NE(open(), nullptr);
  select(rowOf("Lab\t"));
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_NO};
  command(cMDIDatabaseManager::ID_OPEN);
  kvPump();
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText("str_changedb"));
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  EXPECT_EQ(oDataLink->getFilename(), farm);
  EXPECT_TRUE(oDataLink->isOpened());

  // Yes, but a window refuses to close: the old database stays.
  cStubbornChild* editor = new cStubbornChild;
  editor->create();
  ASSERT_NE(open(), nullptr);
  select(rowOf("Lab\t"));
  kvMessage::answers = {MBOX_CLICKED_YES};
  command(cMDIDatabaseManager::ID_OPEN);
  kvPump();
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  EXPECT_EQ(oDataLink->getFilename(), farm);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_TRUE(win->isWindow("Stubborn"));
}

TEST_F(DatabaseWindow, NewCreatesOpensAndClosesCancelLeavesTheWindow) {
  make("Lab", "poultry");
  ASSERT_NE(open(), nullptr);
  kvAutoAnswer dialogs(oApplicationManager);
  int preset = -1;
  dialogs.push(FXDialogBox::ID_CANCEL, [&](FXTopWindow* d) {
    preset = dynamic_cast<cDLGDatabase*>(d)->getSpeciesIndex();
    dynamic_cast<cDLGDatabase*>(d)->setName("Never");
  });
  command(cMDIDatabaseManager::ID_NEW);
  EXPECT_EQ(preset, 0);
  EXPECT_NE(oMDIDatabaseManager, nullptr);
  EXPECT_EQ(cDatabaseManager::getDatabaseCount(), 1);

  // Another species than the one shown: made, opened, and the window goes.
  dialogs.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) {
    dynamic_cast<cDLGDatabase*>(d)->setName("Stable One");
    dynamic_cast<cDLGDatabase*>(d)->setSpeciesIndex(3);
  });
  command(cMDIDatabaseManager::ID_NEW);
  kvPump();
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getFilename(), DATABASES_PATH + "StableOne.kvequine");
  EXPECT_EQ(oDataLink->getName(), FXString("Stable One"));
}

// The window closes once what told it has returned: the list reads its
// current item after telling of a double-click or Return (and may tell
// again), a button its state after its click. Closed inside the handler,
// the toolkit read the freed list. Each way is told as the mouse or keyboard
// tells it, through the widget's own handler.
TEST_F(DatabaseWindow, ClosesOnceWhatToldItHasReturned) {
  const FXString farm = make("Farm", "poultry");
  make("Lab", "poultry");
  kvAutoAnswer dialogs(oApplicationManager);
  // A row clicked twice as a double-click comes: one click, then the second.
  auto doubleClick = [](cMDIDatabaseManager* w) {
    cSortList* list = w->getList();
    const FXint x = 20, y = list->getHeader()->getHeight() + list->getItemHeight() / 2;
    ASSERT_EQ(list->getItemAt(x, y), 0);
    kvPressRelease(list, x, y, 1);
    kvPressRelease(list, x, y, 2);
  };
  auto click = [](cMDIDatabaseManager* w, FXSelector id) {
    FXButton* button = kvFindChild<FXButton>(w, id);
    ASSERT_NE(button, nullptr);
    kvPressRelease(button, button->getWidth() / 2, button->getHeight() / 2);
  };
  const struct {
    const char* name;
    std::function<void(cMDIDatabaseManager*)> tell;
    FXString opened;  // empty: none
  } cases[] = {
      {"a double-click on a row", doubleClick, farm},
      {"Return on the list", [](cMDIDatabaseManager* w) { kvKey(w->getList(), KEY_Return); }, farm},
      {"Enter of the keypad on the list", [](cMDIDatabaseManager* w) { kvKey(w->getList(), KEY_KP_Enter); }, farm},
      {"the Open button", [&](cMDIDatabaseManager* w) { click(w, cMDIDatabaseManager::ID_OPEN); }, farm},
      {"the New button",
       [&](cMDIDatabaseManager* w) {
         dialogs.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { dynamic_cast<cDLGDatabase*>(d)->setName("Barn"); });
         click(w, cMDIDatabaseManager::ID_NEW);
       },
       DATABASES_PATH + "Barn.kvpoultry"},
      {"the Close button", [&](cMDIDatabaseManager* w) { click(w, cMDIDatabaseManager::ID_CLOSE); }, ""},
      {"the title bar's close box",
       [](cMDIDatabaseManager* w) {
         FXMDIDeleteButton* box = kvFindChild<FXMDIDeleteButton>(w);
         ASSERT_NE(box, nullptr);
         kvPressRelease(box, box->getWidth() / 2, box->getHeight() / 2);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (oDataLink->isOpened()) oDataLink->close();
    cMDIDatabaseManager* w = open();
    ASSERT_NE(w, nullptr);
    c.tell(w);
    EXPECT_TRUE(kvHasChild(win->getMdiClient(), w)) << "closed inside the handler";
    kvPump();
    EXPECT_FALSE(kvHasChild(win->getMdiClient(), w)) << "never closed";
    EXPECT_EQ(oMDIDatabaseManager, nullptr);
    EXPECT_EQ(oDataLink->isOpened() ? oDataLink->getFilename() : FXString::null, c.opened);
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(DatabaseWindow, EditDuplicateAndRemoveNeedASelectedRow) {
  make("Lab", "poultry");
  make("Farm", "poultry");
  ASSERT_NE(open(), nullptr);
  oMDIDatabaseManager->getList()->killSelection();
  kvAutoAnswer dialogs(oApplicationManager);
  for (FXSelector id : {cMDIDatabaseManager::ID_EDIT, cMDIDatabaseManager::ID_DUPLICATE,
                        cMDIDatabaseManager::ID_REMOVE}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(command(id), 1);
  }
  EXPECT_TRUE(dialogs.titles.empty());
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(cDatabaseManager::getDatabaseCount(), 2);
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(DatabaseWindow, EditAndDuplicateSelectTheirFile) {
  make("Lab", "poultry", "Owner A");
  make("Farm", "poultry");
  ASSERT_NE(open(), nullptr);
  select(rowOf("Lab\tOwner A"));
  kvAutoAnswer dialogs(oApplicationManager);
  dialogs.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { dynamic_cast<cDLGDatabase*>(d)->setName("West Lab"); });
  command(cMDIDatabaseManager::ID_EDIT);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Farm\t", "West Lab\tOwner A"}));
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(oMDIDatabaseManager->rowPath(1), DATABASES_PATH + "WestLab.kvpoultry");
  EXPECT_NE(oMDIDatabaseManager, nullptr);

  select(rowOf("Farm\t"));
  command(cMDIDatabaseManager::ID_DUPLICATE);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Farm\t", "Farm (1)\t", "West Lab\tOwner A"}));
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(oMDIDatabaseManager->rowPath(1), DATABASES_PATH + "Farm1.kvpoultry");

  // Cancel in the Edit dialog rebuilds and selects nothing.
  dialogs.push(FXDialogBox::ID_CANCEL);
  command(cMDIDatabaseManager::ID_EDIT);
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(rows().size(), 3u);
}

// A stored name and owner wider than their fields show their start in the
// dialog of Edit... and of Database Properties..., as the list shows them:
// the toolkit's field showed the end.
TEST_F(DatabaseWindow, ALongNameAndOwnerShowTheirStartWhenEdited) {
  // The name makes the file name: within its limit.
  const std::string name = kvNumberedWords("Lab", 30), owner = kvNumberedWords("Owner", 60);
  const FXString path = make(name.c_str(), "poultry", owner.c_str());
  const struct {
    const char* name;
    std::function<void()> open;
  } ways[] = {
      {"Edit... in the Databases window",
       [&] {
         ASSERT_NE(open(), nullptr);
         select(rowOf(name + "\t" + owner));
         command(cMDIDatabaseManager::ID_EDIT);
       }},
      {"Database Properties... of the open database",
       [&] {
         if (oMDIDatabaseManager) command(cMDIDatabaseManager::ID_CLOSE);
         kvPump();
         ASSERT_TRUE(oDataLink->openDesignated(path, false, nullptr));
         kvCommand(win, cWinMain::ID_MFILE_DATABASEPROPERTIES);
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    kvAutoAnswer dialogs(oApplicationManager);
    dialogs.push(FXDialogBox::ID_CANCEL, [&](FXTopWindow* top) {
      cDLGDatabase* d = dynamic_cast<cDLGDatabase*>(top);
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(kvScreenGrab(d, "database-edit-long-name-and-owner.png"));
      EXPECT_TRUE(kvShowsItsStart(d->nameField())) << "name";
      EXPECT_TRUE(kvShowsItsStart(d->ownerField())) << "owner";
    });
    w.open();
    kvPump();
    EXPECT_EQ(dialogs.titles.size(), 1u) << "the dialog did not open";
  }
}

TEST_F(DatabaseWindow, RemoveAsksAndRefusesTheOpenDatabaseHoweverItIsSpelled) {
  const FXString lab = make("Lab", "poultry");
  make("Farm", "poultry");
  const FXString dir = DATABASES_PATH;
  const struct {
    const char* name;
    FXString opened;
  } spellings[] = {{"as listed", lab}, {"through the folder again", dir + "." + PATHSEPSTRING + "Lab.kvpoultry"}};
  for (const auto& s : spellings) {
    SCOPED_TRACE(s.name);
    oDataLink->close();
    ASSERT_TRUE(oDataLink->openDesignated(s.opened, false, nullptr));
    ASSERT_NE(open(), nullptr);
    select(rowOf("Lab\t"));
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
    command(cMDIDatabaseManager::ID_REMOVE);
    ASSERT_EQ(kvMessage::shown.size(), 2u);
    EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText("str_erasedb"));
    kvExpectStartsOnNo(oLanguage->getText("str_erasedb"));
    EXPECT_EQ(kvMessage::shown[1].kind, kvMessage::WARNING);
    EXPECT_EQ(kvMessage::shown[1].caption, oLanguage->getText("str_warning"));
    EXPECT_EQ(kvMessage::shown[1].text, oLanguage->getText("str_closedb"));
    EXPECT_TRUE(FXStat::exists(lab));
    EXPECT_TRUE(oDataLink->isOpened());
    EXPECT_EQ(selected(), rowOf("Lab\t"));
    command(cMDIDatabaseManager::ID_CLOSE);
  }
  // No to the question: nothing else is asked or removed.
  ASSERT_NE(open(), nullptr);
  select(rowOf("Farm\t"));
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_NO};
  command(cMDIDatabaseManager::ID_REMOVE);
  EXPECT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(cDatabaseManager::getDatabaseCount(), 2);
}

TEST_F(DatabaseWindow, RemovingTheLastRowSelectsTheNewLastRow) {
  make("Alpha", "poultry");
  make("Beta", "poultry");
  const FXString gamma = make("Gamma", "poultry");
  ASSERT_NE(open(), nullptr);
  select(2);
  kvMessage::answers = {MBOX_CLICKED_YES};
  command(cMDIDatabaseManager::ID_REMOVE);
  EXPECT_FALSE(FXStat::exists(gamma));
  EXPECT_EQ(rows(), (std::vector<std::string>{"Alpha\t", "Beta\t"}));
  EXPECT_EQ(selected(), 1);
  // A row in the middle: the next one takes its place.
  select(0);
  kvMessage::answers = {MBOX_CLICKED_YES};
  command(cMDIDatabaseManager::ID_REMOVE);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Beta\t"}));
  EXPECT_EQ(selected(), 0);
}

// Rows of equal names never mix: each command acts on the file of its row.
TEST_F(DatabaseWindow, RowsOfEqualNamesKeepTheirOwnFiles) {
  const FXString a = junk("A.kvpoultry");
  const FXString b = junk("B.kvpoultry");
  const FXString upper = make("Lab", "poultry");
  const FXString lower = cDatabaseManager::createDatabase("lab", "poultry", "second", "");
  ASSERT_EQ(lower, DATABASES_PATH + "lab.kvpoultry");
  // Every listing asks once per unreadable file whether to retry its query: No.
  auto answering = [](std::deque<FXint> first) {
    kvMessage::answers = first;
    for (int i = 0; i < 20; i++) kvMessage::answers.push_back(MBOX_CLICKED_NO);
  };
  answering({});
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(rows().size(), 4u);

  // Each unreadable row removes exactly its file.
  for (const FXString& file : {b, a}) {
    SCOPED_TRACE(file.text());
    FXint row = -1;
    for (FXint i = 0; i < oMDIDatabaseManager->getList()->getNumItems(); i++)
      if (oMDIDatabaseManager->rowPath(i) == file) row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows()[row], "(inaccessible database)\t");
    select(row);
    answering({MBOX_CLICKED_YES});
    command(cMDIDatabaseManager::ID_REMOVE);
    EXPECT_FALSE(FXStat::exists(file));
  }
  kvMessage::answers.clear();
  EXPECT_TRUE(FXStat::exists(upper));
  EXPECT_TRUE(FXStat::exists(lower));
  ASSERT_EQ(rows().size(), 2u);

  // "Lab" and "lab": Duplicate and Open take the chosen one.
  auto chooseLower = [&] {
    for (FXint i = 0; i < oMDIDatabaseManager->getList()->getNumItems(); i++)
      if (oMDIDatabaseManager->rowPath(i) == lower) select(i);
  };
  chooseLower();
  command(cMDIDatabaseManager::ID_DUPLICATE);
  EXPECT_TRUE(FXStat::exists(DATABASES_PATH + "lab1.kvpoultry"));
  chooseLower();
  command(cMDIDatabaseManager::ID_OPEN);
  kvPump();
  EXPECT_EQ(oDataLink->getFilename(), lower);
  EXPECT_EQ(oDataLink->getProperty("database_owner"), FXString("second"));
}

TEST_F(DatabaseWindow, AFileDeletedFromOutsideIsNoDatabase) {
  const FXString farm = make("Farm", "poultry");
  const FXString lab = make("Lab", "poultry");
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(FXFile::remove(lab));
  // Remove removes nothing (the other file stays) and reselects.
  select(rowOf("Lab\t"));
  kvMessage::answers = {MBOX_CLICKED_YES};
  command(cMDIDatabaseManager::ID_REMOVE);
  EXPECT_TRUE(FXStat::exists(farm));
  EXPECT_EQ(selected(), rowOf("Lab\t"));
  // Open closes the window without a message and opens nothing.
  kvMessage::shown.clear();
  command(cMDIDatabaseManager::ID_OPEN);
  kvPump();
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(oDataLink->isOpened());
}

TEST_F(DatabaseWindow, MainWindowCommandsLeadHere) {
  make("Lab", "poultry");
  // The database window command.
  kvCommand(win, cWinMain::ID_MDATABASE_MANAGER);
  kvPump();
  ASSERT_NE(oMDIDatabaseManager, nullptr);
  command(cMDIDatabaseManager::ID_CLOSE);

  // A command that needs a database, without one: the message, then this window.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  kvCommand(win, cWinMain::ID_MINPUT_BASELINEMANAGER);
  kvPump();
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText("str_nodb"));
  ASSERT_NE(oMDIDatabaseManager, nullptr);
  command(cMDIDatabaseManager::ID_CLOSE);

  // New database: the window, its New at once; Cancel leaves the window open.
  kvAutoAnswer dialogs(oApplicationManager);
  dialogs.push(FXDialogBox::ID_CANCEL);
  kvCommand(win, cWinMain::ID_MDATABASE_NEW);
  kvPump();
  EXPECT_EQ(dialogs.titles, (std::vector<std::string>{T("str_dlg_newdb")}));
  ASSERT_NE(oMDIDatabaseManager, nullptr);
  command(cMDIDatabaseManager::ID_CLOSE);

  // Accepted: the database is made and opened, the window is gone.
  dialogs.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { dynamic_cast<cDLGDatabase*>(d)->setName("Farm"); });
  kvCommand(win, cWinMain::ID_MDATABASE_NEW);
  kvPump();
  EXPECT_EQ(oMDIDatabaseManager, nullptr);
  EXPECT_EQ(oDataLink->getFilename(), DATABASES_PATH + "Farm.kvpoultry");

  // The properties command refreshes an open window.
  ASSERT_NE(open(), nullptr);
  dialogs.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { dynamic_cast<cDLGDatabase*>(d)->setOwner("New owner"); });
  kvCommand(win, cWinMain::ID_MFILE_DATABASEPROPERTIES);
  kvPump();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Farm\tNew owner", "Lab\t"}));
}

}  // namespace
