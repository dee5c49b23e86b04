#pragma once
// The options of the case analysis report: the sections of each case, the
// chart kind, the data table's columns, averaging and a baseline for the
// titer charts. Offers only what the loaded cases can use.
#include <fx.h>

#include "cDialogBox.h"
#include "kvReportDialogParts.h"

class cDLGReportCA : public cDialogBox {
  FXDECLARE(cDLGReportCA)
protected:
  cDLGReportCA() {}

private:
  cDLGReportCA(const cDLGReportCA&);
  cDLGReportCA& operator=(const cDLGReportCA&);

public:
  enum { ID_SECTION = 63, ID_BSLCHK = 64, ID_APPLY = 65, ID_LAST };
  cDLGReportCA(FXWindow* owner, bool anyTiters, bool anyCalcB, bool anyBins, bool noTiterGroups);
  virtual ~cDLGReportCA();

  long onCmdUpdate(FXObject*, FXSelector, void*);
  long onUpdBslchk(FXObject*, FXSelector, void*);
  long onUpdApply(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  // 1 titer groups, 2 bins, 3 calculation A per sample, 4 titer per sample.
  FXint chartChoice = 3;
  FXDataTarget* chartTarget = nullptr;

  FXCheckButton* infoCheck = nullptr;
  FXCheckButton* chartCheck = nullptr;
  FXRadioButton* titerRadio = nullptr;
  FXRadioButton* binRadio = nullptr;
  FXRadioButton* titerSampleRadio = nullptr;
  FXRadioButton* calcARadio = nullptr;
  FXCheckButton* plateCheck = nullptr;
  FXCheckButton* plateCalcACheck = nullptr;
  FXCheckButton* dataCheck = nullptr;
  FXCheckButton* calcACheck = nullptr;
  FXCheckButton* calcBCheck = nullptr;
  FXCheckButton* euCheck = nullptr;
  FXCheckButton* titerCheck = nullptr;
  FXCheckButton* log2Check = nullptr;
  FXCheckButton* titerGroupCheck = nullptr;
  FXCheckButton* binCheck = nullptr;
  FXCheckButton* ageCheck = nullptr;
  FXCheckButton* breed1Check = nullptr;
  FXCheckButton* breed2Check = nullptr;
  FXCheckButton* resultACheck = nullptr;
  FXCheckButton* resultBCheck = nullptr;
  FXCheckButton* meanCheck = nullptr;
  cBaselineChoice baseline;  // exists only with titers
  FXButton* okButton = nullptr;
};
