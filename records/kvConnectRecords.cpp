/*
 * Fills the kvHooks and kvWiring slots with lambdas and function pointers that reach the database
 * window, the case browser, case export and import, the four record editors and the four record
 * list windows, so callers of those slots reach them without naming these classes.
 * kvConnectRecords must run before any of these slots is called, and each assignment replaces what
 * the slot held before.
 */
#include "kvConnectRecords.h"

#include "cCaseExport.h"
#include "cCaseImport.h"
#include "cMDIBreed.h"
#include "cMDICaseManager.h"
#include "cMDIContact.h"
#include "cMDIDatabaseManager.h"
#include "cMDIRecordEditor.h"
#include "cMDIRecordLists.h"
#include "cWinMain.h"
#include "core.h"
#include "kvHooks.h"
#include "kvWiring.h"

void kvConnectRecords() {
  // Does nothing while oWinMain is null, since the MDI client and menu come from the main window.
  kvHooks.openDatabaseWindow = [] {
    if (oWinMain) cMDIDatabaseManager::load(oWinMain->getMdiClient(), oWinMain->getMdiMenu());
  };
  kvWiring.newDatabase = [] { cMDIDatabaseManager::cmdNew(); };
  kvWiring.refreshDatabaseWindow = [] { cMDIDatabaseManager::cmdRefresh(); };

  kvWiring.openCaseBrowser = [](FXMDIClient* client, FXPopup* menu, kvCaseReceiver receiver, const FXString& purpose) {
    cMDICaseManager::load(client, menu, receiver, purpose);
  };
  kvWiring.openCaseBrowserForBaseline = [](FXMDIClient* client, FXPopup* menu, cMDIBaseline* baseline,
                                           const FXString& purpose) {
    cMDICaseManager::loadBsl(client, menu, baseline, purpose);
  };
  // Hands the same baseline pointer that openCaseBrowserForBaseline passed on to
  // cMDICaseManager::releaseBaseline.
  kvWiring.releaseCaseBrowser = [](cMDIBaseline* baseline) { cMDICaseManager::releaseBaseline(baseline); };
  kvHooks.refreshCaseBrowser = [] { cMDICaseManager::cmdRefresh(); };
  kvHooks.researchCaseBrowser = [] { cMDICaseManager::cmdResearch(); };
  kvWiring.receivers[KV_REPORT_EXPORT] = cCaseExport::openCases;
  kvWiring.importCases = cCaseImport::doImport;

  // Indexed by the same KV_EDITOR_* constants that each record list kind stores as its editor
  // slot.
  kvWiring.editors[KV_EDITOR_OWNER] = kvRecordEditorOpener(&cMDIOwner::loadOwner);
  kvWiring.editors[KV_EDITOR_GROWER] = kvRecordEditorOpener(&cMDIGrower::loadGrower);
  kvWiring.editors[KV_EDITOR_VETERINARIAN] = kvRecordEditorOpener(&cMDIVeterinarian::loadVeterinarian);
  kvWiring.editors[KV_EDITOR_BREED] = kvRecordEditorOpener(&cMDIBreed::loadBreed);
  // Indexed by KV_LIST_*; each slot takes the list class's static load.
  kvWiring.lists[KV_LIST_OWNER] = cMDIOwnerManager::load;
  kvWiring.lists[KV_LIST_GROWER] = cMDIGrowerManager::load;
  kvWiring.lists[KV_LIST_VETERINARIAN] = cMDIVeterinarianManager::load;
  kvWiring.lists[KV_LIST_BREED] = cMDIBreedManager::load;
}
