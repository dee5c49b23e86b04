#include "kvXTypist.h"

#include "kvXInput.h"

FXDEFMAP(kvXTypist) kvXTypistMap[] = {FXMAPFUNC(SEL_TIMEOUT, kvXTypist::ID_TICK, kvXTypist::onTick)};
FXIMPLEMENT(kvXTypist, FXObject, kvXTypistMap, ARRAYNUMBER(kvXTypistMap))

kvXTypist::kvXTypist(const std::string& text, std::function<void(FXTopWindow*)> typed)
    : text(text), typed(std::move(typed)) {
  FXApp::instance()->addTimeout(this, ID_TICK, 5);
}

kvXTypist::~kvXTypist() { FXApp::instance()->removeTimeout(this, ID_TICK); }

long kvXTypist::onTick(FXObject*, FXSelector, void*) {
  FXApp* app = FXApp::instance();
  FXTopWindow* modal = dynamic_cast<FXTopWindow*>(app->getModalWindow());
  if (!window) {
    if (modal && kvXViewable(modal)) {
      window = modal;
      kvXType(text);
      kvXSync();
    }
  } else if (!modal || (returned && modal != window)) {
    return 1;  // done: the window went, or answered with a window of its own
  } else if (++step == 30) {
    // The keys have been dispatched by now.
    focused = app->getFocusWindow();
    if (typed) typed(window);
    kvXKey(KEY_Return);
    returned = true;
  } else if (step == 300) {
    cancelled = true;
    modal->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    return 1;
  }
  app->addTimeout(this, ID_TICK, 10);
  return 1;
}
