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
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

class RecordWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    kvLoadEnglish();
    kvTestApp();
    kvConnectWindows();
    // A main window that holds the tallest editor, not maximised later.
    kvWriteFile(kvSettingsFile(), "[settings]\nwinMainX=0\nwinMainY=0\nwinMainW=1000\nwinMainH=800\n");
    oApplicationManager->reg().read();
    win = new cWinMain(oApplicationManager, APP_NAME);
    oWinMain = win;
    kvMessage::defaultOwner = win;
    win->create();
    win->onSplashHide(nullptr, 0, nullptr);
    kvPump();
    if (withDatabase) {
      db = new kvTestDatabase("poultry", "records");
      ASSERT_TRUE(db->opened());
    }
    kvMessage::shown.clear();
    kvMessage::answers.clear();
  }
  void TearDown() override {
    EXPECT_TRUE(kvMessage::answers.empty()) << "a box that was expected did not show";
    kvMessage::answers.clear();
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
  cWinMain* win = nullptr;
  kvTestDatabase* db = nullptr;
};
