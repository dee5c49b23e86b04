/*
 * Tests kvLoadReportReadings, the loader with no GUI. It takes a data link, a list of (assay id,
 * case id) pairs and a generator. It fills an sReportReadings, appends damaged case ids to
 * refused, and returns a message key that is empty on success. Each test stores cases with the
 * fixture and calls the loader through load. It then checks the case ids in load order, the
 * counts, and nine flags that depend on the generator. out and refused are fixture members shared
 * by every load in a test, and TearDown checks that no load showed a message box.
 */
#include <gtest/gtest.h>

#include <string>

#include "cDataLink.h"
#include "cLanguage.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvReportLoad.h"
#include "reportFixture.h"

namespace {

using Selection = std::vector<std::pair<FXString, FXString>>;

// An FXString with no text yields a null pointer, which cannot build a std::string; it maps to ""
// instead.
std::string str(const FXString& s) { return s.text() ? s.text() : ""; }

class ReportLoader : public ReportDataTest {
protected:
  void TearDown() override {
    EXPECT_TRUE(kvMessage::shown.empty()) << "the GUI-free load showed a box";
    ReportDataTest::TearDown();
  }
  // The result is a message key such as "str_report_notiter", compared as text by the tests.
  FXString load(const Selection& chosen, int generator = KV_GEN_TOTAL_COUNTS) {
    return kvLoadReportReadings(fx->db->link(), chosen, generator, out, refused);
  }
  // Flattens readings, then each reading's cases, giving the order the loader produced.
  std::vector<std::string> ids() {
    std::vector<std::string> v;
    for (const sReading& r : out.readings)
      for (const sReadingCase& c : r.cases) v.push_back(str(c.id));
    return v;
  }
  sReportReadings out;
  std::vector<FXString> refused;
};

TEST_F(ReportLoader, TheStoredCasesAsEachReportReadsThem) {
  sStoredCase a{"A1", "R1"}, a2{"A2", "R1"}, a3{"A3", "R1"};
  // In R1, A3 (plate 0, cell 8) comes first, then A1 (plate 0, cell 40), then A2 (plate 1, cell
  // 4).
  a.startCell = 40;
  a2.startPlate = 1;
  a2.startCell = 4;
  a3.startCell = 8;
  sStoredCase b{"B1", "R2", "CALB.usr"}, c{"C1", "R3", "PLAIN.usr"};
  // The population "Gone" is never stored, so C1's breed fields come back empty.
  c.population = "Gone";
  sStoredCase span1{"S1", "R4"}, span2{"S2", "R4"};
  span1.plateCount = span2.plateCount = 2;
  // S1 spans plates 0-1 and S2 spans plates 1-2, so their shared reading covers 3 plates.
  span2.startPlate = 1;
  sStoredCase shortData{"D1", "R5"};
  shortData.count = 4;
  // Count 4 with only two values on the second line: the expected samples are 0.7, 0.8, 0, 0.
  shortData.data = "0.1 0.1 1.1 1.1\n0.7 0.8";
  sStoredCase noEnd{"E1", "R6"};
  // The control list has four entries and no -100 ending, so the loader counts all four.
  noEnd.controlText = "3\n-1000\t-1\t2\t3";
  sStoredCase paired{"P1", "R7"};
  paired.templateId = "TP";
  // A template id with alelisa 2 marks a paired case; mixing it with single cases is refused.
  paired.alelisa = 2;
  for (auto* s : {&a, &a2, &a3, &b, &c, &span1, &span2, &shortData, &noEnd, &paired}) ASSERT_TRUE(fx->store(*s));
  // A suspect expression stored as "0" reads as the cut-off.
  fx->db->exec("UPDATE t_assays SET calculations_defs='2\nCorrected S/P\t0.2\t>=\t0\nRaw OD\t0.5\t>=\t0' "
               "WHERE id='CALB.usr';");

  struct Case {
    const char* name;
    Selection chosen;
    std::vector<std::string> ids;  // in load order
    std::string message;
  } cases[] = {
      {"the same case twice", {{"AEV.qmv", "A1"}, {"AEV.qmv", "A1"}}, {"A1"}, ""},
      {"plate and cell order, whatever the list's", {{"AEV.qmv", "A2"}, {"AEV.qmv", "A1"}, {"AEV.qmv", "A3"}},
       {"A3", "A1", "A2"}, ""},
      {"readings by assay id", {{"PLAIN.usr", "C1"}, {"CALB.usr", "B1"}, {"AEV.qmv", "A1"}}, {"A1", "B1", "C1"}, ""},
      {"a paired/single mix", {{"AEV.qmv", "A1"}, {"AEV.qmv", "P1"}}, {}, "str_reading_incompatcse"},
      {"nothing chosen", {}, {}, ""},
      {"every chosen case gone", {{"AEV.qmv", "Nobody"}}, {}, ""},
  };
  // Each case also checks that caseTotal is the sum of caseCount over the readings, and that
  // readingCount matches the vector size.
  for (const Case& k : cases) {
    // The "every chosen case gone" case expects no ids after earlier loads, so each call must
    // replace out's contents.
    EXPECT_EQ(str(load(k.chosen)), k.message) << k.name;
    EXPECT_EQ(ids(), k.ids) << k.name;
    int total = 0;
    for (const sReading& r : out.readings) total += r.caseCount();
    EXPECT_EQ(out.caseTotal, total) << k.name;
    EXPECT_EQ(out.readingCount, static_cast<int>(out.readings.size())) << k.name;
  }

  // Readings are ordered by assay id, AEV.qmv, CALB.usr, PLAIN.usr, so index 1 is the CALB reading
  // and index 2 the PLAIN one.
  ASSERT_EQ(str(load({{"PLAIN.usr", "C1"}, {"CALB.usr", "B1"}, {"AEV.qmv", "A1"}}, KV_GEN_CASE_ANALYSIS)), "");
  ASSERT_EQ(out.readingCount, 3);
  EXPECT_TRUE(out.anyCalcB);
  const sReading& withB = out.readings[1];
  EXPECT_TRUE(withB.calcB);
  EXPECT_EQ(str(withB.formulaB), "Raw OD");
  EXPECT_EQ(str(withB.suspectA), "0.2") << "a suspect of 0 reads as the cut-off";
  EXPECT_EQ(str(withB.suspectB), "0.5");
  const sReading& plain = out.readings[2];
  EXPECT_FALSE(plain.calcB);
  EXPECT_EQ(str(plain.formulaB), "");
  EXPECT_EQ(str(plain.cutoffB), "0");
  EXPECT_EQ(str(plain.suspectB), "0");
  EXPECT_EQ(str(plain.cases[0].breed1), "") << "a population that no longer exists";
  EXPECT_EQ(str(out.readings[0].cases[0].breed1), "Ross");
  EXPECT_EQ(str(out.readings[0].cases[0].breed2), "Cobb");
  // readingIndex is the reading's position in out.readings: 0 for AEV and 2 for PLAIN.
  EXPECT_EQ(out.readings[0].cases[0].readingIndex, 0);
  EXPECT_EQ(plain.cases[0].readingIndex, 2);

  ASSERT_EQ(str(load({{"AEV.qmv", "S1"}, {"AEV.qmv", "S2"}})), "");
  EXPECT_EQ(out.readings[0].plateCount, 3) << "plates 0-1 and 1-2";

  ASSERT_EQ(str(load({{"AEV.qmv", "D1"}})), "");
  EXPECT_EQ(out.readings[0].cases[0].sampleValues, (std::vector<double>{0.7f, 0.8f, 0, 0}))
      << "a short data line leaves the missing ODs 0";

  ASSERT_EQ(str(load({{"AEV.qmv", "E1"}})), "");
  EXPECT_EQ(out.readings[0].controlCount, 4) << "a control list without -100 ends with its text";
}

TEST_F(ReportLoader, FlagsChecksAndSwitchesOfTheEightLoaders) {
  // AEV: titers with groups, bins. CALB: calculation B, titers with groups,
  // no bins. PLAIN: neither titers nor bins. NOGRP: titers without groups,
  // bins. OFF: groups and bins but titers off.
  cAssayManager::addAssay("NOGRP.usr", "Titers without groups", "410", "0", "100\t100\t100\t100",
                          "1\nCorrected S/P\t0.2\t>=\t0.2", "1\t1.0\t3.0\tCorrected S/P", "0.2\t0.4", "", "");
  // OFF.usr has groups and bins but its titer line starts with 0, so titers are off.
  cAssayManager::addAssay("OFF.usr", "Groups, titers off", "410", "0", "100\t100\t100\t100",
                          "1\nCorrected S/P\t0.2\t>=\t0.2", "0\t1.0\t3.0\tCorrected S/P\n500\t1000", "0.2", "", "");
  // Each assay gets one case, "X-<assay>" in its own reading "R-<assay>", so pick can name a case
  // by its assay alone.
  for (const char* assay : {"AEV.qmv", "CALB.usr", "PLAIN.usr", "NOGRP.usr", "OFF.usr"}) {
    sStoredCase c{std::string("X-") + assay, std::string("R-") + assay, assay};
    ASSERT_TRUE(fx->store(c)) << assay;
  }
  auto pick = [](std::initializer_list<const char*> assays) {
    Selection s;
    for (const char* a : assays) s.push_back({a, FXString("X-") + a});
    return s;
  };
  // Flags: anyTiters, anyCalcB, anyBins, noTiterGroups, titersWithoutGroups,
  // titersWithoutGroupsOrBins, neitherTitersNorBins, showResultA, showResultB.
  struct Case {
    int generator;
    Selection chosen;
    // Each character is one flag in the order listed above; for example, case analysis over AEV
    // gives 101000000, which is anyTiters and anyBins.
    std::string flags;  // the nine, 1 or 0
    std::string message;
  } cases[] = {
      {KV_GEN_CASE_ANALYSIS, pick({"AEV.qmv"}), "101000000", ""},
      {KV_GEN_CASE_ANALYSIS, pick({"PLAIN.usr"}), "000100000", ""},
      {KV_GEN_CASE_ANALYSIS, pick({"CALB.usr", "OFF.usr"}), "111000000", ""},
      {KV_GEN_CASE_ANALYSIS, pick({"NOGRP.usr"}), "101100000", ""},
      {KV_GEN_CASE_COMPARE, pick({"NOGRP.usr", "PLAIN.usr"}), "101110110", ""},
      {KV_GEN_CASE_COMPARE, pick({"AEV.qmv"}), "101100010", ""},
      {KV_GEN_CASE_COMBINE, pick({"NOGRP.usr"}), "001100010", ""},
      {KV_GEN_CASE_COMBINE, pick({"CALB.usr", "PLAIN.usr"}), "110100110", ""},
      {KV_GEN_CASE_COMBINE, pick({"NOGRP.usr", "PLAIN.usr"}), "001100110", ""},
      {KV_GEN_CASE_SBS, pick({"CALB.usr", "PLAIN.usr"}), "110100010", ""},
      {KV_GEN_TOTAL_COUNTS, pick({"CALB.usr", "PLAIN.usr"}), "000100000", ""},
      {KV_GEN_TITER_BREAKDOWN, pick({"AEV.qmv", "CALB.usr"}), "000100000", ""},
      {KV_GEN_TITER_BREAKDOWN, pick({"AEV.qmv", "NOGRP.usr"}), "000100000", "str_report_notiterg"},
      {KV_GEN_TITER_BREAKDOWN, pick({"OFF.usr"}), "000100000", "str_report_notiterg"},
      {KV_GEN_VACCINE_HISTORY, pick({"CALB.usr"}), "110100010", ""},
      {KV_GEN_VACCINE_DATE, pick({"NOGRP.usr", "AEV.qmv"}), "000100000", ""},
      {KV_GEN_VACCINE_DATE, pick({"OFF.usr"}), "000100000", "str_report_notiter"},
  };
  for (const Case& k : cases) {
    const std::string name = std::to_string(k.generator) + " " + str(k.chosen[0].first);
    EXPECT_EQ(str(load(k.chosen, k.generator)), k.message) << name;
    std::string flags;
    for (bool f : {out.anyTiters, out.anyCalcB, out.anyBins, out.noTiterGroups, out.titersWithoutGroups,
                   out.titersWithoutGroupsOrBins, out.neitherTitersNorBins, out.showResultA, out.showResultB})
      flags += f ? "1" : "0";
    // Flags are checked only on success; a refused load must leave both counts at 0.
    if (k.message.empty()) EXPECT_EQ(flags, k.flags) << name;
    else {
      EXPECT_EQ(out.readingCount, 0) << name;
      EXPECT_EQ(out.caseTotal, 0) << name;
    }
  }
}

TEST_F(ReportLoader, TheTiterMessageComesBeforeThePairedWellMessage) {
  sStoredCase single{"S", "R1", "PLAIN.usr"}, paired{"P", "R2", "PLAIN.usr"};
  paired.templateId = "TP";
  paired.alelisa = 2;
  ASSERT_TRUE(fx->store(single) && fx->store(paired));
  const Selection both = {{"PLAIN.usr", "S"}, {"PLAIN.usr", "P"}};
  // With both titer and paired-mix problems present, the titer keys win for the vaccine-date and
  // titer-breakdown generators; total counts, which needs no titers, reports the mix.
  EXPECT_EQ(str(load(both, KV_GEN_VACCINE_DATE)), "str_report_notiter");
  EXPECT_EQ(str(load(both, KV_GEN_TITER_BREAKDOWN)), "str_report_notiterg");
  EXPECT_EQ(str(load(both, KV_GEN_TOTAL_COUNTS)), "str_reading_incompatcse");
  EXPECT_EQ(out.readingCount, 0);
  EXPECT_EQ(out.caseTotal, 0);
  // After a refused load, the readings are emptied as well as the counts.
  EXPECT_TRUE(out.readings.empty());
}

TEST_F(ReportLoader, IdsAreDataNeverSql) {
  // Rows of an exchange file or a hand-made database may hold any text.
  const FXString odd = "x' OR '1'='1";
  cDataLink* link = fx->db->link();
  // Ids containing apostrophes are written through bound parameters so they are stored exactly as
  // given.
  ASSERT_TRUE(link->queryBound("UPDATE t_assays SET id=? WHERE id='PLAIN.usr';", {FXString("PL'AIN")}));
  ASSERT_TRUE(link->queryBound("INSERT INTO t_templates VALUES (?, '2026-01-01', '1', '1', ?, '0');",
                               {FXString("T'1"), FXString(kReportControls)}));
  ASSERT_TRUE(link->queryBound("INSERT INTO t_gnpopulations (id, breed1, breed2) VALUES (?, 'Silkie', '');",
                               {FXString("P'1")}));
  sStoredCase c{"Q1", "R1", "AEV.qmv"};
  ASSERT_TRUE(fx->store(c));
  // Q1 now refers to a reading, assay, template and population whose ids hold quotes.
  ASSERT_TRUE(link->queryBound(
      "UPDATE t_gncases SET reading_oid=?, assay_oid=?, template_oid=?, population_oid=? WHERE id='Q1';",
      {odd, FXString("PL'AIN"), FXString("T'1"), FXString("P'1")}));
  sStoredCase other{"Q2", "R9", "AEV.qmv"};
  ASSERT_TRUE(fx->store(other));
  // A stored id with an apostrophe is matched as the record managers store
  // ids: without it.
  ASSERT_TRUE(link->queryBound("UPDATE t_gncases SET assay_oid='PLAIN' WHERE id='Q1';", {}));
  // The selection names the assay "PL'AIN" while the row holds "PLAIN", and Q1 is still found.
  ASSERT_EQ(str(load({{"PL'AIN", "Q1"}})), "");
  ASSERT_EQ(out.readingCount, 1);
  const sReading& r = out.readings[0];
  EXPECT_EQ(str(r.cases[0].readingId), str(odd));
  EXPECT_EQ(str(r.cases[0].templateId), "T'1");
  EXPECT_EQ(str(r.cases[0].breed1), "Silkie");

  // A selected id holding SQL text changes nothing and finds nothing.
  EXPECT_EQ(str(load({{"AEV.qmv", "Q2' OR '1'='1"}})), "");
  EXPECT_EQ(out.readingCount, 0);
  // The table still holds both stored cases, so nothing was changed or removed.
  EXPECT_EQ(fx->db->cell("SELECT COUNT(*) FROM t_gncases;"), "2");
}

TEST_F(ReportLoader, DamagedRowsAreHandedBackAndTheRestLoads) {
  sStoredCase good{"G", "R1"}, bad{"B", "R1"}, huge{"H", "R1"};
  bad.startCell = 8;
  huge.startCell = 12;
  ASSERT_TRUE(fx->store(good) && fx->store(bad) && fx->store(huge));
  // A negative count marks B as damaged.
  fx->db->exec("UPDATE t_gncases SET count='-5' WHERE id='B';");
  // A plate count of two billion marks H as damaged.
  fx->db->exec("UPDATE t_gncases SET plateCount='2000000000' WHERE id='H';");
  // Damaged rows give no message; their ids go to refused in selection order and G still loads.
  EXPECT_EQ(str(load({{"AEV.qmv", "G"}, {"AEV.qmv", "B"}, {"AEV.qmv", "H"}})), "");
  EXPECT_EQ(ids(), std::vector<std::string>{"G"});
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(str(refused[0]), "B");
  EXPECT_EQ(str(refused[1]), "H");
}

TEST_F(ReportLoader, FiveThousandChosenCasesLoad) {
  Selection chosen;
  std::vector<sStoredCase> cases;
  for (int i = 0; i < 5000; i++) {
    // Forty cases share each reading, so 5000 cases make 125 readings.
    sStoredCase c{"C" + std::to_string(i), "R" + std::to_string(i / 40)};
    c.startPlate = (i % 40) / 8;
    // Plate (i % 40) / 8 runs from 0 to 4 and the cell from 4 to 74 in steps of 10; for example i
    // = 47 lands in R1, plate 0, cell 74.
    c.startCell = 4 + (i % 8) * 10;
    c.count = 8;
    cases.push_back(c);
    chosen.push_back({"AEV.qmv", c.id.c_str()});
  }
  ASSERT_TRUE(fx->storeAll(cases));
  ASSERT_EQ(str(load(chosen)), "");
  EXPECT_EQ(out.caseTotal, 5000);
  EXPECT_EQ(out.readingCount, 125);
}

}  // namespace
