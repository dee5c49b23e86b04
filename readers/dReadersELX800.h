#pragma once
// Bio-Tek ELx800.
#include "cReadersDriver.h"

class dReadersELX800 : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Bio-Tek Instruments"; }
  FXString getModel() override { return "ELx800"; }
  int getCode() override { return 2; }
  sReadersSettings getSettings() override { return {2400, 8, 0, 2, 0, 90}; }
  using cReadersDriver::acquire;
  // Not read from this reader yet.
  double* acquire(const FXString&, int, int, int, int, int, int) override { return nullptr; }

protected:
  bool readPlate(double*, int) override { return false; }
};
