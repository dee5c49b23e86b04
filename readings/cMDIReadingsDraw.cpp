// The readings window writing one evaluation of its readings into its
// widgets. The evaluation itself is cPlateEvaluator's; nothing is computed here.
#include <cmath>

#include "cChartColumn.h"
#include "cColorTable.h"
#include "cColorsManager.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cPlateEvaluator.h"
#include "kvFit.h"
#include "kvReadingsView.h"

namespace {

// The fills the tables use: white for blank wells, grey for negative controls, red for positive
// controls, blue for the wells of the selected case, and a light grey for the result cells of
// first-well rows of plate table 2.
const FXColor WHITE = FXRGB(255, 255, 255);
const FXColor NEGATIVE_CONTROL = FXRGB(200, 200, 200);
const FXColor POSITIVE_CONTROL = FXRGB(255, 90, 90);
const FXColor SELECTED_CASE = FXRGB(180, 180, 255);
const FXColor RESULT_ROW = FXRGB(247, 247, 247);
const FXuint ALL_BORDERS = FXTableItem::LBORDER | FXTableItem::RBORDER | FXTableItem::TBORDER | FXTableItem::BBORDER;
// Marks the second well of a pair, in plate table 1 (odd columns in pair mode) and in the OD cell
// of plate table 2.
const FXStipplePattern GREY_STIPPLE = STIPPLE_GRAY;


// Adds borders to what a cell already has, so two neighbours can each draw their side. A cell
// outside the table is skipped, so callers may pass the neighbours of edge wells, such as row -1
// or the row past the last plate.
void addBorders(FXTable* t, FXint r, FXint c, FXuint borders) {
  if (r < 0 || c < 0 || r >= t->getNumRows() || c >= t->getNumColumns()) return;
  t->setItemBorders(r, c, t->getItemBorders(r, c) | borders);
}

// A well's name in the row headers: "P1:A3".
FXString wellName(int plate, int well) { return FXStringFormat("P%d:%c%d", plate + 1, 'A' + well / 12, well % 12 + 1); }

// A computed value that may be left out: "N/A" where the assay has none.
FXString valueOrNa(bool has, double value) { return has ? cMDIReadings::calculVal(value) : kvText("str_na"); }

}  // namespace

// Set before the early return, so an empty window also counts as drawn for onCmdCalcSel's test.
void cMDIReadings::drawPlateTables() {
  drawnSinceGiven = true;
  if (totalPlates <= 0 || readings.empty()) return;

  sEvalOptions options;
  options.selectedCase = selectedRow;
  for (int i = 0; i < KV_CHECK_COUNT; i++) options.checks[i] = calcChecks[i]->getCheck() != FALSE;
  options.averaging = meanCheck->getCheck() != FALSE;
  // Every case's: a click on another case then shows its own without a
  // new evaluation.
  options.everyCaseStatistics = true;
  // Kept so onCmdCalcSel can tell whether the mean check changed since this evaluation.
  averaging = options.averaging;
  cPlateEvaluator::evaluate(readings.data(), static_cast<int>(readings.size()), options, evaluation);
  const sEvalResult& ev = evaluation;
  rulesText = ev.rulesText;

  // The reading of each window plate.
  std::vector<const sReading*> plateReading;
  // Maps a window plate to its reading: readings of 2 and 3 plates give five entries, window
  // plates 0-1 to the first and 2-4 to the second.
  for (const sReading& r : readings)
    for (int k = 0; k < r.plateCount; k++) plateReading.push_back(&r);

  // 1. Plate table 1 anew: every well blank, white, without a record.
  for (FXint r = 0; r < plateTable1->getNumRows(); r++)
    for (FXint c = 0; c < 12; c++) plateTable1->setItemData(r, c, nullptr);
  // The cells dropped their pointers just above, so freeing the old records leaves no cell
  // pointing at them.
  wellRecords.clear();
  // Plate k takes rows 8k to 8k+7: plate 2 fills rows 16-23.
  for (int k = 0; k < totalPlates && k < static_cast<int>(plateReading.size()); k++) {
    const sReading& r = *plateReading[k];
    for (int row = 8 * k; row < 8 * k + 8; row++) {
      for (int c = 0; c < 12; c++) {
        plateTable1->setItemText(row, c, FXString::null);
        plateTable1->setItemJustify(row, c, 0);
        plateTable1->setCellEditable(row, c, false);
        plateTable1->setCellColor(row, c, WHITE);
        plateTable1->setItemStipple(row, c, r.pairMode() && c % 2 == 1 ? GREY_STIPPLE : STIPPLE_NONE);
        // A top border on a plate's first row, except on plate 0, separates plates; orientation 2
        // draws a bottom border on every row, any other a right border on every cell plus a bottom
        // border on the plate's last row.
        FXuint borders = (k > 0 && row == 8 * k) ? FXTableItem::TBORDER : 0;
        if (r.orientation == 2)
          borders |= FXTableItem::BBORDER;
        else
          borders |= FXTableItem::RBORDER | (row == 8 * k + 7 ? FXTableItem::BBORDER : 0);
        plateTable1->setItemBorders(row, c, borders);
      }
    }
  }

  // 2. Plate table 2: one column per check that is set, after the OD.
  const sReading* selectedReading = readingOfRow(selectedRow);
  std::vector<int> shown;  // the checks set, in menu order
  for (int i = 0; i < KV_CHECK_COUNT; i++)
    if (options.checks[i]) shown.push_back(i);
  // The OD column plus one per set check: three checks set give four columns.
  const int columns = 1 + static_cast<int>(shown.size());
  // Rows are written once; a table whose rows do not match the walk starts again.
  size_t expected = ev.rows.size();
  for (const sPlateResult& p : ev.plates)
    if (p.entered) expected += p.controlCount;
  // Plate table 2 has one row per sample row plus the control rows of entered plates; with 2
  // entered plates of 4 controls and 80 sample rows it must have 88 rows, otherwise it is built
  // anew.
  bool first = plateTable2->getNumRows() == 0 || static_cast<size_t>(plateTable2->getNumRows()) != expected;
  if (first) {
    // Every row at once, its cells set by the walk below.
    plateTable2->setTableSize(0, columns);
    // The old rows and their item data go before their records are freed.
    plateTable2->resetRows(static_cast<FXint>(expected));
    controlRecords.clear();
    sampleRecords.clear();
    plateTable2->layout();
  } else if (plateTable2->getNumColumns() != columns) {
    // Columns are inserted or removed after column 0, so the OD column and the records in its item
    // data stay with their rows; only that column remains editable.
    const int have = plateTable2->getNumColumns();
    if (have < columns)
      plateTable2->insertColumns(1, columns - have);
    else
      plateTable2->removeColumns(1, have - columns);
    plateTable2->layout();
    for (FXint r = 0; r < plateTable2->getNumRows(); r++) {
      for (FXint c = 0; c < columns; c++) {
        plateTable2->setItemJustify(r, c, 0);
        plateTable2->setCellEditable(r, c, c == 0);
      }
      plateTable2->getRowHeader()->setItemJustify(r, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
    }
  }
  // Rows written before are cleared (new ones have nothing yet).
  for (FXint r = 0; !first && r < plateTable2->getNumRows(); r++) {
    for (FXint c = 0; c < columns; c++) {
      plateTable2->setItemText(r, c, FXString::null);
      // Columns move when the choice changes: no cell keeps a class colour.
      if (cColorTableItem* item = plateTable2->getItem(r, c)) item->useTextColor = false;
    }
    // A sample record loses its value here and gets it back below only when the evaluation has
    // one.
    if (cLocInfo* at = static_cast<cLocInfo*>(plateTable2->getItemData(r, 0))) at->hasValue = false;
  }
  std::vector<int> columnOf(KV_CHECK_COUNT, -1);
  drawnColumns = shown;
  plateTable2->setColumnText(0, kvText("str_rdgmdi_od"));
  // columnOf maps a check to its table column, -1 when hidden: with checks 0 and 3 set, check 0
  // goes to column 1 and check 3 to column 2.
  for (size_t i = 0; i < shown.size(); i++) columnOf[shown[i]] = static_cast<int>(i) + 1;
  writeResultHeaders(selectedReading);
  for (int c = 0; c < columns; c++)
    plateTable2->getColumnHeader()->setItemJustify(c, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);

  // 3. Headers of plate table 1.
  const FXint lastRow = plateTable1->getNumRows() - 1;
  // Closes the last plate of plate table 1 at the bottom.
  for (int c = 0; c < 12 && lastRow >= 0; c++) addBorders(plateTable1, lastRow, c, FXTableItem::BBORDER);
  for (int c = 0; c < 12; c++) {
    plateTable1->setColumnText(c, FXStringVal(c + 1));
    plateTable1->getColumnHeader()->setItemJustify(c, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
  }
  for (FXint r = 0; r <= lastRow; r++) {
    // Row 10 gets "P2:C": 10/8+1 is 2 and 'A'+10%8 is 'C'.
    plateTable1->setRowText(r, FXStringFormat("P%d:%c", r / 8 + 1, 'A' + r % 8));
    plateTable1->getRowHeader()->setItemJustify(r, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
  }

  // 5.-8. The walk: per plate its control rows, then its sample rows.
  controlRecords.clear();
  // Gives the plate-table-2 row of each sample row, -1 until written; drawSelection recolours
  // through it.
  resultRowOf.assign(ev.rows.size(), -1);
  size_t sampleIndex = 0;
  int written = 0;  // rows of plate table 2 written so far
  // Formats a row of a rebuilt table only; it does not advance written, which each caller does
  // after filling the row.
  auto newRow = [&](const FXString& header) {
    plateTable2->setRowText(written, header);
    plateTable2->getRowHeader()->setItemJustify(written, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
    for (int c = 0; c < columns; c++) {
      plateTable2->setItemJustify(written, c, 0);
      plateTable2->setItemStipple(written, c, STIPPLE_NONE);
      plateTable2->setCellEditable(written, c, c == 0);
    }
  };
  // A second-well row gets the stipple on its OD and white result cells, where a first-well row
  // gets RESULT_ROW.
  auto secondWellRow = [&](int row) {
    plateTable2->setItemStipple(row, 0, GREY_STIPPLE);
    for (int c = 1; c < columns; c++) plateTable2->setCellColor(row, c, WHITE);
  };
  // k is both the index into ev.plates and the window plate; a plate not entered gets no rows in
  // plate table 2, and its wells in plate table 1 stay blank.
  for (int k = 0; k < static_cast<int>(ev.plates.size()); k++) {
    const sPlateResult& plate = ev.plates[k];
    if (!plate.entered) continue;
    // A bottom border under the last row written separates plates in plate table 2.
    if (written > 0)
      for (int c = 0; c < columns; c++) addBorders(plateTable2, written - 1, c, FXTableItem::BBORDER);

    for (int i = plate.firstControl; i < plate.firstControl + plate.controlCount; i++) {
      const sControlRow& cr = ev.controls[i];
      // Well 37 on plate 1 sits at row 8+3=11, column 1.
      const FXint row = 8 * k + cr.well / 12, col = cr.well % 12;
      const FXColor kind = cr.negative ? NEGATIVE_CONTROL : POSITIVE_CONTROL;
      // Control records use -3 for negative and -2 for positive controls; storeOd takes any case
      // row other than -1 below 0 as a control and finds the cases through the reading and plate
      // in the record.
      const int caseRow = cr.negative ? -3 : -2;
      wellRecords.emplace_back(new cLocInfo(caseRow, cr.valueIndex, cr.readingPlate, cr.reading));
      plateTable1->setItemText(row, col, cr.hasValue ? sampleVal(cr.value) : kvText("str_invalid"));
      plateTable1->setItemData(row, col, wellRecords.back().get());
      plateTable1->setCellColor(row, col, kind);
      // A full box around the control cell, with the facing border added on each neighbour as
      // well.
      plateTable1->setItemBorders(row, col, ALL_BORDERS);
      addBorders(plateTable1, row - 1, col, FXTableItem::BBORDER);
      if (col > 0) addBorders(plateTable1, row, col - 1, FXTableItem::RBORDER);
      addBorders(plateTable1, row + 1, col, FXTableItem::TBORDER);
      if (col < 11) addBorders(plateTable1, row, col + 1, FXTableItem::LBORDER);
      plateTable1->setCellEditable(row, col, true);

      // Formatting only for a rebuilt table; the record and the text are written at every
      // evaluation.
      if (first) {
        newRow(wellName(k, cr.well));
        plateTable2->setItemBorders(written, 0, ALL_BORDERS);
        plateTable2->setCellColor(written, 0, kind);
        if (cr.second) secondWellRow(written);
      }
      controlRecords.emplace_back(new cLocInfo(caseRow, cr.valueIndex, cr.readingPlate, cr.reading));
      plateTable2->setItemText(written, 0, cr.hasValue ? calculVal(cr.value) : kvText("str_invalid"));
      plateTable2->setItemData(written, 0, controlRecords.back().get());
      written++;
    }

    // Takes sample rows from where the previous plate stopped for as long as their plate is k.
    for (; sampleIndex < ev.rows.size() && ev.rows[sampleIndex].plate == k; sampleIndex++) {
      const sSampleRow& sr = ev.rows[sampleIndex];
      const FXint row = 8 * k + sr.well / 12, col = sr.well % 12;
      const FXColor color = wellColor(sr);
      resultRowOf[sampleIndex] = written;
      // Plate table 1 records carry no plate or reading: storeOd uses only the case row and the
      // value index for samples.
      wellRecords.emplace_back(new cLocInfo(sr.caseRow, sr.valueIndex, -1, -1));
      plateTable1->setItemText(row, col, sampleVal(sr.od));
      plateTable1->setItemData(row, col, wellRecords.back().get());
      plateTable1->setCellEditable(row, col, true);
      plateTable1->setCellColor(row, col, color);

      if (first) {
        // Case index 1 at well 14 of plate 0 gives "(b) P1:B3".
        newRow(FXStringFormat("(%s) ", sampleKey(sr.caseIndex).text()) + wellName(k, sr.well));
        sampleRecords.emplace_back(new cLocInfo(sr.caseRow, sr.valueIndex, k, -1));
        plateTable2->setItemData(written, 0, sampleRecords.back().get());
        if (sr.wellK == 1) secondWellRow(written);
      }
      // The kept record of this row gets the new value; the OD text is written again in either
      // case.
      cLocInfo* at = static_cast<cLocInfo*>(plateTable2->getItemData(written, 0));
      if (at && sr.hasValue) at->setValue(sr.value);
      plateTable2->setItemText(written, 0, calculVal(sr.od));
      plateTable2->setCellColor(written, 0, color);
      if (sr.wellK == 0)
        for (int c = 1; c < columns; c++) plateTable2->setCellColor(written, c, RESULT_ROW);
      // With averaging, a replicate row shows one apostrophe per replicate in each result cell:
      // replicate 2 shows two of them.
      if (options.averaging && sr.replicate > 0) {
        const FXString marks(static_cast<FXchar>('\''), sr.replicate);
        for (int c = 1; c < columns; c++) plateTable2->setItemText(written, c, marks);
      }
      // Runs after the marks, so an evaluated row's shown results replace them.
      if (sr.evaluated) writeResults(written, sr, columnOf);
      written++;
    }
  }

  // 9. The charts; only those whose data changed are drawn again.
  for (int row = 0; row < static_cast<int>(charts.size()) && row < static_cast<int>(ev.cases.size()); row++) {
    const sReading& r = readings[ev.cases[row].reading];
    const sCaseChart chart = kvCaseChart(ev, row, r);
    cChartContent& shown = charts[row];
    if (sameChart(shown, chart)) continue;
    shown.dataSet()->clear();
    for (const sCaseChartItem& item : chart.items) {
      sChartObject* o = new sChartObject;
      o->label = item.label;
      o->value = item.value;
      o->color = item.color;
      // An object the dictionary did not keep, because insert answered another, is freed, so a
      // repeated key keeps its first item.
      if (shown.dataSet()->insert(item.key.text(), o) != o) delete o;
    }
    shown.setHAxisTitle(chart.hAxisTitle);
    shown.setVAxisTitle(chart.vAxisTitle);
    chartColumn->rowChanged(row);
  }

  // 10. The plate-validity button.
  if (ev.invalidPlates.empty()) {
    rulesButton->setText(FXString::null);
    rulesButton->setTipText(FXString::null);
    rulesButton->disable();
    rulesButton->hide();
  } else {
    rulesButton->setText(kvText("str_rdgmdi_invplt") + ev.invalidPlates);
    rulesButton->setTipText(kvText("str_rdgmdi_rhint"));
    rulesButton->enable();
    rulesButton->show();
  }
  // Lays the button's row out again after it is shown or hidden.
  rulesButton->getParent()->recalc();

  // 11.-12. The counts and statistics of the selected case.
  drawnSelection = selectedRow;
  writeSelectedCase(selectedReading);

  // Formula names such as "Corrected S/P" and long well names stay whole.
  kvFitTableColumns(plateTable2);
  kvFitRowHeader(plateTable2);
  kvFitTableColumns(statsTable);
  kvFitRowHeader(statsTable);
}

// Wells of the selected case are blue; the others take their case's colour, shifted by -10 per
// replicate (replicate 2 passes -20).
FXColor cMDIReadings::wellColor(const sSampleRow& sr) const {
  return sr.caseRow == selectedRow ? SELECTED_CASE : cColorsManager::getColor(sr.caseIndex, -10 * sr.replicate);
}

// Null for any row outside case list 1, such as -1 for no choice or the control kinds.
const sReading* cMDIReadings::readingOfRow(int row) const {
  return row >= 0 && row < caseList1->getNumRows() ? &readings[caseOfRow(row)->readingIndex] : nullptr;
}

// The headers of the shown result columns; those of calculations A and B
// name the formulas of the selected case's reading.
void cMDIReadings::writeResultHeaders(const sReading* selectedReading) {
  // Bounded by the table's columns too, in case the table has fewer than drawnColumns names.
  for (size_t i = 0; i < drawnColumns.size() && static_cast<FXint>(i) + 1 < plateTable2->getNumColumns(); i++) {
    FXString header;
    switch (drawnColumns[i]) {
      case KV_CHECK_CALCA: header = selectedReading ? selectedReading->formulaA : kvText("str_rdgmdi_cala"); break;
      case KV_CHECK_CALCB:
        // Calculation B names its formula only when the selected reading has one.
        header = selectedReading && selectedReading->calcB ? selectedReading->formulaB : kvText("str_rdgmdi_calb");
        break;
      case KV_CHECK_EU: header = kvText("str_rdgmdi_eu"); break;
      case KV_CHECK_TITER: header = kvText("str_asymdi_titer"); break;
      case KV_CHECK_LOG2: header = kvText("str_rdgmdi_log2"); break;
      case KV_CHECK_TITERGROUPS: header = kvText("str_asymdi_titers"); break;
      case KV_CHECK_BINS: header = kvText("str_asymdi_bins"); break;
      case KV_CHECK_AGE: header = kvText("str_rdgmdi_clage"); break;
      case KV_CHECK_BREED1: header = kvText("str_dlg_pop_breed1"); break;
      case KV_CHECK_BREED2: header = kvText("str_dlg_pop_breed2"); break;
      case KV_CHECK_RESULTA: header = kvText("str_rdgmdi_result"); break;
      // Every other check, among them the second result, takes the second result header.
      default: header = kvText("str_rdgmdi_result2"); break;
    }
    plateTable2->setColumnText(static_cast<FXint>(i) + 1, header);
  }
}

// The counts label and the statistics table of the selected case, from the
// last evaluation (which keeps every case's).
void cMDIReadings::writeSelectedCase(const sReading* selectedReading) {
  const sEvalResult& ev = evaluation;
  const sCaseResult* chosen = selectedRow >= 0 && selectedRow < static_cast<int>(ev.cases.size())
                                  ? &ev.cases[selectedRow]
                                  : nullptr;
  // Zero counts when no case is chosen, so the label still shows four numbers.
  static const int none[KV_CLASS_COUNT] = {};
  const int* counts = chosen ? chosen->counts : none;
  countsLabel->setText(kvText("str_rdgmdi_posct") + FXStringFormat(" %d\n\n", counts[KV_CLASS_POSITIVE]) +
                       kvText("str_rdgmdi_susct") + FXStringFormat(" %d\n\n", counts[KV_CLASS_SUSPECT]) +
                       kvText("str_rdgmdi_negct") + FXStringFormat(" %d\n\n", counts[KV_CLASS_NEGATIVE]) +
                       kvText("str_rdgmdi_errct") + FXStringFormat(" %d", counts[KV_CLASS_INVALID]));

  // The columns are removed every time; none are added back without a reading, a chosen case and
  // statistics.
  if (statsTable->getNumColumns() > 0) statsTable->removeColumns(0, statsTable->getNumColumns());
  if (!selectedReading || !chosen || chosen->stats.empty()) return;
  const std::vector<sStatistics>& stats = chosen->stats;
  statsTable->insertColumns(0, static_cast<int>(stats.size()));
  for (size_t i = 0; i < stats.size(); i++) {
    const sStatistics& s = stats[i];
    const int c = static_cast<int>(i);
    // Indexed by the statistic's kind, from 0 to 4: formula A, formula B, EU, titer, log2.
    const FXString headers[KV_STAT_COUNT] = {selectedReading->formulaA, selectedReading->formulaB,
                                             kvText("str_rdgmdi_eu"), kvText("str_asymdi_titer"),
                                             kvText("str_rdgmdi_log2")};
    statsTable->setColumnText(c, headers[s.kind]);
    statsTable->getColumnHeader()->setItemJustify(c, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
    for (int row = 0; row < 6; row++) {
      statsTable->setItemText(row, c, statisticText(s, row));
      statsTable->setItemJustify(row, c, 0);
    }
  }
}

// A click chose another case (or a control, or nothing) while the tables
// show the last evaluation: the wells of the case chosen before and of the
// one chosen now take their colours, the result headers the formulas of its
// reading, and the counts and statistics are its own. Nothing is evaluated
// again and nothing else is written.
void cMDIReadings::drawSelection() {
  if (totalPlates <= 0 || readings.empty()) return;
  const sEvalResult& ev = evaluation;
  const int before = drawnSelection;
  drawnSelection = selectedRow;
  // Repaints the previous case and the new one, but only once when they are the same: going from
  // case 2 to case 5, the wells of case 2 take their case colour again and those of case 5 turn
  // blue, since wellColor compares with the new selectedRow.
  for (int row : {before, selectedRow == before ? -1 : selectedRow}) {
    if (row < 0 || row >= static_cast<int>(ev.cases.size())) continue;
    const sCaseResult& c = ev.cases[row];
    for (size_t i = c.firstRow; i < c.endRow && i < ev.rows.size(); i++) {
      const sSampleRow& sr = ev.rows[i];
      const FXColor color = wellColor(sr);
      plateTable1->setCellColor(8 * sr.plate + sr.well / 12, sr.well % 12, color);
      // Only sample rows written to plate table 2 have a row there to recolour.
      if (i < resultRowOf.size() && resultRowOf[i] >= 0) plateTable2->setCellColor(resultRowOf[i], 0, color);
    }
  }
  const sReading* selectedReading = readingOfRow(selectedRow);
  writeResultHeaders(selectedReading);
  writeSelectedCase(selectedReading);
  // The formula headers may have changed width.
  kvFitColumnHeaders(plateTable2);
  kvFitTableColumns(statsTable);
  kvFitRowHeader(statsTable);
}

// Whether a chart already shows what an evaluation gives it.
bool cMDIReadings::sameChart(const cChartContent& shown, const sCaseChart& chart) {
  // Any difference in the item count or the axis titles means a redraw.
  FXDict* data = shown.dataSet();
  if (data->no() != static_cast<FXint>(chart.items.size()) || shown.getHAxisTitle() != chart.hAxisTitle ||
      shown.getVAxisTitle() != chart.vAxisTitle)
    return false;
  for (const sCaseChartItem& item : chart.items) {
    const sChartObject* o = static_cast<const sChartObject*>(data->find(item.key.text()));
    // Each item must be found by its key with the same label, value and colour; an object that
    // carries a mark is never taken as the same.
    if (!o || o->label != item.label || o->value != item.value || o->color != item.color || !o->mark.empty())
      return false;
  }
  return true;
}

// The shown columns of an evaluated first-well row of plate table 2.
void cMDIReadings::writeResults(int row, const sSampleRow& sr, const std::vector<int>& columnOf) {
  const sReading& r = readings[sr.reading];
  const sReadingCase& c = r.cases[sr.caseIndex];
  // Titer groups exist only for a titer reading with at least one nonzero limit; bins need at
  // least one nonzero bin.
  const bool groups = r.titer && [&r] {
    for (int i = 0; i < KV_LIMIT_COUNT; i++)
      if (r.titerLimits[i] != 0) return true;
    return false;
  }();
  const bool bins = [&r] {
    for (int i = 0; i < KV_LIMIT_COUNT; i++)
      if (r.bins[i] != 0) return true;
    return false;
  }();
  // Writes a value only when its check has a shown column.
  auto put = [&](int check, const FXString& value) {
    if (columnOf[check] > 0) plateTable2->setItemText(row, columnOf[check], value);
  };
  put(KV_CHECK_CALCA, calculVal(sr.ratioA));
  put(KV_CHECK_CALCB, valueOrNa(r.calcB, sr.ratioB));
  put(KV_CHECK_EU, calculVal(sr.eu));
  put(KV_CHECK_TITER, valueOrNa(r.titer, cPlateEvaluator::wholeNumber(sr.titer)));
  put(KV_CHECK_LOG2, valueOrNa(r.titer, sr.log2Titer));
  put(KV_CHECK_TITERGROUPS, valueOrNa(groups, cPlateEvaluator::wholeNumber(sr.group)));
  put(KV_CHECK_BINS, valueOrNa(bins, cPlateEvaluator::wholeNumber(sr.bin)));
  put(KV_CHECK_AGE, c.age);
  put(KV_CHECK_BREED1, c.breed1);
  put(KV_CHECK_BREED2, c.breed2);
  // A class text in its colour; the invalid text in the table's own.
  auto result = [&](int check, bool has, int cls, FXColor suspect) {
    const int col = columnOf[check];
    if (col <= 0) return;
    if (!has) {
      plateTable2->setItemText(row, col, kvText("str_na"));
      return;
    }
    static const char* const keys[KV_CLASS_COUNT] = {"str_rdgmdi_neg", "str_rdgmdi_sus", "str_rdgmdi_pos",
                                                     "str_invalid"};
    // Invalid gets 0, but useTextColor is switched off for it, so the table's own colour is used.
    const FXColor colors[KV_CLASS_COUNT] = {FXRGB(200, 200, 200), suspect, FXRGB(255, 0, 0), 0};
    // A class outside the known range writes nothing.
    if (cls < 0 || cls >= KV_CLASS_COUNT) return;
    plateTable2->setItemText(row, col, kvText(keys[cls]));
    if (cColorTableItem* item = plateTable2->getItem(row, col)) {
      item->useTextColor = cls != KV_CLASS_INVALID;
      item->textColor = colors[cls];
      // Repaints the cell so the new text colour shows.
      plateTable2->updateItem(row, col);
    }
  };
  result(KV_CHECK_RESULTA, true, sr.classA, FXRGB(210, 120, 30));
  result(KV_CHECK_RESULTB, r.calcB, sr.classB, FXRGB(230, 200, 50));
}
