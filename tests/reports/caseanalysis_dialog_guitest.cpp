/*
 * GUI tests for the case-analysis options dialog, opened through ReportDialogTest with flags for
 * whether the cases have titers, calculation B and bins. They check which controls exist, which
 * start checked, how update passes enable and disable them, and, through askPrefs with queued
 * answers, what the report takes from the dialog on apply or cancel.
 */
#include "cCaseAnalysisReport.h"
#include "cDLGReportCA.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

class CaseAnalysisDialog : public ReportDialogTest<cDLGReportCA> {
protected:
  // The fourth openDialog flag is always false here.
  cDLGReportCA* open(bool titers, bool calcB, bool bins) { return openDialog(titers, calcB, bins, false); }
  // Chooses a chart kind as its radio button does, then lets an update pass run.
  void choose(int kind) { option(dialog->chartTarget, kind); }
};

// When the cases have no titers, calculation B or bins, their radios and checks are not built at
// all, and the chart starts on calculation A, choice 3.
TEST_F(CaseAnalysisDialog, OffersOnlyWhatTheCasesCanUse) {
  cDLGReportCA* d = open(false, false, false);
  EXPECT_EQ(d->getTitle(), kvText("str_report_ca") + "...");
  EXPECT_EQ(d->titerRadio, nullptr);
  EXPECT_EQ(d->binRadio, nullptr);
  EXPECT_EQ(d->titerSampleRadio, nullptr);
  ASSERT_NE(d->calcARadio, nullptr);
  EXPECT_TRUE(d->calcARadio->getCheck());
  EXPECT_EQ(d->chartChoice, 3);
  for (FXCheckButton* c : {d->calcBCheck, d->titerCheck, d->log2Check, d->titerGroupCheck, d->binCheck,
                           d->resultBCheck})
    EXPECT_EQ(c, nullptr);
  EXPECT_FALSE(d->baseline.exists());

  // In the dialog, choice 1 is titer groups, 2 bins, 3 calculation A and 4 titer per sample.
  d = open(true, true, true);
  EXPECT_EQ(d->chartChoice, 1) << "titers: titer groups first";
  EXPECT_TRUE(d->titerRadio->getCheck());
  EXPECT_FALSE(d->binCheck->getCheck()) << "bins start off beside titers";
  EXPECT_FALSE(d->log2Check->getCheck());
  EXPECT_FALSE(d->resultBCheck->getCheck());
  EXPECT_TRUE(d->calcBCheck->getCheck());
  EXPECT_TRUE(d->baseline.exists());
  // The first list item means no baseline, so a database with BL1 gives two items.
  EXPECT_EQ(d->baseline.list->getNumItems(), 2) << "no baseline, then BL1";
  EXPECT_EQ(d->baseline.list->getItemText(1), "BL1");
  // Painting waits for idle time, which pumping events alone does not give.
  for (int i = 0; i < 5; i++) {
    kvWaitFor([] { return false; }, 100);
    kvPump();
    oApplicationManager->repaint();
  }
  EXPECT_TRUE(kvScreenGrab(d, "screenshots/report_ca_dialog.png"));

  EXPECT_EQ(d->baseline.list->getNumVisible(), 2);
  // Once BL1 is removed, reopening the dialog lists only the no-baseline item.
  ASSERT_TRUE(cBaselineManager::removeBaseline("BL1"));
  d = open(true, false, false);
  EXPECT_EQ(d->baseline.list->getNumItems(), 1) << "a database without baselines";
  EXPECT_EQ(d->baseline.list->getNumVisible(), 1);

  d = open(false, false, true);
  EXPECT_EQ(d->chartChoice, 2) << "bins without titers";
  EXPECT_TRUE(d->binCheck->getCheck()) << "bins on without titers";
}

// tick, enabled and option come from the test support; each change is followed by an update pass
// before the states are read.
TEST_F(CaseAnalysisDialog, UpdatePassesKeepTheEnabledStates) {
  cDLGReportCA* d = open(true, true, true);
  EXPECT_TRUE(enabled(d->okButton));
  tick(d->chartCheck, false);
  EXPECT_FALSE(enabled(d->titerRadio));
  EXPECT_FALSE(enabled(d->calcARadio));
  EXPECT_FALSE(enabled(d->baseline.list)) << "no chart, no baseline";
  // With the data section off, every data check is disabled except the plate calculation A check
  // and the mean check.
  tick(d->dataCheck, false);
  for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check,
                           d->titerGroupCheck, d->binCheck, d->ageCheck, d->breed1Check, d->breed2Check,
                           d->resultACheck, d->resultBCheck})
    EXPECT_FALSE(enabled(c));
  EXPECT_TRUE(enabled(d->plateCalcACheck)) << "the plate check is never disabled";
  EXPECT_TRUE(enabled(d->meanCheck));
  tick(d->infoCheck, false);
  EXPECT_TRUE(enabled(d->okButton)) << "the plate section is still on";
  // OK needs one of the info, chart, data and plate sections to stay on.
  tick(d->plateCheck, false);
  EXPECT_FALSE(enabled(d->okButton)) << "all four sections off";
  tick(d->plateCheck, true);
  EXPECT_TRUE(enabled(d->okButton));
  tick(d->dataCheck, true);
  EXPECT_TRUE(enabled(d->log2Check));

  tick(d->chartCheck, true);
  EXPECT_TRUE(enabled(d->titerRadio));
  EXPECT_TRUE(enabled(d->baseline.list));
  EXPECT_FALSE(enabled(d->baseline.meanOnlyCheck)) << "the first item: no baseline";
  // Selecting BL1 enables the mean-only check after the next event pump; bins disable both, and
  // titer per sample brings the list back.
  d->baseline.list->setCurrentItem(1);
  kvPump();
  EXPECT_TRUE(enabled(d->baseline.meanOnlyCheck));
  choose(2);
  EXPECT_TRUE(d->binRadio->getCheck());
  EXPECT_FALSE(enabled(d->baseline.list)) << "bins: no baseline";
  EXPECT_FALSE(enabled(d->baseline.meanOnlyCheck));
  choose(4);
  EXPECT_TRUE(enabled(d->baseline.list)) << "titer per sample";
  d->baseline.list->setCurrentItem(0);
  kvPump();
  EXPECT_FALSE(enabled(d->baseline.meanOnlyCheck));
}

// kvAutoAnswer answers each dialog that askPrefs opens with the next queued button, after running
// the queued function on the window, and records the window titles.
TEST_F(CaseAnalysisDialog, OkCopiesTheChoices) {
  kvAutoAnswer answer(oApplicationManager);
  cCaseAnalysisReport report;
  // Marks the loaded cases as having titers, calculation B and bins, so the dialog builds every
  // control the function below touches.
  report.loaded.anyTiters = report.loaded.anyCalcB = report.loaded.anyBins = true;
  // A baseline chosen under titer groups, then bins: still handed over. The
  // data section off keeps its disabled checks' states.
  answer.push(cDLGReportCA::ID_APPLY, [](FXTopWindow* w) {
    cDLGReportCA* d = dynamic_cast<cDLGReportCA*>(w);
    if (!d) return;
    d->baseline.list->setCurrentItem(1);
    d->baseline.meanOnlyCheck->setCheck(TRUE);
    // Sends the data target the same command as the bins radio, choice 2.
    d->chartTarget->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + 2), nullptr);
    d->log2Check->setCheck(TRUE);
    d->dataCheck->setCheck(FALSE);
    d->meanCheck->setCheck(FALSE);
  });
  ASSERT_TRUE(report.askPrefs());
  EXPECT_EQ(answer.titles, std::vector<std::string>{(kvText("str_report_ca") + "...").text()});
  // The baseline chosen before switching to bins is still handed over.
  EXPECT_TRUE(report.baselineChosen);
  EXPECT_EQ(report.baselineId, "BL1");
  EXPECT_TRUE(report.baselineMeanOnly);
  // The report's chart kind is the dialog's choice minus one: bins, choice 2, give 1, as in
  // kvCaseAnalysisChartKind.
  EXPECT_EQ(report.chartKind, 1);
  // Log2 was ticked, and the data section was then switched off, which keeps it ticked; the other
  // data checks keep their start states.
  EXPECT_TRUE(report.showLog2);
  EXPECT_FALSE(report.showData);
  EXPECT_TRUE(report.showCalcA && report.showCalcB && report.showEU && report.showTiter && report.showTiterGroup);
  EXPECT_FALSE(report.showBin);
  EXPECT_FALSE(report.showResultB);
  EXPECT_FALSE(report.meanReplicates);
  EXPECT_TRUE(report.showInfo && report.showChart && report.showPlate && report.plateCalcA && report.showAge &&
              report.showResultA);

  // Without calculation B, titers and bins: those stay off; the chart off drops the baseline.
  cCaseAnalysisReport plain;
  // The second report's loaded flags are left as constructed, and the function only turns the
  // chart off.
  answer.push(cDLGReportCA::ID_APPLY, [](FXTopWindow* w) {
    if (cDLGReportCA* d = dynamic_cast<cDLGReportCA*>(w)) d->chartCheck->setCheck(FALSE);
  });
  ASSERT_TRUE(plain.askPrefs());
  // Calculation A, choice 3, gives chart kind 2; with the chart off no baseline is chosen and the
  // id stays empty.
  EXPECT_EQ(plain.chartKind, 2);
  EXPECT_FALSE(plain.showCalcB || plain.showTiter || plain.showLog2 || plain.showTiterGroup || plain.showBin ||
               plain.showResultB || plain.baselineChosen || plain.showChart);
  EXPECT_TRUE(plain.baselineId.empty());

  // Cancel makes askPrefs return false.
  answer.push(FXDialogBox::ID_CANCEL);
  EXPECT_FALSE(plain.askPrefs());
}

}  // namespace
