#pragma once
// Bio-Tek EL301, a strip reader operated by hand.
#include "cReadersDriver.h"

class dReadersEL301 : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Bio-Tek Instruments"; }
  FXString getModel() override { return "EL301"; }
  int getCode() override { return 4; }
  sReadersSettings getSettings() override { return {1200, 8, 0, 2, 1, 60}; }
  using cReadersDriver::acquire;
  // Not read from this reader yet.
  double* acquire(const FXString&, int, int, int, int, int, int) override { return nullptr; }

protected:
  bool readPlate(double*, int) override { return false; }
};
