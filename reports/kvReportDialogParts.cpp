/*
 * Builds the shared widgets of the report option dialogs, and composite blocks made of them: chart
 * kinds, statistics columns, bar and mean choices, and the dialog end. Radios are bound to an
 * FXDataTarget under ID_OPTION plus their value, so the target's integer decides which one is
 * checked. Widgets that are not offered stay null in the returned structs, and kvEnableAll skips
 * them. The queries of cBaselineChoice report no choice and an empty id until build has run.
 */
#include "kvReportDialogParts.h"

#include "cBaselineManager.h"
#include "cLanguage.h"
#include "cListBox.h"

const FXColor kvBaselineTextColor = FXRGB(0, 120, 0);

FXCheckButton* kvReportCheck(FXComposite* parent, const char* key, FXColor color, bool on, FXObject* target,
                             FXSelector id) {
  FXCheckButton* check = new FXCheckButton(parent, kvText(key), target, id);
  check->setTextColor(color);
  check->setCheck(on ? TRUE : FALSE);
  return check;
}

FXVerticalFrame* kvIndentedFrame(FXComposite* parent) {
  // The padding arguments give 17 pixels on the left and 4 on the other sides, with 4 pixels
  // between children.
  return new FXVerticalFrame(parent, LAYOUT_FILL_X, 0, 0, 0, 0, 17, 4, 4, 4, 4, 4);
}

FXHorizontalSeparator* kvReportSeparator(FXComposite* parent) {
  return new FXHorizontalSeparator(parent, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
}

FXButton* kvReportDialogButtons(FXComposite* parent, FXDialogBox* dialog, FXSelector okId) {
  FXHorizontalFrame* buttons = new FXHorizontalFrame(parent, LAYOUT_CENTER_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // Cancel goes to the dialog's own ID_CANCEL handler; only OK sends the caller's okId.
  new FXButton(buttons, kvText("str_but_cancel"), nullptr, dialog, FXDialogBox::ID_CANCEL,
               BUTTON_NORMAL, 0, 0, 0, 0, 10, 10, 2, 2);
  FXButton* ok = new FXButton(buttons, kvText("str_but_ok"), nullptr, dialog, okId,
                              BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT, 0, 0, 0, 0, 10, 10, 2, 2);
  // Focus starts on OK, so pressing Enter at once sends okId.
  ok->setFocus();
  return ok;
}

FXGroupBox* kvChoiceGroup(FXComposite* parent, const char* heading) {
  FXLabel* label = new FXLabel(parent, kvText(heading), nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  // The heading is a separate label placed before the group, not the group's caption; the group
  // itself has an empty title and no frame.
  label->setTextColor(kvSectionColor);
  return new FXGroupBox(parent, FXString::null, FRAME_NONE | LAYOUT_FILL_X, 0, 0, 0, 0, 17, 0, 0, 0, 4, 4);
}

FXRadioButton* kvChoiceRadio(FXComposite* group, const char* key, FXDataTarget* target, int value, int current,
                             FXColor color) {
  // The selector ID_OPTION + value makes the data target store value when this radio is picked.
  FXRadioButton* r = new FXRadioButton(group, kvText(key), target, FXDataTarget::ID_OPTION + value,
                                       RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  r->setTextColor(color);
  r->setCheck(value == current ? TRUE : FALSE);
  return r;
}

void kvEnableAll(const std::vector<FXWindow*>& widgets, bool on) {
  for (FXWindow* w : widgets) {
    // Null entries stand for widgets that were not offered.
    if (!w) continue;
    if (on)
      w->enable();
    else
      w->disable();
  }
}

void cBaselineChoice::build(FXComposite* parent, FXObject* meanTarget, FXSelector meanId) {
  label = new FXLabel(parent, kvText("str_report_bsl"));
  label->setTextColor(kvBaselineTextColor);
  // The list is indented 19 pixels, two more than the other indented frames.
  FXVerticalFrame* listFrame = new FXVerticalFrame(parent, LAYOUT_FILL_X, 0, 0, 0, 0, 19, 4, 4, 4, 4, 4);
  list = new cListBox(listFrame, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  list->setTextColor(kvBaselineTextColor);
  // Item 0 is the no-baseline entry; chosen() and update() treat any index above 0 as a baseline.
  list->appendItem(kvText("str_report_bslno"));
  // When the returned list tests false, only the no-baseline item is present.
  if (const kvList<sBaselineObject> all = cBaselineManager::listBaselines())
    for (const sBaselineObject& b : *all) list->appendValue(b.id);
  // At most seven rows show at once; for example, three baselines give four items and four visible
  // rows.
  list->setNumVisible(FXMIN(7, list->getNumItems()));
  list->setCurrentItem(0);
  FXVerticalFrame* checkFrame = kvIndentedFrame(parent);
  // The check starts unchecked and sends its messages to meanTarget under meanId.
  meanOnlyCheck = kvReportCheck(checkFrame, "str_report_bslss", kvBaselineTextColor, false, meanTarget, meanId);
}

void cBaselineChoice::update(bool usable) {
  if (!list) return;
  kvEnableAll({list}, usable);
  // The mean-only check is enabled only while the list is usable and a real baseline (index above
  // 0) is selected.
  kvEnableAll({meanOnlyCheck}, usable && list->getCurrentItem() > 0);
}

bool cBaselineChoice::chosen() const { return list && list->getCurrentItem() > 0; }

// getValue returns the id stored by appendValue; item 0 has none and is never read here.
FXString cBaselineChoice::id() const { return chosen() ? list->getValue(list->getCurrentItem()) : FXString::null; }

// meanOnlyCheck is dereferenced only after chosen() confirms that build ran, and build creates it
// together with the list.
bool cBaselineChoice::meanOnly() const { return chosen() && meanOnlyCheck->getCheck() == TRUE; }

sBarMeanRadios kvBarMeanRadios(FXComposite* parent, bool offerTiters, FXDataTarget* valueTarget, int value,
                               FXDataTarget* meanTarget, int mean) {
  sBarMeanRadios r;
  FXGroupBox* values = kvChoiceGroup(parent, "str_report_gdata");
  // Titer is value 1 and calculation A value 2; without titers only the calcA radio exists, so a
  // value of 1 leaves no radio checked.
  if (offerTiters) r.titer = kvChoiceRadio(values, "str_report_tit", valueTarget, 1, value, kvChoiceColor);
  r.calcA = kvChoiceRadio(values, "str_report_sp", valueTarget, 2, value, kvChoiceColor);
  kvReportSeparator(parent);
  FXGroupBox* means = kvChoiceGroup(parent, "str_report_mtype");
  // Arithmetic is mean 1, geometric mean 2.
  r.arithmetic = kvChoiceRadio(means, "str_report_ma", meanTarget, 1, mean, kvChoiceColor);
  r.geometric = kvChoiceRadio(means, "str_report_mg", meanTarget, 2, mean, kvChoiceColor);
  kvReportSeparator(parent);
  return r;
}

sStatColumnChecks kvStatColumnChecks(FXComposite* parent, bool anyCalcB, bool anyTiters, bool euOn) {
  sStatColumnChecks c;
  c.frame = kvIndentedFrame(parent);
  // Calculation A starts checked, as do B and titer when offered; log2 starts unchecked and EU
  // follows euOn.
  c.calcA = kvReportCheck(c.frame, "str_asymdi_cala", kvChoiceColor, true);
  if (anyCalcB) c.calcB = kvReportCheck(c.frame, "str_asymdi_calb", kvChoiceColor, true);
  c.eu = kvReportCheck(c.frame, "str_rdgmdi_eu", kvChoiceColor, euOn);
  if (anyTiters) {
    c.titer = kvReportCheck(c.frame, "str_asymdi_titer", kvChoiceColor, true);
    c.log2 = kvReportCheck(c.frame, "str_rdgmdi_log2", kvChoiceColor, false);
  }
  return c;
}

sReportDialogEnd kvReportDialogEnd(FXComposite* parent, FXDialogBox* dialog, bool anyTiters, cBaselineChoice& baseline,
                                   FXSelector baselineId, FXSelector okId) {
  sReportDialogEnd end;
  // The mean check has no target; callers read its state through end.mean.
  end.mean = kvReportCheck(parent, "str_rdgmdi_mean", kvSectionColor, true);
  kvReportSeparator(parent);
  if (anyTiters) {
    // Without titers the baseline is never built, so its queries report no choice.
    baseline.build(parent, dialog, baselineId);
    kvReportSeparator(parent);
  }
  end.ok = kvReportDialogButtons(parent, dialog, okId);
  return end;
}

sChartKindRadios kvChartKindRadios(FXComposite* parent, FXDataTarget* target, int current, bool anyTiters,
                                   bool anyBins) {
  sChartKindRadios r;
  // The group is made directly, without the heading label that kvChoiceGroup adds.
  r.group = new FXGroupBox(parent, FXString::null, FRAME_NONE | LAYOUT_FILL_X, 0, 0, 0, 0, 17, 0, 0, 0, 4, 4);
  if (anyTiters) r.titer = kvChoiceRadio(r.group, "str_report_titGraph", target, 1, current, kvChoiceColor);
  if (anyBins) r.bin = kvChoiceRadio(r.group, "str_report_binGraph", target, 2, current, kvChoiceColor);
  // Titer per sample (4) comes before calculation A (3), so screen order differs from value order;
  // calculation A is the only kind always present.
  if (anyTiters) r.titerSample = kvChoiceRadio(r.group, "str_report_tsGraph", target, 4, current, kvChoiceColor);
  r.calcA = kvChoiceRadio(r.group, "str_report_spGraph", target, 3, current, kvChoiceColor);
  return r;
}
