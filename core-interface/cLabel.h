#pragma once
// Label that also paints itself whole into a device context handed to it
// (the printer paint call: no sender, selector 0, data an FXDC*). It shows
// its text as given: report texts carry names ("O'Brien & Sons"), never a
// hot key.
#include <fx.h>

class cLabel : public FXLabel {
  FXDECLARE(cLabel)
protected:
  cLabel() {}

private:
  cLabel(const cLabel&);
  cLabel& operator=(const cLabel&);
  void paint(FXDC& dc);

public:
  cLabel(FXComposite* p, const FXString& text, FXIcon* ic = NULL, FXuint opts = LABEL_NORMAL, FXint x = 0,
         FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
         FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  void setText(const FXString& text);
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);
};
