/*
 * Checks the species table and the age arithmetic of cSpeciesManager against fixed tables of
 * expected values. The first test needs a test application with connected windows, reads the six
 * species in order, and loads each icon's bytes as a GIF through a FOX memory stream. It then
 * frees both the pixel buffer and the returned list. The other tests call static functions
 * directly. Each case is wrapped in SCOPED_TRACE or a streamed message, so a failure names its
 * input.
 */
#include <gtest/gtest.h>

#include <string>

#include "cSpeciesManager.h"
#include "core.h"
#include "kvConnect.h"
#include "kvTest.h"
#include "kvTestSupport.h"

// Empty fixture: each case gets only kvTest's own set-up and tear-down.
class Species : public kvTest {};

TEST_F(Species, SixInTheirOrderWithPicturesAndAgeFormats) {
  // kvTestApp(false) and kvConnectWindows() both run before the first cSpeciesManager call in this
  // test.
  kvTestApp(false);
  kvConnectWindows();
  // The count is asserted first because the loop below reads list[0] to list[5] by index; with a
  // shorter list it would read past the array.
  ASSERT_EQ(cSpeciesManager::getSpeciesCount(), 6);
  // The caller owns this array and releases it with delete[] at the end of the test.
  sSpeciesObject* list = cSpeciesManager::getSpeciesList();
  ASSERT_NE(list, nullptr);
  const struct {
    const char* name;
    int format;
    int width, height;
  } expected[] = {{"Poultry", 7, 32, 32}, {"Bovine", 5, 32, 32}, {"Swine", 5, 32, 32},
                  {"Equine", 5, 32, 32},  {"Ovine", 5, 32, 29},  {"Others", 5, 32, 32}};
  // Row i of expected must match list[i], so the test fixes the list order as well as its
  // contents.
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list[i].name, expected[i].name);
    EXPECT_EQ(list[i].ageFormat, expected[i].format);
    ASSERT_NE(list[i].icon, nullptr);
    // The picture is a GIF of the species' size.
    FXMemoryStream stream;
    // The stream is opened with FXStreamLoad straight over the icon bytes, so fxloadGIF reads them
    // where they lie.
    stream.open(FXStreamLoad, const_cast<FXuchar*>(list[i].icon));
    FXColor* pixels = nullptr;
    FXint w = 0, h = 0;
    // fxloadGIF allocates the pixel buffer and sets w and h; Ovine is the only icon expected at
    // 32×29, and every other icon at 32×32.
    EXPECT_TRUE(fxloadGIF(stream, pixels, w, h));
    EXPECT_EQ(w, expected[i].width);
    EXPECT_EQ(h, expected[i].height);
    // The buffer is freed on every pass, even after a failed EXPECT, because EXPECT does not leave
    // the loop.
    FXFREE(&pixels);
  }
  delete[] list;
}

TEST_F(Species, AgeFormatByNameInAnyCase) {
  const struct {
    const char* name;
    int format;
  } cases[] = {{"poultry", 7}, {"POULTRY", 7}, {"Bovine", 5}, {"swine", 5}, {"eQuine", 5},
               {"ovine", 5},   {"others", 5},  {"goat", 7},   {"", 7},      {"bovine ", 7}};
  // Names match whole and without regard to letter case, so "eQuine" gives 5; "goat", the empty
  // name and "bovine " with its trailing space all give 7.
  for (const auto& c : cases) EXPECT_EQ(cSpeciesManager::getAgeFormat(c.name), c.format) << c.name;
  // For each of these three species names the SQL base text is empty.
  for (const char* name : {"poultry", "bovine", "others"}) EXPECT_EQ(cSpeciesManager::getSpeciesSqlBase(name), "");
}

// The one reading of an age text as a number. Parts and totals beyond 32
// bits are out of range and count as an age that is not a number.
TEST_F(Species, AgeUnitsOfStoredAndTypedAges) {
  const struct {
    const char* text;
    int format;
    bool bareIsMinor;
    int units;
  } cases[] = {
      {"2-3", 5, false, 13},
      {"4-2", 7, false, 30},
      {"4", 7, false, 28},
      {"4", 7, true, 4},
      {"5-", 7, false, 35},
      {"5-", 7, true, 5},
      {"-5", 7, false, 5},
      {"-5", 7, true, 5},
      {"-", 7, false, 0},
      {"", 7, false, 0},
      {"x-y", 5, false, 0},
      {"1-2-3", 7, false, 9},
      {" 3-\t4", 7, false, 25},
      {"0--3", 7, true, -3},
      {"+2-1", 7, false, 15},
      {"306783378-1", 7, false, 2147483647},
      {"306783378-2", 7, false, 0},
      {"306783379", 7, false, 0},
      {"400000000", 7, false, 0},
      {"400000000", 7, true, 400000000},
      {"400000000-0", 5, false, 2000000000},
      {"500000000-0", 5, false, 0},
      {"0-2147483647", 7, false, 2147483647},
      {"0-2147483648", 7, false, 0},
      {"0--2147483648", 1, true, -2147483647 - 1},
      {"0--2147483649", 1, true, 0},
      {"99999999999-0", 7, false, 0},
      {"0-99999999999999999999999", 7, false, 0},
      {"2147483647", 1, false, 2147483647},
      {"2147483648", 1, false, 0},
  };
  // Worked cases: "2-3" in format 5 is 2*5+3 = 13; a bare "4" in format 7 is 28 as a major part
  // but 4 when bareIsMinor; "1-2-3" stops after the second part, 7+2 = 9; "306783378-1" reaches
  // exactly 2147483647, while "306783378-2" overflows and gives 0.
  for (const auto& c : cases) {
    // The trace reads like "4 in 7 typed", so a failure shows the text, the format and the
    // bare-number reading.
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.format) + (c.bareIsMinor ? " typed" : ""));
    EXPECT_EQ(cSpeciesManager::ageUnits(c.text, c.format, c.bareIsMinor), c.units);
  }
}

// The age a case or template entry stands for, in both age formats.
TEST_F(Species, AgeTextInEachFormat) {
  const struct {
    const char* entry;
    int format;
    const char* age;
  } cases[] = {
      {"2-9", 7, "3-2"}, {"12", 7, "1-5"}, {"3-", 7, "0-3"},    {"1-10", 7, "2-3"}, {"5000-0", 7, "999-0"},
      {"0--3", 7, "0-0"}, {"1-10", 5, "3-0"}, {"2-9", 5, "3-4"}, {"12", 5, "2-2"},   {"5000-0", 5, "999-0"},
      {"0--3", 5, "0-0"}, {"abc", 5, "0-0"},
      // Beyond 32 bits: taken at the limit, never wrapped.
      {"99999999999999-99999", 7, "999-4"}, {"400000000", 7, "999-1"}, {"306783379-0", 7, "999-0"},
  };
  // Entries are read with a bare number as minor units and normalised: "2-9" in 7 is 23 units,
  // shown "3-2"; "12" in 5 is "2-2"; a negative total such as "0--3" shows "0-0".
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " in " + std::to_string(c.format));
    // "5000-0" stops at "999-0". "400000000" in 7 is 57142857*7 + 1, and it shows "999-1": the
    // remainder stays while the major part stops at 999.
    EXPECT_STREQ(cSpeciesManager::ageText(c.entry, c.format).text(), c.age);
  }
}
