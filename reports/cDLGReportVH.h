#pragma once
// The options of the vaccination history report: titer or calculation A
// bars, the mean, the statistics columns, averaging and the detail
// sections. Offers only what the loaded cases can use.
#include <fx.h>

#include "cDialogBox.h"

class cDLGReportVH : public cDialogBox {
  FXDECLARE(cDLGReportVH)
protected:
  cDLGReportVH() {}

private:
  cDLGReportVH(const cDLGReportVH&);
  cDLGReportVH& operator=(const cDLGReportVH&);

public:
  enum { ID_CANCEL_BUTTON = 60, ID_ACCEPT_SENT = 61, ID_SECTION = 63, ID_APPLY = 64, ID_LAST };
  cDLGReportVH(FXWindow* owner, unsigned char offerTiters, unsigned char offerCalcB);
  virtual ~cDLGReportVH();

  long onCmdUpdate(FXObject*, FXSelector, void*);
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
};
