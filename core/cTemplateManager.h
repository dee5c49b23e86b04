#pragma once
// Plate templates: where controls and samples stand on the plates.
#include <fx.h>

#include "cDataResult.h"

struct sTemplateObject {
  FXString id;
  FXString date;
};

class cTemplateManager {
public:
  static int getTemplateCount();
  static sTemplateObject* listTemplates();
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
