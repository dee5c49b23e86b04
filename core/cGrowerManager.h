/*
 * Static entry points for grower records, which take an id, editor windows or field values and
 * return lists, results, new ids or success flags.
 */
#pragma once
// Growers who raise the animals.
#include <fx.h>

#include "cDataResult.h"
#include "cRecordFamily.h"

class cGrowerManager {
public:
  static kvList<sRecordObject> listGrowers();
  static bool growerExists(const FXString& id);
  static bool growerSolid(const FXString& id);
  static bool growerNeeded(const FXString& id);
  static FXString getNewID();
  static FXString newGrower(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editGrower(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getGrower(const FXString& id);
  // The field values follow the table's columns without "solid"; id is the record's key.
  static bool addGrower(FXString id, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
  static bool setGrower(FXString oldId, FXString newId, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
  static FXString duplicateGrower(const FXString& id);
  static bool removeGrower(const FXString& id);
};
