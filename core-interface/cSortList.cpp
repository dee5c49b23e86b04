#include "cSortList.h"

FXDEFMAP(cSortList) cSortListMap[] = {
    FXMAPFUNC(SEL_COMMAND, cSortList::ID_SORT, cSortList::onCmdSort),
    // The header now talks to this id: keep the toolkit's own handling of
    // column resizing.
    FXMAPFUNC(SEL_CHANGED, cSortList::ID_SORT, FXIconList::onHeaderChanged),
    FXMAPFUNC(SEL_CLICKED, cSortList::ID_SORT, FXIconList::onHeaderResize),
};

FXIMPLEMENT(cSortList, FXIconList, cSortListMap, ARRAYNUMBER(cSortListMap))

cSortList::cSortList(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXIconList(p, tgt, sel, opts, x, y, w, h) {
  header->setTarget(this);
  header->setSelector(ID_SORT);
  sortColumn = 0;
  setSortFunc(FXIconList::ascendingCase);
  setScrollStyle(getScrollStyle() | VSCROLLER_ALWAYS);
}

void cSortList::create() {
  FXIconList::create();
  if (sortColumn < header->getNumItems()) header->setArrowDir(sortColumn, initialArrow);
}

long cSortList::onCmdSort(FXObject*, FXSelector, void* ptr) {
  FXint column = (FXint)(FXival)ptr;
  if (column < 0 || column >= header->getNumItems()) return 1;
  FXbool arrow = header->getArrowDir(column);
  sortColumn = column;
  if (arrow == MAYBE) {
    for (FXint i = 0; i < header->getNumItems(); i++) header->setArrowDir(i, MAYBE);
    header->setArrowDir(column, FALSE);
    setSortFunc(FXIconList::ascendingCase);
  } else if (arrow == FALSE) {
    header->setArrowDir(column, TRUE);
    setSortFunc(FXIconList::descendingCase);
  } else {
    header->setArrowDir(column, FALSE);
    setSortFunc(FXIconList::ascendingCase);
  }
  sortItems();
  return 1;
}

// The text of a row from its column on (empty when the row has fewer columns).
static FXString fromColumn(const FXString& text, int column) {
  if (column <= 0) return text;
  FXint pos = 0;
  for (int i = 0; i < column; i++) {
    pos = text.find('\t', pos);
    if (pos < 0) return FXString::null;
    pos++;
  }
  return text.mid(pos, text.length() - pos);
}

// A stable bubble sort: equal rows keep their order, and the whole items move,
// so selection and data go with their rows.
void cSortList::sortItems() {
  FXIconListSortFunc compare = getSortFunc();
  if (!compare) return;
  FXIconItem* remembered = (0 <= current && current < items.no()) ? items[current] : NULL;
  FXint n = items.no();
  bool moved = false;
  FXIconItem a(FXString::null), b(FXString::null);
  for (FXint j = 1; j < n; j++) {
    bool swapped = false;
    for (FXint i = 0; i <= n - 1 - j; i++) {
      a.setText(fromColumn(items[i]->getText(), sortColumn));
      b.setText(fromColumn(items[i + 1]->getText(), sortColumn));
      if (compare(&a, &b) > 0) {
        FXIconItem* t = items[i];
        items[i] = items[i + 1];
        items[i + 1] = t;
        swapped = true;
      }
    }
    if (!swapped) break;
    moved = true;
  }
  if (remembered) {
    for (FXint i = 0; i < n; i++) {
      if (items[i] == remembered) {
        current = i;
        break;
      }
    }
  }
  if (moved) recalc();
}
