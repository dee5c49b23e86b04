/*
 * Builds the case analysis report: for each case of the loaded readings it evaluates the case,
 * fills a plate table and a data table through cCaseSection, feeds a chart, and appends titles,
 * information, chart, plate, data and statistics to the report window, with a page break between
 * cases. askPrefs and loadReadings fill the option and reading members that processReadings then
 * reads. askPrefs copies the dialog's check buttons into the show flags, keeping titer,
 * calculation B and bin options off when no loaded reading has such data. A case is marked invalid
 * when kvCaseRulesBroken fails for any entered plate.
 */
#include "cCaseAnalysisReport.h"

#include <cmath>
#include <vector>

#include "cColorTable.h"
#include "cDLGReportCA.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cMDIReport.h"
#include "cPlateEvaluator.h"
#include "cReportWaitBox.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvCaseAnalysisChart.h"
#include "kvReportBaseline.h"
#include "kvReportDetails.h"
#include "kvReportEval.h"
#include "kvReportRun.h"
#include "kvResources.h"

cCaseAnalysisReport* oCaseAnalysisReport = nullptr;

// Each line is operand, direction and value separated by tabs; a line breaks when x fails its
// comparison, e.g. operand Pa, direction >= and value 0.5 with pa 0.4 breaks. An unknown operand
// keeps x from the line before (0 on the first line), and an unknown direction never breaks. Every
// line is read even after one has broken.
bool kvCaseRulesBroken(const FXString& rules, double na, double pa, double nha, double pha) {
  double x = 0;
  bool broken = false;
  // contains counts newline characters, so two newlines give three lines; a trailing newline adds
  // a last empty line that matches no direction.
  const int lines = rules.contains('\n') + 1;
  for (int i = 0; i < lines; i++) {
    const FXString line = rules.section('\n', i);
    const FXString operand = line.section('\t', 0), direction = line.section('\t', 1);
    const double v = FXDoubleVal(line.section('\t', 2));
    if (operand == "Na") x = na;
    else if (operand == "Pa") x = pa;
    else if (operand == "Pa-Na") x = pa - na;
    else if (operand == "Pa/Na") x = pa / na;
    else if (operand == "Nha") x = nha;
    else if (operand == "Pha") x = pha;
    // Comparisons with a value that is no number are false: nothing breaks.
    if ((direction == ">=" && x < v) || (direction == ">" && x <= v) || (direction == "<=" && x > v) ||
        (direction == "<" && x >= v))
      broken = true;
  }
  return broken;
}

FXString kvCaseRulesText(const FXString& rules) { return cPlateEvaluator::describeRules(rules, FXString::null); }

// The report owns the last dialog askPrefs made.
cCaseAnalysisReport::~cCaseAnalysisReport() { delete dialog; }

void cCaseAnalysisReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oCaseAnalysisReport, client, menu, cases, "str_report_ca", data_reports_ca);
}

void cCaseAnalysisReport::initialOptions() {
  chartKind = 0;
  showChart = showData = showPlate = showInfo = true;
}

bool cCaseAnalysisReport::loadReadings(cSortList& cases) {
  return kvReportLoad(cases, KV_GEN_CASE_ANALYSIS, loaded);
}

bool cCaseAnalysisReport::askPrefs() {
  // Each call replaces the previous dialog; the new one is kept so its check buttons can still be
  // read after execute returns.
  delete dialog;
  // Falls back to the root window as owner when there is no main window.
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : FXApp::instance()->getRootWindow();
  dialog = new cDLGReportCA(owner, loaded.anyTiters, loaded.anyCalcB, loaded.anyBins, loaded.noTiterGroups);
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  const cDLGReportCA& d = *dialog;
  // A missing check button counts as unchecked.
  auto on = [](const FXCheckButton* check) { return check && check->getCheck() == TRUE; };
  showCalcA = on(d.calcACheck);
  showEU = on(d.euCheck);
  showAge = on(d.ageCheck);
  showBreed1 = on(d.breed1Check);
  showBreed2 = on(d.breed2Check);
  showResultA = on(d.resultACheck);
  meanReplicates = on(d.meanCheck);
  showChart = on(d.chartCheck);
  showData = on(d.dataCheck);
  showPlate = on(d.plateCheck);
  showInfo = on(d.infoCheck);
  plateCalcA = on(d.plateCalcACheck);
  // Options for data that no loaded reading has stay off, whatever the dialog shows.
  showCalcB = loaded.anyCalcB && on(d.calcBCheck);
  showResultB = loaded.anyCalcB && on(d.resultBCheck);
  showTiter = loaded.anyTiters && on(d.titerCheck);
  showTiterGroup = loaded.anyTiters && on(d.titerGroupCheck);
  showLog2 = loaded.anyTiters && on(d.log2Check);
  showBin = loaded.anyBins && on(d.binCheck);
  // A baseline is used only with the chart shown; without one the id is null and mean-only is
  // false.
  baselineChosen = showChart && d.baseline.chosen();
  baselineId = baselineChosen ? d.baseline.id() : FXString::null;
  baselineMeanOnly = baselineChosen && d.baseline.meanOnly();
  // Shifted down by one, so a choice of 1 gives chartKind 0, the value initialOptions sets.
  chartKind = d.chartChoice - 1;
  return true;
}

namespace {

// The optional columns of the data table, in table order.
enum { COL_CALCA, COL_CALCB, COL_EU, COL_TITER, COL_LOG2, COL_GROUP, COL_BIN, COL_AGE, COL_BREED1, COL_BREED2,
       // COL_COUNT counts only the optional columns; table columns 0 and 1 always hold the well
       // and the OD.
       COL_RESULTA, COL_RESULTB, COL_COUNT };

// Indexed by class kind, like both colour tables below.
const char* const kClassKeys[KV_CLASS_COUNT] = {"str_rdgmdi_neg", "str_rdgmdi_sus", "str_rdgmdi_pos", "str_invalid"};
// Text colours by class: calculation A and the plate, calculation B.
const FXColor kClassColorA[KV_CLASS_COUNT] = {FXRGB(10, 50, 10), FXRGB(210, 120, 30), FXRGB(160, 0, 0), 0};
const FXColor kClassColorB[KV_CLASS_COUNT] = {FXRGB(10, 50, 10), FXRGB(230, 200, 50), FXRGB(160, 0, 0), 0};
// The plate marks invalid wells with this colour; the data table keeps the invalid entry of 0 but
// with its text colour switched off.
const FXColor kPlateErrorColor = FXRGB(200, 0, 255);

// Reads exactly KV_LIMIT_COUNT values, so the pointer must reach that many.
bool anyNonZero(const int* v) {
  for (int i = 0; i < KV_LIMIT_COUNT; i++)
    if (v[i] != 0) return true;
  return false;
}
bool anyNonZero(const double* v) {
  for (int i = 0; i < KV_LIMIT_COUNT; i++)
    if (v[i] != 0) return true;
  return false;
}

// Wells count row-major across 12 columns: well 0 is A1 and well 13 is B2.
FXString wellLabel(int well) { return FXStringFormat("%c%d", 'A' + well / 12, well % 12 + 1); }

// One cell of the data table with its class colour, when it has one.
struct sCell {
  FXString text;
  // KV_CLASS_NONE leaves the cell in the table's default text colour.
  int classKind = KV_CLASS_NONE;
  bool second = false;  // coloured as calculation B
};

// The tables of one case, filled as the case's positions come.
class cCaseSection {
public:
  cCaseSection(const cCaseAnalysisReport& report, const sReading& reading, const sReadingCase& c)
      : rep(report), r(reading), kase(c) {
    // Listed in COL order, so options[k] belongs to column k.
    const bool options[COL_COUNT] = {rep.showCalcA,  rep.showCalcB,      rep.showEU,  rep.showTiter,
                                     rep.showLog2,   rep.showTiterGroup, rep.showBin, rep.showAge,
                                     rep.showBreed1, rep.showBreed2,     rep.showResultA, rep.showResultB};
    columns = 2;
    // Shown columns take table indices from 2 up in COL order, hidden ones -1; with only CalcA and
    // Age shown, CalcA is 2, Age is 3 and columns ends at 4.
    for (int k = 0; k < COL_COUNT; k++) column[k] = options[k] ? columns++ : -1;
    hasGroups = r.titer && anyNonZero(r.titerLimits);
    hasBins = anyNonZero(r.bins);
    // Eight rows per stored plate plus a header row; a plateCount of zero or less leaves only the
    // header.
    plateRows = (kase.plateCount > 0 ? kase.plateCount : 0) * 8 + 1;
    plateTable = new cColorTable(rep.window, nullptr, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2);
    plateTable->setTableSize(plateRows, 13);
    for (int row = 1; row < plateRows; row++) {
      // Labels plate and row letter: table row 9 gives (9+7)/8 = 2 and (9-1)%8 = 0, so P2:A.
      plateTable->setItemText(row, 0, FXStringFormat("P%d:%c", (row + 7) / 8, 'A' + (row - 1) % 8));
      for (int col = 1; col <= 12; col++) plateTable->setItemText(row, col, FXString::null);
    }
    for (int col = 1; col <= 12; col++) plateTable->setItemText(0, col, FXStringVal(col));
    for (int col = 0; col < 13; col++) plateTable->setColumnWidth(col, 40);
    // Runs after the column indices are set, since header places names by them.
    header();
  }

  // The control wells of an entered plate, negatives first.
  void plateBegins(const sEvalResult& ev, int plate) {
    const sPlateResult& pr = ev.plates[plate];
    // Any failing plate marks the whole case invalid; nothing in this class sets the flag back to
    // false.
    if (kvCaseRulesBroken(r.rules, pr.na, pr.pa, pr.nha, pr.pha)) invalid = true;
    for (int i = pr.firstControl; i < pr.firstControl + pr.controlCount; i++) {
      const sControlRow& cr = ev.controls[i];
      if (!cr.hasValue) continue;  // no stored controls for a plate past the case's
      const FXString kind = kvText(cr.negative ? "str_neg" : "str_pos");
      const FXString value = cMDIReadings::calculVal(cr.value);
      std::vector<sCell> row(columns);
      // A control with second set shows only its well label; the others get their kind in
      // parentheses before it.
      row[0].text = cr.second ? wellLabel(cr.well) : FXStringFormat("(%s) %s", kind.text(), wellLabel(cr.well).text());
      row[1].text = value;
      rows.push_back(row);
      // The data row is kept even when the well has no plate cell.
      if (!plateCellExists(cr.well, plate)) continue;
      // Well w of plate p sits at row w/12 + 8p + 1, column w%12 + 1: well 13 of plate 1 is row
      // 10, column 2.
      const int tr = cr.well / 12 + 8 * plate + 1, tc = cr.well % 12 + 1;
      plateTable->setItemText(tr, tc, FXStringFormat("(%s)\n%s", kind.text(), value.text()));
      plateTable->setCellColor(tr, tc, cr.negative ? FXRGB(100, 100, 100) : FXRGB(150, 0, 0));
      textColor(plateTable, tr, tc, FXRGB(255, 255, 255), true);
    }
  }

  // A placed well: its data row, and for the first well its values.
  void position(const sSampleRow& s) {
    std::vector<sCell> row(columns);
    row[0].text = wellLabel(s.well);
    row[1].text = cMDIReadings::calculVal(s.od);
    // Only the first well of a position (wellK 0) gets values; its other wells show just the well
    // and OD.
    if (s.wellK == 0) {
      // Taken from replicate 0 and held for the later replicates of the same sample, so each
      // sample's replicates must arrive after its replicate 0.
      if (s.replicate == 0) sampleEvaluated = s.evaluated;
      if (!s.hasValue) {
        // A sample without any OD has nothing to repeat.
        if (!sampleEvaluated) {
          rows.push_back(row);
          return;
        }
        // A later replicate of an averaged sample: "as above".
        const FXString ditto = FXString('\'', s.replicate);
        // One apostrophe per replicate number, e.g. replicate 2 fills every shown optional column
        // with two apostrophes.
        for (int k = 0; k < COL_COUNT; k++)
          if (column[k] >= 0) row[column[k]].text = ditto;
        plateCell(s, ditto, KV_CLASS_NONE);
      } else if (s.evaluated) {
        values(s, row);
        const double plateValue =
            rep.plateCalcA ? (r.formulaA == "Corrected S/P" ? s.eu : s.ratioA) : s.value;
        plateCell(s,
                  FXStringFormat("%s\n%s", classText(s.classA).text(), cMDIReadings::calculVal(plateValue).text()),
                  s.classA);
      }
    }
    rows.push_back(row);
  }

  // The data table, built at once from its rows.
  cColorTable* dataTable() {
    cColorTable* t = new cColorTable(rep.window, nullptr, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2);
    // A header row plus one row per collected row; each call makes a new table that the caller
    // owns.
    t->setTableSize(static_cast<int>(rows.size()) + 1, columns);
    for (int col = 0; col < columns; col++) t->setItemText(0, col, headers[col]);
    for (size_t i = 0; i < rows.size(); i++)
      for (int col = 0; col < columns; col++) {
        const sCell& cell = rows[i][col];
        const int tr = static_cast<int>(i) + 1;
        t->setItemText(tr, col, cell.text);
        // Invalid results take their colour entry with useTextColor off.
        if (cell.classKind != KV_CLASS_NONE)
          textColor(t, tr, col, (cell.second ? kClassColorB : kClassColorA)[cell.classKind],
                    cell.classKind != KV_CLASS_INVALID);
      }
    return t;
  }

  // The breeds alone may narrow; a row's well leads every block.
  sTableTexts dataTexts() const {
    sTableTexts texts;
    for (const int k : {COL_BREED1, COL_BREED2})
      if (column[k] >= 0) texts.columns.push_back(column[k]);
    return texts;
  }

  // No destructor here deletes it: processReadings either hands it to the window or deletes it.
  cColorTable* plateTable = nullptr;
  bool invalid = false;

private:
  const cCaseAnalysisReport& rep;
  const sReading& r;
  const sReadingCase& kase;
  // The table index of each optional column, or -1 when it is hidden.
  int column[COL_COUNT];
  int columns = 2;
  bool hasGroups = false, hasBins = false;
  bool sampleEvaluated = false;  // the first replicate of the sample being placed
  int plateRows = 1;
  std::vector<FXString> headers;
  std::vector<std::vector<sCell>> rows;

  void header() {
    headers.assign(columns, FXString::null);
    headers[0] = kvText("str_rdgmdi_cllayout");
    headers[1] = kvText("str_rdgmdi_od");
    // In COL order like column; calculation B is headed by its formula only when the reading has
    // one.
    const FXString names[COL_COUNT] = {r.formulaA,
                                       r.calcB ? r.formulaB : kvText("str_rdgmdi_calb"),
                                       kvText("str_rdgmdi_eu"),
                                       kvText("str_asymdi_titer"),
                                       kvText("str_rdgmdi_log2"),
                                       kvText("str_asymdi_titers"),
                                       kvText("str_asymdi_bins"),
                                       kvText("str_rdgmdi_clage"),
                                       kvText("str_dlg_pop_breed1"),
                                       kvText("str_dlg_pop_breed2"),
                                       kvText("str_rdgmdi_result"),
                                       kvText("str_rdgmdi_result2")};
    for (int k = 0; k < COL_COUNT; k++)
      if (column[k] >= 0) headers[column[k]] = names[k];
  }

  static FXString classText(int kind) {
    // A kind outside 0 to KV_CLASS_COUNT-1 gives a null string.
    return kind >= 0 && kind < KV_CLASS_COUNT ? kvText(kClassKeys[kind]) : FXString::null;
  }

  void values(const sSampleRow& s, std::vector<sCell>& row) {
    const FXString na = kvText("str_na");
    // Skips columns that are not shown.
    auto put = [&](int k, const FXString& text) {
      if (column[k] >= 0) row[column[k]].text = text;
    };
    put(COL_CALCA, cMDIReadings::calculVal(s.ratioA));
    // Data the reading lacks is shown as the not-available text: calculation B here, and titers,
    // groups and bins below.
    put(COL_CALCB, r.calcB ? cMDIReadings::calculVal(s.ratioB) : na);
    put(COL_EU, cMDIReadings::calculVal(s.eu));
    // Whole numbers, halves away from zero.
    put(COL_TITER, r.titer ? cMDIReadings::calculVal(std::round(s.titer)) : na);
    put(COL_LOG2, r.titer ? cMDIReadings::calculVal(s.log2Titer) : na);
    put(COL_GROUP, hasGroups ? cMDIReadings::calculVal(std::round(s.group)) : na);
    put(COL_BIN, hasBins ? cMDIReadings::calculVal(std::round(s.bin)) : na);
    put(COL_AGE, kase.age);
    put(COL_BREED1, kase.breed1);
    put(COL_BREED2, kase.breed2);
    if (column[COL_RESULTA] >= 0) {
      sCell& cell = row[column[COL_RESULTA]];
      cell.text = classText(s.classA);
      // The class kind colours the cell; result B also sets second so it takes kClassColorB.
      cell.classKind = s.classA;
    }
    if (column[COL_RESULTB] >= 0) {
      sCell& cell = row[column[COL_RESULTB]];
      if (r.calcB) {
        cell.text = classText(s.classB);
        cell.classKind = s.classB;
        cell.second = true;
      } else {
        cell.text = na;
      }
    }
  }

  // Only wells of the case's stored plates have a plate cell.
  bool plateCellExists(int well, int plate) const {
    // The well must be 0 to 95 and its row below plateRows; with one stored plate (plateRows 9),
    // any well of plate 1 lands at row 9 or more and has no cell.
    return well >= 0 && well < 96 && plate >= 0 && well / 12 + 8 * plate + 1 < plateRows;
  }

  void plateCell(const sSampleRow& s, const FXString& text, int kind) {
    if (!plateCellExists(s.well, s.plate)) return;
    const int tr = s.well / 12 + 8 * s.plate + 1, tc = s.well % 12 + 1;
    plateTable->setItemText(tr, tc, text);
    // Invalid wells take the plate error colour, other classes kClassColorA; KV_CLASS_NONE keeps
    // the default.
    if (kind == KV_CLASS_INVALID)
      textColor(plateTable, tr, tc, kPlateErrorColor, true);
    else if (kind != KV_CLASS_NONE)
      textColor(plateTable, tr, tc, kClassColorA[kind], true);
  }

  static void textColor(cColorTable* t, int row, int col, FXColor color, bool use) {
    cColorTableItem* item = t->getItem(row, col);
    // A cell the table lacks is skipped.
    if (!item) return;
    item->textColor = color;
    item->useTextColor = use;
  }
};

}  // namespace

bool cCaseAnalysisReport::processReadings() {
  // Returns false when there are no cases or memory runs out; any other case whose evaluation
  // fails is skipped.
  if (loaded.caseTotal <= 0) return false;
  // Loaded once and shared by all cases.
  const sBaselineTable baseline = kvLoadBaseline(baselineChosen, baselineId, baselineMeanOnly);
  cReportWaitBox wait("str_report_wtext");

  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_ANALYSIS;
  choice.meanReplicates = meanReplicates;
  choice.showResultB = showResultB;
  // The KV_STAT_COUNT statistics columns in the order calcA, calcB, EU, titer, log2.
  const bool columns[KV_STAT_COUNT] = {showCalcA, showCalcB, showEU, showTiter, showLog2};
  for (int k = 0; k < KV_STAT_COUNT; k++) choice.columns[k] = columns[k];

  const int caseTotal = loaded.caseTotal;
  int n = 0;
  for (int ri = 0; ri < static_cast<int>(loaded.readings.size()); ri++) {
    const sReading& r = loaded.readings[ri];
    // n advances in the loop header, so it counts skipped cases too and runs across all readings.
    for (int ci = 0; ci < r.caseCount(); ci++, n++) {
      const sReadingCase& c = r.cases[ci];
      cCaseSection section(*this, r, c);
      const FXString caseTitle = c.id + " - " + c.population + " - " + r.assayId + " - " + c.readingDate;
      cVChart* chart = kvNewCaseChart(window, caseTitle);
      cCaseAnalysisChart built(r, chartKind);

      sEvalResult ev;
      bool memoryOut = false;
      if (!kvReportEvaluateCase(loaded, ri, ci, choice, ev, &memoryOut) || ev.cases.empty()) {
        delete chart;
        // Nothing else holds the chart or plate table yet, so both are freed here.
        delete section.plateTable;
        // Only running out of memory ends the whole report, after kvReportMemoryOut has been
        // called with the wait box.
        if (!memoryOut) continue;
        kvReportMemoryOut(wait);
        return false;
      }
      // Each plate's controls before its samples.
      int nextPlate = 0;
      auto enterUpTo = [&](int plate) {
        // Enters each plate up to and including the given one at most once by advancing nextPlate;
        // plates not entered are passed over.
        for (; nextPlate <= plate && nextPlate < static_cast<int>(ev.plates.size()); nextPlate++)
          if (ev.plates[nextPlate].entered) section.plateBegins(ev, nextPlate);
      };
      for (const sSampleRow& s : ev.rows) {
        enterUpTo(s.plate);
        section.position(s);
        // Only first wells feed the chart.
        if (s.wellK == 0) built.feed(s);
      }
      // Plates after the last sample still get their controls.
      enterUpTo(static_cast<int>(ev.plates.size()) - 1);

      const sCaseResult& cr = ev.cases[0];
      // The range is -1 without a baseline; complete gets null for any negative range.
      const int range = baselineChosen ? kvBaselineRangeOf(baseline, c.age) : -1;
      built.complete(range >= 0 ? &baseline.rows[range] : nullptr, baselineMeanOnly);
      kvFillCaseChart(chart, built);
      cColorTable* stats = kvCaseStatisticsTable(window, r, cr, columns);
      cColorTable* data = section.dataTable();
      const FXString counts = kvResultCountsText(cr);

      FXString title = caseTitle;
      if (baselineChosen) title += " - " + baselineId;
      window->addTitle(title, 0, true);
      if (showInfo) {
        window->addSubTitle(kvText("str_report_caseInfo"), 0);
        window->addText(kvCaseDetailText(c), JUSTIFY_LEFT, true);
        window->addSubTitle(kvText("str_report_popInfo"), 0);
        window->addText(kvPopulationDetailText(c.population, false), JUSTIFY_LEFT, true);
        window->addSubTitle(kvText("str_report_kitInfo"), 0);
        window->addText(kvKitDetailText(r, c), JUSTIFY_LEFT, true);
        if (section.invalid)
          window->addError(kvText("str_invalid_case"), 0);
        else
          window->addSuccess(kvText("str_valid_case"), 0);
        window->addSubTitle(kvText("str_asymdi_vrules"), 0);
        window->addText(kvCaseRulesText(r.rules), JUSTIFY_LEFT, true);
      }
      // Each chart and table is either handed to the window or deleted, so a hidden part is not
      // kept.
      if (showChart)
        window->addChart(chart);
      else
        delete chart;
      if (showPlate) {
        window->addSubTitle(kvText("str_report_casePlate"), 0);
        window->addPlateTable(section.plateTable, true);
        window->addSubTitle(kvText("str_report_caseResults"), 0);
        window->addText(counts, JUSTIFY_LEFT, true);
      } else {
        delete section.plateTable;
      }
      if (showData) {
        window->addSubTitle(kvText("str_report_caseData"), 0);
        window->addTable(data, true, section.dataTexts());
        // A statistics table of one column or less is dropped.
        if (stats->getNumColumns() > 1) {
          window->addSubTitle(kvText("str_report_caseStats"), 0);
          window->addTable(stats, true);
        } else {
          delete stats;
        }
        window->addSubTitle(kvText("str_report_caseResults"), 0);
        // The result counts appear under the plate and again under the data when both are shown.
        window->addText(counts, JUSTIFY_LEFT, true);
      } else {
        delete data;
        delete stats;
      }
      window->addComments();
      // Cleared for every case so the next one starts without it.
      window->continuationTitle = FXString::null;
      // No page break after the last case.
      if (n < caseTotal - 1) window->nextPage();
    }
  }
  return true;
}
