#include "cComboBox.h"

#include "cTextField.h"
#include "kvLiteral.h"

FXIMPLEMENT(cComboBox, FXComboBox, nullptr, 0)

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
