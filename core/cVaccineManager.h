/*
 * Declares a stateless, all-static front for vaccine rows. Each member forwards to cRecordFamily
 * with one descriptor, and setVaccine takes the old id to find the row and the new id to store.
 */
#pragma once
// Vaccination programs.
#include <fx.h>

#include "cDataResult.h"
#include "cRecordFamily.h"

class cVaccineManager {
public:
  static kvList<sRecordObject> listVaccines();
  static bool vaccineExists(const FXString& id);
  static bool vaccineSolid(const FXString& id);
  static bool vaccineNeeded(const FXString& id);
  static FXString getNewID();
  static FXString newVaccine(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editVaccine(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getVaccine(const FXString& id);
  static bool addVaccine(FXString id, FXString title, FXString assays_defs, FXString comments);
  static bool setVaccine(FXString oldId, FXString newId, FXString title, FXString assays_defs, FXString comments);
  static FXString duplicateVaccine(const FXString& id);
  static bool removeVaccine(const FXString& id);
};
