// The main road with a real reader: the reader and port chosen in the reader
// settings window read the plate of a reading started from the main window,
// and saving stores the reader's ODs.
#include <cstdlib>
#include <optional>
#include <sstream>

#include "cDLGChooseAT.h"
#include "cDLGDatabase.h"
#include "cDatabaseManager.h"
#include "cMDIDatabaseManager.h"
#include "cMDIReaderManager.h"
#include "cReadersManager.h"
#include "cSerialLink.h"
#include "kvConnect.h"
#include "kvSettings.h"
#include "kvSimReader.h"
#include "kvTestLooks.h"
#include "kvWaitCursor.h"
#include "kvXInput.h"
#include "readingsWindowSupport.h"

namespace {

class ReaderRoad : public ReadingsWindowTest {
protected:
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    kvConnectWindows();
    clearSettings();
    addTemplate("T40", 1, 1, kFourControls, {{"C1", 40, "P1", "2026-11-20", "3-2", 0, 1}});
  }
  void TearDown() override {
    clearSettings();
    ReadingsWindowTest::TearDown();
  }
  static void clearSettings() {
    oApplicationManager->reg().deleteSection("readercomm");
    oApplicationManager->reg().deleteSection("serialports");
    kvSettings::write();
  }
  // Positive ODs, three decimals, as the Emax prints them.
  static std::string field(int well) {
    char text[16];
    snprintf(text, sizeof text, "%6.3f", 0.05 + (well * 37 % 89) * 0.031);
    return text;
  }
  static double od(int well) { return std::strtod(field(well).c_str(), nullptr); }
  // A choice in a list box of the settings window, as the user makes it.
  // The port list shows each port with its device: the port by its name.
  static void choose(FXListBox* box, const char* text) {
    const bool port = box == oMDIReaderManager->getPortBox();
    const int i = port ? cMDIReaderManager::portEntryOf(text) : cMDIReaderManager::entryOf(box, text);
    ASSERT_EQ(port ? oMDIReaderManager->portName(i) : box->getItemText(i), FXString(text));
    box->setCurrentItem(i);
    oMDIReaderManager->handle(box, FXSEL(SEL_COMMAND, box->getSelector()),
                              reinterpret_cast<void*>(static_cast<FXival>(i)));
  }
};

TEST_F(ReaderRoad, TheReaderChosenInTheSettingsReadsThePlateThatIsSaved) {
  kvSimReader sim;
  // "COM1" is the pseudo-terminal; another reader and port were in use.
  oApplicationManager->reg().writeStringEntry("serialports", "COM1", sim.port().c_str());
  oApplicationManager->reg().writeStringEntry("readercomm", "port", "COM2");
  oApplicationManager->reg().writeStringEntry("readercomm", "reader", "(Bio-Tek Instruments) ELx800");
  oApplicationManager->reg().writeStringEntry("readercomm", "baud", "2400 bps");
  kvSettings::write();

  // The Settings command, COM1 and the Emax chosen, Done.
  win->handle(win, FXSEL(SEL_COMMAND, cWinMain::ID_MSETTINGS_READER), nullptr);
  ASSERT_TRUE(oMDIReaderManager);
  choose(oMDIReaderManager->getPortBox(), "COM1");
  EXPECT_EQ(oMDIReaderManager->getPortBox()->getItemText(0), "COM1  (" + FXString(sim.port().c_str()) + ")");
  choose(oMDIReaderManager->getReaderBox(), "(Molecular Devices) Emax");
  oMDIReaderManager->handle(oMDIReaderManager, FXSEL(SEL_COMMAND, cMDIReaderManager::ID_DONE), nullptr);
  kvPump();
  ASSERT_EQ(oMDIReaderManager, nullptr);

  // The Emax: greeted, set to 405 nm for the assay's 410, the whole plate.
  kvEmaxReads(sim, "SWV1", field);
  sim.start();

  // Start a reading: the chooser's first assay, then its first template; OK
  // at the plate prompt.
  kvAutoAnswer chooser(oApplicationManager);
  chooser.push(cDLGChooseAT::ID_PROCEED);
  chooser.push(cDLGChooseAT::ID_PROCEED);
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  win->handle(nullptr, FXSEL(SEL_COMMAND, cWinMain::ID_MFILE_STARTREAD), nullptr);
  sim.finish();
  EXPECT_EQ(chooser.titles.size(), 2u);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::INFORMATION);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
  // The line the window chose: the Emax's speed on COM1's device.
  EXPECT_EQ(cSerialLink::lastRequest.device, FXString(sim.port().c_str()));
  EXPECT_EQ(cSerialLink::lastRequest.baud, 9600);
  EXPECT_EQ(cSerialLink::lastRequest.stopBits, 1);
  EXPECT_EQ(cSerialLink::lastRequest.timeout, 40);

  // The readings window shows the reader's ODs.
  ASSERT_EQ(open().size(), 1u);
  cMDIReadings* w = open()[0];
  ASSERT_EQ(w->getReadings().size(), 1u);
  EXPECT_EQ(str(w->getReadings()[0].assayId), "AEV.qmv");
  const sReadingCase& c = w->getReadings()[0].cases[0];
  ASSERT_EQ(c.sampleValues.size(), 40u);
  std::vector<double> samples;
  for (int k = 0; k < 40; k++) {
    const int pos = 4 + k;  // down the columns from E1
    const int well = pos / 8 + (pos % 8) * 12;
    samples.push_back(od(well));
    EXPECT_EQ(c.sampleValues[k], od(well)) << k;
    EXPECT_EQ(w->getPlateTable1()->getItemText(well / 12, well % 12), cMDIReadings::sampleVal(od(well))) << k;
  }
  EXPECT_EQ(w->getPlateTable1()->getItemText(0, 0), cMDIReadings::sampleVal(od(0)));

  // Saved: the case row holds those ODs, controls first.
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_SAVE), nullptr);
  kvPump();
  EXPECT_TRUE(w->isSaved());
  ASSERT_EQ(db->cell("SELECT count(*) FROM t_gncases;"), "1");
  std::istringstream stored(db->cell("SELECT data_defs FROM t_gncases WHERE id='C1' AND assay_oid='AEV.qmv';"));
  std::string controls, values;
  std::getline(stored, controls);
  std::getline(stored, values);
  std::istringstream controlOds(controls), sampleOds(values);
  for (int well : {0, 12, 24, 36}) {  // A1, B1, C1, D1
    double v = -1;
    controlOds >> v;
    EXPECT_EQ(v, od(well)) << well;
  }
  for (size_t k = 0; k < samples.size(); k++) {
    double v = -1;
    sampleOds >> v;
    EXPECT_EQ(v, samples[k]) << k;
  }
  EXPECT_EQ(db->cell("SELECT technician FROM t_gncases;"), "Tess");
  kvMessage::shown.clear();
}

// ---------------------------------------------------------------- one database

// A button inside a window, by its command or by its label (the text of a key).
FXButton* buttonOf(FXWindow* root, FXSelector id, const char* key = nullptr) {
  for (FXWindow* c = root ? root->getFirst() : nullptr; c; c = c->getNext()) {
    if (auto* b = dynamic_cast<FXButton*>(c))
      if (key ? b->getText() == kvText(key) : b->getSelector() == id) return b;
    if (FXButton* inner = buttonOf(c, id, key)) return inner;
  }
  return nullptr;
}

// What the user does while a plate is read. The progress box lets the
// program take input while it stands: a click the user made then, or a menu
// command.
void click(FXButton* button) {
  ASSERT_TRUE(button);
  kvXQueueClicks({button});
}
void clickDatabaseButton(const char* key) { click(buttonOf(oMDIDatabaseManager, 0, key)); }
std::unique_ptr<kvLater> menuCommand;
void chooseMenuCommand(FXSelector id) {
  menuCommand = std::make_unique<kvLater>(
      oApplicationManager, [id] { kvCommand(oWinMain, id); }, 0);
}

// A road by which the user may open or change a database while the plates
// of a reading are read.
struct sDatabaseRoad {
  const char* name;
  bool windowOpenBefore;  // the database window stands beside before the reading starts
  std::function<void()> duringPlate1, duringPlate2;
  const char* dialogName;  // the name given in the database dialog the road shows, if any
  bool refused;            // else the open database stays the open one under another file
};

const sDatabaseRoad databaseRoads[] = {
    {"OpenInTheDatabaseWindow", true, [] { clickDatabaseButton("str_dbman_open"); }, nullptr, nullptr, true},
    {"NewInTheDatabaseWindow", true, [] { clickDatabaseButton("str_dbman_new"); }, nullptr, "Fresh", true},
    {"TheDatabaseWindowOpenedMeanwhile", false, [] { click(buttonOf(oWinMain, cWinMain::ID_MDATABASE_MANAGER)); },
     [] { clickDatabaseButton("str_dbman_open"); }, nullptr, true},
    {"DatabaseMenuNewDatabase", false, [] { chooseMenuCommand(cWinMain::ID_MDATABASE_NEW); }, nullptr, "Fresh", true},
    {"PropertiesOfTheOpenDatabase", false, [] { chooseMenuCommand(cWinMain::ID_MFILE_DATABASEPROPERTIES); }, nullptr,
     "Renamed", false},
};

class ReadingsDatabase : public ReaderRoad {
protected:
  void SetUp() override {
    ReaderRoad::SetUp();
    folder.emplace();
    other = cDatabaseManager::createDatabase("Other", "poultry", "", "");
    ASSERT_FALSE(other.empty());
    // Two plates, so that the user acts while each is read; first in the chooser.
    addTemplate("A2", 1, 1, kFourControls, {{"C2", 150, "P1", "2026-11-20", "3-2", 0, 1}});
    ASSERT_EQ(cTemplateManager::getPlateCount("A2"), 2);
    // Named as the database window makes them, so that Edit can rename it.
    db->link()->setProperty("database_name", "Readings");
    db->link()->setProperty("database_species", "poultry");
  }
  void TearDown() override {
    menuCommand.reset();
    ReaderRoad::TearDown();
    folder.reset();
  }
  static std::vector<std::string> shownTexts() {
    std::vector<std::string> texts;
    for (const kvMessage::Shown& box : kvMessage::shown) texts.push_back(str(box.text));
    return texts;
  }
  // The cases stored in a database file.
  static std::vector<std::string> casesIn(const FXString& file) {
    return kvColumnIn(file.text(), "SELECT id FROM t_gncases ORDER BY id;");
  }
  // Opens a database from the database window, as the user does.
  void openFromWindow(const FXString& file) {
    kvCommand(win, cWinMain::ID_MDATABASE_MANAGER);
    kvPump();
    ASSERT_TRUE(oMDIDatabaseManager);
    cSortList* list = oMDIDatabaseManager->getList();
    FXint row = -1;
    for (FXint i = 0; i < list->getNumItems(); i++)
      if (oMDIDatabaseManager->rowPath(i) == file) row = i;
    ASSERT_GE(row, 0);
    list->killSelection();
    list->selectItem(row);
    kvCommand(oMDIDatabaseManager, cMDIDatabaseManager::ID_OPEN);
    kvPump();
  }

  std::optional<kvDatabasesFolder> folder;
  FXString other;
};

class ReadingsDatabaseRoads : public ReadingsDatabase, public ::testing::WithParamInterface<sDatabaseRoad> {};

TEST_P(ReadingsDatabaseRoads, APlateBeingReadKeepsItsDatabase) {
  const sDatabaseRoad& road = GetParam();
  kvSimReader sim;
  oApplicationManager->reg().writeStringEntry("readercomm", "port", sim.port().c_str());
  kvEmaxReads(sim, "SWV1", field);
  kvEmaxReads(sim, "SWV1", field);
  sim.start();
  if (road.windowOpenBefore) {
    kvCommand(win, cWinMain::ID_MDATABASE_MANAGER);
    kvPump();
    ASSERT_TRUE(oMDIDatabaseManager);
  }
  const FXString started = db->file().c_str();
  const FXString stays = road.refused ? started : DATABASES_PATH + road.dialogName + ".kvpoultry";

  kvAutoAnswer dialogs(oApplicationManager);
  dialogs.push(cDLGChooseAT::ID_PROCEED);
  dialogs.push(cDLGChooseAT::ID_PROCEED);
  if (road.dialogName)
    dialogs.push(FXDialogBox::ID_ACCEPT,
                 [&road](FXTopWindow* d) { dynamic_cast<cDLGDatabase*>(d)->setName(road.dialogName); });
  // The box the user's act brings follows the prompt of the plate then read:
  // Yes to it (a box that only tells takes that as OK).
  const int actedAt = road.duringPlate2 ? 2 : 1;
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  if (road.refused) kvMessage::answers.insert(kvMessage::answers.begin() + actedAt, MBOX_CLICKED_YES);
  kvMessage::answered = [&road](const kvMessage::Shown& box) {
    if (box.text == cReadersManager::promptText(0, 2) && road.duringPlate1) road.duringPlate1();
    if (box.text == cReadersManager::promptText(1, 2) && road.duringPlate2) road.duringPlate2();
  };
  win->handle(nullptr, FXSEL(SEL_COMMAND, cWinMain::ID_MFILE_STARTREAD), nullptr);
  kvPump();
  sim.finish();
  kvMessage::answered = nullptr;

  // The switch was refused with a box, and both plates were read.
  std::vector<std::string> expected = {str(cReadersManager::promptText(0, 2)), str(cReadersManager::promptText(1, 2))};
  if (road.refused) expected.insert(expected.begin() + actedAt, lang("str_changedb_reading"));
  EXPECT_EQ(shownTexts(), expected);
  EXPECT_EQ(dialogs.titles.size(), road.dialogName ? 3u : 2u);
  EXPECT_TRUE(oDataLink->isOpened());
  EXPECT_EQ(str(oDataLink->getFilename()), str(stays));
  kvMessage::shown.clear();

  // The reading is saved into the database it was started in, and only there.
  ASSERT_EQ(open().size(), 1u);
  cMDIReadings* w = open()[0];
  EXPECT_EQ(w->getReadings()[0].cases[0].sampleValues.size(), 150u);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_SAVE), nullptr);
  kvPump();
  EXPECT_TRUE(w->isSaved());
  EXPECT_EQ(casesIn(stays), std::vector<std::string>{"C2"});
  EXPECT_EQ(casesIn(other), std::vector<std::string>());
  if (road.dialogName && road.refused) {
    EXPECT_EQ(casesIn(DATABASES_PATH + road.dialogName + ".kvpoultry"), std::vector<std::string>());
  }

  // Once the reading has ended, another database opens as before.
  kvMessage::answers.push_back(MBOX_CLICKED_YES);
  openFromWindow(other);
  EXPECT_EQ(str(oDataLink->getFilename()), str(other));
  EXPECT_TRUE(open().empty());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(str(kvMessage::shown[0].text), lang("str_changedb"));
  kvMessage::shown.clear();
}

// Typed in by hand, nothing is read: the window opens at once. Its plates
// read again hold the database as a new reading does, and a database opened
// afterwards first has the window's reading saved where it was started.
TEST_F(ReadingsDatabase, PlatesReadAgainKeepTheirDatabase) {
  kvCommand(win, cWinMain::ID_MDATABASE_MANAGER);
  kvPump();
  ASSERT_TRUE(oMDIDatabaseManager);
  {
    kvAutoAnswer chooser(oApplicationManager);
    chooser.push(cDLGChooseAT::ID_PROCEED);
    chooser.push(cDLGChooseAT::ID_PROCEED);
    kvCommand(win, cWinMain::ID_MFILE_STARTMANUAL);
  }
  EXPECT_TRUE(kvMessage::shown.empty());
  ASSERT_EQ(open().size(), 1u);
  cMDIReadings* w = open()[0];
  EXPECT_EQ(w->getTotalPlates(), 2);

  kvSimReader sim;
  oApplicationManager->reg().writeStringEntry("readercomm", "port", sim.port().c_str());
  kvEmaxReads(sim, "SWV1", field);
  kvEmaxReads(sim, "SWV1", field);
  sim.start();
  // Yes to read again, OK at both prompts; the user's Open while plate 1 is read.
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK, MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  kvMessage::answered = [](const kvMessage::Shown& box) {
    if (box.text == cReadersManager::promptText(0, 2)) clickDatabaseButton("str_dbman_open");
  };
  kvCommand(w, cMDIReadings::ID_REREAD);
  kvPump();
  sim.finish();
  kvMessage::answered = nullptr;
  EXPECT_EQ(shownTexts(),
            (std::vector<std::string>{lang("str_rerdw"), str(cReadersManager::promptText(0, 2)),
                                      lang("str_changedb_reading"), str(cReadersManager::promptText(1, 2))}));
  EXPECT_EQ(str(oDataLink->getFilename()), db->file());
  ASSERT_EQ(open().size(), 1u);
  EXPECT_EQ(w->getReadings()[0].cases[0].sampleValues[0], od(4 * 12));  // E1
  kvMessage::shown.clear();

  // Yes to the switch, Yes to saving the window's reading first.
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_YES};
  openFromWindow(other);
  EXPECT_EQ(str(oDataLink->getFilename()), str(other));
  EXPECT_TRUE(open().empty());
  EXPECT_EQ(casesIn(db->file().c_str()), std::vector<std::string>{"C2"});
  EXPECT_EQ(casesIn(other), std::vector<std::string>());
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{lang("str_changedb"), lang("str_qsave")}));
  kvMessage::shown.clear();
}

// The box that refuses the switch, on the screen: whole, and the database stays.
TEST_F(ReadingsDatabase, TheRefusalShowsWhole) {
  kvRealBoxes();
  kvAutoAnswer answer(oApplicationManager);
  std::vector<std::string> faults;
  answer.push(FXMessageBox::ID_CLICKED_OK, [&faults](FXTopWindow* box) {
    faults = kvLookFaults(box);
    kvScreenGrab(box, "readings-switch-refused.png");
  });
  {
    cDataLink::ReadingHold hold;
    EXPECT_FALSE(oDataLink->openDesignated(other, false, nullptr));
  }
  EXPECT_EQ(answer.titles, std::vector<std::string>{lang("str_warning")});
  EXPECT_EQ(answer.texts, std::vector<std::string>{lang("str_changedb_reading")});
  EXPECT_EQ(faults, std::vector<std::string>());
  EXPECT_EQ(str(oDataLink->getFilename()), db->file());
}

void PrintTo(const sDatabaseRoad& road, std::ostream* out) { *out << road.name; }

INSTANTIATE_TEST_SUITE_P(Roads, ReadingsDatabaseRoads, ::testing::ValuesIn(databaseRoads),
                         [](const ::testing::TestParamInfo<sDatabaseRoad>& info) { return info.param.name; });

}  // namespace
