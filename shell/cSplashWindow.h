#pragma once
// The start-up picture: hides after its delay, on a click or on a key, and
// destroys itself when it does.
#include <fx.h>

class cSplashWindow : public FXSplashWindow {
  FXDECLARE(cSplashWindow)
protected:
  cSplashWindow() {}

public:
  cSplashWindow(FXWindow* owner, FXIcon* icon, FXuint options, FXuint delay);

  long onHide(FXObject*, FXSelector, void*);

  bool isHidden() const { return hidden; }
  // Set to true when the splash hides; the window is gone by the time it is
  // read, so the flag lives with whoever asked for it (the main window).
  bool* hiddenFlag = nullptr;

private:
  bool hidden = false;
};
