#include <gtest/gtest.h>

#include <string>

#include "cSpeciesManager.h"
#include "core.h"
#include "kvConnect.h"
#include "kvTestSupport.h"

TEST(Species, SixInTheirOrderWithPicturesAndAgeFormats) {
  kvTestApp(false);
  kvConnectWindows();
  ASSERT_EQ(cSpeciesManager::getSpeciesCount(), 6);
  sSpeciesObject* list = cSpeciesManager::getSpeciesList();
  ASSERT_NE(list, nullptr);
  const struct {
    const char* name;
    int format;
    int width, height;
  } expected[] = {{"Poultry", 7, 32, 32}, {"Bovine", 5, 32, 32}, {"Swine", 5, 32, 32},
                  {"Equine", 5, 32, 32},  {"Ovine", 5, 32, 29},  {"Others", 5, 32, 32}};
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list[i].name, expected[i].name);
    EXPECT_EQ(list[i].ageFormat, expected[i].format);
    ASSERT_NE(list[i].icon, nullptr);
    // The picture is a GIF of the species' size.
    FXMemoryStream stream;
    stream.open(FXStreamLoad, const_cast<FXuchar*>(list[i].icon));
    FXColor* pixels = nullptr;
    FXint w = 0, h = 0;
    EXPECT_TRUE(fxloadGIF(stream, pixels, w, h));
    EXPECT_EQ(w, expected[i].width);
    EXPECT_EQ(h, expected[i].height);
    FXFREE(&pixels);
  }
  delete[] list;
}

TEST(Species, AgeFormatByNameInAnyCase) {
  const struct {
    const char* name;
    int format;
  } cases[] = {{"poultry", 7}, {"POULTRY", 7}, {"Bovine", 5}, {"swine", 5}, {"eQuine", 5},
               {"ovine", 5},   {"others", 5},  {"goat", 7},   {"", 7},      {"bovine ", 7}};
  for (const auto& c : cases) EXPECT_EQ(cSpeciesManager::getAgeFormat(c.name), c.format) << c.name;
  for (const char* name : {"poultry", "bovine", "others"}) EXPECT_EQ(cSpeciesManager::getSpeciesSqlBase(name), "");
}

// The age a case or template entry stands for, in both age formats.
TEST(Species, AgeTextInEachFormat) {
  const struct {
    const char* entry;
    int format;
    const char* age;
  } cases[] = {
      {"2-9", 7, "3-2"}, {"12", 7, "1-5"}, {"3-", 7, "0-3"},    {"1-10", 7, "2-3"}, {"5000-0", 7, "999-0"},
      {"0--3", 7, "0-0"}, {"1-10", 5, "3-0"}, {"2-9", 5, "3-4"}, {"12", 5, "2-2"},   {"5000-0", 5, "999-0"},
      {"0--3", 5, "0-0"}, {"abc", 5, "0-0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " in " + std::to_string(c.format));
    EXPECT_STREQ(cSpeciesManager::ageText(c.entry, c.format).text(), c.age);
  }
}
