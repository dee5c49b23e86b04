#pragma once
// The case combine report: the selected cases pooled by assay, one chart per
// assay of how all their samples spread over its titer groups or bins, with
// the list of those cases and then each case's details.
#include <fx.h>

#include "kvReportLoad.h"

class cDLGReportCM;
class cMDIReport;
class cSortList;

class cCaseCombineReport {
public:
  ~cCaseCombineReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions();
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();

  cMDIReport* window = nullptr;
  cDLGReportCM* dialog = nullptr;
  sReportReadings loaded;  // with the summary flags the dialog is given

  bool showCalcA = false, showCalcB = false, showEU = false, showTiter = false, showLog2 = false;
  bool meanReplicates = false;
  int chartKind = 0;  // 0 titer groups, 1 bins
  bool showChart = false, showStats = false, showInfo = false;
};

extern cCaseCombineReport* oCaseCombineReport;
