#pragma once
// The editor of one vaccination program: its id, title and comments, and one
// page per attached assay with the bleed ages and the vaccination schedule.
// The stored text of the pages is cVaccineDefs'.
#include <fx.h>

#include <vector>

#include "cMDIRecordEditor.h"
#include "cVaccineDefs.h"

class cColorTable;
struct CaseChange;

// One attached assay: its id and its page in the switcher. Owned by the
// window; the list item of the assay holds it as its data. A page gets its
// tables when it is first shown (or asked for); until then its cells are
// kept as text: a program of hundreds of assays built two tables for each.
struct sAssayPage {
  FXString assay;
  sVaccineBlock cells;  // bleeds and schedule while the page has no tables
  FXHorizontalFrame* frame = nullptr;
  cColorTable* schedule = nullptr;  // 30 rows of age, vaccine, manufacturer, type, route, dose
  cColorTable* bleeds = nullptr;    // 30 rows of one age
};

class cMDIVaccine : public cMDIRecordEditor {
  FXDECLARE(cMDIVaccine)
protected:
  cMDIVaccine() {}

public:
  enum {
    ID_LB_ASSAYS = ID_FIRST_CONTROL,  // 55
    ID_TF_ID,
    ID_TF_TITLE,
    ID_TB_SCHEDULE,  // 58
    ID_TB_BLEEDS,
    ID_TX_COMMENTS,
    ID_SAVE,  // 61
    ID_PRINT,
    ID_CLOSE,
    ID_ADD,  // 64
    ID_DEL
  };

  cMDIVaccine(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts, FXint x, FXint y,
              FXint w, FXint h);
  virtual ~cMDIVaccine();

  virtual bool loadVaccine(const FXString& id);

  // Asks for an assay of the database: the chosen line ("id - title"), its
  // id in `id`; empty when there is none or the user cancelled.
  FXString selectAssay(FXString& id);

  // The pages as the stored text holds them, in list order.
  std::vector<sVaccineBlock> toBlocks() const;
  int getAssayCount() const { return assayList->getNumItems(); }
  // The page of item i with its tables, built if it had none; null when there is none.
  sAssayPage* page(int i);
  sAssayPage* currentPage();
  // The window's number among the open program windows.
  FXint getWindowNumber() const { return windowNumber; }

  // Every open program window hears of a changed assay (slots 0 and 1 of the
  // change: old and new id).
  static void refreshAll(CaseChange& change);

  // Controls the tests read and drive.
  FXTextField* titleField = nullptr;
  FXListBox* assayList = nullptr;
  FXGroupBox* detailsBox = nullptr;
  FXSwitcher* switcher = nullptr;
  FXText* commentsText = nullptr;
  FXButton* saveButton = nullptr;
  FXButton* addButton = nullptr;
  FXButton* delButton = nullptr;
  FXButton* closeButton = nullptr;

  long onCmdAsyAdd(FXObject*, FXSelector, void*);
  long onCmdAsyDel(FXObject*, FXSelector, void*);
  long onCmdAsyChange(FXObject*, FXSelector, void*);
  long onUpdAsyList(FXObject*, FXSelector, void*);
  long onRplSchedule(FXObject*, FXSelector, void*);
  long onRplBleeds(FXObject*, FXSelector, void*);
  long onRefreshAsy(FXObject*, FXSelector, void*);

protected:
  virtual void decodeRow(const cDataResult& row);
  virtual bool storeRecord(const FXString& oldId, const FXString& newId);
  virtual void commitTables();
  virtual bool checkComplete();

private:
  void build();
  // The page record of item i, as it is.
  sAssayPage* record(int i) const;
  // A page of the cells given, its item appended; null when it cannot be made.
  sAssayPage* addPage(const FXString& assay, const FXString& text, const sVaccineBlock& cells);
  // The page's tables in the switcher, filled from its kept cells; false
  // when they could not be made.
  bool buildPage(sAssayPage* p);
  void showPage(int item);
  void fitDropDown();
  long checkAge(cColorTable* table, void* range, int column);

  FXint windowNumber = -1;
  bool pageFailed = false;  // a page of the last load could not be made
};
