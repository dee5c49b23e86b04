/*
 * Fills the criterion's parallel from and to lists one table row at a time, and tells which
 * positions hold ranges.
 */
#include "sCriteriaObject.h"

#include "kvSql.h"

void sCriteriaObject::addRow(const FXString& from, const FXString& to) {
  const bool hasFrom = !kvClean(from).empty();
  const bool hasTo = !kvClean(to).empty();
  if (hasFrom && hasTo) {
    fromValues.push_back(from);
    toValues.push_back(to);
  } else if (hasFrom || hasTo) {
    // A lone to value is stored as the single value, with an empty to beside it.
    fromValues.push_back(hasFrom ? from : to);
    toValues.push_back(FXString::null);
  }
}

bool sCriteriaObject::isRange(size_t position) const {
  return position < toValues.size() && !kvClean(toValues[position]).empty();
}
