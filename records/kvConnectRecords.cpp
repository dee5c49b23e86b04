#include "kvConnectRecords.h"

#include "cCaseExport.h"
#include "cMDICaseManager.h"
#include "cMDIDatabaseManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvHooks.h"
#include "kvWiring.h"

void kvConnectRecords() {
  kvHooks.openDatabaseWindow = [] {
    if (oWinMain) cMDIDatabaseManager::load(oWinMain->getMdiClient(), oWinMain->getMdiMenu());
  };
  kvWiring.newDatabase = [] { cMDIDatabaseManager::cmdNew(); };
  kvWiring.refreshDatabaseWindow = [] { cMDIDatabaseManager::cmdRefresh(); };

  kvWiring.openCaseBrowser = [](FXMDIClient* client, FXPopup* menu, kvCaseReceiver receiver, const FXString& purpose) {
    cMDICaseManager::load(client, menu, receiver, purpose);
  };
  kvHooks.refreshCaseBrowser = [] { cMDICaseManager::cmdRefresh(); };
  kvHooks.researchCaseBrowser = [] { cMDICaseManager::cmdResearch(); };
  kvWiring.receivers[KV_REPORT_EXPORT] = cCaseExport::openCases;
}
