#pragma once
// The options of the side-by-side report: side by side or chronology, titer
// or calculation A bars, the mean, the statistics columns, averaging, the
// detail sections and a baseline for titer bars. Offers only what the loaded
// cases can use.
#include <fx.h>

#include "cDialogBox.h"
#include "kvReportDialogParts.h"

class cDLGReportCS : public cDialogBox {
  FXDECLARE(cDLGReportCS)
protected:
  cDLGReportCS() {}

private:
  cDLGReportCS(const cDLGReportCS&);
  cDLGReportCS& operator=(const cDLGReportCS&);

public:
  enum { ID_CANCEL_BUTTON = 60, ID_ACCEPT_SENT = 61, ID_SECTION = 63, ID_BSLCHK = 64, ID_APPLY = 65, ID_LAST };
  cDLGReportCS(FXWindow* owner, unsigned char offerTiters, unsigned char offerCalcB);
  virtual ~cDLGReportCS();

  long onCmdUpdate(FXObject*, FXSelector, void*);
  long onUpdBslchk(FXObject*, FXSelector, void*);
  long onUpdApply(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  FXButton* okButton = nullptr;
  FXButton* cancelButton = nullptr;
  FXint graphData = 2;  // 1 titer, 2 calculation A
  FXDataTarget* graphDataTarget = nullptr;
  FXCheckButton* calcACheck = nullptr;
  FXCheckButton* calcBCheck = nullptr;  // null without calculation B
  FXCheckButton* titerCheck = nullptr;  // null without titers
  FXCheckButton* meanCheck = nullptr;
  FXCheckButton* log2Check = nullptr;  // null without titers
  FXCheckButton* euCheck = nullptr;
  FXCheckButton* statsCheck = nullptr;
  FXCheckButton* infoCheck = nullptr;
  FXRadioButton* titerRadio = nullptr;  // null without titers
  FXRadioButton* calcARadio = nullptr;
  FXint meanType = 2;  // 1 arithmetic, 2 geometric
  FXDataTarget* meanTypeTarget = nullptr;
  FXRadioButton* arithmeticRadio = nullptr;
  FXRadioButton* geometricRadio = nullptr;
  FXint reportType = 1;  // 1 side by side, 2 chronology
  FXDataTarget* reportTypeTarget = nullptr;
  FXRadioButton* sideBySideRadio = nullptr;
  FXRadioButton* chronologyRadio = nullptr;
  cBaselineChoice baseline;  // the list and its mean-only check exist only with titers
};
