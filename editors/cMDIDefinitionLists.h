#pragma once
// The list windows of assays, plate templates, vaccination programs and
// baselines.
#include <fx.h>

#include "cMDIRecordList.h"

KV_RECORD_LIST(cMDIAssayManager, oMDIAssayManager)
KV_RECORD_LIST(cMDITemplateManager, oMDITemplateManager)
KV_RECORD_LIST(cMDIVaccineManager, oMDIVaccineManager)
KV_RECORD_LIST(cMDIBaselineManager, oMDIBaselineManager)
