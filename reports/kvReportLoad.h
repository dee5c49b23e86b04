#pragma once
// Loading the chosen cases of a report run: the readings core's loader with
// what each of the eight reports asks of it (case order, the flags that tell
// its option dialog what makes sense, the titer check, the result switches).
#include <fx.h>

#include <utility>
#include <vector>

#include "sReading.h"

class cDataLink;
class cSortList;

// The eight report generators, in the order of their loader table.
enum kvReportGenerator {
  KV_GEN_CASE_ANALYSIS,
  KV_GEN_CASE_COMPARE,
  KV_GEN_CASE_COMBINE,
  KV_GEN_CASE_SBS,
  KV_GEN_TOTAL_COUNTS,
  KV_GEN_TITER_BREAKDOWN,
  KV_GEN_VACCINE_HISTORY,
  KV_GEN_VACCINE_DATE,
  KV_GEN_COUNT
};

// What a report run loaded, with its summary flags and result switches.
struct sReportReadings {
  std::vector<sReading> readings;
  int readingCount = 0;
  int caseTotal = 0;
  bool anyTiters = false;
  bool anyCalcB = false;
  bool anyBins = false;
  bool noTiterGroups = true;
  bool titersWithoutGroups = false;
  bool titersWithoutGroupsOrBins = false;
  bool neitherTitersNorBins = false;
  bool showResultA = false;
  bool showResultB = false;
};

// Summary flags a loader computes.
enum {
  KV_FLAG_ANY_TITERS = 1,
  KV_FLAG_ANY_GROUPED_TITERS = 2,  // anyTiters set only by titers with groups
  KV_FLAG_ANY_CALCB = 4,
  KV_FLAG_ANY_BINS = 8,
  KV_FLAG_NO_TITER_GROUPS = 16,
  KV_FLAG_TITERS_WITHOUT_GROUPS = 32,
  KV_FLAG_TITERS_WITHOUT_GROUPS_OR_BINS = 64,
  KV_FLAG_NEITHER_TITERS_NOR_BINS = 128
};

// Checks a loader makes before the paired-well check.
enum { KV_LOADCHECK_NONE, KV_LOADCHECK_TITER_GROUPS, KV_LOADCHECK_TITERS };

// One row of the loader table.
struct sLoaderRow {
  const char* order;  // case rows of a reading
  unsigned flags;
  int check;
  bool switches;  // showResultA on, showResultB off
};
const sLoaderRow& kvLoaderRow(int generator);

// A reading has titer groups (some limit above 0) and bins (some limit above 0.0).
bool kvHasTiterGroups(const sReading& reading);
bool kvHasBins(const sReading& reading);

// The load without any window: the chosen (assay id, case id) pairs loaded as
// the generator's row says. Returns the key of the message to show ("" when
// none: loaded, or nothing chosen or found), and fills refused with the cases
// left out as damaged. On every failure readingCount and caseTotal are 0.
FXString kvLoadReportReadings(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                              int generator, sReportReadings& out, std::vector<FXString>& refused);

// The chosen (assay id, case id) pairs of a case list, read at once.
std::vector<std::pair<FXString, FXString>> kvReportSelection(cSortList& list);

// A report's loadReadings: the selection taken from the list first, then the
// load under the wait box, then the damaged cases and the failure message.
// True when readings were loaded and every check passed.
bool kvReportLoad(cSortList& list, int generator, sReportReadings& out);
