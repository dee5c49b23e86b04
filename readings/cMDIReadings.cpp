/*
 * Shows one or more readings in a document window with three tab pages: the ODs of every plate
 * with a case list and information lines, the results with a second case list and statistics, and
 * one chart per case, beside a column of command buttons. newReading or loadReadings fills
 * readings, then present rebuilds the case lists, charts, labels and tables from it, selects the
 * first case and recalculates. Selections in either plate table or case list go through select and
 * then scroll the other views to the same case. canClose and saveData keep unsaved readings from
 * closing without a question, saving through cReadingSaver.
 */
#include "cMDIReadings.h"

#include <fxkeys.h>

#include <ctime>
#include <new>
#include <utility>

#include "cChartColumn.h"
#include "cColorTable.h"
#include "cColorsManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cPlateEvaluator.h"
#include "cPopulationManager.h"
#include "cReadingBuilder.h"
#include "cReadingIdMaker.h"
#include "cReadingLoader.h"
#include "cReadingSaver.h"
#include "cSortList.h"
#include "cWinMain.h"
#include "core.h"
#include "kvLiteral.h"
#include "kvMessage.h"
#include "kvReadingsView.h"
#include "kvResources.h"
#include "kvSchema.h"

// SEL_SELECTED and SEL_DESELECTED of the first plate table share one handler, while the second
// table only hears SEL_SELECTED. ID_CALCSEL answers both update and command. Each FXMAPFUNCS range
// sends every id from its first to its last to one handler, so the report ids and the chart ids
// must stay consecutive in the enum.
FXDEFMAP(cMDIReadings) cMDIReadingsMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIReadings::ID_WINDOW, cMDIReadings::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_CLOSE, cMDIReadings::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_SAVE, cMDIReadings::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_COPY, cMDIReadings::onCopyPlateTable),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_SELALL, cMDIReadings::onSelallPlateTable),
    FXMAPFUNC(SEL_CONFIGURE, cMDIReadings::ID_PLATETABLE1, cMDIReadings::onRszPlateTable1),
    FXMAPFUNC(SEL_SELECTED, cMDIReadings::ID_PLATETABLE1, cMDIReadings::onUpdSelPlateTable1),
    FXMAPFUNC(SEL_DESELECTED, cMDIReadings::ID_PLATETABLE1, cMDIReadings::onUpdSelPlateTable1),
    FXMAPFUNC(SEL_CONFIGURE, cMDIReadings::ID_CASELIST1, cMDIReadings::onRszCaseList1),
    FXMAPFUNC(SEL_SELECTED, cMDIReadings::ID_CASELIST1, cMDIReadings::onCmdSelCaseList1),
    FXMAPFUNC(SEL_SELECTED, cMDIReadings::ID_PLATETABLE2, cMDIReadings::onUpdSelPlateTable2),
    FXMAPFUNC(SEL_CONFIGURE, cMDIReadings::ID_CASELIST2, cMDIReadings::onRszCaseList2),
    FXMAPFUNC(SEL_SELECTED, cMDIReadings::ID_CASELIST2, cMDIReadings::onCmdSelCaseList2),
    FXMAPFUNC(SEL_REPLACED, cMDIReadings::ID_PLATETABLE1, cMDIReadings::onCmdPlateTable1),
    FXMAPFUNC(SEL_REPLACED, cMDIReadings::ID_PLATETABLE2, cMDIReadings::onCmdPlateTable2),
    FXMAPFUNC(SEL_KEYPRESS, cMDIReadings::ID_PLATETABLE1, cMDIReadings::onKeyPlateTable),
    FXMAPFUNC(SEL_KEYPRESS, cMDIReadings::ID_PLATETABLE2, cMDIReadings::onKeyPlateTable),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_PASTE, cMDIReadings::onPastePlateTable),
    FXMAPFUNC(SEL_UPDATE, cMDIReadings::ID_CALCSEL, cMDIReadings::onCmdCalcSel),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_CALCSEL, cMDIReadings::onCmdCalcSel),
    FXMAPFUNC(SEL_UPDATE, cMDIReadings::ID_SHOWSTATS, cMDIReadings::onCmdShowStats),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_RULES, cMDIReadings::onCmdShowRules),
    FXMAPFUNCS(SEL_COMMAND, cMDIReadings::ID_REPORT_CA, cMDIReadings::ID_REPORT_VD, cMDIReadings::onCmdReport),
    FXMAPFUNCS(SEL_COMMAND, cMDIReadings::ID_CHPOINT, cMDIReadings::ID_CHBAR, cMDIReadings::onCmdChart),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_TEMPLATE, cMDIReadings::onCmdTemplate),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_CASEEDIT, cMDIReadings::onCmdCaseEdit),
    FXMAPFUNC(SEL_COMMAND, cMDIReadings::ID_REREAD, cMDIReadings::onCmdReread),
};
// Messages not in this map fall through to the map of cMDIChild.
FXIMPLEMENT(cMDIReadings, cMDIChild, cMDIReadingsMap, ARRAYNUMBER(cMDIReadingsMap))


// Labels, buttons and tables have margins of 2 on every side.
static const FXint M = 2;
// Every case's chart is as tall.
static const FXint CHART_HEIGHT = 400;

// Menu entries show their text up to the first TAB (the rest names a key).
static FXString menuText(const char* key) { return kvText(key).before('\t'); }

// The icon is kept in icons, and the destructor deletes every one there, so callers must not
// delete what this returns.
FXIcon* cMDIReadings::icon(const unsigned char* data) {
  FXIcon* ic = new FXGIFIcon(getApp(), data);
  icons.push_back(ic);
  return ic;
}

// Builds a seven-column case list of fixed height with no row numbers. present fills its rows, and
// fitLastColumn later stretches column 6 to the table's width.
cColorTable* cMDIReadings::makeCaseList(FXComposite* parent, FXSelector id, FXint height) {
  cColorTable* t = new cColorTable(parent, this, id, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | TABLE_NO_COLSELECT, 0, 0,
                                   0, height, M, M, M, M);
  t->setTableSize(0, 7);
  t->setRowHeaderWidth(0);
  // Widths are in pixels; centred sets only the header's justification, since present justifies
  // the cells.
  const struct {
    const char* key;
    FXint width;
    bool centred;
  } columns[] = {{"str_rdgmdi_cllayout", 80, true}, {"str_rdgmdi_clid", 90, false},   {"str_rdgmdi_clcount", 48, true},
                 {"str_rdgmdi_clpop", 90, false},   {"str_rdgmdi_clasy", 90, false}, {"str_rdgmdi_clage", 32, true},
                 {"str_rdgmdi_clrepl", 40, true}};
  // The count 7 must match both the columns array and setTableSize above.
  for (int c = 0; c < 7; c++) {
    t->setColumnText(c, kvText(columns[c].key));
    t->setColumnWidth(c, columns[c].width);
    if (columns[c].centred) t->getColumnHeader()->setItemJustify(c, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
  }
  t->setGridColor(FXRGB(255, 255, 255));
  t->setCellBorderWidth(1);
  t->setColumnHeaderHeight(22);
  t->showHorzGrid(TRUE);
  t->showVertGrid(FALSE);
  t->setSelTextColor(FXRGB(0, 0, 0));
  t->setCellBorderColor(FXRGB(255, 0, 0));
  t->setSelBackColor(FXRGB(180, 180, 255));
  // Keeping the vertical bar shown even with few rows means the bar width fitLastColumn subtracts
  // belongs to a bar that is on screen.
  t->setScrollStyle(t->getScrollStyle() | VSCROLLER_ALWAYS);
  return t;
}

cMDIReadings::cMDIReadings(FXMDIClient* client, const FXString& title, FXIcon* ic, FXPopup* menu, FXuint options,
                           FXint x, FXint y, FXint w, FXint h)
    : cMDIChild(client, title, ic, menu, options, x, y, w, h) {
  // Our own id; the toolkit forwards what a document window leaves unhandled
  // to its target, so the window is not its own target.
  setSelector(ID_WINDOW);
  // Realised in create and deleted in the destructor.
  buttonFont = new FXFont(getApp(), "Helvetica", 9, FXFont::Bold);

  FXHorizontalFrame* top =
      new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // The page order fixes the tab indices pageTable relies on: 0 is the OD page, 1 the results
  // page, 2 the chart page.
  tabBook = new FXTabBook(top, this, ID_TABBOOK, TABBOOK_TOPTABS | PACK_UNIFORM_WIDTH | PACK_UNIFORM_HEIGHT | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                          0, 0, 0, 0, 0, 0, 0, 0);
  // A tab book pairs each tab item with the child made right after it, so the item must come
  // before its content frame.
  auto page = [this](const char* key, FXTabItem** item) {
    FXTabItem* tab = new FXTabItem(tabBook, kvText(key), nullptr, TAB_TOP_NORMAL | FRAME_RAISED | FRAME_THICK | ICON_BEFORE_TEXT,
                                   0, 0, 0, 0, M, M, M, M);
    // Only the first page's tab is kept: present gives it the focus.
    if (item) *item = tab;
    return new FXVerticalFrame(tabBook, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4,
                               4, 4, 4, 4);
  };
  auto menuButton = [](FXComposite* parent, const char* key, FXPopup* pane) {
    FXMenuButton* b = new FXMenuButton(parent, kvText(key), nullptr, pane,
                                       MENUBUTTON_DOWN | ICON_AFTER_TEXT | FRAME_RAISED | LAYOUT_RIGHT, 0, 0, 0, 0, M,
                                       M, M, M);
    b->setTextColor(FXRGB(180, 0, 0));
    return b;
  };
  auto groupBox = [](FXComposite* parent, const FXString& title) {
    return new FXGroupBox(parent, title, GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4,
                          4, 4);
  };
  auto plateTableFrame = [](FXComposite* parent) {
    return new FXVerticalFrame(parent, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0,
                               0, 0, 4, 4);
  };

  // Page 1: the ODs of every plate, the case list and the information lines.
  FXVerticalFrame* page1 = page("str_rdgmdi_primary", &firstTab);
  FXHorizontalFrame* head1 = new FXHorizontalFrame(page1, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(head1, kvText("str_rdgmdi_primary_od"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, M, M, M, M);
  // Left empty here; present writes the plate count into both count labels.
  plateCountLabels[0] = new FXLabel(head1, FXString::null, nullptr, LABEL_NORMAL, 0, 0, 0, 0, M, M, M, M);
  // Owned by this window and deleted in the destructor.
  editMenu = new FXMenuPane(this);
  menuButton(head1, "str_rdgmdi_mbedit", editMenu);
  plateTable1 = new cColorTable(plateTableFrame(page1), this, ID_PLATETABLE1,
                                LAYOUT_FILL_X | LAYOUT_FILL_Y | TABLE_NO_COLSELECT | TABLE_NO_ROWSELECT, 0, 0, 0, 0,
                                M, M, M, M);
  // Eight rows per plate: present resizes to totalPlates * 8 rows of 12, so dividing a row index
  // by 8 gives its window plate, and row % 8 the plate row.
  plateTable1->setTableSize(8, 12);
  plateTable1->setGridColor(FXRGB(120, 120, 120));
  plateTable1->setRowHeaderWidth(42);
  plateTable1->setDefColumnWidth(39);
  plateTable1->setCellBorderWidth(1);
  plateTable1->setSelBackColor(FXRGB(100, 100, 140));
  plateTable1->setSelTextColor(FXRGB(0, 0, 0));
  plateTable1->setBorderColor(FXRGB(120, 120, 120));
  plateTable1->setStippleColor(FXRGB(250, 250, 240));
  plateTable1->setScrollStyle(HSCROLLING_OFF | VSCROLLER_ALWAYS);
  plateTable1->showHorzGrid(FALSE);
  plateTable1->showVertGrid(FALSE);
  // Select All goes straight to the table; Copy and Paste go through the window, which picks the
  // table of the page shown.
  new FXMenuCommand(editMenu, kvText("str_rdgmdi_edit1"), nullptr, plateTable1, FXTable::ID_SELECT_ALL);
  new FXMenuSeparator(editMenu);
  new FXMenuCommand(editMenu, kvText("str_rdgmdi_edit2"), nullptr, this, ID_COPY);
  new FXMenuCommand(editMenu, kvText("str_rdgmdi_edit3"), nullptr, this, ID_PASTE);

  // present replaces this title with one that includes the case count.
  caseInfoBoxes[0] = groupBox(page1, kvText("str_rdgmdi_caseinfo"));
  caseList1 = makeCaseList(
      new FXVerticalFrame(caseInfoBoxes[0], FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4),
      ID_CASELIST1, 100);

  FXGroupBox* assayBox = groupBox(page1, kvText("str_rdgmdi_assayinfo"));
  FXVerticalFrame* lines = new FXVerticalFrame(assayBox, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5);
  // infoLabels[0] shows the case line, [1] the template line and [2] the technician; select writes
  // them in that order.
  const char* const captions[3] = {"str_rdgmdi_caseInfo", "str_rdgmdi_tplInfo", "str_rdgmdi_assayTech"};
  for (int i = 0; i < 3; i++) {
    FXHorizontalFrame* row = new FXHorizontalFrame(lines, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    new FXLabel(row, kvText(captions[i]) + ":", nullptr, JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 100, 0, M, M, M, M);
    // The same starting texts that select(-1, ...) restores when nothing is chosen.
    infoLabels[i] = new FXLabel(row, i < 2 ? kvNoSelectionLine() : kvText("str_rdgmdi_nosel"), nullptr,
                                JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, M, M, M, M);
    infoLabels[i]->setTextColor(FXRGB(50, 50, 180));
  }

  // Page 2: the results, the case list again and the statistics.
  FXVerticalFrame* page2 = page("str_rdgmdi_stats", nullptr);
  FXHorizontalFrame* head2 = new FXHorizontalFrame(page2, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0);
  new FXLabel(head2, kvText("str_rdgmdi_primary_st"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, M, M, M, M);
  plateCountLabels[1] = new FXLabel(head2, FXString::null, nullptr, LABEL_NORMAL, 0, 0, 0, 0, M, M, M, M);
  // The map hears only SEL_UPDATE from this check button.
  statsCheck = new FXCheckButton(head2, kvText("str_rdgmdi_showstats"), this, ID_SHOWSTATS,
                                 CHECKBUTTON_NORMAL | LAYOUT_RIGHT, 0, 0, 0, 0, M, M, M, M);
  statsCheck->setCheck(TRUE);
  calcMenu = new FXMenuPane(this);
  menuButton(head2, "str_rdgmdi_mbcalc", calcMenu);
  // Index i here names calcChecks[i], and the defaults array in present sets them in the same
  // order, so the two arrays must change together.
  const char* const checkKeys[KV_CHECK_COUNT] = {
      "str_asymdi_cala",   "str_asymdi_calb",  "str_rdgmdi_eu",     "str_asymdi_titer",
      "str_rdgmdi_log2",   "str_asymdi_titers", "str_asymdi_bins",  "str_rdgmdi_clage",
      "str_dlg_pop_breed1", "str_dlg_pop_breed2", "str_rdgmdi_result", "str_rdgmdi_result2"};
  // Every check sends ID_CALCSEL; which check sent it is told apart by the handler.
  for (int i = 0; i < KV_CHECK_COUNT; i++) calcChecks[i] = new FXMenuCheck(calcMenu, kvText(checkKeys[i]), this, ID_CALCSEL);
  new FXMenuSeparator(calcMenu);
  // It has no target, so toggling it sends nothing; create checks it.
  meanCheck = new FXMenuCheck(calcMenu, kvText("str_rdgmdi_mean"));

  // Starts at 8 by 12, but present empties it until results are drawn into it.
  plateTable2 = new cColorTable(plateTableFrame(page2), this, ID_PLATETABLE2,
                                LAYOUT_FILL_X | LAYOUT_FILL_Y | TABLE_COL_SIZABLE | TABLE_NO_COLSELECT |
                                    TABLE_NO_ROWSELECT,
                                0, 0, 0, 0, M, M, M, M);
  plateTable2->setGridColor(FXRGB(230, 230, 230));
  plateTable2->setTableSize(8, 12);
  plateTable2->setDefColumnWidth(87);
  plateTable2->setColumnHeaderHeight(22);
  plateTable2->setRowHeaderWidth(81);
  plateTable2->setSelBackColor(FXRGB(100, 100, 140));
  plateTable2->setCellBorderWidth(1);
  plateTable2->setSelTextColor(FXRGB(0, 0, 0));
  plateTable2->setStippleColor(FXRGB(250, 250, 240));
  plateTable2->setScrollStyle(plateTable2->getScrollStyle() | VSCROLLER_ALWAYS);

  statsPanel = new FXVerticalFrame(page2, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  caseInfoBoxes[1] = groupBox(statsPanel, kvText("str_rdgmdi_caseinfo"));
  caseList2 = makeCaseList(
      new FXVerticalFrame(caseInfoBoxes[1], FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4),
      ID_CASELIST2, 75);
  // The results page's case list is shorter (75 pixels) than the first page's, so its rows are set
  // lower.
  caseList2->setDefRowHeight(18);
  FXGroupBox* statBox = groupBox(statsPanel, kvText("str_rdgmdi_statinfo"));
  FXHorizontalFrame* statRow = new FXHorizontalFrame(statBox, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FXHorizontalFrame* statFrame =
      new FXHorizontalFrame(statRow, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  statsTable = new cColorTable(statFrame, this, ID_STATSTABLE,
                               LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | TABLE_READONLY | TABLE_COL_SIZABLE |
                                   TABLE_NO_COLSELECT | TABLE_NO_ROWSELECT,
                               0, 0, 0, 120, M, M, M, M);
  // Read-only and not selectable: it only shows figures.
  statsTable->setSelectable(false);
  statsTable->setDefRowHeight(17);
  statsTable->setColumnHeaderHeight(17);
  // Six fixed statistic rows, named below, and no columns yet.
  statsTable->setTableSize(6, 0);
  statsTable->setRowHeaderWidth(60);
  statsTable->getCornerButton()->setButtonStyle(BUTTON_TOOLBAR | BUTTON_AUTOGRAY);
  statsTable->getCornerButton()->setFrameStyle(FRAME_RAISED);
  statsTable->setDefColumnWidth(87);
  const char* const statRows[6] = {"str_rdgmdi_min", "str_rdgmdi_max", "str_rdgmdi_amean",
                                   "str_rdgmdi_gmean", "str_rdgmdi_sd", "str_rdgmdi_cv"};
  for (int i = 0; i < 6; i++) {
    statsTable->setRowText(i, kvText(statRows[i]));
    statsTable->getRowHeader()->setItemJustify(i, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
  }
  statsTable->setGridColor(FXRGB(200, 200, 200));
  statsTable->showHorzGrid(TRUE);
  statsTable->showVertGrid(TRUE);
  countsLabel = new FXLabel(statRow, FXString::null, nullptr,
                            LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y | JUSTIFY_CENTER_X | JUSTIFY_CENTER_Y, 0, 0, 100, 0, M,
                            M, M, M);
  countsLabel->setTextColor(FXRGB(0, 0, 100));

  // Page 3: one chart per case.
  FXVerticalFrame* page3 = page("str_rdgmdi_graph", nullptr);
  FXHorizontalFrame* head3 = new FXHorizontalFrame(page3, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(head3, kvText("str_rdgmdi_primary_gp"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, M, M, M, M);
  FXHorizontalFrame* kinds =
      new FXHorizontalFrame(head3, FRAME_SUNKEN | LAYOUT_RIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Picture i goes with ID_CHPOINT + i, so this order (point, line, bar) must match the order of
  // the chart ids.
  const unsigned char* const chartPictures[3] = {data_chart_point, data_chart_line, data_chart_bar};
  for (int i = 0; i < 3; i++)
    chartButtons[i] = new FXButton(kinds, FXString::null, icon(chartPictures[i]), this, ID_CHPOINT + i, FRAME_RAISED,
                                   0, 0, 0, 0, M, M, M, M);
  // The bar button starts pressed, matching the CHART_BARS kind present gives every chart.
  chartButtons[2]->setState(STATE_DOWN);
  FXVerticalFrame* chartFrame =
      new FXVerticalFrame(page3, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  chartColumn = new cChartColumn(chartFrame, CHART_HEIGHT, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  chartColumn->setGapColor(FXRGB(190, 190, 190));

  // The button column: plate validity at the top, the commands at the bottom.
  FXVerticalFrame* buttons = new FXVerticalFrame(top, LAYOUT_RIGHT | LAYOUT_FILL_Y, 0, 0, 0, 0, 5, 0, 0, 0, 4, 4);
  // A 16-pixel gap above the rules button, which has no text until it is set elsewhere.
  new FXHorizontalSeparator(buttons, SEPARATOR_NONE | LAYOUT_FIX_HEIGHT, 0, 0, 0, 16);
  rulesButton = new FXButton(buttons, FXString::null, nullptr, this, ID_RULES,
                             LAYOUT_FILL_X | FRAME_RAISED | JUSTIFY_CENTER_X, 0, 0, 0, 0, M, M, M, M);
  rulesButton->setBackColor(FXRGB(255, 255, 0));
  rulesButton->setTextColor(FXRGB(255, 0, 0));
  rulesButton->setFont(buttonFont);
  // Bottom-laid children are packed from the bottom up in the order made, so Close sits lowest and
  // Save highest of this group, with the spacers splitting them into three runs.
  const FXuint bottom = LAYOUT_BOTTOM | LAYOUT_CENTER_X | LAYOUT_FIX_WIDTH | FRAME_RAISED;
  auto spacer = [buttons]() { new FXHorizontalSeparator(buttons, SEPARATOR_NONE | LAYOUT_FIX_HEIGHT | LAYOUT_BOTTOM, 0, 0, 0, 10); };
  new FXButton(buttons, kvText("str_but_close"), nullptr, this, ID_CLOSE, bottom, 0, 0, 80, 0, M, M, M, M);
  spacer();
  reportMenu = new FXMenuPane(this);
  new FXMenuButton(buttons, kvText("str_rdgmdi_report"), nullptr, reportMenu,
                   MENUBUTTON_UP | ICON_AFTER_TEXT | bottom, 0, 0, 80, 0, M, M, M, M);
  new FXButton(buttons, kvText("str_rdgmdi_template"), nullptr, this, ID_TEMPLATE, bottom, 0, 0, 80, 0, M, M, M, M);
  new FXButton(buttons, kvText("str_rdgmdi_editc"), nullptr, this, ID_CASEEDIT, bottom, 0, 0, 80, 0, M, M, M, M);
  spacer();
  new FXButton(buttons, kvText("str_rdgmdi_reread"), nullptr, this, ID_REREAD, bottom, 0, 0, 80, 0, M, M, M, M);
  // Save is the initial and default button, so Enter presses it.
  new FXButton(buttons, kvText("str_rdgmdi_save"), nullptr, this, ID_SAVE, bottom | BUTTON_INITIAL | BUTTON_DEFAULT, 0,
               0, 80, 0, M, M, M, M);

  // A null key marks a separator. Two entries share one picture, but icon makes a separate icon
  // for each.
  const struct {
    const char* key;
    const unsigned char* picture;
    FXSelector id;
  } reports[] = {{"str_mreport_0", data_reports_ca, ID_REPORT_CA},   {"str_mreport_2", data_reports_cca, ID_REPORT_CC},
                 {"str_mreport_6", data_reports_pot, ID_REPORT_CS},  {"str_mreport_1", data_reports_mca, ID_REPORT_CM},
                 {"str_mreport_7", data_reports_vacd, ID_REPORT_TC}, {"str_mreport_8", data_reports_vacd, ID_REPORT_TB},
                 {nullptr, nullptr, 0},
                 {"str_mreport_3", data_reports_vacc, ID_REPORT_VH}, {"str_mreport_4", data_reports_vacd, ID_REPORT_VD}};
  for (const auto& r : reports) {
    if (!r.key)
      new FXMenuSeparator(reportMenu);
    else
      new FXMenuCommand(reportMenu, menuText(r.key), icon(r.picture), this, r.id);
  }

  // Into the table our base made, where the buttons put their hot keys
  // ("&Save"): a table of our own would leave those keys dead.
  FXAccelTable* keys = getAccelTable();
  // Both the upper and lower keysym of each letter are bound so Ctrl with the letter works whether
  // Shift or Caps Lock changes the keysym reported.
  const struct {
    FXuint key;
    FXSelector id;
  } accels[] = {{KEY_A, ID_SELALL}, {KEY_a, ID_SELALL}, {KEY_C, ID_COPY},
                {KEY_c, ID_COPY},   {KEY_V, ID_PASTE},  {KEY_v, ID_PASTE}};
  // MKUINT pairs the key with the Control mask, so a plain letter is not taken.
  for (const auto& a : accels) keys->addAccel(MKUINT(a.key, CONTROLMASK), this, FXSEL(SEL_COMMAND, a.id), 0);

  // The registration is kept for leaveWindow in the destructor; without a main window neither
  // runs.
  if (oWinMain) registration = cWinMain::enterWindow(oWinMain->readingsWindows, this);
}

// The window leaves the main window's list before anything is torn down.
cMDIReadings::~cMDIReadings() {
  if (oWinMain) cWinMain::leaveWindow(oWinMain->readingsWindows, registration);
  readings.clear();
  // The chart column lets go of charts before the vector is cleared, so it holds no pointer into
  // destroyed charts.
  chartColumn->setRows(nullptr);
  charts.clear();
  // The three menu panes and the icons are owned here; the font goes last.
  delete editMenu;
  delete calcMenu;
  delete reportMenu;
  for (FXIcon* ic : icons) delete ic;
  delete buttonFont;
}

void cMDIReadings::create() {
  // Hidden before creation so the window only appears when present calls show.
  hide();
  cMDIChild::create();
  buttonFont->create();
  // present later overwrites these calc checks with its own defaults.
  calcChecks[KV_CHECK_CALCA]->setCheck(TRUE);
  meanCheck->setCheck(TRUE);
  averaging = true;
}

// ---------------------------------------------------------------- building

sReadingCase* cMDIReadings::caseOfRow(int row) const {
  // present stores a pointer to the case in column 0 of each row; it points into readings and
  // stays valid only while readings is not rebuilt.
  return static_cast<sReadingCase*>(caseList1->getItemData(row, 0));
}

int cMDIReadings::windowPlateOfRow(int row) const {
  // A row outside the case list gives plate 0 rather than an index error.
  return row >= 0 && row < static_cast<int>(casePlates.size()) ? casePlates[row] : 0;
}

// saved is set so that closing after a failed build or load asks no question.
void cMDIReadings::empty() {
  readings.clear();
  totalPlates = 0;
  saved = true;
}

// Owns plates: each plates[i] and the outer array are freed with free by the guard on every
// return, success included, so nothing may keep these pointers past this call.
bool cMDIReadings::newReading(kvResult assayRow, kvResult templateRow, int plateCount, double** plates,
                              const FXString& lot, const FXString& expDate) {
  struct FreePlates {
    double** plates;
    int count;
    ~FreePlates() {
      if (!plates) return;
      for (int i = 0; i < count; i++) free(plates[i]);
      free(plates);
    }
  } owned{plates, plateCount};
  // Missing input empties the window and fails without a message.
  if (!assayRow || !templateRow || !plates || plateCount <= 0) {
    empty();
    return false;
  }
  // One clock reading feeds both the reading date and the reading id, so the two agree.
  const time_t now = time(nullptr);
  sNewReadingInfo info;
  info.lot = lot;
  info.expDate = expDate;
  // Without a main window the technician is given as "---".
  info.technician = oWinMain ? oWinMain->getTechnician() : FXString("---");
  info.readingDate = cReadingSaver::today(now);
  info.readingId = cReadingIdMaker::make(oDataLink, now);
  info.noBreed = kvText("str_na");
  // Looks the population up and takes both breeds from its first row; an unknown population or one
  // with no rows reports false.
  info.breeds = [](const FXString& population, FXString& breed1, FXString& breed2) {
    kvResult row = cPopulationManager::getPopulation(population);
    if (!row || row->getRowCount() == 0) return false;
    breed1 = row->getCellString(0, KV_POP_BREED1);
    breed2 = row->getCellString(0, KV_POP_BREED2);
    return true;
  };
  bool built = false;
  // A bad_alloc from clearing, adding or building counts as a failed build; both show the memory
  // error below.
  try {
    readings.clear();
    // A new reading is always the only one in the window.
    readings.emplace_back();
    built = cReadingBuilder::buildNew(readings[0], std::move(assayRow), std::move(templateRow), plateCount, plates,
                                      info);
  } catch (const std::bad_alloc&) {
    built = false;
  }
  if (!built) {
    empty();
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return false;
  }
  // A new reading starts unsaved, so closing will ask to save it.
  present(true, false);
  return true;
}

bool cMDIReadings::loadReadings(cSortList& cases) {
  // Each selected case list item yields one pair, passed to the loader as the cases to load.
  const std::vector<std::pair<FXString, FXString>> selection = cReadingLoader::selectedItems(cases);
  int loaded = KV_LOAD_NONE;
  try {
    loaded = cReadingLoader::load(oDataLink, selection, readings);
  } catch (const std::bad_alloc&) {
    empty();
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return false;
  }
  // Only incompatibility gets its own message; every other result but KV_LOAD_OK empties the
  // window silently.
  if (loaded == KV_LOAD_INCOMPATIBLE)
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_reading_incompatcse"));
  if (loaded != KV_LOAD_OK) {
    empty();
    return false;
  }
  // Loaded readings come from storage, so they start saved.
  present(false, true);
  return true;
}

// Rebuilds every view from readings. With two readings of 3 and 2 plates, totalPlates is 5, so
// plateTable1 gets 40 rows and the count labels read " - 5 " followed by the plates text.
void cMDIReadings::present(bool isNew, bool isSaved) {
  totalPlates = 0;
  bool titers = false;
  int caseCount = 0;
  for (const sReading& r : readings) {
    totalPlates += r.plateCount;
    titers = titers || r.titer;
    caseCount += r.caseCount();
  }
  // One window plate per case row, in the same order the loops below visit readings and their
  // cases, so casePlates[row] matches row.
  casePlates = cPlateEvaluator::caseWindowPlates(readings.data(), static_cast<int>(readings.size()));

  for (cColorTable* list : {caseList1, caseList2}) list->resetRows(caseCount);
  // The rows are rebuilt, so no row keeps a frame.
  framedRow = -1;
  // The column is detached while charts is cleared and refilled; reserving all cases first keeps
  // emplace_back from reallocating, so the address given back at setRows stays valid.
  chartColumn->setRows(nullptr);
  charts.clear();
  charts.reserve(static_cast<size_t>(caseCount));

  int row = 0;
  for (sReading& r : readings) {
    for (sReadingCase& c : r.cases) {
      const int plate = casePlates[row];
      // The order follows the case list's columns: layout, id, count, population, assay, age,
      // replicates.
      const FXString texts[7] = {kvCaseLayoutText(row, plate, c.startCell, c.pairs != 0, r.orientation),
                                 c.id,
                                 FXStringVal(c.count),
                                 c.population,
                                 r.assayId,
                                 c.age,
                                 FXStringVal(c.replicates)};
      for (cColorTable* list : {caseList1, caseList2}) {
        for (int col = 0; col < 7; col++) {
          list->setItemText(row, col, texts[col]);
          // Id, population and assay are left-justified; justify 0 centres the other columns.
          const bool left = col == 1 || col == 3 || col == 4;
          list->setItemJustify(row, col, left ? FXTableItem::LEFT : 0);
          list->setCellColor(row, col, cColorsManager::getColor(row, col == 0 ? -30 : 0));
          list->setCellEditable(row, col, false);
        }
        // caseOfRow reads this pointer back from caseList1.
        list->setItemData(row, 0, &c);
      }
      // Chart index equals case row, which retitleChart(row) relies on.
      charts.emplace_back(CHART_BARS);
      charts.back().setTitle(kvChartTitle(plate, c.id, &c.population, r.assayId));
      row++;
    }
  }
  chartColumn->setRows(&charts);

  // Defaults depend on whether any reading has titers: those get the titer columns, the others the
  // bins column.
  const bool checks[KV_CHECK_COUNT] = {true, false, false, titers, false, titers, !titers, false, false, false, true, false};
  for (int i = 0; i < KV_CHECK_COUNT; i++) calcChecks[i]->setCheck(checks[i]);

  const FXString plates = FXStringFormat(" - %d ", totalPlates) + kvText("str_rdgmdi_plates");
  for (FXLabel* label : plateCountLabels) label->setText(plates);
  const FXString info = kvText("str_rdgmdi_caseinfo") + FXStringFormat(" - %d ", caseCount) + kvText("str_rdgmdi_caseslsx");
  for (FXGroupBox* box : caseInfoBoxes) box->setText(info);

  plateTable1->setTableSize(totalPlates * 8, 12);
  // The results table and all records are emptied; clearing drawnSinceGiven makes the first select
  // below do a full draw.
  plateTable2->setTableSize(0, 0);
  wellRecords.clear();
  controlRecords.clear();
  sampleRecords.clear();
  drawnSinceGiven = false;

  newReadingFlag = isNew;
  saved = isSaved;
  // Selects the first case, or none when there are no cases.
  selectCase(caseCount > 0 ? 0 : -1, -1);
  // The resize handlers are called directly so widths fit now rather than after the next
  // configure.
  onRszPlateTable1(nullptr, 0, nullptr);
  onRszCaseList1(nullptr, 0, nullptr);
  onRszCaseList2(nullptr, 0, nullptr);
  firstTab->setFocus();
  show();
  // Runs after show, with the tables already sized for the new plates.
  recalc();
}

// ---------------------------------------------------------------- selection

void cMDIReadings::selectCase(int row, int plate) { select(row, plate, true); }

void cMDIReadings::chooseCase(int row, int plate) { select(row, plate, false); }

// row is -1 for nothing, -2 or -3 for a positive or negative control, or a case row; plate matters
// only for controls.
void cMDIReadings::select(int row, int plate, bool redraw) {
  selectedRow = row;
  caseList1->killSelection(FALSE);
  caseList2->killSelection(FALSE);
  if (redraw || !drawnSinceGiven)
    drawPlateTables();
  else
    drawSelection();
  // Nothing chosen: the three lines and the title go back to their starting texts.
  if (row == -1) {
    infoLabels[0]->setText(kvNoSelectionLine());
    infoLabels[1]->setText(kvNoSelectionLine());
    infoLabels[2]->setText(kvText("str_rdgmdi_nosel"));
    setTitle(kvText("str_reading"));
    return;
  }
  const sReading* reading = nullptr;
  const sReadingCase* ref = nullptr;
  if (row < 0) {
    if (plate < 0) return;
    // Finds the reading holding window plate plate by summing plate counts. With readings of 3 and
    // 2 plates and plate 4, the sum 3 is not above 4, then 5 is, so the second reading is taken.
    long long total = 0;
    for (const sReading& r : readings) {
      total += r.plateCount;
      if (total > plate) {
        reading = &r;
        break;
      }
    }
    // A control's template line is shown from its reading's first case; a reading with no cases
    // shows nothing more.
    if (!reading || reading->cases.empty()) return;
    ref = &reading->cases.front();
    infoLabels[0]->setText(kvText(row == -2 ? "str_rdgmdi_posc" : "str_rdgmdi_negc") + "\n");
    setTitle(kvText("str_reading"));
  } else {
    ref = caseOfRow(row);
    // The case's readingIndex picks its reading out of readings.
    reading = &readings[ref->readingIndex];
    caseList1->selectRow(row, FALSE);
    caseList2->selectRow(row, FALSE);
    // The id is read from the list, so a renamed id shows at once.
    const FXString id = caseList1->getItemText(row, 1);
    setTitle(kvText("str_reading") + " (" + id + ")");
    infoLabels[0]->setText(kvLiteral(kvCaseLine(id, ref->factor, caseList1->getItemText(row, 3), ref->bleedDate)));
  }
  infoLabels[1]->setText(kvLiteral(kvTemplateLine(*reading, *ref)));
  infoLabels[2]->setText(kvLiteral(oWinMain ? oWinMain->getTechnician() : FXString()));
}

void cMDIReadings::locateCaseLists(int row) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= caseList1->getNumRows()) return;
  caseList1->makePositionVisible(row, 0);
  caseList2->makePositionVisible(row, 0);
}

// The case's wells and rows are those of its sample rows in the last
// evaluation, which the tables show: no walk over the tables.
void cMDIReadings::locatePlateTable1(int row) {
  // A case row outside the last evaluation is ignored.
  if (row < 0 || row >= static_cast<int>(evaluation.cases.size())) return;
  const sCaseResult& c = evaluation.cases[row];
  // Its first well in the table's order, row by row.
  FXint bestRow = -1, bestCol = -1;
  for (size_t i = c.firstRow; i < c.endRow && i < evaluation.rows.size(); i++) {
    const sSampleRow& sr = evaluation.rows[i];
    // Each plate takes 8 table rows of 12 wells; for example, plate 1 well 26 gives row 8 + 2 =
    // 10, column 2.
    const FXint r = 8 * sr.plate + sr.well / 12, col = sr.well % 12;
    if (bestRow < 0 || r < bestRow || (r == bestRow && col < bestCol)) {
      bestRow = r;
      bestCol = col;
    }
  }
  if (bestRow >= 0 && bestRow < plateTable1->getNumRows()) plateTable1->makePositionVisible(bestRow, bestCol);
}

void cMDIReadings::locatePlateTable2(int row) {
  // Nothing to scroll while the results table has no columns.
  if (row < 0 || row >= static_cast<int>(evaluation.cases.size()) || plateTable2->getNumColumns() == 0) return;
  const size_t first = evaluation.cases[row].firstRow;
  if (first >= evaluation.cases[row].endRow || first >= resultRowOf.size()) return;
  // resultRowOf maps the case's first sample row to the results table row drawn for it.
  const FXint r = resultRowOf[first];
  if (r >= 0 && r < plateTable2->getNumRows()) plateTable2->makePositionVisible(r, 0);
}

// The cell a table's selection stands for.
static sTableCell chosenCell(const FXTable* t, bool withColumn) {
  return kvChosenCell(t->getSelStartRow(), t->getSelEndRow(), t->getCurrentRow(), t->getSelStartColumn(),
                      t->getSelEndColumn(), t->getCurrentColumn(), withColumn);
}

// Cells selected or let go. A selection that shrank (a drag back, Shift and
// an arrow) stands for its chosen well as one that grew does; one that ended
// (an arrow, a click elsewhere) leaves no header pressed: the headers of the
// drag's far corner stayed pressed, its case shown, outside the selection.
long cMDIReadings::onUpdSelPlateTable1(FXObject*, FXSelector sel, void* ptr) {
  // The pasted block is selected before it is stored: no redraw may put the
  // stored values back into its cells first.
  if (pasting) return 1;
  const sTableCell cell = chosenCell(plateTable1, true);
  // Only the headers pressed before are let go: a walk over every row
  // header at each notice made a drag down a long table cost the square of
  // its rows.
  FXHeader* rows = plateTable1->getRowHeader();
  FXHeader* cols = plateTable1->getColumnHeader();
  // A header that stays chosen is neither released nor pressed again.
  if (pressedRow != cell.row && pressedRow >= 0 && pressedRow < rows->getNumItems())
    rows->setItemPressed(pressedRow, FALSE);
  if (pressedColumn != cell.col && pressedColumn >= 0 && pressedColumn < cols->getNumItems())
    cols->setItemPressed(pressedColumn, FALSE);
  pressedRow = pressedColumn = -1;
  // No chosen cell: all headers stay released.
  if (cell.row < 0) return 1;
  rows->setItemPressed(cell.row, TRUE);
  pressedRow = cell.row;
  if (cell.col < cols->getNumItems()) {
    cols->setItemPressed(cell.col, TRUE);
    pressedColumn = cell.col;
  }
  const FXTablePos* pos = static_cast<const FXTablePos*>(ptr);
  // While a drag grows, each passed cell sends SEL_SELECTED; only the one for the chosen cell goes
  // on, while SEL_DESELECTED always does.
  if (FXSELTYPE(sel) == SEL_SELECTED && (!pos || pos->row != cell.row || pos->col != cell.col)) return 1;
  // Cells with no record, empty wells among them, choose nothing.
  const cLocInfo* at = static_cast<const cLocInfo*>(plateTable1->getItemData(cell.row, cell.col));
  if (!at) {
    chooseCase(-1, -1);
    return 1;
  }
  // A redraw makes the records anew: take what is needed first.
  const int caseRow = at->caseRow;
  // The table row divided by 8 is the window plate, used when the cell is a control.
  chooseCase(caseRow, cell.row / 8);
  locateCaseLists(caseRow);
  locatePlateTable2(caseRow);
  return 1;
}

long cMDIReadings::onUpdSelPlateTable2(FXObject*, FXSelector, void* ptr) {
  if (pasting) return 1;
  const sTableCell cell = chosenCell(plateTable2, true);
  if (cell.row < 0) return 1;
  const FXTablePos* pos = static_cast<const FXTablePos*>(ptr);
  // Only the notice for the chosen cell itself goes on.
  if (!pos || pos->row != cell.row || pos->col != cell.col) return 1;
  // Column 0 carries the record of the whole results row.
  const cLocInfo* at = static_cast<const cLocInfo*>(plateTable2->getItemData(cell.row, 0));
  if (!at) {
    chooseCase(-1, -1);
    return 1;
  }
  const int caseRow = at->caseRow;
  // A control row's plate is numbered within its reading and must be mapped to the window plate.
  const int plate = windowPlateOf(*at);
  chooseCase(caseRow, plate);
  locateCaseLists(caseRow);
  locatePlateTable1(caseRow);
  return 1;
}

int cMDIReadings::windowPlateOf(const cLocInfo& at) const {
  if (at.reading < 0) return at.plate;  // a sample row keeps its window plate
  // A control keeps its plate as its reading numbers it, and a loaded reading
  // holds only the plates of its loaded cases: the window plate is the one the
  // evaluation entered for that plate of that reading.
  for (size_t k = 0; k < evaluation.plates.size(); k++)
    if (evaluation.plates[k].reading == at.reading && evaluation.plates[k].readingPlate == at.plate)
      return static_cast<int>(k);
  // -1 when the evaluation entered no such plate.
  return -1;
}

// A frame around the cells of a row after column 0, in both case lists; the
// row framed before (the only one with borders) loses its frame.
void cMDIReadings::frameCaseRow(int row) {
  const int before = framedRow;
  framedRow = row;
  for (cColorTable* list : {caseList1, caseList2}) {
    const FXint last = list->getNumColumns() - 1;
    if (before >= 0 && before < list->getNumRows())
      for (FXint c = 1; c <= last; c++) list->setItemBorders(before, c, 0);
    for (FXint c = 1; c <= last; c++) {
      FXuint borders = FXTableItem::TBORDER | FXTableItem::BBORDER;
      if (c == 1) borders |= FXTableItem::LBORDER;
      if (c == last) borders |= FXTableItem::RBORDER;
      // The row's colour is set again with the plain shade, including for cells of column 0's
      // neighbours that were shaded otherwise.
      list->setCellColor(row, c, cColorsManager::getColor(row, 0));
      list->setItemBorders(row, c, borders);
    }
  }
}

long cMDIReadings::onSelCaseList(cColorTable* list) {
  // The case lists select whole rows, so the column is not asked for.
  const sTableCell cell = chosenCell(list, false);
  // Rows outside the list are ignored before any frame is drawn.
  if (cell.row < 0 || cell.row >= list->getNumRows()) return 1;
  const int row = cell.row;
  frameCaseRow(row);
  // Row 0 and up is a case row, so plate -1 is not used.
  chooseCase(row, -1);
  locateCaseLists(row);
  locatePlateTable1(row);
  locatePlateTable2(row);
  return 1;
}

long cMDIReadings::onCmdSelCaseList1(FXObject*, FXSelector, void*) { return onSelCaseList(caseList1); }

long cMDIReadings::onCmdSelCaseList2(FXObject*, FXSelector, void*) { return onSelCaseList(caseList2); }

// ---------------------------------------------------------------- resizing

static FXint scrollBarWidth(FXTable* t) {
  FXScrollBar* bar = t->verticalScrollBar();
  // Before the bar is laid out its width can be 0 or 1, so the default width stands in.
  return bar->getWidth() > 1 ? bar->getWidth() : bar->getDefaultWidth();
}

long cMDIReadings::onRszPlateTable1(FXObject*, FXSelector, void*) {
  // kvPlateWidths splits the width left beside the scroll bar between the row header and the 12
  // columns.
  const sPlateWidths w = kvPlateWidths(plateTable1->getWidth(), scrollBarWidth(plateTable1));
  plateTable1->setRowHeaderWidth(w.header);
  for (FXint c = 0; c < plateTable1->getNumColumns(); c++) plateTable1->setColumnWidth(c, w.column);
  return 1;
}

static void fitLastColumn(cColorTable* list) {
  // kvCaseListLastWidth can come out negative on a narrow list; FXMAX keeps the width at 0 or
  // more.
  if (list->getNumColumns() < 7) return;
  list->setColumnWidth(6, FXMAX(0, kvCaseListLastWidth(list->getWidth(), scrollBarWidth(list))));
}

long cMDIReadings::onRszCaseList1(FXObject*, FXSelector, void*) {
  fitLastColumn(caseList1);
  return 1;
}

long cMDIReadings::onRszCaseList2(FXObject*, FXSelector, void*) {
  fitLastColumn(caseList2);
  return 1;
}

// ---------------------------------------------------------------- copy, close

// The table of the page shown; none on the chart page.
static cColorTable* pageTable(FXTabBook* book, cColorTable* first, cColorTable* second) {
  // The indices follow the order the constructor made the pages.
  switch (book->getCurrent()) {
    case 0: return first;
    case 1: return second;
    default: return nullptr;
  }
}

long cMDIReadings::onCopyPlateTable(FXObject*, FXSelector, void*) {
  if (cColorTable* t = pageTable(tabBook, plateTable1, plateTable2))
    t->handle(this, FXSEL(SEL_COMMAND, FXTable::ID_COPY_SEL), nullptr);
  return 1;
}

long cMDIReadings::onSelallPlateTable(FXObject*, FXSelector, void*) {
  if (cColorTable* t = pageTable(tabBook, plateTable1, plateTable2))
    t->handle(this, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr);
  return 1;
}

bool cMDIReadings::canClose() {
  // Plates are being read again for this window: it stays until they are stored.
  if (rereading) return false;
  // A pending cell edit is taken in first, so saved reflects it before it is read.
  acceptEdits();
  if (saved) return true;
  setFocus();
  switch (kvMessage::question(oWinMain, MBOX_YES_NO_CANCEL, kvText("str_question"), kvText("str_qsave"))) {
    // Yes closes only if the save succeeds; Cancel or closing the box keeps the window open.
    case MBOX_CLICKED_YES: return saveData();
    case MBOX_CLICKED_NO: return true;
    default: return false;
  }
}

long cMDIReadings::onCmdClose(FXObject*, FXSelector, void*) {
  // Returning 0 tells the sender the close was refused.
  if (!canClose()) return 0;
  closeLater();
  return 1;
}

long cMDIReadings::onCmdSave(FXObject*, FXSelector, void*) {
  saveData();
  return 1;
}

bool cMDIReadings::saveData() {
  acceptEdits();
  // Nothing unsaved: succeeds without writing.
  if (saved) return true;
  return cReadingSaver::save(readings, saved, newReadingFlag, time(nullptr), [this](int row, const sReadingCase& c) {
    // The duplicate question gave the case another id.
    caseList1->setItemText(row, 1, c.id);
    caseList2->setItemText(row, 1, c.id);
    // Reselecting rewrites the title and information lines with the new id; with a control
    // selected, plate -1 makes select stop after the redraw.
    selectCase(selectedRow, -1);
    retitleChart(row);
  });
}
