#pragma once
// The case browser: stored cases found with a quick or a detailed search,
// listed on the case list page, and handed to a receiver (a readings window,
// a report, the case export). There is one, built by the first load and
// hidden, never destroyed, when closed: it keeps its searches and its list.
#include <fx.h>

#include <vector>

#include "cMDISingle.h"
#include "kvWiring.h"

class cSortList;
class cColorTable;
class cMDIBaseline;
class cCaseList;
struct sCriteriaObject;

class cMDICaseManager : public cMDISingle {
  FXDECLARE(cMDICaseManager)
protected:
  cMDICaseManager() {}

public:
  enum {
    ID_WINDOW = 54,
    ID_REMOVE = 57,
    ID_CLOSE = 59,
    ID_QSELECT = 60,
    ID_DSELECT = 61,
    ID_PROCEED = 62,
    ID_OPEN = 63,
    ID_CRITERIA = 65,
    ID_TABLE = 66,
    ID_SELALL0 = 68,
    ID_SELALL1 = 69,
    ID_LSALL = 70,
    ID_LDSEL = 71,
    ID_DATE0 = 72,
    ID_DATE1 = 73,
  };
  // Search modes.
  enum { SEARCH_LAST = -1, SEARCH_DETAILED = 0, SEARCH_QUICK = 1, SEARCH_ALL = 2 };
  // Value rows of a criterion.
  enum { CRITERIA_ROWS = 50 };

  cMDICaseManager(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
                  FXint y, FXint w, FXint h);
  virtual ~cMDICaseManager();
  virtual void create();

  // Opens the browser for a receiver of the chosen cases, titled for
  // `purpose`; without a database, the message and the database window.
  static void load(FXMDIClient* client, FXPopup* menu, kvCaseReceiver handler, const FXString& purpose);
  // Opens it to open the chosen cases as readings (the readings window's
  // receiver, untitled).
  static void load(FXMDIClient* client, FXPopup* menu);
  // Baseline mode: opened untitled for no receiver, then bound to the
  // baseline editor, whose openCases the chosen cases go to.
  static void loadBsl(FXMDIClient* client, FXPopup* menu, cMDIBaseline* baseline, const FXString& title);
  // Whether the browser is bound to that baseline editor.
  static bool sameHandler(cMDIBaseline* baseline);
  // A baseline editor going away: the browser bound to it is released,
  // hidden and forgets it.
  static void releaseBaseline(cMDIBaseline* baseline);
  static bool isLoaded();
  // Leaves the document area without an active window when the browser is
  // its only window.
  static void unload();
  static void unshow();
  // After a change of assays or cases: the assay list and the criteria drawn
  // afresh, or the last search run again; no row stays selected.
  static void cmdRefresh();
  static void cmdResearch();

  // The assay list refilled, the criteria drawn afresh.
  virtual void update();
  // One search (a SEARCH_ mode) shown on the case list.
  void makeSelection(int mode);
  // The marks of the criteria and the table of the shown criterion.
  void drawByDict();
  // Fills the case list with the found cases.
  void drawCases(const cCaseList& cases, bool detailed);

  long onCmdQSelect(FXObject*, FXSelector, void*);
  long onCmdDSelect(FXObject*, FXSelector, void*);
  long onCmdSelAll0(FXObject*, FXSelector, void*);
  long onCmdSelAll1(FXObject*, FXSelector, void*);
  long onCmdDateChooser0(FXObject*, FXSelector, void*);
  long onCmdDateChooser1(FXObject*, FXSelector, void*);
  long onCmdCriteria(FXObject*, FXSelector, void*);
  long onUpdCriteria(FXObject*, FXSelector, void*);
  long onCmdChangeCrit(FXObject*, FXSelector, void*);
  long onCritLooseFocus(FXObject*, FXSelector, void*);
  long onRszDCritList(FXObject*, FXSelector, void*);
  long onCmdClose(FXObject*, FXSelector, void*);
  long onCmdProceed(FXObject*, FXSelector, void*);
  long onUpdProceed(FXObject*, FXSelector, void*);
  long onCmdRemove(FXObject*, FXSelector, void*);
  long onCmdCaseOpen(FXObject*, FXSelector, void*);
  long onCmdLSall(FXObject*, FXSelector, void*);
  long onCmdLDsel(FXObject*, FXSelector, void*);

  // What tests and receivers look at.
  FXTabBook* getTabBook() const { return tabBook; }
  FXTextField* getField(int index) const { return index >= 0 && index < 6 ? fields[index] : nullptr; }
  cSortList* getAssayList() const { return assayList; }
  FXIconList* getCriteriaList() const { return criteriaList; }
  cColorTable* getCriteriaTable() const { return criteriaTable; }
  FXLabel* getParamsLabel() const { return paramsLabel; }
  cSortList* getCaseList() const { return caseList; }
  FXLabel* getCaptionLabel() const { return captionLabel; }
  FXLabel* getMessageLabel() const { return messageLabel; }
  FXButton* getProceedButton() const { return proceedButton; }
  FXButton* getQuickSelectButton() const { return quickSelect; }
  int getSearchMode() const { return searchMode; }
  kvCaseReceiver getHandler() const { return handler; }
  cMDIBaseline* getBaseline() const { return baseline; }
  sCriteriaObject* getCriterion(int index) const;
  FXIcon* getFilledMark() const { return filledMark; }
  FXIcon* getEmptyMark() const { return emptyMark; }

  // Without a window: the title of the browser for a purpose (empty: opening
  // cases as readings).
  static FXString titleFor(const FXString& purpose);

private:
  enum { FIELD_CASE_FROM, FIELD_CASE_TO, FIELD_POP_FROM, FIELD_POP_TO, FIELD_DATE_FROM, FIELD_DATE_TO };

  FXTabBook* tabBook = nullptr;
  FXTextField* fields[6] = {};
  cSortList* assayList = nullptr;
  FXButton* quickSelect = nullptr;
  FXIconList* criteriaList = nullptr;
  FXPacker* criteriaBox = nullptr;  // the sunken frame round criteriaList
  FXLabel* paramsLabel = nullptr;
  cColorTable* criteriaTable = nullptr;
  FXLabel* captionLabel = nullptr;
  FXLabel* messageLabel = nullptr;
  cSortList* caseList = nullptr;
  FXButton* proceedButton = nullptr;
  FXFont* messageFont = nullptr;
  FXIcon* filledMark = nullptr;
  FXIcon* emptyMark = nullptr;

  sCriteriaObject* criteria = nullptr;
  int criteriaCount = 0;
  // The criterion whose values the table shows: an edit is stored with it
  // even when another one has become current meanwhile.
  sCriteriaObject* shownCriterion = nullptr;
  int searchMode = SEARCH_DETAILED;
  kvCaseReceiver handler = nullptr;
  cMDIBaseline* baseline = nullptr;  // bound in baseline mode

  sCriteriaObject* currentCriterion() const;
  void showCaseList();
  void chooseDate(FXTextField* field);
  void deselectCases();
  // (assay id, case id) of each selected row, top to bottom.
  std::vector<std::pair<FXString, FXString>> selectedCases() const;
  bool anySelected() const;
};

extern cMDICaseManager* oMDICaseManager;
