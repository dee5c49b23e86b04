/*
 * Builds the case combine report, which pools the selected cases by assay. askPrefs turns the
 * dialog's checks into the show flags and chart kind. processReadings makes one pass over the
 * readings, consuming the evaluated cases of each reading in turn. Each case's samples are tallied
 * into its assay's shared counts, and that assay's bar chart is rebuilt from the tallies. A second
 * pass, in order of each assay's first occurrence, writes the assay's title, its case list, its
 * chart and each case's details to the window. The sCombineBuilt holder deletes whatever was never
 * handed to the window.
 */
#include "cCaseCombineReport.h"

#include <map>
#include <vector>

#include "cCaseCompareReport.h"
#include "cColorTable.h"
#include "cDLGReportCM.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvCaseList.h"
#include "kvMessage.h"
#include "kvReportChart.h"
#include "kvReportDetails.h"
#include "kvReportEval.h"
#include "kvReportRun.h"
#include "kvResources.h"

cCaseCombineReport* oCaseCombineReport = nullptr;

cCaseCombineReport::~cCaseCombineReport() { delete dialog; }

void cCaseCombineReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oCaseCombineReport, client, menu, cases, "str_report_cm", data_reports_mca);
}

void cCaseCombineReport::initialOptions() {
  chartKind = 0;
  showChart = showStats = showInfo = true;
}

bool cCaseCombineReport::loadReadings(cSortList& cases) { return kvReportLoad(cases, KV_GEN_CASE_COMBINE, loaded); }

bool cCaseCombineReport::askPrefs() {
  // An assay whose samples fall in neither titer groups nor bins cannot be pooled.
  if (loaded.titersWithoutGroupsOrBins || loaded.neitherTitersNorBins) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_report_cmsp"));
    return false;
  }
  // The dialog is rebuilt on every call and the previous one is deleted first. The owner falls
  // back to the root window when there is no main window.
  delete dialog;
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : FXApp::instance()->getRootWindow();
  dialog = new cDLGReportCM(owner, loaded.anyTiters, loaded.anyCalcB, loaded.anyBins);
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  // Disabled checks hand over the state they keep.
  const cDLGReportCM& d = *dialog;
  auto on = [](const FXCheckButton* check) { return check && check->getCheck() == TRUE; };
  showCalcA = on(d.calcACheck);
  // A column that needs calculation B or titers stays off when no loaded reading has them, even if
  // its check is set.
  showCalcB = loaded.anyCalcB && on(d.calcBCheck);
  showTiter = loaded.anyTiters && on(d.titerCheck);
  meanReplicates = on(d.meanCheck);
  showLog2 = loaded.anyTiters && on(d.log2Check);
  showEU = on(d.euCheck);
  showChart = true;
  showStats = on(d.statsCheck);
  showInfo = on(d.infoCheck);
  // chartChoice counts from 1, so choice 1 gives kind 0 (titer groups) and choice 2 gives kind 1
  // (bins).
  chartKind = d.chartChoice - 1;
  return true;
}

namespace {

// A case of an assay's chart, in walk order.
struct sCombineCase {
  int reading, caseIndex, number;
  FXString counts;
};

// An assay's chart, its cases and the tallies of all its readings so far.
struct sAssayEntry {
  cVChart* chart = nullptr;
  std::vector<sCombineCase> cases;
  sTallies tallies;
};

// Destroys what was built and not handed to the window.
struct sCombineBuilt {
  std::vector<cColorTable*> stats;  // by case number; null once placed
  std::map<FXString, sAssayEntry> assays;
  ~sCombineBuilt() {
    for (cColorTable* t : stats) delete t;
    for (auto& a : assays) delete a.second.chart;
  }
};

}  // namespace

bool cCaseCombineReport::processReadings() {
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMBINE;
  choice.meanReplicates = meanReplicates;
  const bool columns[KV_STAT_COUNT] = {showCalcA, showCalcB, showEU, showTiter, showLog2};
  for (int k = 0; k < KV_STAT_COUNT; k++) choice.columns[k] = columns[k];
  std::optional<cReportWaitBox> wait;
  sEvalResult ev;
  if (!kvReportStart(wait, loaded, choice, ev)) return false;
  const std::vector<std::vector<const sSampleRow*>> byCase = kvRowsByCase(ev);

  sCombineBuilt built;
  // stats is indexed by position in ev.cases, which is also the number stored in each
  // sCombineCase.
  built.stats.assign(ev.cases.size(), nullptr);
  std::vector<FXString> order;  // assays in order of first occurrence
  // n is never rewound, so each entry of ev.cases is consumed exactly once across all readings.
  size_t n = 0;
  for (int ri = 0; ri < static_cast<int>(loaded.readings.size()); ri++) {
    const sReading& r = loaded.readings[ri];
    auto found = built.assays.find(r.assayId);
    if (found == built.assays.end()) {
      sAssayEntry entry;
      entry.chart = kvNewBarChart(window, r.assayId + " - " + r.assayTitle, 350);
      found = built.assays.emplace(r.assayId, entry).first;
      order.push_back(r.assayId);
    }
    sAssayEntry& assay = found->second;
    // The counts carry over the readings of one assay; the kind of chart is
    // that of the reading's last tallied position.
    assay.tallies.last = 0;
    // This loop only takes consecutive entries whose reading is ri, so it relies on ev.cases being
    // ordered by reading.
    for (; n < ev.cases.size() && ev.cases[n].reading == ri; n++) {
      const sCaseResult& cr = ev.cases[n];
      kvTally(r, byCase[n], chartKind, assay.tallies);
      sCombineCase record{cr.reading, cr.caseIndex, static_cast<int>(n), FXString::null};
      // The table is built for every case but kept only when statistics are shown. Otherwise it is
      // deleted at once.
      cColorTable* stats = kvCaseStatisticsTable(window, r, cr, columns);
      if (showStats) {
        built.stats[n] = stats;
        record.counts = kvResultCountsText(cr);
      } else {
        delete stats;
      }
      assay.cases.push_back(record);
    }
    // Items are rebuilt after every reading of the assay, so the final chart uses the last
    // reading's limits. A reading with no cases leaves last at 0, which means titer groups.
    const bool byBins = assay.tallies.last == 2;
    const int limits = byBins ? kvLeadingLimits(r.bins) : kvLeadingLimits(r.titerLimits);
    kvSetChartItems(assay.chart, kvDistributionItems(byBins ? assay.tallies.bins : assay.tallies.groups, limits, !byBins));
    assay.chart->setHAxisTitle(kvText(byBins ? "str_asymdi_bins" : "str_asymdi_titers"));
    assay.chart->setVAxisTitle(kvText("str_rdgmdi_chcount"));
  }

  cMDIReport* w = window;
  auto width = [w](const FXString& s) { return w->getTextWidth(s); };
  for (const FXString& id : order) {
    sAssayEntry& assay = built.assays[id];
    // An assay whose readings yielded no cases is skipped. Its chart stays in built and is deleted
    // on return.
    if (assay.cases.empty()) continue;
    const sReading& first = loaded.readings[assay.cases[0].reading];
    window->addTitle(FXStringFormat("%s %s - %s", kvText("str_report_cmcasesf").text(), id.text(),
                                    first.assayTitle.text()),
                     0, true);
    window->addSubTitle(kvText("str_report_cmclist"), 0);
    std::vector<FXString> ids;
    for (const sCombineCase& k : assay.cases) ids.push_back(loaded.readings[k.reading].cases[k.caseIndex].id);
    // Case ids are wrapped to the line room less 40, measured with the window's own text width.
    window->addText(kvCaseList(ids, ", ", window->lineRoom() - 40, width), JUSTIFY_LEFT, true);
    window->addSubTitle(kvText("str_report_combGr"), 0);
    window->addChart(assay.chart);
    // Nulling the pointer hands the chart to the window, so the destructor of built does not
    // delete it.
    assay.chart = nullptr;

    if (showStats || showInfo) {
      for (size_t j = 0; j < assay.cases.size(); j++) {
        const sCombineCase& k = assay.cases[j];
        const sReading& r = loaded.readings[k.reading];
        const sReadingCase& c = r.cases[k.caseIndex];
        // Kit information comes once per assay, from its first case. The per-case details then
        // start on a new page.
        if (j == 0) {
          if (showInfo) {
            window->addSubTitle(kvText("str_report_kitInfo"), 0);
            window->addText(kvKitDetailText(r, c), JUSTIFY_LEFT, true);
          }
          window->nextPage();
          window->addTitle(kvText("str_report_details"), 0, true);
        }
        window->addText(" ", JUSTIFY_LEFT, false);
        window->addSubTitle("\n" + kvCompareCaseTitle(r, c), 0);
        if (showInfo) {
          window->addTextBold(kvText("str_report_caseInfo"), JUSTIFY_LEFT, false);
          window->addText(kvCaseDetailText(c), JUSTIFY_LEFT, true);
          window->addTextBold(kvText("str_report_popInfo"), JUSTIFY_LEFT, false);
          window->addText(kvPopulationDetailText(c.population, true), JUSTIFY_LEFT, true);
        }
        if (showStats) {
          cColorTable*& stats = built.stats[k.number];
          // A table with one column or none is not placed. It stays in built and is deleted on
          // return.
          if (stats && stats->getNumColumns() > 1) {
            window->addTextBold(kvText("str_report_caseStats"), JUSTIFY_LEFT, false);
            window->addTable(stats, true);
            stats = nullptr;
          }
          window->addTextBold(kvText("str_report_caseResults"), JUSTIFY_LEFT, false);
          window->addText(k.counts, JUSTIFY_LEFT, true);
        }
      }
    }
    window->continuationTitle = FXString::null;
    window->nextPage();
  }

  window->addComments();
  wait->end();
  return true;
}
