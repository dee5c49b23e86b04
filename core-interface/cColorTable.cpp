#include "cColorTable.h"

#include "cApplication.h"
#include "cTextField.h"
#include "kvDraw.h"
#include "kvLiteral.h"

FXIMPLEMENT(cColorTableItem, FXTableItem, NULL, 0)

// The toolkit item's layout, with the text colour chosen per item. Metrics come
// from the table's font so that a printer context measures as the screen does.
void cColorTableItem::drawContent(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  FXint tx, ty, tw, th, ix, iy, iw, ih, s, beg, end, t;
  FXbool hg = table->isHorzGridShown();
  FXbool vg = table->isVertGridShown();
  FXint ml = table->getMarginLeft() + vg;
  FXint mt = table->getMarginTop() + hg;
  FXint mr = table->getMarginRight();
  FXint mb = table->getMarginBottom();
  FXFont* font = table->getFont();
  // A TAB in a cell (a stored name pasted with one) shows as a blank.
  FXString lbl = kvShown(getText());
  lbl.substitute('\t', ' ');
  FXIcon* icn = getIcon();

  // Measured as it is drawn: the toolkit's own measure of a line wraps
  // round past some 32,000 pixels.
  const kvTextMeasure measure = kvDraw::screenMeasure(font);
  beg = tw = th = 0;
  do {
    end = beg;
    while (end < lbl.length() && lbl[end] != '\n') end++;
    if ((t = measure(&lbl[beg], end - beg)) > tw) tw = t;
    th += font->getFontHeight();
    beg = end + 1;
  } while (end < lbl.length());

  iw = ih = 0;
  if (icn) {
    iw = icn->getWidth();
    ih = icn->getHeight();
  }
  s = (iw && tw) ? 4 : 0;

  if (state & LEFT) {
    if (state & BEFORE) { ix = x + ml; tx = ix + iw + s; }
    else if (state & AFTER) { tx = x + ml; ix = tx + tw + s; }
    else { ix = x + ml; tx = x + ml; }
  } else if (state & RIGHT) {
    if (state & BEFORE) { tx = x + w - mr - tw; ix = tx - iw - s; }
    else if (state & AFTER) { ix = x + w - mr - iw; tx = ix - tw - s; }
    else { ix = x + w - mr - iw; tx = x + w - mr - tw; }
  } else {
    if (state & BEFORE) { ix = x + (ml + w - mr) / 2 - (tw + iw + s) / 2; tx = ix + iw + s; }
    else if (state & AFTER) { tx = x + (ml + w - mr) / 2 - (tw + iw + s) / 2; ix = tx + tw + s; }
    else { ix = x + (ml + w - mr) / 2 - iw / 2; tx = x + (ml + w - mr) / 2 - tw / 2; }
  }

  // A text wider than the cell shows its beginning: centred or to the
  // right, its start stood cut off at the left.
  const FXint start = x + ml + ((state & BEFORE) ? iw + s : 0);
  if (tw > w - ml - mr - ((state & (BEFORE | AFTER)) ? iw + s : 0) && tx < start) {
    if (state & (BEFORE | AFTER)) ix += start - tx;
    tx = start;
  }

  if (state & TOP) {
    if (state & ABOVE) { iy = y + mt; ty = iy + ih; }
    else if (state & BELOW) { ty = y + mt; iy = ty + th; }
    else { iy = y + mt; ty = y + mt; }
  } else if (state & BOTTOM) {
    if (state & ABOVE) { ty = y + h - mb - th; iy = ty - ih; }
    else if (state & BELOW) { iy = y + h - mb - ih; ty = iy - th; }
    else { iy = y + h - mb - ih; ty = y + h - mb - th; }
  } else {
    if (state & ABOVE) { iy = y + (mt + h - mb) / 2 - (th + ih) / 2; ty = iy + ih; }
    else if (state & BELOW) { ty = y + (mt + h - mb) / 2 - (th + ih) / 2; iy = ty + th; }
    else { iy = y + (mt + h - mb) / 2 - ih / 2; ty = y + (mt + h - mb) / 2 - th / 2; }
  }

  if (icn) dc.drawIcon(icn, ix, iy);

  if (state & SELECTED)
    dc.setForeground(table->getSelTextColor());
  else if (useTextColor)
    dc.setForeground(textColor);
  else
    dc.setForeground(table->getTextColor());

  // Each line justified within the text block as the label's are, measured
  // in the font the context draws with; the block keeps the cell's
  // justification, so that a column's cells stay aligned on paper.
  const FXuint justify = (state & LEFT) ? JUSTIFY_LEFT : (state & RIGHT) ? JUSTIFY_RIGHT : 0;
  kvDraw::labelText(dc, font, justify, lbl, -1, tx, ty, tw, false);
}

FXWindow* cColorTableItem::getControlFor(FXTable* table) {
  cTextField* field = new cTextField(table, 1, NULL, 0, TEXTFIELD_ENTER_ONLY, 0, 0, 0, 0, table->getMarginLeft(),
                                     table->getMarginRight(), table->getMarginTop(), table->getMarginBottom());
  FXuint justify = 0;
  if (state & LEFT) justify |= JUSTIFY_LEFT;
  if (state & RIGHT) justify |= JUSTIFY_RIGHT;
  if (state & TOP) justify |= JUSTIFY_TOP;
  if (state & BOTTOM) justify |= JUSTIFY_BOTTOM;
  field->create();
  field->setJustify(justify);
  field->setFont(table->getFont());
  field->setBackColor(table->getBackColor());
  field->setTextColor(table->getTextColor());
  field->setSelBackColor(table->getSelBackColor());
  field->setSelTextColor(table->getSelTextColor());
  // Selected, so that typing replaces it, and from its start, as the cell
  // shows it.
  kvShowText(field, getText(), true);
  return field;
}

FXDEFMAP(cColorTable) cColorTableMap[] = {
    FXMAPFUNC(SEL_QUERY_TIP, 0, cColorTable::onCmdQueryTip),
    FXMAPFUNC(SEL_PAINT, 0, cColorTable::onPaint),
    FXMAPFUNC(SEL_COMMAND, FXTable::ID_CANCEL_INPUT, cColorTable::onCmdCancelInput),
    FXMAPFUNC(SEL_COMMAND, FXTable::ID_COPY_SEL, cColorTable::onCmdCopySel),
    FXMAPFUNC(SEL_COMMAND, FXTable::ID_CUT_SEL, cColorTable::onCmdCutSel),
    FXMAPFUNC(SEL_COMMAND, FXTable::ID_DELETE_SEL, cColorTable::onCmdDeleteSel),
    FXMAPFUNC(SEL_COMMAND, FXTable::ID_PASTE_SEL, cColorTable::onCmdPasteSel),
};

FXIMPLEMENT(cColorTable, FXTable, cColorTableMap, ARRAYNUMBER(cColorTableMap))

cColorTable::cColorTable(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                         FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTable(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FXTableItem* cColorTable::createItem(const FXString& text, FXIcon* icon, void* ptr) {
  return new cColorTableItem(text, icon, ptr);
}

cColorTableItem* cColorTable::getItem(FXint r, FXint c) const {
  FXTableItem* item = FXTable::getItem(r, c);
  return (item && item->isMemberOf(FXMETACLASS(cColorTableItem))) ? static_cast<cColorTableItem*>(item) : NULL;
}

cColorTableItem* cColorTable::itemAt(FXint r, FXint c) {
  FXTableItem* item = cells[r * ncols + c];
  if (!item) {
    item = createItem(FXString::null, NULL, NULL);
    cells[r * ncols + c] = item;
    if (isItemSelected(r, c)) item->setSelected(TRUE);
  }
  return item->isMemberOf(FXMETACLASS(cColorTableItem)) ? static_cast<cColorTableItem*>(item) : NULL;
}

void cColorTable::setItemText(FXint r, FXint c, const FXString& text) {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) {
    fxerror("%s::setItemText: index out of range col=%d, row=%d.\n", getClassName(), c, r);
  }
  FXTableItem* item = cells[r * ncols + c];
  if (!item) {
    itemAt(r, c);
    item = cells[r * ncols + c];
  }
  if (item->getText() != text) {
    item->setText(text);
    updateItem(r, c);
  }
}

void cColorTable::resetRows(FXint rows) {
  if (nrows > 0) removeRows(0, nrows);
  if (rows > 0) insertRows(0, rows);
}

void cColorTable::insertRows(FXint row, FXint nr, FXbool notify) {
  rowInsertions++;
  FXTable::insertRows(row, nr, notify);
}

void* cColorTable::getItemData(FXint r, FXint c) const {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) {
    fxerror("%s::getItemData: index out of range (%dx%d).\n", getClassName(), r, c);
  }
  return FXTable::getItemData(r, c);
}

void cColorTable::removeRange(FXint startrow, FXint endrow, FXint startcol, FXint endcol, FXbool notify) {
  if (startrow < 0 || startcol < 0 || nrows <= endrow || ncols <= endcol) {
    fxerror("%s::clearRange: index out of range.\n", getClassName());
  }
  FXTable::removeRange(startrow, endrow, startcol, endcol, notify);
}

void cColorTable::setCellColor(FXint r, FXint c, FXColor color) {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) return;
  cColorTableItem* item = itemAt(r, c);
  if (item && item->cellColor != color) {
    item->cellColor = color;
    update();
  }
}

FXColor cColorTable::getCellColor(FXint r, FXint c) const {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) return FXRGB(255, 255, 255);
  cColorTableItem* item = getItem(r, c);
  return item ? item->cellColor : FXRGB(255, 255, 255);
}

void cColorTable::setCellEditable(FXint r, FXint c, bool editable) {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) return;
  cColorTableItem* item = itemAt(r, c);
  if (item) item->cellEditable = editable;
}

bool cColorTable::getCellEditable(FXint r, FXint c) const {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) return false;
  cColorTableItem* item = getItem(r, c);
  return item && item->cellEditable;
}

void cColorTable::setSelectable(bool on) { selectable = on; }

bool cColorTable::getSelectable() const { return selectable; }

void cColorTable::setTipText(const FXString& text) { tipText = text; }

namespace {

bool holds(const FXTableRange& a) { return a.fm.row >= 0 && a.fm.col >= 0 && a.to.row >= 0 && a.to.col >= 0; }

// Calls f(r, c) for each cell of a that is not in b, passing over the rows b
// covers whole.
template <class F>
void cellsOutside(const FXTableRange& a, const FXTableRange& b, F f) {
  const bool hasB = holds(b);
  for (FXint r = a.fm.row; r <= a.to.row; r++) {
    const bool rowInB = hasB && b.fm.row <= r && r <= b.to.row;
    if (rowInB && b.fm.col <= a.fm.col && a.to.col <= b.to.col) {
      r = FXMIN(a.to.row, b.to.row);
      continue;
    }
    for (FXint c = a.fm.col; c <= a.to.col; c++)
      if (!rowInB || c < b.fm.col || b.to.col < c) f(r, c);
  }
}

}  // namespace

// Every way of selecting ends here, so switching this off stops them all while
// moving the current cell still works. Only the cells entering or leaving the
// selection are visited: the toolkit's own walked the whole of both ranges,
// so a drag down a long table cost the square of its rows.
FXbool cColorTable::selectRange(FXint startrow, FXint endrow, FXint startcol, FXint endcol, FXbool notify) {
  if (!selectable) return TRUE;
  if (startrow < 0 || startcol < 0 || endrow < 0 || endcol < 0 || nrows <= startrow || ncols <= startcol ||
      nrows <= endrow || ncols <= endcol)
    return FXTable::selectRange(startrow, endrow, startcol, endcol, FALSE);
  const FXTableRange before = selection;
  FXTableRange now;
  now.fm.row = FXMIN(startrow, endrow);
  now.to.row = FXMAX(startrow, endrow);
  now.fm.col = FXMIN(startcol, endcol);
  now.to.col = FXMAX(startcol, endcol);
  selection = now;
  // A cell entering or leaving the selection is painted anew, an empty one
  // too: its background is the selection's.
  auto mark = [this](bool on) {
    return [this, on](FXint r, FXint c) {
      if (FXTableItem* item = cells[r * ncols + c]) item->setSelected(on);
      updateItem(r, c);
    };
  };
  FXTablePos left;
  left.row = left.col = -1;
  if (holds(before))
    cellsOutside(before, now, [&](FXint r, FXint c) {
      if (left.row < 0) left = {r, c};
      mark(false)(r, c);
    });
  bool grown = false;
  cellsOutside(now, before, [&](FXint r, FXint c) {
    grown = true;
    mark(true)(r, c);
  });
  if (!notify || !target) return TRUE;
  if (left.row >= 0) target->tryHandle(this, FXSEL(SEL_DESELECTED, message), (void*)&left);
  if (!grown) return TRUE;
  FXTablePos reached;
  reached.row = now.fm.row != now.to.row && now.fm.row == current.row ? now.to.row : now.fm.row;
  reached.col = now.fm.col != now.to.col && now.fm.col == current.col ? now.to.col : now.fm.col;
  target->tryHandle(this, FXSEL(SEL_SELECTED, message), (void*)&reached);
  return TRUE;
}

// The toolkit tells of every cell let go while the range still holds them
// all: the target hears once, of the first cell, with nothing selected.
FXbool cColorTable::killSelection(FXbool notify) {
  const FXTableRange before = selection;
  const FXbool done = FXTable::killSelection(FALSE);
  if (notify && target && holds(before)) {
    FXTablePos first = before.fm;
    target->tryHandle(this, FXSEL(SEL_DESELECTED, message), (void*)&first);
  }
  return done;
}

void cColorTable::startInput(FXint r, FXint c) {
  if (r < 0 || c < 0 || nrows <= r || ncols <= c) return;
  if (editor || !isEditable()) return;
  if (!getCellEditable(r, c)) return;
  FXTable::startInput(r, c);
}

// Escape keeps what was typed when someone listens for it; a table without a
// target leaves the editor open.
long cColorTable::onCmdCancelInput(FXObject*, FXSelector, void*) {
  if (target) acceptInput(TRUE);
  return 1;
}

void cColorTable::clearSelectedText() {
  FXTableRange range = selection;
  bool any = false;
  for (FXint r = range.fm.row; r <= range.to.row; r++) {
    for (FXint c = range.fm.col; c <= range.to.col; c++) {
      cColorTableItem* item = getItem(r, c);
      if (!item || !item->cellEditable) continue;
      any = true;
      if (!item->getText().empty()) {
        item->setText(FXString::null);
        updateItem(r, c);
      }
    }
  }
  if (any && target) target->tryHandle(this, FXSEL(SEL_REPLACED, message), (void*)&range);
}

// The toolkit's cut removes the items (colours and flags with them): copy the
// block, then clear only the text of the editable cells.
long cColorTable::onCmdCutSel(FXObject*, FXSelector, void*) {
  if (!isEditable()) {
    getApp()->beep();
    return 1;
  }
  if (isAnythingSelected() && copySelection()) clearSelectedText();
  return 1;
}

long cColorTable::onCmdCopySel(FXObject*, FXSelector, void*) {
  if (isAnythingSelected()) copySelection();
  return 1;
}

// The block goes out with a TAB between cells and a line end after each row;
// a cell's own TABs and line breaks (a stored name pasted with one) go as
// blanks, so the block keeps its rows and columns where it is pasted.
bool cColorTable::copySelection() {
  FXDragType types[5] = {stringType, textType, csvType, utf8Type, utf16Type};
  if (!acquireClipboard(types, 5)) return false;
  clipped = FXString::null;
  for (FXint r = selection.fm.row; r <= selection.to.row; r++) {
    for (FXint c = selection.fm.col; c <= selection.to.col; c++) {
      if (c > selection.fm.col) clipped += '\t';
      // Each cell whole, as it shows (no text has more characters than bytes).
      if (const FXTableItem* item = cells[r * ncols + c])
        clipped += kvBlankBreaks(kvShown(item->getText(), item->getText().length()));
    }
    clipped += '\n';
  }
  return true;
}

long cColorTable::onCmdDeleteSel(FXObject*, FXSelector, void*) {
  if (!isEditable()) {
    getApp()->beep();
    return 1;
  }
  if (isAnythingSelected()) clearSelectedText();
  return 1;
}

// Pastes a block (TAB between cells, newline between rows) at the selection or
// the current cell, clipped to the table; only editable cells take a value.
long cColorTable::onCmdPasteSel(FXObject*, FXSelector, void*) {
  if (!isEditable()) {
    getApp()->beep();
    return 1;
  }
  FXTablePos at = isAnythingSelected() ? selection.fm : current;
  if (at.row < 0 || at.col < 0 || nrows <= at.row || ncols <= at.col) return 1;

  // Text forms carry TABs between cells; CSV (commas) only when nothing else is offered.
  FXString text;
  FXchar separator = '\t';
  if (kvPastedText(this, FROM_CLIPBOARD, text)) {
    // as it is
  } else if (getDNDData(FROM_CLIPBOARD, csvType, text)) {
    separator = ',';
  } else {
    return 1;
  }
  text.substitute("\r", "");
  if (text.empty()) return 1;
  if (text[text.length() - 1] == '\n') text.trunc(text.length() - 1);

  FXint lastRow = at.row, lastCol = at.col;
  FXint r = at.row;
  FXint beg = 0;
  while (beg <= text.length()) {
    FXint eol = text.find('\n', beg);
    if (eol < 0) eol = text.length();
    if (r < nrows) {
      FXint c = at.col;
      FXint cb = beg;
      while (cb <= eol) {
        FXint tab = text.find(separator, cb);
        if (tab < 0 || tab > eol) tab = eol;
        if (c < ncols) {
          if (r > lastRow) lastRow = r;
          if (c > lastCol) lastCol = c;
          if (getCellEditable(r, c)) {
            FXString value = text.mid(cb, tab - cb);
            FXTableItem* item = cells[r * ncols + c];
            if (item->getText() != value) {
              item->setText(value);
              updateItem(r, c);
              if (target) {
                FXTableRange range;
                range.fm.row = startRow(r, c);
                range.fm.col = startCol(r, c);
                range.to.row = endRow(r, c);
                range.to.col = endCol(r, c);
                target->tryHandle(this, FXSEL(SEL_REPLACED, message), (void*)&range);
              }
            }
          }
        }
        c++;
        cb = tab + 1;
      }
    }
    r++;
    beg = eol + 1;
  }
  selectRange(at.row, lastRow, at.col, lastCol, TRUE);
  return 1;
}

long cColorTable::onCmdQueryTip(FXObject* sender, FXSelector sel, void* ptr) {
  if (FXWindow::onQueryTip(sender, sel, ptr)) return 1;
  if ((flags & FLAG_TIP) && !tipText.empty()) {
    sender->handle(this, FXSEL(SEL_COMMAND, ID_SETSTRINGVALUE), (void*)&tipText);
    return 1;
  }
  return 0;
}

// The toolkit draws the grid before the cells, each cell's background beside
// its one-pixel rules. On paper a rule can round onto the same line as that
// background and vanish under it: there the cell draws its rules once more.
void cColorTableItem::drawRulesOnPaper(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  if (dynamic_cast<FXDCWindow*>(&dc)) return;
  const FXColor background = dc.getForeground();
  dc.setForeground(table->getGridColor());
  if (table->isHorzGridShown()) dc.fillRectangle(x, y, w, 1);
  if (table->isVertGridShown()) dc.fillRectangle(x, y, 1, h);
  dc.setForeground(background);
}

void cColorTableItem::drawBackground(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  FXTableItem::drawBackground(table, dc, x, y, w, h);
  drawRulesOnPaper(table, dc, x, y, w, h);
}

void cColorTable::drawCell(FXDC& dc, FXint sr, FXint er, FXint sc, FXint ec) {
  FXint yt = rowHeader->getY() + rowHeader->getItemOffset(sr);
  FXint yb = rowHeader->getY() + rowHeader->getItemOffset(er) + rowHeader->getItemSize(er);
  FXint xl = colHeader->getX() + colHeader->getItemOffset(sc);
  FXint xr = colHeader->getX() + colHeader->getItemOffset(ec) + colHeader->getItemSize(ec);
  if (xl >= xr || yt >= yb) return;

  dc.setClipRectangle(xl, yt, xr - xl + vgrid, yb - yt + hgrid);

  if (isItemSelected(sr, sc)) {
    dc.setForeground(selbackColor);
  } else if (sr == er && sc == ec) {
    cColorTableItem* colored = getItem(sr, sc);
    dc.setForeground(colored ? colored->cellColor : FXRGB(255, 255, 255));
  } else {
    dc.setForeground(backColor);
  }

  cColorTableItem* own = getItem(sr, sc);
  if (own)
    own->draw(this, dc, xl, yt, xr - xl, yb - yt);
  else {
    dc.fillRectangle(xl + vgrid, yt + hgrid, xr - xl - vgrid, yb - yt - hgrid);
    cColorTableItem::drawRulesOnPaper(this, dc, xl, yt, xr - xl, yb - yt);
  }

  if (hasFocus() && sr <= current.row && current.row <= er && sc <= current.col && current.col <= ec) {
    dc.drawFocusRectangle(xl + 2, yt + 2, xr + vgrid - xl - 4, yb + hgrid - yt - 4);
  }
}

void cColorTable::paintTable(FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  dc.setFont(font);
  FXint tablew = colHeader->getX() + colHeader->getTotalSize();
  FXint tableh = rowHeader->getY() + rowHeader->getTotalSize();
  dc.setForeground(backColor);
  dc.fillRectangle(tablew, 0, width - tablew, height);
  dc.fillRectangle(0, tableh, tablew, height - tableh);
  if (nrows > 0 && ncols > 0) drawContents(dc, x, y, w, h);
}

// A paint event, or the printer paint call: the whole table into the given
// context, which stays open.
long cColorTable::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  if (kvDraw::printerPaint(sender, sel, ptr, [this](FXDC& dc) { paintTable(dc, 0, 0, width, height); })) return 1;
  FXEvent* event = static_cast<FXEvent*>(ptr);
  FXDCWindow dc(this, event);
  paintTable(dc, event->rect.x, event->rect.y, event->rect.w, event->rect.h);
  return 1;
}

FXint cColorTable::getDefaultWidth() {
  const FXint shown = FXMIN(getVisibleColumns(), getNumColumns());
  if (getVisibleColumns() <= 0) return FXTable::getDefaultWidth();
  FXint width = FXTable::getDefaultWidth() - getVisibleColumns() * getDefColumnWidth();
  for (FXint c = 0; c < shown; c++) width += getColumnWidth(c);
  return width;
}
