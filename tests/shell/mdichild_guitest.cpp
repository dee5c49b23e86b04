#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "cMDIChild.h"
#include "cSplashWindow.h"
#include "cWinMain.h"
#include "core.h"
#include "kvResources.h"
#include "kvTest.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"
#include "kvXInput.h"
#include <fxkeys.h>

// A document window whose close answer a test decides, counting the asks.
class cTestChild : public cMDIChild {
public:
  cTestChild(FXMDIClient* client, const FXString& title, FXint w = 300, FXint h = 200)
      : cMDIChild(client, title, nullptr, oWinMain->getMdiMenu(), 0, 0, 0, w, h) {}
  bool canClose() override {
    asked++;
    if (counter) (*counter)++;
    return allow;
  }
  using cMDIChild::retitle;
  bool allow = true;
  int asked = 0;
  int* counter = nullptr;  // outlives the window
};

class DocumentWindow : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvFreshHome();
    win = kvOpenMainWindow();
  }
  void TearDown() override {
    delete win;
    kvPump();
    kvWindowTest::TearDown();
  }
  cTestChild* open(const FXString& title, FXint w = 300, FXint h = 200) {
    cTestChild* child = new cTestChild(win->getMdiClient(), title, w, h);
    child->create();
    child->show();
    win->getMdiClient()->setActiveChild(child, false);
    return child;
  }
  bool isOpen(FXWindow* window) {
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
      if (w == window) return true;
    return false;
  }
  cWinMain* win = nullptr;
};

// The count is process-wide: these are the first windows of this process.
TEST_F(DocumentWindow, CascadesByCountModuloTen) {
  std::vector<cTestChild*> windows;
  for (int i = 1; i <= 12; i++) {
    FXString title;
    title.format("Window %d", i);
    // Small enough to stand anywhere on the cascade.
    windows.push_back(open(title, 100, 80));
  }
  EXPECT_EQ(windows[0]->getX(), 15);
  EXPECT_EQ(windows[0]->getY(), 15);
  EXPECT_EQ(windows[8]->getX(), 135);
  EXPECT_EQ(windows[9]->getX(), 0);
  EXPECT_EQ(windows[9]->getY(), 0);
  EXPECT_EQ(windows[11]->getX(), 30);
  EXPECT_EQ(windows[11]->getY(), 30);
}

TEST_F(DocumentWindow, GrowsBackOnlyInTheDimensionTooSmall) {
  cTestChild* child = open("Sized", 300, 200);
  child->resize(120, 260);
  child->handle(child, FXSEL(SEL_CONFIGURE, 0), nullptr);
  EXPECT_EQ(child->getWidth(), 300);
  EXPECT_EQ(child->getHeight(), 260);
  child->resize(400, 50);
  child->handle(child, FXSEL(SEL_CONFIGURE, 0), nullptr);
  EXPECT_EQ(child->getWidth(), 400);
  EXPECT_EQ(child->getHeight(), 200);
}

// The user's drag ends in a new geometry; the window system's configure
// notice brings the window back to its minimum.
TEST_F(DocumentWindow, DraggedSmallerSnapsBackOnTheConfigureNotice) {
  cTestChild* child = open("Dragged", 300, 200);
  kvPump();
  child->position(child->getX(), child->getY(), 150, 90);
  // The notice is on its way once the display has taken the move.
  kvXSync();
  kvPump();
  EXPECT_EQ(child->getWidth(), 300);
  EXPECT_EQ(child->getHeight(), 200);
}

TEST_F(DocumentWindow, MaximisedOrMinimisedWindowIsLeftAlone) {
  // Larger than the document area, so the maximised size is below the minimum.
  cTestChild* child = open("Big", 2000, 1500);
  child->maximize();
  child->handle(child, FXSEL(SEL_CONFIGURE, 0), nullptr);
  EXPECT_LT(child->getWidth(), 2000);
  child->restore();
  child->minimize();
  FXint w = child->getWidth();
  child->handle(child, FXSEL(SEL_CONFIGURE, 0), nullptr);
  EXPECT_EQ(child->getWidth(), w);
  EXPECT_LT(w, 2000);
}

struct ClosePath {
  const char* name;
  // Sends the close request the way one of the toolkit's controls does.
  std::function<long(cWinMain*, cTestChild*)> send;
  // Closed within the request: the close-all walk goes on without the window.
  // A control of the window itself (its close box) is read by the toolkit
  // after it told, so the window goes once the request has returned; the
  // menus' Close does the same.
  bool atOnce;
};

class ClosePaths : public DocumentWindow, public ::testing::WithParamInterface<ClosePath> {};

TEST_P(ClosePaths, AskCanCloseAndKeepARefusingWindow) {
  int asked = 0;
  cTestChild* refusing = open("Unsaved");
  refusing->counter = &asked;
  refusing->allow = false;
  if (std::string(GetParam().name) == "window bar") refusing->maximize();
  GetParam().send(win, refusing);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(isOpen(refusing));

  refusing->allow = true;
  GetParam().send(win, refusing);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(isOpen(refusing), !GetParam().atOnce);
  kvPump();
  EXPECT_FALSE(isOpen(refusing));
  EXPECT_FALSE(win->isWindow("Unsaved"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCloseControl, ClosePaths,
    ::testing::Values(
        ClosePath{"title bar",
                  [](cWinMain*, cTestChild* c) {
                    // Its close box, clicked.
                    FXMDIDeleteButton* box = kvFindChild<FXMDIDeleteButton>(c);
                    if (!box) return 0L;
                    kvPressRelease(box, box->getWidth() / 2, box->getHeight() / 2);
                    return 1L;
                  },
                  false},
        ClosePath{"windows menu",
                  [](cWinMain* m, cTestChild*) {
                    return m->getMdiClient()->handle(nullptr, FXSEL(SEL_COMMAND, FXMDIClient::ID_MDI_CLOSE), nullptr);
                  },
                  false},
        ClosePath{"window bar",
                  [](cWinMain* m, cTestChild*) {
                    return m->getMdiClient()->handle(nullptr, FXSEL(SEL_COMMAND, FXMDIClient::ID_MDI_MENUCLOSE),
                                                     nullptr);
                  },
                  false},
        ClosePath{"close all", [](cWinMain* m, cTestChild*) { return (long)m->closeAllWindows(nullptr); }, true}),
    [](const ::testing::TestParamInfo<ClosePath>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(DocumentWindow, RegistryEntryFollowsTheTitleAndGoesWithTheWindow) {
  cTestChild* editor = open("T-0001");
  EXPECT_EQ(win->getWindow("T-0001"), editor);
  // A second window of the same title does not take the entry over.
  cTestChild* twin = open("T-0001");
  EXPECT_EQ(win->getWindow("T-0001"), editor);
  twin->handle(nullptr, FXSEL(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE), nullptr);
  kvPump();
  EXPECT_FALSE(isOpen(twin));
  EXPECT_EQ(win->getWindow("T-0001"), editor);

  editor->retitle("T-0002");  // an editor retitled after a save
  EXPECT_EQ(editor->getTitle(), "T-0002");
  EXPECT_FALSE(win->isWindow("T-0001"));
  EXPECT_EQ(win->getWindow("T-0002"), editor);

  // Onto a title another window holds: that entry stays the other's, and
  // neither our leaving it nor our closing takes it away.
  cTestChild* other = open("T-0003");
  editor->retitle("T-0003");
  EXPECT_FALSE(win->isWindow("T-0002"));
  EXPECT_EQ(win->getWindow("T-0003"), other);
  editor->retitle("T-0004");
  EXPECT_EQ(win->getWindow("T-0003"), other);
  EXPECT_EQ(win->getWindow("T-0004"), editor);

  editor->handle(nullptr, FXSEL(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE), nullptr);
  kvPump();
  for (const char* title : {"T-0001", "T-0002", "T-0004"}) EXPECT_FALSE(win->isWindow(title)) << title;
  EXPECT_EQ(win->getWindow("T-0003"), other);
}

TEST_F(DocumentWindow, RegistryEntryOfAnotherWindowIsNotRemoved) {
  cTestChild* first = open("List");
  win->removeWindow("List");
  cTestChild* second = open("List");
  EXPECT_EQ(win->getWindow("List"), second);
  first->handle(nullptr, FXSEL(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE), nullptr);
  kvPump();
  EXPECT_FALSE(isOpen(first));
  EXPECT_EQ(win->getWindow("List"), second);
}

// The database window asks everyone to close before switching databases.
TEST_F(DocumentWindow, SenderStaysAndTheWalkGoesOnPastIt) {
  cTestChild* before = open("Before");
  cTestChild* sender = open("Databases");
  cTestChild* after = open("After");
  EXPECT_TRUE(win->closeAllWindows(sender));
  EXPECT_FALSE(isOpen(before));
  EXPECT_TRUE(isOpen(sender));
  EXPECT_FALSE(isOpen(after));
  EXPECT_EQ(sender->asked, 0);
}

TEST_F(DocumentWindow, CloseAllIsFalseWhenAWindowOtherThanTheSenderStays) {
  cTestChild* sender = open("Databases");
  cTestChild* first = open("First");
  cTestChild* refusing = open("Refusing");
  cTestChild* last = open("Last");
  refusing->allow = false;
  EXPECT_FALSE(win->closeAllWindows(sender));
  EXPECT_TRUE(isOpen(sender));
  EXPECT_FALSE(isOpen(first));
  EXPECT_TRUE(isOpen(refusing));
  // The first refusal ends the walk.
  EXPECT_TRUE(isOpen(last));
  EXPECT_EQ(last->asked, 0);
}

struct CutCase {
  const char* name;
  FXint extra;  // pixels added to (or, negative, taken from) a reference width
  bool whole;
};

TEST_F(DocumentWindow, TitleIsCutWithDotsToTheAvailableWidth) {
  cTestChild* child = open("Cut");
  FXFont* font = child->getFont();
  const FXString title = "Assay ELISA-2 (poultry, lot 4711)";
  const FXint full = font->getTextWidth(title);
  const FXint dots = font->getTextWidth("...", 3);

  EXPECT_EQ(cMDIChild::fitTitle(font, title, full), title);
  EXPECT_EQ(cMDIChild::fitTitle(font, title, full + 20), title);

  for (FXint avail : {full - 1, full / 2, dots + font->getTextWidth("As")}) {
    FXString shown = cMDIChild::fitTitle(font, title, avail);
    ASSERT_GE(shown.length(), 4) << avail;
    EXPECT_EQ(shown.right(3), "...") << avail;
    FXString kept = shown.left(shown.length() - 3);
    EXPECT_EQ(title.left(kept.length()), kept) << avail;
    EXPECT_LE(font->getTextWidth(shown), avail) << avail;
    // One more character would not have fitted.
    EXPECT_GT(font->getTextWidth(title.left(kept.length() + 1)) + dots, avail) << avail;
  }
  // Too narrow for one character and the dots: the first character alone.
  EXPECT_EQ(cMDIChild::fitTitle(font, title, dots), "A");
  EXPECT_EQ(cMDIChild::fitTitle(font, title, 0), "A");
}

// Titles are record ids typed by people: a cut never splits a letter that
// takes several bytes.
TEST_F(DocumentWindow, TitleCutKeepsWholeLetters) {
  cTestChild* child = open("Umlauts");
  FXFont* font = child->getFont();
  const FXString title = "\xC3\x84\xC3\x96\xC3\x9C M\xC3\xBCller \xC3\x96lbach \xC3\xA4\xC3\xB6\xC3\xBC";
  const FXint full = font->getTextWidth(title);
  for (FXint avail = font->getTextWidth("...", 3); avail < full; avail++) {
    FXString shown = cMDIChild::fitTitle(font, title, avail);
    FXint kept = shown.right(3) == "..." ? shown.length() - 3 : shown.length();
    ASSERT_LT(kept, title.length()) << avail;
    EXPECT_NE(static_cast<unsigned char>(title[kept]) & 0xC0, 0x80) << avail << " " << shown.text();
  }
}

// Painted for people to look at: a cut title beside a whole one.
TEST_F(DocumentWindow, NarrowWindowPaintsItsTitleBand) {
  open("Plate Templates", 220, 120);
  cTestChild* narrow = open("A very long title that cannot fit into a narrow window", 160, 100);
  narrow->move(240, 30);
  kvWaitFor([] { return false; }, 500);
  EXPECT_TRUE(kvScreenGrab(win->getMdiClient(), "document-windows.png"));
}

// Counts the presses of the buttons it is the target of.
class cPressCounter : public FXObject {
  FXDECLARE(cPressCounter)
public:
  long onCmd(FXObject*, FXSelector, void*) {
    presses++;
    return 1;
  }
  int presses = 0;
};
FXDEFMAP(cPressCounter) cPressCounterMap[] = {FXMAPFUNCS(SEL_COMMAND, 0, 9, cPressCounter::onCmd)};
FXIMPLEMENT(cPressCounter, FXObject, cPressCounterMap, ARRAYNUMBER(cPressCounterMap))

// The menu of the main window whose pane is on the screen, by its title
// without the hot key mark; empty when none is.
static std::string openMenu(cWinMain* win) {
  for (FXWindow* w = win->getMenuBar()->getFirst(); w; w = w->getNext()) {
    FXMenuTitle* title = dynamic_cast<FXMenuTitle*>(w);
    if (title && title->getMenu() && title->getMenu()->shown()) return title->getText().text();
  }
  return "";
}

static std::string menuTitle(const char* key) {
  std::string t = oLanguage->getText(key).text();
  t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
  return t;
}

// Alt+S and Alt+F, as typed, while a window with "&Save" and "&File" buttons
// is open and after it closed: its buttons take the keys only while the focus
// is in it, and closing it leaves the menus' keys as they were.
TEST_F(DocumentWindow, ClosedWindowLeavesTheMenusHotKeys) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  const auto before = kvHotKeys(win);
  ASSERT_FALSE(before.empty());
  cPressCounter counter;
  cTestChild* child = open("Keys");
  FXButton* save = new FXButton(child, "&Save", nullptr, &counter, 1);
  new FXButton(child, "&File", nullptr, &counter, 2);
  FXLabel* blank = new FXLabel(child, "", nullptr, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  child->create();
  child->recalc();
  kvPump();
  EXPECT_EQ(kvHotKeys(win), before) << "the window changed the main window's keys";
  // The keyboard is the main window's, as when a user has clicked into it.
  win->raise();
  win->setFocus();
  if (!kvWaitFor([&] { return win->hasFocus(); }, 1000)) kvXClick(blank);
  ASSERT_TRUE(kvWaitFor([&] { return win->hasFocus(); })) << "the main window has no keyboard focus";

  auto typed = [&](FXuint key) {
    kvXAltKey(key);
    EXPECT_TRUE(kvXWaitTaken()) << "the keys never reached the program";
    kvPump();
  };
  save->setFocus();
  typed(KEY_s);
  EXPECT_EQ(counter.presses, 1) << "Alt+S in the window does not press its Save";
  EXPECT_EQ(openMenu(win), "");

  child->handle(win, FXSEL(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE), nullptr);
  kvPump();
  ASSERT_FALSE(isOpen(child));
  EXPECT_EQ(kvHotKeys(win), before);
  for (const auto& menu : {std::make_pair(KEY_s, "str_msettings"), std::make_pair(KEY_f, "str_mfile")}) {
    SCOPED_TRACE(menu.second);
    typed(menu.first);
    EXPECT_EQ(openMenu(win), menuTitle(menu.second));
    kvXKey(KEY_Escape);
    EXPECT_TRUE(kvXWaitTaken()) << "Escape never reached the program";
  }
  EXPECT_EQ(counter.presses, 1);
}

// A window made larger than the document area before it is created (a report
// window is 770 wide; the area of a 1024 x 768 screen is narrower) lies inside
// the area once created: its Close button and scroll bar are not cut off.
TEST_F(DocumentWindow, OpensInsideTheDocumentArea) {
  const FXint areaW = win->getMdiClient()->getWidth(), areaH = win->getMdiClient()->getHeight();
  ASSERT_GT(areaW, 120) << areaH;
  ASSERT_GT(areaH, 100);
  const struct {
    const char* name;
    FXint w, h;  // size given after construction
    FXint most;  // farthest from the corner it may stay: its cascade place or nearer
    FXint wantW, wantH;
  } cases[] = {
      {"wider and taller", areaW + 60, areaH + 40, 0, areaW, areaH},
      {"cut by the cascade only", areaW - 5, areaH - 5, 5, areaW - 5, areaH - 5},
      {"fits at its cascade place", 100, 80, areaW, 100, 80},
  };
  for (const auto& c : cases) {
    cTestChild* child = new cTestChild(win->getMdiClient(), c.name, 100, 80);
    child->setWidth(c.w);
    child->setHeight(c.h);
    child->create();
    const FXint k = cMDIChild::cascadeOffset(cMDIChild::getWindowCount());
    EXPECT_EQ(child->getX(), FXMIN(k, c.most)) << c.name;
    EXPECT_EQ(child->getY(), FXMIN(k, c.most)) << c.name;
    EXPECT_EQ(child->getWidth(), c.wantW) << c.name;
    EXPECT_EQ(child->getHeight(), c.wantH) << c.name;
    EXPECT_EQ(kvLookFaults(child), std::vector<std::string>()) << c.name;
    delete child;
  }
  // Never below its minimum: a window larger than the area keeps its place.
  cTestChild* big = new cTestChild(win->getMdiClient(), "Big", areaW + 50, 80);
  big->create();
  EXPECT_EQ(big->getX(), cMDIChild::cascadeOffset(cMDIChild::getWindowCount()));
  EXPECT_EQ(big->getWidth(), areaW + 50);
  delete big;
}

// ------------------------------------------------------------------ splash

class Splash : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    owner = new FXMainWindow(oApplicationManager, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 200);
    owner->create();
    owner->show(PLACEMENT_SCREEN);
  }
  void TearDown() override {
    delete owner;
    kvWindowTest::TearDown();
  }
  cSplashWindow* show(FXuint delay) {
    FXIcon* picture = new FXBMPIcon(oApplicationManager, data_splash, FXRGB(192, 192, 192), IMAGE_ALPHACOLOR);
    cSplashWindow* splash = new cSplashWindow(owner, picture, SPLASH_OWNS_ICON | SPLASH_DESTROY, delay);
    splash->hiddenFlag = &gone;
    splash->create();
    splash->show(PLACEMENT_OWNER);
    kvPump();
    return splash;
  }
  static bool splashExists() {
    for (FXWindow* w = oApplicationManager->getRootWindow()->getFirst(); w; w = w->getNext())
      if (dynamic_cast<cSplashWindow*>(w)) return true;
    return false;
  }
  FXMainWindow* owner = nullptr;
  bool gone = false;
};

TEST_F(Splash, HidesAtOnceOnAKeyOrAClick) {
  for (int how = 0; how < 2; how++) {
    gone = false;
    cSplashWindow* splash = show(60000);
    ASSERT_TRUE(splashExists());
    if (how == 0)
      kvKey(splash, KEY_space);
    else
      kvClick(splash, 10, 10);
    EXPECT_TRUE(gone) << how;
    EXPECT_FALSE(splashExists()) << how;
    // The owner goes on; the application was not told to quit.
    EXPECT_TRUE(owner->shown());
  }
}

// The toolkit runs the timers that are due in the order they fall due,
// however late it gets to them: one due before the splash's delay ends sees
// it up, one due after sees it gone.
TEST_F(Splash, HidesAfterItsDelay) {
  bool goneBefore = true, goneAfter = false;
  kvLater before(
      oApplicationManager, [&] { goneBefore = gone; }, 100);
  show(150);
  kvLater after(
      oApplicationManager, [&] { goneAfter = gone; }, 200);
  ASSERT_TRUE(kvWaitFor([&] { return after.ran; }));
  EXPECT_FALSE(goneBefore);
  EXPECT_TRUE(goneAfter);
  EXPECT_FALSE(splashExists());
}

// ------------------------------------------------------------------ pictures

struct Picture {
  const char* name;
  const unsigned char* data;
  FXint width;  // 0: any size
  FXint height;
};

#define PICTURE(n, w, h) \
  Picture { #n, n, w, h }

static const Picture pictures[] = {
    PICTURE(data_app_icon, 32, 32),         PICTURE(data_app_mini, 16, 16),
    PICTURE(data_browse_cases, 16, 16),     PICTURE(data_browse_readings, 16, 16),
    PICTURE(data_browse_templates, 16, 16), PICTURE(data_calendar, 16, 16),
    PICTURE(data_chart_bar, 16, 16),        PICTURE(data_chart_line, 16, 16),
    PICTURE(data_chart_point, 16, 16),      PICTURE(data_db_properties, 16, 16),
    PICTURE(data_export, 16, 16),           PICTURE(data_help, 16, 16),
    PICTURE(data_import, 16, 16),           PICTURE(data_inputs, 16, 16),
    PICTURE(data_manual_reading, 16, 16),   PICTURE(data_new_db, 16, 16),
    PICTURE(data_new_template, 16, 16),     PICTURE(data_open_db, 16, 16),
    PICTURE(data_reports_ca, 16, 16),       PICTURE(data_reports_cca, 16, 16),
    PICTURE(data_reports_mca, 16, 16),      PICTURE(data_reports_pot, 16, 16),
    PICTURE(data_reports_vacc, 16, 16),     PICTURE(data_reports_vacd, 16, 16),
    PICTURE(data_settings_printer, 16, 16), PICTURE(data_settings_readers, 16, 16),
    PICTURE(data_species_bovine, 32, 32),   PICTURE(data_species_equine, 32, 32),
    PICTURE(data_species_others, 32, 32),   PICTURE(data_species_ovine, 32, 29),
    PICTURE(data_species_poultry, 32, 32),  PICTURE(data_species_swine, 32, 32),
    PICTURE(data_splash, 400, 240),         PICTURE(data_start_reading, 16, 16),
    PICTURE(data_tool_close, 12, 12),       PICTURE(data_tool_hide, 16, 16),
    PICTURE(data_tool_show, 16, 16),
};

class Pictures : public kvWindowTest {};

TEST_F(Pictures, EveryCompiledPictureLoadsAtItsSize) {
  kvTestApp();
  for (const Picture& p : pictures) {
    FXString name = p.name;
    FXImage* image = name == "data_splash" ? static_cast<FXImage*>(new FXBMPIcon(oApplicationManager, p.data))
                                           : static_cast<FXImage*>(new FXGIFIcon(oApplicationManager, p.data));
    EXPECT_GT(image->getWidth(), 0) << p.name;
    EXPECT_GT(image->getHeight(), 0) << p.name;
    EXPECT_EQ(image->getWidth(), p.width) << p.name;
    EXPECT_EQ(image->getHeight(), p.height) << p.name;
    delete image;
  }
}

TEST_F(Pictures, IconCornersAreTransparent) {
  kvTestApp();
  // Icons are drawn on the transparent colour: a corner shows the menu behind.
  for (const char* n : {"data_app_icon", "data_help", "data_species_swine"}) {
    const Picture* p = nullptr;
    for (const Picture& q : pictures)
      if (FXString(q.name) == n) p = &q;
    ASSERT_NE(p, nullptr);
    FXGIFIcon icon(oApplicationManager, p->data);
    EXPECT_EQ(FXALPHAVAL(icon.getPixel(0, 0)), 0) << n;
  }
}

TEST_F(Pictures, EveryImageFileHasARow) {
  FXString folder = FXString(kvSourceDir().c_str()) + "/resources/images";
  FXString* files = nullptr;
  FXint count = FXDir::listFiles(files, folder, "*.gif,*.bmp", FXDir::NoDirs);
  ASSERT_GT(count, 0);
  for (FXint i = 0; i < count; i++) {
    FXString stem = FXPath::title(files[i]);
    bool found = false;
    for (const Picture& p : pictures) found = found || stem == p.name;
    EXPECT_TRUE(found) << stem.text();
  }
  delete[] files;
}

// A window that would reach past the document area's right or lower edge
// from its place on the cascade stands nearer the corner, whole inside it;
// one larger than the area stands at the corner.
TEST_F(DocumentWindow, CascadeKeepsTheWindowInsideTheDocumentArea) {
  FXMDIClient* area = win->getMdiClient();
  const FXint w = area->getWidth(), h = area->getHeight();
  ASSERT_GT(w, 200);
  ASSERT_GT(h, 200);
  struct Case {
    FXint width, height;
  } cases[] = {{w - 20, 100}, {100, h - 20}, {w - 20, h - 20}, {w + 50, h + 50}};
  for (const Case& c : cases)
    for (int place = 0; place < 10; place++) {
      cTestChild* child = open("Large", c.width, c.height);
      const FXint k = cMDIChild::cascadeOffset(cMDIChild::getWindowCount());
      // A window larger than the area cannot lie inside it: it keeps its place.
      EXPECT_EQ(child->getX(), c.width > w ? k : FXMAX(0, FXMIN(k, w - c.width))) << c.width << " at " << k;
      EXPECT_EQ(child->getY(), c.height > h ? k : FXMAX(0, FXMIN(k, h - c.height))) << c.height << " at " << k;
      child->close(false);
    }
}
