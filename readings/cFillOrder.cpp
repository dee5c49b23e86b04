/*
 * Walks free well positions plate after plate, 48 per plate with pairs and 96 without, skipping
 * the positions cMDIReadings reports as controls.
 */
#include "cFillOrder.h"

#include "cMDIReadings.h"

cFillOrder::cFillOrder(const int* c, int count, bool p, int o, int n)
    : codes(c, c + (count > 0 ? count : 0)), pairs(p), orientation(o), plates(n) {}

bool cFillOrder::toFree() {
  const int positions = pairs ? 48 : 96;
  while (plateIndex < plates) {
    if (pos >= positions) {
      plateIndex++;
      pos = 0;
    } else if (cMDIReadings::isControlPosition(pos, codes.data(), static_cast<int>(codes.size()), pairs)) {
      pos++;
    } else {
      return true;
    }
  }
  return false;
}

int cFillOrder::well(bool second) const { return cMDIReadings::platePosition(pos, pairs, orientation, second); }
