/*
 * Builds the reader's printed reports and checks what dReaders303PLUS fills into the plate. A
 * report is a header naming the wavelength and the strip layout, then strips of 22-character
 * lines, each headed by "Carrier position" and listing well entries, then "End of report" and ESC.
 * Reading starts once the prompt is answered. The tests cover strips by rows or columns,
 * out-of-range markers, the 4096-byte limit, a cut value field, and reports that are malformed or
 * stop.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dReaders303PLUS.h"
#include "readersTestSupport.h"

namespace {


const std::string ESC = "\x1B";

std::string sfField(int well) {
  char text[16];
  // Gives each well a value from 0 to 3.069 in steps of 0.011, six characters wide: well 0 gives
  // (0 * 29 + 7) % 280 = 7, printed as " 0.077".
  snprintf(text, sizeof text, "%6.3f", ((well * 29 + 7) % 280) * 0.011);
  return text;
}
// The expected value is the field parsed and narrowed to float, then widened again.
double sfValue(int well) { return static_cast<float>(std::strtod(sfField(well).c_str(), nullptr)); }

// One entry of 22 characters: the well, its value from the sixth character.
std::string entry(const std::string& well, const std::string& field) {
  // The well name is padded to five characters, so the field starts at offset 5; the line is
  // padded to 20 and CRLF brings it to 22. Names over 5 or lines over 20 characters do not fit.
  std::string e = well + std::string(5 - well.size(), ' ') + field;
  return e + std::string(20 - e.size(), ' ') + "\r\n";
}
// The row letter comes from well / 12 and the column from well % 12 + 1: well 13 is B2.
std::string wellName(int well) { return std::string(1, static_cast<char>('A' + well / 12)) + std::to_string(well % 12 + 1); }
// A strip: "Carrier position " and its number filling 22 characters, then
// its entries.
std::string stripOf(int number, const std::vector<int>& wells) {
  std::string s = "Carrier position " + std::to_string(number);
  s += std::string(20 - s.size(), ' ') + "\r\n";
  for (int w : wells) s += entry(wellName(w), sfField(w));
  return s;
}
const std::string kHorizontal = "StatFax 303 Plus  ABS 450nm\r\nStrip:Row 12\r\n\r\n";
const std::string kVertical = "StatFax 303 Plus  ABS 450nm\r\nStrip: 8 wells\r\n\r\n";
std::string report(bool horizontal, int strips) {
  std::string r = horizontal ? kHorizontal : kVertical;
  // Strip s holds row s in horizontal reports and column s in vertical ones.
  for (int s = 0; s < strips; s++) r += stripOf(s + 1, horizontal ? rowWells(s) : columnWells(s));
  return r + "\r\nEnd of report\r\n" + ESC;
}

class StatFax303 : public ReadersTest {
protected:
  Plate read(kvSimReader& sim, const char* filterA = "450", const char* filterB = "") {
    return readOnAnswer<dReaders303PLUS>(sim, filterA, filterB, {2400, 8, 0, 1, 0, 2});
  }
  // The user reads the strips once the prompt is answered.
  Plate readReport(const std::string& bytes) {
    kvSimReader sim;
    sim.waitSignal().send(bytes);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    Plate plate = read(sim);
    // The one box is the reading prompt.
    EXPECT_EQ(kvMessage::shown.size(), 1u) << boxes();
    return plate;
  }
  static void expectPlate(const Plate& plate, const std::vector<int>& filled) {
    ReadersTest::expectPlate(plate, filled, sfValue);
  }
  static std::vector<int> wellsOf(bool horizontal, int strips) {
    std::vector<int> w;
    for (int s = 0; s < strips; s++)
      for (int x : horizontal ? rowWells(s) : columnWells(s)) w.push_back(x);
    return w;
  }
};

TEST_F(StatFax303, ThePromptSaysWhichFilteringToUse) {
  const std::string steps =
      "Reading with the StatFax 303 Plus:\n\n1. Press the \"ABS (1/A)\" button on the reader.\n"
      "2. Follow the instructions on the reader display to select filtering (until \"SET CARRIER\" message "
      "appears).\n"
      "3. Press the \"Ok\" button below.\n"
      "4. Press \"Enter\" button on the reader to start reading.\n"
      "5. Repeat Step 4 for as many as 12 readings(for 8-well vertical strips) and\n"
      "    as many as 8 readings (for 12-well horizontal strips).\n"
      "6. When done reading all the strips press the \"Clear\" button on the reader twice to end the sequence.\n\n"
      "If you would like to cancel the operation please press \"Cancel\".";
  // With filter A at 100 the prompt carries no filtering sentence, only the steps.
  expectPrompts([this](kvSimReader& sim, const char* a, const char* b) { return read(sim, a, b); },
                {
                    {"450", "", "Please use single wavelength filtering of 450.\n\n"},
                    {"450", "630", "Please use double wavelength filtering of 450 and 630.\n\n"},
                    {"100", "630", ""},
                },
                steps);
}

TEST_F(StatFax303, ReportsFillThePlateByRowsOrColumns) {
  struct {
    const char* what;
    bool horizontal;
    int strips;
  } cases[] = {{"horizontal", true, 8}, {"vertical", false, 12}, {"five vertical strips", false, 5},
               {"no strips", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // "no strips" still expects a plate, with no well filled.
    expectPlate(readReport(report(c.horizontal, c.strips)), wellsOf(c.horizontal, c.strips));
  }
}

TEST_F(StatFax303, ValuesOutOfRange) {
  // ">3.000" reads as 3.001, "<0.000" as -0.001, text as 0, and " -0.00" as a zero without its
  // sign.
  std::string r = kHorizontal + "Carrier position 1  \r\n" + entry("A1", ">3.000") + entry("A2", "<0.000") +
                  entry("A3", "  abc ") + entry("A4", " -0.00");
  for (int c = 4; c < 12; c++) r += entry(wellName(c), sfField(c));
  Plate plate = readReport(r + ESC);
  ASSERT_TRUE(plate) << boxes();
  EXPECT_EQ(plate.get()[0], 3.001);
  EXPECT_EQ(plate.get()[1], -0.001);
  EXPECT_EQ(plate.get()[2], 0.0);
  EXPECT_EQ(plate.get()[3], 0.0);
  EXPECT_FALSE(std::signbit(plate.get()[3]));
  EXPECT_EQ(plate.get()[4], sfValue(4));
}

// Only the first 4096 bytes are the report; byte 4096 cuts a value field of
// the fifth strip, and the strips after it never count.
TEST_F(StatFax303, OnlyTheFirst4096BytesAreUsed) {
  std::string r = kVertical;
  for (int s = 0; s < 4; s++) r += stripOf(s + 1, columnWells(s));
  // The last value field of strip 5 starts at byte 4093.
  const size_t strip5 = 4093 - 22 * 8 - 5;
  while (r.size() < strip5) r += std::string(std::min<size_t>(30, strip5 - r.size()), '.');
  // strip5 is 4093 - 176 - 5 = 3912: strip 5 starts there, its header and seven entries take 176
  // bytes, and its eighth field begins 5 bytes into the last entry, at 4093.
  ASSERT_EQ(r.size(), strip5);
  std::string last = stripOf(5, columnWells(4));
  // Bytes 4093 to 4095 are "  1", so the last well of strip 5 reads 1.0.
  last.replace(22 * 8 + 5, 6, "  1.25");
  r += last;
  for (int s = 5; s < 7; s++) r += stripOf(s + 1, columnWells(s));
  // Spaces and a final ESC make exactly 5000 bytes.
  r += std::string(5000 - 1 - r.size(), ' ') + ESC;
  ASSERT_EQ(r.size(), 5000u);
  std::vector<int> filled = wellsOf(false, 5);
  filled.pop_back();  // H5: "  1" of "  1.25" arrived
  Plate plate = readReport(r);
  ASSERT_TRUE(plate) << boxes();
  EXPECT_EQ(plate.get()[7 * 12 + 4], 1.0);
  // Cleared so that expectPlate treats H5 like the unfilled wells.
  plate.get()[7 * 12 + 4] = 0.0;
  expectPlate(plate, filled);
}

TEST_F(StatFax303, MalformedReportsGiveNoPlate) {
  // One report lacks the "Strip:" line; the other keeps the strip header and three entries, with
  // the fourth entry wholly past ESC.
  expectNoPlate([this](kvSimReader& sim) { return read(sim); },
                {
                    {"no \"Strip:\"", "StatFax 303 Plus\r\n" + stripOf(1, rowWells(0)) + ESC},
                    {"an entry wholly past the end", kHorizontal + stripOf(1, rowWells(0)).substr(0, 22 * 4) + ESC},
                });
}

TEST_F(StatFax303, AValueFieldCutByTheEndOfTheReport) {
  std::string r = report(true, 1);
  // The two bytes before "End of report" are the CRLF that report() adds after the strips.
  r = r.substr(0, r.find("End of report") - 2);  // strip 1 and its line end
  // Dropping A12's CRLF and 20 padded characters, then keeping 5 + 3 back, leaves the well name
  // and the field's first three characters; sfField(11) is " 0.506", cut to " 0.".
  r = r.substr(0, r.size() - 2 - 20 + 5 + 3) + ESC;  // A12's value: " 2." then ESC
  Plate plate = readReport(r);
  ASSERT_TRUE(plate) << boxes();
  std::string cut = sfField(11).substr(0, 3);
  EXPECT_EQ(plate.get()[11], static_cast<float>(std::strtod(cut.c_str(), nullptr)));
  for (int c = 0; c < 11; c++) EXPECT_EQ(plate.get()[c], sfValue(c)) << c;
}

TEST_F(StatFax303, AReaderThatFallsSilentGivesNoPlate) {
  // No bytes after OK, a report without ESC, and a zero byte before the strip must each end
  // without a plate.
  expectNoPlate([this](kvSimReader& sim) { return read(sim); },
                {
                    {"silence after OK", ""},
                    {"silence within the report", kHorizontal + stripOf(1, rowWells(0))},
                    {"a zero byte", kHorizontal + std::string(1, '\0') + stripOf(1, rowWells(0)) + ESC},
                });
}

}  // namespace
