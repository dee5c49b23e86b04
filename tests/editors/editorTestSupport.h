#pragma once
// The fixture of the editor windows' tests: the main window with its
// document area on a real database, boxes answered through the message
// queue, and pictures of a window for people to look at.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cDLGChooseAT.h"
#include "cLanguage.h"
#include "cMDIRecordList.h"
#include "cSortList.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

inline std::string S(const FXString& s) { return s.text(); }

// Replaces a field's text as the user does, then Enter.
inline void typeIn(FXTextField* field, const std::string& text) {
  field->selectAll();
  kvStroke(field, KEY_BackSpace);
  for (char c : text) kvStroke(field, static_cast<unsigned char>(c), FXString(c, 1));
  kvKey(field, KEY_Return);
}

// A table cell typed as the user does: editing starts, the text, Enter.
inline void typeCell(cColorTable* t, int row, int column, const std::string& text) {
  t->setCurrentItem(row, column);
  t->startInput(row, column);
  FXTextField* field = kvFindChild<FXTextField>(t);
  ASSERT_NE(field, nullptr);
  field->setText(text.c_str());
  t->acceptInput(TRUE);
}

inline std::string cell(cColorTable* t, int row, int column) { return S(t->getItemText(row, column)); }

// The keys of the boxes shown so far, among the given ones ("?" for others).
inline std::vector<std::string> shownKeys(std::initializer_list<const char*> known) {
  std::vector<std::string> out;
  for (const auto& box : kvMessage::shown) {
    std::string key = "?";
    for (const char* k : known)
      if (box.text == kvText(k)) key = k;
    out.push_back(key);
  }
  return out;
}

// The ids a record list window shows, in its order.
inline std::vector<std::string> listedIds(const cMDIRecordList* list) {
  std::vector<std::string> ids;
  for (int i = 0; list && i < list->getList()->getNumItems(); i++)
    ids.push_back(list->getList()->getCell(i, 0).text());
  return ids;
}

// An answer of the assay and template chooser: the assay `id` chosen, then Proceed.
inline void chooseAssay(kvAutoAnswer& answer, const char* id) {
  answer.push(cDLGChooseAT::ID_PROCEED, [id](FXTopWindow* w) {
    cSortList* list = static_cast<cDLGChooseAT*>(w)->getAssayList();
    for (int i = 0; i < list->getNumItems(); i++)
      if (list->getItemText(i).section('\t', 0) == id) list->setCurrentItem(i);
  });
}

class EditorTest : public kvWindowTest {
protected:
  void SetUp() override { start("poultry"); }
  // The program as it starts, its main window over a new database of the
  // species (a fixture may start with another, a test again after TearDown).
  // With `screen`, the main window is the maximised one of a screen of that
  // size (e.g. 1024 × 768, the smallest the program is made for).
  void start(const char* species, FXSize screen = FXSize(0, 0)) {
    kvWindowTest::SetUp();
    kvConnectWindows();
    if (screen.w > 0) kvFixMainWindowToScreen(screen.w, screen.h);
    // The document area takes the whole width, as the editors need it.
    oApplicationManager->reg().writeIntEntry("settings", "showInstrumentToolkit", 0);
    win = kvOpenMainWindow();
    db = new kvTestDatabase(species, "editors");
    ASSERT_TRUE(db->opened());
    kvMessage::shown.clear();
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the window goes, which could take an answer
    delete win;
    win = nullptr;
    kvPump();
    delete db;
    db = nullptr;
  }
  bool isOpen(FXWindow* w) {
    for (FXWindow* c = win->getMdiClient()->getFirst(); c; c = c->getNext())
      if (c == w) return true;
    return false;
  }
  // A picture of a window inside the document area; with `lower`, a second
  // one of its lower half, for a test display smaller than the window.
  void shot(FXWindow* e, const std::string& file, bool lower = true) {
    for (FXWindow* w = oApplicationManager->getRootWindow()->getFirst(); w; w = w->getNext())
      if (w != win && w->shown()) w->hide();
    // Asked anew, so the window manager answers with the screen's size.
    win->restore();
    kvWaitFor([] { return false; }, 200);
    win->maximize();
    EXPECT_TRUE(kvWaitFor([this] { return win->isMaximized() && win->getWidth() > 1000; }))
        << "the window manager did not maximise the main window";
    win->raise();
    e->raise();
    win->layout();
    kvWaitFor([] { return false; }, 800);
    win->layout();
    oApplicationManager->forceRefresh();
    oApplicationManager->repaint();
    oApplicationManager->flush(TRUE);
    EXPECT_TRUE(kvScreenGrab(e, file));
    if (!lower) return;
    const FXint x = e->getX(), y = e->getY();
    e->move(x, y - 250);
    kvWaitFor([] { return false; }, 300);
    oApplicationManager->repaint();
    EXPECT_TRUE(kvScreenGrab(e, "lower-" + file));
    e->move(x, y);
  }

  cWinMain* win = nullptr;
  kvTestDatabase* db = nullptr;
};
