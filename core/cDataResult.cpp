/*
 * Holds one query result as a flat array of cell pointers: the field names first, then `rows`
 * times `fields` cells, row by row. A result either takes over a table from `sqlite3_get_table` or
 * is built from `sCells`, whose text `store` keeps and `cellPointers` points into. `copy` always
 * yields the second kind. Getters check bounds and give null or zero for a missing or NULL cell.
 */
#include "cDataResult.h"

#include <sqlite3.h>

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kvPlatform.h"

cDataResult::cDataResult(char** t, int r, int f) : table(t), rows(r), fields(f) {}

cDataResult::cDataResult(sCells cells)
    : table(nullptr), rows(cells.rows), fields(cells.fields), store(std::move(cells.text)) {
  cellPointers.resize(cells.start.size() + 1, nullptr);  // never empty, so table is never null
  // A negative start leaves that cell's pointer null, standing for SQL NULL.
  for (size_t i = 0; i < cells.start.size(); i++)
    if (cells.start[i] >= 0) cellPointers[i] = &store[static_cast<size_t>(cells.start[i])];
  table = cellPointers.data();
}

cDataResult::~cDataResult() { free(); }

void cDataResult::free() {
  // `cellPointers` is empty only for a table SQLite allocated. Clearing both makes a second `free`
  // do nothing.
  if (table && cellPointers.empty()) sqlite3_free_table(table);
  table = nullptr;
  store.clear();
  cellPointers.clear();
}

std::unique_ptr<cDataResult> cDataResult::copy() const {
  // The names take one row, so 2 rows of 3 fields copy (2+1)*3 = 9 cells.
  const size_t count = table ? static_cast<size_t>(rows + 1) * fields : 0;
  sCells cells;
  for (size_t i = 0; i < count; i++) cells.add(table[i], table[i] ? static_cast<int>(strlen(table[i])) : 0);
  cells.rows = table ? rows : 0;
  cells.fields = table ? fields : 0;
  return std::unique_ptr<cDataResult>(new cDataResult(std::move(cells)));
}

FXString cDataResult::getFieldName(int i) const {
  if (!table || i < 0 || i >= fields || !table[i]) return FXString::null;
  return table[i];
}

char** cDataResult::getRow(int r) const {
  if (!table || r < 0 || r >= rows) return nullptr;
  // Skips the name row: with 3 fields, row 0 starts at `table[3]`.
  return table + static_cast<size_t>(r + 1) * fields;
}

const char* cDataResult::getCell(int r, int c) const {
  if (!table || r < 0 || r >= rows || c < 0 || c >= fields) return nullptr;
  return table[static_cast<size_t>(r + 1) * fields + c];
}

FXString cDataResult::getCellString(int r, int c) const {
  const char* cell = getCell(r, c);
  return cell ? FXString(cell) : FXString::null;
}

int cDataResult::getCellInt(int r, int c) const {
  const char* cell = getCell(r, c);
  return cell ? kvParseInt32(cell, 0) : 0;
}

FXlong cDataResult::getCellLongInt(int r, int c) const {
  const char* cell = getCell(r, c);
  // Base 0 reads "0x10" as 16 and "010" as 8.
  return cell ? static_cast<FXlong>(std::strtoimax(cell, nullptr, 0)) : 0;
}

float cDataResult::getCellFloat(int r, int c) const {
  const char* cell = getCell(r, c);
  return cell ? static_cast<float>(std::strtod(cell, nullptr)) : 0.0f;
}

double cDataResult::getCellDouble(int r, int c) const {
  const char* cell = getCell(r, c);
  return cell ? std::strtod(cell, nullptr) : 0.0;
}
