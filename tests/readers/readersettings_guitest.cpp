#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIReaderManager.h"
#include "cReadersManager.h"
#include "cSerialLink.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvMessage.h"
#include "kvSettings.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

namespace {

FXString T(const char* key) { return oLanguage->getText(key); }

const char* const kKeys[] = {"port", "reader", "baud", "data", "parity", "stop"};

// The six stored values as a fresh settings registry reads them from disk.
std::vector<std::string> storedValues() {
  FXRegistry fresh(APP_NAME, VENDOR_NAME);
  fresh.read();
  std::vector<std::string> values;
  for (const char* k : kKeys) values.push_back(fresh.readStringEntry("readercomm", k, "<missing>"));
  return values;
}

class ReaderSettingsWindow : public kvWindowTest {
protected:
  cWinMain* win = nullptr;

  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    // A main window of a fixed size, not maximised by the window manager later.
    kvFixMainWindowSize(1000, 700);
    if (!oDataLink) oDataLink = new cDataLink;
    win = kvOpenMainWindow();
  }
  void TearDown() override {
    EXPECT_TRUE(kvMessage::shown.empty()) << "the window showed a box";
    delete win;
    oWinMain = nullptr;
    kvMessage::defaultOwner = nullptr;
    EXPECT_EQ(oMDIReaderManager, nullptr);
    kvWindowTest::TearDown();
  }

  // The main window's Settings command.
  cMDIReaderManager* open() {
    win->handle(win, FXSEL(SEL_COMMAND, cWinMain::ID_MSETTINGS_READER), nullptr);
    kvPump();
    return oMDIReaderManager;
  }
  static void seed(const std::vector<std::pair<const char*, const char*>>& entries) {
    std::string file = "[settings]\nwinMainX=0\nwinMainY=0\nwinMainW=1000\nwinMainH=700\n\n[readercomm]\n";
    for (const auto& e : entries) file += std::string(e.first) + "=" + e.second + "\n";
    kvWriteFile(kvSettingsFile(), file);
    oApplicationManager->reg().clear();
    oApplicationManager->reg().read();
    oApplicationManager->reg().setModified(false);
    kvSettings::remember();
  }
  static std::vector<std::string> shown(cMDIReaderManager* w) {
    std::vector<std::string> values;
    values.push_back(w->selectedPort().text());
    for (FXListBox* box : {w->getReaderBox(), w->getBaudBox(), w->getDataBox(), w->getParityBox(), w->getStopBox()})
      values.push_back(box->getItemText(box->getCurrentItem()).text());
    return values;
  }
  static bool marked(cMDIReaderManager* w) { return !w->getCustomLabel()->getText().empty(); }
  // A choice in a list box, as the user makes it.
  // The port list shows each port with its device: the port by its name.
  static void choose(cMDIReaderManager* w, FXListBox* box, const char* text) {
    const bool port = box == w->getPortBox();
    const int i = port ? cMDIReaderManager::portEntryOf(text) : cMDIReaderManager::entryOf(box, text);
    ASSERT_EQ(port ? w->portName(i) : box->getItemText(i), FXString(text));
    box->setCurrentItem(i);
    w->handle(box, FXSEL(SEL_COMMAND, box->getSelector()), reinterpret_cast<void*>(static_cast<FXival>(i)));
    kvPump();
  }
  // Done, or the close box, clicked: the window goes once the button's
  // handler has returned (the button is read after it told).
  void done(cMDIReaderManager* w, FXButton* button = nullptr) {
    if (!button) button = kvFindChild<FXButton>(w, cMDIReaderManager::ID_DONE);
    ASSERT_NE(button, nullptr);
    kvPressRelease(button, button->getWidth() / 2, button->getHeight() / 2);
    EXPECT_EQ(oMDIReaderManager, nullptr);
    EXPECT_TRUE(kvHasChild(win->getMdiClient(), w)) << "closed inside the handler";
    kvPump();
    EXPECT_FALSE(kvHasChild(win->getMdiClient(), w));
  }
};

const std::vector<std::string> kEmax = {"COM1", "(Molecular Devices) Emax", "9600 bps", "8 bits", "None", "1 bit"};

// The window's own rules, in the order a user meets them.
TEST_F(ReaderSettingsWindow, StoresEveryChoiceAtOnce) {
  // The first opening ever: the first port and reader with its defaults,
  // all six written before the user does anything.
  cMDIReaderManager* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(shown(w), kEmax);
  EXPECT_FALSE(marked(w));
  EXPECT_EQ(storedValues(), kEmax);
  done(w);

  // Stored values are shown as stored and nothing is written.
  const std::vector<std::string> elx = {"COM3", "(Bio-Tek Instruments) ELx800", "4800 bps", "7 bits", "Odd", "2 bits"};
  seed({{"port", "COM3"},
        {"reader", "(Bio-Tek Instruments) ELx800"},
        {"baud", "4800 bps"},
        {"data", "7 bits"},
        {"parity", "Odd"},
        {"stop", "2 bits"}});
  const std::string before = kvReadFile(kvSettingsFile());
  w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(shown(w), elx);
  EXPECT_TRUE(marked(w));
  EXPECT_EQ(kvReadFile(kvSettingsFile()), before);
  EXPECT_FALSE(oApplicationManager->reg().isModified());
  // Done at once writes what is shown.
  seed({{"port", "COM3"}});  // behind the window's back: only the port left
  done(w);
  EXPECT_EQ(storedValues(), elx);

  // Choosing another reader: its defaults, the port kept, no mark.
  w = open();
  ASSERT_TRUE(w);
  choose(w, w->getReaderBox(), "(Dynatech) MR5000");
  const std::vector<std::string> mr5000 = {"COM3", "(Dynatech) MR5000", "9600 bps", "8 bits", "None", "1 bit"};
  EXPECT_EQ(shown(w), mr5000);
  EXPECT_FALSE(marked(w));
  EXPECT_EQ(storedValues(), mr5000);

  // Another speed marks the settings as custom; the default speed clears it.
  choose(w, w->getBaudBox(), "19200 bps");
  EXPECT_TRUE(marked(w));
  EXPECT_EQ(storedValues()[2], "19200 bps");
  choose(w, w->getBaudBox(), "9600 bps");
  EXPECT_FALSE(marked(w));
  // The port never counts.
  choose(w, w->getPortBox(), "COM2");
  EXPECT_FALSE(marked(w));
  EXPECT_EQ(storedValues()[0], "COM2");
  // The Default button brings back the reader's settings.
  choose(w, w->getParityBox(), "Even");
  choose(w, w->getStopBox(), "2 bits");
  EXPECT_TRUE(marked(w));
  w->handle(w, FXSEL(SEL_COMMAND, cMDIReaderManager::ID_DEFAULT), nullptr);
  EXPECT_FALSE(marked(w));
  EXPECT_EQ(storedValues(), std::vector<std::string>({"COM2", "(Dynatech) MR5000", "9600 bps", "8 bits", "None", "1 bit"}));

  // The close box stores the settings like Done.
  seed({{"port", "COM2"}});
  done(w, kvFindChild<FXMDIDeleteButton>(w));
  EXPECT_EQ(storedValues(), std::vector<std::string>({"COM2", "(Dynatech) MR5000", "9600 bps", "8 bits", "None", "1 bit"}));
}

// Texts the lists lack (or a missing key) show the first entry and are
// stored in that form at the next change or close.
TEST_F(ReaderSettingsWindow, UnknownStoredTextsShowTheFirstEntry) {
  struct {
    const char *key, *value;
    size_t index;
    const char* shownAs;
  } cases[] = {
      {"baud", "9600", 2, "600 bps"},
      {"baud", "9600 BPS", 2, "600 bps"},
      {"baud", "300 bps", 2, "600 bps"},
      {"parity", "even", 4, "None"},
      {"reader", "(Molecular Devices) Emax 2", 1, "(Molecular Devices) Emax"},
      {"reader", "(Tecan) Sun", 1, "(Molecular Devices) Emax"},
      {"port", "COM5", 0, "COM1"},
      {"stop", nullptr, 5, "1 bit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.value ? c.value : "missing"));
    std::vector<std::pair<const char*, const char*>> entries = {
        {"port", "COM2"},      {"reader", "(Tecan) Sunrise"}, {"baud", "4800 bps"},
        {"data", "7 bits"},    {"parity", "Odd"},             {"stop", "2 bits"}};
    std::vector<std::string> expected = {"COM2", "(Tecan) Sunrise", "4800 bps", "7 bits", "Odd", "2 bits"};
    for (auto& e : entries)
      if (std::string(e.first) == c.key) e.second = c.value;
    std::vector<std::pair<const char*, const char*>> present;
    for (auto& e : entries)
      if (e.second) present.push_back(e);
    expected[c.index] = c.shownAs;
    seed(present);
    cMDIReaderManager* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(shown(w), expected);
    done(w);
    EXPECT_EQ(storedValues(), expected);
  }
}

// Every reader's defaults, as the Default action selects them.
TEST_F(ReaderSettingsWindow, EveryReadersDefaults) {
  const std::vector<std::vector<std::string>> expected = {
      {"(Molecular Devices) Emax", "9600 bps", "8 bits", "None", "1 bit"},
      {"(Bio-Tek Instruments) ELx800", "2400 bps", "8 bits", "None", "2 bits"},
      {"(Bio-Tek Instruments) EL301", "1200 bps", "8 bits", "None", "2 bits"},
      {"(Labsystems) Multiskan EX/MS (Standard Filter Set A)", "9600 bps", "8 bits", "None", "1 bit"},
      {"(Labsystems) Multiskan EX/MS (Standard Filter Set B)", "9600 bps", "8 bits", "None", "1 bit"},
      {"(Labsystems) Multiskan EX/MS (Custom Filter Set)", "9600 bps", "8 bits", "None", "1 bit"},
      {"(Dynatech) MR5000", "9600 bps", "8 bits", "None", "1 bit"},
      {"(Tecan) Sunrise", "9600 bps", "8 bits", "None", "1 bit"},
      {"(StatFax) 303 Plus", "2400 bps", "8 bits", "None", "1 bit"},
      {"(Sanofi / Dynatech) PR2100 / MR700 / MR7000", "9600 bps", "8 bits", "Even", "1 bit"},
  };
  cMDIReaderManager* w = open();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->getReaderBox()->getNumItems(), 10);
  EXPECT_EQ(w->getReaderBox()->getNumVisible(), 10);
  EXPECT_EQ(w->getReaderBox()->getTextColor(), FXRGB(0, 0, 255));
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(expected[i][0]);
    EXPECT_EQ(w->getReaderBox()->getItemText(i), FXString(expected[i][0].c_str()));
    choose(w, w->getBaudBox(), "115200 bps");
    choose(w, w->getReaderBox(), expected[i][0].c_str());
    std::vector<std::string> values = shown(w);
    EXPECT_EQ(std::vector<std::string>(values.begin() + 1, values.end()), expected[i]);
    EXPECT_FALSE(marked(w));
    values = storedValues();
    EXPECT_EQ(values[1], expected[i][0]);
    EXPECT_EQ(values[2], expected[i][1]);
    EXPECT_EQ(values[4], expected[i][3]);
  }
  done(w);
}

// A lab maps a port by hand in the settings file while the program runs:
// the window shows each port with the device it opens, its writes keep the
// section, and the port opens the mapped device from then on.
TEST_F(ReaderSettingsWindow, PortMappedByHandWhileRunningIsShownKeptAndUsed) {
  seed({{"port", "COM1"}, {"reader", "(Molecular Devices) Emax"}});
  cMDIReaderManager* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->getPortBox()->getItemText(0), FXString("COM1  (/dev/ttyS0)"));
  EXPECT_EQ(w->getPortBox()->getItemText(3), FXString("COM4  (/dev/ttyS3)"));
  kvWriteFile(kvSettingsFile(), kvReadFile(kvSettingsFile()) + "\n[serialports]\nCOM1=/dev/ttyUSB0\n");
  EXPECT_EQ(cSerialLink::devicePath("COM1"), FXString("/dev/ttyUSB0"));
  choose(w, w->getBaudBox(), "19200 bps");
  EXPECT_EQ(w->getPortBox()->getItemText(0), FXString("COM1  (/dev/ttyUSB0)"));
  EXPECT_EQ(shown(w)[0], "COM1");
  kvWaitFor([] { return false; }, 800);  // the window manager maps and paints
  EXPECT_TRUE(kvScreenGrab(w, "readers-settings-mapped-port.png"));
  done(w);
  FXRegistry fresh(APP_NAME, VENDOR_NAME);
  fresh.read();
  EXPECT_STREQ(fresh.readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
  EXPECT_EQ(storedValues()[0], "COM1");
  EXPECT_EQ(storedValues()[2], "19200 bps");
  // Taken out again by hand: the port opens its own device once more.
  seed({{"port", "COM1"}});
  EXPECT_EQ(cSerialLink::devicePath("COM1"), FXString("/dev/ttyS0"));
}

// Asked for again, the open window comes forward as it is, also from
// minimised, without reading the settings again.
TEST_F(ReaderSettingsWindow, ASecondLoadBringsTheSameWindowForward) {
  cMDIReaderManager* w = open();
  ASSERT_TRUE(w);
  choose(w, w->getPortBox(), "COM4");
  // Another window in front of it.
  cMDIChild* other = new cMDIChild(win->getMdiClient(), "Other", nullptr, win->getMdiMenu(), 0, 0, 0, 300, 200);
  other->create();
  other->show();
  win->getMdiClient()->setActiveChild(other, true);
  kvPump();
  seed({{"port", "COM2"}, {"reader", "(Tecan) Sunrise"}});
  EXPECT_EQ(open(), w);
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), w);
  EXPECT_EQ(shown(w)[0], "COM4");

  w->minimize(true);
  kvWaitFor([&] { return w->isMinimized(); });
  win->getMdiClient()->setActiveChild(other, true);
  kvPump();
  EXPECT_EQ(open(), w);
  kvPump();
  EXPECT_FALSE(w->isMinimized());
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), w);
  EXPECT_EQ(shown(w)[0], "COM4");
  done(w);
  delete other;
}

// The layout fits the window's own size, which is also its least.
TEST_F(ReaderSettingsWindow, LayoutAndPicture) {
  kvTestDatabase db;  // it opens with a database too
  ASSERT_TRUE(db.opened());
  cMDIReaderManager* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->getTitle(), T("str_rdrman_title"));
  EXPECT_EQ(w->getWidth(), 400);
  EXPECT_EQ(w->getHeight(), 290);
  EXPECT_EQ(w->getMinWidth(), 400);
  EXPECT_EQ(w->getMinHeight(), 290);
  const FXint k = cMDIChild::cascadeOffset(cMDIChild::getWindowCount());
  EXPECT_EQ(w->getX(), k);
  EXPECT_EQ(w->getY(), k);
  FXWindow* focus = w;
  while (focus->getFocus()) focus = focus->getFocus();
  EXPECT_EQ(focus, w->getReaderBox());
  EXPECT_EQ(w->getCustomLabel()->getTextColor(), FXRGB(255, 0, 0));
  EXPECT_EQ(w->getBaudBox()->getNumVisible(), 15);
  EXPECT_EQ(w->getPortBox()->getNumVisible(), 4);
  // Every widget lies wholly inside the window's content.
  FXWindow* content = w->contentWindow();
  ASSERT_TRUE(content);
  for (FXWindow* box : std::vector<FXWindow*>{w->getPortBox(), w->getReaderBox(), w->getBaudBox(), w->getDataBox(),
                                              w->getParityBox(), w->getStopBox(), w->getCustomLabel()}) {
    FXint x = 0, y = 0;
    box->translateCoordinatesTo(x, y, content, 0, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(y + box->getHeight(), content->getHeight());
    EXPECT_LE(x + box->getWidth(), content->getWidth());
    EXPECT_GE(box->getHeight(), box->getDefaultHeight());
  }
  // With the custom mark showing, as a user sees it most.
  choose(w, w->getBaudBox(), "19200 bps");
  kvWaitFor([] { return false; }, 500);  // the window manager maps and paints
  EXPECT_TRUE(kvScreenGrab(w, "readers-settings-window.png"));
  done(w);
}

}  // namespace
