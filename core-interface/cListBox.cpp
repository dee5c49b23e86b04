/*
 * Keeps the box's field showing the current item's text, set through kvLiteral, after each change
 * of the current item, each click in the list and each update pass. Items added by appendValue are
 * cValueItem objects, which show their value on one line through kvOneLine but keep it unchanged
 * for getValue.
 */
#include "cListBox.h"

#include "kvLiteral.h"

FXDEFMAP(cListBox) cListBoxMap[] = {
    FXMAPFUNC(SEL_UPDATE, 0, cListBox::onUpdate),
    FXMAPFUNC(SEL_COMMAND, FXListBox::ID_LIST, cListBox::onListClicked),
};

FXIMPLEMENT(cListBox, FXListBox, cListBoxMap, ARRAYNUMBER(cListBoxMap))

namespace {

// Holds the value apart from the shown text; setText replaces both, so a renamed item gives back
// its new text.
class cValueItem : public FXListItem {
public:
  cValueItem(const FXString& value, void* data) : FXListItem(kvOneLine(value), NULL, data), value(value) {}
  void setText(const FXString& text) override {
    FXListItem::setText(text);
    value = text;
  }
  FXString value;
};

}  // namespace

cListBox::cListBox(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                   FXint pl, FXint pr, FXint pt, FXint pb)
    : FXListBox(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FXint cListBox::appendValue(const FXString& value, void* data) {
  const FXint index = list->appendItem(new cValueItem(value, data));
  recalc();
  return index;
}

FXString cListBox::getValue(FXint index) const {
  // An index out of range gives the null string.
  if (index < 0 || index >= getNumItems()) return FXString::null;
  const FXListItem* item = list->getItem(index);
  if (const cValueItem* v = dynamic_cast<const cValueItem*>(item)) return v->value;
  // Items not added by appendValue give their shown text.
  return item->getText();
}

void cListBox::showItem(FXint index) {
  if (index < 0 || index >= getNumItems()) return;
  const FXString item = getItemText(index);
  // Setting the field only when its text differs keeps update passes from resetting it each time.
  if (field->getText() != item) field->setText(kvLiteral(item));
}

void cListBox::setCurrentItem(FXint index, FXbool notify) {
  FXListBox::setCurrentItem(index, notify);
  showItem(getCurrentItem());
}

// As the toolkit's, the target told last: its command may close the window
// that holds the box.
long cListBox::onListClicked(FXObject*, FXSelector, void* ptr) {
  // The list passes the clicked index in the data pointer.
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  // Closes the popup before the field and target are told.
  button->handle(this, FXSEL(SEL_COMMAND, ID_UNPOST), NULL);
  if (index >= 0 && index < getNumItems()) field->setIcon(getItemIcon(index));
  showItem(index);
  if (target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), ptr);
  return 1;
}

long cListBox::onUpdate(FXObject* sender, FXSelector sel, void* ptr) {
  // The toolkit's update runs first; the field is then shown again from the current item.
  const long handled = FXListBox::onUpdate(sender, sel, ptr);
  showItem(getCurrentItem());
  return handled;
}
