#pragma once
// The whole result of one SQL text: a table of text cells.
#include <fx.h>

#include <memory>
#include <string>
#include <vector>

class cDataResult {
public:
  cDataResult(char** table, int rows, int fields);
  // Cells of a result read statement by statement (bound parameters): a
  // header row of field names, then the rows; a missing cell is SQL NULL.
  cDataResult(const std::vector<std::string>& cells, const std::vector<bool>& present, int rows, int fields);
  ~cDataResult();
  cDataResult(const cDataResult&) = delete;
  cDataResult& operator=(const cDataResult&) = delete;

  void free();
  // A copy of its own, header row and missing cells included: for whoever
  // keeps a result its sender releases.
  std::unique_ptr<cDataResult> copy() const;
  int getRowCount() const { return table ? rows : 0; }
  int getFieldCount() const { return table ? fields : 0; }
  FXString getFieldName(int i) const;
  char** getRow(int r) const;
  const char* getCell(int r, int c) const;  // null for a missing cell or SQL NULL
  FXString getCellString(int r, int c) const;
  int getCellInt(int r, int c) const;  // base 0 like strtol, clamped to 32 bits
  FXlong getCellLongInt(int r, int c) const;
  float getCellFloat(int r, int c) const;
  double getCellDouble(int r, int c) const;

private:
  char** table;
  int rows;
  int fields;
  // Storage of the second form; the first form's table is SQLite's.
  std::vector<std::string> store;
  std::vector<char*> cellPointers;
};

// The one owner of a query result: whoever holds it releases it.
using kvResult = std::unique_ptr<cDataResult>;
