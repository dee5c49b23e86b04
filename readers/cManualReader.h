#pragma once
// What the strip readers operated by hand share: they only listen. The user
// is told what to do on the reader, and the reader's messages are taken as
// they come, up to their end byte.
#include "cReadersDriver.h"

class cManualReader : public cReadersDriver {
protected:
  // Clears wavelength texts the reader cannot be set to (below 190 or above
  // 1000 nm), then shows the "Preparing data..." prompt: the opening line,
  // the filtering line when there is a measuring wavelength, then `steps`.
  // True on OK (wait cursor begun again); on Cancel the link is flushed.
  bool prompt(const char* steps);
  // Reads single bytes into `buffer` until `end` has been read or `capacity`
  // bytes have been; their count, or -1 when a read failed or no byte came.
  int receive(char* buffer, int capacity, char end);
  // A reading field of `length` bytes as the reader means it, in single
  // precision.
  static double fieldValue(const char* field, int length);
};
