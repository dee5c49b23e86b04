#pragma once
// The stored data of one saved case and of its population, edited together.
// OK stores both as one unit, then tells every open readings window and the
// case browser.
#include <fx.h>

#include "cComboBox.h"
#include "cDataResult.h"
#include "cListBox.h"

struct sRecordObject;

class cDLGCasePopEdit : public FXDialogBox {
  FXDECLARE(cDLGCasePopEdit)
protected:
  cDLGCasePopEdit() {}

public:
  enum {
    ID_UPDATE = FXDialogBox::ID_LAST,
    ID_DATE0,
    ID_DATE1,
    ID_ADDPRED,
    ID_DELPRED,
    ID_APPLY,
  };
  // At most this many predecessor populations.
  static const int MAX_PREDECESSORS = 11;

  cDLGCasePopEdit(FXWindow* owner, FXString caseId, FXString assayId);
  virtual ~cDLGCasePopEdit();

  // Loads the case and runs the dialog: 1 after OK, 0 when the case or its
  // one population cannot be read (nothing shown) or on Cancel.
  virtual FXuint execute(FXuint placement = PLACEMENT_CURSOR);

  FXString getCase() const;
  FXString getPopulation() const;
  FXString getAge() const;
  FXString getBlDate() const;

  long onCmdUpdate(FXObject*, FXSelector, void*);
  long onCmdDateChooser0(FXObject*, FXSelector, void*);
  long onCmdDateChooser1(FXObject*, FXSelector, void*);
  long onCmdAddPred(FXObject*, FXSelector, void*);
  long onCmdDelPred(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);
  // A population to add as predecessor, chosen by the user; empty for none.
  FXString selectPop();

  // What tests reach.
  FXTextField* getCaseField() const { return caseField; }
  FXTextField* getPopField() const { return popField; }
  FXTextField* getAgeField() const { return ageField; }
  FXTextField* getBleedField() const { return bleedField; }
  FXTextField* getBirthField() const { return birthField; }
  FXTextField* getUnitField() const { return unitField; }
  FXTextField* getLocationField() const { return locationField; }
  FXTextField* getSublocationField() const { return sublocationField; }
  cListBox* getVetList() const { return vetList; }
  cListBox* getOwnerList() const { return ownerList; }
  cListBox* getGrowerList() const { return growerList; }
  cListBox* getBreedList(int i) const { return i == 0 ? breed1List : breed2List; }
  cComboBox* getReasonCombo() const { return reasonCombo; }
  cComboBox* getSpTypeCombo() const { return spTypeCombo; }
  FXIconList* getPredList() const { return predList; }
  FXTabBook* getTabBook() const { return tabBook; }

private:
  // The five checks of the fields; false when one of them warned (and put
  // an id back, or kept a date that is none).
  bool runChecks();
  bool store();
  static void fillList(cListBox* list, const FXString& stored, const kvList<sRecordObject>& records);

  FXString caseId, assayId;
  FXString storedPop, storedBleed, storedBirth;
  FXIcon* calendarIcon = nullptr;

  FXTabBook* tabBook = nullptr;
  FXTextField* caseField = nullptr;
  cListBox* vetList = nullptr;
  FXTextField* bleedField = nullptr;
  FXTextField* ageField = nullptr;
  cComboBox* spTypeCombo = nullptr;
  cComboBox* reasonCombo = nullptr;
  FXText* caseComments = nullptr;
  FXTextField* popField = nullptr;
  FXTextField* birthField = nullptr;
  cListBox* vaccineList = nullptr;
  cListBox* ownerList = nullptr;
  cListBox* growerList = nullptr;
  cListBox* breed1List = nullptr;
  cListBox* breed2List = nullptr;
  FXTextField* unitField = nullptr;
  FXTextField* locationField = nullptr;
  FXTextField* sublocationField = nullptr;
  FXIconList* predList = nullptr;
  FXText* popComments = nullptr;
};
