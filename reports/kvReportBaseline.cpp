/*
 * Reads a baseline's age ranges from its stored text into a fixed 30-row table, finds the row for
 * a case's age, classes a titer against that row, and supplies the colours and legend entries for
 * the classes. kvLoadBaseline builds the table; kvBaselineRangeOf and kvBaselineClass are then
 * used for each case and titer.
 */
#include "kvReportBaseline.h"

#include "cBaselineManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvPlatform.h"
#include "kvReportChart.h"

void kvReadBaselineRanges(const FXString& paramsDefs, int ageFormat, bool meanOnly, sBaselineTable& table) {
  FXString rest = paramsDefs;
  for (int k = 0; k < KV_BASELINE_ROWS && !rest.empty(); k++) {
    const int lf = rest.find('\n');
    const FXString line = lf < 0 ? rest : rest.left(lf);
    // Lines and cells are split by hand, so a last line without a LF is read as well.
    rest = lf < 0 ? FXString::null : rest.mid(lf + 1, rest.length());
    FXString cells[5];
    FXString cellRest = line;
    for (FXString& cell : cells) {
      const int tab = cellRest.find('\t');
      cell = tab < 0 ? cellRest : cellRest.left(tab);
      cellRest = tab < 0 ? FXString::null : cellRest.mid(tab + 1, cellRest.length());
    }
    sBaselineRange& row = table.rows[k];
    row.from = cSpeciesManager::ageUnits(cells[0], ageFormat);
    row.to = cSpeciesManager::ageUnits(cells[1], ageFormat);
    // Mean-only tables read the fifth cell into low and leave high at its default of -1.
    if (meanOnly) {
      row.low = kvParseInt32(cells[4]);
    } else {
      row.low = kvParseInt32(cells[2]);
      row.high = kvParseInt32(cells[3]);
    }
  }
}

sBaselineTable kvLoadBaseline(bool chosen, const FXString& baselineId, bool meanOnly) {
  sBaselineTable table;
  table.meanOnly = meanOnly;
  table.ageFormat = cSpeciesManager::getAgeFormat(oDataLink ? oDataLink->getSpecies() : FXString::null);
  if (!chosen) return table;
  kvResult row = cBaselineManager::getBaseline(baselineId);
  if (!row || row->getRowCount() < 1) return table;
  kvReadBaselineRanges(row->getCellString(0, 2), table.ageFormat, meanOnly, table);
  return table;
}

int kvBaselineRangeOf(const sBaselineTable& table, const FXString& age) {
  const int units = cSpeciesManager::ageUnits(age, table.ageFormat);
  for (int r = 0; r < KV_BASELINE_ROWS; r++) {
    const sBaselineRange& row = table.rows[r];
    // Rows never read keep low -1 but to 0, so the to test skips them; a row from 0 to 12 matches
    // ages of 0 through 12 units.
    if ((row.low != 0 || row.high != 0) && row.to != 0 && row.from <= units && units <= row.to) return r;
  }
  return -1;
}

int kvBaselineClass(const sBaselineRange& range, int titer) {
  // With low 4 and high 8, titer 3 gives 0, titers 4 to 7 give 1 and 8 gives 2; mean-only rows
  // have high -1 and give 1 from low up.
  if (titer < range.low) return 0;
  if (range.high != -1 && titer >= range.high) return 2;
  return 1;
}

FXColor kvBaselineColor(int set, bool meanOnly, int cls) {
  static const FXColor colors[2][2][3] = {
      {{FXRGB(220, 220, 0), FXRGB(10, 150, 0), FXRGB(180, 0, 0)},
       {FXRGB(170, 170, 170), FXRGB(120, 120, 0), FXRGB(120, 120, 0)}},
      {{FXRGB(240, 240, 100), FXRGB(110, 250, 100), FXRGB(250, 100, 100)},
       {FXRGB(220, 220, 220), FXRGB(210, 210, 100), FXRGB(210, 210, 100)}}};
  if (cls < 0) cls = 0;
  if (cls > 2) cls = 2;
  // Classes out of range are clamped, so a colour is always returned; in mean-only sets classes 1
  // and 2 share a colour.
  return colors[set == KV_BASELINE_MARKS ? 1 : 0][meanOnly ? 1 : 0][cls];
}

FXString kvBaselineMark(FXColor color) {
  return FXStringFormat("\n%d\t%d\t%d", FXREDVAL(color), FXGREENVAL(color), FXBLUEVAL(color));
}

std::vector<FXString> kvBaselineLegend(int set, bool meanOnly) {
  std::vector<FXString> out{kvLegendEntry(kvText("str_report_bsllo"), kvBaselineColor(set, meanOnly, 0))};
  if (meanOnly) {
    out.push_back(kvLegendEntry(kvText("str_report_bslhi"), kvBaselineColor(set, meanOnly, 1)));
  } else {
    out.push_back(kvLegendEntry(kvText("str_report_bslmd"), kvBaselineColor(set, meanOnly, 1)));
    out.push_back(kvLegendEntry(kvText("str_report_bslhi"), kvBaselineColor(set, meanOnly, 2)));
  }
  return out;
}

void kvAddBaselineLegend(cVChart* chart, int set, bool meanOnly) {
  kvAddLegendEntries(chart, kvBaselineLegend(set, meanOnly));
}
