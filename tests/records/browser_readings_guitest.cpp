// The case browser handing stored cases to the readings window.
#include <functional>

#include "../readings/readingsWindowSupport.h"
#include "cMDICaseManager.h"
#include "cSortList.h"
#include "kvConnect.h"

namespace {

// Fixture that stores two cases in the browser's source, both tied to one template, so the browser
// lists exactly two entries.
class BrowserReadings : public ReadingsWindowTest {
protected:
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    // Connects windows before any case is stored or any window is opened.
    kvConnectWindows();
    addTemplate("T40", 1, 1, kFourControls, {{"C1", 40, "P1", "2026-11-20", "3-2", 0, 1}});
    // The readings ids are formed from the case ids, giving RS1 and RS2.
    for (const char* id : {"S1", "S2"}) {
      sStoredCase c;
      c.id = id;
      c.readingId = std::string("R") + id;
      c.assay = "AEV.qmv";
      c.templ = "T40";
      storeCase(c);
    }
  }
};

// Without a receiver (the File menu's browse command, or load without one)
// Proceed opens a readings window on the chosen case.
TEST_F(BrowserReadings, ProceedOpensTheChosenCasesAsReadings) {
  // Each entry pairs a label for failure messages with one way of opening the browser; both ways
  // must behave the same.
  const struct {
    const char* name;
    std::function<void()> open;
  } ways[] = {{"browse command", [this] { kvCommand(win, cWinMain::ID_MFILE_BROWSECASES); }},
              {"load", [this] { cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu()); }}};
  for (const auto& w : ways) {
    // Counted per pass, so the window opened in the first pass does not upset the second pass's
    // check.
    const size_t before = open().size();
    w.open();
    kvPump();
    cMDICaseManager* b = oMDICaseManager;
    ASSERT_NE(b, nullptr) << w.name;
    ASSERT_EQ(b->getCaseList()->getNumItems(), 2) << w.name;
    // Clearing first ensures only the chosen row is selected; selecting index 1 is expected to
    // pick S2.
    b->getCaseList()->killSelection();
    b->getCaseList()->selectItem(1);
    kvCommand(b, cMDICaseManager::ID_PROCEED);
    kvPump();
    ASSERT_EQ(open().size(), before + 1) << w.name;
    const std::vector<sReading>& readings = open().back()->getReadings();
    ASSERT_EQ(readings.size(), 1u) << w.name;
    ASSERT_EQ(readings[0].cases.size(), 1u) << w.name;
    EXPECT_EQ(str(readings[0].cases[0].id), "S2") << w.name;
    // Proceed must hide the browser and raise no message box.
    EXPECT_FALSE(b->shown()) << w.name;
    EXPECT_TRUE(kvMessage::shown.empty()) << w.name;
  }
}

}  // namespace
