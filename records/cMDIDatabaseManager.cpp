/*
 * Shows the stored databases of one species at a time and opens, creates, edits, duplicates or
 * removes them. A column of toggle buttons, one per species, acts as a radio group; onCmdSpecies
 * refills the two-column list from that species' listing and writes the chosen index to the
 * registry, so the next window starts on it. Each row carries its file path as item data. Every
 * command first re-lists the pressed species and resolves the selected row to a path through that
 * fresh listing. Opening or creating closes the window, and unload clears oMDIDatabaseManager
 * before the close, so a following load builds a new window.
 */
#include "cMDIDatabaseManager.h"

#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cLanguage.h"
#include "cSortList.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvMessage.h"
#include "kvResources.h"

cMDIDatabaseManager* oMDIDatabaseManager = nullptr;

FXDEFMAP(cMDIDatabaseManager) cMDIDatabaseManagerMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIDatabaseManager::ID_WINDOW, cMDIDatabaseManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_CLOSE, cMDIDatabaseManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_SPECIES, cMDIDatabaseManager::onCmdSpecies),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_OPEN, cMDIDatabaseManager::onCmdOpen),
    FXMAPFUNC(SEL_DOUBLECLICKED, cMDIDatabaseManager::ID_LIST, cMDIDatabaseManager::onCmdOpen),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_NEW, cMDIDatabaseManager::onCmdNew),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_EDIT, cMDIDatabaseManager::onCmdEdit),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_DUPLICATE, cMDIDatabaseManager::onCmdDuplicate),
    FXMAPFUNC(SEL_COMMAND, cMDIDatabaseManager::ID_REMOVE, cMDIDatabaseManager::onCmdRemove),
};
FXIMPLEMENT(cMDIDatabaseManager, cMDISingle, cMDIDatabaseManagerMap, ARRAYNUMBER(cMDIDatabaseManagerMap))


// ---------------------------------------------------------------- decisions

std::vector<FXString> cMDIDatabaseManager::rowCells(const sDatabaseObject& entry) { return {entry.name, entry.owner}; }

// A stored index outside the species list falls back to the first species: with 3 species, 2 stays
// 2, while 5 or -1 give 0.
FXint cMDIDatabaseManager::shownSpecies(FXint stored, FXint count) { return stored >= 0 && stored < count ? stored : 0; }

// Compares whole paths and returns the first match, or nullptr when the listing no longer holds
// that file.
const sDatabaseObject* cMDIDatabaseManager::entryOf(const std::vector<sDatabaseObject>& listing, const FXString& path) {
  for (const sDatabaseObject& entry : listing)
    if (entry.path == path) return &entry;
  return nullptr;
}

// Keeps the removed row's index while rows remain below it, else takes the new last row: removing
// row 3 of 4 leaves 3 rows and gives 2. With no rows left it gives -1, which selectRow ignores.
FXint cMDIDatabaseManager::rowAfterRemoval(FXint removed, FXint rows) { return removed < rows ? removed : rows - 1; }

// ---------------------------------------------------------------- window

cMDIDatabaseManager::cMDIDatabaseManager(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu,
                                         FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDISingle(client, title, icon, menu, options, x, y, w, h) {
  // Its own close request is 54. No target: an MDI child hands the messages
  // it does not handle to its target, and to itself that would never end.
  setSelector(ID_WINDOW);

  FXHorizontalFrame* frame = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  FXVerticalFrame* speciesColumn = new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(speciesColumn, kvText("str_dbman_species_title"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  FXVerticalFrame* speciesFrame = new FXVerticalFrame(speciesColumn, FRAME_SUNKEN);
  sSpeciesObject* species = cSpeciesManager::getSpeciesList();
  // Without a species list there are no buttons, and every loop over toggles does nothing.
  toggleCount = species ? cSpeciesManager::getSpeciesCount() : 0;
  // Always allocates at least one slot; only the first toggleCount slots are ever filled or read.
  toggles = new FXToggleButton*[toggleCount > 0 ? toggleCount : 1];
  for (FXint i = 0; i < toggleCount; i++) {
    FXIcon* icon = species[i].icon ? picture(species[i].icon) : nullptr;
    toggles[i] = new FXToggleButton(speciesFrame, species[i].name, species[i].name, icon, icon, this, ID_SPECIES,
                                    TOGGLEBUTTON_KEEPSTATE | FRAME_RAISED | JUSTIFY_LEFT | ICON_BEFORE_TEXT |
                                        LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                    0, 0, 100, 42, 12, 2, 2, 2);
  }
  delete[] species;

  FXVerticalFrame* listColumn = new FXVerticalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(listColumn, kvText("str_dbman_dblist_title"), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  FXHorizontalFrame* row =
      new FXHorizontalFrame(listColumn, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FXHorizontalFrame* sunken =
      new FXHorizontalFrame(row, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new cSortList(sunken, this, ID_LIST,
                       ICONLIST_DETAILED | ICONLIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  list->appendHeader(kvText("str_dbman_dbnameh"), nullptr, 173);
  list->appendHeader(kvText("str_dbman_dbownerh"), nullptr, 100);

  FXVerticalFrame* buttons = new FXVerticalFrame(row, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  const FXuint raised = FRAME_RAISED | FRAME_THICK | ICON_BEFORE_TEXT;
  new FXButton(buttons, kvText("str_dbman_open"), picture(data_open_db), this, ID_OPEN, raised | LAYOUT_FIX_WIDTH, 0, 0,
               93, 0, 2, 2, 2, 2);
  new FXFrame(buttons, LAYOUT_FIX_HEIGHT, 0, 0, 0, 10);
  new FXButton(buttons, kvText("str_but_close"), nullptr, this, ID_CLOSE, raised | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2,
               2);
  // Packed upwards from the lower edge: the first one lowest.
  new FXButton(buttons, kvText("str_dbman_remove"), nullptr, this, ID_REMOVE, raised | LAYOUT_FILL_X | LAYOUT_BOTTOM, 0,
               0, 0, 0, 2, 2, 2, 2);
  new FXFrame(buttons, LAYOUT_FIX_HEIGHT | LAYOUT_BOTTOM, 0, 0, 0, 10);
  new FXButton(buttons, kvText("str_dbman_duplicate"), nullptr, this, ID_DUPLICATE,
               raised | LAYOUT_FILL_X | LAYOUT_BOTTOM, 0, 0, 0, 0, 2, 2, 2, 2);
  new FXButton(buttons, kvText("str_dbman_edit"), nullptr, this, ID_EDIT, raised | LAYOUT_FILL_X | LAYOUT_BOTTOM, 0, 0,
               0, 0, 2, 2, 2, 2);
  new FXFrame(buttons, LAYOUT_FIX_HEIGHT | LAYOUT_BOTTOM, 0, 0, 0, 10);
  new FXButton(buttons, kvText("str_dbman_new"), picture(data_new_db), this, ID_NEW,
               raised | LAYOUT_FILL_X | LAYOUT_BOTTOM, 0, 0, 0, 0, 2, 2, 2, 2);

  // The species shown last time; the window itself only ever stores a valid one.
  if (toggleCount > 0) {
    // The index is clamped before use, and onCmdSpecies then presses that button and fills the
    // list.
    const FXint stored = oApplicationManager->reg().readIntEntry("settings", "databaseManagerSpecies", 0);
    FXToggleButton* toggle = toggles[shownSpecies(stored, toggleCount)];
    toggle->setState(true);
    onCmdSpecies(toggle, FXSEL(SEL_COMMAND, ID_SPECIES), nullptr);
  }
  // Row 0 here is the first row after sorting, so it can differ from the current item onCmdSpecies
  // set.
  if (list->getNumItems() > 0) {
    list->selectItem(0);
    list->setCurrentItem(0);
  }
  list->setFocus();
}

cMDIDatabaseManager::~cMDIDatabaseManager() {
  // A window built while this one waited to close is the one loaded now.
  if (oMDIDatabaseManager == this) unload();
  // Only the pointer array is freed; the buttons are child widgets of the window.
  delete[] toggles;
}

void cMDIDatabaseManager::create() {
  cMDISingle::create();
  showColumns(list);
}

void cMDIDatabaseManager::load(FXMDIClient* client, FXPopup* menu) {
  // The lambda builds the window at 10,10, 515 by 350, only when cMDISingle::load calls it.
  cMDISingle::load(oMDIDatabaseManager, [client, menu] {
    FXIcon* icon = new FXGIFIcon(client->getApp(), data_open_db);
    return new cMDIDatabaseManager(client, kvText("str_dbman_title"), icon, menu, MDI_TRACKING, 10, 10, 515, 350);
  });
}

bool cMDIDatabaseManager::isLoaded() { return oMDIDatabaseManager != nullptr; }

void cMDIDatabaseManager::unload() { oMDIDatabaseManager = nullptr; }

void cMDIDatabaseManager::cmdRefresh() { cMDISingle::refresh(oMDIDatabaseManager); }

void cMDIDatabaseManager::cmdNew() {
  // Does nothing when no window is loaded; otherwise runs the New button's handler.
  if (oMDIDatabaseManager) oMDIDatabaseManager->onCmdNew(nullptr, FXSEL(SEL_COMMAND, ID_NEW), nullptr);
}

void cMDIDatabaseManager::update() {
  // Refills the list for the pressed species; with no species pressed it leaves the list as it is.
  if (FXToggleButton* toggle = pressed()) onCmdSpecies(toggle, FXSEL(SEL_COMMAND, ID_SPECIES), nullptr);
}

// ---------------------------------------------------------------- rows

FXToggleButton* cMDIDatabaseManager::pressed() const {
  // onCmdSpecies keeps at most one button pressed, so the first pressed button is the chosen
  // species.
  for (FXint i = 0; i < toggleCount; i++)
    if (toggles[i]->getState()) return toggles[i];
  return nullptr;
}

FXint cMDIDatabaseManager::getSpeciesIndex() const {
  for (FXint i = 0; i < toggleCount; i++)
    if (toggles[i]->getState()) return i;
  return -1;
}

FXString cMDIDatabaseManager::rowPath(FXint row) const {
  // Out-of-range rows and rows without data give an empty path.
  if (row < 0 || row >= list->getNumItems()) return FXString::null;
  const FXString* path = static_cast<const FXString*>(list->getItemData(row));
  return path ? *path : FXString::null;
}

FXint cMDIDatabaseManager::selectedRow() const {
  // The list is single-select, so the first selected row is the only one, or -1 when none is.
  for (FXint i = 0; i < list->getNumItems(); i++)
    if (list->isItemSelected(i)) return i;
  return -1;
}

FXint cMDIDatabaseManager::rowOf(const FXString& path) const {
  for (FXint i = 0; i < list->getNumItems(); i++)
    if (rowPath(i) == path) return i;
  return -1;
}

void cMDIDatabaseManager::selectRow(FXint row) {
  // An out-of-range row, such as -1 from rowOf, returns before killSelection, so the current
  // selection stays.
  if (row < 0 || row >= list->getNumItems()) return;
  list->killSelection();
  list->selectItem(row);
}

// Returns false when no species is pressed or the listing fails, and the caller then does nothing.
// It returns true with an empty path when the row's file is missing from the fresh listing.
bool cMDIDatabaseManager::databaseOf(FXint row, FXString& found) const {
  found = FXString::null;
  FXToggleButton* toggle = pressed();
  if (!toggle) return false;
  const kvList<sDatabaseObject> listing = cDatabaseManager::listDatabases(toggle->getText());
  if (!listing) return false;
  // The row's own file, never another of the same name.
  if (const sDatabaseObject* entry = entryOf(*listing, rowPath(row))) found = entry->path;
  return true;
}

long cMDIDatabaseManager::onCmdSpecies(FXObject* sender, FXSelector, void*) {
  // Reached by the toggles and by the constructor and update, which pass a toggle; any other
  // sender is ignored.
  FXToggleButton* shown = dynamic_cast<FXToggleButton*>(sender);
  if (!shown) return 1;
  // Radio buttons: a click on the pressed one keeps it pressed.
  for (FXint i = 0; i < toggleCount; i++) {
    toggles[i]->killFocus();
    toggles[i]->setState(toggles[i] == shown);
    if (toggles[i] == shown) oApplicationManager->reg().writeIntEntry("settings", "databaseManagerSpecies", i);
  }
  const kvList<sDatabaseObject> listing = cDatabaseManager::listDatabases(shown->getText());
  // When the listing fails, the buttons and the stored index have already changed but the old rows
  // stay.
  if (!listing) return 1;
  list->clearItems();
  paths.clear();
  for (const sDatabaseObject& entry : *listing) {
    paths.push_back(entry.path);
    list->appendRow(rowCells(entry), &paths.back());
  }
  list->sortItems();
  list->killSelection();
  // The keyboard cursor on the listing's first entry, wherever the sort put it.
  if (!paths.empty()) list->setCurrentItem(rowOf(paths.front()));
  return 1;
}

// ---------------------------------------------------------------- commands

void cMDIDatabaseManager::openAndClose(const FXString& path) {
  // The switch asks the other windows to close; this one answers for itself.
  if (!path.empty() && oDataLink) oDataLink->openDesignated(path, false, this);
  // Cleared before closing, so isLoaded turns false at once and a load while this window waits to
  // close builds a new one.
  unload();
  // Told by its list's double-click or Return, or a button.
  closeLater();
}

long cMDIDatabaseManager::onCmdOpen(FXObject*, FXSelector, void*) {
  FXint row = selectedRow();
  // With no selected row, the current item is used instead.
  if (row < 0) row = list->getCurrentItem();
  if (row < 0 || row >= list->getNumItems()) return 1;
  // Marks the row that is being opened before the window goes.
  selectRow(row);
  FXString path;
  if (!databaseOf(row, path)) return 1;
  // Whatever the open did, and also when the file has gone: the window goes.
  openAndClose(path);
  return 1;
}

long cMDIDatabaseManager::onCmdNew(FXObject*, FXSelector, void*) {
  // With no species pressed, the index -1 becomes 0. An empty path from newDatabase means nothing
  // was made, and the window stays open.
  const FXString path = cDatabaseManager::newDatabase(FXMAX(getSpeciesIndex(), 0));
  if (path.empty()) return 1;
  update();
  FXToggleButton* toggle = pressed();
  const kvList<sDatabaseObject> listing =
      toggle ? cDatabaseManager::listDatabases(toggle->getText()) : kvList<sDatabaseObject>();
  if (!listing) return 1;
  // A database of another species has no row here.
  if (entryOf(*listing, path)) selectRow(rowOf(path));
  openAndClose(path);
  return 1;
}

long cMDIDatabaseManager::onCmdEdit(FXObject*, FXSelector, void*) {
  const FXint row = selectedRow();
  if (row < 0) return 1;
  FXString path;
  if (!databaseOf(row, path)) return 1;
  // editDatabase returns the database's path after the edit, and that path is selected once the
  // list is refilled; an empty result leaves the old selection.
  const FXString moved = path.empty() ? FXString::null : cDatabaseManager::editDatabase(path);
  update();
  if (!moved.empty()) selectRow(rowOf(moved));
  return 1;
}

long cMDIDatabaseManager::onCmdDuplicate(FXObject*, FXSelector, void*) {
  const FXint row = selectedRow();
  if (row < 0) return 1;
  FXString path;
  if (!databaseOf(row, path)) return 1;
  // The copy's path is selected after the refill, so the new row is the one marked.
  const FXString copy = path.empty() ? FXString::null : cDatabaseManager::duplicateDatabase(path);
  update();
  if (!copy.empty()) selectRow(rowOf(copy));
  return 1;
}

long cMDIDatabaseManager::onCmdRemove(FXObject*, FXSelector, void*) {
  const FXint row = selectedRow();
  if (row < 0) return 1;
  // The question defaults to No, and anything but Yes leaves the database untouched.
  if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_erasedb"), MBOX_CLICKED_NO) !=
      MBOX_CLICKED_YES)
    return 1;
  FXString path;
  if (!databaseOf(row, path)) return 1;
  if (!path.empty()) {
    // Deleting the link's file would lose everything saved into it afterwards.
    if (cDatabaseManager::isLinkFile(path)) {
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_closedb"));
      return 1;
    }
    // The window is passed along to the removal; the list is then refilled from the species
    // listing.
    cDatabaseManager::removeDatabase(path, this);
    update();
  }
  // Also runs when the row's file had already gone; then the count is unchanged and the same row
  // is selected again.
  selectRow(rowAfterRemoval(row, list->getNumItems()));
  return 1;
}

// Handles both the window's own close request and the Close button, the same way openAndClose
// ends.
long cMDIDatabaseManager::onCmdClose(FXObject*, FXSelector, void*) {
  unload();
  closeLater();
  return 1;
}
