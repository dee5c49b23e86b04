// The template editor in the main window's document area, opened through the
// template manager, its boxes answered through the message queue.
#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cColorTable.h"
#include "cDLGChooseAT.h"
#include "cMDIReadings.h"
#include "cColorsManager.h"
#include "cMDIDefinitionLists.h"
#include "cMDITemplate.h"
#include "cTemplateManager.h"
#include "editorTestSupport.h"
#include "kvTestLooks.h"

namespace {

const std::initializer_list<const char*> kKeys = {
    "str_qsave",         "str_resetcontrols",     "str_resetcontrolsalelisa", "str_alelisa",
    "str_invalid_nocase", "str_invalid_nocontrols", "str_invalid_duplid",       "str_maxtplcontrols",
    "str_opentpl",       "str_erasecs"};

// A radio button clicked: its data target stores the value and tells the window.
void choose(FXRadioButton* b) {
  b->getTarget()->handle(b, FXSEL(SEL_COMMAND, b->getSelector()), (void*)(FXival)1);
  kvPump(1);
}

// A click on a cell of the plate preview.
void click(cMDITemplate* e, int row, int column) {
  e->plateTable->setCurrentItem(row, column);
  e->handle(e->plateTable, FXSEL(SEL_CLICKED, cMDITemplate::ID_PLATETABLE), nullptr);
}

// A case cell typed as the user does: editing starts, the text, Enter.
void typeCell(cMDITemplate* e, int row, int column, const std::string& text) {
  ::typeCell(e->caseTable, row, column, text);
}

// The texts of the first plate's wells, "A1=NEG B1=..." for the wells with text.
std::string wells(cMDITemplate* e, int plate = 0) {
  std::string out;
  for (int c = 0; c < 12; c++)
    for (int r = 0; r < 8; r++) {
      const std::string t = cell(e->plateTable, r + 8 * plate, c);
      if (t.empty()) continue;
      if (!out.empty()) out += " ";
      out += std::string(1, 'A' + r) + std::to_string(c + 1) + "=" + t;
    }
  return out;
}

class TemplateEditor : public EditorTest {
protected:
  cMDITemplate* editor(const FXString& id) { return dynamic_cast<cMDITemplate*>(win->getWindow(id)); }
  cMDITemplate* openNew() {
    return editor(cTemplateManager::newTemplate(win->getMdiClient(), win->getMdiMenu()));
  }
  cMDITemplate* openStored(const FXString& id) {
    return editor(cTemplateManager::editTemplate(win->getMdiClient(), win->getMdiMenu(), id));
  }
  std::string row(const std::string& id) {
    return db->cell("SELECT date||'|'||orientation||'|'||alelisa||'|'||controls_defs||'|'||cases_defs FROM "
                    "t_templates WHERE id='" + id + "';");
  }
  // A new template with one case row of `count` samples and `replicates`.
  cMDITemplate* withCase(const char* count, const char* replicates) {
    cMDITemplate* e = openNew();
    kvCommand(e, cMDITemplate::ID_CASENEW);
    e->caseTable->acceptInput(TRUE);
    typeCell(e, 0, KV_CELL_COUNT, count);
    typeCell(e, 0, KV_CELL_REPLICATES, replicates);
    return e;
  }
};

TEST_F(TemplateEditor, LayoutsAndPairedWells) {
  cMDITemplate* e = openNew();
  ASSERT_NE(e, nullptr);
  // A new window lays out the doubles without a question.
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(e->isSaved());
  EXPECT_EQ(wells(e), "A1=NEG B1=NEG C1=POS D1=POS");
  EXPECT_EQ(S(e->plateCountLabel->getText()), " - 1 plate(s) [92 free wells on the last plate]");
  EXPECT_FALSE(e->typeButton[0]->isEnabled());
  shot(e, "template-editor-doubles.png", false);

  // Triples after Yes.
  kvMessage::answers = {MBOX_CLICKED_YES};
  choose(e->layoutButton[1]);
  EXPECT_EQ(shownKeys(kKeys), (std::vector<std::string>{"str_resetcontrols"}));
  kvExpectStartsOnNo(kvText("str_resetcontrols"));
  EXPECT_EQ(wells(e), "A1=POS B1=NEG C1=POS F12=NEG G12=POS H12=NEG");
  shot(e, "template-editor-triples.png", false);
  // Pairs on and off in triples: the last three move, without a question.
  kvMessage::shown.clear();
  choose(e->wellsButton[1]);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(wells(e), "A1=POS B1=NEG C1=POS A2=POS B2=NEG C2=POS F11=NEG G11=POS H11=NEG F12=NEG G12=POS H12=NEG");
  EXPECT_EQ(e->plateTable->getItemStipple(0, 1), STIPPLE_GRAY);
  EXPECT_EQ(e->plateTable->getItemStipple(0, 0), STIPPLE_NONE);
  // Horizontal is refused with pairs.
  kvMessage::answers = {MBOX_CLICKED_OK};
  choose(e->orientationButton[1]);
  EXPECT_EQ(shownKeys(kKeys), (std::vector<std::string>{"str_alelisa"}));
  EXPECT_EQ(e->record().orientation, 1);
  choose(e->wellsButton[0]);
  EXPECT_EQ(wells(e), "A1=POS B1=NEG C1=POS F12=NEG G12=POS H12=NEG");

  // No to another layout keeps the triples.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_NO};
  choose(e->layoutButton[0]);
  EXPECT_EQ(e->record().layout, 2);
  EXPECT_EQ(e->getPreviousLayout(), 2);
  EXPECT_EQ(wells(e), "A1=POS B1=NEG C1=POS F12=NEG G12=POS H12=NEG");
  e->close(false);
}

TEST_F(TemplateEditor, CustomLayoutClicks) {
  cMDITemplate* e = openNew();
  kvMessage::answers = {MBOX_CLICKED_YES};
  choose(e->layoutButton[2]);
  EXPECT_EQ(e->record().controlCount(), 0);
  EXPECT_TRUE(e->typeButton[0]->isEnabled());
  // Controls at A1 and A2.
  click(e, 0, 0);
  click(e, 0, 1);
  EXPECT_EQ(wells(e), "A1=NEG A2=NEG");
  // Pairs: No keeps both and single wells; Yes removes A2.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_NO};
  choose(e->wellsButton[1]);
  EXPECT_EQ(shownKeys(kKeys), (std::vector<std::string>{"str_resetcontrolsalelisa"}));
  kvExpectStartsOnNo(kvText("str_resetcontrolsalelisa"));
  EXPECT_EQ(e->record().alelisa, 1);
  EXPECT_EQ(e->record().controlCount(), 2);
  kvMessage::answers = {MBOX_CLICKED_YES};
  choose(e->wellsButton[1]);
  EXPECT_EQ(e->record().alelisa, 2);
  EXPECT_EQ(e->record().controlCount(), 1);
  EXPECT_EQ(wells(e), "A1=NEG A2=NEG");  // one pair
  // Clicks on the second-well columns do nothing.
  click(e, 3, 1);
  click(e, 3, 11);
  EXPECT_EQ(e->record().controlCount(), 1);
  // A positive click turns the negative control positive; clear removes it.
  choose(e->typeButton[1]);
  click(e, 0, 0);
  EXPECT_EQ(wells(e), "A1=POS A2=POS");
  EXPECT_EQ(e->record().controlCount(), 1);
  click(e, 2, 4);
  choose(e->typeButton[2]);
  click(e, 0, 0);
  EXPECT_EQ(wells(e), "C5=POS C6=POS");
  shot(e, "template-editor-custom-pairs.png", false);

  // Saving: no case row, then only positive controls.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  kvCommand(e, cMDITemplate::ID_SAVE);
  kvPump();
  kvCommand(e, cMDITemplate::ID_CASENEW);
  e->caseTable->acceptInput(TRUE);
  kvCommand(e, cMDITemplate::ID_SAVE);
  kvPump();
  EXPECT_EQ(shownKeys(kKeys), (std::vector<std::string>{"str_invalid_nocase", "str_invalid_nocontrols"}));
  EXPECT_TRUE(isOpen(e));
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_templates;"), "0");
  e->close(false);
}

TEST_F(TemplateEditor, SavedRowLoadsBackAndRenames) {
  cMDITemplateManager::load(win->getMdiClient(), win->getMdiMenu());
  ASSERT_NE(oMDITemplateManager, nullptr);
  cMDITemplate* e = withCase("10", "1");
  typeCell(e, 0, KV_CELL_NAME, "Flock A");
  typeCell(e, 0, KV_CELL_POPULATION, "House 1");
  typeCell(e, 0, KV_CELL_BLEED, "2008-6-1");
  typeIn(e->getIdField(), "ND weekly");
  const std::string date = S(e->dateLabel->getText());
  kvCommand(e, cMDITemplate::ID_SAVE);
  kvPump();
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(row("ND weekly"), date + "|1|1|1\n-1000\t-1\t2\t3\t-100|1\nFlock A\t10\tHouse 1\t2008-06-01\t0-0\t1\t1");
  // The list window shows what was saved at once.
  EXPECT_EQ(listedIds(oMDITemplateManager), std::vector<std::string>{"ND weekly"});

  // Opened again it shows what was stored, saved; renaming renames the cases.
  ASSERT_TRUE(db->exec("INSERT INTO t_gncases (id, assay_oid, template_oid) VALUES ('C1', 'A', 'ND weekly');"));
  cMDITemplate* again = openStored("ND weekly");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isSaved());
  EXPECT_EQ(cell(again->caseTable, 0, KV_CELL_NAME), "Flock A");
  EXPECT_EQ(cell(again->caseTable, 0, KV_CELL_LOCATION), "(a) P1:E1");
  typeIn(again->getIdField(), "ND daily");
  kvCommand(again, cMDITemplate::ID_SAVE);
  kvPump();
  EXPECT_FALSE(isOpen(again));
  EXPECT_EQ(db->cell("SELECT template_oid FROM t_gncases WHERE id='C1';"), "ND daily");
  EXPECT_EQ(listedIds(oMDITemplateManager), std::vector<std::string>{"ND daily"});
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_templates;"), "1");

  // A stored layout number 7 shows the doubles.
  ASSERT_TRUE(cTemplateManager::addTemplate("Odd", "2020-01-01", 1, 1, "7\n5\t-100", "1\nX\t1\tP\t2020-01-01\t0-0\t0\t1"));
  cMDITemplate* odd = openStored("Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->record().layout, 1);
  EXPECT_EQ(wells(odd), "A1=NEG B1=NEG C1=POS D1=POS E1=a1");
  EXPECT_EQ(S(odd->dateLabel->getText()), "2020-01-01");
  odd->close(false);
}

// Rows written by hand are read trusting nothing.
TEST_F(TemplateEditor, HandWrittenRowsAreBounded) {
  std::string codes = "3\n96\t1096\t-5\t-5\t";
  for (int p = 10; p < 70; p++) codes += std::to_string(p) + "\t";
  std::string cases = "1200\n";
  cases += "big\t5000000\tP\t2020-01-01\t0-0\t9\t0\n";
  cases += "none\t0\tP\t2020-01-01\t0-0\t0\t1\n";
  for (int i = 2; i < 1200; i++) cases += "c" + std::to_string(i) + "\t1\tP\t2020-01-01\t0-0\t0\t1\n";
  ASSERT_TRUE(db->exec("INSERT INTO t_templates VALUES ('Hand', '2020-01-01', 1, 1, '" + codes + "', '" + cases +
                       "');"));
  cMDITemplate* e = openStored("Hand");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(e->caseTable->getNumRows(), 1000);
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_COUNT), "1000");
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_REPLICATES), "3");
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_FACTOR), "1");
  EXPECT_EQ(cell(e->caseTable, 1, KV_CELL_COUNT), "1");
  // Of the first 50 codes, 96 and 1096 name no well and -5 stands once.
  const std::vector<int> kept = e->record().codes();
  EXPECT_EQ(kept.size(), 47u);
  EXPECT_EQ(kept[0], -5);
  for (int code : kept) EXPECT_LT(std::abs(code) % 1000, 96) << code;
  EXPECT_EQ(e->plateTable->getNumRows() % 8, 0);
  e->close(false);

  // 48 paired first-well controls: 1 plate, 0 free wells, no sample.
  std::string pairs = "3\n";
  for (int c = 0; c < 12; c += 2)
    for (int r = 0; r < 8; r++) pairs += std::to_string(-(r + 8 * c == 0 ? 1000 : r + 8 * c)) + "\t";
  pairs += "8\t-100";  // a second well is no control with pairs
  ASSERT_TRUE(cTemplateManager::addTemplate("Full", "2020-01-01", 1, 2, pairs.c_str(),
                                            "1\nX\t3\tP\t2020-01-01\t0-0\t0\t1"));
  cMDITemplate* full = openStored("Full");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->record().controlCount(), 48);
  EXPECT_EQ(S(full->plateCountLabel->getText()), " - 1 plate(s) [0 free wells on the last plate]");
  EXPECT_EQ(full->plateTable->getNumRows(), 8);
  EXPECT_EQ(wells(full).find('X'), std::string::npos);
  EXPECT_EQ(wells(full).find('x'), std::string::npos);
  EXPECT_EQ(cell(full->caseTable, 0, KV_CELL_LOCATION), "");
  full->close(false);
}

TEST_F(TemplateEditor, PreviewOfTheCases) {
  cMDITemplate* e = withCase("10", "1");
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_LOCATION), "(a) P1:E1");
  EXPECT_EQ(cell(e->plateTable, 4, 0), "a1");
  EXPECT_EQ(cell(e->plateTable, 5, 0), "a1'");
  EXPECT_EQ(cell(e->plateTable, 7, 0), "a2'");
  EXPECT_EQ(cell(e->plateTable, 0, 1), "a3");
  EXPECT_EQ(cell(e->plateTable, 7, 2), "a10'");
  EXPECT_EQ(cell(e->plateTable, 0, 3), "");
  EXPECT_EQ(e->plateTable->getCellColor(4, 0), cColorsManager::getColor(0, 0));
  EXPECT_EQ(e->plateTable->getCellColor(5, 0), cColorsManager::getColor(0, -10));
  EXPECT_EQ(S(e->plateCountLabel->getText()), " - 1 plate(s) [72 free wells on the last plate]");
  choose(e->wellsButton[1]);
  EXPECT_EQ(cell(e->plateTable, 4, 0), "a1");
  EXPECT_EQ(cell(e->plateTable, 4, 1), "a1");
  EXPECT_EQ(cell(e->plateTable, 5, 0), "a1'");
  EXPECT_EQ(e->plateTable->getItemStipple(4, 1), STIPPLE_GRAY);
  EXPECT_EQ(S(e->plateCountLabel->getText()), " - 1 plate(s) [48 free wells on the last plate]");
  choose(e->wellsButton[0]);
  // Horizontal doubles: controls A1 to A4, the first sample in A5.
  choose(e->orientationButton[1]);
  EXPECT_EQ(cell(e->plateTable, 0, 3), "POS");
  EXPECT_EQ(cell(e->plateTable, 0, 4), "a1");
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_LOCATION), "(a) P1:A5");
  choose(e->orientationButton[0]);

  // Two plates: 100 samples of a second case.
  kvCommand(e, cMDITemplate::ID_CASENEW);
  e->caseTable->acceptInput(TRUE);
  typeCell(e, 1, KV_CELL_COUNT, "100");
  EXPECT_EQ(e->plateTable->getNumRows(), 16);
  EXPECT_EQ(S(e->plateTable->getRowText(8)), "P2:A");
  EXPECT_EQ(cell(e->caseTable, 1, KV_CELL_LOCATION), "(b) P1:A4");
  shot(e, "template-editor-two-plates.png");
  choose(e->wellsButton[1]);
  EXPECT_EQ(e->plateTable->getNumRows(), 24);
  shot(e, "template-editor-two-plates-paired.png");
  e->close(false);
}

TEST_F(TemplateEditor, CaseTableEdits) {
  cMDITemplate* e = withCase("1", "0");
  // Refused entries empty the cell, edit it again and say why.
  struct Case {
    int column;
    const char* typed;
    const char* key;
    const char* shown;
  } cases[] = {
      {KV_CELL_COUNT, "0", "str_invalid_nzero", ""},
      {KV_CELL_COUNT, "2500", nullptr, "1000"},
      {KV_CELL_COUNT, "12x", "str_invalid_pnum", ""},
      {KV_CELL_COUNT, "", nullptr, "1"},
      {KV_CELL_REPLICATES, "7", nullptr, "3"},
      {KV_CELL_FACTOR, "9", nullptr, "4"},
      {KV_CELL_FACTOR, "0", "str_invalid_nzero", ""},
      {KV_CELL_AGE, "30", nullptr, "4-2"},
      {KV_CELL_AGE, "2-9", nullptr, "3-2"},
      {KV_CELL_BLEED, "2008-6-1", nullptr, "2008-06-01"},
      {KV_CELL_BLEED, "8-6-1", nullptr, "1908-06-01"},
      {KV_CELL_BLEED, "2008/6/1", "str_invalid_date", ""},
      {KV_CELL_NAME, "A_1", "str_invalid_numlet", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    typeCell(e, 0, c.column, c.typed);
    EXPECT_EQ(cell(e->caseTable, 0, c.column), c.shown);
    if (c.key) {
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_EQ(S(kvMessage::shown[0].text), S(kvText("str_invalid") + "\n" + kvText(c.key)));
      EXPECT_TRUE((kvFindChild<FXTextField>(e->caseTable) != nullptr));
      e->caseTable->cancelInput();
      typeCell(e, 0, c.column, c.column == KV_CELL_BLEED ? "2008-1-1" : "1");
    } else {
      EXPECT_TRUE(kvMessage::shown.empty());
    }
  }
  // A name another row has; an emptied name gets a new case id.
  kvCommand(e, cMDITemplate::ID_CASENEW);
  e->caseTable->acceptInput(TRUE);
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  typeCell(e, 1, KV_CELL_NAME, S(e->caseTable->getItemText(0, KV_CELL_NAME)));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(S(kvMessage::shown[0].text), S(kvText("str_invalid") + "\n" + kvText("str_invalid_duplid")));
  e->caseTable->cancelInput();
  typeCell(e, 1, KV_CELL_NAME, "");
  EXPECT_NE(cell(e->caseTable, 1, KV_CELL_NAME), "");

  // New while a row has no name edits that name instead.
  e->caseTable->setItemText(1, KV_CELL_NAME, "");
  kvCommand(e, cMDITemplate::ID_CASENEW);
  EXPECT_EQ(e->caseTable->getNumRows(), 2);
  EXPECT_TRUE((kvFindChild<FXTextField>(e->caseTable) != nullptr));
  EXPECT_EQ(e->caseTable->getCurrentRow(), 1);
  e->caseTable->cancelInput();
  e->caseTable->setItemText(1, KV_CELL_NAME, "second");

  // The 27th row carries aa; deleting the first row recolours the others.
  for (int i = 2; i < 27; i++) {
    kvCommand(e, cMDITemplate::ID_CASENEW);
    e->caseTable->acceptInput(TRUE);
  }
  EXPECT_EQ(cell(e->caseTable, 26, KV_CELL_LOCATION).substr(0, 4), "(aa)");
  e->caseTable->setCurrentItem(0, KV_CELL_NAME);
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(e, cMDITemplate::ID_CASEDEL);
  EXPECT_EQ(shownKeys(kKeys), std::vector<std::string>{"str_erasecs"});
  kvExpectStartsOnNo(kvText("str_erasecs"));
  EXPECT_EQ(e->caseTable->getNumRows(), 26);
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_NAME), "second");
  EXPECT_EQ(e->caseTable->getCellColor(0, KV_CELL_NAME), cColorsManager::getColor(0, 0));
  EXPECT_EQ(e->caseTable->getCellColor(1, KV_CELL_NAME), cColorsManager::getColor(1, 0));

  // Down moves the row's cells; the location stays with the place.
  e->caseTable->setCurrentItem(0, KV_CELL_COUNT);
  kvCommand(e, cMDITemplate::ID_CASEDOWN);
  EXPECT_EQ(cell(e->caseTable, 1, KV_CELL_NAME), "second");
  EXPECT_EQ(e->caseTable->getCurrentRow(), 1);
  EXPECT_EQ(e->caseTable->getCellColor(1, KV_CELL_NAME), cColorsManager::getColor(1, -30));
  e->close(false);
}

TEST_F(TemplateEditor, BovineAges) {
  TearDown();
  start("bovine");
  cMDITemplate* e = withCase("1", "0");
  typeCell(e, 0, KV_CELL_AGE, "30");
  EXPECT_EQ(cell(e->caseTable, 0, KV_CELL_AGE), "6-0");
  e->close(false);
}

}  // namespace

namespace {

// A right press on a bleed date opens the calendar; the chosen date makes the
// template changed, so closing asks.
TEST_F(TemplateEditor, CalendarOnTheBleedDate) {
  ASSERT_TRUE(cTemplateManager::addTemplate("Cal", "2020-01-01", 1, 1, "1\n-1000\t-1\t2\t3\t-100",
                                            "2\nX\t1\tP\t2020-01-01\t0-0\t0\t1\nY\t1\tP\t2020-01-01\t0-0\t0\t1"));
  cMDITemplate* e = openStored("Cal");
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->isSaved());
  cColorTable* t = e->caseTable;
  FXEvent ev;
  ev.type = SEL_RIGHTBUTTONPRESS;
  ev.win_x = t->getColumnX(KV_CELL_BLEED) + t->getColumnWidth(KV_CELL_BLEED) / 2;
  ev.win_y = t->getRowY(1) + t->getRowHeight(1) / 2;
  kvAutoAnswer answer(oApplicationManager);
  answer.push(FXDialogBox::ID_ACCEPT);
  e->handle(t, FXSEL(SEL_RIGHTBUTTONPRESS, cMDITemplate::ID_CASELIST), &ev);
  EXPECT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(t->getCurrentRow(), 1);
  EXPECT_NE(cell(t, 1, KV_CELL_BLEED), "2020-01-01");
  EXPECT_EQ(cell(t, 1, KV_CELL_BLEED).size(), 10u);
  EXPECT_EQ(cell(t, 1, KV_CELL_AGE), "0-0");
  EXPECT_EQ(cell(t, 0, KV_CELL_BLEED), "2020-01-01");
  EXPECT_FALSE(e->isSaved());
  kvMessage::answers = {MBOX_CLICKED_CANCEL};
  kvCommand(e, cMDITemplate::ID_CLOSE);
  kvPump();
  EXPECT_EQ(shownKeys(kKeys), std::vector<std::string>{"str_qsave"});
  EXPECT_TRUE(isOpen(e));
  e->close(false);
}

}  // namespace

namespace {

std::vector<cMDIReadings*> readingsWindows(cWinMain* win) {
  std::vector<cMDIReadings*> out;
  for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
    if (cMDIReadings* r = dynamic_cast<cMDIReadings*>(w)) out.push_back(r);
  return out;
}

// Read and Fill start a reading of the stored template through the chooser.
TEST_F(TemplateEditor, ReadAndFillStartReadings) {
  // A new template answered No: the chooser comes with no template; nothing starts.
  cMDITemplate* e = withCase("3", "0");
  kvMessage::answers = {MBOX_CLICKED_NO};
  ASSERT_TRUE(cAssayManager::addAssay("KIT", "kit", "405", "0", "100\t200\t300\t400", "1\nCorrected S/P\t0.5\t>=\t0",
                                      "", "", "", ""));
  kvAutoAnswer chooser(oApplicationManager);
  chooseAssay(chooser, "KIT");
  kvCommand(e, cMDITemplate::ID_READ);
  EXPECT_EQ(shownKeys(kKeys), std::vector<std::string>{"str_qsave"});
  EXPECT_EQ(chooser.titles.size(), 1u);
  EXPECT_TRUE(readingsWindows(win).empty());

  // Yes stores it; Fill then opens a manual reading of its case.
  typeCell(e, 0, KV_CELL_NAME, "Flock B");
  typeIn(e->getIdField(), "Fill me");
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES};
  chooseAssay(chooser, "KIT");
  kvCommand(e, cMDITemplate::ID_FILL);
  EXPECT_EQ(shownKeys(kKeys), std::vector<std::string>{"str_qsave"});
  EXPECT_TRUE(cTemplateManager::templateExists("Fill me"));
  EXPECT_TRUE(e->isSaved());
  const std::vector<cMDIReadings*> open = readingsWindows(win);
  ASSERT_EQ(open.size(), 1u);
  ASSERT_EQ(open[0]->getReadings().size(), 1u);
  ASSERT_EQ(open[0]->getReadings()[0].cases.size(), 1u);
  EXPECT_EQ(S(open[0]->getReadings()[0].cases[0].id), "Flock B");

  // A rename of the stored template reaches the open reading.
  typeIn(e->getIdField(), "Filled");
  kvCommand(e, cMDITemplate::ID_SAVE);
  kvPump();
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(S(open[0]->getReadings()[0].cases[0].templateId), "Filled");
}

// What the case table's header shows: each column's text, width and justification.
std::vector<std::string> caseHeader(cMDITemplate* e) {
  std::vector<std::string> out;
  FXHeader* h = e->caseTable->getColumnHeader();
  for (int c = 0; c < h->getNumItems(); c++)
    out.push_back(S(h->getItemText(c)) + "|" + std::to_string(h->getItemSize(c)) + "|" +
                  std::to_string(h->getItemJustify(c)));
  return out;
}

// A stored template of `n` short cases, written as another program would.
void storeCases(const char* id, int n) {
  std::string cases = std::to_string(n) + "\n";
  for (int i = 0; i < n; i++) cases += "F" + std::to_string(i) + "\t2\tH1\t2020-01-01\t1-0\t1\t2\n";
  ASSERT_TRUE(cTemplateManager::addTemplate(id, "2020-01-01", 1, 1, "1\n-1000\t-1\t2\t3", cases.c_str()));
}

// Loading replaces the case rows only: a stored template shows the headed
// columns of a new one, however many rows it brings.
TEST_F(TemplateEditor, ReopenedTemplateKeepsTheCaseColumns) {
  cMDITemplate* fresh = openNew();
  ASSERT_NE(fresh, nullptr);
  const std::vector<std::string> header = caseHeader(fresh);
  ASSERT_EQ(header.size(), static_cast<size_t>(KV_CELL_COLUMNS));
  EXPECT_EQ(header[KV_CELL_FACTOR].substr(0, header[KV_CELL_FACTOR].find('|')), S(kvText("str_tplmdi_casefct")));
  fresh->close(false);
  for (int n : {1, 12}) {
    SCOPED_TRACE(n);
    const std::string id = "Stored " + std::to_string(n);
    storeCases(id.c_str(), n);
    cMDITemplate* e = openStored(id.c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->caseTable->getNumRows(), n);
    EXPECT_EQ(caseHeader(e), header);
    EXPECT_EQ(e->caseTable->getColumnHeaderHeight(), 32);
    // A second load (a save and reopen) keeps them as well.
    kvCommand(e, cMDITemplate::ID_CASENEW);
    e->caseTable->acceptInput(TRUE);
    kvCommand(e, cMDITemplate::ID_SAVE);
    kvPump();
    e = openStored(id.c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->caseTable->getNumRows(), n + 1);
    EXPECT_EQ(caseHeader(e), header);
    // This test's document area is narrower than the columns: they are
    // scrolled to.
    kvPump();
    EXPECT_EQ(kvLookFaults(e), std::vector<std::string>());
    FXHeader* h = e->caseTable->getColumnHeader();
    EXPECT_TRUE(h->getTotalSize() <= h->getWidth() || e->caseTable->horizontalScrollBar()->shown());
    e->close(false);
  }
}

// On the screens the program is made for, the smallest (1024 × 768) and the
// usual one (1280 × 1024), every case column, Fct. the last, lies inside the
// visible table, in a new template and in a stored one.
class TemplateEditorOnScreen : public TemplateEditor, public ::testing::WithParamInterface<FXSize> {
protected:
  void SetUp() override { start("poultry", GetParam()); }
  void expectWhole(cMDITemplate* e) {
    kvPump();
    EXPECT_EQ(kvLookFaults(e), std::vector<std::string>());
    EXPECT_EQ(kvHiddenColumns(e), std::vector<std::string>());
    FXHeader* h = e->caseTable->getColumnHeader();
    const FXint left = e->caseTable->getColumnX(KV_CELL_FACTOR);
    EXPECT_GE(left, h->getX());
    EXPECT_LE(left + e->caseTable->getColumnWidth(KV_CELL_FACTOR), h->getX() + h->getWidth());
    EXPECT_GE(e->getX(), 0);
    EXPECT_LE(e->getX() + e->getWidth(), win->getMdiClient()->getWidth());
  }
  std::string picture(const char* what) {
    return "template-editor-" + std::string(what) + "-" + std::to_string(GetParam().w) + "x" +
           std::to_string(GetParam().h) + ".png";
  }
};

TEST_P(TemplateEditorOnScreen, EveryCaseColumnShowsWhole) {
  ASSERT_LE(win->getWidth(), GetParam().w);
  cMDITemplate* fresh = openNew();
  ASSERT_NE(fresh, nullptr);
  expectWhole(fresh);
  const std::vector<std::string> header = caseHeader(fresh);
  shot(fresh, picture("new"), false);
  fresh->close(false);

  storeCases("Layers", 30);
  cMDITemplate* e = openStored("Layers");
  ASSERT_NE(e, nullptr);
  expectWhole(e);
  EXPECT_EQ(caseHeader(e), header);
  shot(e, picture("stored"), false);
  e->close(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, TemplateEditorOnScreen, ::testing::Values(FXSize(1024, 768), FXSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<FXSize>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
