#pragma once
// Calls from the core up into windows. The core never depends on the window
// libraries; they fill these in when the program (or a test) starts.
// An empty hook means that window does not exist in this build.
#include <fx.h>
#include <functional>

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
};

extern sKvHooks kvHooks;
