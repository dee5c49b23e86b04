#pragma once
// Labsystems Multiskan EX/MS: LF-ended commands acknowledged by "OK" CR LF,
// plates as 8 rows of 12 six-character fields. The three registrations
// differ only in how the filter slot is found: the standard filter set A or
// B, or a slot the user names for every plate.
#include "cReadersDriver.h"

class dReadersMSKANEX : public cReadersDriver {
public:
  ~dReadersMSKANEX() override;
  FXString getManufacturer() override { return "Labsystems"; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 0, 20}; }
  // True (after its box) when the reader did not acknowledge.
  bool isError();
  // Opens the link and readies the reader ("R", "I", "E0").
  bool initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                  int timeout) override;
  // Sends "Q" and checks its acknowledgement, then closes the link.
  void deinitialize() override;

protected:
  bool readPlate(double* plate, int timeout) override;
  // The slots chosen before any command (reference 0: none); false ends
  // the reading (after the driver's box, if any).
  virtual bool slotsBefore(int* measuring, int* reference) = 0;
  // A reference slot chosen once the measuring plate is read.
  virtual bool slotAfter(int*) { return true; }

private:
  bool command(const char* text);
  // Reads one data block, adding (sign 1) or subtracting (sign -1) each value.
  bool readBlock(double* plate, int sign);
};

// A standard filter set: the slot of the nearest filter within 10 nm.
class dReadersMSKANEXA : public dReadersMSKANEX {
public:
  FXString getModel() override { return "Multiskan EX/MS (Standard Filter Set A)"; }
  int getCode() override { return 8; }

protected:
  bool slotsBefore(int* measuring, int* reference) override;
  virtual const struct sReaderFilter* filters(int* count);
};

class dReadersMSKANEXB : public dReadersMSKANEXA {
public:
  FXString getModel() override { return "Multiskan EX/MS (Standard Filter Set B)"; }
  int getCode() override { return 9; }

protected:
  const struct sReaderFilter* filters(int* count) override;
};

// Filters the user names by slot, for every plate.
class dReadersMSKANEXCUSTOM : public dReadersMSKANEX {
public:
  FXString getModel() override { return "Multiskan EX/MS (Custom Filter Set)"; }
  int getCode() override { return 10; }

protected:
  bool slotsBefore(int* measuring, int* reference) override;
  bool slotAfter(int* reference) override;
};
