#pragma once
// Connections from window to window. The main window lies below every other
// window folder, so it reaches their windows through this table; each folder
// fills its own part from its connector, which kvConnect.cpp calls. An empty
// entry means that window is not part of this build: the caller says so on
// stderr. What the core itself calls lives in core/kvHooks.h.
#include <fx.h>

#include <functional>
#include <vector>

#include "kvHooks.h"

class cSortList;
class cMDIBaseline;

// A case selection handler: receives the cases chosen in the case browser.
typedef void (*kvCaseReceiver)(FXMDIClient* client, FXPopup* menu, cSortList& selection);

// The list windows of the stored records.
enum kvListKind {
  KV_LIST_TEMPLATE,
  KV_LIST_ASSAY,
  KV_LIST_VACCINE,
  KV_LIST_BASELINE,
  KV_LIST_VETERINARIAN,
  KV_LIST_OWNER,
  KV_LIST_GROWER,
  KV_LIST_BREED,
  KV_LIST_COUNT
};

// Where a selection of the case browser goes: the case export or a report.
enum kvReportKind {
  KV_REPORT_EXPORT,
  KV_REPORT_CASE_ANALYSIS,
  KV_REPORT_CASE_COMBINE,
  KV_REPORT_CASE_SBS,
  KV_REPORT_CASE_COMPARE,
  KV_REPORT_VACCINE_HISTORY,
  KV_REPORT_VACCINE_DATE,
  KV_REPORT_TOTAL_COUNTS,
  KV_REPORT_TITER_BREAKDOWN,
  KV_REPORT_COUNT
};

// Opens (or activates) a window in a document area with its window menu.
typedef std::function<void(FXMDIClient*, FXPopup*)> kvWindowOpener;

// Opens the editor of a record the way a record manager asks for it.
typedef std::function<void(const sEditorRequest&)> kvEditorOpener;

struct sKvWiring {
  // The chooser, then the reading (manual: its plates are typed in).
  std::function<void(FXMDIClient*, FXPopup*, bool manual)> startReading;
  // The case browser handing its selection to `receiver` (null: the chosen
  // cases open as readings), titled for `purpose` (may be empty).
  std::function<void(FXMDIClient*, FXPopup*, kvCaseReceiver receiver, const FXString& purpose)> openCaseBrowser;
  // Baseline mode: the case browser bound to a baseline editor, whose
  // openCases receives the chosen cases; and, when that editor goes, the
  // browser released and hidden (nothing when it is bound to another).
  std::function<void(FXMDIClient*, FXPopup*, cMDIBaseline* baseline, const FXString& purpose)> openCaseBrowserForBaseline;
  std::function<void(cMDIBaseline* baseline)> releaseCaseBrowser;
  kvWindowOpener lists[KV_LIST_COUNT];
  // The record editors by kind; the core's openEditor hook comes here.
  kvEditorOpener editors[KV_EDITOR_COUNT];
  // Baseline exchange files: writing the baselines of the given ids, and
  // adding those of a file the user chooses.
  std::function<void(const std::vector<FXString>& ids)> exportBaselines;
  std::function<void()> importBaselines;
  kvWindowOpener readerSettings;
  // The database window, when it is open: its refresh and its own
  // new-database command. Opening it is the core's hook.
  std::function<void()> refreshDatabaseWindow;
  std::function<void()> newDatabase;
  std::function<void()> importCases;
  kvCaseReceiver receivers[KV_REPORT_COUNT] = {};
  // The case and population dialog over the main window for one stored case
  // (case id, assay id); it stores the changes and refreshes the windows.
  std::function<void(const FXString& caseId, const FXString& assayId)> editCase;

  // The list window of a kind, or the message that it is not built.
  void openList(kvListKind kind, FXMDIClient* client, FXPopup* menu) const;
  // The editor a manager asks for, or the message that it is not built.
  void openEditor(const sEditorRequest& request) const;
};

extern sKvWiring kvWiring;

// Says on stderr that a window of the program is not part of this build.
void kvNotBuilt(const char* what);

// The rule of every command that needs a database: true when one is open;
// otherwise "str_nodb" and the database window, and false.
bool kvNeedDatabase();
