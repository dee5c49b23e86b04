/*
 * Declares static calls over baseline records keyed by a text id: queries, new ids, the editor,
 * add, update, duplicate and remove. sBaselineObject carries the id and solid flag of one listed
 * baseline.
 */
#pragma once
// Titer baselines that reports compare cases with.
#include <fx.h>

#include "cDataResult.h"

struct sBaselineObject {
  FXString id;
  int solid = 0;
};

class cBaselineManager {
public:
  static kvList<sBaselineObject> listBaselines();
  static bool baselineExists(const FXString& id);
  // Answers the same question as baselineExists.
  static bool idBaselineId(const FXString& id);
  static bool baselineSolid(const FXString& id);
  static FXString getNewID();
  static FXString newBaseline(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editBaseline(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getBaseline(const FXString& id);
  static bool addBaseline(FXString id, FXString params_defs, FXString comments);
  static bool setBaseline(FXString oldId, FXString newId, FXString params_defs, FXString comments);
  static FXString duplicateBaseline(const FXString& id);
  static bool removeBaseline(const FXString& id);
};
