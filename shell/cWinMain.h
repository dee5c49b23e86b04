/*
 * Declares the FOX main window that holds the program's widgets and answers its menu, timer and
 * signal messages. FXDECLARE gives the class a FOX message map, so each value of the enum is a
 * selector bound to one of the on… handlers. Other windows reach shared state through it: document
 * windows registered by title, readings and vaccination-program windows numbered in their own
 * dictionaries, and the technician shown in the status bar. The window must be constructed and
 * then create()d before it shows, the order the shell's start-up hook follows.
 */
#pragma once
// The program's main window: menus, tool panel with quick buttons and help,
// window bar, document area, status bar with clock and technician, and the
// registries through which windows find one another.
#include <fx.h>

#include <ctime>
#include <deque>
#include <functional>
#include <vector>

#include "kvWiring.h"

class cMDIChild;
class cSplashWindow;
class kvTicker;

class cWinMain : public FXMainWindow {
  FXDECLARE(cWinMain)
protected:
  // FOX's metaclass machinery needs an argument-less constructor; it builds no widgets, so such an
  // object is unusable as a window.
  cWinMain() {}

public:
  // Each value is a message selector and must stay distinct from the others; the numbers need not
  // be consecutive. ID_QUITPROGRAM is also the message SIGINT is turned into.
  enum {
    ID_STATUSTIMER = 60,
    ID_QUITPROGRAM = 61,
    ID_CLOSEMAIN = 62,
    ID_SHUTTERSELECT = 63,
    ID_MDITITLE = 64,
    ID_DATABASELABEL = 66,
    ID_MFILE_STARTREAD = 67,
    ID_MFILE_STARTMANUAL = 68,
    ID_MFILE_BROWSECASES = 69,
    ID_MFILE_TEMPLATENEW = 70,
    ID_MFILE_TEMPLATEMANAGER = 71,
    ID_MFILE_DATABASEPROPERTIES = 72,
    ID_MDATABASE_NEW = 73,
    ID_MDATABASE_MANAGER = 75,
    ID_MDATABASE_IMPORT = 76,
    ID_MDATABASE_EXPORT = 77,
    ID_MINPUT_VETERINARIANMANAGER = 78,
    ID_MINPUT_OWNERMANAGER = 79,
    ID_MINPUT_GROWERMANAGER = 80,
    ID_MINPUT_VACCINEMANAGER = 81,
    ID_MINPUT_BASELINEMANAGER = 82,
    ID_MINPUT_ASSAYMANAGER = 83,
    ID_MINPUT_BREEDMANAGER = 84,
    ID_HELPTREE = 85,
    ID_MREPORTS_CA = 87,
    ID_MREPORTS_CM = 88,
    ID_MREPORTS_CS = 89,
    ID_MREPORTS_CC = 90,
    ID_MREPORTS_VH = 91,
    ID_MREPORTS_VD = 92,
    ID_MREPORTS_TC = 93,
    ID_MREPORTS_TB = 94,
    ID_TOOLTOGGLE = 96,
    ID_MSETTINGS_READER = 98,
    ID_MSETTINGS_LANG = 100,
    ID_MSETTINGS_TECH = 101,
    ID_MHELP_CONTENTS = 102,
    ID_MHELP_ABOUT = 103,
    ID_MHELP_QA = 104,
  };

  // The size the window is laid out for: its first size and its minimum.
  static const FXSize designSize;

  // Builds the widgets but does not realize them; create() has to follow before the window can
  // appear.
  cWinMain(FXApp* app, const FXString& title);
  virtual ~cWinMain();
  // Realizes the window and its children on the display, as FOX requires after construction.
  virtual void create();

  // Window registry: document windows by title.
  cMDIChild* getWindow(const FXString& key);
  bool isWindow(const FXString& key);
  bool raiseWindow(const FXString& key);
  void addWindow(const FXString& key, cMDIChild* window);
  void removeWindow(const FXString& key);
  // Asks every document window to close, the sender answering without closing.
  // True when no window other than the sender is left open.
  bool closeAllWindows(FXObject* sender);

  // Readings and vaccination-program windows: a window takes a number with
  // enterWindow, keeps it, and leaves with it.
  static FXString windowKey(FXint n);
  // The number returned is the one to hand back to leaveWindow with the same dictionary.
  static FXint enterWindow(FXDict* dict, void* window);
  static void leaveWindow(FXDict* dict, FXint n);

  // Returns a copy, so callers cannot change the name shown through it.
  FXString getTechnician() const { return technician; }
  void inputTechnician();

  void saveSettings();
  bool canQuit();

  FXint constructHelpBranch(FXString prefix);

  FXMDIClient* getMdiClient() const { return mdiClient; }
  FXPopup* getMdiMenu() const { return mdiMenu; }
  bool splashHidden() const { return splashGone; }
  FXShutter* getShutter() const { return shutter; }
  FXVerticalFrame* getToolPanel() const { return toolPanel; }
  FXTreeList* getHelpTree() const { return helpTree; }
  FXText* getHelpText() const { return helpText; }
  FXLabel* getClockLabel() const { return clockLabel; }
  FXLabel* getTechnicianLabel() const { return technicianLabel; }
  FXLabel* getDatabaseLabel() const { return databaseLabel; }
  FXLabel* getWindowLabel() const { return windowLabel; }
  FXMenuBar* getMenuBar() const { return menuBar; }
  // The splash pointer outlives the splash itself, so once splashGone is set this returns null
  // instead of the stored pointer.
  cSplashWindow* getSplash() const { return splashGone ? nullptr : splash; }

  // Clock text of a time, and where the clock takes the time from.
  static FXString clockText(time_t when);
  // Being a static std::function, it can be replaced to make the clock show a chosen time instead
  // of the current one.
  static std::function<time_t()> clockSource;

  // FOX handlers: the sender, the selector carrying the message id, and message-specific data; by
  // FOX convention a nonzero result marks the message as handled.
  long onRszWindow(FXObject*, FXSelector, void*);
  long onEvtStatusTimer(FXObject*, FXSelector, void*);
  long onSplashHide(FXObject*, FXSelector, void*);
  long onCmdQuitProgram(FXObject*, FXSelector, void*);
  long onCmdShutterSelect(FXObject*, FXSelector, void*);
  long onUpdMdiTitle(FXObject*, FXSelector, void*);
  long onCmdHelpTree(FXObject*, FXSelector, void*);
  long onCmdToolToggle(FXObject*, FXSelector, void*);

  long onCmdMFileStartRead(FXObject*, FXSelector, void*);
  long onCmdMFileStartManual(FXObject*, FXSelector, void*);
  long onCmdMFileBrowseCases(FXObject*, FXSelector, void*);
  long onCmdMFileTemplateNew(FXObject*, FXSelector, void*);
  long onCmdMFileTemplateManager(FXObject*, FXSelector, void*);
  long onCmdMFileDatabaseProperties(FXObject*, FXSelector, void*);
  long onCmdMDatabaseNew(FXObject*, FXSelector, void*);
  long onCmdMDatabaseManager(FXObject*, FXSelector, void*);
  long onCmdMDatabaseImport(FXObject*, FXSelector, void*);
  long onCmdMDatabaseExport(FXObject*, FXSelector, void*);
  long onCmdMInputVeterinarianManager(FXObject*, FXSelector, void*);
  long onCmdMInputOwnerManager(FXObject*, FXSelector, void*);
  long onCmdMInputGrowerManager(FXObject*, FXSelector, void*);
  long onCmdMInputVaccineManager(FXObject*, FXSelector, void*);
  long onCmdMInputBaselineManager(FXObject*, FXSelector, void*);
  long onCmdMInputAssayManager(FXObject*, FXSelector, void*);
  long onCmdMInputBreedManager(FXObject*, FXSelector, void*);
  long onCmdMReportsCA(FXObject*, FXSelector, void*);
  long onCmdMReportsCM(FXObject*, FXSelector, void*);
  long onCmdMReportsCS(FXObject*, FXSelector, void*);
  long onCmdMReportsCC(FXObject*, FXSelector, void*);
  long onCmdMReportsVH(FXObject*, FXSelector, void*);
  long onCmdMReportsVD(FXObject*, FXSelector, void*);
  long onCmdMReportsTC(FXObject*, FXSelector, void*);
  long onCmdMReportsTB(FXObject*, FXSelector, void*);
  long onCmdMSettingsReader(FXObject*, FXSelector, void*);
  long onCmdMSettingsLang(FXObject*, FXSelector, void*);
  long onCmdMSettingsTech(FXObject*, FXSelector, void*);
  long onCmdMHelpContents(FXObject*, FXSelector, void*);
  long onCmdMHelpAbout(FXObject*, FXSelector, void*);
  long onCmdMHelpQA(FXObject*, FXSelector, void*);

  // Null until the window sets them up; public, so other windows use them directly.
  FXDict* windowRegistry = nullptr;
  FXDict* readingsWindows = nullptr;
  FXDict* vaccineWindows = nullptr;

private:
  // The name getTechnician returns.
  FXString technician;
  FXMenuBar* menuBar = nullptr;
  FXMenuPane* windowsMenu = nullptr;
  FXStatusBar* statusBar = nullptr;
  FXLabel* clockLabel = nullptr;
  kvTicker* clockTicker = nullptr;  // the clock's second, while the window is created
  FXLabel* technicianLabel = nullptr;
  FXSplitter* splitter = nullptr;
  FXVerticalFrame* toolPanel = nullptr;
  FXToggleButton* toolToggle = nullptr;
  FXShutter* shutter = nullptr;
  FXLabel* databaseLabel = nullptr;
  FXLabel* windowLabel = nullptr;
  FXMDIMenu* mdiMenu = nullptr;
  FXMDIClient* mdiClient = nullptr;
  cSplashWindow* splash = nullptr;
  // Once true, getSplash no longer hands out the splash.
  bool splashGone = false;
  FXTreeList* helpTree = nullptr;
  FXText* helpText = nullptr;
  FXSplitter* helpSplitter = nullptr;
  FXFont* titleFont = nullptr;
  FXFont* buttonFont = nullptr;
  FXToolTip* tooltip = nullptr;
  // FOX does not delete icons or popup panes together with their owner window, so they are held in
  // these lists.
  std::vector<FXIcon*> icons;
  std::vector<FXMenuPane*> panes;
  // A deque keeps the address of each text already stored when more are appended.
  std::deque<FXString> helpPages;  // texts of the help tree's items

  FXIcon* icon(const unsigned char* data);
  FXMenuPane* pane();
  static FXTreeItem* findHelpItem(FXTreeItem* item, const FXString& start);
  void browseCases(kvReportKind kind, const char* purposeKey, const char* what);
  void showShutterItem(FXint index);
};
