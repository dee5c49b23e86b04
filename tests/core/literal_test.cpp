#include <gtest/gtest.h>

#include "kvLiteral.h"
#include "kvTest.h"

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

}  // namespace
