#pragma once
// One reading: the cases read together on one run of plates, with the parsed
// assay and template definitions they share.
#include <fx.h>

#include <vector>

#include "cDataResult.h"
#include "cDefinitionTexts.h"
#include "sReadingCase.h"

struct sReading {
  std::vector<sReadingCase> cases;
  int plateCount = 0;
  kvResult assayRow;
  kvResult templateRow;
  bool pairs = false;  // alelisa 2
  int orientation = 1; // 1 down the columns, 2 along the rows
  bool calcB = false;
  FXString formulaA, formulaB;
  FXString directionA, directionB;
  FXString cutoffA, cutoffB;
  FXString suspectA, suspectB;
  int factors[4] = {0, 0, 0, 0};
  bool titer = false;
  int titerLimits[KV_LIMIT_COUNT] = {};
  double slope = 0.0, intercept = 0.0;
  FXString titerFormula;
  double bins[KV_LIMIT_COUNT] = {};
  FXString assayId;
  FXString assayTitle;
  FXString rules;  // rules_defs of the assay

  // Control codes naming real wells, sorted by well.
  int codes[KV_MAX_CONTROLS] = {};
  int controlCount = 0;
  // Stored layout of a plate's control block: the codes as the control text
  // holds them (sorted), including any that name no well. Each kept code has
  // its slot in that layout, so values of a dropped code are skipped, never
  // shifted onto the next control.
  int storedCodes[KV_MAX_CONTROLS] = {};
  int storedCodeCount = 0;
  int controlSlot[KV_MAX_CONTROLS] = {};

  int caseCount() const { return static_cast<int>(cases.size()); }
  // Pair mode: paired wells take effect only down the columns.
  bool pairMode() const { return pairs && orientation == 1; }
  int wellsPerSample() const { return pairMode() ? 2 : 1; }
  int positionsPerPlate() const { return 96 / wellsPerSample(); }
  int blockStride() const { return storedCodeCount * wellsPerSample(); }
};
