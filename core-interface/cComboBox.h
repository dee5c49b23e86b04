#pragma once
// Combo box whose field is the program's one-line field (cTextField): a
// name pasted into it comes in as one line, as in every other field. Its
// items keep their stored text and show it as every list does; an item
// chosen (in the list, by the arrow keys or the wheel) shows its start in the
// field, as a text the program gives a field.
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
  long onListClicked(FXObject* sender, FXSelector sel, void* ptr);
  // The arrow keys and the wheel: the item before or after the current one.
  long onStep(FXObject* sender, FXSelector sel, void* ptr);

private:
  // The item in the field, its start shown, and then, as the toolkit does,
  // the target told (its command may close the window that holds the box).
  void choose(FXint index, bool selected);
};
