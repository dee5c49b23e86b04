#pragma once
// Combo box whose field is the program's one-line field (cTextField): a
// name pasted into it comes in as one line, as in every other field. Its
// items keep their stored text and show it as every list does.
#include <fx.h>

class cComboBox : public FXComboBox {
  FXDECLARE(cComboBox)
protected:
  cComboBox() {}

private:
  cComboBox(const cComboBox&);
  cComboBox& operator=(const cComboBox&);

public:
  cComboBox(FXComposite* p, FXint cols, FXObject* tgt = NULL, FXSelector sel = 0, FXuint opts = COMBOBOX_NORMAL,
            FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
            FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  FXTextField* getField() const { return field; }
  FXList* getList() const { return list; }
};
