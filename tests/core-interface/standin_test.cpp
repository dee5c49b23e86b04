#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kvStandIn.h"
#include "kvTest.h"

class StandIn : public kvTest {};

// What shows for a character a font lacks, on the screen and on paper. A
// compatibility form stands in as its characters only where the font has
// every one of them; else it is the box, one for the character, as for any
// other: the company mark with a font lacking its ideograph is no "()", and
// an Arabic form pasted from a document, with a font lacking its letters,
// does not vanish.
TEST_F(StandIn, ACompatibilityFormStandsInOnlyWhereTheFontHasAllItsCharacters) {
  const auto latin = [](FXuint c) { return c < 0x80; };
  const auto latinAndIdeograph = [](FXuint c) { return c < 0x80 || c == 0x682A; };
  const auto latinAndLam = [](FXuint c) { return c < 0x80 || c == 0x644; };
  const auto arabicLetters = [](FXuint c) { return c < 0x80 || (c >= 0x600 && c < 0x700); };
  const sStandIn::Kind BOX = sStandIn::BOX, TEXT = sStandIn::TEXT, NOTHING = sStandIn::NOTHING;
  const struct {
    const char* name;
    FXuint c;
    std::function<bool(FXuint)> has;
    sStandIn::Kind kind;
    const char* text;  // of a TEXT stand-in
  } cases[] = {
      {"company mark, no ideograph", 0x3231, latin, BOX, ""},
      {"company mark, with its ideograph", 0x3231, latinAndIdeograph, TEXT, "(\u682A)"},
      {"lam-alef ligature, no Arabic", 0xFEFB, latin, BOX, ""},
      {"lam-alef ligature, lam only", 0xFEFB, latinAndLam, BOX, ""},
      {"lam-alef ligature, the letters", 0xFEFB, arabicLetters, TEXT, "\u0644\u0627"},
      {"final alef, no Arabic", 0xFE8E, latin, BOX, ""},
      {"final alef, the letters", 0xFE8E, arabicLetters, TEXT, "\u0627"},
      {"one half, no fraction slash", 0xBD, latin, BOX, ""},
      {"fi ligature", 0xFB01, latin, TEXT, "fi"},
      {"full-width letter", 0xFF21, latin, TEXT, "A"},
      {"zero-width space", 0x200B, latin, NOTHING, ""},
      {"right-to-left mark", 0x200F, latin, NOTHING, ""},
      {"TAB", '\t', latin, TEXT, " "},
      {"non-breaking hyphen", 0x2011, latin, TEXT, "-"},
      {"ideograph", 0x4E2D, latin, BOX, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const sStandIn s = kvStandIn(c.c, c.has);
    EXPECT_EQ(s.kind, c.kind);
    if (s.kind == TEXT) {
      EXPECT_EQ(s.text, c.text);
    }
  }
}
