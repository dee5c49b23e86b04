#include "kvConnectReports.h"

#include "cTotalCountsReport.h"
#include "kvWiring.h"

void kvConnectReports() { kvWiring.receivers[KV_REPORT_TOTAL_COUNTS] = &cTotalCountsReport::openCases; }
