#pragma once
// The case analysis report: every selected case in a section of its own, with
// its information, the verdict of the plate validity rules, a chart, the plate
// table, the data table, the statistics and the result counts.
#include <fx.h>

#include "kvReportLoad.h"

class cDLGReportCA;
class cMDIReport;
class cSortList;

class cCaseAnalysisReport {
public:
  ~cCaseAnalysisReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions();
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();

  cMDIReport* window = nullptr;
  cDLGReportCA* dialog = nullptr;
  sReportReadings loaded;  // with the summary flags the dialog is given

  bool showInfo = false;
  bool showChart = false;
  int chartKind = 0;  // 0 titer groups, 1 bins, 2 calculation A per sample, 3 titer per sample
  bool showPlate = false;
  bool plateCalcA = false;
  bool showData = false;
  bool showCalcA = false, showCalcB = false, showEU = false, showTiter = false, showLog2 = false;
  bool showTiterGroup = false, showBin = false, showAge = false, showBreed1 = false, showBreed2 = false;
  bool showResultA = false, showResultB = false;
  bool meanReplicates = false;
  bool baselineChosen = false;
  FXString baselineId;
  bool baselineMeanOnly = false;
};

extern cCaseAnalysisReport* oCaseAnalysisReport;

// The plate validity rules as this report reads rules_defs: lines of operand
// TAB direction TAB value; the compared value starts at 0 on each plate and
// an unknown operand leaves it as it was; an unknown direction, or a mean
// that is not a number, breaks nothing. True when some line is broken.
bool kvCaseRulesBroken(const FXString& rules, double na, double pa, double nha, double pha);
// The rules for reading: operands named in words, TABs as blanks.
FXString kvCaseRulesText(const FXString& rules);
