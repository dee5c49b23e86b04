#pragma once
// A case row as the import judges it, of an exchange file or of the open
// database: whether it holds its values as the program writes them, and
// where it lies: the wells of its samples and the control ODs of each plate
// it was read on.
#include <fx.h>

#include <vector>

class cDataResult;

// The cells of a case row that place it, as stored (never null: an SQL
// NULL reads as an empty text). They point into the result they come from.
struct sCaseCells {
  const char *assay, *orientation, *alelisa, *startPlate, *startCell, *plateCount, *count, *replicates, *controls,
      *data;
  // Row r of a t_gncases result in table order.
  static sCaseCells ofCaseRow(const cDataResult& rows, int r);
  // Whether `stored` is what the import stores of these cells: the same
  // numbers, the same texts but for blanks at their ends.
  bool storedAs(const sCaseCells& stored) const;
};

// Where a case lies.
struct sCaseWells {
  int firstPlate = 0;
  // The control ODs of each of its plates, from firstPlate.
  std::vector<std::vector<double>> controls;
  // plate * 96 + well of each of its sample wells on those plates, ascending.
  std::vector<int> wells;
};

class cImportedCase {
public:
  // Whether the case holds its values as the program writes them: every
  // number whole, sizes and places that fit a reading's plates, its control
  // codes as a template writes them, and its ODs numbers, as many as its
  // plates' controls and its samples take.
  static bool whole(const sCaseCells& cells);
  // Where the case lies, its ODs read as the readings window reads them;
  // false when its sizes or places fit no plates (the window leaves such a
  // case out).
  static bool place(const sCaseCells& cells, sCaseWells& out);
  // A control definition as a template writes it: its layout, a line feed
  // and up to KV_MAX_CONTROLS well codes, TAB between, ended by -100 or by
  // nothing; or nothing at all.
  static bool controlsWhole(const char* text);
};
