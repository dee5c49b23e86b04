#include "kvTestLooks.h"

#include "kvFit.h"

// The widest line of a text.
static FXint textWidth(FXFont* font, const FXString& text) {
  FXint widest = 0;
  for (FXint beg = 0, end; beg <= text.length(); beg = end + 1) {
    end = text.find('\n', beg);
    if (end < 0) end = text.length();
    widest = FXMAX(widest, font->getTextWidth(&text[beg], end - beg));
  }
  return widest;
}

static std::string fault(const char* what, FXint index, const FXString& text, FXint width, FXint need) {
  return std::string(what) + " " + std::to_string(index) + " \"" + text.text() + "\": " + std::to_string(width) +
         " wide, needs " + std::to_string(need);
}

// A text that needs no more than the widest fitted column must fit its column.
static bool tooNarrow(FXint width, FXint need) { return need <= KV_FIT_CAP && width < need; }

// Columns of a header kept beyond the width it is shown in (the visible part
// of its table or list).
static void hiddenFaults(const char* what, FXHeader* header, std::vector<std::string>& out) {
  if (!header->shown()) return;
  const FXint hidden = header->getTotalSize() - header->getWidth();
  if (hidden <= 0) return;
  FXint c = 0;
  while (c + 1 < header->getNumItems() && header->getItemOffset(c + 1) <= header->getWidth()) c++;
  out.push_back(std::string(what) + " column " + std::to_string(c) + " \"" + header->getItemText(c).text() +
                "\" and those after: " + std::to_string(hidden) + " px out of sight");
}

static void tableFaults(FXTable* t, std::vector<std::string>& out) {
  if (t->getScrollStyle() & HSCROLLER_NEVER) hiddenFaults("table", t->getColumnHeader(), out);
  FXFont* headFont = t->getColumnHeaderFont();
  const FXint cellMargin = t->getMarginLeft() + t->getMarginRight();
  for (FXint c = 0; c < t->getNumColumns(); c++) {
    const FXint width = t->getColumnWidth(c);
    if (width <= 0) continue;
    const FXString head = t->getColumnText(c);
    const FXint headNeed = textWidth(headFont, head) + 4;
    if (tooNarrow(width, headNeed)) out.push_back(fault("table column header", c, head, width, headNeed));
    for (FXint r = 0; r < t->getNumRows(); r++) {
      FXTableItem* item = t->getItem(r, c);
      if (!item || item->getText().empty()) continue;
      if ((c > 0 && t->getItem(r, c - 1) == item) || (c + 1 < t->getNumColumns() && t->getItem(r, c + 1) == item))
        continue;  // spans columns
      const FXint need = textWidth(t->getFont(), item->getText()) + cellMargin;
      if (tooNarrow(width, need)) {
        out.push_back(fault("table cell of column", c, item->getText(), width, need));
        break;
      }
    }
  }
  const FXint rowWidth = t->getRowHeaderWidth();
  if (rowWidth > 0)
    for (FXint r = 0; r < t->getNumRows(); r++) {
      const FXString text = t->getRowText(r);
      const FXint need = textWidth(t->getRowHeaderFont(), text) + 4;
      if (tooNarrow(rowWidth, need)) {
        out.push_back(fault("row header of row", r, text, rowWidth, need));
        break;
      }
    }
}

static void listFaults(FXIconList* list, std::vector<std::string>& out) {
  FXHeader* header = list->getHeader();
  if (list->getScrollStyle() & HSCROLLER_NEVER) hiddenFaults("list", header, out);
  for (FXint c = 0; c < list->getNumHeaders(); c++) {
    const FXint width = list->getHeaderSize(c);
    if (width <= 0) continue;
    const FXString head = list->getHeaderText(c);
    const FXint headNeed = textWidth(header->getFont(), head) + 4;
    if (tooNarrow(width, headNeed)) out.push_back(fault("list column header", c, head, width, headNeed));
    for (FXint i = 0; i < list->getNumItems(); i++) {
      const FXString value = list->getItemText(i).section('\t', c);
      if (value.empty()) continue;
      // The toolkit cuts a text 4 pixels before its column ends (8 in the first);
      // a text that just fits touches the next column's.
      const FXint need = list->getFont()->getTextWidth(value) + (c == 0 ? 8 : 4) + 4;
      if (tooNarrow(width, need)) {
        out.push_back(fault("list value of column", c, value, width, need));
        break;
      }
    }
  }
}

// Every item of a list box must fit the field that shows the chosen one.
static void listBoxFaults(FXListBox* box, std::vector<std::string>& out) {
  FXLabel* field = dynamic_cast<FXLabel*>(box->getFirst());
  if (!field) return;
  const FXint room = field->getWidth() - field->getPadLeft() - field->getPadRight() - 2 * field->getBorderWidth();
  for (FXint i = 0; i < box->getNumItems(); i++) {
    FXint need = box->getFont()->getTextWidth(box->getItemText(i));
    if (FXIcon* icon = box->getItemIcon(i)) need += icon->getWidth() + 4;
    if (room < need) {
      out.push_back(fault("list box item", i, box->getItemText(i), room, need));
      break;
    }
  }
}

// A tree that never scrolls sideways must show every unfolded item whole:
// the items lie where the toolkit puts them, each level indented further.
static void treeFaults(FXTreeList* tree, std::vector<std::string>& out) {
  if ((tree->getScrollStyle() & HSCROLLING_OFF) != HSCROLLING_OFF) return;
  const FXint room = tree->getViewportWidth();
  FXint x = (tree->getListStyle() & TREELIST_ROOT_BOXES) ? 4 + tree->getIndent() : 0;
  for (FXTreeItem* item = tree->getFirstItem(); item;) {
    const FXint right = x + item->getWidth(tree);
    if (right > room)
      out.push_back("tree item \"" + std::string(item->getText().text()) + "\": " + std::to_string(room - x) +
                    " wide, needs " + std::to_string(right - x));
    if (item->getFirst() && item->isExpanded()) {
      x += tree->getIndent() + item->getHeight(tree) / 2;
      item = item->getFirst();
      continue;
    }
    while (!item->getNext() && item->getParent()) {
      item = item->getParent();
      x -= tree->getIndent() + item->getHeight(tree) / 2;
    }
    item = item->getNext();
  }
}

// The grey the toolkit etches disabled texts in, or one like it.
static bool looksDisabled(FXColor c) {
  const int r = FXREDVAL(c), g = FXGREENVAL(c), b = FXBLUEVAL(c);
  return FXMAX(r, FXMAX(g, b)) - FXMIN(r, FXMIN(g, b)) < 24 && r >= 90 && r <= 200;
}

// With `hiddenOnly`, only the columns out of sight, scroll bar or not.
static void walk(FXWindow* w, std::vector<std::string>& out, bool hiddenOnly) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (!c->shown()) continue;
    FXTable* t = dynamic_cast<FXTable*>(c);
    FXIconList* l = dynamic_cast<FXIconList*>(c);
    if (l && !kvIsDetailedList(l)) l = nullptr;
    if (hiddenOnly) {
      if (t) hiddenFaults("table", t->getColumnHeader(), out);
      if (l) hiddenFaults("list", l->getHeader(), out);
      walk(c, out, true);
      continue;
    }
    if (t) tableFaults(t, out);
    if (l) listFaults(l, out);
    if (FXListBox* b = dynamic_cast<FXListBox*>(c)) listBoxFaults(b, out);
    if (FXTreeList* tree = dynamic_cast<FXTreeList*>(c)) treeFaults(tree, out);
    if (FXCheckButton* b = dynamic_cast<FXCheckButton*>(c))
      if (b->isEnabled() && looksDisabled(b->getTextColor()))
        out.push_back(std::string("enabled check drawn grey: ") + b->getText().text());
    if (FXRadioButton* b = dynamic_cast<FXRadioButton*>(c))
      if (b->isEnabled() && looksDisabled(b->getTextColor()))
        out.push_back(std::string("enabled radio drawn grey: ") + b->getText().text());
    walk(c, out, false);
  }
}

// Width a window needs for the window manager the window tests run under
// (tools/with-wm: jwm as installed) to draw its whole title: jwm's title font,
// Sans 12 point bold, not the program's; a menu icon as wide as the bar with
// 8 pixels around it; one button as wide as the bar for each of close,
// maximise and minimise. Measured on jwm's own drawing: one pixel less and the
// title ends in "...".
static FXint kvWmTitleWidth(FXTopWindow* top) {
  FXFont font(top->getApp(), "Sans", 12, FXFont::Bold);
  font.create();
  const FXint bar = font.getFontHeight() + 4;
  FXint buttons = 0;
  for (FXuint decor : {DECOR_CLOSE, DECOR_MAXIMIZE, DECOR_MINIMIZE})
    if (top->getDecorations() & decor) buttons++;
  return font.getTextWidth(top->getTitle()) + bar + 8 + buttons * bar;
}

// The smallest screen the program is used on, and what the window manager
// adds above a dialog (title bar) and around it (border).
static const FXint kvSmallScreenW = 1024, kvSmallScreenH = 768, kvTitleBarH = 32;

static void placeFaults(FXWindow* root, std::vector<std::string>& out) {
  if (FXTopWindow* top = dynamic_cast<FXTopWindow*>(root)) {
    const FXint need = kvWmTitleWidth(top);
    if (top->getWidth() < need)
      out.push_back(fault("title cut: window", 0, top->getTitle(), top->getWidth(), need));
    if (top->getWidth() > kvSmallScreenW || top->getHeight() + kvTitleBarH > kvSmallScreenH)
      out.push_back("larger than a 1024 x 768 screen: " + std::string(top->getTitle().text()) + " " +
                    std::to_string(top->getWidth()) + " x " + std::to_string(top->getHeight()));
  }
  if (FXMDIChild* child = dynamic_cast<FXMDIChild*>(root)) {
    // Only a window that fits the area (test main windows are small) can be
    // placed wholly inside it.
    FXWindow* area = child->getParent();
    if (!child->isMinimized() && !child->isMaximized() && child->getWidth() <= area->getWidth() &&
        child->getHeight() <= area->getHeight() &&
        (child->getX() < 0 || child->getY() < 0 || child->getX() + child->getWidth() > area->getWidth() ||
         child->getY() + child->getHeight() > area->getHeight()))
      out.push_back("cut by the document area: " + std::string(child->getTitle().text()) + " at " +
                    std::to_string(child->getX()) + "," + std::to_string(child->getY()) + " " +
                    std::to_string(child->getWidth()) + " x " + std::to_string(child->getHeight()) + " in " +
                    std::to_string(area->getWidth()) + " x " + std::to_string(area->getHeight()));
  }
}

std::vector<std::string> kvLookFaults(FXWindow* root) {
  std::vector<std::string> out;
  if (!root) return out;
  placeFaults(root, out);
  walk(root, out, false);
  return out;
}

std::vector<std::string> kvHiddenColumns(FXWindow* root) {
  std::vector<std::string> out;
  if (root) walk(root, out, true);
  return out;
}
