#pragma once
// The chart of one case of the case analysis report: its samples over the
// titer groups or bins of its assay, or one bar per sample with its titer or
// calculation A value, coloured against a baseline range when there is one.
#include <fx.h>

#include <vector>

#include "kvReportBaseline.h"
#include "kvReportChart.h"
#include "sEvaluation.h"
#include "sReading.h"

class cVChart;

// What is drawn, from the chosen kind (0 titer groups, 1 bins, 2 calculation
// A per sample, 3 titer per sample) and the case's reading alone.
enum { KV_CACHART_GROUPS, KV_CACHART_BINS, KV_CACHART_TITERS, KV_CACHART_CALCA };
int kvCaseAnalysisChartKind(int chartKind, const sReading& reading);

class cCaseAnalysisChart {
public:
  cCaseAnalysisChart(const sReading& reading, int chartKind);
  // An evaluated position (the first-well row of a position with an OD).
  void feed(const sSampleRow& row);
  // Items, legend and axis titles; range is the case's baseline row, or null.
  void complete(const sBaselineRange* range, bool meanOnly);

  int kind;
  std::vector<sReportChartItem> items;
  std::vector<FXString> legend;
  FXString hAxisTitle, vAxisTitle;

private:
  // What the completion reads of the reading, kept.
  int titerLimits[KV_LIMIT_COUNT];
  double binLimits[KV_LIMIT_COUNT];
  FXString formulaA;
  int groups[31] = {};
  int bins[31] = {};
  int points = 0;
};

// A bar chart for a case: a child of parent, filling the width, 250 high, created.
cVChart* kvNewCaseChart(FXComposite* parent, const FXString& title);
// Hands the completed items, legend and axis titles to the chart.
void kvFillCaseChart(cVChart* chart, const cCaseAnalysisChart& built);
