/*
 * Copies the parsed assay and control definition texts into a reading. cDefinitionTexts turns each
 * text into a structure, and these methods spread that structure over the reading's fields.
 * applyControls reads reading.pairMode(), so the pair mode must already be set when it runs.
 */
#include "cReadingDefs.h"

#include "sReading.h"

void cReadingDefs::applyAssay(sReading& reading, const FXString& id, const FXString& title,
                              const FXString& calculations, const FXString& factors, const FXString& titers,
                              const FXString& bins, const FXString& rules) {
  // Slot 0 of the parsed calculations fills the A fields and slot 1 fills the B fields.
  sCalculationDefs c = cDefinitionTexts::parseCalculations(calculations);
  reading.calcB = c.calcB;
  reading.formulaA = c.formula[0];
  reading.cutoffA = c.cutoff[0];
  reading.directionA = c.direction[0];
  reading.suspectA = c.suspectLimit(0);
  reading.formulaB = c.formula[1];
  reading.cutoffB = c.cutoff[1];
  reading.directionB = c.direction[1];
  reading.suspectB = c.suspectLimit(1);
  cDefinitionTexts::parseFactors(factors, reading.factors);
  sTiterDefs t = cDefinitionTexts::parseTiters(titers);
  reading.titer = t.titer;
  reading.slope = t.slope;
  reading.intercept = t.intercept;
  reading.titerFormula = t.formula;
  for (int i = 0; i < KV_LIMIT_COUNT; i++) reading.titerLimits[i] = t.limits[i];
  cDefinitionTexts::parseBins(bins, reading.bins);
  reading.assayId = id;
  reading.assayTitle = title;
  reading.rules = rules;
}

void cReadingDefs::applyControls(sReading& reading, const FXString& controls) {
  // The counts come from the sizes of the parsed vectors, and codes and controlSlot are filled at
  // the same index so that each control code keeps its slot.
  sControlDefs d = cDefinitionTexts::parseControls(controls, reading.pairMode());
  reading.storedCodeCount = static_cast<int>(d.stored.size());
  for (int i = 0; i < reading.storedCodeCount; i++) reading.storedCodes[i] = d.stored[i];
  reading.controlCount = static_cast<int>(d.codes.size());
  for (int i = 0; i < reading.controlCount; i++) {
    reading.codes[i] = d.codes[i];
    reading.controlSlot[i] = d.slot[i];
  }
}
