#include "kvDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cDCNativePrinter.h"
#include "cDCPrint.h"
#include "kvReadingOrder.h"
#include "kvStandIn.h"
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

// Text in pieces, each ending where a character starts: the display takes
// one request of some 250,000 characters at most, places text and the
// toolkit measures it in 16-bit numbers of pixels (a piece of 1024 bytes
// stays well inside both). `each` is handed every piece in turn until it
// answers false; false when it did.
template <class Each>
bool pieces(const std::string& shown, Each&& each) {
  const size_t most = 1024;
  for (size_t at = 0; at < shown.size();) {
    size_t end = at + most < shown.size() ? at + most : shown.size();
    while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) end++;
    if (!each(shown.data() + at, static_cast<FXint>(end - at))) return false;
    at = end;
  }
  return true;
}

// What a screen font has of each character, asked of the font once: a text
// is walked character by character at every measure, and the font library
// answers far slower than a table. Kept for each font object, and made anew
// when the display's font under it is another.
class ScreenChars {
public:
  // The box a character shows as that nothing in the font stands in for: as
  // wide as it prints on the narrowest paper, so that the screen, which lays
  // out the page, gives it the room paper takes.
  FXint box = 0;
  // By a text's byte: an ASCII character the font has (looked up first).
  bool plain[0x100] = {};
  // The font has every printable ASCII character.
  bool printable = false;

  bool has(FXFont* font, FXuint c) {
    std::unique_ptr<unsigned char[]>& block = known[c >> 8];
    if (!block) block.reset(new unsigned char[0x100]());
    unsigned char& k = block[c & 0xFF];
    if (!k) k = font->hasChar(static_cast<FXwchar>(c)) ? 1 : 2;
    return k == 1;
  }

  const sStandIn& standIn(FXFont* font, FXuint c) {
    auto found = standIns.find(c);
    if (found == standIns.end())
      found = standIns.emplace(c, kvStandIn(c, [&](FXuint d) { return has(font, d); })).first;
    return found->second;
  }

  // The table of a created font.
  static ScreenChars& of(FXFont* font) {
    // The few fonts of a window alternate: the last ones are found first.
    static const FXFont* recent[4] = {};
    static ScreenChars* recentChars[4] = {};
    for (int k = 0; k < 4; k++)
      if (recent[k] == font && recentChars[k]->same(font)) return *recentChars[k];
    static std::map<const FXFont*, ScreenChars>* fonts = new std::map<const FXFont*, ScreenChars>;
    // Fonts are made and let go with their windows: the tables of those
    // gone are not kept for long.
    if (fonts->size() > 64 && !fonts->count(font)) {
      fonts->clear();
      for (int k = 0; k < 4; k++) recent[k] = nullptr;
    }
    ScreenChars& chars = (*fonts)[font];
    // A font deleted and another made in its place starts afresh.
    if (!chars.same(font)) {
      chars = ScreenChars();
      chars.xid = font->id();
      chars.size = font->getSize();
      chars.weight = font->getWeight();
      chars.slant = font->getSlant();
      chars.box = static_cast<FXint>(
          std::ceil(kvBoxWidth / 1000.0 * cDCPrint::pointSize(font) * cDCNativePrinter::unitsPerPoint - 1e-9));
      for (FXuint c = 0; c < 0x80; c++) chars.plain[c] = chars.has(font, c);
      chars.printable = std::all_of(chars.plain + 0x20, chars.plain + 0x7F, [](bool has) { return has; });
    }
    for (int k = 3; k > 0; k--) {
      recent[k] = recent[k - 1];
      recentChars[k] = recentChars[k - 1];
    }
    recent[0] = font;
    recentChars[0] = &chars;
    return chars;
  }

private:
  // The display's font under it (which its description chose) and its size.
  bool same(const FXFont* font) const {
    return xid == font->id() && size == font->getSize() && weight == font->getWeight() && slant == font->getSlant();
  }

  FXID xid = 0;
  FXuint size = 0, weight = 0, slant = 0;
  // By blocks of 256 characters: 0 not asked yet, 1 has, 2 lacks.
  std::map<FXuint, std::unique_ptr<unsigned char[]>> known;
  std::map<FXuint, sStandIn> standIns;
};

// Whether every byte is printable ASCII (0x20 to 0x7E), looked at eight at a
// time: a byte below 0x20 borrows into its high bit when 0x20 is taken away,
// one of 0x7F or above has it set once 1 is added.
bool printableAscii(const unsigned char* s, size_t n) {
  const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    memcpy(&x, s + i, 8);
    if ((((x - 0x20 * ones) & ~x) | (x + ones) | x) & highs) return false;
  }
  for (; i < n; i++)
    if (s[i] < 0x20 || s[i] > 0x7E) return false;
  return true;
}

// A line as it shows in `font`: letters and their separate accents put
// together, in `order` (kvVisualLine, joined forms as the font has them).
std::string shownLine(FXFont* font, const FXchar* text, FXint length, kvOrder order) {
  std::string composed = kvComposed(text, static_cast<size_t>(length));
  if (!kvReordered(composed.data(), composed.size(), order)) return composed;
  // A font not created yet has no characters to ask about.
  if (!font->id()) return kvVisualLine(composed.data(), composed.size(), order);
  ScreenChars& chars = ScreenChars::of(font);
  return kvVisualLine(composed.data(), composed.size(), order, [&](FXuint c) { return chars.has(font, c); });
}

// A shown line (shownLine) as the screen draws it in `font`: a character the
// font lacks as what stands in for it, in pieces as `pieces` makes them, a
// box as a null piece. `each` answers false to stop.
template <class Each>
void shownPieces(FXFont* font, const std::string& composed, Each&& each) {
  if (!font->id()) {
    pieces(composed, each);
    return;
  }
  ScreenChars& chars = ScreenChars::of(font);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(composed.data());
  const FXuint n = static_cast<FXuint>(composed.size());
  // Mostly a text is printable ASCII, all of which the font has: it goes as it is.
  if (chars.printable && printableAscii(s, n)) {
    pieces(composed, each);
    return;
  }
  FXuint i = 0;
  for (;;) {
    while (i < n && chars.plain[s[i]]) i++;
    if (i == n || s[i] < 0x80) break;
    FXuint next = i;
    if (!chars.has(font, kvNextChar(s, n, next))) break;
    i = next;
  }
  if (i == n) {
    pieces(composed, each);
    return;
  }
  std::string shown(composed, 0, i);
  while (i < n) {
    const FXuint at = i;
    const FXuint c = kvNextChar(s, n, i);
    if (chars.has(font, c)) {
      shown.append(composed, at, i - at);
      continue;
    }
    const sStandIn& standIn = chars.standIn(font, c);
    if (standIn.kind == sStandIn::TEXT) shown += standIn.text;
    if (standIn.kind != sStandIn::BOX) continue;
    if (!pieces(shown, each) || !each(nullptr, 0)) return;
    shown.clear();
  }
  pieces(shown, each);
}

// The box as it prints: an outline from just above the baseline to about
// the capitals' height, `width` wide with some room at its sides.
void drawBox(FXDC& dc, FXint x, FXint baseline, FXint width) {
  const double em = width * 1000.0 / kvBoxWidth;
  const FXint side = static_cast<FXint>(std::lround(em * 0.08));
  const FXint top = baseline - static_cast<FXint>(std::lround(em * 0.675));
  const FXint bottom = baseline - 1 - static_cast<FXint>(std::lround(em * 0.025));
  dc.drawRectangle(x + side, top, FXMAX(1, width - 2 * side - 1), FXMAX(1, bottom - top));
}

// The width of a shown line as kvDraw::text draws it on the screen: the
// toolkit's own measure of each piece, and the boxes.
FXint shownWidth(FXFont* font, const std::string& shown) {
  FXint width = 0;
  shownPieces(font, shown, [&](const FXchar* piece, FXint n) {
    width += piece ? font->FXFont::getTextWidth(piece, static_cast<FXuint>(n)) : ScreenChars::of(font).box;
    return true;
  });
  return width;
}

// The width of stored text as kvDraw::text shows it on the screen (also in a
// twin of shownFont, in the order typed).
FXint screenWidth(FXFont* font, const FXchar* text, FXint length, kvOrder order) {
  if (!font || length <= 0) return 0;
  return shownWidth(font, shownLine(font, text, length, order));
}

class ShownFont : public FXFont {
public:
  ShownFont(FXApp* app, const FXFontDesc& desc) : FXFont(app, desc) {}
  FXint getTextWidth(const FXString& text) const override {
    return screenWidth(const_cast<ShownFont*>(this), text.text(), text.length(), kvOrder::typed);
  }
  FXint getTextWidth(const FXchar* text, FXuint length) const override {
    return screenWidth(const_cast<ShownFont*>(this), text, static_cast<FXint>(length), kvOrder::typed);
  }
};

// The width of a piece of a shown line on paper, in report units and not
// rounded: as its font prints it, or, where that is wider than the screen's
// measure, by which the page was laid out, that measure: the piece then
// prints narrowed to it. In a font whose printed widths are not known, the
// screen's.
double paperWidth(cDCNativePrinter& printer, FXFont* font, const FXchar* piece, FXint n, bool* narrowed = nullptr) {
  const double printed = printer.printedWidth(font, piece, static_cast<FXuint>(n));
  const double shown = shownWidth(font, std::string(piece, static_cast<size_t>(n)));
  if (narrowed) *narrowed = printed > shown;
  return printed < 0 || printed > shown ? shown : printed;
}

}  // namespace

FXint kvDraw::textWidth(FXDC& dc, FXFont* font, const FXchar* text, FXint length, kvOrder order) {
  if (!font || length <= 0) return 0;
  cDCNativePrinter* printer = dynamic_cast<cDCNativePrinter*>(&dc);
  if (!printer) return screenWidth(font, text, length, order);
  // In the pieces kvDraw::text prints.
  double width = 0;
  pieces(shownLine(font, text, length, order), [&](const FXchar* piece, FXint n) {
    width += paperWidth(*printer, font, piece, n);
    return true;
  });
  return static_cast<FXint>(std::lround(width));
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
  return [font](const FXchar* text, FXint length) { return screenWidth(font, text, length, kvOrder::reading); };
}

void kvDraw::text(FXDC& dc, FXFont* font, FXint x, FXint y, const FXchar* text, FXint length, kvOrder order) {
  if (!font || length <= 0) return;
  // Only the pieces inside the clip are sent: one far outside it would wrap
  // round the display's 16-bit places into sight.
  const bool clip = clipped(dc);
  const FXint left = clip ? dc.getClipX() : -32768, right = clip ? dc.getClipX() + dc.getClipWidth() : 32767;
  // Paper shows the line the screen shows: in its order, with the forms the
  // screen's font has, each a box where the printed font lacks it.
  const std::string shown = shownLine(font, text, length, order);
  cDCNativePrinter* printer = dynamic_cast<cDCNativePrinter*>(&dc);
  if (!printer) {
    FXint before = 0;
    shownPieces(font, shown, [&](const FXchar* piece, FXint n) {
      const FXint at = x + before;
      if (at >= right) return false;
      const FXint w = piece ? font->FXFont::getTextWidth(piece, static_cast<FXuint>(n)) : ScreenChars::of(font).box;
      before += w;
      if (at + w <= left) return true;
      if (piece)
        dc.drawText(at, y, piece, static_cast<FXuint>(n));
      else
        drawBox(dc, at, y, w);
      return true;
    });
    return;
  }
  // On paper each piece stands where the text before it ends, measured as
  // one: a piece's width is a fraction of a unit, and pieces placed by their
  // rounded widths left a long text's end off where textWidth puts it.
  double before = 0;
  pieces(shown, [&](const FXchar* piece, FXint n) {
    const FXint at = x + static_cast<FXint>(std::lround(before));
    if (at >= right) return false;
    bool narrowed = false;
    const double w = paperWidth(*printer, font, piece, n, &narrowed);
    before += w;
    if (x + std::lround(before) <= left) return true;
    if (narrowed)
      printer->drawTextWithin(at, y, piece, static_cast<FXuint>(n), w);
    else
      dc.drawText(at, y, piece, static_cast<FXuint>(n));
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
  // Each line in the order of its paragraph, which runs from the line break
  // before it.
  std::vector<kvOrder> orders;
  FXint paragraph = -1, from = 0, scanned = 0;
  kvOrder order = kvOrder::reading;
  for (const sTextLine& l : lines) {
    // The lines come in order: the text before each is looked at once.
    for (; scanned < l.begin; scanned++)
      if (text[scanned] == '\n') from = scanned + 1;
    if (from != paragraph) order = kvParagraphOrder(&text[from], static_cast<size_t>(text.length() - from));
    paragraph = from;
    orders.push_back(order);
  }
  // The block as this context draws it: as wide as its widest line.
  FXint bw = 0;
  for (size_t k = 0; k < lines.size(); k++)
    bw = FXMAX(bw, textWidth(dc, font, &text[lines[k].begin], lines[k].end - lines[k].begin, orders[k]));
  FXint bx = tx;
  if (!sizedToText) {
    if (options & JUSTIFY_LEFT) bx = tx;
    else if (options & JUSTIFY_RIGHT) bx = tx + tw - bw;
    else bx = tx + (tw - bw) / 2;
  }
  FXint yy = ty + font->getFontAscent();
  for (size_t k = 0; k < lines.size(); k++) {
    const sTextLine& l = lines[k];
    const FXint lw = textWidth(dc, font, &text[l.begin], l.end - l.begin, orders[k]);
    FXint xx;
    if (options & JUSTIFY_LEFT) xx = bx;
    else if (options & JUSTIFY_RIGHT) xx = bx + bw - lw;
    else xx = bx + (bw - lw) / 2;
    kvDraw::text(dc, font, xx, yy, &text[l.begin], l.end - l.begin, orders[k]);
    // The program's own labels, which hold hot keys, read left to right.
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
