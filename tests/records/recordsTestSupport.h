#pragma once
// The main window on a real database, for the tests of the record windows:
// boxes are answered through the message queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cLanguage.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

class RecordWindowTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    // A main window that holds the tallest editor, not maximised later; or
    // the maximised one of a screen of the fixture's size.
    if (screen.w > 0)
      kvFixMainWindowToScreen(screen.w, screen.h);
    else
      kvFixMainWindowSize(1000, 800);
    win = kvOpenMainWindow();
    if (withDatabase) {
      db = new kvTestDatabase("poultry", "records");
      ASSERT_TRUE(db->opened());
    }
    kvMessage::shown.clear();
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the window goes, which could take an answer
    delete win;
    kvPump();
    delete db;
  }
  // Whether a window is one of the document windows.
  bool isOpen(FXWindow* window) {
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
      if (w == window) return true;
    return false;
  }
  // The texts of the boxes shown so far.
  std::vector<std::string> boxes() {
    std::vector<std::string> texts;
    for (const auto& box : kvMessage::shown) texts.push_back(box.text.text());
    return texts;
  }
  static std::vector<std::string> texts(std::vector<const char*> keys) {
    std::vector<std::string> out;
    for (const char* k : keys) out.push_back(kvText(k).text());
    return out;
  }
  // A picture of a window in the document area, once the window manager has
  // placed the main window and it is painted anew.
  void picture(FXWindow* window, const std::string& file) {
    kvWaitFor([] { return false; }, 500);
    win->update();
    win->repaint();
    oApplicationManager->flush(true);
    EXPECT_TRUE(kvScreenGrab(window, file));
  }

  bool withDatabase = true;
  FXSize screen = FXSize(0, 0);
  cWinMain* win = nullptr;
  kvTestDatabase* db = nullptr;
};
