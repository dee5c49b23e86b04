#pragma once
// The case rows of the template editor without a window: the check and
// normalisation of a typed cell, the letters of a row, and a new row's
// defaults. The editor's case table holds the rows; these functions decide
// what its cells say.
#include <fx.h>

#include <array>
#include <functional>
#include <vector>

#include "cDefinitionTexts.h"

// Columns of the case table.
enum {
  KV_CELL_LOCATION,
  KV_CELL_NAME,
  KV_CELL_COUNT,
  KV_CELL_POPULATION,
  KV_CELL_BLEED,
  KV_CELL_AGE,
  KV_CELL_REPLICATES,
  KV_CELL_FACTOR,
  KV_CELL_COLUMNS
};

typedef std::array<FXString, KV_CELL_COLUMNS> tCaseRow;

// What the checks need of the database and the window.
struct sCaseCellContext {
  std::function<FXString()> newCaseId;
  std::function<FXString()> newPopulationId;
  // The population's age at a bleed date; empty when it is not known.
  std::function<FXString(const FXString& population, const FXString& bleedDate)> populationAge;
  FXString templateDate;
  int ageFormat = 7;
};

class cTemplateCases {
public:
  // The cell (row, column) of `rows` holds what the user typed. Writes the
  // normalised text (and the age cell a population or bleed date sets) into
  // the rows; returns the language key of the failing check, or null. On a
  // failure the caller empties the cell and lets the user type it again.
  static const char* checkCell(std::vector<tCaseRow>& rows, int row, int column, const sCaseCellContext& context);

  // The letters of row i: a … z, aa, ab … zz, aaa …
  static FXString sampleKey(int i);

  // A new row: fresh ids, one sample, no replicate, factor 1, age 0-0.
  static tCaseRow newRow(const sCaseCellContext& context);

  // The row's case line (the location cell is not part of it).
  static sCaseDefs toDefs(const tCaseRow& row);
  static tCaseRow fromDefs(const sCaseDefs& defs);
};
