/*
 * Builds the options dialog of the case combine report: an info section, a group choosing
 * titer-group or bin charts, a statistics section with its columns, a mean check and the buttons.
 * Only the statistics columns follow a section check, and applying accepts the dialog.
 */
#include "cDLGReportCM.h"

#include "cLanguage.h"

FXDEFMAP(cDLGReportCM) cDLGReportCMMap[] = {
    FXMAPFUNC(SEL_UPDATE, cDLGReportCM::ID_SECTION, cDLGReportCM::onCmdUpdate),
    FXMAPFUNC(SEL_COMMAND, cDLGReportCM::ID_APPLY, cDLGReportCM::onCmdApply),
};
FXIMPLEMENT(cDLGReportCM, cDialogBox, cDLGReportCMMap, ARRAYNUMBER(cDLGReportCMMap))

cDLGReportCM::cDLGReportCM(FXWindow* owner, bool anyTiters, bool anyCalcB, bool anyBins)
    : cDialogBox(owner, kvText("str_report_cm") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10,
                  4, 4) {
  // With neither titers nor bins, no radio is made and the value stays 3.
  chartChoice = anyTiters ? 1 : anyBins ? 2 : 3;
  chartTarget = new FXDataTarget(chartChoice);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  infoCheck = kvReportCheck(frame, "str_report_showInfo", kvSectionColor, true, this, ID_SECTION);
  kvReportSeparator(frame);

  FXGroupBox* kinds = kvChoiceGroup(frame, "str_report_gdata");
  // Each radio writes its number into chartChoice through the shared target.
  if (anyTiters) titerRadio = kvChoiceRadio(kinds, "str_report_titGraph", chartTarget, 1, chartChoice, kvChoiceColor);
  if (anyBins) binRadio = kvChoiceRadio(kinds, "str_report_binGraph", chartTarget, 2, chartChoice, kvChoiceColor);
  kvReportSeparator(frame);

  statsCheck = kvReportCheck(frame, "str_report_showStats", kvSectionColor, true, this, ID_SECTION);
  const sStatColumnChecks stats = kvStatColumnChecks(frame, anyCalcB, anyTiters, false);
  calcACheck = stats.calcA;
  calcBCheck = stats.calcB;
  euCheck = stats.eu;
  titerCheck = stats.titer;
  log2Check = stats.log2;
  kvReportSeparator(frame);

  meanCheck = kvReportCheck(frame, "str_rdgmdi_mean", kvSectionColor, true);
  kvReportSeparator(frame);

  okButton = kvReportDialogButtons(frame, this, ID_APPLY);
}

cDLGReportCM::~cDLGReportCM() {
  // The radios go with the dialog's children; nothing may reach the target after.
  delete chartTarget;
}

long cDLGReportCM::onCmdUpdate(FXObject*, FXSelector, void*) {
  // Runs on each update pass: the columns are enabled only while the statistics section is
  // checked.
  kvEnableAll({calcACheck, calcBCheck, euCheck, titerCheck, log2Check}, statsCheck->getCheck() == TRUE);
  return 1;
}

long cDLGReportCM::onCmdApply(FXObject*, FXSelector, void*) {
  // ID_ACCEPT ends the dialog's modal run as a positive answer.
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}
