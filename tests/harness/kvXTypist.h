#pragma once
// A user at the keyboard in front of a modal window: the moment the window
// system shows it and gives it the keyboard, the text is typed through the X
// server (reaching whatever the window focused), then Return is pressed. A
// window still up once the program has taken Return is cancelled, so that a
// lost key fails the test instead of hanging it.
#include <fx.h>

#include <functional>
#include <string>

#include "kvTestSupport.h"

class kvXTypist : public FXObject, public kvAttendant {
  FXDECLARE(kvXTypist)
public:
  // `typed` runs once the keys have been taken, before Return (to look at
  // the window or picture it).
  explicit kvXTypist(const std::string& text, std::function<void(FXTopWindow*)> typed = nullptr);
  ~kvXTypist();
  long onTick(FXObject*, FXSelector, void*);
  enum { ID_TICK = 1 };

  FXWindow* focused = nullptr;  // the focus once the keys were taken
  bool returned = false;        // Return pressed
  bool cancelled = false;       // the window was still up and cancelled
  bool attending() const override { return !done; }

private:
  kvXTypist() {}
  std::string text;
  std::function<void(FXTopWindow*)> typed;
  FXTopWindow* window = nullptr;
  int waited = 0;
  bool done = false;
};
