#pragma once
// StatFax 303 Plus, a strip reader operated by hand.
#include "cReadersDriver.h"

class dReaders303PLUS : public cReadersDriver {
public:
  FXString getManufacturer() override { return "StatFax"; }
  FXString getModel() override { return "303 Plus"; }
  int getCode() override { return 5; }
  sReadersSettings getSettings() override { return {2400, 8, 0, 1, 0, 60}; }
  using cReadersDriver::acquire;
  // Not read from this reader yet.
  double* acquire(const FXString&, int, int, int, int, int, int) override { return nullptr; }

protected:
  bool readPlate(double*, int) override { return false; }
};
