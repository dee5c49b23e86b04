#pragma once
// The case compare report: the selected cases side by side, a small chart
// each, two to a row, or one clustered chart per assay with a bar per case,
// followed by the details of every case.
#include <fx.h>

#include "kvReportLoad.h"

class cDLGReportCC;
class cMDIReport;
class cSortList;

class cCaseCompareReport {
public:
  ~cCaseCompareReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions();
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();

  cMDIReport* window = nullptr;
  cDLGReportCC* dialog = nullptr;
  sReportReadings loaded;  // with the summary flags the dialog is given

  bool showCalcA = false, showCalcB = false, showEU = false, showTiter = false, showLog2 = false;
  bool meanReplicates = false;
  bool singleChart = false;
  int chartKind = 0;  // 0 titer groups, 1 bins, 2 calculation A per sample, 3 titer per sample
  bool showChart = false, showStats = false, showInfo = false;
  bool baselineChosen = false;
  FXString baselineId;
  bool baselineMeanOnly = false;
};

extern cCaseCompareReport* oCaseCompareReport;

struct sBaselineRange;
class cCaseAnalysisChart;

// A case's title: case id, population, assay and reading date.
FXString kvCompareCaseTitle(const sReading& r, const sReadingCase& c);
// Completes a case's chart items: per-sample labels counted from 1; in an
// assay's clustered chart every bar in the case colour, group bars marked by
// the baseline class of their limit (the open last group as 999999).
void kvCompareChartItems(cCaseAnalysisChart& built, const sReading& r, const sBaselineRange* range, bool meanOnly,
                         bool clustered, FXColor caseColor);
