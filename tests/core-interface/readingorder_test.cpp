#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "kvReadingOrder.h"
#include "kvTest.h"

class ReadingOrder : public kvTest {};

// Stored as typed, shown in reading order: a Hebrew word reads from the
// right (it showed its letters backwards), Arabic letters join (they showed
// apart), numbers keep their digits' order, brackets face the text they
// hold, and a line of the left-to-right scripts stays as typed.
TEST_F(ReadingOrder, ALineShowsInReadingOrder) {
  const struct {
    const char* name;
    const char* typed;
    kvOrder order;
    const char* shown;
  } cases[] = {
      {"Hebrew word", "\u05E9\u05DC\u05D5\u05DD", kvOrder::reading, "\u05DD\u05D5\u05DC\u05E9"},
      // Seen initial, lam and alef as their ligature, meem alone.
      {"Arabic word joined", "\u0633\u0644\u0627\u0645", kvOrder::reading, "\uFEE1\uFEFC\uFEB3"},
      {"Arabic letters that join on neither side", "\u0627 \u062F", kvOrder::reading, "\uFEA9 \uFE8D"},
      {"English line with a Hebrew name", "Owner \u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF, barn 7", kvOrder::reading,
       "Owner \u05DF\u05D4\u05DB \u05D3\u05D5\u05D3, barn 7"},
      {"number in a Hebrew line", "\u05D2\u05D9\u05DC 12 \u05E9\u05D1\u05D5\u05E2\u05D5\u05EA", kvOrder::reading,
       "\u05EA\u05D5\u05E2\u05D5\u05D1\u05E9 12 \u05DC\u05D9\u05D2"},
      {"number and decimals in an Arabic line", "\u062F 1.25 \u0645", kvOrder::reading, "\uFEE1 1.25 \uFEA9"},
      {"Latin and digits in a Hebrew line", "\u05D7\u05D5\u05D5\u05D4 Mill Road 12", kvOrder::reading,
       "Mill Road 12 \u05D4\u05D5\u05D5\u05D7"},
      {"brackets in a Hebrew line", "(\u05D0\u05D1)", kvOrder::reading, "(\u05D1\u05D0)"},
      {"a line of a left-to-right paragraph", "\u05D0\u05D1, Anna", kvOrder::leftToRight, "\u05D1\u05D0, Anna"},
      {"the same line read by its first letter", "\u05D0\u05D1, Anna", kvOrder::reading, "Anna ,\u05D1\u05D0"},
      {"a line of a right-to-left paragraph", "Anna, \u05D0\u05D1", kvOrder::rightToLeft, "\u05D1\u05D0 ,Anna"},
      {"a Latin line of a right-to-left paragraph", "Mill Road 12.", kvOrder::rightToLeft, ".Mill Road 12"},
      {"typed order", "\u05E9\u05DC\u05D5\u05DD (\u0633\u0644\u0627\u0645)", kvOrder::typed,
       "\u05E9\u05DC\u05D5\u05DD (\u0633\u0644\u0627\u0645)"},
      {"Latin", "Mill Road (north) 12-3, M\u00FCller \u00C6r\u00F8 \u0141\u00F3d\u017A", kvOrder::leftToRight,
       "Mill Road (north) 12-3, M\u00FCller \u00C6r\u00F8 \u0141\u00F3d\u017A"},
      {"8-bit bytes of an older file", "O\x92" "Brien \xD6l \xFF", kvOrder::reading, "O\x92" "Brien \xD6l \xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kvVisualLine(c.typed, c.order), c.shown);
  }
}

// A paragraph's lines read in the direction of its first letter that has
// one, so that a wrapped paragraph's lines all run one way.
TEST_F(ReadingOrder, AParagraphTakesTheDirectionOfItsFirstLetter) {
  const struct {
    const char* paragraph;
    kvOrder order;
  } cases[] = {
      {"12 \u05D0 Anna", kvOrder::rightToLeft},
      {"Vaccinated 12.3. by \u05D3\u05D5\u05D3", kvOrder::leftToRight},
      {"\u2067Anna\u2069 \u05D0", kvOrder::rightToLeft},  // an isolated name first
      {"12, 13 \u202B", kvOrder::reading},
      // The next paragraph's letters are its own.
      {"12, 13\n\u05D0 Anna", kvOrder::reading},
  };
  for (const auto& c : cases) EXPECT_EQ(kvParagraphOrder(c.paragraph, strlen(c.paragraph)), c.order) << c.paragraph;
}

// Where a font lacks a joined form, the letter shows (as itself where the font
// has it, else as its box, one for each letter), in its place of the line; a
// form stored (pasted from a document) that the font lacks shows as the
// letters it stands for, read in their order.
TEST_F(ReadingOrder, AFontLackingJoinedFormsShowsTheLetters) {
  const auto noArabic = [](FXuint c) { return c < 0x600; };
  const auto lettersOnly = [](FXuint c) { return c < 0x700; };
  const auto noLigatures = [](FXuint c) { return c < 0xFEF5 || c > 0xFEFC; };
  const struct {
    const char* name;
    const char* typed;
    std::function<bool(FXuint)> has;
    const char* shown;
  } cases[] = {
      {"no Arabic", "\u0633\u0644\u0627\u0645", noArabic, "\u0645\u0627\u0644\u0633"},
      {"letters only", "\u0633\u0644\u0627\u0645", lettersOnly, "\u0645\u0627\u0644\u0633"},
      {"no ligatures", "\u0633\u0644\u0627\u0645", noLigatures, "\uFEE1\uFE8E\uFEE0\uFEB3"},
      {"a stored ligature, letters only", "\u062F \uFEFB", lettersOnly, "\u0627\u0644 \u062F"},
      {"a stored ligature, no Arabic", "\u062F \uFEFB", noArabic, "\uFEFB \u062F"},
      {"a stored final alef, letters only", "\u0628\uFE8E", lettersOnly, "\u0627\u0628"},
      {"every form", "\u062F \uFEFB", [](FXuint) { return true; }, "\uFEFB \uFEA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kvVisualLine(c.typed, strlen(c.typed), kvOrder::reading, c.has), c.shown);
  }
}
