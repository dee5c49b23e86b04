/*
 * Edits one vaccine record: its id, title and comments, and for each attached assay a schedule
 * table and a bleeds table of age rows. Each assay is an sAssayPage stored as item data of the
 * assay list box, and the destructor deletes these pages. A page's tables are built only when it
 * is first shown; until then its cells wait in the page's sVaccineBlock. The switcher holds the
 * placeholder label as child 0 and one frame for each built page. commitTables accepts open cell
 * edits, toBlocks gathers every page from its tables or kept cells, and storeRecord composes the
 * blocks into one definition text; decodeRow splits that text back into pages on load.
 */
#include "cMDIVaccine.h"

#include <new>

#include "CaseChange.h"
#include "cAssayManager.h"
#include "cColorTable.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cListBox.h"
#include "cMDIDefinitionLists.h"
#include "cMDIRecordForm.h"
#include "cSpeciesManager.h"
#include "cTextField.h"
#include "cVaccineManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvResources.h"

// Edits to the id, title, comments or either table all reach the base updateData handler; a
// replaced table cell (SEL_REPLACED) also goes to the age check.
FXDEFMAP(cMDIVaccine) cMDIVaccineMap[] = {
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_TF_ID, cMDIRecordEditor::onCmdTfId),
    FXMAPFUNC(SEL_CHANGED, cMDIVaccine::ID_TF_ID, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIVaccine::ID_TF_TITLE, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIVaccine::ID_TX_COMMENTS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIVaccine::ID_TB_SCHEDULE, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIVaccine::ID_TB_BLEEDS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_REPLACED, cMDIVaccine::ID_TB_SCHEDULE, cMDIVaccine::onRplSchedule),
    FXMAPFUNC(SEL_REPLACED, cMDIVaccine::ID_TB_BLEEDS, cMDIVaccine::onRplBleeds),
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_LB_ASSAYS, cMDIVaccine::onCmdAsyChange),
    FXMAPFUNC(SEL_UPDATE, cMDIVaccine::ID_LB_ASSAYS, cMDIVaccine::onUpdAsyList),
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_ADD, cMDIVaccine::onCmdAsyAdd),
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_DEL, cMDIVaccine::onCmdAsyDel),
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_SAVE, cMDIRecordEditor::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_PRINT, cMDIRecordEditor::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDIVaccine::ID_CLOSE, cMDIRecordEditor::onCmdClose),
};
FXIMPLEMENT(cMDIVaccine, cMDIRecordEditor, cMDIVaccineMap, ARRAYNUMBER(cMDIVaccineMap))

static const sRecordEditorKind kVaccineKind = {
    KV_EDITOR_VACCINE,       cVaccineManager::vaccineExists,
    cVaccineManager::vaccineSolid, cVaccineManager::getNewID,
    [](const FXString& id) { return cVaccineManager::getVaccine(id); },
    "str_openvac",           "str_erasevacsolid",
    true,                    cMDIVaccineManager::cmdRefresh};

// Header text keys of the schedule columns in column order; column 0 is the age column that
// onRplSchedule checks.
static const char* const kScheduleKeys[cVaccineDefs::COLUMNS] = {"str_vacmdi_age",  "str_vacmdi_vaccine",
                                                                 "str_vacmdi_manufacturer", "str_vacmdi_type",
                                                                 "str_vacmdi_route", "str_vacmdi_dose"};
// Minimum widths in pixels; heading() widens a column whose translated header needs more, so a
// header text 60 pixels wide gives 68 instead of 40.
static const FXint kScheduleWidths[cVaccineDefs::COLUMNS] = {40, 70, 95, 40, 40, 55};
static const FXuint kCentred = FXTableItem::CENTER_X | FXTableItem::CENTER_Y;

cMDIVaccine::cMDIVaccine(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts,
                         FXint x, FXint y, FXint w, FXint h)
    : cMDIRecordEditor(kVaccineKind, client, title, icon, menu, opts, x, y, w, h) {
  // build must run first, because it creates the switcher whose child 0 is the placeholder label;
  // windowNumber is the slot from the main window's vaccine window registry, handed back in the
  // destructor.
  build();
  switcher->setCurrent(0);
  if (oWinMain) windowNumber = cWinMain::enterWindow(oWinMain->vaccineWindows, this);
}

cMDIVaccine::~cMDIVaccine() {
  if (oWinMain) cWinMain::leaveWindow(oWinMain->vaccineWindows, windowNumber);
  // The widgets go with the window; the records are ours.
  for (int i = 0; i < assayList->getNumItems(); i++) delete record(i);
}

// Lays out the id and title on top, the assay drop-down, the details group around the switcher,
// the comments box, and a column of 100-pixel buttons with Close pinned to the bottom.
void cMDIVaccine::build() {
  FXVerticalFrame* main = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  FXHorizontalFrame* top = new FXHorizontalFrame(main, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  FXVerticalFrame* idBox = new FXVerticalFrame(top, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  new FXLabel(idBox, kvText("str_vacmdi_id"));
  // Only the base class keeps this field, through setIdField at the end.
  FXTextField* id = new cTextField(idBox, 25, this, ID_TF_ID, TEXTFIELD_NORMAL);
  FXVerticalFrame* titleBox = new FXVerticalFrame(top, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  new FXLabel(titleBox, kvText("str_vacmdi_title"));
  titleField = new cTextField(titleBox, 30, this, ID_TF_TITLE, TEXTFIELD_NORMAL | LAYOUT_FILL_X);

  new FXLabel(main, kvText("str_vacmdi_assays"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, DEFAULT_PAD, DEFAULT_PAD, 0, 0);
  FXHorizontalFrame* area = new FXHorizontalFrame(main, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FXVerticalFrame* left = new FXVerticalFrame(area, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
  assayList = new cListBox(left, this, ID_LB_ASSAYS, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  assayList->setTextColor(FXRGB(200, 0, 0));
  assayList->setNumVisible(5);
  detailsBox = new FXGroupBox(left, kvText("str_vacmdi_details"), FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                              0, 0, 4, 4, 2, 4);
  switcher = new FXSwitcher(detailsBox, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FXLabel* back = new FXLabel(switcher, kvText("str_vacmdi_swback"), nullptr,
                              LABEL_NORMAL | JUSTIFY_CENTER_X | JUSTIFY_CENTER_Y | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  back->setTextColor(FXRGB(180, 0, 0));
  new FXLabel(left, kvText("str_vacmdi_comments"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, DEFAULT_PAD, DEFAULT_PAD, 0, 0);
  FXHorizontalFrame* sunken = new FXHorizontalFrame(
      left, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 44, 0, 0, 0, 0);
  commentsText = new cFormText(sunken, this, ID_TX_COMMENTS, TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y);

  FXVerticalFrame* buttons = new FXVerticalFrame(area, LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 0, 0, 0, 0, 2);
  const FXuint fixed = BUTTON_NORMAL | LAYOUT_FIX_WIDTH | LAYOUT_FILL_X;
  saveButton = new FXButton(buttons, kvText("str_vacmdi_save"), nullptr, this, ID_SAVE,
                            fixed | BUTTON_DEFAULT | BUTTON_INITIAL, 0, 0, 100, 0);
  new FXFrame(buttons, LAYOUT_FIX_HEIGHT, 0, 0, 0, 10);
  addButton = new FXButton(buttons, kvText("str_vacmdi_add"), nullptr, this, ID_ADD, fixed, 0, 0, 100, 0);
  delButton = new FXButton(buttons, kvText("str_vacmdi_del"), nullptr, this, ID_DEL, fixed, 0, 0, 100, 0);
  closeButton = new FXButton(buttons, kvText("str_but_close"), nullptr, this, ID_CLOSE, fixed | LAYOUT_BOTTOM, 0, 0,
                             100, 0);
  new FXFrame(buttons, LAYOUT_FIX_HEIGHT | LAYOUT_BOTTOM, 0, 0, 0, 10);

  setIdField(id);
}

// Bounds-checked: -1 (no current item) or an index past the end gives nullptr, which callers take
// as no page.
sAssayPage* cMDIVaccine::record(int i) const {
  if (i < 0 || i >= assayList->getNumItems()) return nullptr;
  return static_cast<sAssayPage*>(assayList->getItemData(i));
}

// Returns a page whose tables exist, or nullptr when the index is out of range or building ran out
// of memory.
sAssayPage* cMDIVaccine::page(int i) {
  sAssayPage* p = record(i);
  return p && buildPage(p) ? p : nullptr;
}

sAssayPage* cMDIVaccine::currentPage() { return page(assayList->getCurrentItem()); }

// A table of 30 rows numbered from 1, cells and headers centred, nothing
// selectable. It asks for the width of all its columns: the window grows to
// show them whole.
static cColorTable* ageTable(FXComposite* parent, FXObject* target, FXSelector id, FXuint opts, int columns) {
  cColorTable* t = new cColorTable(parent, target, id,
                                   opts | TABLE_NO_ROWSELECT | TABLE_NO_COLSELECT | FRAME_SUNKEN | FRAME_THICK, 0, 0,
                                   0, 0, 0, 0, 0, 0);
  t->setTableSize(cVaccineDefs::ROWS, columns);
  t->setVisibleColumns(columns);
  t->setRowHeaderWidth(20);
  t->setSelectable(false);
  for (int r = 0; r < cVaccineDefs::ROWS; r++) {
    // Rows are labelled 1 to ROWS.
    t->setRowText(r, FXStringVal(r + 1));
    t->setRowJustify(r, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
    for (int c = 0; c < columns; c++) {
      t->setItemText(r, c, FXString::null);
      t->setItemJustify(r, c, kCentred);
    }
  }
  return t;
}

// A column header, the column at least as wide as its text needs.
static void heading(cColorTable* t, int column, const char* key, FXint width) {
  const FXString text = kvText(key);
  FXFont* font = t->getColumnHeader()->getFont();
  // The text width is used only once the font has a server-side id; before that the fixed width
  // stands.
  if (font && font->id()) width = FXMAX(width, font->getTextWidth(text) + 8);
  t->setColumnText(column, text);
  t->setColumnWidth(column, width);
  t->setColumnJustify(column, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
}

// Returns the new page, or nullptr after an allocation failure. The cells are copied into the page
// and stay there until buildPage moves them into tables.
sAssayPage* cMDIVaccine::addPage(const FXString& assay, const FXString& text, const sVaccineBlock& cells) {
  sAssayPage* p = nullptr;
  try {
    p = new sAssayPage;
    p->assay = assay;
    p->cells = cells;
    assayList->appendItem(text, nullptr, p);
  } catch (const std::bad_alloc&) {
    // If new succeeded but appendItem threw, the page never reached the list, so deleting it here
    // leaves no dangling item data.
    delete p;
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return nullptr;
  }
  return p;
}

bool cMDIVaccine::buildPage(sAssayPage* p) {
  // Built once; a page that already has a frame is reused as is.
  if (p->frame) return true;
  try {
    p->frame = new FXHorizontalFrame(switcher, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
    p->schedule = ageTable(p->frame, this, ID_TB_SCHEDULE, LAYOUT_FILL_X | LAYOUT_FILL_Y, cVaccineDefs::COLUMNS);
    p->schedule->setScrollStyle(HSCROLLER_NEVER);
    for (int c = 0; c < cVaccineDefs::COLUMNS; c++) heading(p->schedule, c, kScheduleKeys[c], kScheduleWidths[c]);
    p->bleeds = ageTable(p->frame, this, ID_TB_BLEEDS, LAYOUT_FILL_Y, 1);
    heading(p->bleeds, 0, "str_vacmdi_bleeds", 70);
    p->bleeds->showVertGrid(FALSE);
    p->bleeds->setScrollStyle(HSCROLLER_NEVER | VSCROLLER_ALWAYS);
  } catch (const std::bad_alloc&) {
    // Deleting the frame also deletes any table already built inside it. All three pointers return
    // to null so a later call can try again.
    delete p->frame;
    p->frame = nullptr;
    p->schedule = p->bleeds = nullptr;
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return false;
  }
  const sVaccineBlock& b = p->cells;
  // Kept rows beyond ROWS and columns beyond COLUMNS are dropped; missing ones stay empty, as
  // ageTable left them.
  for (size_t r = 0; r < b.bleeds.size() && r < cVaccineDefs::ROWS; r++)
    p->bleeds->setItemText(static_cast<FXint>(r), 0, b.bleeds[r]);
  for (size_t r = 0; r < b.schedule.size() && r < cVaccineDefs::ROWS; r++)
    for (size_t c = 0; c < b.schedule[r].size() && c < cVaccineDefs::COLUMNS; c++)
      p->schedule->setItemText(static_cast<FXint>(r), static_cast<FXint>(c), b.schedule[r][c]);
  // The tables hold the cells from now on.
  p->cells = sVaccineBlock();
  // Widgets added after the window exists need their own create(); before that, the window's own
  // create reaches them.
  if (id()) p->frame->create();
  return true;
}

// An item of -1, or one without a buildable page, falls back to the placeholder (switcher child 0)
// and the bare details title.
void cMDIVaccine::showPage(int item) {
  sAssayPage* p = page(item);
  if (p) {
    assayList->setCurrentItem(item);
    detailsBox->setText(kvText("str_vacmdi_details") + FXStringFormat(" (%s)", assayList->getItemText(item).text()));
    switcher->setCurrent(switcher->indexOfChild(p->frame));
  } else {
    detailsBox->setText(kvText("str_vacmdi_details"));
    switcher->setCurrent(0);
  }
}

// As many visible rows as there are assays, at most 15: with 20 assays, 15 show.
void cMDIVaccine::fitDropDown() { assayList->setNumVisible(FXMIN(assayList->getNumItems(), 15)); }

// Returns the chosen line and sets id. It returns an empty string when the assay list can't be
// read, when it is empty (after a warning) or when the choice is cancelled, and onCmdAsyAdd takes
// that as a stop.
FXString cMDIVaccine::selectAssay(FXString& id) {
  const kvList<sAssayObject> assays = cAssayManager::listAssays();
  if (!assays) return FXString::null;
  if (assays->empty()) {
    warn("str_vacmdi_noasy");
    return FXString::null;
  }
  std::vector<FXString> ids, lines;
  for (const sAssayObject& a : *assays) {
    ids.push_back(a.id);
    lines.push_back(cVaccineDefs::assayLine(a.id, a.title));
  }
  FXGIFIcon icon(getApp(), data_inputs);
  const FXint chosen =
      kvMessage::choice(kvMessage::defaultOwner, kvText("str_question"), kvText("str_vacmdi_chooseasy"), &icon, lines);
  if (chosen < 0 || chosen >= static_cast<FXint>(ids.size())) return FXString::null;
  id = ids[chosen];
  return lines[chosen];
}

// Asks again after each duplicate until the user picks an assay not yet attached or cancels.
long cMDIVaccine::onCmdAsyAdd(FXObject*, FXSelector, void*) {
  for (;;) {
    FXString id;
    const FXString text = selectAssay(id);
    if (text.empty()) return 1;
    bool attached = false;
    for (int i = 0; i < assayList->getNumItems(); i++)
      if (record(i)->assay == id || assayList->getItemText(i) == text) attached = true;
    if (attached) {
      warn("str_vacmdi_asydupl");
      continue;
    }
    // Every age of a new page 0-0.
    sVaccineBlock cells;
    cells.bleeds.assign(cVaccineDefs::ROWS, "0-0");
    // Each schedule row gets only one cell, the age column; buildPage leaves the other columns
    // empty.
    cells.schedule.assign(cVaccineDefs::ROWS, std::vector<FXString>{"0-0"});
    if (!addPage(id, text, cells)) return 1;
    // The new page is last in the list; showing it builds its tables.
    showPage(assayList->getNumItems() - 1);
    fitDropDown();
    fitContents();
    updateData();
    return 1;
  }
}

long cMDIVaccine::onCmdAsyDel(FXObject*, FXSelector, void*) {
  sAssayPage* p = record(assayList->getCurrentItem());
  if (!p) return 1;
  if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_eraseasy"), MBOX_CLICKED_NO) !=
      MBOX_CLICKED_YES)
    return 1;
  if (p->frame) {
    // Open cell editors are dropped before the tables are destroyed with their frame.
    p->schedule->cancelInput();
    p->bleeds->cancelInput();
  }
  // The item leaves the list before the page is freed, so record() can no longer hand it out; an
  // unbuilt page has a null frame, and deleting null does nothing.
  assayList->removeItem(assayList->getCurrentItem());
  delete p->frame;
  delete p;
  showPage(assayList->getNumItems() > 0 ? 0 : -1);
  fitDropDown();
  updateData();
  return 1;
}

long cMDIVaccine::onCmdAsyChange(FXObject*, FXSelector, void*) {
  showPage(assayList->getCurrentItem());
  return 1;
}

// Runs on every GUI update pass. The details title is set only when it differs, and the drop-down
// is disabled while it has no items.
long cMDIVaccine::onUpdAsyList(FXObject*, FXSelector, void*) {
  const int i = assayList->getCurrentItem();
  const FXString text = i >= 0 && i < assayList->getNumItems()
                            ? kvText("str_vacmdi_details") + FXStringFormat(" (%s)", assayList->getItemText(i).text())
                            : kvText("str_vacmdi_details");
  if (detailsBox->getText() != text) detailsBox->setText(text);
  assayList->getNumItems() > 0 ? assayList->enable() : assayList->disable();
  return 1;
}

// An age typed into a cell: normalised, or refused and edited again.
long cMDIVaccine::checkAge(cColorTable* table, void* ptr, int column) {
  if (!table || !ptr) return 1;
  const FXTableRange* range = static_cast<const FXTableRange*>(ptr);
  const int row = range->fm.row;
  // Only the given column is checked; a range starting outside the table's rows is ignored.
  if (range->fm.col != column || row < 0 || row >= table->getNumRows()) return 1;
  bool refused = false;
  // The age format follows the species of the current data link, or FXString::null when there is
  // no link.
  const int format = cSpeciesManager::getAgeFormat(oDataLink ? oDataLink->getSpecies() : FXString::null);
  table->setItemText(row, column, cVaccineDefs::ageCell(table->getItemText(row, column), format, refused));
  if (!refused) return 1;
  // The refused text still goes back into the cell; the cursor returns to it and editing restarts
  // before the warning shows.
  table->setCurrentItem(row, column);
  table->startInput(row, column);
  kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_invalid") + "\n" + kvText("str_invalid_age"));
  return 1;
}

long cMDIVaccine::onRplSchedule(FXObject* sender, FXSelector, void* ptr) {
  // Only column 0, the age column, is checked; the other schedule columns are accepted as typed.
  return checkAge(dynamic_cast<cColorTable*>(sender), ptr, 0);
}

long cMDIVaccine::onRplBleeds(FXObject* sender, FXSelector, void* ptr) {
  // The bleeds table has the single column 0.
  return checkAge(dynamic_cast<cColorTable*>(sender), ptr, 0);
}

// change carries the old id as text(0) and the new id as text(1). The first page with the old id
// takes the new id and a line built from the renamed assay's stored id and title, or from the bare
// new id when it can't be found. The search stops at that first match.
long cMDIVaccine::onRefreshAsy(FXObject*, FXSelector, void* data) {
  const CaseChange* change = static_cast<const CaseChange*>(data);
  if (!change || assayList->getNumItems() == 0) return 1;
  const FXString oldId = change->text(0), newId = change->text(1);
  kvResult row = cAssayManager::getAssay(newId);
  const bool found = row && row->getRowCount() > 0;
  for (int i = 0; i < assayList->getNumItems(); i++) {
    if (record(i)->assay != oldId) continue;
    record(i)->assay = newId;
    assayList->setItemText(i, cVaccineDefs::assayLine(found ? row->getCellString(0, 0) : newId,
                                                      found ? row->getCellString(0, 1) : FXString::null));
    break;
  }
  return 1;
}

void cMDIVaccine::refreshAll(CaseChange& change) {
  if (!oWinMain || !oWinMain->vaccineWindows) return;
  FXDict* windows = oWinMain->vaccineWindows;
  // Passes the change to every open vaccine window registered with the main window.
  for (FXint i = windows->first(); i < windows->size(); i = windows->next(i))
    if (cMDIVaccine* w = static_cast<cMDIVaccine*>(windows->data(i))) w->onRefreshAsy(nullptr, 0, &change);
}

// One block for each list item in list order, which is the order composed into the stored text.
std::vector<sVaccineBlock> cMDIVaccine::toBlocks() const {
  std::vector<sVaccineBlock> blocks;
  for (int i = 0; i < assayList->getNumItems(); i++) {
    const sAssayPage* p = record(i);
    sVaccineBlock b;
    b.assay = p->assay;
    if (!p->frame) {
      // Not shown yet: its cells as kept, as many as the tables would hold.
      b.bleeds = p->cells.bleeds;
      b.schedule = p->cells.schedule;
      // resize pads with empty strings or cuts. For example, a kept block of 3 bleeds becomes ROWS
      // entries with the rest empty.
      b.bleeds.resize(cVaccineDefs::ROWS);
      b.schedule.resize(cVaccineDefs::ROWS);
      for (std::vector<FXString>& line : b.schedule) line.resize(cVaccineDefs::COLUMNS);
      blocks.push_back(b);
      continue;
    }
    // Built pages are read cell by cell, ROWS by COLUMNS, whatever was loaded.
    for (int r = 0; r < cVaccineDefs::ROWS; r++) {
      b.bleeds.push_back(p->bleeds->getItemText(r, 0));
      std::vector<FXString> line;
      for (int c = 0; c < cVaccineDefs::COLUMNS; c++) line.push_back(p->schedule->getItemText(r, c));
      b.schedule.push_back(line);
    }
    blocks.push_back(b);
  }
  return blocks;
}

// Only built tables can hold pending input. acceptInput writes it into the cell with notification
// on, so the replaced-cell handlers check those ages too.
void cMDIVaccine::commitTables() {
  for (int i = 0; i < assayList->getNumItems(); i++) {
    const sAssayPage* p = record(i);
    if (!p->frame) continue;
    p->schedule->acceptInput(TRUE);
    p->bleeds->acceptInput(TRUE);
  }
}

// A vaccine can't be stored without at least one assay.
bool cMDIVaccine::checkComplete() {
  if (assayList->getNumItems() > 0) return true;
  warn("str_vacmdi_noasy2");
  return false;
}

// An empty oldId means a new record, which is added. Otherwise the record stored under oldId is
// updated and may be renamed to newId.
bool cMDIVaccine::storeRecord(const FXString& oldId, const FXString& newId) {
  const FXString defs = cVaccineDefs::compose(toBlocks());
  if (oldId.empty()) return cVaccineManager::addVaccine(newId, titleField->getText(), defs, commentsText->getText());
  return cVaccineManager::setVaccine(oldId, newId, titleField->getText(), defs, commentsText->getText());
}

bool cMDIVaccine::loadVaccine(const FXString& id) {
  // decodeRow, reached through loadRecord, sets pageFailed when a block could not be added; the
  // base updateData then runs once after loading.
  pageFailed = false;
  const bool loaded = loadRecord(id);
  if (pageFailed) cMDIRecordEditor::updateData();
  return loaded;
}

// Cells come from row 0: title from column 1, definitions from column 3, comments from column 4.
// Blocks become pages in stored order, still without tables. The first allocation failure skips
// the remaining blocks and sets pageFailed.
void cMDIVaccine::decodeRow(const cDataResult& row) {
  kvShowText(titleField, row.getCellString(0, 1));
  commentsText->setText(row.getCellString(0, 4));
  for (const sVaccineBlock& b : cVaccineDefs::parse(row.getCellString(0, 3))) {
    // The id stays as stored even when its assay is gone: the block keeps
    // its bleeds and schedule under it.
    kvResult assay = cAssayManager::getAssay(b.assay);
    const FXString title = assay && assay->getRowCount() > 0 ? assay->getCellString(0, 1) : FXString::null;
    if (!addPage(b.assay, cVaccineDefs::assayLine(b.assay, title), b)) {
      pageFailed = true;
      break;
    }
  }
  fitDropDown();
  // With no pages, -1 shows the placeholder.
  showPage(assayList->getNumItems() > 0 ? 0 : -1);
}
