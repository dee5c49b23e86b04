#pragma once
// The editors of owners, growers and veterinarians: one form over three
// tables of the same columns, the second being the contact person (owners,
// growers) or the laboratory (veterinarians).
#include <fx.h>

#include "cMDIRecordForm.h"

// What one of the three tables needs beside the shared design.
struct sContactKind {
  sRecordEditorKind editor;
  sRecordForm form;
  bool (*add)(FXString id, FXString second, FXString address, FXString city, FXString state, FXString zip,
              FXString phone, FXString fax, FXString email, FXString comments);
  bool (*set)(FXString oldId, FXString newId, FXString second, FXString address, FXString city, FXString state,
              FXString zip, FXString phone, FXString fax, FXString email, FXString comments);
};

class cMDIContact : public cMDIRecordForm {
  FXDECLARE_ABSTRACT(cMDIContact)
protected:
  cMDIContact() {}

public:
  // The fields 55 to 64 in the order of the columns; then Save, Print (no control), Close.
  enum { ID_ID = 55, ID_SECOND, ID_ADDRESS, ID_CITY, ID_STATE, ID_ZIP, ID_PHONE, ID_FAX, ID_EMAIL, ID_COMMENTS,
         ID_SAVE, ID_PRINT, ID_CLOSE };
  cMDIContact(const sContactKind& kind, FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu,
              FXuint options, FXint x, FXint y, FXint w, FXint h);

protected:
  bool storeRecord(const FXString& oldId, const FXString& newId) override;
  const sContactKind* contact = nullptr;
};

class cMDIOwner : public cMDIContact {
  FXDECLARE(cMDIOwner)
protected:
  cMDIOwner() {}

public:
  cMDIOwner(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
            FXint y, FXint w, FXint h);
  virtual bool loadOwner(const FXString& id);
};

class cMDIGrower : public cMDIContact {
  FXDECLARE(cMDIGrower)
protected:
  cMDIGrower() {}

public:
  cMDIGrower(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
             FXint y, FXint w, FXint h);
  virtual bool loadGrower(const FXString& id);
};

class cMDIVeterinarian : public cMDIContact {
  FXDECLARE(cMDIVeterinarian)
protected:
  cMDIVeterinarian() {}

public:
  cMDIVeterinarian(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
                   FXint y, FXint w, FXint h);
  virtual bool loadVeterinarian(const FXString& id);
};
