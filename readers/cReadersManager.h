#pragma once
// The registry of the supported readers and the acquisition of one plate.
#include <fx.h>

#include <functional>

#include "cReadersObject.h"

class cReadersManager {
public:
  static int getReadersCount();
  // A new driver for a reader code (the caller deletes it); null for a code
  // no reader has.
  static cReadersObject* getReadersObject(int code);
  // The ten readers in registry order, malloc'd (the caller frees it with
  // freeReadersList); null after the memory box.
  static sReadersListObject* getReadersList();
  static void freeReadersList(sReadersListObject* list);

  // Reads plate `plate` (from 0) of `plates` with the reader and port chosen
  // in the reader settings, after asking the user to load it. The 96 ODs
  // (the caller frees them), or null on Cancel or a failed reading.
  static double* acquire(const FXString& filterA, const FXString& filterB, int plate, int plates);

  // The serial settings acquisition uses: the stored ones the reader
  // accepts, the reader's defaults for the rest (DTR/RTS and time-out always).
  static sReadersSettings storedSettings(const sReadersSettings& defaults);
  // Sets the assay's wavelengths on a driver: both cleared without a
  // measuring wavelength, the reference cleared when it has none.
  static void setFilters(cReadersObject* driver, const FXString& filterA, const FXString& filterB);
  // The prompt before a plate and the text of the progress box.
  static FXString promptText(int plate, int plates);
  static FXString progressText(int plate, int plates, cReadersObject* driver);

  // Test seam for windows that only need plates: when set, acquire returns
  // what it gives (malloc'd plate or null) without a reader or a box.
  static std::function<double*(const FXString& filterA, const FXString& filterB, int plate, int plates)> scriptedPlates;
  // The progress box while a plate is being read, else null.
  static FXDialogBox* progressBox;
};
