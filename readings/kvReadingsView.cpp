#include "kvReadingsView.h"

#include "cLanguage.h"
#include "cMDIReadings.h"

sTableCell kvChosenCell(int firstRow, int lastRow, int currentRow, int firstCol, int lastCol, int currentCol,
                        bool withColumn) {
  sTableCell cell;
  if (firstRow < 0 || lastRow < 0) return cell;
  if (withColumn && (firstCol < 0 || lastCol < 0)) return cell;
  cell.row = (lastRow != firstRow && firstRow == currentRow) ? lastRow : firstRow;
  if (withColumn) cell.col = (lastCol != firstCol && firstCol == currentCol) ? lastCol : firstCol;
  return cell;
}

sPlateWidths kvPlateWidths(int tableWidth, int scrollBarWidth) {
  const int w = tableWidth - scrollBarWidth;
  const int b = w / 13;
  if (b >= 30) return {w - 12 * b, b};
  return {30, 30};
}

int kvCaseListLastWidth(int tableWidth, int scrollBarWidth) { return tableWidth - scrollBarWidth - 430; }

FXString kvCaseLayoutText(int row, int windowPlate, int startCell, bool pairs, int orientation) {
  return FXStringFormat("(%s) P%d:", cMDIReadings::sampleKey(row).text(), windowPlate + 1) +
         cMDIReadings::displayPosition(startCell, pairs, orientation, false);
}

FXString kvChartTitle(int windowPlate, const FXString& caseId, const FXString* population, const FXString& assayId) {
  FXString title = kvText("str_rdgmdi_plate") + FXStringFormat(" %d", windowPlate + 1) + " - " + caseId;
  if (population) title += " - " + *population;
  return title + " - " + assayId;
}

FXString kvCaseLine(const FXString& caseId, int factor, const FXString& population, const FXString& bleedDate) {
  return kvText("str_rdgmdi_caseid") + " \"" + caseId + "\", " + kvText("str_rdgmdi_factor") + " " +
         FXStringVal(factor) + ",\n" + kvText("str_rdgmdi_popid") + " \"" + population + "\", " +
         kvText("str_rdgmdi_bldate") + " " + bleedDate;
}

FXString kvTemplateLine(const sReading& reading, const sReadingCase& c) {
  FXString lot = kvText("str_rdgmdi_assayLot"), exp = kvText("str_rdgmdi_assayExp");
  return kvText("str_tplmdi_title") + " \"" + c.templateId + "\", " +
         kvText(reading.orientation == 1 ? "str_tplmdi_vert" : "str_tplmdi_horiz") +
         (reading.pairs ? ", " + kvText("str_rdgmdi_blelisa") : FXString()) + "\n" + kvText("str_rdgmdi_usedagainst") +
         " \"" + reading.assayId + "\", " + lot.lower() + " \"" + c.lot + "\", " + exp.lower() + " \"" + c.expDate +
         "\"";
}

FXString kvNoSelectionLine() { return kvText("str_rdgmdi_nosel") + "\n"; }
