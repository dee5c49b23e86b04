#pragma once
// Calls from the core up into windows. The core never depends on the window
// libraries; they fill these in when the program (or a test) starts.
// An empty hook means that window does not exist in this build.
#include <fx.h>
#include <functional>

struct CaseChange;
class cSortList;

// A case selection handler: receives the cases chosen in the case browser.
typedef void (*kvCaseReceiver)(FXMDIClient* client, FXPopup* menu, cSortList& selection);

// The record editors the managers open (new or existing record).
enum kvEditorKind {
  KV_EDITOR_TEMPLATE,
  KV_EDITOR_ASSAY,
  KV_EDITOR_BASELINE,
  KV_EDITOR_OWNER,
  KV_EDITOR_GROWER,
  KV_EDITOR_VETERINARIAN,
  KV_EDITOR_VACCINE,
  KV_EDITOR_BREED
};

// How a manager wants an editor opened: the editor of `kind` is constructed on
// `client` with `id` as its title, no icon, `menu` as window menu, MDI tracking,
// at 0,0 with the given size, created and focused; for an existing record
// (isNew false) its load operation is called with `id` before the focus.
struct sEditorRequest {
  kvEditorKind kind;
  FXMDIClient* client;
  FXPopup* menu;
  FXString id;
  bool isNew;
  FXint width;
  FXint height;
};

struct sKvHooks {
  // Start-up: build and create the main window (sets oWinMain).
  std::function<void()> buildMainWindow;
  // Start-up: route the console interrupt to the main window's quit command.
  std::function<void()> routeInterrupt;
  // Start-up: the technician sign-in; quits the program itself on a first cancel.
  std::function<void()> inputTechnician;
  // Quitting: the main window's question and its settings.
  std::function<bool()> mainWindowCanQuit;
  std::function<void()> mainWindowSaveSettings;
  // Asks every document window to close; true when every window other than
  // the sender closed.
  std::function<bool(FXObject* sender)> closeAllWindows;
  // Database window and case browser.
  std::function<void()> openDatabaseWindow;
  std::function<void()> refreshDatabaseWindow;
  std::function<void()> refreshCaseBrowser;
  std::function<void()> researchCaseBrowser;
  // Record managers: open an editor window.
  std::function<void(const sEditorRequest&)> openEditor;
  // A stored template changed (slots 0 and 1: old and new id): every open
  // readings window gets onRefreshTpl, in the dictionary's order.
  std::function<void(CaseChange&)> templateChanged;
  // A stored assay changed (slots 0, 1: old and new id, 5: new title, 9: the
  // stored row): first every open readings window gets onRefreshAsy, then every
  // open vaccination-program window, each dictionary in its order.
  std::function<void(CaseChange&)> assayChanged;
  // The GIF picture of a species by its index in the species table (pictures
  // are compiled into the program above the core).
  std::function<const unsigned char*(int index)> speciesPicture;
  // Windows of later folders opened by the main window's commands, in its
  // document area with its window menu. The main window has already applied
  // the open-database rule where a command needs it.
  std::function<void(FXMDIClient*, FXPopup*, bool manual)> startReading;  // chooser, then the reading
  // The case browser handing its selection to `receiver` (null: the chosen
  // cases open as readings), titled for `purpose` (may be empty).
  std::function<void(FXMDIClient*, FXPopup*, kvCaseReceiver receiver, const FXString& purpose)> openCaseBrowser;
  std::function<void(FXMDIClient*, FXPopup*)> openTemplateList;
  std::function<void(FXMDIClient*, FXPopup*)> openAssayList;
  std::function<void(FXMDIClient*, FXPopup*)> openVaccineList;
  std::function<void(FXMDIClient*, FXPopup*)> openBaselineList;
  std::function<void(FXMDIClient*, FXPopup*)> openVeterinarianList;
  std::function<void(FXMDIClient*, FXPopup*)> openOwnerList;
  std::function<void(FXMDIClient*, FXPopup*)> openGrowerList;
  std::function<void(FXMDIClient*, FXPopup*)> openBreedList;
  std::function<void(FXMDIClient*, FXPopup*)> openReaderSettings;
  // The database window's own new-database command (when it is open).
  std::function<void()> newDatabase;
  std::function<void()> importCases;
  // Receivers of the case browser: the case export and the eight reports.
  kvCaseReceiver exportCases = nullptr;
  kvCaseReceiver reportCaseAnalysis = nullptr;
  kvCaseReceiver reportCaseCompare = nullptr;
  kvCaseReceiver reportCaseCombine = nullptr;
  kvCaseReceiver reportCaseSbs = nullptr;
  kvCaseReceiver reportTotalCounts = nullptr;
  kvCaseReceiver reportTiterBreakdown = nullptr;
  kvCaseReceiver reportVaccineHistory = nullptr;
  kvCaseReceiver reportVaccineDate = nullptr;
};

extern sKvHooks kvHooks;
