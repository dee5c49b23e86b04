#include "cBaselineRecord.h"

#include "cMDIReadings.h"
#include "cDefinitionTexts.h"
#include "cSpeciesManager.h"

cBaselineRecord::cBaselineRecord() {
  for (auto& row : cells) {
    row[KV_BASELINE_FROM] = "-";
    row[KV_BASELINE_TO] = "-";
  }
}

FXString cBaselineRecord::write() const {
  FXString out;
  for (const auto& row : cells) {
    for (int c = 0; c < KV_BASELINE_COLUMNS; c++) {
      if (c) out += '\t';
      out += row[c];
    }
    out += '\n';
  }
  return out;
}

void cBaselineRecord::read(const FXString& params) {
  FXString rest = params;
  for (int r = 0; r < KV_BASELINE_ROWS && !rest.empty(); r++) {
    FXString line = kvTakeField(rest, '\n');
    for (int c = 0; c < KV_BASELINE_COLUMNS && !line.empty(); c++) cells[r][c] = kvTakeField(line, '\t');
  }
}

cBaselineRecord::AgeCheck cBaselineRecord::ageCell(const FXString& typed, int format, FXString& shown) {
  shown = "-";
  if (typed.empty() || typed == "-") return AGE_UNSET;
  for (int i = 0; i < typed.length(); i++)
    if (!Ascii::isDigit(typed[i]) && typed[i] != '-') return AGE_REFUSED;
  shown = cSpeciesManager::ageText(typed, format);
  return AGE_SET;
}

FXString cBaselineRecord::titerCell(const FXString& typed) {
  if (typed.empty()) return typed;
  return cMDIReadings::calculVal(FXFloatVal(typed));
}

bool cBaselineRecord::agesSet(const FXString& from, const FXString& to) { return from != "-" && to != "-"; }
