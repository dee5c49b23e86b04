/*
 * Computes, as plain functions, what the readings window shows: which table cell a selection
 * stands for, plate and case-list column widths, the labels and information lines of a case, a
 * case's chart from an evaluation result, and the OD read from a cell's text. The window passes in
 * its current sizes, rows and readings and only copies the results into its widgets. Texts come
 * from kvText, so the wording follows the loaded language.
 */
#include "kvReadingsView.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cLanguage.h"
#include "cMDIReadings.h"

sTableCell kvChosenCell(int firstRow, int lastRow, int currentRow, int firstCol, int lastCol, int currentCol,
                        bool withColumn) {
  sTableCell cell;
  if (firstRow < 0 || lastRow < 0) return cell;
  if (withColumn && (firstCol < 0 || lastCol < 0)) return cell;
  // Picks the end of a multi-row range that lies away from the current row: rows 2..5 with the
  // current row 2 give 5, with the current row 5 give 2. A single row gives firstRow.
  cell.row = (lastRow != firstRow && firstRow == currentRow) ? lastRow : firstRow;
  if (withColumn) cell.col = (lastCol != firstCol && firstCol == currentCol) ? lastCol : firstCol;
  return cell;
}

sPlateWidths kvPlateWidths(int tableWidth, int scrollBarWidth) {
  const int w = tableWidth - scrollBarWidth;
  // One thirteenth of the usable width; the header takes whatever the twelve columns leave,
  // remainder included. Width 420 with a 20 scrollbar gives w 400, b 30, header 400 - 360 = 40.
  // Below 30 every column stays 30 wide.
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

// A group or bin that can be counted: neither "none" (-1) nor invalid.
static bool countable(double v) { return std::isfinite(v) && v != -1 && v != -9999; }
// Unlike countable, this accepts -1 and other negatives above -9999.
static bool validValue(double v) { return std::isfinite(v) && v > -9999; }

template <typename T>
static int leadingNonZero(const T* limits) {
  int n = 0;
  while (n < KV_LIMIT_COUNT && limits[n] != 0) n++;
  return n;
}

sCaseChart kvCaseChart(const sEvalResult& result, int caseRow, const sReading& reading) {
  // The case's own rows where the evaluation says which they are.
  size_t from = 0, to = result.rows.size();
  // With a known case row the scan narrows to that case's recorded range, clamped to the row
  // count; otherwise every row is scanned and the caseRow test below still filters.
  if (caseRow >= 0 && static_cast<size_t>(caseRow) < result.cases.size()) {
    from = std::min(result.cases[caseRow].firstRow, to);
    to = std::min(result.cases[caseRow].endRow, to);
  }
  std::vector<const sSampleRow*> rows;
  for (size_t i = from; i < to; i++) {
    const sSampleRow& r = result.rows[i];
    // Only the first well of a pair (wellK 0) is taken, so a paired sample counts once.
    if (r.caseRow == caseRow && r.evaluated && r.wellK == 0) rows.push_back(&r);
  }

  auto kindOf = [&reading](const sSampleRow& r) {
    if (reading.titer && countable(r.group)) return sCaseChart::GROUPS;
    if (countable(r.bin)) return sCaseChart::BINS;
    return sCaseChart::VALUES;
  };
  sCaseChart chart;
  const int groups = leadingNonZero(reading.titerLimits), bins = leadingNonZero(reading.bins);
  if (!rows.empty()) {
    chart.kind = kindOf(*rows.front());
    for (const sSampleRow* r : rows)
      if (kindOf(*r) != chart.kind) {
        // Mixed kinds fall back on the assay's kind, not on the rows' majority.
        chart.kind = reading.titer && groups > 0 ? sCaseChart::GROUPS
                     : bins > 0                  ? sCaseChart::BINS
                                                 : sCaseChart::VALUES;
        break;
      }
  }

  if (chart.kind == sCaseChart::VALUES) {
    int m = 0;
    for (const sSampleRow* r : rows) {
      if (!validValue(r->ratioA)) continue;
      // A negative ratio is drawn as 0; the key counts from 0 and the label from 1.
      chart.items.push_back({FXStringVal(m), FXStringVal(m + 1), r->ratioA < 0 ? 0.0 : r->ratioA, 0});
      m++;
    }
    for (int k = 0; k < m; k++) {
      // Shades run from 150 downward: with m = 3, c is 150, 140, 130.
      const int c = static_cast<int>(150 - k * 30.0 / m);
      chart.items[k].color = FXRGB(0, c / 4, c);
    }
    chart.hAxisTitle = kvText("str_rdgmdi_chsamples");
    chart.vAxisTitle = reading.formulaA;
    return chart;
  }

  const bool byGroup = chart.kind == sCaseChart::GROUPS;
  const int n = byGroup ? groups : bins;
  // Bars 0..n; the last is labelled "n+".
  std::vector<int> counts(n + 1, 0);
  for (const sSampleRow* r : rows) {
    const double v = byGroup ? r->group : r->bin;
    // Values outside 0..n are skipped; the cast truncates a fraction, so 2.7 counts in bar 2.
    if (!countable(v) || v < 0 || v > n) continue;
    counts[static_cast<int>(v)]++;
  }
  for (int k = 0; k <= n; k++) {
    // With groups and n = 4, k = 0 gives 130 and k = 4 gives 130 - 40 = 90.
    const int c = static_cast<int>((byGroup ? 130 : 180) - k * 50.0 / (n + 1));
    chart.items.push_back({FXStringVal(k), FXStringVal(k) + (k == n ? "+" : ""), static_cast<double>(counts[k]),
                           byGroup ? FXRGB(c / 2, c, 0) : FXRGB(c, c / 2, 0)});
  }
  chart.hAxisTitle = kvText(byGroup ? "str_asymdi_titers" : "str_asymdi_bins");
  chart.vAxisTitle = kvText("str_rdgmdi_chcount");
  return chart;
}

bool kvOdOfText(const FXString& text, double& od) {
  if (text.empty()) return false;
  std::string t = text.text();
  for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The sentinel texts are replaced before the character test, since "under" and "over" contain
  // letters.
  if (t == "under" || t == "-.---") t = "0.000";
  if (t == "over" || t == "+.+++") t = "4.001";
  for (char ch : t)
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '-' && ch != '+' && ch != '.') return false;
  // Only digits, signs and points are left: strtod reads the leading number.
  const double v = std::strtod(t.c_str(), nullptr);
  // strtod stops at the first character that cannot continue the number: "1.2.3" gives 1.2, and
  // "-" alone gives 0. Negative results become 0.
  od = v < 0 || !std::isfinite(v) ? 0.0 : v;
  return true;
}

// Three lines: the invalid title, the cell with its text, then the hint on how an OD is written.
FXString kvOdRefusal(const FXString& cell, const FXString& text) {
  return kvText("str_invalid") + "\n" + cell + ": " + text + "\n" + kvText("str_invalid_od");
}
