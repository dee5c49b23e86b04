/*
 * Declares a stateless set of static calls over stored assays, each keyed by a text id. Editor
 * calls take the MDI client and the window menu and return an id. Add and set calls take every
 * column as text, the definitions included, and report success as a bool.
 */
#pragma once
// Assays: filters, factors, calculations, titers, bins and plate rules.
#include <fx.h>

#include "cDataResult.h"

class cDataLink;

// One row of the assay list. oid and solid are numbers and id and title are texts; they default to
// zero and empty.
struct sAssayObject {
  int oid = 0;
  FXString id;
  FXString title;
  int solid = 0;
};

class cAssayManager {
public:
  static bool assaySolid(const FXString& id);
  static bool assayExists(const FXString& id);
  static bool assayNeeded(const FXString& id);
  static FXString getNewID();
  static kvList<sAssayObject> listAssays();
  static kvResult getAssay(const FXString& id);
  static FXString newAssay(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editAssay(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static FXString duplicateAssay(const FXString& id);
  static bool removeAssay(const FXString& id);

  // Into the database of the given link (which must be open).
  static bool addAssay(cDataLink* link, FXString id, FXString solid, FXString title, FXString filterA,
                       FXString filterB, FXString factors_defs, FXString calculations_defs, FXString titers_defs,
                       FXString bins_defs, FXString comments, FXString rules_defs);
  // Takes the same columns as the link overload, but no link argument.
  static bool addAssay(FXString id, FXString solid, FXString title, FXString filterA, FXString filterB,
                       FXString factors_defs, FXString calculations_defs, FXString titers_defs, FXString bins_defs,
                       FXString comments, FXString rules_defs);
  // A user assay (solid "0").
  static bool addAssay(FXString id, FXString title, FXString filterA, FXString filterB, FXString factors_defs,
                       FXString calculations_defs, FXString titers_defs, FXString bins_defs, FXString comments,
                       FXString rules_defs);
  // oldId selects the row; newId replaces its id along with every other column.
  static bool setAssay(FXString oldId, FXString newId, FXString title, FXString filterA, FXString filterB,
                       FXString factors_defs, FXString calculations_defs, FXString titers_defs, FXString bins_defs,
                       FXString comments, FXString rules_defs);

};
