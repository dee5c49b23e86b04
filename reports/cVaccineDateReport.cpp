/*
 * Builds the vaccination date estimate report from options set in cDLGReportVD. The dialog binds
 * three 1/2 choices to data targets and holds text fields for the target titer, half-life and two
 * percentiles, plus a sampling-day spinner. onCmdUpdate enables the percentile controls only for
 * method 2, and onUpdField pulls typed numbers back into their bounds. askPrefs copies the dialog
 * into options. processReadings lets kvVaccineDateRows make the cell rows during kvReportStart,
 * joins each row into one TAB-separated text and adds the table, with its parameter lines, to
 * window.
 */
#include "cVaccineDateReport.h"

#include <cstdlib>
#include <vector>

#include "cColorTable.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "cTextField.h"
#include "cWinMain.h"
#include "core.h"
#include "kvPlatform.h"
#include "kvReportDialogParts.h"
#include "kvLiteral.h"
#include "kvReportRun.h"
#include "kvResources.h"

cVaccineDateReport* oVaccineDateReport = nullptr;

// Parses from the start of the text and ignores what follows: "12abc" gives 12, "abc" gives 0.
double kvLeadingReal(const FXString& text) { return std::strtod(text.text(), nullptr); }

FXDEFMAP(cDLGReportVD) cDLGReportVDMap[] = {
    FXMAPFUNC(SEL_COMMAND, cDLGReportVD::ID_FIELD, cDLGReportVD::onUpdField),
    FXMAPFUNC(SEL_COMMAND, cDLGReportVD::ID_UPDATE, cDLGReportVD::onCmdUpdate),
    FXMAPFUNC(SEL_UPDATE, cDLGReportVD::ID_APPLY, cDLGReportVD::onUpdApply),
    FXMAPFUNC(SEL_COMMAND, cDLGReportVD::ID_APPLY, cDLGReportVD::onCmdApply),
};
FXIMPLEMENT(cDLGReportVD, cDialogBox, cDLGReportVDMap, ARRAYNUMBER(cDLGReportVDMap))

// A heading over an indented pair of radio buttons bound to a value.
static void radioPair(FXComposite* frame, const char* caption, FXDataTarget* target, FXint value,
                      const char* first, const char* second, FXColor color) {
  // value is the current choice; the two radios stand for 1 and 2.
  FXGroupBox* group = kvChoiceGroup(frame, caption);
  kvChoiceRadio(group, first, target, 1, value, color);
  kvChoiceRadio(group, second, target, 2, value, color);
  kvReportSeparator(frame);
}

// A percentile row: caption, and at its right a sunken frame with the field and "%".
static FXTextField* percentileRow(FXComposite* column, const char* caption, FXObject* target, FXLabel*& percent,
                                  const char* value) {
  FXHorizontalFrame* row = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FXLabel(row, kvText(caption), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  FXHorizontalFrame* box =
      new FXHorizontalFrame(row, FRAME_SUNKEN | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Three characters of integer input. The percent label is handed back through percent so that
  // onCmdUpdate can recolor it.
  FXTextField* field = new cTextField(box, 3, target, cDLGReportVD::ID_FIELD,
                                       TEXTFIELD_INTEGER | TEXTFIELD_LIMITED | JUSTIFY_RIGHT | LAYOUT_CENTER_Y);
  field->setText(value);
  percent = new FXLabel(box, "%", nullptr, LABEL_NORMAL | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 2, 0, 0);
  return field;
}

cDLGReportVD::cDLGReportVD(FXWindow* owner)
    : cDialogBox(owner, kvText("str_report_vd") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                  4) {
  // Only the method target notifies the dialog, with ID_UPDATE, so each method change reaches
  // onCmdUpdate.
  formulaTarget = new FXDataTarget(formulaType, this, ID_UPDATE);
  meanTarget = new FXDataTarget(meanType);
  sortTarget = new FXDataTarget(sortType);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  radioPair(frame, "str_report_ftype", formulaTarget, formulaType, "str_report_flog2", "str_report_fdevt",
            FXRGB(200, 0, 0));
  radioPair(frame, "str_report_mtype", meanTarget, meanType, "str_report_ma", "str_report_mg",
            kvChoiceColor);
  radioPair(frame, "str_report_stype", sortTarget, sortType, "str_report_sa", "str_report_sc",
            kvChoiceColor);

  FXLabel* params = new FXLabel(frame, kvText("str_report_params"));
  params->setTextColor(kvSectionColor);
  FXHorizontalFrame* columns = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0);
  FXVerticalFrame* left = new FXVerticalFrame(columns, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 1, 0, 0, 5);
  new FXLabel(left, kvText("str_report_tt"));
  targetTiterField = new cTextField(left, 10, this, ID_FIELD, TEXTFIELD_INTEGER | TEXTFIELD_LIMITED | FRAME_SUNKEN |
                                                                    FRAME_THICK);
  // Defaults: target titer 100, half-life 2.35, percentiles 75 and 25, sampling day 0 of the range
  // 0..4.
  targetTiterField->setText("100");
  // Bottom-packed: the field first, its label above it.
  halfLifeField = new cTextField(left, 10, this, ID_FIELD,
                                  TEXTFIELD_REAL | TEXTFIELD_LIMITED | FRAME_SUNKEN | FRAME_THICK | LAYOUT_BOTTOM);
  halfLifeField->setText("2.35");
  new FXLabel(left, kvText("str_report_hl"), nullptr, LABEL_NORMAL | LAYOUT_BOTTOM);

  FXVerticalFrame* right = new FXVerticalFrame(columns, LAYOUT_FILL_Y | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  percentile1Field = percentileRow(right, "str_report_p1", this, percentLabel1, "75");
  percentile2Field = percentileRow(right, "str_report_p2", this, percentLabel2, "25");
  samplingDaySpinner =
      new FXSpinner(right, 3, nullptr, 0, SPIN_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_BOTTOM);
  samplingDaySpinner->setRange(0, 4);
  samplingDaySpinner->setValue(0);
  new FXLabel(right, kvText("str_report_sd"), nullptr, LABEL_NORMAL | LAYOUT_BOTTOM);

  kvReportSeparator(frame);
  kvReportDialogButtons(frame, this, ID_APPLY);

  // Disabled to match the default method 1; onCmdUpdate enables them when method 2 is chosen.
  percentile1Field->disable();
  percentile2Field->disable();
  samplingDaySpinner->disable();
}

cDLGReportVD::~cDLGReportVD() {
  // The radios go with the dialog's children; nothing may reach the targets after.
  delete formulaTarget;
  delete meanTarget;
  delete sortTarget;
}

long cDLGReportVD::onCmdUpdate(FXObject*, FXSelector, void*) {
  const bool percentile = formulaType == 2;
  FXWindow* controls[3] = {percentile1Field, percentile2Field, samplingDaySpinner};
  for (FXWindow* w : controls) {
    if (percentile)
      w->enable();
    else
      w->disable();
  }
  // The percent labels turn white beside enabled fields and take the dialog's color otherwise, so
  // each sunken box looks like its field.
  for (FXLabel* label : {percentLabel1, percentLabel2}) label->setBackColor(percentile ? FXRGB(255, 255, 255)
                                                                                       : getBackColor());
  return 1;
}

// Replaces a field's text, without telling the field's target.
static void replace(FXTextField* field, const char* text) { field->setText(text, FALSE); }

long cDLGReportVD::onUpdField(FXObject*, FXSelector, void*) {
  // An empty or lone "-" percentile becomes "0" first, so the integer checks below see a number.
  for (FXTextField* f : {percentile1Field, percentile2Field})
    if (f->getText().empty() || f->getText() == "-") replace(f, "0");
  const int p1 = kvParseInt32(percentile1Field->getText());
  // A first percentile of 0 or below goes back to 75, not to a bound. Example: an emptied field
  // becomes "0" above and then "75" here. The second percentile may be 0.
  if (p1 <= 0) replace(percentile1Field, "75");
  else if (p1 > 100) replace(percentile1Field, "100");
  const int p2 = kvParseInt32(percentile2Field->getText());
  if (p2 < 0) replace(percentile2Field, "0");
  else if (p2 > 100) replace(percentile2Field, "100");
  const int target = kvParseInt32(targetTiterField->getText());
  // The target titer is kept within 1..1000000.
  if (target <= 0) replace(targetTiterField, "1");
  else if (target > 1000000) replace(targetTiterField, "1000000");
  // The upper bound looks at the whole real value: "5e9" has the whole part 5.
  const FXString halfLife = halfLifeField->getText();
  // Only the lower bound uses the integer part; a negative value becomes 0.
  if (kvParseInt32(halfLife) < 0) replace(halfLifeField, "0");
  else if (kvLeadingReal(halfLife) > 1000000) replace(halfLifeField, "1000000");
  return 1;
}

long cDLGReportVD::onUpdApply(FXObject*, FXSelector, void*) { return 1; }

long cDLGReportVD::onCmdApply(FXObject*, FXSelector, void*) {
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}

cVaccineDateReport::~cVaccineDateReport() { delete dialog; }

void cVaccineDateReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oVaccineDateReport, client, menu, cases, "str_report_vd", data_reports_vacd);
}

bool cVaccineDateReport::loadReadings(cSortList& cases) { return kvReportLoad(cases, KV_GEN_VACCINE_DATE, loaded); }

bool cVaccineDateReport::askPrefs() {
  delete dialog;
  dialog = oWinMain ? new cDLGReportVD(oWinMain) : new cDLGReportVD(FXApp::instance()->getRootWindow());
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  // The text fields are read as typed, through kvLeadingReal. The bounds only hold where
  // onUpdField has already run on a field.
  options.formulaType = dialog->formulaType;
  options.meanType = dialog->meanType;
  options.sortType = dialog->sortType;
  options.targetTiter = kvLeadingReal(dialog->targetTiterField->getText());
  options.halfLife = kvLeadingReal(dialog->halfLifeField->getText());
  options.percentile1 = kvLeadingReal(dialog->percentile1Field->getText());
  options.percentile2 = kvLeadingReal(dialog->percentile2Field->getText());
  options.samplingDay = dialog->samplingDaySpinner->getValue();
  return true;
}

bool cVaccineDateReport::processReadings() {
  std::optional<cReportWaitBox> wait;
  std::vector<std::vector<FXString>> rows;
  // kvReportStart calls this to fill rows; memoryOut is passed straight through to
  // kvVaccineDateRows.
  auto makeRows = [&](bool* memoryOut) { return kvVaccineDateRows(loaded, options, rows, memoryOut); };
  // A false start ends the run before anything is added to the window.
  if (!kvReportStart(wait, loaded, makeRows)) return false;

  // The percentile method has one more column than the halving method, and kvVaccineDateHeader is
  // expected to give the same count.
  const int columns = options.formulaType == 2 ? 8 : 7;
  FXComposite* parent = oWinMain ? static_cast<FXComposite*>(oWinMain) : window;
  // Each row one text, its cells joined by TABs, each cell one line.
  auto joined = [](const std::vector<FXString>& cells) {
    FXString text;
    // No TAB goes before the first cell. Example: cells "A" and "B" give "A\tB".
    for (size_t c = 0; c < cells.size(); c++) text += (c ? "\t" : "") + kvOneLine(cells[c]);
    return text;
  };
  // The header row comes first; the data rows follow in the order kvVaccineDateRows made them.
  std::vector<FXString> texts = {joined(kvVaccineDateHeader(options))};
  for (const std::vector<FXString>& cells : rows) texts.push_back(joined(cells));
  cColorTable* table = kvPreparedTable(parent, texts, columns);

  window->addTitle(kvText("str_report_vdt"), 0, true);
  window->addText(" ", JUSTIFY_LEFT, false);
  // One subtitle line per parameter, shown above the table.
  for (const FXString& line : kvVaccineDateParameters(options)) window->addSubTitle(line, 0);
  // The assay and case ids alone may narrow.
  window->addTable(table, false, sTableTexts{{0, 1}, 2});
  window->addText(" ", JUSTIFY_LEFT, false);
  window->addComments();
  // The wait box is ended only after every part has been added to the window.
  wait->end();
  return true;
}
