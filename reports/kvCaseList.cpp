/*
 * Joins case labels into wrapped lines, reads chart labels as ages, and runs the exchange sort
 * that keeps a chronology and the caller's parallel lists in age order.
 */
#include "kvCaseList.h"

#include <utility>

#include "cSpeciesManager.h"

FXString kvCaseList(const std::vector<FXString>& items, const FXString& separator, int limit,
                    const std::function<int(const FXString&)>& width) {
  FXString text;
  int running = 0;
  for (size_t i = 0; i < items.size(); i++) {
    const FXString item = i + 1 < items.size() ? items[i] + separator : items[i];
    const int w = width(item);
    running += w;
    // With items a, b, c, separator ", ", width taken as length and limit 6, the running widths
    // are 3, then 6, then 7, so a break goes before c and the count restarts at 1.
    if (running > limit) {
      text += "\n";
      running = w;
    }
    text += item;
  }
  return text;
}

int kvAgeValue(const FXString& label) {
  FXString digits = label;
  digits.substitute("-", "", true);
  // One whole number: an age of one unit, read as every age text is.
  return cSpeciesManager::ageUnits(digits, 1);
}

void kvAgePasses(std::vector<int> ages, const std::function<void(int)>& exchange,
                 const std::function<bool(int)>& equalExchange) {
  const int n = static_cast<int>(ages.size());
  bool swapped = true;
  for (int pass = 1; swapped; pass++) {
    swapped = false;
    // ages is a private copy sorted in step with the caller; each pass settles the oldest entry at
    // the end, so the bound shrinks by one.
    for (int i = 0; i < n - pass; i++) {
      if (ages[i + 1] < ages[i] || (ages[i + 1] == ages[i] && equalExchange && equalExchange(i))) {
        std::swap(ages[i], ages[i + 1]);
        exchange(i);
        swapped = true;
      }
    }
  }
}
