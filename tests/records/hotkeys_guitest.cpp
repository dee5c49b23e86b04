#include <functional>
#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cDataLink.h"
#include "cMDIReadings.h"
#include "cTemplateManager.h"
#include "kvHooks.h"
#include "kvReportRun.h"
#include "kvTestSupport.h"
#include "kvWiring.h"
#include "kvXInput.h"
#include "recordsTestSupport.h"

namespace {

class HotKeys : public RecordWindowTest {
protected:
  // The document windows shown now (the case browser hides on closing).
  std::vector<FXWindow*> documents() {
    std::vector<FXWindow*> all;
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXMDIChild)) && w->shown()) all.push_back(w);
    return all;
  }
  // The main window's ways of opening each kind of document window, named.
  std::vector<std::pair<std::string, std::function<void()>>> openers() {
    FXMDIClient* client = win->getMdiClient();
    FXPopup* menu = win->getMdiMenu();
    std::vector<std::pair<std::string, std::function<void()>>> all;
    for (int k = 0; k < KV_EDITOR_COUNT; k++)
      all.push_back({"editor " + std::to_string(k), [=] {
                       kvWiring.openEditor({static_cast<kvEditorKind>(k), client, menu, "", true, 0, 0});
                     }});
    for (int k = 0; k < KV_LIST_COUNT; k++)
      all.push_back({"list " + std::to_string(k), [=] { kvWiring.openList(static_cast<kvListKind>(k), client, menu); }});
    all.push_back({"reader settings", [=] { kvWiring.readerSettings(client, menu); }});
    all.push_back({"case browser", [=] { kvWiring.openCaseBrowser(client, menu, nullptr, ""); }});
    all.push_back({"database window", [] { kvHooks.openDatabaseWindow(); }});
    return all;
  }
};

// Counts the presses of the buttons it is the target of, by button.
class cPressSpy : public FXObject {
  FXDECLARE(cPressSpy)
public:
  long onCmd(FXObject* sender, FXSelector, void*) {
    pressed.push_back(sender);
    return 1;
  }
  std::vector<FXObject*> pressed;
};
FXDEFMAP(cPressSpy) cPressSpyMap[] = {FXMAPFUNCS(SEL_COMMAND, 0, 65535, cPressSpy::onCmd)};
FXIMPLEMENT(cPressSpy, FXObject, cPressSpyMap, ARRAYNUMBER(cPressSpyMap))

// The hot key a label underlines (its text comes without the "&").
struct sLabelKey : FXLabel {
  using FXLabel::hotkey;
};
static FXHotKey hotKeyOf(FXLabel* label) { return label->*(&sLabelKey::hotkey); }

// The buttons of a window that underline a hot key ("&Save") and are on the
// screen with it.
static void underlined(FXWindow* w, std::vector<FXButton*>& out) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (!c->shown()) continue;
    if (FXButton* b = dynamic_cast<FXButton*>(c))
      if (hotKeyOf(b)) out.push_back(b);
    underlined(c, out);
  }
}

// Every kind of document window this build has, opened and closed through
// the main window's ways: none of them leaves the main window's hot keys
// changed, while open or after it closed (the "&Save" of the editors used to
// take Alt+S from the Settings menu and remove it on closing).
TEST_F(HotKeys, EveryDocumentWindowLeavesTheMainWindowsKeys) {
  const auto before = kvHotKeys(win);
  ASSERT_FALSE(before.empty());
  for (const auto& opener : openers()) {
    SCOPED_TRACE(opener.first);
    const size_t open = documents().size();
    opener.second();
    kvPump();
    ASSERT_GT(documents().size(), open) << "no window opened";
    EXPECT_EQ(kvHotKeys(win), before);
  }
  // Closed by their close buttons, the last opened first.
  kvMessage::answers.assign(10, MBOX_CLICKED_NO);  // nothing of them is stored
  while (!documents().empty()) {
    const size_t open = documents().size();
    documents().back()->handle(win, FXSEL(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE), nullptr);
    kvPump();
    ASSERT_LT(documents().size(), open) << "a window refused to close";
    EXPECT_EQ(kvHotKeys(win), before);
  }
  kvMessage::answers.clear();
}

// Each key a document window underlines, typed as a user types it while the
// focus is in that window, presses its button there: the readings window
// once put its own keys (Ctrl+A, C, V) into a table of its own, and its
// Alt+S and Alt+L then did nothing.
TEST_F(HotKeys, EveryUnderlinedKeyPressesItsButton) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  FXMDIClient* client = win->getMdiClient();
  FXPopup* menu = win->getMdiMenu();
  auto all = openers();
  // A new reading of one plate, and a report window.
  db->link()->ensureKitUpgrade(true);
  ASSERT_TRUE(cTemplateManager::addTemplate("T1", "2026-12-01", 1, 1, "3\n-1000\t-1\t2\t3\t-100", "0"));
  all.push_back({"readings window", [=] {
                   cMDIReadings* w = new cMDIReadings(client, kvText("str_reading"), nullptr, menu, 0, 0, 0, 657, 560);
                   w->create();
                   double** plates = static_cast<double**>(malloc(sizeof(double*)));
                   plates[0] = static_cast<double*>(calloc(96, sizeof(double)));
                   w->newReading(cAssayManager::getAssay("AEV.qmv"), cTemplateManager::getTemplate("T1"), 1, plates,
                                 "L1", "2027-06-30");
                 }});
  all.push_back({"report window", [=] { kvNewReportWindow(client, menu, "str_report_tc", nullptr)->show(); }});

  win->show();
  cPressSpy spy;
  for (const auto& opener : all) {
    SCOPED_TRACE(opener.first);
    const size_t open = documents().size();
    opener.second();
    kvPump();
    ASSERT_GT(documents().size(), open) << "no window opened";
    FXMDIChild* window = static_cast<FXMDIChild*>(documents().back());
    client->setActiveChild(window, false);
    std::vector<FXButton*> buttons;
    underlined(window, buttons);
    for (FXButton* b : buttons) {
      SCOPED_TRACE(b->getText().text());
      // The keyboard in the main window, the focus in this window.
      win->raise();
      win->setFocus();
      ASSERT_TRUE(kvWaitFor([&] { return win->hasFocus(); })) << "the main window has no keyboard focus";
      window->setFocus();
      // Pressed through the key alone, whatever the window's state: the
      // button's own work is not part of this.
      FXObject* target = b->getTarget();
      const bool enabled = b->isEnabled();
      b->setTarget(&spy);
      b->enable();
      spy.pressed.clear();
      kvXAltKey(FXSELID(hotKeyOf(b)));
      ASSERT_TRUE(kvXWaitTaken()) << "the keys never reached the program";
      kvPump();
      EXPECT_EQ(spy.pressed, std::vector<FXObject*>{b});
      // A key that fell through to the menu bar opened a menu.
      if (app->getPopupWindow()) {
        kvXKey(KEY_Escape);
        ASSERT_TRUE(kvXWaitTaken()) << "Escape never reached the program";
      }
      b->setTarget(target);
      if (!enabled) b->disable();
    }
  }
  kvMessage::answers.assign(10, MBOX_CLICKED_NO);
  while (!documents().empty()) {
    const size_t open = documents().size();
    documents().back()->handle(win, FXSEL(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE), nullptr);
    kvPump();
    ASSERT_LT(documents().size(), open) << "a window refused to close";
  }
  kvMessage::answers.clear();
}

}  // namespace
