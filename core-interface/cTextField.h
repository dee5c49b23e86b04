#pragma once
// One-line field (cLineField: pasted text comes in as one line) that paints
// itself, on the screen and whole into a device context handed to it (the
// printer paint call: no sender, selector 0, data an FXDC*). A TAB stored
// before fields took pasted text as one line shows as a blank. Right-to-left
// text shows in reading order, but in the order typed while it is edited.
#include <fx.h>

#include "cLineField.h"
#include "kvReadingOrder.h"

class cTextField : public cLineField {
  FXDECLARE(cTextField)
protected:
  cTextField() {}

private:
  cTextField(const cTextField&);
  cTextField& operator=(const cTextField&);
  void paint(FXDC& dc, bool paper);
  kvOrder shownOrder(bool paper) const;
  void drawRange(FXDC& dc, FXint fm, FXint to, kvOrder order);
  void drawFragment(FXDC& dc, FXint x, FXint y, FXint fm, FXint to);
  void drawStars(FXDC& dc, FXint x, FXint y, FXint fm, FXint to);

public:
  cTextField(FXComposite* p, FXint ncols, FXObject* tgt = NULL, FXSelector sel = 0, FXuint opts = TEXTFIELD_NORMAL,
             FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
             FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  virtual void create();
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);
  long onFocusIn(FXObject* sender, FXSelector sel, void* ptr);
  long onFocusOut(FXObject* sender, FXSelector sel, void* ptr);
  // The field measures its text in a twin of the font (kvDraw::shownFont):
  // its cursor and scrolling stand where the text is drawn.
  void setFont(FXFont* font);
};
