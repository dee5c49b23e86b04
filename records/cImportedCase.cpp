#include "cImportedCase.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "cDataResult.h"
#include "cDefinitionTexts.h"
#include "cMDIReadings.h"
#include "cReadingBuilder.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvSql.h"
#include "kvWrittenValues.h"

sCaseCells sCaseCells::ofCaseRow(const cDataResult& rows, int r) {
  auto cell = [&](int c) {
    const char* text = rows.getCell(r, c);
    return text ? text : "";
  };
  return {cell(KV_CASE_ASSAY),     cell(KV_CASE_ORIENTATION), cell(KV_CASE_ALELISA), cell(KV_CASE_STARTPLATE),
          cell(KV_CASE_STARTCELL), cell(KV_CASE_PLATECOUNT),  cell(KV_CASE_COUNT),   cell(KV_CASE_REPLICATES),
          cell(KV_CASE_CONTROLS),  cell(KV_CASE_DATA)};
}

namespace {

// Whether two texts are alike as the record managers store them: blanks at
// their ends and apostrophes left out (kvClean), without copying them.
bool cleanedAlike(const char* a, const char* b) {
  auto trimmed = [](const char*& from, const char*& to) {
    to = from + std::strlen(from);
    while (from < to && std::isspace(static_cast<unsigned char>(*from))) from++;
    while (to > from && std::isspace(static_cast<unsigned char>(to[-1]))) to--;
  };
  const char *aEnd, *bEnd;
  trimmed(a, aEnd);
  trimmed(b, bEnd);
  for (;;) {
    while (a < aEnd && *a == '\'') a++;
    while (b < bEnd && *b == '\'') b++;
    if (a == aEnd || b == bEnd) return a == aEnd && b == bEnd;
    if (*a++ != *b++) return false;
  }
}

// The codes a control definition lists before its end, as a template
// writes it; -1 when it is not one.
int controlCodes(const char* text) {
  const char* lf = std::strchr(text, '\n');
  int value = 0;
  if (!*text) return 0;
  if (!kvWholeNumber(text, lf ? lf : text + std::strlen(text), value)) return -1;
  if (!lf || !lf[1]) return 0;
  int codes = 0;
  for (const char* from = lf + 1;;) {
    const char* tab = std::strchr(from, '\t');
    const char* to = tab ? tab : from + std::strlen(from);
    if (!kvWholeNumber(from, to, value)) return -1;
    if (value == -100 || value == 0) return tab ? -1 : codes;
    if (++codes > KV_MAX_CONTROLS) return -1;
    if (!tab) return codes;
    from = tab + 1;
  }
}

// Whether the text from `s` to the end of its line holds exactly `count`
// ODs between blanks; `s` is left at the line's end.
bool odsExactly(const char*& s, long long count) {
  long long found = 0;
  for (;;) {
    while (*s == ' ') s++;
    if (!*s || *s == '\n') return found == count;
    if (++found > count || !kvNumberToken(s)) return false;
  }
}

// A case's wells and control blocks as its reading lays them out.
struct sLayout {
  int w = 1, positions = KV_PLATE_WELLS, stride = 0;
  bool pairs = false;
  std::vector<int> free;  // the positions of a plate no control takes
};

// Cases of one reading share their layout: the last one is kept.
const sLayout& layoutOf(const char* controls, int orientation, int alelisa) {
  static std::string lastControls;
  static int lastOrientation = -1, lastAlelisa = -1;
  static sLayout last;
  if (lastOrientation == orientation && lastAlelisa == alelisa && lastControls == controls) return last;
  lastControls = controls;
  lastOrientation = orientation;
  lastAlelisa = alelisa;
  last = sLayout();
  last.pairs = alelisa == 2 && orientation == 1;  // as sReading::pairMode
  last.w = last.pairs ? 2 : 1;
  last.positions = KV_PLATE_WELLS / last.w;
  const sControlDefs d = cDefinitionTexts::parseControls(controls, last.pairs);
  last.stride = static_cast<int>(d.stored.size()) * last.w;
  for (int p = 0; p < last.positions; p++)
    if (!cMDIReadings::isControlPosition(p, d.codes.data(), static_cast<int>(d.codes.size()), last.pairs))
      last.free.push_back(p);
  return last;
}

}  // namespace

bool sCaseCells::storedAs(const sCaseCells& o) const {
  const char* const numbers[][2] = {
      {orientation, o.orientation}, {alelisa, o.alelisa}, {startPlate, o.startPlate}, {startCell, o.startCell},
      {plateCount, o.plateCount},   {count, o.count},     {replicates, o.replicates}};
  for (const auto& n : numbers)
    if (kvParseInt32(n[0]) != kvParseInt32(n[1])) return false;
  return cleanedAlike(assay, o.assay) && cleanedAlike(controls, o.controls) && cleanedAlike(data, o.data);
}

bool cImportedCase::controlsWhole(const char* text) { return controlCodes(text) >= 0; }

bool cImportedCase::whole(const sCaseCells& c) {
  int orientation = 0, alelisa = 0;
  cReadingBuilder::sPlaces p{};
  if (!kvWholeNumber(c.orientation, orientation) || !kvWholeNumber(c.alelisa, alelisa) ||
      !kvWholeNumber(c.startPlate, p.startPlate) || !kvWholeNumber(c.startCell, p.startCell) ||
      !kvWholeNumber(c.plateCount, p.plateCount) || !kvWholeNumber(c.count, p.count) ||
      !kvWholeNumber(c.replicates, p.replicates))
    return false;
  const int codes = controlCodes(c.controls);
  const int w = alelisa == 2 && orientation == 1 ? 2 : 1;
  if (codes < 0 || !cReadingBuilder::placesFit(p, w, KV_PLATE_WELLS / w)) return false;
  // The controls of each plate, a line feed, the samples' wells; a text
  // without a line feed holds only the one or the other, as a trimmed one
  // may (cDefinitionTexts::splitData).
  const long long controls = static_cast<long long>(p.plateCount) * codes * w;
  const long long samples = static_cast<long long>(p.count) * (static_cast<long long>(p.replicates) + 1) * w;
  const char* s = c.data;
  if (!std::strchr(s, '\n')) return controls > 0 ? odsExactly(s, controls) && samples == 0 : odsExactly(s, samples);
  return odsExactly(s, controls) && *s++ == '\n' && odsExactly(s, samples) && !*s;
}

bool cImportedCase::place(const sCaseCells& c, sCaseWells& out) {
  out = sCaseWells();
  const int orientation = kvParseInt32(c.orientation), alelisa = kvParseInt32(c.alelisa);
  const cReadingBuilder::sPlaces p{kvParseInt32(c.count), kvParseInt32(c.replicates), kvParseInt32(c.plateCount),
                                   kvParseInt32(c.startPlate), kvParseInt32(c.startCell)};
  const sLayout& layout = layoutOf(c.controls, orientation, alelisa);
  if (!cReadingBuilder::placesFit(p, layout.w, layout.positions)) return false;

  // Its controls: the data's first line (all of a text without a line
  // feed, where it has controls: cDefinitionTexts::splitData).
  const long long controls = static_cast<long long>(p.plateCount) * layout.stride;
  const char* lf = std::strchr(c.data, '\n');
  const FXString controlLine = lf ? FXString(c.data, static_cast<FXint>(lf - c.data)) : controls > 0 ? c.data : "";
  std::vector<double> values;
  cDefinitionTexts::readValues(controlLine, controls, values);
  out.firstPlate = p.startPlate;
  for (int k = 0; k < p.plateCount; k++)
    out.controls.emplace_back(values.begin() + k * layout.stride, values.begin() + (k + 1) * layout.stride);

  // The wells its samples take: the free positions of its plates from its
  // first one on, as a reading walks them; none past its last plate.
  long long left = static_cast<long long>(p.count) * (static_cast<long long>(p.replicates) + 1);
  for (int plate = p.startPlate; left > 0 && plate < p.startPlate + p.plateCount; plate++)
    for (int position : layout.free) {
      if (left == 0) break;
      if (plate == p.startPlate && position < p.startCell) continue;
      for (int k = 0; k < layout.w; k++)
        out.wells.push_back(plate * KV_PLATE_WELLS +
                            cMDIReadings::platePosition(position, layout.pairs, orientation, k == 1));
      left--;
    }
  std::sort(out.wells.begin(), out.wells.end());
  return true;
}
