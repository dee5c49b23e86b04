#pragma once
// Query results made of given rows, for code that reads stored rows.
#include <string>
#include <vector>

#include "cDataResult.h"

// A query result holding the given rows of `columns` text cells (missing
// cells read empty), made by the database library as every result of the
// program is.
kvResult makeRows(const std::vector<std::vector<std::string>>& rows, int columns);
