/*
 * Builds and runs the editor of one baseline: a table of age rows with their low, high and mean
 * titers, plus comments. On load, decodeRow lays the stored params text onto the table through
 * cBaselineRecord; on save, storeRecord writes it back. onCmdTable normalises each cell as its
 * edit is taken. Filling titers from cases is a chain. onCmdLCases opens a case browser, which
 * later calls openCases with its selection. openCases loads the readings, asks the options through
 * cDLGBslCases, computes the rows and writes them in. The readings, their counts and the options
 * persist between these steps; releaseReadings clears them, including on destruction.
 */
#include "cMDIBaseline.h"

#include <new>

#include "cBaselineManager.h"
#include "cColorTable.h"
#include "cDLGBslCases.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIDefinitionLists.h"
#include "cReadingLoader.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "cSpeciesManager.h"
#include "cText.h"
#include "cTextField.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvWiring.h"

// The SEL_CHANGED range covers every id from ID_TF_ID through ID_TX_COMMENTS, so a change in any
// of those controls marks the record as changed.
FXDEFMAP(cMDIBaseline) cMDIBaselineMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIBaseline::ID_WINDOW, cMDIRecordEditor::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIBaseline::ID_TF_ID, cMDIRecordEditor::onCmdTfId),
    FXMAPFUNCS(SEL_CHANGED, cMDIBaseline::ID_TF_ID, cMDIBaseline::ID_TX_COMMENTS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_REPLACED, cMDIBaseline::ID_TABLE, cMDIBaseline::onCmdTable),
    FXMAPFUNC(SEL_COMMAND, cMDIBaseline::ID_LCASES, cMDIBaseline::onCmdLCases),
    FXMAPFUNC(SEL_COMMAND, cMDIBaseline::ID_SAVE, cMDIRecordEditor::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIBaseline::ID_PRINT, cMDIRecordEditor::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDIBaseline::ID_CLOSE, cMDIRecordEditor::onCmdClose),
};
FXIMPLEMENT(cMDIBaseline, cMDIRecordEditor, cMDIBaselineMap, ARRAYNUMBER(cMDIBaselineMap))

static kvResult getBaselineRow(const FXString& id) { return cBaselineManager::getBaseline(id); }

// The base editor calls these for the baseline record type. cmdRefresh updates the baseline list
// after a save.
static const sRecordEditorKind kBaselineKind = {
    KV_EDITOR_BASELINE, cBaselineManager::baselineExists, cBaselineManager::baselineSolid,
    cBaselineManager::getNewID, getBaselineRow, "str_openbsl", "str_erasebslsolid", true,
    cMDIBaselineManager::cmdRefresh};

// The age format of the open database's species.
static int ageFormat() { return cSpeciesManager::getAgeFormat(oDataLink ? oDataLink->getSpecies() : FXString::null); }

cMDIBaseline::cMDIBaseline(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts,
                           FXint x, FXint y, FXint w, FXint h)
    : cMDIRecordEditor(kBaselineKind, client, title, icon, menu, opts, x, y, w, h) {
  build();
}

cMDIBaseline::~cMDIBaseline() {
  // A browser bound to this window must not hand it a selection any more.
  if (kvWiring.releaseCaseBrowser) kvWiring.releaseCaseBrowser(this);
  // Frees the loaded readings, which may hold many cases.
  releaseReadings();
}

void cMDIBaseline::build() {
  FXHorizontalFrame* all = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 0);
  FXVerticalFrame* left = new FXVerticalFrame(all, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
  FXVerticalFrame* right = new FXVerticalFrame(all, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);

  new FXLabel(left, kvText("str_bslmdi_id"));
  setIdField(new cTextField(left, 5, this, ID_TF_ID, TEXTFIELD_NORMAL | LAYOUT_FILL_X));
  new FXLabel(left, kvText("str_bslmdi_table"));
  FXHorizontalFrame* sunken =
      new FXHorizontalFrame(left, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  table = new cColorTable(sunken, this, ID_TABLE, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // The row height first: the rows take it when they are made.
  table->setDefRowHeight(17);
  table->setTableSize(KV_BASELINE_ROWS, KV_BASELINE_COLUMNS);
  table->setRowHeaderWidth(20);
  table->showVertGrid(FALSE);
  table->setScrollStyle(HSCROLLING_OFF | VSCROLLER_ALWAYS);
  table->setSelectable(false);
  // A zero selector means a click on a header sends nothing to this window.
  table->getColumnHeader()->setSelector(0);
  table->getRowHeader()->setSelector(0);
  const struct {
    const char* key;
    FXint width;
    FXColor back;
  } columns[KV_BASELINE_COLUMNS] = {{"str_bslmdi_fa", 77, 0},
                                    {"str_bslmdi_ta", 80, 0},
                                    {"str_bslmdi_l", 65, FXRGB(240, 240, 240)},
                                    {"str_bslmdi_h", 65, FXRGB(240, 240, 240)},
                                    {"str_bslmdi_s", 70, FXRGB(240, 230, 200)}};
  // A default-built record gives the initial cell texts: "-" in both ages and empty titers.
  const cBaselineRecord blank;
  for (int c = 0; c < KV_BASELINE_COLUMNS; c++) {
    table->setColumnWidth(c, columns[c].width);
    table->setColumnText(c, kvText(columns[c].key));
    table->getColumnHeader()->setItemJustify(c, JUSTIFY_CENTER_X);
    for (int r = 0; r < KV_BASELINE_ROWS; r++) {
      table->setItemText(r, c, blank.cells[r][c]);
      table->setItemJustify(r, c, JUSTIFY_CENTER_X);
      // A zero back colour means the default cell colour: the age columns get no colour of their
      // own.
      if (columns[c].back) table->setCellColor(r, c, columns[c].back);
    }
  }
  for (int r = 0; r < KV_BASELINE_ROWS; r++) {
    table->setRowText(r, FXStringVal(r + 1));
    table->getRowHeader()->setItemJustify(r, JUSTIFY_CENTER_X);
  }

  new FXLabel(left, kvText("str_bslmdi_comments"));
  sunken = new FXHorizontalFrame(left, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 44, 0,
                                 0, 0, 0);
  comments = new cText(sunken, this, ID_TX_COMMENTS, TEXT_WORDWRAP | TEXT_NO_TABS | LAYOUT_FILL_X | LAYOUT_FILL_Y);

  // Packed from the bottom: Close lowest, Save above it, Load cases on top.
  const FXuint button = BUTTON_NORMAL | LAYOUT_BOTTOM | LAYOUT_FIX_WIDTH;
  closeButton = new FXButton(right, kvText("str_but_close"), nullptr, this, ID_CLOSE, button, 0, 0, 80, 0);
  saveButton = new FXButton(right, kvText("str_bslmdi_save"), nullptr, this, ID_SAVE,
                            button | BUTTON_INITIAL | BUTTON_DEFAULT, 0, 0, 80, 0);
  // A fixed 168-pixel gap, packed from the bottom, keeps Load cases well above Save and Close.
  new FXFrame(right, LAYOUT_BOTTOM | LAYOUT_FIX_HEIGHT, 0, 0, 0, 168);
  loadCasesButton = new FXButton(right, kvText("str_bslmdi_lcases"), nullptr, this, ID_LCASES, button, 0, 0, 80, 0);
}

cBaselineRecord cMDIBaseline::toRecord() const {
  cBaselineRecord r;
  for (int row = 0; row < KV_BASELINE_ROWS; row++)
    for (int c = 0; c < KV_BASELINE_COLUMNS; c++) r.cells[row][c] = table->getItemText(row, c);
  return r;
}

void cMDIBaseline::fromRecord(const cBaselineRecord& r) {
  for (int row = 0; row < KV_BASELINE_ROWS; row++)
    for (int c = 0; c < KV_BASELINE_COLUMNS; c++) table->setItemText(row, c, r.cells[row][c]);
}

bool cMDIBaseline::loadBaseline(const FXString& id) { return loadRecord(id); }

void cMDIBaseline::decodeRow(const cDataResult& row) {
  // The record is seeded from the table, so any cell the stored text does not reach keeps what the
  // table shows.
  cBaselineRecord r = toRecord();
  // Column 2 of the row is the params text, and column 3 is the comments.
  r.read(row.getCellString(0, 2));
  fromRecord(r);
  comments->setText(row.getCellString(0, 3));
}

bool cMDIBaseline::storeRecord(const FXString& oldId, const FXString& newId) {
  const FXString params = toRecord().write();
  // An empty oldId adds a new baseline; otherwise the one stored as oldId is replaced under newId.
  if (oldId.empty()) return cBaselineManager::addBaseline(newId, params, comments->getText());
  return cBaselineManager::setBaseline(oldId, newId, params, comments->getText());
}

void cMDIBaseline::commitTables() { table->acceptInput(TRUE); }

long cMDIBaseline::onCmdTable(FXObject*, FXSelector, void* ptr) {
  // The cell whose edit was taken, else the current one.
  FXint row = table->getCurrentRow(), column = table->getCurrentColumn();
  if (ptr) {
    // The range's fm cell is the cell whose edit was just taken.
    const FXTableRange* range = static_cast<const FXTableRange*>(ptr);
    row = range->fm.row;
    column = range->fm.col;
  }
  // A cell outside the table's rows and columns is ignored, and nothing is marked changed.
  if (row < 0 || row >= KV_BASELINE_ROWS || column < 0 || column >= KV_BASELINE_COLUMNS) return 1;
  const FXString typed = table->getItemText(row, column);
  if (column == KV_BASELINE_FROM || column == KV_BASELINE_TO) {
    FXString shown;
    const cBaselineRecord::AgeCheck check = cBaselineRecord::ageCell(typed, ageFormat(), shown);
    // The normalised text is shown whatever the check. A refused age shows "-", and an unset age
    // shows "-" as well.
    table->setItemText(row, column, shown);
    if (check == cBaselineRecord::AGE_REFUSED) {
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"),
                         kvText("str_invalid") + "\n" + kvText("str_invalid_age"));
      // After a refusal the cell becomes current and its editor reopens, so the user can retype
      // the age. updateData is not called in this case.
      table->setCurrentItem(row, column);
      table->startInput(row, column);
      return 1;
    }
  } else {
    // Every titer cell goes through titerCell, so an empty text stays empty and anything else is
    // shown as the value it stands for.
    table->setItemText(row, column, cBaselineRecord::titerCell(typed));
  }
  // Every edit taken, a cleared age or a titer as well: closing must not
  // drop it without asking.
  updateData();
  return 1;
}

long cMDIBaseline::onCmdLCases(FXObject*, FXSelector, void*) {
  // An edit still open is committed first, so an age just typed counts toward the check below.
  table->acceptInput(TRUE);
  bool anyRow = false;
  // Stops at the first row with both ages set. If there is none, the cases would have no age row
  // to fall into, and an error is shown instead.
  for (int r = 0; r < KV_BASELINE_ROWS && !anyRow; r++)
    anyRow = cBaselineRecord::agesSet(table->getItemText(r, KV_BASELINE_FROM), table->getItemText(r, KV_BASELINE_TO));
  if (!anyRow) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_bslmdi_arerr"));
    return 1;
  }
  if (kvWiring.openCaseBrowserForBaseline)
    kvWiring.openCaseBrowserForBaseline(mdiClient, mdiMenu, this, kvText("str_bslmdi_csltitle"));
  else
    kvNotBuilt("case browser");
  return 1;
}

void cMDIBaseline::releaseReadings() {
  readings.clear();
  // Clearing alone keeps the vector's storage; shrink_to_fit also releases it.
  readings.shrink_to_fit();
  readingCount = 0;
  caseTotal = 0;
}

void cMDIBaseline::openCases(FXMDIClient*, FXPopup*, cSortList& list) {
  // Each step can stop the chain: no readings, a cancelled dialog or a failed computation leaves
  // the table untouched and the record unchanged.
  if (!loadReadings(list) || !askPrefs() || !processReadings()) return;
  updateData();
}

bool cMDIBaseline::askPrefs() {
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : static_cast<FXWindow*>(getShell());
  // The dialog is owned by the main window when one exists, else by this window's shell. A cancel
  // leaves options as they were.
  cDLGBslCases dialog(owner);
  if (!dialog.execute(PLACEMENT_OWNER)) return false;
  options = dialog.options();
  return true;
}

bool cMDIBaseline::processReadings() {
  // Nothing is computed without loaded cases.
  if (caseTotal <= 0 || readings.empty()) return false;
  std::vector<sBaselineRow> rows;
  bool computed = false;
  {
    // The wait box lives only for this block, so it is gone before any error message appears.
    cReportWaitBox wait("str_bslmdi_wtext");
    try {
      std::vector<std::pair<FXString, FXString>> ages;
      for (int r = 0; r < KV_BASELINE_ROWS; r++)
        ages.emplace_back(table->getItemText(r, KV_BASELINE_FROM), table->getItemText(r, KV_BASELINE_TO));
      computed = cBaselineComputation::compute(readings, ages, ageFormat(), options, rows);
    } catch (const std::bad_alloc&) {
      computed = false;
    }
  }
  if (!computed) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return false;
  }
  // Rows no case went to keep what they hold.
  for (int r = 0; r < KV_BASELINE_ROWS && r < static_cast<int>(rows.size()); r++) {
    // A row that no case fell into keeps its old titers; for example, a row whose ages matched
    // none of the readings.
    if (rows[r].cases == 0) continue;
    table->setItemText(r, KV_BASELINE_LOW, cBaselineComputation::cellText(rows[r].low));
    table->setItemText(r, KV_BASELINE_HIGH, cBaselineComputation::cellText(rows[r].high));
    table->setItemText(r, KV_BASELINE_MEAN, cBaselineComputation::cellText(rows[r].mean));
  }
  return true;
}

bool cMDIBaseline::loadReadings(cSortList& list) {
  // Read before anything lets events run: the list's window may go then.
  const std::vector<std::pair<FXString, FXString>> selection = cReadingLoader::selectedItems(list);
  // Earlier readings are dropped only after the selection is copied, so caseTotal and readingCount
  // restart from zero.
  releaseReadings();
  if (selection.empty()) return false;
  std::vector<FXString> refused;
  FXString message;
  {
    cReportWaitBox wait("str_report_ltext");
    message = cBaselineComputation::loadCases(oDataLink, selection, readings, refused);
  }
  // Each message once the wait box is gone and the wait cursor ended.
  if (!refused.empty()) kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), cReadingLoader::refusedText(refused));
  if (!message.empty()) kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText(message.text()));
  // If every reading was refused, the empty result is released and the chain stops here.
  if (readings.empty()) {
    releaseReadings();
    return false;
  }
  readingCount = static_cast<int>(readings.size());
  // caseTotal is the sum of every reading's cases. For example, two readings with 3 and 5 cases
  // give a readingCount of 2 and a caseTotal of 8.
  for (const sReading& r : readings) caseTotal += r.caseCount();
  return true;
}
