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

void cMDISingle::bringForward() {
  setFocus();
  if (mdiClient) mdiClient->setActiveChild(this, true);
  if (isMinimized()) restore(true);
}

FXIcon* cMDISingle::picture(const unsigned char* gif) {
  FXIcon* p = new FXGIFIcon(getApp(), gif);
  if (id()) p->create();
  pictures.push_back(p);
  return p;
}
