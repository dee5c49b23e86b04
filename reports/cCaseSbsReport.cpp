/*
 * Builds the case side-by-side report: one bar per case, showing a mean of that case's titers or
 * calculation A values. Cases are grouped into one chart per assay, or, in chronology mode, per
 * assay and population, where bars are labelled by age and sorted. Each case is evaluated on its
 * own. A case that fails is skipped, but running out of memory ends the report after everything
 * built so far is released. After the evaluation loop, each group is written with its case list,
 * its chart and each case's details. The release lambda then deletes only what was never placed.
 */
#include "cCaseSbsReport.h"

#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "cColorTable.h"
#include "cColorsManager.h"
#include "cDLGReportCS.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvCaseList.h"
#include "kvReportBaseline.h"
#include "kvLiteral.h"
#include "kvReportChart.h"
#include "kvReportDetails.h"
#include "kvReportEval.h"
#include "kvReportRun.h"
#include "kvResources.h"

cCaseSbsReport* oCaseSbsReport = nullptr;

cCaseSbsReport::~cCaseSbsReport() { delete dialog; }

void cCaseSbsReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oCaseSbsReport, client, menu, cases, "str_report_cs", data_reports_pot);
}

void cCaseSbsReport::initialOptions() {
  chartKind = 0;
  showChart = showStats = showInfo = true;
}

bool cCaseSbsReport::loadReadings(cSortList& cases) { return kvReportLoad(cases, KV_GEN_CASE_SBS, loaded); }

bool cCaseSbsReport::askPrefs() {
  delete dialog;
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : FXApp::instance()->getRootWindow();
  dialog = new cDLGReportCS(owner, loaded.anyTiters, loaded.anyCalcB);
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  // Disabled checks hand over the state they keep.
  auto on = [](FXCheckButton* c) { return c && c->getCheck() == TRUE; };
  showCalcA = on(dialog->calcACheck);
  // Columns that need calculation B or titers stay off when no loaded reading has them, whatever
  // the check holds.
  showCalcB = loaded.anyCalcB && on(dialog->calcBCheck);
  showTiter = loaded.anyTiters && on(dialog->titerCheck);
  meanReplicates = on(dialog->meanCheck);
  showLog2 = loaded.anyTiters && on(dialog->log2Check);
  showEU = on(dialog->euCheck);
  showChart = true;
  showStats = on(dialog->statsCheck);
  showInfo = on(dialog->infoCheck);
  // meanType 2 picks the geometric mean, and reportType 2 picks chronology. graphData 1 gives
  // chart kind 0 (titer bars); any other value gives kind 2.
  geometricMean = dialog->meanType == 2;
  chronology = dialog->reportType == 2;
  baselineChosen = dialog->baseline.chosen();
  baselineMeanOnly = baselineChosen && dialog->baseline.meanOnly();
  baselineId = baselineChosen ? dialog->baseline.id() : FXString::null;
  chartKind = dialog->graphData == 1 ? 0 : 2;
  return true;
}

void cCaseSbsReport::sortAges(FXDict* points, std::vector<sSbsRecord>& records) {
  // Each swap of chart points i and i+1 is repeated on the records, so record j still describes
  // bar j after sorting. Indices past the records are ignored.
  kvSortChartByAge(points, false, [&records](int i) {
    if (i + 1 < static_cast<int>(records.size())) std::swap(records[i], records[i + 1]);
  });
}

namespace {

// One chart of the report: a group of cases.
struct sSbsGroup {
  cVChart* chart = nullptr;
  std::vector<sSbsRecord> records;
};

// The bar's mean titer is already a whole number: converted, cut toward zero, within int.
int truncatedTiter(double v) {
  // NaN fails both comparisons and yields INT_MIN. For example, 1e12 gives INT_MAX, and -2.9 is
  // cut to -2.
  if (!(v > INT_MIN)) return INT_MIN;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

bool cCaseSbsReport::processReadings() {
  if (loaded.caseTotal <= 0) return false;
  const sBaselineTable baseline = kvLoadBaseline(baselineChosen, baselineId, baselineMeanOnly);
  cReportWaitBox wait("str_report_wtext");
  if (chronology) window->setTitle(kvText("str_report_csp"));
  cColorsManager::generateDeterministicSeed(4321);

  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_SBS;
  choice.meanReplicates = meanReplicates;
  const bool columns[KV_STAT_COUNT] = {showCalcA, showCalcB, showEU, showTiter, showLog2};
  for (int k = 0; k < KV_STAT_COUNT; k++) choice.columns[k] = columns[k];

  std::vector<sSbsGroup> groups;
  std::map<std::string, int> groupOf;
  // release deletes every table and chart still held. Placed ones were nulled and placed groups
  // were cleared, so only leftovers remain for it.
  auto release = [&groups]() {
    for (sSbsGroup& g : groups) {
      for (sSbsRecord& rec : g.records) delete rec.table;
      delete g.chart;
    }
  };

  for (int ri = 0; ri < static_cast<int>(loaded.readings.size()); ri++) {
    const sReading& r = loaded.readings[ri];
    for (int ci = 0; ci < r.caseCount(); ci++) {
      const sReadingCase& c = r.cases[ci];
      // A TAB between the ids: no two pairs of ids run together to one key.
      const FXString key = chronology ? r.assayId + "\t" + c.population : r.assayId;
      auto found = groupOf.find(key.text());
      int gi;
      // The group and its chart are created before the case is evaluated. A group whose cases all
      // fail keeps no records and is skipped later.
      if (found == groupOf.end()) {
        gi = static_cast<int>(groups.size());
        groupOf[key.text()] = gi;
        groups.push_back(sSbsGroup());
        groups[gi].chart =
            kvNewBarChart(window, r.assayId + " - " + (chronology ? c.population : r.assayTitle), 350);
      } else {
        gi = found->second;
      }
      sSbsGroup& group = groups[gi];

      sEvalResult ev;
      bool memoryOut = false;
      // A failed or empty evaluation skips just this case. Only a memory failure releases
      // everything and ends the report.
      if (!kvReportEvaluateCase(loaded, ri, ci, choice, ev, &memoryOut) || ev.cases.empty()) {
        if (!memoryOut) continue;
        release();
        kvReportMemoryOut(wait);
        return false;
      }
      const sCaseResult& cr = ev.cases[0];
      // Titer bars need chart kind 0 and a reading with titers. Any other case charts the mean of
      // KV_STAT_RATIOA.
      const bool titerBar = chartKind == 0 && r.titer;
      cColorTable* table = kvCaseStatisticsTable(window, r, cr, columns);

      double value = kvBarMean(cr, titerBar ? KV_STAT_TITER : KV_STAT_RATIOA, geometricMean);
      // The baseline legend is added once per chart, and only for readings with titers, while the
      // legend is still empty.
      if (baselineChosen && r.titer && group.chart->legendStrings()->no() == 0)
        kvAddBaselineLegend(group.chart, KV_BASELINE_MARKS, baselineMeanOnly);

      sReportChartItem bar;
      // Outside chronology, the label is the bar's position counted from 1: the third bar is "3".
      // This matches the "(3)" in the case list, since each bar also gets exactly one record.
      bar.label = chronology ? c.age : FXStringVal(group.chart->dataSet()->no() + 1);
      bar.value = value;
      // Chronology bars use one fixed colour for titer bars and another for the rest. Side-by-side
      // bars draw from the seeded sequence.
      if (chronology)
        bar.color = titerBar ? FXRGB(75, 0, 75) : FXRGB(0, 37, 150);
      else
        bar.color = cColorsManager::generateDeterministicColor(50, 180);
      // Only titer bars get a baseline mark, classed by the mean truncated to a whole titer.
      const int range = titerBar && baselineChosen ? kvBaselineRangeOf(baseline, c.age) : -1;
      if (range >= 0)
        bar.mark = kvBaselineMark(kvBaselineColor(KV_BASELINE_MARKS, baselineMeanOnly,
                                                  kvBaselineClass(baseline.rows[range], truncatedTiter(value))));
      kvAddChartItems(group.chart, {bar});

      // Axis titles are reset by every case, so the group's last case decides them, including its
      // formula.
      group.chart->setHAxisTitle(kvText(chronology ? "str_report_chron" : "str_report_slcs"));
      group.chart->setVAxisTitle(kvText(geometricMean ? "str_rdgmdi_gmean" : "str_rdgmdi_amean") + " " +
                                 (titerBar ? kvText("str_asymdi_titer") : r.formulaA));
      // Without a colour of its own: the chart shows it in its bar's colour.
      // One line: a line break in a legend entry starts its colour.
      if (!chronology)
        kvAddLegendEntries(group.chart, {kvOneLine(FXStringFormat("%s (%s) ", c.id.text(), c.age.text()))});

      sSbsRecord record;
      record.reading = ri;
      record.caseIndex = ci;
      // With statistics hidden the table is deleted and results stays empty. It is only printed
      // when statistics are shown.
      if (showStats) {
        record.table = table;
        record.results = kvResultCountsText(cr);
      } else {
        delete table;
      }
      group.records.push_back(record);
    }
  }

  for (sSbsGroup& group : groups) {
    if (group.records.empty()) continue;
    // Sorting by age happens only in chronology, where bars are labelled by age rather than by
    // position.
    if (chronology) sortAges(group.chart->dataSet(), group.records);
    const sReading& first = loaded.readings[group.records[0].reading];
    const sReadingCase& firstCase = first.cases[group.records[0].caseIndex];
    // The title takes the population from the first record. In chronology every case of the group
    // shares that population, because it is part of the key.
    window->addTitle(FXStringFormat("%s %s - %s", kvText(chronology ? "str_report_cmcasesp" : "str_report_cmcasess").text(),
                                    first.assayId.text(), firstCase.population.text()),
                     0, true);
    // The baseline id gets a title line of its own under the group title.
    if (baselineChosen) window->addTitle(kvText("str_bslmdi_vactitle") + ": " + baselineId, 0, true);

    window->addSubTitle(kvText("str_report_cmclist"), 0);
    std::vector<FXString> items;
    for (size_t j = 0; j < group.records.size(); j++) {
      const sReadingCase& c = loaded.readings[group.records[j].reading].cases[group.records[j].caseIndex];
      items.push_back((chronology ? FXStringFormat("(%s) ", c.age.text())
                                  : FXStringFormat("(%d) ", static_cast<int>(j) + 1)) +
                      c.id);
    }
    cMDIReport* w = window;
    window->addText(kvCaseList(items, ",  ", window->lineRoom() - 40, [w](const FXString& s) { return w->getTextWidth(s); }),
                    JUSTIFY_LEFT, true);
    window->addSubTitle(kvText("str_report_graph"), 0);
    window->addChart(group.chart);
    group.chart = nullptr;

    if (showStats || showInfo) {
      for (size_t j = 0; j < group.records.size(); j++) {
        sSbsRecord& rec = group.records[j];
        const sReading& r = loaded.readings[rec.reading];
        const sReadingCase& c = r.cases[rec.caseIndex];
        if (j == 0) {
          if (showInfo) {
            window->addSubTitle(kvText("str_report_kitInfo"), 0);
            window->addText(kvKitDetailText(r, c), JUSTIFY_LEFT, true);
            if (chronology) {
              window->addSubTitle(kvText("str_report_popInfo"), 0);
              window->addText(kvPopulationDetailText(c.population, true), JUSTIFY_LEFT, true);
            }
          }
          // After the kit information, the per-case details start on a new page.
          window->nextPage();
          window->addTitle(kvText("str_report_details") + (baselineChosen ? " - " + baselineId : FXString::null), 0,
                           true);
        }
        window->addText(" ", JUSTIFY_LEFT, false);
        window->addSubTitle("\n" + c.id + " - " + c.population + " - " + r.assayId + " - " + c.readingDate, 0);
        if (showInfo) {
          window->addTextBold(kvText("str_report_caseInfo"), JUSTIFY_LEFT, false);
          window->addText(kvCaseDetailText(c), JUSTIFY_LEFT, true);
          // In chronology the population was shown once above, so each case shows it only in
          // side-by-side mode.
          if (!chronology) {
            window->addTextBold(kvText("str_report_popInfo"), JUSTIFY_LEFT, false);
            window->addText(kvPopulationDetailText(c.population, true), JUSTIFY_LEFT, true);
          }
        }
        if (showStats) {
          // A table with one column or none is not placed. It is deleted in the loop below.
          if (rec.table && rec.table->getNumColumns() > 1) {
            window->addTextBold(kvText("str_report_caseStats"), JUSTIFY_LEFT, false);
            window->addTable(rec.table, true);
            rec.table = nullptr;
          }
          window->addTextBold(kvText("str_report_caseResults"), JUSTIFY_LEFT, false);
          window->addText(rec.results, JUSTIFY_LEFT, true);
        }
      }
    }
    // Tables not handed to the window are deleted here. Clearing the records keeps release from
    // touching them again.
    for (sSbsRecord& rec : group.records) {
      delete rec.table;
      rec.table = nullptr;
    }
    group.records.clear();
    window->continuationTitle = FXString::null;
    window->nextPage();
  }
  // Only charts of groups that kept no records remain for release.
  release();

  window->addComments();
  return true;
}
