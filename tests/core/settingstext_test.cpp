#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kvSettingsText.h"
#include "kvTest.h"

namespace {

using kvSettingsText::Entries;

class SettingsText : public kvTest {};

// The lines of a text that hold nothing but blanks, as an editor shows them.
int blankLines(const std::string& text) {
  int count = 0;
  bool blank = true;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r' || text[i] == '\n') {
      count += blank;
      blank = true;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    } else if (text[i] != ' ' && text[i] != '\t') {
      blank = false;
    }
  }
  return count;
}

// Whatever the lab typed, the entries are those the toolkit can hold; lines
// it cannot read are passed over.
TEST_F(SettingsText, ReadsWhatTheToolkitCanHoldAndPassesOverTheRest) {
  static const char nul[] = "[a]\nk=v\0w\nm=\xC3\xBC\n[b\0]\nn=1\n";
  const std::string withNul(nul, sizeof nul - 1);
  const struct {
    const char* name;
    std::string text;
    Entries entries;
  } cases[] = {
      {"no key", "[serialports]\n=/dev/ttyUSB1\n   =x\nCOM1=/dev/ttyUSB0\n", {{"serialports", {{"COM1", "/dev/ttyUSB0"}}}}},
      {"empty section", "[]\nCOM1=/dev/ttyUSB1\n[a]\nk=v\n", {{"a", {{"k", "v"}}}}},
      {"byte-order mark, CR, no key", std::string("\xEF\xBB\xBF[lab]\r=x\r\nk=v"), {{"lab", {{"k", "v"}}}}},
      {"CR line ends", "[a]\rk=1\r[b]\rm=2\r", {{"a", {{"k", "1"}}}, {"b", {{"m", "2"}}}}},
      {"before any section, comments", "x=1\n# c=2\n; d=3\n[a]\n  k =  v w  \n", {{"a", {{"k", "v w"}}}}},
      {"unclosed section keeps the one before", "[a]\n[b\nk=1\n[c]x\nm=2\n", {{"a", {{"k", "1"}}}, {"c", {{"m", "2"}}}}},
      {"the last of a key counts", "[a]\nk=1\n[b]\n[a]\nk=2\n", {{"a", {{"k", "2"}}}}},
      {"tabs are blanks", "[a]\nCOM1\t=/dev/ttyUSB0\n\tk\tx\t=\t1\t\nm=2\t3\n",
       {{"a", {{"COM1", "/dev/ttyUSB0"}, {"k\tx", "1"}, {"m", "2\t3"}}}}},
      {"quoted", "[a]\nk=\"a\\tb\\x41\\101\\\"\"rest\nm=\"cut\\\nn=\"\\400after\"\n",
       {{"a", {{"k", "a\tbAA\""}, {"m", "cut"}, {"n", ""}}}}},
      {"NUL and high bytes", withNul, {{"a", {{"k", "v"}, {"m", "\xC3\xBC"}, {"n", "1"}}}}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kvSettingsText::parse(c.text), c.entries);
  }
}

// The program's writes change only the lines of the entries that changed;
// the lab's comments, blank lines, unreadable lines and line ends stay.
TEST_F(SettingsText, RewriteKeepsWhatTheLabWrote) {
  const struct {
    const char* name;
    std::string text;
    Entries wanted;
    std::string expected;
  } cases[] = {
      {"comments and blank lines",
       "# COM1 is the USB adapter of the plate reader\n[serialports]\nCOM1=/dev/ttyUSB0\n\n; the program's own\n"
       "[settings]\n  winMainW = 700\nlanguage=English\n=typo\n",
       {{"serialports", {{"COM1", "/dev/ttyUSB0"}, {"COM2", "/dev/ttyUSB1"}}},
        {"settings", {{"winMainW", "800"}, {"tech", "2"}}},
        {"recents", {{"technicians", "anna"}}}},
       "# COM1 is the USB adapter of the plate reader\n[serialports]\nCOM1=/dev/ttyUSB0\nCOM2=/dev/ttyUSB1\n\n"
       "; the program's own\n[settings]\n  winMainW=800\n=typo\ntech=2\n\n[recents]\ntechnicians=anna\n"},
      {"Windows editor", "\xEF\xBB\xBF[settings]\r\nwinMainW=700\r\nold=1\r\n",
       {{"settings", {{"winMainW", "700"}, {"new", "a b "}}}},
       "\xEF\xBB\xBF[settings]\r\nwinMainW=700\r\nnew=\"a b \"\r\n"},
      {"no end on the last line", "[a]\nk=1", {{"a", {{"k", "1"}, {"m", "2"}}}, {"b", {{"n", "3"}}}},
       "[a]\nk=1\nm=2\n\n[b]\nn=3\n"},
      {"a removed key goes wherever it stands", "[a]\nk=1\n[b]\nx=0\n[a]\nk=2\n", {{"b", {{"x", "0"}}}},
       "[a]\n[b]\nx=0\n[a]\n"},
      {"mixed line ends, a key gone before a blank line", "[a]\nk=1\rgone=1\n\nz=2\n", {{"a", {{"k", "1"}, {"z", "2"}}}},
       "[a]\nk=1\r\n\nz=2\n"},
      {"mixed line ends, a key added before a blank line", "[a]\rk=1\n\n[b]\n", {{"a", {{"k", "1"}, {"m", "2"}}}},
       "[a]\rk=1\nm=2\r\n\n[b]\n"},
      {"new file", "", {{"settings", {{"language", "English"}}}, {"PAPER", {{"0", "[A4] 595"}}}},
       "[PAPER]\n0=[A4] 595\n\n[settings]\nlanguage=English\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = kvSettingsText::rewrite(c.text, c.wanted);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(kvSettingsText::parse(out), c.wanted);
  }
}

// Random texts of the characters that matter, rewritten to hold random
// entries: read back, they hold exactly those that can be written, and no
// blank line is lost (also where a key's line between a lone CR and a blank
// line goes, or one is added there).
// The comment lines a save added to the text it was made from, or dropped,
// carried over to the file as it is now: each added one below the line it
// stood below, in the file's line ends, once.
TEST_F(SettingsText, CommentsASaveChangedAreCarriedOver) {
  const struct {
    const char* name;
    std::string base, saved, now, expected;
  } cases[] = {
      {"below an entry, one dropped", "# old\n[p]\na=1\nb=2\n", "[p]\na=1\n# for b\nb=2\n",
       "# old\n[p]\na=5\nb=2\nc=3\n", "[p]\na=5\n# for b\nb=2\nc=3\n"},
      {"at the top, CRLF, a last line without its end", "[p]\r\na=1", "; top\r\n[p]\r\na=1\r\n# end",
       "[p]\r\na=2", "; top\r\n[p]\r\na=2\r\n# end\r\n"},
      {"below a header, and below a comment added with it", "[p]\na=1\n", "[p]\n# one\n# two\na=1\n",
       "[q]\nz=0\n[p]\na=1\n", "[q]\nz=0\n[p]\n# one\n# two\na=1\n"},
      {"already in the file", "[p]\na=1\n", "[p]\na=1\n# kept\n", "[p]\na=1\n# kept\n",
       "[p]\na=1\n# kept\n"},
      {"its line gone from the file: at the top", "[p]\na=1\n", "[p]\na=1\n# for a\n", "[r]\nx=1\n",
       "# for a\n[r]\nx=1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kvSettingsText::withNoteChanges(c.now, kvSettingsText::noteChanges(kvSettingsText::notes(c.base), c.saved)),
              c.expected);
  }
}

TEST_F(SettingsText, AnyTextRewrittenHoldsExactlyTheEntriesWanted) {
  std::mt19937 random(20261215);
  const std::string pieces[] = {"[",        "]",
                                "=",        "\"",
                                "\\",       "\r",
                                "\n",       "\r\n",
                                " ",        "\t",
                                "#",        ";",
                                "a",        "b",
                                "k",        "x1",
                                "\xC3\xBC", std::string(1, '\0'),
                                "\x7f",     "\xEF\xBB\xBF",
                                "[a]\n",    "[b]\n",
                                "k=v\n",    "k=v\r",
                                "b=w\r",    "b=w\n",
                                "x1=y\r",   "[a]\r",
                                "\n",       "\r"};
  const std::string names[] = {"a", "b", "k", "x1", " a", "a b", "#c", "[d", "e]", "=f", "", "\t", "\xC3\xBC"};
  const std::string values[] = {"", "v", " v", "v ", "\"q\"", "a\\b", "\n", "\xC3\xBC", "\x7f", "x=y", "[s]"};
  for (int round = 0; round < 3000; round++) {
    std::string text;
    for (int n = random() % 40; n > 0; n--) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    Entries wanted = round % 3 ? kvSettingsText::parse(text) : Entries();
    for (int n = random() % 6; n > 0; n--) {
      const std::string& s = names[random() % (sizeof names / sizeof names[0])];
      const std::string& k = names[random() % (sizeof names / sizeof names[0])];
      if (random() % 3 == 0 && !wanted.empty()) {
        // One of the text's keys goes: the lines around it close up.
        auto section = std::next(wanted.begin(), random() % wanted.size());
        if (!section->second.empty())
          section->second.erase(std::next(section->second.begin(), random() % section->second.size()));
      } else {
        wanted[s][k] = values[random() % (sizeof values / sizeof values[0])];
      }
    }
    Entries expected;
    for (const auto& s : wanted)
      for (const auto& k : s.second)
        if (kvSettingsText::writable(s.first, k.first)) expected[s.first][k.first] = k.second;
    const std::string out = kvSettingsText::rewrite(text, wanted);
    ASSERT_EQ(kvSettingsText::parse(out), expected) << "round " << round;
    ASSERT_GE(blankLines(out), blankLines(text)) << "round " << round;
    ASSERT_EQ(kvSettingsText::rewrite(out, wanted), out) << "round " << round;
  }
}

}  // namespace
