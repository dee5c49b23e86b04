/*
 * Builds a record form's window from its sRecordForm description and fills it from a stored row.
 * The constructor lays one label and one control per field into a padded column and keeps the
 * controls in field order, so that decodeRow and fieldText find a field by its place. The first
 * control becomes the id field. Multi-line areas are cFormText, whose key handlers decline the Tab
 * so the focus moves on as it does from a one-line field.
 */
#include "cMDIRecordForm.h"

#include <fxkeys.h>

#include "cLanguage.h"
#include "cTextField.h"

FXDEFMAP(cFormText) cFormTextMap[] = {
    FXMAPFUNC(SEL_KEYPRESS, 0, cFormText::onKeyPress),
    FXMAPFUNC(SEL_KEYRELEASE, 0, cFormText::onKeyRelease),
};
FXIMPLEMENT(cFormText, FXText, cFormTextMap, ARRAYNUMBER(cFormTextMap))

cFormText::cFormText(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts) : FXText(p, tgt, sel, opts) {}

// With Control held, the key is not counted as a Tab here and goes to the text area as usual.
static bool isTab(void* ptr) {
  const FXEvent* ev = static_cast<const FXEvent*>(ptr);
  return (ev->code == KEY_Tab || ev->code == KEY_KP_Tab || ev->code == KEY_ISO_Left_Tab) &&
         !(ev->state & CONTROLMASK);
}

// Unhandled, the Tab goes to the enclosing frames, which move the focus on.
long cFormText::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  if (isTab(ptr)) return 0;
  return FXText::onKeyPress(sender, sel, ptr);
}

// The release is declined too, so neither half of the key reaches the text.
long cFormText::onKeyRelease(FXObject* sender, FXSelector sel, void* ptr) {
  if (isTab(ptr)) return 0;
  return FXText::onKeyRelease(sender, sel, ptr);
}

FXIMPLEMENT_ABSTRACT(cMDIRecordForm, cMDIRecordEditor, nullptr, 0)

cMDIRecordForm::cMDIRecordForm(const sRecordEditorKind& kind, const sRecordForm& form, FXMDIClient* client,
                               const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x, FXint y,
                               FXint w, FXint h)
    : cMDIRecordEditor(kind, client, title, icon, menu, options, x, y, w, h), form(&form) {
  FXVerticalFrame* frame =
      new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  for (const sFormField& f : form.fields) {
    // Labels without vertical padding: the text areas get the height.
    new FXLabel(frame, kvText(f.labelKey), nullptr, LABEL_NORMAL, 0, 0, 0, 0, DEFAULT_PAD, DEFAULT_PAD, 0, 0);
    if (f.area) {
      FXHorizontalFrame* sunken = new FXHorizontalFrame(
          frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
      // The area is created without a frame of its own; the sunken frame around it draws one.
      controls.push_back(new cFormText(sunken, this, f.id, TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y));
    } else {
      controls.push_back(new cTextField(frame, 35, this, f.id, TEXTFIELD_NORMAL));
    }
  }
  FXHorizontalFrame* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 10, 0);
  closeButton = new FXButton(buttons, kvText("str_but_close"), nullptr, this, form.closeId,
                             BUTTON_NORMAL | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 100, 0);
  saveButton = new FXButton(buttons, kvText(form.saveKey), nullptr, this, form.saveId,
                            BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0,
                            100, 0);
  // The form needs at least one field, and its first field is expected to be a one-line field: it
  // becomes the id field the editor checks and saves from.
  setIdField(static_cast<FXTextField*>(controls.front()));
}

FXString cMDIRecordForm::fieldText(size_t i) const {
  // One-line fields are told from areas by their class, since a cFormText derives from FXText and
  // not from FXTextField.
  if (const FXTextField* field = dynamic_cast<const FXTextField*>(controls[i])) return field->getText();
  return static_cast<const FXText*>(controls[i])->getText();
}

void cMDIRecordForm::decodeRow(const cDataResult& row) {
  for (size_t i = 0; i < controls.size(); i++) {
    // Field i shows the cell its description names, so the row's cell order need not match the
    // form's; controls and form->fields have the same length and order because the constructor
    // built one from the other.
    const FXString text = row.getCellString(0, form->fields[i].cell);
    if (FXTextField* field = dynamic_cast<FXTextField*>(controls[i]))
      kvShowText(field, text);
    else
      static_cast<FXText*>(controls[i])->setText(text);
  }
}
