#include "kvConnectEditors.h"

#include "cMDIAssay.h"
#include "cMDIDefinitionLists.h"
#include "cMDITemplate.h"
#include "kvWiring.h"

void kvConnectEditors() {
  kvWiring.editors[KV_EDITOR_ASSAY] = kvRecordEditorOpener(&cMDIAssay::loadAssay);
  kvWiring.editors[KV_EDITOR_TEMPLATE] = kvRecordEditorOpener(&cMDITemplate::loadTemplate);
  kvWiring.lists[KV_LIST_ASSAY] = cMDIAssayManager::load;
  kvWiring.lists[KV_LIST_TEMPLATE] = cMDITemplateManager::load;
  kvWiring.lists[KV_LIST_VACCINE] = cMDIVaccineManager::load;
  kvWiring.lists[KV_LIST_BASELINE] = cMDIBaselineManager::load;
}
