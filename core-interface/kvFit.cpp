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

// The width a shown column takes: its need up to the cap, never less than it has.
static FXint fitted(FXint now, FXint need, FXint cap) {
  return now <= 0 ? now : FXMAX(now, FXMIN(need, FXMAX(cap, now)));
}

// Fits columns 0 … count − 1 of a widget: width(c) reads a width, need(c)
// measures, setWidth(c, w) sets.
template <class Width, class Need, class SetWidth>
static void fitColumns(FXint count, FXint cap, Width width, Need need, SetWidth setWidth) {
  for (FXint c = 0; c < count; c++) {
    const FXint now = width(c), w = fitted(now, need(c), cap);
    if (w != now) setWidth(c, w);
  }
}

void kvFitTableColumns(FXTable* table, FXint cap) {
  if (!measurable(table)) return;
  fitColumns(
      table->getNumColumns(), cap, [table](FXint c) { return table->getColumnWidth(c); },
      [table](FXint c) { return kvTableColumnNeed(table, c); }, [table](FXint c, FXint w) { table->setColumnWidth(c, w); });
}

void kvFitColumnHeaders(FXTable* table, FXint cap) {
  if (!measurable(table)) return;
  fitColumns(
      table->getNumColumns(), cap, [table](FXint c) { return table->getColumnWidth(c); },
      [table](FXint c) { return headerNeed(table->getColumnHeader(), c, 0) + KV_FIT_GAP; },
      [table](FXint c, FXint w) { table->setColumnWidth(c, w); });
}

void kvFitRowHeader(FXTable* table) {
  if (!measurable(table)) return;
  const FXint now = table->getRowHeaderWidth(), width = fitted(now, kvRowHeaderNeed(table), 32767);
  if (width != now) table->setRowHeaderWidth(width);
}

void kvFitListColumns(FXIconList* list, FXint cap) {
  if (!measurable(list)) return;
  fitColumns(
      list->getNumHeaders(), cap, [list](FXint c) { return list->getHeaderSize(c); },
      [list](FXint c) { return kvListColumnNeed(list, c); }, [list](FXint c, FXint w) { list->setHeaderSize(c, w); });
}

bool kvIsDetailedList(const FXIconList* list) {
  return (list->getListStyle() & (ICONLIST_MINI_ICONS | ICONLIST_BIG_ICONS)) == 0;
}

FXint kvListBoxNeed(const FXListBox* box) {
  // The box's first child is the field showing the current item between its
  // paddings; the arrow button follows it.
  const FXLabel* field = dynamic_cast<const FXLabel*>(box->getFirst());
  const FXWindow* arrow = field ? field->getNext() : nullptr;
  if (!field || !arrow) return 0;
  FXint widest = 0;
  for (FXint i = 0; i < box->getNumItems(); i++) {
    FXint w = box->getFont()->getTextWidth(box->getItemText(i));
    if (const FXIcon* icon = box->getItemIcon(i)) w += icon->getWidth() + 4;  // the toolkit's gap after an icon
    widest = FXMAX(widest, w);
  }
  return widest + field->getPadLeft() + field->getPadRight() + 2 * field->getBorderWidth() +
         const_cast<FXWindow*>(arrow)->getDefaultWidth() + 2 * box->getBorderWidth();
}

void kvFitListBox(FXListBox* box) {
  if (!(box->getLayoutHints() & LAYOUT_FIX_WIDTH)) return;
  const FXint need = kvListBoxNeed(box);
  if (box->getWidth() < need) box->setWidth(need);
}

void kvFitWindow(FXWindow* root) {
  for (FXWindow* w = root ? root->getFirst() : nullptr; w; w = w->getNext()) {
    if (FXTable* table = dynamic_cast<FXTable*>(w)) {
      kvFitRowHeader(table);
      kvFitTableColumns(table);
    } else if (FXIconList* list = dynamic_cast<FXIconList*>(w)) {
      if (kvIsDetailedList(list)) kvFitListColumns(list);
    } else if (FXListBox* box = dynamic_cast<FXListBox*>(w)) {
      kvFitListBox(box);
    }
    kvFitWindow(w);
  }
}
