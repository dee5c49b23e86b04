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

void cLabel::paint(FXDC& dc) {
  FXint tw = 0, th = 0, iw = 0, ih = 0, tx, ty, ix, iy;
  dc.clearClipRectangle();
  dc.setForeground(backColor);
  dc.fillRectangle(0, 0, width, height);
  if (!label.empty()) {
    tw = labelWidth(label);
    th = labelHeight(label);
  }
  if (icon) {
    iw = icon->getWidth();
    ih = icon->getHeight();
  }
  just_x(tx, ix, tw, iw);
  just_y(ty, iy, th, ih);
  // The width the label gives its text (less an icon beside it): no more
  // than the text's when the layout sized the label to it.
  FXint room = width - padleft - padright - 2 * border;
  if (iw && tw && (options & (ICON_BEFORE_TEXT | ICON_AFTER_TEXT))) room -= iw + 4;
  const bool sizedToText = room <= tw;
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
      kvDraw::labelText(dc, font, options, label, hotoff, tx, ty, tw, sizedToText);
    } else {
      dc.setForeground(hiliteColor);
      kvDraw::labelText(dc, font, options, label, hotoff, tx + 1, ty + 1, tw, sizedToText);
      dc.setForeground(shadowColor);
      kvDraw::labelText(dc, font, options, label, hotoff, tx, ty, tw, sizedToText);
    }
  }
  kvDraw::frame(dc, *this, 0, 0, width, height);
}
