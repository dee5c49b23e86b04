/*
 * Declares a stateless, all-static front for veterinarian rows. Each member forwards to
 * cRecordFamily with one descriptor. The add and set methods take every stored field except solid,
 * and set takes the old id to find the row.
 */
#pragma once
// Veterinarians who send cases.
#include <fx.h>

#include "cDataResult.h"
#include "cRecordFamily.h"

class cVeterinarianManager {
public:
  static kvList<sRecordObject> listVeterinarians();
  static bool veterinarianExists(const FXString& id);
  static bool veterinarianSolid(const FXString& id);
  static bool veterinarianNeeded(const FXString& id);
  static FXString getNewID();
  static FXString newVeterinarian(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editVeterinarian(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getVeterinarian(const FXString& id);
  static bool addVeterinarian(FXString id, FXString laboratory, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
  // oldId locates the row; newId and the other fields are stored, with solid not among them.
  static bool setVeterinarian(FXString oldId, FXString newId, FXString laboratory, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
  static FXString duplicateVeterinarian(const FXString& id);
  static bool removeVeterinarian(const FXString& id);
};
