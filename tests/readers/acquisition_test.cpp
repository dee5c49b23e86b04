/*
 * Tests of cReadersManager::acquire against a simulated serial reader (kvSimReader) that is given
 * its conversation before it starts. Each test queues the answers to its message boxes with
 * answer() before calling acquire. It then checks the result against kvMessage::shown (the boxes
 * in order) and cSerialLink::lastRequest (the line settings last asked for). The "readercomm"
 * settings section is cleared around each test, so stored port and line settings never carry over.
 * The last tests cover the prompt texts in another language, the help quotes, and the
 * scriptedPlates hook that replaces the reader.
 */
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "cReadersManager.h"
#include "cSerialLink.h"
#include "kvTestProgram.h"
#include "dReadersEMAX.h"
#include "readersTestSupport.h"

namespace {


std::string emaxField(int well, int plate) {
  char text[16];
  // A fixed value for each well and plate, printed six wide with three decimals. Well 0 of plate 0
  // gives 0 → -0.1 → "-0.100"; well 1 gives 53 → 53 * 0.0277 - 0.1 → " 1.368". Values run from
  // -0.1 to 2.67, and the 11 * plate term gives each plate its own values.
  snprintf(text, sizeof text, "%6.3f", ((well + 11 * plate) * 53 % 101) * 0.0277 - 0.1);
  return text;
}

class Acquisition : public ReadersTest {
protected:
  void SetUp() override {
    ReadersTest::SetUp();
    // Cleared after the base SetUp, so stored settings from an earlier run cannot reach the
    // reading.
    oApplicationManager->reg().deleteSection("readercomm");
  }
  void TearDown() override {
    oApplicationManager->reg().deleteSection("readercomm");
    ReadersTest::TearDown();
  }
  // Only adds or overwrites entries; earlier ones stay until the section is deleted.
  static void store(const std::map<std::string, std::string>& entries) {
    for (const auto& e : entries)
      oApplicationManager->reg().writeStringEntry("readercomm", e.first.c_str(), e.second.c_str());
  }
  // The Emax reading plate `plate` from start to end.
  static void emaxReads(kvSimReader& sim, int plate, const std::string& wavelengths) {
    // The captured plate number makes each scripted plate send its own values.
    kvEmaxReads(sim, wavelengths, [plate](int well) { return emaxField(well, plate); });
  }
  // Nothing is left of a reading once acquire returned.
  static void expectAllGone() {
    EXPECT_EQ(kvWaitCursor::depth(), 0);
    EXPECT_EQ(cReadersManager::progressBox, nullptr);
  }
};

TEST_F(Acquisition, StoredSettingsTheReaderAcceptsAreUsedAndTheDefaultsElsewhere) {
  typedef std::map<std::string, std::string> Stored;
  struct {
    const char* what;
    Stored stored;
    // Parity as lastRequest codes it in these cases: 0 none, 1 odd, 2 even.
    int baud, dataBits, parity, stopBits;
  } cases[] = {
      {"speed with its unit", {{"baud", "1800 bps"}}, 1800, 8, 0, 1},
      {"speed the readers do not offer", {{"baud", "300 bps"}}, 9600, 8, 0, 1},
      {"parity in lower case", {{"parity", "even"}}, 9600, 8, 0, 1},
      {"odd parity", {{"parity", "Odd"}, {"baud", "4800 bps"}}, 4800, 8, 1, 1},
      {"even parity", {{"parity", "Even"}, {"baud", "2400 bps"}}, 2400, 8, 2, 1},
      {"bits and stop bits", {{"data", "7 bits"}, {"stop", "2 bits"}}, 9600, 7, 0, 2},
      {"bits and stop bits out of range", {{"data", "9 bits"}, {"stop", "3 bits"}}, 9600, 8, 0, 1},
      {"a reader nobody makes", {{"reader", "(Nobody) Nothing"}, {"baud", "19200 bps"}}, 19200, 8, 0, 1},
      {"the Emax by its title", {{"reader", "(Molecular Devices) Emax"}, {"baud", "600 bps"}}, 600, 8, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    // The reader hears the carriage return and never answers, so acquire fails after opening the
    // line, once the line request has been recorded.
    sim.expect("\r");  // the Emax greets and hears nothing back
    sim.start();
    // Cleared again for each case, so the previous case's entries cannot carry into this one.
    oApplicationManager->reg().deleteSection("readercomm");
    store(c.stored);
    store({{"port", sim.port()}});
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);  // the plate prompt
    answer(MBOX_CLICKED_OK);  // the reader's silence
    EXPECT_EQ(cReadersManager::acquire("450", "", 0, 1), nullptr);
    sim.finish();
    // Read after finish, so the request of this case's only open is the one checked.
    const cSerialLink::sLineRequest& asked = cSerialLink::lastRequest;
    EXPECT_EQ(asked.device, FXString(sim.port().c_str()));
    EXPECT_EQ(asked.baud, c.baud);
    EXPECT_EQ(asked.dataBits, c.dataBits);
    EXPECT_EQ(asked.parity, c.parity);
    EXPECT_EQ(asked.stopBits, c.stopBits);
    EXPECT_EQ(asked.dtrRts, 0);
    // The time-out is 40 and DTR/RTS 0 in every case, whatever is stored.
    EXPECT_EQ(asked.timeout, 40);
    // Exactly two boxes: the plate prompt, then the read error.
    ASSERT_EQ(kvMessage::shown.size(), 2u) << boxes();
    EXPECT_EQ(kvMessage::shown[1].text, T("str_serialerr_readcommon"));
    expectAllGone();
  }
}

TEST_F(Acquisition, WithoutStoredSettingsTheEmaxIsAskedForOnNoPort) {
  // No port is stored, so the device asked for is empty. Opening fails, and the second box is the
  // open error, not the read error.
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_OK);
  EXPECT_EQ(cReadersManager::acquire("450", "", 0, 1), nullptr);
  const cSerialLink::sLineRequest& asked = cSerialLink::lastRequest;
  EXPECT_EQ(asked.device, FXString(""));
  EXPECT_EQ(asked.baud, 9600);
  EXPECT_EQ(asked.dataBits, 8);
  EXPECT_EQ(asked.parity, 0);
  EXPECT_EQ(asked.stopBits, 1);
  EXPECT_EQ(asked.dtrRts, 0);
  EXPECT_EQ(asked.timeout, 40);
  ASSERT_EQ(kvMessage::shown.size(), 2u) << boxes();
  EXPECT_EQ(kvMessage::shown[1].text, T("str_serialerr_opencom"));
  expectAllGone();
}

TEST_F(Acquisition, WithoutAMeasuringWavelengthTheReaderChooses) {
  struct {
    const char *filterA, *filterB, *setA, *setB;
  } cases[] = {
      {"0", "450", "", ""},   {"", "450", "", ""},          {"abc", "620", "", ""},        {"450", "0", "450", ""},
      {"450", "", "450", ""}, {"450", "620", "450", "620"}, {" 0450", "abc", " 0450", ""},
  };
  for (const auto& c : cases) {
    dReadersEMAX driver;
    // Preset to 999, so the checks prove that setFilters overwrites both filters, even when it
    // clears them.
    driver.setFilterA("999");
    driver.setFilterB("999");
    // In these cases, A being "0", empty or not a number clears both filters. B is set only when A
    // is kept and B is a nonzero number. " 0450" is kept as given.
    cReadersManager::setFilters(&driver, c.filterA, c.filterB);
    EXPECT_EQ(driver.getFilterA(), FXString(c.setA)) << c.filterA << " / " << c.filterB;
    EXPECT_EQ(driver.getFilterB(), FXString(c.setB)) << c.filterA << " / " << c.filterB;
  }
  // Through acquisition: the Emax reads at its first filter, with no reference.
  kvSimReader sim;
  emaxReads(sim, 0, "SWV1");
  sim.start();
  store({{"port", sim.port()}});
  answer(MBOX_CLICKED_OK);
  // With A empty the Emax reads at a single wavelength ("SWV1"), although B is 450.
  Plate plate(cReadersManager::acquire("", "450", 0, 1), &std::free);
  EXPECT_TRUE(plate) << boxes();
  sim.finish();
}

TEST_F(Acquisition, ReturnsExactlyThePlatesTheReaderSent) {
  kvSimReader sim;
  // Two conversations scripted in order; each acquire call below consumes one.
  emaxReads(sim, 0, "DWV2,4");
  emaxReads(sim, 1, "DWV2,4");
  sim.start();
  store({{"port", sim.port()},
         {"reader", "(Molecular Devices) Emax"},
         {"baud", "9600 bps"},
         {"data", "8 bits"},
         {"parity", "None"},
         {"stop", "1 bit"}});
  for (int p = 0; p < 2; p++) {
    SCOPED_TRACE(p);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    Plate plate(cReadersManager::acquire("450", "640", p, 2), &std::free);
    ASSERT_TRUE(plate) << boxes();
    // The expected value is parsed from the same text the reader sent, so exact equality holds.
    for (int i = 0; i < 96; i++) EXPECT_EQ(plate.get()[i], std::strtod(emaxField(i, p).c_str(), nullptr)) << i;
    ASSERT_EQ(kvMessage::shown.size(), 1u) << boxes();
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::INFORMATION);
    EXPECT_EQ(kvMessage::shown[0].text, cReadersManager::promptText(p, 2));
    // The prompt is the only box for each plate, an information box shown without the wait cursor.
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
    expectAllGone();
  }
  sim.finish();
}

TEST_F(Acquisition, CancelAtTheSecondPlateKeepsTheFirstWithTheCaller) {
  kvSimReader sim;
  emaxReads(sim, 0, "SWV2");
  sim.start();
  store({{"port", sim.port()}});
  answer(MBOX_CLICKED_OK);
  Plate first(cReadersManager::acquire("450", "", 0, 3), &std::free);
  ASSERT_TRUE(first) << boxes();
  answer(MBOX_CLICKED_CANCEL);
  // Cancel at the second prompt: acquire returns null before anything is sent. finish then
  // confirms the reader got nothing more.
  EXPECT_EQ(cReadersManager::acquire("450", "", 1, 3), nullptr);
  expectAllGone();
  sim.finish();  // nothing was sent for the second plate
  for (int i = 0; i < 96; i++) EXPECT_EQ(first.get()[i], std::strtod(emaxField(i, 0).c_str(), nullptr)) << i;
  // Two boxes: the first plate's prompt and the cancelled second prompt.
  EXPECT_EQ(kvMessage::shown.size(), 2u) << boxes();
}

TEST_F(Acquisition, PromptAndProgressTextsInTheChosenLanguage) {
  kvTempDir dir;
  kvWriteFile(dir.file("lTest/help.lang"), "[INDEX]\n[TEXT]\n");
  kvWriteFile(dir.file("lTest/strings.lang"),
              "str_reading_title=Lecture\n"
              "str_reading_message=Load the plate.\\n\\n\n"
              "str_reading_plate=\\n Plate\\t\n"
              "str_reading_process=Reading plate\n"
              "str_reading_using=With\n"
              "str_reading_pwait=Wait.\n");
  const FXString packages = PACKAGES_PATH;
  cLanguage* english = oLanguage;
  // The language package is read from the temporary directory until the paths are restored below.
  PACKAGES_PATH = FXString(dir.path().c_str()) + PATHSEPSTRING;
  cLanguage test;
  test.loadDesignated(FXString("Test"));
  oLanguage = &test;

  // The first plate's prompt carries the load message; later plates carry only the plate line,
  // numbered from 1.
  EXPECT_EQ(cReadersManager::promptText(0, 3), FXString("Load the plate.\n\nPlate 1 / 3..."));
  EXPECT_EQ(cReadersManager::promptText(1, 3), FXString("Plate 2 / 3..."));
  dReadersEMAX emax;
  EXPECT_EQ(cReadersManager::progressText(0, 2, &emax),
            FXString("Reading plate 1 / 2 \n\nWith Molecular Devices Emax\n\nWait."));
  answer(MBOX_CLICKED_CANCEL);
  // Plate index 2 of 3 prompts "Plate 3 / 3..."; Cancel ends it with only that box shown.
  EXPECT_EQ(cReadersManager::acquire("450", "", 2, 3), nullptr);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  // The caption joins the application name and the package's reading title.
  EXPECT_EQ(kvMessage::shown[0].caption, FXString("Kavrel Software Lecture"));
  EXPECT_EQ(kvMessage::shown[0].text, FXString("Plate 3 / 3..."));

  // The English language and packages path are put back so that later tests see their usual texts.
  oLanguage = english;
  PACKAGES_PATH = packages;
  oApplicationManager->reg().writeStringEntry("settings", "language", "English");
}

// The help pages quote what the reading shows and which device a port
// opens: the prompt of a later plate, and the devices of COM1 and COM4 with
// no map in the settings.
TEST_F(Acquisition, TheHelpQuotesTheLaterPlatePromptAndThePortDevices) {
  cLanguage* english = kvLoadEnglish();
  ASSERT_NE(english, nullptr);
  const std::string reading = english->helpSettings.readStringEntry("TEXT", "t3_2_", "");
  const std::string ports = english->helpSettings.readStringEntry("TEXT", "t3_1_", "");
  EXPECT_NE(reading.find(cReadersManager::promptText(1, 3).text()), std::string::npos) << reading;
  for (const char* port : {"COM1", "COM4"}) {
    EXPECT_NE(ports.find(port), std::string::npos) << port;
    // devicePath gives the device that a port name opens when the settings hold no map.
    EXPECT_NE(ports.find(cSerialLink::devicePath(port).text()), std::string::npos) << port;
  }
  EXPECT_NE(ports.find("[serialports]"), std::string::npos);
}

TEST_F(Acquisition, ScriptedPlatesNeedNoReader) {
  int calls = 0;
  // While set, acquire takes its plates from this hook: no reader, no line and no box. The hook's
  // buffer is released by Plate with free.
  cReadersManager::scriptedPlates = [&](const FXString& a, const FXString& b, int plate, int plates) -> double* {
    calls++;
    EXPECT_EQ(a, FXString("405"));
    EXPECT_EQ(b, FXString("620"));
    EXPECT_EQ(plates, 2);
    // A null from the hook becomes acquire's null for the second plate.
    if (plate == 1) return nullptr;
    auto* p = static_cast<double*>(calloc(96, sizeof(double)));
    p[5] = 1.25;
    return p;
  };
  Plate first(cReadersManager::acquire("405", "620", 0, 2), &std::free);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get()[5], 1.25);
  EXPECT_EQ(cReadersManager::acquire("405", "620", 1, 2), nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(kvMessage::shown.empty());
  // Reset so that later tests read through the serial reader again.
  cReadersManager::scriptedPlates = nullptr;
}

}  // namespace
