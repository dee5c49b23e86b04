#pragma once
// The titer breakdown report: one row per case with its titer statistics,
// positive count and how many samples fall into each titer group.
#include <fx.h>

#include <vector>

#include "cDialogBox.h"
#include "kvReportLoad.h"
#include "sEvaluation.h"

class cMDIReport;
class cSortList;

// The titer statistics of one case, from its evaluated positions. The
// rounded values stay doubles: a case without any titer (n = 0) has a mean
// and cv that are not numbers, and a steep titer equation gives titers
// beyond any integer.
struct sTiterCaseStats {
  int n = 0;                 // positions with a titer entry
  double minimum = 999999;   // least valid titer; 999999 without any
  double maximum = 0;        // greatest valid titer; 0 without any
  double mean = 0;           // A: arithmetic, invalid titers as 0
  double shownMean = 0;      // M: A, or the geometric mean
  double sd = 0;             // around A
  double cv = 0;             // twice rounded
  int positives = 0;
  int groups[31] = {};
};

// meanType 1 arithmetic, 2 geometric. An invalid titer (-9999 or below)
// counts as 0 in the mean and the deviation and nowhere else.
sTiterCaseStats kvTiterCaseStats(const std::vector<const sSampleRow*>& rows, int meanType);

// The table of the report, window-free: its header and rows in sorted order,
// and the highest group with a count in any case.
struct sTiterBreakdown {
  FXString header;
  std::vector<FXString> rows;
  int highestGroup = 0;
};
// sortType 1 by assay id, 2 by case id.
sTiterBreakdown kvTiterBreakdown(const sReportReadings& loaded, const sEvalResult& result, int meanType,
                                 int sortType);

// The options: mean type, sort order, and the replicate check.
class cDLGReportTB : public cDialogBox {
  FXDECLARE(cDLGReportTB)
protected:
  cDLGReportTB() {}

private:
  cDLGReportTB(const cDLGReportTB&);
  cDLGReportTB& operator=(const cDLGReportTB&);

public:
  enum { ID_APPLY = 65, ID_LAST };
  explicit cDLGReportTB(FXWindow* owner);
  virtual ~cDLGReportTB();
  long onCmdApply(FXObject*, FXSelector, void*);

  FXint meanChoice = 2;  // 1 arithmetic, 2 geometric
  FXint sortChoice = 1;  // 1 by assay id, 2 by case id
  FXDataTarget* meanTarget = nullptr;
  FXDataTarget* sortTarget = nullptr;
  FXCheckButton* meanCheck = nullptr;
};

class cTiterBreakdownReport {
public:
  ~cTiterBreakdownReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions() {}
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();

  cDLGReportTB* dialog = nullptr;
  cMDIReport* window = nullptr;
  int meanType = 2;
  int sortType = 1;
  bool meanReplicates = true;  // shown, never read: replicates are always averaged
  sReportReadings loaded;
};

extern cTiterBreakdownReport* oTiterBreakdownReport;
