#include "cMDIRecordEditor.h"

#include "cLanguage.h"
#include "cLineField.h"
#include "cWinMain.h"
#include "core.h"
#include "kvFit.h"
#include "kvMessage.h"
#include "kvSql.h"

FXDEFMAP(cMDIRecordEditor) cMDIRecordEditorMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIRecordEditor::ID_WINDOW, cMDIRecordEditor::onCmdClose),
};
FXIMPLEMENT_ABSTRACT(cMDIRecordEditor, cMDIChild, cMDIRecordEditorMap, ARRAYNUMBER(cMDIRecordEditorMap))

cMDIRecordEditor::cMDIRecordEditor(const sRecordEditorKind& kind, FXMDIClient* client, const FXString& title,
                                   FXIcon* icon, FXPopup* menu, FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDIChild(client, title, icon, menu, options, x, y, w, h), kind(&kind) {
  setSelector(ID_WINDOW);
}

void cMDIRecordEditor::setIdField(FXTextField* field) {
  idField = field;
  kvShowText(idField, getTitle(), true);
}

void cMDIRecordEditor::create() {
  cMDIChild::create();
  show();
  // The focus needs the field's window: it is given once that exists.
  if (idField) idField->setFocus();
  layoutControls();
  fitContents();
  updateData();
}

void cMDIRecordEditor::updateData() { saved = false; }

void cMDIRecordEditor::fitContents() {
  kvFitWindow(this);
  // The window's own frame around the contents is what it has beyond them.
  layout();
  if (FXWindow* content = contentWindow())
    widenTo(getWidth() - content->getWidth() + content->getDefaultWidth());
}

void cMDIRecordEditor::warn(const char* key) {
  kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText(key));
}

bool cMDIRecordEditor::loadRecord(const FXString& id) {
  if (!kind->exists(id)) {
    warn(kind->openErrorKey);
    return false;
  }
  if (kind->loadNeedsRegistry && !(oWinMain && oWinMain->isWindow(id))) return false;
  kvResult row = kind->get(id);
  // The "none" id exists for the managers but has no row to show.
  if (!row || row->getRowCount() < 1) {
    warn(kind->openErrorKey);
    return false;
  }
  storedId = row->getCellString(0, 0);
  kvShowText(idField, storedId);
  decodeRow(*row);
  row.reset();
  fitContents();
  retitle(storedId);
  updateData();
  saved = true;
  return true;
}

cMDIRecordEditor::IdCheck cMDIRecordEditor::checkTypedId(const FXString& typed, const FXString& storedId,
                                                         const std::function<bool(const FXString&)>& exists) {
  if (typed.empty() || typed == storedId) return ID_RESTORE;
  return exists(typed) ? ID_DUPLICATE : ID_ACCEPT;
}

FXString cMDIRecordEditor::idToSave(const FXString& typed, const FXString& title) {
  return kvClean(typed).empty() ? title : typed;
}

void cMDIRecordEditor::checkIdField() {
  updateData();
  IdCheck check = checkTypedId(idField->getText(), storedId, kind->exists);
  if (check == ID_ACCEPT) return;
  if (check == ID_DUPLICATE) warn("str_invalid_duplid");
  kvShowText(idField, getTitle());
}

bool cMDIRecordEditor::saveData() {
  commitTables();
  if (!checkBeforeSave()) return false;
  if (saved) return true;
  if (!storedId.empty() && kind->solid && kind->solid(storedId)) {
    warn(kind->solidKey);
    saved = true;
    return true;
  }
  if (!checkComplete()) return false;

  const FXString old = storedId;
  FXString typed = idToSave(idField->getText(), getTitle());
  // A title can only be empty when the record manager handed one over so.
  if (kvClean(typed).empty()) typed = kind->newId();
  if (typed != idField->getText()) kvShowText(idField, typed);
  if (typed != old && kind->exists(typed)) {
    warn("str_invalid_duplid");
    kvShowText(idField, kind->newId());
    retitle(idField->getText());
    updateData();
    return false;
  }
  // A write that failed leaves everything as it was: the edits stay on
  // screen, unsaved, and the next save tries the same row again.
  if (!storeRecord(old, typed)) return false;
  // The managers store ids trimmed and without apostrophes: the window is
  // known by the id the row now has, so the list window finds it.
  storedId = kvClean(typed);
  kvShowText(idField, storedId);
  retitle(storedId);
  saved = true;
  if (kind->refresh) kind->refresh();
  return true;
}

bool cMDIRecordEditor::canClose() {
  commitTables();
  if (saved) return true;
  setFocus();
  switch (kvMessage::question(nullptr, MBOX_YES_NO_CANCEL, kvText("str_question"), kvText("str_qsave"))) {
    case MBOX_CLICKED_YES:
      return saveData();
    case MBOX_CLICKED_NO:
      return true;
    default:
      return false;
  }
}

long cMDIRecordEditor::onCmdTfId(FXObject*, FXSelector, void*) {
  checkIdField();
  return 1;
}

long cMDIRecordEditor::onCmdUpdateData(FXObject*, FXSelector, void*) {
  updateData();
  return 1;
}

long cMDIRecordEditor::onCmdSave(FXObject* sender, FXSelector sel, void* ptr) {
  saveData();
  if (saved) return onCmdClose(sender, sel, ptr);
  return 1;
}

long cMDIRecordEditor::onCmdClose(FXObject*, FXSelector, void*) {
  if (!canClose()) return 0;
  closeLater();
  return 1;
}

long cMDIRecordEditor::onCmdPrint(FXObject*, FXSelector, void*) { return 1; }
