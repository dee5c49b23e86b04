/*
 * Builds the main window with its menus, a tool panel (quick buttons and a help tree read from the
 * language's help settings) and the document area, whose open database and active window are named
 * in the window bar. Open document windows are tracked in a keyed registry and in two dictionaries
 * with numbered keys. create restores the stored geometry, shows the splash and starts the clock;
 * inputTechnician then waits for the splash to go before asking for a name. Most commands forward
 * to hooks in kvWiring or kvHooks and call kvNotBuilt when a hook is null.
 */
#include "cWinMain.h"

#include <csignal>
#include <vector>

#include "cComboBox.h"
#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cDialogBox.h"
#include "cLabel.h"
#include "cLanguage.h"
#include "cLineField.h"
#include "cMDIChild.h"
#include "cSplashWindow.h"
#include "cTemplateManager.h"
#include "core.h"
#include "kvHooks.h"
#include "kvLiteral.h"
#include "kvMessage.h"
#include "kvPlacement.h"
#include "kvResources.h"
#include "kvSettings.h"
#include "kvTechnicians.h"
#include "kvTicker.h"
#include "kvWiring.h"

namespace {
// The document area. Its Windows menu entries ("1 Smith & Sons") name the
// windows by their titles, which the toolkit puts into the entries as
// hot-key texts: a title's own '&' would vanish there.
class cDocumentArea : public FXMDIClient {
  FXDECLARE(cDocumentArea)
  cDocumentArea() {}

public:
  cDocumentArea(FXComposite* p, FXuint opts) : FXMDIClient(p, opts) {}
  // The base handler prepares the entry first; this one then replaces only its text, so the label
  // is built here from the window's title.
  long onUpdWindowSelect(FXObject* sender, FXSelector sel, void* ptr) {
    FXMDIClient::onUpdWindowSelect(sender, sel, ptr);
    // The selector's offset from ID_MDI_1 is the entry's position, 0 for the first window. Walking
    // that many siblings finds the window; a position past the last window leaves child null and
    // the entry as the base handler left it.
    const FXint which = FXSELID(sel) - ID_MDI_1;
    FXWindow* child = getFirst();
    for (FXint i = 0; child && i < which; i++) child = child->getNext();
    FXMDIChild* window = dynamic_cast<FXMDIChild*>(child);
    if (!window) return 1;
    // The toolkit's entry texts, with its hot keys 1 to 9 and 0.
    FXString entry = which < 9 ? FXStringFormat("&%d ", which + 1) : FXString("1&0 ");
    // For the third window, which is 2 and the text starts "&3 " before the title; the tenth
    // window gets "1&0 ", with hot key 0. A title spanning several lines is first put on one line.
    entry += kvLiteral(kvOneLine(window->getTitle()));
    sender->handle(this, FXSEL(SEL_COMMAND, ID_SETSTRINGVALUE), &entry);
    return 1;
  }
};

// One handler serves the ten numbered entries; windows past the tenth are reached through the
// ID_MDI_OVER_10 command in the Windows menu.
FXDEFMAP(cDocumentArea) cDocumentAreaMap[] = {
    FXMAPFUNCS(SEL_UPDATE, FXMDIClient::ID_MDI_1, FXMDIClient::ID_MDI_10, cDocumentArea::onUpdWindowSelect),
};
FXIMPLEMENT(cDocumentArea, FXMDIClient, cDocumentAreaMap, ARRAYNUMBER(cDocumentAreaMap))
}  // namespace

// Update messages with id 0 are the window's own and keep its minimum size. The status timer id
// receives both a toolkit timeout and the ticker's readable descriptor. A close of the window, a
// signal and the Quit command all end in onCmdQuitProgram.
FXDEFMAP(cWinMain) cWinMainMap[] = {
    FXMAPFUNC(SEL_UPDATE, 0, cWinMain::onRszWindow),
    FXMAPFUNC(SEL_TIMEOUT, cWinMain::ID_STATUSTIMER, cWinMain::onEvtStatusTimer),
    FXMAPFUNC(SEL_IO_READ, cWinMain::ID_STATUSTIMER, cWinMain::onEvtStatusTimer),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, cWinMain::onSplashHide),
    FXMAPFUNC(SEL_CLOSE, cWinMain::ID_CLOSEMAIN, cWinMain::onCmdQuitProgram),
    FXMAPFUNC(SEL_FOCUSIN, cWinMain::ID_SHUTTERSELECT, cWinMain::onCmdShutterSelect),
    FXMAPFUNC(SEL_SIGNAL, cWinMain::ID_QUITPROGRAM, cWinMain::onCmdQuitProgram),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_QUITPROGRAM, cWinMain::onCmdQuitProgram),
    FXMAPFUNC(SEL_CHANGED, cWinMain::ID_MDITITLE, cWinMain::onUpdMdiTitle),
    FXMAPFUNC(SEL_UPDATE, cWinMain::ID_DATABASELABEL, cWinMain::onUpdMdiTitle),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_HELPTREE, cWinMain::onCmdHelpTree),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_TOOLTOGGLE, cWinMain::onCmdToolToggle),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MFILE_STARTREAD, cWinMain::onCmdMFileStartRead),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MFILE_STARTMANUAL, cWinMain::onCmdMFileStartManual),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MFILE_BROWSECASES, cWinMain::onCmdMFileBrowseCases),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MFILE_TEMPLATENEW, cWinMain::onCmdMFileTemplateNew),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MFILE_TEMPLATEMANAGER, cWinMain::onCmdMFileTemplateManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MFILE_DATABASEPROPERTIES, cWinMain::onCmdMFileDatabaseProperties),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MDATABASE_NEW, cWinMain::onCmdMDatabaseNew),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MDATABASE_MANAGER, cWinMain::onCmdMDatabaseManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MDATABASE_IMPORT, cWinMain::onCmdMDatabaseImport),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MDATABASE_EXPORT, cWinMain::onCmdMDatabaseExport),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_VETERINARIANMANAGER, cWinMain::onCmdMInputVeterinarianManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_OWNERMANAGER, cWinMain::onCmdMInputOwnerManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_GROWERMANAGER, cWinMain::onCmdMInputGrowerManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_VACCINEMANAGER, cWinMain::onCmdMInputVaccineManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_BASELINEMANAGER, cWinMain::onCmdMInputBaselineManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_ASSAYMANAGER, cWinMain::onCmdMInputAssayManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MINPUT_BREEDMANAGER, cWinMain::onCmdMInputBreedManager),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_CA, cWinMain::onCmdMReportsCA),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_CM, cWinMain::onCmdMReportsCM),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_CS, cWinMain::onCmdMReportsCS),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_CC, cWinMain::onCmdMReportsCC),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_VH, cWinMain::onCmdMReportsVH),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_VD, cWinMain::onCmdMReportsVD),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_TC, cWinMain::onCmdMReportsTC),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MREPORTS_TB, cWinMain::onCmdMReportsTB),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MSETTINGS_READER, cWinMain::onCmdMSettingsReader),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MSETTINGS_LANG, cWinMain::onCmdMSettingsLang),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MSETTINGS_TECH, cWinMain::onCmdMSettingsTech),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MHELP_CONTENTS, cWinMain::onCmdMHelpContents),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MHELP_ABOUT, cWinMain::onCmdMHelpAbout),
    FXMAPFUNC(SEL_COMMAND, cWinMain::ID_MHELP_QA, cWinMain::onCmdMHelpQA),
};
FXIMPLEMENT(cWinMain, FXMainWindow, cWinMainMap, ARRAYNUMBER(cWinMainMap))

const FXSize cWinMain::designSize(630, 450);

// Read by onEvtStatusTimer on each tick. Because it is a std::function, it can be replaced, for
// example to show a fixed time.
std::function<time_t()> cWinMain::clockSource = [] { return time(nullptr); };

static FXString text(const char* key) { return kvText(key); }

// Every stored setting goes through the application's registry, so oApplicationManager must exist
// before any of these reads or writes.
static FXRegistry& settings() { return oApplicationManager->reg(); }

// Menu panes are popups of the screen, not children of the window: ours to delete.
FXMenuPane* cWinMain::pane() {
  FXMenuPane* p = new FXMenuPane(this);
  panes.push_back(p);
  return p;
}

namespace {
// Without horizontal scrolling a tree asks for the width of its longest title,
// which widened the tool panel and pushed the page text out of sight: long
// titles are clipped instead.
class HelpTreeList : public FXTreeList {
public:
  using FXTreeList::FXTreeList;
  // Only the vertical scroll bar's width is asked for; the tree's real width then comes from the
  // panel it fills.
  FXint getDefaultWidth() override { return vertical->getDefaultWidth(); }
};
}  // namespace

// Listed in icons, which the destructor deletes. One picture may be shared by several widgets, as
// the menu images are shared by the menus and the quick buttons.
FXIcon* cWinMain::icon(const unsigned char* data) {
  FXIcon* ic = new FXGIFIcon(getApp(), data);
  icons.push_back(ic);
  return ic;
}

// Only builds objects; nothing reaches the display until create, which also reads the stored
// geometry and starts the clock and the splash.
cWinMain::cWinMain(FXApp* app, const FXString& title)
    : FXMainWindow(app, title, nullptr, nullptr, DECOR_ALL, 0, 0, designSize.w, designSize.h, 3, 2, 0, 0, 0, 0) {
  setIcon(icon(data_app_icon));
  setMiniIcon(icon(data_app_mini));
  // Closing the main window is a request to quit.
  setTarget(this);
  // Closing the window arrives as SEL_CLOSE with ID_CLOSEMAIN, which the map sends to
  // onCmdQuitProgram.
  setSelector(ID_CLOSEMAIN);

  // The tooltip shows the part after the tab in a button's text, as in the two tool-panel toggles.
  tooltip = new FXToolTip(app);

  menuBar = new FXMenuBar(this, LAYOUT_SIDE_TOP | LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 2, 2, 4, 0);
  // The panes exist before their titles. The Windows and Help titles are added further down, after
  // their panes are filled, so they follow these five on the bar.
  FXMenuPane* fileMenu = pane();
  FXMenuPane* databaseMenu = pane();
  FXMenuPane* inputMenu = pane();
  FXMenuPane* reportMenu = pane();
  FXMenuPane* settingsMenu = pane();
  new FXMenuTitle(menuBar, text("str_mfile"), nullptr, fileMenu);
  new FXMenuTitle(menuBar, text("str_mdatabase"), nullptr, databaseMenu);
  new FXMenuTitle(menuBar, text("str_minput"), nullptr, inputMenu);
  new FXMenuTitle(menuBar, text("str_mreport"), nullptr, reportMenu);
  new FXMenuTitle(menuBar, text("str_msettings"), nullptr, settingsMenu);

  statusBar = new FXStatusBar(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 2, 2, 4, 0);
  // Right-aligned widgets pack from the right edge in creation order, so the clock stands
  // outermost and the technician label sits to its left.
  clockLabel = new FXLabel(statusBar, FXString::null, nullptr, LAYOUT_RIGHT | LAYOUT_CENTER_Y);
  clockLabel->setTextColor(FXRGB(150, 0, 0));
  // Shows "---" until inputTechnician accepts a name and writes it here.
  technicianLabel = new FXLabel(statusBar, "---", nullptr, LAYOUT_RIGHT | LAYOUT_CENTER_Y | FRAME_GROOVE);

  splitter = new FXSplitter(this, SPLITTER_HORIZONTAL | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // 250 is only the starting width; create sets the split from the stored instrumentToolkitW.
  toolPanel = new FXVerticalFrame(splitter, LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 250, 0, 0, 0, 0, 0, 0, 0);
  FXVerticalFrame* documentArea =
      new FXVerticalFrame(splitter, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

  // Tool panel: header, then the shutter with the quick panel and the help.
  FXHorizontalSeparator* line = new FXHorizontalSeparator(toolPanel, SEPARATOR_LINE | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  line->setBorderColor(FXRGB(180, 180, 180));
  FXHorizontalFrame* header = new FXHorizontalFrame(toolPanel, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(header, "\t" + text("str_tooltogglebuttonclose"), icon(data_tool_close), this, ID_TOOLTOGGLE,
               BUTTON_TOOLBAR | FRAME_RAISED | LAYOUT_RIGHT | LAYOUT_CENTER_Y);
  FXLabel* toolTitle = new FXLabel(header, text("str_tooltitle"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 4, 3);
  toolTitle->setTextColor(FXRGB(140, 140, 140));

  // Its messages carry ID_SHUTTERSELECT; the map takes only SEL_FOCUSIN from it, for
  // onCmdShutterSelect.
  shutter = new FXShutter(toolPanel, this, ID_SHUTTERSELECT, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 200, 0);
  // Both fonts are owned here and deleted in the destructor; the shutter titles and the quick
  // buttons only refer to them.
  titleFont = new FXFont(app, "Helvetica", 8, FXFont::Bold);
  buttonFont = new FXFont(app, "Helvetica", 11, FXFont::Bold);

  // Item 0 is the quick panel and item 1 is the help; the stored instrumentToolkitIndex and
  // showShutterItem use these positions.
  FXShutterItem* quickItem = new FXShutterItem(shutter, text("str_toolquick"), nullptr, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  FXShutterItem* helpItem = new FXShutterItem(shutter, text("str_toolhelp"), nullptr, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  const struct {
    FXShutterItem* item;
    FXColor color;
  } titles[] = {{quickItem, FXRGB(150, 0, 0)}, {helpItem, FXRGB(0, 0, 150)}};
  // Both shutter titles share the font and the padding and differ only in text colour.
  for (const auto& t : titles) {
    FXButton* b = t.item->getButton();
    b->setFrameStyle(FRAME_RAISED);
    b->setFont(titleFont);
    b->setJustify(JUSTIFY_LEFT);
    b->setPadLeft(5);
    b->setPadTop(2);
    b->setPadBottom(2);
    b->setTextColor(t.color);
  }

  // Menu images, shared by the menus and the quick buttons.
  FXIcon* icStartRead = icon(data_start_reading);
  FXIcon* icManual = icon(data_manual_reading);
  FXIcon* icBrowse = icon(data_browse_cases);
  FXIcon* icNewTemplate = icon(data_new_template);
  FXIcon* icTemplates = icon(data_browse_templates);
  FXIcon* icProperties = icon(data_db_properties);
  FXIcon* icNewDb = icon(data_new_db);
  FXIcon* icOpenDb = icon(data_open_db);
  FXIcon* icImport = icon(data_import);
  FXIcon* icExport = icon(data_export);
  FXIcon* icInputs = icon(data_inputs);
  FXIcon* icReader = icon(data_settings_readers);
  FXIcon* icHelp = icon(data_help);

  FXComposite* quick = quickItem->getContent();
  // dark and light alternate from one group of buttons to the next; the quit button has a shade of
  // its own.
  const FXColor dark = FXRGB(213, 210, 210), light = FXRGB(223, 220, 220);
  const struct {
    const char* key;
    FXIcon* image;
    FXSelector id;
    FXColor color;
  } buttons[] = {
      {"str_mfile_0", icStartRead, ID_MFILE_STARTREAD, dark},
      {"str_mfile_7", icManual, ID_MFILE_STARTMANUAL, dark},
      {nullptr, nullptr, 0, 0},
      {"str_mfile_1", icBrowse, ID_MFILE_BROWSECASES, light},
      {"str_mfile_2", icNewTemplate, ID_MFILE_TEMPLATENEW, light},
      {"str_mfile_3", icTemplates, ID_MFILE_TEMPLATEMANAGER, light},
      {nullptr, nullptr, 0, 0},
      {"str_mdatabase_1", icOpenDb, ID_MDATABASE_MANAGER, dark},
      {"str_minput_3", icInputs, ID_MINPUT_VACCINEMANAGER, dark},
      {nullptr, nullptr, 0, 0},
      {"str_minput_5", icInputs, ID_MINPUT_ASSAYMANAGER, light},
      {nullptr, nullptr, 0, 0},
      {"str_mfile_6", nullptr, ID_QUITPROGRAM, FXRGB(183, 180, 180)},
      {nullptr, nullptr, 0, 0},
  };
  // An entry with a null key becomes a separator; every other entry becomes a button in the colour
  // of its group.
  for (const auto& b : buttons) {
    if (!b.key) {
      new FXHorizontalSeparator(quick);
      continue;
    }
    FXString label = text(b.key);
    // Menu texts mark their hot key with '&', which a button would also read. Every '&' is
    // dropped, so "&Open" would show as "Open" with no hot key.
    label.substitute("&", "");
    // The fixed height of 55 makes every button equally tall, whether or not it has an image (the
    // quit button has none).
    FXButton* button = new FXButton(quick, label, b.image, this, b.id,
                                    BUTTON_TOOLBAR | ICON_ABOVE_TEXT | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0,
                                    0, 0, 55, 2, 2, 2, 2);
    button->setFont(buttonFont);
    button->setBackColor(b.color);
  }
  // An empty filler takes the space left below the buttons.
  new FXVerticalFrame(quick, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);

  helpSplitter = new FXSplitter(helpItem->getContent(), SPLITTER_VERTICAL | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  helpSplitter->setBackColor(FXRGB(120, 120, 120));
  // Starts 250 pixels tall; the page text below takes the rest, and the border between them can be
  // dragged.
  helpTree = new HelpTreeList(helpSplitter, this, ID_HELPTREE,
                            TREELIST_SINGLESELECT | TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES |
                                FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | HSCROLLING_OFF,
                            0, 0, 0, 250);
  helpTree->setTextColor(FXRGB(0, 20, 190));
  helpText = new FXText(helpSplitter, nullptr, 0,
                        TEXT_READONLY | TEXT_WORDWRAP | FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y | VSCROLLER_ALWAYS, 0,
                        0, 0, 0, 5, 5, 5, 5);
  helpText->setTextColor(FXRGB(120, 120, 120));
  // The help exists only when the language's help settings hold the first topic, INDEX entry
  // "e1_". constructHelpBranch("e") then builds every topic from there; otherwise the tree and the
  // page are hidden.
  if (oLanguage && oLanguage->helpSettings.existingEntry("INDEX", "e1_"))
    constructHelpBranch("e");
  else
    helpSplitter->hide();

  // Document area: window bar above the document windows.
  FXHorizontalSeparator* line2 = new FXHorizontalSeparator(documentArea, SEPARATOR_LINE | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  line2->setBorderColor(FXRGB(180, 180, 180));
  // From the left, the window bar holds the panel toggle, the window menu button, and the database
  // and window labels, with the window buttons at the right.
  FXHorizontalFrame* windowBar = new FXHorizontalFrame(documentArea, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0);
  toolToggle = new FXToggleButton(windowBar, "\t" + text("str_tooltogglebuttonopen"),
                                  "\t" + text("str_tooltogglebuttonclose"), icon(data_tool_show), icon(data_tool_hide),
                                  this, ID_TOOLTOGGLE, TOGGLEBUTTON_TOOLBAR | FRAME_RAISED | LAYOUT_CENTER_Y);
  // Read from the same setting that create uses to hide the panel, so the toggle and the panel
  // agree at start.
  toolToggle->setState(settings().readIntEntry("settings", "showInstrumentToolkit", 1) != 0);
  FXHorizontalFrame* clientFrame =
      new FXHorizontalFrame(documentArea, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // The area reports a change of active window to this window as SEL_CHANGED with ID_MDITITLE,
  // which onUpdMdiTitle handles to refresh the window bar.
  mdiClient = new cDocumentArea(clientFrame, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  mdiClient->setTarget(this);
  mdiClient->setSelector(ID_MDITITLE);
  // The document windows' own menu; it is handed to the hooks together with mdiClient and deleted
  // in the destructor.
  mdiMenu = new FXMDIMenu(this, mdiClient);
  new FXMDIWindowButton(windowBar, mdiMenu, mdiClient, FXMDIClient::ID_MDI_MENUWINDOW, LAYOUT_LEFT | LAYOUT_CENTER_Y);
  // The placeholder text never stays: SEL_UPDATE for ID_DATABASELABEL also goes to onUpdMdiTitle,
  // which sets the text and colour on each update pass.
  databaseLabel = new FXLabel(windowBar, "Database Title", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 3, 2, 4, 3);
  databaseLabel->setTextColor(FXRGB(0, 20, 200));
  databaseLabel->setTarget(this);
  databaseLabel->setSelector(ID_DATABASELABEL);
  windowLabel = new FXLabel(windowBar, FXString::null, nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 3, 4, 3);
  windowLabel->setTextColor(FXRGB(120, 120, 120));
  // From the right edge, the right-aligned buttons stand in the order close, restore, minimise.
  new FXMDIDeleteButton(windowBar, mdiClient, FXMDIClient::ID_MDI_MENUCLOSE, FRAME_RAISED | LAYOUT_RIGHT | LAYOUT_CENTER_Y);
  new FXMDIRestoreButton(windowBar, mdiClient, FXMDIClient::ID_MDI_MENURESTORE, FRAME_RAISED | LAYOUT_RIGHT | LAYOUT_CENTER_Y);
  new FXMDIMinimizeButton(windowBar, mdiClient, FXMDIClient::ID_MDI_MENUMINIMIZE,
                          FRAME_RAISED | LAYOUT_RIGHT | LAYOUT_CENTER_Y);

  // Menus.
  new FXMenuCommand(fileMenu, text("str_mfile_1"), icBrowse, this, ID_MFILE_BROWSECASES);
  new FXMenuSeparator(fileMenu);
  new FXMenuCommand(fileMenu, text("str_mfile_0"), icStartRead, this, ID_MFILE_STARTREAD);
  new FXMenuCommand(fileMenu, text("str_mfile_7"), icManual, this, ID_MFILE_STARTMANUAL);
  new FXMenuSeparator(fileMenu);
  new FXMenuCommand(fileMenu, text("str_mfile_2"), icNewTemplate, this, ID_MFILE_TEMPLATENEW);
  new FXMenuCommand(fileMenu, text("str_mfile_3"), icTemplates, this, ID_MFILE_TEMPLATEMANAGER);
  new FXMenuSeparator(fileMenu);
  new FXMenuCommand(fileMenu, text("str_mfile_4"), icProperties, this, ID_MFILE_DATABASEPROPERTIES);
  new FXMenuSeparator(fileMenu);
  new FXMenuCommand(fileMenu, text("str_mfile_6"), nullptr, this, ID_QUITPROGRAM);

  new FXMenuCommand(databaseMenu, text("str_mdatabase_0"), icNewDb, this, ID_MDATABASE_NEW);
  new FXMenuCommand(databaseMenu, text("str_mdatabase_1"), icOpenDb, this, ID_MDATABASE_MANAGER);
  new FXMenuSeparator(databaseMenu);
  new FXMenuCommand(databaseMenu, text("str_mdatabase_3"), icImport, this, ID_MDATABASE_IMPORT);
  new FXMenuCommand(databaseMenu, text("str_mdatabase_4"), icExport, this, ID_MDATABASE_EXPORT);

  new FXMenuCommand(inputMenu, text("str_minput_5"), icInputs, this, ID_MINPUT_ASSAYMANAGER);
  new FXMenuCommand(inputMenu, text("str_minput_3"), icInputs, this, ID_MINPUT_VACCINEMANAGER);
  new FXMenuCommand(inputMenu, text("str_minput_4"), icInputs, this, ID_MINPUT_BASELINEMANAGER);
  new FXMenuSeparator(inputMenu);
  new FXMenuCommand(inputMenu, text("str_minput_0"), icInputs, this, ID_MINPUT_VETERINARIANMANAGER);
  new FXMenuCommand(inputMenu, text("str_minput_1"), icInputs, this, ID_MINPUT_OWNERMANAGER);
  new FXMenuCommand(inputMenu, text("str_minput_2"), icInputs, this, ID_MINPUT_GROWERMANAGER);
  new FXMenuCommand(inputMenu, text("str_minput_8"), icInputs, this, ID_MINPUT_BREEDMANAGER);

  FXIcon* icCa = icon(data_reports_ca);
  FXIcon* icCca = icon(data_reports_cca);
  FXIcon* icMca = icon(data_reports_mca);
  FXIcon* icPot = icon(data_reports_pot);
  FXIcon* icVacc = icon(data_reports_vacc);
  FXIcon* icVacd = icon(data_reports_vacd);
  new FXMenuCommand(reportMenu, text("str_mreport_0"), icCa, this, ID_MREPORTS_CA);
  new FXMenuCommand(reportMenu, text("str_mreport_2"), icCca, this, ID_MREPORTS_CC);
  new FXMenuCommand(reportMenu, text("str_mreport_6"), icPot, this, ID_MREPORTS_CS);
  new FXMenuCommand(reportMenu, text("str_mreport_1"), icMca, this, ID_MREPORTS_CM);
  new FXMenuCommand(reportMenu, text("str_mreport_7"), icVacd, this, ID_MREPORTS_TC);
  new FXMenuCommand(reportMenu, text("str_mreport_8"), icVacd, this, ID_MREPORTS_TB);
  new FXMenuSeparator(reportMenu);
  new FXMenuCommand(reportMenu, text("str_mreport_3"), icVacc, this, ID_MREPORTS_VH);
  new FXMenuCommand(reportMenu, text("str_mreport_4"), icVacd, this, ID_MREPORTS_VD);

  // Sends the same ID_TOOLTOGGLE as the two panel buttons, so all three go through
  // onCmdToolToggle.
  new FXMenuCommand(settingsMenu, text("str_msettings_0"), nullptr, this, ID_TOOLTOGGLE);
  new FXMenuSeparator(settingsMenu);
  new FXMenuCommand(settingsMenu, text("str_msettings_2"), icReader, this, ID_MSETTINGS_READER);
  new FXMenuCommand(settingsMenu, text("str_msettings_5"), nullptr, this, ID_MSETTINGS_LANG);
  new FXMenuCommand(settingsMenu, text("str_msettings_4"), nullptr, this, ID_MSETTINGS_TECH);

  windowsMenu = pane();
  new FXMenuCommand(windowsMenu, text("str_mwindows_0"), nullptr, mdiClient, FXMDIClient::ID_MDI_TILEHORIZONTAL);
  new FXMenuCommand(windowsMenu, text("str_mwindows_1"), nullptr, mdiClient, FXMDIClient::ID_MDI_TILEVERTICAL);
  new FXMenuCommand(windowsMenu, text("str_mwindows_2"), nullptr, mdiClient, FXMDIClient::ID_MDI_CASCADE);
  new FXMenuCommand(windowsMenu, text("str_mwindows_3"), nullptr, mdiClient, FXMDIClient::ID_MDI_CLOSE);
  // Targeted at the area with ID_MDI_ANY, the separator shows only while the area holds windows.
  FXMenuSeparator* windowList = new FXMenuSeparator(windowsMenu);
  windowList->setTarget(mdiClient);
  windowList->setSelector(FXMDIClient::ID_MDI_ANY);
  // Ten radio entries, ID_MDI_1 to ID_MDI_10, whose texts cDocumentArea::onUpdWindowSelect fills
  // from the window titles.
  for (FXint i = 0; i < 10; i++)
    new FXMenuRadio(windowsMenu, FXString::null, mdiClient, FXMDIClient::ID_MDI_1 + i);
  new FXMenuCommand(windowsMenu, text("str_mwindows_4"), nullptr, mdiClient, FXMDIClient::ID_MDI_OVER_10);
  new FXMenuTitle(menuBar, text("str_mwindows"), nullptr, windowsMenu);

  FXMenuPane* helpMenu = pane();
  new FXMenuCommand(helpMenu, text("str_mhelp_0"), icHelp, this, ID_MHELP_CONTENTS);
  new FXMenuCommand(helpMenu, text("str_mhelp_2"), nullptr, this, ID_MHELP_QA);
  new FXMenuCommand(helpMenu, text("str_mhelp_1"), nullptr, this, ID_MHELP_ABOUT);
  // LAYOUT_RIGHT puts the Help title at the far right of the menu bar.
  new FXMenuTitle(menuBar, text("str_mhelp"), nullptr, helpMenu, LAYOUT_RIGHT);

  // windowRegistry maps a key string to a document window (getWindow, addWindow, removeWindow);
  // the other two are dictionaries of the kind that enterWindow and leaveWindow number.
  windowRegistry = new FXDict();
  readingsWindows = new FXDict();
  vaccineWindows = new FXDict();
  technician = "---";

  // SPLASH_OWNS_ICON gives the picture to the splash to free, and SPLASH_DESTROY has the splash
  // destroy itself when its delay of 4000 ends.
  splash = new cSplashWindow(this, new FXBMPIcon(app, data_splash, FXRGB(192, 192, 192), IMAGE_ALPHACOLOR),
                             SPLASH_OWNS_ICON | SPLASH_DESTROY, 4000);
  // The flag lives in this window because the splash destroys itself. The destructor, onSplashHide
  // and inputTechnician test splashGone before touching splash.
  splash->hiddenFlag = &splashGone;
}

cWinMain::~cWinMain() {
  // The timer is removed first, so no tick reaches a window that is being taken apart.
  getApp()->removeTimeout(this, ID_STATUSTIMER);
  delete clockTicker;
  // Global pointers are cleared only while they still name this window, so a pointer that already
  // names another window keeps it.
  if (oWinMain == this) oWinMain = nullptr;
  if (kvMessage::defaultOwner == this) kvMessage::defaultOwner = nullptr;
  delete windowRegistry;
  delete readingsWindows;
  delete vaccineWindows;
  // Widgets go with the base window; the splash, tooltip, menus, pictures and
  // fonts live outside it and are ours.
  if (!splashGone) delete splash;
  delete tooltip;
  for (FXMenuPane* p : panes) delete p;
  delete mdiMenu;
  for (FXIcon* ic : icons) delete ic;
  delete titleFont;
  delete buttonFont;
}

void cWinMain::create() {
  // The base create runs first, because the screen size and the window geometry below need the
  // window to exist on the display.
  FXMainWindow::create();
  FXRegistry& reg = settings();
  // Sizes bounded by the screen as they are read.
  const FXint screenW = getRoot()->getWidth(), screenH = getRoot()->getHeight();
  // kvStoredSize turns a stored string into a size, using a fallback and a bound. For the panel,
  // the bound is the screen width less the design width, but at least 250: a 1920-pixel screen
  // allows 1290, and a screen under 880 pixels wide allows 250.
  auto size = [&reg](const char* key, FXint fallback, FXint screen) {
    return kvStoredSize(reg.readStringEntry("settings", key, ""), fallback, screen);
  };
  // The panel leaves a document area of the design width beside it.
  splitter->setSplit(0, size("instrumentToolkitW", 250, FXMAX(screenW - designSize.w, 250)));
  if (reg.readIntEntry("settings", "showInstrumentToolkit", 1) == 0) toolPanel->hide();
  splitter->recalc();
  // Without a stored index, the help item, 1, is shown.
  shutter->setCurrent(reg.readIntEntry("settings", "instrumentToolkitIndex", 1));

  // The window system maximises the window some time later: until then it
  // still has its normal size, so the splash is centred where it will be.
  FXuint splashPlacement = PLACEMENT_OWNER;
  // The cases, in order: stored as maximised, stored as minimised, a stored normal geometry, and
  // otherwise a first run.
  if (reg.readIntEntry("settings", "winMainMax", 0) != 0) {
    splashPlacement = PLACEMENT_SCREEN;
    show(PLACEMENT_SCREEN);
    maximize();
  } else if (reg.readIntEntry("settings", "winMainMin", 0) != 0) {
    show(PLACEMENT_SCREEN);
    minimize();
  } else if (reg.existingEntry("settings", "winMainX")) {
    // Width and height are bounded by the screen in the same way as the panel width.
    position(reg.readIntEntry("settings", "winMainX", 0), reg.readIntEntry("settings", "winMainY", 0),
             size("winMainW", designSize.w, screenW), size("winMainH", designSize.h, screenH));
    show(PLACEMENT_SCREEN);
  } else {
    // First run: centred at the design size, then maximised.
    resize(designSize.w, designSize.h);
    show(PLACEMENT_SCREEN);
    // The centred position and the design size are stored before maximising. saveSettings writes
    // no geometry while the window is maximised, so these values are what a later start uses once
    // the window is left normal.
    reg.writeIntEntry("settings", "winMainX", getX());
    reg.writeIntEntry("settings", "winMainY", getY());
    reg.writeIntEntry("settings", "winMainW", designSize.w);
    reg.writeIntEntry("settings", "winMainH", designSize.h);
    maximize();
    splashPlacement = PLACEMENT_SCREEN;
    reg.writeIntEntry("settings", "winMainMax", 1);
    reg.writeIntEntry("settings", "winMainMin", 0);
  }

  splash->create();
  splash->show(splashPlacement);
  // Focus and raise put the splash above the main window, so that a key reaches its onHide.
  splash->setFocus();
  splash->raise();

  // The clock ticks by the monotonic clock, so that it goes on while the
  // system clock is set back; the toolkit's timer only where there is none.
  if (!clockTicker) clockTicker = new kvTicker;
  // Ticks go to ID_STATUSTIMER; the direct call shows the time at once instead of after the first
  // tick.
  clockTicker->start(getApp(), this, ID_STATUSTIMER, 1000);
  onEvtStatusTimer(nullptr, 0, nullptr);

  // Top-level labels start with their number and a space, so "2 " finds the second top-level
  // topic, which is expanded together with its children.
  FXTreeItem* second = findHelpItem(helpTree->getFirstItem(), "2 ");
  if (second) helpTree->expandTree(second, true);
  // The first topic is selected, and its page is shown by calling the tree's handler directly, as
  // a click would.
  FXTreeItem* first = helpTree->getFirstItem();
  if (first) {
    helpTree->selectItem(first);
    helpTree->setCurrentItem(first);
    onCmdHelpTree(nullptr, 0, nullptr);
  }
}

// ---------------------------------------------------------------- registries

cMDIChild* cWinMain::getWindow(const FXString& key) {
  // The registry stores untyped pointers; every window entered by addWindow is a cMDIChild, so the
  // cast holds for those entries.
  return static_cast<cMDIChild*>(windowRegistry->find(key.text()));
}

bool cWinMain::isWindow(const FXString& key) { return getWindow(key) != nullptr; }

// Activation goes through the area with notification, so the window bar follows. Unlike
// bringForward, the window is not shown, restored or focused.
bool cWinMain::raiseWindow(const FXString& key) {
  cMDIChild* window = getWindow(key);
  if (!window) return false;
  mdiClient->setActiveChild(window, true);
  return true;
}

void cWinMain::addWindow(const FXString& key, cMDIChild* window) {
  // A key already present keeps its first window; a second window under the same key is not
  // entered.
  if (!windowRegistry->find(key.text())) windowRegistry->insert(key.text(), window);
}

// Removes whatever window holds the key, whichever window called.
void cWinMain::removeWindow(const FXString& key) { windowRegistry->remove(key.text()); }

// Whether the window is still a child of the area. It is found by address alone, so a window that
// has gone is never followed.
static bool isDocumentWindow(FXMDIClient* client, FXWindow* window) {
  for (FXWindow* w = client->getFirst(); w; w = w->getNext())
    if (w == window) return true;
  return false;
}

bool cWinMain::closeAllWindows(FXObject* sender) {
  // The windows are copied first, since closing one changes the sibling chain being walked.
  std::vector<FXWindow*> windows;
  for (FXWindow* w = mdiClient->getFirst(); w; w = w->getNext()) windows.push_back(w);
  for (FXWindow* w : windows) {
    // An earlier close may have taken other windows with it.
    if (!isDocumentWindow(mdiClient, w)) continue;
    // Each window gets SEL_CLOSE with ID_CLOSEALL; a handler that returns 0 stops the loop, and
    // the remaining windows stay open.
    if (!w->handle(sender, FXSEL(SEL_CLOSE, cMDIChild::ID_CLOSEALL), nullptr)) return false;
  }
  // A window that answered but is still shown counts as not closed. A window that hid itself
  // counts as closed, and sender is exempt.
  for (FXWindow* w = mdiClient->getFirst(); w; w = w->getNext())
    if (w != sender && w->shown()) return false;
  return true;
}

// Two bytes, each 1 more than its part of n, so that neither is zero: n = 300 gives 300 / 256 + 1
// = 2 and 300 % 256 + 1 = 45.
FXString cWinMain::windowKey(FXint n) {
  FXString key;
  key.format("%c%c", n / 256 + 1, n % 256 + 1);
  return key;
}

// Numbers whose key would hold a zero byte (n % 256 == 255, or a first byte
// past 255) are never handed out: the key would be cut short.
static const FXint LAST_WINDOW_NUMBER = 254 * 256 + 254;

// The search starts at the number of entries and walks upward, wrapping past LAST_WINDOW_NUMBER to
// 0, so every number is tried once. With entries 0, 1 and 3, it starts at 3, finds it taken and
// returns 4; it returns -1 only when every number is taken.
FXint cWinMain::enterWindow(FXDict* dict, void* window) {
  FXint n = dict->no();
  for (FXint tries = 0; tries <= LAST_WINDOW_NUMBER; tries++, n++) {
    if (n > LAST_WINDOW_NUMBER) n = 0;
    if (n % 256 == 255) continue;
    FXString key = windowKey(n);
    if (!dict->find(key.text())) {
      dict->insert(key.text(), window);
      return n;
    }
  }
  return -1;
}

void cWinMain::leaveWindow(FXDict* dict, FXint n) {
  // -1, which enterWindow returns when the dictionary is full, removes nothing.
  if (n < 0) return;
  dict->remove(windowKey(n).text());
}

// ---------------------------------------------------------------- help

FXTreeItem* cWinMain::findHelpItem(FXTreeItem* item, const FXString& start) {
  // Depth first: each item is tested before its children, and its children before its next
  // sibling. "2 " matches a label "2 Title" but not "1.2 Title", which starts with "1".
  for (; item; item = item->getNext()) {
    if (item->getText().left(start.length()) == start) return item;
    FXTreeItem* inner = findHelpItem(item->getFirst(), start);
    if (inner) return inner;
  }
  return nullptr;
}

// Builds the children of one entry. For prefix "e1_", the path is "1.", the parent is the item
// labelled "1 ...", and children are read from keys "e1_1_", "e1_2_" and so on until one is
// missing. Each child is labelled "1.1 title" and so on, with its page under "t1_1_". For prefix
// "e", the path is empty and the search for " " finds no label, so the items go to the top level.
FXint cWinMain::constructHelpBranch(FXString prefix) {
  FXSettings& help = oLanguage->helpSettings;
  FXString path = prefix.mid(1, prefix.length());
  path.substitute('_', '.');
  FXint dot = path.rfind('.');
  FXString parentStart = (dot >= 0 ? path.left(dot) : FXString()) + " ";
  FXTreeItem* parent = findHelpItem(helpTree->getFirstItem(), parentStart);
  for (FXint n = 1;; n++) {
    FXString key;
    key.format("%s%d_", prefix.text(), n);
    if (!help.existingEntry("INDEX", key.text())) break;
    FXString title = help.readStringEntry("INDEX", key.text(), "");
    FXString textKey;
    textKey.format("t%s%d_", prefix.mid(1, prefix.length()).text(), n);
    // A page of "*", the default for a missing TEXT entry, means the topic has no page, and its
    // item carries no data.
    FXString page = help.readStringEntry("TEXT", textKey.text(), "*");
    FXString label;
    label.format("%s%d %s", path.text(), n, title.text());
    void* data = nullptr;
    if (page != "*") {
      helpPages.push_back(page);
      // The item's data is the page's address in helpPages; onCmdHelpTree reads the page back
      // through it.
      data = &helpPages.back();
    }
    helpTree->appendItem(parent, label, nullptr, nullptr, data);
    // Each child's own children follow at once, so a parent is always in the tree before
    // findHelpItem looks for it.
    constructHelpBranch(key);
  }
  return 1;
}

long cWinMain::onCmdHelpTree(FXObject*, FXSelector, void*) {
  FXTreeItem* item = helpTree->getCurrentItem();
  if (item) {
    // Expanding the chosen topic shows its subtopics along with the page.
    helpTree->expandTree(item, true);
    FXString* page = static_cast<FXString*>(item->getData());
    if (page) {
      // The stored pages hold "\n" as two characters. The replacement happens in place, so a page
      // is converted on its first display, and later calls find nothing to replace.
      page->substitute("\\n", "\n");
      helpText->setText(*page);
    }
  }
  return 1;
}

long cWinMain::onCmdShutterSelect(FXObject*, FXSelector, void*) {
  // Takes the focus off the shutter as soon as the shutter gains it.
  shutter->killFocus();
  return 1;
}

// ---------------------------------------------------------------- state

FXString cWinMain::clockText(time_t when) {
  struct tm local;
  localtime_r(&when, &local);
  char buffer[100];
  // strftime returns 0 when the text does not fit in the 100 bytes, and the buffer's content is
  // then not defined; the buffer is emptied instead.
  if (!strftime(buffer, sizeof(buffer), "%Y-%m-%d, %H:%M:%S", &local)) buffer[0] = 0;
  return buffer;
}

// Reached through the ticker's descriptor (SEL_IO_READ), through a toolkit timeout, or from create
// with no selector. From the ticker, the pending tick is taken. In the other cases, a new one-shot
// timeout is set only when no ticker runs, so a call from create with a running ticker schedules
// nothing.
long cWinMain::onEvtStatusTimer(FXObject*, FXSelector sel, void*) {
  clockLabel->setText(clockText(clockSource()));
  if (FXSELTYPE(sel) == SEL_IO_READ && clockTicker)
    clockTicker->take();
  else if (!clockTicker || !clockTicker->running())
    getApp()->addTimeout(this, ID_STATUSTIMER, 1000);
  return 1;
}

long cWinMain::onRszWindow(FXObject* sender, FXSelector sel, void* ptr) {
  // Runs on every update pass. A normal window smaller than the design size grows back to it, so
  // 500 by 600 becomes 630 by 600; a minimised or maximised window is left alone.
  FXMainWindow::onUpdate(sender, sel, ptr);
  if ((getWidth() < designSize.w || getHeight() < designSize.h) && !isMinimized() && !isMaximized())
    resize(FXMAX(getWidth(), designSize.w), FXMAX(getHeight(), designSize.h));
  return 1;
}

long cWinMain::onSplashHide(FXObject* sender, FXSelector sel, void* ptr) {
  // A click on the main window also hides the splash. Once the splash has destroyed itself, the
  // flag keeps the deleted window from being called.
  if (!splashGone) splash->onHide(sender, sel, ptr);
  return 1;
}

// Runs on the area's change message and on every update of the database label, so the bar follows
// both the database and the active window.
long cWinMain::onUpdMdiTitle(FXObject*, FXSelector, void*) {
  FXString name = oDataLink ? oDataLink->getName() : FXString();
  FXMDIChild* active = mdiClient->getActiveChild();
  // A hidden active window shows no title.
  const FXString title = active && active->shown() ? active->getTitle() : FXString();
  if (!name.empty()) {
    FXString species = oDataLink->getSpecies();
    // The species is shown capitalised: species "sheep" with name "North" gives "[Sheep] North".
    FXString shown = "[" + species.left(1).upper() + species.mid(1, species.length()).lower() + "] " + name;
    databaseLabel->setText(kvLiteral(shown));
    databaseLabel->setTextColor(FXRGB(0, 40, 200));
  } else {
    databaseLabel->setText(text("str_nodb"));
    databaseLabel->setTextColor(FXRGB(120, 120, 120));
  }
  // An empty title leaves the label empty instead of showing a lone ": ".
  windowLabel->setText(title.empty() ? title : kvLiteral(": " + title));
  return 1;
}

long cWinMain::onCmdToolToggle(FXObject*, FXSelector, void*) {
  // Called alike by the panel's close button, the toggle button and the settings entry.
  if (toolPanel->shown())
    toolPanel->hide();
  else
    toolPanel->show();
  // The toggle is set from the panel, not from the sender, so all three stay in step. The false
  // argument keeps the toggle from sending a message of its own.
  toolToggle->setState(toolPanel->shown(), false);
  toolToggle->killFocus();
  // recalc lets the splitter give the freed or taken width to the document area.
  splitter->recalc();
  return 1;
}

void cWinMain::saveSettings() {
  FXRegistry& reg = settings();
  bool maximized = isMaximized(), minimized = isMinimized();
  reg.writeIntEntry("settings", "winMainMax", maximized ? 1 : 0);
  reg.writeIntEntry("settings", "winMainMin", minimized ? 1 : 0);
  // Geometry is written only for a normal window, so a session that ends maximised or minimised
  // keeps the last normal geometry.
  if (!maximized && !minimized) {
    reg.writeIntEntry("settings", "winMainX", getX());
    reg.writeIntEntry("settings", "winMainY", getY());
    reg.writeIntEntry("settings", "winMainW", getWidth());
    reg.writeIntEntry("settings", "winMainH", getHeight());
  }
  reg.writeIntEntry("settings", "showInstrumentToolkit", toolPanel->shown() ? 1 : 0);
  reg.writeIntEntry("settings", "instrumentToolkitW", toolPanel->getWidth());
  reg.writeIntEntry("settings", "instrumentToolkitIndex", shutter->getCurrent());
  kvSettings::write();
}

bool cWinMain::canQuit() {
  // Escape on the box answers neither yes nor no: the quit goes on.
  return kvMessage::question(this, MBOX_YES_NO, text("str_question"), text("str_quit")) != MBOX_CLICKED_NO;
}

long cWinMain::onCmdQuitProgram(FXObject*, FXSelector, void*) {
  // Requests that arrive while APP_ITERATE is false are ignored and reported as handled.
  if (!APP_ITERATE) return 1;
  if (!mainCanQuit()) return 1;
  // The question comes before any window is asked to close, and settings are saved only after
  // every window has closed. A refusal at either step returns without saving or quitting.
  if (!closeAllWindows(nullptr)) return 1;
  mainSaveSettings();
  quitProgram();
}

// ---------------------------------------------------------------- sign-in

void cWinMain::inputTechnician() {
  // The sign-in waits for the splash; its flag outlives the window.
  while (!splashGone && splash->id() && splash->shown()) getApp()->runOneEvent(true);

  // Reached only once the splash is gone: the loop before this runs one event at a time, blocking
  // for each, until the splash's timer, a click or a key hides it.
  FXDialogBox dialog(this, text("str_dlg_tech"), DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  FXVerticalFrame* frame = new FXVerticalFrame(&dialog, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXHorizontalFrame* sunken =
      new FXHorizontalFrame(frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // COMBOBOX_INSERT_FIRST lets a newly typed name enter the list.
  cComboBox* combo = new cComboBox(sunken, 20, nullptr, 0, COMBOBOX_INSERT_FIRST | LAYOUT_FILL_X);
  new FXHorizontalSeparator(frame);
  FXHorizontalFrame* row = new FXHorizontalFrame(frame, LAYOUT_CENTER_X);
  new FXButton(row, text("str_but_accept"), nullptr, &dialog, FXDialogBox::ID_ACCEPT,
               BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK);
  new FXButton(row, text("str_but_cancel"), nullptr, &dialog, FXDialogBox::ID_CANCEL,
               BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK);
  // Names are sorted without regard to case.
  combo->setSortFunc(FXList::ascendingCase);

  FXRegistry& reg = settings();
  for (const FXString& name : kvTechnicianNames(reg.readStringEntry("recents", "technicians", "")))
    combo->appendItem(name);
  combo->setNumVisible(FXMIN(combo->getNumItems(), 20));
  bool first = !kvSignedIn(technician);
  // On a first sign-in, the stored "tech" index, passed through kvTechnicianShown together with
  // the number of names, picks the preselected name. Later sign-ins preselect the first entry, and
  // an empty list preselects nothing.
  if (combo->getNumItems() > 0)
    combo->setCurrentItem(first ? kvTechnicianShown(reg.readIntEntry("settings", "tech", 0), combo->getNumItems()) : 0);
  combo->sortItems();

  for (;;) {
    // The focus belongs to the box's text field (on the box itself, keys typed
    // as the dialog opens are lost), which takes it once it exists; the shown
    // name is selected, so that typing replaces it, and shows its start.
    dialog.create();
    // The box is created again on each pass, so the field exists before it takes the focus.
    combo->getField()->setFocus();
    kvShowText(combo->getField(), combo->getText(), true);
    // Cancel keeps a technician who is already signed in; with nobody signed in, the program
    // quits.
    if (!dialog.execute(PLACEMENT_OWNER)) {
      if (kvSignedIn(technician)) return;
      quitProgram();
    }
    FXString name = combo->getText();
    // An incomplete name shows an error and brings the box back with the text as typed.
    if (!kvSignedIn(name)) {
      kvMessage::error(this, MBOX_OK, text("str_error"), text("str_dlg_tech_incomplete"));
      continue;
    }
    // The database window is opened only on a first sign-in with no open database, right after a
    // name is accepted.
    if (first && !(oDataLink && oDataLink->isOpened()) && kvHooks.openDatabaseWindow) kvHooks.openDatabaseWindow();
    technician = name;
    // Sorted again before the names are read, so the stored list follows the box's order.
    combo->sortItems();
    std::vector<FXString> names;
    for (FXint i = 0; i < combo->getNumItems(); i++) names.push_back(combo->getItemText(i));
    const sTechnicianList list = kvTechnicianList(names, name);
    technicianLabel->setText(kvLiteral(name));
    // The index and the stored text come from the same kvTechnicianList call, so the index refers
    // to that text.
    reg.writeIntEntry("settings", "tech", list.index);
    reg.writeStringEntry("recents", "technicians", list.text.text());
    kvSettings::write();
    return;
  }
}

// ---------------------------------------------------------------- commands

// The case browser for a report (purposeKey names it) or, without a purpose,
// for opening the chosen cases as readings.
void cWinMain::browseCases(kvReportKind kind, const char* purposeKey, const char* what) {
  if (!kvNeedDatabase()) return;
  // Without a purpose, the browser gets no receiver and opens the chosen cases as readings,
  // whatever kvWiring.receivers holds. With a purpose, that report kind's receiver is required.
  kvCaseReceiver receiver = purposeKey ? kvWiring.receivers[kind] : nullptr;
  // A report whose receiver is not wired gets kvNotBuilt and no browser.
  if (purposeKey && !receiver) {
    kvNotBuilt(what);
    return;
  }
  // The browser gets the area, the document windows' menu and the purpose text, which is empty for
  // plain browsing.
  if (kvWiring.openCaseBrowser)
    kvWiring.openCaseBrowser(mdiClient, mdiMenu, receiver, purposeKey ? text(purposeKey) : FXString());
  else
    kvNotBuilt("case browser");
}

long cWinMain::onCmdMFileStartRead(FXObject*, FXSelector, void*) {
  if (!kvNeedDatabase()) return 1;
  // The last argument chooses manual entry: false here, true in onCmdMFileStartManual.
  if (kvWiring.startReading)
    kvWiring.startReading(mdiClient, mdiMenu, false);
  else
    kvNotBuilt("reading");
  return 1;
}

long cWinMain::onCmdMFileStartManual(FXObject*, FXSelector, void*) {
  if (!kvNeedDatabase()) return 1;
  if (kvWiring.startReading)
    kvWiring.startReading(mdiClient, mdiMenu, true);
  else
    kvNotBuilt("reading");
  return 1;
}

long cWinMain::onCmdMFileBrowseCases(FXObject*, FXSelector, void*) {
  // KV_REPORT_EXPORT with no purpose: the kind goes unused, since browseCases looks up a receiver
  // only when a purpose is given.
  browseCases(KV_REPORT_EXPORT, nullptr, "case browser");
  return 1;
}

long cWinMain::onCmdMFileTemplateNew(FXObject*, FXSelector, void*) {
  // Unlike the template list below, this command is not gated by kvNeedDatabase here.
  cTemplateManager::newTemplate(mdiClient, mdiMenu);
  return 1;
}

long cWinMain::onCmdMFileTemplateManager(FXObject*, FXSelector, void*) {
  if (kvNeedDatabase()) kvWiring.openList(KV_LIST_TEMPLATE, mdiClient, mdiMenu);
  return 1;
}

long cWinMain::onCmdMFileDatabaseProperties(FXObject*, FXSelector, void*) {
  // Without an open database the command does nothing; after editing, the database window is
  // refreshed so that it shows the new properties.
  if (!(oDataLink && oDataLink->isOpened())) return 1;
  cDatabaseManager::editDatabase(oDataLink->getFilename());
  if (kvWiring.refreshDatabaseWindow) kvWiring.refreshDatabaseWindow();
  return 1;
}

long cWinMain::onCmdMDatabaseNew(FXObject*, FXSelector, void*) {
  if (!kvHooks.openDatabaseWindow) {
    kvNotBuilt("database window");
    return 1;
  }
  // The database window opens first, then the new-database step runs, then the window is refreshed
  // to list the result.
  kvHooks.openDatabaseWindow();
  if (kvWiring.newDatabase) kvWiring.newDatabase();
  if (kvWiring.refreshDatabaseWindow) kvWiring.refreshDatabaseWindow();
  return 1;
}

long cWinMain::onCmdMDatabaseManager(FXObject*, FXSelector, void*) {
  if (kvHooks.openDatabaseWindow)
    kvHooks.openDatabaseWindow();
  else
    kvNotBuilt("database window");
  return 1;
}

long cWinMain::onCmdMDatabaseImport(FXObject*, FXSelector, void*) {
  if (!kvNeedDatabase()) return 1;
  if (kvWiring.importCases)
    kvWiring.importCases();
  else
    kvNotBuilt("case import");
  return 1;
}

long cWinMain::onCmdMDatabaseExport(FXObject*, FXSelector, void*) {
  // Unlike plain browsing, this passes a purpose, so it needs the receiver wired for
  // KV_REPORT_EXPORT.
  browseCases(KV_REPORT_EXPORT, "str_export_title", "case export");
  return 1;
}

// The list windows apply the database rule themselves.
long cWinMain::onCmdMInputVeterinarianManager(FXObject*, FXSelector, void*) {
  kvWiring.openList(KV_LIST_VETERINARIAN, mdiClient, mdiMenu);
  return 1;
}
long cWinMain::onCmdMInputOwnerManager(FXObject*, FXSelector, void*) {
  kvWiring.openList(KV_LIST_OWNER, mdiClient, mdiMenu);
  return 1;
}
long cWinMain::onCmdMInputGrowerManager(FXObject*, FXSelector, void*) {
  kvWiring.openList(KV_LIST_GROWER, mdiClient, mdiMenu);
  return 1;
}
long cWinMain::onCmdMInputVaccineManager(FXObject*, FXSelector, void*) {
  kvWiring.openList(KV_LIST_VACCINE, mdiClient, mdiMenu);
  return 1;
}
long cWinMain::onCmdMInputBaselineManager(FXObject*, FXSelector, void*) {
  // The baseline list is also gated by kvNeedDatabase here.
  if (kvNeedDatabase()) kvWiring.openList(KV_LIST_BASELINE, mdiClient, mdiMenu);
  return 1;
}
long cWinMain::onCmdMInputAssayManager(FXObject*, FXSelector, void*) {
  kvWiring.openList(KV_LIST_ASSAY, mdiClient, mdiMenu);
  return 1;
}
long cWinMain::onCmdMInputBreedManager(FXObject*, FXSelector, void*) {
  kvWiring.openList(KV_LIST_BREED, mdiClient, mdiMenu);
  return 1;
}

// The eight report commands differ only in the report kind, the purpose text shown by the browser,
// and the name given to kvNotBuilt.
long cWinMain::onCmdMReportsCA(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_CASE_ANALYSIS, "str_report_ca", "case analysis report");
  return 1;
}
long cWinMain::onCmdMReportsCM(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_CASE_COMBINE, "str_report_cm", "combined cases report");
  return 1;
}
long cWinMain::onCmdMReportsCS(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_CASE_SBS, "str_report_cs", "side-by-side report");
  return 1;
}
long cWinMain::onCmdMReportsCC(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_CASE_COMPARE, "str_report_cc", "case comparison report");
  return 1;
}
long cWinMain::onCmdMReportsVH(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_VACCINE_HISTORY, "str_report_vh", "vaccination history report");
  return 1;
}
long cWinMain::onCmdMReportsVD(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_VACCINE_DATE, "str_report_vd", "vaccination date report");
  return 1;
}
long cWinMain::onCmdMReportsTC(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_TOTAL_COUNTS, "str_report_tc", "total counts report");
  return 1;
}
long cWinMain::onCmdMReportsTB(FXObject*, FXSelector, void*) {
  browseCases(KV_REPORT_TITER_BREAKDOWN, "str_report_tb", "titer breakdown report");
  return 1;
}

long cWinMain::onCmdMSettingsReader(FXObject*, FXSelector, void*) {
  if (kvWiring.readerSettings)
    kvWiring.readerSettings(mdiClient, mdiMenu);
  else
    kvNotBuilt("reader settings window");
  return 1;
}

long cWinMain::onCmdMSettingsLang(FXObject*, FXSelector, void*) {
  // The choice is only stored; the running language stays until the next start.
  if (oLanguage) oLanguage->loadDesignated(true);
  kvMessage::error(this, MBOX_OK, text("str_error"), text("str_langchange"));
  return 1;
}

long cWinMain::onCmdMSettingsTech(FXObject*, FXSelector, void*) {
  // The sign-in box from start-up; with a technician already signed in, Cancel keeps that
  // technician.
  inputTechnician();
  return 1;
}

void cWinMain::showShutterItem(FXint index) {
  // The panel is opened through onCmdToolToggle, so the toggle button follows it.
  if (!toolPanel->shown()) onCmdToolToggle(nullptr, 0, nullptr);
  shutter->setCurrent(index);
}

long cWinMain::onCmdMHelpContents(FXObject*, FXSelector, void*) {
  // Item 1, the help tree.
  showShutterItem(1);
  return 1;
}

long cWinMain::onCmdMHelpQA(FXObject*, FXSelector, void*) {
  // Item 0, the quick panel.
  showShutterItem(0);
  return 1;
}

long cWinMain::onCmdMHelpAbout(FXObject*, FXSelector, void*) {
  // Fonts first: they must outlive the labels that use them.
  FXFont big(getApp(), "Times New Roman", 26, FXFont::Normal);
  FXFont small(getApp(), "Times New Roman", 18, FXFont::Normal);
  cDialogBox about(this, text("str_about_title"));
  FXVerticalFrame* frame = new FXVerticalFrame(&about, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXHorizontalFrame* name = new FXHorizontalFrame(frame, LAYOUT_CENTER_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const char* letters = "Kavrel";
  // The name is built with one letter per label, so the first and fourth letters can take the
  // large font; LAYOUT_BOTTOM sets all the letters on a common base line.
  for (int i = 0; letters[i]; i++) {
    cLabel* letter = new cLabel(name, FXString(letters[i], 1), nullptr, LAYOUT_BOTTOM, 0, 0, 0, 0, 0, 0, 0, 0);
    letter->setFont(i == 0 || i == 3 ? &big : &small);
    letter->setTextColor(FXRGB(160, 0, 0));
  }
  FXString version;
  // APP_VERSION is formatted with %s, so it must be a string.
  version.format("  version %s", APP_VERSION);
  new FXLabel(frame, version, nullptr, LAYOUT_CENTER_X);
  new FXHorizontalSeparator(frame);
  new FXButton(frame, text("str_but_ok"), nullptr, &about, FXDialogBox::ID_ACCEPT,
               BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_X | LAYOUT_FIX_WIDTH, 0, 0,
               80, 0);
  about.execute(PLACEMENT_OWNER);
  return 1;
}
