#include "cImportedCase.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "cDataResult.h"
#include "cDefinitionTexts.h"
#include "cMDIReadings.h"
#include "cReadingBuilder.h"
#include "cReadingDefs.h"
#include "kvSchema.h"
#include "kvSql.h"
#include "sReading.h"

sCaseCells sCaseCells::ofCaseRow(const cDataResult& rows, int r) {
  auto cell = [&](int c) { return rows.getCellString(r, c); };
  return {cell(KV_CASE_ASSAY),     cell(KV_CASE_ORIENTATION), cell(KV_CASE_ALELISA), cell(KV_CASE_STARTPLATE),
          cell(KV_CASE_STARTCELL), cell(KV_CASE_PLATECOUNT),  cell(KV_CASE_COUNT),   cell(KV_CASE_REPLICATES),
          cell(KV_CASE_CONTROLS),  cell(KV_CASE_DATA)};
}

bool cImportedCase::wholeNumber(const FXString& text, int& value) {
  const char* s = text.text();
  while (*s == ' ') s++;
  const char* digits = *s == '-' ? s + 1 : s;
  if (*digits < '0' || *digits > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  while (*end == ' ') end++;
  if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool cImportedCase::plainText(const FXString& text) {
  for (FXint i = 0; i < text.length(); i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

bool cImportedCase::controlsWhole(const FXString& text) {
  if (text.empty()) return true;
  const FXint lf = text.find('\n');
  int value = 0;
  if (!wholeNumber(lf < 0 ? text : text.left(lf), value)) return false;
  if (lf < 0) return true;
  const std::vector<FXString> codes = cDefinitionTexts::split(text.mid(lf + 1, text.length()), '\t');
  for (size_t i = 0; i < codes.size(); i++) {
    if (!wholeNumber(codes[i], value)) return false;
    if (value == -100 || value == 0) return i + 1 == codes.size();
    if (i >= KV_MAX_CONTROLS) return false;
  }
  return true;
}

namespace {

// Exactly `count` numbers between blanks, as the program writes ODs.
bool readExactly(const FXString& line, long long count, std::vector<double>& values) {
  values.clear();
  const char* s = line.text();
  for (;;) {
    while (*s == ' ') s++;
    if (!*s) break;
    if (static_cast<long long>(values.size()) >= count) return false;
    char* end = nullptr;
    std::strtod(s, &end);
    if (end == s || (*end && *end != ' ')) return false;
    // Read as the readings window reads an OD.
    const double v = static_cast<double>(std::strtof(s, nullptr));
    if (!std::isfinite(v)) return false;
    values.push_back(v);
    s = end;
  }
  return static_cast<long long>(values.size()) == count;
}

}  // namespace

bool cImportedCase::place(const sCaseCells& cells, bool strict, sCasePlates& out) {
  out = sCasePlates();
  out.assay = kvClean(cells.assay);
  auto number = [strict](const FXString& text, int& value) {
    if (strict) return wholeNumber(text, value);
    value = cDefinitionTexts::readInt(text);
    return true;
  };
  int orientation = 0, alelisa = 0;
  sReadingCase c;
  if (!number(cells.orientation, orientation) || !number(cells.alelisa, alelisa) ||
      !number(cells.startPlate, c.startPlate) || !number(cells.startCell, c.startCell) ||
      !number(cells.plateCount, c.plateCount) || !number(cells.count, c.count) ||
      !number(cells.replicates, c.replicates))
    return false;
  if (strict && !controlsWhole(cells.controls)) return false;
  sReading layout;
  layout.orientation = orientation;
  layout.pairs = alelisa == 2;
  cReadingDefs::applyControls(layout, cells.controls);
  const bool pairs = layout.pairMode();
  const int w = layout.wellsPerSample(), positions = layout.positionsPerPlate(), stride = layout.blockStride();
  if (!cReadingBuilder::placesFit(c, w, positions)) return false;

  // Its ODs: a block of controls for each plate, then its samples' wells.
  const long long controls = static_cast<long long>(c.plateCount) * stride;
  const long long samples = static_cast<long long>(c.count) * (static_cast<long long>(c.replicates) + 1);
  FXString controlLine, sampleLine;
  cDefinitionTexts::splitData(cells.data, controls > 0, controlLine, sampleLine);
  std::vector<double> values, sampleValues;
  if (!strict)
    cDefinitionTexts::readValues(controlLine, controls, values);
  else if (!readExactly(controlLine, controls, values) || !readExactly(sampleLine, samples * w, sampleValues))
    return false;
  out.firstPlate = c.startPlate;
  for (int p = 0; p < c.plateCount; p++)
    out.controls.emplace_back(values.begin() + p * stride, values.begin() + (p + 1) * stride);

  // The wells its samples take: the free positions of its plates from its
  // first one on, as a reading walks them; none past its last plate.
  std::vector<int> free;
  for (int p = 0; p < positions; p++)
    if (!cMDIReadings::isControlPosition(p, layout.codes, layout.controlCount, pairs)) free.push_back(p);
  long long left = samples;
  for (int plate = c.startPlate; left > 0 && plate < c.startPlate + c.plateCount; plate++)
    for (int p : free) {
      if (left == 0) break;
      if (plate == c.startPlate && p < c.startCell) continue;
      for (int k = 0; k < w; k++)
        out.wells.push_back(plate * KV_PLATE_WELLS + cMDIReadings::platePosition(p, pairs, orientation, k == 1));
      left--;
    }
  return true;
}
