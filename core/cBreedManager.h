/*
 * Declares static calls over breed records keyed by a text id, listed as sRecordObject rows.
 * breedNeeded is the one extra query breeds have, and cRecordFamily.h is included for that row
 * type.
 */
#pragma once
// Breeds of the animals.
#include <fx.h>

#include "cDataResult.h"
#include "cRecordFamily.h"

class cBreedManager {
public:
  static kvList<sRecordObject> listBreeds();
  static bool breedExists(const FXString& id);
  static bool breedSolid(const FXString& id);
  static bool breedNeeded(const FXString& id);
  static FXString getNewID();
  static FXString newBreed(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editBreed(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getBreed(const FXString& id);
  static bool addBreed(FXString id, FXString title, FXString comments);
  static bool setBreed(FXString oldId, FXString newId, FXString title, FXString comments);
  static FXString duplicateBreed(const FXString& id);
  static bool removeBreed(const FXString& id);
};
