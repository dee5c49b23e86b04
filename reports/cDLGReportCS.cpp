/*
 * Builds the options dialog of the side-by-side report: info, side by side or chronology, titer or
 * calculation A bars with an arithmetic or geometric mean, statistics columns, and then averaging,
 * baseline and buttons. Three data targets bind the radio groups to reportType, graphData and
 * meanType, and these members keep the choices after acceptance.
 */
#include "cDLGReportCS.h"

#include "cLanguage.h"

FXDEFMAP(cDLGReportCS) cDLGReportCSMap[] = {
    FXMAPFUNC(SEL_UPDATE, cDLGReportCS::ID_SECTION, cDLGReportCS::onCmdUpdate),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCS::ID_BSLCHK, cDLGReportCS::onUpdBslchk),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCS::ID_APPLY, cDLGReportCS::onUpdApply),
    FXMAPFUNC(SEL_COMMAND, cDLGReportCS::ID_APPLY, cDLGReportCS::onCmdApply),
};
FXIMPLEMENT(cDLGReportCS, cDialogBox, cDLGReportCSMap, ARRAYNUMBER(cDLGReportCSMap))

cDLGReportCS::cDLGReportCS(FXWindow* owner, unsigned char offerTiters, unsigned char offerCalcB)
    : cDialogBox(owner, kvText("str_report_cs") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10,
                  4, 4) {
  // The targets refer to the members, so values assigned to them further down reach the targets
  // too.
  graphDataTarget = new FXDataTarget(graphData);
  meanTypeTarget = new FXDataTarget(meanType);
  reportTypeTarget = new FXDataTarget(reportType);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  infoCheck = kvReportCheck(frame, "str_report_showInfo", kvSectionColor, true, this, ID_SECTION);
  kvReportSeparator(frame);

  reportType = 1;
  FXGroupBox* forms = kvChoiceGroup(frame, "str_report_type");
  sideBySideRadio = kvChoiceRadio(forms, "str_report_ta", reportTypeTarget, 1, reportType, FXRGB(160, 0, 0));
  chronologyRadio = kvChoiceRadio(forms, "str_report_tp", reportTypeTarget, 2, reportType, FXRGB(160, 0, 0));
  kvReportSeparator(frame);

  // Bars start on titers when the cases offer titers, otherwise on calculation A; the mean starts
  // geometric.
  graphData = offerTiters ? 1 : 2;
  meanType = 2;
  const sBarMeanRadios radios =
      kvBarMeanRadios(frame, offerTiters, graphDataTarget, graphData, meanTypeTarget, meanType);
  titerRadio = radios.titer;
  calcARadio = radios.calcA;
  arithmeticRadio = radios.arithmetic;
  geometricRadio = radios.geometric;

  statsCheck = kvReportCheck(frame, "str_report_showStats", kvSectionColor, true, this, ID_SECTION);
  const sStatColumnChecks stats = kvStatColumnChecks(frame, offerCalcB, offerTiters, false);
  calcACheck = stats.calcA;
  calcBCheck = stats.calcB;
  euCheck = stats.eu;
  titerCheck = stats.titer;
  log2Check = stats.log2;
  kvReportSeparator(frame);

  const sReportDialogEnd end = kvReportDialogEnd(frame, this, offerTiters, baseline, ID_BSLCHK, ID_APPLY);
  meanCheck = end.mean;
  okButton = end.ok;
  // This is the widget just before OK in its parent, or null when that widget is not an FXButton.
  cancelButton = dynamic_cast<FXButton*>(okButton->getPrev());
}

cDLGReportCS::~cDLGReportCS() {
  // The radios go with the dialog's children; nothing may reach the targets after.
  delete graphDataTarget;
  delete meanTypeTarget;
  delete reportTypeTarget;
}

long cDLGReportCS::onCmdUpdate(FXObject*, FXSelector, void*) {
  // Only the statistics columns follow a section check here.
  kvEnableAll({calcACheck, calcBCheck, euCheck, titerCheck, log2Check}, statsCheck->getCheck() == TRUE);
  return 1;
}

long cDLGReportCS::onUpdBslchk(FXObject*, FXSelector, void*) {
  // There is no chart check here, so the baseline depends only on whether the bars show titers.
  baseline.update(graphData == 1);
  return 1;
}

long cDLGReportCS::onUpdApply(FXObject*, FXSelector, void*) { return 1; }

long cDLGReportCS::onCmdApply(FXObject*, FXSelector, void*) {
  // Sending the dialog's own ID_ACCEPT ends its modal run with success.
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}
