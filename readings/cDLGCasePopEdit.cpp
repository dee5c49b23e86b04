/*
 * Edits one stored case, keyed by case id and assay id, together with its population, on two tabs.
 * The constructor only builds the widgets. execute reads the case row and the population it names,
 * keeps the stored population id and both dates, and fills every field. Enter in an id, date or
 * age field runs runChecks, which puts back duplicate ids and refuses dates it cannot read. OK
 * runs the checks again, trims the ids and stores both rows in one transaction. It then tells
 * every readings window and the case-browser hooks of the change and closes the dialog. The
 * predecessor list is edited by selectPop, onCmdAddPred and onCmdDelPred, and stored as one
 * tab-joined text.
 */
#include "cDLGCasePopEdit.h"

#include <vector>

#include "CaseChange.h"
#include "cBreedManager.h"
#include "cCaseManager.h"
#include "cComboBox.h"
#include "cDataLink.h"
#include "cDateChooser.h"
#include "cGrowerManager.h"
#include "cLanguage.h"
#include "cListBox.h"
#include "cMDIReadings.h"
#include "cOwnerManager.h"
#include "cPopulationManager.h"
#include "cSpeciesManager.h"
#include "cText.h"
#include "cTextField.h"
#include "cVaccineManager.h"
#include "cVeterinarianManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvCalendar.h"
#include "kvHooks.h"
#include "kvLiteral.h"
#include "kvMessage.h"
#include "kvResources.h"
#include "kvSchema.h"
#include "kvSql.h"

// Enter in the case, population, bleed-date, birth-date and age fields sends ID_UPDATE. The two
// calendar buttons, the two predecessor buttons and OK each have their own id.
FXDEFMAP(cDLGCasePopEdit) cDLGCasePopEditMap[] = {
    FXMAPFUNC(SEL_COMMAND, cDLGCasePopEdit::ID_UPDATE, cDLGCasePopEdit::onCmdUpdate),
    FXMAPFUNC(SEL_COMMAND, cDLGCasePopEdit::ID_DATE0, cDLGCasePopEdit::onCmdDateChooser0),
    FXMAPFUNC(SEL_COMMAND, cDLGCasePopEdit::ID_DATE1, cDLGCasePopEdit::onCmdDateChooser1),
    FXMAPFUNC(SEL_COMMAND, cDLGCasePopEdit::ID_ADDPRED, cDLGCasePopEdit::onCmdAddPred),
    FXMAPFUNC(SEL_COMMAND, cDLGCasePopEdit::ID_DELPRED, cDLGCasePopEdit::onCmdDelPred),
    FXMAPFUNC(SEL_COMMAND, cDLGCasePopEdit::ID_APPLY, cDLGCasePopEdit::onCmdApply),
};
FXIMPLEMENT(cDLGCasePopEdit, FXDialogBox, cDLGCasePopEditMap, ARRAYNUMBER(cDLGCasePopEditMap))


static FXWindow* boxOwner() { return oWinMain; }

// The parts of a text between TABs, in order.
static std::vector<FXString> tabParts(const FXString& s) {
  std::vector<FXString> parts;
  if (s.empty()) return parts;
  // The count of tabs plus one gives the number of parts. For example, "a\tb" has one tab, so n is
  // 2 and the parts are "a" and "b". A trailing tab adds an empty last part. An empty text returns
  // no parts at all, not one empty part.
  const FXint n = s.contains('\t') + 1;
  for (FXint i = 0; i < n; i++) parts.push_back(s.section('\t', i));
  return parts;
}

static FXLabel* label(FXComposite* p, const char* key) {
  return new FXLabel(p, kvText(key), nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
}

// With a target, TEXTFIELD_ENTER_ONLY makes the field notify only when Enter is pressed, not on
// every keystroke. Fields without a target never trigger the checks.
static FXTextField* field(FXComposite* p, int columns, FXObject* tgt = nullptr, FXSelector sel = 0) {
  return new cTextField(p, columns, tgt, sel,
                         (tgt ? TEXTFIELD_ENTER_ONLY : 0) | TEXTFIELD_NORMAL | LAYOUT_CENTER_Y);
}

// A width above zero fixes the box at that many pixels. Zero lets the box fill its grid column.
static cListBox* listBox(FXComposite* p, int width) {
  return new cListBox(p, nullptr, 0,
                      FRAME_SUNKEN | FRAME_THICK | LAYOUT_CENTER_Y | (width > 0 ? LAYOUT_FIX_WIDTH : LAYOUT_FILL_X), 0,
                      0, width, 0);
}

// The text area sits in a sunken frame of its own so that the frame draws the border, and it shows
// four rows.
static FXText* comments(FXComposite* p) {
  FXHorizontalFrame* frame =
      new FXHorizontalFrame(p, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FXText* t = new cText(frame, nullptr, 0, TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  t->setVisibleRows(4);
  return t;
}

cDLGCasePopEdit::cDLGCasePopEdit(FXWindow* owner, FXString c, FXString a)
    : FXDialogBox(owner, FXString::null, DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      caseId(c),
      assayId(a) {
  // Both ids are passed through kvOneLine before they go into the title.
  setTitle(kvText("str_dlg_casepop_title") + FXStringFormat(" %s - %s", kvOneLine(c).text(), kvOneLine(a).text()));
  // One icon is shared by both calendar buttons and is deleted in the destructor.
  calendarIcon = new FXGIFIcon(getApp(), data_calendar);

  // The buttons first: the tab book below fills what they leave.
  FXHorizontalFrame* buttons = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     4, 0);
  // OK goes to ID_APPLY rather than straight to ID_ACCEPT, so the checks and the store run before
  // the dialog can close.
  new FXButton(buttons, kvText("str_but_ok"), nullptr, this, ID_APPLY,
               BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_RIGHT);
  // Cancel closes at once and nothing is stored.
  new FXButton(buttons, kvText("str_but_cancel"), nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);

  tabBook = new FXTabBook(this, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);

  // The case.
  new FXTabItem(tabBook, kvText("str_dlg_casepop_casetitle"));
  FXVerticalFrame* casePage = new FXVerticalFrame(tabBook, FRAME_THICK | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                  0, 0, 0, 0, 8, 8, 8, 8, 4, 4);
  // Two columns: each label is followed by its widget on the same row.
  FXMatrix* caseGrid = new FXMatrix(casePage, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
  label(caseGrid, "str_dlg_case_id");
  caseField = field(caseGrid, 50, this, ID_UPDATE);
  label(caseGrid, "str_dlg_case_vet");
  vetList = listBox(caseGrid, 0);
  label(caseGrid, "str_dlg_case_bldate");
  // The calendar button, the bleed date and the age share one grid cell.
  FXHorizontalFrame* bleedRow = new FXHorizontalFrame(caseGrid, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FXButton(bleedRow, FXString::null, calendarIcon, this, ID_DATE0, BUTTON_NORMAL | LAYOUT_CENTER_Y);
  bleedField = field(bleedRow, 47, this, ID_UPDATE);
  label(bleedRow, "str_dlg_case_age");
  ageField = field(bleedRow, 7, this, ID_UPDATE);
  label(caseGrid, "str_dlg_case_sptype");
  spTypeCombo = new cComboBox(caseGrid, 48, nullptr, 0, COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  label(caseGrid, "str_dlg_case_reason");
  reasonCombo = new cComboBox(caseGrid, 48, nullptr, 0, COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  label(casePage, "str_dlg_case_comments");
  caseComments = comments(casePage);

  // The population.
  new FXTabItem(tabBook, kvText("str_dlg_casepop_poptitle"));
  FXVerticalFrame* popPage = new FXVerticalFrame(tabBook, FRAME_THICK | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                 0, 0, 0, 0, 8, 8, 8, 8, 4, 4);
  FXMatrix* popGrid = new FXMatrix(popPage, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
  label(popGrid, "str_dlg_pop_id");
  popField = field(popGrid, 50, this, ID_UPDATE);
  label(popGrid, "str_dlg_pop_brdate");
  FXHorizontalFrame* birthRow = new FXHorizontalFrame(popGrid, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FXButton(birthRow, FXString::null, calendarIcon, this, ID_DATE1, BUTTON_NORMAL | LAYOUT_CENTER_Y);
  birthField = field(birthRow, 47, this, ID_UPDATE);
  label(popGrid, "str_dlg_pop_vaccine");
  vaccineList = listBox(popGrid, 0);

  // Four columns put two label and list pairs on each row: owner with grower, and first breed with
  // second breed.
  FXMatrix* people = new FXMatrix(popPage, 4, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
  label(people, "str_dlg_pop_owner");
  ownerList = listBox(people, 175);
  label(people, "str_dlg_pop_grower");
  growerList = listBox(people, 175);
  label(people, "str_dlg_pop_breed1");
  breed1List = listBox(people, 180);
  label(people, "str_dlg_pop_breed2");
  breed2List = listBox(people, 180);

  FXHorizontalFrame* lower = new FXHorizontalFrame(popPage, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0);
  FXMatrix* place = new FXMatrix(lower, 2, MATRIX_BY_COLUMNS, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
  label(place, "str_dlg_pop_unit");
  // The three place fields have no target, so Enter in them runs no check.
  unitField = field(place, 24);
  label(place, "str_dlg_pop_location");
  locationField = field(place, 24);
  label(place, "str_dlg_pop_sublocation");
  sublocationField = field(place, 24);
  FXGroupBox* preds = new FXGroupBox(lower, kvText("str_dlg_pop_predecessors"),
                                     GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  FXHorizontalFrame* predRow = new FXHorizontalFrame(preds, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  FXHorizontalFrame* predFrame =
      new FXHorizontalFrame(predRow, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // Extended selection lets Remove delete several predecessors at once. The height is fixed at 80
  // pixels.
  predList = new FXIconList(predFrame, nullptr, 0,
                            ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y |
                                LAYOUT_FIX_HEIGHT,
                            0, 0, 0, 80);
  predList->appendHeader(kvText("str_dlg_pop_preds"), nullptr, 170);
  FXVerticalFrame* predButtons = new FXVerticalFrame(predRow, PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  new FXButton(predButtons, kvText("str_but_remove"), nullptr, this, ID_DELPRED, BUTTON_NORMAL | LAYOUT_FILL_X);
  new FXButton(predButtons, kvText("str_but_add"), nullptr, this, ID_ADDPRED, BUTTON_NORMAL | LAYOUT_FILL_X);
  label(popPage, "str_dlg_pop_comments");
  popComments = comments(popPage);

}

cDLGCasePopEdit::~cDLGCasePopEdit() { delete calendarIcon; }

// The ids of a record list: "---" first, then the stored ones, in the manager's order.
void cDLGCasePopEdit::fillList(cListBox* list, const FXString& stored, const kvList<sRecordObject>& records) {
  // Row 0 is always "---", the entry for no record. It stays current when the stored id is not
  // among the records or the list is empty.
  list->clearItems();
  list->appendItem("---");
  FXint current = 0;
  if (records) {
    for (const sRecordObject& r : *records) {
      list->appendValue(r.id);
      // Only the first match is taken. For example, with records A, B, C and stored id B, the
      // count after appending B is 3, so row 2 becomes current.
      if (current == 0 && r.id == stored) current = list->getNumItems() - 1;
    }
  }
  list->setCurrentItem(current);
  // The drop-down shows at most ten rows and fewer when the list is shorter.
  list->setNumVisible(FXMIN(list->getNumItems(), 10));
}

static void fillCombo(cComboBox* combo, const char* key, const FXString& value) {
  combo->clearItems();
  combo->appendItem("---");
  // The choices come from a tab-separated resource text, after the "---" entry.
  for (const FXString& item : tabParts(kvText(key))) combo->appendItem(item);
  combo->setNumVisible(FXMIN(combo->getNumItems(), 10));
  // The stored value is written into the combo's field directly instead of being selected as an
  // item.
  kvShowText(combo->getField(), value);
}

FXuint cDLGCasePopEdit::execute(FXuint placement) {
  // The windows are created before they are filled. The fields are only filled once both rows have
  // been read.
  create();
  kvResult c = cCaseManager::getCase(caseId, assayId);
  // A missing case or an empty result returns 0 before anything is shown.
  if (!c || c->getRowCount() < 1) return 0;
  kvResult p = cPopulationManager::getPopulation(c->getCellString(0, KV_CASE_POPULATION));
  // The population must be exactly one row. None or several also return 0.
  if (!p || p->getRowCount() != 1) return 0;
  // These three stored values are what the checks fall back to and compare against. storedPop is
  // also the old id that store passes when it renames the population.
  storedPop = p->getCellString(0, KV_POP_ID);
  storedBleed = c->getCellString(0, KV_CASE_BLEEDDATE);
  storedBirth = p->getCellString(0, KV_POP_BIRTHDATE);

  fillCombo(reasonCombo, "str_reason_defs", c->getCellString(0, KV_CASE_REASON));
  fillCombo(spTypeCombo, "str_sptype_defs", c->getCellString(0, KV_CASE_SPTYPE));
  kvShowText(caseField, c->getCellString(0, KV_CASE_ID));
  kvShowText(bleedField, storedBleed);
  caseComments->setText(c->getCellString(0, KV_CASE_COMMENTS));
  kvShowText(ageField, c->getCellString(0, KV_CASE_AGE));

  kvShowText(popField, storedPop);
  kvShowText(birthField, storedBirth);
  kvShowText(unitField, p->getCellString(0, KV_POP_UNIT));
  kvShowText(locationField, p->getCellString(0, KV_POP_LOCATION));
  kvShowText(sublocationField, p->getCellString(0, KV_POP_SUBLOCATION));
  popComments->setText(p->getCellString(0, KV_POP_COMMENTS));

  fillList(vetList, c->getCellString(0, KV_CASE_VETERINARIAN), cVeterinarianManager::listVeterinarians());
  fillList(ownerList, p->getCellString(0, KV_POP_OWNER), cOwnerManager::listOwners());
  fillList(growerList, p->getCellString(0, KV_POP_GROWER), cGrowerManager::listGrowers());
  // One list for both breeds.
  const kvList<sRecordObject> breeds = cBreedManager::listBreeds();
  fillList(breed1List, p->getCellString(0, KV_POP_BREED1), breeds);
  fillList(breed2List, p->getCellString(0, KV_POP_BREED2), breeds);
  fillList(vaccineList, p->getCellString(0, KV_POP_VACCINE), cVaccineManager::listVaccines());

  predList->clearItems();
  // The stored predecessors are one tab-separated text, which is split back into one list row per
  // id.
  for (const FXString& id : tabParts(p->getCellString(0, KV_POP_PREDECESSORS))) predList->appendItem(id);

  return FXDialogBox::execute(placement);
}

// These four getters read the fields. After OK, the ids in them are the trimmed values that were
// stored.
FXString cDLGCasePopEdit::getCase() const { return caseField->getText(); }
FXString cDLGCasePopEdit::getPopulation() const { return popField->getText(); }
FXString cDLGCasePopEdit::getAge() const { return ageField->getText(); }
FXString cDLGCasePopEdit::getBlDate() const { return bleedField->getText(); }

// ---------------------------------------------------------------- checks

// A typed date: an empty field goes back to the stored date, a date is
// written as dates are stored, and the stored text itself stays (dates
// stored before are read as before). Anything else is refused with a box
// naming the field, which keeps what was typed; false then.
static bool checkDate(FXTextField* field, const FXString& stored, const char* labelKey) {
  const FXString typed = field->getText();
  FXString date;
  if (typed.empty()) {
    kvShowText(field, stored);
  } else if (kvTypedDate(typed, date)) {
    field->setText(date);
  } else if (typed != stored) {
    kvMessage::warning(boxOwner(), MBOX_OK, kvText("str_warning"), kvDateRefusal(kvText(labelKey), typed));
    return false;
  }
  return true;
}

bool cDLGCasePopEdit::runChecks() {
  // Every check runs even after one has failed, so all faulty fields are reported in one pass.
  bool clean = true;
  // The trimmed typed id is compared with the case's own id, so an unchanged id never counts as a
  // duplicate of itself.
  if (kvClean(caseField->getText()) != kvClean(caseId) && cCaseManager::caseExists(caseField->getText(), assayId)) {
    kvMessage::warning(boxOwner(), MBOX_OK, kvText("str_warning"), kvText("str_cseman_dupl"));
    kvShowText(caseField, caseId);
    clean = false;
  }
  // The same rule applies to the population, compared against the stored population id.
  if (kvClean(popField->getText()) != storedPop && cPopulationManager::populationExists(popField->getText())) {
    kvMessage::warning(boxOwner(), MBOX_OK, kvText("str_warning"), kvText("str_dlg_pop_dupl"));
    kvShowText(popField, storedPop);
    clean = false;
  }
  // The age is rewritten by cSpeciesManager::ageText on every run, and this step never fails the
  // checks.
  ageField->setText(cSpeciesManager::ageText(ageField->getText()));
  if (!checkDate(bleedField, storedBleed, "str_dlg_case_bldate")) clean = false;
  if (!checkDate(birthField, storedBirth, "str_dlg_pop_brdate")) clean = false;
  return clean;
}

// The result is ignored because any warnings have already been shown. The dialog stays open.
long cDLGCasePopEdit::onCmdUpdate(FXObject*, FXSelector, void*) {
  runChecks();
  return 1;
}

long cDLGCasePopEdit::onCmdDateChooser0(FXObject*, FXSelector, void*) {
  // An empty result means no date was chosen, so the field keeps its text. A chosen date is only
  // checked on the next Enter or OK.
  const FXString date = cDateChooser::selectDate(this);
  if (!date.empty()) bleedField->setText(date);
  return 1;
}

long cDLGCasePopEdit::onCmdDateChooser1(FXObject*, FXSelector, void*) {
  const FXString date = cDateChooser::selectDate(this);
  if (!date.empty()) birthField->setText(date);
  return 1;
}

// ---------------------------------------------------------------- predecessors

FXString cDLGCasePopEdit::selectPop() {
  // Every population id except the one typed in the population field is asked for. Without a data
  // link there are no rows, and the warning below is shown.
  kvResult rows = oDataLink ? oDataLink->queryBound("SELECT id FROM t_gnpopulations WHERE id!=?;",
                                                    {kvClean(popField->getText())})
                            : nullptr;
  std::vector<FXString> offered;
  for (int r = 0; rows && r < rows->getRowCount(); r++) {
    const FXString id = rows->getCellString(r, 0);
    // The stored id is skipped as well, so neither the old nor the new id of this population is
    // ever offered.
    if (id != storedPop) offered.push_back(id);
  }
  if (offered.empty()) {
    kvMessage::warning(boxOwner(), MBOX_OK, kvText("str_warning"), kvText("str_dlg_pop_nopop"));
    return FXString::null;
  }
  const FXint chosen =
      kvMessage::choice(boxOwner(), kvText("str_question"), kvText("str_dlg_pop_choosepop"), nullptr, offered);
  // Any answer outside the offered range, such as a cancelled choice, returns an empty id.
  if (chosen < 0 || chosen >= static_cast<FXint>(offered.size())) return FXString::null;
  return offered[chosen];
}

long cDLGCasePopEdit::onCmdAddPred(FXObject*, FXSelector, void*) {
  // At MAX_PREDECESSORS entries the click does nothing and shows no message.
  if (predList->getNumItems() >= MAX_PREDECESSORS) return 1;
  // After a duplicate warning the user is asked again. The loop ends when a new id is added or no
  // population is chosen.
  for (;;) {
    const FXString id = selectPop();
    if (id.empty()) return 1;
    bool listed = false;
    for (FXint i = 0; i < predList->getNumItems() && !listed; i++) listed = predList->getItemText(i) == id;
    if (!listed) {
      predList->appendItem(id);
      return 1;
    }
    kvMessage::warning(boxOwner(), MBOX_OK, kvText("str_warning"), kvText("str_dlg_pop_dupl"));
  }
}

long cDLGCasePopEdit::onCmdDelPred(FXObject*, FXSelector, void*) {
  // Removing from the end means the rows not yet visited keep their indices. For example, with
  // rows 1 and 2 selected, row 2 goes first and then row 1.
  for (FXint i = predList->getNumItems() - 1; i >= 0; i--)
    if (predList->isItemSelected(i)) predList->removeItem(i);
  return 1;
}

// ---------------------------------------------------------------- OK

static FXString currentText(cListBox* list) {
  const FXint i = list->getCurrentItem();
  // No current row gives "---", the same text as the no-record entry.
  return i < 0 ? FXString("---") : list->getValue(i);
}

bool cDLGCasePopEdit::store() {
  FXString preds;
  // The predecessors are joined with tabs, the reverse of the split in execute. For example, rows
  // A and B give "A\tB".
  for (FXint i = 0; i < predList->getNumItems(); i++) preds += (i ? "\t" : "") + predList->getItemText(i);
  // Both rows or neither: a case must never point at a population that was
  // not renamed, nor a window be told of a change that is not stored.
  if (!oDataLink || !oDataLink->begin()) return false;
  // The population is stored first, renamed from storedPop to the typed id. The case is then
  // stored pointing at that new id. Because of &&, setCase is not run when setPopulation fails.
  const bool stored =
      cPopulationManager::setPopulation(storedPop, preds, popField->getText(), birthField->getText(),
                                        currentText(breed1List), currentText(breed2List), currentText(ownerList),
                                        currentText(growerList), currentText(vaccineList), unitField->getText(),
                                        locationField->getText(), sublocationField->getText(),
                                        popComments->getText()) &&
      cCaseManager::setCase(caseId, assayId, caseField->getText(), reasonCombo->getText(), currentText(vetList),
                            spTypeCombo->getText(), bleedField->getText(), popField->getText(), ageField->getText(),
                            caseComments->getText());
  // On failure the transaction is rolled back, so neither row changes.
  if (!stored) {
    oDataLink->rollback();
    return false;
  }
  // A failed commit also returns false, which leaves the dialog open.
  return oDataLink->commit();
}

long cDLGCasePopEdit::onCmdApply(FXObject*, FXSelector, void*) {
  // An id typed without Enter is checked all the same.
  if (!runChecks()) return 1;
  // An id that is nothing once trimmed goes back, as an id field does.
  if (kvClean(caseField->getText()).empty()) {
    // The dialog stays open with the old id shown again.
    kvShowText(caseField, caseId);
    return 1;
  }
  if (kvClean(popField->getText()).empty()) {
    kvShowText(popField, storedPop);
    return 1;
  }
  // The ids as they are stored.
  kvShowText(caseField, kvClean(caseField->getText()));
  kvShowText(popField, kvClean(popField->getText()));
  // When storing fails, the dialog stays open and no window is told of a change.
  if (!store()) return 1;

  // The slots carry, in order: old and new case id, old and new population id, age, assay, bleed
  // date and the two breeds.
  CaseChange change;
  change.setText(0, caseId);
  change.setText(1, caseField->getText());
  change.setText(2, storedPop);
  change.setText(3, popField->getText());
  change.setText(4, ageField->getText());
  change.setText(5, assayId);
  change.setText(6, bleedField->getText());
  change.setText(7, currentText(breed1List));
  change.setText(8, currentText(breed2List));
  // The case row is read again under its new id, so the windows receive the stored values.
  change.row = cCaseManager::getCase(caseField->getText(), assayId);
  cMDIReadings::refreshAll(&cMDIReadings::onRefresh, change);
  // Each hook is optional and runs only when it has been set.
  if (kvHooks.refreshCaseBrowser) kvHooks.refreshCaseBrowser();
  if (kvHooks.researchCaseBrowser) kvHooks.researchCaseBrowser();
  // Accepting closes the dialog, and execute then returns 1.
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}
