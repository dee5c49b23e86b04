/*
 * Holds a baseline's table as cells of text, which are joined with tabs and newlines into the
 * stored params text and split back by read. stored checks a text against that layout without
 * building a record. ageCell and titerCell turn typed input into the text a cell shows.
 */
#include "cBaselineRecord.h"

#include <cstring>

#include "cDefinitionTexts.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cSpeciesManager.h"
#include "kvWrittenValues.h"

cBaselineRecord::cBaselineRecord() {
  for (auto& row : cells) {
    // Rows start with no ages, which agesSet treats as unset.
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
    // Columns missing from a short line, and rows past the end of the text, keep their values.
    for (int c = 0; c < KV_BASELINE_COLUMNS && !line.empty(); c++) cells[r][c] = kvTakeField(line, '\t');
  }
}

namespace {

bool storedAge(const FXString& cell, int format) {
  if (cell == "-") return true;
  const int dash = cell.find('-');
  int major = 0, minor = 0;
  // With format 12, "3-11" passes and "3-12" fails; a leading dash, as in "-3", fails.
  return dash > 0 && kvWholeNumber(cell.text(), cell.text() + dash, major) &&
         kvWholeNumber(cell.text() + dash + 1, minor) && major >= 0 && major <= 999 && minor >= 0 && minor < format;
}

bool storedTiter(const FXString& cell) {
  const char* s = cell.text();
  // kvNumberToken advances s, so the cell passes only when the token covers all of it.
  return cell.empty() || cell == kvText("str_invalid") || (kvNumberToken(s) && !*s);
}

}  // namespace

bool cBaselineRecord::stored(const FXString& params, int format) {
  // One pass over the text: a file may hold a cell of megabytes.
  const char* s = params.text();
  for (int r = 0; r < KV_BASELINE_ROWS; r++) {
    const bool last = r == KV_BASELINE_ROWS - 1;
    const char* lf = std::strchr(s, '\n');
    // Every row except the last must end in a newline, and the last must not.
    if (last == (lf != nullptr)) return false;
    const char* end = lf ? lf : s + std::strlen(s);
    int cells = 0;
    for (const char* from = s; from <= end; cells++) {
      const char* tab = static_cast<const char*>(std::memchr(from, '\t', static_cast<size_t>(end - from)));
      const char* to = tab ? tab : end;
      const FXString cell(from, static_cast<FXint>(to - from));
      if (cells == KV_BASELINE_COLUMNS ||
          !(cells == KV_BASELINE_FROM || cells == KV_BASELINE_TO ? storedAge(cell, format) : storedTiter(cell)))
        return false;
      from = to + 1;
    }
    // The last row needs at least its two age cells; every other row needs every column.
    if (cells < (last ? 2 : KV_BASELINE_COLUMNS)) return false;
    s = end + 1;
  }
  return true;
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
