#pragma once
// Tecan Sunrise.
#include "cReadersDriver.h"

class dReadersTSUNRISE : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Tecan"; }
  FXString getModel() override { return "Sunrise"; }
  int getCode() override { return 6; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 0, 50}; }
  using cReadersDriver::acquire;
  // Not read from this reader yet.
  double* acquire(const FXString&, int, int, int, int, int, int) override { return nullptr; }

protected:
  bool readPlate(double*, int) override { return false; }
};
