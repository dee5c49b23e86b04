#include "kvConnectReadings.h"

#include "CaseChange.h"
#include "cDLGCasePopEdit.h"
#include "cDLGChooseAT.h"
#include "cMDIReadings.h"
#include "cReadingsManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvHooks.h"
#include "kvWiring.h"

void kvConnectReadings() {
  // Stored templates and assays that changed reach every open readings window.
  // The vaccination-program windows' connector adds its own walk after ours.
  kvHooks.templateChanged = [](CaseChange& change) { cMDIReadings::refreshAll(&cMDIReadings::onRefreshTpl, change); };
  kvHooks.assayChanged = [](CaseChange& change) { cMDIReadings::refreshAll(&cMDIReadings::onRefreshAsy, change); };
  // The chooser over the main window, assay then template, then the reading.
  kvWiring.startReading = [](FXMDIClient* client, FXPopup* menu, bool manual) {
    cDLGChooseAT chooser(oWinMain, cDLGChooseAT::CHOOSE_BOTH);
    if (!chooser.execute(PLACEMENT_OWNER)) return;
    cReadingsManager::makeReading(client, menu, chooser.getAssay(), chooser.getTemplate(), manual ? 1 : 0,
                                  chooser.getLot(), chooser.getExpDate());
  };
  // The case browser's Open edits one stored case and its population.
  kvWiring.editCase = [](const FXString& caseId, const FXString& assayId) {
    cDLGCasePopEdit dialog(oWinMain, caseId, assayId);
    dialog.execute(PLACEMENT_OWNER);
  };
}
