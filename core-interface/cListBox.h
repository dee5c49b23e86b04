#pragma once
// List box whose field shows the current item as it is. The toolkit's field
// is a button, which reads '&' as a hot-key mark: an owner "Smith & Sons"
// showed there as "Smith  Sons" while the list below showed it whole. Items
// that stand for stored values (record ids) are shown on one line and give
// the value back as stored: an owner id with a TAB showed a mark for it, and
// read back from what is shown it would have named another owner.
#include <fx.h>

class cListBox : public FXListBox {
  FXDECLARE(cListBox)
protected:
  cListBox() {}

private:
  cListBox(const cListBox&);
  cListBox& operator=(const cListBox&);
  // The field showing item `index` as it is.
  void showItem(FXint index);

public:
  cListBox(FXComposite* p, FXObject* tgt = NULL, FXSelector sel = 0,
           FXuint opts = FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0,
           FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  void setCurrentItem(FXint index, FXbool notify = FALSE) override;
  // An item standing for `value`: shown with its TABs and line breaks as
  // blanks.
  FXint appendValue(const FXString& value, void* data = NULL);
  // The value of item `index` as appendValue was handed it; for any other
  // item its text.
  FXString getValue(FXint index) const;
  // An item chosen in the list.
  long onListClicked(FXObject* sender, FXSelector sel, void* ptr);
  // Every other change of the items (added, renamed, sorted) by the next
  // update pass, before the field is painted again.
  long onUpdate(FXObject* sender, FXSelector sel, void* ptr);
};
