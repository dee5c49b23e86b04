/*
 * Builds the total counts report: one row per evaluated case with its positive, suspect, negative
 * and error counts, and a totals table over all cases. askPrefs runs cDLGReportTC, whose only
 * choice, the sort order, lands in sortBy. processReadings evaluates loaded, which loadReadings
 * fills, and builds both tables. It sums each column while it walks the cases, then adds the case
 * table and the totals table to window.
 */
#include "cTotalCountsReport.h"

#include "cColorTable.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "cWinMain.h"
#include "core.h"
#include "kvLooks.h"
#include "kvReportEval.h"
#include "kvLiteral.h"
#include "kvReportRun.h"
#include "kvResources.h"

// The report object that openCases passes to kvOpenReport; it starts null.
cTotalCountsReport* oTotalCountsReport = nullptr;

FXDEFMAP(cDLGReportTC) cDLGReportTCMap[] = {
    FXMAPFUNC(SEL_COMMAND, cDLGReportTC::ID_APPLY, cDLGReportTC::onCmdApply),
};
FXIMPLEMENT(cDLGReportTC, cDialogBox, cDLGReportTCMap, ARRAYNUMBER(cDLGReportTCMap))

cDLGReportTC::cDLGReportTC(FXWindow* owner)
    : cDialogBox(owner, kvText("str_report_tc") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                  4) {
  sortTarget = new FXDataTarget(sortChoice);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXLabel* label = new FXLabel(frame, kvText("str_report_stype"));
  label->setTextColor(kvSectionColor);
  FXGroupBox* group = new FXGroupBox(frame, FXString::null, FRAME_NONE | LAYOUT_FILL_X, 0, 0, 0, 0, 17, 0, 0, 0, 4, 4);
  // With FXDataTarget, option ID_OPTION+n sets the bound value to n, so these radios give
  // sortChoice 1 or 2.
  FXRadioButton* byAssay = new FXRadioButton(group, kvText("str_report_sa"), sortTarget, FXDataTarget::ID_OPTION + 1);
  FXRadioButton* byCase = new FXRadioButton(group, kvText("str_report_sc"), sortTarget, FXDataTarget::ID_OPTION + 2);
  byAssay->setCheck(TRUE);  // before the first update pass
  byAssay->setTextColor(kvChoiceColor);
  byCase->setTextColor(kvChoiceColor);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  FXHorizontalFrame* buttons =
      new FXHorizontalFrame(frame, LAYOUT_CENTER_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // Cancel makes execute return zero, and askPrefs then returns false.
  new FXButton(buttons, kvText("str_but_cancel"), nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL, 0, 0, 0, 0, 10,
               10, 2, 2);
  FXButton* ok = new FXButton(buttons, kvText("str_but_ok"), nullptr, this, ID_APPLY,
                              BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT, 0, 0, 0, 0, 10, 10, 2, 2);
  ok->setFocus();
}

cDLGReportTC::~cDLGReportTC() {
  // The radios go with the dialog's children; nothing may reach the target after.
  delete sortTarget;
}

long cDLGReportTC::onCmdApply(FXObject*, FXSelector, void*) {
  // Accepting makes execute return nonzero, so askPrefs copies sortChoice.
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}

cTotalCountsReport::~cTotalCountsReport() { delete dialog; }

void cTotalCountsReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oTotalCountsReport, client, menu, cases, "str_report_tc", data_reports_vacd);
}

bool cTotalCountsReport::loadReadings(cSortList& cases) { return kvReportLoad(cases, KV_GEN_TOTAL_COUNTS, loaded); }

bool cTotalCountsReport::askPrefs() {
  // A new dialog each run, starting again from sorting by assay id.
  delete dialog;
  dialog = oWinMain ? new cDLGReportTC(oWinMain) : new cDLGReportTC(FXApp::instance()->getRootWindow());
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  sortBy = dialog->sortChoice;
  return true;
}

bool cTotalCountsReport::processReadings() {
  std::optional<cReportWaitBox> wait;
  sReportEvalChoice choice;
  choice.generator = KV_GEN_TOTAL_COUNTS;
  sEvalResult result;
  if (!kvReportStart(wait, loaded, choice, result)) return false;

  std::vector<FXString> rows, keys;
  int totals[5] = {};
  for (const sCaseResult& cr : result.cases) {
    const sReading& r = loaded.readings[cr.reading];
    const sReadingCase& c = r.cases[cr.caseIndex];
    // The error column adds positions without an OD to the invalid ones, and the last column is
    // the sum of all. Example: 10 positive, 2 suspect, 30 negative, 1 invalid and 2 without OD
    // give error 3 and all 45.
    const int counts[5] = {cr.counts[KV_CLASS_POSITIVE], cr.counts[KV_CLASS_SUSPECT], cr.counts[KV_CLASS_NEGATIVE],
                           cr.counts[KV_CLASS_INVALID] + cr.withoutOD,
                           cr.counts[KV_CLASS_POSITIVE] + cr.counts[KV_CLASS_SUSPECT] +
                               cr.counts[KV_CLASS_NEGATIVE] + cr.counts[KV_CLASS_INVALID] + cr.withoutOD};
    FXString row;
    // Stored texts one line each: a TAB in one would move the rest of the row.
    row.format("%s\t%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d", kvOneLine(r.assayId).text(), kvOneLine(c.id).text(),
               kvOneLine(c.bleedDate).text(), kvOneLine(c.age).text(), counts[0], counts[1], counts[2], counts[3],
               counts[4]);
    rows.push_back(row);
    keys.push_back(sortBy == 2 ? c.id : r.assayId);
    // Column sums over every case, in evaluation order; sorting does not change them.
    for (int i = 0; i < 5; i++) totals[i] += counts[i];
  }
  // keys is parallel to rows, so each index in order picks a row.
  const std::vector<int> order = kvReportSortOrder(keys);

  std::vector<FXString> caseRows;
  FXString head;
  head.format("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s", kvText("str_report_sa").text(), kvText("str_report_sc").text(),
              kvText("str_dlg_case_bldate").text(), kvText("str_rdgmdi_clage").text(), kvText("str_pos").text(),
              kvText("str_sus").text(), kvText("str_neg").text(), kvText("str_report_err").text(),
              kvText("str_report_all").text());
  caseRows.push_back(head);
  for (int i : order) caseRows.push_back(rows[i]);
  // Nine columns, one per header cell. Unlike the titer breakdown, this table is made with window
  // as its parent.
  cColorTable* casesTable = kvPreparedTable(window, caseRows, 9);

  FXString totalsHead, totalsRow;
  totalsHead.format("%s\t%s\t%s\t%s\t%s\t%s", kvText("str_report_totals").text(), kvText("str_pos").text(),
                    kvText("str_sus").text(), kvText("str_neg").text(), kvText("str_report_err").text(),
                    kvText("str_report_all").text());
  // The first cell of the totals row is the number of cases, not a sample count.
  totalsRow.format("%d\t%d\t%d\t%d\t%d\t%d", static_cast<int>(rows.size()), totals[0], totals[1], totals[2],
                   totals[3], totals[4]);
  cColorTable* totalsTable = kvPreparedTable(window, {totalsHead, totalsRow}, 6);

  window->addTitle(kvText("str_report_cmclist"), 0, true);
  window->addText(" ", JUSTIFY_LEFT, false);
  // The assay and case ids alone may narrow.
  window->addTable(casesTable, false, sTableTexts{{0, 1}, 2});
  window->addText(" ", JUSTIFY_LEFT, false);
  window->addTable(totalsTable, false);
  window->addText(" ", JUSTIFY_LEFT, false);
  window->addComments();
  return true;
}
