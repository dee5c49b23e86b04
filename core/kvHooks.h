#pragma once
// Calls from the core up into windows. The core never depends on the window
// libraries; they fill these in when the program (or a test) starts.
// An empty hook means that window does not exist in this build. Connections
// from one window to another live in shell/kvWiring.h.
#include <fx.h>
#include <functional>

struct CaseChange;

// The record editors the managers open (new or existing record).
enum kvEditorKind {
  KV_EDITOR_TEMPLATE,
  KV_EDITOR_ASSAY,
  KV_EDITOR_BASELINE,
  KV_EDITOR_OWNER,
  KV_EDITOR_GROWER,
  KV_EDITOR_VETERINARIAN,
  KV_EDITOR_VACCINE,
  KV_EDITOR_BREED,
  KV_EDITOR_COUNT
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
  // Database window (the database rule, and a new template without a
  // database) and the case browser's refreshes after a database change.
  std::function<void()> openDatabaseWindow;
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
};

extern sKvHooks kvHooks;
