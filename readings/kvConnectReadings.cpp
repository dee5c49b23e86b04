#include "kvConnectReadings.h"

#include "cDLGChooseAT.h"
#include "cReadingsManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvWiring.h"

void kvConnectReadings() {
  // The chooser over the main window, assay then template, then the reading.
  kvWiring.startReading = [](FXMDIClient* client, FXPopup* menu, bool manual) {
    cDLGChooseAT chooser(oWinMain, cDLGChooseAT::CHOOSE_BOTH);
    if (!chooser.execute(PLACEMENT_OWNER)) return;
    cReadingsManager::makeReading(client, menu, chooser.getAssay(), chooser.getTemplate(), manual ? 1 : 0,
                                  chooser.getLot(), chooser.getExpDate());
  };
}
