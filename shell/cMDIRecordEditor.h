#pragma once
// What every record editor shares: the saved flag and the stored id, the id
// field and its check, loading a stored row, saving (a new row or a change of
// the stored one), the question before closing, and the window title that is
// the record id and the window's registry key. Each editor adds its controls,
// how a row fills them and how they are stored.
#include <fx.h>

#include <functional>

#include "cDataResult.h"
#include "cMDIChild.h"
#include "kvHooks.h"

// What an editor needs of its record manager.
struct sRecordEditorKind {
  kvEditorKind kind;
  bool (*exists)(const FXString& id);
  bool (*solid)(const FXString& id);  // null: the table has no built-in records
  FXString (*newId)();
  kvResult (*get)(const FXString& id);
  const char* openErrorKey;  // the record cannot be loaded
  const char* solidKey;      // a built-in record is not saved
  // Loading asks for a window registered under the id (all but templates).
  bool loadNeedsRegistry;
  // After a save: the refreshes of the windows that show the table.
  void (*refresh)();
};

class cMDIRecordEditor : public cMDIChild {
  FXDECLARE_ABSTRACT(cMDIRecordEditor)
protected:
  cMDIRecordEditor() {}

public:
  // The window's own message id; the controls are numbered from 55.
  enum { ID_WINDOW = 54, ID_FIRST_CONTROL = 55 };

  cMDIRecordEditor(const sRecordEditorKind& kind, FXMDIClient* client, const FXString& title, FXIcon* icon,
                   FXPopup* menu, FXuint options, FXint x, FXint y, FXint w, FXint h);

  // Placed on the cascade, shown, the id field focused, and unsaved.
  virtual void create();
  // Asks "str_qsave" while unsaved.
  virtual bool canClose();
  // Every edit comes here: the window no longer shows what is stored.
  virtual void updateData();
  // Stores the record; true when the window counts as saved afterwards.
  virtual bool saveData();

  bool isSaved() const { return saved; }
  const FXString& getStoredId() const { return storedId; }
  FXTextField* getIdField() const { return idField; }
  kvEditorKind getKind() const { return kind->kind; }

  // What the id field's check does with the text typed into it.
  enum IdCheck { ID_ACCEPT, ID_RESTORE, ID_DUPLICATE };
  static IdCheck checkTypedId(const FXString& typed, const FXString& storedId,
                              const std::function<bool(const FXString&)>& exists);
  // The id a save stores under: an id that is empty once trimmed takes the
  // window title back, as the id field's own check does.
  static FXString idToSave(const FXString& typed, const FXString& title);

  long onCmdTfId(FXObject*, FXSelector, void*);
  long onCmdUpdateData(FXObject*, FXSelector, void*);
  long onCmdSave(FXObject*, FXSelector, void*);
  long onCmdClose(FXObject*, FXSelector, void*);
  long onCmdPrint(FXObject*, FXSelector, void*);

protected:
  // The load operation of every editor: fills the window from the stored row.
  bool loadRecord(const FXString& id);
  // The controls are built: the id field shows the title, all selected; it
  // takes the focus when the window is created.
  void setIdField(FXTextField* field);
  // The id field's check (Enter, or the focus leaving it after a change).
  void checkIdField();

  // The editor's own parts.
  // Fills the controls from the stored row (cell 0 is the id), without notification.
  virtual void decodeRow(const cDataResult& row) = 0;
  // Adds the record under newId (oldId empty) or changes the one stored under oldId.
  virtual bool storeRecord(const FXString& oldId, const FXString& newId) = 0;
  // Commits the cells being edited in the editor's tables.
  virtual void commitTables() {}
  // Before anything else of a save: false refuses it (an invalid definition).
  virtual bool checkBeforeSave() { return true; }
  // After the built-in test: the editor's completeness checks, each with its warning.
  virtual bool checkComplete() { return true; }
  // Between showing the window and its first updateData.
  virtual void layoutControls() {}

  void warn(const char* key);
  // Fits the columns of the tables and lists to their texts; the window grows
  // to show what it holds whole, as far as the document area has room.
  void fitContents();

  const sRecordEditorKind* kind = nullptr;
  bool saved = false;
  FXString storedId;  // empty while the record has never been stored
  FXTextField* idField = nullptr;
};

// The opener of one editor class for the record managers' requests:
// construct with the id as title, create, load a stored record, focus.
template <class T>
std::function<void(const sEditorRequest&)> kvRecordEditorOpener(bool (T::*load)(const FXString&)) {
  return [load](const sEditorRequest& r) {
    T* editor = new T(r.client, r.id, nullptr, r.menu, MDI_TRACKING, 0, 0, r.width, r.height);
    editor->create();
    if (!r.isNew) (editor->*load)(r.id);
    editor->setFocus();
  };
}
