#include "kvFit.h"

#include <algorithm>
#include <vector>

// The toolkit's detail rows: 2 pixels before the first column, 2 after each
// text, and its texts are cut 4 pixels before the column ends.
static const FXint LIST_SIDE = 4;
// Longest texts (by characters) measured per column of a long list.
static const size_t LIST_MEASURED = 64;

static FXint headerNeed(const FXHeader* header, FXint index, FXint extra) {
  if (!header || index < 0 || index >= header->getNumItems()) return 0;
  return header->getItem(index)->getWidth(header) + extra;
}

// A cell whose item also fills a neighbour spans columns: its text is not one column's.
static bool spans(const FXTable* table, FXint r, FXint c, const FXTableItem* item) {
  return (c > 0 && table->getItem(r, c - 1) == item) ||
         (c + 1 < table->getNumColumns() && table->getItem(r, c + 1) == item);
}

FXint kvTableColumnNeed(const FXTable* table, FXint column) {
  FXint need = headerNeed(table->getColumnHeader(), column, 0);
  for (FXint r = 0; r < table->getNumRows(); r++) {
    const FXTableItem* item = table->getItem(r, column);
    if (!item || item->getText().empty() || spans(table, r, column, item)) continue;
    need = FXMAX(need, item->getWidth(table));
  }
  return need + KV_FIT_GAP;
}

FXint kvRowHeaderNeed(const FXTable* table) {
  FXint need = 0;
  const FXHeader* header = table->getRowHeader();
  for (FXint r = 0; r < header->getNumItems(); r++) need = FXMAX(need, headerNeed(header, r, 0));
  return need;
}

// Byte range of column `column` within a TAB-separated row.
static bool columnRange(const FXString& text, FXint column, FXint& beg, FXint& end) {
  beg = 0;
  for (FXint i = 0; i < column; i++) {
    beg = text.find('\t', beg);
    if (beg < 0) return false;
    beg++;
  }
  end = text.find('\t', beg);
  if (end < 0) end = text.length();
  return end > beg;
}

FXint kvListColumnNeed(const FXIconList* list, FXint column) {
  const FXHeader* header = list->getHeader();
  FXFont* font = list->getFont();
  // Room for the sort arrow the header may show at the column's right.
  FXint need = headerNeed(header, column, header->getFont()->getFontHeight());
  const FXint n = list->getNumItems();
  // (length, row) of the column's text in each row; only the longest are measured.
  std::vector<std::pair<FXint, FXint>> lengths;
  lengths.reserve(n);
  FXint beg, end;
  for (FXint i = 0; i < n; i++)
    if (columnRange(list->getItemText(i), column, beg, end)) lengths.emplace_back(end - beg, i);
  if (lengths.size() > LIST_MEASURED) {
    std::nth_element(lengths.begin(), lengths.begin() + LIST_MEASURED, lengths.end(),
                     [](const std::pair<FXint, FXint>& a, const std::pair<FXint, FXint>& b) { return a.first > b.first; });
    lengths.resize(LIST_MEASURED);
  }
  for (const auto& l : lengths) {
    const FXString& text = list->getItemText(l.second);
    columnRange(text, column, beg, end);
    FXint w = font->getTextWidth(&text[beg], end - beg) + LIST_SIDE + KV_FIT_GAP;
    if (column == 0) {
      FXIcon* icon = list->getItemMiniIcon(l.second);
      w += LIST_SIDE + (icon ? icon->getWidth() : 0);
    }
    need = FXMAX(need, w);
  }
  return need;
}

// Texts are measured with the widget's fonts, which exist once it is created.
static bool measurable(const FXWindow* w) { return w->id() != 0; }

void kvFitTableColumns(FXTable* table, FXint cap) {
  if (!measurable(table)) return;
  for (FXint c = 0; c < table->getNumColumns(); c++) {
    const FXint now = table->getColumnWidth(c);
    if (now <= 0) continue;
    const FXint need = FXMIN(kvTableColumnNeed(table, c), FXMAX(cap, now));
    if (need > now) table->setColumnWidth(c, need);
  }
}

void kvFitRowHeader(FXTable* table) {
  if (!measurable(table)) return;
  const FXint now = table->getRowHeaderWidth();
  if (now <= 0) return;
  const FXint need = kvRowHeaderNeed(table);
  if (need > now) table->setRowHeaderWidth(need);
}

void kvFitListColumns(FXIconList* list, FXint cap) {
  if (!measurable(list)) return;
  for (FXint c = 0; c < list->getNumHeaders(); c++) {
    const FXint now = list->getHeaderSize(c);
    if (now <= 0) continue;
    const FXint need = FXMIN(kvListColumnNeed(list, c), FXMAX(cap, now));
    if (need > now) list->setHeaderSize(c, need);
  }
}

void kvFitWindow(FXWindow* root) {
  for (FXWindow* w = root ? root->getFirst() : nullptr; w; w = w->getNext()) {
    if (FXTable* table = dynamic_cast<FXTable*>(w)) {
      kvFitRowHeader(table);
      kvFitTableColumns(table);
    } else if (FXIconList* list = dynamic_cast<FXIconList*>(w)) {
      if (list->getListStyle() & ICONLIST_DETAILED) kvFitListColumns(list);
    }
    kvFitWindow(w);
  }
}
