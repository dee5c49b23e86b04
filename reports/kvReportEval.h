#pragma once
// The evaluation every report makes of its loaded readings: the readings
// core's evaluation with the choices of the report (averaging, classes,
// computed values, gathered statistics, missing ODs), and what the reports
// build from it: the case statistics table, the result counts text and the
// tallies of titer groups and bins.
#include <fx.h>

#include <vector>

#include "kvReportLoad.h"
#include "sEvaluation.h"

class cColorTable;

// What one report chooses for its evaluation.
struct sReportEvalChoice {
  int generator = KV_GEN_TOTAL_COUNTS;
  bool meanReplicates = true;  // read only by the reports that offer it
  bool showResultB = false;    // the case analysis report's class B
  // Statistics columns: calculation A, calculation B, EU, titer, log2.
  bool columns[KV_STAT_COUNT] = {};
};

// The engine's options for a report's row of the table of steps.
sEvalOptions kvReportEvalOptions(const sReportEvalChoice& choice, const sReportReadings& loaded);

// The evaluation without any window; false when the readings hold no case or
// memory ran out (memoryOut set; readingCount and caseTotal then 0).
bool kvReportEvaluate(sReportReadings& loaded, const sReportEvalChoice& choice, sEvalResult& result,
                      bool* memoryOut = nullptr);

// One case evaluated on its own (the report that gives every case a section
// of its own): its walk starts at the first position of its own first plate.
// False when there is no such case or memory ran out (memoryOut set;
// readingCount and caseTotal then 0).
bool kvReportEvaluateCase(sReportReadings& loaded, int reading, int caseIndex, const sReportEvalChoice& choice,
                          sEvalResult& result, bool* memoryOut = nullptr);

// The first-well rows of each case (over all readings), in walk order.
std::vector<std::vector<const sSampleRow*>> kvRowsByCase(const sEvalResult& result);

// The mean a case's bar shows, from the gathered statistics of its quantity
// (a KV_STAT_ kind; titer means come rounded): 0 when a value was invalid or
// none was collected.
double kvBarMean(const sCaseResult& c, int kind, bool geometric);

// "Positive: n, Suspect: n, Negative: n, Errors: n" of a case.
FXString kvResultCountsText(const sCaseResult& c);

// Tallies of titer groups and bins, for the charts of distributions.
struct sTallies {
  int groups[31] = {};
  int bins[31] = {};
  int last = 0;  // 0 nothing tallied, 1 the last tallied by group, 2 by bin
};
// Adds the evaluated rows of one case by chart kind (0 groups, 1 bins).
void kvTally(const sReading& reading, const std::vector<const sSampleRow*>& rows, int chartKind, sTallies& t);

// The case statistics table: a child of parent, created, 7 rows, a column
// per chosen quantity that applies to the case's reading.
cColorTable* kvCaseStatisticsTable(FXComposite* parent, const sReading& reading, const sCaseResult& c,
                                   const bool columns[KV_STAT_COUNT]);
