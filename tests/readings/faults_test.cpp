/*
 * Tests of cPlateEvaluator on faulty and edge-case input. Readings are built by cReadingBuilder
 * from sPlates fixtures and template rows, then evaluated, and the sEvalResult is checked for its
 * plates, control rows, sample rows, class counts and statistics. The later fixtures test
 * statistics, classify, ruleHolds, describeRules and wholeNumber directly. Any test that calls
 * kvLoadEnglish clears oLanguage afterwards, so that later tests do not see the English texts.
 */
#include <climits>
#include <cmath>
#include <new>

#include "cMDIReadings.h"
#include "cPlateEvaluator.h"
#include "cReadingBuilder.h"
#include "kvTestFiles.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

namespace {

// Builds a new reading on template "T" from the given control and case texts and the plates'
// values. EXPECT_TRUE only records a failed build, so r is still returned and the caller's
// assertions see whatever buildNew left in it.
sReading build(kvResult assay, const char* controls, const char* cases, sPlates& plates, int orientation = 1) {
  sNewReadingInfo info;
  sReading r;
  EXPECT_TRUE(cReadingBuilder::buildNew(r, std::move(assay), templateRow("T", orientation, 1, controls, cases),
                                        static_cast<int>(plates.ods.size()), plates.ptrs.data(), info));
  return r;
}

// Turns on every check so that every column is derived; selected is the chosen case row, and -1
// chooses none.
sEvalOptions allChecks(int selected) {
  sEvalOptions o;
  o.selectedCase = selected;
  for (bool& c : o.checks) c = true;
  return o;
}

// -9999 is the marker of an invalid value in every derived column, so a row that fails must carry
// it in all of them at once.
void expectAllInvalid(const sSampleRow& row) {
  EXPECT_EQ(row.ratioA, -9999);
  EXPECT_EQ(row.eu, -9999);
  EXPECT_EQ(row.titer, -9999);
  EXPECT_EQ(row.log2Titer, -9999);
  EXPECT_EQ(row.group, -9999);  // out of the group chart
  EXPECT_EQ(row.bin, -9999);    // and the bin chart
  EXPECT_EQ(row.classA, KV_CLASS_INVALID);
}

}  // namespace

class EvaluationFaults : public kvTest {};

TEST_F(EvaluationFaults, MissingControlKindMakesValuesInvalid) {
  sPlates p(1);
  p.set(0, "A1", 0.1);
  p.set(0, "B1", 0.2);
  p.set(0, "C1", 0.9);
  // Only negative controls: Pa has no controls to average.
  sReading r = build(kitRow(kitAEV()), "3\n-1000\t-1\t-100", "1\nC1\t3\tP1\t\t\t0\t1", p);
  sEvalResult res;
  // Without positive controls Pa is NaN, so every sample ratio built on it fails.
  cPlateEvaluator::evaluate(&r, 1, allChecks(0), res);
  EXPECT_TRUE(std::isnan(res.plates[0].pa));
  EXPECT_TRUE(res.plates[0].valid);  // rules on a mean that is no number hold
  // Three rows, one for each of the three samples of case C1.
  ASSERT_EQ(res.rows.size(), 3u);
  for (const sSampleRow& row : res.rows) expectAllInvalid(row);
  EXPECT_EQ(res.counts[KV_CLASS_INVALID], 3);
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 0);
  ASSERT_EQ(res.stats.size(), 4u);  // ratio A, EU, titer, log2
  for (const sStatistics& s : res.stats) EXPECT_FALSE(s.valid);
  kvLoadEnglish();
  // wholeNumber leaves -9999 unchanged, and calculVal turns it into the language's "Invalid" text.
  EXPECT_EQ(text(cMDIReadings::calculVal(cPlateEvaluator::wholeNumber(res.rows[0].titer))), "Invalid");
  // Clears the language so later tests do not run with the English texts.
  oLanguage = nullptr;
}

TEST_F(EvaluationFaults, LimitThatIsNoNumberMakesTheClassInvalid) {
  sPlates p(1);
  p.set(0, "A1", 0.2);
  p.set(0, "B1", 0.4);
  p.set(0, "D1", 0.7);  // the first free position
  sKit kit = kitAEV();
  // With "Raw OD" the ratio is the sample's own OD, so D1 gives exactly 0.7.
  kit.formula = "Raw OD";
  struct Case {
    const char* cutoff;
    const char* suspect;
  } cases[] = {{"log(na-na)", "0"}, {"0.5", "sqrt(-na)"}, {"0.5", "0.4"}};
  // Neither of the first two pairs yields a finite pair of limits. Only the last pair does, and
  // there 0.7 >= 0.5 gives positive.
  for (const Case& c : cases) {
    kit.cutoff = c.cutoff;
    kit.suspect = c.suspect;
    sReading r = build(kitRow(kit), "3\n-1000\t-1\t2\t-100", "1\nC1\t1\tP1\t\t\t0\t1", p);
    sEvalResult res;
    cPlateEvaluator::evaluate(&r, 1, allChecks(0), res);
    ASSERT_EQ(res.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(res.rows[0].ratioA, 0.7);
    // Only the third case has "0.4" as its suspect limit, so its text tells it apart from the
    // other two.
    bool finite = std::string(c.suspect) == "0.4";
    EXPECT_EQ(res.rows[0].classA, finite ? KV_CLASS_POSITIVE : KV_CLASS_INVALID) << c.cutoff << " " << c.suspect;
    EXPECT_EQ(res.counts[KV_CLASS_INVALID], finite ? 0 : 1);
  }
}

TEST_F(EvaluationFaults, CaseWithoutControlBlockForAPlate) {
  sPlates p(1);
  p.set(0, "A1", 0.1);
  p.set(0, "C1", 0.9);
  p.set(0, "E1", 0.5);
  sReading r = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "1\nC1\t2\tP1\t\t\t0\t1", p);
  // The template still counts 2 controls, but none has a value, so na and pa become NaN while
  // controlCount stays 2.
  r.cases[0].controlValues.clear();  // as a damaged row would give
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, allChecks(0), res);
  const sPlateResult& plate = res.plates[0];
  EXPECT_TRUE(std::isnan(plate.na));
  EXPECT_TRUE(std::isnan(plate.pa));
  ASSERT_EQ(plate.controlCount, 2);
  EXPECT_FALSE(res.controls[0].hasValue);
  for (const sSampleRow& row : res.rows) expectAllInvalid(row);
}

TEST_F(EvaluationFaults, StoredBlocksKeepTheirStrideWhenACodeIsDropped) {
  // 1001 names no well; its stored value 9 sits between the negative and
  // the positive controls of every block and must be skipped, not shifted.
  std::string controls = "3\n-1000\t-1\t1001\t2\t3\t-100";
  // Builds a 25-field stored case row. The fields that matter here are startPlate, startCell,
  // plateCount, count, the controls text and data. In data, the first line holds one control block
  // per plate, and the second line holds the samples.
  auto row = [&](const char* id, int startPlate, int startCell, int plateCount, int count, const char* data) {
    return std::vector<std::string>{id, "R", "", "", "", "", "AEV.qmv", "", "", "", "", "0", "1", "P", "",
                                    std::to_string(count), "T", "1", "1", std::to_string(startPlate),
                                    std::to_string(startCell), std::to_string(plateCount), controls, data, ""};
  };
  kvResult rows = makeRows(
      {row("C1", 0, 4, 1, 2, "0.125 0.125 9 1.125 1.125\n0.625 0.1"),
       row("C2", 1, 4, 2, 93, "0.25 0.25 9 0.75 0.75 0.5 0.5 9 1.5 1.5\n"),
       row("C4", 4, 4, 1, 1, "0.125 0.375 9 1.25 1.25\n0.75")},
      25);
  sReading r;
  ASSERT_TRUE(cReadingBuilder::buildLoaded(r, rows.get(), kitRow(kitAEV()), nullptr, 0, nullptr));
  ASSERT_EQ(r.plateCount, 4);  // plates 0, 1, 2 and 4; plate 3 is not held
  sEvalResult res;
  // Chooses case row 2, which is C4.
  cPlateEvaluator::evaluate(&r, 1, allChecks(2), res);
  ASSERT_EQ(res.plates.size(), 4u);
  // A plate's means come from its own block, skipping the 9. For C4's block "0.125 0.375 9 1.25
  // 1.25", na = (0.125 + 0.375) / 2 = 0.25 and pa = 1.25. C2's two blocks give 0.25/0.75 and
  // 0.5/1.5.
  double na[] = {0.125, 0.25, 0.5, 0.25}, pa[] = {1.125, 0.75, 1.5, 1.25};
  int readingPlate[] = {0, 1, 2, 4};
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(res.plates[i].entered) << i;
    EXPECT_DOUBLE_EQ(res.plates[i].na, na[i]) << i;
    EXPECT_DOUBLE_EQ(res.plates[i].pa, pa[i]) << i;
    EXPECT_EQ(res.plates[i].readingPlate, readingPlate[i]) << i;
  }
  // Control rows show the value index within the stored block.
  const sControlRow& c1 = res.controls[res.plates[0].firstControl + 2];
  EXPECT_EQ(c1.valueIndex, 3);
  EXPECT_FALSE(c1.negative);
  // C4 lies on the window's fourth plate; its sample (0.75) is evaluated
  // against its own block: (0.75 - 0.25) / (1.25 - 0.25) = 0.5.
  std::vector<const sSampleRow*> c4;
  for (const sSampleRow& s : res.rows)
    if (s.caseRow == 2) c4.push_back(&s);
  ASSERT_EQ(c4.size(), 1u);
  // Reading plate 4 is window plate 3, because plate 3 is not held.
  EXPECT_EQ(c4[0]->plate, 3);
  EXPECT_DOUBLE_EQ(c4[0]->ratioA, 0.5);
  // C2 runs from plate 1 (92 positions) onto plate 2.
  int onPlate2 = 0;
  // Of C2's 93 samples, 92 fill plate 1, which leaves exactly one on plate 2.
  for (const sSampleRow& s : res.rows) onPlate2 += s.caseRow == 1 && s.plate == 2;
  EXPECT_EQ(onPlate2, 1);
}

TEST_F(EvaluationFaults, DamagedPositionsStayOnTheReadingsPlates) {
  sPlates p(1);
  p.set(0, "A1", 0.1);
  p.set(0, "C1", 0.9);
  sReading r = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "2\nC1\t2\tP1\t\t\t0\t1\nC2\t2\tP1\t\t\t0\t1", p);
  // count × replicates would overflow any count of wells, so the evaluator must bound placement by
  // the plate and not by these numbers.
  r.cases[0].count = INT_MAX;       // far more samples than the values held
  r.cases[0].replicates = INT_MAX;
  // C2 therefore places nothing, and every row belongs to case 0.
  r.cases[1].startCell = 5000;      // a start cell beyond the plate
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, allChecks(0), res);
  EXPECT_EQ(res.rows.size(), 94u);  // the free positions of the one plate
  for (const sSampleRow& s : res.rows) {
    EXPECT_EQ(s.plate, 0);
    EXPECT_EQ(s.caseRow, 0);
  }
  EXPECT_TRUE(res.rows[0].evaluated);
  EXPECT_FALSE(res.rows[1].hasValue);  // a replicate of the first sample
  // Without averaging every placed replicate is evaluated.
  sEvalOptions o = allChecks(0);
  o.averaging = false;
  // res is reused. The size check shows that the second call replaces the rows, leaving 94 and not
  // 188.
  cPlateEvaluator::evaluate(&r, 1, o, res);
  EXPECT_EQ(res.rows.size(), 94u);
  EXPECT_TRUE(res.rows[93].evaluated);
}

// A damaged sample count is bounded by the plates: the evaluation takes room
// for what they hold, not for the count, in a process that has little memory.
TEST_F(EvaluationFaults, DamagedCountEvaluatesInLittleMemory) {
  sPlates p(1);
  p.set(0, "A1", 0.1);
  p.set(0, "C1", 0.9);
  const struct {
    int count, replicates;
    bool averaging;
  } cases[] = {{INT_MAX, 0, true}, {INT_MAX, 0, false}, {INT_MAX, 3, true}, {INT_MAX / 2, INT_MAX, false}};
  for (const auto& c : cases) {
    sReading r = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "1\nC1\t2\tP1\t\t\t0\t1", p);
    r.cases[0].count = c.count;
    r.cases[0].replicates = c.replicates;
    sEvalOptions o = allChecks(0);
    o.gatherAll = true;  // every statistic gathered
    o.averaging = c.averaging;
    // The limit is 256 × 2^20 bytes. The lambda's code distinguishes a wrong result (1) from
    // std::bad_alloc (2).
    const int answer = kvInSmallMemory(256LL << 20, [&] {
      try {
        sEvalResult res;
        cPlateEvaluator::evaluate(&r, 1, o, res);
        return res.rows.size() == 94 && res.cases.size() == 1 && !res.cases[0].stats.empty() ? 0 : 1;
      } catch (const std::bad_alloc&) {
        return 2;
      }
    });
    EXPECT_EQ(answer, 0) << c.count << " samples, " << c.replicates << " replicates (1: wrong result, 2: out of memory)";
  }
}

TEST_F(EvaluationFaults, CaseWithoutSamplesHasInvalidStatistics) {
  sPlates p(1);
  p.set(0, "A1", 0.1);
  p.set(0, "C1", 0.9);
  // A count of 0 places no samples, but statistics rows are still produced, each marked invalid.
  sReading r = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "1\nC1\t0\tP1\t\t\t0\t1", p);
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, allChecks(0), res);
  EXPECT_TRUE(res.rows.empty());
  ASSERT_FALSE(res.stats.empty());
  for (const sStatistics& s : res.stats) EXPECT_FALSE(s.valid);
}

class Statistics : public kvTest {};

TEST_F(Statistics, SixRowsOfAKind) {
  struct Case {
    int kind;
    std::vector<double> values;
    bool valid;
    double expect[6];
  } cases[] = {
      {KV_STAT_RATIOA, {1, 4}, true, {1, 4, 2.5, 2, 1.5, 60}},
      // a 0 adds no logarithm but still counts in n
      {KV_STAT_RATIOA, {0, 1, 4}, true, {0, 4, 1.6666666666666667, 1.5874010519681994, 1.699673171197595, 102}},
      // minimum and maximum start from the first value, whatever its size
      {KV_STAT_RATIOA, {2e7, 1e7}, true, {1e7, 2e7, 1.5e7, 14142135.62373095, 5e6, 33.3}},
      {KV_STAT_RATIOB, {0.5}, true, {0.5, 0.5, 0.5, 0.5, 0, 0}},
      // EU and titer: mean, geometric mean and SD whole, CV whole after one decimal
      {KV_STAT_EU, {12, 13}, true, {12, 13, 13, 12, 1, 4}},
      {KV_STAT_TITER, {0, 0}, true, {0, 0, 0, 1, 0, 0}},
      {KV_STAT_LOG2, {1, -9999}, false, {}},
      {KV_STAT_RATIOA, {}, false, {}},
  };
  for (const Case& c : cases) {
    sStatistics s = cPlateEvaluator::statistics(c.kind, c.values);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.valid, c.valid);
    if (!c.valid) continue;
    // The tolerance is relative (1e-7 × value) above 1 and absolute (1e-7) below it, so large
    // values such as 2e7 are not compared too tightly.
    for (int i = 0; i < 6; i++) EXPECT_NEAR(s.value[i], c.expect[i], 1e-7 * std::max(1.0, c.expect[i])) << i;
  }
}

class ResultClasses : public kvTest {};

// Under ">=", x >= cutoff is positive and x >= suspect is suspect; "<=" mirrors this. With equal
// limits there is no suspect band, so 0.49 is negative. -9999, a NaN value, or a limit that is not
// finite gives invalid.
TEST_F(ResultClasses, CutOffAndSuspectLimits) {
  struct Case {
    double x, cutoff, suspect;
    const char* direction;
    int cls;
  } cases[] = {
      {0.5, 0.5, 0.3, ">=", KV_CLASS_POSITIVE},  {0.4, 0.5, 0.3, ">=", KV_CLASS_SUSPECT},
      {0.3, 0.5, 0.3, ">=", KV_CLASS_SUSPECT},   {0.29, 0.5, 0.3, ">=", KV_CLASS_NEGATIVE},
      {-9999, 0.5, 0.3, ">=", KV_CLASS_INVALID}, {0.3, 0.3, 0.5, "<=", KV_CLASS_POSITIVE},
      {0.4, 0.3, 0.5, "<=", KV_CLASS_SUSPECT},   {0.51, 0.3, 0.5, "<=", KV_CLASS_NEGATIVE},
      {0.4, 0.3, 0.5, "", KV_CLASS_SUSPECT},     {0.49, 0.5, 0.5, ">=", KV_CLASS_NEGATIVE},
      {NAN, 0.5, 0.3, ">=", KV_CLASS_INVALID},   {0.4, NAN, 0.3, ">=", KV_CLASS_INVALID},
      {0.4, 0.5, INFINITY, ">=", KV_CLASS_INVALID},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cPlateEvaluator::classify(c.x, c.cutoff, c.suspect, c.direction), c.cls)
        << c.x << " " << c.cutoff << " " << c.suspect << " " << c.direction;
}

class ValidityRules : public kvTest {};

// Each rule compares one quantity of the control means with a number. A comparison on NaN, such as
// Pa/Na with 0/0 or a NaN Pa, counts as holding.
TEST_F(ValidityRules, RulesOnTheControlMeans) {
  struct Case {
    const char* rule;
    double na, pa, nha, pha;
    bool holds;
  } cases[] = {
      {"Pa-Na\t>=\t0.15", 0.9, 1.0, 0, 0, false}, {"Pa-Na\t>=\t0.15", 0.85, 1.0, 0, 0, true},
      {"Na\t<\t0.2", 0.2, 1.0, 0, 0, false},      {"Na\t<=\t0.2", 0.2, 1.0, 0, 0, true},
      {"Pa\t>\t0.6", 0.1, 0.6, 0, 0, false},      {"Pa/Na\t>\t5", 0.1, 0.6, 0, 0, true},
      {"Pa/Na\t>=\t3", 0.0, 0.0, 0, 0, true},  // 0/0 is no number: holds
      {"Nha\t<\t0.1", 0, 0, 0.1, 0, false},       {"Pha\t>=\t0.5", 0, 0, 0, 0.5, true},
      {"Pa\t>\t0.6", 0.1, NAN, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The rule text is quantity, operator and limit, separated by tabs.
    std::vector<sRuleDefs> rules = cDefinitionTexts::parseRules(c.rule);
    ASSERT_EQ(rules.size(), 1u) << c.rule;
    EXPECT_EQ(cPlateEvaluator::ruleHolds(rules[0], c.na, c.pa, c.nha, c.pha), c.holds) << c.rule;
  }
}

TEST_F(ValidityRules, PlateFailingSeveralRulesIsNamedOnce) {
  sPlates p(1);
  p.set(0, "A1", 0.5);
  p.set(0, "C1", 0.6);
  sReading r = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "1\nC1\t1\tP1\t\t\t0\t1", p);
  sEvalResult res;
  // With -1 no case is chosen, so the plate's validity and rule texts are still produced, but
  // counts and statistics are not.
  cPlateEvaluator::evaluate(&r, 1, allChecks(-1), res);
  EXPECT_FALSE(res.plates[0].valid);
  // The plate fails two rules, yet it is named only once.
  EXPECT_EQ(text(res.invalidPlates), "\nPlate 1");
  // Replacement order: "Pa-Na" before "Na" and "Pa".
  EXPECT_EQ(text(res.rulesText),
            "Plate 1 [AEV.qmv - Avian Encephalomeyelitis Virus]:\n"
            "           Negative control mean < 0.4\n"
            "           Positive minus negative control mean >= 0.7\n");
  // No case selected: no counts, no statistics.
  for (int c : res.counts) EXPECT_EQ(c, 0);
  EXPECT_TRUE(res.stats.empty());
  // Sample rows are still evaluated on a plate that fails its rules.
  EXPECT_TRUE(res.rows[0].evaluated);
}

TEST_F(ValidityRules, DescriptionUsesTheQuantityTexts) {
  kvLoadEnglish();
  // Each quantity is replaced by its language text. Rules are joined by a newline and an 11-space
  // indent.
  EXPECT_EQ(text(cPlateEvaluator::describeRules("Pa/Na\t>\t5\nNha\t<\t0.3\nPha\t>=\t1")),
            lang("str_asymdi_rule6") + " > 5\n           " + lang("str_asymdi_rule4") + " < 0.3\n           " +
                lang("str_asymdi_rule5") + " >= 1");
  oLanguage = nullptr;
}

class WholeNumbers : public kvTest {};

// Finite values within int range are truncated toward zero (1018.75 → 1018, -2.5 → -2). The marker
// -9999, values beyond int range, NaN and infinity are returned as they are.
TEST_F(WholeNumbers, OnlyFiniteValuesInIntRangeAreCut) {
  EXPECT_EQ(cPlateEvaluator::wholeNumber(1018.75), 1018);
  EXPECT_EQ(cPlateEvaluator::wholeNumber(-2.5), -2);
  EXPECT_EQ(cPlateEvaluator::wholeNumber(-9999), -9999);
  EXPECT_EQ(cPlateEvaluator::wholeNumber(1e12), 1e12);
  EXPECT_TRUE(std::isnan(cPlateEvaluator::wholeNumber(NAN)));
  EXPECT_TRUE(std::isinf(cPlateEvaluator::wholeNumber(INFINITY)));
  // A titer between -1 and 0 (a stored assay's negative factor) is 0, never "-0".
  EXPECT_FALSE(std::signbit(cPlateEvaluator::wholeNumber(-0.5)));
  EXPECT_EQ(text(cMDIReadings::calculVal(cPlateEvaluator::wholeNumber(-0.5))), "0");
}

class EvaluationWalk : public kvTest {};

// Worked ratios: plate 0 gives (0.625 − 0.125) / (1.125 − 0.125) = 0.5. Reading 1's plate gives
// (0.5 − 0.25) / (0.75 − 0.25) = 0.5.
TEST_F(EvaluationWalk, EachReadingStartsOnItsOwnPlates) {
  // The first reading was read on two plates but its case fills only part of
  // the first: the second reading's case still lies on the window's third
  // plate with its own controls.
  sPlates p1(2), p2(1);
  p1.set(0, "A1", 0.125);
  p1.set(0, "C1", 1.125);
  p1.set(0, "B1", 0.625);
  p2.set(0, "A1", 0.25);
  p2.set(0, "C1", 0.75);
  p2.set(0, "B1", 0.5);
  sReading r[2];
  r[0] = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "1\nC1\t1\tP1\t\t\t0\t1", p1);
  r[1] = build(kitRow(kitAEV()), "3\n-1000\t2\t-100", "1\nC2\t1\tP1\t\t\t0\t1", p2);
  sEvalResult res;
  // Selects case row 1, which is C2 of the second reading.
  cPlateEvaluator::evaluate(r, 2, allChecks(1), res);
  ASSERT_EQ(res.plates.size(), 3u);
  EXPECT_TRUE(res.plates[0].entered);
  // Reading 0's second plate holds no case position, so it is never entered, yet it still takes
  // window index 1.
  EXPECT_FALSE(res.plates[1].entered);
  EXPECT_TRUE(res.plates[2].entered);
  EXPECT_EQ(res.plates[2].reading, 1);
  EXPECT_EQ(res.plates[2].readingPlate, 0);
  EXPECT_DOUBLE_EQ(res.plates[2].na, 0.25);
  ASSERT_EQ(res.rows.size(), 2u);
  EXPECT_EQ(res.rows[0].plate, 0);
  EXPECT_DOUBLE_EQ(res.rows[0].ratioA, 0.5);
  EXPECT_EQ(res.rows[1].plate, 2);
  EXPECT_EQ(res.rows[1].caseRow, 1);
  EXPECT_EQ(res.rows[1].reading, 1);
  EXPECT_DOUBLE_EQ(res.rows[1].ratioA, 0.5);
}
