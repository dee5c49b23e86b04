// The assays of a vaccination program as stored text, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cVaccineDefs.h"
#include "kvTest.h"

namespace {

std::string S(const FXString& s) { return s.text(); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// A block with every cell the editor shows: bleeds and schedule ages "0-0".
sVaccineBlock untouched(const char* id) {
  sVaccineBlock b;
  b.assay = id;
  b.bleeds.assign(cVaccineDefs::ROWS, "0-0");
  for (int r = 0; r < cVaccineDefs::ROWS; r++) b.schedule.push_back({"0-0", "", "", "", "", ""});
  return b;
}

// What the record manager keeps of a text: trimmed at both ends.
FXString stored(FXString text) { return text.trim(); }

}  // namespace

class VaccineDefs : public kvTest {};

TEST_F(VaccineDefs, TwoAssaysAreWrittenBlockByBlock) {
  sVaccineBlock a = untouched("A1");
  a.bleeds[0] = "3-0";
  a.bleeds[1] = "6-0";
  a.schedule[0] = {"1-0", " Nobilis IB ", "Vetlab", "live", "spray", "1"};
  sVaccineBlock b = untouched("B2");
  const std::string text = S(cVaccineDefs::compose({a, b}));

  const std::string emptyLine = "0-0" + repeat("\t", 6) + "\n";
  const std::string blockA = "A1\n3-0\t6-0\t" + repeat("0-0\t", 28) + "\n" +
                             "1-0\tNobilis IB\tVetlab\tlive\tspray\t1\t\n" + repeat("0-0\t\t\t\t\t\t\n", 29) + "\r";
  const std::string blockB = "B2\n" + repeat("0-0\t", 30) + "\n" + repeat(emptyLine, 30) + "\r";
  EXPECT_EQ(text, "2\r" + blockA + blockB);

  const std::vector<sVaccineBlock> back = cVaccineDefs::parse(stored(text.c_str()));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(S(back[0].assay), "A1");
  EXPECT_EQ(S(back[1].assay), "B2");
  ASSERT_EQ(back[0].bleeds.size(), 30u);
  EXPECT_EQ(S(back[0].bleeds[1]), "6-0");
  ASSERT_EQ(back[0].schedule.size(), 30u);
  std::vector<std::string> first;
  for (const FXString& c : back[0].schedule[0]) first.push_back(S(c));
  EXPECT_EQ(first, (std::vector<std::string>{"1-0", "Nobilis IB", "Vetlab", "live", "spray", "1"}));
}

// The stored text of a new program with one untouched assay ends after the
// last "0-0"; read back, the cells after it are simply not there.
TEST_F(VaccineDefs, TrimmedTailReadsWithTheRemainingCellsEmpty) {
  const FXString text = stored(cVaccineDefs::compose({untouched("IBV")}));
  EXPECT_EQ(S(text.right(5)), "\t\n0-0");
  const std::vector<sVaccineBlock> back = cVaccineDefs::parse(text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].bleeds.size(), 30u);
  ASSERT_EQ(back[0].schedule.size(), 30u);
  EXPECT_EQ(back[0].schedule[0].size(), 6u);
  ASSERT_EQ(back[0].schedule[29].size(), 1u);
  EXPECT_EQ(S(back[0].schedule[29][0]), "0-0");

  // Cut in the middle of the bleed line: the schedule is empty.
  const std::vector<sVaccineBlock> cut = cVaccineDefs::parse("1\rIBV\n3-0\t6-0");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].bleeds.size(), 2u);
  EXPECT_TRUE(cut[0].schedule.empty());
}

// A stored count is no promise: only the blocks the text holds are read.
TEST_F(VaccineDefs, ACountBeyondTheTextGivesTheBlocksThereAre) {
  const FXString two = stored(cVaccineDefs::compose({untouched("A"), untouched("B")}));
  const FXString million = "1000000" + two.right(two.length() - two.find('\r'));
  const std::vector<sVaccineBlock> back = cVaccineDefs::parse(million);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(S(back[1].assay), "B");
  for (const char* none : {"", "x\rA\n", "-5\rA\n", "3"}) EXPECT_TRUE(cVaccineDefs::parse(none).empty()) << none;
}

TEST_F(VaccineDefs, IdsAndCellsKeepTheirDashesAndLoseTheirSeparators) {
  sVaccineBlock b = untouched("IBV-ELISA.kit");
  // Pasted into a cell's editor: a TAB and a line break inside the name.
  b.schedule[0] = {"1-0", "Nobilis\tIB\nMa5", "Vet\rlab", "live", "spray", "1"};
  // Written by an older version: 8-bit bytes, a separate accent. They stay.
  b.schedule[1] = {"2-0", "Second", "O\x92" "Brien", "Mu\xCC\x88ller", "", ""};
  sVaccineBlock after = untouched("NDV");
  const std::vector<sVaccineBlock> back = cVaccineDefs::parse(stored(cVaccineDefs::compose({b, after})));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(S(back[0].assay), "IBV-ELISA.kit");
  std::vector<std::string> first;
  for (const FXString& c : back[0].schedule[0]) first.push_back(S(c));
  EXPECT_EQ(first, (std::vector<std::string>{"1-0", "Nobilis IB Ma5", "Vet lab", "live", "spray", "1"}));
  EXPECT_EQ(S(back[0].schedule[1][1]), "Second");
  EXPECT_EQ(S(back[0].schedule[1][2]), "O\x92" "Brien");
  EXPECT_EQ(S(back[0].schedule[1][3]), "Mu\xCC\x88ller");
  EXPECT_EQ(back[0].schedule.size(), 30u);
  EXPECT_EQ(S(back[1].assay), "NDV");
}

TEST_F(VaccineDefs, AgeCellsAsTyped) {
  struct Case {
    const char* typed;
    int format;
    const char* shown;
    bool refused;
  } cases[] = {
      {"12", 7, "1-5", false},     {"3-10", 7, "4-3", false},  {"2000-0", 7, "999-0", false},
      {"5-", 7, "0-5", false},     {"", 7, "0-0", false},      {"-4", 7, "0-4", false},
      {"3-1-2", 7, "3-1", false},  {"12", 5, "2-2", false},    {"99999999999-99999999999", 7, "999-1", false},
      {"306783378-1", 7, "999-1", false},
      {"1a", 7, "0-0", true},      {" 3", 7, "0-0", true},     {"2.5", 5, "0-0", true},
  };
  for (const Case& c : cases) {
    bool refused = !c.refused;
    EXPECT_EQ(S(cVaccineDefs::ageCell(c.typed, c.format, refused)), c.shown) << c.typed;
    EXPECT_EQ(refused, c.refused) << c.typed;
  }
}

// One assay is one line of the choice, whatever its id and title hold.
TEST_F(VaccineDefs, AnAssayIsOneLine) {
  EXPECT_EQ(S(cVaccineDefs::assayLine("IBV", "Bronchitis")), "IBV - Bronchitis");
  EXPECT_EQ(S(cVaccineDefs::assayLine("A\r\nB", "first\nsecond")), "A B - first second");
  EXPECT_EQ(S(cVaccineDefs::assayLine("A\tB", "x")), "A B - x");
  EXPECT_EQ(S(cVaccineDefs::assayLine("GONE", "")), "GONE - ");
}
