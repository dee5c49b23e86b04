/*
 * Builds the vaccination history report: loadReadings fills `loaded`, askPrefs turns the dialog
 * into the show flags, and processReadings lays out the pages. Cases are grouped by assay and
 * population in first-seen order, and each group gets a bar chart with one bar per evaluated case
 * plus one sHistoryEntry per bar, kept in the same order. After all cases are read, the group's
 * program schedule adds a band and an entry for each vaccination, and the points and entries are
 * sorted by age together. The chart, the event list and the case details are then placed, and each
 * chart and table is either handed to the window or freed.
 */
#include "cVaccineHistoryReport.h"

#include <map>
#include <string>
#include <utility>

#include "cColorTable.h"
#include "cDLGReportVH.h"
#include "cDataResult.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cPopulationManager.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "cVChart.h"
#include "cVaccineDefs.h"
#include "cVaccineManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvReportChart.h"
#include "kvReportDetails.h"
#include "kvReportEval.h"
#include "kvReportRun.h"
#include "kvResources.h"
#include "kvSchema.h"

// Global report pointer that openCases passes to kvOpenReport.
cVaccineHistoryReport* oVaccineHistoryReport = nullptr;

// The value of a chart item that is a band, not a bar.
static const double kBand = -1000;

// Deletes the last dialog askPrefs built; it is still null if askPrefs never ran.
cVaccineHistoryReport::~cVaccineHistoryReport() { delete dialog; }

void cVaccineHistoryReport::openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases) {
  kvOpenReport(oVaccineHistoryReport, client, menu, cases, "str_report_vh", data_reports_vacc);
}

// Defaults before any dialog: a titer chart (chartKind 0) with statistics and info shown.
void cVaccineHistoryReport::initialOptions() {
  chartKind = 0;
  showStats = showInfo = true;
}

bool cVaccineHistoryReport::loadReadings(cSortList& cases) {
  return kvReportLoad(cases, KV_GEN_VACCINE_HISTORY, loaded);
}

// A fresh dialog is built on each call and the previous one deleted; on cancel it returns false
// before any flag is touched, so the old options stay.
bool cVaccineHistoryReport::askPrefs() {
  delete dialog;
  // Without the main window the dialog is placed over the root window.
  FXWindow* owner = oWinMain ? static_cast<FXWindow*>(oWinMain) : FXApp::instance()->getRootWindow();
  dialog = new cDLGReportVH(owner, loaded.anyTiters, loaded.anyCalcB);
  if (!dialog->execute(PLACEMENT_OWNER)) return false;
  // Disabled checks hand over the state they keep.
  auto on = [](FXCheckButton* c) { return c && c->getCheck() == TRUE; };
  showCalcA = on(dialog->calcACheck);
  // Options for data the readings lack stay off even when their check is set: with no titers,
  // showTiter and showLog2 are false.
  showCalcB = loaded.anyCalcB && on(dialog->calcBCheck);
  showTiter = loaded.anyTiters && on(dialog->titerCheck);
  meanReplicates = on(dialog->meanCheck);
  showLog2 = loaded.anyTiters && on(dialog->log2Check);
  showEU = on(dialog->euCheck);
  showStats = on(dialog->statsCheck);
  showInfo = on(dialog->infoCheck);
  // meanType 2 selects the geometric mean and any other value the arithmetic one; graphData 1
  // gives the titer chart (0), anything else calculation A (2).
  geometricMean = dialog->meanType == 2;
  chartKind = dialog->graphData == 1 ? 0 : 2;
  return true;
}

void cVaccineHistoryReport::sortAges(FXDict* points, std::vector<sHistoryEntry>& records) {
  // Each exchange of points i and i + 1 swaps the same pair of records; it is skipped when i + 1
  // lies past the records' end.
  kvSortChartByAge(points, true, [&records](int i) {
    if (i + 1 < static_cast<int>(records.size())) std::swap(records[i], records[i + 1]);
  });
}

// Only the first block whose assay matches is read, and later blocks for the same assay are
// ignored; an assay with no block gives an empty list.
std::vector<sScheduledVaccination> cVaccineHistoryReport::vaccinations(const FXString& assaysDefs,
                                                                       const FXString& assayId) {
  std::vector<sScheduledVaccination> out;
  // The reading ends where the text does, whatever count it claims.
  for (const sVaccineBlock& block : cVaccineDefs::parse(assaysDefs)) {
    if (block.assay != assayId) continue;
    for (const std::vector<FXString>& line : block.schedule) {
      // Cells are trimmed and a short line yields empty cells, so a line holding only an age has
      // an empty vaccine and is dropped below.
      auto cell = [&line](size_t i) { return i < line.size() ? FXString(line[i]).trim() : FXString(); };
      sScheduledVaccination v{cell(0), cell(1), cell(2)};
      if (!v.vaccine.empty()) out.push_back(v);
    }
    break;
  }
  return out;
}

FXString cVaccineHistoryReport::programOf(const FXString& populationId) {
  kvResult row = cPopulationManager::getPopulation(populationId);
  return row ? row->getCellString(0, KV_POP_VACCINE) : FXString::null;
}

FXString cVaccineHistoryReport::scheduleText(const FXString& programId) {
  // An unknown program gives an empty text; otherwise column 3 of the program's row is returned.
  if (!cVaccineManager::vaccineExists(programId)) return FXString::null;
  kvResult row = cVaccineManager::getVaccine(programId);
  return row ? row->getCellString(0, 3) : FXString::null;
}

FXString cVaccineHistoryReport::listHeading() {
  // Event and vaccine columns are cut to 25 characters, the same as vaccinationLine; all three
  // line kinds pad the age to 4.
  return FXStringFormat("%-4.4s  %-25.25s  %-25.25s  %s", kvText("str_vacmdi_age").text(),
                        kvText("str_report_vacevt").text(), kvText("str_vacmdi_vaccine").text(),
                        kvText("str_vacmdi_manufacturer").text());
}

FXString cVaccineHistoryReport::vaccinationLine(const sScheduledVaccination& v) {
  return FXStringFormat("%-4s  %-25.25s  %-25.25s  %s", v.age.text(), kvText("str_report_vaccin").text(),
                        v.vaccine.text(), v.manufacturer.text());
}

FXString cVaccineHistoryReport::caseLine(const FXString& age, const FXString& id) {
  return FXStringFormat("%-4s  %s", age.text(), id.text());
}

namespace {

// The cases of one assay and population, and the program's vaccinations.
struct sHistoryGroup {
  cVChart* chart = nullptr;
  std::vector<sHistoryEntry> entries;  // parallel to the chart's points
};

}  // namespace

bool cVaccineHistoryReport::processReadings() {
  // With no cases nothing is laid out, and the caller gets false.
  if (loaded.caseTotal <= 0) return false;
  cReportWaitBox wait("str_report_wtext");

  sReportEvalChoice choice;
  choice.generator = KV_GEN_VACCINE_HISTORY;
  choice.meanReplicates = meanReplicates;
  // The same flags are copied into the evaluation choice and later passed to kvCaseStatisticsTable
  // for each case's table.
  const bool columns[KV_STAT_COUNT] = {showCalcA, showCalcB, showEU, showTiter, showLog2};
  for (int k = 0; k < KV_STAT_COUNT; k++) choice.columns[k] = columns[k];

  std::vector<sHistoryGroup> groups;
  std::map<std::string, int> groupOf;
  // Frees whatever tables and charts the groups still hold. It runs on running out of memory and
  // once at the end; by then, placed charts and tables have been set to null, so they are not
  // deleted twice.
  auto release = [&groups]() {
    for (sHistoryGroup& g : groups) {
      for (sHistoryEntry& e : g.entries) delete e.table;
      g.entries.clear();
      delete g.chart;
      g.chart = nullptr;
    }
  };

  // Counts every case in load order, skipped ones included, and becomes the entry's tableIndex;
  // since it starts at 0 it is never -1000, so a case entry never reads as a vaccination.
  int caseNumber = 0;
  for (int ri = 0; ri < static_cast<int>(loaded.readings.size()); ri++) {
    const sReading& r = loaded.readings[ri];
    for (int ci = 0; ci < r.caseCount(); ci++, caseNumber++) {
      const sReadingCase& c = r.cases[ci];
      // A TAB between the ids: no two pairs of ids run together to one key
      // (a selected assay id never holds a TAB).
      const FXString key = r.assayId + "\t" + c.population;
      auto found = groupOf.find(key.text());
      int gi;
      // A new key opens a group and its 350-high chart at its first case; the chart exists even if
      // every case of the group then fails evaluation.
      if (found == groupOf.end()) {
        gi = static_cast<int>(groups.size());
        groupOf[key.text()] = gi;
        groups.push_back(sHistoryGroup());
        groups[gi].chart = kvNewBarChart(window, r.assayId + " - " + c.population, 350);
      } else {
        gi = found->second;
      }
      sHistoryGroup& group = groups[gi];

      sEvalResult ev;
      bool memoryOut = false;
      // A case that cannot be evaluated, or that gives no result, is left out silently; only
      // running out of memory aborts the report, after freeing all that was built.
      if (!kvReportEvaluateCase(loaded, ri, ci, choice, ev, &memoryOut) || ev.cases.empty()) {
        if (!memoryOut) continue;
        release();
        kvReportMemoryOut(wait);
        return false;
      }
      const sCaseResult& cr = ev.cases[0];
      // The bar shows the titer mean only for the titer chart of a reading with titers; otherwise
      // it shows the mean of calculation A, with formulaA as the axis title.
      const bool titerBar = chartKind == 0 && r.titer;

      sReportChartItem bar;
      bar.label = c.age;
      bar.value = kvBarMean(cr, titerBar ? KV_STAT_TITER : KV_STAT_RATIOA, geometricMean);
      bar.color = titerBar ? FXRGB(75, 0, 75) : FXRGB(0, 37, 150);
      kvAddChartItems(group.chart, {bar});
      // Axis titles are set again for each case, so the group's last case decides them.
      group.chart->setHAxisTitle(kvText("str_report_chron"));
      group.chart->setVAxisTitle(kvText(geometricMean ? "str_rdgmdi_gmean" : "str_rdgmdi_amean") + " " +
                                 (titerBar ? kvText("str_asymdi_titer") : r.formulaA));

      // A table is built for every case but kept only with showStats; a kept table is freed after
      // placing, or by release.
      cColorTable* table = kvCaseStatisticsTable(window, r, cr, columns);
      sHistoryEntry entry;
      entry.readingIndex = ri;
      entry.caseIndex = ci;
      entry.tableIndex = caseNumber;
      if (showStats) {
        entry.table = table;
        entry.text = kvResultCountsText(cr);
      } else {
        delete table;
      }
      group.entries.push_back(entry);
    }
  }

  // Groups whose cases all failed have no entries and are skipped here; their chart is freed by
  // release.
  for (sHistoryGroup& group : groups) {
    if (group.entries.empty()) continue;
    const sReading& first = loaded.readings[group.entries[0].readingIndex];
    const FXString assayId = first.assayId;
    const FXString populationId = first.cases[group.entries[0].caseIndex].population;
    // The program comes from the first case's population, which the group key makes the same for
    // every case in the group.
    const FXString programId = programOf(populationId);

    std::vector<sReportChartItem> bands;
    // Bands and their entries are appended after the case points and case entries, keeping the two
    // lists parallel: 3 cases and 2 vaccinations give indices 0 to 2 for cases and 3 to 4 for
    // vaccinations in both.
    for (const sScheduledVaccination& v : vaccinations(scheduleText(programId), assayId)) {
      sReportChartItem band;
      band.label = v.age;
      band.value = kBand;
      band.mark = v.vaccine;
      bands.push_back(band);
      sHistoryEntry entry;
      entry.text = vaccinationLine(v);
      group.entries.push_back(entry);
    }
    kvAddChartItems(group.chart, bands);
    sortAges(group.chart->dataSet(), group.entries);

    window->addTitle(FXStringFormat("%s %s - %s - %s", kvText("str_report_vacct").text(), assayId.text(),
                                    populationId.text(), programId.text()),
                     0, true);
    // Starts a new page when 370 does not fit, room for the 350-high chart.
    if (!window->fitsOnPage(370)) window->nextPage();
    window->addSubTitle(kvText("str_report_graph"), 0);
    window->addChart(group.chart);
    // Nulled after handing it over, so release does not delete it.
    group.chart = nullptr;

    window->addSubTitle(kvText("str_report_vhlist"), 0);
    window->addTextBoldMono(listHeading(), JUSTIFY_LEFT, false, false);
    for (const sHistoryEntry& e : group.entries) {
      // Vaccination entries carry their prepared line; case lines are built from the case's age
      // and id.
      if (e.vaccination()) {
        window->addTextMono(e.text, JUSTIFY_LEFT, false, false);
      } else {
        const sReadingCase& c = loaded.readings[e.readingIndex].cases[e.caseIndex];
        window->addTextMono(caseLine(c.age, c.id), JUSTIFY_LEFT, false, false);
      }
    }

    // Kit and population info appear once per group, taken from its first case in age order, and
    // are followed by a new page headed with the details title.
    if (showStats || showInfo) {
      bool firstCase = true;
      for (sHistoryEntry& e : group.entries) {
        if (e.vaccination()) continue;
        const sReading& r = loaded.readings[e.readingIndex];
        const sReadingCase& c = r.cases[e.caseIndex];
        if (firstCase) {
          firstCase = false;
          if (showInfo) {
            window->addText(" ", JUSTIFY_LEFT, false);
            window->addSubTitle(kvText("str_report_kitInfo"), 0);
            window->addText(kvKitDetailText(r, c), JUSTIFY_LEFT, true);
            window->addText(" ", JUSTIFY_LEFT, false);
            window->addSubTitle(kvText("str_report_popInfo"), 0);
            window->addText(kvPopulationDetailText(c.population, true), JUSTIFY_LEFT, true);
          }
          window->continuationTitle = FXString::null;
          window->nextPage();
          window->addTitle(kvText("str_report_details"), 0, true);
        }
        window->addText(" ", JUSTIFY_LEFT, false);
        window->addSubTitle("\n" + c.id + " - " + c.population + " - " + r.assayId + " - " + c.readingDate, 0);
        if (showInfo) {
          window->addTextBold(kvText("str_report_caseInfo"), JUSTIFY_LEFT, false);
          window->addText(kvCaseDetailText(c), JUSTIFY_LEFT, true);
        }
        if (showStats) {
          // A table with one column or fewer is not placed; it stays in the entry and is freed
          // after the loop.
          if (e.table && e.table->getNumColumns() > 1) {
            window->addTextBold(kvText("str_report_caseStats"), JUSTIFY_LEFT, false);
            window->addTable(e.table, true);
            // Nulled so the delete loop after placing skips this table.
            e.table = nullptr;
          }
          window->addTextBold(kvText("str_report_caseResults"), JUSTIFY_LEFT, false);
          window->addText(e.text, JUSTIFY_LEFT, true);
        }
      }
    }
    for (sHistoryEntry& e : group.entries) delete e.table;
    group.entries.clear();
    window->continuationTitle = FXString::null;
    window->nextPage();
  }
  release();

  window->addComments();
  return true;
}
