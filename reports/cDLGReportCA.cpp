/*
 * Builds and runs the options dialog of the case analysis report. The constructor lays out the
 * sections from top to bottom: info, the chart with its kind radios, the plate, the data table
 * with its column checks, and then averaging, baseline and buttons. It creates only the choices
 * that its flags allow. While the dialog is open, the toolkit's update pass calls the three
 * SEL_UPDATE handlers, which enable the dependent widgets from the section checks and chartChoice.
 * The apply command accepts the dialog and leaves the choices in the public members.
 */
#include "cDLGReportCA.h"

#include "cLanguage.h"

FXDEFMAP(cDLGReportCA) cDLGReportCAMap[] = {
    FXMAPFUNC(SEL_UPDATE, cDLGReportCA::ID_SECTION, cDLGReportCA::onCmdUpdate),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCA::ID_BSLCHK, cDLGReportCA::onUpdBslchk),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCA::ID_APPLY, cDLGReportCA::onUpdApply),
    FXMAPFUNC(SEL_COMMAND, cDLGReportCA::ID_APPLY, cDLGReportCA::onCmdApply),
};
FXIMPLEMENT(cDLGReportCA, cDialogBox, cDLGReportCAMap, ARRAYNUMBER(cDLGReportCAMap))

cDLGReportCA::cDLGReportCA(FXWindow* owner, bool anyTiters, bool anyCalcB, bool anyBins, bool /*noTiterGroups*/)
    : cDialogBox(owner, kvText("str_report_ca") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10,
                  4, 4) {
  // Picks the first kind the loaded cases allow: titers give 1, otherwise bins give 2, otherwise
  // 3. For example, cases with bins but no titers start on 2.
  chartChoice = anyTiters ? 1 : anyBins ? 2 : 3;
  // The target refers to chartChoice, so pressing a radio writes the member that onUpdBslchk
  // reads.
  chartTarget = new FXDataTarget(chartChoice);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  infoCheck = kvReportCheck(frame, "str_report_showInfo", kvSectionColor, true, this, ID_SECTION);
  kvReportSeparator(frame);

  chartCheck = kvReportCheck(frame, "str_report_showGraph", kvSectionColor, true, this, ID_SECTION);
  sChartKindRadios radios = kvChartKindRadios(frame, chartTarget, chartChoice, anyTiters, anyBins);
  titerRadio = radios.titer;
  binRadio = radios.bin;
  titerSampleRadio = radios.titerSample;
  calcARadio = radios.calcA;
  kvReportSeparator(frame);

  plateCheck = kvReportCheck(frame, "str_report_showPlate", kvSectionColor, true, this, ID_SECTION);
  plateCalcACheck = kvReportCheck(kvIndentedFrame(frame), "str_asymdi_cala", kvChoiceColor, true);
  kvReportSeparator(frame);

  dataCheck = kvReportCheck(frame, "str_report_showData", kvSectionColor, true, this, ID_SECTION);
  const sStatColumnChecks stats = kvStatColumnChecks(frame, anyCalcB, anyTiters, true);
  FXVerticalFrame* columns = stats.frame;
  calcACheck = stats.calcA;
  calcBCheck = stats.calcB;
  euCheck = stats.eu;
  titerCheck = stats.titer;
  log2Check = stats.log2;
  // The titer group and bin columns are made only when the cases have them; otherwise these
  // pointers stay null.
  if (anyTiters) titerGroupCheck = kvReportCheck(columns, "str_asymdi_titers", kvChoiceColor, true);
  if (anyBins) binCheck = kvReportCheck(columns, "str_asymdi_bins", kvChoiceColor, !anyTiters);
  ageCheck = kvReportCheck(columns, "str_rdgmdi_clage", kvChoiceColor, true);
  breed1Check = kvReportCheck(columns, "str_dlg_pop_breed1", kvChoiceColor, false);
  breed2Check = kvReportCheck(columns, "str_dlg_pop_breed2", kvChoiceColor, false);
  resultACheck = kvReportCheck(columns, "str_rdgmdi_result", kvChoiceColor, true);
  if (anyCalcB) resultBCheck = kvReportCheck(columns, "str_rdgmdi_result2", kvChoiceColor, false);
  kvReportSeparator(frame);

  const sReportDialogEnd end = kvReportDialogEnd(frame, this, anyTiters, baseline, ID_BSLCHK, ID_APPLY);
  meanCheck = end.mean;
  okButton = end.ok;
}

cDLGReportCA::~cDLGReportCA() {
  // The radios go with the dialog's children; nothing may reach the target after.
  delete chartTarget;
}

long cDLGReportCA::onCmdUpdate(FXObject*, FXSelector, void*) {
  // Runs on each update pass: the chart kind radios follow the chart check, and the data columns
  // follow the data check.
  kvEnableAll({titerRadio, binRadio, titerSampleRadio, calcARadio}, chartCheck->getCheck() == TRUE);
  kvEnableAll({calcACheck, calcBCheck, euCheck, titerCheck, log2Check, titerGroupCheck, binCheck, ageCheck,
               breed1Check, breed2Check, resultACheck, resultBCheck},
              dataCheck->getCheck() == TRUE);
  return 1;
}

long cDLGReportCA::onUpdBslchk(FXObject*, FXSelector, void*) {
  // The baseline is offered only for a shown chart of titer groups (1) or titer per sample (4).
  baseline.update(chartCheck->getCheck() == TRUE && (chartChoice == 1 || chartChoice == 4));
  return 1;
}

long cDLGReportCA::onUpdApply(FXObject* sender, FXSelector, void*) {
  // The widget bound to ID_APPLY is enabled only while at least one of the four sections is
  // checked.
  const bool any = chartCheck->getCheck() == TRUE || infoCheck->getCheck() == TRUE ||
                   dataCheck->getCheck() == TRUE || plateCheck->getCheck() == TRUE;
  sender->handle(this, FXSEL(SEL_COMMAND, any ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long cDLGReportCA::onCmdApply(FXObject*, FXSelector, void*) {
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}
