#pragma once
// Separator line that also paints itself whole into a device context handed
// to it (the printer paint call: no sender, selector 0, data an FXDC*).
#include <fx.h>

class cHorizontalSeparator : public FXHorizontalSeparator {
  FXDECLARE(cHorizontalSeparator)
protected:
  cHorizontalSeparator() {}

private:
  cHorizontalSeparator(const cHorizontalSeparator&);
  cHorizontalSeparator& operator=(const cHorizontalSeparator&);
  void paint(FXDC& dc, FXint x, FXint y, FXint w, FXint h);

public:
  cHorizontalSeparator(FXComposite* p, FXuint opts = SEPARATOR_GROOVE | LAYOUT_FILL_X, FXint x = 0, FXint y = 0,
                       FXint w = 0, FXint h = 0, FXint pl = 1, FXint pr = 1, FXint pt = 0, FXint pb = 0);
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);
};
