/*
 * Drives the database dialog of cDatabaseManager through kvAutoAnswer, which answers the queued
 * modal windows in turn and records their titles and texts. The tests check that the new and edit
 * dialogs refuse bad names, then create or rename the file. They also check that a cancel changes
 * nothing and that a database of a newer version is refused before its dialog. Each test gets a
 * fresh databases folder from the fixture, and results are read back through a separate cDataLink
 * or through oDataLink.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cDLGDatabase.h"
#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

// Looks up a language key and returns its text as std::string, so it compares directly with the
// recorded titles.
static std::string T(const char* key) { return oLanguage->getText(key).text(); }

// Each answer callback goes through here: a window that is not a cDLGDatabase records a test
// failure naming its title, and null is returned.
static cDLGDatabase* dialog(FXTopWindow* w) {
  cDLGDatabase* d = dynamic_cast<cDLGDatabase*>(w);
  EXPECT_NE(d, nullptr) << "not the database dialog: " << w->getTitle().text();
  return d;
}

class DatabaseDialogs : public kvWindowTest {
protected:
  // Optional so that the folder is made in SetUp after the window-test base is ready, and removed
  // in TearDown before the base tears down.
  std::optional<kvDatabasesFolder> dir;
  void SetUp() override {
    kvWindowTest::SetUp();
    dir.emplace(true);
  }
  void TearDown() override {
    dir.reset();
    kvWindowTest::TearDown();
  }
  // Opens a separate link on the file (last argument true), reads one property and closes it;
  // "<not opened>" makes a failed open show up in the comparison.
  static std::string property(const FXString& file, const char* key) {
    cDataLink link;
    if (!link.open(file, false, nullptr, true)) return "<not opened>";
    std::string v = link.getProperty(key).text();
    link.close();
    return v;
  }
};

TEST_F(DatabaseDialogs, NewDatabaseDialogRefusesBadNamesThenCreatesTheFileWithItsKits) {
  kvRealBoxes();  // the refusals too, on the screen
  // A swine database "Lab" exists first, so typing "LAB" later meets the case-blind exists check.
  ASSERT_NE(cDatabaseManager::createDatabase("Lab", "swine", "", ""), FXString(""));
  kvAutoAnswer answer(app);
  int speciesShown = -2;
  bool nameFocused = false;
  // Answers are used in the order the windows appear: an accept with the empty name gets the
  // incomplete error, " - / - " gets the no-letter error, "LAB" gets the exists error, and only
  // the fourth accept passes, giving seven windows.
  answer.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* w) {
    cDLGDatabase* d = dialog(w);
    speciesShown = d->getSpeciesIndex();
    FXWindow* focus = w;
    while (focus->getFocus()) focus = focus->getFocus();
    nameFocused = focus == d->nameField();
    kvScreenshotTree(w, "newdb_dialog.png");
  });
  answer.push(FXMessageBox::ID_CLICKED_OK);
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) { dialog(w)->setName(" - / - "); });
  answer.push(FXMessageBox::ID_CLICKED_OK);
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) { dialog(w)->setName("LAB"); });
  answer.push(FXMessageBox::ID_CLICKED_OK);
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) {
    cDLGDatabase* d = dialog(w);
    EXPECT_EQ(d->getName(), FXString("LAB"));  // shown again with its contents
    d->setName("Lab North 2");
    d->setOwner("Dr. Vet");
    d->setComments("Layers, north barn");
  });

  const FXString path = cDatabaseManager::newDatabase(2);  // Swine

  EXPECT_EQ(speciesShown, 2);
  EXPECT_TRUE(nameFocused);
  EXPECT_EQ(answer.titles, (std::vector<std::string>{T("str_dlg_newdb"), T("str_error"), T("str_dlg_newdb"),
                                                     T("str_error"), T("str_dlg_newdb"), T("str_error"),
                                                     T("str_dlg_newdb")}));
  ASSERT_EQ(answer.texts.size(), 7u);
  EXPECT_NE(answer.texts[1].find(T("str_dlg_newdb_incomplete")), std::string::npos);
  EXPECT_NE(answer.texts[3].find(T("str_dlg_newdb_noletter")), std::string::npos);
  EXPECT_NE(answer.texts[5].find(T("str_dlg_newdb_exists")), std::string::npos);

  // The file name keeps only the letters and digits of "Lab North 2", plus the extension of the
  // species.
  ASSERT_EQ(path, DATABASES_PATH + "LabNorth2.kvswine");
  EXPECT_EQ(property(path, "database_species"), "swine");
  EXPECT_EQ(property(path, "database_owner"), "Dr. Vet");
  EXPECT_EQ(property(path, "database_comments"), "Layers, north barn");

  // It opens as the program's database with its kits and no question.
  ASSERT_TRUE(oDataLink->openDesignated(path, false, nullptr));
  EXPECT_EQ(oDataLink->getName(), FXString("Lab North 2"));
  kvResult kits = oDataLink->query("SELECT count(*) FROM t_assays WHERE solid='1';");
  ASSERT_NE(kits, nullptr);
  // Five solid assays are the kits a new swine database is given.
  EXPECT_EQ(kits->getCellInt(0, 0), 5);
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(DatabaseDialogs, CancelMakesNothing) {
  kvAutoAnswer answer(app);
  // The name typed before cancelling must reach no file, and no database is listed afterwards.
  answer.push(FXDialogBox::ID_CANCEL, [](FXTopWindow* w) { dialog(w)->setName("Never"); });
  EXPECT_EQ(cDatabaseManager::newDatabase(0), FXString(""));
  EXPECT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(cDatabaseManager::getDatabaseCount(), 0);

  const FXString lab = cDatabaseManager::createDatabase("Lab", "poultry", "Owner", "");
  answer.push(FXDialogBox::ID_CANCEL, [](FXTopWindow* w) { dialog(w)->setName("Other"); });
  EXPECT_EQ(cDatabaseManager::editDatabase(lab), FXString(""));
  EXPECT_EQ(property(lab, "database_name"), "Lab");
}

TEST_F(DatabaseDialogs, EditDialogRenamesTheProgramsDatabaseAndFollowsTheMove) {
  kvRealBoxes();  // the refusal too, on the screen
  const FXString lab = cDatabaseManager::createDatabase("Lab", "poultry", "Owner A", "first");
  cDatabaseManager::createDatabase("Other", "poultry", "", "");
  ASSERT_TRUE(oDataLink->openDesignated(lab, false, nullptr));

  kvAutoAnswer answer(app);
  std::vector<std::string> shown;
  bool hasSpecies = true;
  answer.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* w) {
    cDLGDatabase* d = dialog(w);
    shown = {d->getName().text(), d->getOwner().text(), d->getComments().text()};
    // An edit dialog offers no species, so its index is negative.
    hasSpecies = d->getSpeciesIndex() >= 0;
    kvScreenshotTree(w, "editdb_dialog.png");
    d->setName("lab");  // only the case: the database itself carries the name
  });
  // "lab" changes only the case and is refused as taken, "other" clashes with the Other database,
  // and only "Lab South" passes.
  answer.push(FXMessageBox::ID_CLICKED_OK);
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) { dialog(w)->setName("other"); });
  answer.push(FXMessageBox::ID_CLICKED_OK);
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) {
    dialog(w)->setName("Lab South");
    dialog(w)->setOwner("Owner B");
  });

  const FXString moved = cDatabaseManager::editDatabase(lab);

  EXPECT_EQ(shown, (std::vector<std::string>{"Lab", "Owner A", "first"}));
  EXPECT_FALSE(hasSpecies);
  EXPECT_EQ(answer.titles, (std::vector<std::string>{T("str_dlg_editdb"), T("str_error"), T("str_dlg_editdb"),
                                                     T("str_error"), T("str_dlg_editdb")}));
  ASSERT_EQ(moved, DATABASES_PATH + "LabSouth.kvpoultry");
  EXPECT_FALSE(FXStat::exists(lab));
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(oDataLink->getFilename(), moved);
  EXPECT_EQ(oDataLink->getProperty("database_owner"), FXString("Owner B"));
  // The recent-database setting follows the file to its new name.
  EXPECT_EQ(std::string(app->reg().readStringEntry("settings", "recent_db", "")), "LabSouth.kvpoultry");

  // Keeping the name is allowed and keeps the file.
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) { dialog(w)->setComments("second"); });
  // Keeping the same name returns the same path and saves the comment in place.
  EXPECT_EQ(cDatabaseManager::editDatabase(moved), moved);
  EXPECT_EQ(property(moved, "database_comments"), "second");
}

// A database of a newer version is refused before its dialog, with the words
// of Open, and its file stays as it is.
TEST_F(DatabaseDialogs, EditRefusesADatabaseOfANewerVersionUnchanged) {
  const FXString newer = cDatabaseManager::createDatabase("Newer", "poultry", "", "");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(newer, false, nullptr, false));
    ASSERT_TRUE(link.setProperty("database_version", "9.0"));
    // With one of the program's indexes dropped, an open that adds the program's indexes would
    // change the bytes, which the byte comparison below would catch.
    link.query("DROP INDEX kv_cases_key;");
    link.close();
  }
  const std::string bytes = kvReadFile(newer.text());
  kvAutoAnswer answer(app);
  answer.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* w) { dialog(w)->setName("Renamed"); });
  // One OK answers the single refusal box; an empty titles list shows the dialog never opened.
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(cDatabaseManager::editDatabase(newer), FXString(""));
  EXPECT_TRUE(answer.titles.empty());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText("str_dbnew_version"));
  EXPECT_TRUE(kvReadFile(newer.text()) == bytes) << "changed";
  EXPECT_TRUE(FXStat::exists(newer));
}
