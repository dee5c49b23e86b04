/*
 * Tests the eight record list windows, each opened through the main window and checked through its
 * global pointer, then drives their commands. RecordList and SmallScreenRecordList run once per
 * Member entry: each test empties the member's table, inserts its rows with SQL, sends the
 * member's command to the main window and reads the window back through the member's global.
 * ListCommands exercises New, Open, Duplicate, Remove and refresh, mostly on the owners list.
 * Message boxes are answered from kvMessage::answers, queued before the command, and checked
 * afterwards through kvMessage::shown and boxes(). Windows are destroyed only after the click's
 * handler returns, so tests call kvPump before checking isOpen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cGrowerManager.h"
#include "cMDIContact.h"
#include "cMDIDatabaseManager.h"
#include "cMDIDefinitionLists.h"
#include "cMDIRecordLists.h"
#include "cOwnerManager.h"
#include "cSortList.h"
#include "kvTestLooks.h"
#include "kvTestTyping.h"
#include "recordsTestSupport.h"

namespace {

// One of the eight list windows, the main window's command that opens it and
// the records it is shown with (the table emptied first).
struct Member {
  const char* name;
  FXSelector command;
  const char* table;
  const char* rowsSql;
  const char* className;
  // A function rather than a pointer value, so the global is read when called, after the command
  // has run, and not when the table is built.
  cMDIRecordList* (*global)();  // the open window
  // Compared only when titleKey is null; the Assays entry is the only one with a null key.
  FXString title;  // empty: the key's own text
  const char* titleKey;
  // Lower bounds on the window's size; width is also the exact minimum width the window must
  // report.
  FXint width, height;
  const char* listTitleKey;
  const char* firstHeader;
  // A lower bound: the header may be wider than this.
  FXint firstWidth;
  // Only the Baselines entry has a null here, and its rows then have an empty second cell or "* ".
  const char* secondHeader;  // null: "*"
  FXint secondWidth;
  // Cells are joined by a tab, and a row whose solid column is '1' gets "* " before its second
  // cell (IBV shows "* Bronchitis"). The initial order is by the first cell, ignoring case:
  // "aMPV", "IBV", "NDV".
  std::vector<std::string> rows;  // as shown, in the initial order
  const char* buttonKeys[4];  // new, open, duplicate, remove
  // Indexed in the same order as buttonKeys, with Close at index 4; the Baselines entry uses
  // different ids for its last three buttons.
  std::vector<FXSelector> buttonIds;  // New, Open, Duplicate, Remove, Close
};

// One entry per list window; each command number is sent to the main window by RecordList::open.
const std::vector<Member> members = {
    {"Assays", 83, "t_assays",
     "INSERT INTO t_assays (id,title,solid) VALUES('NDV','Newcastle','0'),('IBV','Bronchitis','1'),"
     "('aMPV','Pneumovirus','0');",
     "cMDIAssayManager", []() -> cMDIRecordList* { return oMDIAssayManager; }, "Assays (POULTRY)", nullptr, 515,
     300, "str_asyman_asylist_title", "str_asyman_asynameh", 120, "str_asyman_asytitleh", 264,
     {"aMPV\tPneumovirus", "IBV\t* Bronchitis", "NDV\tNewcastle"}, {"str_asyman_new", "str_asyman_open", "str_asyman_duplicate", "str_asyman_remove"}, {56, 57, 58, 59, 60}},
    {"Templates", 71, "t_templates",
     "INSERT INTO t_templates (id,date) VALUES('T2','2024-01-05'),('t1','2023-12-01');", "cMDITemplateManager",
     []() -> cMDIRecordList* { return oMDITemplateManager; }, "", "str_tplman_title", 515, 350,
     "str_tplman_tpllist_title", "str_tplman_tplnameh", 264, "str_tplman_tpldateh", 120,
     {"t1\t2023-12-01", "T2\t2024-01-05"}, {"str_tplman_new", "str_tplman_open", "str_tplman_duplicate", "str_tplman_remove"}, {56, 57, 58, 59, 60}},
    {"Vaccines", 81, "t_vaccines",
     "INSERT INTO t_vaccines (id,title,solid) VALUES('Broiler','Broiler program','1'),('Layer','Layer program','0');",
     "cMDIVaccineManager", []() -> cMDIRecordList* { return oMDIVaccineManager; }, "", "str_vacman_title", 515,
     300, "str_vacman_vaclist_title", "str_vacman_vacnameh", 150, "str_vacman_vactitleh", 234,
     {"Broiler\t* Broiler program", "Layer\tLayer program"}, {"str_vacman_new", "str_vacman_open", "str_vacman_duplicate", "str_vacman_remove"}, {56, 57, 58, 59, 60}},
    {"Baselines", 82, "t_baselines", "INSERT INTO t_baselines (id,solid) VALUES('Spring','0'),('Field','1');",
     "cMDIBaselineManager", []() -> cMDIRecordList* { return oMDIBaselineManager; }, "", "str_basman_title", 516,
     300, "str_basman_baslist_title", "str_basman_basnameh", 364, nullptr, 20, {"Field\t* ", "Spring\t"},
     {"str_basman_new", "str_basman_open", "str_basman_duplicate", "str_basman_remove"}, {56, 57, 60, 61, 62}},
    {"Owners", 79, "t_owners",
     "INSERT INTO t_owners (id,ctperson,solid) VALUES('Hill Farm','Ann Reed','0'),('---','None','1'),"
     "('barn co','Bo Lund','0');",
     "cMDIOwnerManager", []() -> cMDIRecordList* { return oMDIOwnerManager; }, "", "str_ownman_title", 515, 200,
     "str_ownman_ownlist_title", "str_ownman_ownnameh", 120, "str_ownman_owntitleh", 264,
     {"---\t* None", "barn co\tBo Lund", "Hill Farm\tAnn Reed"}, {"str_ownman_new", "str_ownman_open", "str_ownman_duplicate", "str_ownman_remove"}, {56, 57, 58, 59, 60}},
    {"Growers", 80, "t_growers",
     "INSERT INTO t_growers (id,ctperson,solid) VALUES('G2','Cy Moss','0'),('G1','Di Park','0');",
     "cMDIGrowerManager", []() -> cMDIRecordList* { return oMDIGrowerManager; }, "", "str_grwman_title", 515, 200,
     "str_grwman_grwlist_title", "str_grwman_grwnameh", 120, "str_grwman_grwtitleh", 264,
     {"G1\tDi Park", "G2\tCy Moss"}, {"str_grwman_new", "str_grwman_open", "str_grwman_duplicate", "str_grwman_remove"}, {56, 57, 58, 59, 60}},
    {"Veterinarians", 78, "t_veterinarians",
     "INSERT INTO t_veterinarians (id,laboratory,solid) VALUES('Dr Vos','North Lab','0'),('Dr Abe','','1');",
     "cMDIVeterinarianManager", []() -> cMDIRecordList* { return oMDIVeterinarianManager; }, "",
     "str_vetman_title", 515, 200, "str_vetman_vetlist_title", "str_vetman_vetnameh", 120, "str_vetman_vettitleh",
     264, {"Dr Abe\t* ", "Dr Vos\tNorth Lab"}, {"str_vetman_new", "str_vetman_open", "str_vetman_duplicate", "str_vetman_remove"}, {56, 57, 58, 59, 60}},
    {"Breeds", 84, "t_breeds", "INSERT INTO t_breeds (id,title,solid) VALUES('ROSS','Ross 308','0'),('Cobb','Cobb 500','0');",
     "cMDIBreedManager", []() -> cMDIRecordList* { return oMDIBreedManager; }, "", "str_breman_title", 515, 200,
     "str_breman_brelist_title", "str_breman_brenameh", 120, "str_breman_bretitleh", 264,
     {"Cobb\tCobb 500", "ROSS\tRoss 308"}, {"str_breman_new", "str_breman_open", "str_breman_duplicate", "str_breman_remove"}, {56, 57, 58, 59, 60}},
};

// Lets gtest print a failing parameter by its name instead of raw bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

// Reads each item's full text top to bottom, so after a sort the result follows the new display
// order.
std::vector<std::string> shownRows(cMDIRecordList* w) {
  std::vector<std::string> rows;
  for (FXint i = 0; i < w->getList()->getNumItems(); i++) rows.push_back(w->getList()->getItemText(i).text());
  return rows;
}

// Indices of the selected items, in display order; empty when nothing is selected.
std::vector<FXint> selectedRows(cMDIRecordList* w) {
  std::vector<FXint> rows;
  for (FXint i = 0; i < w->getList()->getNumItems(); i++)
    if (w->getList()->isItemSelected(i)) rows.push_back(i);
  return rows;
}

// Matches the first cell exactly, case included, and returns the first match, or -1 when no row
// has that id.
FXint rowOf(cMDIRecordList* w, const std::string& id) {
  for (FXint i = 0; i < w->getList()->getNumItems(); i++)
    if (w->getList()->getCell(i, 0) == id.c_str()) return i;
  return -1;
}

// Clears the selection first, so exactly one row ends up selected. The ASSERT returns from this
// helper only, so the calling test goes on after a missing id.
void select(cMDIRecordList* w, const std::string& id) {
  w->getList()->killSelection();
  ASSERT_GE(rowOf(w, id), 0) << id;
  w->getList()->selectItem(rowOf(w, id));
}

}  // namespace

// ------------------------------------------------------------------ members

class RecordList : public RecordWindowTest, public ::testing::WithParamInterface<Member> {
protected:
  // The Member this instance of the test runs with.
  const Member& member() { return GetParam(); }
  // Sends the member's command to the main window and returns whatever its global then holds, null
  // when no window was made.
  cMDIRecordList* open() {
    kvCommand(win, member().command);
    return member().global();
  }
};

TEST_P(RecordList, OpensFromTheMainWindowWithItsTitleColumnsRowsAndButtons) {
  // Delete and insert in one exec, so the window opens on the member's rows only.
  ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + member().table + ";" + member().rowsSql));
  cMDIRecordList* w = open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_STREQ(w->getClassName(), member().className);
  // A member with a title key must show that key's text; the Assays entry compares the literal
  // title instead.
  EXPECT_EQ(w->getTitle(), member().titleKey ? kvText(member().titleKey) : member().title);
  // The main window finds the list by its title.
  EXPECT_EQ(win->getWindow(w->getTitle()), w);
  EXPECT_TRUE(w->getIcon());
  // On the cascade; the height grows when the buttons need it, the width
  // when the columns do (beside the list's scroll bar).
  EXPECT_EQ(w->getX(), cMDIChild::cascadeOffset(cMDIChild::getWindowCount()));
  EXPECT_GE(w->getWidth(), member().width);
  EXPECT_EQ(kvHiddenColumns(w), std::vector<std::string>());
  EXPECT_FALSE(w->getList()->horizontalScrollBar()->shown());
  EXPECT_GE(w->getHeight(), member().height);
  EXPECT_EQ(w->getMinWidth(), member().width);
  EXPECT_EQ(w->getSelector(), 54u);
  // The list's titled frame text appears somewhere in the window's text.
  EXPECT_EQ(kvWindowText(w).find(kvText(member().listTitleKey).text()) != std::string::npos, true);

  cSortList* list = w->getList();
  EXPECT_EQ(list->getSelector(), 55u);
  // Two headers: the remaining checks read column 0 and column 1.
  ASSERT_EQ(list->getNumHeaders(), 2);
  EXPECT_EQ(list->getHeaderText(0), kvText(member().firstHeader));
  // At least as built; wider where a header and its sort arrow need it.
  EXPECT_GE(list->getHeaderSize(0), member().firstWidth);
  // Without a second header key, the second header shows "*".
  EXPECT_EQ(list->getHeaderText(1), member().secondHeader ? kvText(member().secondHeader) : FXString("*"));
  EXPECT_GE(list->getHeaderSize(1), member().secondWidth);
  EXPECT_EQ(shownRows(w), member().rows);
  // The first row selected and current, the list focused.
  EXPECT_EQ(selectedRows(w), std::vector<FXint>{0});
  EXPECT_EQ(list->getCurrentItem(), 0);
  // Follows the focus chain down to the innermost focused widget, which must be the list itself.
  FXWindow* focus = w;
  while (focus->getFocus()) focus = focus->getFocus();
  EXPECT_EQ(focus, list);
  // Drops the first four characters of the class name and lowers the first letter:
  // "cMDIAssayManager" gives "assayManager.png", saved as "list-assayManager.png".
  std::string file = std::string(member().className).substr(4) + ".png";
  file[0] = static_cast<char>(tolower(file[0]));
  picture(w, "list-" + file);

  // Sorting by the second column.
  list->handle(list, FXSEL(SEL_COMMAND, cSortList::ID_SORT), reinterpret_cast<void*>(1));
  // The expected order is a stable sort of the initial rows on the text after the first tab,
  // ignoring case. For Baselines, "" sorts before "* ", so "Spring\t" comes before "Field\t* ";
  // ties keep their initial order.
  std::vector<std::string> bySecond = member().rows;
  std::stable_sort(bySecond.begin(), bySecond.end(), [](const std::string& a, const std::string& b) {
    return comparecase(FXString(a.c_str()).after('\t'), FXString(b.c_str()).after('\t')) < 0;
  });
  EXPECT_EQ(shownRows(w), bySecond);

  const char* what[] = {"new", "open", "duplicate", "remove"};
  // Buttons 0 to 3 are New, Open, Duplicate and Remove; each shows its key's text without the
  // hot-key marker.
  for (int i = 0; i < 4; i++) {
    FXButton* b = w->getButton(member().buttonIds[i]);
    ASSERT_TRUE(b) << what[i];
    EXPECT_EQ(b->getText(), stripHotKey(kvText(member().buttonKeys[i]))) << what[i];
  }
  ASSERT_TRUE(w->getButton(member().buttonIds[4]));
  EXPECT_EQ(w->getButton(member().buttonIds[4])->getText(), stripHotKey(kvText("str_but_close")));
  // New keeps its width; the others fill the column; Remove and Close at the bottom.
  kvPump();
  FXButton* newButton = w->getButton(member().buttonIds[0]);
  EXPECT_EQ(newButton->getWidth(), 88);
  EXPECT_GE(w->getButton(member().buttonIds[1])->getWidth(), 88);
  EXPECT_GT(w->getButton(member().buttonIds[4])->getY(), w->getButton(member().buttonIds[3])->getY());
  // Remove sits more than 20 pixels below Duplicate, so there is a gap between the two groups.
  EXPECT_GT(w->getButton(member().buttonIds[3])->getY(), w->getButton(member().buttonIds[2])->getY() + 20);

  // Close, clicked: the window goes and its global with it, once the
  // button's handler has returned (the button is read after it told).
  FXButton* close = w->getButton(member().buttonIds[4]);
  kvPressRelease(close, close->getWidth() / 2, close->getHeight() / 2);
  // The global is cleared at once, while the window itself still exists until the pump.
  EXPECT_EQ(member().global(), nullptr);
  EXPECT_TRUE(isOpen(w)) << "closed inside the handler";
  kvPump();
  EXPECT_FALSE(isOpen(w));
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_P(RecordList, ColumnsWidenToLongRecordsAndKeepAGap) {
  // Names as labs write them, wider than the columns are made at first.
  const std::string longId = "Hillside Poultry Farm and Hatchery North";
  const std::string sql = std::string("DELETE FROM ") + member().table + ";" + member().rowsSql;
  ASSERT_TRUE(db->exec(sql));
  // Renames the first inserted row, the one with the lowest rowid, to the long id.
  ASSERT_TRUE(db->exec(std::string("UPDATE ") + member().table + " SET id='" + longId + "' WHERE rowid=(SELECT MIN(rowid) FROM " +
                       member().table + ");"));
  cMDIRecordList* w = open();
  ASSERT_TRUE(w);
  kvPump();
  EXPECT_EQ(kvLookFaults(w), std::vector<std::string>());
  // The first column ends up wider than the long id's text in the list's font.
  EXPECT_GT(w->getList()->getHeaderSize(0), w->getList()->getFont()->getTextWidth(longId.c_str()));
  // The window grows with them, as far as the document area has room: the
  // last column is not hidden to the right while there is room to show it.
  const FXint right = w->getX() + w->getWidth(), room = win->getMdiClient()->getWidth();
  EXPECT_LE(right, room);
  // Only when the window stops short of the document area's right edge must no column be hidden.
  if (right < room) {
    EXPECT_EQ(kvHiddenColumns(w), std::vector<std::string>());
  }
  picture(w, std::string("list-long-") + member().name + ".png");
}

// In the main window of the smallest screen (1024 × 768), the tool panel
// beside the documents, every list window shows both columns whole with long
// names in them.
class SmallScreenRecordList : public RecordList {
protected:
  // The screen size is set before RecordList::SetUp so it is already in place while the base
  // set-up runs.
  void SetUp() override {
    screen = FXSize(1024, 768);
    RecordList::SetUp();
  }
};

TEST_P(SmallScreenRecordList, LongNamesLeaveNoColumnOutOfSight) {
  const std::string longName = "Hillside Poultry Farm and Hatchery North";
  ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + member().table + ";" + member().rowsSql));
  // The stored column each list shows second, where it is a text.
  const std::map<std::string, std::string> second = {{"Assays", "title"},          {"Vaccines", "title"},
                                                     {"Owners", "ctperson"},       {"Growers", "ctperson"},
                                                     {"Veterinarians", "laboratory"}, {"Breeds", "title"}};
  std::string set = "id='" + longName + "'";
  if (second.count(member().name)) set += ", " + second.at(member().name) + "='" + longName + "'";
  ASSERT_TRUE(db->exec(std::string("UPDATE ") + member().table + " SET " + set +
                       " WHERE rowid=(SELECT MIN(rowid) FROM " + member().table + ");"));
  // Makes sure the main window really took the small screen's width before judging the list's fit.
  ASSERT_LE(win->getWidth(), 1016);
  cMDIRecordList* w = open();
  ASSERT_TRUE(w);
  kvPump();
  EXPECT_EQ(kvLookFaults(w), std::vector<std::string>());
  EXPECT_EQ(kvHiddenColumns(w), std::vector<std::string>());
  // The window must stay inside the document area on both sides.
  EXPECT_GE(w->getX(), 0);
  EXPECT_LE(w->getX() + w->getWidth(), win->getMdiClient()->getWidth());
  picture(w, std::string("list-small-screen-") + member().name + ".png");
}

TEST_P(RecordList, WithoutADatabaseShowsTheErrorAndOpensTheDatabaseWindow) {
  // With no database, the command must show the error instead of building the list.
  delete db;
  db = nullptr;
  // One OK answer for the single error box.
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(boxes(), texts({"str_nodb"}));
  EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_error"));
  // The database window is opened as well.
  EXPECT_TRUE(cMDIDatabaseManager::isLoaded());
}

TEST_P(RecordList, ASecondLoadBringsTheWindowForwardWithoutRebuilding) {
  ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + member().table + ";" + member().rowsSql));
  cMDIRecordList* w = open();
  ASSERT_TRUE(w);
  // The table is emptied while the window stays open; the rows shown later prove that the second
  // load did not rebuild the list.
  ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + member().table + ";"));
  w->minimize(true);
  kvPump();
  // The same window comes back, restored from its minimized state and made active.
  EXPECT_EQ(open(), w);
  EXPECT_FALSE(w->isMinimized());
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), w);
  EXPECT_EQ(shownRows(w), member().rows);
  // An outside change reaches it through the refresh.
  w->update();
  EXPECT_TRUE(shownRows(w).empty());
}

TEST_P(RecordList, EmptyTableOpenDuplicateAndRemoveDoNothing) {
  // Only the member's own table is emptied, so the list opens with no rows.
  ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + member().table + ";"));
  cMDIRecordList* w = open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(shownRows(w).empty());
  const bool baseline = std::string(member().name) == "Baselines";
  // Indices 1 to 3 of buttonIds are Open, Duplicate and Remove.
  for (int i : {1, 2, 3}) {
    kvMessage::shown.clear();
    // Only the baseline list answers each of these with a box, so an OK answer is queued afresh
    // for each command.
    if (baseline) kvMessage::answers = {MBOX_CLICKED_OK};
    kvCommand(w, member().buttonIds[i]);
    EXPECT_EQ(boxes(), baseline ? texts({"str_basonlyone"}) : std::vector<std::string>{}) << i;
  }
  // The list is still the only document window: nothing was opened.
  EXPECT_EQ(win->getMdiClient()->getFirst(), w);
  EXPECT_EQ(w->getNext(), nullptr);
  // Nothing was inserted by Duplicate.
  EXPECT_EQ(db->cell(std::string("SELECT COUNT(*) FROM ") + member().table + ";"), "0");
}

// Test names end in the member's name, for example
// RecordList.EmptyTableOpenDuplicateAndRemoveDoNothing/Assays.
INSTANTIATE_TEST_SUITE_P(Members, RecordList, ::testing::ValuesIn(members),
                         [](const ::testing::TestParamInfo<Member>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Members, SmallScreenRecordList, ::testing::ValuesIn(members),
                         [](const ::testing::TestParamInfo<Member>& info) { return info.param.name; });

// ------------------------------------------------------------------ owners and the others

class ListCommands : public RecordWindowTest {
protected:
  void SetUp() override {
    RecordWindowTest::SetUp();
    // Empties every table these tests insert into, so each test starts from its own rows.
    ASSERT_TRUE(db->exec("DELETE FROM t_owners; DELETE FROM t_growers; DELETE FROM t_templates;"
                         "DELETE FROM t_baselines;"));
  }
  // The same command the Owners member uses.
  cMDIRecordList* owners() {
    kvCommand(win, 79);
    return oMDIOwnerManager;
  }
  // Ordered by rowid, which is insertion order here, not the list's sorted order.
  std::vector<std::string> ownerIds() { return db->rows("SELECT id FROM t_owners ORDER BY rowid;"); }
  // Scans the document windows for an owner editor with that title; a grower editor with the same
  // title is skipped by the cast.
  cMDIContact* ownerEditor(const FXString& id) {
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
      if (cMDIOwner* e = dynamic_cast<cMDIOwner*>(w))
        if (e->getTitle() == id) return e;
    return nullptr;
  }
  // Counts every document window, lists and editors alike.
  int windows() {
    int n = 0;
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext()) n++;
    return n;
  }
};

TEST_F(ListCommands, NewOpensAnEditorWhoseSaveShowsTheRecordInTheList) {
  cMDIRecordList* w = owners();
  ASSERT_TRUE(w);
  kvCommand(w, cMDIRecordList::ID_NEW);
  cMDIOwner* e = dynamic_cast<cMDIOwner*>(win->getMdiClient()->getActiveChild());
  ASSERT_TRUE(e);
  kvType(e->getIdField(), "Creek Farm");
  // Field 1 holds the owner's second column, the contact person, shown after the tab in the list.
  kvType(static_cast<FXTextField*>(e->fieldControl(1)), "Eve Stone");
  // Save and Close, clicked: the editor goes once the button's handler has
  // returned (the button is read after it told).
  auto click = [&](cMDIContact* editor, FXSelector id) {
    FXButton* button = kvFindChild<FXButton>(editor, id);
    ASSERT_TRUE(button);
    kvPressRelease(button, button->getWidth() / 2, button->getHeight() / 2);
    EXPECT_TRUE(isOpen(editor)) << "closed inside the handler";
    kvPump();
    EXPECT_FALSE(isOpen(editor));
  };
  click(e, cMDIContact::ID_SAVE);
  EXPECT_EQ(shownRows(w), std::vector<std::string>{"Creek Farm\tEve Stone"});
  // The saved record appears in the list without being selected.
  EXPECT_TRUE(selectedRows(w).empty());
  kvCommand(w, cMDIRecordList::ID_NEW);
  e = dynamic_cast<cMDIOwner*>(win->getMdiClient()->getActiveChild());
  ASSERT_TRUE(e);
  kvMessage::answers = {MBOX_CLICKED_NO};  // not to store the new record
  click(e, cMDIContact::ID_CLOSE);
  // Only the record that was saved is stored.
  EXPECT_EQ(ownerIds(), std::vector<std::string>{"Creek Farm"});
}

TEST_F(ListCommands, OpenRaisesTheEditorOfItsOwnKindOnly) {
  ASSERT_TRUE(db->exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('Same','Owner side','0'),"
                       "('Fixed','Built in','1');"
                       "INSERT INTO t_growers (id,ctperson,solid) VALUES('Same','Grower side','0');"));
  // The grower's editor holds the title in the registry.
  cGrowerManager::editGrower(win->getMdiClient(), win->getMdiMenu(), "Same");
  // The grower editor is found through the registry by its title alone.
  cMDIRecordEditor* grower = dynamic_cast<cMDIGrower*>(win->getWindow("Same"));
  ASSERT_TRUE(grower);
  cMDIRecordList* w = owners();
  select(w, "Same");
  kvCommand(w, cMDIRecordList::ID_OPEN);
  cMDIContact* owner = ownerEditor("Same");
  ASSERT_TRUE(owner);
  // The editor shows the owner's row, not the grower's row with the same id.
  EXPECT_EQ(owner->fieldText(1), "Owner side");
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), owner);
  // Open again: the same editor comes forward, no second one.
  win->getMdiClient()->setActiveChild(grower, true);
  const int before = windows();
  kvCommand(w, cMDIRecordList::ID_OPEN);
  EXPECT_EQ(windows(), before);
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), owner);
  // A double click opens as well.
  win->getMdiClient()->setActiveChild(grower, true);
  // A double click on the list goes through the same path as Open.
  w->handle(w->getList(), FXSEL(SEL_DOUBLECLICKED, cMDIRecordList::ID_LIST), nullptr);
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), owner);

  // A built-in owner is not opened.
  select(w, "Fixed");
  // One OK answer for the warning about the built-in row.
  kvMessage::answers = {MBOX_CLICKED_OK};
  kvCommand(w, cMDIRecordList::ID_OPEN);
  EXPECT_EQ(boxes(), texts({"str_eraseownsolid"}));
  EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_warning"));
  // No editor was opened for the built-in owner and no window was added.
  EXPECT_EQ(ownerEditor("Fixed"), nullptr);
  EXPECT_EQ(windows(), before);
}

TEST_F(ListCommands, RemoveClosesTheEditorOfItsOwnKindWithoutAsking) {
  ASSERT_TRUE(db->exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('Same','Owner side','0');"
                       "INSERT INTO t_growers (id,ctperson,solid) VALUES('Same','Grower side','0');"));
  cGrowerManager::editGrower(win->getMdiClient(), win->getMdiMenu(), "Same");
  cOwnerManager::editOwner(win->getMdiClient(), win->getMdiMenu(), "Same");
  cMDIContact* owner = ownerEditor("Same");
  ASSERT_TRUE(owner);
  FXWindow* grower = win->getWindow("Same");
  ASSERT_TRUE(dynamic_cast<cMDIGrower*>(grower));
  // Typing makes the owner editor unsaved, so the remove must close it regardless.
  kvType(static_cast<FXTextField*>(owner->fieldControl(1)), "Changed");
  ASSERT_FALSE(owner->isSaved());
  cMDIRecordList* w = owners();
  select(w, "Same");
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(w, cMDIRecordList::ID_REMOVE);
  // Only the remove question is shown; nothing asks about the editor's unsaved change.
  EXPECT_EQ(boxes(), texts({"str_eraseown"}));
  EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_question"));
  // The question's default button is No.
  kvExpectStartsOnNo(kvText("str_eraseown"));
  EXPECT_EQ(ownerEditor("Same"), nullptr);
  // The grower editor with the same title stays open and its record stays in its table.
  EXPECT_TRUE(isOpen(grower));
  EXPECT_TRUE(ownerIds().empty());
  EXPECT_EQ(db->rows("SELECT ctperson FROM t_growers;"), std::vector<std::string>{"Grower side"});
  EXPECT_TRUE(shownRows(w).empty());
}

// Remove, case by case: the rows before, the row chosen, the answers, the
// boxes, and the ids and the selection after.
struct RemoveCase {
  const char* name;
  // SQL value tuples of (id, ctperson, solid) for t_owners.
  const char* rows;  // owners inserted
  // SQL value tuples of (id, owner_oid) for t_gnpopulations; an empty string inserts none.
  const char* populations;
  const char* chosen;
  std::vector<FXint> answers;
  // Message keys expected, in the order the boxes appear.
  std::vector<const char*> boxes;
  std::vector<std::string> idsAfter;  // in the table
  // First cells of the selected rows after the command.
  std::vector<std::string> selectedAfter;
};

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

// A built-in row or one a population points to is refused with a box and kept selected; a No
// answer keeps everything. A removed middle row selects the next row (B removed, C selected), a
// removed last row selects the new last row (C removed, B selected), and removing the only row
// leaves nothing selected.
const std::vector<RemoveCase> removeCases = {
    {"BuiltIn", "('A','','0'),('S','','1')", "", "S", {MBOX_CLICKED_OK}, {"str_eraseownsolid"}, {"A", "S"}, {"S"}},
    {"UsedByAPopulation", "('A','','0'),('B','','0')", "('P1','B')", "B", {MBOX_CLICKED_OK},
     {"str_erasedataneeded"}, {"A", "B"}, {"B"}},
    {"NoToTheQuestion", "('A','','0'),('B','','0')", "", "A", {MBOX_CLICKED_NO}, {"str_eraseown"}, {"A", "B"},
     {"A"}},
    {"MiddleRowSelectsTheNextRow", "('A','','0'),('B','','0'),('C','','0')", "", "B", {MBOX_CLICKED_YES},
     {"str_eraseown"}, {"A", "C"}, {"C"}},
    {"LastRowSelectsTheNewLastRow", "('A','','0'),('B','','0'),('C','','0')", "", "C", {MBOX_CLICKED_YES},
     {"str_eraseown"}, {"A", "B"}, {"B"}},
    {"OnlyRowLeavesAnEmptyList", "('A','','0')", "", "A", {MBOX_CLICKED_YES}, {"str_eraseown"}, {}, {}},
    {"RecordNamedLikeTheListWindow", "('Owners','','0'),('B','','0')", "", "Owners", {MBOX_CLICKED_YES},
     {"str_eraseown"}, {"B"}, {"B"}},
};

class RemoveRow : public ListCommands, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveRow, AsksWarnsAndReselects) {
  const RemoveCase& c = GetParam();
  ASSERT_TRUE(db->exec(std::string("INSERT INTO t_owners (id,ctperson,solid) VALUES") + c.rows + ";"));
  // Populations are inserted only when the case has any.
  if (*c.populations) {
    ASSERT_TRUE(db->exec(std::string("INSERT INTO t_gnpopulations (id,owner_oid) VALUES") + c.populations + ";"));
  }
  cMDIRecordList* w = owners();
  ASSERT_TRUE(w);
  // The list's title must be "Owners" for the case named like the window to test anything.
  ASSERT_EQ(w->getTitle(), "Owners");
  select(w, c.chosen);
  // Each case queues its own answers, one per expected box.
  kvMessage::answers.assign(c.answers.begin(), c.answers.end());
  kvCommand(w, cMDIRecordList::ID_REMOVE);
  EXPECT_EQ(boxes(), texts(c.boxes));
  EXPECT_EQ(ownerIds(), c.idsAfter);
  std::vector<std::string> selected;
  // Reads the first cell of each selected row.
  for (FXint r : selectedRows(w)) selected.push_back(w->getList()->getCell(r, 0).text());
  EXPECT_EQ(selected, c.selectedAfter);
  EXPECT_EQ(oMDIOwnerManager, w);
  EXPECT_TRUE(isOpen(w));
}

INSTANTIATE_TEST_SUITE_P(Owners, RemoveRow, ::testing::ValuesIn(removeCases),
                         [](const ::testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

TEST_F(ListCommands, RemoveAndDuplicateNeedASelectedRow) {
  ASSERT_TRUE(db->exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('A','','0');"));
  cMDIRecordList* w = owners();
  // A current item remains while nothing is selected; Remove and Duplicate go by the selection and
  // so do nothing.
  w->getList()->killSelection();
  ASSERT_EQ(w->getList()->getCurrentItem(), 0);
  kvCommand(w, cMDIRecordList::ID_REMOVE);
  kvCommand(w, cMDIRecordList::ID_DUPLICATE);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(ownerIds(), std::vector<std::string>{"A"});
}

TEST_F(ListCommands, DuplicateSelectsTheCopy) {
  ASSERT_TRUE(db->exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('A','Ann','0'),('B','Bo','0');"));
  cMDIRecordList* w = owners();
  select(w, "A");
  kvCommand(w, cMDIRecordList::ID_DUPLICATE);
  // The copy gets the id "A #1" and is added at the end of the table.
  EXPECT_EQ(ownerIds(), (std::vector<std::string>{"A", "B", "A #1"}));
  // In the list the copy sorts between A and B and is the row selected, at index 1.
  EXPECT_EQ(shownRows(w), (std::vector<std::string>{"A\tAnn", "A #1\tAnn", "B\tBo"}));
  EXPECT_EQ(selectedRows(w), std::vector<FXint>{1});
}

// Template ids differ by case: the row's own template is copied.
TEST_F(ListCommands, TemplateDuplicateCopiesTheTemplateOfTheRowExactly) {
  ASSERT_TRUE(db->exec("INSERT INTO t_templates (id,date,orientation,alelisa,controls_defs,cases_defs) VALUES"
                       "('abc','2020-01-01',0,0,'',''),('ABC','2024-06-30',0,0,'','');"));
  kvCommand(win, 71);
  cMDIRecordList* w = oMDITemplateManager;
  ASSERT_TRUE(w);
  // rowOf matches case exactly, so this selects the second template, not "abc".
  select(w, "ABC");
  kvCommand(w, cMDIRecordList::ID_DUPLICATE);
  // The copy carries the date of "ABC", showing that the row's own template was duplicated.
  EXPECT_EQ(db->rows("SELECT id,date FROM t_templates ORDER BY rowid;"),
            (std::vector<std::string>{"abc|2020-01-01", "ABC|2024-06-30", "ABC #1|2024-06-30"}));
  ASSERT_EQ(selectedRows(w).size(), 1u);
  EXPECT_EQ(w->getList()->getItemText(selectedRows(w)[0]), "ABC #1\t2024-06-30");
}

TEST_F(ListCommands, TemplateRemoveAsksFirst) {
  ASSERT_TRUE(db->exec("INSERT INTO t_templates (id,date,orientation,alelisa,controls_defs,cases_defs) VALUES"
                       "('T1','2020-01-01',0,0,'',''),('T2','2021-01-01',0,0,'','');"));
  kvCommand(win, 71);
  cMDIRecordList* w = oMDITemplateManager;
  select(w, "T1");
  // The first No keeps both templates; the second command, answered Yes, removes T1.
  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(w, cMDIRecordList::ID_REMOVE);
  EXPECT_EQ(boxes(), texts({"str_erasetpl"}));
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(w, cMDIRecordList::ID_REMOVE);
  EXPECT_EQ(db->rows("SELECT id FROM t_templates;"), std::vector<std::string>{"T2"});
  EXPECT_EQ(shownRows(w), std::vector<std::string>{"T2\t2021-01-01"});
  // The remaining row is selected.
  EXPECT_EQ(selectedRows(w), std::vector<FXint>{0});
}

TEST_F(ListCommands, BaselineWindowNeedsExactlyOneSelectedRow) {
  ASSERT_TRUE(db->exec("INSERT INTO t_baselines (id,solid) VALUES('B1','0'),('B2','0');"));
  kvCommand(win, 82);
  cMDIRecordList* w = oMDIBaselineManager;
  ASSERT_TRUE(w);
  // Neither single nor browse selection is set, so several rows can be selected at once.
  EXPECT_FALSE(w->getList()->getListStyle() & (ICONLIST_SINGLESELECT | ICONLIST_BROWSESELECT));
  // Row 0 is selected on opening, so selecting row 1 makes two.
  w->getList()->selectItem(1);
  ASSERT_EQ(selectedRows(w).size(), 2u);
  // With two rows selected, Open, Duplicate and Remove each refuse with one box and change
  // nothing.
  for (FXSelector id : {cMDIRecordList::ID_OPEN, cMDIRecordList::ID_BASELINE_DUPLICATE,
                        cMDIRecordList::ID_BASELINE_REMOVE}) {
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    kvCommand(w, id);
    EXPECT_EQ(boxes(), texts({"str_basonlyone"})) << id;
  }
  // With no row selected Open refuses in the same way.
  w->getList()->killSelection();
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  kvCommand(w, cMDIRecordList::ID_OPEN);
  EXPECT_EQ(boxes(), texts({"str_basonlyone"}));
  EXPECT_EQ(db->rows("SELECT id FROM t_baselines;"), (std::vector<std::string>{"B1", "B2"}));

  // One row: Duplicate copies it; Export hands over the selected ids.
  select(w, "B2");
  kvMessage::shown.clear();
  // With exactly one row selected, Duplicate shows no box and appends "B2 #1".
  kvCommand(w, cMDIRecordList::ID_BASELINE_DUPLICATE);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(db->rows("SELECT id FROM t_baselines ORDER BY rowid;"),
            (std::vector<std::string>{"B1", "B2", "B2 #1"}));
  std::vector<FXString> exported;
  // Captures the ids handed over by Export, and the hook is cleared straight after the command.
  kvWiring.exportBaselines = [&](const std::vector<FXString>& ids) { exported = ids; };
  w->getList()->selectItem(0);
  kvCommand(w, cMDIRecordList::ID_BASELINE_EXPORT);
  kvWiring.exportBaselines = nullptr;
  // The selection after Duplicate is the copy, and row 0 (B1) was added to it, so Export receives
  // B1 and "B2 #1" in list order.
  EXPECT_EQ(exported, (std::vector<FXString>{"B1", "B2 #1"}));
}

// After a refresh no row is selected; Open then takes the current row, the
// first record of the table, wherever the sort put it.
TEST_F(ListCommands, AfterARefreshOpenTakesTheManagersFirstRecord) {
  ASSERT_TRUE(db->exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('Zeta','','0'),('Alpha','','0');"));
  cMDIRecordList* w = owners();
  // Alpha sorts first although Zeta was inserted first.
  ASSERT_EQ(shownRows(w).front(), "Alpha\t");
  cMDIOwnerManager::cmdRefresh();
  EXPECT_TRUE(selectedRows(w).empty());
  // After the refresh the current row is Zeta's, the table's first record, though it is shown
  // second.
  EXPECT_EQ(w->getList()->getCurrentItem(), rowOf(w, "Zeta"));
  kvCommand(w, cMDIRecordList::ID_OPEN);
  EXPECT_TRUE(ownerEditor("Zeta"));
  EXPECT_FALSE(ownerEditor("Alpha"));
}

TEST_F(ListCommands, RefreshWhileClosedDoesNothing) {
  // The owners list is not open when the test starts.
  EXPECT_FALSE(cMDIOwnerManager::isLoaded());
  cMDIOwnerManager::cmdRefresh();
  // A refresh with no owners list open leaves the global null and opens nothing.
  EXPECT_EQ(oMDIOwnerManager, nullptr);
  cMDIRecordList* w = owners();
  ASSERT_TRUE(cMDIOwnerManager::isLoaded());
  // The window's own close request.
  w->handle(w, FXSEL(SEL_CLOSE, cMDIRecordList::ID_WINDOW), nullptr);
  // The close request marks the list unloaded at once; the window itself is gone only after the
  // pump.
  EXPECT_FALSE(cMDIOwnerManager::isLoaded());
  kvPump();
  EXPECT_FALSE(isOpen(w));
}
