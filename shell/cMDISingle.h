#pragma once
// Base of the document windows that exist at most once: the database window,
// the record list windows and the case browser. Each keeps its one window in a
// global of its own type; `load` brings that window forward or builds it, and
// `cmdRefresh` rebuilds it when it is open and does nothing otherwise. A window
// that keeps its state between uses (the case browser) hides instead of
// closing, and `load` shows it again.
#include <fx.h>

#include <vector>

#include "cMDIChild.h"

class cMDISingle : public cMDIChild {
  FXDECLARE(cMDISingle)
protected:
  cMDISingle() {}

public:
  // The window owns `icon`, its title picture.
  cMDISingle(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
             FXint y, FXint w, FXint h);
  virtual ~cMDISingle();

  // Placed on the cascade and shown at once.
  virtual void create();
  // Rebuilds what the window shows from the database.
  virtual void update();
  // The open window comes forward: shown when hidden, the focus, the
  // document area's active window (with notification), restored when it was
  // minimised, laid out again.
  void bringForward();
  // Hides the window instead of closing it. The document area does not keep
  // a hidden window active: the window that was active when this one was
  // built or brought forward becomes active again when it is still shown
  // (the editor the case browser was opened for), else the next shown
  // window, or none.
  void hideKept();
  // Whether the window is the only one of its document area.
  bool isOnlyWindow() const;

  // The statics of a kind W whose one window lives in `global`: load brings
  // it forward, or builds one with `build`, creates it and gives it the focus.
  template <class W, class Build>
  static W* load(W*& global, Build build) {
    if (global) {
      global->bringForward();
      return global;
    }
    global = build();
    global->noteCameFrom();
    global->create();
    global->setFocus();
    return global;
  }
  template <class W>
  static void refresh(W* global) {
    if (global) global->update();
  }

protected:
  // A picture the window shows (title, buttons); freed with the window.
  FXIcon* picture(const unsigned char* gif);
  // The same for a picture made in code.
  FXIcon* keep(FXIcon* icon);

private:
  // Remembers the document area's active window, unless it is this one.
  void noteCameFrom();

  std::vector<FXIcon*> pictures;
  // Compared with the area's windows only, never followed: it may be gone.
  FXMDIChild* cameFrom = nullptr;
};
