#include "kvConnectEditors.h"

#include "cMDIAssay.h"
#include "kvWiring.h"

void kvConnectEditors() { kvWiring.editors[KV_EDITOR_ASSAY] = kvRecordEditorOpener(&cMDIAssay::loadAssay); }
