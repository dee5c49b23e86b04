#include "cText.h"

#include <cstdio>

#include "cApplication.h"
#include "kvDraw.h"

FXDEFMAP(cText) cTextMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cText::onPaint),
    FXMAPFUNC(SEL_FOCUSIN, 0, cText::onFocusIn),
    FXMAPFUNC(SEL_FOCUSOUT, 0, cText::onFocusOut),
    FXMAPFUNC(SEL_COMMAND, FXText::ID_PASTE_SEL, cText::onCmdPasteSel),
    FXMAPFUNC(SEL_COMMAND, FXText::ID_PASTE_MIDDLE, cText::onCmdPasteMiddle),
};

FXIMPLEMENT(cText, FXText, cTextMap, ARRAYNUMBER(cTextMap))

cText::cText(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
             FXint pr, FXint pt, FXint pb)
    : FXText(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  // As creating the window sets it: a box laid out and printed without a
  // window on the display breaks its lines at the same places.
  if (font->id()) tabwidth = tabcolumns * font->getTextWidth(" ", 1);
}

// The paste replaces the selection in one step, as a typed key does: with
// the selection deleted first, an empty clipboard left nothing in its place.
long cText::onCmdPasteSel(FXObject*, FXSelector, void*) {
  kvPaste(this, FROM_CLIPBOARD, isEditable(), ID_INSERT_STRING);
  return 1;
}

// What was selected goes in at the press, and the selection stays in the
// text: the toolkit's insert typed it over a selection holding the press, so
// the box's own selection pasted at its end or in it replaced itself.
long cText::onCmdPasteMiddle(FXObject*, FXSelector, void*) {
  if (!isEditable()) {
    getApp()->beep();
    return 1;
  }
  FXString text;
  if (!kvPastedText(this, FROM_SELECTION, text)) return 1;
  killSelection(TRUE);
  handle(this, FXSEL(SEL_COMMAND, ID_INSERT_STRING), const_cast<FXchar*>(text.text()));
  return 1;
}

// The toolkit draws only the cursor as the focus comes or goes: rows of
// right-to-left text change their order then (rowOrder), and are drawn anew.
long cText::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  const long handled = FXText::onFocusIn(sender, sel, ptr);
  update();
  return handled;
}

long cText::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  const long handled = FXText::onFocusOut(sender, sel, ptr);
  update();
  return handled;
}

long cText::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  if (kvDraw::printerPaint(sender, sel, ptr, [this](FXDC& dc) { paint(dc, 0, 0, width, height, true); })) return 1;
  FXEvent* ev = static_cast<FXEvent*>(ptr);
  {
    FXDCWindow dc(this, ev);
    paint(dc, ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h, false);
  }
  drawCursor(flags);
  return 1;
}

void cText::paint(FXDC& dc, FXint x, FXint y, FXint w, FXint h, bool whole) {
  dc.clearClipRectangle();
  dc.setFont(font);
  dc.setForeground(backColor);
  if (whole || y <= margintop) dc.fillRectangle(barwidth, 0, viewport_w - barwidth, margintop);
  if (whole || y + h >= viewport_h - marginbottom)
    dc.fillRectangle(barwidth, viewport_h - marginbottom, viewport_w - barwidth, marginbottom);
  if (whole || x < barwidth + marginleft)
    dc.fillRectangle(barwidth, margintop, marginleft, viewport_h - margintop - marginbottom);
  if (whole || x + w >= viewport_w - marginright)
    dc.fillRectangle(viewport_w - marginright, margintop, marginright, viewport_h - margintop - marginbottom);
  if (barwidth) {
    dc.setClipRectangle(0, 0, barwidth, height);
    paintNumbers(dc, x, y, w, h);
  }
  dc.setClipRectangle(marginleft + barwidth, margintop, viewport_w - marginright - marginleft - barwidth,
                      viewport_h - margintop - marginbottom);
  if (whole) {
    for (FXint ln = 0; ln < nvisrows; ln++) printRow(dc, ln);
  } else {
    paintRows(dc, x, y, w, h);
  }
}

void cText::paintNumbers(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  const FXint hh = font->getFontHeight();
  const FXint yy = pos_y + margintop + toprow * hh;
  FXint tl = (y - yy) / hh, bl = (y + h - yy) / hh;
  if (tl < 0) tl = 0;
  if (bl >= nvisrows) bl = nvisrows - 1;
  dc.setForeground(barColor);
  dc.fillRectangle(x, y, w, h);
  dc.setForeground(numberColor);
  for (FXint ln = tl; ln <= bl; ln++) {
    char number[20];
    const int n = snprintf(number, sizeof(number), "%d", toprow + ln + 1);
    const FXint tw = kvDraw::textWidth(dc, font, number, n);
    dc.drawText(barwidth - tw, yy + ln * hh + font->getFontAscent(), number, n);
  }
}

void cText::paintRows(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  const FXint hh = font->getFontHeight();
  const FXint yy = pos_y + margintop + toprow * hh;
  FXint tl = (y - yy) / hh, bl = (y + h - yy) / hh;
  if (tl < 0) tl = 0;
  if (bl >= nvisrows) bl = nvisrows - 1;
  for (FXint ln = tl; ln <= bl; ln++) paintRow(dc, ln, x, x + w);
}

cText::Row cText::row(FXint line) const {
  Row r;
  r.begin = visrows[line];
  r.trueEnd = r.end = visrows[line + 1];
  // A row's last blank (its break) is drawn as fill.
  if (r.begin < r.end && Ascii::isSpace(getByte(r.end - 1))) r.end--;
  r.height = font->getFontHeight();
  r.y = pos_y + margintop + (toprow + line) * r.height;
  r.base = marginleft + barwidth + pos_x;
  return r;
}

// The order of the paragraph that holds pos (kvParagraphOrder), read from
// its beginning only as far as it takes.
kvOrder cText::paragraphOrder(FXint pos) const {
  const FXint from = lineStart(pos), end = lineEnd(pos);
  FXString text;
  for (FXint n = 64;; n *= 8) {
    const FXint to = FXMIN(end, from + n);
    extractText(text, from, to - from);
    const kvOrder order = kvParagraphOrder(text.text(), static_cast<size_t>(text.length()));
    if (order != kvOrder::reading || to == end) return order;
  }
}

// A row not being edited (the box has no focus, none of the row is selected
// or marked otherwise) that holds right-to-left text shows in reading order;
// else as typed, where the toolkit puts the cursor, the selection and a
// click's place.
kvOrder cText::rowOrder(const Row& r, bool paper) const {
  if (!paper && hasFocus()) return kvOrder::typed;
  FXString text;
  extractText(text, r.begin, r.end - r.begin);
  if (text.find('\t') >= 0) return kvOrder::typed;
  const kvOrder order = paragraphOrder(r.begin);
  if (!kvReordered(text.text(), static_cast<size_t>(text.length()), order)) return kvOrder::typed;
  return order;
}

// One row in runs of equal style, as the toolkit's text widget paints it; a
// row in reading order whole.
void cText::paintRow(FXDC& dc, FXint line, FXint left, FXint right) const {
  const Row r = row(line);
  const FXint linebeg = r.begin, truelineend = r.trueEnd, lineend = r.end, h = r.height, y = r.y, base = r.base;
  const kvOrder order = rowOrder(r, false);
  if (order != kvOrder::typed) {
    // Blanks are no text, and the row's end is its fill.
    const FXuint all = style(line, linebeg, truelineend, linebeg) & ~STYLE_TEXT;
    bool alike = !(all & STYLE_CONTROL);
    for (FXint pos = linebeg; alike && pos <= lineend; pos = inc(pos))
      alike = (style(line, linebeg, truelineend, pos) & ~STYLE_TEXT) == all;
    if (alike) {
      paintFill(dc, left, y, right - left, h, all);
      paintText(dc, base, y, linebeg, lineend - linebeg, all | STYLE_TEXT, order);
      return;
    }
  }
  FXint x = 0, w = 0, sp, ep, cw;
  for (sp = linebeg; sp < lineend; sp = inc(sp)) {
    cw = charWidth(getChar(sp), x);
    if (x + base + cw >= left) break;
    x += cw;
  }
  FXuint cur = style(line, linebeg, lineend, sp);
  for (ep = sp; ep < lineend; ep = inc(ep)) {
    const FXuint next = style(line, linebeg, truelineend, ep);
    if (next != cur) {
      paintFill(dc, base + x, y, w, h, cur);
      if (cur & STYLE_TEXT) paintText(dc, base + x, y, sp, ep - sp, cur);
      cur = next;
      sp = ep;
      x += w;
      w = 0;
    }
    cw = charWidth(getChar(ep), x + w);
    if (x + base + w >= right) break;
    w += cw;
  }
  paintFill(dc, base + x, y, w, h, cur);
  if (cur & STYLE_TEXT) paintText(dc, base + x, y, sp, ep - sp, cur);
  x += w;
  if (x + base < right) {
    cur = style(line, linebeg, truelineend, ep);
    paintFill(dc, base + x, y, right - base - x, h, cur);
  }
}

// A row on paper: the screen places every word by the screen font's widths,
// and the printed font is narrower, so each run of one style is printed as
// one string, spaces included, placed after the run before it by its printed
// width. Words then stand one space apart in the printed font; tabs keep
// their stops. A row in reading order as the screen shows it.
void cText::printRow(FXDC& dc, FXint line) const {
  const Row r = row(line);
  const FXint linebeg = r.begin, truelineend = r.trueEnd, lineend = r.end, h = r.height, y = r.y, base = r.base;
  const kvOrder order = rowOrder(r, true);
  // Spaces belong to the run around them.
  auto printed = [&](FXint pos) {
    const FXuint s = style(line, linebeg, lineend, pos);
    return getByte(pos) == ' ' ? (s | STYLE_TEXT) : s;
  };
  FXint x = 0;
  FXint sp = linebeg;
  while (sp < lineend) {
    if (getByte(sp) == '\t') {
      const FXint cw = charWidth('\t', x);
      paintFill(dc, base + x, y, cw, h, style(line, linebeg, lineend, sp));
      x += cw;
      sp++;
      continue;
    }
    const FXuint cur = printed(sp);
    FXint ep = inc(sp);
    while (ep < lineend && getByte(ep) != '\t' && printed(ep) == cur) ep = inc(ep);
    const FXint w = kvDraw::textWidth(dc, font, shownText(sp, ep - sp, cur), order);
    paintFill(dc, base + x, y, w, h, cur);
    if (cur & STYLE_TEXT) paintText(dc, base + x, y, sp, ep - sp, cur, order);
    x += w;
    sp = ep;
  }
  if (base + x < viewport_w)
    paintFill(dc, base + x, y, viewport_w - base - x, h, style(line, linebeg, truelineend, lineend));
}

FXString cText::shownText(FXint pos, FXint n, FXuint sty) const {
  FXString text;
  extractText(text, pos, n);
  if (!(sty & STYLE_CONTROL)) return text;
  FXString shown;
  for (FXint i = 0; i < text.length(); i++) {
    shown += '^';
    shown += (FXchar)(text[i] | 0x40);
  }
  return shown;
}

void cText::paintFill(FXDC& dc, FXint x, FXint y, FXint w, FXint h, FXuint sty) const {
  const FXuint index = sty & STYLE_MASK;
  const FXHiliteStyle* hs = (hilitestyles && index) ? &hilitestyles[index - 1] : nullptr;
  if (sty & STYLE_SELECTED) dc.setForeground(hs && hs->selectBackColor ? hs->selectBackColor : selbackColor);
  else if (sty & STYLE_HILITE) dc.setForeground(hs && hs->hiliteBackColor ? hs->hiliteBackColor : hilitebackColor);
  else if (sty & STYLE_ACTIVE) dc.setForeground(hs && hs->activeBackColor ? hs->activeBackColor : activebackColor);
  else dc.setForeground(hs && hs->normalBackColor ? hs->normalBackColor : backColor);
  dc.fillRectangle(x, y, w, h);
}

void cText::paintText(FXDC& dc, FXint x, FXint y, FXint pos, FXint n, FXuint sty, kvOrder order) const {
  const FXuint index = sty & STYLE_MASK;
  const FXHiliteStyle* hs = (hilitestyles && index) ? &hilitestyles[index - 1] : nullptr;
  FXColor color;
  if (sty & STYLE_SELECTED) color = hs && hs->selectForeColor ? hs->selectForeColor : seltextColor;
  else if (sty & STYLE_HILITE) color = hs && hs->hiliteForeColor ? hs->hiliteForeColor : hilitetextColor;
  else color = hs && hs->normalForeColor ? hs->normalForeColor : textColor;
  dc.setForeground(color);
  const FXint baseline = y + font->getFontAscent();
  const FXString text = shownText(pos, n, sty);
  kvDraw::text(dc, font, x, baseline, text.text(), text.length(), order);
  const FXuint extra = hs ? hs->style : 0;
  const FXint tw = kvDraw::textWidth(dc, font, text, order);
  if (extra & STYLE_UNDERLINE) dc.fillRectangle(x, baseline + 1, tw, 1);
  if (extra & STYLE_STRIKEOUT) dc.fillRectangle(x, y + font->getFontAscent() / 2, tw, 1);
}
