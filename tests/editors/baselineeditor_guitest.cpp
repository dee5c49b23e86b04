// The baseline editor in the main window's document area: its table and
// row text, the case browser in baseline mode bound to it, and the cases
// loaded into it, boxes answered through the message queue.
#include <functional>
#include <string>
#include <vector>

#include "baselineTestSupport.h"
#include "cBaselineManager.h"
#include "cColorTable.h"
#include "cDLGBslCases.h"
#include "cMDIBaseline.h"
#include "cMDICaseManager.h"
#include "cMDIDefinitionLists.h"
#include "editorTestSupport.h"
#include "kvTestLooks.h"
#include "kvWaitCursor.h"
#include "kvXInput.h"

using namespace kvBaselineCases;

namespace {

std::vector<std::string> keys() {
  return shownKeys({"str_qsave", "str_bslmdi_arerr", "str_openbsl", "str_invalid_duplid", "str_report_notiter",
                    "str_reading_incompatcse", "str_erasebsl", "str_memalloc"});
}

// A cell replaced by the user's edit.
void replaceCell(cColorTable* table, int row, int column, const std::string& text) {
  table->setItemText(row, column, text.c_str());
  FXTableRange range;
  range.fm.row = range.to.row = row;
  range.fm.col = range.to.col = column;
  table->getTarget()->handle(table, FXSEL(SEL_REPLACED, table->getSelector()), &range);
}

std::string cell(cMDIBaseline* e, int row, int column) { return S(e->getTable()->getItemText(row, column)); }

// Each test starts with the assays added to the test database; a failure here stops the test
// before any window opens.
class BaselineEditor : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(addAssays(*db));
  }
  void TearDown() override {
    // The list made by caseList is owned by the fixture, so it is freed here and before each new
    // list is built.
    delete list;
    list = nullptr;
    EditorTest::TearDown();
  }
  // Gives null when the window found for the id is not a baseline editor;
  // ClosingTheBoundEditorHidesTheBrowser relies on this to see that a removed baseline's editor is
  // gone.
  cMDIBaseline* editor(const FXString& id) { return dynamic_cast<cMDIBaseline*>(win->getWindow(id)); }
  cMDIBaseline* openNew() { return editor(cBaselineManager::newBaseline(win->getMdiClient(), win->getMdiMenu())); }
  cMDIBaseline* openStored(const FXString& id) {
    return editor(cBaselineManager::editBaseline(win->getMdiClient(), win->getMdiMenu(), id));
  }
  // A row's ages typed in.
  static void ages(cMDIBaseline* e, int row, const char* from, const char* to) {
    replaceCell(e->getTable(), row, KV_BASELINE_FROM, from);
    replaceCell(e->getTable(), row, KV_BASELINE_TO, to);
  }
  // Stores the cases with one text: one transaction.
  void storeAll(const std::vector<sCase>& cases) {
    std::string sql;
    for (const sCase& c : cases) sql += insertSql(c);
    ASSERT_TRUE(db->exec(sql));
  }
  // A case list of (assay id, case id) rows, the given ones selected.
  cSortList* caseList(const std::vector<std::pair<const char*, const char*>>& rows, std::vector<int> selected) {
    delete list;
    list = new cSortList(win, nullptr, 0, ICONLIST_EXTENDEDSELECT);
    list->create();
    for (const auto& r : rows) list->appendItem(FXString(r.first) + "\t" + r.second + "\t2026-12-01");
    for (int i : selected) list->selectItem(i);
    return list;
  }
  // Selects the browser's rows of these case ids.
  static void choose(cMDICaseManager* b, const std::vector<std::string>& ids) {
    // The browser's own list is cleared first, so only the ids given end up selected; an id with
    // no row is silently skipped.
    cSortList* l = b->getCaseList();
    l->killSelection();
    for (int i = 0; i < l->getNumItems(); i++)
      for (const std::string& id : ids)
        if (S(l->getItemText(i).section('\t', 1)) == id) l->selectItem(i);
  }
  // Flattens the editor's readings into "assay:case" strings in their stored order, so a test can
  // compare both which cases were loaded and how they were sorted.
  static std::vector<std::string> loadedIds(cMDIBaseline* e) {
    std::vector<std::string> out;
    for (const sReading& r : e->getReadings())
      for (const sReadingCase& c : r.cases) out.push_back(S(r.assayId) + ":" + S(c.id));
    return out;
  }

  cSortList* list = nullptr;
};

class BaselineEditorBovine : public BaselineEditor {
protected:
  // Replaces the base SetUp with start("bovine"), so ages are parsed in the bovine format;
  // AgesInTheBovineFormat shows 12 becoming 2-2.
  void SetUp() override { start("bovine"); }
};

}  // namespace

TEST_F(BaselineEditor, TheWindowAsBuilt) {
  cMDIBaseline* e = openNew();
  ASSERT_NE(e, nullptr);
  // Fixed size of a newly opened editor; the column widths below are minimums, since columns may
  // grow with the header text.
  EXPECT_EQ(e->getWidth(), 508);
  EXPECT_EQ(e->getHeight(), 388);
  EXPECT_EQ(S(e->getClassName()), "cMDIBaseline");
  cColorTable* t = e->getTable();
  ASSERT_EQ(t->getNumRows(), 30);
  ASSERT_EQ(t->getNumColumns(), 5);
  const char* heads[5] = {"str_bslmdi_fa", "str_bslmdi_ta", "str_bslmdi_l", "str_bslmdi_h", "str_bslmdi_s"};
  const int widths[5] = {77, 80, 65, 65, 70};
  for (int c = 0; c < 5; c++) {
    EXPECT_EQ(t->getColumnText(c), kvText(heads[c]));
    EXPECT_GE(t->getColumnWidth(c), widths[c]);
    // Row 29, the last of thirty, shows the unset state: "-" in the two age columns and empty
    // titer cells.
    EXPECT_EQ(cell(e, 29, c), c < 2 ? "-" : "");
  }
  EXPECT_EQ(S(t->getRowText(29)), "30");
  // Row numbers 10 to 30 whole, every header whole.
  EXPECT_EQ(kvLookFaults(e), std::vector<std::string>());
  // A titer cell such as row 3, column 4 carries the table's fixed background colour.
  EXPECT_EQ(t->getCellColor(3, 4), FXRGB(240, 230, 200));
  EXPECT_TRUE(e->getSaveButton()->getButtonStyle() & BUTTON_DEFAULT);
  EXPECT_EQ(e->getLoadCasesButton()->getWidth(), 80);
  // Each control inside the window and above the comments' bottom.
  for (FXWindow* w : std::initializer_list<FXWindow*>{e->getLoadCasesButton(), e->getSaveButton(),
                                                      e->getCloseButton(), t, e->getComments()}) {
    FXint x, y;
    w->translateCoordinatesTo(x, y, e, 0, 0);
    EXPECT_GE(x, 0);
    EXPECT_LE(y + w->getHeight(), e->getHeight());
  }
  // A new window has no readings or cases loaded and counts as unsaved, so closing it asks the
  // save question.
  EXPECT_EQ(e->getReadingCount(), 0);
  EXPECT_EQ(e->getCaseTotal(), 0);
  EXPECT_FALSE(e->isSaved());
}

TEST_F(BaselineEditor, TypedStoredAndReopened) {
  // An untouched window stores thirty unset rows, trimmed at the end.
  cMDIBaseline* blank = openNew();
  // A new window may have no stored id yet, so its title is used as the key to look up the row
  // just written.
  const FXString blankId = blank->getStoredId().empty() ? blank->getTitle() : blank->getStoredId();
  kvCommand(blank, cMDIBaseline::ID_SAVE);
  kvPump();
  std::string expected;
  // Each of the 29 unset rows is "-\t-" plus three empty titer fields and a newline. The last row
  // loses its trailing tabs, which is the trimming the comment above mentions.
  for (int i = 0; i < 30; i++) expected += i < 29 ? "-\t-\t\t\t\n" : "-\t-";
  EXPECT_EQ(db->cell("SELECT params_defs FROM t_baselines WHERE id='" + S(blankId) + "';"), expected);

  cMDIBaseline* e = openNew();
  e->getIdField()->setText("Broilers");
  ages(e, 0, "0-0", "2-6");
  replaceCell(e->getTable(), 0, KV_BASELINE_LOW, "100");
  replaceCell(e->getTable(), 0, KV_BASELINE_HIGH, "800.25");
  replaceCell(e->getTable(), 0, KV_BASELINE_MEAN, "400");
  // Typed 21 is stored as 3-0: with the carry shown in TypedAgeCells, 21 is three full units of
  // seven and nothing left over.
  ages(e, 2, "21", "5-0");
  e->getComments()->setText("Ross flocks");
  shot(e, "screenshots/baseline_editor.png", false);
  kvCommand(e, cMDIBaseline::ID_SAVE);
  kvPump();
  EXPECT_FALSE(isOpen(e)) << "Save closes a saved window";
  EXPECT_EQ(db->cell("SELECT comments FROM t_baselines WHERE id='Broilers';"), "Ross flocks");
  // The 38 characters cover row 0 (23 characters), the unset row 1 (7 characters) and the first 8
  // characters of row 2. Row 2 keeps a trailing tab because only the final row is trimmed.
  EXPECT_EQ(db->cell("SELECT substr(params_defs,1,38) FROM t_baselines WHERE id='Broilers';"),
            "0-0\t2-6\t100\t800.25\t400\n-\t-\t\t\t\n3-0\t5-0\t");

  e = openStored("Broilers");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isSaved());
  EXPECT_EQ(cell(e, 0, 1), "2-6");
  EXPECT_EQ(cell(e, 0, 3), "800.25");
  EXPECT_EQ(cell(e, 2, 0), "3-0");
  EXPECT_EQ(cell(e, 2, 2), "");
  EXPECT_EQ(cell(e, 29, 0), "-");
  EXPECT_EQ(S(e->getComments()->getText()), "Ross flocks");
  // None of the listed error or question boxes appeared during the saves or the reopening.
  EXPECT_TRUE(keys().empty());
}

TEST_F(BaselineEditor, AStoredTextLoadsAsItStands) {
  // The stored text has a short first row with only one titer, and a second row whose "to" age is
  // a bare number.
  ASSERT_TRUE(cBaselineManager::addBaseline("Short", "1-0\t2-0\t5\n3-0\t4", "n"));
  cMDIBaseline* e = openStored("Short");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(cell(e, 0, 2), "5");
  EXPECT_EQ(cell(e, 0, 3), "");
  EXPECT_EQ(cell(e, 1, 0), "3-0");
  EXPECT_EQ(cell(e, 1, 1), "4") << "not normalised on loading";
  // Rows the stored text does not reach load as unset rows.
  EXPECT_EQ(cell(e, 2, 0), "-");
}

TEST_F(BaselineEditor, TypedAgeCells) {
  cMDIBaseline* e = openNew();
  const struct {
    const char* typed;
    const char* shown;
    bool refused;
  } cases[] = {
      {"15", "2-1", false},     {"2-10", "3-3", false}, {"0-0", "0-0", false},  {"-5", "0-5", false},
      {"5-", "0-5", false},     {"1-2-3", "1-2", false}, {"2000-3", "999-3", false}, {"", "-", false},
      {"-", "-", false},        {"1.5", "-", true},     {"2w", "-", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Boxes are cleared for each case, and only a refused case queues an OK, so an unexpected box
    // in an accepted case would show up in shown instead of being answered.
    kvMessage::shown.clear();
    if (c.refused) kvMessage::answers = {MBOX_CLICKED_OK};
    replaceCell(e->getTable(), 4, KV_BASELINE_TO, c.typed);
    EXPECT_EQ(cell(e, 4, KV_BASELINE_TO), c.shown);
    if (c.refused) {
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_warning"));
      EXPECT_EQ(kvMessage::shown[0].text, kvText("str_invalid") + "\n" + kvText("str_invalid_age"));
      FXTextField* input = kvFindChild<FXTextField>(e->getTable());
      EXPECT_TRUE(input && input->shown()) << "the cell is edited again";
      // The refused cell's input field, reopened for correction, is closed before the next case
      // types into the same cell.
      e->getTable()->cancelInput();
    } else {
      EXPECT_TRUE(kvMessage::shown.empty());
    }
  }
}

// Any accepted edit makes a stored window unsaved, so that closing asks:
// also an age cleared to "-" and a titer typed.
TEST_F(BaselineEditor, EveryEditTakenMarksAStoredWindowUnsaved) {
  // One stored row with all five cells set, so each case below can change one column from a known
  // value.
  ASSERT_TRUE(cBaselineManager::addBaseline("B", "1-0\t2-0\t5\t6\t7", ""));
  const struct {
    int column;
    const char* typed;
    const char* shown;
  } cases[] = {{KV_BASELINE_FROM, "", "-"}, {KV_BASELINE_TO, "3-0", "3-0"}, {KV_BASELINE_LOW, "12.34567", "12.346"},
               {KV_BASELINE_HIGH, "abc", "0"}, {KV_BASELINE_MEAN, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // Each case reopens B from its stored text, which is never changed because every close answers
    // No.
    cMDIBaseline* e = openStored("B");
    ASSERT_TRUE(e->isSaved());
    replaceCell(e->getTable(), 0, c.column, c.typed);
    EXPECT_EQ(cell(e, 0, c.column), c.shown);
    EXPECT_FALSE(e->isSaved());
    kvMessage::answers = {MBOX_CLICKED_NO};
    kvCommand(e, cMDIBaseline::ID_CLOSE);
    kvPump();
    // The close question is the only box expected, which proves that the edit marked the window
    // unsaved.
    EXPECT_EQ(keys(), std::vector<std::string>{"str_qsave"});
    kvMessage::shown.clear();
  }
}

TEST_F(BaselineEditorBovine, AgesInTheBovineFormat) {
  cMDIBaseline* e = openNew();
  replaceCell(e->getTable(), 0, KV_BASELINE_FROM, "12");
  EXPECT_EQ(cell(e, 0, KV_BASELINE_FROM), "2-2");
}

TEST_F(BaselineEditor, LoadCasesNeedsARowWithBothAges) {
  // Every stored row lacks one of its two ages, since "-" or a missing field counts as unset, so
  // no row can take cases.
  ASSERT_TRUE(cBaselineManager::addBaseline("B", "1-0\t-\n2-0\t-\n3-0", ""));
  cMDIBaseline* e = openStored("B");
  kvMessage::answers = {MBOX_CLICKED_OK};
  kvCommand(e, cMDIBaseline::ID_LCASES);
  EXPECT_EQ(keys(), std::vector<std::string>{"str_bslmdi_arerr"});
  EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_error"));
  // The error stops the command before any case browser is created.
  EXPECT_EQ(oMDICaseManager, nullptr);

  // One row with both ages is enough; the window stays saved.
  kvMessage::shown.clear();
  // setItemText bypasses the SEL_REPLACED notification that replaceCell sends, so the editor is
  // not told of an edit and stays saved.
  e->getTable()->setItemText(20, KV_BASELINE_FROM, "1-0");
  e->getTable()->setItemText(20, KV_BASELINE_TO, "2-0");
  kvCommand(e, cMDIBaseline::ID_LCASES);
  kvPump();
  EXPECT_TRUE(kvMessage::shown.empty());
  ASSERT_NE(oMDICaseManager, nullptr);
  EXPECT_TRUE(oMDICaseManager->shown());
  EXPECT_EQ(oMDICaseManager->getTitle(), kvText("str_cseman_title_for") + " " + kvText("str_bslmdi_csltitle"));
  // The browser counts as bound to this editor even though getHandler gives null.
  EXPECT_TRUE(cMDICaseManager::sameHandler(e));
  EXPECT_EQ(oMDICaseManager->getHandler(), nullptr);
  EXPECT_TRUE(e->isSaved());

  // Another caller's load unbinds it.
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu());
  EXPECT_FALSE(cMDICaseManager::sameHandler(e));
}

TEST_F(BaselineEditor, ProceedLoadsTheChosenCasesIntoTheBoundEditor) {
  sCase a, b, c;
  a.id = "A";
  b.id = "B";
  c.id = "C";
  // The three cases get distinct start cells and the same data text.
  b.startCell = 10;
  c.startCell = 20;
  for (sCase* s : {&a, &b, &c}) s->data = "0.1 0.1 1 1\n0.5";
  storeAll({a, b, c});
  cMDIBaseline* e = openNew();
  ages(e, 0, "1-0", "5-0");
  kvCommand(e, cMDIBaseline::ID_LCASES);
  cMDICaseManager* browser = oMDICaseManager;
  ASSERT_NE(browser, nullptr);
  // Chosen in the order C, A; the result below lists A before C, so the loading sorts the cases
  // rather than keeping the selection order.
  choose(browser, {"C", "A"});
  // The options cancelled: the loaded cases stay, nothing is computed.
  kvAutoAnswer answer(oApplicationManager);
  answer.push(FXDialogBox::ID_CANCEL);
  kvCommand(browser, cMDICaseManager::ID_PROCEED);
  EXPECT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(loadedIds(e), (std::vector<std::string>{"RAW.tst:A", "RAW.tst:C"}));
  // Both cases belong to the same assay and reading, which gives one reading holding two cases.
  EXPECT_EQ(e->getReadingCount(), 1);
  EXPECT_EQ(e->getCaseTotal(), 2);
  EXPECT_FALSE(browser->shown());
  // The wait box and wait cursor of the loading are gone once the options dialog has been
  // answered.
  EXPECT_EQ(kvShownWaitBox(), nullptr);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
  EXPECT_TRUE(keys().empty());
}

TEST_F(BaselineEditor, ClosingTheBoundEditorHidesTheBrowser) {
  cMDIBaseline* first = openNew();
  cMDIBaseline* second = openNew();
  ages(first, 0, "1-0", "2-0");
  kvCommand(first, cMDIBaseline::ID_LCASES);
  ASSERT_NE(oMDICaseManager, nullptr);

  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(second, cMDIBaseline::ID_CLOSE);
  kvPump();
  // Closing a different editor leaves the browser's binding and visibility alone.
  EXPECT_TRUE(oMDICaseManager->shown()) << "another baseline window closed";
  EXPECT_TRUE(cMDICaseManager::sameHandler(first));

  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(first, cMDIBaseline::ID_CLOSE);
  kvPump();
  EXPECT_FALSE(isOpen(first));
  EXPECT_FALSE(oMDICaseManager->shown());
  // The browser holds nothing of the window that is gone.
  EXPECT_FALSE(cMDICaseManager::sameHandler(first));
  // After the bound editor closes, the browser keeps no pointer to the deleted window.
  EXPECT_EQ(oMDICaseManager->getBaseline(), nullptr);

  // The baseline list window's Remove closes the bound editor: hidden too.
  ASSERT_TRUE(cBaselineManager::addBaseline("Gone", "1-0\t2-0", ""));
  cMDIBaseline* stored = openStored("Gone");
  kvCommand(stored, cMDIBaseline::ID_LCASES);
  ASSERT_TRUE(oMDICaseManager->shown());
  cMDIBaselineManager::load(win->getMdiClient(), win->getMdiMenu());
  ASSERT_NE(oMDIBaselineManager, nullptr);
  cSortList* rows = oMDIBaselineManager->getList();
  for (int i = 0; i < rows->getNumItems(); i++)
    if (S(rows->getItemText(i).section('\t', 0)) == "Gone") rows->selectItem(i);
  // Yes answers the removal's confirmation, so the stored baseline and its open editor go
  // together.
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(oMDIBaselineManager, cMDIRecordList::ID_BASELINE_REMOVE);
  EXPECT_EQ(editor("Gone"), nullptr);
  EXPECT_FALSE(oMDICaseManager->shown());
  EXPECT_EQ(oMDICaseManager->getBaseline(), nullptr);
}

// A double click on Proceed and a click on the editor's Close, queued before
// the loading: the wait box takes them, so neither runs during the loading.
TEST_F(BaselineEditor, ClicksQueuedBeforeTheLoadingAreNotDispatchedDuringIt) {
  // The test sends real pointer clicks, so it needs the X input extension.
  ASSERT_TRUE(kvXInputAvailable());
  sCase a;
  a.id = "A";
  a.data = "0.1 0.1 1 1\n0.5";
  storeAll({a});
  cMDIBaseline* e = openNew();
  ages(e, 0, "1-0", "5-0");
  kvCommand(e, cMDIBaseline::ID_LCASES);
  cMDICaseManager* browser = oMDICaseManager;
  ASSERT_NE(browser, nullptr);
  // Side by side, so that every click lands on its button; the case list shown.
  win->show();
  win->raise();
  e->move(0, 0);
  browser->move(520, 0);
  browser->getTabBook()->setCurrent(2, TRUE);
  kvPump();
  choose(browser, {"A"});
  kvPump();
  FXButton* proceed = browser->getProceedButton();
  // On failure the stream prints each condition separately, to show why the Proceed button never
  // became clickable.
  ASSERT_TRUE(kvWaitFor([&] { return kvViewable(proceed) && proceed->isEnabled(); }))
      << kvViewable(proceed) << proceed->isEnabled() << browser->shown() << kvViewable(browser) << kvViewable(win)
      << win->isMinimized() << browser->getCaseList()->getNumItems();
  ASSERT_TRUE(kvViewable(e->getCloseButton()));

  // Both values are written by the delayed callback, which runs while the loading is in progress,
  // and are checked after ID_PROCEED returns.
  int boxes = 0;
  bool covered = false;
  kvLater later(oApplicationManager, [&] {
    FXDialogBox* box = kvShownWaitBox();
    boxes = box ? 1 : 0;
    // A click the box itself takes would prove nothing.
    for (FXWindow* target : std::initializer_list<FXWindow*>{proceed, e->getCloseButton()}) {
      FXint x, y;
      // Each button's centre is converted to root-window coordinates, the same space as the wait
      // box's position.
      target->translateCoordinatesTo(x, y, oApplicationManager->getRootWindow(), target->getWidth() / 2,
                                     target->getHeight() / 2);
      if (box && x >= box->getX() && x < box->getX() + box->getWidth() && y >= box->getY() &&
          y < box->getY() + box->getHeight())
        covered = true;
    }
    // Waiting in the program's queue as the box runs its events, as clicks
    // made just before the loading are.
    kvXQueueClicks({proceed, proceed, e->getCloseButton()});
  }, 0);
  kvAutoAnswer answer(oApplicationManager);
  // The options; any window more (of a loading or a close question a click
  // let through) is cancelled too, failing the test instead of waiting for ever.
  answer.push(FXDialogBox::ID_CANCEL);
  answer.otherwise(FXDialogBox::ID_CANCEL);
  kvCommand(browser, cMDICaseManager::ID_PROCEED);
  // The callback must have run; otherwise boxes and covered would prove nothing.
  EXPECT_TRUE(later.ran);
  EXPECT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(covered) << "the wait box lies over a button clicked";
  // A condition that never holds just waits 300 milliseconds, giving any queued click time to be
  // dispatched before the checks below.
  kvWaitFor([] { return false; }, 300);
  EXPECT_TRUE(isOpen(e)) << "the Close click was dispatched";
  EXPECT_TRUE(keys().empty()) << "no close question, no second loading's box";
  // One loading only: a second Proceed click dispatched afterwards would have opened another
  // options dialog, which answer.otherwise would cancel and which would show in the titles count.
  EXPECT_EQ(loadedIds(e), std::vector<std::string>{"RAW.tst:A"});
  EXPECT_EQ(kvWaitCursor::depth(), 0);
}

TEST_F(BaselineEditor, LoadingTheSelectedCases) {
  // Reading R1 (RAW.tst) with three cases stored out of plate order, R2
  // (ALT.tst), R3 without titers, R4 paired, R5 with codes that do not end.
  std::vector<sCase> cases(7);
  const struct {
    const char *id, *reading, *assay;
    int alelisa, startPlate, startCell;
  } rows[] = {{"R1c", "R1", "RAW.tst", 1, 1, 4},     {"R1a", "R1", "RAW.tst", 1, 0, 30},
              {"R1b", "R1", "RAW.tst", 1, 0, 50},    {"R2a", "R2", "ALT.tst", 1, 0, 4},
              {"NT", "R3", "NOTITER.tst", 1, 0, 4},   {"PR", "R4", "PAIR.tst", 2, 0, 4},
              {"OPEN", "R5", "ALT.tst", 1, 0, 4}};
  // Each row's fields are copied into its case. Paired cases (alelisa 2) get data with eight
  // control values and two sample values, single cases four and one.
  for (size_t i = 0; i < cases.size(); i++) {
    cases[i].id = rows[i].id;
    cases[i].reading = rows[i].reading;
    cases[i].assay = rows[i].assay;
    cases[i].alelisa = rows[i].alelisa;
    cases[i].startPlate = rows[i].startPlate;
    cases[i].startCell = rows[i].startCell;
    cases[i].data = rows[i].alelisa == 2 ? "0.1 0.1 0.1 0.1 1 1 1 1\n0.5 0.5" : "0.1 0.1 1 1\n0.5";
  }
  // Only OPEN gets its own controls text, used by the check at the end of the test.
  cases[6].controls = "3\n-1000\t-1\t2\t3";
  storeAll(cases);
  cMDIBaseline* e = openNew();
  const std::vector<std::pair<const char*, const char*>> listed = {
      {"RAW.tst", "R1c"}, {"ALT.tst", "R2a"}, {"RAW.tst", "R1a"}, {"RAW.tst", "R1b"},
      {"NOTITER.tst", "NT"}, {"PAIR.tst", "PR"}, {"ALT.tst", "OPEN"}};
  const struct {
    const char* name;
    std::vector<int> selected;
    bool loaded;
    std::vector<std::string> ids;
    std::vector<std::string> boxes;
  } table[] = {
      {"two readings by assay id, cases in plate order", {0, 1, 2}, true,
       {"ALT.tst:R2a", "RAW.tst:R1a", "RAW.tst:R1c"}, {}},
      {"only the chosen cases of a reading", {3}, true, {"RAW.tst:R1b"}, {}},
      {"a case without titers", {0, 4}, false, {}, {"str_report_notiter"}},
      {"paired and single wells", {0, 5}, false, {}, {"str_reading_incompatcse"}},
      {"both: the titer message alone", {5, 4}, false, {}, {"str_report_notiter"}},
      {"nothing selected", {}, false, {}, {}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    kvMessage::shown.clear();
    // Two OKs are queued so that even a second error box would be answered and show up in keys(),
    // rather than blocking the test.
    kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
    // Each case gets a freshly built list with its own selection, and the loading's result
    // replaces what the previous case loaded.
    EXPECT_EQ(e->loadReadings(*caseList(listed, c.selected)), c.loaded);
    EXPECT_EQ(loadedIds(e), c.ids);
    EXPECT_EQ(e->getCaseTotal(), static_cast<int>(c.ids.size()));
    EXPECT_EQ(keys(), c.boxes);
    for (const auto& box : kvMessage::shown) {
      EXPECT_EQ(box.caption, kvText("str_error"));
      // Every error box is shown with no wait cursor active.
      EXPECT_EQ(box.waitCursor, 0);
    }
    EXPECT_EQ(kvShownWaitBox(), nullptr);
    EXPECT_EQ(kvWaitCursor::depth(), 0);
    if (!c.loaded) {
      // A refused loading leaves no readings behind from the case before it.
      EXPECT_EQ(e->getReadingCount(), 0);
    }
  }
  // Codes without -100 are read to the last one.
  kvMessage::answers.clear();
  ASSERT_TRUE(e->loadReadings(*caseList(listed, {6})));
  // The test expects four controls from OPEN's controls text.
  EXPECT_EQ(e->getReadings()[0].controlCount, 4);
}

TEST_F(BaselineEditor, FifteenHundredChosenCasesLoad) {
  std::vector<sCase> cases(1500);
  std::vector<std::pair<std::string, std::string>> ids;
  for (int i = 0; i < 1500; i++) {
    cases[i].id = "C" + std::to_string(i);
    cases[i].reading = "R" + std::to_string(i / 20);
    // Twenty cases per reading, at start cells 4, 8 and so on up to 80; 1500 / 20 gives the 75
    // readings expected below.
    cases[i].startCell = 4 + (i % 20) * 4;
    cases[i].data = "0.1 0.1 1 1\n0.5";
    ids.emplace_back("RAW.tst", cases[i].id);
  }
  storeAll(cases);
  std::vector<std::pair<const char*, const char*>> rows;
  std::vector<int> all;
  // The pointers refer to strings in ids, which must stay unchanged until caseList has copied them
  // into the list items.
  for (size_t i = 0; i < ids.size(); i++) {
    rows.emplace_back(ids[i].first.c_str(), ids[i].second.c_str());
    all.push_back(static_cast<int>(i));
  }
  cMDIBaseline* e = openNew();
  // A database error box would take this answer instead of stopping the test.
  kvMessage::answers = {MBOX_CLICKED_NO};
  EXPECT_TRUE(e->loadReadings(*caseList(rows, all)));
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(e->getCaseTotal(), 1500);
  EXPECT_EQ(e->getReadingCount(), 75);
  // The unused answer is dropped so that no later box can take it.
  kvMessage::answers.clear();
}

namespace {

// Rows of a stored baseline: 2-0 to 4-0, 0-0 to 1-6, 5-0 to 6-0 with typed
// titers, and an unset row with typed titers.
const char* const kComputedRows = "2-0\t4-0\n0-0\t1-6\n5-0\t6-0\t7\t8\t9\n-\t-\t1\t2\t3";

class BaselineComputed : public BaselineEditor {
protected:
  // Two cases stored: A of age 3-0 with titers 100 and 200, B of age 1-0 with
  // a titer of 300; the stored baseline opened and its Load cases pressed.
  cMDIBaseline* bound() {
    sCase a, b;
    a.id = "A";
    // A is the only case given a count, 2, and two sample values; B keeps the default count and
    // has one sample value.
    a.count = 2;
    a.data = "0.1 0.1 1 1\n1 2";
    b.id = "B";
    b.age = "1-0";
    b.startCell = 10;
    b.data = "0.1 0.1 1 1\n3";
    storeAll({a, b});
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a helper that returns a
    // value.
    EXPECT_TRUE(cBaselineManager::addBaseline("E2E", kComputedRows, ""));
    cMDIBaseline* e = openStored("E2E");
    kvCommand(e, cMDIBaseline::ID_LCASES);
    EXPECT_NE(oMDICaseManager, nullptr);
    choose(oMDICaseManager, {"A", "B"});
    return e;
  }
  static std::string titers(cMDIBaseline* e, int row) {
    // Joins low, high and mean with slashes, so an empty row reads "//".
    return cell(e, row, KV_BASELINE_LOW) + "/" + cell(e, row, KV_BASELINE_HIGH) + "/" + cell(e, row, KV_BASELINE_MEAN);
  }
  // A radio button of the options dialog clicked.
  static void click(FXRadioButton* b) {
    // Sends the button's own message to its target with 1 as the data, as a checked radio button
    // does.
    kvCommand(b->getTarget(), b->getSelector(), reinterpret_cast<void*>(static_cast<FXival>(1)));
  }
};

}  // namespace

TEST_F(BaselineComputed, ProceedAndOkWriteTheRowsOfTheChosenCases) {
  cMDIBaseline* e = bound();
  ASSERT_TRUE(e->isSaved());
  kvAutoAnswer answer(oApplicationManager);
  bool waitBoxGone = false;
  // The callback runs when the options dialog appears, before ID_APPLY is answered, so it checks
  // the state under the dialog.
  answer.push(cDLGBslCases::ID_APPLY, [&](FXTopWindow* w) {
    waitBoxGone = kvShownWaitBox() == nullptr && kvWaitCursor::depth() == 0;
    kvScreenshotTree(w, "screenshots/baseline_options_over_editor.png");
  });
  kvCommand(oMDICaseManager, cMDICaseManager::ID_PROCEED);
  ASSERT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(answer.titles[0], S(kvText("str_bslmdi_csltitle")) + "...");
  EXPECT_TRUE(waitBoxGone) << "the loading's wait box was still up under the options";
  // A, aged 3-0, falls in row 0 (2-0 to 4-0) with titers 100 and 200: low 100, high 200, mean 150.
  // B, aged 1-0, falls in row 1 with a single titer, so all three values are 300.
  EXPECT_EQ(titers(e, 0), "100/200/150");
  EXPECT_EQ(titers(e, 1), "300/300/300");
  EXPECT_EQ(titers(e, 2), "7/8/9") << "a row no case went to keeps what was typed";
  EXPECT_EQ(titers(e, 3), "1/2/3");
  EXPECT_FALSE(e->isSaved());
  // No option was changed, so the method stored is the one the dialog had preselected.
  EXPECT_EQ(e->getOptions().method, KV_BASELINE_MINMAX);
  EXPECT_FALSE(oMDICaseManager->shown());
  EXPECT_EQ(kvShownWaitBox(), nullptr);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
  EXPECT_TRUE(keys().empty());
  shot(e, "screenshots/baseline_computed.png", false);
}

// Opened from the Baselines list, as a user does: once the rows are
// computed (or the options cancelled) the browser goes and the editor, not
// the list opened before it, is the active window with the keyboard.
TEST_F(BaselineComputed, TheEditorComesBackForwardOverTheList) {
  // Each pass needs fresh state, so the editor is closed and both tables emptied at the end of the
  // loop; otherwise bound() would store A, B and E2E a second time.
  for (FXSelector answerId : {(FXSelector)cDLGBslCases::ID_APPLY, (FXSelector)FXDialogBox::ID_CANCEL}) {
    SCOPED_TRACE(answerId == FXDialogBox::ID_CANCEL ? "cancelled" : "computed");
    kvCommand(win, 82);
    ASSERT_NE(oMDIBaselineManager, nullptr);
    cMDIBaseline* e = bound();
    kvAutoAnswer answer(oApplicationManager);
    answer.push(answerId);
    kvCommand(oMDICaseManager, cMDICaseManager::ID_PROCEED);
    kvPump();
    EXPECT_FALSE(oMDICaseManager->shown());
    EXPECT_EQ(win->getMdiClient()->getActiveChild(), e);
    // The main window's focus path ends in the editor: keys go there.
    FXWindow* focus = win;
    while (focus->getFocus()) focus = focus->getFocus();
    EXPECT_TRUE(focus == e || focus->isChildOf(e)) << focus->getClassName();
    if (answerId == cDLGBslCases::ID_APPLY) {
      EXPECT_EQ(titers(e, 0), "100/200/150");
      // Gives the window time to repaint before the screen is grabbed.
      kvWaitFor([] { return false; }, 300);
      EXPECT_TRUE(kvScreenGrab(win, "screenshots/baseline_computed_forward.png"));
    }
    // Closed directly, so that the next pass starts with no editor open.
    e->close(false);
    kvPump();
    db->exec("DELETE FROM t_gncases; DELETE FROM t_baselines;");
  }
}

TEST_F(BaselineComputed, CancelLeavesTheTableAndTheSavedFlag) {
  cMDIBaseline* e = bound();
  kvAutoAnswer answer(oApplicationManager);
  answer.push(FXDialogBox::ID_CANCEL);
  kvCommand(oMDICaseManager, cMDICaseManager::ID_PROCEED);
  ASSERT_EQ(answer.titles.size(), 1u);
  // Cancel writes nothing, so row 0 keeps its empty titer cells and row 2 keeps its typed values.
  EXPECT_EQ(titers(e, 0), "//");
  EXPECT_EQ(titers(e, 2), "7/8/9");
  EXPECT_TRUE(e->isSaved());
  EXPECT_EQ(e->getCaseTotal(), 2) << "the loaded cases stay until the next loading";
}

// An N the field takes as a number but no row value can be: the high cell
// shows what an invalid titer shows.
TEST_F(BaselineComputed, AnInfiniteNShowsTheHighCellInvalid) {
  cMDIBaseline* e = bound();
  kvAutoAnswer answer(oApplicationManager);
  answer.push(cDLGBslCases::ID_APPLY, [](FXTopWindow* w) {
    cDLGBslCases* d = static_cast<cDLGBslCases*>(w);
    click(d->methodButton(KV_BASELINE_DEVIATION));
    // 1e999 overflows a double to infinity, so the field accepts it as a number.
    d->nField()->setText("1e999");
  });
  kvCommand(oMDICaseManager, cMDICaseManager::ID_PROCEED);
  EXPECT_EQ(e->getOptions().method, KV_BASELINE_DEVIATION);
  // With deviation and this N, the low cell shows 0 and the high cell shows the invalid text,
  // while the mean of 100 and 200 is still 150.
  EXPECT_EQ(titers(e, 0), "0/" + S(kvText("str_invalid")) + "/150");
  EXPECT_FALSE(e->isSaved());
}

TEST_F(BaselineEditor, ComputingWithoutLoadedCasesDoesNothing) {
  cMDIBaseline* e = openNew();
  // Set without notification, so this value is the only thing that processReadings could
  // overwrite.
  e->getTable()->setItemText(0, KV_BASELINE_MEAN, "5");
  // With no cases loaded, processReadings returns false before it shows any box, dialog or wait
  // cursor.
  EXPECT_FALSE(e->processReadings());
  EXPECT_EQ(cell(e, 0, KV_BASELINE_MEAN), "5");
  EXPECT_TRUE(keys().empty());
  EXPECT_EQ(kvShownWaitBox(), nullptr);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
}
