/*
 * Builds and runs the editor window of one assay definition on top of cMDIRecordEditor, which
 * takes this record type's functions through kAssayKind. The window holds the definition only as
 * control contents: toRecord gathers them into a cAssayRecord and fromRecord shows one. Every edit
 * reaches checkData through updateData. checkData fills empty fields with defaults, rejects
 * invalid expressions, clamps the values and writes them back. Before a save, checkBeforeSave also
 * sorts the limit tables, and storeRecord then adds or replaces the record. The names vectors,
 * filled in build, map each formula list item to its formula name.
 */
#include "cMDIAssay.h"

#include "cAssayManager.h"
#include "cColorTable.h"
#include "cFormulaRatio.h"
#include "cLanguage.h"
#include "cMDIDefinitionLists.h"
#include "cText.h"
#include "cTextField.h"
#include "kvHooks.h"

// The FXMAPFUNCS ranges depend on the enum order in the header. Title through filter B is three
// ids, cutoff A through direction B is six, and slope through intercept is two. Inserting an id
// inside a range routes it to onCmdUpdateData as well.
FXDEFMAP(cMDIAssay) cMDIAssayMap[] = {
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_TF_ID, cMDIRecordEditor::onCmdTfId),
    FXMAPFUNC(SEL_CHANGED, cMDIAssay::ID_TF_ID, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNCS(SEL_COMMAND, cMDIAssay::ID_TF_TITLE, cMDIAssay::ID_TF_FILTERB, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIAssay::ID_LB_CALA, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIAssay::ID_LB_CALB, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIAssay::ID_LB_CALT, cMDIRecordEditor::onCmdUpdateData),
    // The list box tells of a choice by command.
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_LB_CALA, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_LB_CALB, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_LB_CALT, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_UPDATE, cMDIAssay::ID_LB_CALB, cMDIAssay::onUpdCalBCheck),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_CB_CALB, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_CB_TITERS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNCS(SEL_COMMAND, cMDIAssay::ID_TF_CUTA, cMDIAssay::ID_LB_DIRB, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_REPLACED, cMDIAssay::ID_TB_FACTORS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIAssay::ID_TB_FACTORS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_SELECTED, cMDIAssay::ID_TB_FACTORS, cMDIAssay::onSelTbFactors),
    FXMAPFUNCS(SEL_COMMAND, cMDIAssay::ID_TF_SLOPE, cMDIAssay::ID_TF_INTER, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_REPLACED, cMDIAssay::ID_TB_TITERS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_UPDATE, cMDIAssay::ID_TB_TITERS, cMDIAssay::onUpdTitersCheck),
    FXMAPFUNC(SEL_REPLACED, cMDIAssay::ID_TB_BINS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_CHANGED, cMDIAssay::ID_TX_COMMENTS, cMDIRecordEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_RULES, cMDIAssay::onCmdRules),
    FXMAPFUNC(SEL_UPDATE, cMDIAssay::ID_RULES, cMDIAssay::onUpdRules),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_SAVE, cMDIRecordEditor::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_PRINT, cMDIRecordEditor::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDIAssay::ID_CLOSE, cMDIRecordEditor::onCmdClose),
};
FXIMPLEMENT(cMDIAssay, cMDIRecordEditor, cMDIAssayMap, ARRAYNUMBER(cMDIAssayMap))

static const FXColor kGrey = FXRGB(150, 150, 150);
static const FXColor kOff = FXRGB(223, 220, 220);
// A rule's op is an index into this array, because the comparison lists are filled from it in this
// order. Reordering it changes the meaning of every stored op.
static const char* const kComparisons[] = {">=", ">", "<=", "<"};

// After a save: the assay list and the case browser show the assay's new id
// and title.
static void refreshRecords() {
  // Each browser hook is called only when it is set, so the refresh still works when no case
  // browser is wired.
  cMDIAssayManager::cmdRefresh();
  if (kvHooks.refreshCaseBrowser) kvHooks.refreshCaseBrowser();
  if (kvHooks.researchCaseBrowser) kvHooks.researchCaseBrowser();
}

// The base editor calls these for the assay record type: existence and solid checks, the new-id
// source, the row getter, two message keys and the refresh run after a save.
static const sRecordEditorKind kAssayKind = {KV_EDITOR_ASSAY,      cAssayManager::assayExists, cAssayManager::assaySolid,
                                             cAssayManager::getNewID, [](const FXString& id) {
                                               return cAssayManager::getAssay(id);
                                             },
                                             "str_openasy",        "str_eraseasysolid",        true,
                                             refreshRecords};

cMDIAssay::cMDIAssay(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint opts, FXint x,
                     FXint y, FXint w, FXint h)
    : cMDIRecordEditor(kAssayKind, client, title, icon, menu, opts, x, y, w, h) {
  build();
}

static FXGroupBox* assayGroup(FXComposite* parent, const char* key, FXuint opts = 0) {
  FXGroupBox* g = new FXGroupBox(parent, kvText(key), GROUPBOX_TITLE_CENTER | FRAME_GROOVE | opts);
  g->setTextColor(kGrey);
  return g;
}

static FXTextField* labelled(FXComposite* parent, const char* key, int columns, FXObject* target, FXSelector id,
                             FXuint opts, FXuint frameOpts = 0) {
  FXVerticalFrame* f = new FXVerticalFrame(parent, frameOpts, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  new FXLabel(f, kvText(key));
  return new cTextField(f, columns, target, id, TEXTFIELD_NORMAL | opts);
}

cColorTable* cMDIAssay::limitTable(FXComposite* parent, FXSelector id, const char* captionKey) {
  // Fixed at 115 pixels wide with KV_LIMIT_COUNT rows of one column. The rows are headed by their
  // index from 0, and every value starts at "0".
  cColorTable* t = new cColorTable(parent, this, id, LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 115, 0);
  t->setTableSize(KV_LIMIT_COUNT, 1);
  t->setVisibleRows(4);
  t->setRowHeaderWidth(30);
  t->setColumnWidth(0, 70);
  t->setColumnText(0, kvText(captionKey));
  t->showVertGrid(FALSE);
  t->setSelectable(false);
  for (int r = 0; r < KV_LIMIT_COUNT; r++) {
    t->setRowText(r, FXStringVal(r));
    t->setItemText(r, 0, "0");
  }
  return t;
}

void cMDIAssay::build() {
  FXVerticalFrame* main = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 2);

  FXHorizontalFrame* top = new FXHorizontalFrame(main, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // The id field belongs to the base editor, which handles its commands through onCmdTfId.
  setIdField(labelled(top, "str_asymdi_id", 15, this, ID_TF_ID, 0));
  titleField = labelled(top, "str_asymdi_title", 10, this, ID_TF_TITLE, LAYOUT_FILL_X, LAYOUT_FILL_X);
  titleField->setText(kvText("str_asymdi_asytitle"));
  const char* filterKeys[2] = {"str_asymdi_filtera", "str_asymdi_filterb"};
  for (int k = 0; k < 2; k++) {
    filterField[k] = labelled(top, filterKeys[k], 10, this, ID_TF_FILTERA + k, TEXTFIELD_INTEGER);
    filterField[k]->setBackColor(FXRGB(245, 245, 255));
    filterField[k]->setTextColor(FXRGB(255, 0, 0));
    // Filter A starts at "410" and filter B at "0", the same defaults checkData puts back when a
    // filter field is emptied.
    filterField[k]->setText(k ? "0" : "410");
  }

  // Calculations.
  FXGroupBox* calc = assayGroup(main, "str_asymdi_calculus", LAYOUT_FILL_X);
  FXHorizontalFrame* calcRow = new FXHorizontalFrame(calc, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  FXVerticalFrame* lists = new FXVerticalFrame(calcRow, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
  new FXLabel(lists, kvText("str_asymdi_cala"));
  formulaList[0] = new FXListBox(lists, this, ID_LB_CALA, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  calcBCheck = new FXCheckButton(lists, kvText("str_asymdi_calb"), this, ID_CB_CALB);
  formulaList[1] = new FXListBox(lists, this, ID_LB_CALB, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  // Three columns filled row by row: a label row of cutoff, direction and suspect, then that
  // calculation's three controls. The loop makes this pair for A and again for B.
  FXMatrix* limits = new FXMatrix(calcRow, 3, MATRIX_BY_COLUMNS, 0, 0, 0, 0, 8, 0, 0, 0, 4, 2);
  for (int k = 0; k < 2; k++) {
    new FXLabel(limits, kvText("str_asymdi_cutoff"));
    new FXLabel(limits, kvText("str_asymdi_direction"));
    new FXLabel(limits, kvText("str_asymdi_suspect"));
    cutoffField[k] = new cTextField(limits, 10, this, ID_TF_CUTA + k, TEXTFIELD_NORMAL);
    directionList[k] = new FXListBox(limits, this, ID_LB_DIRA + k, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
    suspectField[k] = new cTextField(limits, 10, this, ID_TF_SUSA + k, TEXTFIELD_NORMAL);
    for (FXTextField* f : {cutoffField[k], suspectField[k]}) {
      f->setBackColor(FXRGB(235, 255, 230));
      f->setText("0");
    }
    directionList[k]->appendItem(">=");
    directionList[k]->appendItem("<=");
    // Direction offers only ">=" (item 0) and "<=" (item 1). fromRecord relies on these positions.
    directionList[k]->setNumVisible(2);
    directionList[k]->setTextColor(FXRGB(255, 0, 0));
  }

  // Factors, titers, bins.
  FXHorizontalFrame* tables = new FXHorizontalFrame(main, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 5, 0);
  FXGroupBox* factors = assayGroup(tables, "str_asymdi_factors", LAYOUT_FILL_Y);
  factorTable = new cColorTable(factors, this, ID_TB_FACTORS, LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 104, 0);
  factorTable->setTableSize(4, 1);
  factorTable->setVisibleRows(4);
  factorTable->setRowHeaderWidth(30);
  factorTable->setColumnWidth(0, 70);
  factorTable->setColumnText(0, kvText("str_asymdi_precentage"));
  factorTable->showVertGrid(FALSE);
  factorTable->setScrollStyle(HSCROLLER_NEVER | VSCROLLER_NEVER);
  factorTable->setSelectable(false);
  const char* defaults[4] = {"100", "200", "300", "400"};
  for (int r = 0; r < 4; r++) {
    factorTable->setRowText(r, FXStringFormat("x%d", r + 1));
    factorTable->setItemText(r, 0, defaults[r]);
  }
  // Row 0 keeps its default "100" and cannot be edited; the stipple marks it as fixed. checkData
  // writes back only rows 1 to 3 for the same reason.
  factorTable->setCellEditable(0, 0, false);
  factorTable->setStippleColor(FXRGB(230, 230, 200));
  factorTable->getItem(0, 0)->setStipple(STIPPLE_GRAY);

  FXGroupBox* titers = assayGroup(tables, "str_asymdi_titers", LAYOUT_FILL_X | LAYOUT_FILL_Y);
  FXHorizontalFrame* titerRow = new FXHorizontalFrame(titers, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FXVerticalFrame* titerLeft = new FXVerticalFrame(titerRow, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
  titerCheck = new FXCheckButton(titerLeft, kvText("str_asymdi_titerscheck"), this, ID_CB_TITERS);
  new FXFrame(titerLeft, LAYOUT_FILL_Y);
  new FXLabel(titerLeft, kvText("str_asymdi_calt"));
  formulaList[2] = new FXListBox(titerLeft, this, ID_LB_CALT, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FIX_WIDTH, 0, 0, 101, 0);
  new FXVerticalSeparator(titerRow, SEPARATOR_GROOVE | LAYOUT_FILL_Y);
  FXVerticalFrame* equation = new FXVerticalFrame(titerRow, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
  new FXLabel(equation, kvText("str_asymdi_slope"));
  slopeField = new cTextField(equation, 7, this, ID_TF_SLOPE, TEXTFIELD_NORMAL | TEXTFIELD_REAL);
  new FXLabel(equation, kvText("str_asymdi_inter"));
  interceptField = new cTextField(equation, 7, this, ID_TF_INTER, TEXTFIELD_NORMAL | TEXTFIELD_REAL);
  slopeField->setText("0");
  interceptField->setText("0");
  titerTable = limitTable(titerRow, ID_TB_TITERS, "str_asymdi_titer");
  FXGroupBox* bins = assayGroup(tables, "str_asymdi_bins", LAYOUT_FILL_Y);
  binTable = limitTable(bins, ID_TB_BINS, "str_asymdi_bin");

  // Formula lists: each formula in the lists its flags offer it to.
  sFormulaObject* list = cFormulaRatio::listFormulaRatio();
  const int flag[3] = {FORMULA_CALC_A, FORMULA_CALC_B, FORMULA_TITER};
  // Each formula is added to every list whose flag it carries, and its name is pushed to that
  // list's names at the same moment. names[k][i] therefore always names item i of formulaList[k].
  // If several formulas carry FORMULA_DEFAULT for one list, the last one becomes current. A null
  // list leaves all three lists empty.
  for (int i = 0; list && i < cFormulaRatio::getCount(); i++)
    for (int k = 0; k < 3; k++) {
      if (!(list[i].flags & flag[k])) continue;
      names[k].push_back(*list[i].name);
      // Calculations A and B show "name  =  title", while the titer list shows the name alone.
      formulaList[k]->appendItem(k < 2 ? FXStringFormat("%s  =  %s", list[i].name->text(), list[i].title->text())
                                       : *list[i].name);
      if (list[i].flags & FORMULA_DEFAULT) formulaList[k]->setCurrentItem(formulaList[k]->getNumItems() - 1);
    }
  cFormulaRatio::freeFormulaList(list);
  // Each list is given room for every formula, even when it holds fewer.
  for (FXListBox* l : formulaList) l->setNumVisible(cFormulaRatio::getCount());

  // Rules and comments.
  FXHorizontalFrame* bottom = new FXHorizontalFrame(main, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 5, 0);
  // Six rows in the height the window leaves them: thin paddings.
  FXMatrix* rules = new FXMatrix(bottom, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  // Each rule row is a check, a comparison list and a value field. All three send ID_RULES, so any
  // change to a rule runs onCmdRules.
  for (int k = 0; k < KV_RULE_ROWS; k++) {
    ruleCheck[k] = new FXCheckButton(rules, kvText(FXStringFormat("str_asymdi_rule%d", k + 1).text()), this, ID_RULES,
                                     CHECKBUTTON_NORMAL | LAYOUT_FILL_COLUMN | LAYOUT_CENTER_Y, 0, 0, 0, 0, 1, 1, 0, 0);
    ruleList[k] = new FXListBox(rules, this, ID_RULES, FRAME_SUNKEN | FRAME_THICK, 0, 0, 0, 0, 2, 2, 0, 0);
    for (const char* c : kComparisons) ruleList[k]->appendItem(c);
    ruleList[k]->setNumVisible(4);
    ruleField[k] = new cTextField(rules, 6, this, ID_RULES, TEXTFIELD_NORMAL | TEXTFIELD_REAL | TEXTFIELD_LIMITED, 0, 0,
                                   0, 0, 2, 2, 0, 0);
    ruleField[k]->setText("0");
  }
  FXVerticalFrame* notes = new FXVerticalFrame(bottom, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1);
  new FXLabel(notes, kvText("str_asymdi_comments"));
  FXHorizontalFrame* box = new FXHorizontalFrame(notes, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0,
                                                 0, 0, 0, 0, 0, 0, 0);
  commentsText = new cText(box, this, ID_TX_COMMENTS, TEXT_WORDWRAP | TEXT_NO_TABS | LAYOUT_FILL_X | LAYOUT_FILL_Y);

  FXHorizontalFrame* buttons = new FXHorizontalFrame(main, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 6, 0);
  closeButton = new FXButton(buttons, kvText("str_but_close"), nullptr, this, ID_CLOSE,
                             BUTTON_NORMAL | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 100, 0);
  saveButton = new FXButton(buttons, kvText("str_asymdi_save"), nullptr, this, ID_SAVE,
                            BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 100,
                            0);
}

static FXString current(const FXListBox* list, const std::vector<FXString>& names) {
  const int i = list->getCurrentItem();
  // An empty string when no item is current, or when the index falls outside names.
  return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : FXString::null;
}

// Selects the last item whose name equals name. With no match, the current item stays as it was.
static void choose(FXListBox* list, const std::vector<FXString>& names, const FXString& name) {
  for (size_t i = 0; i < names.size(); i++)
    if (names[i] == name) list->setCurrentItem(static_cast<int>(i));
}

cAssayRecord cMDIAssay::toRecord() const {
  cAssayRecord r;
  r.id = getIdField()->getText();
  r.title = titleField->getText();
  r.filterA = filterField[0]->getText();
  r.filterB = filterField[1]->getText();
  for (int i = 0; i < 4; i++) r.factors[i] = factorTable->getItemText(i, 0);
  r.calcB = calcBCheck->getCheck() == TRUE;
  for (int k = 0; k < 2; k++) {
    r.formula[k] = current(formulaList[k], names[k]);
    r.cutoff[k] = cutoffField[k]->getText();
    // The direction is stored as its text, ">=" or "<=", not as an index.
    r.direction[k] = directionList[k]->getItemText(directionList[k]->getCurrentItem());
    r.suspect[k] = suspectField[k]->getText();
  }
  r.titer = titerCheck->getCheck() == TRUE;
  r.slope = slopeField->getText();
  r.intercept = interceptField->getText();
  r.titerFormula = current(formulaList[2], names[2]);
  for (int i = 0; i < KV_LIMIT_COUNT; i++) {
    r.titerLimits[i] = titerTable->getItemText(i, 0);
    r.binLimits[i] = binTable->getItemText(i, 0);
  }
  r.comments = commentsText->getText();
  for (int k = 0; k < KV_RULE_ROWS; k++)
    r.rules[k] = {ruleCheck[k]->getCheck() == TRUE, ruleList[k]->getCurrentItem(), ruleField[k]->getText()};
  return r;
}

void cMDIAssay::fromRecord(const cAssayRecord& r) {
  kvShowText(getIdField(), r.id);
  kvShowText(titleField, r.title);
  kvShowText(filterField[0], r.filterA);
  kvShowText(filterField[1], r.filterB);
  for (int i = 0; i < 4; i++) factorTable->setItemText(i, 0, r.factors[i]);
  calcBCheck->setCheck(r.calcB);
  for (int k = 0; k < 2; k++) {
    choose(formulaList[k], names[k], r.formula[k]);
    kvShowText(cutoffField[k], r.cutoff[k]);
    // Any direction other than "<=" shows as ">=".
    directionList[k]->setCurrentItem(r.direction[k] == "<=" ? 1 : 0);
    kvShowText(suspectField[k], r.suspect[k]);
  }
  titerCheck->setCheck(r.titer);
  kvShowText(slopeField, r.slope);
  kvShowText(interceptField, r.intercept);
  choose(formulaList[2], names[2], r.titerFormula);
  for (int i = 0; i < KV_LIMIT_COUNT; i++) {
    titerTable->setItemText(i, 0, r.titerLimits[i]);
    binTable->setItemText(i, 0, r.binLimits[i]);
  }
  commentsText->setText(r.comments);
  for (int k = 0; k < KV_RULE_ROWS; k++) {
    ruleCheck[k]->setCheck(r.rules[k].on);
    // The op is used directly as an item index in the comparison list.
    ruleList[k]->setCurrentItem(r.rules[k].op);
    kvShowText(ruleField[k], r.rules[k].value);
  }
}

bool cMDIAssay::loadAssay(const FXString& id) { return loadRecord(id); }

void cMDIAssay::decodeRow(const cDataResult& row) {
  // The record starts from the controls, so whatever r.read does not set keeps its current value
  // in the window.
  cAssayRecord r = toRecord();
  r.read(row);
  fromRecord(r);
}

bool cMDIAssay::checkData() {
  // The base version is called by name because updateData is overridden to call checkData, so a
  // plain call would recurse.
  cMDIRecordEditor::updateData();
  // Empty fields get their defaults here, before the record is read, so the checks never see an
  // empty filter, cutoff or suspect.
  if (filterField[0]->getText().empty()) filterField[0]->setText("410");
  for (FXTextField* f : {filterField[1], cutoffField[0], cutoffField[1], suspectField[0], suspectField[1]})
    if (f->getText().empty()) f->setText("0");
  cAssayRecord r = toRecord();
  // A non-negative result marks a refused expression. The user is warned, true is returned, and
  // the fields keep what was typed, unclamped.
  if (r.checkExpressions() >= 0) {
    warn("str_invalidexp");
    return true;
  }
  r.clamp();
  // Row 0 is fixed and is left as it is; only the editable factors 1 to 3 take their clamped
  // values.
  for (int i = 1; i < 4; i++) factorTable->setItemText(i, 0, r.factors[i]);
  for (int i = 0; i < KV_LIMIT_COUNT; i++) {
    titerTable->setItemText(i, 0, r.titerLimits[i]);
    binTable->setItemText(i, 0, r.binLimits[i]);
  }
  slopeField->setText(r.slope);
  interceptField->setText(r.intercept);
  return false;
}

// Every change the message map routes to onCmdUpdateData ends here, so the window is checked and
// clamped after each edit.
void cMDIAssay::updateData() { checkData(); }

void cMDIAssay::commitTables() {
  // Commits any cell still being edited in each table, so the record read afterwards includes it.
  for (cColorTable* t : {factorTable, titerTable, binTable}) t->acceptInput(TRUE);
}

bool cMDIAssay::checkBeforeSave() {
  // An invalid definition stops the save, and nothing is sorted.
  if (checkData()) return false;
  // Sorted in the window whatever the save then comes to.
  cAssayRecord r = toRecord();
  // The sorted limits are written back before the save is attempted, so the window shows them
  // sorted even if storing then fails.
  r.sortLimits();
  for (int i = 0; i < KV_LIMIT_COUNT; i++) {
    titerTable->setItemText(i, 0, r.titerLimits[i]);
    binTable->setItemText(i, 0, r.binLimits[i]);
  }
  return true;
}

bool cMDIAssay::storeRecord(const FXString& oldId, const FXString& newId) {
  cAssayRecord r = toRecord();
  r.id = newId;
  // An empty oldId means a new record, which is added; otherwise the record stored under oldId is
  // replaced and takes the id newId.
  return oldId.empty() ? r.add() : r.set(oldId);
}

// Runs on the B formula list's update pass. B's formula, direction, cutoff and suspect are usable
// only while the calculation B check is on.
long cMDIAssay::onUpdCalBCheck(FXObject*, FXSelector, void*) {
  const bool on = calcBCheck->getCheck() == TRUE;
  for (FXWindow* w : std::initializer_list<FXWindow*>{formulaList[1], directionList[1], cutoffField[1], suspectField[1]})
    on ? w->enable() : w->disable();
  return 1;
}

long cMDIAssay::onUpdTitersCheck(FXObject*, FXSelector, void*) {
  const bool on = titerCheck->getCheck() == TRUE;
  // A cell edit still open in the titer table is dropped, not committed, before the table is
  // disabled.
  if (!on) titerTable->acceptInput(FALSE);
  for (FXWindow* w : std::initializer_list<FXWindow*>{titerTable, slopeField, interceptField, formulaList[2]})
    on ? w->enable() : w->disable();
  // The colours and scroll style are redrawn only when the on/off state changes. titerLook starts
  // at -1, so the first pass always draws them.
  if (titerLook == (on ? 1 : 0)) return 1;
  titerLook = on ? 1 : 0;
  // When off, the background and text share one colour, so the limits fade into the table.
  const FXColor back = on ? FXRGB(255, 255, 255) : kOff, text = on ? FXRGB(0, 0, 0) : kOff;
  for (int r = 0; r < KV_LIMIT_COUNT; r++) titerTable->setCellColor(r, 0, back);
  titerTable->setBackColor(back);
  titerTable->setTextColor(text);
  titerTable->getRowHeader()->setTextColor(text);
  titerTable->getColumnHeader()->setTextColor(text);
  // When on, the vertical scroller is always shown; when off, there is none.
  titerTable->setScrollStyle(on ? (HSCROLLER_NEVER | VSCROLLER_ALWAYS) : (HSCROLLER_NEVER | VSCROLLER_NEVER));
  titerTable->recalc();
  return 1;
}

// Each rule's comparison and value can be changed only while that rule's check is on.
long cMDIAssay::onUpdRules(FXObject*, FXSelector, void*) {
  for (int k = 0; k < KV_RULE_ROWS; k++) {
    const bool on = ruleCheck[k]->getCheck() == TRUE;
    on ? ruleList[k]->enable() : ruleList[k]->disable();
    on ? ruleField[k]->enable() : ruleField[k]->disable();
  }
  return 1;
}

long cMDIAssay::onCmdRules(FXObject*, FXSelector, void*) {
  // An emptied rule value becomes "0" before the data is checked.
  for (FXTextField* f : ruleField)
    if (f->getText().empty()) f->setText("0");
  updateData();
  return 1;
}

// Returning 1 marks a selection in the factor table as handled, so the message goes no further.
long cMDIAssay::onSelTbFactors(FXObject*, FXSelector, void*) { return 1; }
