#pragma once
// The run every report makes from a case selection: its window, its three
// steps, and the window shown or destroyed. One algorithm for the eight plain
// report classes, which share no base class.
#include <fx.h>

#include <functional>
#include <optional>
#include <vector>

#include "cLanguage.h"
#include "cMDIReport.h"
#include "cReportWaitBox.h"
#include "kvReportEval.h"

class cSortList;

// The report window of a run, hidden, created, titled on every page.
cMDIReport* kvNewReportWindow(FXMDIClient* client, FXPopup* menu, const char* titleKey,
                              const unsigned char* picture);

// Creates the report object (the global pointer refers to it; the object of
// the last run is released with it), its window, runs loadReadings, askPrefs
// and processReadings, then shows the window or destroys it. The options
// dialog goes once askPrefs has read it: kept hidden, it was updated on every
// pass of the toolkit's GUI update for as long as the report stayed open.
template <class Report>
void kvOpenReport(Report*& global, FXMDIClient* client, FXPopup* menu, cSortList& cases, const char* titleKey,
                  const unsigned char* picture) {
  delete global;
  global = new Report;
  Report* report = global;
  report->window = kvNewReportWindow(client, menu, titleKey, picture);
  report->initialOptions();
  const bool asked = report->loadReadings(cases) && report->askPrefs();
  delete report->dialog;
  report->dialog = nullptr;
  if (asked && report->processReadings()) {
    report->window->recalc();
    report->window->show();
    return;
  }
  delete report->window;
  report->window = nullptr;
}

// The start of a report's processReadings. Without a case: false, no box.
// Else the wait box ("str_report_wtext") is put up in wait and work runs; work
// returns false and sets its flag when memory ran out (a std::bad_alloc it
// throws counts the same and leaves the readings without cases). When work
// fails the box goes and "str_memalloc" is shown if memory ran out; when it
// succeeds the box stays up while the report builds its page.
bool kvReportStart(std::optional<cReportWaitBox>& wait, sReportReadings& loaded,
                   const std::function<bool(bool* memoryOut)>& work);
// The start whose work is the report evaluation of the loaded readings.
bool kvReportStart(std::optional<cReportWaitBox>& wait, sReportReadings& loaded, const sReportEvalChoice& choice,
                   sEvalResult& result);
// Memory ran out during a report's run: the wait box goes, then "str_memalloc".
void kvReportMemoryOut(cReportWaitBox& wait);

class cColorTable;

// The order of rows by their sort keys: ascending, byte by byte as unsigned
// characters, rows with equal keys in their first order.
std::vector<int> kvReportSortOrder(const std::vector<FXString>& keys);

// A prepared table for the page layout: a child of parent, one row per text,
// each text cut at its TABs into the cells from column 0 until the columns or
// the text run out.
cColorTable* kvPreparedTable(FXComposite* parent, const std::vector<FXString>& rows, int columns);
