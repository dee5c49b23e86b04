#pragma once
// Molecular Devices Emax: echoed ASCII commands, four filters, 96 fixed-width
// fields.
#include "cReadersDriver.h"

class dReadersEMAX : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Molecular Devices"; }
  FXString getModel() override { return "Emax"; }
  int getCode() override { return 1; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 0, 40}; }
  // Opens the link and checks that the reader answers a carriage return.
  bool initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                  int timeout) override;

protected:
  bool readPlate(double* plate, int timeout) override;

private:
  bool sendCommand(const FXString& command);
};
