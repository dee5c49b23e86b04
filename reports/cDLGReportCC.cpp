/*
 * Builds the options dialog of the case compare report and keeps its choices consistent while it
 * is open. The constructor lays out info, the chart with its kind radios and the single-chart
 * check, statistics with its columns, and then averaging, baseline and buttons. Update handlers
 * rerun on each GUI pass and enable widgets from the section checks and chartChoice. Command
 * handlers refuse the single chart for the assay flags given at construction, and accept the
 * dialog.
 */
#include "cDLGReportCC.h"

#include "cLanguage.h"
#include "kvMessage.h"

FXDEFMAP(cDLGReportCC) cDLGReportCCMap[] = {
    FXMAPFUNC(SEL_COMMAND, cDLGReportCC::ID_SECTION, cDLGReportCC::onCmdAllio),
    FXMAPFUNC(SEL_COMMAND, cDLGReportCC::ID_SINGLE, cDLGReportCC::onCmdAllio),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCC::ID_SECTION, cDLGReportCC::onCmdUpdate),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCC::ID_BSLCHK, cDLGReportCC::onUpdBslchk),
    FXMAPFUNC(SEL_UPDATE, cDLGReportCC::ID_APPLY, cDLGReportCC::onUpdApply),
    FXMAPFUNC(SEL_COMMAND, cDLGReportCC::ID_APPLY, cDLGReportCC::onCmdApply),
};
FXIMPLEMENT(cDLGReportCC, cDialogBox, cDLGReportCCMap, ARRAYNUMBER(cDLGReportCCMap))

cDLGReportCC::cDLGReportCC(FXWindow* owner, bool anyTiters, bool anyCalcB, bool anyBins, bool neither,
                           bool withoutGroups)
    : cDialogBox(owner, kvText("str_report_cc") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10,
                  4, 4),
      neitherTitersNorBins(neither),
      titersWithoutGroups(withoutGroups) {
  // Titers give 1; otherwise bins give 2; otherwise calculation A per sample gives 3.
  chartChoice = anyTiters ? 1 : anyBins ? 2 : 3;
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
  // A 10-pixel spacer sets the single-chart check apart from the kind radios in the same group.
  new FXFrame(radios.group, LAYOUT_FIX_HEIGHT, 0, 0, 0, 10);
  singleCheck = kvReportCheck(radios.group, "str_report_ccsingle", FXRGB(0, 0, 0), false, this, ID_SINGLE);
  kvReportSeparator(frame);

  statsCheck = kvReportCheck(frame, "str_report_showStats", kvSectionColor, true, this, ID_SECTION);
  const sStatColumnChecks stats = kvStatColumnChecks(frame, anyCalcB, anyTiters, false);
  calcACheck = stats.calcA;
  calcBCheck = stats.calcB;
  euCheck = stats.eu;
  titerCheck = stats.titer;
  log2Check = stats.log2;
  kvReportSeparator(frame);

  const sReportDialogEnd end = kvReportDialogEnd(frame, this, anyTiters, baseline, ID_BSLCHK, ID_APPLY);
  meanCheck = end.mean;
  okButton = end.ok;
}

cDLGReportCC::~cDLGReportCC() {
  // The radios go with the dialog's children; nothing may reach the target after.
  delete chartTarget;
}

long cDLGReportCC::onCmdAllio(FXObject*, FXSelector, void*) {
  // Runs on clicks of the section checks and the single check. When either construction flag is
  // set, a checked single chart is refused with a message and unchecked again.
  if ((neitherTitersNorBins || titersWithoutGroups) && singleCheck->getCheck() == TRUE) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_report_ccalliosp"));
    singleCheck->setCheck(FALSE);
  }
  return 1;
}

long cDLGReportCC::onCmdUpdate(FXObject*, FXSelector, void*) {
  const bool chart = chartCheck->getCheck() == TRUE;
  kvEnableAll({titerRadio, binRadio, titerSampleRadio, calcARadio}, chart);
  // There are three cases. No chart disables the single check but keeps its state. A per-sample
  // kind (3 or 4) disables and clears it, so going back to kind 1 or 2 leaves it unchecked.
  // Otherwise it is enabled.
  if (!chart) {
    kvEnableAll({singleCheck}, false);
  } else if (chartChoice == 3 || chartChoice == 4) {
    // Per-sample charts cannot be clustered.
    kvEnableAll({singleCheck}, false);
    singleCheck->setCheck(FALSE);
  } else {
    kvEnableAll({singleCheck}, true);
  }
  kvEnableAll({calcACheck, calcBCheck, titerCheck, log2Check, euCheck}, statsCheck->getCheck() == TRUE);
  return 1;
}

long cDLGReportCC::onUpdBslchk(FXObject*, FXSelector, void*) {
  // The baseline is offered only for a shown chart of kind 1 or 4.
  baseline.update(chartCheck->getCheck() == TRUE && (chartChoice == 1 || chartChoice == 4));
  return 1;
}

long cDLGReportCC::onUpdApply(FXObject* sender, FXSelector, void*) {
  // The widget bound to ID_APPLY needs at least one of the three sections checked.
  const bool any =
      chartCheck->getCheck() == TRUE || infoCheck->getCheck() == TRUE || statsCheck->getCheck() == TRUE;
  sender->handle(this, FXSEL(SEL_COMMAND, any ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long cDLGReportCC::onCmdApply(FXObject*, FXSelector, void*) {
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}
