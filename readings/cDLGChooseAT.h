#pragma once
// The dialog that chooses the assay (with the kit lot and expiry date) and
// the template of a new reading, in one step or two.
#include <fx.h>

#include "cDialogBox.h"

class cSortList;

class cDLGChooseAT : public cDialogBox {
  FXDECLARE(cDLGChooseAT)
protected:
  cDLGChooseAT() {}

public:
  enum {
    ID_WINDOW = FXDialogBox::ID_LAST,  // 62
    ID_ASSAYLIST,                      // 63
    ID_TEMPLATELIST,                   // 64
    ID_EXPDATE,                        // 65
    ID_CALENDAR,                       // 66
    ID_PROCEED,                        // 67
  };
  // What is chosen: 1 the assay only (template preset), 2 the template only
  // (assay preset), 3 the assay, then the template.
  enum { CHOOSE_ASSAY = 1, CHOOSE_TEMPLATE = 2, CHOOSE_BOTH = 3 };

  cDLGChooseAT(FXWindow* owner, int choices);
  virtual ~cDLGChooseAT();

  void setChoices(int c);
  void setAssay(const FXString& id) { assay = id; }
  void setTemplate(const FXString& id) { templ = id; }
  FXString getAssay() const { return assay; }
  FXString getTemplate() const { return templ; }
  FXString getLot() const { return lot; }
  FXString getExpDate() const { return expDate; }
  int getStep() const { return step; }

  long onUpdWindow(FXObject*, FXSelector, void*);
  long onDbcList(FXObject*, FXSelector, void*);
  long onCmdDateTf(FXObject*, FXSelector, void*);
  long onPressDateTf(FXObject*, FXSelector, void*);
  long onCmdProceed(FXObject*, FXSelector, void*);

  // What tests read and press.
  FXLabel* getStatusLabel() const { return statusLabel; }
  FXGroupBox* getStepBox() const { return stepBox; }
  FXSwitcher* getPages() const { return pages; }
  cSortList* getAssayList() const { return assayList; }
  cSortList* getTemplateList() const { return templateList; }
  FXButton* getProceedButton() const { return proceedButton; }
  FXTextField* getLotField() const { return lotField; }
  FXTextField* getExpDateField() const { return expDateField; }

private:
  FXString assay;
  FXString templ;
  FXString lot;
  FXString expDate;
  int choices = CHOOSE_BOTH;
  int step = 0;
  bool canProceed = false;
  FXLabel* statusLabel = nullptr;
  FXGroupBox* stepBox = nullptr;
  FXSwitcher* pages = nullptr;
  cSortList* assayList = nullptr;
  cSortList* templateList = nullptr;
  FXButton* proceedButton = nullptr;
  FXTextField* lotField = nullptr;
  FXTextField* expDateField = nullptr;
  FXIcon* calendarIcon = nullptr;
};
