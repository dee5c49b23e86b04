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

// The toolkit's width, the text measured as it is drawn: the toolkit's own
// measure of a line wraps round past some 32,000 pixels.
FXint cLabel::getDefaultWidth() {
  FXint tw = 0, iw = 0;
  if (!label.empty()) {
    const kvTextMeasure measure = kvDraw::screenMeasure(font);
    for (const sTextLine& l : kvBreakLines(label, 0, measure))
      tw = FXMAX(tw, measure(&label[l.begin], l.end - l.begin));
  }
  if (icon) iw = icon->getWidth();
  const FXint s = (iw && tw) ? 4 : 0;
  const FXint inside = (options & (ICON_AFTER_TEXT | ICON_BEFORE_TEXT)) ? tw + iw + s : FXMAX(tw, iw);
  const FXint w = padleft + padright + (border << 1) + inside;
  return wrapWidth > 0 ? FXMIN(w, wrapWidth) : w;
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
    const kvTextMeasure measure = kvDraw::screenMeasure(font);
    for (const sTextLine& l : lines) tw = FXMAX(tw, measure(&label[l.begin], l.end - l.begin));
    th = (FXint)lines.size() * font->getFontHeight();
  }
  if (icon) {
    iw = icon->getWidth();
    ih = icon->getHeight();
  }
  just_x(tx, ix, tw, iw);
  just_y(ty, iy, th, ih);
  // A text wider than the label shows its beginning: centred or to the
  // right, as the toolkit places it, its start stood cut off at the left.
  const FXint start = padleft + border + ((iw && tw && (options & ICON_BEFORE_TEXT)) ? iw + 4 : 0);
  if (tw > textRoom(width) && tx < start) {
    if (options & (ICON_BEFORE_TEXT | ICON_AFTER_TEXT)) ix += start - tx;
    tx = start;
  }
  // The width the label gives its text: no more than the text's when the
  // layout sized the label to it.
  const bool sizedToText = textRoom(width) <= tw;
  // A text wider than its room ends at the label's sides on paper as on the
  // screen, whose window cuts it there: it never runs over its neighbours.
  // Above and below, paper keeps what its fonts draw past the label.
  if (tw > textRoom(width)) dc.setClipRectangle(0, -height, width, 3 * height);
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
