/*
 * Edits one plate template: its name and date, its control layout and control type, single or
 * paired wells, and orientation, together with a table of cases. Radio groups write straight into
 * rec and controlType through FXDataTargets, and their handlers then check the new value against
 * the rest of rec. Each change ends in updateData, which redraws the plate preview from
 * toRecord(); that redraw also writes each case's first well into the case table's location
 * column. Loading goes through decodeRow, saving through storeRecord, and Read and Fill start a
 * reading from the stored template.
 */
#include "cMDITemplate.h"

#include <cstdlib>
#include <ctime>

#include "cCaseManager.h"
#include "cColorTable.h"
#include "cColorsManager.h"
#include "cDLGChooseAT.h"
#include "cDataLink.h"
#include "cDateChooser.h"
#include "cLanguage.h"
#include "cMDIDefinitionLists.h"
#include "cPopulationManager.h"
#include "cReadingsManager.h"
#include "cSpeciesManager.h"
#include "cTemplateManager.h"
#include "cTextField.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvResources.h"
#include "kvSchema.h"

// A click in the plate table places or clears a control. A finished cell edit (SEL_REPLACED) is
// checked in onCmdCaseList, and a right press on the case list opens the bleed-date calendar. The
// control-type group goes straight to the base update.
FXDEFMAP(cMDITemplate) cMDITemplateMap[] = {
    FXMAPFUNC(SEL_CHANGED, cMDITemplate::ID_TF_NAME, cMDITemplate::onChgTfName),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_TF_NAME, cMDITemplate::onCmdTfName),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_ORIENTATION, cMDITemplate::onCmdUpdateOrientation),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CONTROLS, cMDITemplate::onCmdUpdateControls),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CONTROLTYPE, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_ALELISA, cMDITemplate::onCmdUpdateAlelisa),
    FXMAPFUNC(SEL_CLICKED, cMDITemplate::ID_PLATETABLE, cMDITemplate::onDbcPlateTable),
    FXMAPFUNC(SEL_SELECTED, cMDITemplate::ID_PLATETABLE, cMDITemplate::onUpdSelPlateTable),
    FXMAPFUNC(SEL_UPDATE, cMDITemplate::ID_PLATETABLE, cMDITemplate::onUpdPlateTable),
    FXMAPFUNC(SEL_REPLACED, cMDITemplate::ID_CASELIST, cMDITemplate::onCmdCaseList),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, cMDITemplate::ID_CASELIST, cMDITemplate::onCmdPpDate),
    FXMAPFUNC(SEL_SELECTED, cMDITemplate::ID_CASELIST, cMDITemplate::onUpdSelCaseList),
    FXMAPFUNC(SEL_UPDATE, cMDITemplate::ID_CASELIST, cMDITemplate::onUpdCaseList),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CASENEW, cMDITemplate::onCmdCaseNew),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CASEDEL, cMDITemplate::onCmdCaseDel),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CASEUP, cMDITemplate::onCmdCaseUp),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CASEDOWN, cMDITemplate::onCmdCaseDown),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_SAVE, cMDIRecordEditor::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_READ, cMDITemplate::onCmdRead),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_FILL, cMDITemplate::onCmdFill),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_PRINT, cMDIRecordEditor::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDITemplate::ID_CLOSE, cMDIRecordEditor::onCmdClose),
};
FXIMPLEMENT(cMDITemplate, cMDIRecordEditor, cMDITemplateMap, ARRAYNUMBER(cMDITemplateMap))

static const FXColor kWhite = FXRGB(255, 255, 255);

// Wraps the template lookup as a plain function for the row-loader entry of kTemplateKind.
static kvResult getTemplateRow(const FXString& id) { return cTemplateManager::getTemplate(id); }

// Ties the shared record editor to templates: the existence check, the source of fresh ids, the
// row loader, the open-message key and the template list window's refresh command.
static const sRecordEditorKind kTemplateKind = {
    KV_EDITOR_TEMPLATE, cTemplateManager::templateExists, nullptr, cTemplateManager::getNewID, getTemplateRow,
    "str_opentpl",      nullptr,                          false,   cMDITemplateManager::cmdRefresh};

cMDITemplate::cMDITemplate(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts,
                           FXint x, FXint y, FXint w, FXint h)
    : cMDIRecordEditor(kTemplateKind, client, title, icon, menu, opts, x, y, w, h) {
  // A new template is dated today in local time, as YYYY-MM-DD; the buffer holds those 10
  // characters and the terminating NUL.
  char today[16];
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(today, sizeof today, "%Y-%m-%d", &local);
  rec.date = today;
  // The targets must exist before build(), which hands them to the radio buttons. A data target
  // writes the chosen value into its variable before it sends its id here, so each handler already
  // sees the new value.
  targets[0] = new FXDataTarget(rec.orientation, this, ID_ORIENTATION);
  targets[1] = new FXDataTarget(rec.layout, this, ID_CONTROLS);
  targets[2] = new FXDataTarget(controlType, this, ID_CONTROLTYPE);
  targets[3] = new FXDataTarget(rec.alelisa, this, ID_ALELISA);
  build();
}

// The window owns the data targets and the icons it created; FOX destroys the child widgets with
// the window.
cMDITemplate::~cMDITemplate() {
  for (FXDataTarget* t : targets) delete t;
  for (FXIcon* i : icons) delete i;
}

static FXGroupBox* templateGroup(FXComposite* parent, const char* key) {
  return new FXGroupBox(parent, kvText(key), GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 0,
                        2, 0, 0);
}

// A button is shown checked while its target's variable equals value, so clicking it stores value
// itself: 1, 2 or 3 in the groups below.
static FXRadioButton* radio(FXComposite* parent, const char* key, FXDataTarget* target, int value) {
  return new FXRadioButton(parent, kvText(key), target, FXDataTarget::ID_OPTION + value,
                           RADIOBUTTON_NORMAL | LAYOUT_LEFT, 0, 0, 0, 0, 1, 1, 1, 1);
}

void cMDITemplate::build() {
  FXVerticalFrame* main = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 3);

  // Name, date and the three switch groups.
  FXHorizontalFrame* top = new FXHorizontalFrame(main, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0);
  FXMatrix* names = new FXMatrix(top, 2, MATRIX_BY_COLUMNS | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 6);
  new FXLabel(names, kvText("str_tplmdi_name"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  // The name field is registered as the base editor's id field; its changes and commits come to
  // onChgTfName and onCmdTfName.
  setIdField(new cTextField(names, 15, this, ID_TF_NAME, TEXTFIELD_NORMAL));
  new FXLabel(names, kvText("str_tplmdi_date"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  // decodeRow overwrites this label with the stored date, and cellContext reads new cases'
  // template date from it.
  dateLabel = new FXLabel(names, rec.date, nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  dateLabel->setTextColor(FXRGB(0, 130, 0));

  FXGroupBox* wells = templateGroup(top, "str_tplmdi_alelisa");
  // Value 2 is the paired-wells mode: drawPlates stipples the odd columns, and onDbcPlateTable
  // ignores clicks in them.
  wellsButton[0] = radio(wells, "str_tplmdi_alelisa1", targets[3], 1);
  wellsButton[1] = radio(wells, "str_tplmdi_alelisa2", targets[3], 2);

  FXGroupBox* controls = templateGroup(top, "str_tplmdi_controls");
  FXMatrix* grid = new FXMatrix(controls, 2, MATRIX_BY_COLUMNS, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0);
  const char* layouts[3] = {"str_tplmdi_cdoubles", "str_tplmdi_ctriples", "str_tplmdi_ccustom"};
  const char* types[3] = {"str_tplmdi_cnegative", "str_tplmdi_cpositive", "str_tplmdi_cnone"};
  // The two-column matrix fills row by row, so each row holds one layout (1 doubles, 2 triples, 3
  // custom) beside one control type. updateData enables the type buttons only for the custom
  // layout.
  for (int k = 0; k < 3; k++) {
    layoutButton[k] = radio(grid, layouts[k], targets[1], k + 1);
    typeButton[k] = radio(grid, types[k], targets[2], k + 1);
  }

  FXGroupBox* orientation = templateGroup(top, "str_tplmdi_orientation");
  // Value 2, horizontal, cannot be combined with paired wells; both handlers refuse that pair.
  orientationButton[0] = radio(orientation, "str_tplmdi_vert", targets[0], 1);
  orientationButton[1] = radio(orientation, "str_tplmdi_horiz", targets[0], 2);

  FXHorizontalFrame* countRow = new FXHorizontalFrame(main, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(countRow, kvText("str_tplmdi_platel"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);
  plateCountLabel = new FXLabel(countRow, FXString(), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);

  // The plate preview and its buttons.
  FXHorizontalFrame* plates = new FXHorizontalFrame(main, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  FXHorizontalFrame* plateFrame = new FXHorizontalFrame(plates, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                        0, 0, 0, 0, 0, 0, 0, 0);
  plateTable = new cColorTable(plateFrame, this, ID_PLATETABLE,
                               TABLE_READONLY | TABLE_NO_ROWSELECT | TABLE_NO_COLSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                               0, 0, 0, 0, 0, 0, 0, 0);
  // One plate is 8 rows by 12 columns. drawPlates later sets 8 rows per plate in use.
  plateTable->setTableSize(8, 12);
  for (int c = 0; c < 12; c++) {
    plateTable->setColumnText(c, FXStringVal(c + 1));
    plateTable->getColumnHeader()->setItemJustify(c, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
  }
  plateTable->setGridColor(FXRGB(120, 120, 120));
  plateTable->setCellBorderColor(FXRGB(120, 120, 120));
  plateTable->setCellBorderWidth(2);
  plateTable->setStippleColor(FXRGB(250, 250, 240));
  plateTable->setSelTextColor(FXRGB(0, 0, 0));
  // There is never a horizontal scroller because onRszPlateTable fits the 12 columns to the width.
  plateTable->setScrollStyle(HSCROLLER_NEVER | VSCROLLER_ALWAYS);
  plateTable->setDefRowHeight(18);

  FXVerticalFrame* plateButtons = new FXVerticalFrame(plates, LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 100, 0, 0, 0, 0,
                                                      0, 0, 3);
  icons.push_back(new FXGIFIcon(getApp(), data_new_template));
  icons.push_back(new FXGIFIcon(getApp(), data_start_reading));
  const FXuint wide = BUTTON_NORMAL | LAYOUT_FILL_X | ICON_BEFORE_TEXT;
  // icons[0] and icons[1] are the two icons in the order they were pushed.
  saveButton = new FXButton(plateButtons, kvText("str_tplmdi_save"), icons[0], this, ID_SAVE,
                            wide | BUTTON_INITIAL | BUTTON_DEFAULT);
  new FXHorizontalSeparator(plateButtons, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  readButton = new FXButton(plateButtons, kvText("str_tplmdi_read"), icons[1], this, ID_READ, wide);
  fillButton = new FXButton(plateButtons, kvText("str_tplmdi_fill"), nullptr, this, ID_FILL, wide);
  new FXHorizontalSeparator(plateButtons, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  // Close is packed at the bottom, and the bottom-packed separator after it lands just above it.
  closeButton = new FXButton(plateButtons, kvText("str_but_close"), nullptr, this, ID_CLOSE, wide | LAYOUT_BOTTOM);
  new FXHorizontalSeparator(plateButtons, SEPARATOR_GROOVE | LAYOUT_FILL_X | LAYOUT_BOTTOM);

  // The case rows and their buttons.
  caseListLabel = new FXLabel(main, kvText("str_tplmdi_casesl"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);
  FXHorizontalFrame* cases = new FXHorizontalFrame(main, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  FXHorizontalFrame* caseFrame = new FXHorizontalFrame(cases, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                       0, 0, 0, 0, 0, 0, 0, 0);
  caseTable = new cColorTable(caseFrame, this, ID_CASELIST, TABLE_NO_COLSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                              0, 0, 0, 0, 0, 0);
  caseTable->setTableSize(0, KV_CELL_COLUMNS);
  const struct {
    const char* key;
    int width;
    bool centred;
  } columns[KV_CELL_COLUMNS] = {{"str_tplmdi_caseloc", 70, true},  {"str_tplmdi_casenam", 139, false},
                                {"str_tplmdi_casecnt", 35, true},  {"str_tplmdi_casepop", 109, false},
                                {"str_tplmdi_casebld", 75, true},  {"str_tplmdi_caseage", 33, true},
                                {"str_tplmdi_caserep", 40, true},  {"str_tplmdi_casefct", 34, true}};
  for (int c = 0; c < KV_CELL_COLUMNS; c++) {
    caseTable->setColumnText(c, kvText(columns[c].key));
    caseTable->setColumnWidth(c, columns[c].width);
    caseTable->getColumnHeader()->setItemJustify(
        c, (columns[c].centred ? FXHeaderItem::CENTER_X : FXHeaderItem::LEFT) | FXHeaderItem::CENTER_Y);
  }
  // A row header width of 0 hides the row headers; the location column names each case's place
  // instead.
  caseTable->setRowHeaderWidth(0);
  caseTable->setColumnHeaderHeight(32);
  caseTable->showVertGrid(FALSE);
  caseTable->showHorzGrid(TRUE);
  caseTable->setGridColor(kWhite);
  caseTable->setCellBorderWidth(1);
  // Cells draw their borders in this red, so the box that highlightRow draws marks the current
  // case in red.
  caseTable->setCellBorderColor(FXRGB(255, 0, 0));
  caseTable->setSelBackColor(FXRGB(180, 180, 180));
  caseTable->setSelTextColor(FXRGB(0, 0, 0));
  // The window grows to show every column; where the document area is too
  // narrow for that, the columns beyond its edge are scrolled to.
  caseTable->setVisibleColumns(KV_CELL_COLUMNS);
  caseTable->setScrollStyle(VSCROLLER_ALWAYS);
  caseTable->setTipText(kvText("str_tplmdi_casetip"));
  caseTable->setDefRowHeight(18);

  FXVerticalFrame* caseButtons = new FXVerticalFrame(cases, LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 100, 0, 0, 0, 0, 0,
                                                     0, 3);
  new FXButton(caseButtons, kvText("str_tplmdi_casenew"), nullptr, this, ID_CASENEW, BUTTON_NORMAL | LAYOUT_FILL_X);
  new FXButton(caseButtons, kvText("str_tplmdi_casedel"), nullptr, this, ID_CASEDEL, BUTTON_NORMAL | LAYOUT_FILL_X);
  const FXuint arrow = FRAME_RAISED | FRAME_THICK | ARROW_REPEAT | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_BOTTOM;
  // Packed from the bottom: the down arrow first.
  new FXArrowButton(caseButtons, this, ID_CASEDOWN, arrow | ARROW_DOWN, 0, 0, 100, 20);
  new FXArrowButton(caseButtons, this, ID_CASEUP, arrow | ARROW_UP, 0, 0, 100, 20);
}

// Runs the layout handler directly; it does nothing while rec.layout still equals previousLayout.
void cMDITemplate::layoutControls() { onCmdUpdateControls(nullptr, 0, nullptr); }

bool cMDITemplate::loadTemplate(const FXString& id) { return loadRecord(id); }

// The stored template is in row 0 of the result. previousLayout is taken after readControls, so
// the next layout choice is compared with the loaded layout and does not reset the loaded
// controls.
void cMDITemplate::decodeRow(const cDataResult& row) {
  rec.date = row.getCellString(0, KV_TEMPLATE_DATE);
  dateLabel->setText(rec.date);
  rec.orientation = kvParseInt32(row.getCellString(0, KV_TEMPLATE_ORIENTATION));
  rec.alelisa = kvParseInt32(row.getCellString(0, KV_TEMPLATE_ALELISA));
  // The codes a row names are read trusting nothing (see cTemplateRecord).
  rec.readControls(row.getCellString(0, KV_TEMPLATE_CONTROLS));
  previousLayout = rec.layout;
  rec.readCases(row.getCellString(0, KV_TEMPLATE_CASES));
  // Any half-typed cell is dropped before the rows are replaced, so it cannot be written into a
  // loaded row.
  caseTable->cancelInput();
  caseTable->resetRows(static_cast<int>(rec.cases.size()));
  for (size_t i = 0; i < rec.cases.size(); i++) setCaseRow(static_cast<int>(i), cTemplateCases::fromDefs(rec.cases[i]));
  drawCaseList();
}

// A text snapshot of the case table, KV_CELL_COLUMNS cells per row; toRecord and checkCell work on
// this copy.
std::vector<tCaseRow> cMDITemplate::caseRows() const {
  std::vector<tCaseRow> rows(caseTable->getNumRows());
  for (int r = 0; r < caseTable->getNumRows(); r++)
    for (int c = 0; c < KV_CELL_COLUMNS; c++) rows[r][c] = caseTable->getItemText(r, c);
  return rows;
}

void cMDITemplate::setCaseRow(int row, const tCaseRow& cells) {
  for (int c = 0; c < KV_CELL_COLUMNS; c++) caseTable->setItemText(row, c, cells[c]);
}

// Starts from rec for the controls, orientation, wells and date, then takes the id from the name
// field and the cases from the table. In this file rec.cases is filled only by decodeRow, so the
// table is what counts.
cTemplateRecord cMDITemplate::toRecord() const {
  cTemplateRecord r = rec;
  r.id = getIdField()->getText();
  r.cases.clear();
  for (const tCaseRow& row : caseRows()) r.cases.push_back(cTemplateCases::toDefs(row));
  return r;
}

// acceptInput(TRUE) notifies, so a pending case edit passes through onCmdCaseList's check before
// anything reads the tables.
void cMDITemplate::commitTables() {
  caseTable->acceptInput(TRUE);
  plateTable->acceptInput(TRUE);
}

bool cMDITemplate::canClose() { return cMDIRecordEditor::canClose(); }

// A template needs at least one case row and controls of both signs. For example, codes {5, -13}
// pass, {5, 6} fail with the no-controls warning, and an empty table fails first with the no-case
// warning.
bool cMDITemplate::checkComplete() {
  if (caseTable->getNumRows() == 0) {
    warn("str_invalid_nocase");
    return false;
  }
  bool positive = false, negative = false;
  // A code above 0 counts as positive, and 0 or below as negative, as drawPlates also counts them.
  for (int code : rec.codes()) (code > 0 ? positive : negative) = true;
  if (!positive || !negative) {
    warn("str_invalid_nocontrols");
    return false;
  }
  return true;
}

// An empty oldId means the template was never stored, so it is added. Otherwise the row under
// oldId is rewritten, under newId if the name changed.
bool cMDITemplate::storeRecord(const FXString& oldId, const FXString& newId) {
  const cTemplateRecord r = toRecord();
  const FXString controls = r.controlsText(), cases = r.casesText();
  if (oldId.empty()) return cTemplateManager::addTemplate(newId, r.date, r.orientation, r.alelisa, controls, cases);
  return cTemplateManager::setTemplate(oldId, newId, r.date, r.orientation, r.alelisa, controls, cases);
}

// The name's check, with one rule more: a new template whose title a stored
// template has taken meanwhile gets a fresh id instead of that title.
long cMDITemplate::onCmdTfName(FXObject*, FXSelector, void*) {
  // Any result other than ID_ACCEPT puts a name back in the field, and only a duplicate also
  // warns.
  const IdCheck check = checkTypedId(getIdField()->getText(), storedId, cTemplateManager::templateExists);
  if (check == ID_DUPLICATE) warn("str_invalid_duplid");
  if (check != ID_ACCEPT) {
    if (storedId.empty() && cTemplateManager::templateExists(getTitle())) {
      kvShowText(getIdField(), cTemplateManager::getNewID());
      retitle(getIdField()->getText());
    } else {
      kvShowText(getIdField(), getTitle());
    }
  }
  updateData();
  return 1;
}

// Each keystroke reruns updateData, so the preview and the editor's state follow the name as it is
// typed.
long cMDITemplate::onChgTfName(FXObject*, FXSelector, void*) {
  updateData();
  return 1;
}

// rec.layout already holds the new choice. If controls are placed and the user does not answer
// Yes, the old layout is restored and the radio group follows it. Otherwise applyLayout replaces
// the controls with the chosen layout's set.
long cMDITemplate::onCmdUpdateControls(FXObject*, FXSelector, void*) {
  if (rec.layout == previousLayout) return 1;
  if (rec.laidOut() &&
      kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_resetcontrols"),
                          MBOX_CLICKED_NO) !=
          MBOX_CLICKED_YES) {
    rec.layout = previousLayout;
    return 1;
  }
  previousLayout = rec.layout;
  rec.applyLayout(rec.layout);
  updateData();
  return 1;
}

// Horizontal orientation is refused while wells are paired: the orientation falls back to 1 and a
// warning is shown.
long cMDITemplate::onCmdUpdateOrientation(FXObject*, FXSelector, void*) {
  if (rec.orientation == 2 && rec.alelisa == 2) {
    rec.orientation = 1;
    warn("str_alelisa");
  }
  updateData();
  return 1;
}

// The same refusal from the other side: pairs are dropped back to single wells while the plate is
// horizontal.
long cMDITemplate::onCmdUpdateAlelisa(FXObject*, FXSelector, void*) {
  if (rec.alelisa == 2 && rec.orientation == 2) {
    rec.alelisa = 1;
    warn("str_alelisa");
    return 1;
  }
  const bool pairs = rec.alelisa == 2;
  if (rec.layout == 2) {
    // The triples' last three controls move to the pairs' last column and back.
    const int from = pairs ? 93 : 85, to = pairs ? 85 : 93;
    for (int k = 0; k < 3; k++) rec.clearControl(from + k, -1);
    rec.placeNegative(to, -1);
    rec.placePositive(to + 1, -1);
    rec.placeNegative(to + 2, -1);
  } else if (pairs) {
    // A pair starts in a column shown odd: controls on the others cannot stay.
    std::vector<int> odd;
    for (int code : rec.codes()) {
      // Widening before llabs keeps the absolute value of the smallest int from overflowing; %
      // 1000 strips the sign and leaves the position.
      const int p = static_cast<int>(std::llabs(static_cast<long long>(code)) % 1000);
      if ((p / 8) % 2 == 1) odd.push_back(p);
    }
    if (!odd.empty()) {
      if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_resetcontrolsalelisa"),
                              MBOX_CLICKED_NO) !=
          MBOX_CLICKED_YES) {
        // On refusal, the pair mode is undone and the controls are left untouched, without a
        // redraw.
        rec.alelisa = 1;
        return 1;
      }
      for (int p : odd) rec.clearControl(p, -1);
    }
  }
  updateData();
  return 1;
}

// Controls are placed by hand only in the custom layout (3). In pair mode the odd columns are the
// second well of a pair and are ignored. A clear never fails, so placed stays true for it.
long cMDITemplate::onDbcPlateTable(FXObject*, FXSelector, void*) {
  if (rec.layout != 3) return 1;
  const int row = plateTable->getCurrentRow(), column = plateTable->getCurrentColumn();
  if (row < 0 || column < 0 || column > 11) return 1;
  if (rec.pairs() && column % 2 == 1) return 1;
  bool placed = true;
  if (controlType == CONTROL_NEGATIVE) placed = rec.placeNegative(row, column);
  if (controlType == CONTROL_POSITIVE) placed = rec.placePositive(row, column);
  if (controlType == CONTROL_CLEAR) rec.clearControl(row, column);
  // Refused: 50 controls, or a plate would be left without a sample well.
  if (!placed) warn("str_maxtplcontrols");
  // The selection is removed so that a click leaves only the drawn control behind.
  plateTable->killSelection(FALSE);
  updateData();
  return 1;
}

// The cell opposite the anchor is the one the selection last reached. Its row and column headers
// are shown pressed, as a crosshair, and the selection itself is removed.
long cMDITemplate::onUpdSelPlateTable(FXObject*, FXSelector, void*) {
  const int row = plateTable->getAnchorRow() == plateTable->getSelStartRow() ? plateTable->getSelEndRow()
                                                                               : plateTable->getSelStartRow();
  const int column = plateTable->getAnchorColumn() == plateTable->getSelStartColumn()
                         ? plateTable->getSelEndColumn()
                         : plateTable->getSelStartColumn();
  for (int r = 0; r < plateTable->getNumRows(); r++) plateTable->getRowHeader()->setItemPressed(r, r == row);
  for (int c = 0; c < 12; c++) plateTable->getColumnHeader()->setItemPressed(c, c == column);
  plateTable->killSelection(FALSE);
  return 1;
}

// plateWidth remembers the last width that was laid out, so the columns are recomputed only when
// the width changes.
long cMDITemplate::onUpdPlateTable(FXObject*, FXSelector, void*) {
  // The table tells nothing of a resize: its width is watched here.
  if (plateTable->getWidth() != plateWidth) onRszPlateTable(nullptr, 0, nullptr);
  return 1;
}

long cMDITemplate::onRszPlateTable(FXObject*, FXSelector, void*) {
  const FXint width = plateTable->getWidth();
  plateWidth = width;
  // The width left beside the scroll bar is split into 13 shares: 12 columns and the row header,
  // which takes the remainder. For example, width 536 with a 16-pixel bar gives b = 40, so each
  // column is 40 and the header 520 - 480 = 40. Below 30 every column is fixed at 30.
  const FXint b = (width - plateTable->verticalScrollBar()->getWidth()) / 13;
  if (b >= 30) {
    for (int c = 0; c < 12; c++) plateTable->setColumnWidth(c, b);
    plateTable->setRowHeaderWidth(width - plateTable->verticalScrollBar()->getWidth() - 12 * b);
  } else {
    for (int c = 0; c < 12; c++) plateTable->setColumnWidth(c, 30);
    plateTable->setRowHeaderWidth(30);
  }
  return 1;
}

// The grid lines follow the orientation: vertical lines for 1 and horizontal lines for 2. Only the
// custom layout lets the control type be chosen.
void cMDITemplate::updateData() {
  cMDIRecordEditor::updateData();
  plateTable->showVertGrid(rec.orientation != 2);
  plateTable->showHorzGrid(rec.orientation == 2);
  for (FXRadioButton* b : typeButton) rec.layout == 3 ? b->enable() : b->disable();
  drawPlates();
}

// Draws the preview from toRecord(), so unsaved case edits show at once. First each cell of every
// plate is reset: white, empty and centred, stippled gray on the odd columns in pair mode. Each
// plate after the first gets a top border, and the last row a bottom border, to separate the
// plates.
void cMDITemplate::drawPlates() {
  cTemplateRecord r = toRecord();
  const sPlateCount count = r.plateCount();
  plateCountLabel->setText(FXString().format(" - %d %s [%d %s]", count.plates, kvText("str_tplmdi_plates").text(),
                                             count.freeWells, kvText("str_tplmdi_cellsrem").text()));
  const int rows = 8 * count.plates;
  plateTable->cancelInput();
  plateTable->setTableSize(rows, 12);
  for (int c = 0; c < 12; c++) {
    plateTable->setColumnText(c, FXStringVal(c + 1));
    plateTable->getColumnHeader()->setItemJustify(c, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
    plateTable->getColumnHeader()->setItemPressed(c, FALSE);
  }
  const bool pairs = r.pairs();
  for (int row = 0; row < rows; row++) {
    // Example: table row 9 is labelled "P2:B", that is plate 9/8 + 1 = 2 and row 'A' + 9 % 8.
    plateTable->setRowText(row, FXString().format("P%d:%c", row / 8 + 1, 'A' + row % 8));
    plateTable->getRowHeader()->setItemPressed(row, FALSE);
    for (int c = 0; c < 12; c++) {
      plateTable->setItemText(row, c, FXString());
      plateTable->setItemJustify(row, c, FXTableItem::CENTER_X | FXTableItem::CENTER_Y);
      plateTable->setCellColor(row, c, kWhite);
      plateTable->setItemStipple(row, c, pairs && c % 2 == 1 ? STIPPLE_GRAY : STIPPLE_NONE);
      FXuint borders = 0;
      if (row % 8 == 0 && row > 0) borders |= FXTableItem::TBORDER;
      if (row == rows - 1) borders |= FXTableItem::BBORDER;
      plateTable->setItemBorders(row, c, borders);
    }
  }

  // Controls: the same wells on every plate.
  bool control[8][12] = {};
  int sign[8][12] = {};
  for (int code : r.codes()) {
    const int p = static_cast<int>(std::llabs(static_cast<long long>(code)) % 1000);
    const int row = r.platePositionRow(p), column = r.platePositionColumn(p);
    if (row < 0 || row > 7 || column < 0 || column > 11) continue;
    if (pairs && column % 2 == 1) continue;
    for (int c = column; c <= column + (pairs ? 1 : 0) && c < 12; c++) {
      control[row][c] = true;
      sign[row][c] = code < 1 ? -1 : 1;
    }
  }
  const FXString neg = kvText("str_neg"), pos = kvText("str_pos");
  for (int plate = 0; plate < count.plates; plate++)
    for (int row = 0; row < 8; row++)
      for (int c = 0; c < 12; c++) {
        if (!control[row][c]) continue;
        const int tr = row + 8 * plate;
        plateTable->setItemText(tr, c, sign[row][c] < 0 ? neg : pos);
        plateTable->setCellColor(tr, c, sign[row][c] < 0 ? FXRGB(200, 200, 200) : FXRGB(255, 90, 90));
        // Each control cell gets a left and top border, plus a right border where the next cell is
        // not a control and a bottom border where the cell below is not one or the table ends, so
        // runs of controls are framed.
        FXuint borders = plateTable->getItemBorders(tr, c) | FXTableItem::LBORDER | FXTableItem::TBORDER;
        if (c == 11 || !control[row][c + 1]) borders |= FXTableItem::RBORDER;
        if ((row < 7 && !control[row + 1][c]) || tr == rows - 1) borders |= FXTableItem::BBORDER;
        plateTable->setItemBorders(tr, c, borders);
      }

  // Samples in the fill order; the first sample's well is the case's location.
  const int caseRows = caseTable->getNumRows();
  // Location cells of cases with an id are cleared first, so a case that no longer fits on a plate
  // shows no stale well.
  for (int i = 0; i < caseRows && i < static_cast<int>(r.cases.size()); i++)
    if (!r.cases[i].id.empty()) caseTable->setItemText(i, KV_CELL_LOCATION, FXString());
  r.walkSamples([&](const sSampleWell& w) {
    const FXString keys = cTemplateCases::sampleKey(w.caseIndex);
    // Example: key "A", sample 2, replicate 1 gives "A2'", with one apostrophe per replicate. The
    // colour is the case's colour, shifted by -10 per replicate.
    const FXString text = FXString().format("%s%d%s", keys.text(), w.sample, FXString('\'', w.replicate).text());
    const FXColor color = cColorsManager::getColor(w.caseIndex, -10 * w.replicate);
    const int tr = w.row + 8 * w.plate;
    for (int c = w.column; c <= w.column + (pairs ? 1 : 0) && c < 12; c++) {
      plateTable->setItemText(tr, c, text);
      plateTable->setCellColor(tr, c, color);
    }
    // The case's first sample, not a replicate, names its location. Example: plate 0, row 2,
    // column 4 gives "(A) P1:C5".
    if (w.sample == 1 && w.replicate == 0)
      caseTable->setItemText(w.caseIndex, KV_CELL_LOCATION,
                             FXString().format("(%s) P%d:%c%d", keys.text(), w.plate + 1, 'A' + w.row, w.column + 1));
  });
  // Column widths are recomputed because setTableSize reset the table.
  onRszPlateTable(nullptr, 0, nullptr);
}

// The case rows.

sCaseCellContext cMDITemplate::cellContext() const {
  sCaseCellContext c;
  c.newCaseId = [] { return cCaseManager::getNewID(); };
  c.newPopulationId = [] { return cPopulationManager::getNewID(); };
  c.populationAge = [](const FXString& p, const FXString& d) { return cPopulationManager::getPopulationAge(p, d); };
  c.templateDate = dateLabel->getText();
  c.ageFormat = cSpeciesManager::getAgeFormat(oDataLink ? oDataLink->getSpecies() : FXString::null);
  return c;
}

void cMDITemplate::styleRow(int row) {
  for (int c = 0; c < KV_CELL_COLUMNS; c++) {
    // A missing item is created first, so that every cell can take a colour, a justification and
    // borders.
    if (!caseTable->getItem(row, c)) caseTable->setItemText(row, c, FXString());
    caseTable->setCellColor(row, c, cColorsManager::getColor(row, c == KV_CELL_LOCATION ? -30 : 0));
    const bool centred = c != KV_CELL_NAME && c != KV_CELL_POPULATION;
    caseTable->setItemJustify(row, c, (centred ? FXTableItem::CENTER_X : FXTableItem::LEFT) | FXTableItem::CENTER_Y);
    // The location column keeps its borders and is never editable, because drawPlates fills it in.
    if (c != KV_CELL_LOCATION) caseTable->setItemBorders(row, c, 0);
  }
  caseTable->setCellEditable(row, KV_CELL_LOCATION, false);
}

void cMDITemplate::drawCaseList() {
  for (int r = 0; r < caseTable->getNumRows(); r++) styleRow(r);
}

// Restyles every row, then boxes the name through factor cells of row: top and bottom borders on
// each, left on the first and right on the last. An out-of-range row only clears the old box.
void cMDITemplate::highlightRow(int row) {
  drawCaseList();
  if (row < 0 || row >= caseTable->getNumRows()) return;
  for (int c = KV_CELL_NAME; c < KV_CELL_COLUMNS; c++) {
    caseTable->setCellColor(row, c, cColorsManager::getColor(row, -30));
    FXuint borders = FXTableItem::TBORDER | FXTableItem::BBORDER;
    if (c == KV_CELL_NAME) borders |= FXTableItem::LBORDER;
    if (c == KV_CELL_FACTOR) borders |= FXTableItem::RBORDER;
    caseTable->setItemBorders(row, c, borders);
  }
}

// Runs after a cell edit is committed. checkCell may rewrite cells of the row, and the row is
// written back even when invalid. A null key means valid and triggers a redraw; otherwise editing
// reopens on that cell and the warning names the problem.
long cMDITemplate::onCmdCaseList(FXObject*, FXSelector, void* ptr) {
  if (!ptr || caseTable->getNumRows() == 0) return 1;
  const FXTableRange* range = static_cast<const FXTableRange*>(ptr);
  const int row = range->fm.row, column = range->fm.col;
  if (row < 0 || row >= caseTable->getNumRows() || column <= KV_CELL_LOCATION || column >= KV_CELL_COLUMNS) return 1;
  std::vector<tCaseRow> rows = caseRows();
  const char* key = cTemplateCases::checkCell(rows, row, column, cellContext());
  setCaseRow(row, rows[row]);
  if (!key) {
    updateData();
    return 1;
  }
  caseTable->setCurrentItem(row, column);
  caseTable->startInput(row, column);
  kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_invalid") + "\n" + kvText(key));
  return 1;
}

// Commits any open edit first. At KV_MAX_CASE_ROWS nothing happens. A row left without a name, the
// lowest such row, gets the input instead of a new row; otherwise a new default row is appended
// and edited.
long cMDITemplate::onCmdCaseNew(FXObject*, FXSelector, void*) {
  caseTable->acceptInput(TRUE);
  const int n = caseTable->getNumRows();
  if (n >= KV_MAX_CASE_ROWS) return 1;
  for (int r = n - 1; r >= 0; r--)
    if (caseTable->getItemText(r, KV_CELL_NAME).empty()) {
      caseTable->setCurrentItem(r, KV_CELL_NAME);
      caseTable->makePositionVisible(r, KV_CELL_NAME);
      caseTable->startInput(r, KV_CELL_NAME);
      return 1;
    }
  caseTable->insertRows(n, 1);
  setCaseRow(n, cTemplateCases::newRow(cellContext()));
  styleRow(n);
  caseTable->setCurrentItem(n, KV_CELL_NAME);
  caseTable->makePositionVisible(n, KV_CELL_NAME);
  caseTable->startInput(n, KV_CELL_NAME);
  updateData();
  return 1;
}

long cMDITemplate::onCmdCaseDel(FXObject*, FXSelector, void*) {
  const int row = caseTable->getCurrentRow();
  if (row < 0 || row >= caseTable->getNumRows()) return 1;
  if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_erasecs"), MBOX_CLICKED_NO) !=
      MBOX_CLICKED_YES)
    return 1;
  // The open edit is cancelled so that it is not written into the row that moves up into this
  // place.
  caseTable->cancelInput();
  caseTable->removeRows(row, 1);
  drawCaseList();
  updateData();
  return 1;
}

void cMDITemplate::moveRow(int by) {
  // Commits without notification, so moving a row does not run the cell check or its warning.
  caseTable->acceptInput(FALSE);
  const int row = caseTable->getCurrentRow(), other = row + by;
  if (row < 0 || other < 0 || other >= caseTable->getNumRows() || row >= caseTable->getNumRows()) return;
  // The location column is not swapped; updateData's redraw rewrites it for the new order.
  for (int c = KV_CELL_NAME; c < KV_CELL_COLUMNS; c++) {
    const FXString t = caseTable->getItemText(row, c);
    caseTable->setItemText(row, c, caseTable->getItemText(other, c));
    caseTable->setItemText(other, c, t);
  }
  drawCaseList();
  updateData();
  caseTable->setCurrentItem(other, caseTable->getCurrentColumn());
  highlightRow(other);
}

long cMDITemplate::onCmdCaseUp(FXObject*, FXSelector, void*) {
  moveRow(-1);
  return 1;
}

long cMDITemplate::onCmdCaseDown(FXObject*, FXSelector, void*) {
  moveRow(1);
  return 1;
}

// Works only on the bleed column. A press below the last row picks the last row, and other presses
// return 0 and are left to the table. The calendar opens over the main window when there is one.
long cMDITemplate::onCmdPpDate(FXObject*, FXSelector, void* ptr) {
  const FXEvent* ev = static_cast<const FXEvent*>(ptr);
  const int n = caseTable->getNumRows();
  if (!ev || n == 0) return 0;
  const int column = caseTable->colAtX(ev->win_x);
  int row = caseTable->rowAtY(ev->win_y);
  if (column != KV_CELL_BLEED || row < 0) return 0;
  if (row >= n) row = n - 1;
  caseTable->acceptInput(TRUE);
  caseTable->killSelection(FALSE);
  caseTable->setCurrentItem(row, column);
  highlightRow(row);
  const FXString date = cDateChooser::selectDate(oWinMain ? static_cast<FXWindow*>(oWinMain) : this);
  if (!date.empty()) caseTable->setItemText(row, KV_CELL_BLEED, date);
  // The age follows the bleed date also when the calendar was cancelled.
  const FXString age = cPopulationManager::getPopulationAge(caseTable->getItemText(row, KV_CELL_POPULATION),
                                                            caseTable->getItemText(row, KV_CELL_BLEED));
  // An empty age is shown as "0-0".
  caseTable->setItemText(row, KV_CELL_AGE, age.empty() ? FXString("0-0") : age);
  updateData();
  return 1;
}

// As in the plate table, the row the selection last reached is highlighted and the selection is
// removed.
long cMDITemplate::onUpdSelCaseList(FXObject*, FXSelector, void*) {
  const int row = caseTable->getAnchorRow() == caseTable->getSelStartRow() ? caseTable->getSelEndRow()
                                                                             : caseTable->getSelStartRow();
  highlightRow(row);
  caseTable->killSelection(FALSE);
  return 1;
}

long cMDITemplate::onUpdCaseList(FXObject*, FXSelector, void*) {
  FXString text = kvText("str_tplmdi_casesl");
  const int n = caseTable->getNumRows();
  if (n > 0) text += FXString().format(" - %d %s", n, kvText("str_tplmdi_caseslsx").text());
  caseListLabel->setText(text);
  return 1;
}

// Does nothing and reports the message handled.
long cMDITemplate::onRszCaseList(FXObject*, FXSelector, void*) { return 1; }

long cMDITemplate::onCmdRead(FXObject*, FXSelector, void*) {
  startReading(false);
  return 1;
}

long cMDITemplate::onCmdFill(FXObject*, FXSelector, void*) {
  startReading(true);
  return 1;
}

// Commits the tables first. If there are unsaved changes, Yes saves and stops if the save fails,
// No goes on with the stored template, and any other answer stops. Fill passes 1 and Read passes 0
// to makeReading.
void cMDITemplate::startReading(bool manual) {
  commitTables();
  if (!saved) {
    setFocus();
    const FXuint answer = kvMessage::question(nullptr, MBOX_YES_NO_CANCEL, kvText("str_question"), kvText("str_qsave"));
    if (answer == MBOX_CLICKED_YES && !saveData()) return;
    if (answer != MBOX_CLICKED_YES && answer != MBOX_CLICKED_NO) return;
  }
  // The reading uses the template as stored: a template never stored starts none.
  cDLGChooseAT chooser(this, cDLGChooseAT::CHOOSE_ASSAY);
  chooser.setTemplate(storedId);
  if (!chooser.execute(PLACEMENT_OWNER) || chooser.getTemplate().empty()) return;
  cReadingsManager::makeReading(getMdiClient(), getMdiMenu(), chooser.getAssay(), chooser.getTemplate(), manual ? 1 : 0,
                                chooser.getLot(), chooser.getExpDate());
}
