#include "cLabel.h"

#include "kvDraw.h"
#include "kvLiteral.h"

FXDEFMAP(cLabel) cLabelMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cLabel::onPaint),
};

FXIMPLEMENT(cLabel, FXLabel, cLabelMap, ARRAYNUMBER(cLabelMap))

cLabel::cLabel(FXComposite* p, const FXString& text, FXIcon* ic, FXuint opts, FXint x, FXint y, FXint w, FXint h,
               FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, kvLiteral(text), ic, opts, x, y, w, h, pl, pr, pt, pb) {}

void cLabel::setText(const FXString& text) { FXLabel::setText(kvLiteral(text)); }

long cLabel::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  if (kvDraw::printerPaint(sender, sel, ptr, [this](FXDC& dc) { paint(dc); })) return 1;
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  paint(dc);
  return 1;
}

FXint cLabel::textRoom(FXint w) const {
  FXint room = w - padleft - padright - 2 * border;
  if (icon && !label.empty() && (options & (ICON_BEFORE_TEXT | ICON_AFTER_TEXT))) room -= icon->getWidth() + 4;
  return room;
}

std::vector<sTextLine> cLabel::textLines(FXint w) const {
  return kvBreakLines(label, wrapWidth > 0 ? FXMAX(1, textRoom(w)) : 0, kvDraw::screenMeasure(font));
}

void cLabel::setWrapWidth(FXint w) {
  if (w == wrapWidth) return;
  wrapWidth = FXMAX(0, w);
  recalc();
  update();
}

// A text the width breaks stands the whole width. The toolkit measures a
// typed line in 16 bits: a paragraph of some 6,000 characters came out a few
// pixels wide, and its text was then broken after every character. A line
// longer than the toolkit measures is told by the lines it breaks into.
FXint cLabel::getDefaultWidth() {
  const FXint w = FXLabel::getDefaultWidth();
  if (wrapWidth <= 0) return w;
  if (w >= wrapWidth) return wrapWidth;
  FXint longest = 0;
  for (FXint at = 0, from = 0; at <= label.length(); at++)
    if (at == label.length() || label[at] == '\n') {
      longest = FXMAX(longest, at - from);
      from = at + 1;
    }
  if (longest <= kvLineMost) return w;
  return (FXint)textLines(wrapWidth).size() > label.contains('\n') + 1 ? wrapWidth : w;
}

// The toolkit's height, with a line more for every break the width makes.
FXint cLabel::getDefaultHeight() {
  const FXint h = FXLabel::getDefaultHeight();
  if (wrapWidth <= 0 || label.empty()) return h;
  const FXint typed = label.contains('\n') + 1;
  return h + ((FXint)textLines(getDefaultWidth()).size() - typed) * font->getFontHeight();
}

void cLabel::paint(FXDC& dc) {
  FXint tw = 0, th = 0, iw = 0, ih = 0, tx, ty, ix, iy;
  dc.clearClipRectangle();
  dc.setForeground(backColor);
  dc.fillRectangle(0, 0, width, height);
  std::vector<sTextLine> lines;
  if (!label.empty()) {
    lines = textLines(width);
    for (const sTextLine& l : lines) tw = FXMAX(tw, font->getTextWidth(&label[l.begin], l.end - l.begin));
    th = (FXint)lines.size() * font->getFontHeight();
  }
  if (icon) {
    iw = icon->getWidth();
    ih = icon->getHeight();
  }
  just_x(tx, ix, tw, iw);
  just_y(ty, iy, th, ih);
  // The width the label gives its text: no more than the text's when the
  // layout sized the label to it.
  const bool sizedToText = textRoom(width) <= tw;
  if (icon) {
    if (isEnabled())
      dc.drawIcon(icon, ix, iy);
    else
      dc.drawIconSunken(icon, ix, iy);
  }
  if (!label.empty()) {
    dc.setFont(font);
    if (isEnabled()) {
      dc.setForeground(textColor);
      kvDraw::labelText(dc, font, options, label, lines, hotoff, tx, ty, tw, sizedToText);
    } else {
      dc.setForeground(hiliteColor);
      kvDraw::labelText(dc, font, options, label, lines, hotoff, tx + 1, ty + 1, tw, sizedToText);
      dc.setForeground(shadowColor);
      kvDraw::labelText(dc, font, options, label, lines, hotoff, tx, ty, tw, sizedToText);
    }
  }
  kvDraw::frame(dc, *this, 0, 0, width, height);
}
