#include "cComboBox.h"

#include "cTextField.h"

FXIMPLEMENT(cComboBox, FXComboBox, nullptr, 0)

cComboBox::cComboBox(FXComposite* p, FXint cols, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                     FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXComboBox(p, cols, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  // The toolkit's field replaced before anything is created, first among
  // the children as it was.
  FXTextField* toolkit = field;
  field = new cTextField(this, cols, this, FXComboBox::ID_TEXT, 0, 0, 0, 0, 0, pl, pr, pt, pb);
  field->setEditable(toolkit->isEditable());
  field->reparent(this, toolkit);
  delete toolkit;
}
