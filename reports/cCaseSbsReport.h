#pragma once
// The side-by-side report: one bar per case, the mean of calculation A or the
// mean titer, side by side per assay or as a chronology per assay and
// population, with the case list under each chart and the cases' details.
#include <fx.h>

#include <vector>

#include "kvReportLoad.h"

class cColorTable;
class cDLGReportCS;
class cMDIReport;
class cSortList;

// A case of a chart, in the order of the chart's bars.
struct sSbsRecord {
  int reading = 0, caseIndex = 0;
  cColorTable* table = nullptr;  // statistics, kept with showStats until placed
  FXString results;              // the result counts text
};

class cCaseSbsReport {
public:
  ~cCaseSbsReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions();
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();
  // Orders a chronology chart's points by age, the records carried along.
  static void sortAges(FXDict* points, std::vector<sSbsRecord>& records);

  cMDIReport* window = nullptr;
  cDLGReportCS* dialog = nullptr;
  sReportReadings loaded;  // with the summary flags the dialog is given
  bool showCalcA = false, showCalcB = false, showEU = false, showTiter = false, showLog2 = false;
  bool meanReplicates = false;
  int chartKind = 0;  // 0 titer, 2 calculation A
  bool chronology = false;
  bool geometricMean = false;
  bool showChart = false;
  bool showStats = false;
  bool showInfo = false;
  bool baselineChosen = false;
  FXString baselineId;
  bool baselineMeanOnly = false;
};

extern cCaseSbsReport* oCaseSbsReport;
