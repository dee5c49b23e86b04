#pragma once
// Bio-Tek ELx800: one-letter commands answered by a status trailer, a
// configuration block that selects the filters, 8 rows of 12 fields.
#include "cReadersDriver.h"

class dReadersELX800 : public cReadersDriver {
public:
  FXString getManufacturer() override { return "Bio-Tek Instruments"; }
  FXString getModel() override { return "ELx800"; }
  int getCode() override { return 2; }
  sReadersSettings getSettings() override { return {2400, 8, 0, 2, 0, 90}; }
  // Opens the link and greets the reader, which must answer DLE.
  bool initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                  int timeout) override;

  // The configuration block that selects the measuring and (when above 0)
  // the reference wavelength, checksum in byte 0.
  static void makeBlock(unsigned char* block, int measuring, int reference);

protected:
  bool readPlate(double* plate, int timeout) override;

private:
  // One byte that must arrive; false when the read failed or nothing came.
  bool readByte(char* byte);
  // Bytes that must arrive exactly so.
  bool readExactly(const char* bytes, int count);
  // Reads the configuration text and picks the installed filters from it.
  bool readFilters(int* filters, int* count);
};
