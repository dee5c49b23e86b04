/*
 * Drives the ELx800 driver against a scripted serial simulator and checks the plate and the
 * message boxes it leaves. The helpers script the reader's side of each exchange: a DLE answering
 * "X", the configuration text after "*", a trailer acknowledging the 170-byte block sent after
 * "V", and the trailer plus eight rows of data after "S". Each test scripts the exchanges in the
 * order the driver makes them: the greeting, then configuration and selection when a wavelength is
 * asked for, then the reading, then a closing "X". It then calls read. Reference values come from
 * elxField and elxValue, so any well can be compared without a table.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "dReadersELX800.h"
#include "readersTestSupport.h"

namespace {


const std::string DLE = "\x10", RS = "\x1E", ETX = "\x03", CR = "\r", LF = "\n";
// RS "000" ETX closes every reply the driver accepts; the broken-exchange cases that send another
// code or a shorter one expect no plate.
const std::string TRAILER = RS + "000" + ETX;

// The reference plate: a sign flag and four digits, different in every well.
std::string elxField(int well) {
  char text[8];
  // Well 1 gives "P0102"; well 3 gives "N0280" because 3 % 7 == 3; the modulus keeps the number
  // within four digits.
  snprintf(text, sizeof text, "%c%04d", well % 7 == 3 ? 'N' : 'P', (well * 89 + 13) % 4000);
  return text;
}
double elxValue(int well) {
  std::string f = elxField(well);
  // The first digit becomes the integer part, so "P0102" reads as +0.102 and "N0280" as -0.280.
  std::string number = std::string(1, f[0] == 'N' ? '-' : '+') + f[1] + "." + f.substr(2);
  return std::strtod(number.c_str(), nullptr);
}
// Rows of 12 fields (a byte the driver skips, then the field), each row ended by CR LF.
std::string elxData(const std::function<std::string(int)>& field = elxField) {
  std::string data;
  for (int row = 0; row < 8; row++) {
    // Each field takes six bytes and a row 72, plus CR LF, so row r starts at byte 74 * r; the
    // broken-exchange cases cut and patch the data at these offsets.
    for (int column = 0; column < 12; column++) data += " " + field(row * 12 + column);
    data += CR + LF;
  }
  return data;
}

const std::string CONFIGURATION =
    "ELx800 v2.04\r\nFilter: 405\r\nFilter: 450\r\nFilter: 490\r\nFilter: 630\r\nFilter: 000\r\nFilter: 000\r\n";

// The block as the reader's manual describes it: zeros, the wavelengths as
// digits, the reference flag, the checksum of bytes 1 to 169 in byte 0.
std::string block(const char* measuring, const char* reference) {
  std::string b(170, '\0');
  b.replace(49, 3, measuring);
  if (reference) {
    b.replace(52, 3, reference);
    b[29] = 64;
  }
  // Worked checksum: block("450", nullptr) sums 52 + 53 + 48 = 153; with reference "630" and byte
  // 29 at 64 the sum is 370, stored as 370 & 0xFF = 114.
  unsigned sum = 0;
  for (int i = 1; i < 170; i++) sum += static_cast<unsigned char>(b[i]);
  b[0] = static_cast<char>(sum & 0xFF);
  return b;
}

class Elx800 : public ReadersTest {
protected:
  static void greets(kvSimReader& sim) { sim.expect("X").send(DLE); }
  static void configures(kvSimReader& sim, const std::string& text) {
    // Only "*" is echoed; the configuration text and its trailer follow as one reply.
    sim.echo(true).expect("*").echo(false).send(text + TRAILER);
  }
  static void selects(kvSimReader& sim, const std::string& bytes) {
    // The block bytes that follow "V" are checked byte for byte, checksum included, before the
    // trailer acknowledges them.
    sim.echo(true).expect("V").echo(false).expect(bytes).send(TRAILER);
  }
  static void reads(kvSimReader& sim, const std::string& data) {
    // The reply is the trailer, a CR, then the rows; the empty data of "silence after the trailer"
    // stops right after that CR.
    sim.echo(true).expect("S").echo(false).send(TRAILER + CR + data);
  }
  static Plate read(kvSimReader& sim, const char* filterA, const char* filterB, int timeout = 2) {
    dReadersELX800 driver;
    // Link settings in the same order initialize takes them, with a default timeout of 2.
    return readPlate(sim, driver, filterA, filterB, {2400, 8, 0, 2, 0, timeout});
  }
  static void expectReference(const Plate& plate) {
    ASSERT_TRUE(plate) << boxes();
    // The plate is expected in row-major order: well i is field i of the data.
    for (int i = 0; i < 96; i++) EXPECT_EQ(plate.get()[i], elxValue(i)) << i;
  }
};

TEST_F(Elx800, GreetingNeedsADleWithinTwoTries) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
    bool ready;
  } cases[] = {
      {"first X answered", [](kvSimReader& s) { s.expect("X").send(DLE); }, true},
      {"second X answered", [](kvSimReader& s) { s.expect("X").send("?").expect("X").send(DLE); }, true},
      {"silent first", [](kvSimReader& s) { s.expect("X").expect("X").send(DLE); }, true},
      {"never a DLE", [](kvSimReader& s) { s.expect("X").send("?").expect("X").send("!"); }, false},
      {"silent", [](kvSimReader& s) { s.expect("X").expect("X"); }, false},
  };
  // Each case gets a fresh simulator and driver; a DLE answering the second "X" still counts,
  // while anything else or silence fails the greeting.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    c.script(sim);
    sim.start();
    kvMessage::shown.clear();
    // A failed greeting raises one box, so its OK is answered before initialize runs.
    if (!c.ready) answer(MBOX_CLICKED_OK);
    dReadersELX800 driver;
    EXPECT_EQ(driver.initialize(sim.port().c_str(), 2400, 8, 0, 2, 0, 2), c.ready);
    sim.finish();
    if (c.ready) {
      EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
    } else {
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_readcommon"));
    }
  }
}

TEST_F(Elx800, WithoutAWavelengthTheReaderReadsAsItStands) {
  kvSimReader sim;
  greets(sim);
  reads(sim, elxData());
  // No "*" or "V" exchange is scripted: with both wavelengths empty the driver goes from the
  // greeting straight to "S", then sends the closing "X".
  sim.expect("X");
  expectReference(read(sim, "", ""));
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
}

TEST_F(Elx800, TheBlockSelectsTheInstalledFiltersNearestToTheRequest) {
  struct {
    const char *filterA, *filterB, *configuration;
    const char *measuring, *reference;
  } cases[] = {
      {"450", "630", CONFIGURATION.c_str(), "450", "630"},
      {"470", "", CONFIGURATION.c_str(), "450", nullptr},   // a tie keeps the earlier filter
      {"445", "640", CONFIGURATION.c_str(), "450", "630"},  // the filters the reader has
      {"0450", "0", CONFIGURATION.c_str(), "450", nullptr},
      {"620", "400", "Filter: 620 Filter: 405 Filter: 200 ", "620", "405"},
  };
  // Each request gets the nearest installed filter: 445 and 640 become 450 and 630, "0450" reads
  // as 450, "0" means no reference, and a configuration separated by spaces parses like one
  // separated by CR LF; the last case picks 405 for 400 although 200 is also installed.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    configures(sim, c.configuration);
    selects(sim, block(c.measuring, c.reference));
    reads(sim, elxData());
    sim.expect("X");
    expectReference(read(sim, c.filterA, c.filterB));
    EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
  }
}

TEST_F(Elx800, ConfigurationsWithoutUsableFiltersChangeNothing) {
  // Filters of 000, 250 and 299, text without filters, and an empty reply all lead to no "V"
  // exchange; the reading still goes ahead without a block.
  for (const char* configuration : {"Filter: 000\r\nFilter: 250\r\nFilter: 299\r\n", "No filters here", ""}) {
    SCOPED_TRACE(configuration);
    kvSimReader sim;
    greets(sim);
    configures(sim, configuration);
    reads(sim, elxData());
    sim.expect("X");
    expectReference(read(sim, "450", "630"));
  }
}

TEST_F(Elx800, AWavelengthNoInstalledFilterServesIsRefusedNamingTheNearestFilter) {
  struct {
    const char *filterA, *filterB;
    int named;
  } cases[] = {{"340", "", 405}, {"450", "700", 630}, {"800", "450", 630}, {"-450", "", 405}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    configures(sim, CONFIGURATION);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    // Neither "V" nor "S" is scripted, so the refusal comes after the configuration and before any
    // block is sent.
    EXPECT_FALSE(read(sim, c.filterA, c.filterB));
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, FXStringFormat("%s %dnm", T("str_serialerr_nofil").text(), c.named));
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
  }
}

TEST_F(Elx800, FlagsAndSignsOfTheFields) {
  struct {
    int well;
    const char* field;
    double value;
  } cases[] = {{0, "O1234", 4.0}, {1, " 1234", 4.0},    {2, "*    ", 4.0},   {3, "N0000", 0.0},
               {4, "P0000", 0.0}, {5, "N1234", -1.234}, {6, "P9999", 9.999}, {95, "O0000", 4.0}};
  // Wells 0, 1, 2 and 95 carry the flags 'O', ' ' and '*' and read as 4.0; N0000 and P0000 both
  // read as +0.0, which the signbit check below confirms.
  auto field = [&](int well) {
    for (const auto& c : cases)
      if (c.well == well) return std::string(c.field);
    return elxField(well);
  };
  kvSimReader sim;
  greets(sim);
  reads(sim, elxData(field));
  sim.expect("X");
  Plate plate = read(sim, "", "");
  ASSERT_TRUE(plate) << boxes();
  for (const auto& c : cases) {
    EXPECT_EQ(plate.get()[c.well], c.value) << c.field;
    if (c.value == 0) {
      EXPECT_FALSE(std::signbit(plate.get()[c.well])) << c.field;
    }
  }
  // Well 7 keeps its reference field, so fields next to replaced ones are still parsed in place.
  EXPECT_EQ(plate.get()[7], elxValue(7));
}

// A reader that falls silent or garbles its data gives no plate, at once and
// without a box of the driver's own (the caller says the reading was abandoned).
TEST_F(Elx800, BrokenOrCutExchangesEndWithoutAPlate) {
  // "DLE in the data" overwrites byte 20 of the fourth row; the row-end cases replace row 0's CR
  // LF at bytes 72 and 73; "silence in a row end" stops right after row 0's CR.
  std::string data = elxData();
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
  } cases[] = {
      {"wrong trailer", [](kvSimReader& s) { s.echo(true).expect("S").echo(false).send(RS + "001" + ETX + CR); }},
      {"DLE in the data",
       [&](kvSimReader& s) { reads(s, data.substr(0, 3 * 74 + 20) + DLE + data.substr(3 * 74 + 21)); }},
      {"row ended by LF CR", [&](kvSimReader& s) { reads(s, data.substr(0, 72) + LF + CR + data.substr(74)); }},
      {"row ended by CR CR", [&](kvSimReader& s) { reads(s, data.substr(0, 72) + CR + CR + data.substr(74)); }},
      {"silence after the trailer", [](kvSimReader& s) { reads(s, ""); }},
      {"silence after three rows", [&](kvSimReader& s) { reads(s, data.substr(0, 3 * 74)); }},
      {"silence in a row end", [&](kvSimReader& s) { reads(s, data.substr(0, 73)); }},
      {"configuration cut", [](kvSimReader& s) { s.echo(true).expect("*").echo(false).send("Filter: 405\r\n"); }},
      {"configuration of 1500 bytes",
       [](kvSimReader& s) { s.echo(true).expect("*").echo(false).send(std::string(1500, 'a') + TRAILER); }},
      {"configuration trailer wrong",
       [](kvSimReader& s) { s.echo(true).expect("*").echo(false).send(CONFIGURATION + RS + "00" + ETX); }},
      {"block not acknowledged",
       [](kvSimReader& s) {
         configures(s, CONFIGURATION);
         // The block is answered by RS "0" only, which is short of a full trailer.
         s.echo(true).expect("V").echo(false).expect(block("450", nullptr)).send(RS + "0");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    greets(sim);
    c.script(sim);
    // Cases that script "*" or "V" need a wavelength so that the driver reaches those exchanges;
    // the others read with none and go straight to "S".
    bool configured = std::string(c.what).find("onfiguration") != std::string::npos ||
                      std::string(c.what).find("block") != std::string::npos;
    EXPECT_FALSE(read(sim, configured ? "450" : "", ""));
    // The driver itself shows no box, and the wait cursor is back to depth 0 after each failure.
    EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
    EXPECT_EQ(kvWaitCursor::depth(), 0);
  }
}

}  // namespace
