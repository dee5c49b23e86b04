#pragma once
// The toolkit's frame and label drawing for any device context. The toolkit
// declares them for a window context only; printed widgets need them on the
// printer context too, and draw the screen with the same code. Also the one
// way a printable widget answers the printer paint call.
#include <fx.h>

#include <vector>

#include "kvReadingOrder.h"
#include "kvTextLines.h"

namespace kvDraw {

// The frame of `frame` in its style (line, sunken, raised, groove, ridge,
// thick sunken or raised) over the rectangle; no style draws nothing.
void frame(FXDC& dc, const FXFrame& frame, FXint x, FXint y, FXint w, FXint h);

// The width of a text in `font` as `dc` draws it: on the screen the font's
// own, a character the font lacks as what stands in for it (kvStandIn) or as
// the box it prints as, as wide as on A4; on paper as the font it is printed
// in has it, or, where that is wider, the screen's width, to which the text is
// then narrowed. Printed widgets place text with it, so that words and
// justified lines stand on paper as on the screen, and no text prints wider
// than the screen, which lays the page out, gave it room. In `order` as
// kvDraw::text draws it (Arabic letters joined are narrower than apart).
FXint textWidth(FXDC& dc, FXFont* font, const FXchar* text, FXint length, kvOrder order = kvOrder::reading);
inline FXint textWidth(FXDC& dc, FXFont* font, const FXString& text, kvOrder order = kvOrder::reading) {
  return textWidth(dc, font, text.text(), text.length(), order);
}

// Draws a line of stored text with its baseline at y as the screen shows it
// (kvShown's reading: 8-bit bytes of older files and separate accents as
// printing reads them), in `order` (kvVisualLine: right-to-left text in
// reading order), whatever its length: the display takes one request of
// some 250,000 characters at most, so a long text goes in pieces, each placed
// after the ones before. Paper shows the line as the screen does, its
// letters in the same places. Every text a widget of the program paints goes
// through here, and textWidth measures it so.
void text(FXDC& dc, FXFont* font, FXint x, FXint y, const FXchar* text, FXint length,
          kvOrder order = kvOrder::reading);

// Widths as the screen shows the text in reading order (textWidth on the
// screen): every widget breaks its lines by them, so that the screen and the
// paper, which prints no text wider, show the same lines.
kvTextMeasure screenMeasure(FXFont* font);

// A twin of `font` whose getTextWidth measures text as `text` draws it in the
// order typed, made once for each font description and kept for the
// program's life. The toolkit's one-line field measures its stored text with
// its font (for the cursor, the scrolling, where a click falls), while the
// program's field draws the text as shown: the field measures with this twin.
FXFont* shownFont(FXFont* font);

// Label text as the toolkit label draws it: one line per '\n', each justified
// (JUSTIFY_LEFT / JUSTIFY_RIGHT in `options`, else centred) within the block
// of its widest line, the first baseline one ascent below ty, the hot key
// (byte offset) underlined. The block stands at tx, tw wide, as the screen
// measures it. On paper it is narrower: it keeps the screen's left edge when
// `sizedToText` (a label no wider than its text, which the layout placed by
// that edge), else its justification within tw (a wider label, a table cell
// aligned with its column). Each line in reading order, as a line of its
// paragraph (the text between line breaks).
void labelText(FXDC& dc, FXFont* font, FXuint options, const FXString& text, FXint hot, FXint tx, FXint ty,
               FXint tw, bool sizedToText);
// The same in the lines given (ranges of `text`, as kvBreakLines makes them).
void labelText(FXDC& dc, FXFont* font, FXuint options, const FXString& text, const std::vector<sTextLine>& lines,
               FXint hot, FXint tx, FXint ty, FXint tw, bool sizedToText);

// Whether any of a window shows on the screen: it and every window around
// it up to its top-level window are shown, and some of it lies inside each
// of them. The toolkit paints a window whose repaint was asked for even
// when it is hidden or scrolled out of sight; a widget that is costly to
// paint skips such paints (the display exposes it when it comes into view).
bool onScreen(const FXWindow* window);

// The printer paint call: a widget's onPaint with no sender, selector 0 and
// the printer's context (an FXDC*) as data.
inline bool isPrinterPaint(FXObject* sender, FXSelector sel) { return !sender && sel == 0; }

// True while a context clips what is drawn (a cleared clip spans 0,0 to 32767).
bool clipped(const FXDC& dc);

// Answers the printer paint call for a printable widget: true when (sender,
// sel) is that call, and then `paint(FXDC&)` has drawn the whole widget into
// the context (nothing when there is none). The widget starts unclipped
// whatever the widget before it left, and leaves the context unclipped for
// the next one of the page.
template <class Paint>
bool printerPaint(FXObject* sender, FXSelector sel, void* data, Paint&& paint) {
  if (!isPrinterPaint(sender, sel)) return false;
  if (FXDC* dc = static_cast<FXDC*>(data)) {
    if (clipped(*dc)) dc->clearClipRectangle();
    paint(*dc);
    if (clipped(*dc)) dc->clearClipRectangle();
  }
  return true;
}

}  // namespace kvDraw
