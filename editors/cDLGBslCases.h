#pragma once
// The options of a baseline computed from cases: the mean type, the method
// with its N or P, and the replicate averaging check.
#include <fx.h>

#include "cBaselineComputation.h"

class cDLGBslCases : public FXDialogBox {
  FXDECLARE(cDLGBslCases)
public:
  enum { ID_UPDATE = 63, ID_APPLY = 64 };

  explicit cDLGBslCases(FXWindow* owner);

  long onUpdate(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  // The chosen options; N and P are read as numbers (0 for a text that is none).
  sBaselineOptions options() const;

  FXRadioButton* methodButton(int method) const { return methodRadio[method - 1]; }
  FXRadioButton* meanButton(int type) const { return meanRadio[type - 1]; }
  FXTextField* nField() const { return fieldN; }
  FXTextField* pField() const { return fieldP; }
  FXCheckButton* meanCheckButton() const { return meanCheck; }
  FXButton* okButton() const { return ok; }

protected:
  cDLGBslCases() {}

private:
  FXButton* ok = nullptr;
  FXButton* cancel = nullptr;
  FXDataTarget methodTarget;
  FXRadioButton* methodRadio[3] = {};
  FXDataTarget meanTarget;
  FXRadioButton* meanRadio[2] = {};
  FXCheckButton* meanCheck = nullptr;
  FXint method = KV_BASELINE_MINMAX;
  FXint meanType = KV_BASELINE_ARITHMETIC;
  FXTextField* fieldN = nullptr;
  FXTextField* fieldP = nullptr;
};
