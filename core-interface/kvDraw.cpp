#include "kvDraw.h"

#include <cmath>
#include <map>
#include <string>

#include "cDCNativePrinter.h"
#include "kvUnicode.h"

namespace {

struct Colors {
  FXColor hilite, shadow, border, base;
};

void raised(FXDC& dc, const Colors& c, FXint x, FXint y, FXint w, FXint h) {
  if (w <= 0 || h <= 0) return;
  dc.setForeground(c.shadow);
  dc.fillRectangle(x, y + h - 1, w, 1);
  dc.fillRectangle(x + w - 1, y, 1, h);
  if (w > 1 && h > 1) {
    dc.setForeground(c.hilite);
    dc.fillRectangle(x, y, w - 1, 1);
    dc.fillRectangle(x, y, 1, h - 1);
  }
}

void sunken(FXDC& dc, const Colors& c, FXint x, FXint y, FXint w, FXint h) {
  if (w <= 0 || h <= 0) return;
  dc.setForeground(c.shadow);
  dc.fillRectangle(x, y, w - 1, 1);
  dc.fillRectangle(x, y, 1, h - 1);
  if (w > 1 && h > 1) {
    dc.setForeground(c.hilite);
    dc.fillRectangle(x, y + h - 1, w, 1);
    dc.fillRectangle(x + w - 1, y, 1, h);
  }
}

// Groove (outer dark, inner light) and ridge (the reverse).
void etched(FXDC& dc, FXColor outer, FXColor inner, FXint x, FXint y, FXint w, FXint h) {
  if (w <= 0 || h <= 0) return;
  dc.setForeground(outer);
  dc.fillRectangle(x, y, w, 1);
  dc.fillRectangle(x, y, 1, h);
  if (w > 1 && h > 1) {
    dc.fillRectangle(x + w - 2, y + 1, 1, h - 2);
    dc.fillRectangle(x + 1, y + h - 2, w - 2, 1);
    dc.setForeground(inner);
    dc.fillRectangle(x + 1, y + 1, w - 3, 1);
    dc.fillRectangle(x + 1, y + 1, 1, h - 3);
    dc.fillRectangle(x + w - 1, y, 1, h);
    dc.fillRectangle(x, y + h - 1, w, 1);
  }
}

// Two nested bevels: outer bottom-right, outer top-left, inner bottom-right,
// inner top-left, each only while the box is large enough for it.
void doubleBevel(FXDC& dc, FXColor outerLow, FXColor outerHigh, FXColor innerLow, FXColor innerHigh, FXint x,
                 FXint y, FXint w, FXint h) {
  if (w <= 0 || h <= 0) return;
  dc.setForeground(outerLow);
  dc.fillRectangle(x, y + h - 1, w, 1);
  dc.fillRectangle(x + w - 1, y, 1, h);
  if (w <= 1 || h <= 1) return;
  dc.setForeground(outerHigh);
  dc.fillRectangle(x, y, w - 1, 1);
  dc.fillRectangle(x, y, 1, h - 1);
  if (w <= 2 || h <= 2) return;
  dc.setForeground(innerLow);
  dc.fillRectangle(x + 1, y + h - 2, w - 2, 1);
  dc.fillRectangle(x + w - 2, y + 1, 1, h - 2);
  if (w <= 3 || h <= 3) return;
  dc.setForeground(innerHigh);
  dc.fillRectangle(x + 1, y + 1, w - 3, 1);
  dc.fillRectangle(x + 1, y + 1, 1, h - 3);
}

void doubleRaised(FXDC& dc, const Colors& c, FXint x, FXint y, FXint w, FXint h) {
  doubleBevel(dc, c.border, c.base, c.shadow, c.hilite, x, y, w, h);
}

void doubleSunken(FXDC& dc, const Colors& c, FXint x, FXint y, FXint w, FXint h) {
  doubleBevel(dc, c.hilite, c.shadow, c.base, c.border, x, y, w, h);
}

}  // namespace

void kvDraw::frame(FXDC& dc, const FXFrame& f, FXint x, FXint y, FXint w, FXint h) {
  const Colors c = {f.getHiliteColor(), f.getShadowColor(), f.getBorderColor(), f.getBaseColor()};
  switch (f.getFrameStyle() & (FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK)) {
    case FRAME_LINE:
      dc.setForeground(c.border);
      dc.drawRectangle(x, y, w - 1, h - 1);
      break;
    case FRAME_SUNKEN: sunken(dc, c, x, y, w, h); break;
    case FRAME_RAISED: raised(dc, c, x, y, w, h); break;
    case FRAME_GROOVE: etched(dc, c.shadow, c.hilite, x, y, w, h); break;
    case FRAME_RIDGE: etched(dc, c.hilite, c.shadow, x, y, w, h); break;
    case FRAME_SUNKEN | FRAME_THICK: doubleSunken(dc, c, x, y, w, h); break;
    case FRAME_RAISED | FRAME_THICK: doubleRaised(dc, c, x, y, w, h); break;
    default: break;
  }
}

namespace {

// Shown text in pieces, each ending where a character starts: the display
// takes one request of some 250,000 characters at most, places text and the
// toolkit measures it in 16-bit numbers of pixels (a piece of 1024 bytes
// stays well inside both). `each` is handed every piece in turn until it
// answers false.
template <class Each>
void pieces(const std::string& shown, Each&& each) {
  const size_t most = 1024;
  for (size_t at = 0; at < shown.size();) {
    size_t end = at + most < shown.size() ? at + most : shown.size();
    while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) end++;
    if (!each(shown.data() + at, static_cast<FXint>(end - at))) return;
    at = end;
  }
}

// The width of text as kvDraw::text shows it on the screen: the toolkit's
// own measure of each piece (also in a twin of shownFont).
FXint screenWidth(const FXFont* font, const FXchar* text, FXint length) {
  if (!font || length <= 0) return 0;
  FXint width = 0;
  pieces(kvComposed(text, static_cast<size_t>(length)), [&](const FXchar* piece, FXint n) {
    width += font->FXFont::getTextWidth(piece, static_cast<FXuint>(n));
    return true;
  });
  return width;
}

class ShownFont : public FXFont {
public:
  ShownFont(FXApp* app, const FXFontDesc& desc) : FXFont(app, desc) {}
  FXint getTextWidth(const FXString& text) const override { return screenWidth(this, text.text(), text.length()); }
  FXint getTextWidth(const FXchar* text, FXuint length) const override {
    return screenWidth(this, text, static_cast<FXint>(length));
  }
};

// The width in the context's units, not rounded: on paper the printed
// font's (fractions of a unit), elsewhere, and on paper in a font whose
// printed widths are not known, the screen's.
double extent(FXDC& dc, FXFont* font, const FXchar* text, FXint length) {
  if (cDCNativePrinter* printer = dynamic_cast<cDCNativePrinter*>(&dc)) {
    const double printed = printer->printedWidth(font, text, static_cast<FXuint>(length));
    if (printed >= 0) return printed;
  }
  return screenWidth(font, text, length);
}

}  // namespace

FXint kvDraw::textWidth(FXDC& dc, FXFont* font, const FXchar* text, FXint length) {
  if (!font || length <= 0) return 0;
  return static_cast<FXint>(std::lround(extent(dc, font, text, length)));
}

FXFont* kvDraw::shownFont(FXFont* font) {
  if (!font || dynamic_cast<ShownFont*>(font)) return font;
  FXFontDesc desc;
  font->getFontDesc(desc);
  const std::string key = FXStringFormat("%p %s %u %u %u %u %u %u", static_cast<void*>(font->getApp()), desc.face,
                                         desc.size, desc.weight, desc.slant, desc.setwidth, desc.encoding, desc.flags)
                              .text();
  // Held for the program's life (fields keep no font of their own) and never
  // destroyed: a font let go after the display is closed ends the program.
  static std::map<std::string, ShownFont*>* twins = new std::map<std::string, ShownFont*>;
  ShownFont*& twin = (*twins)[key];
  if (!twin) twin = new ShownFont(font->getApp(), desc);
  if (font->getApp()->isInitialized()) twin->create();
  return twin;
}

kvTextMeasure kvDraw::screenMeasure(FXFont* font) {
  return [font](const FXchar* text, FXint length) { return screenWidth(font, text, length); };
}

void kvDraw::text(FXDC& dc, FXFont* font, FXint x, FXint y, const FXchar* text, FXint length) {
  if (length <= 0) return;
  // Only the pieces inside the clip are sent: one far outside it would wrap
  // round the display's 16-bit places into sight.
  const bool clip = clipped(dc);
  const FXint left = clip ? dc.getClipX() : -32768, right = clip ? dc.getClipX() + dc.getClipWidth() : 32767;
  // Each piece stands where the text before it ends, measured as one: on
  // paper a piece's width is a fraction of a unit, and pieces placed by
  // their rounded widths left a long text's end off where textWidth puts it.
  double before = 0;
  pieces(kvComposed(text, static_cast<size_t>(length)), [&](const FXchar* piece, FXint n) {
    const FXint at = x + static_cast<FXint>(std::lround(before));
    if (at >= right) return false;
    before += extent(dc, font, piece, n);
    if (x + std::lround(before) > left) dc.drawText(at, y, piece, n);
    return true;
  });
}

void kvDraw::labelText(FXDC& dc, FXFont* font, FXuint options, const FXString& text, FXint hot, FXint tx, FXint ty,
                       FXint tw, bool sizedToText) {
  labelText(dc, font, options, text, kvBreakLines(text, 0, screenMeasure(font)), hot, tx, ty, tw, sizedToText);
}

void kvDraw::labelText(FXDC& dc, FXFont* font, FXuint options, const FXString& text,
                       const std::vector<sTextLine>& lines, FXint hot, FXint tx, FXint ty, FXint tw,
                       bool sizedToText) {
  if (!font) return;
  // The block as this context draws it: as wide as its widest line.
  FXint bw = 0;
  for (const sTextLine& l : lines) bw = FXMAX(bw, textWidth(dc, font, &text[l.begin], l.end - l.begin));
  FXint bx = tx;
  if (!sizedToText) {
    if (options & JUSTIFY_LEFT) bx = tx;
    else if (options & JUSTIFY_RIGHT) bx = tx + tw - bw;
    else bx = tx + (tw - bw) / 2;
  }
  FXint yy = ty + font->getFontAscent();
  for (const sTextLine& l : lines) {
    const FXint lw = textWidth(dc, font, &text[l.begin], l.end - l.begin);
    FXint xx;
    if (options & JUSTIFY_LEFT) xx = bx;
    else if (options & JUSTIFY_RIGHT) xx = bx + bw - lw;
    else xx = bx + (bw - lw) / 2;
    kvDraw::text(dc, font, xx, yy, &text[l.begin], l.end - l.begin);
    if (l.begin <= hot && hot < l.end) {
      dc.fillRectangle(xx + textWidth(dc, font, &text[l.begin], hot - l.begin), yy + 1,
                       textWidth(dc, font, &text[hot], text.extent(hot)), 1);
    }
    yy += font->getFontHeight();
  }
}

bool kvDraw::clipped(const FXDC& dc) {
  const FXRectangle& c = dc.getClipRectangle();
  return c.x != 0 || c.y != 0 || c.w != 32767 || c.h != 32767;
}

bool kvDraw::onScreen(const FXWindow* window) {
  // The window's rectangle, in the coordinates of the window walked.
  FXint x = 0, y = 0, w = window->getWidth(), h = window->getHeight();
  for (const FXWindow* at = window; at; at = at->getParent()) {
    if (!at->shown()) return false;
    const FXint left = FXMAX(x, 0), top = FXMAX(y, 0);
    const FXint right = FXMIN(x + w, at->getWidth()), bottom = FXMIN(y + h, at->getHeight());
    if (right <= left || bottom <= top) return false;
    if (at->isMemberOf(FXMETACLASS(FXShell))) return true;
    x = left + at->getX();
    y = top + at->getY();
    w = right - left;
    h = bottom - top;
  }
  return true;
}
