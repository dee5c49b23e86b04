#pragma once
// Populations: animals of one birth date, breeds, owner, grower and program.
#include <fx.h>

#include "cDataResult.h"

class cDataLink;

class cPopulationManager {
public:
  static bool populationExists(const FXString& id);
  static FXString getNewID();
  static kvResult getPopulation(FXString id);
  // The age on the bleed date in the open database's species format
  // ("weeks-days" for poultry), empty when it cannot be computed.
  static FXString getPopulationAge(const FXString& populationId, const FXString& bleedDate);
  static bool addPopulation(cDataLink* link, FXString id, FXString predId_defs, FXString birthDate,
                            FXString breed1, FXString breed2, FXString owner_oid, FXString grower_oid,
                            FXString vaccine_oid, FXString unit, FXString location, FXString sublocation,
                            FXString comments);
  static bool addPopulation(FXString id, FXString predId_defs, FXString birthDate, FXString breed1,
                            FXString breed2, FXString owner_oid, FXString grower_oid, FXString vaccine_oid,
                            FXString unit, FXString location, FXString sublocation, FXString comments);
  // Also moves the cases of the old id to the new one.
  static bool setPopulation(FXString oldId, FXString predIdDefs, FXString newId, FXString birthDate,
                            FXString breed1, FXString breed2, FXString ownerId, FXString growerId,
                            FXString vaccineId, FXString unit, FXString location, FXString sublocation,
                            FXString comments);
  static bool removePopulation(const FXString& id);
};
