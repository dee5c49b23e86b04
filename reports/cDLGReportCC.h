#pragma once
// The options of the case compare report: its sections, the chart kind, one
// clustered chart per assay or a chart per case, the statistics columns,
// averaging and a baseline for the titer charts. Offers only what the loaded
// cases can use, and refuses the clustered chart for assays it cannot draw.
#include <fx.h>

#include "cDialogBox.h"
#include "kvReportDialogParts.h"

class cDLGReportCC : public cDialogBox {
  FXDECLARE(cDLGReportCC)
protected:
  cDLGReportCC() {}

private:
  cDLGReportCC(const cDLGReportCC&);
  cDLGReportCC& operator=(const cDLGReportCC&);

public:
  enum { ID_SECTION = 63, ID_BSLCHK = 64, ID_SINGLE = 65, ID_APPLY = 66, ID_LAST };
  cDLGReportCC(FXWindow* owner, bool anyTiters, bool anyCalcB, bool anyBins, bool neitherTitersNorBins,
               bool titersWithoutGroups);
  virtual ~cDLGReportCC();

  long onCmdAllio(FXObject*, FXSelector, void*);
  long onCmdUpdate(FXObject*, FXSelector, void*);
  long onUpdBslchk(FXObject*, FXSelector, void*);
  long onUpdApply(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  // 1 titer groups, 2 bins, 3 calculation A per sample, 4 titer per sample.
  FXint chartChoice = 3;
  FXDataTarget* chartTarget = nullptr;
  bool neitherTitersNorBins = false;
  bool titersWithoutGroups = false;

  FXCheckButton* infoCheck = nullptr;
  FXCheckButton* chartCheck = nullptr;
  FXRadioButton* titerRadio = nullptr;
  FXRadioButton* binRadio = nullptr;
  FXRadioButton* titerSampleRadio = nullptr;
  FXRadioButton* calcARadio = nullptr;
  FXCheckButton* singleCheck = nullptr;
  FXCheckButton* statsCheck = nullptr;
  FXCheckButton* calcACheck = nullptr;
  FXCheckButton* calcBCheck = nullptr;
  FXCheckButton* euCheck = nullptr;
  FXCheckButton* titerCheck = nullptr;
  FXCheckButton* log2Check = nullptr;
  FXCheckButton* meanCheck = nullptr;
  cBaselineChoice baseline;  // exists only with titers
  FXButton* okButton = nullptr;
};
