#pragma once
// The editor of a breed: its id, title and comments.
#include <fx.h>

#include "cMDIRecordForm.h"

class cMDIBreed : public cMDIRecordForm {
  FXDECLARE(cMDIBreed)
protected:
  cMDIBreed() {}

public:
  // 57 to 62 are carried by no control.
  enum { ID_ID = 55, ID_TITLE = 56, ID_COMMENTS = 63, ID_SAVE = 64, ID_PRINT = 65, ID_CLOSE = 66 };
  cMDIBreed(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
            FXint y, FXint w, FXint h);
  virtual bool loadBreed(const FXString& id);

protected:
  bool storeRecord(const FXString& oldId, const FXString& newId) override;
};
