/*
 * Static entry points for owner records, each forwarding to the shared record operations; ids are
 * text, and "---" counts as an existing, built-in owner.
 */
#pragma once
// Owners of the animals.
#include <fx.h>

#include "cDataResult.h"
#include "cRecordFamily.h"

class cOwnerManager {
public:
  static kvList<sRecordObject> listOwners();
  static bool ownerExists(const FXString& id);
  static bool ownerSolid(const FXString& id);
  // True when some population's owner_oid holds the id.
  static bool ownerNeeded(const FXString& id);
  static FXString getNewID();
  static FXString newOwner(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editOwner(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getOwner(const FXString& id);
  // Arguments come in unquoted; each is quoted before it goes into SQL.
  static bool addOwner(FXString id, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
  static bool setOwner(FXString oldId, FXString newId, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
  static FXString duplicateOwner(const FXString& id);
  static bool removeOwner(const FXString& id);
};
