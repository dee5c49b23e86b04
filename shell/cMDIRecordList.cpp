/*
 * Shows the records of one table in a sortable two-column list beside a column of buttons, and
 * turns those buttons into calls on the table's manager through the sRecordListKind it is given.
 * The kind supplies the rows, the tests for built-in and needed records, the editor openers and
 * the duplicate and remove operations. The window decides which row a command acts on, asks the
 * questions, and reloads the list with update afterwards. Open editors are found among the
 * document area's windows by kind and title, so Open brings one forward and Remove closes it.
 */
#include "cMDIRecordList.h"

#include "cAssayManager.h"
#include "cBaselineManager.h"
#include "cDataLink.h"
#include "core.h"
#include "cLanguage.h"
#include "cMDIRecordEditor.h"
#include "cRecordFamily.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "kvMessage.h"
#include "kvResources.h"
#include "kvWiring.h"

FXDEFMAP(cMDIRecordList) cMDIRecordListMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIRecordList::ID_WINDOW, cMDIRecordList::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_CLOSE, cMDIRecordList::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_OPEN, cMDIRecordList::onCmdOpen),
    FXMAPFUNC(SEL_DOUBLECLICKED, cMDIRecordList::ID_LIST, cMDIRecordList::onCmdOpen),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_NEW, cMDIRecordList::onCmdNew),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_DUPLICATE, cMDIRecordList::onCmdDuplicate),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_REMOVE, cMDIRecordList::onCmdRemove),
};
FXIMPLEMENT_ABSTRACT(cMDIRecordList, cMDISingle, cMDIRecordListMap, ARRAYNUMBER(cMDIRecordListMap))

// ---------------------------------------------------------------- rows

template <class T, class Fill>
static bool convert(const kvList<T>& list, std::vector<sRecordListRow>& rows, Fill fill) {
  // A null list returns false without touching rows; otherwise rows are replaced, one per entry in
  // the list's order.
  if (!list) return false;
  rows.clear();
  rows.reserve(list->size());
  for (const T& e : *list) {
    sRecordListRow row;
    fill(e, row);
    rows.push_back(row);
  }
  return true;
}

bool kvListRows(const kvList<sRecordObject>& list, std::vector<sRecordListRow>& rows) {
  // Each kind of object fills the same three members (id, second-column text, built-in mark);
  // templates show their date and are never built-in, while baselines leave the second column
  // empty.
  return convert(list, rows, [](const sRecordObject& e, sRecordListRow& r) { r = {e.id, e.second, e.solid}; });
}
bool kvListRows(const kvList<sAssayObject>& list, std::vector<sRecordListRow>& rows) {
  return convert(list, rows, [](const sAssayObject& e, sRecordListRow& r) { r = {e.id, e.title, e.solid}; });
}
bool kvListRows(const kvList<sTemplateObject>& list, std::vector<sRecordListRow>& rows) {
  return convert(list, rows, [](const sTemplateObject& e, sRecordListRow& r) { r = {e.id, e.date, 0}; });
}
bool kvListRows(const kvList<sBaselineObject>& list, std::vector<sRecordListRow>& rows) {
  return convert(list, rows, [](const sBaselineObject& e, sRecordListRow& r) { r = {e.id, FXString::null, e.solid}; });
}

std::vector<FXString> cMDIRecordList::rowCells(const sRecordListRow& row) {
  // A built-in record (solid above 0) gets an asterisk and a space before its second cell: solid 1
  // with "Cattle" shows "* Cattle".
  return {row.id, (row.solid > 0 ? "* " : "") + row.second};
}

// The row that took the removed one's place is chosen, or the new last row when the last one went:
// removing row 4 of 5 leaves 4 rows, so row 3. With no rows left the result is -1, which selectRow
// ignores.
FXint cMDIRecordList::rowAfterRemoval(FXint removed, FXint rows) { return removed < rows ? removed : rows - 1; }

FXString cMDIRecordList::titleOf(const sRecordListKind& kind) {
  FXString title = kvText(kind.titleKey);
  if (kind.titleWithSpecies) {
    // Without a data link the species is empty, and the title ends in " ()".
    FXString species = oDataLink ? oDataLink->getSpecies() : FXString::null;
    title += " (" + species.upper() + ")";
  }
  return title;
}

const unsigned char* cMDIRecordList::iconOf(const sRecordListKind& kind) {
  // Templates get the template picture; every other kind shares the inputs picture.
  return kind.departure == sRecordListKind::TEMPLATE ? data_browse_templates : data_inputs;
}

cMDIRecordEditor* cMDIRecordList::findEditor(FXMDIClient* client, kvEditorKind kind, const FXString& id) {
  // A null client finds nothing. Only record editors of the given kind count, matched by their
  // title, which is their record id.
  for (FXWindow* w = client ? client->getFirst() : nullptr; w; w = w->getNext()) {
    cMDIRecordEditor* editor = dynamic_cast<cMDIRecordEditor*>(w);
    if (editor && editor->getKind() == kind && editor->getTitle() == id) return editor;
  }
  return nullptr;
}

// ---------------------------------------------------------------- window

cMDIRecordList::cMDIRecordList(const sRecordListKind& kind, FXMDIClient* client, const FXString& title,
                               FXIcon* icon, FXPopup* menu, FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDISingle(client, title, icon, menu, options, x, y, w, h), kind(&kind) {
  // The window's own id, under which the map routes a close message to onCmdClose.
  setSelector(ID_WINDOW);
  const bool baseline = kind.departure == sRecordListKind::BASELINE;
  const bool tpl = kind.departure == sRecordListKind::TEMPLATE;

  body = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXVerticalFrame* column = new FXVerticalFrame(body, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(column, kvText(kind.listTitleKey), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  FXHorizontalFrame* row = new FXHorizontalFrame(column, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FXHorizontalFrame* sunken =
      new FXHorizontalFrame(row, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // Only the baseline list lets several rows be selected; export acts on all of them, while Open,
  // Duplicate and Remove go through actedRow.
  list = new cSortList(sunken, this, ID_LIST,
                       ICONLIST_DETAILED | (baseline ? ICONLIST_EXTENDEDSELECT : ICONLIST_SINGLESELECT) |
                           LAYOUT_FILL_X | LAYOUT_FILL_Y);
  list->appendHeader(kvText(kind.firstHeaderKey), nullptr, kind.firstWidth);
  list->appendHeader(kind.secondHeaderKey ? kvText(kind.secondHeaderKey) : FXString("*"), nullptr, kind.secondWidth);

  FXVerticalFrame* side = new FXVerticalFrame(row, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  const FXuint raised = FRAME_RAISED | FRAME_THICK | ICON_BEFORE_TEXT;
  enum { NEW, OPEN, DUPLICATE, REMOVE, EXPORT, IMPORT };
  // The label comes from kind.buttonKeys at the slot the enum names, and a picture is made only
  // where one is given; fixed-width buttons are 88 pixels wide.
  auto button = [&](int what, const unsigned char* gif, FXSelector id, FXuint opts) {
    FXButton* b = new FXButton(side, kvText(kind.buttonKeys[what]), gif ? picture(gif) : nullptr, this, id,
                               raised | opts, 0, 0, opts & LAYOUT_FIX_WIDTH ? 88 : 0, 0, 2, 2, 2, 2);
    buttons.push_back(b);
  };
  auto gap = [&](FXuint opts) { new FXFrame(side, LAYOUT_FIX_HEIGHT | opts, 0, 0, 0, 10); };
  button(NEW, tpl ? data_new_template : nullptr, ID_NEW, LAYOUT_FIX_WIDTH);
  gap(0);
  button(OPEN, tpl ? data_browse_templates : nullptr, ID_OPEN, LAYOUT_FILL_X);
  // Baselines send their own ids for Duplicate, Remove and Close, and add Export and Import.
  if (baseline) {
    button(DUPLICATE, nullptr, ID_BASELINE_DUPLICATE, LAYOUT_FILL_X);
    gap(0);
    button(EXPORT, nullptr, ID_BASELINE_EXPORT, LAYOUT_FILL_X);
    button(IMPORT, nullptr, ID_BASELINE_IMPORT, LAYOUT_FILL_X);
  } else {
    button(DUPLICATE, nullptr, ID_DUPLICATE, LAYOUT_FILL_X);
  }
  // Packed upwards from the lower edge: the first one lowest.
  FXButton* close = new FXButton(side, kvText("str_but_close"), nullptr, this, baseline ? ID_BASELINE_CLOSE : ID_CLOSE,
                                 raised | LAYOUT_FILL_X | LAYOUT_BOTTOM, 0, 0, 0, 0, 2, 2, 2, 2);
  buttons.push_back(close);
  gap(LAYOUT_BOTTOM);
  // Packed after the gap, so it stands above Close with 10 pixels between them.
  button(REMOVE, nullptr, baseline ? ID_BASELINE_REMOVE : ID_REMOVE, LAYOUT_FILL_X | LAYOUT_BOTTOM);
}

void cMDIRecordList::create() {
  cMDISingle::create();
  // Fonts larger than the window was drawn for need more height: the button
  // column never overlaps itself.
  layout();
  // The height the body asks for plus what the window spends around it: a body wanting 300 in a
  // window 340 high whose body got 310 needs 330.
  const FXint need = body->getDefaultHeight() + getHeight() - body->getHeight();
  // The new minimum also keeps onUpdWindow from letting the window be shrunk below it.
  if (need > minHeight) {
    minHeight = need;
    resize(getWidth(), FXMAX(getHeight(), need));
  }
  showColumns(list);
}

void cMDIRecordList::start() {
  // The top row after sorting is then selected and made current, replacing the current row that
  // update chose.
  update();
  if (list->getNumItems() > 0) {
    list->selectItem(0);
    list->setCurrentItem(0);
  }
  list->setFocus();
}

FXButton* cMDIRecordList::getButton(FXSelector id) const {
  for (FXButton* b : buttons)
    if (b->getSelector() == id) return b;
  return nullptr;
}

void cMDIRecordList::update() {
  std::vector<sRecordListRow> rows;
  // No list (no database, no memory): the rows stay as they were.
  if (!kind->rows(rows)) return;
  list->clearItems();
  // The first entry is marked, to put the keyboard cursor on it after the sort.
  for (size_t i = 0; i < rows.size(); i++) list->appendRow(rowCells(rows[i]), i == 0 ? this : nullptr);
  list->sortItems();
  list->killSelection();
  // Sorting moved the marked entry; this finds where it went and puts the keyboard cursor there.
  for (FXint i = 0; i < list->getNumItems(); i++) {
    if (list->getItemData(i)) {
      list->setItemData(i, nullptr);
      list->setCurrentItem(i);
    }
  }
}

// Exact comparison with the first cell; -1 when no row holds the id.
FXint cMDIRecordList::rowOf(const FXString& id) const {
  for (FXint i = 0; i < list->getNumItems(); i++)
    if (list->getCell(i, 0) == id) return i;
  return -1;
}

// Out of range, -1 included, leaves the selection as it is; otherwise the row becomes the only
// selected one, and the current item is not moved.
void cMDIRecordList::selectRow(FXint row) {
  if (row < 0 || row >= list->getNumItems()) return;
  list->killSelection();
  list->selectItem(row);
}

std::vector<FXString> cMDIRecordList::selectedIds() const {
  std::vector<FXString> ids;
  for (FXint i = 0; i < list->getNumItems(); i++)
    if (list->isItemSelected(i)) ids.push_back(list->getCell(i, 0));
  return ids;
}

FXint cMDIRecordList::actedRow(bool orCurrent) const {
  FXint first = -1, selected = 0;
  for (FXint i = 0; i < list->getNumItems(); i++) {
    if (!list->isItemSelected(i)) continue;
    if (first < 0) first = i;
    selected++;
  }
  // Baselines need exactly one selected row and warn otherwise, when none is selected as well.
  if (kind->departure == sRecordListKind::BASELINE) {
    if (selected == 1) return first;
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_basonlyone"));
    return -1;
  }
  // With nothing selected, orCurrent falls back to the keyboard cursor's row, which is -1 on an
  // empty list and then comes back as -1.
  if (first < 0 && orCurrent) first = list->getCurrentItem();
  return first < list->getNumItems() ? first : -1;
}

void cMDIRecordList::closeEditor(const FXString& id) {
  // Closed at once: not asked, and its unsaved edits go with the record.
  if (cMDIRecordEditor* editor = findEditor(mdiClient, kind->editor, id)) editor->close(false);
}

// ---------------------------------------------------------------- commands

long cMDIRecordList::onCmdNew(FXObject*, FXSelector, void*) {
  kind->newRecord(mdiClient, mdiMenu);
  return 1;
}

long cMDIRecordList::onCmdOpen(FXObject*, FXSelector, void*) {
  const FXint row = actedRow(true);
  if (row < 0) return 1;
  const FXString id = list->getCell(row, 0);
  // Kinds with an openSolidKey refuse to open their built-in records.
  if (kind->openSolidKey && kind->solid && kind->solid(id)) {
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText(kind->openSolidKey));
    return 1;
  }
  // An editor already open for the id is brought to the front rather than opened a second time.
  if (cMDIRecordEditor* editor = findEditor(mdiClient, kind->editor, id)) {
    mdiClient->setActiveChild(editor, true);
    return 1;
  }
  kind->editRecord(mdiClient, mdiMenu, id);
  return 1;
}

FXString cMDIRecordList::duplicateSource(const FXString& id) const {
  if (kind->departure != sRecordListKind::TEMPLATE) return id;
  std::vector<sRecordListRow> rows;
  // The rows are read afresh from the manager, not from the list; when they cannot be read, the
  // empty source skips the duplicate.
  if (!kind->rows(rows)) return FXString::null;
  // Template ids differ by case ("abc" and "ABC" are two templates): the
  // row's own template, and only without one a match regardless of case.
  for (const sRecordListRow& r : rows)
    if (r.id == id) return r.id;
  for (const sRecordListRow& r : rows)
    if (comparecase(r.id, id) == 0) return r.id;
  return FXString::null;
}

long cMDIRecordList::onCmdDuplicate(FXObject*, FXSelector, void*) {
  const FXint row = actedRow(false);
  if (row < 0) return 1;
  const FXString source = duplicateSource(list->getCell(row, 0));
  if (source.empty()) return 1;
  // The list is reloaded either way; an empty copy id leaves nothing selected.
  const FXString copy = kind->duplicate(source);
  update();
  if (!copy.empty()) selectRow(rowOf(copy));
  return 1;
}

long cMDIRecordList::onCmdRemove(FXObject*, FXSelector, void*) {
  FXint row = actedRow(false);
  if (row < 0) return 1;
  const FXString id = list->getCell(row, 0);
  const FXString warning = kvText("str_warning");
  // Built-in records, and then records needed elsewhere, are refused with a warning before any
  // question.
  if (kind->solid && kind->solid(id)) {
    kvMessage::warning(nullptr, MBOX_OK, warning, kvText(kind->removeSolidKey));
    return 1;
  }
  if (kind->needed && kind->needed(id)) {
    kvMessage::warning(nullptr, MBOX_OK, warning, kvText("str_erasedataneeded"));
    return 1;
  }
  // No is the default answer.
  if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText(kind->questionKey), MBOX_CLICKED_NO) !=
      MBOX_CLICKED_YES)
    return 1;
  if (kind->departure == sRecordListKind::TEMPLATE) {
    std::vector<sRecordListRow> rows;
    // For templates the manager's list must be readable, or nothing is removed.
    if (!kind->rows(rows)) return 1;
  }
  // The editor goes before the row, so no window is left showing a removed record.
  closeEditor(id);
  kind->remove(id);
  update();
  // row is the removed row's position before update; rowAfterRemoval brings it into the reloaded
  // list's range.
  selectRow(rowAfterRemoval(row, list->getNumItems()));
  return 1;
}

long cMDIRecordList::onCmdClose(FXObject*, FXSelector, void*) {
  // unloadGlobal runs now; the window itself closes only once this handler has returned.
  unloadGlobal();
  closeLater();
  return 1;
}

long cMDIRecordList::onCmdExport(FXObject*, FXSelector, void*) {
  // Export takes every selected row, unlike the commands that go through actedRow.
  const std::vector<FXString> ids = selectedIds();
  if (ids.empty()) return 1;
  // Without an export function in kvWiring, kvNotBuilt reports it instead.
  if (kvWiring.exportBaselines)
    kvWiring.exportBaselines(ids);
  else
    kvNotBuilt("baseline export");
  return 1;
}

long cMDIRecordList::onCmdImport(FXObject*, FXSelector, void*) {
  if (!kvWiring.importBaselines) {
    kvNotBuilt("baseline import");
    return 1;
  }
  kvWiring.importBaselines();
  // Imported baselines show only once the list is reloaded.
  update();
  return 1;
}
