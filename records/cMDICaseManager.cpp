/*
 * A single case browser window with three tab pages. The first is a quick search over case,
 * population and date ranges and chosen assays. The second is a detailed search whose from/to
 * values per criterion are edited in a table. The third is the list of cases found. The static
 * load functions create or bring forward the one instance in oMDICaseManager and bind where chosen
 * cases go: a receiver function, a baseline editor, or otherwise the readings. makeSelection runs
 * the search through cCaseSelector, and drawCases fills the list. Both Proceed and closing end in
 * unload and hideKept.
 */
#include "cMDICaseManager.h"

#include "cAssayManager.h"
#include "cCaseListRows.h"
#include "cCaseSelector.h"
#include "cColorTable.h"
#include "cDataLink.h"
#include "cDateChooser.h"
#include "cLanguage.h"
#include "cMDIBaseline.h"
#include "cMDIDatabaseManager.h"
#include "cMDIRecordList.h"
#include "cReadingLoader.h"
#include "cReadingsManager.h"
#include "cSortList.h"
#include "cTextField.h"
#include "cWinMain.h"
#include "core.h"
#include "kvFit.h"
#include "kvMessage.h"
#include "kvResources.h"

// The one browser, or null. The constructor sets it, and the destructor clears it only while it
// still points at that window.
cMDICaseManager* oMDICaseManager = nullptr;

FXDEFMAP(cMDICaseManager) cMDICaseManagerMap[] = {
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_QSELECT, cMDICaseManager::onCmdQSelect),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_DSELECT, cMDICaseManager::onCmdDSelect),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_SELALL0, cMDICaseManager::onCmdSelAll0),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_SELALL1, cMDICaseManager::onCmdSelAll1),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_DATE0, cMDICaseManager::onCmdDateChooser0),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_DATE1, cMDICaseManager::onCmdDateChooser1),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_PROCEED, cMDICaseManager::onCmdProceed),
    FXMAPFUNC(SEL_UPDATE, cMDICaseManager::ID_PROCEED, cMDICaseManager::onUpdProceed),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_REMOVE, cMDICaseManager::onCmdRemove),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_OPEN, cMDICaseManager::onCmdCaseOpen),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_LSALL, cMDICaseManager::onCmdLSall),
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_LDSEL, cMDICaseManager::onCmdLDsel),
    FXMAPFUNC(SEL_SELECTED, cMDICaseManager::ID_CRITERIA, cMDICaseManager::onCmdCriteria),
    FXMAPFUNC(SEL_UPDATE, cMDICaseManager::ID_CRITERIA, cMDICaseManager::onUpdCriteria),
    FXMAPFUNC(SEL_REPLACED, cMDICaseManager::ID_TABLE, cMDICaseManager::onCmdChangeCrit),
    FXMAPFUNC(SEL_FOCUSOUT, cMDICaseManager::ID_TABLE, cMDICaseManager::onCritLooseFocus),
    FXMAPFUNC(SEL_CONFIGURE, cMDICaseManager::ID_TABLE, cMDICaseManager::onRszDCritList),
    // Every way of closing hides: the close button, the title bar's close
    // box and the window menu's Close, and the close requests.
    FXMAPFUNC(SEL_COMMAND, cMDICaseManager::ID_CLOSE, cMDICaseManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE, cMDICaseManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, FXMDIChild::ID_MDI_MENUCLOSE, cMDICaseManager::onCmdClose),
    FXMAPFUNC(SEL_CLOSE, cMDICaseManager::ID_WINDOW, cMDICaseManager::onCmdClose),
    FXMAPFUNC(SEL_CLOSE, cMDIChild::ID_CLOSEALL, cMDICaseManager::onCmdClose),
};
FXIMPLEMENT(cMDICaseManager, cMDISingle, cMDICaseManagerMap, ARRAYNUMBER(cMDICaseManagerMap))


// A button text of three lines: the label between two line breaks.
static FXString tall(const char* key) { return "\n" + kvText(key) + "\n"; }

// ---------------------------------------------------------------- pictures

// A picture drawn in code, `paint` giving each pixel; the key colour is
// transparent.
static const FXColor kKey = FXRGB(255, 0, 255);

template <class Paint>
static FXIcon* drawn(FXApp* app, FXint w, FXint h, Paint paint) {
  // With IMAGE_OWNED and no pixel buffer the icon holds its own w×h pixels for setPixel to fill;
  // IMAGE_ALPHACOLOR makes kKey pixels transparent.
  FXIcon* icon = new FXIcon(app, nullptr, kKey, IMAGE_OWNED | IMAGE_KEEP | IMAGE_ALPHACOLOR, w, h);
  for (FXint y = 0; y < h; y++)
    for (FXint x = 0; x < w; x++) icon->setPixel(x, y, paint(x, y));
  return icon;
}

// ---------------------------------------------------------------- window

cMDICaseManager::cMDICaseManager(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu,
                                 FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDISingle(client, title, icon, menu, options, x, y, w, h) {
  // Its own close request is 54. No target: an MDI child hands the messages
  // it does not handle to its target, and to itself that would never end.
  setSelector(ID_WINDOW);

  FXApp* app = client->getApp();
  // A solid red 7×7 square marks a criterion with values; emptyMark, a light grey outline, marks
  // one without (drawByDict picks between them).
  filledMark = keep(drawn(app, 7, 7, [](FXint, FXint) { return FXRGB(170, 12, 12); }));
  emptyMark = keep(drawn(app, 7, 7, [](FXint x, FXint y) {
    return (x == 0 || y == 0 || x == 6 || y == 6) ? FXRGB(216, 216, 216) : kKey;
  }));
  // A grey arrow pointing down: a shaft, then a head.
  FXIcon* arrow = keep(drawn(app, 15, 15, [](FXint x, FXint y) {
    const FXColor grey = FXRGB(128, 128, 128);
    // The shaft is 3 pixels wide (x 6 to 8) over rows 2 to 7.
    if (y >= 2 && y <= 7) return (x >= 6 && x <= 8) ? grey : kKey;
    // The head narrows by one pixel on each side per row: row 8 spans x 2 to 12 and row 13 only x
    // 7, the tip.
    if (y >= 8 && y <= 13) return (x >= y - 6 && x <= 20 - y) ? grey : kKey;
    return kKey;
  }));
  FXIcon* calendar = picture(data_calendar);
  messageFont = new FXFont(app, "sans-serif", 9, FXFont::Bold);

  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 5, 4, 4, 4);
  tabBook = new FXTabBook(frame, nullptr, 0,
                          TABBOOK_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH | PACK_UNIFORM_HEIGHT);
  const FXuint raised = FRAME_RAISED | FRAME_THICK;
  const FXuint field = FRAME_SUNKEN | FRAME_THICK | TEXTFIELD_ENTER_ONLY;

  // The quick page: ranges of three columns and a choice of assays.
  new FXTabItem(tabBook, kvText("str_csmdi_quick"));
  FXHorizontalFrame* quick = new FXHorizontalFrame(tabBook, raised, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXVerticalFrame* ranges = new FXVerticalFrame(quick, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const char* rangeKeys[3] = {"str_csmdi_case", "str_csmdi_pop", "str_csmdi_date"};
  // The ranges r 0 to 2 are case, population and date. Each has a from field at fields[r*2] and a
  // to field at fields[r*2+1], so the date fields are entries 4 and 5.
  for (int r = 0; r < 3; r++) {
    if (r) new FXFrame(ranges, LAYOUT_FIX_HEIGHT, 0, 0, 0, 15);
    new FXLabel(ranges, kvText(rangeKeys[r]), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXFrame(ranges, LAYOUT_FIX_HEIGHT, 0, 0, 0, 2);
    for (int end = 0; end < 2; end++) {
      FXComposite* row = ranges;
      // Only the date rows get a calendar button: ID_DATE0 for the from field and ID_DATE1 for the
      // to field.
      if (r == 2) {
        row = new FXHorizontalFrame(ranges, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
        new FXButton(row, FXString::null, calendar, this, end ? ID_DATE1 : ID_DATE0,
                     raised | LAYOUT_CENTER_Y | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 21, 21, 0, 0, 0, 0);
      }
      // Enter in any field runs the quick search.
      FXTextField* f = new cTextField(row, 10, this, ID_QSELECT, field);
      // The to field gets a slightly grey background, setting it apart from the from field.
      if (end) f->setBackColor(FXRGB(250, 250, 250));
      fields[r * 2 + end] = f;
      // After each from field comes a down arrow toward its to field. The date arrow is padded 25
      // pixels on the left (the 21-pixel button plus the row's 4 spacing), so it sits under the
      // field.
      if (!end) new FXLabel(ranges, FXString::null, arrow, LABEL_NORMAL, 0, 0, 0, 0, r == 2 ? 25 : 0, 0, 0, 0);
    }
  }
  new FXButton(ranges, tall("str_csmdi_selall"), nullptr, this, ID_SELALL0, raised | LAYOUT_FILL_X | LAYOUT_BOTTOM);

  FXVerticalFrame* assays =
      new FXVerticalFrame(quick, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(assays, kvText("str_asyman_asylist_title"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);
  FXHorizontalFrame* sunken =
      new FXHorizontalFrame(assays, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  assayList = new cSortList(sunken, nullptr, 0, ICONLIST_DETAILED | ICONLIST_MULTIPLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  assayList->setBackColor(FXRGB(240, 242, 245));
  assayList->appendHeader(kvText("str_asyman_asynameh"), nullptr, 120);
  assayList->appendHeader(kvText("str_asyman_asytitleh"), nullptr, 264);
  quickSelect = new FXButton(assays, tall("str_csmdi_select"), nullptr, this, ID_QSELECT,
                             raised | LAYOUT_FILL_X | BUTTON_INITIAL | BUTTON_DEFAULT);

  // The detailed page: values and ranges of any criterion.
  new FXTabItem(tabBook, kvText("str_csmdi_detailed"));
  FXHorizontalFrame* detailed = new FXHorizontalFrame(tabBook, raised, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXVerticalFrame* names =
      new FXVerticalFrame(detailed, LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 150, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(names, kvText("str_csmdi_criteria"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);
  sunken = new FXHorizontalFrame(names, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  criteriaBox = sunken;
  criteriaList = new FXIconList(sunken, this, ID_CRITERIA,
                                ICONLIST_DETAILED | ICONLIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  criteriaList->appendHeader(kvText("str_csmdi_field"), nullptr, 131);
  criteriaList->getHeader()->setLayoutHints(LAYOUT_FIX_HEIGHT);
  criteriaList->getHeader()->setHeight(18);
  criteriaList->setTextColor(FXRGB(0, 0, 180));
  criteriaList->setScrollStyle(HSCROLLING_OFF | VSCROLLER_ALWAYS);
  // The array comes from listCriteria and the destructor frees it with delete[]; null means no
  // criteria. Each list item's data points at its criterion, and drawByDict and currentCriterion
  // read that pointer back.
  criteria = cCaseSelector::listCriteria();
  criteriaCount = criteria ? cCaseSelector::getCriteriaCount() : 0;
  for (int i = 0; i < criteriaCount; i++) criteriaList->appendItem(criteria[i].title, nullptr, emptyMark, &criteria[i]);

  FXVerticalFrame* values = new FXVerticalFrame(detailed, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  paramsLabel = new FXLabel(values, FXString::null, nullptr, LABEL_NORMAL | JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0,
                            0, 0, 0, 0);
  sunken = new FXHorizontalFrame(values, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  criteriaTable = new cColorTable(sunken, this, ID_TABLE, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  criteriaTable->setTableSize(CRITERIA_ROWS, 2);
  criteriaTable->setRowHeaderWidth(0);
  criteriaTable->showVertGrid(false);
  criteriaTable->setDefColumnWidth(100);
  criteriaTable->setScrollStyle(HSCROLLING_OFF | VSCROLLER_ALWAYS);
  const char* heads[2] = {"str_csmdi_from", "str_csmdi_to"};
  for (int c = 0; c < 2; c++) {
    criteriaTable->setColumnText(c, kvText(heads[c]));
    criteriaTable->getColumnHeader()->setItemJustify(c, JUSTIFY_CENTER_X);
    for (int r = 0; r < CRITERIA_ROWS; r++) {
      criteriaTable->setItemText(r, c, FXString::null);
      criteriaTable->setItemJustify(r, c, JUSTIFY_CENTER_X);
      // The from column shades 253 on even rows and 250 on odd ones; the to column shades 250 and
      // 247.
      const FXint shade = (c == 0 ? 253 : 250) - (r % 2) * 3;
      criteriaTable->setCellColor(r, c, FXRGB(shade, shade, shade));
    }
  }
  FXHorizontalFrame* clearRow = new FXHorizontalFrame(values, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FXButton(clearRow, tall("str_csmdi_clearall"), nullptr, this, ID_SELALL1, raised | LAYOUT_FIX_WIDTH, 0, 0, 80, 0);
  new FXButton(clearRow, tall("str_csmdi_select"), nullptr, this, ID_DSELECT, raised | LAYOUT_FILL_X | BUTTON_DEFAULT);

  // The case list page: the result of the last search.
  new FXTabItem(tabBook, kvText("str_csmdi_list"));
  FXVerticalFrame* listed = new FXVerticalFrame(tabBook, raised, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXHorizontalFrame* head = new FXHorizontalFrame(listed, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  captionLabel = new FXLabel(head, kvText("str_csmdi_cases"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  messageLabel = new FXLabel(head, FXString::null, nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  messageLabel->setTextColor(FXRGB(200, 30, 0));
  messageLabel->setFont(messageFont);
  // Packed from the right: Select all rightmost, Deselect before it.
  new FXButton(head, kvText("str_cseman_selall"), nullptr, this, ID_LSALL, raised | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0,
               70, 0);
  new FXButton(head, kvText("str_cseman_desel"), nullptr, this, ID_LDSEL, raised | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0,
               70, 0);
  sunken = new FXHorizontalFrame(listed, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  caseList = new cSortList(sunken, nullptr, 0, ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // These seven headers must stay in the order cCaseListRows::rowCells fills its cells; drawCases
  // removes every header past the seventh before adding extra ones.
  const struct {
    const char* key;
    FXint width;
  } columns[7] = {{"str_csmdi_c2", 60}, {"str_csmdi_c0", 85}, {"str_csmdi_c6", 85}, {"str_csmdi_c7", 45},
                  {"str_csmdi_c4", 35}, {"str_csmdi_c1", 80}, {"str_csmdi_c3", 96}};
  for (const auto& c : columns) caseList->appendHeader(kvText(c.key), nullptr, c.width);
  FXHorizontalFrame* actions = new FXHorizontalFrame(listed, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FXButton(actions, kvText("str_cseman_remove"), nullptr, this, ID_REMOVE,
               raised | LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 100, 0);
  new FXButton(actions, kvText("str_cseman_open"), nullptr, this, ID_OPEN, raised | LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0,
               0, 100, 0);
  proceedButton = new FXButton(actions, tall("str_csmdi_proceed"), nullptr, this, ID_PROCEED,
                               raised | LAYOUT_FILL_X | BUTTON_DEFAULT);

  FXHorizontalFrame* bottom = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(bottom, kvText("str_but_close"), nullptr, this, ID_CLOSE, raised | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0,
               70, 0);

  // Registered as the one instance only once all its controls exist.
  oMDICaseManager = this;
  update();
}

cMDICaseManager::~cMDICaseManager() {
  delete[] criteria;
  delete messageFont;
  // A second window built meanwhile may own the pointer; only this window's own entry is cleared.
  if (oMDICaseManager == this) oMDICaseManager = nullptr;
}

void cMDICaseManager::create() {
  cMDISingle::create();
  filledMark->create();
  emptyMark->create();
  messageFont->create();
  show();
  // The focus only once the field exists on the screen: its input context
  // needs the window.
  fields[FIELD_CASE_FROM]->setFocus();
  update();
  kvFitWindow(this);
  // The criteria pane is as wide as its fitted column, beside the scroll bar.
  // The frame round the list is a packer, not an FXFrame: its border and
  // padding come from the packer's own accessors.
  FXWindow* pane = criteriaBox->getParent();
  // The need is the fitted column width plus the scroll bar plus the frame's two borders and
  // padding. The pane is only ever widened from its fixed 150, never narrowed.
  const FXint need = criteriaList->getHeaderSize(0) + criteriaList->verticalScrollBar()->getDefaultWidth() +
                     2 * criteriaBox->getBorderWidth() + criteriaBox->getPadLeft() + criteriaBox->getPadRight();
  if (need > pane->getWidth()) {
    pane->setWidth(need);
    layout();
  }
}

sCriteriaObject* cMDICaseManager::getCriterion(int index) const {
  // Out-of-range indexes, negative ones included, give null.
  return index >= 0 && index < criteriaCount ? &criteria[index] : nullptr;
}

FXString cMDICaseManager::titleFor(const FXString& purpose) {
  // Without a purpose the plain title; otherwise the "for" title followed by the purpose.
  if (purpose.empty()) return kvText("str_cseman_title");
  return kvText("str_cseman_title_for") + " " + purpose;
}

// ---------------------------------------------------------------- statics

void cMDICaseManager::load(FXMDIClient* client, FXPopup* menu, kvCaseReceiver receiver, const FXString& purpose) {
  // Whatever asks now, a baseline editor bound before no longer receives.
  if (oMDICaseManager) oMDICaseManager->baseline = nullptr;
  // Without an open database no browser is made: the error is shown and the database manager opens
  // instead.
  if (!oDataLink || !oDataLink->isOpened()) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_nodb"));
    cMDIDatabaseManager::load(client, menu);
    return;
  }
  const FXString title = titleFor(purpose);
  if (oMDICaseManager) {
    // Shown as it was left: its pages, its list and its selection.
    oMDICaseManager->bringForward();
    oMDICaseManager->handler = receiver;
    oMDICaseManager->setTitle(title);
    return;
  }
  // First use builds the window and lists every case once; later loads keep the list of the last
  // search.
  cMDISingle::load(oMDICaseManager, [&] {
    FXIcon* icon = new FXGIFIcon(client->getApp(), data_browse_cases);
    return new cMDICaseManager(client, title, icon, menu, MDI_TRACKING, 10, 10, 600, 430);
  });
  oMDICaseManager->makeSelection(SEARCH_ALL);
  oMDICaseManager->handler = receiver;
}

void cMDICaseManager::load(FXMDIClient* client, FXPopup* menu) {
  load(client, menu, cReadingsManager::openReading, FXString::null);
}

void cMDICaseManager::loadBsl(FXMDIClient* client, FXPopup* menu, cMDIBaseline* baseline, const FXString& title) {
  load(client, menu, nullptr, title);
  // Binding comes after load, which has already cleared any earlier baseline. handler is cleared
  // so that onCmdProceed sends the cases to this editor.
  if (!oMDICaseManager) return;
  oMDICaseManager->handler = nullptr;
  oMDICaseManager->baseline = baseline;
}

bool cMDICaseManager::sameHandler(cMDIBaseline* baseline) {
  // False for a null baseline even when no editor is bound.
  return oMDICaseManager && baseline && oMDICaseManager->baseline == baseline;
}

void cMDICaseManager::releaseBaseline(cMDIBaseline* baseline) {
  if (!isLoaded() || !sameHandler(baseline)) return;
  // Once the main window is going, so is the document area: nothing to show.
  if (oWinMain) {
    // Unloading comes before hiding.
    unload();
    unshow();
  }
  // Never a pointer to a window that is gone.
  oMDICaseManager->baseline = nullptr;
}

bool cMDICaseManager::isLoaded() { return oMDICaseManager != nullptr; }

void cMDICaseManager::unload() {
  // The client's active child is cleared only when the browser is the only MDI child.
  if (oMDICaseManager && oMDICaseManager->isOnlyWindow())
    oMDICaseManager->getMdiClient()->setActiveChild(nullptr, true);
}

void cMDICaseManager::unshow() {
  if (oMDICaseManager) oMDICaseManager->hide();
}

void cMDICaseManager::cmdRefresh() {
  if (!oMDICaseManager) return;
  // Reloads the assays and the shown criterion; the case list stays as it was, with its selection
  // dropped.
  oMDICaseManager->update();
  oMDICaseManager->deselectCases();
}

void cMDICaseManager::cmdResearch() {
  if (!oMDICaseManager) return;
  // Reruns the last kind of search with the fields and criteria as they are now.
  oMDICaseManager->makeSelection(SEARCH_LAST);
  oMDICaseManager->deselectCases();
}

// ---------------------------------------------------------------- searching

void cMDICaseManager::update() {
  assayList->clearItems();
  std::vector<sRecordListRow> rows;
  // A failed kvListRows leaves the assay list empty.
  if (kvListRows(cAssayManager::listAssays(), rows))
    for (const sRecordListRow& row : rows) assayList->appendRow(cMDIRecordList::rowCells(row));
  assayList->sortItems();
  // Redisplays the current criterion as though it had just been picked, so the table and marks
  // follow any change.
  onCmdCriteria(criteriaList, FXSEL(SEL_SELECTED, ID_CRITERIA), nullptr);
}

void cMDICaseManager::makeSelection(int mode) {
  // SEARCH_LAST reruns the mode stored by the last explicit search; any other mode is stored for
  // later reruns.
  if (mode == SEARCH_LAST)
    mode = searchMode;
  else
    searchMode = mode;
  cCaseList cases;
  if (mode == SEARCH_DETAILED)
    cases = cCaseSelector::makeSelection(criteriaList);
  else if (mode == SEARCH_QUICK) {
    std::vector<FXString> chosen;
    for (FXint i = 0; i < assayList->getNumItems(); i++)
      if (assayList->isItemSelected(i)) chosen.push_back(assayList->getCell(i, 0));
    cases = cCaseSelector::makeQuickSelection(fields[FIELD_CASE_FROM]->getText(), fields[FIELD_CASE_TO]->getText(),
                                              fields[FIELD_POP_FROM]->getText(), fields[FIELD_POP_TO]->getText(),
                                              fields[FIELD_DATE_FROM]->getText(), fields[FIELD_DATE_TO]->getText(),
                                              chosen);
  } else
    cases = cCaseSelector::makeAllSelection();
  // Extra columns appear only after a detailed search.
  drawCases(cases, mode == SEARCH_DETAILED);
}

void cMDICaseManager::drawCases(const cCaseList& cases, bool detailed) {
  const int count = cases.size();
  caseList->clearItems();
  FXHeader* header = caseList->getHeader();
  while (header->getNumItems() > 7) caseList->removeHeader(header->getNumItems() - 1);

  std::vector<const sCriteriaObject*> extra;
  if (detailed) {
    std::vector<const sCriteriaObject*> all;
    // extraCriteria filters in criteria order, so the added headers follow the criteria list.
    for (int i = 0; i < criteriaCount; i++) all.push_back(&criteria[i]);
    extra = cCaseListRows::extraCriteria(all);
    for (const sCriteriaObject* c : extra) caseList->appendHeader(c->title, nullptr, 80);
  }
  // With no extra criteria, values is empty and each row has only its seven fixed cells.
  const std::vector<std::vector<FXString>> values = cCaseListRows::readColumns(oDataLink, extra, cases.data(), count);
  for (int i = 0; i < count; i++) {
    std::vector<FXString> row = cCaseListRows::rowCells(cases[i]);
    for (size_t k = 0; k < extra.size(); k++) row.push_back(values[k][i]);
    caseList->appendRow(row);
  }
  // With no cases the caption is cleared and the red message says none were found; with any cases
  // it is the other way round.
  captionLabel->setText(count > 0 ? kvText("str_csmdi_cases") : FXString::null);
  messageLabel->setText(count > 0 ? FXString::null : kvText("str_casesel_no"));
  // Sorted once, after all rows are in.
  caseList->sortItems();
}

void cMDICaseManager::drawByDict() {
  for (int i = 0; i < criteriaList->getNumItems(); i++) {
    const sCriteriaObject* c = static_cast<const sCriteriaObject*>(criteriaList->getItemData(i));
    // Every item gets the filled or the empty mark from its criterion's values; an item without a
    // criterion gets the empty one.
    criteriaList->setItemMiniIcon(i, c && c->hasValues() ? filledMark : emptyMark);
  }
  if (!shownCriterion) return;
  // The table is blanked first, so values of the previous criterion never remain in rows the new
  // one doesn't fill.
  for (int r = 0; r < CRITERIA_ROWS; r++)
    for (int c = 0; c < 2; c++) criteriaTable->setItemText(r, c, FXString::null);
  // At most CRITERIA_ROWS pairs are shown; a from value without a matching to value leaves its to
  // cell blank.
  for (size_t j = 0; j < shownCriterion->fromValues.size() && j < CRITERIA_ROWS; j++) {
    const FXint r = static_cast<FXint>(j);
    criteriaTable->setItemText(r, 0, shownCriterion->fromValues[j]);
    if (j < shownCriterion->toValues.size()) criteriaTable->setItemText(r, 1, shownCriterion->toValues[j]);
  }
}

sCriteriaObject* cMDICaseManager::currentCriterion() const {
  const FXint i = criteriaList->getCurrentItem();
  // Null when no item is current.
  if (i < 0 || i >= criteriaList->getNumItems()) return nullptr;
  return static_cast<sCriteriaObject*>(criteriaList->getItemData(i));
}

// Page 2 is the third tab added, the case list.
void cMDICaseManager::showCaseList() { tabBook->setCurrent(2, true); }

void cMDICaseManager::deselectCases() { caseList->killSelection(false); }

void cMDICaseManager::chooseDate(FXTextField* f) {
  const FXString date = cDateChooser::selectDate(nullptr);
  if (!date.empty()) f->setText(date);
}

// ---------------------------------------------------------------- handlers

long cMDICaseManager::onCmdQSelect(FXObject*, FXSelector, void*) {
  showCaseList();
  makeSelection(SEARCH_QUICK);
  return 1;
}

long cMDICaseManager::onCmdDSelect(FXObject*, FXSelector, void*) {
  showCaseList();
  // Commits the cell being edited; its SEL_REPLACED reaches onCmdChangeCrit, which stores it in
  // the criterion before the search reads it.
  criteriaTable->acceptInput(true);
  makeSelection(SEARCH_DETAILED);
  return 1;
}

long cMDICaseManager::onCmdSelAll0(FXObject*, FXSelector, void*) {
  // Clears every range field and the assay choice but does not search.
  for (FXTextField* f : fields) f->setText(FXString::null);
  assayList->killSelection(false);
  return 1;
}

long cMDICaseManager::onCmdSelAll1(FXObject*, FXSelector, void*) {
  // An edit under way would otherwise come back once the cell loses the focus.
  criteriaTable->cancelInput();
  // Clears the values of every criterion, not only the shown one.
  for (int i = 0; i < criteriaCount; i++) criteria[i].clearValues();
  if (criteriaList->getNumItems() > 0) criteriaList->selectItem(0, false);
  drawByDict();
  criteriaTable->killSelection(false);
  return 1;
}

long cMDICaseManager::onCmdDateChooser0(FXObject*, FXSelector, void*) {
  chooseDate(fields[FIELD_DATE_FROM]);
  return 1;
}

long cMDICaseManager::onCmdDateChooser1(FXObject*, FXSelector, void*) {
  chooseDate(fields[FIELD_DATE_TO]);
  return 1;
}

long cMDICaseManager::onCmdCriteria(FXObject*, FXSelector, void*) {
  // The edit under way belongs to the criterion shown until now.
  criteriaTable->acceptInput(true);
  shownCriterion = currentCriterion();
  if (!shownCriterion) {
    // With no current criterion the table is disabled, and its cells keep their last texts.
    criteriaTable->disable();
    return 1;
  }
  criteriaTable->enable();
  drawByDict();
  return 1;
}

long cMDICaseManager::onUpdCriteria(FXObject*, FXSelector, void*) {
  FXString caption = kvText("str_csmdi_params");
  const sCriteriaObject* c = currentCriterion();
  // With a titled criterion the caption reads, for example, "Parameters [Age]".
  if (c && !c->title.empty()) caption += " [" + c->title + "]";
  paramsLabel->setText(caption);
  return 1;
}

long cMDICaseManager::onCmdChangeCrit(FXObject*, FXSelector, void*) {
  if (!shownCriterion) return 1;
  // The criterion is rebuilt from all CRITERIA_ROWS table rows, blank rows included, rather than
  // from the edited cell alone.
  shownCriterion->clearValues();
  for (int r = 0; r < CRITERIA_ROWS; r++)
    shownCriterion->addRow(criteriaTable->getItemText(r, 0), criteriaTable->getItemText(r, 1));
  drawByDict();
  return 1;
}

long cMDICaseManager::onCritLooseFocus(FXObject*, FXSelector, void*) {
  criteriaTable->acceptInput(true);
  return 1;
}

long cMDICaseManager::onRszDCritList(FXObject*, FXSelector, void*) {
  FXScrollBar* bar = criteriaTable->verticalScrollBar();
  // The width less a shown scroll bar is split in two, the odd pixel going to the to column: 201
  // gives 100 and 101.
  const FXint d = criteriaTable->getWidth() - (bar && bar->shown() ? bar->getWidth() : 0);
  criteriaTable->setColumnWidth(0, d / 2);
  criteriaTable->setColumnWidth(1, d - d / 2);
  return 1;
}

long cMDICaseManager::onCmdClose(FXObject*, FXSelector, void*) {
  // Unloaded and hidden, not destroyed: the next load shows it as it was left.
  unload();
  hideKept();
  return 1;
}

// ---------------------------------------------------------------- hand-over

std::vector<std::pair<FXString, FXString>> cMDICaseManager::selectedCases() const {
  return cReadingLoader::selectedItems(*caseList);
}

bool cMDICaseManager::anySelected() const {
  for (FXint i = 0; i < caseList->getNumItems(); i++)
    if (caseList->isItemSelected(i)) return true;
  return false;
}

long cMDICaseManager::onCmdProceed(FXObject*, FXSelector, void*) {
  // Also when the message comes while the button is disabled.
  if (!anySelected()) return 1;
  // Opened without a receiver: the chosen cases go to the bound baseline
  // editor, or else open as readings. The receiver runs while the browser is
  // still shown.
  if (handler)
    handler(mdiClient, mdiMenu, *caseList);
  else if (baseline)
    baseline->openCases(mdiClient, mdiMenu, *caseList);
  else
    cReadingsManager::openReading(mdiClient, mdiMenu, *caseList);
  unload();
  hideKept();
  return 1;
}

long cMDICaseManager::onUpdProceed(FXObject* sender, FXSelector, void*) {
  // The update message enables Proceed only while any case is selected.
  sender->handle(this, FXSEL(SEL_COMMAND, anySelected() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long cMDICaseManager::onCmdRemove(FXObject*, FXSelector, void*) {
  // No is the default answer; anything but Yes removes nothing.
  if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_erasecse"), MBOX_CLICKED_NO) !=
      MBOX_CLICKED_YES)
    return 1;
  // Read before the first removal: the population question lets the list
  // repaint in between.
  for (const auto& chosen : selectedCases()) cCaseManager::removeCase(chosen.second, chosen.first);
  // The last search reruns so removed cases leave the list, and the first remaining row is then
  // selected.
  makeSelection(SEARCH_LAST);
  if (caseList->getNumItems() > 0) caseList->selectItem(0, false);
  return 1;
}

long cMDICaseManager::onCmdCaseOpen(FXObject*, FXSelector, void*) {
  const std::vector<std::pair<FXString, FXString>> chosen = selectedCases();
  // Opening needs exactly one selected case; none or several show an error.
  if (chosen.size() != 1) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_reading_opnmc"));
    return 1;
  }
  // The case dialog is reached through kvWiring; when it isn't wired, kvNotBuilt is called
  // instead.
  if (kvWiring.editCase)
    kvWiring.editCase(chosen[0].second, chosen[0].first);
  else
    kvNotBuilt("case and population dialog");
  return 1;
}

long cMDICaseManager::onCmdLSall(FXObject*, FXSelector, void*) {
  // Selects every row without notifying.
  for (FXint i = 0; i < caseList->getNumItems(); i++) caseList->selectItem(i, false);
  return 1;
}

long cMDICaseManager::onCmdLDsel(FXObject*, FXSelector, void*) {
  // Clears the list selection without notifying.
  caseList->killSelection(false);
  return 1;
}
