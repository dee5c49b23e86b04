#pragma once
// Bio-Tek EL301, a strip reader operated by hand: the user reads a strip and
// presses "DATA OUT", and the reader sends that strip's values up to EOT. The
// first strip of a plate decides how the strips lie on it.
#include "cManualReader.h"

class dReadersEL301 : public cManualReader {
public:
  FXString getManufacturer() override { return "Bio-Tek Instruments"; }
  FXString getModel() override { return "EL301"; }
  int getCode() override { return 4; }
  sReadersSettings getSettings() override { return {1200, 8, 0, 2, 1, 60}; }

  // The values of one strip message of `length` bytes (at most 16); their
  // count.
  static int parseStrip(const char* message, int length, double* values);
  // Puts strip `n` (from 1) of `count` values on the plate: 12 values make
  // row n, 16 columns 2n-1 and 2n, any other count column n. Values the
  // strip lacks are 0; wells outside the plate are never written.
  static void storeStrip(double* plate, int n, const double* values, int count);
  // Strips of a plate whose first strip held `count` values.
  static int stripsFor(int count);

protected:
  bool readPlate(double* plate, int timeout) override;

private:
  // Reads and drops the rest of a strip up to its EOT, for at most the
  // link's time-out; false when the reader fell silent, a read failed or it
  // kept sending past that. `commaDropped` is set when a comma was among the
  // dropped bytes.
  bool dropRest(int timeout, bool* commaDropped);
};
