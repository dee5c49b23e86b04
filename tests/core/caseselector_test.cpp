// Case searches of the case browser on a real database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cCaseManager.h"
#include "cCaseSelector.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cPopulationManager.h"
#include "core.h"
#include "kvCalendar.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

using Ids = std::vector<std::string>;

// One stored case. addCase below passes its fields in column order and fixed values for the rest.
struct sCaseRow {
  const char* id;
  const char* assay;
  const char* population;
  const char* readingDate;
  const char* bleedDate;
  // The detailed search compares these three as numbers, not as text.
  int count, replicates, factor;
  const char* lot;
  const char* expiry;
  const char* veterinarian;
  const char* technician;
  const char* reason;
  const char* sampleType;
  const char* comments;
  const char* age;
  const char* templateId;
};

// Stored in this order; searches hand cases back in the same order.
const sCaseRow fixtureCases[] = {
    {"ab12", "A1", "p1", "2008-03-05", "2008-01-15", 5, 1, 1, "L1", "2009-01-31", "V1", "Ann", "Routine", "Serum",
     "first bleed", "3-0", "T1"},
    {"xab", "A1", "P1", "2008-03-20", "2008-03-31", 12, 2, 2, "L2", "2009-02-28", "V2", "Bob", "Export", "Plasma", "",
     "4-6", "T1"},
    {"ab", "B1", "P10", "2008-04-01", "2008-04-01", 24, 1, 3, "L1", "2009-01-31", "V1", "Ann", "Routine", "Serum", "",
     "2-6", "T2"},
    {"ab7", "A1", "P2", "2007-12-31", "2007-12-31", 7, 3, 1, "K9", "2008-06-30", "V1", "Ann", "Routine", "Serum", "",
     "5-0", "T1"},
    {"ac", "B1", "P2", "2008-02-10", "2008-02-01", 96, 1, 4, "L3", "2009-01-31", "V3", "Cy", "Routine", "Serum", "",
     "3-6", "T1"},
    {"ac1", "C1", "P3", "2008-03-31", "2008-04-02", 100, 2, 1, "L2", "2009-01-31", "V1", "Ann", "Routine", "Serum", "",
     "4-0", "T1"},
    {"Ölbach", "A1", "Ölpop", "2008-05-01", "2008-05-01", 8, 1, 1, "L1", "2009-01-31", "V1", "Ann", "Routine", "Serum",
     "", "1-2", "T1"},
};

struct sPopulationRow {
  const char* id;
  const char* birthDate;
  const char* breed1;
  const char* breed2;
  const char* owner;
  const char* grower;
  const char* vaccine;
  const char* unit;
  const char* location;
  const char* sublocation;
};

// Populations named by the fixture cases. Case ab12 names "p1" and P2's owner is "o1", so a search
// must ignore case, both when joining a case to its population and when matching an owner, to find
// them.
const sPopulationRow fixturePopulations[] = {
    {"P1", "2007-10-01", "B1", "---", "O1", "G1", "VP1", "U1", "North", "Barn 1"},
    {"P10", "2008-01-01", "B2", "B1", "O2", "G1", "VP2", "U2", "South", "Barn 2"},
    {"P2", "2007-11-01", "B1", "---", "o1", "G2", "VP1", "U1", "North", "Shed"},
    {"P3", "2008-02-01", "B3", "---", "O3", "G2", "---", "U3", "East", ""},
    {"Ölpop", "2008-04-01", "B1", "---", "Ölwerk", "G1", "VP1", "U1", "West", ""},
};

// Fills the columns sCaseRow lacks with fixed values, so test cases differ only in the fields they
// set.
bool addCase(const sCaseRow& c) {
  return cCaseManager::addCase(c.id, "R1", c.readingDate, c.technician, c.reason, c.veterinarian, c.assay, c.lot,
                               c.expiry, c.sampleType, c.bleedDate, c.replicates, c.factor, c.population, c.age,
                               c.count, c.templateId, 1, 1, 0, 0, 1, "1", "", c.comments);
}

// The ids of a search's cases, in their order.
Ids idsOf(const cCaseList& cases) {
  // Ids are kept in list order, so each expectation checks the order as well as the members.
  Ids ids;
  for (const sCaseObject& c : cases) ids.push_back(c.id);
  return ids;
}

// Each test gets a main window, the parent of every icon list criteria() makes, and a fresh
// criteria array. TearDown frees the window and the array; the icon lists are not deleted one by
// one.
class CaseSelector : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    // The window exists before any list is made on it.
    window = new FXMainWindow(oApplicationManager, "search");
    resetCriteria();
  }
  void TearDown() override {
    delete window;
    delete[] criteriaList;
    kvTest::TearDown();
  }
  // Populations go in before the cases that name them. ASSERT_TRUE inside this void helper leaves
  // fill only, not the test.
  void fill() {
    for (const sPopulationRow& p : fixturePopulations)
      ASSERT_TRUE(cPopulationManager::addPopulation(p.id, "", p.birthDate, p.breed1, p.breed2, p.owner, p.grower,
                                                    p.vaccine, p.unit, p.location, p.sublocation, ""));
    for (const sCaseRow& c : fixtureCases) ASSERT_TRUE(addCase(c));
  }

  // The assays chosen in the browser's list.
  static std::vector<FXString> assays(const std::vector<const char*>& chosen) {
    // Turns the chosen assay ids into the FXString list makeQuickSelection takes; an empty list
    // means every assay.
    return std::vector<FXString>(chosen.begin(), chosen.end());
  }

  // The browser's criteria list: every criterion as an item, values from rows.
  struct sRows {
    // Matched against sCriteriaObject::column to pick the criterion.
    const char* column;
    // Each pair is one row of the criterion. A from alone is a single value, from and to form a
    // range, and a to alone also counts as a single value.
    std::vector<std::pair<const char*, const char*>> rows;  // from, to
  };
  // Rows are added to the shared criteria array itself, and each list item carries its
  // sCriteriaObject as data, which makeSelection reads. Because rows pile up on that array,
  // resetCriteria must run before building a list for another search.
  FXIconList* criteria(const std::vector<sRows>& given) {
    FXIconList* l = new FXIconList(window);
    for (int i = 0; i < cCaseSelector::getCriteriaCount(); i++) {
      for (const sRows& g : given)
        if (criteriaList[i].column == g.column)
          for (const auto& row : g.rows) criteriaList[i].addRow(row.first, row.second);
      l->appendItem(criteriaList[i].title, nullptr, nullptr, &criteriaList[i]);
    }
    return l;
  }
  // A fresh array from listCriteria carries no values, as CriteriaListTitles checks.
  void resetCriteria() {
    delete[] criteriaList;
    criteriaList = cCaseSelector::listCriteria();
  }

  // Parent of every icon list; freed in TearDown.
  FXMainWindow* window = nullptr;
  // Array from cCaseSelector::listCriteria with getCriteriaCount entries, freed with delete[].
  sCriteriaObject* criteriaList = nullptr;
};

// makeQuickSelection takes case from and to, population from and to, date from and to, and assays.
// A from alone matches anywhere in the id, in any case, so "AB" finds xab. A to alone must match
// the whole id. Both form an inclusive range in any case, where "ac1" sorts after "ac" and is left
// out. Dates match the reading date by prefix or by inclusive range. Results keep the stored
// order.
TEST_F(CaseSelector, QuickSearch) {
  kvTestDatabase db;
  fill();
  // Each row gives the six texts typed into the quick search, the assays chosen, and the ids
  // expected in stored order.
  const struct {
    const char* what;
    const char *caseFrom, *caseTo, *populationFrom, *populationTo, *dateFrom, *dateTo;
    std::vector<const char*> assays;
    Ids expected;
  } searches[] = {
      {"nothing entered", "", "", "", "", "", "", {}, {"ab12", "xab", "ab", "ab7", "ac", "ac1", "Ölbach"}},
      {"id anywhere, any case", "AB", "", "", "", "", "", {}, {"ab12", "xab", "ab", "ab7"}},
      {"id range", "AB", "AC", "", "", "", "", {}, {"ab12", "ab", "ab7", "ac"}},
      {"id only in to: whole", "", "AB7", "", "", "", "", {}, {"ab7"}},
      {"blanks and apostrophes", " a'b7 ", "", "", "", "", "", {}, {"ab7"}},
      {"population anywhere", "", "", "P1", "", "", "", {}, {"ab12", "xab", "ab"}},
      {"population only in to", "", "", "", "P1", "", "", {}, {"ab12", "xab"}},
      {"population range", "", "", "p2", "P3", "", "", {}, {"ab7", "ac", "ac1"}},
      {"id and population", "a", "", "p2", "", "", "", {}, {"ab7", "ac"}},
      {"a month", "", "", "", "", "2008-03", "", {}, {"ab12", "xab", "ac1"}},
      {"date range", "", "", "", "", "2008-03-01", "2008-03-20", {}, {"ab12", "xab"}},
      {"assays", "", "", "", "", "", "", {"A1", "C1"}, {"ab12", "xab", "ab7", "ac1", "Ölbach"}},
      {"assay and id", "A", "", "", "", "", "", {"B1"}, {"ab", "ac"}},
      {"non-ASCII id as stored", "Ölbach", "", "", "", "", "", {}, {"Ölbach"}},
      {"non-ASCII id in capitals", "ÖLBACH", "", "", "", "", "", {}, {"Ölbach"}},
      {"non-ASCII population range", "", "", "Ölpop", "ÖLPOP", "", "", {}, {"Ölbach"}},
      {"all together", "a", "", "p", "", "2008", "", {"A1"}, {"ab12", "xab", "Ölbach"}},
      {"no match", "zz", "", "", "", "", "", {}, {}},
  };
  for (const auto& q : searches) {
    SCOPED_TRACE(q.what);
    // Each search runs against the same seven stored cases.
    EXPECT_EQ(idsOf(cCaseSelector::makeQuickSelection(q.caseFrom, q.caseTo, q.populationFrom, q.populationTo,
                                                      q.dateFrom, q.dateTo, assays(q.assays))),
              q.expected);
  }
  // No quick search shows a box, even one that finds nothing.
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Rows of one criterion are joined with or, and different criteria with and. Count, replicates and
// factor compare as trimmed numbers. Taking 10 to 100 as text would leave out 12, since "12" sorts
// after "100", yet xab is found; "05" to "012" gives 5 to 12. A row of only blanks adds nothing.
// Ages compare as weeks and days, and birth date and owner come from the case's population.
TEST_F(CaseSelector, DetailedSearch) {
  kvTestDatabase db;
  fill();
  // Each row lists the criteria rows to enter and the ids expected in stored order.
  const struct {
    const char* what;
    std::vector<sRows> given;
    Ids expected;
  } searches[] = {
      {"no values: every case", {}, {"ab12", "xab", "ab", "ab7", "ac", "ac1", "Ölbach"}},
      {"id", {{"id", {{"AB", ""}}}}, {"ab12", "xab", "ab", "ab7"}},
      {"population range", {{"population_oid", {{"p1", "p10"}}}}, {"ab12", "xab", "ab"}},
      {"a to without a from is a single value",
       {{"population_oid", {{"P3", ""}, {"", "p2"}}}},
       {"ab7", "ac", "ac1"}},
      {"a range after a single value",
       {{"population_oid", {{"P3", ""}, {"p1", "p10"}}}},
       {"ab12", "xab", "ab", "ac1"}},
      {"assay", {{"assay_oid", {{"b1", ""}}}}, {"ab", "ac"}},
      {"template", {{"template_oid", {{"t2", ""}}}}, {"ab"}},
      {"bleed dates of a quarter", {{"bleedDate", {{"2008-01-01", "2008-03-31"}}}}, {"ab12", "xab", "ac"}},
      {"reading date of a month", {{"readingDate", {{"2008-03", ""}}}}, {"ab12", "xab", "ac1"}},
      {"count", {{"count", {{"12", ""}}}}, {"xab"}},
      {"count 5 to 12 as numbers", {{"count", {{"5", "12"}}}}, {"ab12", "xab", "ab7", "Ölbach"}},
      {"count 10 to 100 as numbers", {{"count", {{" 10", "100 "}}}}, {"xab", "ab", "ac", "ac1"}},
      {"count with leading zeros", {{"count", {{"05", "012"}}}}, {"ab12", "xab", "ab7", "Ölbach"}},
      {"replicates range", {{"replicates", {{"2", "3"}}}}, {"xab", "ab7", "ac1"}},
      {"factor", {{"factor", {{"4", ""}}}}, {"ac"}},
      {"factor range", {{"factor", {{"2", "4"}}}}, {"xab", "ab", "ac"}},
      {"two lots, an empty row between", {{"lot", {{"L1", ""}, {"", " "}, {"L2", ""}}}},
       {"ab12", "xab", "ab", "ac1", "Ölbach"}},
      {"expiry date as text", {{"expirationDate", {{"2009-02", ""}}}}, {"xab"}},
      {"veterinarian", {{"veterinarian_oid", {{"v2", ""}}}}, {"xab"}},
      {"technician", {{"technician", {{"CY", ""}}}}, {"ac"}},
      {"reason", {{"reason", {{"export", ""}}}}, {"xab"}},
      {"sample type", {{"spType", {{"plasma", ""}}}}, {"xab"}},
      {"comments", {{"comments", {{"Bleed", ""}}}}, {"ab12"}},
      {"birth dates", {{"birthDate", {{"2007-10-01", "2007-12-31"}}}}, {"ab12", "xab", "ab7", "ac"}},
      {"breed 1", {{"breed1", {{"b1", ""}}}}, {"ab12", "xab", "ab7", "ac", "Ölbach"}},
      {"breed 2", {{"breed2", {{"B1", ""}}}}, {"ab"}},
      {"owner in any case", {{"owner_oid", {{"O1", ""}}}}, {"ab12", "xab", "ab7", "ac"}},
      {"non-ASCII owner", {{"owner_oid", {{"Ölwerk", ""}}}}, {"Ölbach"}},
      {"grower", {{"grower_oid", {{"g2", ""}}}}, {"ab7", "ac", "ac1"}},
      {"vaccination program", {{"vaccine_oid", {{"VP2", ""}}}}, {"ab"}},
      {"unit", {{"unit", {{"U3", ""}}}}, {"ac1"}},
      {"location", {{"location", {{"north", ""}}}}, {"ab12", "xab", "ab7", "ac"}},
      {"sublocation", {{"sublocation", {{"BARN", ""}}}}, {"ab12", "xab", "ab"}},
      {"age range in weeks and days", {{"age", {{"3-0", "4-6"}}}}, {"ab12", "xab", "ac", "ac1"}},
      {"two single ages", {{"age", {{"2-6", ""}, {" 1-2 ", ""}}}}, {"ab", "Ölbach"}},
      {"age and assay", {{"age", {{"3-0", "4-6"}}}, {"assay_oid", {{"A1", ""}}}}, {"ab12", "xab"}},
      {"two criteria", {{"assay_oid", {{"A1", ""}}}, {"owner_oid", {{"o1", ""}}}}, {"ab12", "xab", "ab7"}},
      {"all together",
       {{"id", {{"a", ""}}},
        {"owner_oid", {{"o1", ""}}},
        {"bleedDate", {{"2008-01-01", "2008-12-31"}}},
        {"count", {{"5", "12"}}},
        {"age", {{"3-0", "4-6"}}}},
       {"ab12", "xab"}},
      {"no match", {{"lot", {{"zz", ""}}}}, {}},
  };
  for (const auto& q : searches) {
    SCOPED_TRACE(q.what);
    // Clears the rows the previous search left on the shared array.
    resetCriteria();
    FXIconList* list = criteria(q.given);
    EXPECT_EQ(idsOf(cCaseSelector::makeSelection(list)), q.expected);
  }
  // No detailed search shows a box.
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Typed %, _ and \ are matched as themselves; letters beyond ASCII fold on
// both sides, also in ids an older file holds as Latin-1 bytes.
TEST_F(CaseSelector, TypedTextIsMatchedAsItselfInAnyCase) {
  kvTestDatabase db;
  // Population ids with their owners.
  for (const auto& p : {std::make_pair("P1", "O1"), std::make_pair("Ærø", "ærø Farm"), std::make_pair("PÆ", "łódź")})
    ASSERT_TRUE(cPopulationManager::addPopulation(p.first, "", "2008-01-01", "B1", "---", p.second, "G1", "VP1", "",
                                                  "", "", ""));
  const struct {
    const char* id;
    const char* population;
  } stored[] = {
      {"10%", "P1"}, {"10%;", "P1"}, {"1050;", "P1"}, {"a_b", "P1"},          {"axb", "P1"},
      {"c\\d", "P1"}, {"cd", "P1"},   {"Müller (Ærø)", "Ærø"}, {"Z\xDCrich", "pÆ"},
  };
  for (const auto& c : stored) {
    // Copies the first fixture case and changes only the id and the population.
    sCaseRow row = fixtureCases[0];
    row.id = c.id;
    row.population = c.population;
    ASSERT_TRUE(addCase(row));
  }
  const struct {
    const char* what;
    const char *caseFrom, *caseTo, *populationFrom;
    Ids expected;
  } quick[] = {
      {"percent", "%", "", "", {"10%", "10%;"}},
      {"percent inside", "0%;", "", "", {"10%;"}},
      {"underscore", "_", "", "", {"a_b"}},
      {"underscore inside", "a_b", "", "", {"a_b"}},
      {"the escape character", "c\\d", "", "", {"c\\d"}},
      {"capitals beyond ASCII", "MÜLLER (ÆRØ)", "", "", {"Müller (Ærø)"}},
      {"small letters beyond ASCII", "müller (ærø)", "", "", {"Müller (Ærø)"}},
      {"a range beyond ASCII", "MÜLLER", "MÜLLER (ÆRØ)", "", {"Müller (Ærø)"}},
      {"an id of Latin-1 bytes", "zürich", "", "", {"Z\xDCrich"}},
      {"population beyond ASCII", "", "", "ÆRØ", {"Müller (Ærø)"}},
      {"population of a Latin-1 case", "", "", "pæ", {"Z\xDCrich"}},
  };
  for (const auto& q : quick) {
    SCOPED_TRACE(q.what);
    // Called without assays, so every assay counts.
    EXPECT_EQ(idsOf(cCaseSelector::makeQuickSelection(q.caseFrom, q.caseTo, q.populationFrom, "", "", "")),
              q.expected);
  }
  // The owner search joins each case to its population's owner, so it must match a population
  // named in other capitals by the case.
  const struct {
    const char* what;
    std::vector<sRows> given;
    Ids expected;
  } detailed[] = {
      {"percent", {{"id", {{"%", ""}}}}, {"10%", "10%;"}},
      {"underscore", {{"id", {{"_", ""}}}}, {"a_b"}},
      {"owner beyond ASCII", {{"owner_oid", {{"ÆRØ FARM", ""}}}}, {"Müller (Ærø)"}},
      // The case names its population in other capitals than the population.
      {"owner of a population named in other capitals", {{"owner_oid", {{"ŁÓDŹ", ""}}}}, {"Z\xDCrich"}},
  };
  for (const auto& q : detailed) {
    SCOPED_TRACE(q.what);
    // Fresh criteria for each search, since rows stay on the array.
    resetCriteria();
    EXPECT_EQ(idsOf(cCaseSelector::makeSelection(criteria(q.given))), q.expected);
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Letters that are written in more than one way, and a blank written as a
// character that shows as one (a TAB or line break an earlier version stored,
// a no-break or other space a word processor put in), meet in each of the
// five searches that compare texts in any case: case id and population
// (quick), owner, technician and comments (detailed). Each stored text is
// the case id, population, owner, technician and comments of one case.
TEST_F(CaseSelector, EveryWayATextIsWrittenIsFoundInEverySearch) {
  // Each stored text serves as population id and owner and as the case's id, population,
  // technician and comments, so one typed text can be tried against each of those columns. Each
  // text ends in its own number, so only its own case may be found.
  kvTestDatabase db;
  const struct {
    const char* what;
    const char* stored;
    const char* typed;
  } pairs[] = {
      {"final sigma, stored in capitals", "ΟΔΟΣ 1", "οδος 1"},
      {"final sigma, typed in capitals", "Οδος 2", "ΟΔΟΣ 2"},
      {"sharp s stored, SS typed", "Straße 3", "STRASSE 3"},
      {"SS stored, sharp s typed", "STRASSE 4", "straße 4"},
      {"capital sharp s", "GROẞ 5", "gross 5"},
      {"long s", "\xC5\xBF" "alz 6", "SALZ 6"},
      {"micro sign and Greek mu", "\xC2\xB5g 7", "\xCE\xBCG 7"},
      {"Cyrillic of Unicode 6", "\xD4\xA6 8", "\xD4\xA7 8"},
      {"Adlam of Unicode 9", "\xF0\x9E\xA4\x80 9", "\xF0\x9E\xA4\xA2 9"},
      {"separate accent stored, one letter typed", "Mu\xCC\x88ller 10", "M\xC3\x9CLLER 10"},
      {"one letter stored, separate accent typed", "M\xC3\xBCller 11", "mu\xCC\x88ller 11"},
      {"Turkish capital I with a dot", "\xC4\xB0ZM\xC4\xB0R 12", "izmir 12"},
      {"TAB stored", "Old\tTab 13", "Old Tab 13"},
      {"Windows line break stored", "Old\r\nTab 14", "old tab 14"},
      {"line feed stored, beyond ASCII", "Alt\n\xC3\x96l 15", "ALT \xC3\x96L 15"},
      {"old Mac line break stored", "Old\rTab 16", "OLD TAB 16"},
      {"TAB typed", "New Tab 17", "New\tTab 17"},
      {"no-break space stored", "No\xC2\xA0" "Break 18", "no break 18"},
      {"no-break space typed", "Plain Blank 19", "PLAIN\xC2\xA0" "BLANK 19"},
      {"narrow no-break space stored", "Narrow\xE2\x80\xAF" "Space 20", "narrow space 20"},
      {"no-break space of an 8-bit text stored", "Old\xA0M\xFCller 21", "old m\xC3\xBCller 21"},
      {"em space stored, ideographic space typed", "Em\xE2\x80\x83Space 22", "em\xE3\x80\x80space 22"},
  };
  for (const auto& p : pairs) {
    ASSERT_TRUE(cPopulationManager::addPopulation(p.stored, "", "2008-01-01", "B1", "---", p.stored, "G1", "VP1", "",
                                                  "", "", ""));
    sCaseRow c = fixtureCases[0];
    // One assignment sets all four fields to the stored text.
    c.id = c.population = c.technician = c.comments = p.stored;
    ASSERT_TRUE(addCase(c));
  }
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.what);
    const Ids expected = {p.stored};
    // From alone: the typed text must match somewhere in the stored id.
    EXPECT_EQ(idsOf(cCaseSelector::makeQuickSelection(p.typed, "", "", "", "", "")), expected) << "case";
    // With the typed text as both from and to, the range must still hold the stored text.
    EXPECT_EQ(idsOf(cCaseSelector::makeQuickSelection(p.typed, p.typed, "", "", "", "")), expected)
        << "case range";
    EXPECT_EQ(idsOf(cCaseSelector::makeQuickSelection("", "", p.typed, "", "", "")), expected)
        << "population";
    // The detailed criteria run one at a time, with a fresh array before each.
    for (const char* column : {"owner_oid", "technician", "comments"}) {
      resetCriteria();
      EXPECT_EQ(idsOf(cCaseSelector::makeSelection(criteria({{column, {{p.typed, ""}}}}))), expected) << column;
    }
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Dates typed without leading zeros find what the same dates with zeros find;
// a date that is none is refused with a box naming its field, not matched.
TEST_F(CaseSelector, TypedDatesAreReadOrRefused) {
  // The refusal boxes below are compared with kvDateRefusal under the English texts loaded here.
  kvLoadEnglish();
  kvTestDatabase db;
  fill();
  // Traced: from "2008-1" to "2008-3" covers whole months, so ac1, read on 2008-03-31, is found
  // along with ac, read in February. A to alone matches that single day.
  const struct {
    const char* what;
    const char *dateFrom, *dateTo;
    Ids expected;
  } quick[] = {
      {"a range without zeros", "2008-3-5", "2008-3-31", {"ab12", "xab", "ac1"}},
      {"a day without zeros", "2008-3-5", "", {"ab12"}},
      {"a month without zero", "2008-3", "", {"ab12", "xab", "ac1"}},
      {"only a to", "", "2008-4-1", {"ab"}},
      {"a range of months", "2008-1", "2008-3", {"ab12", "xab", "ac", "ac1"}},
  };
  for (const auto& q : quick) {
    SCOPED_TRACE(q.what);
    EXPECT_EQ(idsOf(cCaseSelector::makeQuickSelection("", "", "", "", q.dateFrom, q.dateTo)), q.expected);
  }
  // Birth dates "2007" to "2007" cover the year. P1 and P2 were born in 2007, so their cases
  // match, including ab12, which names "p1".
  const struct {
    const char* what;
    std::vector<sRows> given;
    Ids expected;
  } detailed[] = {
      {"bleed dates without zeros", {{"bleedDate", {{"2008-1-1", "2008-3-31"}}}}, {"ab12", "xab", "ac"}},
      {"bleed dates to a month", {{"bleedDate", {{"2008-1", "2008-3"}}}}, {"ab12", "xab", "ac"}},
      {"birth dates of a year", {{"birthDate", {{"2007", "2007"}}}}, {"ab12", "xab", "ab7", "ac"}},
      {"reading date of a month without zero", {{"readingDate", {{"2008-3", ""}}}}, {"ab12", "xab", "ac1"}},
      {"birth dates without zeros", {{"birthDate", {{"2007-10-1", "2007-12-31"}}}}, {"ab12", "xab", "ab7", "ac"}},
  };
  for (const auto& q : detailed) {
    SCOPED_TRACE(q.what);
    resetCriteria();
    EXPECT_EQ(idsOf(cCaseSelector::makeSelection(criteria(q.given))), q.expected);
  }
  // ASSERT here means a stray box stops the test before the refusal checks.
  ASSERT_TRUE(kvMessage::shown.empty());

  // Refused: one box naming the field and what was typed; nothing found.
  const FXString readingDate = oLanguage->getText("str_csmdi_date");
  // None of these is a date. 2008-02-30 and 2007-02-29 name days the calendar lacks, and
  // 2008-13-01 names a thirteenth month, which a search refuses although getPopulationAge rolls it
  // over. "31.03.2008" and "2008/03" use another layout. Other criteria beside it, or a valid
  // first row, do not save the search.
  const struct {
    const char* what;
    std::function<cCaseList()> search;
    FXString field;
    const char* typed;
  } refused[] = {
      {"quick from", [] { return cCaseSelector::makeQuickSelection("a", "", "", "", "2008-02-30", ""); },
       readingDate, "2008-02-30"},
      {"quick to", [] { return cCaseSelector::makeQuickSelection("", "", "", "", "2008-1-1", "31.03.2008"); },
       readingDate, "31.03.2008"},
      {"detailed bleed date",
       [&] {
         resetCriteria();
         return cCaseSelector::makeSelection(criteria({{"bleedDate", {{"2008-01-01", "2008-13-01"}}}}));
       },
       oLanguage->getText("str_csmdi_c5"), "2008-13-01"},
      {"detailed reading date",
       [&] {
         resetCriteria();
         return cCaseSelector::makeSelection(criteria({{"lot", {{"L1", ""}}}, {"readingDate", {{"2008/03", ""}}}}));
       },
       oLanguage->getText("str_csmdi_c6"), "2008/03"},
      {"detailed birth date, second row",
       [&] {
         resetCriteria();
         return cCaseSelector::makeSelection(criteria({{"birthDate", {{"2007", ""}, {"2007-02-29", ""}}}}));
       },
       oLanguage->getText("str_csmdi_p0"), "2007-02-29"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    // Each refusal starts with no recorded boxes and a single OK queued for its warning.
    kvMessage::shown.clear();
    kvMessage::answers.assign({MBOX_CLICKED_OK});
    EXPECT_TRUE(r.search().empty());
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
    EXPECT_EQ(kvMessage::shown[0].text, kvDateRefusal(r.field, r.typed, true));
  }
  // No queued answer is left for later tests.
  kvMessage::answers.clear();
}

// Of the 18 cases, 13 hold ages in the range; "2-6", "4-7" and "5-0" fall outside it. For
// one-digit weeks and days, text order equals age order, so the expected ids are found by
// comparing texts.
TEST_F(CaseSelector, AgeFilterKeepsEveryMatchInQueryOrder) {
  kvTestDatabase db;
  // More matches than a small fixed buffer would hold, mixed with misses.
  const char* ages[] = {"3-0", "2-6", "3-1", "4-6", "5-0", "3-5", "4-0", "", "4-2", "3-3", "4-7",
                        "3-6", "4-1", "3-2", "x", "4-5", "3-4", "4-3"};
  Ids expected;
  int n = 0;
  for (const char* age : ages) {
    const std::string id = "S" + std::to_string(n++);
    sCaseRow c = fixtureCases[0];
    c.id = id.c_str();
    c.age = age;
    ASSERT_TRUE(addCase(c));
    const std::string a = age;
    if (a.size() == 3 && a >= "3-0" && a <= "4-6") expected.push_back(id);
  }
  // Guards the premise that the matches outnumber ten.
  ASSERT_GT(expected.size(), 10u);
  FXIconList* list = criteria({{"age", {{"3-0", "4-6"}}}});
  EXPECT_EQ(idsOf(cCaseSelector::makeSelection(list)), expected);
  // An empty or unreadable age counts as 0.
  resetCriteria();
  // S7 holds the empty age and S14 holds "x"; no other case is 0-0.
  list = criteria({{"age", {{"0-0", ""}}}});
  EXPECT_EQ(idsOf(cCaseSelector::makeSelection(list)), (Ids{"S7", "S14"}));
}

// Ages come from getPopulationAge on a bovine database, so the second number counts weeks within
// groups of five: 2008-02-19 is 7 weeks after birth, "1-2". The criterion takes the range 1-0 to
// 2-0 plus the single value 0-4. The single value finds K1, the range finds K2 and K3, and K4 at
// 3-0 matches neither.
TEST_F(CaseSelector, AgesOfAFiveWeekSpecies) {
  kvTestDatabase db("bovine");
  ASSERT_TRUE(cPopulationManager::addPopulation("PB", "", "2008-01-01", "B1", "---", "O1", "G1", "VP1", "", "", "",
                                                ""));
  // Ages as the program writes them for a bovine population.
  const struct {
    const char* id;
    const char* bleedDate;
    const char* age;
  } bleeds[] = {{"K1", "2008-01-29", "0-4"}, {"K2", "2008-02-19", "1-2"}, {"K3", "2008-03-11", "2-0"},
                {"K4", "2008-04-15", "3-0"}};
  for (const auto& b : bleeds) {
    const FXString age = cPopulationManager::getPopulationAge("PB", b.bleedDate);
    ASSERT_EQ(age, b.age);
    sCaseRow c = fixtureCases[0];
    c.id = b.id;
    c.population = "PB";
    c.bleedDate = b.bleedDate;
    // age lives until the end of this iteration, past the addCase call that reads the pointer.
    c.age = age.text();
    ASSERT_TRUE(addCase(c));
  }
  FXIconList* list = criteria({{"age", {{"1-0", "2-0"}, {"0-4", ""}}}});
  EXPECT_EQ(idsOf(cCaseSelector::makeSelection(list)), (Ids{"K1", "K2", "K3"}));
}

// The criteria array holds 26 entries, each with a title that is not empty and differs from every
// other, and none starts with values.
TEST_F(CaseSelector, CriteriaListTitles) {
  ASSERT_EQ(cCaseSelector::getCriteriaCount(), 26);
  std::vector<std::string> titles;
  for (int i = 0; i < 26; i++) {
    const std::string title = criteriaList[i].title.text();
    EXPECT_FALSE(title.empty()) << criteriaList[i].column.text();
    for (const std::string& other : titles) EXPECT_NE(title, other);
    titles.push_back(title);
    EXPECT_FALSE(criteriaList[i].hasValues());
  }
}

// No kvTestDatabase here, so no link is open. Each search returns nothing and shows no box, while
// building the criteria list still works.
TEST_F(CaseSelector, WithoutADatabaseNothingIsFound) {
  const std::vector<FXString> chosen = assays({"A1"});
  FXIconList* list = criteria({{"lot", {{"L1", ""}}}});
  const std::vector<std::pair<const char*, std::function<cCaseList()>>> searches = {
      {"all", [] { return cCaseSelector::makeAllSelection(); }},
      {"quick", [&] { return cCaseSelector::makeQuickSelection("a", "", "", "", "", "", chosen); }},
      {"detailed", [&] { return cCaseSelector::makeSelection(list); }},
  };
  // Confirms the premise: no open database link.
  ASSERT_FALSE(oDataLink && oDataLink->isOpened());
  for (const auto& s : searches) {
    SCOPED_TRACE(s.first);
    EXPECT_TRUE(s.second().empty());
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Dropping t_gnpopulations makes a search on the owner and age criteria fail in SQL. makeSelection
// then shows one error box, with a No queued for it, and returns nothing.
TEST_F(CaseSelector, AFailedSearchShowsTheErrorAndFindsNothing) {
  kvTestDatabase db;
  fill();
  ASSERT_TRUE(db.exec("DROP TABLE t_gnpopulations;"));
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  FXIconList* list = criteria({{"owner_oid", {{"O1", ""}}}, {"age", {{"3-0", "4-6"}}}});
  EXPECT_TRUE(cCaseSelector::makeSelection(list).empty());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
}

}  // namespace
