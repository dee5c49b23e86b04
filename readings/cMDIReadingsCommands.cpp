// The readings window's commands: typed, pasted and re-read ODs, the column
// choice, the template, the reports, the plate rules, the chart kind, saving
// and closing.
#include <fxkeys.h>

#include <cstdlib>

#include "cCaseManager.h"
#include "cChartColumn.h"
#include "cColorTable.h"
#include "cDLGCasePopEdit.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cReadingsManager.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvReadingsView.h"
#include "kvSchema.h"
#include "kvWiring.h"


void cMDIReadings::acceptEdits() {
  plateTable1->acceptInput(TRUE);
  plateTable2->acceptInput(TRUE);
}

// ---------------------------------------------------------------- ODs

bool cMDIReadings::storeOd(const cLocInfo& at, double od) {
  if (at.caseRow >= 0) {
    if (at.caseRow >= caseList1->getNumRows()) return false;
    sReadingCase* c = caseOfRow(at.caseRow);
    if (!c || at.valueIndex < 0 || at.valueIndex >= static_cast<int>(c->sampleValues.size())) return false;
    c->sampleValues[at.valueIndex] = od;
    return true;
  }
  if (at.caseRow == -1 || at.reading < 0 || at.reading >= static_cast<int>(readings.size())) return false;
  // A control's OD belongs to every case of its reading that covers its plate.
  sReading& r = readings[at.reading];
  bool stored = false;
  for (sReadingCase& c : r.cases) {
    if (at.plate < c.startPlate || at.plate > c.startPlate + c.plateCount - 1) continue;
    const long long index = static_cast<long long>(at.plate - c.startPlate) * r.blockStride() + at.valueIndex;
    if (index < 0 || index >= static_cast<long long>(c.controlValues.size())) continue;
    c.controlValues[index] = od;
    stored = true;
  }
  return stored;
}

void cMDIReadings::storeCells(cColorTable* table, const std::vector<sTableCell>& cells) {
  // Every text must be an OD before any is taken.
  for (const sTableCell& cell : cells) {
    if (!table->getItemData(cell.row, cell.col)) continue;
    double od = 0;
    const FXString text = table->getItemText(cell.row, cell.col);
    if (!kvOdOfText(text, od)) {
      // Named as its headers show it: "P1:" and the row, then the column, in
      // plate table 1; the well's row in plate table 2, one OD a row.
      FXString name = table->getRowText(cell.row);
      if (table == plateTable1) name += table->getColumnText(cell.col);
      kvMessage::warning(oWinMain, MBOX_OK, kvText("str_warning"), kvOdRefusal(name, text));
      drawPlateTables();
      return;
    }
  }
  for (const sTableCell& cell : cells) {
    const cLocInfo* at = static_cast<const cLocInfo*>(table->getItemData(cell.row, cell.col));
    double od = 0;
    if (at && kvOdOfText(table->getItemText(cell.row, cell.col), od)) storeOd(*at, od);
  }
  drawPlateTables();
}

long cMDIReadings::onCmdPlateTable(cColorTable* table, void* ptr) {
  updateData();
  const FXTableRange* range = static_cast<const FXTableRange*>(ptr);
  if (pasting) {
    // The paste stores the cells it pasted into once it has pasted them all.
    if (range) pasted.push_back({range->fm.row, range->fm.col});
    return 1;
  }
  std::vector<sTableCell> cells;
  if (range) {
    cells.push_back({range->fm.row, range->fm.col});
  } else {
    const FXint r0 = table->getSelStartRow(), r1 = table->getSelEndRow();
    const FXint c0 = table->getSelStartColumn(), c1 = table->getSelEndColumn();
    // Without a selection there is nothing to store: never the whole table,
    // whose texts are only rounded pictures of the ODs.
    if (r0 < 0 || r1 < 0 || c0 < 0 || c1 < 0) return 1;
    for (FXint r = FXMIN(r0, r1); r <= FXMAX(r0, r1); r++)
      for (FXint c = FXMIN(c0, c1); c <= FXMAX(c0, c1); c++) cells.push_back({r, c});
  }
  storeCells(table, cells);
  return 1;
}

long cMDIReadings::onCmdPlateTable1(FXObject*, FXSelector, void* ptr) { return onCmdPlateTable(plateTable1, ptr); }

long cMDIReadings::onCmdPlateTable2(FXObject*, FXSelector, void* ptr) { return onCmdPlateTable(plateTable2, ptr); }

long cMDIReadings::onPastePlateTable(FXObject*, FXSelector, void*) {
  cColorTable* table = tabBook->getCurrent() == 0 ? plateTable1 : tabBook->getCurrent() == 1 ? plateTable2 : nullptr;
  if (!table) return 1;
  pasting = true;
  pasted.clear();
  table->handle(this, FXSEL(SEL_COMMAND, FXTable::ID_PASTE_SEL), nullptr);
  pasting = false;
  // Exactly the cells that took a pasted text; nothing when nothing was pasted.
  std::vector<sTableCell> cells;
  cells.swap(pasted);
  if (cells.empty()) return 1;
  updateData();
  storeCells(table, cells);
  return 1;
}

long cMDIReadings::onKeyPlateTable(FXObject*, FXSelector, void* ptr) {
  // Ctrl+V in a plate table pastes as the window's paste does.
  const FXEvent* ev = static_cast<const FXEvent*>(ptr);
  if (ev && (ev->state & CONTROLMASK) && (ev->code == KEY_v || ev->code == KEY_V))
    return onPastePlateTable(nullptr, 0, nullptr);
  return 0;
}

long cMDIReadings::onCmdCalcSel(FXObject*, FXSelector, void*) {
  if (totalPlates <= 0) return 1;
  int wanted = 1;
  for (FXMenuCheck* check : calcChecks)
    if (check->getCheck()) wanted++;
  const bool mean = meanCheck->getCheck() != FALSE;
  if (!drawnSinceGiven || plateTable2->getNumColumns() != wanted || averaging != mean) {
    updateData();
    drawPlateTables();
  }
  return 1;
}

long cMDIReadings::onCmdShowStats(FXObject*, FXSelector, void*) {
  const bool show = statsCheck->getCheck() != FALSE;
  if (show != (statsPanel->shown() != FALSE)) {
    if (show)
      statsPanel->show();
    else
      statsPanel->hide();
    recalc();
  }
  return 1;
}

// ---------------------------------------------------------------- re-read

long cMDIReadings::onCmdReread(FXObject*, FXSelector, void*) {
  if (totalPlates <= 0 || rereading) return 1;
  // Only No ends it: a box closed otherwise (Escape) reads the plates again.
  if (kvMessage::question(oWinMain, MBOX_YES_NO, kvText("str_question"), kvText("str_rerdw"), MBOX_CLICKED_NO) ==
      MBOX_CLICKED_NO)
    return 1;
  // Reading a plate lets pending events run: a close that arrives meanwhile
  // is refused (canClose) until the plates are stored.
  rereading = true;
  bool stored = false;
  int p = 0;
  for (sReading& r : readings) {
    const FXString filterA = r.assayRow ? r.assayRow->getCellString(0, KV_ASSAY_FILTERA) : FXString::null;
    const FXString filterB = r.assayRow ? r.assayRow->getCellString(0, KV_ASSAY_FILTERB) : FXString::null;
    const int count = r.plateCount;
    double** plates = cReadingsManager::remakeReading(filterA, filterB, count, p, totalPlates);
    if (!plates) break;
    for (int i = 0; i < count; i++, p++) {
      // The ODs as read, straight into the cases: every other plate keeps its
      // ODs exactly, whatever its cells show.
      for (int w = 0; w < 96; w++) {
        const cLocInfo* at = static_cast<const cLocInfo*>(plateTable1->getItemData(8 * p + w / 12, w % 12));
        if (!at) continue;
        const cLocInfo record = *at;
        if (storeOd(record, plates[i][w] < 0 ? 0.0 : plates[i][w])) stored = true;
      }
      std::free(plates[i]);
    }
    std::free(plates);
  }
  rereading = false;
  if (stored) {
    updateData();
    drawPlateTables();
  }
  return 1;
}

// ---------------------------------------------------------------- template

long cMDIReadings::onCmdTemplate(FXObject*, FXSelector, void*) {
  acceptEdits();
  if (selectedRow < 0 || selectedRow >= caseList1->getNumRows()) {
    kvMessage::warning(oWinMain, MBOX_OK, kvText("str_warning"), kvText("str_invalid_nocasesel"));
    return 1;
  }
  const FXString id = caseOfRow(selectedRow)->templateId;
  if (!cTemplateManager::templateExists(id)) {
    kvMessage::warning(oWinMain, MBOX_OK, kvText("str_warning"), kvText("str_rdgmdi_opentpl"));
    return 0;
  }
  // The registry keys windows by title alone: only a template editor under
  // this id is the template's own window.
  cMDIChild* open = oWinMain ? oWinMain->getWindow(id) : nullptr;
  const FXMetaClass* editor = FXMetaClass::getMetaClassFromName("cMDITemplate");
  if (open && editor && open->isMemberOf(editor))
    oWinMain->raiseWindow(id);
  else
    cTemplateManager::editTemplate(getMdiClient(), getMdiMenu(), id);
  return 1;
}

// ---------------------------------------------------------------- case edit

long cMDIReadings::onCmdCaseEdit(FXObject*, FXSelector, void*) {
  acceptEdits();
  if (selectedRow < 0 || selectedRow >= caseList1->getNumRows()) {
    kvMessage::warning(oWinMain, MBOX_OK, kvText("str_warning"), kvText("str_invalid_nocasesel"));
    return 1;
  }
  // The editor works on the stored case.
  if (!saved) {
    if (kvMessage::warning(oWinMain, MBOX_YES_NO, kvText("str_warning"), kvText("str_rdgmdi_mustsave")) !=
        MBOX_CLICKED_YES)
      return 1;
    saveData();
    if (!saved) return 1;
  }
  const int row = selectedRow;
  sReadingCase* c = caseOfRow(row);
  if (!c) return 1;
  const FXString assayId = readings[c->readingIndex].assayId;
  if (!cCaseManager::caseExists(c->id, assayId)) return 1;
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : this;
  cDLGCasePopEdit editor(owner, c->id, assayId);
  if (!editor.execute(PLACEMENT_OWNER)) return 1;
  c = caseOfRow(row);
  c->id = editor.getCase();
  c->population = editor.getPopulation();
  c->age = editor.getAge();
  c->bleedDate = editor.getBlDate();
  for (cColorTable* list : {caseList1, caseList2}) {
    list->setItemText(row, 1, c->id);
    list->setItemText(row, 3, c->population);
    list->setItemText(row, 5, c->age);
  }
  selectCase(row, -1);
  retitleChart(row);
  return 1;
}

// ---------------------------------------------------------------- reports

long cMDIReadings::onCmdReport(FXObject*, FXSelector sel, void*) {
  acceptEdits();
  if (!saved) {
    if (kvMessage::warning(oWinMain, MBOX_YES_NO, kvText("str_warning"), kvText("str_rdgmdi_mustsaverep")) !=
        MBOX_CLICKED_YES)
      return 1;
    saveData();
    if (!saved) return 1;
  }
  static const kvReportKind kinds[] = {KV_REPORT_CASE_ANALYSIS, KV_REPORT_CASE_COMPARE, KV_REPORT_CASE_COMBINE,
                                       KV_REPORT_CASE_SBS,      KV_REPORT_TOTAL_COUNTS,  KV_REPORT_TITER_BREAKDOWN,
                                       KV_REPORT_VACCINE_HISTORY, KV_REPORT_VACCINE_DATE};
  const int which = FXSELID(sel) - ID_REPORT_CA;
  if (which < 0 || which >= static_cast<int>(sizeof(kinds) / sizeof(kinds[0]))) return 1;
  kvCaseReceiver receiver = kvWiring.receivers[kinds[which]];
  if (!receiver) {
    kvNotBuilt("report");
    return 1;
  }
  cSortList* list = new cSortList(this);
  for (FXint r = 0; r < caseList1->getNumRows(); r++) {
    list->appendRow({caseList1->getItemText(r, 4), caseList1->getItemText(r, 1)});
    list->selectItem(r, FALSE);
  }
  receiver(getMdiClient(), getMdiMenu(), *list);
  delete list;
  return 1;
}

// ---------------------------------------------------------------- rules, charts

long cMDIReadings::onCmdShowRules(FXObject*, FXSelector, void*) {
  FXDialogBox dialog(oWinMain ? static_cast<FXWindow*>(oWinMain) : this, kvText("str_rdgmdi_rules"),
                     DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  FXVerticalFrame* frame = new FXVerticalFrame(&dialog, LAYOUT_CENTER_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXHorizontalFrame* sunken =
      new FXHorizontalFrame(frame, FRAME_SUNKEN | FRAME_THICK, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FXText* rules = new FXText(sunken, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 200,
                             3, 3, 2, 2);
  rules->setText(rulesText);
  new FXButton(frame, kvText("str_but_close"), nullptr, &dialog, FXDialogBox::ID_ACCEPT,
               BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_CENTER_X);
  dialog.execute(PLACEMENT_OWNER);
  return 1;
}

long cMDIReadings::onCmdChart(FXObject*, FXSelector sel, void*) {
  const int which = FXSELID(sel) - ID_CHPOINT;
  static const FXuint types[3] = {CHART_POINTS, CHART_LINES, CHART_BARS};
  if (which < 0 || which > 2) return 1;
  for (int i = 0; i < 3; i++) chartButtons[i]->setState(i == which ? STATE_DOWN : STATE_UP);
  for (cChartContent& chart : charts) chart.setType(types[which]);
  chartColumn->rowChanged(-1);
  return 1;
}
