#pragma once
// Multi-line text that also paints itself whole into a device context handed
// to it (the printer paint call: no sender, selector 0, data an FXDC*): the
// margins, the line numbers and every visible row, without the cursor. Text
// pasted into it is taken as kvPastedText takes it. Right-to-left text shows
// in reading order, but in the order typed while it is edited.
#include <fx.h>

#include "kvReadingOrder.h"

class cText : public FXText {
  FXDECLARE(cText)
protected:
  cText() {}

private:
  cText(const cText&);
  cText& operator=(const cText&);
  // (x, y, w, h): the part to paint; the whole widget for the printer.
  void paint(FXDC& dc, FXint x, FXint y, FXint w, FXint h, bool whole);
  void paintNumbers(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const;
  void paintRows(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const;
  // A visible row: its text (end without the break), top and left edge.
  struct Row {
    FXint begin, trueEnd, end, height, y, base;
  };
  Row row(FXint line) const;
  kvOrder paragraphOrder(FXint pos) const;
  kvOrder rowOrder(const Row& r, bool paper) const;
  void paintRow(FXDC& dc, FXint line, FXint left, FXint right) const;
  void printRow(FXDC& dc, FXint line) const;
  // The characters of a run as shown (control characters as ^A, ^B, ...).
  FXString shownText(FXint pos, FXint n, FXuint style) const;
  void paintFill(FXDC& dc, FXint x, FXint y, FXint w, FXint h, FXuint style) const;
  void paintText(FXDC& dc, FXint x, FXint y, FXint pos, FXint n, FXuint style,
                 kvOrder order = kvOrder::typed) const;

public:
  cText(FXComposite* p, FXObject* tgt = NULL, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
        FXint w = 0, FXint h = 0, FXint pl = 3, FXint pr = 3, FXint pt = 2, FXint pb = 2);
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);
  long onFocusIn(FXObject* sender, FXSelector sel, void* ptr);
  long onFocusOut(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdPasteSel(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdPasteMiddle(FXObject* sender, FXSelector sel, void* ptr);
};
