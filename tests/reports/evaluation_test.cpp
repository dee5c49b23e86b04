/*
 * Exercises the report evaluation: stored cases are loaded with kvLoadReportReadings, evaluated
 * with kvReportEvaluate, and their rows grouped per case with kvRowsByCase, and the tests then
 * check which control block each plate's samples are divided by, the classes and counts, missing
 * and invalid ODs, paired wells, statistics and tallies. The fixture's run fills loaded, result
 * and byCase in that order, and ratios reads byCase, so each test stores its cases first, then
 * calls run before any check. Two tests compare against cPlateEvaluator::evaluate called directly,
 * and one checks single-case evaluation with kvReportEvaluateCase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cPlateEvaluator.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvReportEval.h"
#include "reportFixture.h"

namespace {

using Selection = std::vector<std::pair<FXString, FXString>>;

// Holds the last loaded readings, their evaluation and its rows per case; each call of run
// overwrites all three.
class ReportEvaluation : public ReportDataTest {
protected:

  // Loads the chosen cases of AEV (or the given assay) and evaluates them.
  bool run(const std::vector<std::string>& ids, sReportEvalChoice choice = sReportEvalChoice(),
           const char* assay = "AEV.qmv") {
    // Each id is paired with the same assay, so one call loads cases of one assay only.
    Selection chosen;
    for (const std::string& id : ids) chosen.push_back({assay, id.c_str()});
    std::vector<FXString> refused;
    // A non-empty return is the loader's error text; ids it refused are collected but not checked.
    if (!kvLoadReportReadings(fx->db->link(), chosen, choice.generator, loaded, refused).empty()) return false;
    if (!kvReportEvaluate(loaded, choice, result)) return false;
    // byCase points into result.rows, so these pointers stay usable only until the next run
    // replaces result.
    byCase = kvRowsByCase(result);
    return true;
  }
  // Ratio A of the evaluated rows of a case, to three decimals (stored ODs
  // are single precision).
  std::vector<double> ratios(int caseRow) {
    // Rounding to three decimals lets expectations compare exactly: with negatives 0.1 and
    // positives 1.1 stored in float, a sample of 0.65 gives (0.65 - 0.1) / (1.1 - 0.1) = 0.55.
    std::vector<double> v;
    for (const sSampleRow* r : byCase[caseRow])
      if (r->evaluated) v.push_back(std::round(r->ratioA * 1000) / 1000);
    return v;
  }
  // Kept between calls so tests can change a loaded value and evaluate again.
  sReportReadings loaded;
  sEvalResult result;
  std::vector<std::vector<const sSampleRow*>> byCase;
};

// Sets the sample count to the number of values given; callers with replicates or paired wells set
// count themselves afterwards.
sStoredCase withSamples(const std::string& id, const std::string& reading, std::vector<double> samples) {
  sStoredCase c{id, reading};
  c.count = static_cast<int>(samples.size());
  c.samples = std::move(samples);
  return c;
}

// Each plate's samples must be divided by that plate's control block, taken from the case that
// covers the plate, whether the case starts mid-plate, spans plates, or other cases are left out
// of the selection.
TEST_F(ReportEvaluation, PlatesAndControlBlocksOfEachCase) {
  // Plate 0: negatives 0.1, positives 1.1; plate 1: 0.2 and 2.2; plate 2:
  // 0.3 and 3.3; plate 3: 0.4 and 4.4. Every sample 0.65.
  auto block = [](int p) {
    const double n = 0.1 * (p + 1), q = 1.1 * (p + 1);
    return std::vector<double>{n, n, q, q};
  };
  auto spr = [](int p) {
    // Mirrors the evaluation in single precision: plate 1 gives (0.65 - 0.2) / (2.2 - 0.2) =
    // 0.225, and case D's block gives (0.65 - 0.5) / (5.5 - 0.5) = 0.03.
    const double n = static_cast<float>(0.1 * (p + 1)), q = static_cast<float>(1.1 * (p + 1));
    return std::round((static_cast<float>(0.65) - n) / (q - n) * 1000) / 1000;
  };
  // Starts mid-plate 0 and ends on plate 1 (16 + 4 samples).
  sStoredCase a = withSamples("A", "R1", std::vector<double>(20, 0.65));
  // With a start at cell 80, the first 16 of the 20 samples stand on plate 0 and the last 4 on
  // plate 1, which is why A stores two blocks.
  a.startCell = 80;
  a.plateCount = 2;
  a.controls = block(0);
  for (double v : block(1)) a.controls.push_back(v);
  // Then one on plate 1 after it, one over plates 2-3, one on plate 4 (left
  // out below), one on plate 5.
  sStoredCase b = withSamples("B", "R1", {0.65, 0.65});
  b.startPlate = 1;
  b.startCell = 8;
  b.controls = block(1);
  // C starts at the top of plate 2 with 100 samples: 92 there and 8 on plate 3, each part under
  // its own block.
  sStoredCase c = withSamples("C", "R1", std::vector<double>(100, 0.65));
  c.startPlate = 2;
  c.plateCount = 2;
  c.controls = block(2);
  for (double v : block(3)) c.controls.push_back(v);
  sStoredCase x = withSamples("X", "R1", {0.65});
  x.startPlate = 4;
  sStoredCase d = withSamples("D", "R1", {0.65});
  d.startPlate = 5;
  d.controls = {0.5, 0.5, 5.5, 5.5};
  for (auto* s : {&a, &b, &c, &x, &d}) ASSERT_TRUE(fx->store(*s));

  struct Case {
    const char* name;
    std::vector<std::string> ids;
  } cases[] = {{"all loaded", {"A", "B", "C", "X", "D"}}, {"a case left out between", {"A", "B", "C", "D"}}};
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.ids)) << k.name;
    std::vector<double> expectA(16, spr(0));
    for (int i = 0; i < 4; i++) expectA.push_back(spr(1));
    EXPECT_EQ(ratios(0), expectA) << k.name << ": the second plate's controls on the second plate";
    EXPECT_EQ(ratios(1), (std::vector<double>{spr(1), spr(1)})) << k.name;
    std::vector<double> expectC(92, spr(2));
    for (int i = 0; i < 8; i++) expectC.push_back(spr(3));
    EXPECT_EQ(ratios(2), expectC) << k.name << ": a case over two plates";
    // The last index is D in both selections, since its row of byCase follows the order of the
    // ids.
    EXPECT_EQ(ratios(static_cast<int>(k.ids.size()) - 1), std::vector<double>{0.03}) << k.name << ": its own block";
  }
}

// When two cases share a plate, the one starting inside it must use its own stored copy of the
// controls, not the copy of the case before it; every report generator must agree.
TEST_F(ReportEvaluation, ACaseStartingInsideAPlateTakesItsOwnControls) {
  // Two cases on one plate with different stored copies of its controls:
  // the first's positives equal its negatives (no S/P), the second's do not.
  sStoredCase a = withSamples("A", "R1", std::vector<double>(5, 0.9));
  // Positives equal to negatives leave S/P with a zero divisor, so all 5 of A's samples count as
  // invalid.
  a.controls = {0.1, 0.1, 0.1, 0.1};
  sStoredCase b = withSamples("B", "R1", std::vector<double>(5, 0.9));
  b.startCell = 40;
  b.controls = {0.1, 0.1, 1.1, 1.1};
  // Then a case over two plates whose second plate a later case starts on.
  sStoredCase c = withSamples("C", "R1", std::vector<double>(10, 0.9));
  c.startPlate = 1;
  // Starting at cell 90, C has 6 samples on plate 1 under its first block and 4 on plate 2 under
  // its second, whose positives equal its negatives.
  c.startCell = 90;
  c.plateCount = 2;
  c.controls = {0.1, 0.1, 1.1, 1.1, 0.1, 0.1, 0.1, 0.1};
  sStoredCase d = withSamples("D", "R1", std::vector<double>(5, 0.9));
  d.startPlate = 2;
  d.startCell = 40;
  d.controls = {0.1, 0.1, 1.1, 1.1};
  for (auto* s : {&a, &b, &c, &d}) ASSERT_TRUE(fx->store(*s));

  struct Case {
    int generator;
    const char* name;
  } cases[] = {{KV_GEN_CASE_COMPARE, "compare"}, {KV_GEN_CASE_COMBINE, "combine"},
               {KV_GEN_TOTAL_COUNTS, "total counts"}, {KV_GEN_TITER_BREAKDOWN, "titer breakdown"}};
  for (const Case& k : cases) {
    sReportEvalChoice choice;
    choice.generator = k.generator;
    // Only the Ratio A column is requested; the class counts are checked, not the column values.
    choice.columns[KV_STAT_RATIOA] = true;
    ASSERT_TRUE(run({"A", "B", "C", "D"}, choice)) << k.name;
    ASSERT_EQ(result.cases.size(), 4u) << k.name;
    EXPECT_EQ(result.cases[0].counts[KV_CLASS_INVALID], 5) << k.name << ": the first case's own controls";
    EXPECT_EQ(result.cases[1].counts[KV_CLASS_POSITIVE], 5) << k.name << ": not the first case's";
    EXPECT_EQ(result.cases[1].counts[KV_CLASS_INVALID], 0) << k.name;
    EXPECT_EQ(result.cases[2].counts[KV_CLASS_POSITIVE], 6) << k.name << ": its first plate";
    EXPECT_EQ(result.cases[2].counts[KV_CLASS_INVALID], 4) << k.name << ": its second block on its second plate";
    EXPECT_EQ(result.cases[3].counts[KV_CLASS_POSITIVE], 5) << k.name << ": its own block of the shared plate";
  }
  // The walk counts no plate for a case start: the plates keep their numbers.
  EXPECT_EQ(byCase[3].front()->plate, 2);
  EXPECT_EQ(byCase[3].front()->position, 40);
}

// Covers replicate means, samples without an OD, an invalid stored value, an assay with a "<="
// cut-off and a case without positive controls, each loaded alone.
TEST_F(ReportEvaluation, PositionsClassesAndMissingOds) {
  sStoredCase reps = withSamples("REP", "R1", {});
  reps.count = 10;
  reps.replicates = 2;
  // The values cycle 0.1, 0.2, 0.3, so every mean of three consecutive values is 0.2.
  for (int i = 0; i < 30; i++) reps.samples.push_back(0.1 + 0.1 * (i % 3));  // means 0.2
  // Missing ODs: all replicates; one of two.
  sStoredCase miss = withSamples("MISS", "R2", {-999, -999, 0.6, -999, 0.4, 0.6});
  miss.count = 3;
  miss.replicates = 1;
  // One sample without a valid value.
  sStoredCase bad = withSamples("BAD", "R3", {0.6, -9999, 0.1});
  // "<=": above the suspect limit 0.8 negative, above the cut-off 0.5 suspect.
  sStoredCase mirror = withSamples("MIR", "R4", {0.9, 0.6, 0.4});
  mirror.assay = "PLAIN.usr";
  // No positive controls: Corrected S/P has nothing to divide by.
  sStoredCase nopos = withSamples("NOPOS", "R5", {0.6, 0.7});
  // Replaces the stored controls with this text, whose numbers give no positive control value.
  nopos.controlText = "3\n-1000\t-1\t-2\t-3\t-100";
  for (auto* s : {&reps, &miss, &bad, &mirror, &nopos}) ASSERT_TRUE(fx->store(*s));

  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMPARE;
  choice.columns[KV_STAT_RATIOA] = true;
  // With means on, each sample gives one evaluated row; with them off, each stored value gives its
  // own row.
  choice.meanReplicates = true;
  ASSERT_TRUE(run({"REP"}, choice));
  EXPECT_EQ(result.cases[0].evaluated, 10);
  EXPECT_EQ(ratios(0), std::vector<double>(10, 0.1));
  choice.meanReplicates = false;
  ASSERT_TRUE(run({"REP"}, choice));
  EXPECT_EQ(result.cases[0].evaluated, 30);

  choice.meanReplicates = true;
  ASSERT_TRUE(run({"MISS"}, choice));
  EXPECT_EQ(result.cases[0].withoutOD, 1) << "all replicates without an OD";
  EXPECT_EQ(ratios(0), (std::vector<double>{0.5, 0.4})) << "the mean of the ODs there are";
  EXPECT_EQ(result.cases[0].counts[KV_CLASS_POSITIVE], 2);

  ASSERT_TRUE(run({"BAD"}, choice));
  EXPECT_EQ(result.cases[0].counts[KV_CLASS_INVALID], 1);
  ASSERT_EQ(result.cases[0].stats.size(), 1u);
  EXPECT_FALSE(result.cases[0].stats[0].valid);

  ASSERT_TRUE(run({"MIR"}, choice, "PLAIN.usr"));
  const int* counts = result.cases[0].counts;
  EXPECT_EQ(counts[KV_CLASS_NEGATIVE], 1);
  EXPECT_EQ(counts[KV_CLASS_SUSPECT], 1);
  EXPECT_EQ(counts[KV_CLASS_POSITIVE], 1);

  ASSERT_TRUE(run({"NOPOS"}, choice));
  EXPECT_EQ(result.cases[0].counts[KV_CLASS_INVALID], 2) << "no positive controls: every sample an error";
  EXPECT_FALSE(result.cases[0].stats[0].valid);
  // The counts text lists positive, suspect, negative and error counts in that order, each after
  // its language label.
  EXPECT_EQ(kvResultCountsText(result.cases[0]), kvText("str_rdgmdi_posct") + " 0, " + kvText("str_rdgmdi_susct") +
                                                     " 0, " + kvText("str_rdgmdi_negct") + " 0, " +
                                                     kvText("str_rdgmdi_errct") + " 2");
}

// A pair of wells per sample: only the first well gets a row, the missing second well of the last
// sample makes that sample lack an OD, and changing a second well's value must change the ratio.
TEST_F(ReportEvaluation, PairedWellsAndASecondWellWithoutOd) {
  // 2xELISA S/P reads the second well; controls use their first wells.
  cAssayManager::addAssay("PAIRS.usr", "Paired wells", "450", "0", "100\t100\t100\t100",
                          "1\n2xELISA S/P\t0.4\t>=\t0.4", "0\t0\t0\tRaw S/P", "0", "", "");
  sStoredCase p{"P", "R1", "PAIRS.usr"};
  p.templateId = "TP";
  p.alelisa = 2;
  p.count = 50;
  // Values go in pairs, first well then second; only sample 49's second well is missing.
  for (int s = 0; s < 50; s++) {
    p.samples.push_back(0.8);
    p.samples.push_back(s == 49 ? -999 : 0.3);
  }
  p.plateCount = 2;
  for (int plate = 0; plate < 2; plate++)
    for (double v : {0.1, 0.1, 0.1, 0.1, 1.1, 0.3, 1.1, 0.3}) p.controls.push_back(v);
  ASSERT_TRUE(fx->store(p));
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMPARE;
  ASSERT_TRUE(run({"P"}, choice, "PAIRS.usr"));
  ASSERT_EQ(byCase[0].size(), 50u) << "one first-well row a pair";
  EXPECT_EQ(byCase[0][43]->plate, 0);
  EXPECT_EQ(byCase[0][44]->plate, 1) << "48 positions a plate, 4 of them controls";
  EXPECT_EQ(result.cases[0].evaluated, 49);
  EXPECT_EQ(result.cases[0].withoutOD, 1);
  sReading& r = loaded.readings[0];
  const double od2Ratio = byCase[0][0]->ratioA;
  ASSERT_NE(od2Ratio, -9999);
  // Index 1 is the first sample's second well; evaluating again with kvReportEvalOptions reaches
  // the same computation as the report without reloading.
  r.cases[0].sampleValues[1] = 0.5;
  sEvalResult again;
  cPlateEvaluator::evaluate(loaded.readings.data(), 1, kvReportEvalOptions(choice, loaded), again);
  EXPECT_NE(again.rows[0].ratioA, od2Ratio) << "the second well enters the formula";
}

// Checks the six statistic rows of a column and the tallies of an assay whose titers have no group
// limits.
TEST_F(ReportEvaluation, StatisticsAndTallies) {
  auto stats = [](std::vector<double> values) {
    std::vector<std::string> cells;
    const sStatistics s = cPlateEvaluator::statistics(KV_STAT_RATIOA, values);
    for (int r = 0; r < 6; r++) cells.push_back(cMDIReadings::statisticText(s, r).text());
    return cells;
  };
  // For {1, 4}: 2.5 is the mean, 1.5 the population standard deviation, and 60% is 1.5 / 2.5; with
  // 0 added, the deviation is sqrt(8.667 / 3) = 1.7, which is 102% of the 1.667 mean.
  EXPECT_EQ(stats({1, 4}), (std::vector<std::string>{"1", "4", "2.5", "2", "1.5", "60%"}));
  EXPECT_EQ(stats({1, 4, 0}), (std::vector<std::string>{"0", "4", "1.667", "1.587", "1.7", "102%"}));
  // An empty column shows the invalid text in every one of its six rows.
  EXPECT_EQ(stats({}), std::vector<std::string>(6, kvText("str_invalid").text())) << "a column without values";

  // No titer group limits: kind 0 tallies bins, the group is -1.
  cAssayManager::addAssay("NOGRP.usr", "Titers without groups", "410", "0", "100\t100\t100\t100",
                          "1\nCorrected S/P\t0.2\t>=\t0.2", "1\t1.0\t3.0\tCorrected S/P", "0.2\t0.4", "", "");
  sStoredCase n = withSamples("N", "R1", {0.1, 0.45, 0.7});
  n.assay = "NOGRP.usr";
  ASSERT_TRUE(fx->store(n));
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_COMPARE;
  ASSERT_TRUE(run({"N"}, choice, "NOGRP.usr"));
  sTallies t;
  kvTally(loaded.readings[0], byCase[0], 0, t);
  EXPECT_EQ(byCase[0][0]->group, -1);
  // Each of the three samples falls in one of the first three bins, the highest used being bin 2.
  EXPECT_EQ(t.bins[0] + t.bins[1] + t.bins[2], 3);
  EXPECT_EQ(t.last, 2);
  sTallies none;
  // Tallying kind 2 for this assay finds nothing, so last stays 0.
  kvTally(loaded.readings[0], byCase[0], 2, none);
  EXPECT_EQ(none.last, 0);
}

// A case whose samples run onto a second plate it has no stored block for must not borrow the next
// case's block: S/P marks those samples invalid, while Raw OD keeps their values.
TEST_F(ReportEvaluation, ShortPlateCountsReadNoBlockPastTheCase) {
  // 94 samples fit the wells of one plate but not its sample positions; the
  // next case holds the reading's second plate. S/P needs controls; Raw OD
  // needs none.
  struct Case {
    const char* assay;
    int errors;
    double lastValue;
  } cases[] = {{"AEV.qmv", 2, -9999}, {"PLAIN.usr", 0, 0.6}};
  for (const Case& k : cases) {
    // Suffixing ids and readings with the assay keeps both iterations' cases apart in the one
    // database.
    const std::string tag = k.assay;
    sStoredCase s = withSamples("S" + tag, "R" + tag, std::vector<double>(94, 0.6));
    sStoredCase t = withSamples("T" + tag, "R" + tag, {0.6});
    s.assay = t.assay = k.assay;
    t.startPlate = 1;
    t.startCell = 40;
    t.controls = {9, 9, 9, 9};  // read by nothing but T
    ASSERT_TRUE(fx->store(s) && fx->store(t));
    sReportEvalChoice choice;
    choice.generator = KV_GEN_CASE_COMPARE;
    ASSERT_TRUE(run({"S" + tag, "T" + tag}, choice, k.assay)) << tag;
    EXPECT_EQ(result.cases[0].evaluated, 94) << tag;
    EXPECT_EQ(result.cases[0].counts[KV_CLASS_INVALID], k.errors) << tag;
    EXPECT_FLOAT_EQ(byCase[0][93]->ratioA, k.lastValue) << tag;
    // 92 sample positions a plate: rows 0 to 91 stand on plate 0, rows 92 and 93 on plate 1.
    EXPECT_EQ(byCase[0][91]->plate, 0) << tag;
    EXPECT_EQ(byCase[0][92]->plate, 1) << tag;
  }
}

// The options built from the report's choice, with every column on, must give the same row values
// as the window's options with every check on, row by row in the same order.
TEST_F(ReportEvaluation, ReportAndWindowOptionsGiveTheSameValues) {
  sStoredCase a = withSamples("A", "R1", {0.2, 0.5, 0.9, 1.3});
  ASSERT_TRUE(fx->store(a));
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_ANALYSIS;
  for (bool& c : choice.columns) c = true;
  ASSERT_TRUE(run({"A"}, choice));
  sEvalOptions window;
  for (bool& c : window.checks) c = true;
  sEvalResult seen;
  cPlateEvaluator::evaluate(loaded.readings.data(), 1, window, seen);
  ASSERT_EQ(seen.rows.size(), result.rows.size());
  for (size_t i = 0; i < seen.rows.size(); i++) {
    const sSampleRow &w = seen.rows[i], &r = result.rows[i];
    EXPECT_EQ(w.ratioA, r.ratioA);
    EXPECT_EQ(w.eu, r.eu);
    EXPECT_EQ(w.titer, r.titer);
    EXPECT_EQ(w.log2Titer, r.log2Titer);
    EXPECT_EQ(w.group, r.group);
    EXPECT_EQ(w.bin, r.bin);
    EXPECT_EQ(w.classA, r.classA);
  }
}

// Evaluating one case of a reading on its own must give the rows it had in the whole reading, with
// plates counted from the case's first plate, and must refuse indexes past the loaded readings or
// their cases.
TEST_F(ReportEvaluation, ACaseEvaluatedAloneStartsOnItsOwnFirstPlate) {
  // B stands on plate 1 of its reading behind A; alone it walks from its own
  // first plate with its own first control block, as in the whole reading.
  sStoredCase a = withSamples("A", "R1", std::vector<double>(20, 0.65));
  sStoredCase b = withSamples("B", "R1", std::vector<double>(100, 0.65));
  b.startPlate = 1;
  b.startCell = 8;
  b.plateCount = 2;
  b.controls = {0.2, 0.2, 2.2, 2.2, 0.3, 0.3, 3.3, 3.3};
  // 94 samples with one stored plate: the last two stand past it.
  sStoredCase s = withSamples("S", "R2", std::vector<double>(94, 0.6));
  for (auto* c : {&a, &b, &s}) ASSERT_TRUE(fx->store(*c));
  sReportEvalChoice choice;
  choice.generator = KV_GEN_CASE_ANALYSIS;
  choice.columns[KV_STAT_RATIOA] = true;
  ASSERT_TRUE(run({"A", "B"}, choice));
  std::vector<double> whole = ratios(1);
  const size_t rowsOfB = byCase[1].size();

  sEvalResult alone;
  // Arguments are the reading index and the case index within it: reading 0, case 1 is B.
  ASSERT_TRUE(kvReportEvaluateCase(loaded, 0, 1, choice, alone));
  ASSERT_EQ(alone.cases.size(), 1u);
  ASSERT_EQ(alone.rows.size(), rowsOfB);
  std::vector<double> v;
  for (const sSampleRow& r : alone.rows) v.push_back(std::round(r.ratioA * 1000) / 1000);
  EXPECT_EQ(v, whole);
  // Alone, B's first plate is numbered 0, but its first row keeps the start cell 8 from its stored
  // data.
  EXPECT_EQ(alone.rows.front().plate, 0);
  EXPECT_EQ(alone.rows.front().position, 8) << "its start cell on its first plate";
  EXPECT_EQ(alone.rows.back().plate, 1);
  ASSERT_GE(alone.plates.size(), 2u);
  EXPECT_EQ(alone.plates[1].readingPlate, 1);
  EXPECT_NEAR(alone.plates[1].na, 0.3, 1e-6) << "the case's second block on its second plate";
  // All 100 of B's samples get a valid class: 88 under its first block and 12 under its second,
  // none invalid.
  EXPECT_EQ(alone.cases[0].counts[KV_CLASS_POSITIVE] + alone.cases[0].counts[KV_CLASS_NEGATIVE] +
                alone.cases[0].counts[KV_CLASS_SUSPECT],
            100);

  ASSERT_TRUE(run({"S"}, choice));
  ASSERT_TRUE(kvReportEvaluateCase(loaded, 0, 0, choice, alone));
  // S has one stored plate; its last two samples fall on a second plate with no controls, yet keep
  // their rows.
  ASSERT_EQ(alone.rows.size(), 94u) << "every sample keeps its row";
  EXPECT_EQ(alone.rows[92].plate, 1);
  EXPECT_EQ(alone.rows[93].ratioA, -9999) << "no controls past the stored plates";
  EXPECT_EQ(alone.cases[0].counts[KV_CLASS_INVALID], 2);
  for (int i = alone.plates[1].firstControl; i < alone.plates[1].firstControl + alone.plates[1].controlCount; i++)
    EXPECT_FALSE(alone.controls[i].hasValue);

  // B no longer exists as case 1 because only S was loaded by the last run.
  EXPECT_FALSE(kvReportEvaluateCase(loaded, 0, 1, choice, alone)) << "no such case";
  EXPECT_FALSE(kvReportEvaluateCase(loaded, 1, 0, choice, alone)) << "no such reading";
}

}  // namespace
