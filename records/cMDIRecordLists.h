#pragma once
// The list windows of owners, growers, veterinarians and breeds.
#include <fx.h>

#include "cMDIRecordList.h"

KV_RECORD_LIST(cMDIOwnerManager, oMDIOwnerManager)
KV_RECORD_LIST(cMDIGrowerManager, oMDIGrowerManager)
KV_RECORD_LIST(cMDIVeterinarianManager, oMDIVeterinarianManager)
KV_RECORD_LIST(cMDIBreedManager, oMDIBreedManager)
