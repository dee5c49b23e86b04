#pragma once
// Labsystems Multiskan EX/MS with the standard filter set A or B, or with
// filters the user names by slot.
#include "cReadersDriver.h"

class dReadersMSKANEXA : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Labsystems"; }
  FXString getModel() override { return "Multiskan EX/MS (Standard Filter Set A)"; }
  int getCode() override { return 8; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 0, 20}; }
  using cReadersDriver::acquire;
  // Not read from this reader yet.
  double* acquire(const FXString&, int, int, int, int, int, int) override { return nullptr; }

protected:
  bool readPlate(double*, int) override { return false; }
};

class dReadersMSKANEXB : public dReadersMSKANEXA {
public:
  FXString getModel() override { return "Multiskan EX/MS (Standard Filter Set B)"; }
  int getCode() override { return 9; }
};

class dReadersMSKANEXCUSTOM : public dReadersMSKANEXA {
public:
  FXString getModel() override { return "Multiskan EX/MS (Custom Filter Set)"; }
  int getCode() override { return 10; }
};
