#include "kvTest.h"

#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"

namespace {
// Death tests run this program again for their child rather than forking it:
// a forked child would talk on its parent's display connection and break it.
// Set once the command line is read (the flag's own start value could
// otherwise overwrite one set earlier).
class kvThreadsafeDeathTests : public ::testing::Environment {
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
const ::testing::Environment* const kvDeathTestStyle =
    ::testing::AddGlobalTestEnvironment(new kvThreadsafeDeathTests);
}  // namespace

void kvTest::SetUp() {
  app = kvTestApp(windows);
  // The program starts without a main window: one an earlier test left open
  // would stand over this test's windows and take their events.
  delete oWinMain;
  // What an earlier test left to run (events of its windows, repaints) runs
  // now, not inside this test's waits.
  if (windows) kvPump();
  kvResetProgramState();
  kvMessage::unexpected = [](const kvMessage::Shown& box) {
    ADD_FAILURE() << "a box nobody expected: \"" << box.caption.text() << "\" " << box.text.text();
  };
  kvUnattendedWindow = [](FXTopWindow* window) {
    ADD_FAILURE() << "a window nobody answers: \"" << window->getTitle().text() << "\" " << kvWindowText(window);
  };
}

void kvRealBoxes() { kvMessage::unexpected = nullptr; }

void kvTest::TearDown() {
  EXPECT_TRUE(kvMessage::answers.empty()) << "a box that was expected did not show";
  kvMessage::answers.clear();
}

void kvWidgetTest::TearDown() {
  // Paint what the test left to paint while the window still exists: the
  // toolkit keeps pending repaints in one queue, and stale ones would hold up
  // the next test's paints.
  if (win) app->repaint();
  delete win;
  win = nullptr;
  kvWindowTest::TearDown();
}

FXMainWindow* kvWidgetTest::newWindow(const char* title, FXint width, FXint height) {
  win = new FXMainWindow(app, title, nullptr, nullptr, DECOR_ALL, 0, 0, width, height);
  return win;
}

void kvWidgetTest::showWindow() {
  win->create();
  win->show(PLACEMENT_SCREEN);
  kvWaitShown(win);
}

std::string kvZoneName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& ch : name)
    if (ch == '/') ch = '_';
  return name;
}

::testing::AssertionResult kvShowsItsStart(FXTextField* field) {
  if (!field || !kvViewable(field)) return ::testing::AssertionFailure() << "the field is not on the screen";
  const FXString text = field->getText();
  if (!field->isPosVisible(0))
    return ::testing::AssertionFailure() << "the field shows the end of \"" << text.text() << "\"";
  if (field->isPosVisible(text.length()))
    return ::testing::AssertionFailure() << "the field shows all of \"" << text.text() << "\"";
  return ::testing::AssertionSuccess();
}

void kvExpectStartsOnNo(const FXString& text) {
  int seen = 0;
  for (const kvMessage::Shown& box : kvMessage::shown) {
    if (box.text.length() < text.length() || box.text.right(text.length()) != text) continue;
    seen++;
    EXPECT_EQ(box.enter, static_cast<FXuint>(MBOX_CLICKED_NO)) << "Enter answers Yes to: " << box.text.text();
  }
  EXPECT_GT(seen, 0) << "no box asked: " << text.text();
}
