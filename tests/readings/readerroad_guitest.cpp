// The main road with a real reader: the reader and port chosen in the reader
// settings window read the plate of a reading started from the main window,
// and saving stores the reader's ODs.
#include <cstdlib>
#include <sstream>

#include "cDLGChooseAT.h"
#include "cMDIReaderManager.h"
#include "cSerialLink.h"
#include "kvConnect.h"
#include "kvSettings.h"
#include "kvSimReader.h"
#include "kvWaitCursor.h"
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

}  // namespace
