#pragma once
// A record editor that is one column of labelled fields over a row of a
// table: text fields and multi-line areas, each showing one cell of the row,
// then Close and Save at the bottom right. The owner, grower, veterinarian
// and breed editors are such forms.
#include <fx.h>

#include <vector>

#include "cMDIRecordEditor.h"

// One field of a form, top to bottom; the first is the id field.
struct sFormField {
  FXSelector id;
  const char* labelKey;
  bool area;  // a multi-line text area (else a one-line field)
  int cell;   // the cell of the stored row it shows
};

struct sRecordForm {
  std::vector<sFormField> fields;
  const char* saveKey;
  FXSelector saveId;
  FXSelector closeId;
};

// A multi-line text area of a form: the Tab key moves on to the next
// control instead of going into the text.
class cFormText : public FXText {
  FXDECLARE(cFormText)
protected:
  cFormText() {}

public:
  cFormText(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts);
  long onKeyPress(FXObject*, FXSelector, void*);
  long onKeyRelease(FXObject*, FXSelector, void*);
};

class cMDIRecordForm : public cMDIRecordEditor {
  FXDECLARE_ABSTRACT(cMDIRecordForm)
protected:
  cMDIRecordForm() {}

public:
  cMDIRecordForm(const sRecordEditorKind& kind, const sRecordForm& form, FXMDIClient* client, const FXString& title,
                 FXIcon* icon, FXPopup* menu, FXuint options, FXint x, FXint y, FXint w, FXint h);

  // The text of a field (by its place in the form) as it stands.
  FXString fieldText(size_t i) const;
  // The field's control: an FXTextField or a cFormText.
  FXWindow* fieldControl(size_t i) const { return controls[i]; }
  size_t fieldCount() const { return controls.size(); }
  FXButton* getSaveButton() const { return saveButton; }
  FXButton* getCloseButton() const { return closeButton; }

protected:
  void decodeRow(const cDataResult& row) override;

  const sRecordForm* form = nullptr;
  std::vector<FXWindow*> controls;
  FXButton* saveButton = nullptr;
  FXButton* closeButton = nullptr;
};
