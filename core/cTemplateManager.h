#pragma once
// Plate templates: where controls and samples stand on the plates.
#include <fx.h>

#include "cDataResult.h"

struct sTemplateObject {
  FXString id;
  FXString date;
};

// Plates a template needs and the wells left free on the last one.
struct sPlateCount {
  int plates = 0;
  int freeWells = 0;
};

class cTemplateManager {
public:
  // From the sample wells and the control wells of one plate. A stored row
  // needs 0 plates when it has no sample or a plate has no free well; the
  // editor (atLeastOne) shows 1 plate then, with 0 free wells when a plate
  // has no room. Never divides by a plate without room.
  static sPlateCount countPlates(long long wells, long long controlWells, bool atLeastOne);

  static kvList<sTemplateObject> listTemplates();
  static bool templateExists(const FXString& id);
  static FXString getNewID();
  static FXString newTemplate(FXMDIClient* client, FXPopup* windowMenu);
  static FXString editTemplate(FXMDIClient* client, FXPopup* windowMenu, const FXString& id);
  static kvResult getTemplate(FXString id);
  static bool addTemplate(FXString id, FXString date, int orientation, int alelisa, FXString controls_defs,
                          FXString cases_defs);
  static bool setTemplate(FXString oldId, FXString newId, FXString date, int orientation, int alelisa,
                          FXString controls_defs, FXString cases_defs);
  static FXString duplicateTemplate(const FXString& id);
  static bool removeTemplate(const FXString& id);

  // Sample wells of all cases (positions times wells per position).
  static int getWellCount(const FXString& id);
  // Control wells on each plate.
  static int getControlCount(const FXString& id);
  // Plates needed for one reading; 0 when the plate has no room for samples.
  static int getPlateCount(const FXString& id);
};
