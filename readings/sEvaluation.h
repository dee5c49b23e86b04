#pragma once
// What one evaluation of a set of readings gives: everything the readings
// window, the reports and the baseline editor show of plates and samples.
#include <fx.h>

#include <vector>

// The twelve calculation columns, in menu order.
enum {
  KV_CHECK_CALCA, KV_CHECK_CALCB, KV_CHECK_EU, KV_CHECK_TITER, KV_CHECK_LOG2, KV_CHECK_TITERGROUPS, KV_CHECK_BINS,
  KV_CHECK_AGE, KV_CHECK_BREED1, KV_CHECK_BREED2, KV_CHECK_RESULTA, KV_CHECK_RESULTB, KV_CHECK_COUNT
};

// Result classes; KV_CLASS_NONE where no class was computed.
enum {
  KV_CLASS_NONE = -1, KV_CLASS_NEGATIVE = 0, KV_CLASS_SUSPECT, KV_CLASS_POSITIVE, KV_CLASS_INVALID, KV_CLASS_COUNT
};

// Kinds of statistics, in column order.
enum { KV_STAT_RATIOA, KV_STAT_RATIOB, KV_STAT_EU, KV_STAT_TITER, KV_STAT_LOG2, KV_STAT_COUNT };

struct sEvalOptions {
  int selectedCase = -1;  // row over all readings' cases; -1 none
  bool checks[KV_CHECK_COUNT] = {true, false, false, false, false, false, false, false, false, false, true, false};
  bool averaging = true;
  // What the reports choose beyond the window's columns:
  // a stored -999 is no OD: averages leave it out, and a position without an
  // OD is not evaluated but counted apart (sCaseResult::withoutOD);
  bool missingOD = false;
  // EU, and the titer with titers on, computed even when their columns are
  // not chosen;
  bool alwaysEU = false;
  bool alwaysTiter = false;
  // statistics of every quantity that applies, whatever the columns;
  bool gatherAll = false;
  // Statistics of every case, or (false, as the window shows them) of the
  // selected case only;
  bool everyCaseStatistics = true;
  // a case that starts inside a plate already entered takes its own stored
  // controls of that plate from its start on.
  bool caseControls = false;
};

// One control well of an entered plate.
struct sControlRow {
  int reading;
  int plate;        // window plate
  int readingPlate; // plate within its reading
  int well;         // row-major 0..95
  int valueIndex;   // within the plate's block of control values
  bool negative;
  bool second;      // second well of a pair
  bool hasValue;    // false when the case keeps no controls for this plate
  double value;
};

struct sPlateResult {
  bool entered = false;  // some sample of the window lies on it
  int reading = -1;
  int readingPlate = -1;
  double na = 0, pa = 0, nha = 0, pha = 0;  // not a number when that kind is missing
  bool valid = true;
  int firstControl = 0, controlCount = 0;   // rows in sEvalResult::controls
};

// One well of a placed replicate. A row "evaluated" carries the computed values.
// A window of ten plates writes a thousand of them after every edit: the
// small fields are narrow and the doubles come first, so that no padding
// lies between them.
struct sSampleRow {
  double od;
  double value;
  double ratioA, ratioB, eu, titer, log2Titer, group, bin;  // -9999 invalid; group/bin -1 none
  int caseRow;     // over all readings
  int reading;
  int caseIndex;   // within its reading
  int sample, replicate;
  int plate;       // window plate
  int valueIndex;  // into the case's sample values
  short position;  // on the plate, in fill order
  short well;      // row-major 0..95
  signed char wellK;  // 0 first, 1 second well of a pair
  signed char classA, classB;
  bool hasValue;   // false for later replicates when averaging
  bool evaluated;
};

struct sStatistics {
  int kind;
  bool valid;        // false: every row shows the invalid text
  double value[6];   // min, max, mean, geometric mean, SD, CV (percent)
};

// Class counts and statistics of one case.
struct sCaseResult {
  int reading = 0, caseIndex = 0;
  size_t firstRow = 0, endRow = 0;  // its rows in sEvalResult::rows, from, to before
  int evaluated = 0;             // rows evaluated: the n of the statistics
  int withoutOD = 0;             // positions without an OD (missingOD)
  int counts[KV_CLASS_COUNT] = {};  // by class A
  std::vector<sStatistics> stats;
};

struct sEvalResult {
  std::vector<sPlateResult> plates;  // one per window plate
  std::vector<sControlRow> controls;
  std::vector<sSampleRow> rows;
  FXString invalidPlates;  // "\n<plate> n" per invalid plate
  FXString rulesText;
  std::vector<sCaseResult> cases;  // one per case, over all readings
  // The selected case's counts and statistics (none without a selection).
  int counts[KV_CLASS_COUNT] = {};
  std::vector<sStatistics> stats;
};
