#pragma once
// The editor of one plate template: name, paired wells, control layout and
// controls, orientation, the case rows, and a preview of every plate of a
// reading with its controls and samples. The template itself (positions,
// controls, stored texts, plate count, fill order) is cTemplateRecord's.
#include <fx.h>

#include <vector>

#include "cMDIRecordEditor.h"
#include "cTemplateCases.h"
#include "cTemplateRecord.h"

class cColorTable;

class cMDITemplate : public cMDIRecordEditor {
  FXDECLARE(cMDITemplate)
protected:
  cMDITemplate() {}

public:
  enum {
    ID_ORIENTATION = ID_FIRST_CONTROL,  // 55
    ID_CONTROLS,
    ID_ALELISA,
    ID_TF_NAME,  // 58
    ID_CONTROLTYPE,
    ID_PLATETABLE,
    ID_CASELIST,
    ID_CASEUP,
    ID_SAVE,  // 63
    ID_READ,
    ID_FILL,
    ID_PRINT,
    ID_CLOSE,  // 67
    ID_CASENEW,
    ID_CASEDEL,
    ID_CASEDOWN
  };
  // What a click in the custom layout does.
  enum { CONTROL_NEGATIVE = 1, CONTROL_POSITIVE = 2, CONTROL_CLEAR = 3 };

  cMDITemplate(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts, FXint x, FXint y,
               FXint w, FXint h);
  virtual ~cMDITemplate();

  virtual bool loadTemplate(const FXString& id);
  virtual void updateData();
  virtual bool canClose();

  // The template as the window holds it: its case rows from the case table.
  cTemplateRecord toRecord() const;
  const cTemplateRecord& record() const { return rec; }
  int getControlType() const { return controlType; }
  int getPreviousLayout() const { return previousLayout; }

  // The case rows, as the table shows them.
  std::vector<tCaseRow> caseRows() const;
  // Letters of row i, and the look of every row.
  static FXString sampleKey(int i) { return cTemplateCases::sampleKey(i); }
  void drawCaseList();

  // Controls the tests read and drive.
  FXLabel* dateLabel = nullptr;
  FXLabel* plateCountLabel = nullptr;
  FXLabel* caseListLabel = nullptr;
  cColorTable* plateTable = nullptr;
  cColorTable* caseTable = nullptr;
  FXRadioButton* wellsButton[2] = {};   // single, paired
  FXRadioButton* layoutButton[3] = {};  // doubles, triples, custom
  FXRadioButton* typeButton[3] = {};    // negative, positive, clear
  FXRadioButton* orientationButton[2] = {};
  FXButton* saveButton = nullptr;
  FXButton* readButton = nullptr;
  FXButton* fillButton = nullptr;
  FXButton* closeButton = nullptr;

  long onChgTfName(FXObject*, FXSelector, void*);
  long onCmdTfName(FXObject*, FXSelector, void*);
  long onCmdUpdateOrientation(FXObject*, FXSelector, void*);
  long onCmdUpdateControls(FXObject*, FXSelector, void*);
  long onCmdUpdateAlelisa(FXObject*, FXSelector, void*);
  long onDbcPlateTable(FXObject*, FXSelector, void*);
  long onUpdSelPlateTable(FXObject*, FXSelector, void*);
  long onRszPlateTable(FXObject*, FXSelector, void*);
  long onUpdPlateTable(FXObject*, FXSelector, void*);
  long onCmdRead(FXObject*, FXSelector, void*);
  long onCmdFill(FXObject*, FXSelector, void*);
  long onCmdCaseList(FXObject*, FXSelector, void*);
  long onCmdPpDate(FXObject*, FXSelector, void*);
  long onUpdSelCaseList(FXObject*, FXSelector, void*);
  long onUpdCaseList(FXObject*, FXSelector, void*);
  long onRszCaseList(FXObject*, FXSelector, void*);
  long onCmdCaseNew(FXObject*, FXSelector, void*);
  long onCmdCaseDel(FXObject*, FXSelector, void*);
  long onCmdCaseUp(FXObject*, FXSelector, void*);
  long onCmdCaseDown(FXObject*, FXSelector, void*);

protected:
  virtual void decodeRow(const cDataResult& row);
  virtual bool storeRecord(const FXString& oldId, const FXString& newId);
  virtual void commitTables();
  virtual bool checkComplete();
  virtual void layoutControls();

private:
  void build();
  void drawPlates();
  void setCaseRow(int row, const tCaseRow& cells);
  void styleRow(int row);
  void highlightRow(int row);
  void moveRow(int by);
  void startReading(bool manual);
  sCaseCellContext cellContext() const;

  cTemplateRecord rec;  // orientation, alelisa, layout and the control set
  int previousLayout = 0;
  int controlType = CONTROL_NEGATIVE;
  FXDataTarget* targets[4] = {};
  std::vector<FXIcon*> icons;
  FXint plateWidth = -1;  // the plate table's width its columns were set for
};
