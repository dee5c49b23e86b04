/*
 * Routes the delay timer, a left click and a key press to onHide, which marks the window and its
 * owner's flag as hidden, stops the pending timer, and then destroys the window.
 */
#include "cSplashWindow.h"

FXDEFMAP(cSplashWindow) cSplashWindowMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, FXWindow::ID_DELETE, cSplashWindow::onHide),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, cSplashWindow::onHide),
    FXMAPFUNC(SEL_KEYPRESS, 0, cSplashWindow::onHide),
};
FXIMPLEMENT(cSplashWindow, FXSplashWindow, cSplashWindowMap, ARRAYNUMBER(cSplashWindowMap))

cSplashWindow::cSplashWindow(FXWindow* owner, FXIcon* icon, FXuint options, FXuint delay)
    : FXSplashWindow(owner, icon, options, delay) {}

long cSplashWindow::onHide(FXObject*, FXSelector, void*) {
  hidden = true;
  if (hiddenFlag) *hiddenFlag = true;
  getApp()->removeTimeout(this, FXWindow::ID_DELETE);
  hide();
  // Destroys the window; the main window still exists, so the program goes on.
  close(false);
  return 1;
}
