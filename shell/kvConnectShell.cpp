/*
 * Fills the core's hook table with lambdas that act on the single main window through the global
 * oWinMain. This lets the core start, quit and close windows without naming cWinMain.
 */
#include "kvConnectShell.h"

#include <csignal>

#include "cWinMain.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvResources.h"
#include "kvWiring.h"

void kvConnectShell() {
  kvHooks.buildMainWindow = [] {
    oWinMain = new cWinMain(oApplicationManager, APP_NAME);
    // Set before create() so that any message box shown while the window is being created already
    // has an owner.
    kvMessage::defaultOwner = oWinMain;
    oWinMain->create();
  };
  kvHooks.routeInterrupt = [] {
    // With immediate set to false, FOX delivers the quit message from its event loop rather than
    // from inside the signal handler.
    oApplicationManager->addSignal(SIGINT, oWinMain, cWinMain::ID_QUITPROGRAM, false);
  };
  kvHooks.inputTechnician = [] { oWinMain->inputTechnician(); };
  kvHooks.mainWindowCanQuit = [] { return oWinMain->canQuit(); };
  kvHooks.mainWindowSaveSettings = [] { oWinMain->saveSettings(); };
  // Without a main window, there is nothing to close, and the answer is true.
  kvHooks.closeAllWindows = [](FXObject* sender) { return !oWinMain || oWinMain->closeAllWindows(sender); };
  kvHooks.openEditor = [](const sEditorRequest& request) { kvWiring.openEditor(request); };
  kvHooks.speciesPicture = [](int index) -> const unsigned char* {
    static const unsigned char* const pictures[] = {data_species_poultry, data_species_bovine, data_species_swine,
                                                    data_species_equine,  data_species_ovine,  data_species_others};
    // Any index outside 0 to 5 yields null instead of reading past the six pictures.
    return index >= 0 && index < 6 ? pictures[index] : nullptr;
  };
}
