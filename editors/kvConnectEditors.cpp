#include "kvConnectEditors.h"

#include "cMDIAssay.h"
#include "cMDITemplate.h"
#include "kvWiring.h"

void kvConnectEditors() {
  kvWiring.editors[KV_EDITOR_ASSAY] = kvRecordEditorOpener(&cMDIAssay::loadAssay);
  kvWiring.editors[KV_EDITOR_TEMPLATE] = kvRecordEditorOpener(&cMDITemplate::loadTemplate);
}
