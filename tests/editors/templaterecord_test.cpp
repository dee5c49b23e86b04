// The plate template record without a window: positions, controls, the
// stored texts, the age text, plate counts and the wells samples take.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cDefinitionTexts.h"
#include "cReadingBuilder.h"
#include "cTemplateManager.h"
#include "cTemplateRecord.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestProgram.h"

namespace {

std::string S(const FXString& s) { return s.text(); }

std::string wellName(int row, int column) { return std::string(1, static_cast<char>('A' + row)) + std::to_string(column + 1); }

// The wells a record's controls stand in, as the wells table of the layouts
// names them: "A1-", or "A1-A2+" for a pair.
std::string controlWells(const cTemplateRecord& r) {
  std::string out;
  for (int code : r.codes()) {
    int p = std::abs(code) % 1000;
    int row = r.platePositionRow(p), col = r.platePositionColumn(p);
    if (!out.empty()) out += " ";
    out += wellName(row, col);
    if (r.pairs()) out += "-" + wellName(row, col + 1);
    out += code < 0 ? "-" : "+";
  }
  return out;
}

cTemplateRecord record(int orientation, int alelisa) {
  cTemplateRecord r;
  r.orientation = orientation;
  r.alelisa = alelisa;
  return r;
}

sCaseDefs caseRow(const char* id, int count, int replicates) {
  sCaseDefs c;
  c.id = id;
  c.count = count;
  c.population = "P1";
  c.bleedDate = "2008-01-01";
  c.age = "0-0";
  c.replicates = replicates;
  c.factor = 1;
  return c;
}

class TemplateRecord : public kvTest {};

TEST_F(TemplateRecord, PositionsBackAndForth) {
  struct Case {
    int orientation, alelisa;
    int row, column;
    int position;
  } cases[] = {
      {1, 1, 0, 0, 0},   {1, 1, 7, 11, 95}, {1, 1, 1, 0, 1},   {1, 1, 0, 1, 8},   {1, 1, 4, 2, 20},
      {2, 1, 0, 0, 0},   {2, 1, 7, 11, 95}, {2, 1, 0, 1, 1},   {2, 1, 1, 0, 12},  {2, 1, 7, 9, 93},
      // A pair is named by its first well: row + 16k.
      {1, 2, 0, 0, 0},   {1, 2, 5, 2, 21},  {1, 2, 7, 10, 87}, {1, 2, 3, 4, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.orientation) + "/" + std::to_string(c.alelisa) + " " + wellName(c.row, c.column));
    cTemplateRecord r = record(c.orientation, c.alelisa);
    EXPECT_EQ(r.platePosition(c.row, c.column), c.position);
    EXPECT_EQ(r.platePositionRow(c.position), c.row);
    EXPECT_EQ(r.platePositionColumn(c.position), c.column);
    // Rows of later plates in the editor's table, and a position passed as is.
    EXPECT_EQ(r.platePosition(c.row + 16, c.column), c.position);
    EXPECT_EQ(r.platePosition(c.position, -1), c.position);
  }
}

TEST_F(TemplateRecord, StandardLayoutsStandInTheirWells) {
  struct Case {
    int layout, orientation, alelisa;
    const char* wells;
  } cases[] = {
      {1, 1, 1, "A1- B1- C1+ D1+"},
      {1, 1, 2, "A1-A2- B1-B2- C1-C2+ D1-D2+"},
      {1, 2, 1, "A1- A2- A3+ A4+"},
      {2, 1, 1, "A1+ B1- C1+ F12- G12+ H12-"},
      {2, 1, 2, "A1-A2+ B1-B2- C1-C2+ F11-F12- G11-G12+ H11-H12-"},
      {2, 2, 1, "A1+ A2- A3+ H10- H11+ H12-"},
      {3, 1, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout) + "/" + std::to_string(c.orientation) + "/" + std::to_string(c.alelisa));
    cTemplateRecord r = record(c.orientation, c.alelisa);
    EXPECT_FALSE(r.laidOut());
    r.applyLayout(c.layout);
    EXPECT_TRUE(r.laidOut());
    EXPECT_EQ(controlWells(r), c.wells);
  }
  // Position 0 is written 1000.
  cTemplateRecord r = record(1, 1);
  r.applyLayout(1);
  EXPECT_EQ(r.codes(), (std::vector<int>{-1000, -1, 2, 3}));
}

TEST_F(TemplateRecord, ControlOperations) {
  cTemplateRecord r = record(1, 1);
  r.applyLayout(3);
  EXPECT_TRUE(r.placeNegative(0, 0));
  EXPECT_TRUE(r.placePositive(8 + 1, 2));  // row B of the second plate, column 3
  EXPECT_EQ(r.codes(), (std::vector<int>{-1000, 17}));
  EXPECT_TRUE(r.isControl(8, 0));  // every plate shows the same controls
  EXPECT_FALSE(r.isControl(2, 0));
  // A click turns a negative into a positive control in the same place.
  EXPECT_TRUE(r.placePositive(0, 0));
  EXPECT_EQ(r.codes(), (std::vector<int>{1000, 17}));
  EXPECT_EQ(r.controlCount(), 2);
  r.clearControl(1, 2);
  r.clearControl(3, 3);  // no control there: nothing
  EXPECT_EQ(r.codes(), (std::vector<int>{1000}));
  // A freed slot is the first one filled again.
  r.placeNegative(0, 5);
  r.clearControl(0, 0);
  r.placePositive(4, 4);
  EXPECT_EQ(r.slot(0), 36);
  EXPECT_EQ(r.slot(1), -40);
  r.clearAllControls();
  EXPECT_EQ(r.controlCount(), 0);
  EXPECT_TRUE(r.codes().empty());
}

TEST_F(TemplateRecord, TheControlSetNeverOverflows) {
  // Single wells: 50 slots.
  cTemplateRecord r = record(1, 1);
  r.applyLayout(3);
  for (int p = 0; p < 50; p++) ASSERT_TRUE(r.placeNegative(p, -1));
  const std::vector<int> full = r.codes();
  EXPECT_FALSE(r.placePositive(60, -1));
  EXPECT_FALSE(r.placePositive(10, -1));  // also where a control already stands
  EXPECT_EQ(r.codes(), full);
  EXPECT_EQ(r.controlCount(), 50);

  // Paired wells: the 48th control would leave no free well.
  cTemplateRecord p = record(1, 2);
  p.applyLayout(3);
  int placed = 0;
  for (int pos = 0; pos < 96 && placed < 47; pos++)
    if ((pos / 8) % 2 == 0) placed += p.placeNegative(pos, -1);
  ASSERT_EQ(p.controlCount(), 47);
  const std::vector<int> before = p.codes();
  EXPECT_FALSE(p.placePositive(87, -1));
  EXPECT_EQ(p.codes(), before);
  // Turning a control around keeps the count, and is allowed.
  EXPECT_TRUE(p.placePositive(0, -1));
  EXPECT_EQ(p.controlCount(), 47);
}

TEST_F(TemplateRecord, ControlTextsRoundTrip) {
  struct Case {
    const char* name;
    int orientation, alelisa, layout;
    std::vector<int> placed;  // custom: signed positions, 0 written as 1000
    const char* text;
  } cases[] = {
      {"doubles", 1, 1, 1, {}, "1\n-1000\t-1\t2\t3\t-100"},
      {"triples", 1, 1, 2, {}, "2\n1000\t-1\t2\t-93\t94\t-95\t-100"},
      {"paired triples", 1, 2, 2, {}, "2\n1000\t-1\t2\t-85\t86\t-87\t-100"},
      {"custom in slot order", 2, 1, 3, {-40, 1000, 7}, "3\n-40\t1000\t7\t-100"},
      {"custom, no controls", 1, 1, 3, {}, "3\n-100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cTemplateRecord r = record(c.orientation, c.alelisa);
    r.layout = c.layout;
    r.applyLayout(c.layout);
    for (int code : c.placed) {
      int pos = std::abs(code) % 1000;
      code > 0 ? r.placePositive(pos, -1) : r.placeNegative(pos, -1);
    }
    EXPECT_EQ(S(r.controlsText()), c.text);
    cTemplateRecord back = record(c.orientation, c.alelisa);
    back.readControls(r.controlsText());
    EXPECT_EQ(back.layout, c.layout);
    EXPECT_EQ(back.codes(), r.codes());
    EXPECT_EQ(S(back.controlsText()), c.text);
  }
}

TEST_F(TemplateRecord, StoredControlTextsAreCheckedOnReading) {
  struct Case {
    const char* name;
    int alelisa;
    const char* text;
    int layout;
    std::vector<int> codes;
  } cases[] = {
      // Stored rows have lost their final separators.
      {"doubles as stored", 1, "1\n-1000\t-1\t2\t3\t-100", 1, {-1000, -1, 2, 3}},
      {"a list without -100", 1, "3\n5\t-6", 3, {5, -6}},
      {"a list ending at 0", 1, "3\n5\t0\t7", 3, {5}},
      {"codes naming no well", 1, "3\n96\t1096\t-2000\t12\t-1000", 3, {12, -1000}},
      {"a position named twice", 1, "3\n12\t-12\t1000\t-1000", 3, {12, 1000}},
      {"second wells with pairs", 2, "3\n8\t-16\t9\t-25\t1000", 3, {-16, 1000}},
      {"triples follow the wells", 2, "2\n1000\t-1\t2\t-93\t94\t-95", 2, {1000, -1, 2, -85, 86, -87}},
      {"unknown layout number: doubles", 1, "7\n12\t13", 1, {-1000, -1, 2, 3}},
      {"empty text: doubles", 1, "", 1, {-1000, -1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cTemplateRecord r = record(1, c.alelisa);
    r.readControls(c.text);
    EXPECT_EQ(r.layout, c.layout);
    EXPECT_EQ(r.codes(), c.codes);
  }
  // 60 codes: the first 50 count.
  std::string many = "3\n";
  for (int i = 1; i <= 60; i++) many += std::to_string(i) + "\t";
  cTemplateRecord r = record(1, 1);
  r.readControls((many + "-100").c_str());
  EXPECT_EQ(r.controlCount(), 50);
  EXPECT_EQ(r.codes().back(), 50);
}

TEST_F(TemplateRecord, CaseTextsRoundTrip) {
  cTemplateRecord r;
  r.cases = {caseRow("C1", 40, 1), caseRow("", 5, 0), caseRow("C #2", 1000, 3)};
  r.cases[2].factor = 4;
  r.cases[2].age = "12-3";
  // Rows without a name are left out, and out of the count.
  EXPECT_EQ(S(r.casesText()),
            "2\nC1\t40\tP1\t2008-01-01\t0-0\t1\t1\t\nC #2\t1000\tP1\t2008-01-01\t12-3\t3\t4\t\n");
  cTemplateRecord back;
  back.readCases(r.casesText());
  ASSERT_EQ(back.cases.size(), 2u);
  EXPECT_EQ(S(back.cases[1].id), "C #2");
  EXPECT_EQ(back.cases[1].count, 1000);
  EXPECT_EQ(S(back.cases[1].age), "12-3");
  EXPECT_EQ(back.cases[1].replicates, 3);
  EXPECT_EQ(back.cases[1].factor, 4);
  EXPECT_EQ(S(back.casesText()), S(r.casesText()));
}

TEST_F(TemplateRecord, StoredCaseTextsAreCheckedOnReading) {
  // More lines promised than held: the lines present.
  cTemplateRecord r;
  r.readCases("5\nA\t3\tP\t2008-01-01\t0-0\t0\t1\nB\t2\tP\t2008-01-01\t0-0\t0\t1");
  ASSERT_EQ(r.cases.size(), 2u);
  EXPECT_EQ(S(r.cases[1].id), "B");

  // Cells beyond their limits are brought to them.
  r.readCases("4\nA\t0\tP\t\t\t9\t0\nB\t5000000\tP\t\t\t-1\t7\nC\tx\tP\nD\t12\tP\t\t\t2\t3");
  ASSERT_EQ(r.cases.size(), 4u);
  const int expect[4][3] = {{1, 3, 1}, {1000, 0, 4}, {1, 0, 1}, {12, 2, 3}};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.cases[i].count, expect[i][0]);
    EXPECT_EQ(r.cases[i].replicates, expect[i][1]);
    EXPECT_EQ(r.cases[i].factor, expect[i][2]);
  }

  // At most 1000 rows.
  std::string text = "1200\n";
  for (int i = 0; i < 1200; i++) text += "C" + std::to_string(i) + "\t1\tP\t2008-01-01\t0-0\t0\t1\n";
  r.readCases(text.c_str());
  ASSERT_EQ(r.cases.size(), 1000u);
  EXPECT_EQ(S(r.cases.back().id), "C999");
}

TEST_F(TemplateRecord, PlateCounts) {
  struct Case {
    const char* name;
    int alelisa, layout;
    std::vector<std::pair<int, int>> cases;  // count, replicates
    int plates, free;
  } cases[] = {
      {"20 samples, 1 replicate", 1, 1, {{20, 1}}, 1, 52},
      {"the same with paired wells", 2, 1, {{20, 1}}, 1, 8},
      {"92 sample wells fill one plate", 1, 1, {{92, 0}}, 1, 0},
      {"93 need a second plate", 1, 1, {{90, 0}, {3, 0}}, 2, 91},
      {"no samples", 1, 1, {}, 1, 92},
      {"triples", 1, 2, {{45, 1}}, 1, 0},
      {"rows of several plates", 1, 1, {{100, 3}, {40, 0}}, 5, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cTemplateRecord r = record(1, c.alelisa);
    r.applyLayout(c.layout);
    int n = 0;
    for (auto cs : c.cases) r.cases.push_back(caseRow(("C" + std::to_string(++n)).c_str(), cs.first, cs.second));
    sPlateCount count = r.plateCount();
    EXPECT_EQ(count.plates, c.plates);
    EXPECT_EQ(count.freeWells, c.free);
  }
}

// With no free well on a plate nothing divides: the editor shows one plate
// and no free well and places no sample; a stored row needs no plate.
TEST_F(TemplateRecord, PlatesWithoutAFreeWell) {
  kvTestApp(false);
  kvLoadEnglish();
  kvTestDatabase db;
  auto paired = [](int codes) {
    std::string text = "3\n";
    for (int p = 0, n = 0; n < codes; p++)
      if ((p / 8) % 2 == 0 || codes > 48) {
        text += std::to_string(p == 0 ? -1000 : -p) + "\t";
        n++;
      }
    return text + "-100";
  };
  struct Case {
    const char* name;
    std::string controls;
    int samples;
    int controlCount;
  } cases[] = {
      {"48 paired first wells", paired(48), 0, 48},
      {"48 paired first wells, with samples", paired(48), 10, 48},
      // 50 codes, some on second wells: the record keeps the first wells.
      {"50 stored paired codes", paired(50), 10, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cTemplateRecord r = record(1, 2);
    r.readControls(c.controls.c_str());
    EXPECT_EQ(r.controlCount(), c.controlCount);
    if (c.samples) r.cases.push_back(caseRow("C1", c.samples, 0));
    if (c.controlCount == 48) {
      EXPECT_EQ(r.plateCount().plates, 1);
      EXPECT_EQ(r.plateCount().freeWells, 0);
      int visited = 0;
      r.walkSamples([&](const sSampleWell&) { visited++; });
      EXPECT_EQ(visited, 0);
    }
    // The stored row as the template manager reads it: every code counts.
    ASSERT_TRUE(cTemplateManager::addTemplate(c.name, "2008-01-01", 1, 2, c.controls.c_str(), r.casesText()));
    EXPECT_EQ(cTemplateManager::getPlateCount(c.name), 0);
  }
  // The counting rule itself, F = 0 and F < 0, with and without samples.
  for (long long wells : {0LL, 20LL}) {
    for (long long controls : {96LL, 100LL}) {
      EXPECT_EQ(cTemplateManager::countPlates(wells, controls, true).plates, 1);
      EXPECT_EQ(cTemplateManager::countPlates(wells, controls, true).freeWells, 0);
      EXPECT_EQ(cTemplateManager::countPlates(wells, controls, false).plates, 0);
    }
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(TemplateRecord, AgeTexts) {
  struct Case {
    const char* entry;
    int format;
    const char* age;
  } cases[] = {
      {"10", 7, "1-3"},     {"2-9", 7, "3-2"}, {"2000-0", 7, "999-0"}, {"30", 7, "4-2"}, {"5-", 7, "0-5"},
      {"0-0", 7, "0-0"},    {"", 7, "0-0"},    {"30", 5, "6-0"},       {"2-9", 5, "3-4"},
      {"99999999999999-99999", 7, "999-4"},  // capped, never wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(S(cTemplateRecord::ageText(c.entry, c.format)), c.age);
  }
  // The open database's species gives the format.
  kvTestApp(false);
  kvLoadEnglish();
  {
    kvTestDatabase poultry("poultry", "Birds");
    EXPECT_EQ(S(cTemplateRecord::ageText("10")), "1-3");
    EXPECT_EQ(S(cTemplateRecord::ageText("2000-0")), "999-0");
  }
  {
    kvTestDatabase bovine("bovine", "Cows");
    EXPECT_EQ(S(cTemplateRecord::ageText("30")), "6-0");
  }
}

// The wells the editor's preview gives each sample are those a reading of
// the stored template gives it.
TEST_F(TemplateRecord, PreviewAndReadingAgreeOnEveryWell) {
  kvTestApp(false);
  kvLoadEnglish();
  kvTestDatabase db;
  ASSERT_TRUE(cAssayManager::addAssay("A1", "Assay", "405", "0", "100\t200\t300\t400",
                                      "1\nCorrected S/P\t0.5\t>=\t0", "", "", "", ""));
  struct Case {
    const char* name;
    int orientation, alelisa, layout;
    std::vector<std::pair<int, int>> cases;
  } cases[] = {
      {"single wells", 1, 1, 2, {{30, 1}, {25, 0}, {20, 2}}},
      {"paired wells", 1, 2, 2, {{20, 0}, {10, 1}, {15, 0}}},
      {"horizontal", 2, 1, 1, {{50, 0}, {1, 3}, {60, 0}}},
      {"custom controls", 1, 1, 3, {{70, 0}, {30, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cTemplateRecord r = record(c.orientation, c.alelisa);
    r.layout = c.layout;
    r.applyLayout(c.layout);
    if (c.layout == 3) {
      r.placePositive(40, -1);
      r.placeNegative(7, -1);
      r.placePositive(95, -1);
    }
    int n = 0;
    for (auto cs : c.cases) r.cases.push_back(caseRow(("C" + std::to_string(++n)).c_str(), cs.first, cs.second));
    r.cases.insert(r.cases.begin() + 1, caseRow("", 9, 0));  // not stored, takes no well
    const int plates = r.plateCount().plates;
    ASSERT_EQ(plates, 2);

    // What the preview shows, by case: plate * 96 + well, and the second well.
    std::map<int, std::vector<int>> preview;
    r.walkSamples([&](const sSampleWell& w) {
      std::vector<int>& wells = preview[w.caseIndex > 1 ? w.caseIndex - 1 : w.caseIndex];
      wells.push_back(w.plate * 96 + w.row * 12 + w.column);
      if (r.pairs()) wells.push_back(w.plate * 96 + w.row * 12 + w.column + 1);
    });

    // A reading of the stored template over plates whose ODs name their wells.
    ASSERT_TRUE(cTemplateManager::addTemplate(c.name, "2008-01-01", c.orientation, c.alelisa, r.controlsText(),
                                              r.casesText()));
    EXPECT_EQ(cTemplateManager::getPlateCount(c.name), plates);
    std::vector<std::vector<double>> ods(plates, std::vector<double>(96));
    std::vector<const double*> plateOds;
    for (int p = 0; p < plates; p++) {
      for (int w = 0; w < 96; w++) ods[p][w] = p * 96 + w + 1;
      plateOds.push_back(ods[p].data());
    }
    sReading reading;
    sNewReadingInfo info;
    ASSERT_TRUE(cReadingBuilder::buildNew(reading, cAssayManager::getAssay("A1"), cTemplateManager::getTemplate(c.name),
                                          plates, plateOds.data(), info));
    ASSERT_EQ(reading.cases.size(), c.cases.size());
    for (size_t i = 0; i < reading.cases.size(); i++) {
      SCOPED_TRACE(i);
      std::vector<int> read;
      for (double v : reading.cases[i].sampleValues) read.push_back(static_cast<int>(v) - 1);
      EXPECT_EQ(read, preview[static_cast<int>(i)]);
    }
  }
}

}  // namespace
