/*
 * Tests the Emax driver against a scripted serial simulator. After a CR answered by "OK", the
 * driver sends RMT, a filter command, ASC, NEC and RNE. It then receives 96 comma-separated fields
 * and closes with SWV1, BIN and LCL; setsUp and closes script the two halves around the data. The
 * tests check the plate, the filter command each wavelength request produces, and the boxes left
 * in kvMessage::shown, which expectBoxes clears after each case.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "dReadersEMAX.h"
#include "readersTestSupport.h"

namespace {


// A plate of values that differ in every well, as the Emax writes them.
std::string emaxField(int well) {
  // Well 1 gives 37 * 0.0311 - 0.25 = 0.9007, written " 0.901"; values range from -0.25 to about
  // 2.74, so "%6.3f" keeps every field six characters wide.
  double v = (well * 37 % 97) * 0.0311 - 0.25;
  char text[16];
  snprintf(text, sizeof text, "%6.3f", v);
  return text;
}

std::string emaxData(int fields = 96) {
  std::string data;
  // Every field except the last is followed by a comma, so a full plate is 95 * 7 + 6 = 671 bytes,
  // and emaxData(50) stops after the fiftieth field's comma.
  for (int i = 0; i < fields; i++) data += emaxField(i) + (i < 95 ? "," : "");
  return data;
}

class Emax : public ReadersTest {
protected:
  static void greets(kvSimReader& sim) { sim.expect("\r").send("OK\r\n"); }
  static void setsUp(kvSimReader& sim, const std::string& wavelengths) {
    greets(sim);
    // The filter command, SWV n or DWV n,m, is expected second among the echoed set-up commands.
    sim.echo(true).expect("RMT").expect(wavelengths).expect("ASC").expect("NEC").expect("RNE").echo(false);
  }
  static void closes(kvSimReader& sim) { sim.echo(true).expect("SWV1").expect("BIN").expect("LCL").echo(false); }

  // One plate through the real driver, inside the wait cursor as acquisition
  // calls it; the simulator's script is checked afterwards.
  static Plate read(kvSimReader& sim, const char* filterA, const char* filterB, int timeout = 4) {
    dReadersEMAX driver;
    return readPlate(sim, driver, filterA, filterB, {9600, 8, 0, 1, 0, timeout});
  }
  // The boxes shown, in order; the driver's own (the last, unless only the
  // link spoke) after the wait cursor had ended.
  void expectBoxes(const std::vector<FXString>& texts, bool driverSpoke = true) {
    ASSERT_EQ(kvMessage::shown.size(), texts.size()) << boxes();
    for (size_t i = 0; i < texts.size(); i++) {
      EXPECT_STREQ(kvMessage::shown[i].text.text(), texts[i].text()) << i;
      EXPECT_EQ(kvMessage::shown[i].caption, T("str_error"));
      EXPECT_EQ(kvMessage::shown[i].kind, kvMessage::ERROR);
    }
    // Only the last box has to come after the wait cursor ended; when driverSpoke is false, the
    // boxes come from the link alone and are not checked for it.
    if (!texts.empty() && driverSpoke) {
      EXPECT_EQ(kvMessage::shown.back().waitCursor, 0);
    }
    // Clearing here lets the next case in a loop start with no boxes.
    kvMessage::shown.clear();
  }
  void answers(int count) {
    for (int i = 0; i < count; i++) answer(MBOX_CLICKED_OK);
  }
};

TEST_F(Emax, ReadsThePlateAtTheChosenFilters) {
  struct {
    const char *filterA, *filterB, *command;
  } cases[] = {
      {"450", "", "SWV2"}, {"450", "640", "DWV2,4"}, {"", "", "SWV1"}, {"0", "450", "DWV1,2"}, {"470", "400", "DWV2,1"},
  };
  // In these cases 450 maps to filter 2, 640 to 4, 400 to 1, and 470 to the nearer 2; an empty
  // request selects SWV1, and a "0" measuring wavelength with a reference still gives a dual
  // command, DWV1,2.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    setsUp(sim, c.command);
    // The data follows the set-up commands without any prompt of its own.
    sim.send(emaxData());
    closes(sim);
    Plate plate = read(sim, c.filterA, c.filterB);
    ASSERT_TRUE(plate) << boxes();
    for (int i = 0; i < 96; i++) EXPECT_EQ(plate.get()[i], std::strtod(emaxField(i).c_str(), nullptr)) << i;
    expectBoxes({});
  }
}

TEST_F(Emax, FieldsAreReadAsTheirFirstSixCharacters) {
  struct {
    int well;
    const char* field;  // as sent, the separator included
    double value;
  } cases[] = {
      {0, " 0.123x", 0.123}, {1, "0.123x,", 0.123},  {2, "-0.001,", -0.001}, {3, "-0.000,", 0.0},
      {4, "      ,", 0.0},   {5, "1.5\0\0\0,", 1.5}, {6, "nan   ,", 0.0},    {95, "-0.000", 0.0},
  };
  std::string data;
  for (int i = 0; i < 96; i++) {
    std::string field = emaxField(i) + (i < 95 ? "," : "");
    for (const auto& c : cases)
      if (c.well == i) field.assign(c.field, i < 95 ? 7 : 6);
    data += field;
  }
  kvSimReader sim;
  setsUp(sim, "SWV2");
  sim.send(data);
  closes(sim);
  Plate plate = read(sim, "450", "");
  ASSERT_TRUE(plate) << boxes();
  // Only the first six characters count: an "x" in place of the comma is ignored, "-0.000" reads
  // as +0.0, and blanks or "nan" read as 0.0.
  for (const auto& c : cases) {
    EXPECT_EQ(plate.get()[c.well], c.value) << c.field;
    if (c.value == 0) {
      EXPECT_FALSE(std::signbit(plate.get()[c.well])) << c.field;
    }
  }
  EXPECT_EQ(plate.get()[7], std::strtod(emaxField(7).c_str(), nullptr));
}

TEST_F(Emax, AWavelengthNoFilterServesIsRefusedBeforeAnyCommand) {
  struct {
    const char *filterA, *filterB;
    int named;
  } cases[] = {{"620", "", 620}, {"450", "620", 620}, {"550", "450", 550}, {"12345678901234567890", "", 2147483647}};
  // The box names the requested wavelength itself, and a request beyond int range is named
  // 2147483647; only the greeting is scripted, so any set-up command would break the script.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    answers(1);
    EXPECT_FALSE(read(sim, c.filterA, c.filterB));
    expectBoxes({FXStringFormat("%s %dnm", T("str_serialerr_nofil").text(), c.named)});
  }
}

TEST_F(Emax, AReaderThatDoesNotAnswerTheGreetingIsNotRead) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
    std::vector<const char*> boxes;
  } cases[] = {
      {"silent after the carriage return", [](kvSimReader& s) { s.expect("\r"); }, {"str_serialerr_readcommon"}},
      {"line dropped after the carriage return",
       [](kvSimReader& s) { s.expect("\r").hangUp(); },
       {"str_serialerr_readcommon", "str_serialerr_readcommon"}},
      {"line gone before", [](kvSimReader& s) { s.hangUp(); }, {"str_serialerr_opencom"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    c.script(sim);
    sim.start();
    // For "line gone before", the simulator finishes before the driver opens the port, which gives
    // the opencom box and skips the wait-cursor check.
    if (std::string(c.boxes[0]) == "str_serialerr_opencom") sim.finish();  // gone before the driver comes
    answers(static_cast<int>(c.boxes.size()));
    EXPECT_FALSE(read(sim, "450", ""));
    std::vector<FXString> texts;
    for (const char* key : c.boxes) texts.push_back(T(key));
    expectBoxes(texts, std::string(c.boxes[0]) != "str_serialerr_opencom");
    // The port is let go (unless the line is gone).
    if (c.boxes.size() != 1 || std::string(c.boxes[0]) != "str_serialerr_readcommon") continue;
    cSerialLink other;
    EXPECT_TRUE(other.connect(sim.port().c_str(), 9600, 8, 0, 1, 0, 1)) << boxes();
  }
}

// A plate the reader did not wholly send is no plate: a lab could otherwise
// store the missing wells as OD 0.
TEST_F(Emax, AReadingCutShortGivesNoPlateAndNoClosingCommands) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
    std::vector<const char*> boxes;
  } cases[] = {
      {"50 fields, then silence",
       [](kvSimReader& s) {
         setsUp(s, "SWV2");
         s.send(emaxData(50));
       },
       {"str_serialerr_readcommon"}},
      {"95 fields and 5 bytes of the last",
       [](kvSimReader& s) {
         setsUp(s, "SWV2");
         // 95 * 7 + 5 stops one byte short of the last six-byte field.
         s.send(emaxData().substr(0, 95 * 7 + 5));
       },
       {"str_serialerr_readcommon"}},
      {"line dropped during the set-up commands",
       [](kvSimReader& s) {
         greets(s);
         // The line drops after "SW", part-way through the filter command, and the write failure
         // is reported twice.
         s.echo(true).expect("RMT").expect("SW").hangUp();
       },
       {"str_serialerr_write", "str_serialerr_write"}},
      {"line dropped during the data",
       [](kvSimReader& s) {
         setsUp(s, "SWV2");
         s.send(emaxData(20)).hangUp();
       },
       {"str_serialerr_readcommon", "str_serialerr_readcommon"}},
  };
  // closes is never scripted, so any closing command after a cut would break the script.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    c.script(sim);
    answers(static_cast<int>(c.boxes.size()));
    // A 2-second timeout keeps the silent cases short.
    EXPECT_FALSE(read(sim, "450", "", 2));
    std::vector<FXString> texts;
    for (const char* key : c.boxes) texts.push_back(T(key));
    expectBoxes(texts);
  }
}

}  // namespace
