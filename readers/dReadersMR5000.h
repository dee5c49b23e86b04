#pragma once
// Dynatech MR5000 and, with even parity, the PR2100 / MR700 / MR7000.
#include "cReadersDriver.h"

class dReadersMR5000 : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Dynatech"; }
  FXString getModel() override { return "MR5000"; }
  int getCode() override { return 3; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 1, 50}; }
  using cReadersDriver::acquire;
  // Not read from this reader yet.
  double* acquire(const FXString&, int, int, int, int, int, int) override { return nullptr; }

protected:
  bool readPlate(double*, int) override { return false; }
};

class dReadersPR2100 : public dReadersMR5000 {
public:
  FXString getManufacturer() override { return "Sanofi / Dynatech"; }
  FXString getModel() override { return "PR2100 / MR700 / MR7000"; }
  int getCode() override { return 11; }
  sReadersSettings getSettings() override { return {9600, 8, 2, 1, 1, 50}; }
};
