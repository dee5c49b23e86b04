#pragma once
// The toolkit's frame and label drawing for any device context. The toolkit
// declares them for a window context only; printed widgets need them on the
// printer context too, and draw the screen with the same code.
#include <fx.h>

namespace kvDraw {

// The frame of `frame` in its style (line, sunken, raised, groove, ridge,
// thick sunken or raised) over the rectangle; no style draws nothing.
void frame(FXDC& dc, const FXFrame& frame, FXint x, FXint y, FXint w, FXint h);

// Label text as the toolkit label draws it: one line per '\n', each justified
// (JUSTIFY_LEFT / JUSTIFY_RIGHT in `options`, else centred) within tw, the
// first baseline one ascent below ty, the hot key (byte offset) underlined.
void labelText(FXDC& dc, FXFont* font, FXuint options, const FXString& text, FXint hot, FXint tx, FXint ty,
               FXint tw);

}  // namespace kvDraw
