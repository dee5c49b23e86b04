// The readings window: what it shows of new and stored readings, the
// selection of a case, its resizing, copy and select all, and closing.
#include <fxkeys.h>

#include "cColorsManager.h"
#include "kvTestLooks.h"
#include "readingsWindowSupport.h"

namespace {

// Every test of this fixture starts from template T40, which holds two cases of 40 samples each:
// C1 on population P1 and C2 on P9. The expected case rows, chart titles and information lines
// below are built from these entries.
class ReadingsWindow : public ReadingsWindowTest {
protected:
  void SetUp() override {
    // The base fixture is set up before the template is added, so the template is written into the
    // state that the base prepares.
    ReadingsWindowTest::SetUp();
    // Two cases of 40 samples down the columns: E1 ... D6, then E6 ... D11.
    addTemplate("T40", 1, 1, kFourControls,
                {{"C1", 40, "P1", "2026-11-20", "3-2", 0, 1}, {"C2", 40, "P9", "2026-11-21", "3-3", 0, 2}});
  }

  // The cells of a case list row.
  std::vector<std::string> row(cColorTable* list, int r) {
    // Collects every column of row r as text, so a comparison against a whole expected row also
    // fails when the column count changes.
    std::vector<std::string> cells;
    for (int c = 0; c < list->getNumColumns(); c++) cells.push_back(str(list->getItemText(r, c)));
    return cells;
  }
  // One flag per calculation check box, KV_CHECK_COUNT of them; the expected vectors below have
  // twelve entries, so that count must match them.
  std::vector<bool> checks(cMDIReadings* w) {
    std::vector<bool> out;
    for (int i = 0; i < KV_CHECK_COUNT; i++) out.push_back(w->getCalcCheck(i)->getCheck() != FALSE);
    return out;
  }
};

// The expected view of one window; the rows are checked against both case lists, and an empty
// entry in lines is not checked.
struct sPresented {
  const char* name;
  std::vector<std::vector<std::string>> rows;  // case list rows
  std::vector<std::string> chartTitles;
  std::vector<bool> checks;
  std::string plates;      // plate count label
  std::string caseInfo;    // group box title
  std::string title;       // after selectCase(0, -1)
  std::string lines[3];    // information lines
};

// Opens three windows in turn and compares what each shows: a new reading of T40, a stored reading
// of K1, and a new reading of an assay without titers.
TEST_F(ReadingsWindow, PresentsNewAndStoredReadings) {
  // A second template, T3, with one case K1 of 100 samples, which the stored reading below refers
  // to.
  addTemplate("T3", 1, 1, kFourControls, {{"K1", 100, "P1", "2026-11-20", "4-0", 0, 1}});
  sStoredCase late;  // the only case chosen starts on stored plate 1
  late.id = "K1";
  late.readingId = "R1";
  late.assay = "AEV.qmv";
  late.templ = "T3";
  late.count = 100;
  late.startPlate = 1;
  late.startCell = 4;
  // plateCount 2 is what the stored window reports in its plate label (" - 2 plates"), against " -
  // 1" for the new readings of T40.
  late.plateCount = 2;
  storeCase(late);

  // Expected second information line of a T40 window read against AEV.qmv; the kit lot and expiry
  // are literals, so they must match what the window is given for that assay.
  const std::string tplLine = lang("str_tplmdi_title") + " \"T40\", " + lang("str_tplmdi_vert") + "\n" +
                              lang("str_rdgmdi_usedagainst") + " \"AEV.qmv\", " + "kit lot \"L1\", " +
                              "kit expiry \"2027-06-30\"";
  // The titer assay sets boxes 0, 3, 5 and 10; the plain assay below sets 0, 6 and 10 instead.
  const std::vector<bool> titerChecks = {true, false, false, true, false, true, false, false, false, false, true, false};
  const std::vector<bool> plainChecks = {true, false, false, false, false, false, true, false, false, false, true, false};
  // Every case here starts on plate 1, so each chart title begins with this prefix.
  const std::string plate1 = lang("str_rdgmdi_plate") + " 1 - ";
  const std::vector<sPresented> cases = {
      {"new, single wells down the columns",
       {{"(a) P1:E1", "C1", "40", "P1", "AEV.qmv", "3-2", "0"}, {"(b) P1:E6", "C2", "40", "P9", "AEV.qmv", "3-3", "0"}},
       {plate1 + "C1 - P1 - AEV.qmv", plate1 + "C2 - P9 - AEV.qmv"},
       titerChecks,
       " - 1 " + lang("str_rdgmdi_plates"),
       lang("str_rdgmdi_caseinfo") + " - 2 " + lang("str_rdgmdi_caseslsx"),
       lang("str_reading") + " (C1)",
       {lang("str_rdgmdi_caseid") + " \"C1\", " + lang("str_rdgmdi_factor") + " 1,\n" + lang("str_rdgmdi_popid") +
            " \"P1\", " + lang("str_rdgmdi_bldate") + " 2026-11-20",
        tplLine, "Tess"}},
      {"stored, starting on stored plate 1",
       {{"(a) P1:E1", "K1", "100", "P1", "AEV.qmv", "3-2", "0"}},
       {plate1 + "K1 - P1 - AEV.qmv"},
       titerChecks,
       " - 2 " + lang("str_rdgmdi_plates"),
       lang("str_rdgmdi_caseinfo") + " - 1 " + lang("str_rdgmdi_caseslsx"),
       lang("str_reading") + " (K1)",
       {"", "", "Tess"}},
      {"new, an assay without titers",
       {{"(a) P1:E1", "C1", "40", "P1", "AIVB.tbr", "3-2", "0"}, {"(b) P1:E6", "C2", "40", "P9", "AIVB.tbr", "3-3", "0"}},
       {plate1 + "C1 - P1 - AIVB.tbr", plate1 + "C2 - P9 - AIVB.tbr"},
       plainChecks,
       " - 1 " + lang("str_rdgmdi_plates"),
       lang("str_rdgmdi_caseinfo") + " - 2 " + lang("str_rdgmdi_caseslsx"),
       lang("str_reading") + " (C1)",
       {"", "", "Tess"}},
  };
  for (size_t k = 0; k < cases.size(); k++) {
    SCOPED_TRACE(cases[k].name);
    // The opener is picked by index: 0 opens a new AEV.qmv reading, 1 the stored K1, and 2 a new
    // AIVB.tbr reading. Reordering the cases means changing this line as well.
    cMDIReadings* w = k == 0 ? openNew("AEV.qmv", "T40") : k == 1 ? openStored({{"AEV.qmv", "K1"}}) : openNew("AIVB.tbr", "T40");
    const sPresented& p = cases[k];
    EXPECT_EQ(w->isNewReading(), k != 1);
    EXPECT_EQ(w->isSaved(), k == 1);
    // ASSERT returns from the whole test function, so a wrong row count here ends every remaining
    // case as well, not only this one.
    ASSERT_EQ(w->getCaseList1()->getNumRows(), static_cast<int>(p.rows.size()));
    for (size_t r = 0; r < p.rows.size(); r++) {
      EXPECT_EQ(row(w->getCaseList1(), r), p.rows[r]);
      EXPECT_EQ(row(w->getCaseList2(), r), p.rows[r]);
      for (cColorTable* list : {w->getCaseList1(), w->getCaseList2()}) {
        // Cell colours depend on the row: column 0 takes the row's colour shifted by -30, and
        // columns 1 to 6 take it unshifted.
        EXPECT_EQ(list->getCellColor(r, 0), cColorsManager::getColor(r, -30));
        for (int c = 1; c < 7; c++) EXPECT_EQ(list->getCellColor(r, c), cColorsManager::getColor(r, 0)) << c;
        // The case id column is read-only and left-justified, while column 2 carries no
        // justification flags at all.
        EXPECT_FALSE(list->getCellEditable(r, 1));
        EXPECT_EQ(list->getItemJustify(r, 1), static_cast<FXuint>(FXTableItem::LEFT));
        EXPECT_EQ(list->getItemJustify(r, 2), 0u);
      }
    }
    // Each case gets one chart, a bar chart titled with plate, case, population and assay.
    ASSERT_EQ(w->getCharts().size(), p.chartTitles.size());
    for (size_t c = 0; c < p.chartTitles.size(); c++) {
      EXPECT_EQ(str(w->getCharts()[c].getTitle()), p.chartTitles[c]);
      EXPECT_EQ(w->getCharts()[c].getType(), static_cast<FXuint>(CHART_BARS));
    }
    EXPECT_EQ(checks(w), p.checks);
    EXPECT_TRUE(w->getMeanCheck()->getCheck());
    // Both pages carry their own plate count label and case info box, and each pair must show the
    // same text.
    for (int i = 0; i < 2; i++) {
      EXPECT_EQ(str(w->getPlateCountLabel(i)->getText()), p.plates);
      EXPECT_EQ(str(w->getCaseInfoBox(i)->getText()), p.caseInfo);
    }
    // Each plate takes 8 rows and 12 columns of the plate table, so 2 plates give 16 rows.
    EXPECT_EQ(w->getPlateTable1()->getNumRows(), w->getTotalPlates() * 8);
    EXPECT_EQ(w->getPlateTable1()->getNumColumns(), 12);
    // Choosing the first case sets the title and the information lines, and it selects row 0 in
    // both lists.
    w->selectCase(0, -1);
    EXPECT_EQ(str(w->getTitle()), p.title);
    for (int i = 0; i < 3; i++)
      if (!p.lines[i].empty()) {
        EXPECT_EQ(str(w->getInfoLabel(i)->getText()), p.lines[i]) << i;
      }
    EXPECT_TRUE(w->getCaseList1()->isRowSelected(0));
    EXPECT_TRUE(w->getCaseList2()->isRowSelected(0));
    EXPECT_TRUE(w->shown());
  }
}

TEST_F(ReadingsWindow, NoSelectionAndChoosingARowOfTheSecondList) {
  cMDIReadings* w = openNew("AEV.qmv", "T40");
  // Index -1 clears the choice: the title loses its parenthesised case, and each information line
  // shows the no-selection text, the first two ending in a newline.
  w->selectCase(-1, -1);
  EXPECT_EQ(str(w->getTitle()), lang("str_reading"));
  EXPECT_EQ(str(w->getInfoLabel(0)->getText()), lang("str_rdgmdi_nosel") + "\n");
  EXPECT_EQ(str(w->getInfoLabel(1)->getText()), lang("str_rdgmdi_nosel") + "\n");
  EXPECT_EQ(str(w->getInfoLabel(2)->getText()), lang("str_rdgmdi_nosel"));
  EXPECT_EQ(w->getSelectedRow(), -1);
  EXPECT_FALSE(w->getCaseList1()->isAnythingSelected());
  EXPECT_FALSE(w->getCaseList2()->isAnythingSelected());

  // A real click on row 1 of the list on the second page.
  w->getTabBook()->setCurrent(1);
  kvPump();
  cColorTable* list = w->getCaseList2();
  // The click lands halfway down row 1 and 5 pixels into column 2.
  const int y = list->getRowY(1) + list->getRowHeight(1) / 2;
  const int x = list->getColumnX(2) + 5;
  kvPressRelease(list, x, y);
  kvPump();

  EXPECT_EQ(w->getSelectedRow(), 1);
  EXPECT_EQ(str(w->getTitle()), lang("str_reading") + " (C2)");
  for (cColorTable* l : {w->getCaseList1(), w->getCaseList2()}) {
    // The chosen row is framed: column 0 has no border, column 1 gets left, top and bottom
    // borders, the middle columns get top and bottom, and column 6 gets right, top and bottom. Row
    // 0 stays unframed.
    EXPECT_EQ(l->getItemBorders(1, 0), 0u);
    EXPECT_EQ(l->getItemBorders(1, 1), static_cast<FXuint>(FXTableItem::LBORDER | FXTableItem::TBORDER | FXTableItem::BBORDER));
    EXPECT_EQ(l->getItemBorders(1, 3), static_cast<FXuint>(FXTableItem::TBORDER | FXTableItem::BBORDER));
    EXPECT_EQ(l->getItemBorders(1, 6), static_cast<FXuint>(FXTableItem::RBORDER | FXTableItem::TBORDER | FXTableItem::BBORDER));
    EXPECT_EQ(l->getItemBorders(0, 1), 0u);
    EXPECT_TRUE(l->isRowSelected(1));
  }
  // Choosing the other row moves the frame.
  w->getCaseList1()->selectRow(0, TRUE);
  kvPump();
  EXPECT_EQ(w->getSelectedRow(), 0);
  // The frame leaves row 1 and appears on row 0 of the other list too.
  EXPECT_EQ(w->getCaseList2()->getItemBorders(1, 3), 0u);
  EXPECT_NE(w->getCaseList2()->getItemBorders(0, 3), 0u);
}

// Names with an '&' (a template, a case, the technician) show as they are
// in the information lines, as they do in the case lists and the title.
TEST_F(ReadingsWindow, NamesWithAnAmpersandShowAsTheyAre) {
  // A template, a case and later a technician each named with an '&'.
  addTemplate("Farm & Co", 1, 1, kFourControls, {{"C&1", 40, "P1", "2026-11-20", "3-2", 0, 1}});
  {
    // The sign-in dialog is answered by typing the name and accepting it; the scope closes the
    // helper before the reading window opens.
    kvAutoAnswer signIn(oApplicationManager);
    signIn.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText("Tess & Co"); });
    win->inputTechnician();
  }
  cMDIReadings* w = openNew("AEV.qmv", "Farm & Co");
  w->selectCase(0, -1);
  const std::string lines[3] = {
      lang("str_rdgmdi_caseid") + " \"C&1\", " + lang("str_rdgmdi_factor") + " 1,\n" + lang("str_rdgmdi_popid") +
          " \"P1\", " + lang("str_rdgmdi_bldate") + " 2026-11-20",
      lang("str_tplmdi_title") + " \"Farm & Co\", " + lang("str_tplmdi_vert") + "\n" + lang("str_rdgmdi_usedagainst") +
          " \"AEV.qmv\", kit lot \"L1\", kit expiry \"2027-06-30\"",
      "Tess & Co"};
  for (int i = 0; i < 3; i++) EXPECT_EQ(str(w->getInfoLabel(i)->getText()), lines[i]) << i;
  EXPECT_EQ(str(w->getCaseList1()->getItemText(0, 1)), "C&1");
  EXPECT_EQ(str(w->getTitle()), lang("str_reading") + " (C&1)");
  // Each hot key pairs a key code with a widget; none may point to an information label, which
  // would mean an '&' in a name was read as a key mark.
  for (const auto& key : kvHotKeys(w))
    for (int i = 0; i < 3; i++) EXPECT_NE(key.second, w->getInfoLabel(i)) << "a name took a key: " << std::hex << key.first;
}

TEST_F(ReadingsWindow, ResizeSpreadsPlateColumnsAndFillsTheLastCaseColumn) {
  cMDIReadings* w = openNew("AEV.qmv", "T40");
  cColorTable* t = w->getPlateTable1();
  // The numbers below assume a 15-pixel scroll bar. Width 400 leaves 385, and 385 / 13 gives 29,
  // which is below the 30 minimum, so all columns are 30. Width 430 leaves 415, which gives
  // columns of 31 and a header of 415 - 12 * 31 = 43.
  ASSERT_EQ(t->verticalScrollBar()->getWidth(), 15);
  for (const auto& c : {std::make_pair(400, 30), std::make_pair(430, 31)}) {
    t->resize(c.first, t->getHeight());
    // The configure handler is called directly after the resize, and it sets the widths that are
    // read next.
    w->onRszPlateTable1(t, FXSEL(SEL_CONFIGURE, cMDIReadings::ID_PLATETABLE1), nullptr);
    EXPECT_EQ(t->getColumnWidth(0), c.second);
    EXPECT_EQ(t->getColumnWidth(11), c.second);
    EXPECT_EQ(t->getRowHeaderWidth(), c.first == 400 ? 30 : 43);
  }
  cColorTable* list = w->getCaseList1();
  list->resize(700, list->getHeight());
  w->onRszCaseList1(list, FXSEL(SEL_CONFIGURE, cMDIReadings::ID_CASELIST1), nullptr);
  // The last case column takes what is left after the scroll bar and the 430 pixels of the other
  // columns: 700 - 15 - 430 = 255.
  EXPECT_EQ(list->getColumnWidth(6), 700 - list->verticalScrollBar()->getWidth() - 430);
}

TEST_F(ReadingsWindow, CopyAndSelectAllReachTheTableOfThePageShown) {
  cMDIReadings* w = openNew("AEV.qmv", "T40");
  cColorTable* t1 = w->getPlateTable1();
  const struct {
    int page;
    bool reaches;
  } pages[] = {{2, false}, {0, true}};
  for (const auto& p : pages) {
    w->getTabBook()->setCurrent(p.page);
    // The selection is cleared each time, so a select-all from the previous page cannot satisfy
    // the check.
    t1->killSelection(FALSE);
    kvPump();
    kvKey(w, KEY_a, CONTROLMASK);
    // Cells (0,0) and (7,11) are the corners of the first plate, so both selected means the whole
    // plate was selected.
    EXPECT_EQ(t1->isItemSelected(0, 0) && t1->isItemSelected(7, 11), p.reaches) << p.page;
    w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_COPY), nullptr);
    EXPECT_EQ(t1->hasClipboard() != FALSE, p.reaches) << p.page;
    // Neither page ever selects anything in the second plate table.
    EXPECT_FALSE(w->getPlateTable2()->isAnythingSelected());
  }
}

// Closing a window: what is asked and what is written.
TEST_F(ReadingsWindow, ClosingAsksOnlyWhenUnsaved) {
  // S1 is the one stored case, so the case table starts with one row; "3" after a successful Yes
  // means C1 and C2 of T40 were written.
  sStoredCase stored;
  stored.id = "S1";
  stored.readingId = "R9";
  stored.assay = "AEV.qmv";
  stored.templ = "T40";
  storeCase(stored);
  const std::string cases = "SELECT count(*) FROM t_gncases;";
  const struct {
    const char* name;
    bool stored;              // a loaded, saved window
    std::vector<FXuint> answers;
    bool failingWrite;
    bool staysOpen;
    std::string rowsAfter;
  } paths[] = {
      {"saved: nothing asked", true, {}, false, false, "1"},
      {"unsaved, No: closes, nothing written", false, {MBOX_CLICKED_NO}, false, false, "1"},
      {"unsaved, Cancel: stays", false, {MBOX_CLICKED_CANCEL}, false, true, "1"},
      // Yes, then No on the database's retry box of each case, then OK on the failure.
      {"unsaved, Yes with a failing write: stays", false,
       {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_NO, MBOX_CLICKED_OK}, true, true, "1"},
      {"unsaved, Yes: stored and closed", false, {MBOX_CLICKED_YES}, false, false, "3"},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.name);
    cMDIReadings* w = p.stored ? openStored({{"AEV.qmv", "S1"}}) : openNew("AEV.qmv", "T40");
    // The trigger aborts every insert into t_gncases, so saving fails and the window stays open.
    if (p.failingWrite) db->exec("CREATE TRIGGER refuse BEFORE INSERT ON t_gncases BEGIN SELECT RAISE(ABORT,'full'); END;");
    // Only this path's messages are counted; the answers are taken in queue order.
    kvMessage::shown.clear();
    for (FXuint a : p.answers) kvMessage::answers.push_back(a);
    // Its Close button, clicked: the window goes once the button's handler
    // has returned (the button is read after it told).
    FXButton* close = kvFindChild<FXButton>(w, cMDIReadings::ID_CLOSE);
    ASSERT_NE(close, nullptr);
    kvPressRelease(close, close->getWidth() / 2, close->getHeight() / 2);
    // The window must still exist right after the click; it goes only once pending events are
    // handled.
    EXPECT_TRUE(isOpen(w)) << "closed inside the handler";
    kvPump();
    // Every queued answer was used, one message per answer, and the first of them is the save
    // question.
    EXPECT_TRUE(kvMessage::answers.empty());
    EXPECT_EQ(kvMessage::shown.size(), p.answers.size());
    if (!p.answers.empty()) {
      EXPECT_EQ(str(kvMessage::shown[0].text), lang("str_qsave"));
    }
    EXPECT_EQ(isOpen(w), p.staysOpen);
    // The trigger is dropped before counting rows, so the next path can write.
    db->exec("DROP TRIGGER IF EXISTS refuse;");
    EXPECT_EQ(db->cell(cases), p.rowsAfter);
    // A window that stayed open is closed with No, so it does not carry into the next path.
    if (isOpen(w)) {
      kvMessage::answers.push_back(MBOX_CLICKED_NO);
      w->handle(nullptr, FXSEL(SEL_CLOSE, cMDIReadings::ID_WINDOW), nullptr);
      kvPump();
      EXPECT_FALSE(isOpen(w));
    }
  }
}

TEST_F(ReadingsWindow, EveryOpenWindowHasAKeyOfItsOwn) {
  cMDIReadings* first = openNew("AEV.qmv", "T40");
  cMDIReadings* second = openNew("AEV.qmv", "T40");
  // No answers the save question of the unsaved first window.
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  first->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
  kvPump();
  ASSERT_FALSE(isOpen(first));
  cMDIReadings* third = openNew("AIVB.tbr", "T40");
  // The third window gets a number distinct from the second's, even after the first window has
  // closed.
  EXPECT_NE(second->getRegistrationNumber(), third->getRegistrationNumber());
  std::vector<void*> walked;
  FXDict* dict = win->readingsWindows;
  // Each dictionary key must equal windowKey of its window's registration number; the closed
  // window's entry must be gone, leaving two.
  for (FXint i = dict->first(); i < dict->size(); i = dict->next(i)) {
    EXPECT_STREQ(dict->key(i), cWinMain::windowKey(static_cast<cMDIReadings*>(dict->data(i))->getRegistrationNumber()).text());
    walked.push_back(dict->data(i));
  }
  ASSERT_EQ(walked.size(), 2u);
  // The walk order of the dictionary is not fixed, so either order passes.
  EXPECT_TRUE((walked[0] == second && walked[1] == third) || (walked[0] == third && walked[1] == second));
}

TEST_F(ReadingsWindow, PagesShowEveryHeaderWholeSmallAndLarge) {
  cMDIReadings* w = openNew("AEV.qmv", "T40");
  // Waits until the window manager has maximised the main window, since the pictures and layout
  // checks depend on its size.
  win->maximize();
  ASSERT_TRUE(kvWaitFor([this] { return win->isMaximized() && win->getWidth() > 1000; }))
      << "the window manager did not maximise the main window";
  // The smallest size is checked on the first two pages, and the large size on all three;
  // kvLookFaults must return no faults.
  for (int page = 0; page < 2; page++) {
    showPage(w, page);
    EXPECT_TRUE(kvScreenGrab(w, "readings-smallest-page" + std::to_string(page + 1) + ".png"));
    // "Corrected S/P" heads a column of both result tables; nothing is cut.
    EXPECT_EQ(kvLookFaults(w), std::vector<std::string>()) << "smallest, page " << page + 1;
  }
  showLarge(w);
  for (int page = 0; page < 3; page++) {
    showPage(w, page);
    EXPECT_TRUE(kvScreenGrab(w, "readings-page" + std::to_string(page + 1) + ".png"));
    EXPECT_EQ(kvLookFaults(w), std::vector<std::string>()) << "large, page " << page + 1;
  }
}

}  // namespace
