#include "cSortList.h"

#include "kvFit.h"
#include "kvLiteral.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A row some of whose cells are shown otherwise than handed in: it keeps
// them (never none), until its text is set anew.
class cSortRow : public FXIconItem {
public:
  cSortRow(const FXString& shown, const std::vector<FXString>& given, void* data)
      : FXIconItem(shown, NULL, NULL, data), cells(given) {}
  void setText(const FXString& text) override {
    FXIconItem::setText(text);
    cells.clear();
  }
  std::vector<FXString> cells;
};

}  // namespace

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
  kvFitListColumns(this);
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
  sortRows();
  return 1;
}

FXint cSortList::appendRow(const std::vector<FXString>& cells, void* data) {
  FXString shown;
  bool changed = false;
  for (size_t c = 0; c < cells.size(); c++) {
    if (c) shown += '\t';
    const FXString cell = kvOneLine(cells[c]);
    changed = changed || cell != cells[c];
    shown += cell;
  }
  FXIconItem* row = changed ? new cSortRow(shown, cells, data) : new FXIconItem(shown, NULL, NULL, data);
  return appendItem(row);
}

FXString cSortList::getCell(FXint index, FXint column) const {
  if (index < 0 || index >= getNumItems() || column < 0) return FXString::null;
  const FXIconItem* item = getItem(index);
  const cSortRow* row = dynamic_cast<const cSortRow*>(item);
  if (row && !row->cells.empty())
    return column < static_cast<FXint>(row->cells.size()) ? row->cells[column] : FXString::null;
  return item->getText().section('\t', column);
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

// A stable sort by the sort column: equal rows keep their order, and the whole
// items move, so selection and data go with their rows. (Same order as
// swapping neighbours while the sort function answers more than 0, without
// its cost on long case lists.)
void cSortList::sortItems() {
  // Owners call this after filling the list: the columns follow the new rows.
  kvFitListColumns(this);
  sortRows();
}

void cSortList::sortRows() {
  FXIconListSortFunc compare = getSortFunc();
  if (!compare) return;
  FXint n = items.no();
  if (n < 2) return;
  FXIconItem* remembered = (0 <= current && current < n) ? items[current] : NULL;

  // The sort function sees each row from its sort column on.
  std::vector<std::unique_ptr<FXIconItem>> keys;
  keys.reserve(n);
  for (FXint i = 0; i < n; i++) keys.emplace_back(new FXIconItem(fromColumn(items[i]->getText(), sortColumn)));
  std::vector<FXint> order(n);
  for (FXint i = 0; i < n; i++) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](FXint a, FXint b) { return compare(keys[b].get(), keys[a].get()) > 0; });

  std::vector<FXIconItem*> sorted(n);
  bool moved = false;
  for (FXint i = 0; i < n; i++) {
    sorted[i] = items[order[i]];
    if (order[i] != i) moved = true;
  }
  if (!moved) return;
  for (FXint i = 0; i < n; i++) {
    items[i] = sorted[i];
    if (sorted[i] == remembered) current = i;
  }
  recalc();
}
