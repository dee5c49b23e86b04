#pragma once
// The vaccination date estimate report: per case, after how many days from
// the bleed date the titers fall to a target titer, and on which date.
#include <fx.h>

#include "cDialogBox.h"
#include "kvReportLoad.h"
#include "kvVaccineDate.h"

class cMDIReport;
class cSortList;

// The options of the report: method, mean, row order and the numbers of the
// estimate, each number kept inside its bounds while it is typed.
class cDLGReportVD : public cDialogBox {
  FXDECLARE(cDLGReportVD)
protected:
  cDLGReportVD() {}

private:
  cDLGReportVD(const cDLGReportVD&);
  cDLGReportVD& operator=(const cDLGReportVD&);

public:
  enum { ID_UPDATE = 63, ID_FIELD = 64, ID_APPLY = 65, ID_LAST };
  explicit cDLGReportVD(FXWindow* owner);
  virtual ~cDLGReportVD();
  long onUpdField(FXObject*, FXSelector, void*);
  long onCmdUpdate(FXObject*, FXSelector, void*);
  long onUpdApply(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  FXint formulaType = 1;  // 1 halving, 2 percentile
  FXint meanType = 2;     // 1 arithmetic, 2 geometric
  FXint sortType = 1;     // 1 by assay id, 2 by case id
  FXTextField* targetTiterField = nullptr;
  FXTextField* halfLifeField = nullptr;
  FXTextField* percentile1Field = nullptr;
  FXTextField* percentile2Field = nullptr;
  FXSpinner* samplingDaySpinner = nullptr;
  FXLabel* percentLabel1 = nullptr;
  FXLabel* percentLabel2 = nullptr;
  FXDataTarget* formulaTarget = nullptr;  // tells the dialog of each method press
  FXDataTarget* meanTarget = nullptr;
  FXDataTarget* sortTarget = nullptr;
};

// The leading decimal number of a text as strtod reads it; 0 without one.
double kvLeadingReal(const FXString& text);

class cVaccineDateReport {
public:
  ~cVaccineDateReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions() {}
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();

  cDLGReportVD* dialog = nullptr;
  cMDIReport* window = nullptr;
  sVaccineDateOptions options;
  sReportReadings loaded;
};

extern cVaccineDateReport* oVaccineDateReport;
