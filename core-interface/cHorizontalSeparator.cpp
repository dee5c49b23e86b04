/*
 * Paints a separator, either into its window on a paint event or whole into a device context that
 * kvDraw::printerPaint hands over. Both paths go through paint, which fills the back, draws the
 * frame and then one or two one-pixel lines centred across or down the inside.
 */
#include "cHorizontalSeparator.h"

#include "kvDraw.h"

FXDEFMAP(cHorizontalSeparator) cHorizontalSeparatorMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cHorizontalSeparator::onPaint),
};

FXIMPLEMENT(cHorizontalSeparator, FXHorizontalSeparator, cHorizontalSeparatorMap,
            ARRAYNUMBER(cHorizontalSeparatorMap))

cHorizontalSeparator::cHorizontalSeparator(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                                           FXint pr, FXint pt, FXint pb)
    : FXHorizontalSeparator(p, opts, x, y, w, h, pl, pr, pt, pb) {}

long cHorizontalSeparator::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  // When printerPaint takes the call, the whole widget is painted, not only an exposed rectangle.
  if (kvDraw::printerPaint(sender, sel, ptr, [this](FXDC& dc) { paint(dc, 0, 0, width, height); })) return 1;
  FXEvent* ev = static_cast<FXEvent*>(ptr);
  FXDCWindow dc(this, ev);
  paint(dc, ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h);
  return 1;
}

// (x, y, w, h): the part to fill with the back colour.
void cHorizontalSeparator::paint(FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  // With no clip, the frame and lines reach the whole widget.
  dc.clearClipRectangle();
  const FXint b = border;
  // Line thickness: groove and ridge draw two lines, the plain style one.
  const FXint k = (options & (SEPARATOR_GROOVE | SEPARATOR_RIDGE)) ? 2 : 1;
  dc.setForeground(backColor);
  dc.fillRectangle(x, y, w, h);
  kvDraw::frame(dc, *this, 0, 0, width, height);

  // Across when the inside is wider than high, else down.
  const bool across = height - padtop - padbottom < width - padleft - padright;
  FXint lx, ly, len;
  if (across) {
    lx = b + padleft;
    // Centres the k lines: height 10, no padding or border, k 2 gives ly 4, so rows 4 and 5.
    ly = b + padtop + (height - padbottom - padtop - 2 * b - k) / 2;
    len = width - padright - padleft - 2 * b;
  } else {
    lx = b + padleft + (width - padleft - padright - 2 * b - k) / 2;
    ly = b + padtop;
    len = height - padtop - padbottom - 2 * b;
  }
  // Back and frame are already drawn when no room for a line is left.
  if (len <= 0) return;
  auto line = [&](FXint offset) {
    if (across)
      dc.fillRectangle(lx, ly + offset, len, 1);
    else
      dc.fillRectangle(lx + offset, ly, 1, len);
  };
  // Groove puts shadow above highlight, and ridge puts highlight above shadow.
  if (options & SEPARATOR_GROOVE) {
    dc.setForeground(shadowColor);
    line(0);
    dc.setForeground(hiliteColor);
    line(1);
  } else if (options & SEPARATOR_RIDGE) {
    dc.setForeground(hiliteColor);
    line(0);
    dc.setForeground(shadowColor);
    line(1);
  } else if (options & SEPARATOR_LINE) {
    dc.setForeground(borderColor);
    line(0);
  }
}
