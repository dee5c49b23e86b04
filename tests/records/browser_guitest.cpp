/*
 * Exercises the case browser window through its menu commands and controls against a fixed
 * database of twelve case rows: opening and closing, quick and detailed searches, editing
 * criteria, handing selected cases to a receiver, removal, and export and import. The CaseBrowser
 * fixture makes the display, loads kFixture and opens the main window in SetUp; browse() issues
 * the menu command and returns the global oMDICaseManager. A closed browser is hidden, not
 * destroyed, so a later load shows the same object with its state. Results are read as the list
 * rows' tab-separated text. CaseBrowserHandOver adds a receiver that records into the global
 * handed, which is reset for each test.
 */
#include <fxkeys.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cCaseImport.h"
#include "cColorTable.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDICaseManager.h"
#include "cMDIDatabaseManager.h"
#include "cSortList.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestLooks.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"
#include "kvWiring.h"
#include "kvExchangeFile.h"
#include "cReadingLoader.h"
#include "sCriteriaObject.h"

namespace {

// Looks up a language key and returns its text, so expected captions follow the current language.
std::string T(const char* key) { return oLanguage->getText(key).text(); }

// Criteria by their place in the list.
enum { C_ID = 0, C_ASSAY = 2, C_COUNT = 7, C_LOT = 10, C_REASON = 14, P_BIRTH = 17, P_OWNER = 20 };

// A dozen cases of two assays on four populations. C1 is stored under both
// assays, each with its own lot.
const char* const kFixture =
    "INSERT INTO t_assays (id,title,solid) VALUES('IBV','Bronchitis','0'),('NDV','Newcastle','1');"
    "INSERT INTO t_gnpopulations (id,birthDate,owner_oid) VALUES('P1','2024-01-01','Farm A'),"
    "('P2','2024-02-01','Farm B'),('P3','2024-03-01','Farm A'),('P4','2024-04-01','Farm C');"
    "INSERT INTO t_gncases (id,assay_oid,readingDate,count,age,population_oid,template_oid,lot,reason) VALUES"
    "('C1','IBV','2024-05-01','10','5-1','P1','T1','L-IBV','Routine'),"
    "('C1','NDV','2024-05-01','10','5-1','P1','T1','L-NDV','Routine'),"
    "('C2','IBV','2024-05-02','12','6-0','P1','T1','L2','Routine'),"
    "('C3','IBV','2024-05-03','8','4-2','P2','T1','L3','Outbreak'),"
    "('C4','IBV','2024-05-04','20','3-0','P2','T2','L4','Routine'),"
    "('C5','NDV','2024-05-05','10','2-1','P2','T2','L5','Routine'),"
    "('C6','NDV','2024-06-01','10','9-0','P3','T2','L6','Outbreak'),"
    "('C7','NDV','2024-06-02','16','9-1','P3','T1','L7','Routine'),"
    "('D1','IBV','2024-06-03','10','1-0','P3','T1','L8','Routine'),"
    "('D2','IBV','2024-07-01','10','1-1','P4','T1','L9','Routine'),"
    "('D3','NDV','2024-07-02','10','1-2','P4','T1','L10','Routine'),"
    "('X''9','NDV','2024-07-03','10','1-3','P4','T1','L11','Routine');";

// Fixture shared by every test here; it owns the test database and the main window for one test.
class CaseBrowser : public kvWindowTest {
protected:
  // The display first: the database would make an application without one.
  bool displayFirst = (kvTestApp(), true);
  // Members are built in declaration order, so displayFirst, and with it the test application,
  // comes before this database.
  kvTestDatabase db;
  cWinMain* win = nullptr;

  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    kvFixMainWindowSize(1000, 700);
    ASSERT_TRUE(db.opened());
    // The assays table is emptied before the fixture inserts, so only IBV and NDV exist; the assay
    // list indexes 0 and 1 rely on that.
    ASSERT_TRUE(db.exec("DELETE FROM t_assays;"));
    ASSERT_TRUE(db.exec(kFixture));
    win = kvOpenMainWindow();
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the window goes, which could take an answer
    // The globals that point at the main window and the message owner are reset, so the next test
    // cannot reach a deleted window.
    delete win;
    oWinMain = nullptr;
    kvMessage::defaultOwner = nullptr;
    // Deleting the main window must also take the browser, leaving its global null.
    EXPECT_EQ(oMDICaseManager, nullptr);
  }

  // Opens the browser by the file menu command and returns the global after pumping events; it may
  // be null, so callers assert on it.
  cMDICaseManager* browse() {
    kvCommand(win, cWinMain::ID_MFILE_BROWSECASES);
    kvPump();
    return oMDICaseManager;
  }
  // Rows of the case list in their order.
  static std::vector<std::string> rows(cMDICaseManager* b) {
    std::vector<std::string> out;
    for (int i = 0; i < b->getCaseList()->getNumItems(); i++) out.push_back(b->getCaseList()->getItemText(i).text());
    return out;
  }
  // The case ids listed, in list order.
  static std::vector<std::string> ids(cMDICaseManager* b) {
    std::vector<std::string> out;
    // Joins column 0 (assay) and column 1 (case id) as "assay:case", for example "IBV:C1".
    for (int i = 0; i < b->getCaseList()->getNumItems(); i++)
      out.push_back(b->getCaseList()->getItemText(i).section('\t', 0).text() + std::string(":") +
                    b->getCaseList()->getItemText(i).section('\t', 1).text());
    return out;
  }
  static std::vector<std::string> headers(cMDICaseManager* b) {
    std::vector<std::string> out;
    FXHeader* h = b->getCaseList()->getHeader();
    for (int i = 0; i < h->getNumItems(); i++) out.push_back(h->getItemText(i).text());
    return out;
  }
  static int selectedRows(cMDICaseManager* b) {
    int n = 0;
    // Adds each bool selection state as 0 or 1.
    for (int i = 0; i < b->getCaseList()->getNumItems(); i++) n += b->getCaseList()->isItemSelected(i);
    return n;
  }
  static void chooseCriterion(cMDICaseManager* b, int index) {
    // Both calls notify, so the browser reacts as to a click and shows that criterion's table.
    b->getCriteriaList()->setCurrentItem(index, true);
    b->getCriteriaList()->selectItem(index, true);
  }
  // Types into a cell of the criteria table as a user does: the editor opens,
  // takes the text and is left open.
  static void typeCell(cMDICaseManager* b, int row, int column, const char* value) {
    cColorTable* t = b->getCriteriaTable();
    // Committing first closes any editor still open from an earlier typeCell, before a new one
    // opens.
    t->acceptInput(true);
    t->setCurrentItem(row, column);
    t->startInput(row, column);
    FXTextField* editor = kvFindChild<FXTextField>(t);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on.
    ASSERT_NE(editor, nullptr);
    editor->setText(value);
  }
  static void enterCell(cMDICaseManager* b, int row, int column, const char* value) {
    typeCell(b, row, column, value);
    // The second acceptInput commits what typeCell left in the editor.
    b->getCriteriaTable()->acceptInput(true);
  }
  // Each of the first rowsShown rows as "from|to".
  static std::vector<std::string> table(cMDICaseManager* b, int rowsShown = 4) {
    std::vector<std::string> out;
    for (int r = 0; r < rowsShown; r++)
      out.push_back(std::string(b->getCriteriaTable()->getItemText(r, 0).text()) + "|" +
                    b->getCriteriaTable()->getItemText(r, 1).text());
    return out;
  }
  // Pairs each FROM value with the TO at the same index; a missing TO shows as empty.
  static std::vector<std::string> values(const sCriteriaObject* c) {
    std::vector<std::string> out;
    for (size_t j = 0; j < c->fromValues.size(); j++)
      out.push_back(std::string(c->fromValues[j].text()) + "|" +
                    (j < c->toValues.size() ? c->toValues[j].text() : ""));
    return out;
  }
  // The criteria list marks a criterion that holds values with the browser's filled icon.
  static bool filledMark(cMDICaseManager* b, int index) {
    return b->getCriteriaList()->getItemMiniIcon(index) == b->getFilledMark();
  }
  // What the screen shows of the browser, once the window manager has put
  // the main window up.
  static bool shot(cMDICaseManager* b, const std::string& file) {
    // The condition is never true, so this always waits the full 1500 ms before checking and
    // grabbing.
    kvWaitFor([] { return false; }, 1500);
    EXPECT_EQ(kvLookFaults(b), std::vector<std::string>()) << file;
    return kvScreenGrab(b, file);
  }
  static void quick(cMDICaseManager* b, const std::vector<const char*>& fields) {
    // Fills the six quick fields in order, and any field not given is cleared. As used here, 0 and
    // 1 are the case range, 2 is the population, and 4 and 5 are the date range.
    for (int i = 0; i < 6; i++) b->getField(i)->setText(i < static_cast<int>(fields.size()) ? fields[i] : "");
  }
};

// ---------------------------------------------------------------- opening

TEST_F(CaseBrowser, TheFileMenuOpensItOnEveryCase) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->shown());
  EXPECT_EQ(b->getTitle(), FXString(T("str_cseman_title").c_str()));
  // The browser opens at 600 by 430 and becomes the active child, with every row of the fixture
  // listed.
  EXPECT_EQ(b->getWidth(), 600);
  EXPECT_EQ(b->getHeight(), 430);
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), b);
  EXPECT_EQ(b->getSearchMode(), cMDICaseManager::SEARCH_ALL);
  EXPECT_EQ(b->getCaseList()->getNumItems(), 12);
  EXPECT_EQ(b->getCaptionLabel()->getText(), FXString(T("str_csmdi_cases").c_str()));
  EXPECT_TRUE(b->getMessageLabel()->getText().empty());
  // The fixed columns of a row, and the headers over them.
  EXPECT_EQ(rows(b)[0], "IBV\tC1\t2024-05-01\t10\t5-1\tP1\tT1");
  EXPECT_EQ(headers(b), (std::vector<std::string>{T("str_csmdi_c2"), T("str_csmdi_c0"), T("str_csmdi_c6"),
                                                  T("str_csmdi_c7"), T("str_csmdi_c4"), T("str_csmdi_c1"),
                                                  T("str_csmdi_c3")}));
  // The assays, a built-in one marked.
  ASSERT_EQ(b->getAssayList()->getNumItems(), 2);
  EXPECT_EQ(b->getAssayList()->getItemText(0), FXString("IBV\tBronchitis"));
  // NDV has solid '1' in the fixture, and its title is shown with a "* " prefix.
  EXPECT_EQ(b->getAssayList()->getItemText(1), FXString("NDV\t* Newcastle"));
  // 26 criteria; the C_ and P_ constants are their positions in this list.
  EXPECT_EQ(b->getCriteriaList()->getNumItems(), 26);
  EXPECT_EQ(b->getCriteriaList()->getItemText(P_BIRTH), FXString(T("str_csmdi_p0").c_str()));
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(CaseBrowser, WithoutADatabaseTheDatabaseWindowOpensInstead) {
  cDataLink closed;
  cDataLink* open = oDataLink;
  // oDataLink points at an unopened link only while load runs; the open link is restored before
  // any ASSERT, so a failing check cannot leave it switched.
  oDataLink = &closed;
  kvMessage::answers = {MBOX_CLICKED_OK};
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu());
  kvPump();
  oDataLink = open;
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
  EXPECT_EQ(kvMessage::shown[0].caption, FXString(T("str_error").c_str()));
  EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_nodb").c_str()));
  EXPECT_EQ(oMDICaseManager, nullptr);
  EXPECT_FALSE(cMDICaseManager::isLoaded());
  // The browser is not created, and the database window opens instead.
  EXPECT_NE(oMDIDatabaseManager, nullptr);
}

TEST_F(CaseBrowser, ASecondLoadShowsTheLastResultTitledForItsReceiver) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  // "C" matches eight rows: C1 to C4 under IBV, and C1 and C5 to C7 under NDV.
  quick(b, {"C"});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  ASSERT_EQ(b->getCaseList()->getNumItems(), 8);
  b->getCaseList()->selectItem(2);
  // C8 matches "C", yet the list stays at 8 below, because a second load does not search again.
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases (id,assay_oid) VALUES('C8','IBV');"));
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu(), nullptr, "Export");
  kvPump();
  EXPECT_EQ(oMDICaseManager, b);
  EXPECT_EQ(b->getTitle(), FXString((T("str_cseman_title_for") + " Export").c_str()));
  EXPECT_EQ(b->getCaseList()->getNumItems(), 8);
  EXPECT_TRUE(b->getCaseList()->isItemSelected(2));
  EXPECT_EQ(b->getField(0)->getText(), FXString("C"));
}

TEST_F(CaseBrowser, EveryWayOfClosingHidesItAndTheNextLoadShowsItAsItWas) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  b->getTabBook()->setCurrent(1);
  // A lot value on the detailed page is the state that must survive each way of closing.
  chooseCriterion(b, C_LOT);
  enterCell(b, 0, 0, "L2");
  const struct {
    const char* name;
    std::function<void()> close;
  } ways[] = {
      {"close button", [&] { kvCommand(b, cMDICaseManager::ID_CLOSE); }},
      {"close box", [&] { kvCommand(b, FXMDIChild::ID_MDI_CLOSE); }},
      {"window menu", [&] { kvCommand(b, FXMDIChild::ID_MDI_MENUCLOSE); }},
      {"close request", [&] { b->handle(b, FXSEL(SEL_CLOSE, cMDICaseManager::ID_WINDOW), nullptr); }},
      {"closing all windows", [&] { EXPECT_TRUE(kvHooks.closeAllWindows(nullptr)); }},
  };
  for (const auto& w : ways) {
    // Each way only hides the browser: the same object comes back, on the same page, with L2 still
    // in the criteria table. The list keeps 12 rows because no search ran.
    w.close();
    kvPump();
    ASSERT_EQ(oMDICaseManager, b) << w.name;
    EXPECT_FALSE(b->shown()) << w.name;
    EXPECT_EQ(win->getMdiClient()->getActiveChild(), nullptr) << w.name;
    browse();
    EXPECT_EQ(oMDICaseManager, b) << w.name;
    EXPECT_TRUE(b->shown()) << w.name;
    EXPECT_EQ(win->getMdiClient()->getActiveChild(), b) << w.name;
    EXPECT_EQ(b->getTabBook()->getCurrent(), 1) << w.name;
    EXPECT_EQ(table(b, 1), (std::vector<std::string>{"L2|"})) << w.name;
    EXPECT_EQ(b->getCaseList()->getNumItems(), 12) << w.name;
  }
}

TEST_F(CaseBrowser, RefreshRebuildsTheAssaysAndResearchRepeatsTheLastSearch) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  // Assay 0 is IBV, which gives its six cases.
  b->getAssayList()->selectItem(0);
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  ASSERT_EQ(ids(b), (std::vector<std::string>{"IBV:C1", "IBV:C2", "IBV:C3", "IBV:C4", "IBV:D1", "IBV:D2"}));
  b->getCaseList()->selectItem(0);
  b->getCaseList()->selectItem(3);

  // AAA sorts before IBV, so after the refresh it is the first of three assays.
  ASSERT_TRUE(db.exec("INSERT INTO t_assays (id,title,solid) VALUES('AAA','New','0');"
                      "INSERT INTO t_gncases (id,assay_oid,readingDate) VALUES('C9','IBV','2024-08-01'),"
                      "('C10','NDV','2024-08-01');"));
  // A refresh rebuilds the assay list and drops the selection, but it leaves the six result rows
  // in place.
  kvHooks.refreshCaseBrowser();
  EXPECT_EQ(b->getAssayList()->getNumItems(), 3);
  EXPECT_EQ(b->getAssayList()->getItemText(0), FXString("AAA\tNew"));
  EXPECT_EQ(selectedRows(b), 0);
  EXPECT_EQ(b->getCaseList()->getNumItems(), 6) << "a refresh searches nothing";

  // The inputs shown now: the quick search, no assay chosen any more.
  b->getCaseList()->selectItem(1);
  // The range compares as text: "C1" to "C10" takes both C1 rows and C10, while C2 and C9 sort
  // after "C10". The assays are not filtered, since the refresh cleared their selection.
  quick(b, {"C1", "C10"});
  kvHooks.researchCaseBrowser();
  EXPECT_EQ(b->getSearchMode(), cMDICaseManager::SEARCH_QUICK);
  EXPECT_EQ(ids(b), (std::vector<std::string>{"IBV:C1", "NDV:C1", "NDV:C10"}));
  EXPECT_EQ(selectedRows(b), 0);
}

TEST_F(CaseBrowser, RefreshAndResearchWithoutABrowserDoNothing) {
  // With no browser loaded, these calls show nothing and load nothing.
  kvHooks.refreshCaseBrowser();
  kvHooks.researchCaseBrowser();
  cMDICaseManager::unload();
  cMDICaseManager::unshow();
  EXPECT_FALSE(cMDICaseManager::isLoaded());
  EXPECT_TRUE(kvMessage::shown.empty());
}

// ---------------------------------------------------------------- quick page

const std::vector<std::string> kEvery = {"IBV:C1", "IBV:C2", "IBV:C3", "IBV:C4", "IBV:D1", "IBV:D2",
                                         "NDV:C1", "NDV:C5", "NDV:C6", "NDV:C7", "NDV:D3", "NDV:X'9"};

// Each case sets the quick fields and the assays, runs the quick search from page 0, and expects
// page 2 with the listed rows in list order.
TEST_F(CaseBrowser, QuickSearches) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  const struct {
    const char* name;
    std::vector<const char*> fields;
    std::vector<int> assays;
    std::vector<std::string> found;
  } cases[] = {
      {"nothing typed lists every case", {}, {}, kEvery},
      {"a case id contained", {"d"}, {}, {"IBV:D1", "IBV:D2", "NDV:D3"}},
      {"a case range", {"C2", "C4"}, {}, {"IBV:C2", "IBV:C3", "IBV:C4"}},
      {"to alone acts as from", {"", "D3"}, {}, {"NDV:D3"}},
      {"population and date", {"", "", "P2", "", "2024-05-03", "2024-05-05"}, {}, {"IBV:C3", "IBV:C4", "NDV:C5"}},
      {"an assay chosen", {"C1"}, {1}, {"NDV:C1"}},
      {"both assays chosen", {"C1"}, {0, 1}, {"IBV:C1", "NDV:C1"}},
      {"an apostrophe is dropped", {"X'9"}, {}, {}},
      {"no match", {"ZZ"}, {}, {}},
  };
  for (const auto& c : cases) {
    quick(b, c.fields);
    // The assay selection is cleared first, so each case starts with none chosen.
    b->getAssayList()->killSelection();
    for (int a : c.assays) b->getAssayList()->selectItem(a);
    b->getTabBook()->setCurrent(0);
    kvCommand(b, cMDICaseManager::ID_QSELECT);
    EXPECT_EQ(b->getTabBook()->getCurrent(), 2) << c.name;
    EXPECT_EQ(b->getSearchMode(), cMDICaseManager::SEARCH_QUICK);
    EXPECT_EQ(ids(b), c.found) << c.name;
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(CaseBrowser, AnEmptyResultShowsTheNoCasesMessage) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  // An empty result empties the caption and shows the no-cases message; the next search with
  // results puts the caption back and clears the message.
  quick(b, {"ZZ"});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  EXPECT_EQ(b->getCaseList()->getNumItems(), 0);
  EXPECT_TRUE(b->getCaptionLabel()->getText().empty());
  EXPECT_EQ(b->getMessageLabel()->getText(), FXString(T("str_casesel_no").c_str()));
  quick(b, {});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  EXPECT_EQ(b->getCaptionLabel()->getText(), FXString(T("str_csmdi_cases").c_str()));
  EXPECT_TRUE(b->getMessageLabel()->getText().empty());
}

TEST_F(CaseBrowser, EnterOnTheQuickPageRunsTheQuickSearch) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  b->getTabBook()->setCurrent(0);
  kvPump();
  quick(b, {"D"});
  b->getField(0)->setFocus();
  // Return in a focused quick field runs the quick search, shown here for field 0 and field 4.
  kvKey(b->getField(0), KEY_Return);
  kvPump();
  EXPECT_EQ(b->getTabBook()->getCurrent(), 2);
  EXPECT_EQ(ids(b), (std::vector<std::string>{"IBV:D1", "IBV:D2", "NDV:D3"}));
  // In any of the six fields.
  quick(b, {"", "", "", "", "2024-06-02", ""});
  b->getTabBook()->setCurrent(0);
  b->getField(4)->setFocus();
  kvKey(b->getField(4), KEY_Return);
  kvPump();
  EXPECT_EQ(ids(b), (std::vector<std::string>{"NDV:C7"}));
}

TEST_F(CaseBrowser, TheClearButtonsClearOnlyTheirOwnPage) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  quick(b, {"a", "b", "c", "d", "e", "f"});
  b->getAssayList()->selectItem(1);
  chooseCriterion(b, C_LOT);
  enterCell(b, 0, 0, "L1");
  chooseCriterion(b, P_OWNER);
  enterCell(b, 0, 0, "Farm");
  enterCell(b, 1, 1, "Z");

  // SELALL0 clears the six fields and the assay selection only; the criteria keep their values and
  // marks.
  kvCommand(b, cMDICaseManager::ID_SELALL0);
  for (int i = 0; i < 6; i++) EXPECT_TRUE(b->getField(i)->getText().empty()) << i;
  EXPECT_FALSE(b->getAssayList()->isItemSelected(1));
  EXPECT_TRUE(b->getCriterion(C_LOT)->hasValues());
  EXPECT_TRUE(filledMark(b, P_OWNER));

  quick(b, {"a", "b"});
  b->getAssayList()->selectItem(0);
  // SELALL1 clears all 26 criteria, their marks and the table; the quick fields and the assay
  // selection stay.
  kvCommand(b, cMDICaseManager::ID_SELALL1);
  for (int i = 0; i < 26; i++) {
    EXPECT_FALSE(b->getCriterion(i)->hasValues()) << i;
    EXPECT_FALSE(filledMark(b, i)) << i;
  }
  EXPECT_EQ(table(b, 2), (std::vector<std::string>{"|", "|"}));
  EXPECT_EQ(b->getField(0)->getText(), FXString("a"));
  EXPECT_EQ(b->getField(1)->getText(), FXString("b"));
  EXPECT_TRUE(b->getAssayList()->isItemSelected(0));
}

TEST_F(CaseBrowser, ACancelledCalendarLeavesTheDateAsItWas) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  const struct {
    FXSelector button;
    int field;
  } calendars[] = {{cMDICaseManager::ID_DATE0, 4}, {cMDICaseManager::ID_DATE1, 5}};
  for (const auto& c : calendars) {
    b->getField(c.field)->setText("2020-01-01");
    {
      // Each helper answers exactly one dialog, the calendar; cancelling keeps the field's text.
      kvAutoAnswer answer(oApplicationManager);
      answer.push(FXDialogBox::ID_CANCEL);
      kvCommand(b, c.button);
      EXPECT_EQ(answer.titles.size(), 1u);
    }
    EXPECT_EQ(b->getField(c.field)->getText(), FXString("2020-01-01"));
    {
      kvAutoAnswer answer(oApplicationManager);
      answer.push(FXDialogBox::ID_ACCEPT);
      kvCommand(b, c.button);
      EXPECT_EQ(answer.titles.size(), 1u);
    }
    // Accepting writes a 10-character date in place of the old one.
    const FXString chosen = b->getField(c.field)->getText();
    EXPECT_EQ(chosen.length(), 10);
    EXPECT_NE(chosen, FXString("2020-01-01"));
  }
}

// ---------------------------------------------------------------- detailed page

TEST_F(CaseBrowser, EditingACriterionStoresItsRowsCompacted) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  b->getTabBook()->setCurrent(1);
  chooseCriterion(b, C_LOT);
  kvPump();
  // The parameters label names the criterion being edited.
  EXPECT_EQ(b->getParamsLabel()->getText(), FXString((T("str_csmdi_params") + " [" + T("str_csmdi_c10") + "]").c_str()));
  EXPECT_FALSE(filledMark(b, C_LOT));

  // A TO alone moves to FROM and is a single value.
  enterCell(b, 0, 1, "L3");
  EXPECT_EQ(table(b, 2), (std::vector<std::string>{"L3|", "|"}));
  EXPECT_EQ(values(b->getCriterion(C_LOT)), (std::vector<std::string>{"L3|"}));
  EXPECT_TRUE(filledMark(b, C_LOT));

  // A row typed below a gap moves up; the order stays.
  enterCell(b, 3, 0, "L5");
  EXPECT_EQ(table(b, 4), (std::vector<std::string>{"L3|", "L5|", "|", "|"}));
  enterCell(b, 1, 1, "L7");
  enterCell(b, 5, 0, "L9");
  EXPECT_EQ(table(b, 4), (std::vector<std::string>{"L3|", "L5|L7", "L9|", "|"}));
  EXPECT_EQ(values(b->getCriterion(C_LOT)), (std::vector<std::string>{"L3|", "L5|L7", "L9|"}));

  // A cell of blanks counts as empty.
  enterCell(b, 2, 0, "   ");
  EXPECT_EQ(values(b->getCriterion(C_LOT)), (std::vector<std::string>{"L3|", "L5|L7"}));

  // Emptying the cells one by one; the last one turns the mark back.
  const std::vector<std::vector<std::string>> steps = {{"L5|L7"}, {"L7|"}, {}};
  for (const auto& step : steps) {
    enterCell(b, 0, 0, "");
    EXPECT_EQ(values(b->getCriterion(C_LOT)), step);
  }
  EXPECT_FALSE(b->getCriterion(C_LOT)->hasValues());
  EXPECT_FALSE(filledMark(b, C_LOT));
  EXPECT_EQ(table(b, 2), (std::vector<std::string>{"|", "|"}));
}

TEST_F(CaseBrowser, SwitchingCriterionKeepsTheEditWithTheOneShown) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  b->getTabBook()->setCurrent(1);
  chooseCriterion(b, C_LOT);
  // The editor is left open; choosing another criterion commits the edit to LOT, the one shown,
  // not to REASON.
  typeCell(b, 0, 0, "L4");
  chooseCriterion(b, C_REASON);
  EXPECT_EQ(values(b->getCriterion(C_LOT)), (std::vector<std::string>{"L4|"}));
  EXPECT_FALSE(b->getCriterion(C_REASON)->hasValues());
  EXPECT_EQ(table(b, 1), (std::vector<std::string>{"|"}));
  // Coming back shows it again.
  chooseCriterion(b, C_LOT);
  EXPECT_EQ(table(b, 1), (std::vector<std::string>{"L4|"}));
  // A search commits the edit under way as well.
  typeCell(b, 1, 0, "L5");
  // The detailed search commits the open edit first; lots L4 or L5 then match IBV:C4 and NDV:C5.
  kvCommand(b, cMDICaseManager::ID_DSELECT);
  EXPECT_EQ(values(b->getCriterion(C_LOT)), (std::vector<std::string>{"L4|", "L5|"}));
  EXPECT_EQ(ids(b), (std::vector<std::string>{"IBV:C4", "NDV:C5"}));
}

TEST_F(CaseBrowser, DetailedSearchesAndTheirExtraColumns) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  // The fixed headers are taken before any detailed search adds columns.
  const std::vector<std::string> fixed = headers(b);
  const struct {
    const char* name;
    std::vector<std::pair<int, std::vector<std::pair<const char*, const char*>>>> criteria;
    std::vector<std::string> headers;  // after the fixed ones
    std::vector<std::string> rows;
  } cases[] = {
      {"count and assay add no column",
       {{C_COUNT, {{"12", "16"}}}, {C_ASSAY, {{"NDV", ""}}}},
       {},
       {"NDV\tC7\t2024-06-02\t16\t9-1\tP3\tT1"}},
      {"lot and birth date add two, in list order",
       {{P_BIRTH, {{"2024-02-01", ""}}}, {C_LOT, {{"L3", ""}, {"L5", ""}}}},
       {"str_csmdi_c10", "str_csmdi_p0"},
       {"IBV\tC3\t2024-05-03\t8\t4-2\tP2\tT1\tL3\t2024-02-01", "NDV\tC5\t2024-05-05\t10\t2-1\tP2\tT2\tL5\t2024-02-01"}},
      {"one id under two assays shows each its own lot",
       {{C_ID, {{"C1", ""}}}, {C_LOT, {{"L-", ""}}}},
       {"str_csmdi_c10"},
       {"IBV\tC1\t2024-05-01\t10\t5-1\tP1\tT1\tL-IBV", "NDV\tC1\t2024-05-01\t10\t5-1\tP1\tT1\tL-NDV"}},
      {"no match", {{C_LOT, {{"nothing", ""}}}}, {"str_csmdi_c10"}, {}},
  };
  for (const auto& c : cases) {
    // All criteria are cleared before each case, so earlier cases cannot narrow later ones.
    kvCommand(b, cMDICaseManager::ID_SELALL1);
    b->getTabBook()->setCurrent(1);
    for (const auto& crit : c.criteria) {
      chooseCriterion(b, crit.first);
      for (size_t r = 0; r < crit.second.size(); r++) {
        // Both cells are entered, the empty TO included.
        enterCell(b, static_cast<int>(r), 0, crit.second[r].first);
        enterCell(b, static_cast<int>(r), 1, crit.second[r].second);
      }
    }
    kvCommand(b, cMDICaseManager::ID_DSELECT);
    EXPECT_EQ(b->getTabBook()->getCurrent(), 2) << c.name;
    EXPECT_EQ(b->getSearchMode(), cMDICaseManager::SEARCH_DETAILED) << c.name;
    std::vector<std::string> expected = fixed;
    for (const std::string& h : c.headers) expected.push_back(T(h.c_str()));
    EXPECT_EQ(headers(b), expected) << c.name;
    EXPECT_EQ(rows(b), c.rows) << c.name;
  }
  // A quick search drops the extra columns again.
  quick(b, {});
  // A quick search after a detailed one shows only the fixed headers again.
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  EXPECT_EQ(headers(b), fixed);
  EXPECT_TRUE(kvMessage::shown.empty());
}

// ---------------------------------------------------------------- hand-over

// What a receiver was handed: the document area, the window menu, and the
// (assay id, case id) of each selected row as receivers read them.
struct sHanded {
  // Number of receiver calls; each call overwrites the fields below.
  int calls = 0;
  FXMDIClient* client = nullptr;
  FXPopup* menu = nullptr;
  std::vector<std::string> cases;
  // Whether the browser was still shown at the moment the receiver ran.
  bool browserShown = false;
};
// Global record, because the receiver is a plain function; each hand-over test resets it in SetUp.
sHanded handed;

// Records what it was handed and reads the selected rows through cReadingLoader::selectedItems as
// (assay, case) pairs.
void recordingReceiver(FXMDIClient* client, FXPopup* menu, cSortList& list) {
  handed.calls++;
  handed.client = client;
  handed.menu = menu;
  handed.browserShown = oMDICaseManager && oMDICaseManager->shown();
  handed.cases.clear();
  for (const auto& item : cReadingLoader::selectedItems(list))
    handed.cases.push_back(std::string(item.first.text()) + ":" + item.second.text());
}

class CaseBrowserHandOver : public CaseBrowser {
protected:
  void SetUp() override {
    CaseBrowser::SetUp();
    handed = sHanded();
  }
  void TearDown() override {
    // editCase is set by OpenEditsExactlyOneCase, and it is cleared so that no later test calls
    // into a lambda whose captures are gone.
    kvWiring.editCase = nullptr;
    CaseBrowser::TearDown();
  }
  static bool proceedEnabled(cMDICaseManager* b) {
    // Events are pumped before the button's enabled state is read.
    kvPump();
    return b->getProceedButton()->isEnabled();
  }
  static std::vector<int> selected(cMDICaseManager* b) {
    std::vector<int> out;
    for (int i = 0; i < b->getCaseList()->getNumItems(); i++)
      if (b->getCaseList()->isItemSelected(i)) out.push_back(i);
    return out;
  }
};

TEST_F(CaseBrowserHandOver, ProceedHandsTheSelectedCasesToTheReceiverAndHides) {
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu(), recordingReceiver, "Report");
  cMDICaseManager* b = oMDICaseManager;
  ASSERT_NE(b, nullptr);
  // A detailed search: extra columns follow the two ids.
  chooseCriterion(b, C_LOT);
  // "L" and "Farm" are contained in every lot and owner, so all twelve rows match and two extra
  // columns make 9 headers.
  enterCell(b, 0, 0, "L");
  chooseCriterion(b, P_OWNER);
  enterCell(b, 0, 0, "Farm");
  kvCommand(b, cMDICaseManager::ID_DSELECT);
  ASSERT_EQ(b->getCaseList()->getHeader()->getNumItems(), 9);
  ASSERT_EQ(ids(b), kEvery);
  // Rows 1, 6 and 11 are IBV:C2, NDV:C1 and NDV:X'9 in kEvery order; the receiver must read these
  // ids despite the extra columns.
  for (int row : {1, 6, 11}) b->getCaseList()->selectItem(row);
  kvCommand(b, cMDICaseManager::ID_PROCEED);
  kvPump();
  EXPECT_EQ(handed.calls, 1);
  EXPECT_EQ(handed.client, win->getMdiClient());
  EXPECT_EQ(handed.menu, win->getMdiMenu());
  EXPECT_EQ(handed.cases, (std::vector<std::string>{"IBV:C2", "NDV:C1", "NDV:X'9"}));
  EXPECT_TRUE(handed.browserShown) << "the receiver runs while the browser is shown";
  EXPECT_FALSE(b->shown());

  // Shown again with its rows and selection as left.
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu(), recordingReceiver, "Report");
  EXPECT_TRUE(b->shown());
  EXPECT_EQ(b->getCaseList()->getNumItems(), 12);
  EXPECT_EQ(selected(b), (std::vector<int>{1, 6, 11}));

  // A refresh or a new search in between leaves nothing selected.
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {{"refresh", [] { cMDICaseManager::cmdRefresh(); }},
                 {"research", [] { cMDICaseManager::cmdResearch(); }}};
  for (const auto& c : changes) {
    // Each round selects a row, proceeds (which hides the browser), then changes the list before
    // loading again.
    b->getCaseList()->selectItem(3);
    kvCommand(b, cMDICaseManager::ID_PROCEED);
    c.change();
    cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu(), recordingReceiver, "Report");
    EXPECT_TRUE(selected(b).empty()) << c.name;
    EXPECT_FALSE(proceedEnabled(b)) << c.name;
  }
}

TEST_F(CaseBrowserHandOver, ProceedNeedsASelectedRowAndTheSelectionButtonsWork) {
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu(), recordingReceiver, "Report");
  cMDICaseManager* b = oMDICaseManager;
  ASSERT_NE(b, nullptr);
  b->getTabBook()->setCurrent(2);
  // With nothing selected the button is disabled, and even a direct PROCEED command calls no
  // receiver and keeps the browser shown.
  EXPECT_FALSE(proceedEnabled(b));
  kvCommand(b, cMDICaseManager::ID_PROCEED);
  EXPECT_EQ(handed.calls, 0);
  EXPECT_TRUE(b->shown());

  // LSALL selects all twelve rows and LDSEL deselects them; one selected row is enough to enable
  // proceeding.
  kvCommand(b, cMDICaseManager::ID_LSALL);
  EXPECT_EQ(selected(b).size(), 12u);
  EXPECT_TRUE(proceedEnabled(b));
  kvCommand(b, cMDICaseManager::ID_LDSEL);
  EXPECT_TRUE(selected(b).empty());
  EXPECT_FALSE(proceedEnabled(b));
  b->getCaseList()->selectItem(0);
  EXPECT_TRUE(proceedEnabled(b));
}

TEST_F(CaseBrowserHandOver, RemoveAsksAndRemovesTheSelectedCases) {
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  // No: nothing changes.
  b->getCaseList()->selectItem(0);
  b->getCaseList()->selectItem(1);
  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(b, cMDICaseManager::ID_REMOVE);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::QUESTION);
  EXPECT_EQ(kvMessage::shown[0].caption, FXString(T("str_question").c_str()));
  EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_erasecse").c_str()));
  kvExpectStartsOnNo(T("str_erasecse").c_str());
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases;"), "12");
  EXPECT_EQ(b->getCaseList()->getNumItems(), 12);

  // Yes with two rows whose populations keep other cases: no more questions;
  // the list is searched again and its first row selected.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(b, cMDICaseManager::ID_REMOVE);
  EXPECT_EQ(kvMessage::shown.size(), 1u);
  // Both removed rows were on P1, which still holds NDV:C1, so no population question follows and
  // the count drops from 12 to 10. After the new search, row 0 is selected.
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases;"), "10");
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE assay_oid='IBV' AND id IN ('C1','C2');"), "0");
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE assay_oid='NDV' AND id='C1';"), "1");
  EXPECT_EQ(b->getCaseList()->getNumItems(), 10);
  EXPECT_EQ(selected(b), (std::vector<int>{0}));
}

TEST_F(CaseBrowserHandOver, APopulationLeftWithoutCasesIsOfferedForRemoval) {
  // P4 holds D2 and D3; the population's id carries a percent sign.
  ASSERT_TRUE(db.exec("UPDATE t_gnpopulations SET id='P%s4' WHERE id='P4';"
                      "UPDATE t_gncases SET population_oid='P%s4' WHERE population_oid='P4';"
                      "UPDATE t_gncases SET population_oid='P3' WHERE id LIKE 'X%';"));
  for (int answer : {MBOX_CLICKED_NO, MBOX_CLICKED_YES}) {
    if (answer == MBOX_CLICKED_YES) {
      // The first round removed D2 and D3, so the Yes round puts them back on P%s4.
      ASSERT_TRUE(db.exec("INSERT INTO t_gncases (id,assay_oid,readingDate,population_oid) VALUES"
                          "('D2','IBV','2024-07-01','P%s4'),('D3','NDV','2024-07-02','P%s4');"));
    }
    cMDICaseManager* b = browse();
    ASSERT_NE(b, nullptr);
    quick(b, {"", "", "P%s4"});
    kvCommand(b, cMDICaseManager::ID_QSELECT);
    ASSERT_EQ(ids(b), (std::vector<std::string>{"IBV:D2", "NDV:D3"}));
    kvCommand(b, cMDICaseManager::ID_LSALL);
    kvMessage::shown.clear();
    // The first Yes confirms the removal; the second answer decides the population question, and
    // the population row stays after No and goes after Yes.
    kvMessage::answers = {MBOX_CLICKED_YES, answer};
    kvCommand(b, cMDICaseManager::ID_REMOVE);
    ASSERT_EQ(kvMessage::shown.size(), 2u);
    EXPECT_EQ(kvMessage::shown[1].kind, kvMessage::QUESTION);
    EXPECT_NE(std::string(kvMessage::shown[1].text.text()).find("P%s4"), std::string::npos);
    EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE population_oid='P%s4';"), "0");
    EXPECT_EQ(db.cell("SELECT count(*) FROM t_gnpopulations WHERE id='P%s4';"), answer == MBOX_CLICKED_YES ? "0" : "1");
    EXPECT_EQ(b->getCaseList()->getNumItems(), 0);
    EXPECT_EQ(b->getMessageLabel()->getText(), FXString(T("str_casesel_no").c_str()));
  }
}

TEST_F(CaseBrowserHandOver, OpenEditsExactlyOneCase) {
  std::vector<std::string> edited;
  // Records each call as "assay:case"; the hook takes the case id first.
  kvWiring.editCase = [&](const FXString& caseId, const FXString& assayId) {
    edited.push_back(std::string(assayId.text()) + ":" + caseId.text());
  };
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  const struct {
    const char* name;
    std::vector<int> rows;
    bool opens;
  } cases[] = {{"none", {}, false}, {"two", {0, 5}, false}, {"one", {11}, true}};
  for (const auto& c : cases) {
    kvMessage::shown.clear();
    edited.clear();
    b->getCaseList()->killSelection();
    for (int r : c.rows) b->getCaseList()->selectItem(r);
    // With none or two rows selected, OK answers the single error, and editCase is not called.
    if (!c.opens) kvMessage::answers = {MBOX_CLICKED_OK};
    kvCommand(b, cMDICaseManager::ID_OPEN);
    if (c.opens) {
      EXPECT_TRUE(kvMessage::shown.empty()) << c.name;
      // Row 11 is NDV:X'9, the only row handed to editCase when it alone is selected.
      EXPECT_EQ(edited, (std::vector<std::string>{"NDV:X'9"})) << c.name;
    } else {
      ASSERT_EQ(kvMessage::shown.size(), 1u) << c.name;
      EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR) << c.name;
      EXPECT_EQ(kvMessage::shown[0].caption, FXString(T("str_error").c_str())) << c.name;
      EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_reading_opnmc").c_str())) << c.name;
      EXPECT_TRUE(edited.empty()) << c.name;
    }
  }
}

TEST_F(CaseBrowserHandOver, ExportAndReportCommandsWithoutAReceiverOpenNothing) {
  // The wiring is copied, every receiver is cleared, and the copy is put back after the loop.
  const sKvWiring connected = kvWiring;
  for (kvCaseReceiver& r : kvWiring.receivers) r = nullptr;
  // The export command and the eight report commands all open no browser when their receiver is
  // null, and they show no message.
  for (FXSelector id : {cWinMain::ID_MDATABASE_EXPORT, cWinMain::ID_MREPORTS_CA, cWinMain::ID_MREPORTS_CM,
                        cWinMain::ID_MREPORTS_CS, cWinMain::ID_MREPORTS_CC, cWinMain::ID_MREPORTS_VH,
                        cWinMain::ID_MREPORTS_VD, cWinMain::ID_MREPORTS_TC, cWinMain::ID_MREPORTS_TB}) {
    kvCommand(win, id);
    kvPump();
    EXPECT_EQ(oMDICaseManager, nullptr) << id;
  }
  kvWiring = connected;
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(CaseBrowserHandOver, AReportReceiverGetsTheBrowserTitledForIt) {
  kvWiring.receivers[KV_REPORT_CASE_ANALYSIS] = recordingReceiver;
  kvCommand(win, cWinMain::ID_MREPORTS_CA);
  // The receiver is unset right after the command, so the wiring is clean even if an assertion
  // below fails.
  kvWiring.receivers[KV_REPORT_CASE_ANALYSIS] = nullptr;
  ASSERT_NE(oMDICaseManager, nullptr);
  EXPECT_EQ(oMDICaseManager->getTitle(),
            FXString((T("str_cseman_title_for") + " " + T("str_report_ca")).c_str()));
  // The browser keeps the receiver it was loaded with.
  EXPECT_EQ(oMDICaseManager->getHandler(), &recordingReceiver);
}

// ---------------------------------------------------------------- export

FXString exportName;
// Returns exportName for any mode; set as kvExchangeFile::dialog, it replaces the file dialog
// during export.
FXString exportDialog(kvExchangeMode, const FXString&) { return exportName; }

TEST_F(CaseBrowserHandOver, TheDatabaseMenuExportsTheChosenCases) {
  kvDatabasesFolder data;
  exportName = FXString(data.file("Shipped").c_str());
  kvExchangeFile::dialog = exportDialog;
  // Cases of a population without a program are not exported.
  ASSERT_TRUE(db.exec("UPDATE t_gnpopulations SET vaccine_oid='---';"));

  kvCommand(win, cWinMain::ID_MDATABASE_EXPORT);
  cMDICaseManager* b = oMDICaseManager;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getTitle(), FXString((T("str_cseman_title_for") + " " + T("str_export_title")).c_str()));
  // "C" lists eight rows in kEvery order, so rows 0 and 7 are IBV:C1 and NDV:C7.
  quick(b, {"C"});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  b->getCaseList()->selectItem(0);
  b->getCaseList()->selectItem(7);
  // Yes answers the export warning and OK answers the success message.
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  kvCommand(b, cMDICaseManager::ID_PROCEED);
  // The dialog hook is reset right after export, before any assertion.
  kvExchangeFile::dialog = nullptr;
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_export_confirm").c_str()));
  EXPECT_EQ(kvMessage::shown[1].text, FXString(T("str_success").c_str()));
  EXPECT_FALSE(b->shown());

  // A database of the species, listed by the database window.
  const std::string file = data.file("Shipped.kvpoultry");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(file.c_str(), false, nullptr, true));
    kvResult rows = link.query("SELECT assay_oid,id FROM t_gncases;");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->getRowCount(), 2);
    EXPECT_EQ(rows->getCellString(0, 1), FXString("C1"));
    EXPECT_EQ(rows->getCellString(1, 1), FXString("C7"));
    link.close();
  }
  // The database window must list the new file by its name.
  kvHooks.openDatabaseWindow();
  ASSERT_NE(oMDIDatabaseManager, nullptr);
  bool listed = false;
  for (int i = 0; i < oMDIDatabaseManager->getList()->getNumItems(); i++)
    listed |= std::string(oMDIDatabaseManager->getList()->getItemText(i).text()).find("\tShipped") != std::string::npos;
  EXPECT_TRUE(listed);
}

// A case id pasted with a TAB ("Routine<TAB>check", two spreadsheet cells)
// split its row at the TAB: the date stood under the case column's
// neighbour, and the case read back from the row was "Routine", which
// nothing could export ("could not be exported") or report. Its row keeps its
// columns, and it is that case, not one with a blank there, that is handed
// on, exported and imported back byte for byte.
TEST_F(CaseBrowserHandOver, ACaseIdWithATabKeepsItsColumnsAndIsTheCaseExported) {
  kvDatabasesFolder data;
  exportName = FXString(data.file("Tabs").c_str());
  kvExchangeFile::dialog = exportDialog;
  // char(9) puts a real TAB in SQLite text. hex(zeroblob(10)) is twenty zeros; replacing each "00"
  // with "0.5 " gives ten values, and trim drops the last space. The second case, "Routine check"
  // on P1, also matches "Routine".
  ASSERT_TRUE(
      db.exec("INSERT INTO t_gnpopulations (id,birthDate,vaccine_oid,owner_oid) VALUES"
              "('Flock'||char(9)||'North','2024-01-01','---','Smith'||char(9)||'Jones');"
              "INSERT INTO t_owners (id,solid) VALUES('Smith'||char(9)||'Jones','0');"
              "INSERT INTO t_gncases (id,assay_oid,readingDate,count,age,population_oid,template_oid,"
              "replicates,factor,orientation,alelisa,startPlate,startCell,plateCount,data_defs) VALUES"
              "('Routine'||char(9)||'check','IBV','2024-08-01','10','5-1','Flock'||char(9)||'North','T1',"
              "'0','1','1','1','0','0','1',trim(replace(hex(zeroblob(10)),'00','0.5 '))),"
              "('Routine check','IBV','2024-08-02','11','5-2','P1','T1',"
              "'0','1','1','1','0','0','1',trim(replace(hex(zeroblob(11)),'00','0.5 ')));"));
  const FXString id("Routine\tcheck");

  kvCommand(win, cWinMain::ID_MDATABASE_EXPORT);
  cMDICaseManager* b = oMDICaseManager;
  ASSERT_NE(b, nullptr);
  quick(b, {"Routine"});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  cSortList* list = b->getCaseList();
  ASSERT_EQ(list->getNumItems(), 2);
  // getCell returns the stored value, so the row holding the TAB id is found without reading the
  // display text.
  FXint row = -1;
  for (FXint i = 0; i < list->getNumItems(); i++)
    if (list->getCell(i, 1) == id) row = i;
  ASSERT_GE(row, 0) << "the case read back from its row is not the one stored";
  // Seven columns, the case in the second, the rest where they belong.
  const FXString shown = list->getItemText(row);
  EXPECT_EQ(shown.contains('\t'), 6) << shown.text();
  EXPECT_STREQ(shown.section('\t', 1).text(), "Routine check");
  EXPECT_STREQ(shown.section('\t', 2).text(), "2024-08-01");
  EXPECT_STREQ(shown.section('\t', 3).text(), "10");
  EXPECT_STREQ(shown.section('\t', 5).text(), "Flock North");
  EXPECT_STREQ(list->getCell(row, 5).text(), "Flock\tNorth");
  list->selectItem(row);
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  kvCommand(b, cMDICaseManager::ID_PROCEED);
  kvExchangeFile::dialog = nullptr;
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_STREQ(kvMessage::shown[1].text.text(), T("str_success").c_str());

  const std::string file = data.file("Tabs.kvpoultry");
  // Reads column 0 of a query on the exported file; a file that fails to open gives an empty
  // vector, so the comparisons fail without a crash.
  auto column = [&](const char* sql) {
    cDataLink link;
    std::vector<std::string> out;
    if (!link.open(file.c_str(), false, nullptr, true)) return out;
    if (kvResult rows = link.query(sql))
      for (int r = 0; r < rows->getRowCount(); r++) out.push_back(rows->getCellString(r, 0).text());
    link.close();
    return out;
  };
  // The TABs in the case id, population id and owner come through the export unchanged.
  EXPECT_EQ(column("SELECT id||'|'||readingDate FROM t_gncases;"),
            std::vector<std::string>{"Routine\tcheck|2024-08-01"});
  EXPECT_EQ(column("SELECT id||'|'||owner_oid FROM t_gnpopulations;"),
            std::vector<std::string>{"Flock\tNorth|Smith\tJones"});
  EXPECT_EQ(column("SELECT id FROM t_owners;"), std::vector<std::string>{"Smith\tJones"});

  // Imported into a database without it, it lists as before.
  ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE population_oid='Flock'||char(9)||'North';"
                      "DELETE FROM t_gnpopulations WHERE id='Flock'||char(9)||'North';"
                      "DELETE FROM t_owners;"));
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  // OK answers the import's message.
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE id='Routine'||char(9)||'check' AND "
                    "population_oid='Flock'||char(9)||'North';"),
            "1");
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_owners WHERE id='Smith'||char(9)||'Jones';"), "1");
  // The browser comes back as the same object, so list still points at its case list.
  b = browse();
  ASSERT_NE(b, nullptr);
  quick(b, {"Routine"});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  std::vector<std::string> cases;
  for (FXint i = 0; i < list->getNumItems(); i++)
    cases.push_back(std::string(list->getCell(i, 1).text()) + "|" + list->getItemText(i).section('\t', 2).text());
  // Sorted, because the list order of the two cases is not checked.
  std::sort(cases.begin(), cases.end());
  EXPECT_EQ(cases, (std::vector<std::string>{"Routine\tcheck|2024-08-01", "Routine check|2024-08-02"}));
  EXPECT_TRUE(shot(b, "case-browser-tab-id.png"));
}

// ---------------------------------------------------------------- pictures

TEST_F(CaseBrowser, ThreePages) {
  // Four pictures, each after the layout check: the filled quick page, the detailed page with lot
  // and birth criteria, the list after the detailed search, and an empty result.
  cMDICaseManager* b = browse();
  ASSERT_NE(b, nullptr);
  quick(b, {"C1", "C7", "", "", "2024-05-01", ""});
  b->getAssayList()->selectItem(0);
  b->getTabBook()->setCurrent(0);
  EXPECT_TRUE(shot(b, "case-browser-quick.png"));
  b->getTabBook()->setCurrent(1);
  chooseCriterion(b, C_LOT);
  enterCell(b, 0, 0, "L2");
  enterCell(b, 1, 0, "L3");
  enterCell(b, 1, 1, "L7");
  chooseCriterion(b, P_BIRTH);
  enterCell(b, 0, 0, "2024");
  EXPECT_TRUE(shot(b, "case-browser-detailed.png"));
  kvCommand(b, cMDICaseManager::ID_DSELECT);
  EXPECT_TRUE(shot(b, "case-browser-list.png"));
  quick(b, {"ZZ"});
  kvCommand(b, cMDICaseManager::ID_QSELECT);
  EXPECT_TRUE(shot(b, "case-browser-empty.png"));
}

}  // namespace
