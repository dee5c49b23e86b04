#pragma once
// Pieces the report option dialogs share: checks in their colours, indented
// frames, separators, the Cancel and OK row, and the baseline choice with its
// mean-only check.
#include <fx.h>

#include <vector>

#include "cListBox.h"
#include "kvLooks.h"

// Text colour of the baseline widgets.
extern const FXColor kvBaselineTextColor;

FXCheckButton* kvReportCheck(FXComposite* parent, const char* key, FXColor color, bool on,
                             FXObject* target = nullptr, FXSelector id = 0);
// A frame indented 17 pixels on the left (4 on the other sides).
FXVerticalFrame* kvIndentedFrame(FXComposite* parent);
// A groove line across the dialog.
FXHorizontalSeparator* kvReportSeparator(FXComposite* parent);
// Cancel, then OK (the initial default, sent to the dialog as okId); the OK button.
FXButton* kvReportDialogButtons(FXComposite* parent, FXDialogBox* dialog, FXSelector okId);
// A heading in the section colour, then a frameless group indented 17
// pixels for a pair of radios.
FXGroupBox* kvChoiceGroup(FXComposite* parent, const char* heading);
// A radio sending option `value` to a data target, checked when that is the
// current value (before the first update pass).
FXRadioButton* kvChoiceRadio(FXComposite* group, const char* key, FXDataTarget* target, int value, int current,
                             FXColor color);
// The chart kinds the loaded assays allow, in screen order: titer groups (1),
// bins (2), titer per sample (4), calculation A (3), in a group indented 17
// pixels; kinds not offered stay null.
struct sChartKindRadios {
  FXGroupBox* group = nullptr;
  FXRadioButton* titer = nullptr;
  FXRadioButton* bin = nullptr;
  FXRadioButton* titerSample = nullptr;
  FXRadioButton* calcA = nullptr;
};
sChartKindRadios kvChartKindRadios(FXComposite* parent, FXDataTarget* target, int current, bool anyTiters,
                                   bool anyBins);
// The statistics columns of a case report, in a frame indented 17 pixels:
// calculation A, calculation B (with any), EU (on as euOn), titer and log2
// (with titers); columns not offered stay null.
struct sStatColumnChecks {
  FXVerticalFrame* frame = nullptr;
  FXCheckButton* calcA = nullptr;
  FXCheckButton* calcB = nullptr;
  FXCheckButton* eu = nullptr;
  FXCheckButton* titer = nullptr;
  FXCheckButton* log2 = nullptr;
};
sStatColumnChecks kvStatColumnChecks(FXComposite* parent, bool anyCalcB, bool anyTiters, bool euOn);
// The bar value of a chronology chart (mean titer, offered with titers, or
// mean of calculation A) and the kind of mean, each choice followed by a
// separator; the current values are those the targets hold.
struct sBarMeanRadios {
  FXRadioButton* titer = nullptr;
  FXRadioButton* calcA = nullptr;
  FXRadioButton* arithmetic = nullptr;
  FXRadioButton* geometric = nullptr;
};
sBarMeanRadios kvBarMeanRadios(FXComposite* parent, bool offerTiters, FXDataTarget* valueTarget, int value,
                               FXDataTarget* meanTarget, int mean);
// Enables or disables the widgets that exist.
void kvEnableAll(const std::vector<FXWindow*>& widgets, bool on);

// The baseline list ("str_report_bslno", then every baseline id) and the
// mean-only check below it.
class cBaselineChoice {
public:
  // meanTarget/meanId: where the check sends its update messages.
  void build(FXComposite* parent, FXObject* meanTarget, FXSelector meanId);
  // The list while a titer chart can use it; the check while a baseline is chosen.
  void update(bool usable);
  bool exists() const { return list != nullptr; }
  bool chosen() const;
  FXString id() const;
  bool meanOnly() const;

  FXLabel* label = nullptr;
  cListBox* list = nullptr;
  FXCheckButton* meanOnlyCheck = nullptr;
};

// The end of a case report's options after a separator: the mean check, the
// baseline choice with titers (its check's updates to dialog as baselineId),
// then Cancel and OK (sent as okId).
struct sReportDialogEnd {
  FXCheckButton* mean = nullptr;
  FXButton* ok = nullptr;
};
sReportDialogEnd kvReportDialogEnd(FXComposite* parent, FXDialogBox* dialog, bool anyTiters, cBaselineChoice& baseline,
                                   FXSelector baselineId, FXSelector okId);
