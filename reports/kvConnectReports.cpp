/*
 * Fills kvWiring.receivers, indexed by report constant, with the static openCases of each of the
 * eight report classes, so that code reading the table can open a report by its constant.
 */
#include "kvConnectReports.h"

#include "cCaseAnalysisReport.h"
#include "cCaseCombineReport.h"
#include "cCaseCompareReport.h"
#include "cCaseSbsReport.h"
#include "cTiterBreakdownReport.h"
#include "cTotalCountsReport.h"
#include "cVaccineDateReport.h"
#include "cVaccineHistoryReport.h"
#include "kvWiring.h"

void kvConnectReports() {
  kvWiring.receivers[KV_REPORT_CASE_ANALYSIS] = &cCaseAnalysisReport::openCases;
  kvWiring.receivers[KV_REPORT_CASE_SBS] = &cCaseSbsReport::openCases;
  kvWiring.receivers[KV_REPORT_CASE_COMPARE] = &cCaseCompareReport::openCases;
  kvWiring.receivers[KV_REPORT_CASE_COMBINE] = &cCaseCombineReport::openCases;
  kvWiring.receivers[KV_REPORT_TOTAL_COUNTS] = &cTotalCountsReport::openCases;
  kvWiring.receivers[KV_REPORT_TITER_BREAKDOWN] = &cTiterBreakdownReport::openCases;
  kvWiring.receivers[KV_REPORT_VACCINE_DATE] = &cVaccineDateReport::openCases;
  kvWiring.receivers[KV_REPORT_VACCINE_HISTORY] = &cVaccineHistoryReport::openCases;
}
