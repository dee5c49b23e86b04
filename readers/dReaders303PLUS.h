#pragma once
// StatFax 303 Plus, a strip reader operated by hand: the user reads every
// strip on the reader, which then sends a printed report of them, ended by
// ESC. The driver takes the values out of the report.
#include "cManualReader.h"

class dReaders303PLUS : public cManualReader {
public:
  FXString getManufacturer() override { return "StatFax"; }
  FXString getModel() override { return "303 Plus"; }
  int getCode() override { return 5; }
  sReadersSettings getSettings() override { return {2400, 8, 0, 1, 0, 60}; }

  // Fills the plate from a report of `length` bytes; false when the report
  // has no "Strip:" or a value field lies wholly past its end.
  static bool parseReport(const char* report, int length, double* plate);

protected:
  bool readPlate(double* plate, int timeout) override;
};
