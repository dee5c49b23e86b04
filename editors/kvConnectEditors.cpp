/*
 * Fills the shell's editor and list tables with the openers and loaders of the assay, template,
 * vaccination and baseline editors, wires baseline export and import, and chains the programs'
 * refresh onto the assay-changed hook.
 */
#include "kvConnectEditors.h"

#include "CaseChange.h"
#include "cBaselineExchange.h"
#include "cMDIAssay.h"
#include "cMDIBaseline.h"
#include "cMDIDefinitionLists.h"
#include "cMDITemplate.h"
#include "cMDIVaccine.h"
#include "kvWiring.h"

void kvConnectEditors() {
  kvWiring.editors[KV_EDITOR_ASSAY] = kvRecordEditorOpener(&cMDIAssay::loadAssay);
  kvWiring.editors[KV_EDITOR_TEMPLATE] = kvRecordEditorOpener(&cMDITemplate::loadTemplate);
  kvWiring.editors[KV_EDITOR_VACCINE] = kvRecordEditorOpener(&cMDIVaccine::loadVaccine);
  // A changed assay reaches the readings windows first, then the programs.
  std::function<void(CaseChange&)> readings = kvHooks.assayChanged;
  kvHooks.assayChanged = [readings](CaseChange& change) {
    // An empty earlier hook is skipped; the programs still hear of the change.
    if (readings) readings(change);
    cMDIVaccine::refreshAll(change);
  };
  kvWiring.editors[KV_EDITOR_BASELINE] = kvRecordEditorOpener(&cMDIBaseline::loadBaseline);
  kvWiring.lists[KV_LIST_ASSAY] = cMDIAssayManager::load;
  kvWiring.lists[KV_LIST_TEMPLATE] = cMDITemplateManager::load;
  kvWiring.lists[KV_LIST_VACCINE] = cMDIVaccineManager::load;
  kvWiring.lists[KV_LIST_BASELINE] = cMDIBaselineManager::load;
  kvWiring.exportBaselines = cBaselineExchange::onCmdExport;
  kvWiring.importBaselines = cBaselineExchange::onCmdImport;
}
