// Cases and populations on real database files; ages under several zones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cCaseManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cPopulationManager.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

// Looks a key up in the loaded language, so expected ids and message texts follow whatever text
// that language holds instead of being spelled out here.
FXString T(const char* key) { return oLanguage->getText(key); }

// Each test opens its own kvTestDatabase and adds rows through the managers. The helpers below
// give every field a test does not look at a fixed value.
class CasePopulation : public kvTest {
protected:
  // Arguments go in t_gncases column order. Here replicates is 1, factor 2, age "2-5", count 24
  // and template "T1". The tests read these back: "1|text|24|1" in the first test and count 24 in
  // ListByCondition.
  static bool addCase(const FXString& id, const FXString& assay, const FXString& population,
                      const FXString& comments = "") {
    return cCaseManager::addCase(id, "R1", "2008-02-01", "Tech", "Routine", "V1", assay, "LOT", "2009-01-01", "Serum",
                                 "2008-01-20", 1, 2, population, "2-5", 24, "T1", 1, 1, 0, 12, 1, "1", "0.1\t0.2",
                                 comments);
  }
  // Only the id and the birth date vary; every other column gets a fixed text, and the second
  // column stays empty.
  static bool addPopulation(const FXString& id, const FXString& birthDate = "2008-01-01") {
    return cPopulationManager::addPopulation(id, "", birthDate, "B1", "---", "O1", "G1", "VP1", "U", "L", "S", "");
  }
};

// A case is found only by its id together with its assay, so the same id "S1" under A1 and under
// B1 makes two rows. Blanks around an id are ignored on lookup.
TEST_F(CasePopulation, CasesAreKnownByIdAndAssay) {
  kvTestDatabase db;
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(addCase("S1", "B1", "P1"));
  EXPECT_TRUE(cCaseManager::caseExists("S1", "A1"));
  EXPECT_TRUE(cCaseManager::caseExists(" S1 ", "B1"));
  EXPECT_FALSE(cCaseManager::caseExists("S1", "C1"));
  kvResult row = cCaseManager::getCase("S1", "B1");
  ASSERT_TRUE(row);
  // getCase gives one row with all 25 columns. Column 6 holds the assay, so reading "B1" there
  // proves the B1 row was picked and not the A1 one.
  ASSERT_EQ(row->getRowCount(), 1);
  EXPECT_EQ(row->getFieldCount(), 25);
  EXPECT_EQ(row->getCellString(0, 6), "B1");
  // Numbers go in as their decimal text.
  EXPECT_EQ(db.rows("SELECT replicates,typeof(replicates),count,plateCount FROM t_gncases LIMIT 1;"),
            std::vector<std::string>{"1|text|24|1"});
  // A missing case still yields a result object, just one with no rows, so callers test the row
  // count rather than the pointer.
  kvResult none = cCaseManager::getCase("S1", "C1");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->getRowCount(), 0);
}

// The overloads that take a cDataLink write into that link's file only. The default database
// opened by db sees none of it, and once the link is closed an add through it returns false.
TEST_F(CasePopulation, AddThroughAnotherLink) {
  kvTestDatabase db;
  kvTempDir dir;
  cDataLink other;
  // The second file lives in a temporary directory and is opened beside the default database.
  ASSERT_TRUE(other.open(dir.file("Other.kvpoultry").c_str(), true, nullptr, true));
  EXPECT_TRUE(cCaseManager::addCase(&other, "S1", "R1", "", "", "", "", "A1", "", "", "", "", 0, 1, "P1", "", 5, "T1",
                                    1, 1, 0, 0, 1, "", "", ""));
  EXPECT_TRUE(cPopulationManager::addPopulation(&other, "P1", "", "2008-01-01", "", "", "", "", "", "", "", "", ""));
  // Both counts come from the second file in a single query.
  kvResult r = other.query("SELECT (SELECT COUNT(*) FROM t_gncases),(SELECT COUNT(*) FROM t_gnpopulations);", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->getCellInt(0, 0), 1);
  EXPECT_EQ(r->getCellInt(0, 1), 1);
  EXPECT_FALSE(cCaseManager::caseExists("S1", "A1"));
  EXPECT_FALSE(cPopulationManager::populationExists("P1"));
  other.close();
  EXPECT_FALSE(cPopulationManager::addPopulation(&other, "P2", "", "", "", "", "", "", "", "", "", "", ""));
}

// getNewID hands out "<title> #n" with the next free number. Traced: #2 is used under A1 and #3
// only under B1, so for A1 the answer is #3. Once #4 is added, no assay is given, every assay's
// ids count, and #2 to #4 are all taken, giving #5. Populations follow the same pattern with their
// own registry entry.
TEST_F(CasePopulation, NewCaseIdsSkipTheAssaysIds) {
  kvTestDatabase db;
  const FXString title = T("str_csmdi_title");
  ASSERT_TRUE(addCase(title + " #2", "A1", "P1"));
  ASSERT_TRUE(addCase(title + " #3", "B1", "P1"));
  // Ids of assay A1 are skipped, those of other assays may be given.
  EXPECT_EQ(cCaseManager::getNewID("A1"), title + " #3");
  // The registry entry then reads 3, the number just handed out for cases.
  EXPECT_EQ(oApplicationManager->reg().readIntEntry("oids", "cases", -1), 3);
  // Without an assay, ids of every assay are skipped.
  ASSERT_TRUE(addCase(title + " #4", "B1", "P1"));
  EXPECT_EQ(cCaseManager::getNewID(), title + " #5");
  const FXString population = T("str_pomdi_id");
  ASSERT_TRUE(addPopulation(population + " #2"));
  EXPECT_EQ(cPopulationManager::getNewID(), population + " #3");
  EXPECT_EQ(oApplicationManager->reg().readIntEntry("oids", "populations", -1), 3);
}

class CaseList : public kvTest {};

// The texts of a list live in shared blocks: none may move or be cut while
// the list grows past many blocks, holds a text larger than a block, or is
// handed on.
TEST_F(CaseList, KeepsEveryTextAsGivenThroughGrowthAndMove) {
  // 20000 cases are enough to spread the texts over many blocks.
  const int n = 20000;
  // Case 7 gets a template text of 100000 characters, longer than a block.
  const std::string huge(100000, 'x');
  std::vector<std::string> ids;
  // Each id ends in i % 40 dashes, so the texts differ in length and land at varied offsets in the
  // blocks.
  for (int i = 0; i < n; i++) ids.push_back("case " + std::to_string(i) + std::string(i % 40, '-'));
  cCaseList list;
  for (int i = 0; i < n; i++) {
    // Odd cases pass a null assay, which the list must keep as an empty text (checked below), and
    // a shown population equal to the population id.
    const bool odd = i % 2 != 0;
    list.add(ids[i].c_str(), "2024-01-01", odd ? nullptr : "A1", "P1", odd ? "P1" : "P1 shown", "",
             i == 7 ? huge.c_str() : "T1", i);
  }
  // The move hands the blocks to the new list; every check below reads through moved only.
  const cCaseList moved = std::move(list);
  ASSERT_EQ(moved.size(), n);
  int wrong = 0;
  // The loop stops after five wrong cases so a broken list does not flood the output.
  for (int i = 0; i < n && wrong < 5; i++) {
    const sCaseObject& c = moved[i];
    const bool odd = i % 2 != 0;
    const bool right = c.id == ids[i] && std::string(c.readingDate) == "2024-01-01" &&
                       std::string(c.assayId) == (odd ? "" : "A1") && std::string(c.populationId) == "P1" &&
                       std::string(c.populationShown) == (odd ? "P1" : "P1 shown") && std::string(c.age).empty() &&
                       c.templateId == (i == 7 ? huge : std::string("T1")) && c.count == i;
    if (!right) {
      ADD_FAILURE() << "case " << i << " reads " << c.id << " " << c.assayId << " " << c.populationShown;
      wrong++;
    }
  }
}

// A released list's storage serves the next one: lists alive together, or
// one made after another was released, never share a text.
TEST_F(CaseList, ListsNeverShareTexts) {
  // Every text of a case except its id is the tag, so a text taken from another list shows up as a
  // wrong tag.
  auto fill = [](const std::string& tag, int n) {
    cCaseList list;
    for (int i = 0; i < n; i++) {
      const std::string id = tag + std::to_string(i);
      list.add(id.c_str(), tag.c_str(), tag.c_str(), tag.c_str(), tag.c_str(), tag.c_str(), tag.c_str(), i);
    }
    return list;
  };
  // Checks the size, then the id, template and count of every case.
  auto intact = [](const cCaseList& list, const std::string& tag, int n) {
    if (list.size() != n) return false;
    for (int i = 0; i < n; i++)
      if (list[i].id != tag + std::to_string(i) || list[i].templateId != tag || list[i].count != i) return false;
    return true;
  };
  const int n = 30000;
  // The order matters. second is built while first lives and is then released. third is built
  // after that release and may reuse its storage. first is then replaced by a new list while third
  // lives.
  cCaseList first = fill("first ", n);
  {
    const cCaseList second = fill("second ", n);
    EXPECT_TRUE(intact(first, "first ", n));
    EXPECT_TRUE(intact(second, "second ", n));
  }
  cCaseList third = fill("third ", n);
  first = fill("again ", n);
  EXPECT_TRUE(intact(third, "third ", n));
  EXPECT_TRUE(intact(first, "again ", n));
  // Assigning an empty list releases first's texts while third still holds its own.
  first = cCaseList();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(intact(third, "third ", n));
}

// listCases takes a WHERE condition on t_gncases; an empty condition lists every case. Cases come
// back in the order they were stored, so S2 comes before S3.
TEST_F(CasePopulation, ListByCondition) {
  kvTestDatabase db;
  EXPECT_TRUE(cCaseManager::listCases("").empty());
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(addCase("S2", "A1", "P2"));
  ASSERT_TRUE(addCase("S3", "B1", "P2"));
  EXPECT_EQ(cCaseManager::listCases("").size(), 3);
  EXPECT_EQ(cCaseManager::listCases("assay_oid='A1'").size(), 2);
  const cCaseList cases = cCaseManager::listCases("population_oid='P2'");
  ASSERT_EQ(cases.size(), 2);
  EXPECT_STREQ(cases[0].id, "S2");
  EXPECT_STREQ(cases[0].readingDate, "2008-02-01");
  EXPECT_STREQ(cases[0].assayId, "A1");
  EXPECT_STREQ(cases[0].populationId, "P2");
  // No population row is stored in this test, yet the shown population still reads "P2", the same
  // as the id.
  EXPECT_STREQ(cases[0].populationShown, "P2");
  EXPECT_STREQ(cases[0].age, "2-5");
  EXPECT_STREQ(cases[0].templateId, "T1");
  EXPECT_EQ(cases[0].count, 24);
  EXPECT_STREQ(cases[1].id, "S3");
  EXPECT_TRUE(cCaseManager::listCases("id='none'").empty());
}

// The short setCase changes id, reason, veterinarian, sample type, bleed date, population, age and
// comments of the case found by old id and assay. Other columns such as lot stay, and so does S1
// under B1. The apostrophe of "it's" is dropped.
TEST_F(CasePopulation, SetCaseBothForms) {
  kvTestDatabase db;
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(addCase("S1", "B1", "P1"));
  EXPECT_TRUE(cCaseManager::setCase("S1", "A1", "S9", "Export", "V2", "Plasma", "2008-03-01", "P2", "3-0", "it's"));
  EXPECT_EQ(db.rows("SELECT id,reason,veterinarian_oid,spType,bleedDate,population_oid,age,comments,lot "
                    "FROM t_gncases WHERE assay_oid='A1';"),
            std::vector<std::string>{"S9|Export|V2|Plasma|2008-03-01|P2|3-0|its|LOT"});
  EXPECT_EQ(db.cell("SELECT id FROM t_gncases WHERE assay_oid='B1';"), "S1");
  // An id and assay pair that matches no case returns false.
  EXPECT_FALSE(cCaseManager::setCase("S1", "C1", "S9", "", "", "", "", "", "", ""));
  // The long form rewrites every column, assay included (A1 becomes C1), so the row reads back
  // exactly in argument order.
  EXPECT_TRUE(cCaseManager::setCase("S9", "A1", "S8", "R2", "D2", "T2", "X", "V3", "C1", "L2", "E2", "Sp", "B2", 3,
                                    4, "P3", "1-1", 12, "T2", 2, 2, 1, 5, 2, "1", "0.5", "c"));
  EXPECT_EQ(db.rows("SELECT * FROM t_gncases WHERE assay_oid='C1';"),
            std::vector<std::string>{"S8|R2|D2|T2|X|V3|C1|L2|E2|Sp|B2|3|4|P3|1-1|12|T2|2|2|1|5|2|1|0.5|c"});
}

// kvMessage::answers queues the reply to the next box, and kvMessage::shown records each box
// shown. removeCase asks whether to erase a population only when the removed case was the last one
// naming it.
TEST_F(CasePopulation, RemovingTheLastCaseOffersItsPopulation) {
  kvTestDatabase db;
  ASSERT_TRUE(addPopulation("P1"));
  ASSERT_TRUE(addPopulation("P2"));
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(addCase("S2", "A1", "P1"));
  ASSERT_TRUE(addCase("S1", "B1", "P2"));
  // Another case of P1 is left: no question.
  EXPECT_TRUE(cCaseManager::removeCase("S2", "A1"));
  EXPECT_TRUE(kvMessage::shown.empty());
  // The last case of P1 (S1 of assay B1 belongs to P2): asked once; No keeps P1.
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  EXPECT_TRUE(cCaseManager::removeCase("S1", "A1"));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::QUESTION);
  EXPECT_EQ(kvMessage::shown[0].caption, T("str_question"));
  EXPECT_EQ(kvMessage::shown[0].text, T("str_erasepopsolo1") + " P1\n\n" + T("str_erasepopsolo2"));
  kvExpectStartsOnNo(T("str_erasepopsolo2"));
  EXPECT_TRUE(cPopulationManager::populationExists("P1"));
  EXPECT_FALSE(cCaseManager::caseExists("S1", "A1"));
  EXPECT_TRUE(cCaseManager::caseExists("S1", "B1"));
  // Yes removes the population.
  kvMessage::answers.push_back(MBOX_CLICKED_YES);
  EXPECT_TRUE(cCaseManager::removeCase("S1", "B1"));
  EXPECT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_FALSE(cPopulationManager::populationExists("P2"));
  EXPECT_TRUE(cPopulationManager::populationExists("P1"));
}

// The trigger makes every delete from t_gncases fail. removeCase then returns false and shows the
// SQL error without asking about the population, so the case and P1 stay.
TEST_F(CasePopulation, RemoveCaseReportsADeleteThatDidNotRun) {
  kvTestDatabase db;
  ASSERT_TRUE(addPopulation("P1"));
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE DELETE ON t_gncases BEGIN SELECT RAISE(ABORT,'no'); END;"));
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  EXPECT_FALSE(cCaseManager::removeCase("S1", "A1"));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);  // the SQL error, no question
  EXPECT_TRUE(cCaseManager::caseExists("S1", "A1"));
  EXPECT_TRUE(cPopulationManager::populationExists("P1"));
  // A case without a population is simply removed.
  ASSERT_TRUE(db.exec("DROP TRIGGER refuse;"));
  // A case stored with an empty population, and an id that matches no case, are both removed with
  // true and no box, so shown stays at the one error.
  ASSERT_TRUE(addCase("S2", "A1", ""));
  EXPECT_TRUE(cCaseManager::removeCase("S2", "A1"));
  EXPECT_TRUE(cCaseManager::removeCase("none", "A1"));
  EXPECT_EQ(kvMessage::shown.size(), 1u);
}

// setPopulation renames P1 to P2, rewrites its other columns and drops the apostrophe of "it's".
// Each case naming P1 moves to P2 whatever its assay, while S3 of PX stays.
TEST_F(CasePopulation, SetPopulationMovesItsCases) {
  kvTestDatabase db;
  ASSERT_TRUE(addPopulation("P1"));
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(addCase("S2", "B1", "P1"));
  ASSERT_TRUE(addCase("S3", "B1", "PX"));
  EXPECT_TRUE(cPopulationManager::setPopulation("P1", "P0", "P2", "2008-01-02", "B1", "B2", "O2", "G2", "VP2", "U2",
                                                "L2", "S2", "it's"));
  EXPECT_EQ(db.rows("SELECT * FROM t_gnpopulations;"),
            std::vector<std::string>{"P2|P0|2008-01-02|B1|B2|O2|G2|VP2|U2|L2|S2|its"});
  EXPECT_EQ(db.rows("SELECT id,population_oid FROM t_gncases ORDER BY id;"),
            (std::vector<std::string>{"S1|P2", "S2|P2", "S3|PX"}));
  // No population under the old id: false, yet its cases move.
  EXPECT_FALSE(cPopulationManager::setPopulation("PX", "", "PY", "", "", "", "", "", "", "", "", "", ""));
  EXPECT_EQ(db.cell("SELECT population_oid FROM t_gncases WHERE id='S3';"), "PY");
  EXPECT_FALSE(cPopulationManager::populationExists("PY"));
}

// Here the population update itself fails through the trigger. The call returns false and the case
// keeps P1. Contrast this with renaming a missing population above, where the cases still move: a
// failing population write leaves the cases alone.
TEST_F(CasePopulation, APopulationThatCannotBeWrittenKeepsItsCases) {
  kvTestDatabase db;
  ASSERT_TRUE(addPopulation("P1"));
  ASSERT_TRUE(addCase("S1", "A1", "P1"));
  ASSERT_TRUE(
      db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_gnpopulations BEGIN SELECT RAISE(ABORT,'no'); END;"));
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  EXPECT_FALSE(cPopulationManager::setPopulation("P1", "", "P2", "2008-01-01", "", "", "", "", "", "", "", "", ""));
  EXPECT_EQ(db.cell("SELECT population_oid FROM t_gncases;"), "P1");
  EXPECT_TRUE(cPopulationManager::populationExists("P1"));
}

TEST_F(CasePopulation, PopulationExistsAndRemove) {
  {
    kvTestDatabase db;
    // "---" counts as an existing population in any open database, even before any population is
    // added.
    EXPECT_TRUE(cPopulationManager::populationExists("---"));
    EXPECT_FALSE(cPopulationManager::populationExists("P1"));
    // Blanks around the id are trimmed and the apostrophe dropped, so this population is stored as
    // P1.
    ASSERT_TRUE(addPopulation(" P'1 "));
    EXPECT_TRUE(cPopulationManager::populationExists("P1"));
    kvResult row = cPopulationManager::getPopulation("P1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getFieldCount(), 12);
    // Removing a population that is already gone still returns true. Only a closed database gives
    // false.
    EXPECT_TRUE(cPopulationManager::removePopulation("P1"));
    EXPECT_FALSE(cPopulationManager::populationExists("P1"));
    EXPECT_TRUE(cPopulationManager::removePopulation("P1"));
  }
  // The inner database closed at the end of the scope, so every call from here on reports failure
  // or an empty answer.
  EXPECT_FALSE(cPopulationManager::populationExists("---"));
  EXPECT_FALSE(cPopulationManager::removePopulation("P1"));
  EXPECT_FALSE(cCaseManager::removeCase("S1", "A1"));
  EXPECT_FALSE(addCase("S1", "A1", "P1"));
  EXPECT_FALSE(addPopulation("P1"));
  EXPECT_TRUE(cCaseManager::listCases("").empty());
  EXPECT_EQ(cPopulationManager::getPopulationAge("P1", "2008-01-01"), "");
}

// Ages do not move with the time zone, across any daylight-saving change.
class PopulationAge : public kvZoneTest<CasePopulation> {};

// One expected age per species for a population born on birth and bled on bleed; an empty text
// means no age at all.
struct AgeCase {
  const char* birth;
  const char* bleed;
  const char* poultry;  // weeks-days
  const char* bovine;   // groups of five weeks-weeks
};

// First row traced: 2008-01-01 to 2008-01-18 is 17 days, that is 2 weeks 3 days, "2-3". Bovine
// drops the days and writes 2 weeks as 0 groups of five plus 2, "0-2". The fourth row is 49 days,
// "7-0", and 7 weeks make "1-2". A bleed before birth gives "". The rolled-over rows read
// 2008-01-32 as 2008-02-01 (31 days, "4-3") and 2008-13-01 as 2009-01-01 (366 days, "52-2"). Year
// 108 is read as 2008.
const AgeCase ageCases[] = {
    {"2008-01-01", "2008-01-18", "2-3", "0-2"},
    {"2008-01-01", "2008-01-01", "0-0", "0-0"},
    {"2008-01-01", "2007-12-31", "", ""},
    {"2008-01-01", "2008-02-19", "7-0", "1-2"},
    {"2008-01-01", "2008-02-25", "7-6", "1-2"},
    {"2008-01-01", "2008-03-11", "10-0", "2-0"},
    // Across spring and autumn clock changes in Europe and America.
    {"2008-03-01", "2008-04-01", "4-3", "0-4"},
    {"2008-03-30", "2008-03-31", "0-1", "0-0"},
    {"2008-03-09", "2008-03-16", "1-0", "0-1"},
    {"2008-10-01", "2008-11-05", "5-0", "1-0"},
    {"2008-10-26", "2008-10-27", "0-1", "0-0"},
    {"2007-01-01", "2008-01-01", "52-1", "10-2"},
    {"2008-02-28", "2008-03-01", "0-2", "0-0"},
    // A year below 1900 counts from 1900.
    {"108-01-01", "2008-01-18", "2-3", "0-2"},
    {"2008-01-01", "108-01-18", "2-3", "0-2"},
    // Out-of-range days and months roll over.
    {"2008-01-01", "2008-01-32", "4-3", "0-4"},
    {"2008-01-01", "2008-13-01", "52-2", "10-2"},
    {"2008-01-01", " 2008-1-8 and more", "1-0", "0-1"},
    // Texts that are no date.
    {"2008-01-01", "", "", ""},
    {"2008-01-01", "2008/01/18", "", ""},
    {"2008-01-01", "2008-01", "", ""},
    {"", "2008-01-18", "", ""},
};

// Each species gets a fresh database of its own, which decides the age format. Each row gets its
// own population P0, P1 and so on, so rows never clash.
TEST_P(PopulationAge, InTheSpeciesFormat) {
  for (const char* species : {"poultry", "bovine"}) {
    kvTestDatabase db(species);
    ASSERT_TRUE(db.opened());
    int n = 0;
    for (const AgeCase& c : ageCases) {
      const std::string id = "P" + std::to_string(n++);
      ASSERT_TRUE(addPopulation(id.c_str(), c.birth));
      const FXString age = cPopulationManager::getPopulationAge(id.c_str(), c.bleed);
      EXPECT_EQ(age, std::string(species) == "poultry" ? c.poultry : c.bovine)
          << species << " born " << c.birth << " bled " << c.bleed;
    }
    // A population that does not exist gives no age.
    EXPECT_EQ(cPopulationManager::getPopulationAge("none", "2008-01-18"), "");
  }
}

// Runs the age test once for each zone kvZones() yields, naming each run with kvZoneName.
INSTANTIATE_TEST_SUITE_P(Zones, PopulationAge, kvZones(), kvZoneName);

}  // namespace
