// Changes stored elsewhere reach an open readings window: a template or an
// assay changed, a case and its population edited.
#include <vector>

#include "CaseChange.h"
#include "cChartColumn.h"
#include "cColorTable.h"
#include "cMDIReadings.h"
#include "cReadingBuilder.h"
#include "cWinMain.h"
#include "core.h"
#include "kvReadingsView.h"
#include "kvSchema.h"

void cMDIReadings::refreshAll(long (cMDIReadings::*handler)(FXObject*, FXSelector, void*), CaseChange& change) {
  if (!oWinMain || !oWinMain->readingsWindows) return;
  FXDict* windows = oWinMain->readingsWindows;
  for (FXint i = windows->first(); i < windows->size(); i = windows->next(i))
    if (cMDIReadings* w = static_cast<cMDIReadings*>(windows->data(i))) (w->*handler)(nullptr, 0, &change);
}

void cMDIReadings::retitleChart(int row) {
  if (row < 0 || row >= static_cast<int>(charts.size()) || row >= caseList1->getNumRows()) return;
  const sReadingCase* c = caseOfRow(row);
  charts[row].setTitle(kvChartTitle(windowPlateOfRow(row), c->id, nullptr, readings[c->readingIndex].assayId));
  // Drawn anew with its new title.
  chartColumn->rowChanged(row);
}

long cMDIReadings::onRefreshTpl(FXObject*, FXSelector, void* data) {
  const CaseChange* change = static_cast<const CaseChange*>(data);
  if (!change) return 1;
  const FXString oldId = change->text(0), newId = change->text(1);
  bool changed = false;
  for (sReading& r : readings)
    for (sReadingCase& c : r.cases)
      if (c.templateId == oldId) {
        c.templateId = newId;
        changed = true;
      }
  // Drawn once for all of them: a month of cases of one template would
  // otherwise be evaluated once per case.
  if (changed) selectCase(selectedRow, -1);
  return 1;
}

long cMDIReadings::onRefreshAsy(FXObject*, FXSelector, void* data) {
  const CaseChange* change = static_cast<const CaseChange*>(data);
  if (!change) return 1;
  const FXString oldId = change->text(0), newId = change->text(1), title = change->text(5);
  int row = 0;
  for (sReading& r : readings) {
    if (r.assayId != oldId) {
      row += r.caseCount();
      continue;
    }
    // Without the stored row the reading keeps its definitions, under the
    // new id and title all the same.
    if (change->row && change->row->getRowCount() > 0) {
      r.assayRow = change->row->copy();
      cReadingBuilder::parseAssay(r, r.assayRow.get());
    }
    r.assayId = newId;
    r.assayTitle = title;
    for (int i = 0; i < r.caseCount(); i++, row++) {
      caseList1->setItemText(row, 4, newId);
      caseList2->setItemText(row, 4, newId);
      retitleChart(row);
    }
  }
  selectCase(selectedRow, -1);
  return 1;
}

long cMDIReadings::onRefresh(FXObject*, FXSelector, void* data) {
  const CaseChange* change = static_cast<const CaseChange*>(data);
  // A reading never stored holds none of the stored cases.
  if (!change || newReadingFlag) return 1;
  FXString slot[9];
  for (int i = 0; i < 9; i++) slot[i] = change->text(i);
  const cDataResult* row9 = change->row && change->row->getRowCount() > 0 ? change->row.get() : nullptr;
  int row = 0;
  std::vector<int> edited;  // rows of the case edited
  for (sReading& r : readings) {
    for (sReadingCase& c : r.cases) {
      if (c.population == slot[2]) {
        c.population = slot[3];
        caseList1->setItemText(row, 3, slot[3]);
        caseList2->setItemText(row, 3, slot[3]);
      }
      if (c.id == slot[0] && r.assayId == slot[5]) {
        c.id = slot[1];
        c.age = slot[4];
        c.bleedDate = slot[6];
        // Without the case's row the fields read from it stay as they were.
        if (row9) {
          c.veterinarian = row9->getCellString(0, KV_CASE_VETERINARIAN);
          c.reason = row9->getCellString(0, KV_CASE_REASON);
          c.spType = row9->getCellString(0, KV_CASE_SPTYPE);
          c.comments = row9->getCellString(0, KV_CASE_COMMENTS);
        }
        c.breed1 = slot[7];
        c.breed2 = slot[8];
        for (cColorTable* list : {caseList1, caseList2}) {
          list->setItemText(row, 1, c.id);
          list->setItemText(row, 5, c.age);
        }
        edited.push_back(row);
      }
      row++;
    }
  }
  if (edited.empty()) return 1;
  selectCase(selectedRow, -1);
  for (int r : edited) retitleChart(r);
  return 1;
}
