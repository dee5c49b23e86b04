/*
 * Builds the titer breakdown table and shows it in a report window. kvTiterCaseStats turns one
 * case's evaluated sample rows into a positive count, minimum, maximum, mean, deviation, cv and
 * per-group tallies. kvTiterBreakdown makes one TAB-joined text row per case from those figures,
 * plus a header, and orders the rows by assay id or case id. askPrefs runs cDLGReportTB and copies
 * its mean and sort choices into meanType and sortType. loadReadings fills loaded, and
 * processReadings evaluates loaded, builds the table with those choices and adds it to window.
 */
#include "cTiterBreakdownReport.h"

#include <cmath>

#include "cColorTable.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "cWinMain.h"
#include "core.h"
#include "kvLiteral.h"
#include "kvReportDialogParts.h"
#include "kvReportEval.h"
#include "kvReportRun.h"
#include "kvResources.h"

// The report object that openCases passes to kvOpenReport; it starts null.
cTiterBreakdownReport* oTiterBreakdownReport = nullptr;

// Only rows with evaluated set are counted. Example: valid titers 10 and 1000 give an arithmetic
// mean of 505 and a geometric mean of 10^((1+3)/2) = 100.
sTiterCaseStats kvTiterCaseStats(const std::vector<const sSampleRow*>& rows, int meanType) {
  sTiterCaseStats s;
  std::vector<double> entries;
  double sum = 0, logs = 0;
  bool anyValid = false;
  for (const sSampleRow* row : rows) {
    if (!row->evaluated) continue;
    const double titer = row->titer;
    // Positives are counted before the validity test, so a positive row with an invalid titer
    // still counts here.
    if (row->classA == KV_CLASS_POSITIVE) s.positives++;
    // Written as a negated comparison so a NaN titer also takes the invalid branch. Such a titer
    // enters n as 0 but not the minimum, the maximum, the logs or the groups.
    if (!(titer > -9999)) {
      entries.push_back(0);
      continue;
    }
    // The least titer a sample had, not a bound it started from.
    if (!anyValid || titer < s.minimum) s.minimum = titer;
    if (titer > s.maximum) s.maximum = titer;
    anyValid = true;
    sum += titer;
    // A zero titer adds nothing to the logs, as log10(0) is not finite, but it still counts in n.
    // So zeros and invalid titers both pull the geometric mean down.
    if (titer != 0) logs += std::log10(titer);
    entries.push_back(titer);
    // Group indexes outside 0..30 are dropped, so the tally never writes past groups[30].
    if (row->group >= 0 && row->group < 31) s.groups[static_cast<int>(row->group)]++;
  }
  s.n = static_cast<int>(entries.size());
  const double n = s.n;
  s.mean = std::round(sum / n);
  // Any meanType other than 1 gives the geometric mean.
  s.shownMean = meanType == 1 ? s.mean : std::round(std::pow(10.0, logs / n));
  double squares = 0;
  for (double e : entries) squares += (e - s.mean) * (e - s.mean);
  s.sd = std::sqrt(squares / n);
  s.cv = s.mean != 0 ? std::round(10.0 * s.sd * 100.0 / s.mean) / 10.0 : 0.0;
  s.cv = std::round(s.cv);
  return s;
}

sTiterBreakdown kvTiterBreakdown(const sReportReadings& loaded, const sEvalResult& result, int meanType,
                                 int sortType) {
  sTiterBreakdown out;
  // byCase holds one list of rows per entry of result.cases, read at the same index i.
  const std::vector<std::vector<const sSampleRow*>> byCase = kvRowsByCase(result);
  std::vector<FXString> rows, keys;
  for (size_t i = 0; i < result.cases.size(); i++) {
    const sCaseResult& cr = result.cases[i];
    const sReading& r = loaded.readings[cr.reading];
    const sReadingCase& c = r.cases[cr.caseIndex];
    const sTiterCaseStats s = kvTiterCaseStats(byCase[i], meanType);
    FXString groups;
    // Every row gets all 31 group cells, '.' for an empty group. highestGroup tracks the largest
    // group with a count in any case, and only that many columns get a header.
    for (int g = 0; g < 31; g++) {
      groups += s.groups[g] ? FXStringFormat("\t%d", s.groups[g]) : FXString("\t.");
      if (s.groups[g] && g > out.highestGroup) out.highestGroup = g;
    }
    FXString row;
    // Stored texts one line each: a TAB in one would move the rest of the row.
    row.format("%s\t%s\t%s\t%s%%\t%s\t%s\t%s\t%d\t%d%s", kvOneLine(r.assayId).text(), kvOneLine(c.id).text(),
               kvOneLine(c.bleedDate).text(),
               cMDIReadings::calculVal(s.cv).text(), cMDIReadings::calculVal(s.minimum).text(),
               cMDIReadings::calculVal(s.maximum).text(), cMDIReadings::calculVal(s.shownMean).text(), c.count,
               s.positives, groups.text());
    rows.push_back(row);
    // keys stays parallel to rows, so the sort order returned below indexes both.
    keys.push_back(sortType == 2 ? c.id : r.assayId);
  }
  out.header.format("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s", kvText("str_report_sa").text(),
                    kvText("str_report_sc").text(), kvText("str_dlg_case_bldate").text(),
                    kvText("str_rdgmdi_cv").text(), kvText("str_rdgmdi_min").text(), kvText("str_rdgmdi_max").text(),
                    kvText(meanType == 2 ? "str_rdgmdi_gmean" : "str_rdgmdi_amean").text(),
                    kvText("str_report_count").text(), kvText("str_pos").text());
  // Group headers are two-digit numbers 00 up to highestGroup. Even when no case has any group
  // count, 00 is still added.
  for (int g = 0; g <= out.highestGroup; g++) out.header += FXStringFormat("\t%02d", g);
  for (int i : kvReportSortOrder(keys)) out.rows.push_back(rows[i]);
  return out;
}

FXDEFMAP(cDLGReportTB) cDLGReportTBMap[] = {
    FXMAPFUNC(SEL_COMMAND, cDLGReportTB::ID_APPLY, cDLGReportTB::onCmdApply),
};
FXIMPLEMENT(cDLGReportTB, cDialogBox, cDLGReportTBMap, ARRAYNUMBER(cDLGReportTBMap))

cDLGReportTB::cDLGReportTB(FXWindow* owner)
    : cDialogBox(owner, kvText("str_report_tb") + "...", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                  4) {
  // Each data target is bound to a choice field. Its radios set that field to 1 or 2, which
  // askPrefs reads after the dialog closes.
  meanTarget = new FXDataTarget(meanChoice);
  sortTarget = new FXDataTarget(sortChoice);
  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXGroupBox* means = kvChoiceGroup(frame, "str_report_mtype");
  kvChoiceRadio(means, "str_report_ma", meanTarget, 1, meanChoice, kvChoiceColor);
  kvChoiceRadio(means, "str_report_mg", meanTarget, 2, meanChoice, kvChoiceColor);
  kvReportSeparator(frame);
  FXGroupBox* order = kvChoiceGroup(frame, "str_report_stype");
  kvChoiceRadio(order, "str_report_sa", sortTarget, 1, sortChoice, kvChoiceColor);
  kvChoiceRadio(order, "str_report_sc", sortTarget, 2, sortChoice, kvChoiceColor);
  kvReportSeparator(frame);
  meanCheck = kvReportCheck(frame, "str_rdgmdi_mean", kvSectionColor, true);
  kvReportSeparator(frame);
  kvReportDialogButtons(frame, this, ID_APPLY);
}

cDLGReportTB::~cDLGReportTB() {
  // The radios go with the dialog's children; nothing may reach the targets after.
  delete meanTarget;
  delete sortTarget;
}

long cDLGReportTB::onCmdApply(FXObject*, FXSelector, void*) {
  // Accepting makes execute return nonzero, which askPrefs takes as the go-ahead.
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}

cTiterBreakdownReport::~cTiterBreakdownReport() { delete dialog; }

void cTiterBreakdownReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oTiterBreakdownReport, client, menu, cases, "str_report_tb", data_reports_vacd);
}

bool cTiterBreakdownReport::loadReadings(cSortList& cases) {
  return kvReportLoad(cases, KV_GEN_TITER_BREAKDOWN, loaded);
}

bool cTiterBreakdownReport::askPrefs() {
  // A fresh dialog every run, so it opens with its default choices, not the last ones used.
  // Without a main window it is parented to the root window.
  delete dialog;
  dialog = oWinMain ? new cDLGReportTB(oWinMain) : new cDLGReportTB(FXApp::instance()->getRootWindow());
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  sortType = dialog->sortChoice;
  // Read from the check button itself, as no data target is bound to it.
  meanReplicates = dialog->meanCheck->getCheck() != FALSE;
  meanType = dialog->meanChoice;
  return true;
}

bool cTiterBreakdownReport::processReadings() {
  std::optional<cReportWaitBox> wait;
  sReportEvalChoice choice;
  choice.generator = KV_GEN_TITER_BREAKDOWN;
  sEvalResult result;
  // A false start ends the run before any part is added to the window.
  if (!kvReportStart(wait, loaded, choice, result)) return false;
  const sTiterBreakdown table = kvTiterBreakdown(loaded, result, meanType, sortType);
  std::vector<FXString> rows;
  rows.reserve(table.rows.size() + 1);
  // The header goes first, then the sorted case rows.
  rows.push_back(table.header);
  rows.insert(rows.end(), table.rows.begin(), table.rows.end());
  FXComposite* parent = oWinMain ? static_cast<FXComposite*>(oWinMain) : static_cast<FXComposite*>(window);
  // Nine fixed columns plus groups 0..highestGroup. Example: highestGroup 3 gives 13 columns.
  cColorTable* prepared = kvPreparedTable(parent, rows, table.highestGroup + 10);

  window->addTitle(kvText("str_report_cmclist"), 0, true);
  window->addText(" ", JUSTIFY_LEFT, false);
  // The assay and case ids alone may narrow; they lead every block of a
  // table whose group columns go on below.
  const sTableTexts ids{{0, 1}, 2};
  // Six groups and more stand in the smaller type of a detail table.
  if (table.highestGroup < 6)
    window->addTable(prepared, false, ids);
  else
    window->addDetailTable(prepared, false, ids);
  window->addText(" ", JUSTIFY_LEFT, false);
  window->addComments();
  return true;
}
