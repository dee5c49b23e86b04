/*
 * Keeps a template's control wells as signed codes in a fixed array of slots and derives well
 * positions, stored texts, plate counts and the sample fill order from them. A slot holds
 * KV_FREE_SLOT, the KV_NEVER_LAID_OUT marker (slot 0 until the first layout or clear), or a code
 * whose sign tells positive from negative and whose absolute value modulo 1000 is the plate
 * position. count follows the codes placed; place, clearControl, clearAllControls and readControls
 * keep it in step with the slots.
 */
#include "cTemplateRecord.h"

#include <algorithm>
#include <cstdlib>

#include "cDataLink.h"
#include "cFillOrder.h"
#include "cSpeciesManager.h"
#include "core.h"

// The code 1000 or -1000 gives 0, so position 0 reads back from its code.
static int codePosition(int code) { return static_cast<int>(std::llabs(static_cast<long long>(code)) % 1000); }

static bool isCode(int slot) { return slot != KV_FREE_SLOT && slot != KV_NEVER_LAID_OUT; }

cTemplateRecord::cTemplateRecord() {
  std::fill(slots, slots + KV_MAX_CONTROLS, static_cast<int>(KV_FREE_SLOT));
  slots[0] = KV_NEVER_LAID_OUT;
}

// Orientation 2 numbers wells row by row over 12 columns, any other column by column over 8 rows:
// position 13 is row 1, column 1 horizontally, row 5, column 1 vertically.
int cTemplateRecord::platePositionRow(int position) const {
  return orientation == 2 ? position / 12 : position % 8;
}

int cTemplateRecord::platePositionColumn(int position) const {
  return orientation == 2 ? position % 12 : position / 8;
}

// A column of -1 returns the row as it is, without the modulo. Vertical example: row 10, column 2
// gives row 2, so 2 + 16 = 18.
int cTemplateRecord::platePosition(int row, int column) const {
  if (column == -1) return row;
  row %= 8;
  return orientation == 2 ? 12 * row + column : row + 8 * column;
}

bool cTemplateRecord::isControl(int row, int column) const {
  const int p = platePosition(row, column);
  for (int s : slots)
    if (isCode(s) && codePosition(s) == p) return true;
  return false;
}

void cTemplateRecord::clearControl(int row, int column) {
  const int p = platePosition(row, column);
  for (int& s : slots)
    if (isCode(s) && codePosition(s) == p) {
      s = KV_FREE_SLOT;
      count--;
      return;
    }
}

bool cTemplateRecord::place(int row, int column, int sign) {
  if (count >= KV_MAX_CONTROLS) return false;
  const int p = platePosition(row, column);
  // Catches a column beyond 11 or a direct position outside the plate.
  if (p < 0 || p > 95) return false;
  // A plate must keep a free well: with paired wells 48 controls fill it.
  const int after = count + (isControl(row, column) ? 0 : 1);
  if (96 - (pairs() ? 2 : 1) * after <= 0) return false;
  // Clearing first lets a positive replace a negative on the same well; count drops here and rises
  // again below.
  clearControl(row, column);
  for (int& s : slots)
    if (s == KV_FREE_SLOT) {
      // Position 0 is written as 1000 because 0 would lose its sign.
      s = sign * (p == 0 ? 1000 : p);
      count++;
      return true;
    }
  return false;
}

bool cTemplateRecord::placePositive(int row, int column) { return place(row, column, 1); }
bool cTemplateRecord::placeNegative(int row, int column) { return place(row, column, -1); }

void cTemplateRecord::clearAllControls() {
  std::fill(slots, slots + KV_MAX_CONTROLS, static_cast<int>(KV_FREE_SLOT));
  count = 0;
}

// Layout 1 puts negatives at positions 0 and 1, positives at 2 and 3; layout 2 alternates at 0 to
// 2 and at the last three wells, from 85 with alelisa 2, else from 93. Any other number leaves no
// controls.
void cTemplateRecord::applyLayout(int number) {
  clearAllControls();
  if (number == 1) {
    placeNegative(0, -1);
    placeNegative(1, -1);
    placePositive(2, -1);
    placePositive(3, -1);
  } else if (number == 2) {
    const int last = alelisa == 2 ? 85 : 93;
    placePositive(0, -1);
    placeNegative(1, -1);
    placePositive(2, -1);
    placeNegative(last, -1);
    placePositive(last + 1, -1);
    placeNegative(last + 2, -1);
  }
}

std::vector<int> cTemplateRecord::codes() const {
  std::vector<int> list;
  for (int s : slots)
    if (isCode(s)) list.push_back(s);
  return list;
}

FXString cTemplateRecord::controlsText() const { return cDefinitionTexts::writeControls(layout, codes()); }

FXString cTemplateRecord::casesText() const { return cDefinitionTexts::writeCases(cases); }

// Layout 3 clears and keeps codes as read; any other layout rebuilds the standard set, and an
// unknown number falls back to 1.
void cTemplateRecord::readControls(const FXString& text) {
  const sControlDefs d = cDefinitionTexts::parseControls(text, pairs());
  layout = d.layout;
  if (layout == 3) {
    clearAllControls();
    for (int code : d.inOrder) {
      if (!cDefinitionTexts::isRealControl(code, pairs())) continue;
      const int p = codePosition(code);
      if (isControl(p, -1)) continue;
      // Placed as stored, even where a plate is left without a free well.
      slots[count++] = code;
    }
  } else {
    if (layout != 2) layout = 1;
    applyLayout(layout);
  }
}

void cTemplateRecord::readCases(const FXString& text) {
  cases = cDefinitionTexts::parseCases(text);
  // Example: count 0 becomes 1, replicates 7 become 3, factor 0 becomes 1.
  if (cases.size() > KV_MAX_CASE_ROWS) cases.resize(KV_MAX_CASE_ROWS);
  for (sCaseDefs& c : cases) {
    c.count = std::clamp(c.count, 1, static_cast<int>(KV_MAX_CASE_COUNT));
    c.replicates = std::clamp(c.replicates, 0, static_cast<int>(KV_MAX_REPLICATES));
    c.factor = std::clamp(c.factor, 1, static_cast<int>(KV_MAX_FACTOR));
  }
}

// Each sample takes replicates + 1 wells, doubled with pairs: count 10, replicates 2, paired gives
// 10 * 3 * 2 = 60. Rows without an id count too.
long long cTemplateRecord::sampleWells() const {
  long long wells = 0;
  for (const sCaseDefs& c : cases)
    wells += static_cast<long long>(std::max(c.count, 0)) * (static_cast<long long>(std::max(c.replicates, 0)) + 1);
  return wells * (pairs() ? 2 : 1);
}

sPlateCount cTemplateRecord::plateCount() const {
  // Controls are doubled with pairs, as each takes two wells.
  return cTemplateManager::countPlates(sampleWells(), static_cast<long long>(count) * (pairs() ? 2 : 1), true);
}

void cTemplateRecord::walkSamples(const std::function<void(const sSampleWell&)>& visit) const {
  // No free well on a plate means nothing can be filled.
  if (96 - (pairs() ? 2 : 1) * count <= 0) return;
  const std::vector<int> list = codes();
  cFillOrder order(list.data(), static_cast<int>(list.size()), pairs(), orientation, plateCount().plates);
  for (size_t i = 0; i < cases.size(); i++) {
    const sCaseDefs& c = cases[i];
    // These rows still count in plateCount, so the last plate may show free wells they never take.
    if (c.id.empty()) continue;
    for (int k = 1; k <= c.count; k++)
      for (int j = 0; j <= c.replicates; j++) {
        if (!order.toFree()) return;
        const int well = order.well();
        // The fill order's well runs over 12 columns, so row is well / 12.
        visit(sSampleWell{static_cast<int>(i), k, j, order.plate(), well / 12, well % 12});
        order.next();
      }
  }
}

FXString cTemplateRecord::ageText(const FXString& entry, int format) {
  return cSpeciesManager::ageText(entry, format);
}

FXString cTemplateRecord::ageText(const FXString& entry) { return cSpeciesManager::ageText(entry); }
