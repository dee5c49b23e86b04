/*
 * Builds the modal dialog that asks how a baseline is computed from cases: two radio groups bound
 * through FXDataTarget to the meanType and method integers, an N and a P field, and a
 * replicate-averaging check. GUI update passes reach onUpdate, which keeps the method consistent
 * with the mean type and enables only the chosen method's field. OK accepts the dialog, and
 * options() then reads the choices.
 */
#include "cDLGBslCases.h"

#include "cLanguage.h"
#include "cTextField.h"
#include "kvLooks.h"

FXDEFMAP(cDLGBslCases) cDLGBslCasesMap[] = {
    FXMAPFUNC(SEL_UPDATE, cDLGBslCases::ID_UPDATE, cDLGBslCases::onUpdate),
    FXMAPFUNC(SEL_COMMAND, cDLGBslCases::ID_APPLY, cDLGBslCases::onCmdApply),
};

FXIMPLEMENT(cDLGBslCases, FXDialogBox, cDLGBslCasesMap, ARRAYNUMBER(cDLGBslCasesMap))

static_assert(static_cast<int>(cDLGBslCases::ID_UPDATE) >= static_cast<int>(FXDialogBox::ID_LAST), "message ids above the dialog's own");

namespace {
// Left padding, in pixels, that sets each option group in under its section label.
const FXint kIndent = 17;

FXVerticalFrame* indented(FXComposite* parent) {
  return new FXVerticalFrame(parent, LAYOUT_FILL_X, 0, 0, 0, 0, kIndent, 0, 0, 0, 0, 4);
}
// The selector is ID_OPTION plus value, so the data target checks this radio exactly when its
// integer equals value, and stores value when the radio is clicked.
FXRadioButton* choice(FXComposite* parent, const char* key, FXDataTarget* target, int value) {
  FXRadioButton* b = new FXRadioButton(parent, kvText(key), target, FXDataTarget::ID_OPTION + value,
                                       RADIOBUTTON_NORMAL | LAYOUT_CENTER_Y);
  b->setTextColor(kvChoiceColor);
  return b;
}
// Starts at "0" and disabled; only onUpdate enables it. Its update requests go to the dialog as
// ID_UPDATE, and that is how onUpdate runs during each GUI update pass.
FXTextField* number(FXComposite* parent, FXObject* target) {
  FXTextField* f = new cTextField(parent, 5, target, cDLGBslCases::ID_UPDATE,
                                   TEXTFIELD_REAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_RIGHT | LAYOUT_CENTER_Y);
  f->setText("0");
  f->disable();
  return f;
}
}  // namespace

cDLGBslCases::cDLGBslCases(FXWindow* owner)
    : FXDialogBox(owner, kvText("str_bslmdi_csltitle") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10,
                  10, 4, 4) {
  // The integers are members after the targets: bound once they exist.
  methodTarget.connect(method);
  meanTarget.connect(meanType);
  FXVerticalFrame* all = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);

  FXLabel* label = new FXLabel(all, kvText("str_report_mtype"));
  label->setTextColor(kvSectionColor);
  FXVerticalFrame* means = indented(all);
  meanRadio[0] = choice(means, "str_report_ma", &meanTarget, KV_BASELINE_ARITHMETIC);
  meanRadio[1] = choice(means, "str_report_mg", &meanTarget, KV_BASELINE_GEOMETRIC);

  new FXHorizontalSeparator(all, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  label = new FXLabel(all, kvText("str_bslmdi_cslcaltype"));
  label->setTextColor(kvSectionColor);
  FXVerticalFrame* methods = indented(all);
  methodRadio[0] = choice(methods, "str_bslmdi_cslmm", &methodTarget, KV_BASELINE_MINMAX);
  FXHorizontalFrame* row = new FXHorizontalFrame(methods, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  methodRadio[1] = choice(row, "str_bslmdi_cslsd", &methodTarget, KV_BASELINE_DEVIATION);
  fieldN = number(row, this);
  row = new FXHorizontalFrame(methods, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  methodRadio[2] = choice(row, "str_bslmdi_cslpr", &methodTarget, KV_BASELINE_PERCENT);
  fieldP = number(row, this);

  new FXHorizontalSeparator(all, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  meanCheck = new FXCheckButton(all, kvText("str_rdgmdi_mean"));
  meanCheck->setTextColor(kvSectionColor);
  meanCheck->setCheck(TRUE);

  new FXHorizontalSeparator(all, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  FXHorizontalFrame* buttons = new FXHorizontalFrame(all, LAYOUT_CENTER_X | PACK_UNIFORM_WIDTH);
  cancel = new FXButton(buttons, kvText("str_but_cancel"), nullptr, this, ID_CANCEL, BUTTON_NORMAL);
  ok = new FXButton(buttons, kvText("str_but_ok"), nullptr, this, ID_APPLY,
                    BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT);
}

// The geometric mean has no deviation method; each method enables its field.
long cDLGBslCases::onUpdate(FXObject*, FXSelector, void*) {
  // A geometric mean closes the deviation choice. If deviation was chosen, the method falls back
  // to min-max and both radios are set by hand, so the window shows the change at once.
  if (meanType == KV_BASELINE_GEOMETRIC) {
    methodRadio[1]->disable();
    if (method == KV_BASELINE_DEVIATION) {
      method = KV_BASELINE_MINMAX;
      methodRadio[0]->setCheck(TRUE);
      methodRadio[1]->setCheck(FALSE);
    }
  } else {
    methodRadio[1]->enable();
  }
  if (method == KV_BASELINE_DEVIATION) fieldN->enable();
  else fieldN->disable();
  if (method == KV_BASELINE_PERCENT) fieldP->enable();
  else fieldP->disable();
  return 1;
}

long cDLGBslCases::onCmdApply(FXObject*, FXSelector, void*) {
  // Sending ID_ACCEPT to itself ends execute() with a true result, as FXDialogBox's own accept
  // does; a cancel ends it with false.
  handle(this, FXSEL(SEL_COMMAND, ID_ACCEPT), nullptr);
  return 1;
}

sBaselineOptions cDLGBslCases::options() const {
  sBaselineOptions o;
  o.meanType = meanType;
  o.method = method;
  o.meanCheck = meanCheck->getCheck() == TRUE;
  // FXFloatVal gives 0 for a text with no number, so an empty or partly typed field counts as 0.
  o.n = FXFloatVal(fieldN->getText());
  o.p = FXFloatVal(fieldP->getText());
  return o;
}
