#include "kvConnectRecords.h"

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
}
