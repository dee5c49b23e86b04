#include "kvConnectReports.h"

#include "cCaseAnalysisReport.h"
#include "cTotalCountsReport.h"
#include "kvWiring.h"

void kvConnectReports() {
  kvWiring.receivers[KV_REPORT_CASE_ANALYSIS] = &cCaseAnalysisReport::openCases;
  kvWiring.receivers[KV_REPORT_TOTAL_COUNTS] = &cTotalCountsReport::openCases;
}
