#pragma once
// Label that also paints itself whole into a device context handed to it
// (the printer paint call: no sender, selector 0, data an FXDC*). It shows
// its text as given: report texts carry names ("O'Brien & Sons"), never a
// hot key.
#include <fx.h>

#include <vector>

#include "kvTextLines.h"

class cLabel : public FXLabel {
  FXDECLARE(cLabel)
protected:
  cLabel() {}

private:
  cLabel(const cLabel&);
  cLabel& operator=(const cLabel&);
  void paint(FXDC& dc);
  // The width a label `w` wide gives its text (less an icon beside it).
  FXint textRoom(FXint w) const;
  FXint wrapWidth = 0;

public:
  cLabel(FXComposite* p, const FXString& text, FXIcon* ic = NULL, FXuint opts = LABEL_NORMAL, FXint x = 0,
         FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
         FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  void setText(const FXString& text);
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);

  // The widest the label stands, frame and padding included: a text line
  // that would make it wider is broken between words, the same on the
  // screen and on paper. 0, the default: lines only where the text has '\n'.
  void setWrapWidth(FXint w);
  FXint getWrapWidth() const { return wrapWidth; }
  // The lines the text is shown in on the label `w` wide.
  std::vector<sTextLine> textLines(FXint w) const;
  virtual FXint getDefaultWidth();
  virtual FXint getDefaultHeight();
};
