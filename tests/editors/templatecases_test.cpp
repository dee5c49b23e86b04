// The checks of a typed case cell of the template editor, without a window.
#include <gtest/gtest.h>

#include <string>

#include "cLanguage.h"
#include "cTemplateCases.h"
#include "kvTest.h"

namespace {

// Stub callbacks replace the database: new case and population ids are fixed, only P1 has an age,
// and the template date is what an emptied bleed date takes. ageFormat is the divisor of
// single-number ages, as 30 at 7 gives "4-2" and at 5 gives "6-0".
sCaseCellContext context(int ageFormat = 7) {
  sCaseCellContext c;
  c.newCaseId = [] { return FXString("Case #9"); };
  c.newPopulationId = [] { return FXString("Population #4"); };
  // Only population P1 is known: it is 2-1 old at any date.
  c.populationAge = [](const FXString& p, const FXString&) { return p == "P1" ? FXString("2-1") : FXString(); };
  c.templateDate = "2026-12-14";
  c.ageFormat = ageFormat;
  return c;
}

// A valid row with the unknown population P9 and age 1-1, so that a check which sets the age shows
// up against "1-1".
tCaseRow row(const char* name) {
  tCaseRow r;
  r[KV_CELL_NAME] = name;
  r[KV_CELL_COUNT] = "1";
  r[KV_CELL_POPULATION] = "P9";
  r[KV_CELL_BLEED] = "2026-01-01";
  r[KV_CELL_AGE] = "1-1";
  r[KV_CELL_REPLICATES] = "0";
  r[KV_CELL_FACTOR] = "1";
  return r;
}

class TemplateCases : public kvTest {};

// A refused cell is emptied and returns its key; an accepted one is normalised in place. Count is
// capped at 1000, replicates at 3 and factor at 4, and empty ones become 1, 0 and 1.
TEST_F(TemplateCases, TypedCellsAreCheckedAndNormalised) {
  struct Case {
    int column;
    const char* typed;
    const char* key;   // the failing check, or null
    const char* text;  // the cell afterwards
    int ageFormat;
  } cases[] = {
      {KV_CELL_COUNT, "0", "str_invalid_nzero", "", 7},
      {KV_CELL_COUNT, "2500", nullptr, "1000", 7},
      {KV_CELL_COUNT, "12x", "str_invalid_pnum", "", 7},
      {KV_CELL_COUNT, "", nullptr, "1", 7},
      {KV_CELL_COUNT, "-3", "str_invalid_pnum", "", 7},
      // Many digits are read clamped and capped, never wrapped.
      {KV_CELL_COUNT, "99999999999999999999", nullptr, "1000", 7},
      {KV_CELL_COUNT, "4294967297", nullptr, "1000", 7},
      {KV_CELL_REPLICATES, "7", nullptr, "3", 7},
      {KV_CELL_REPLICATES, "0", nullptr, "0", 7},
      {KV_CELL_REPLICATES, "", nullptr, "0", 7},
      {KV_CELL_REPLICATES, "1.5", "str_invalid_pnum04", "", 7},
      {KV_CELL_FACTOR, "9", nullptr, "4", 7},
      {KV_CELL_FACTOR, "0", "str_invalid_nzero", "", 7},
      {KV_CELL_FACTOR, "", nullptr, "1", 7},
      {KV_CELL_AGE, "30", nullptr, "4-2", 7},
      {KV_CELL_AGE, "2-9", nullptr, "3-2", 7},
      {KV_CELL_AGE, "30", nullptr, "6-0", 5},
      {KV_CELL_AGE, "2000-0", nullptr, "999-0", 7},
      {KV_CELL_AGE, "2 weeks", "str_invalid_age", "", 7},
      {KV_CELL_AGE, "", nullptr, "0-0", 7},
      {KV_CELL_BLEED, "2008-6-1", nullptr, "2008-06-01", 7},
      {KV_CELL_BLEED, "8-6-1", nullptr, "1908-06-01", 7},
      {KV_CELL_BLEED, "2008/6/1", "str_invalid_date", "", 7},
      {KV_CELL_BLEED, "2008-6", "str_invalid_date", "", 7},
      {KV_CELL_BLEED, "2024-2-29", nullptr, "2024-02-29", 7},
      // Days the calendar does not have, and other forms (told apart).
      {KV_CELL_BLEED, "2025-13-01", "str_invalid_notdate", "", 7},
      {KV_CELL_BLEED, "2025-02-31", "str_invalid_notdate", "", 7},
      {KV_CELL_BLEED, "2023-02-29", "str_invalid_notdate", "", 7},
      {KV_CELL_BLEED, "29.02.2024", "str_invalid_date", "", 7},
      {KV_CELL_BLEED, "31.02.2025", "str_invalid_date", "", 7},
      {KV_CELL_BLEED, "29.02.2023", "str_invalid_date", "", 7},
      {KV_CELL_BLEED, "2025-1-1 and more", "str_invalid_date", "", 7},
      {KV_CELL_BLEED, "", nullptr, "2026-12-14", 7},
      {KV_CELL_NAME, "Flock 7 #2-a/b", nullptr, "Flock 7 #2-a/b", 7},
      {KV_CELL_NAME, "A_1", "str_invalid_numlet", "", 7},
      {KV_CELL_NAME, "O'Neil", "str_invalid_numlet", "", 7},
      {KV_CELL_NAME, "tab\there", "str_invalid_numlet", "", 7},
      {KV_CELL_NAME, "M\xC3\xBCller", "str_invalid_numlet", "", 7},
      {KV_CELL_NAME, "taken", "str_invalid_duplid", "", 7},
      {KV_CELL_NAME, "", nullptr, "Case #9", 7},
      {KV_CELL_POPULATION, "", nullptr, "Population #4", 7},
      {KV_CELL_POPULATION, "P_1", "str_invalid_numlet", "", 7},
      {KV_CELL_POPULATION, "line\nfeed", "str_invalid_numlet", "", 7},
      {KV_CELL_POPULATION, "\xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1", "str_invalid_numlet", "", 7},
  };
  // Each case gets fresh rows: row 0, "taken", supplies the duplicate name, and row 1 is checked
  // and must leave row 0 alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " '" + c.typed + "'");
    std::vector<tCaseRow> rows = {row("taken"), row("mine")};
    rows[1][c.column] = c.typed;
    // checkCell both returns the failing key, or null, and rewrites the checked cell.
    const char* key = cTemplateCases::checkCell(rows, 1, c.column, context(c.ageFormat));
    EXPECT_STREQ(key, c.key);
    EXPECT_EQ(std::string(rows[1][c.column].text()), c.text);
    EXPECT_EQ(std::string(rows[0][KV_CELL_NAME].text()), "taken");
  }
  // A duplicate name with a refused character: the later check's key wins.
  std::vector<tCaseRow> rows = {row("a_b"), row("a_b")};
  // Both rows are named "a_b", so the duplicate check fails as well as the character check.
  EXPECT_STREQ(cTemplateCases::checkCell(rows, 1, KV_CELL_NAME, context()), "str_invalid_numlet");
}

// Names and populations take only ASCII letters: the refusal of "Müller"
// or "Λάρισα", which are letters too, says which letters are taken.
TEST_F(TemplateCases, TheRefusalOfANameSaysWhichCharactersAreTaken) {
  // Loads the English texts, so the phrases below are looked for in one known language.
  kvLoadEnglish();
  const std::string text = kvText("str_invalid_numlet").text();
  for (const char* part : {"A to Z", "without accents", "0 to 9", "# - /"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

// An age follows the population: P1 gives its stored "2-1", and any other population gives "0-0".
// A bleed date change with the unknown P9 also gives "0-0".
TEST_F(TemplateCases, PopulationAndBleedDateSetTheAge) {
  struct Case {
    int column;
    const char* typed;
    const char* age;
  } cases[] = {
      {KV_CELL_POPULATION, "P1", "2-1"},
      {KV_CELL_POPULATION, "New flock", "0-0"},
      // A refused population still moves the age along.
      {KV_CELL_POPULATION, "P_1", "0-0"},
      {KV_CELL_BLEED, "2009-1-1", "0-0"},
      {KV_CELL_BLEED, "", "0-0"},
      // An emptied population takes a new id and leaves the age.
      {KV_CELL_POPULATION, "", "1-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<tCaseRow> rows = {row("a")};
    rows[0][c.column] = c.typed;
    cTemplateCases::checkCell(rows, 0, c.column, context());
    EXPECT_EQ(std::string(rows[0][KV_CELL_AGE].text()), c.age);
  }
  // With P1 set, a bleed date change looks the age up again; the stub ignores the date, so "2-1"
  // comes back.
  std::vector<tCaseRow> rows = {row("a")};
  rows[0][KV_CELL_POPULATION] = "P1";
  rows[0][KV_CELL_BLEED] = "2009-1-1";
  cTemplateCases::checkCell(rows, 0, KV_CELL_BLEED, context());
  EXPECT_EQ(std::string(rows[0][KV_CELL_AGE].text()), "2-1");
}

// Keys run a..z, then aa..zz, then aaa. For 999, subtracting the 702 shorter keys leaves 297 =
// 0·676 + 11·26 + 11, which gives "all".
TEST_F(TemplateCases, SampleKeysAreBijectiveBase26) {
  const std::pair<int, const char*> keys[] = {{0, "a"},   {25, "z"},   {26, "aa"}, {27, "ab"},
                                              {701, "zz"}, {702, "aaa"}, {999, "all"}};
  for (const auto& k : keys) EXPECT_EQ(std::string(cTemplateCases::sampleKey(k.first).text()), k.second) << k.first;
}

}  // namespace
