#include "cTextField.h"

#include "kvDraw.h"

FXDEFMAP(cTextField) cTextFieldMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cTextField::onPaint),
    FXMAPFUNC(SEL_FOCUSIN, 0, cTextField::onFocusIn),
    FXMAPFUNC(SEL_FOCUSOUT, 0, cTextField::onFocusOut),
};

FXIMPLEMENT(cTextField, cLineField, cTextFieldMap, ARRAYNUMBER(cTextFieldMap))

cTextField::cTextField(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                       FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : cLineField(p, ncols, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

void cTextField::create() {
  font = kvDraw::shownFont(font);
  cLineField::create();
}

void cTextField::setFont(FXFont* f) { cLineField::setFont(kvDraw::shownFont(f)); }

long cTextField::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  if (kvDraw::printerPaint(sender, sel, ptr, [this](FXDC& dc) { paint(dc, true); })) return 1;
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  paint(dc, false);
  return 1;
}

// The toolkit draws only the cursor as the focus comes or goes: right-to-left
// text changes its order then (shownOrder), and the field is drawn anew.
long cTextField::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  const long handled = cLineField::onFocusIn(sender, sel, ptr);
  if (kvHasRightToLeft(contents.text(), static_cast<size_t>(contents.length()))) update();
  return handled;
}

long cTextField::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  const long handled = cLineField::onFocusOut(sender, sel, ptr);
  if (kvHasRightToLeft(contents.text(), static_cast<size_t>(contents.length()))) update();
  return handled;
}

// Reading order, but while the field is being edited (it has the focus on
// the screen, or part of its text is selected) the order typed: the toolkit
// puts the cursor, the selection and a click's place by that order.
kvOrder cTextField::shownOrder(bool paper) const {
  if (options & TEXTFIELD_PASSWD) return kvOrder::typed;
  if (!paper && hasFocus()) return kvOrder::typed;
  const FXint si = FXMIN(anchor, cursor), ei = FXMAX(anchor, cursor);
  if (hasSelection() && si != ei && (si > 0 || ei < contents.length())) return kvOrder::typed;
  return kvOrder::reading;
}

void cTextField::paint(FXDC& dc, bool paper) {
  dc.clearClipRectangle();
  kvDraw::frame(dc, *this, 0, 0, width, height);
  dc.setForeground(isEnabled() ? backColor : baseColor);
  dc.fillRectangle(border, border, width - 2 * border, height - 2 * border);
  dc.setClipRectangle(border, border, width - 2 * border, height - 2 * border);
  drawRange(dc, 0, contents.length(), shownOrder(paper));
  if (flags & FLAG_CARET) {
    const FXint xx = coord(cursor) - 1;
    dc.setForeground(cursorColor);
    dc.fillRectangle(xx, padtop + border, 1, height - padbottom - padtop - 2 * border);
    dc.fillRectangle(xx - 2, padtop + border, 5, 1);
    dc.fillRectangle(xx - 2, height - border - padbottom - 1, 5, 1);
  }
}

// A TAB leaves its room blank: the cursor and selection stand where the
// toolkit measures them.
void cTextField::drawFragment(FXDC& dc, FXint x, FXint y, FXint fm, FXint to) {
  y += font->getFontAscent();
  for (FXint at = fm; at < to;) {
    FXint end = at;
    while (end < to && contents[end] != '\t') end++;
    if (end > at)
      kvDraw::text(dc, font, x + kvDraw::textWidth(dc, font, contents.text(), at, kvOrder::typed), y, &contents[at],
                   end - at, kvOrder::typed);
    at = end + 1;
  }
}

void cTextField::drawStars(FXDC& dc, FXint x, FXint y, FXint fm, FXint to) {
  const FXint cw = kvDraw::textWidth(dc, font, "*", 1);
  FXint i = contents.index(fm);
  const FXint n = contents.index(to) - i;
  FXString stars;
  for (FXint k = 0; k < n; k++) stars += '*';
  kvDraw::text(dc, font, x + cw * i, y + font->getFontAscent(), stars.text(), stars.length());
}

// The toolkit field's text drawing: justification, password stars, selection.
// A text shown in reading order is drawn whole, selected whole or not at all.
void cTextField::drawRange(FXDC& dc, FXint fm, FXint to, kvOrder order) {
  const FXint rr = width - border - padright;
  const FXint ll = border + padleft;
  const FXint mm = (ll + rr) / 2;
  if (to <= fm) return;
  dc.setFont(font);
  dc.setForeground(textColor);

  FXint yy;
  const FXint hh = font->getFontHeight();
  if (options & JUSTIFY_TOP) yy = padtop + border;
  else if (options & JUSTIFY_BOTTOM) yy = height - padbottom - border - hh;
  else yy = border + padtop + (height - padbottom - padtop - 2 * border - hh) / 2;

  const bool stars = (options & TEXTFIELD_PASSWD) != 0;
  const bool whole = kvReordered(contents.text(), contents.length(), order);
  if (!whole) order = kvOrder::typed;
  FXint ww;
  // Measured as the context draws: on paper in the printed font.
  if (stars) ww = kvDraw::textWidth(dc, font, "*", 1) * contents.count();
  else ww = kvDraw::textWidth(dc, font, contents, order);
  FXint xx;
  if (options & JUSTIFY_RIGHT) xx = shift + rr - ww;
  else if (options & JUSTIFY_LEFT) xx = shift + ll;
  else xx = shift + mm - ww / 2;

  FXint si = anchor < cursor ? anchor : cursor;
  FXint ei = anchor < cursor ? cursor : anchor;
  if (whole) {
    if (hasSelection() && si != ei) {
      dc.setForeground(hasFocus() ? selbackColor : baseColor);
      dc.fillRectangle(xx, padtop + border, ww, height - padtop - padbottom - 2 * border);
      dc.setForeground(hasFocus() ? seltextColor : textColor);
    }
    kvDraw::text(dc, font, xx, yy + font->getFontAscent(), contents.text(), contents.length(), order);
    return;
  }
  auto text = [&](FXint a, FXint b) {
    if (stars) drawStars(dc, xx, yy, a, b);
    else drawFragment(dc, xx, yy, a, b);
  };
  auto offset = [&](FXint i) {
    return stars ? kvDraw::textWidth(dc, font, "*", 1) * contents.index(i)
                 : kvDraw::textWidth(dc, font, contents.text(), i, kvOrder::typed);
  };
  if (!hasSelection() || si == ei || to <= si || ei <= fm) {
    text(fm, to);
    return;
  }
  if (fm < si) text(fm, si);
  else si = fm;
  if (ei < to) text(ei, to);
  else ei = to;
  if (si < ei) {
    const FXint sx = xx + offset(si), ex = xx + offset(ei);
    if (hasFocus()) {
      dc.setForeground(selbackColor);
      dc.fillRectangle(sx, padtop + border, ex - sx, height - padtop - padbottom - 2 * border);
      dc.setForeground(seltextColor);
    } else {
      dc.setForeground(baseColor);
      dc.fillRectangle(sx, padtop + border, ex - sx, height - padtop - padbottom - 2 * border);
      dc.setForeground(textColor);
    }
    text(si, ei);
  }
}
