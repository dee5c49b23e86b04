#include <functional>
#include <string>
#include <vector>

#include "kvHooks.h"
#include "kvTestSupport.h"
#include "kvWiring.h"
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
};

// Every kind of document window this build has, opened and closed through
// the main window's ways: none of them leaves the main window's hot keys
// changed, while open or after it closed (the "&Save" of the editors used to
// take Alt+S from the Settings menu and remove it on closing).
TEST_F(HotKeys, EveryDocumentWindowLeavesTheMainWindowsKeys) {
  const auto before = kvHotKeys(win);
  ASSERT_FALSE(before.empty());
  FXMDIClient* client = win->getMdiClient();
  FXPopup* menu = win->getMdiMenu();
  std::vector<std::pair<std::string, std::function<void()>>> openers;
  for (int k = 0; k < KV_EDITOR_COUNT; k++)
    openers.push_back({"editor " + std::to_string(k), [=] {
                         kvWiring.openEditor({static_cast<kvEditorKind>(k), client, menu, "", true, 0, 0});
                       }});
  for (int k = 0; k < KV_LIST_COUNT; k++)
    openers.push_back({"list " + std::to_string(k), [=] { kvWiring.openList(static_cast<kvListKind>(k), client, menu); }});
  openers.push_back({"reader settings", [=] { kvWiring.readerSettings(client, menu); }});
  openers.push_back({"case browser", [=] { kvWiring.openCaseBrowser(client, menu, nullptr, ""); }});
  openers.push_back({"database window", [] { kvHooks.openDatabaseWindow(); }});
  for (const auto& opener : openers) {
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

}  // namespace
