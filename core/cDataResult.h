#pragma once
// The whole result of one SQL text: a table of text cells.
#include <fx.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class cDataResult {
public:
  cDataResult(char** table, int rows, int fields);
  // Cells gathered while statements are stepped, in the layout of a table
  // result: a header row of field names, then the rows.
  struct sCells {
    std::string text;             // every cell, each ended by a NUL
    std::vector<long long> start;  // where each cell begins in text; -1 for SQL NULL
    int rows = 0;
    int fields = 0;
    void add(const char* cell, int length) {
      if (!cell) {
        start.push_back(-1);
        return;
      }
      start.push_back(static_cast<long long>(text.size()));
      text.append(cell, static_cast<size_t>(length));
      text.push_back('\0');
    }
  };
  explicit cDataResult(sCells cells);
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
  std::string store;
  std::vector<char*> cellPointers;
};

// The one owner of a query result: whoever holds it releases it.
using kvResult = std::unique_ptr<cDataResult>;

// A list as it was read, each entry a row or file that was there: callers
// go by its size. None when it could not be read.
template <class T>
using kvList = std::optional<std::vector<T>>;

// Whether a query gave at least one row (a failed query gives none).
inline bool kvHasRow(const kvResult& r) { return r && r->getRowCount() > 0; }
