#pragma once
// Base of the program's option dialogs: never narrower than the window
// manager needs to show its whole title, so that a dialog of few and short
// choices ("Total Counts...") does not cut its caption.
#include <fx.h>

class cDialogBox : public FXDialogBox {
  FXDECLARE(cDialogBox)
protected:
  cDialogBox() {}

public:
  cDialogBox(FXWindow* owner, const FXString& title, FXuint opts = DECOR_TITLE | DECOR_BORDER, FXint x = 0,
             FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10, FXint pb = 10,
             FXint hs = 4, FXint vs = 4);

  virtual FXint getDefaultWidth();
};
