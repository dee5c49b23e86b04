#pragma once
// Query results made of given rows, for code that reads stored rows, and
// stored texts of rows.
#include <string>
#include <vector>

#include "cDataResult.h"

// A query result holding the given rows of `columns` text cells (missing
// cells read empty), made by the database library as every result of the
// program is.
kvResult makeRows(const std::vector<std::vector<std::string>>& rows, int columns);

// A baseline's params_defs as its editor stores it: `first` as its first rows
// (each its cells joined by TAB), the other rows unset.
std::string kvStoredBaselineParams(const std::vector<std::string>& first = {});
