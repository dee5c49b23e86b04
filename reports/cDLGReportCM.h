#pragma once
// The options of the case combine report: its two sections, whether the
// charts count titer groups or bins, the statistics columns and averaging.
// Offers only what the loaded assays can use.
#include <fx.h>

#include "cDialogBox.h"
#include "kvReportDialogParts.h"

class cDLGReportCM : public cDialogBox {
  FXDECLARE(cDLGReportCM)
protected:
  cDLGReportCM() {}

private:
  cDLGReportCM(const cDLGReportCM&);
  cDLGReportCM& operator=(const cDLGReportCM&);

public:
  enum { ID_SECTION = 63, ID_APPLY = 64, ID_LAST };
  cDLGReportCM(FXWindow* owner, bool anyTiters, bool anyCalcB, bool anyBins);
  virtual ~cDLGReportCM();

  long onCmdUpdate(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  // 1 titer groups, 2 bins; 3 neither (never offered: such cases are refused).
  FXint chartChoice = 3;
  FXDataTarget* chartTarget = nullptr;

  FXCheckButton* infoCheck = nullptr;
  FXRadioButton* titerRadio = nullptr;  // null without titers
  FXRadioButton* binRadio = nullptr;    // null without bins
  FXCheckButton* statsCheck = nullptr;
  FXCheckButton* calcACheck = nullptr;
  FXCheckButton* calcBCheck = nullptr;  // null without calculation B
  FXCheckButton* euCheck = nullptr;
  FXCheckButton* titerCheck = nullptr;  // null without titers
  FXCheckButton* log2Check = nullptr;   // null without titers
  FXCheckButton* meanCheck = nullptr;
  FXButton* okButton = nullptr;
};
