#pragma once
// The vaccination history report: per assay and population the chronology
// of its cases, a bar per case among grey bands for the vaccinations of the
// population's program, the list of these events in age order, and the
// cases' details.
#include <fx.h>

#include <vector>

#include "kvReportLoad.h"

class cColorTable;
class cDLGReportVH;
class cMDIReport;
class cSortList;

// One line of a group's chart and list: a case or a vaccination.
struct sHistoryEntry {
  FXString text;  // a case's result counts text, or a vaccination's list line
  int readingIndex = 0, caseIndex = 0;  // of a case
  int tableIndex = -1000;               // a case's number in load order; -1000 a vaccination
  cColorTable* table = nullptr;         // statistics, kept with showStats until placed
  bool vaccination() const { return tableIndex == -1000; }
};

// A vaccination of a program's schedule for one assay.
struct sScheduledVaccination {
  FXString age, vaccine, manufacturer;
};

class cVaccineHistoryReport {
public:
  ~cVaccineHistoryReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions();
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();
  // Orders a group chart's points by age, a vaccination before a case of the
  // same age; the entries, parallel to the points, are carried along.
  static void sortAges(FXDict* points, std::vector<sHistoryEntry>& records);

  // The vaccinations the stored schedule text of a program (assays_defs)
  // gives an assay, in schedule order: lines without a vaccine left out.
  static std::vector<sScheduledVaccination> vaccinations(const FXString& assaysDefs, const FXString& assayId);
  // The program's id in the population's row (empty without one), and its
  // stored schedule text (empty when there is no such program).
  static FXString programOf(const FXString& populationId);
  static FXString scheduleText(const FXString& programId);
  // Lines of the event list, in a monospaced face.
  static FXString listHeading();
  static FXString vaccinationLine(const sScheduledVaccination& v);
  static FXString caseLine(const FXString& age, const FXString& id);

  cMDIReport* window = nullptr;
  cDLGReportVH* dialog = nullptr;
  sReportReadings loaded;  // with the summary flags the dialog is given
  bool showCalcA = false, showCalcB = false, showEU = false, showTiter = false, showLog2 = false;
  bool meanReplicates = false;
  int chartKind = 0;  // 0 titer, 2 calculation A
  bool geometricMean = false;
  bool showStats = false;
  bool showInfo = false;
};

extern cVaccineHistoryReport* oVaccineHistoryReport;
