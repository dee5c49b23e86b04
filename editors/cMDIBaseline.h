#pragma once
// The editor of one baseline: up to 30 age rows, each with a low, a high and a
// mean titer, typed by hand or computed from cases chosen in the case browser.
#include <fx.h>

#include <vector>

#include "cBaselineComputation.h"
#include "cBaselineRecord.h"
#include "cMDIRecordEditor.h"
#include "sReading.h"

class cColorTable;
class cSortList;

class cMDIBaseline : public cMDIRecordEditor {
  FXDECLARE(cMDIBaseline)
protected:
  cMDIBaseline() {}

public:
  enum {
    ID_TF_ID = ID_FIRST_CONTROL,  // 55
    ID_TABLE,                     // 56
    ID_TX_COMMENTS,               // 57
    ID_LCASES,                    // 58
    ID_SAVE,                      // 59
    ID_PRINT,                     // 60
    ID_CLOSE                      // 61
  };

  cMDIBaseline(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts, FXint x,
               FXint y, FXint w, FXint h);
  virtual ~cMDIBaseline();

  virtual bool loadBaseline(const FXString& id);

  // The case browser's receiver in baseline mode (the client and menu are
  // not used): the cases loaded, the options asked, the rows computed.
  void openCases(FXMDIClient* client, FXPopup* menu, cSortList& list);
  // The selected cases of the list loaded under the wait box; false, with
  // nothing kept, when none was loaded or they cannot make a baseline.
  bool loadReadings(cSortList& list);
  // The options dialog over the main window; false on Cancel.
  bool askPrefs();
  // The rows computed from the loaded cases under the wait box and written
  // into the titer cells of the rows given a case; false, writing nothing,
  // when no case is loaded or memory ran out.
  bool processReadings();

  // What the table shows, as a record; and a record shown in it.
  cBaselineRecord toRecord() const;
  void fromRecord(const cBaselineRecord& r);

  long onCmdTable(FXObject*, FXSelector, void*);
  long onCmdLCases(FXObject*, FXSelector, void*);

  // What tests read and drive.
  cColorTable* getTable() const { return table; }
  FXText* getComments() const { return comments; }
  FXButton* getLoadCasesButton() const { return loadCasesButton; }
  FXButton* getSaveButton() const { return saveButton; }
  FXButton* getCloseButton() const { return closeButton; }
  const std::vector<sReading>& getReadings() const { return readings; }
  int getReadingCount() const { return readingCount; }
  int getCaseTotal() const { return caseTotal; }
  const sBaselineOptions& getOptions() const { return options; }

protected:
  virtual void decodeRow(const cDataResult& row);
  virtual bool storeRecord(const FXString& oldId, const FXString& newId);
  virtual void commitTables();

private:
  void build();
  void releaseReadings();

  cColorTable* table = nullptr;
  FXText* comments = nullptr;
  FXButton* loadCasesButton = nullptr;
  FXButton* saveButton = nullptr;
  FXButton* closeButton = nullptr;
  // The options of the last computation, as the options dialog gave them.
  sBaselineOptions options;
  // The readings of the last loading, kept until the next one.
  std::vector<sReading> readings;
  int readingCount = 0;
  int caseTotal = 0;
};
