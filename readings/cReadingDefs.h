#pragma once
// The definition texts of an assay and a template, read into a reading.
#include <fx.h>

#include "cDefinitionTexts.h"

struct sReading;

class cReadingDefs {
public:
  // Fills the assay fields of a reading from the texts of a t_assays row.
  static void applyAssay(sReading& reading, const FXString& id, const FXString& title, const FXString& calculations,
                         const FXString& factors, const FXString& titers, const FXString& bins,
                         const FXString& rules);
  // Fills the control codes of a reading (pair mode must be set first).
  static void applyControls(sReading& reading, const FXString& controls);
};
