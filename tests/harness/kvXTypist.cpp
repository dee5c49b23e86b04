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
    // Shown and given the keyboard by the window manager (typed anyway, to
    // fail rather than hang, when it never gets it).
    if (modal && (kvXHasKeyboard(modal) || (kvViewable(modal) && ++waited >= 3000))) {
      window = modal;
      kvXType(text);
    }
  } else if (!modal || (returned && modal != window)) {
    done = true;  // the window went, or answered with a window of its own
    return 1;
  } else if (!kvXTaken()) {
    // The keys are on their way.
  } else if (!returned) {
    focused = app->getFocusWindow();
    if (typed) typed(window);
    kvXKey(KEY_Return);
    returned = true;
  } else {
    // Return was taken and the window stayed.
    cancelled = done = true;
    modal->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    return 1;
  }
  app->addTimeout(this, ID_TICK, 10);
  return 1;
}
