#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvTest.h"
#include "kvTextLines.h"

namespace {

// Every character (not byte) one unit wide, so widths count characters.
FXint characters(const FXchar* text, FXint length) {
  FXint n = 0;
  for (FXint i = 0; i < length; i++)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) n++;
  return n;
}

std::vector<std::string> broken(const std::string& text, int width) {
  std::vector<std::string> out;
  for (const FXString& line : kvLineTexts(text.c_str(), kvBreakLines(text.c_str(), width, characters)))
    out.push_back(line.text());
  return out;
}

}  // namespace

class TextLines : public kvTest {};

TEST_F(TextLines, LinesBreakBetweenWordsAndLongWordsBetweenCharacters) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    int width;
    Lines lines;
  } cases[] = {
      {"fits", "Mill Road Growers", 17, {"Mill Road Growers"}},
      {"no width: only typed breaks", "Mill Road Growers\nBarn 7", 0, {"Mill Road Growers", "Barn 7"}},
      {"between words", "Mill Road Growers", 10, {"Mill Road", "Growers"}},
      {"as many words as fit", "aa bb cc dd ee", 8, {"aa bb cc", "dd ee"}},
      {"blanks at a break shown on neither line", "aa  \t bb", 3, {"aa", "bb"}},
      {"typed breaks and empty lines stay", "aa bb\n\ncc", 2, {"aa", "bb", "", "cc"}},
      {"a word wider than the line", "Northfield Ltd", 4, {"Nort", "hfie", "ld", "Ltd"}},
      {"a wide word after a short one", "to Northfield", 6, {"to", "Northf", "ield"}},
      {"never inside a character", "\xCE\x91\xCE\x92\xCE\x93\xCE\x94\xCE\x95", 2,
       {"\xCE\x91\xCE\x92", "\xCE\x93\xCE\x94", "\xCE\x95"}},
      {"at least one character a line", "abc", 0 + 1, {"a", "b", "c"}},
      {"blanks of the whole line kept when it fits", "ab  ", 4, {"ab  "}},
      {"empty", "", 5, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(broken(c.text, c.width), c.lines) << c.name;
}

// Whatever the text and width: no line wider than the width unless it is one
// character, and the lines with what lies between them give back the text,
// with only blanks and line breaks between lines.
TEST_F(TextLines, NothingButBlanksIsLeftOut) {
  const std::string texts[] = {
      "Owner \"Northfield Poultry Farms Ltd\", grower \"Mill Road Growers\",\nunit \"4\"",
      "Word001 Word002 Word003 Word004 Word005 Word006 Word007 Word008 Word009 Word010",
      "Averyveryveryverylongwordwithoutanyblanks and then some",
      "  leading blanks\tand tabs  \n\n trailing  ",
      "\xCE\x9A\xCE\xB1\xCF\x81\xCE\xB1\xCE\xBC\xCE\xAC\xCE\xBD\xCE\xBF\xCF\x82 \xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1",
  };
  for (const std::string& text : texts)
    for (int width = 1; width <= 40; width++) {
      const FXString t = text.c_str();
      const std::vector<sTextLine> lines = kvBreakLines(t, width, characters);
      FXint at = 0;
      for (const sTextLine& l : lines) {
        ASSERT_LE(at, l.begin) << text << " / " << width;
        for (FXint i = at; i < l.begin; i++)
          EXPECT_TRUE(t[i] == ' ' || t[i] == '\t' || t[i] == '\n') << text << " / " << width << ": lost " << t[i];
        const FXint w = characters(&t[l.begin], l.end - l.begin);
        EXPECT_TRUE(w <= width || w == 1) << text << " / " << width << ": " << t.mid(l.begin, l.end - l.begin).text();
        at = l.end;
      }
      for (FXint i = at; i < t.length(); i++) EXPECT_TRUE(t[i] == ' ' || t[i] == '\t') << text << " / " << width;
    }
}

// A text of a hand-edited file may be huge: breaking it measures each part
// of it a bounded number of times, never the rest of the text for each line.
TEST_F(TextLines, AHugeTextIsMeasuredInProportionToItsLength) {
  for (const std::string& unit : {std::string("word "), std::string("x")}) {
    std::string text;
    while (text.size() < 200000) text += unit;
    long measured = 0;
    auto counting = [&measured](const FXchar* s, FXint n) {
      measured += n;
      return characters(s, n);
    };
    const std::vector<sTextLine> lines = kvBreakLines(text.c_str(), 80, counting);
    EXPECT_GT(lines.size(), 2000u);
    EXPECT_LT(measured, 400L * static_cast<long>(text.size())) << "measured the rest of the text again and again";
  }
}

TEST_F(TextLines, ShortenedToTheLinesAllowedWithAVisibleMark) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    int width, maxLines;
    Lines lines;
  } cases[] = {
      {"fits whole", "C1 - Flock 12 - AEV", 30, 2, {"C1 - Flock 12 - AEV"}},
      {"two lines whole", "C1 - Flock 12 - AEV", 10, 2, {"C1 - Flock", "12 - AEV"}},
      {"cut where the mark fits", "C1 - Flock 12 - AEV - 2026", 10, 2, {"C1 - Flock", "12 - AE..."}},
      {"one line", "Northfield Poultry Farms", 12, 1, {"Northfiel..."}},
      {"no blank before the mark", "ab cd ef gh", 5, 1, {"ab..."}},
      {"only the mark fits", "Northfield", 3, 1, {"..."}},
  };
  for (const Case& c : cases) {
    Lines got;
    for (const FXString& l : kvBreakLinesShortened(c.text.c_str(), c.width, c.maxLines, characters))
      got.push_back(l.text());
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

// A text for a place of a width (a table cell): each line wider than it cut
// to its beginning and the mark, the lines that fit as they are.
TEST_F(TextLines, CutToAWidthLineByLine) {
  const struct {
    const char* name;
    const char* text;
    int width;
    const char* cut;
  } cases[] = {
      {"fits", "C1 Flock 12", 11, "C1 Flock 12"},
      {"one line cut", "Northfield Poultry Farms", 12, "Northfiel..."},
      {"only the wide line cut", "Northfield Poultry\n0.123", 8, "North...\n0.123"},
      {"the second line cut", "(POS)\n0.1234567890", 8, "(POS)\n0.123..."},
      {"empty", "", 5, ""},
      {"an empty line kept", "Northfield\n\nBarn", 6, "Nor...\n\nBarn"},
      {"letters past Latin-1 kept whole", u8"Łódź Żabno Œuvre", 8, u8"Łódź..."},
  };
  for (const auto& c : cases) EXPECT_STREQ(kvCutToWidth(c.text, c.width, characters).text(), c.cut) << c.name;
}
