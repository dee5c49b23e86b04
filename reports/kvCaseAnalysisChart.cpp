/*
 * Gathers the chart of one case. The constructor picks the kind from the chosen kind and the
 * reading, and keeps the limits that completion needs. feed takes each evaluated sample row and
 * either counts it into a group or bin or appends a per-sample bar; complete then adds colours,
 * legend and axis titles. kvFillCaseChart copies the result into a chart made by kvNewCaseChart.
 */
#include "kvCaseAnalysisChart.h"

#include <cmath>

#include "cLanguage.h"
#include "cVChart.h"

static const FXColor kTiterColor = FXRGB(75, 0, 75);
static const FXColor kCalcAColor = FXRGB(0, 37, 150);

template <class T>
static bool anyNonZero(const T* limits) {
  for (int i = 0; i < KV_LIMIT_COUNT; i++)
    if (limits[i] != 0) return true;
  return false;
}

// The checks fall through in order. chartKind 0 on a titer reading with any nonzero titer limit
// gives groups; otherwise nonzero bins with kind 0 or 1 give bins; otherwise a titer reading with
// kind 0, 1 or 3 gives titers. Anything else, kind 2 included, gives calculation A.
int kvCaseAnalysisChartKind(int chartKind, const sReading& reading) {
  if (chartKind == 0 && reading.titer && anyNonZero(reading.titerLimits)) return KV_CACHART_GROUPS;
  if ((chartKind == 0 || chartKind == 1) && anyNonZero(reading.bins)) return KV_CACHART_BINS;
  if ((chartKind == 0 || chartKind == 1 || chartKind == 3) && reading.titer) return KV_CACHART_TITERS;
  return KV_CACHART_CALCA;
}

cCaseAnalysisChart::cCaseAnalysisChart(const sReading& r, int chartKind)
    : kind(kvCaseAnalysisChartKind(chartKind, r)), formulaA(r.formulaA) {
  for (int i = 0; i < KV_LIMIT_COUNT; i++) {
    titerLimits[i] = r.titerLimits[i];
    binLimits[i] = r.bins[i];
  }
}

// A group or bin that names a counter.
static bool counter(double v, int& index) {
  // NaN fails the first test; a value from 0 up to below 31 names counter int(v), so 4.7 counts in
  // counter 4.
  if (!(v >= 0) || v >= 31) return false;  // -1 none, -9999 invalid
  index = static_cast<int>(v);
  return true;
}

void cCaseAnalysisChart::feed(const sSampleRow& row) {
  if (!row.evaluated) return;
  int i;
  switch (kind) {
    case KV_CACHART_GROUPS:
      if (counter(row.group, i)) groups[i]++;
      return;
    case KV_CACHART_BINS:
      if (counter(row.bin, i)) bins[i]++;
      return;
    default: {
      const double v = kind == KV_CACHART_TITERS ? row.titer : row.ratioA;
      // Rows without a value are dropped, negative values draw at 0, and labels number the kept
      // samples 0, 1, 2 in order.
      if (v == -9999 || std::isnan(v)) return;
      sReportChartItem item;
      item.label = FXStringVal(points);
      item.value = v < 0 ? 0 : v;
      items.push_back(item);
      points++;
    }
  }
}

// A titer made a whole number, halves away from zero, within int.
static int nearestWholeTiter(double v) {
  // NaN and values at or above the int maximum give that maximum; lround sends 2.5 to 3 and -2.5
  // to -3.
  if (!(v < 2147483647.0)) return 2147483647;
  if (!(v > -2147483648.0)) return -2147483647 - 1;
  return static_cast<int>(std::lround(v));
}

void cCaseAnalysisChart::complete(const sBaselineRange* range, bool meanOnly) {
  switch (kind) {
    case KV_CACHART_GROUPS:
    case KV_CACHART_BINS: {
      const bool byGroup = kind == KV_CACHART_GROUPS;
      const int n = byGroup ? kvLeadingLimits(titerLimits) : kvLeadingLimits(binLimits);
      items = kvDistributionItems(byGroup ? groups : bins, n, byGroup);
      // Only group bars below the last limit take baseline colours, from the class of their own
      // limit; the trailing "n+" bar keeps its distribution colour.
      if (byGroup && range)
        for (int i = 0; i < n; i++)
          items[i].color = kvBaselineColor(KV_BASELINE_BARS, meanOnly, kvBaselineClass(*range, titerLimits[i]));
      if (byGroup && range) legend = kvBaselineLegend(KV_BASELINE_BARS, meanOnly);
      hAxisTitle = kvText(byGroup ? "str_asymdi_titers" : "str_asymdi_bins");
      vAxisTitle = kvText("str_rdgmdi_chcount");
      return;
    }
    case KV_CACHART_TITERS:
      for (sReportChartItem& item : items)
        item.color = range ? kvBaselineColor(KV_BASELINE_BARS, meanOnly, kvBaselineClass(*range, nearestWholeTiter(item.value)))
                           : kTiterColor;
      if (range) legend = kvBaselineLegend(KV_BASELINE_BARS, meanOnly);
      hAxisTitle = kvText("str_rdgmdi_chsamples");
      vAxisTitle = kvText("str_asymdi_titer");
      return;
    default:
      for (sReportChartItem& item : items) item.color = kCalcAColor;
      hAxisTitle = kvText("str_rdgmdi_chsamples");
      vAxisTitle = formulaA;
      return;
  }
}

cVChart* kvNewCaseChart(FXComposite* parent, const FXString& title) { return kvNewBarChart(parent, title, 250); }

void kvFillCaseChart(cVChart* chart, const cCaseAnalysisChart& built) {
  kvAddChartItems(chart, built.items);
  kvAddLegendEntries(chart, built.legend);
  chart->setHAxisTitle(built.hAxisTitle);
  chart->setVAxisTitle(built.vAxisTitle);
}
