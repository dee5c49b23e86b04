#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dReadersEL301.h"
#include "readersTestSupport.h"

namespace {


const std::string EOT = "\x04";

// The reference plate as the reader prints it: six characters a well.
std::string elField(int well) {
  char text[16];
  snprintf(text, sizeof text, "%6.3f", ((well * 37 + 11) % 300) * 0.013);
  return text;
}
double elValue(int well) { return static_cast<float>(std::strtod(elField(well).c_str(), nullptr)); }
std::string label(int well) {
  std::string l = std::string(1, static_cast<char>('A' + well / 12)) + std::to_string(well % 12 + 1);
  return l + std::string(3 - l.size(), ' ');
}
// A strip message: a header, one record a line, EOT. The reader names the
// wells of a strip as if it stood first on the plate.
std::string message(const std::vector<int>& wells) {
  std::string m = "EL301 STRIP\r\n";
  for (size_t i = 0; i < wells.size(); i++) {
    int k = static_cast<int>(i);
    int first = wells.size() == 12 ? k : wells.size() == 16 && k >= 8 ? (k - 8) * 12 + 1 : k % 8 * 12;
    m += "," + label(first) + "," + elField(wells[i]) + "\r\n";
  }
  return m + EOT;
}
std::vector<int> pairWells(int n) {
  std::vector<int> w = columnWells(2 * n), second = columnWells(2 * n + 1);
  w.insert(w.end(), second.begin(), second.end());
  return w;
}

const char* const kContinue =
    "Choose \"Yes\" if you want to continue reading more strips for this plate\n"
    "or \"No\" is you want to finish the reading for this plate.";

class EL301 : public ReadersTest {
protected:
  // The user presses "DATA OUT" once the box before the strip is answered.
  static void strip(kvSimReader& sim, const std::string& bytes) { sim.waitSignal().send(bytes); }

  Plate read(kvSimReader& sim, const char* filterA = "450", const char* filterB = "") {
    return readOnAnswer<dReadersEL301>(sim, filterA, filterB, {1200, 8, 0, 2, 1, 2});
  }
  // The continue questions shown after the prompt, each without the wait
  // cursor.
  static void expectQuestions(size_t count) {
    ASSERT_EQ(kvMessage::shown.size(), count + 1) << boxes();
    for (size_t i = 1; i < kvMessage::shown.size(); i++) {
      EXPECT_EQ(kvMessage::shown[i].kind, kvMessage::QUESTION);
      EXPECT_EQ(kvMessage::shown[i].caption, T("str_question"));
      EXPECT_EQ(kvMessage::shown[i].text, FXString(kContinue));
      EXPECT_EQ(kvMessage::shown[i].waitCursor, 0);
    }
  }
  static void expectPlate(const Plate& plate, const std::vector<int>& filled) {
    ReadersTest::expectPlate(plate, filled, elValue);
  }
};

TEST_F(EL301, ThePromptSaysWhichFilteringToUse) {
  const std::string tail =
      "Manually read the wells (you will repeat this step for each strip on the plate),\n"
      "then click on the \"Ok\" button below and then press \"DATA OUT\" on the reader.\n\n"
      "If you would like to cancel the operation please press \"Cancel\".";
  expectPrompts([this](kvSimReader& sim, const char* a, const char* b) { return read(sim, a, b); },
                {
                    {"405", "", "Please use single wavelength filtering of 405.\n\n"},
                    {"405", "0", "Please use single wavelength filtering of 405.\n\n"},
                    {"405", "620", "Please use double wavelength filtering of 405 and 620.\n\n"},
                    {"405", "1200", "Please use single wavelength filtering of 405.\n\n"},
                    {"2000", "620", ""},
                    {"", "", ""},
                    // Assay texts reach the box as text, never as a format.
                    {"405%s%n", "", "Please use single wavelength filtering of 405%s%n.\n\n"},
                },
                tail);
}

// The first strip decides the layout; the continue question comes before
// every strip but the first and never after the last.
TEST_F(EL301, TheFirstStripDecidesHowTheStripsLie) {
  struct {
    const char* what;
    int strips;
    std::vector<int> (*wells)(int);
  } cases[] = {{"rows", 8, rowWells}, {"column pairs", 6, pairWells}, {"columns", 12, columnWells}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    std::vector<int> all;
    for (int n = 0; n < c.strips; n++) {
      std::vector<int> w = c.wells(n);
      strip(sim, message(w));
      all.insert(all.end(), w.begin(), w.end());
    }
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    for (int n = 1; n < c.strips; n++) answer(MBOX_CLICKED_YES);
    expectPlate(read(sim), all);
    expectQuestions(c.strips - 1);
  }
}

TEST_F(EL301, NoEndsThePlateWithTheStripsRead) {
  kvSimReader sim;
  std::vector<int> read3;
  for (int n = 0; n < 3; n++) {
    strip(sim, message(rowWells(n)));
    for (int w : rowWells(n)) read3.push_back(w);
  }
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_YES);
  answer(MBOX_CLICKED_YES);
  answer(MBOX_CLICKED_NO);
  expectPlate(read(sim), read3);
  expectQuestions(3);
}

TEST_F(EL301, FieldsAndRecords) {
  struct {
    const char* what;
    std::string message;
    std::vector<double> column;  // fewer than 12 or 16 values: column 1, A to H
  } cases[] = {
      {"over and under the range",
       "EL301\r\n,A1 , +.+++\r\n,A2 , -.---\r\n,A3 ,+.+++ \r\n,A4 ,  0.5x\r\n,A5 ,      \r\n,A6 , -0.00\r\n" + EOT,
       {30000, -30000, 0, 0.5, 0, 0}},
      {"no \",A1 ,\": from the start",
       ",H1 , 0.100\r\n,H2 , 0.200\r\n" + EOT,
       {static_cast<float>(0.1), static_cast<float>(0.2)}},
      {"text before \",A1 ,\" holding commas",
       "PLATE 1, STRIP 1, 450nm\r\n,A1 , 1.500\r\n,A2 , 2.500\r\n" + EOT,
       {1.5, 2.5}},
      {"a record cut by the end", "EL301\r\n,A1 , 1.500\r\n,A2 , 2." + EOT, {1.5, 2}},
      {"a label without a value", "EL301\r\n,A1 , 1.500\r\n,A2 ," + EOT, {1.5, 0}},
      {"no records", "EL301 NO DATA\r\n" + EOT, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    strip(sim, c.message);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    answer(MBOX_CLICKED_NO);
    Plate plate = read(sim);
    ASSERT_TRUE(plate) << boxes();
    for (int i = 0; i < 96; i++) {
      double expected = i % 12 == 0 && i / 12 < static_cast<int>(c.column.size()) ? c.column[i / 12] : 0.0;
      EXPECT_EQ(plate.get()[i], expected) << i;
      if (expected == 0) {
        EXPECT_FALSE(std::signbit(plate.get()[i])) << i;
      }
    }
  }
}

TEST_F(EL301, AtMostSixteenValuesAreTaken) {
  std::vector<int> wells = pairWells(0);
  std::string m = message(wells);
  m.insert(m.size() - 1, ",A12, 9.999\r\n");
  kvSimReader sim;
  strip(sim, m);
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_NO);
  expectPlate(read(sim), wells);
}

// Strips that do not fit the layout of the first write nothing outside the
// plate.
TEST_F(EL301, StripsThatDoNotFitStayOnThePlate) {
  kvSimReader sim;
  std::vector<int> filled;
  for (int n = 0; n < 12; n++) {
    std::vector<int> w = columnWells(n);
    if (n == 9) w = rowWells(9 % 8);  // 12 values: row 10 does not exist
    if (n == 11) w = pairWells(5);    // 16 values: columns 23 and 24
    strip(sim, message(w));
    if (n != 9 && n != 11)
      for (int x : w) filled.push_back(x);
  }
  answer(MBOX_CLICKED_OK);
  for (int n = 1; n < 12; n++) answer(MBOX_CLICKED_YES);
  expectPlate(read(sim), filled);
  expectQuestions(11);
}

TEST_F(EL301, AReaderThatFallsSilentGivesNoPlate) {
  expectNoPlate([this](kvSimReader& sim) { return read(sim); },
                {
                    {"silence after OK", ""},
                    {"silence within a strip", "EL301\r\n,A1 , 1.5"},
                    {"a zero byte", std::string("EL301\r\n,A1 , 1.5", 17) + std::string(1, '\0') + "00\r\n" + EOT},
                });
}

// A strip longer than the 500 bytes taken is read to its EOT and the rest
// dropped: it never passes for the next strip. A trailer without records
// keeps the strip's values; the plate's rows stay where they belong.
TEST_F(EL301, TheRestOfALongStripIsNotTheNextStrip) {
  for (size_t total : {size_t(500), size_t(501), size_t(1200)}) {
    SCOPED_TRACE(total);
    kvSimReader sim;
    std::vector<int> all;
    for (int n = 0; n < 8; n++) {
      std::string m = message(rowWells(n));
      if (n == 0) {
        // Blank lines after the records, up to `total` bytes with the EOT.
        std::string trailer;
        while (m.size() + trailer.size() < total) trailer += trailer.size() % 12 == 10 ? '\r' : trailer.size() % 12 == 11 ? '\n' : ' ';
        m.insert(m.size() - 1, trailer);
        ASSERT_EQ(m.size(), total);
      }
      strip(sim, m);
      for (int w : rowWells(n)) all.push_back(w);
    }
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    for (int n = 1; n < 8; n++) answer(MBOX_CLICKED_YES);
    expectPlate(read(sim), all);
    expectQuestions(7);
  }
}

// When what was dropped could hold a record, or the last value field was cut
// at the 500th byte, the strip's values are not known: no plate.
TEST_F(EL301, ALongStripWhoseRecordsDoNotFitGivesNoPlate) {
  std::string records = message(rowWells(0)).substr(std::string("EL301 STRIP\r\n").size());
  // Each record is 13 bytes and its label comma the fifth: a header of 349
  // bytes puts the twelfth record's label comma at byte 497 of 500.
  expectNoPlate([this](kvSimReader& sim) { return read(sim); },
                {
                    {"records past the 500th byte", std::string(480, ' ') + "\r\n" + records},
                    {"the last value cut", std::string(347, ' ') + "\r\n" + records},
                });
}

// A reader that never ends its strip is listened to for the link's time-out
// at most.
TEST_F(EL301, AStripWithoutEndGivesNoPlate) {
  kvSimReader sim;
  sim.waitSignal().send(message(rowWells(0)).substr(0, 60)).talkUntilClosed("0.123 ");
  answer(MBOX_CLICKED_OK);
  EXPECT_FALSE(read(sim));
  EXPECT_EQ(kvMessage::shown.size(), 1u) << boxes();
}

}  // namespace
