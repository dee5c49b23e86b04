/*
 * Drives each main-window command through its message handler and checks what it reaches: message
 * boxes, modal dialogs, and stubbed hooks that record their names. The hooks are installed in
 * kvWiring and kvHooks, and they append to the shared `calls` list. The test then merges those
 * records with the shown boxes and captured dialog titles and compares them, as sorted sets,
 * against a per-command table. The table has one case with a database open and one with none. A
 * second suite empties the wiring to check the not-built messages on stderr, and a third checks
 * the about box's contents.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIChild.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"
#include "kvWiring.h"

namespace {

// Shared log that every stub hook appends to; the fixture and each table row clear it before use.
std::vector<std::string> calls;

void record(const std::string& what) { calls.push_back(what); }

// Receivers stand in for the case export and the reports.
#define RECEIVER(n) \
  void n(FXMDIClient*, FXPopup*, cSortList&) {}
// Each expansion defines an empty function whose address only serves as an identity that
// receiverName can map back to a label.
RECEIVER(exportReceiver)
RECEIVER(caReceiver)
RECEIVER(ccReceiver)
RECEIVER(cmReceiver)
RECEIVER(csReceiver)
RECEIVER(tcReceiver)
RECEIVER(tbReceiver)
RECEIVER(vhReceiver)
RECEIVER(vdReceiver)

std::string receiverName(kvCaseReceiver r) {
  // Lookup table pairing receiver addresses with labels; a null receiver is the case browser
  // opened for readings.
  const struct {
    kvCaseReceiver r;
    const char* name;
  } names[] = {{nullptr, "readings"},   {exportReceiver, "export"}, {caReceiver, "ca"}, {ccReceiver, "cc"},
               {cmReceiver, "cm"},      {csReceiver, "cs"},         {tcReceiver, "tc"}, {tbReceiver, "tb"},
               {vhReceiver, "vh"},      {vdReceiver, "vd"}};
  for (const auto& n : names)
    if (n.r == r) return n.name;
  // Any receiver not in the table yields "?", which makes the expectation fail visibly.
  return "?";
}

// Every later window a command can reach records that it was asked for.
void recordHooks() {
  kvHooks.openDatabaseWindow = [] { record("database window"); };
  // Resetting to a default-constructed wiring first clears whatever an earlier test left in the
  // tables filled below.
  kvWiring = sKvWiring();
  kvWiring.refreshDatabaseWindow = [] { record("refresh database window"); };
  kvWiring.newDatabase = [] { record("new database"); };
  kvWiring.importCases = [] { record("import"); };
  // Records "reading elsewhere" when the window passes any client or menu other than its own, so a
  // wrong parent is caught.
  kvWiring.startReading = [](FXMDIClient* c, FXPopup* m, bool manual) {
    record(c == oWinMain->getMdiClient() && m == oWinMain->getMdiMenu() ? (manual ? "reading manual" : "reading")
                                                                         : "reading elsewhere");
  };
  // The recorded line carries the receiver label and the purpose text, e.g. "cases export
  // 'Export'" once a language key is resolved.
  kvWiring.openCaseBrowser = [](FXMDIClient*, FXPopup*, kvCaseReceiver r, const FXString& purpose) {
    record("cases " + receiverName(r) + " '" + purpose.text() + "'");
  };
  // Factory for list-window stubs; the captured name is a string literal, so holding its pointer
  // in the closure stays valid.
  auto list = [](const char* name) {
    return [name](FXMDIClient* c, FXPopup* m) {
      record(std::string(name) + (c == oWinMain->getMdiClient() && m == oWinMain->getMdiMenu() ? "" : " elsewhere"));
    };
  };
  const struct {
    kvListKind kind;
    const char* name;
  } lists[] = {{KV_LIST_TEMPLATE, "templates"},         {KV_LIST_ASSAY, "assays"},   {KV_LIST_VACCINE, "vaccines"},
               {KV_LIST_BASELINE, "baselines"},         {KV_LIST_OWNER, "owners"},   {KV_LIST_GROWER, "growers"},
               {KV_LIST_VETERINARIAN, "veterinarians"}, {KV_LIST_BREED, "breeds"}};
  for (const auto& l : lists) kvWiring.lists[l.kind] = list(l.name);
  kvWiring.readerSettings = list("readers");
  // Only a new template editor gets its own label; any other editor request records "other editor"
  // and fails the row.
  kvHooks.openEditor = [](const sEditorRequest& r) {
    record(r.kind == KV_EDITOR_TEMPLATE && r.isNew ? "new template editor" : "other editor");
  };
  const struct {
    kvReportKind kind;
    kvCaseReceiver receiver;
  } receivers[] = {{KV_REPORT_EXPORT, exportReceiver},
                   {KV_REPORT_CASE_ANALYSIS, caReceiver},
                   {KV_REPORT_CASE_COMPARE, ccReceiver},
                   {KV_REPORT_CASE_COMBINE, cmReceiver},
                   {KV_REPORT_CASE_SBS, csReceiver},
                   {KV_REPORT_TOTAL_COUNTS, tcReceiver},
                   {KV_REPORT_TITER_BREAKDOWN, tbReceiver},
                   {KV_REPORT_VACCINE_HISTORY, vhReceiver},
                   {KV_REPORT_VACCINE_DATE, vdReceiver}};
  // Reports open the case browser with these receivers, so each report row can be told apart by
  // the label in its "cases" line.
  for (const auto& r : receivers) kvWiring.receivers[r.kind] = r.receiver;
}

// Expected records for one command under each database state: hook names, "box:" texts or
// "dialog:" titles, with any "str_" key resolved before comparing.
struct CommandRow {
  FXSelector id;
  std::vector<std::string> withoutDatabase;  // "box:<key>" for a message box
  std::vector<std::string> withDatabase;
};

// Commands that need a database show the no-database box and then open the database window.
const std::vector<std::string> NODB = {"box:str_nodb", "database window"};

// Every command of the menus and the quick panel sent to the main window.
const std::vector<CommandRow> rows = {
    {67, NODB, {"reading"}},
    {68, NODB, {"reading manual"}},
    {69, NODB, {"cases readings ''"}},
    {70, NODB, {"new template editor"}},
    {71, NODB, {"templates"}},
    {72, {}, {"dialog:database properties", "refresh database window"}},
    {73, {"database window", "new database", "refresh database window"},
     {"database window", "new database", "refresh database window"}},
    {75, {"database window"}, {"database window"}},
    {76, NODB, {"import"}},
    {77, NODB, {"cases export 'str_export_title'"}},
    // The list windows apply the database rule themselves.
    {78, {"veterinarians"}, {"veterinarians"}},
    {79, {"owners"}, {"owners"}},
    {80, {"growers"}, {"growers"}},
    {81, {"vaccines"}, {"vaccines"}},
    {82, NODB, {"baselines"}},
    {83, {"assays"}, {"assays"}},
    {84, {"breeds"}, {"breeds"}},
    {87, NODB, {"cases ca 'str_report_ca'"}},
    {88, NODB, {"cases cm 'str_report_cm'"}},
    {89, NODB, {"cases cs 'str_report_cs'"}},
    {90, NODB, {"cases cc 'str_report_cc'"}},
    {91, NODB, {"cases vh 'str_report_vh'"}},
    {92, NODB, {"cases vd 'str_report_vd'"}},
    {93, NODB, {"cases tc 'str_report_tc'"}},
    {94, NODB, {"cases tb 'str_report_tb'"}},
    {96, {"panel hidden"}, {"panel hidden"}},
    {98, {"readers"}, {"readers"}},
    {100, {"box:str_langchange"}, {"box:str_langchange"}},
    {101, {"dialog:str_dlg_tech"}, {"dialog:str_dlg_tech"}},
    {102, {"panel shown, page 1"}, {"panel shown, page 1"}},
    {103, {"dialog:str_about_title"}, {"dialog:str_about_title"}},
    {104, {"panel shown, page 0"}, {"panel shown, page 0"}},
    {61, {"box:str_quit"}, {"box:str_quit"}},
};

// Language keys inside expectations become the texts the window shows.
std::vector<std::string> resolve(std::vector<std::string> items) {
  for (std::string& item : items) {
    size_t at = item.find("str_");
    if (at == std::string::npos) continue;
    // The key runs to the first character outside lowercase letters, digits and underscore. In
    // "cases ca 'str_report_ca'" it stops at the closing quote, giving "str_report_ca".
    size_t end = item.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789", at);
    std::string key = item.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Only the first key in an item is replaced.
    item.replace(at, key.size(), oLanguage->getText(key.c_str()).text());
  }
  return items;
}

class Commands : public kvWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    recordHooks();
    win = kvOpenMainWindow();
    APP_ITERATE = true;
    // The true parameter opens a real test database; the false one installs a bare cDataLink as
    // oDataLink.
    if (GetParam()) {
      db = new kvTestDatabase("poultry", "commands");
      ASSERT_TRUE(db->opened());
    } else {
      oDataLink = new cDataLink;
    }
    // Signed in, so that Cancel on the sign-in keeps the program running.
    kvAutoAnswer signIn(oApplicationManager);
    // The queued accept fills the first combo box of the sign-in dialog, and the final test checks
    // that this technician survives every command.
    signIn.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText("Tess"); });
    win->inputTechnician();
    calls.clear();
    // The language choice lists the packages of the working folder.
    char buffer[4096];
    // A failed getcwd falls back to ".", so TearDown still has a folder to return to.
    folder = getcwd(buffer, sizeof(buffer)) ? buffer : ".";
    ASSERT_EQ(chdir(kvSourceDir().c_str()), 0);
  }
  void TearDown() override {
    // Returning to the starting folder keeps later tests' relative paths working; a failure is
    // reported without aborting teardown.
    if (chdir(folder.c_str()) != 0) ADD_FAILURE();
    APP_ITERATE = false;
    delete db;
    kvWindowTest::TearDown();
  }
  cWinMain* win = nullptr;
  kvTestDatabase* db = nullptr;
  std::string folder;
};

// Each row runs in order on one window, so state a command leaves (panel, page, technician) must
// not affect the next row.
TEST_P(Commands, EachCommandReachesItsWindowOrTheDatabaseRule) {
  const bool open = GetParam();
  for (const CommandRow& row : rows) {
    SCOPED_TRACE(row.id);
    calls.clear();
    kvMessage::shown.clear();
    // Boxes through the facade answer No/OK; modal dialogs are cancelled.
    kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_NO, MBOX_CLICKED_NO};
    kvAutoAnswer dialogs(oApplicationManager);
    for (int i = 0; i < 3; i++) dialogs.push(FXDialogBox::ID_CANCEL);
    // Every row starts with the tool panel shown, so hide and show commands are judged from a
    // known state.
    if (!win->getToolPanel()->shown()) kvCommand(win, cWinMain::ID_TOOLTOGGLE);
    // The starting page differs from the page each page-showing row expects, so a passing row
    // proves the command switched pages.
    win->getShutter()->setCurrent(row.id == 104 ? 1 : 0);

    // Each handler must report the message as handled.
    EXPECT_EQ(kvCommand(win, row.id), 1);

    std::vector<std::string> seen;
    for (const auto& box : kvMessage::shown) seen.push_back(std::string("box:") + box.text.text());
    // Titles other than the technician and about dialogs are all taken to be the database
    // properties dialog.
    for (const std::string& title : dialogs.titles) {
      std::string t = title == oLanguage->getText("str_dlg_tech").text() ? "dialog:" + title
                      : title == oLanguage->getText("str_about_title").text() ? "dialog:" + title
                                                                               : "dialog:database properties";
      seen.push_back(t);
    }
    seen.insert(seen.end(), calls.begin(), calls.end());
    // Panel state is appended only for the rows whose expectation names it.
    if (row.id == 96) seen.push_back(win->getToolPanel()->shown() ? "panel shown" : "panel hidden");
    if (row.id == 102 || row.id == 104) {
      FXString state;
      state.format("panel %s, page %d", win->getToolPanel()->shown() ? "shown" : "hidden", win->getShutter()->getCurrent());
      seen.push_back(state.text());
    }
    // The sign-in order: boxes, dialogs, then calls; compare as sets of lines.
    std::vector<std::string> expected = resolve(open ? row.withDatabase : row.withoutDatabase);
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    // Leftover answers are dropped so they cannot reach the next row's boxes.
    kvMessage::answers.clear();
  }
  EXPECT_EQ(win->getTechnician(), "Tess");
}

// Suffixes the instances with "none" and "open" after the database parameter.
INSTANTIATE_TEST_SUITE_P(Database, Commands, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "open" : "none"; });

// With a database open and no later window in the build, each command names
// the window it would open on stderr and goes on.
class NotBuilt : public Commands {};

// Expects exactly one stderr line per command naming its window, and no message box.
TEST_P(NotBuilt, EachCommandNamesTheMissingWindow) {
  const struct {
    FXSelector id;
    const char* window;
  } rows[] = {{67, "reading"},
              {68, "reading"},
              {69, "case browser"},
              {71, "template list"},
              {73, "database window"},
              {75, "database window"},
              {76, "case import"},
              {77, "case export"},
              {78, "veterinarian list"},
              {79, "owner list"},
              {80, "grower list"},
              {81, "vaccination program list"},
              {82, "baseline list"},
              {83, "assay list"},
              {84, "breed list"},
              {87, "case analysis report"},
              {88, "combined cases report"},
              {89, "side-by-side report"},
              {90, "case comparison report"},
              {91, "vaccination history report"},
              {92, "vaccination date report"},
              {93, "total counts report"},
              {94, "titer breakdown report"},
              {98, "reader settings window"}};
  // With empty tables and no database-window hook, every command falls through to its not-built
  // message.
  kvWiring = sKvWiring();
  kvHooks.openDatabaseWindow = nullptr;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    kvMessage::shown.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(kvCommand(win, row.id), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("Kavrel: ") + row.window + " is not part of this build.\n");
    EXPECT_TRUE(kvMessage::shown.empty());
  }
  // A report with its receiver but no case browser names the browser.
  kvWiring.receivers[KV_REPORT_CASE_ANALYSIS] = caReceiver;
  // The receiver alone is not enough, because openCaseBrowser is still unset, so the message names
  // the browser instead of the report.
  testing::internal::CaptureStderr();
  kvCommand(win, cWinMain::ID_MREPORTS_CA);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kavrel: case browser is not part of this build.\n");
}

// Runs only with a database open, since without one most of these commands meet the database rule
// first, as the rows table shows.
INSTANTIATE_TEST_SUITE_P(Database, NotBuilt, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "open"; });

class AboutBox : public kvWindowTest {};

// Builds the main window directly and hides the splash by hand instead of going through the
// Commands fixture.
TEST_F(AboutBox, ShowsTheVersion) {
  kvLoadEnglish();
  kvTestApp();
  cWinMain* win = new cWinMain(oApplicationManager, APP_NAME);
  oWinMain = win;
  win->create();
  win->onSplashHide(nullptr, 0, nullptr);
  kvAutoAnswer answer(oApplicationManager);
  std::string text;
  std::vector<std::string> faults;
  // Runs while the about box is up, copying its text and look faults before accepting it.
  answer.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* box) {
    text = kvWindowText(box);
    faults = kvLookFaults(box);
    // The predicate never holds, so this waits out the full limit of 300 and lets the box settle
    // before the screen grab.
    kvWaitFor([] { return false; }, 300);
    kvScreenGrab(oApplicationManager->getRootWindow(), "about-box.png");
  });
  kvCommand(win, cWinMain::ID_MHELP_ABOUT);
  ASSERT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(answer.titles[0], oLanguage->getText("str_about_title").text());
  // The name is laid out one letter per line in the box's text.
  EXPECT_NE(text.find("K\na\nv\nr\ne\nl"), std::string::npos) << text;
  EXPECT_NE(text.find("  version 1.3.6"), std::string::npos) << text;
  // Its whole title, as the window manager draws it.
  EXPECT_EQ(faults, std::vector<std::string>());
}

}  // namespace
