/*
 * Builds the case compare report, which puts the selected cases side by side. In separate mode
 * each case gets a small chart, and these are paired two to a row through a held pointer. In
 * single-chart mode each assay gets one clustered chart, with one coloured set of bars per case.
 * For both modes, a single loop over the evaluated cases builds every case's chart items, its
 * statistics table and its result counts. The later output passes then place or delete each table
 * exactly once by case number. kvCompareChartItems finishes the items that cCaseAnalysisChart fed
 * from the sample rows.
 */
#include "cCaseCompareReport.h"

#include <map>
#include <memory>
#include <vector>

#include "cColorTable.h"
#include "cColorsManager.h"
#include "cDLGReportCC.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvCaseAnalysisChart.h"
#include "kvLiteral.h"
#include "kvReportBaseline.h"
#include "kvReportDetails.h"
#include "kvReportEval.h"
#include "kvReportRun.h"
#include "kvResources.h"

cCaseCompareReport* oCaseCompareReport = nullptr;

cCaseCompareReport::~cCaseCompareReport() { delete dialog; }

void cCaseCompareReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oCaseCompareReport, client, menu, cases, "str_report_cc", data_reports_cca);
}

void cCaseCompareReport::initialOptions() {
  chartKind = 0;
  showChart = showStats = showInfo = true;
}

bool cCaseCompareReport::loadReadings(cSortList& cases) { return kvReportLoad(cases, KV_GEN_CASE_COMPARE, loaded); }

bool cCaseCompareReport::askPrefs() {
  delete dialog;
  // The previous dialog is deleted before a new one is made. The owner falls back to the root
  // window when there is no main window.
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : FXApp::instance()->getRootWindow();
  dialog = new cDLGReportCC(owner, loaded.anyTiters, loaded.anyCalcB, loaded.anyBins, loaded.neitherTitersNorBins,
                            loaded.titersWithoutGroups);
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  const cDLGReportCC& d = *dialog;
  auto on = [](const FXCheckButton* check) { return check && check->getCheck() == TRUE; };
  showCalcA = on(d.calcACheck);
  showCalcB = loaded.anyCalcB && on(d.calcBCheck);
  showTiter = loaded.anyTiters && on(d.titerCheck);
  showLog2 = loaded.anyTiters && on(d.log2Check);
  showEU = on(d.euCheck);
  meanReplicates = on(d.meanCheck);
  singleChart = on(d.singleCheck);
  showChart = on(d.chartCheck);
  showStats = on(d.statsCheck);
  showInfo = on(d.infoCheck);
  // A baseline is only taken when charts are shown, and the id and mean-only flag follow from that
  // choice.
  baselineChosen = showChart && d.baseline.chosen();
  baselineMeanOnly = baselineChosen && d.baseline.meanOnly();
  baselineId = baselineChosen ? d.baseline.id() : FXString::null;
  chartKind = d.chartChoice - 1;
  return true;
}

FXString kvCompareCaseTitle(const sReading& r, const sReadingCase& c) {
  return c.id + " - " + c.population + " - " + r.assayId + " - " + c.readingDate;
}

void kvCompareChartItems(cCaseAnalysisChart& built, const sReading& r, const sBaselineRange* range, bool meanOnly,
                         bool clustered, FXColor caseColor) {
  built.complete(range, meanOnly);
  // Separate charts keep no custom colours. In a clustered chart the legend is cleared, because
  // processReadings then adds the case id as the only entry.
  if (!clustered) {
    // Samples count from 1 here.
    if (built.kind == KV_CACHART_TITERS || built.kind == KV_CACHART_CALCA)
      for (size_t i = 0; i < built.items.size(); i++) built.items[i].label = FXStringVal(static_cast<FXint>(i) + 1);
    return;
  }
  // One colour per case; the baseline shows as marks on the group bars.
  built.legend.clear();
  for (size_t i = 0; i < built.items.size(); i++) {
    sReportChartItem& item = built.items[i];
    item.color = caseColor;
    if (built.kind == KV_CACHART_GROUPS && range) {
      // A zero limit, or an item past KV_LIMIT_COUNT, is classed as titer 999999. For example,
      // with limits 50, 200, 0, item 2 is classed as 999999.
      const int limit = i < KV_LIMIT_COUNT ? r.titerLimits[i] : 0;
      const int titer = limit != 0 ? limit : 999999;
      item.mark = kvBaselineMark(kvBaselineColor(KV_BASELINE_MARKS, meanOnly, kvBaselineClass(*range, titer)));
    }
  }
}

namespace {

// One case of an assay's clustered chart.
struct sClusterCase {
  int reading, caseIndex, number;
  FXString counts;
};

struct sAssayChart {
  cVChart* chart = nullptr;
  std::vector<sClusterCase> cases;
};

// Destroys what was built and not handed to the window, each once.
struct sCompareBuilt {
  std::vector<cColorTable*> stats;  // by case number; null once placed or destroyed
  std::vector<cVChart*> charts;     // held charts not yet placed
  ~sCompareBuilt() {
    for (cColorTable* t : stats) delete t;
    for (cVChart* c : charts) delete c;
  }
};

}  // namespace

bool cCaseCompareReport::processReadings() {
  // With no cases the report stops before anything is loaded or built.
  if (loaded.caseTotal <= 0) return false;
  // The seed is fixed before the loop, which draws one colour per case in case order. So case n
  // takes the n-th colour of the sequence on every run.
  cColorsManager::generateDeterministicSeed(4321);
  const sBaselineTable baseline = kvLoadBaseline(baselineChosen, baselineId, baselineMeanOnly);

  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMPARE;
  choice.meanReplicates = meanReplicates;
  const bool columns[KV_STAT_COUNT] = {showCalcA, showCalcB, showEU, showTiter, showLog2};
  for (int k = 0; k < KV_STAT_COUNT; k++) choice.columns[k] = columns[k];
  std::optional<cReportWaitBox> wait;
  sEvalResult ev;
  if (!kvReportStart(wait, loaded, choice, ev)) return false;
  const std::vector<std::vector<const sSampleRow*>> byCase = kvRowsByCase(ev);
  const FXString withBaseline = baselineChosen ? " - " + baselineId : FXString::null;

  if (showChart && !singleChart) window->addTitle(kvText("str_report_graphs") + withBaseline, 0, true);

  sCompareBuilt built;
  std::vector<FXString> counts;
  std::vector<FXString> assayOrder;
  std::map<FXString, sAssayChart> assayCharts;
  // held is a separate chart still waiting for a partner. With three cases, charts 1 and 2 share a
  // row, and chart 3 is placed alone after the loop.
  cVChart* held = nullptr;
  const int caseTotal = static_cast<int>(ev.cases.size());
  for (int n = 0; n < caseTotal; n++) {
    const sCaseResult& cr = ev.cases[n];
    const sReading& r = loaded.readings[cr.reading];
    const sReadingCase& c = r.cases[cr.caseIndex];
    sAssayChart* assay = nullptr;
    if (singleChart) {
      const FXString& id = r.assayId;
      auto found = assayCharts.find(id);
      if (found == assayCharts.end()) {
        sAssayChart a;
        a.chart = kvNewBarChart(window, r.assayId + " - " + r.assayTitle, 350);
        found = assayCharts.emplace(id, a).first;
        assayOrder.push_back(id);
      }
      assay = &found->second;
    }
    const FXString caseTitle = kvCompareCaseTitle(r, c);
    cVChart* chart = nullptr;
    if (singleChart) {
      // The baseline legend is added only while the assay chart's legend is empty, that is, before
      // the first case adds its id.
      if (baselineChosen && assay->chart->legendStrings()->no() == 0)
        kvAddBaselineLegend(assay->chart, KV_BASELINE_MARKS, baselineMeanOnly);
    } else {
      chart = new cVChart(window, CHART_BARS, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 200, 250);
      chart->setTitle(caseTitle);
      chart->recalc();
    }

    // A clustered chart needs the same items from every case of its assay.
    int kind = chartKind;
    if (singleChart) {
      const int k = kvCaseAnalysisChartKind(chartKind, r);
      // Per-sample kinds cannot be clustered across cases, so the chart falls back to kind 0.
      if (k != KV_CACHART_GROUPS && k != KV_CACHART_BINS) kind = 0;
    }
    cCaseAnalysisChart items(r, kind);
    for (const sSampleRow* row : byCase[n]) items.feed(*row);
    // A range of -1, meaning no baseline or an age that matches no row, passes null, and no bar
    // gets a mark.
    const int range = baselineChosen ? kvBaselineRangeOf(baseline, c.age) : -1;
    // The colour is drawn even in separate mode, where it goes unused, so the sequence stays in
    // step with the case number.
    const FXColor caseColor = cColorsManager::generateDeterministicColor(50, 180);
    kvCompareChartItems(items, r, range >= 0 ? &baseline.rows[range] : nullptr, baselineMeanOnly, singleChart,
                        caseColor);
    if (singleChart) {
      kvAddChartItems(assay->chart, items.items);
      assay->chart->setHAxisTitle(items.hAxisTitle);
      assay->chart->setVAxisTitle(items.vAxisTitle);
      // One line: a line break in a legend entry starts its colour.
      kvAddLegendEntries(assay->chart, {kvOneLine(c.id)});
    } else {
      kvFillCaseChart(chart, items);
    }

    // The table is built for every case. When statistics are hidden it is deleted but a null slot
    // is still pushed, so slot n stays case n.
    cColorTable* stats = kvCaseStatisticsTable(window, r, cr, columns);
    if (!singleChart) {
      if (!showChart) {
        delete chart;
      } else if (held) {
        window->addDoubleCharts(held, chart);
        held = nullptr;
      } else {
        held = chart;
      }
    }
    if (showStats) {
      built.stats.push_back(stats);
    } else {
      delete stats;
      built.stats.push_back(nullptr);
    }
    // The counts go into the cluster record in single-chart mode, or into counts, indexed by case,
    // otherwise.
    const FXString text = kvResultCountsText(cr);
    if (singleChart)
      assay->cases.push_back({cr.reading, cr.caseIndex, n, text});
    else
      counts.push_back(text);
  }

  // The statistics block of a case, its table placed or destroyed.
  auto statsBlock = [&](int n, const FXString& text) {
    cColorTable*& stats = built.stats[n];
    if (stats && stats->getNumColumns() > 1) {
      window->addTextBold(kvText("str_report_caseStats"), JUSTIFY_LEFT, false);
      window->addTable(stats, true);
    } else {
      // A table with one column or none is deleted here. Nulling the slot stops the destructor of
      // built from deleting a table again.
      delete stats;
    }
    stats = nullptr;
    window->addTextBold(kvText("str_report_caseResults"), JUSTIFY_LEFT, false);
    window->addText(text, JUSTIFY_LEFT, true);
  };
  // kit is true in separate mode, where each case shows its own kit. In single-chart mode the kit
  // is shown once per assay instead.
  auto infoBlocks = [&](const sReadingCase& c, bool kit, const sReading& r) {
    window->addTextBold(kvText("str_report_caseInfo"), JUSTIFY_LEFT, false);
    window->addText(kvCaseDetailText(c), JUSTIFY_LEFT, true);
    window->addTextBold(kvText("str_report_popInfo"), JUSTIFY_LEFT, false);
    window->addText(kvPopulationDetailText(c.population, true), JUSTIFY_LEFT, true);
    if (kit) {
      window->addTextBold(kvText("str_report_kitInfo"), JUSTIFY_LEFT, false);
      window->addText(kvKitDetailText(r, c), JUSTIFY_LEFT, true);
    }
  };

  if (!singleChart) {
    // An odd case count leaves one chart held, and it is placed alone with an empty partner.
    if (held) window->addDoubleCharts(held, nullptr);
    if (showChart) {
      window->continuationTitle = FXString::null;
      window->nextPage();
    }
    if (showStats || showInfo) {
      window->addTitle(kvText("str_report_details") + withBaseline, 0, true);
      for (int n = 0; n < caseTotal; n++) {
        const sReading& r = loaded.readings[ev.cases[n].reading];
        const sReadingCase& c = r.cases[ev.cases[n].caseIndex];
        window->addText(" ", JUSTIFY_LEFT, false);
        window->addSubTitle(kvCompareCaseTitle(r, c), 0);
        if (showInfo) infoBlocks(c, true, r);
        if (showStats) statsBlock(n, counts[n]);
      }
    }
    // With one case, a blank line stands in for the page break.
    if (caseTotal > 1)
      window->nextPage();
    else
      window->addText(" ", JUSTIFY_LEFT, false);
  } else {
    for (const FXString& id : assayOrder) {
      sAssayChart& a = assayCharts[id];
      if (showChart) {
        window->addTitle(kvText("str_report_singleGr") + withBaseline, 0, false);
        // The cluster count is the number of cases fed into this assay's chart.
        a.chart->setClusterCount(static_cast<int>(a.cases.size()));
        window->addChart(a.chart);
      } else {
        // The clustered chart is built even when charts are hidden, and it is deleted here.
        delete a.chart;
      }
      a.chart = nullptr;
      if ((showStats || showInfo) && !a.cases.empty()) {
        const sReading& first = loaded.readings[a.cases[0].reading];
        if (showInfo) {
          window->addSubTitle(kvText("str_report_kitInfo"), 0);
          // Kit information for the assay comes from its first case.
          window->addText(kvKitDetailText(first, first.cases[a.cases[0].caseIndex]), JUSTIFY_LEFT, true);
        }
        window->nextPage();
        window->addTitle(kvText("str_report_details") + withBaseline, 0, true);
        for (const sClusterCase& k : a.cases) {
          const sReading& r = loaded.readings[k.reading];
          const sReadingCase& c = r.cases[k.caseIndex];
          window->addText(" ", JUSTIFY_LEFT, false);
          window->addSubTitle("\n" + kvCompareCaseTitle(r, c), 0);
          if (showInfo) infoBlocks(c, false, r);
          if (showStats) statsBlock(k.number, k.counts);
        }
      }
      window->continuationTitle = FXString::null;
      window->nextPage();
    }
  }
  window->addComments();
  wait->end();
  return true;
}
