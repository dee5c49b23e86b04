// The assay editor in the main window's document area, opened through the
// assay manager, its boxes answered through the message queue.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CaseChange.h"
#include "cAssayManager.h"
#include "cColorTable.h"
#include "cMDIAssay.h"
#include "cMDIDefinitionLists.h"
#include "editorTestSupport.h"
#include "kvTestLooks.h"

namespace {

// A cell replaced by the user's edit.
void typeCell(cColorTable* table, int row, const std::string& text) {
  // The text is set first; the SEL_REPLACED message with a one-cell range then tells the editor,
  // as a finished cell edit would, and this is where the editor clamps the value.
  table->setItemText(row, 0, text.c_str());
  FXTableRange range;
  range.fm.row = range.to.row = row;
  range.fm.col = range.to.col = 0;
  // The message goes to the table's target under the table's own selector, so the editor sees it
  // as coming from that table.
  table->getTarget()->handle(table, FXSEL(SEL_REPLACED, table->getSelector()), &range);
}

// A check box clicked; the controls it enables follow at the next update.
void toggle(cMDIAssay* e, FXCheckButton* check) {
  check->setCheck(!check->getCheck());
  // The new check state is passed as the message data, as FOX does for a check button command.
  e->handle(check, FXSEL(SEL_COMMAND, check->getSelector()), (void*)(FXival)check->getCheck());
  // Pumping lets the update handlers run, which enable or disable the controls the check governs.
  kvPump();
}

std::vector<std::string> keys() {
  // Lists the box keys shown in order, restricted to the six the editor can show, so other boxes
  // do not disturb the comparisons.
  return shownKeys({"str_qsave", "str_invalidexp", "str_invalid_duplid", "str_eraseasysolid", "str_nochassay",
                           "str_openasy"});
}

// Builds on EditorTest, which provides the main window win and the database db.
class AssayEditor : public EditorTest {
protected:
  // The editor window is looked up by its title, the assay id; nullptr means it is not open.
  cMDIAssay* editor(const FXString& id) { return dynamic_cast<cMDIAssay*>(win->getWindow(id)); }
  cMDIAssay* openNew() { return editor(cAssayManager::newAssay(win->getMdiClient(), win->getMdiMenu())); }
  cMDIAssay* openStored(const FXString& id) {
    return editor(cAssayManager::editAssay(win->getMdiClient(), win->getMdiMenu(), id));
  }
  std::string row(const char* id) {
    // Joins the nine fields with '|'; a missing row yields "", which the first test below uses to
    // prove nothing was written.
    return db->cell(std::string("SELECT title||'|'||filterA||'|'||filterB||'|'||factors_defs||'|'||calculations_defs||"
                                "'|'||titers_defs||'|'||bins_defs||'|'||comments||'|'||rules_defs FROM t_assays "
                                "WHERE id='") + id + "';");
  }
  // Sends ID_SAVE as a menu command would; a saved window closes only at a later kvPump.
  void save(cMDIAssay* e) { kvCommand(e, cMDIAssay::ID_SAVE); }
};

TEST_F(AssayEditor, EditsGiveTheFieldTexts) {
  struct Case {
    const char* name;
    std::function<void(cMDIAssay*)> edit;
    std::function<std::string(cMDIAssay*)> shown;
    const char* expected;
    std::vector<std::string> boxes;
  } cases[] = {
      {"wavelength A emptied", [](cMDIAssay* e) { typeIn(e->filterField[0], ""); },
       [](cMDIAssay* e) { return S(e->filterField[0]->getText()); }, "410", {}},
      {"cut-off A emptied", [](cMDIAssay* e) { typeIn(e->cutoffField[0], ""); },
       [](cMDIAssay* e) { return S(e->cutoffField[0]->getText()); }, "0", {}},
      {"suspect B emptied", [](cMDIAssay* e) { typeIn(e->suspectField[1], ""); },
       [](cMDIAssay* e) { return S(e->suspectField[1]->getText()); }, "0", {}},
      {"factor x3 2500", [](cMDIAssay* e) { typeCell(e->factorTable, 2, "2500"); },
       [](cMDIAssay* e) { return S(e->factorTable->getItemText(2, 0)); }, "1000", {}},
      {"factor x4 -5", [](cMDIAssay* e) { typeCell(e->factorTable, 3, "-5"); },
       [](cMDIAssay* e) { return S(e->factorTable->getItemText(3, 0)); }, "0", {}},
      {"factor x2 of 20 digits", [](cMDIAssay* e) { typeCell(e->factorTable, 1, "99999999999999999999"); },
       [](cMDIAssay* e) { return S(e->factorTable->getItemText(1, 0)); }, "1000", {}},
      {"titer cell 1234567", [](cMDIAssay* e) { typeCell(e->titerTable, 0, "1234567"); },
       [](cMDIAssay* e) { return S(e->titerTable->getItemText(0, 0)); }, "999999", {}},
      {"titer cell 12.7", [](cMDIAssay* e) { typeCell(e->titerTable, 5, "12.7"); },
       [](cMDIAssay* e) { return S(e->titerTable->getItemText(5, 0)); }, "12", {}},
      {"bin cell 0.25", [](cMDIAssay* e) { typeCell(e->binTable, 0, "0.25"); },
       [](cMDIAssay* e) { return S(e->binTable->getItemText(0, 0)); }, "0.25", {}},
      {"bin cell nan", [](cMDIAssay* e) { typeCell(e->binTable, 1, "nan"); },
       [](cMDIAssay* e) { return S(e->binTable->getItemText(1, 0)); }, "0", {}},
      {"slope overflowing",
       [](cMDIAssay* e) {
         toggle(e, e->titerCheck);
         typeIn(e->slopeField, "1e999");
       },
       [](cMDIAssay* e) { return S(e->slopeField->getText()); }, "999999", {}},
      {"intercept -1.5",
       [](cMDIAssay* e) {
         toggle(e, e->titerCheck);
         typeIn(e->interceptField, "-1.5");
       },
       [](cMDIAssay* e) { return S(e->interceptField->getText()); }, "0", {}},
      {"an emptied rule value and a toggled rule",
       [](cMDIAssay* e) {
         e->ruleField[2]->setText("");
         toggle(e, e->ruleCheck[0]);
       },
       [](cMDIAssay* e) { return S(e->ruleField[2]->getText()); }, "0", {}},
      {"abc as cut-off A, shown again at the next edit",
       [](cMDIAssay* e) {
         typeIn(e->cutoffField[0], "abc");
         // Because cut-off A still holds "abc", this edit shows str_invalidexp again and leaves
         // 2500 unclamped.
         typeCell(e->factorTable, 2, "2500");  // no clamp while invalid
       },
       [](cMDIAssay* e) { return S(e->factorTable->getItemText(2, 0)); }, "2500", {"str_invalidexp", "str_invalidexp"}},
      {"a TAB pasted into cut-off A",
       [](cMDIAssay* e) {
         // setText fires no message, so ID_TF_CUTA is sent by hand; the TAB makes the expression
         // invalid, and the text is kept as typed.
         e->cutoffField[0]->setText("0.5\t");
         kvCommand(e, cMDIAssay::ID_TF_CUTA);
       },
       [](cMDIAssay* e) { return S(e->cutoffField[0]->getText()); }, "0.5\t", {"str_invalidexp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvMessage::shown.clear();
    // Exactly one OK is queued per expected box, so any extra box would find no answer.
    kvMessage::answers.assign(c.boxes.size(), MBOX_CLICKED_OK);
    cMDIAssay* e = openNew();
    ASSERT_NE(e, nullptr);
    c.edit(e);
    EXPECT_EQ(c.shown(e), c.expected);
    EXPECT_EQ(keys(), c.boxes);
    // Every edit leaves the new window unsaved, and close(false) discards it without asking.
    EXPECT_FALSE(e->isSaved());
    e->close(false);
    kvPump();
  }
  // Factor x1 cannot be edited.
  cMDIAssay* e = openNew();
  // The first factor cell cannot be edited.
  EXPECT_FALSE(e->factorTable->getCellEditable(0, 0));
  e->close(false);
}

// While B is off, an invalid cut-off B still blocks Save; the box shows twice, once for the edit
// and once for the save.
TEST_F(AssayEditor, InvalidExpressionsBlockSavingAndLimitsAreSortedAnyway) {
  // An invalid cut-off B blocks Save while B is off; nothing is written.
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  cMDIAssay* e = openNew();
  const FXString id = e->getTitle();
  typeIn(e->cutoffField[1], "nc*2");
  save(e);
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_invalidexp", "str_invalidexp"}));
  EXPECT_TRUE(isOpen(e));
  // Nothing is written, so the row lookup under the new window's id yields "".
  EXPECT_EQ(row(id.text()), "");

  // Titer cells 0, 300, 0, 100 read 100, 300, 0, 0 after Save, also when
  // the save is refused as a duplicate id.
  ASSERT_TRUE(cAssayManager::addAssay("TAKEN", "t", "405", "0", "", "1\nRaw OD\t0\t>=\t0", "", "", "", ""));
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  typeIn(e->cutoffField[1], "0");
  const char* typed[] = {"0", "300", "0", "100"};
  for (int i = 0; i < 4; i++) typeCell(e->titerTable, i, typed[i]);
  e->getIdField()->setText("TAKEN");
  save(e);
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_invalid_duplid"}));
  // Nonzero titers are sorted in ascending order and zeros go last: 0, 300, 0, 100 becomes 100,
  // 300, 0, 0. The sort happens even though the save is refused because TAKEN exists.
  const char* sorted[] = {"100", "300", "0", "0"};
  for (int i = 0; i < 4; i++) EXPECT_EQ(S(e->titerTable->getItemText(i, 0)), sorted[i]) << i;
  EXPECT_TRUE(isOpen(e));
  e->close(false);
}

TEST_F(AssayEditor, SavedRowIsTheRecordsRow) {
  cMDIAssay* e = openNew();
  toggle(e, e->calcBCheck);
  // Item 0 of the B formula list is Raw OD.
  e->formulaList[1]->setCurrentItem(0);  // Raw OD
  typeIn(e->cutoffField[1], "na*2");
  toggle(e, e->titerCheck);
  typeIn(e->slopeField, "1.2");
  typeIn(e->interceptField, "3.5");
  // Titers are typed as 1000, 500, 2000 and stored sorted as 500, 1000, 2000.
  for (int i = 0; i < 3; i++) typeCell(e->titerTable, i, i == 1 ? "500" : i ? "2000" : "1000");
  typeCell(e->binTable, 0, "0.2");
  typeCell(e->binTable, 1, "0.1");
  toggle(e, e->ruleCheck[0]);
  e->ruleList[0]->setCurrentItem(2);
  typeIn(e->ruleField[0], "0.3");
  toggle(e, e->ruleCheck[2]);
  e->ruleList[2]->setCurrentItem(1);
  typeIn(e->ruleField[2], "0.5");
  typeIn(e->getIdField(), "MY KIT");
  cAssayRecord expected = e->toRecord();
  // The expected record is sorted the same way Save sorts it, so it can be compared with the
  // stored row.
  expected.sortLimits();
  save(e);
  kvPump();  // the saved window closes once the command has returned
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(editor("MY KIT"), nullptr);  // saved and closed
  auto trim = [](const FXString& t) { return S(FXString(t).trim()); };
  // The expected row has filterA 410 and filterB 0 and an empty comments field. Each part is
  // trimmed, as the stored texts are.
  EXPECT_EQ(row("MY KIT"), trim(expected.title) + "|410|0|" + trim(expected.factorsText()) + "|" +
                               trim(expected.calculationsText()) + "|" + trim(expected.titersText()) + "|" +
                               trim(expected.binsText()) + "||" + trim(expected.rulesText()));
  EXPECT_EQ(db->cell("SELECT titers_defs FROM t_assays WHERE id='MY KIT';").substr(0, 39),
            "1\t1.2\t3.5\tCorrected S/P\n500\t1000\t2000\t0");
  // Rule 0 with list item 2 is stored as "Na <= 0.3", and rule 2 with item 1 as "Pa-Na > 0.5".
  EXPECT_EQ(db->cell("SELECT rules_defs FROM t_assays WHERE id='MY KIT';"), "Na\t<=\t0.3\nPa-Na\t>\t0.5");
  // Opened again, the window shows what was saved.
  cMDIAssay* again = openStored("MY KIT");
  ASSERT_NE(again, nullptr);
  // Reloading must give back the same record, and the reloaded window counts as saved.
  EXPECT_TRUE(again->toRecord() == expected);
  EXPECT_TRUE(again->isSaved());
  shot(again, "assay-editor-b-titers-rules.png");
  again->close(false);
}

TEST_F(AssayEditor, LoadingKeepsWhatTheListsDoNotOffer) {
  // The stored assay has an unlisted formula "Secret", only two factors, and a rule "Xa" among
  // known ones.
  ASSERT_TRUE(cAssayManager::addAssay("ODD", "odd", "405", "0", "100\t200", "1\nSecret\t0.5\t>=\t0", "", "", "",
                                      "Na\t<\t0.3\nXa\t>\t1\nPa/Na\t>=\t2"));
  cMDIAssay* e = openStored("ODD");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isSaved());
  // "Secret" is not in the list, so the list shows Corrected S/P, and Save then writes that
  // formula in its place.
  EXPECT_EQ(S(e->formulaList[0]->getItemText(e->formulaList[0]->getCurrentItem())).substr(0, 13), "Corrected S/P");
  const char* factors[] = {"100", "200", "300", "400"};
  // Factors 3 and 4, absent from the stored text, appear as 300 and 400.
  for (int i = 0; i < 4; i++) EXPECT_EQ(S(e->factorTable->getItemText(i, 0)), factors[i]);
  EXPECT_TRUE(e->ruleCheck[0]->getCheck());
  // Rules Na and Pa/Na turn on checks 0 and 5; all other rule checks stay off.
  EXPECT_TRUE(e->ruleCheck[5]->getCheck());
  for (int k = 1; k < 5; k++) EXPECT_FALSE(e->ruleCheck[k]->getCheck()) << k;
  save(e);
  EXPECT_EQ(db->cell("SELECT calculations_defs FROM t_assays WHERE id='ODD';"), "1\nCorrected S/P\t0.5\t>=\t0");
}

TEST_F(AssayEditor, BuiltInAssayIsNotWritten) {
  const std::string id = "KIT";
  ASSERT_TRUE(cAssayManager::addAssay("KIT", "1", "kit", "405", "0", "100\t200\t300\t400",
                                      "1\nCorrected S/P\t0.2\t>=\t0", "", "", "", ""));
  // The row is taken before editing so that it can be compared unchanged afterwards.
  const std::string before = row(id.c_str());
  kvMessage::answers = {MBOX_CLICKED_OK};
  cMDIAssay* e = openStored(id.c_str());
  ASSERT_NE(e, nullptr);
  typeIn(e->titleField, "changed");
  save(e);
  kvPump();  // the saved window closes once the command has returned
  // Saving a built-in assay shows str_eraseasysolid, closes the window and writes nothing.
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_eraseasysolid"}));
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(row(id.c_str()), before);
}

// A refused change keeps the window unsaved, its title and stored id as
// they were; closing it asks.
TEST_F(AssayEditor, RefusedChangeStaysUnsaved) {
  ASSERT_TRUE(cAssayManager::addAssay("USED", "used", "405", "0", "", "1\nCorrected S/P\t0.5\t>=\t0", "", "", "", ""));
  // Case C1 uses USED with single wells, which forbids a change to paired wells.
  ASSERT_TRUE(db->exec("INSERT INTO t_gncases (id, assay_oid, alelisa) VALUES ('C1', 'USED', '1');"));
  cMDIAssay* e = openStored("USED");
  ASSERT_NE(e, nullptr);
  toggle(e, e->ruleCheck[3]);  // Nha: paired wells
  e->getIdField()->setText("RENAMED");
  kvMessage::answers = {MBOX_CLICKED_OK};
  // The save is refused with str_nochassay; the rename to RENAMED is undone together with the rule
  // change.
  save(e);
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_nochassay"}));
  EXPECT_TRUE(isOpen(e));
  EXPECT_FALSE(e->isSaved());
  EXPECT_EQ(S(e->getTitle()), "USED");
  EXPECT_EQ(S(e->getStoredId()), "USED");
  // rules_defs stays empty, so neither the rule nor the id was written.
  EXPECT_EQ(db->cell("SELECT rules_defs FROM t_assays WHERE id='USED';"), "");
  kvMessage::shown.clear();
  // Cancel on the str_qsave question keeps the unsaved window open.
  kvMessage::answers = {MBOX_CLICKED_CANCEL};
  kvCommand(e, cMDIAssay::ID_CLOSE);
  kvPump();
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_qsave"}));
  EXPECT_TRUE(isOpen(e));
  e->close(false);
}

// On a new assay, B, the titers, the slope and the rules start disabled; the titer cells are drawn
// grey until the titer check is turned on.
TEST_F(AssayEditor, EnablingFollowsTheSwitches) {
  cMDIAssay* e = openNew();
  kvPump();
  EXPECT_FALSE(e->formulaList[1]->isEnabled());
  EXPECT_FALSE(e->cutoffField[1]->isEnabled());
  EXPECT_FALSE(e->titerTable->isEnabled());
  EXPECT_FALSE(e->slopeField->isEnabled());
  EXPECT_FALSE(e->ruleField[0]->isEnabled());
  EXPECT_EQ(e->titerTable->getCellColor(0, 0), FXRGB(223, 220, 220));
  shot(e, "assay-editor-new.png");
  toggle(e, e->calcBCheck);
  toggle(e, e->titerCheck);
  toggle(e, e->ruleCheck[0]);
  // After the toggles, only rule 0's field is enabled, because only ruleCheck[0] was turned on.
  kvPump();
  EXPECT_TRUE(e->formulaList[1]->isEnabled());
  EXPECT_TRUE(e->suspectField[1]->isEnabled());
  EXPECT_TRUE(e->titerTable->isEnabled());
  EXPECT_TRUE(e->interceptField->isEnabled());
  EXPECT_TRUE(e->ruleField[0]->isEnabled());
  EXPECT_FALSE(e->ruleField[1]->isEnabled());
  EXPECT_EQ(e->titerTable->getCellColor(0, 0), FXRGB(255, 255, 255));
  e->close(false);
}

}  // namespace

namespace {

// A rename reaches the stored cases, the list window and, through the change
// notice, the open readings windows.
TEST_F(AssayEditor, RenamingRenamesTheCases) {
  ASSERT_TRUE(cAssayManager::addAssay("OLD", "old", "405", "0", "", "1\nCorrected S/P\t0.5\t>=\t0", "", "", "", ""));
  // Opening the assay list window sets oMDIAssayManager, which the rename must update.
  cMDIAssayManager::load(win->getMdiClient(), win->getMdiMenu());
  ASSERT_NE(oMDIAssayManager, nullptr);
  std::vector<std::string> listed = listedIds(oMDIAssayManager);
  ASSERT_EQ(std::count(listed.begin(), listed.end(), "OLD"), 1);
  ASSERT_TRUE(db->exec("INSERT INTO t_gncases (id, assay_oid, alelisa) VALUES ('C1', 'OLD', '1');"));
  std::vector<std::string> told;
  // Each notice is recorded as "old>new"; the hook is cleared again before the assertions.
  kvHooks.assayChanged = [&told](CaseChange& c) { told.push_back(S(c.text(0)) + ">" + S(c.text(1))); };
  cMDIAssay* e = openStored("OLD");
  ASSERT_NE(e, nullptr);
  typeIn(e->getIdField(), "NEW");
  save(e);
  // The pump lets the saved window close and the list window refresh before they are checked.
  kvPump();  // the saved window closes once the command has returned
  kvHooks.assayChanged = nullptr;
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(db->cell("SELECT assay_oid FROM t_gncases WHERE id='C1';"), "NEW");
  EXPECT_EQ(told, std::vector<std::string>{"OLD>NEW"});
  // After the rename the list holds NEW once and OLD no more.
  listed = listedIds(oMDIAssayManager);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "OLD"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "NEW"), 1);
}

}  // namespace

namespace {

// In the main window of the smallest screen (1024 × 768) every list and table
// of the editor shows its texts whole; the titer formula list keeps at least
// its designed width and is as wide as its longest formula ("Corrected S/P").
class SmallScreenAssayEditor : public AssayEditor {
protected:
  // Starts the poultry database on a 1024 × 768 main window instead of the fixture's usual size.
  void SetUp() override { start("poultry", FXSize(1024, 768)); }
};

TEST_F(SmallScreenAssayEditor, EveryListShowsItsTextsWhole) {
  cMDIAssay* e = openNew();
  ASSERT_NE(e, nullptr);
  toggle(e, e->calcBCheck);
  toggle(e, e->titerCheck);
  kvPump();
  FXListBox* titers = e->formulaList[2];
  FXint longest = 0;
  // Finds the longest text in the titer formula list; ties keep the earlier item.
  for (FXint i = 0; i < titers->getNumItems(); i++)
    if (titers->getItemText(i).length() > titers->getItemText(longest).length()) longest = i;
  ASSERT_EQ(S(titers->getItemText(longest)), "Corrected S/P");
  // 101 is the smallest width the titer formula list is held to.
  EXPECT_GE(titers->getWidth(), 101);
  // kvLookFaults reports every control whose text does not fit; the expected result is an empty
  // list.
  EXPECT_EQ(kvLookFaults(e), std::vector<std::string>());
  // The editor must lie inside the width of the document area.
  EXPECT_LE(e->getX() + e->getWidth(), win->getMdiClient()->getWidth());
  shot(e, "assay-editor-1024.png");
  e->close(false);
}

}  // namespace
