/*
 * Builds the options dialog of the vaccination history report: info, titer or calculation A bars
 * with an arithmetic or geometric mean bound through two data targets, statistics columns, a mean
 * check and the buttons. There is no baseline. The statistics columns follow their section check,
 * and applying accepts the dialog.
 */
#include "cDLGReportVH.h"

#include "cLanguage.h"
#include "kvReportDialogParts.h"

FXDEFMAP(cDLGReportVH) cDLGReportVHMap[] = {
    FXMAPFUNC(SEL_UPDATE, cDLGReportVH::ID_SECTION, cDLGReportVH::onCmdUpdate),
    FXMAPFUNC(SEL_UPDATE, cDLGReportVH::ID_APPLY, cDLGReportVH::onUpdApply),
    FXMAPFUNC(SEL_COMMAND, cDLGReportVH::ID_APPLY, cDLGReportVH::onCmdApply),
};
FXIMPLEMENT(cDLGReportVH, cDialogBox, cDLGReportVHMap, ARRAYNUMBER(cDLGReportVHMap))

cDLGReportVH::cDLGReportVH(FXWindow* owner, unsigned char offerTiters, unsigned char offerCalcB)
    : cDialogBox(owner, kvText("str_report_vh") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10,
                  4, 4) {
  // Made first because the bar and mean radios bind to these targets, which refer to graphData and
  // meanType.
  graphDataTarget = new FXDataTarget(graphData);
  meanTypeTarget = new FXDataTarget(meanType);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  infoCheck = kvReportCheck(frame, "str_report_showInfo", kvSectionColor, true, this, ID_SECTION);
  kvReportSeparator(frame);

  // For example, cases with titers start on titer bars (1) and cases without them on calculation A
  // (2); the mean starts geometric (2) either way.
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

  meanCheck = kvReportCheck(frame, "str_rdgmdi_mean", kvSectionColor, true);
  kvReportSeparator(frame);

  okButton = kvReportDialogButtons(frame, this, ID_APPLY);
  // Null when the widget placed before OK is not an FXButton.
  cancelButton = dynamic_cast<FXButton*>(okButton->getPrev());
}

cDLGReportVH::~cDLGReportVH() {
  // The radios go with the dialog's children; nothing may reach the targets after.
  delete graphDataTarget;
  delete meanTypeTarget;
}

long cDLGReportVH::onCmdUpdate(FXObject*, FXSelector, void*) {
  // The columns are enabled only while the statistics check is on, and this is rechecked on each
  // update pass.
  kvEnableAll({calcACheck, calcBCheck, euCheck, titerCheck, log2Check}, statsCheck->getCheck() == TRUE);
  return 1;
}

long cDLGReportVH::onUpdApply(FXObject*, FXSelector, void*) { return 1; }

long cDLGReportVH::onCmdApply(FXObject*, FXSelector, void*) {
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}
