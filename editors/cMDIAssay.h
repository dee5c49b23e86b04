#pragma once
// The editor of one assay definition. The definition itself, its checks and
// its stored texts are cAssayRecord's; the window shows it and hands it over.
#include <fx.h>

#include <vector>

#include "cAssayRecord.h"
#include "cMDIRecordEditor.h"

class cColorTable;

class cMDIAssay : public cMDIRecordEditor {
  FXDECLARE(cMDIAssay)
protected:
  cMDIAssay() {}

public:
  enum {
    ID_TF_ID = ID_FIRST_CONTROL,  // 55
    ID_TF_TITLE,
    ID_TF_FILTERA,
    ID_TF_FILTERB,
    ID_LB_CALA,  // 59
    ID_CB_CALB,
    ID_LB_CALB,
    ID_LB_CALT,
    ID_TF_CUTA,  // 63
    ID_TF_CUTB,
    ID_TF_SUSA,
    ID_TF_SUSB,
    ID_LB_DIRA,  // 67
    ID_LB_DIRB,
    ID_TB_FACTORS,  // 69
    ID_TF_SLOPE,
    ID_TF_INTER,
    ID_CB_TITERS,  // 72
    ID_TB_TITERS,
    ID_TB_BINS,
    ID_TX_COMMENTS,  // 75
    ID_RULES,
    ID_SAVE,  // 77
    ID_PRINT,
    ID_CLOSE  // 79
  };

  cMDIAssay(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts, FXint x, FXint y,
            FXint w, FXint h);

  virtual bool loadAssay(const FXString& id);
  // True when the definition is invalid (an expression the evaluator refuses).
  bool checkData();
  virtual void updateData();

  // What the controls show, as a record; and the record shown in them.
  cAssayRecord toRecord() const;
  void fromRecord(const cAssayRecord& r);

  // Controls the tests read and drive.
  FXTextField* titleField = nullptr;
  FXTextField* filterField[2] = {};
  FXListBox* formulaList[3] = {};  // A, B, titers
  FXCheckButton* calcBCheck = nullptr;
  FXTextField* cutoffField[2] = {};
  FXTextField* suspectField[2] = {};
  FXListBox* directionList[2] = {};
  cColorTable* factorTable = nullptr;
  FXCheckButton* titerCheck = nullptr;
  FXTextField* slopeField = nullptr;
  FXTextField* interceptField = nullptr;
  cColorTable* titerTable = nullptr;
  cColorTable* binTable = nullptr;
  FXText* commentsText = nullptr;
  FXCheckButton* ruleCheck[KV_RULE_ROWS] = {};
  FXListBox* ruleList[KV_RULE_ROWS] = {};
  FXTextField* ruleField[KV_RULE_ROWS] = {};
  FXButton* saveButton = nullptr;
  FXButton* closeButton = nullptr;

  long onUpdCalBCheck(FXObject*, FXSelector, void*);
  long onUpdTitersCheck(FXObject*, FXSelector, void*);
  long onUpdRules(FXObject*, FXSelector, void*);
  long onCmdRules(FXObject*, FXSelector, void*);
  long onSelTbFactors(FXObject*, FXSelector, void*);

protected:
  virtual void decodeRow(const cDataResult& row);
  virtual bool storeRecord(const FXString& oldId, const FXString& newId);
  virtual void commitTables();
  virtual bool checkBeforeSave();

private:
  void build();
  cColorTable* limitTable(FXComposite* parent, FXSelector id, const char* captionKey);
  std::vector<FXString> names[3];  // the formula names of each list, by item
  int titerLook = -1;              // the titer table's look last drawn (on 1, off 0)
};
