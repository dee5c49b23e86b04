#include <gtest/gtest.h>

#include <string>

#include "kvLiteral.h"
#include "kvTest.h"
#include "kvUnicode.h"

namespace {

class LiteralText : public kvTest {};

// What the toolkit's labels make of a text: the shown text and the hot key.
// A name passed through kvLiteral comes out as it is, with no key, wherever
// its '&' stand.
TEST_F(LiteralText, ShowsAsGivenAndTakesNoHotKey) {
  const char* const names[] = {
      "Smith & Co",
      "/root/.foxrc/Vardok & Sons - The Experts (www.vardok-sons.example)/Kavrel Software",
      "O'Brien & Sons",
      "&Save",
      "R&D",
      "Salt && Pepper",
      "&&&",
      "ends with &",
      "&",
      "",
      "no mark",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const FXString shown = kvLiteral(name);
    EXPECT_STREQ(FX::stripHotKey(shown).text(), name);
    EXPECT_EQ(FX::parseHotKey(shown), 0u);
    EXPECT_EQ(FX::findHotKey(shown), -1);
  }
}

// Text pasted from a spreadsheet holds TABs and line breaks. A label shows
// what its text holds up to the first TAB (the rest becomes its tooltip); a
// row splits into columns at each TAB; a chooser's item and a field are one
// line. Each TAB and line break comes out as one blank, and nothing else of
// the text changes.
TEST_F(LiteralText, TabsAndLineBreaksBecomeBlanks) {
  struct Case {
    const char* text;
    const char* literal;  // for a label
    const char* line;     // for a cell, an item or a field
  } cases[] = {
      {"Routine\tcheck", "Routine check", "Routine check"},
      {"Flock\tNorth\t& Sons", "Flock North && Sons", "Flock North & Sons"},
      {"\tlead\t\ttrail\t", " lead  trail ", " lead  trail "},
      {"Owner:\nGrower", "Owner:\nGrower", "Owner: Grower"},
      {"Windows\r\nline", "Windows\r\nline", "Windows line"},
      {"old Mac\rline\n\n", "old Mac\rline\n\n", "old Mac line  "},
      {"M\xC3\xBCller\t\xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1",
       "M\xC3\xBCller \xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1",
       "M\xC3\xBCller \xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1"},
      {"plain", "plain", "plain"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(kvLiteral(c.text).text(), c.literal);
    EXPECT_STREQ(kvOneLine(c.text).text(), c.line);
    // As the toolkit's label takes it when built: all of it shown, no tooltip.
    const FXString built = kvLiteral(c.text);
    EXPECT_STREQ(FX::stripHotKey(built.section('\t', 0)).text(), FXString(c.literal).substitute("&&", "&").text());
    EXPECT_TRUE(built.section('\t', 1).empty());
  }
}

// A stored text shows as printing and search read it: bytes of an older
// file that are no UTF-8 as the Windows characters they were written as,
// letters with separate accents put together. Each showed cut at its first
// such byte, or with a gap where the accent stood.
TEST_F(LiteralText, StoredTextShowsAsItPrintsAndIsFound) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"O\x92" "Brien", "O\xE2\x80\x99" "Brien"},
      {"\x93" "Flock\x94 \x96 north \x80" "5", "\xE2\x80\x9C" "Flock\xE2\x80\x9D \xE2\x80\x93 north \xE2\x82\xAC" "5"},
      {"M\xFCller Stra\xDF" "e \xC6r\xF8", "M\xC3\xBCller Stra\xC3\x9F" "e \xC3\x86r\xC3\xB8"},
      {"Ju\xCC\x88rgen Mu\xCC\x88ller Hof", "J\xC3\xBCrgen M\xC3\xBCller Hof"},
      {"M\xC3\xBCller \xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1", "M\xC3\xBCller \xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1"},
      {"plain & simple", "plain & simple"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_STREQ(kvShown(c.stored).text(), c.shown);
    EXPECT_STREQ(kvOneLine(c.stored).text(), c.shown);
    EXPECT_STREQ(kvLiteral(c.stored).text(), FXString(c.shown).substitute("&", "&&").text());
    // The one reading: printing and search take the bytes so.
    EXPECT_EQ(kvComposed(c.stored, strlen(c.stored)), c.shown);
    EXPECT_EQ(kvFold(c.stored, strlen(c.stored)), kvFold(c.shown, strlen(c.shown)));
  }
}

// The toolkit's widgets draw a text in one request to the display, which
// ends the program past some 250,000 characters, and measure a line in 16
// bits of pixels: a widget is handed at most kvShownMost characters, a line
// kvLineMost, and a longer text shows where it was cut.
TEST_F(LiteralText, ALongTextIsCutWhereItShowsCut) {
  const std::string letter = "\xC3\xA9";  // two bytes
  for (const std::string& unit : {std::string("a"), letter}) {
    SCOPED_TRACE(unit);
    std::string fits, longer;
    for (FXint i = 0; i < kvShownMost; i++) fits += unit;
    for (FXint i = 0; i < 300000; i++) longer += unit;
    EXPECT_EQ(kvShown(fits.c_str()).text(), fits);
    const FXString shown = kvShown(FXString(longer.data(), static_cast<FXint>(longer.size())));
    EXPECT_EQ(shown.count(), kvShownMost + 1);
    EXPECT_EQ(std::string(shown.text()), fits + "\xE2\x80\xA6");
    // A line shows its beginning in a field or an item as wide as the screen.
    EXPECT_EQ(std::string(kvOneLine(longer.c_str()).text()), fits.substr(0, kvLineMost * unit.size()) + "\xE2\x80\xA6");
    EXPECT_EQ(kvLiteral(longer.c_str()).count(), kvShownMost + 1);
  }
}

}  // namespace
