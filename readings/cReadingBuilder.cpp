/*
 * Builds an sReading in one of two ways: from freshly read plates and a template (buildNew), or
 * from stored case rows (buildLoaded). buildNew walks one cFillOrder over the plates. Each
 * template case takes the optical densities of its sample wells, plus a control block from every
 * plate it touches. buildLoaded reads each row's places, refuses damaged ones through placesFit,
 * and parses the row's stored control and sample values. Both set orientation, pair mode, assay
 * and controls before taking wellsPerSample and blockStride, and move the assay and template rows
 * in only on success.
 */
#include "cReadingBuilder.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "cFillOrder.h"
#include "cMDIReadings.h"
#include "cReadingDefs.h"

// A missing row gives the null string instead of failing, so callers need not check it.
static FXString cell(const cDataResult* row, int r, int c) { return row ? row->getCellString(r, c) : FXString::null; }

static int cellInt(const cDataResult* row, int r, int c) { return cDefinitionTexts::readInt(cell(row, r, c)); }

// Every assay text is read from row 0; a null row passes null texts to applyAssay.
void cReadingBuilder::parseAssay(sReading& reading, const cDataResult* a) {
  cReadingDefs::applyAssay(reading, cell(a, 0, KV_ASSAY_ID), cell(a, 0, KV_ASSAY_TITLE),
                           cell(a, 0, KV_ASSAY_CALCULATIONS), cell(a, 0, KV_ASSAY_FACTORS),
                           cell(a, 0, KV_ASSAY_TITERS), cell(a, 0, KV_ASSAY_BINS), cell(a, 0, KV_ASSAY_RULES));
}

bool cReadingBuilder::buildNew(sReading& reading, kvResult assay, kvResult templ, int plateCount,
                               const double* const* plates, const sNewReadingInfo& info) {
  // Returns false here without touching reading; past this point the reading is reset and rebuilt.
  if (!assay || !templ || !plates || plateCount <= 0) return false;
  reading = sReading();
  reading.plateCount = plateCount;
  reading.orientation = cellInt(templ.get(), 0, KV_TEMPLATE_ORIENTATION);
  // Pairs are on only when the template's ALELISA column reads 2.
  reading.pairs = cellInt(templ.get(), 0, KV_TEMPLATE_ALELISA) == 2;
  parseAssay(reading, assay.get());
  FXString controlText = cell(templ.get(), 0, KV_TEMPLATE_CONTROLS);
  cReadingDefs::applyControls(reading, controlText);
  FXString templateId = cell(templ.get(), 0, KV_TEMPLATE_ID);
  std::vector<sCaseDefs> defs = cDefinitionTexts::parseCases(cell(templ.get(), 0, KV_TEMPLATE_CASES));

  const bool pairs = reading.pairMode();
  const int w = reading.wellsPerSample(), stride = reading.blockStride();
  // One fill order serves every case, so each case begins at the first free position after the
  // case before it.
  cFillOrder order(reading.codes, reading.controlCount, pairs, reading.orientation, plateCount);

  for (const sCaseDefs& d : defs) {
    sReadingCase c;
    c.id = d.id;
    c.readingId = info.readingId;
    c.idDrawn = true;
    c.count = std::max(0, d.count);
    c.replicates = std::max(0, d.replicates);
    c.age = d.age;
    c.factor = d.factor;
    c.pairs = pairs ? 1 : 0;
    c.templateId = templateId;
    c.veterinarian = "---";
    c.controlText = controlText;
    c.readingDate = info.readingDate;
    c.technician = info.technician;
    c.reason = "---";
    c.lot = info.lot;
    c.expDate = info.expDate;
    c.spType = "---";
    c.bleedDate = d.bleedDate;
    c.population = d.population;
    // With no lookup, or a lookup that fails, both breeds take info.noBreed.
    if (!info.breeds || !info.breeds(c.population, c.breed1, c.breed2)) c.breed1 = c.breed2 = info.noBreed;
    c.readingIndex = 0;

    // n counts sample positions, replicates included: count 10 with 1 replicate gives 20
    // positions. With w = 2 that needs 40 wells, which must not exceed plateCount *
    // KV_PLATE_WELLS.
    long long n = static_cast<long long>(c.count) * (static_cast<long long>(c.replicates) + 1);
    // No case needs more wells than the plates read hold: a damaged template
    // must not exhaust memory.
    if (n * w > static_cast<long long>(plateCount) * KV_PLATE_WELLS) return false;
    c.sampleValues.assign(static_cast<size_t>(n * w), 0.0);
    int lastPlate = -1;
    bool started = false;
    // Stops after n positions or when the order runs out of free positions; any values not reached
    // stay 0.
    for (long long k = 0; k < n && order.toFree(); k++, order.next()) {
      const int plate = order.plate();
      if (!started) {
        c.startPlate = plate;
        c.startCell = order.position();
        started = true;
      }
      // The first position on a new plate counts that plate and appends its stride control values.
      // A case spanning plates 2 and 3 therefore holds two control blocks, in plate order.
      if (plate != lastPlate) {
        c.plateCount++;
        c.controlValues.resize(c.controlValues.size() + stride);
        cMDIReadings::appendControls(c.controlValues.data() + c.controlValues.size() - stride, plates[plate],
                                     reading.storedCodes, reading.storedCodeCount, reading.orientation, pairs);
        lastPlate = plate;
      }
      const double* ods = plates[plate];
      double od = ods[order.well()];
      // Negative densities are stored as 0.
      c.sampleValues[k * w] = od < 0 ? 0.0 : od;
      if (pairs) {
        // In pair mode the second well of the pair fills the slot right after the first.
        double od2 = ods[order.well(true)];
        c.sampleValues[k * w + 1] = od2 < 0 ? 0.0 : od2;
      }
    }
    if (!started) {  // no sample, or no room left on the plates given
      // A case without samples still starts on a free position of a plate,
      // never one past the plate's last.
      bool room = order.toFree();
      c.startPlate = room ? order.plate() : plateCount - 1;
      c.startCell = room ? order.position() : 0;
    }
    reading.cases.push_back(std::move(c));
  }
  reading.assayRow = std::move(assay);
  reading.templateRow = std::move(templ);
  return true;
}

// Loads every row of rows, in order, as cases of one reading.
bool cReadingBuilder::buildLoaded(sReading& reading, const cDataResult* rows, kvResult assayRow, kvResult templateRow,
                                  int readingIndex, const kvBreedLookup& breeds, std::vector<FXString>* refused) {
  std::vector<int> all;
  for (int r = 0; rows && r < rows->getRowCount(); r++) all.push_back(r);
  return buildLoaded(reading, rows, all, std::move(assayRow), std::move(templateRow), readingIndex, breeds, refused);
}

// Sizes and places of a stored case that the plates of a reading can have.
// Damaged counts are refused before anything is made of them: a case holds
// at most what a template may plan, its samples on its plates and no more
// plates than any run has, however short its stored text (the values that
// text lacks are 0).
bool cReadingBuilder::placesFit(const sPlaces& c, int w, int positions) {
  if (c.count < 0 || c.replicates < 0 || c.plateCount < 0 || c.startPlate < 0) return false;
  // startCell must be a position on the plate, from 0 to positions - 1.
  if (c.startCell < 0 || c.startCell >= positions) return false;
  if (c.plateCount > KV_MAX_PLATES || c.startPlate >= KV_MAX_PLATES || c.startPlate + c.plateCount > KV_MAX_PLATES)
    return false;
  // Its plates hold every sample well.
  const long long wells = static_cast<long long>(c.count) * (static_cast<long long>(c.replicates) + 1) * w;
  // For example, count 40 with 1 replicate and w = 1 needs 80 wells, which must fit in plateCount
  // plates of KV_PLATE_WELLS each.
  return wells <= static_cast<long long>(c.plateCount) * KV_PLATE_WELLS;
}

// Fields shared by the reading (orientation, pairs, assay id, controls, template, lot, expiry)
// come from the first listed row only. Each row supplies its own case fields.
bool cReadingBuilder::buildLoaded(sReading& reading, const cDataResult* rows, const std::vector<int>& rowIndexes,
                                  kvResult assay, kvResult templ, int readingIndex, const kvBreedLookup& breeds,
                                  std::vector<FXString>* refused) {
  if (!rows || rowIndexes.empty()) return false;
  const int first = rowIndexes.front();
  reading = sReading();
  reading.orientation = cellInt(rows, first, KV_CASE_ORIENTATION);
  reading.pairs = cellInt(rows, first, KV_CASE_ALELISA) == 2;
  parseAssay(reading, assay.get());
  reading.assayId = cell(rows, first, KV_CASE_ASSAY);
  cReadingDefs::applyControls(reading, cell(rows, first, KV_CASE_CONTROLS));
  const int w = reading.wellsPerSample(), stride = reading.blockStride();
  const FXString templateId = cell(rows, first, KV_CASE_TEMPLATE);
  const FXString lot = cell(rows, first, KV_CASE_LOT), expDate = cell(rows, first, KV_CASE_EXPDATE);

  std::vector<std::pair<long long, long long>> spans;
  // Room for every case at once: growing would copy the values of the cases
  // already loaded (their texts have no move that cannot throw).
  reading.cases.reserve(rowIndexes.size());
  for (int r : rowIndexes) {
    sReadingCase c;
    c.startCell = cellInt(rows, r, KV_CASE_STARTCELL);
    c.startPlate = cellInt(rows, r, KV_CASE_STARTPLATE);
    c.plateCount = cellInt(rows, r, KV_CASE_PLATECOUNT);
    c.id = cell(rows, r, KV_CASE_ID);
    c.count = cellInt(rows, r, KV_CASE_COUNT);
    c.replicates = cellInt(rows, r, KV_CASE_REPLICATES);
    // A refused case is skipped, and its id is recorded when refused is given; the remaining rows
    // still load.
    if (!placesFit({c.count, c.replicates, c.plateCount, c.startPlate, c.startCell}, w, reading.positionsPerPlate())) {
      if (refused) refused->push_back(c.id);
      continue;
    }
    c.factor = cellInt(rows, r, KV_CASE_FACTOR);
    c.age = cell(rows, r, KV_CASE_AGE);
    c.veterinarian = cell(rows, r, KV_CASE_VETERINARIAN);
    c.controlText = cell(rows, r, KV_CASE_CONTROLS);
    c.readingDate = cell(rows, r, KV_CASE_READINGDATE);
    c.technician = cell(rows, r, KV_CASE_TECHNICIAN);
    c.reason = cell(rows, r, KV_CASE_REASON);
    c.spType = cell(rows, r, KV_CASE_SPTYPE);
    c.bleedDate = cell(rows, r, KV_CASE_BLEEDDATE);
    c.comments = cell(rows, r, KV_CASE_COMMENTS);
    c.population = cell(rows, r, KV_CASE_POPULATION);
    c.readingId = cell(rows, r, KV_CASE_READING);
    c.templateId = templateId;
    c.lot = lot;
    c.expDate = expDate;
    c.pairs = reading.pairMode() ? 1 : 0;
    c.readingIndex = readingIndex;
    // Unlike buildNew, an unknown breed is left as the null string.
    if (!breeds || !breeds(c.population, c.breed1, c.breed2)) c.breed1 = c.breed2 = FXString::null;

    // These are the value counts readValues must fill. A case with no plates has no control part,
    // which splitData is told.
    long long controls = static_cast<long long>(c.plateCount) * stride;
    long long samples = static_cast<long long>(c.count) * (static_cast<long long>(c.replicates) + 1) * w;
    FXString controlLine, sampleLine;
    cDefinitionTexts::splitData(cell(rows, r, KV_CASE_DATA), controls > 0, controlLine, sampleLine);
    cDefinitionTexts::readValues(controlLine, controls, c.controlValues);
    cDefinitionTexts::readValues(sampleLine, samples, c.sampleValues);
    // Each case with plates adds the half-open span [startPlate, startPlate + plateCount).
    if (c.plateCount > 0) spans.emplace_back(c.startPlate, static_cast<long long>(c.startPlate) + c.plateCount);
    reading.cases.push_back(std::move(c));
  }
  // When every row was refused, the reading is reset so that no partial state is left.
  if (reading.cases.empty()) {
    reading = sReading();
    return false;
  }
  // Distinct plates held by the loaded cases.
  std::sort(spans.begin(), spans.end());
  // Counts the plates in the union of the spans. For example, [0,2), [1,3) and [5,6) give 2, then
  // 1 (from 2 to 3), then 1, for 4 plates. Plates 3 and 4 are not counted.
  long long plates = 0, end = LLONG_MIN;
  for (auto& s : spans) {
    long long from = std::max(s.first, end);
    if (s.second > from) plates += s.second - from;
    end = std::max(end, s.second);
  }
  // The count is capped at INT_MAX so the narrowing cast cannot overflow.
  reading.plateCount = static_cast<int>(std::min<long long>(plates, INT_MAX));
  reading.assayRow = std::move(assay);
  reading.templateRow = std::move(templ);
  return true;
}
