#pragma once
// A case row as the import judges it, of an exchange file or of the open
// database: whether it holds its values as the program writes them, and
// where it lies: the wells of its samples and the control ODs of each plate
// it was read on.
#include <fx.h>

#include <vector>

class cDataResult;

// The cells of a case row that place it, as stored.
struct sCaseCells {
  FXString assay, orientation, alelisa, startPlate, startCell, plateCount, count, replicates, controls, data;
  // Row r of a t_gncases result in table order.
  static sCaseCells ofCaseRow(const cDataResult& rows, int r);
};

// Where a case lies.
struct sCasePlates {
  FXString assay;  // as the managers compare ids
  int firstPlate = 0;
  // The control ODs of each of its plates, from firstPlate.
  std::vector<std::vector<double>> controls;
  // plate * 96 + well of each of its sample wells on those plates.
  std::vector<int> wells;
};

class cImportedCase {
public:
  // Where the case lies; false when its sizes or places fit no plates (as
  // the readings window leaves such a case out). Strict, for a file's case:
  // also false unless every number is whole, the control codes are as a
  // template writes them and the ODs are numbers, as many as its plates'
  // controls and its samples take. Otherwise the ODs are read as the
  // readings window reads them.
  static bool place(const sCaseCells& cells, bool strict, sCasePlates& out);
  // A whole number as the program writes one (blanks around it aside).
  static bool wholeNumber(const FXString& text, int& value);
  // A text without control characters but the TAB, which older versions
  // kept in names: an id, a reference or a date.
  static bool plainText(const FXString& text);
  // A control definition as a template writes it: its layout, a line feed
  // and up to KV_MAX_CONTROLS well codes, TAB between, ended by -100 or by
  // nothing; or nothing at all.
  static bool controlsWhole(const FXString& text);
};
