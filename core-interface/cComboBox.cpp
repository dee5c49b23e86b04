#include "cComboBox.h"

#include "cLineField.h"
#include "cTextField.h"
#include "kvLiteral.h"

FXDEFMAP(cComboBox) cComboBoxMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXComboBox::ID_LIST, cComboBox::onListClicked),
    FXMAPFUNC(SEL_FOCUS_UP, 0, cComboBox::onStep),
    FXMAPFUNC(SEL_FOCUS_DOWN, 0, cComboBox::onStep),
    FXMAPFUNC(SEL_MOUSEWHEEL, FXComboBox::ID_TEXT, cComboBox::onStep),
};

FXIMPLEMENT(cComboBox, FXComboBox, cComboBoxMap, ARRAYNUMBER(cComboBoxMap))

namespace {

// An item of the chooser: it keeps the text as stored (chosen, it goes into
// the field so) and shows it as every list shows a stored text (kvOneLine).
class cShownItem : public FXListItem {
public:
  cShownItem(const FXString& text, FXIcon* icon, void* data) : FXListItem(text, icon, data) {}
  FXint getWidth(const FXList* list) const override {
    return shown([&] { return FXListItem::getWidth(list); });
  }

protected:
  void draw(const FXList* list, FXDC& dc, FXint x, FXint y, FXint w, FXint h) override {
    shown([&] {
      FXListItem::draw(list, dc, x, y, w, h);
      return 0;
    });
  }

private:
  // The toolkit's item drawing and measuring, with the shown text as its label.
  template <class Work>
  FXint shown(Work&& work) const {
    FXString& text = const_cast<cShownItem*>(this)->label;
    const FXString stored = text;
    text = kvOneLine(stored);
    const FXint result = work();
    text = stored;
    return result;
  }
};

class cShownList : public FXList {
public:
  cShownList(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts) : FXList(p, tgt, sel, opts) {}
  FXListItem* createItem(const FXString& text, FXIcon* icon, void* ptr) override {
    return new cShownItem(text, icon, ptr);
  }
};

}  // namespace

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
  // The same for the list of items.
  FXList* toolkitList = list;
  list = new cShownList(pane, this, FXComboBox::ID_LIST,
                        toolkitList->getListStyle() | toolkitList->getScrollStyle() | toolkitList->getLayoutHints());
  delete toolkitList;
}

void cComboBox::choose(FXint index, bool selected) {
  if (index != getCurrentItem()) setCurrentItem(index);
  kvShowText(field, getItemText(index), selected);
  if (target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), const_cast<FXchar*>(getText().text()));
}

long cComboBox::onListClicked(FXObject*, FXSelector, void* ptr) {
  button->handle(this, FXSEL(SEL_COMMAND, ID_UNPOST), nullptr);
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  // Selected as the toolkit leaves it, so that typing replaces it.
  if (index >= 0 && index < getNumItems()) choose(index, !(options & COMBOBOX_STATIC));
  return 1;
}

long cComboBox::onStep(FXObject*, FXSelector sel, void* ptr) {
  if (!isEnabled()) return 0;
  FXint step = FXSELTYPE(sel) == SEL_FOCUS_UP ? -1 : 1;
  if (FXSELTYPE(sel) == SEL_MOUSEWHEEL) {
    const FXint code = static_cast<const FXEvent*>(ptr)->code;
    if (code == 0) return 1;
    step = code < 0 ? 1 : -1;
  }
  // From none, the last item upwards and the first downwards; the ends stay.
  const FXint current = getCurrentItem(), last = getNumItems() - 1;
  const FXint index = current < 0 ? (step < 0 ? last : 0) : FXCLAMP(0, current + step, last);
  if (index >= 0 && index != current) choose(index, false);
  return 1;
}
