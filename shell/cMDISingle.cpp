/*
 * Keeps the title picture and every picture made through picture or keep in one list that the
 * destructor deletes, and shows each window as soon as create runs. noteCameFrom records the
 * area's active window when the window is built or brought forward, and hideKept hands activity
 * back to that window.
 */
#include "cMDISingle.h"

FXIMPLEMENT(cMDISingle, cMDIChild, nullptr, 0)

cMDISingle::cMDISingle(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options,
                       FXint x, FXint y, FXint w, FXint h)
    : cMDIChild(client, title, icon, menu, options, x, y, w, h) {
  if (icon) pictures.push_back(icon);
}

cMDISingle::~cMDISingle() {
  // The title bar and the buttons do not own their pictures.
  for (FXIcon* p : pictures) delete p;
}

void cMDISingle::create() {
  cMDIChild::create();
  show();
}

void cMDISingle::update() {}

void cMDISingle::noteCameFrom() {
  FXMDIChild* active = mdiClient ? mdiClient->getActiveChild() : nullptr;
  if (active != this) cameFrom = active;
}

void cMDISingle::bringForward() {
  noteCameFrom();
  if (!shown()) show();
  setFocus();
  if (mdiClient) mdiClient->setActiveChild(this, true);
  if (isMinimized()) restore(true);
  recalc();
  layout();
}

bool cMDISingle::isOnlyWindow() const {
  return mdiClient && mdiClient->getFirst() == this && !getNext();
}

// Two passes: the first accepts only the remembered window, matched by address among the area's
// windows and only while it is still shown; the second takes the first other shown window.
void cMDISingle::hideKept() {
  hide();
  if (!mdiClient || mdiClient->getActiveChild() != this) return;
  FXMDIChild* next = nullptr;
  for (FXWindow* w = mdiClient->getFirst(); w && !next; w = w->getNext())
    if (w == cameFrom && w->shown()) next = cameFrom;
  for (FXWindow* w = mdiClient->getFirst(); w && !next; w = w->getNext())
    if (w != this && w->shown()) next = dynamic_cast<FXMDIChild*>(w);
  mdiClient->setActiveChild(next, true);
  // The hidden window took the focus with it; the keys go to the one shown.
  if (next) next->setFocus();
}

FXIcon* cMDISingle::picture(const unsigned char* gif) { return keep(new FXGIFIcon(getApp(), gif)); }

FXIcon* cMDISingle::keep(FXIcon* icon) {
  if (id()) icon->create();
  pictures.push_back(icon);
  return icon;
}
