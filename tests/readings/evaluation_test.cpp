/*
 * Checks cPlateEvaluator::evaluate against plates whose expected results are worked out by hand.
 * Each test fills an sPlates with ODs, builds an sReading from kit and template rows through
 * newReading, evaluates it with a chosen set of checks, and compares control means, plate
 * validity, rows, classes, counts and statistics. Well numbers are row × 12 + column − 1, so A1,
 * B1 and A2 are 0, 12 and 1. The later tests compare evaluations of the same reading under
 * different options, with the selected case's statistics alone or every case's, and with several
 * readings, to show that results do not depend on those choices.
 */
#include <cmath>
#include <cstring>

#include "cPlateEvaluator.h"
#include "cReadingBuilder.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

namespace {

const char* const kControls = "3\n-1000\t-1\t2\t3\t-100";  // A1, B1 negative; C1, D1 positive

// The ODs of the kControls wells of a plate.
void setControls(sPlates& p, int plate, double a1, double b1, double c1, double d1) {
  // Wells are set by name. The expectations below read them back as numbers, with A1, B1, C1 and
  // D1 at 0, 12, 24 and 36.
  p.set(plate, "A1", a1);
  p.set(plate, "B1", b1);
  p.set(plate, "C1", c1);
  p.set(plate, "D1", d1);
}

// The plate count comes from the number of OD arrays in plates, and the reading keeps plates.ptrs.
// A failed build marks the test failed through EXPECT_TRUE but still returns the reading. Assay
// and template rows are moved in, so callers pass temporaries.
sReading newReading(kvResult assay, kvResult templ, sPlates& plates) {
  sNewReadingInfo info;
  info.readingId = "1";
  sReading r;
  EXPECT_TRUE(cReadingBuilder::buildNew(r, std::move(assay), std::move(templ), static_cast<int>(plates.ods.size()),
                                        plates.ptrs.data(), info));
  return r;
}

// Every field the same, bit for bit.
bool sameRow(const sSampleRow& a, const sSampleRow& b) {
  // memcmp compares bit patterns, which is stricter than ==. A 0.0 against a -0.0 counts as a
  // difference, and a NaN matches a NaN with the same bits. Doubles and ints go in separate
  // arrays, so no padding takes part in the comparison.
  const double da[] = {a.od, a.value, a.ratioA, a.ratioB, a.eu, a.titer, a.log2Titer, a.group, a.bin};
  const double db[] = {b.od, b.value, b.ratioA, b.ratioB, b.eu, b.titer, b.log2Titer, b.group, b.bin};
  const int ia[] = {a.caseRow, a.reading,  a.caseIndex, a.sample, a.replicate, a.plate, a.valueIndex,
                    a.position, a.well, a.wellK, a.classA, a.classB, a.hasValue, a.evaluated};
  const int ib[] = {b.caseRow, b.reading,  b.caseIndex, b.sample, b.replicate, b.plate, b.valueIndex,
                    b.position, b.well, b.wellK, b.classA, b.classB, b.hasValue, b.evaluated};
  return std::memcmp(da, db, sizeof da) == 0 && std::memcmp(ia, ib, sizeof ia) == 0;
}

// Every check is cleared before the listed ones are set, so a check is on only if it is listed.
// Fields not set here keep sEvalOptions's defaults.
sEvalOptions options(int selected, std::initializer_list<int> checks, bool averaging = true) {
  sEvalOptions o;
  o.selectedCase = selected;
  for (bool& c : o.checks) c = false;
  for (int c : checks) o.checks[c] = true;
  o.averaging = averaging;
  return o;
}

// The pointers point into res.rows. They must be fetched again after res is evaluated anew.
std::vector<const sSampleRow*> evaluatedRows(const sEvalResult& res, int caseRow) {
  std::vector<const sSampleRow*> rows;
  for (const sSampleRow& r : res.rows)
    if (r.caseRow == caseRow && r.evaluated) rows.push_back(&r);
  return rows;
}

// ratio and cls are compared with ratioA and classA. Calculation B is checked separately.
struct sExpect {
  double value, ratio, titer;
  int group, bin, cls;
};

// The value must match within a few ULPs, the ratio and log2 titer within 1e-12, and the titer,
// group, bin and class exactly. i is streamed so that a failure names the row.
void expectRow(const sSampleRow& row, const sExpect& e, double log2Titer, int i) {
  EXPECT_DOUBLE_EQ(row.value, e.value) << i;
  EXPECT_NEAR(row.ratioA, e.ratio, 1e-12) << i;
  EXPECT_EQ(row.titer, e.titer) << i;
  EXPECT_NEAR(row.log2Titer, log2Titer, 1e-12) << i;
  EXPECT_EQ(row.group, e.group) << i;
  EXPECT_EQ(row.bin, e.bin) << i;
  EXPECT_EQ(row.classA, e.cls) << i;
}

// The values are compared in order, and only as many as are given: min, max, mean, geometric mean,
// SD and CV %. Example for titers 366, 125 and 1059: mean 516.7 gives 517, the geometric mean is
// about 364.6, the population SD is √(470232/3) ≈ 396 and the CV is 396/517 ≈ 77.
void expectStats(const sStatistics& s, int kind, std::initializer_list<double> values) {
  EXPECT_EQ(s.kind, kind);
  EXPECT_TRUE(s.valid);
  int i = 0;
  for (double v : values) {
    EXPECT_NEAR(s.value[i], v, 1e-9) << "kind " << kind << " row " << i;
    i++;
  }
}

}  // namespace

// Adds nothing to kvTest. It only groups the worked-plate tests.
class WorkedPlates : public kvTest {};

TEST_F(WorkedPlates, SalmonellaTyphimuriumWithReplicates) {
  sPlates p(1);
  for (auto [w, od] : std::initializer_list<std::pair<const char*, double>>{
           {"A1", 0.08}, {"B1", 0.12}, {"C1", 1.05}, {"D1", 0.95}, {"E1", 0.40}, {"F1", 0.50}, {"G1", 0.20},
           {"H1", 0.22}, {"A2", 1.30}, {"B2", 1.10}, {"C2", 0.60}, {"D2", 0.05}})
    p.set(0, w, od);
  // C1: 3 samples with one replicate each, factor 1; C2: 2 samples, factor 2.
  sReading r = newReading(kitRow(kitST()),
                          templateRow("T", 1, 1, kControls, "2\nC1\t3\tP1\t\t5-2\t1\t1\nC2\t2\tP2\t\t6-0\t0\t2"), p);
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, options(0, {KV_CHECK_CALCA, KV_CHECK_TITER, KV_CHECK_LOG2, KV_CHECK_RESULTA}),
                            res);

  ASSERT_EQ(res.plates.size(), 1u);
  const sPlateResult& plate = res.plates[0];
  EXPECT_TRUE(plate.entered);
  // Na is the mean of A1 and B1, (0.08 + 0.12)/2, and Pa is the mean of C1 and D1, (1.05 +
  // 0.95)/2. Nha stays 0 because this reading has no paired wells.
  EXPECT_DOUBLE_EQ(plate.na, 0.1);
  EXPECT_DOUBLE_EQ(plate.pa, 1.0);
  EXPECT_EQ(plate.nha, 0.0);
  EXPECT_TRUE(plate.valid);
  EXPECT_EQ(text(res.invalidPlates), "");
  EXPECT_EQ(text(res.rulesText), "");
  // Control rows: negatives first, each kind in code order.
  ASSERT_EQ(plate.controlCount, 4);
  // The control rows follow the four control positions down column 1: A1, B1, C1, D1.
  int wells[] = {0, 12, 24, 36};
  double ods[] = {0.08, 0.12, 1.05, 0.95};
  for (int i = 0; i < 4; i++) {
    const sControlRow& c = res.controls[plate.firstControl + i];
    EXPECT_EQ(c.well, wells[i]);
    EXPECT_EQ(c.valueIndex, i);
    EXPECT_EQ(c.negative, i < 2);
    EXPECT_TRUE(c.hasValue);
    EXPECT_DOUBLE_EQ(c.value, ods[i]);
  }

  // Every placed replicate is a row; with averaging replicate 0 carries the mean.
  ASSERT_EQ(res.rows.size(), 8u);
  // After the four controls, positions continue down the column eight at a time. E1 to H1 hold
  // C1's six replicate wells together with A2 and B2, and C2 and D2 hold C2's two samples.
  int rowWells[] = {48, 60, 72, 84, 1, 13, 25, 37};
  for (int i = 0; i < 8; i++) EXPECT_EQ(res.rows[i].well, rowWells[i]) << i;
  // F1 is the second replicate of C1's first sample. Its OD is kept, but with averaging it carries
  // no value and is not evaluated.
  EXPECT_FALSE(res.rows[1].hasValue);
  EXPECT_FALSE(res.rows[1].evaluated);
  EXPECT_DOUBLE_EQ(res.rows[1].od, 0.50);

  // Cut-off 0.35*(Pa-Na)+Na = 0.415, suspect 0.2*(Pa-Na)+Na = 0.28.
  std::vector<const sSampleRow*> c1 = evaluatedRows(res, 0);
  ASSERT_EQ(c1.size(), 3u);
  // ratio = (value − Na)/(Pa − Na), where the value is the replicate mean. Example: E1 and F1 give
  // (0.40 + 0.50)/2 = 0.45, and (0.45 − 0.1)/0.9 = 0.3889. G1 and H1 give 0.21, and A2 and B2 give
  // 1.2.
  sExpect e1[] = {{0.45, 0.38888888888888884, 366, 1, 2, KV_CLASS_SUSPECT},
                  {0.21000000000000002, 0.12222222222222223, 125, 0, 0, KV_CLASS_NEGATIVE},
                  {1.2000000000000002, 1.2222222222222223, 1059, 3, 6, KV_CLASS_POSITIVE}};
  for (int i = 0; i < 3; i++) expectRow(*c1[i], e1[i], std::log2(e1[i].titer), i);
  std::vector<const sSampleRow*> c2 = evaluatedRows(res, 1);
  ASSERT_EQ(c2.size(), 2u);
  expectRow(*c2[0], {0.60, 0.5555555555555556, 1018, 3, 2, KV_CLASS_POSITIVE}, std::log2(1018.0), 0);
  // D2's 0.05 is below Na, so (0.05 − 0.1)/0.9 would be negative. The expected ratio is 0 instead,
  // with titer 0 and log2 titer 0.
  expectRow(*c2[1], {0.05, 0.0, 0, 0, 0, KV_CLASS_NEGATIVE}, 0.0, 1);

  // These counts cover only the selected case 0. C2's positive and negative rows are counted under
  // res.cases[1] only.
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 1);
  EXPECT_EQ(res.counts[KV_CLASS_SUSPECT], 1);
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 1);
  EXPECT_EQ(res.counts[KV_CLASS_INVALID], 0);
  // Every case has its own counts and statistics, as the reports show them.
  ASSERT_EQ(res.cases.size(), 2u);
  EXPECT_EQ(res.cases[1].evaluated, 2);
  EXPECT_EQ(res.cases[1].counts[KV_CLASS_POSITIVE], 1);
  EXPECT_EQ(res.cases[1].counts[KV_CLASS_NEGATIVE], 1);
  ASSERT_EQ(res.cases[1].stats.size(), 3u);
  // Case C2 has ratios 0 and 0.5556. Its mean is 0.2778, its population SD is also 0.2778, so its
  // CV is 100.
  expectStats(res.cases[1].stats[0], KV_STAT_RATIOA,
              {0, 0.5555555555555556, 0.2777777777777778, 0.7453559924999299, 0.2777777777777778, 100});
  ASSERT_EQ(res.stats.size(), 3u);
  // res.stats belong to the selected case: min and max are C1's 0.1222 and 1.2222. The CV is kept
  // to one decimal.
  expectStats(res.stats[0], KV_STAT_RATIOA, {0.12222222222222223, 1.2222222222222223, 0.5777777777777778,
                                             0.3872950640832072, 0.46851485871795595, 81.1});
  expectStats(res.stats[1], KV_STAT_TITER, {125, 1059, 517, 365, 396, 77});
  expectStats(res.stats[2], KV_STAT_LOG2, {6.965784284662087, 10.048486873992337, 8.509990332312823,
                                           8.415831119429324, 1.2585145377016729, 14.8});

  // Without averaging every replicate is evaluated on its own OD.
  cPlateEvaluator::evaluate(&r, 1, options(0, {KV_CHECK_CALCA, KV_CHECK_RESULTA}, false), res);
  c1 = evaluatedRows(res, 0);
  ASSERT_EQ(c1.size(), 6u);
  int classes[] = {KV_CLASS_SUSPECT, KV_CLASS_POSITIVE, KV_CLASS_NEGATIVE,
                   KV_CLASS_NEGATIVE, KV_CLASS_POSITIVE, KV_CLASS_POSITIVE};
  for (int i = 0; i < 6; i++) EXPECT_EQ(c1[i]->classA, classes[i]) << i;
  // E1 alone gives (0.40 − 0.1)/0.9 = 0.3333.
  EXPECT_NEAR(c1[0]->ratioA, 0.33333333333333337, 1e-12);
  // F1 (0.444), A2 and B2 are positive; G1 and H1 are negative; E1 is the one suspect.
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 3);
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 2);
}

TEST_F(WorkedPlates, PairedWellsConfirmation) {
  sPlates p(1);
  for (auto [w, od] : std::initializer_list<std::pair<const char*, double>>{
           {"A1", 0.10}, {"A2", 0.06}, {"B1", 0.14}, {"B2", 0.10}, {"C1", 1.00}, {"C2", 0.20}, {"D1", 0.90},
           {"D2", 0.10}, {"E1", 0.60}, {"E2", 0.12}, {"F1", 0.30}, {"F2", 0.10}, {"G1", 2.40}, {"G2", 0.20}})
    p.set(0, w, od);
  // One case of 3 samples, factor 2 (200 %): h = 2 x second well.
  sReading r = newReading(kitRow(kitPTRMC()), templateRow("TP", 1, 2, kControls, "1\nK1\t3\tP1\t\t\t0\t2"), p);
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, options(0, {KV_CHECK_CALCA, KV_CHECK_BINS, KV_CHECK_RESULTA}), res);

  const sPlateResult& plate = res.plates[0];
  // Each control takes a pair of wells. Na is the mean of A1 and B1, Nha the mean of A2 and B2, Pa
  // the mean of C1 and D1, and Pha the mean of C2 and D2.
  EXPECT_NEAR(plate.na, 0.12, 1e-12);
  EXPECT_NEAR(plate.nha, 0.08, 1e-12);
  EXPECT_NEAR(plate.pa, 0.95, 1e-12);
  EXPECT_NEAR(plate.pha, 0.15, 1e-12);
  EXPECT_TRUE(plate.valid);  // Na < 0.25, Pa/Na = 7.9 > 5
  ASSERT_EQ(plate.controlCount, 8);
  // The first well of each control pair is in column 1 and the second in column 2.
  int cw[] = {0, 1, 12, 13, 24, 25, 36, 37};
  for (int i = 0; i < 8; i++) {
    const sControlRow& c = res.controls[plate.firstControl + i];
    EXPECT_EQ(c.well, cw[i]) << i;
    EXPECT_EQ(c.second, i % 2 == 1) << i;
    EXPECT_EQ(c.valueIndex, i) << i;  // the block holds A1 A2 B1 B2 C1 C2 D1 D2
  }

  ASSERT_EQ(res.rows.size(), 6u);
  // Each sample takes the pair E1/E2, F1/F2 or G1/G2. wellK tells the first well from the second.
  int wells[] = {48, 49, 60, 61, 72, 73};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(res.rows[i].well, wells[i]) << i;
    EXPECT_EQ(res.rows[i].wellK, i % 2) << i;
    EXPECT_EQ(res.rows[i].evaluated, i % 2 == 0) << i;  // the second well only lends od2
  }
  // ratio = (od − 2 × od2)/(Pa − Pha), with Na not subtracted. (0.60 − 0.24)/0.80 = 0.45, (0.30 −
  // 0.20)/0.8 = 0.125 and (2.40 − 0.40)/0.8 = 2.5.
  double ratios[] = {0.45, 0.125, 2.5};
  int bins[] = {1, 0, 2};
  int classes[] = {KV_CLASS_POSITIVE, KV_CLASS_NEGATIVE, KV_CLASS_POSITIVE};
  for (int i = 0; i < 3; i++) {
    const sSampleRow& row = res.rows[2 * i];
    EXPECT_NEAR(row.ratioA, ratios[i], 1e-12) << i;
    EXPECT_EQ(row.bin, bins[i]) << i;
    EXPECT_EQ(row.group, -1) << i;  // no titers
    EXPECT_EQ(row.classA, classes[i]) << i;
  }
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 2);
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 1);
  // Only ratio A is gathered. value[0] and value[1] are the min and max of 0.45, 0.125 and 2.5.
  ASSERT_EQ(res.stats.size(), 1u);
  EXPECT_NEAR(res.stats[0].value[0], 0.125, 1e-12);
  EXPECT_NEAR(res.stats[0].value[1], 2.5, 1e-12);
}

TEST_F(WorkedPlates, PairedReplicatesAverageEachWell) {
  sPlates p(1);
  // The ODs are binary fractions, so the means and ratios below are exact and can be compared with
  // EXPECT_EQ.
  for (auto [w, od] : std::initializer_list<std::pair<const char*, double>>{
           {"A1", 0.125}, {"A2", 0.0625}, {"C1", 1.125}, {"C2", 0.125}, {"B1", 0.5}, {"B2", 0.125},
           {"D1", 0.75}, {"D2", 0.375}, {"E1", 1.0}, {"E2", 0.25}})
    p.set(0, w, od);
  // One sample read three times: pairs B1/B2, D1/D2, E1/E2; Pa - Pha = 1.
  sReading r = newReading(kitRow(kitPTRMC()), templateRow("TP", 1, 2, "3\n-1000\t2", "1\nK1\t1\tP1\t\t\t2\t1"), p);
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, options(0, {KV_CHECK_CALCA, KV_CHECK_RESULTA}), res);
  ASSERT_EQ(res.rows.size(), 6u);
  // od = mean of the first wells 0.75, od2 = mean of the second wells 0.25.
  EXPECT_EQ(res.rows[0].value, 0.75);
  EXPECT_EQ(res.rows[1].value, 0.25);
  std::vector<const sSampleRow*> rows = evaluatedRows(res, 0);
  ASSERT_EQ(rows.size(), 1u);
  // (0.75 − 1 × 0.25)/(1.125 − 0.125) = 0.5.
  EXPECT_EQ(rows[0]->ratioA, 0.5);
  EXPECT_EQ(rows[0]->classA, KV_CLASS_POSITIVE);

  // Without averaging each replicate takes its own pair.
  cPlateEvaluator::evaluate(&r, 1, options(0, {KV_CHECK_CALCA, KV_CHECK_RESULTA}, false), res);
  rows = evaluatedRows(res, 0);
  ASSERT_EQ(rows.size(), 3u);
  // Each pair over Pa − Pha = 1: 0.5 − 0.125, 0.75 − 0.375 and 1.0 − 0.25.
  double ratios[] = {0.375, 0.375, 0.75};
  for (int i = 0; i < 3; i++) EXPECT_EQ(rows[i]->ratioA, ratios[i]) << i;
  // Both 0.375 ratios fall on the negative side, while 0.75 is positive, as 0.5 was with
  // averaging.
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 2);
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 1);
}

TEST_F(WorkedPlates, BlockingHorizontalWithASampleOnTheCutOff) {
  sPlates p(1);
  for (auto [w, od] : std::initializer_list<std::pair<const char*, double>>{
           {"A1", 0.75}, {"A2", 1.25}, {"A3", 0.10}, {"A4", 0.20}, {"A5", 0.5}, {"A6", 0.5625}, {"A7", 0.25},
           {"A8", 0.625}, {"A9", 1.5}, {"A10", 0.0}})
    p.set(0, w, od);
  sReading r = newReading(kitRow(kitAIVB()), templateRow("TH", 2, 1, kControls, "1\nB1\t6\tP1\t\t\t0\t1"), p);
  sEvalResult res;
  cPlateEvaluator::evaluate(&r, 1, options(0, {KV_CHECK_CALCA, KV_CHECK_TITER, KV_CHECK_BINS, KV_CHECK_RESULTA}),
                            res);
  // Na is the mean of A1 and A2, (0.75 + 1.25)/2, and Pa the mean of A3 and A4, (0.10 + 0.20)/2.
  // The negatives are the high ODs.
  EXPECT_DOUBLE_EQ(res.plates[0].na, 1.0);
  EXPECT_DOUBLE_EQ(res.plates[0].pa, 0.15);
  EXPECT_TRUE(res.plates[0].valid);  // Na > 0.5
  int cw[] = {0, 1, 2, 3};
  // With this template the control positions run along row A, so the six samples follow at A5 to
  // A10, wells 4 to 9.
  for (int i = 0; i < 4; i++) EXPECT_EQ(res.controls[i].well, cw[i]);

  // (Na - od) x 100 / Na against cut-off 50 and suspect 40.
  std::vector<const sSampleRow*> rows = evaluatedRows(res, 0);
  ASSERT_EQ(rows.size(), 6u);
  // A5's 0.5 gives (1 − 0.5) × 100/1 = 50, exactly on the cut-off, and is classed positive. A9's
  // 1.5 would give −50 and is expected as 0. A10's 0.0 gives 100.
  double ratios[] = {50, 43.75, 75, 37.5, 0, 100};
  int bins[] = {2, 1, 4, 0, 0, 6};
  int classes[] = {KV_CLASS_POSITIVE, KV_CLASS_SUSPECT, KV_CLASS_POSITIVE,
                   KV_CLASS_NEGATIVE, KV_CLASS_NEGATIVE, KV_CLASS_POSITIVE};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(rows[i]->well, 4 + i) << i;
    EXPECT_EQ(rows[i]->ratioA, ratios[i]) << i;
    EXPECT_EQ(rows[i]->bin, bins[i]) << i;
    EXPECT_EQ(rows[i]->classA, classes[i]) << i;
  }
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 3);
  EXPECT_EQ(res.counts[KV_CLASS_SUSPECT], 1);
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 2);
  ASSERT_EQ(res.stats.size(), 1u);  // the titer is not gathered for an assay without titers
  // The mean is (50 + 43.75 + 75 + 37.5 + 0 + 100)/6 = 51.04.
  expectStats(res.stats[0], KV_STAT_RATIOA,
              {0, 100, 51.041666666666664, 29.163530556058724, 31.128234994758195, 61.0});
}

TEST_F(WorkedPlates, CalculationBHasItsOwnLimitsAndDirection) {
  sPlates p(1);
  for (auto [w, od] : std::initializer_list<std::pair<const char*, double>>{
           {"A1", 0.25}, {"C1", 1.25}, {"B1", 1.0}, {"D1", 0.375}, {"E1", 0.625}, {"F1", 0.5}})
    p.set(0, w, od);
  // A: Corrected S/P, ">=" 0.5, suspect 0.25. B: Raw OD, "<=" cut-off na*2 =
  // 0.5, suspect na*3 = 0.75.
  kvResult assay = makeRows({{"AB", "Two calculations", "0", "450", "0", "100\t200\t300\t400",
                              "2\nCorrected S/P\t0.5\t>=\t0.25\nRaw OD\tna*2\t<=\tna*3", "0\t0\t0\tRaw OD",
                              "", "", ""}},
                            11);
  // The template's two controls give Na from A1 (0.25) and Pa from C1 (1.25). The samples are B1,
  // D1, E1 and F1.
  sReading r = newReading(std::move(assay), templateRow("T", 1, 1, "3\n-1000\t2", "1\nK1\t4\tP1\t\t\t0\t1"), p);
  ASSERT_TRUE(r.calcB);
  sEvalResult res;
  cPlateEvaluator::evaluate(
      &r, 1,
      options(0, {KV_CHECK_CALCA, KV_CHECK_CALCB, KV_CHECK_EU, KV_CHECK_RESULTA, KV_CHECK_RESULTB}), res);
  std::vector<const sSampleRow*> rows = evaluatedRows(res, 0);
  ASSERT_EQ(rows.size(), 4u);
  // Class B follows ratio B, also where ratio A lies on the other side.
  struct {
    double ratioA, ratioB, eu;
    int classA, classB;
  } expect[] = {{0.75, 1.0, 75, KV_CLASS_POSITIVE, KV_CLASS_NEGATIVE},
                {0.125, 0.375, 13, KV_CLASS_NEGATIVE, KV_CLASS_POSITIVE},  // EU 12.5 rounds up
                {0.375, 0.625, 38, KV_CLASS_SUSPECT, KV_CLASS_SUSPECT},
                {0.25, 0.5, 25, KV_CLASS_SUSPECT, KV_CLASS_POSITIVE}};
  // B with "<=": 1.0 lies above the suspect limit 0.75 and is negative, while 0.5 on the cut-off
  // is positive. A's 0.25 lies on its suspect limit and is classed suspect.
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(rows[i]->ratioA, expect[i].ratioA) << i;
    EXPECT_EQ(rows[i]->ratioB, expect[i].ratioB) << i;
    EXPECT_EQ(rows[i]->eu, expect[i].eu) << i;
    EXPECT_EQ(rows[i]->classA, expect[i].classA) << i;
    EXPECT_EQ(rows[i]->classB, expect[i].classB) << i;
  }
  // Only class A is counted.
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 1);
  EXPECT_EQ(res.counts[KV_CLASS_SUSPECT], 2);
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 1);
  ASSERT_EQ(res.stats.size(), 3u);
  expectStats(res.stats[0], KV_STAT_RATIOA, {0.125, 0.75, 0.375, 0.3061862178478973, 0.23385358667337133, 62.4});
  // Shifting every ratio by 0.25 leaves the SD as ratio A's but changes the mean and the CV.
  expectStats(res.stats[1], KV_STAT_RATIOB, {0.375, 1.0, 0.625, 0.585086829830179, 0.23385358667337133, 37.4});
  // EU: mean, geometric mean and SD whole; CV whole after its one decimal (61.6).
  expectStats(res.stats[2], KV_STAT_EU, {13, 75, 38, 31, 23, 62});
}

TEST_F(WorkedPlates, TwoPlatesTheSecondFailingItsRules) {
  // Loads the texts that invalidPlates and rulesText are compared with. oLanguage is cleared again
  // at the end of the test.
  kvLoadEnglish();
  sPlates p(2);
  setControls(p, 0, 0.125, 0.125, 1.0, 1.25);
  setControls(p, 1, 0.25, 0.25, 0.75, 0.75);
  // Case A1 fills positions 4..93 of plate 1, case A2 the last two and
  // three more on plate 2.
  double a1[90];
  for (double& v : a1) v = 0.625;
  a1[0] = 0.1;
  a1[1] = 0.25;
  a1[89] = 1.125;
  for (int s = 0; s < 90; s++) {
    // Positions run down each column, eight to a column. For example, position 4 is well 48 (E1)
    // and position 93, A1's last sample, is 11 + 5 × 12 = 71 (F12).
    int pos = 4 + s, well = pos / 8 + (pos % 8) * 12;
    p.ods[0][well] = a1[s];
  }
  // G12 and H12 are positions 94 and 95, the first two samples of case A2. The other three
  // continue at positions 4 to 6 of plate 2.
  p.set(0, "G12", 0.625);
  p.set(0, "H12", 1.125);
  p.set(1, "E1", 0.5);
  p.set(1, "F1", 0.25);
  p.set(1, "G1", 1.0);
  sReading r = newReading(kitRow(kitAEV()),
                          templateRow("T", 1, 1, kControls, "2\nA1\t90\tP1\t\t\t0\t1\nA2\t5\tP2\t\t\t0\t1"), p);
  sEvalResult res;
  cPlateEvaluator::evaluate(
      &r, 1,
      options(1, {KV_CHECK_CALCA, KV_CHECK_TITER, KV_CHECK_LOG2, KV_CHECK_TITERGROUPS, KV_CHECK_BINS,
                  KV_CHECK_RESULTA}),
      res);

  ASSERT_EQ(res.plates.size(), 2u);
  // Plate 1: Na = (0.125 + 0.125)/2 and Pa = (1.0 + 1.25)/2. Plate 2: Na = 0.25 and Pa = 0.75.
  EXPECT_DOUBLE_EQ(res.plates[0].na, 0.125);
  EXPECT_DOUBLE_EQ(res.plates[0].pa, 1.125);
  EXPECT_TRUE(res.plates[0].valid);
  EXPECT_DOUBLE_EQ(res.plates[1].na, 0.25);
  EXPECT_DOUBLE_EQ(res.plates[1].pa, 0.75);
  EXPECT_FALSE(res.plates[1].valid);  // Pa - Na = 0.5, below 0.7
  EXPECT_EQ(res.plates[1].readingPlate, 1);
  EXPECT_EQ(text(res.invalidPlates), "\nPlate 2");
  EXPECT_EQ(text(res.rulesText),
            "Plate 2 [AEV.qmv - Avian Encephalomeyelitis Virus]:\n"
            "           Negative control mean < 0.4\n"
            "           Positive minus negative control mean >= 0.7\n");

  // (0.625 − 0.125)/1.0 = 0.5.
  const sExpect half{0.625, 0.5, 2565, 3, 5, KV_CLASS_POSITIVE};
  std::vector<const sSampleRow*> rows = evaluatedRows(res, 0);
  ASSERT_EQ(rows.size(), 90u);
  // 0.1 is below Na, so the ratio is 0.
  expectRow(*rows[0], {0.1, 0, 0, 0, 0, KV_CLASS_NEGATIVE}, 0, 0);
  expectRow(*rows[1], {0.25, 0.125, 302, 0, 0, KV_CLASS_NEGATIVE}, 8.238404739325079, 1);
  for (int i = 2; i < 89; i++) expectRow(*rows[i], half, 11.324743110494417, i);
  expectRow(*rows[89], {1.125, 1.0, 7478, 6, 10, KV_CLASS_POSITIVE}, 12.868436755858168, 89);

  // A2 starts on plate 1 with its controls and goes on with those of plate 2.
  rows = evaluatedRows(res, 1);
  ASSERT_EQ(rows.size(), 5u);
  int plates[] = {0, 0, 1, 1, 1};
  int wells[] = {83, 95, 48, 60, 72};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(rows[i]->plate, plates[i]) << i;
    EXPECT_EQ(rows[i]->well, wells[i]) << i;
  }
  expectRow(*rows[0], half, 11.324743110494417, 0);
  expectRow(*rows[1], {1.125, 1.0, 7478, 6, 10, KV_CLASS_POSITIVE}, 12.868436755858168, 1);
  // Rows on plate 2 use plate 2's controls even though it is invalid: (0.5 − 0.25)/0.5 = 0.5, 0.25
  // gives 0, and 1.0 gives 1.5.
  expectRow(*rows[2], {0.5, 0.5, 2565, 3, 5, KV_CLASS_POSITIVE}, 11.324743110494417, 2);
  expectRow(*rows[3], {0.25, 0.0, 0, 0, 0, KV_CLASS_NEGATIVE}, 0, 3);
  expectRow(*rows[4], {1.0, 1.5, 13986, 9, 15, KV_CLASS_POSITIVE}, 13.771695789850023, 4);

  // The counts are those of the selected case A2. Case A1's counts are only in cases[0].
  EXPECT_EQ(res.counts[KV_CLASS_POSITIVE], 4);
  EXPECT_EQ(res.counts[KV_CLASS_NEGATIVE], 1);
  EXPECT_EQ(res.counts[KV_CLASS_SUSPECT], 0);
  EXPECT_EQ(res.cases[0].counts[KV_CLASS_POSITIVE], 88);
  EXPECT_EQ(res.cases[0].counts[KV_CLASS_NEGATIVE], 2);
  ASSERT_EQ(res.stats.size(), 3u);
  // A2's ratios 0.5, 1, 0.5, 0 and 1.5 have mean 3.5/5 = 0.7.
  expectStats(res.stats[0], KV_STAT_RATIOA, {0, 1.5, 0.7, 0.8218759147586129, 0.5099019513592785, 72.8});
  expectStats(res.stats[1], KV_STAT_TITER, {0, 13986, 5319, 928, 4965, 93});
  expectStats(res.stats[2], KV_STAT_LOG2, {0, 13.771695789850023, 9.857923753339405, 7.435565203568597,
                                           5.017221917990264, 50.9});
  oLanguage = nullptr;
}

// Two cases of 90 and 92 samples: they fill the two plates of spreadPlates().
const char* const kTwoCases = "2\nC1\t90\tP1\t\t5-2\t0\t1\nC2\t92\tP2\t\t6-0\t0\t2";

// Two plates of ODs spread over the ratios, their controls within the rules.
static sPlates spreadPlates() {
  sPlates p(2);
  for (int k = 0; k < 2; k++)
    for (int w = 0; w < 96; w++) p.ods[k][w] = 0.03 + ((w * 37 + k * 11) % 96) / 41.0;
  // The control wells are then overwritten, with slightly different negatives and positives on the
  // second plate.
  for (int k = 0; k < 2; k++) setControls(p, k, 0.08 + 0.01 * k, 0.12, 1.05, 0.95 + 0.02 * k);
  return p;
}

// A value is worked out only for what uses it: every number a window's
// options show is, bit for bit, the number of an evaluation that shows all.
TEST_F(WorkedPlates, ShownValuesDoNotDependOnWhatElseIsShown) {
  sPlates p = spreadPlates();
  const sKit kits[] = {kitST(), kitAEV()};
  const std::vector<std::vector<int>> shown = {
      {KV_CHECK_CALCA, KV_CHECK_RESULTA},
      {KV_CHECK_CALCA, KV_CHECK_TITER, KV_CHECK_TITERGROUPS, KV_CHECK_RESULTA},
      {KV_CHECK_CALCA, KV_CHECK_BINS, KV_CHECK_RESULTA},
      {KV_CHECK_EU},
      {KV_CHECK_LOG2},
      {KV_CHECK_CALCB, KV_CHECK_RESULTB},
  };
  for (const sKit& kit : kits) {
    sReading r = newReading(kitRow(kit), templateRow("T", 1, 1, kControls, kTwoCases), p);
    SCOPED_TRACE(text(r.assayId));
    std::initializer_list<int> every = {KV_CHECK_CALCA, KV_CHECK_CALCB,       KV_CHECK_EU,   KV_CHECK_TITER,
                                        KV_CHECK_LOG2,  KV_CHECK_TITERGROUPS, KV_CHECK_BINS, KV_CHECK_RESULTA,
                                        KV_CHECK_RESULTB};
    sEvalResult all;
    // The reference run, with every check on.
    cPlateEvaluator::evaluate(&r, 1, options(0, every), all);
    for (size_t o = 0; o < shown.size(); o++) {
      SCOPED_TRACE(o);
      // The shown lists are vectors, not initializer lists, so their checks are set one by one
      // onto empty options.
      sEvalOptions opt = options(0, {});
      for (int c : shown[o]) opt.checks[c] = true;
      sEvalResult some;
      cPlateEvaluator::evaluate(&r, 1, opt, some);
      ASSERT_EQ(some.rows.size(), all.rows.size());
      // EXPECT_EQ on doubles demands the same value exactly, not within a tolerance.
      for (size_t i = 0; i < all.rows.size(); i++) {
        const sSampleRow &a = all.rows[i], &s = some.rows[i];
        EXPECT_EQ(s.evaluated, a.evaluated) << i;
        EXPECT_EQ(s.ratioA, a.ratioA) << i;
        if (r.calcB) {
          EXPECT_EQ(s.ratioB, a.ratioB) << i;
        }
        if (opt.checks[KV_CHECK_EU]) {
          EXPECT_EQ(s.eu, a.eu) << i;
        }
        if (opt.checks[KV_CHECK_TITER]) {
          EXPECT_EQ(s.titer, a.titer) << i;
        }
        if (opt.checks[KV_CHECK_LOG2]) {
          EXPECT_EQ(s.log2Titer, a.log2Titer) << i;
        }
        EXPECT_EQ(s.group, a.group) << i;  // the case charts use groups and bins whatever is shown
        EXPECT_EQ(s.bin, a.bin) << i;
        if (opt.checks[KV_CHECK_RESULTA]) {
          EXPECT_EQ(s.classA, a.classA) << i;
        }
        if (opt.checks[KV_CHECK_RESULTB]) {
          EXPECT_EQ(s.classB, a.classB) << i;
        }
      }
      // Statistics are matched by kind, so a run that gathers fewer kinds is compared only on the
      // kinds it has.
      for (size_t c = 0; c < all.cases.size(); c++)
        for (const sStatistics& st : some.cases[c].stats)
          for (const sStatistics& sa : all.cases[c].stats)
            if (sa.kind == st.kind) {
              for (int v = 0; v < 6; v++) EXPECT_EQ(st.value[v], sa.value[v]) << c << " kind " << st.kind;
            }
    }
  }
}

// The window gathers the statistics of its selected case only: its rows,
// counts and statistics are bit for bit those of an evaluation that gathers
// every case's, whichever case is selected and whatever is shown.
TEST_F(WorkedPlates, TheSelectedCaseAloneHasTheStatisticsOfEveryCase) {
  sPlates p = spreadPlates();
  const std::vector<std::vector<int>> shown = {
      {KV_CHECK_CALCA, KV_CHECK_RESULTA},
      {KV_CHECK_CALCA, KV_CHECK_TITER, KV_CHECK_TITERGROUPS, KV_CHECK_RESULTA},
      {KV_CHECK_CALCA, KV_CHECK_BINS, KV_CHECK_RESULTA},
      {KV_CHECK_EU, KV_CHECK_LOG2, KV_CHECK_CALCB},
  };
  // A blocking kit without titers: the geometric mean of its ratios has no
  // titer's logarithm to share.
  for (const sKit& kit : {kitST(), kitAEV(), kitAIVB()}) {
    sReading r = newReading(kitRow(kit), templateRow("T", 1, 1, kControls, kTwoCases), p);
    SCOPED_TRACE(text(r.assayId));
    for (size_t o = 0; o < shown.size(); o++) {
      for (int selected = 0; selected < 2; selected++) {
        SCOPED_TRACE(testing::Message() << "columns " << o << ", case " << selected);
        sEvalOptions opt = options(selected, {});
        for (int c : shown[o]) opt.checks[c] = true;
        sEvalResult every, window;
        // The first run keeps the options' default for everyCaseStatistics; the second turns it
        // off.
        cPlateEvaluator::evaluate(&r, 1, opt, every);
        opt.everyCaseStatistics = false;
        cPlateEvaluator::evaluate(&r, 1, opt, window);
        ASSERT_EQ(window.rows.size(), every.rows.size());
        // sameRow compares every field bit for bit.
        for (size_t i = 0; i < every.rows.size(); i++) EXPECT_TRUE(sameRow(window.rows[i], every.rows[i])) << i;
        for (int k = 0; k < KV_CLASS_COUNT; k++) EXPECT_EQ(window.counts[k], every.counts[k]) << k;
        ASSERT_FALSE(every.stats.empty());
        ASSERT_EQ(window.stats.size(), every.stats.size());
        for (size_t k = 0; k < every.stats.size(); k++) {
          // And those of the shown values worked out afresh, logarithms and all.
          const int kind = every.stats[k].kind;
          std::vector<double> values;
          for (const sSampleRow* row : evaluatedRows(every, selected)) {
            // The array is indexed by kind, so its order must follow the KV_STAT kinds: ratio A,
            // ratio B, EU, titer, log2 titer.
            const double v[KV_STAT_COUNT] = {row->ratioA, row->ratioB, row->eu, row->titer, row->log2Titer};
            values.push_back(v[kind]);
          }
          // Recomputed from the selected case's evaluated rows alone, and compared exactly with
          // both runs.
          const sStatistics afresh = cPlateEvaluator::statistics(kind, values);
          for (const sStatistics* st : {&every.stats[k], &window.stats[k]}) {
            EXPECT_EQ(st->kind, kind);
            EXPECT_EQ(st->valid, afresh.valid) << "kind " << kind;
            for (int v = 0; v < 6; v++) EXPECT_EQ(st->value[v], afresh.value[v]) << "kind " << kind << " " << v;
          }
        }
        // The window run leaves the statistics of the case that is not selected empty.
        EXPECT_TRUE(window.cases[1 - selected].stats.empty());
      }
    }
  }
}

// What a reading's rules and control wells give the walk is kept for the
// next evaluation: each evaluation still follows its own reading's, after
// another reading's and after its rules were edited.
TEST_F(WorkedPlates, EachEvaluationFollowsItsOwnRulesAndControls) {
  kvLoadEnglish();
  sPlates p(1);
  setControls(p, 0, 0.125, 0.125, 1.0, 1.25);
  const char* cases = "1\nA1\t2\tP1\t\t\t0\t1";
  sReading four = newReading(kitRow(kitAEV()), templateRow("T", 1, 1, kControls, cases), p);
  sReading two = newReading(kitRow(kitAEV()), templateRow("T", 1, 1, "3\n-1000\t2\t-100", cases), p);
  // A copy of the rules the reading got from its kit, put back on each step that does not set its
  // own.
  const FXString kitRules = four.rules;
  const struct {
    sReading* reading;
    const char* rules;  // null: the kit's
    int wells[2];       // of the two samples
    bool valid;
  } steps[] = {
      {&four, nullptr, {48, 60}, true},  // E1, F1: A1 to D1 are controls
      {&two, nullptr, {12, 36}, true},   // B1, D1
      {&four, nullptr, {48, 60}, true},
      {&four, "Na\t>\t0.4", {48, 60}, false},
      {&four, nullptr, {48, 60}, true},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(step++);
    // The rules are edited in place on a shared reading, so a later step sees them unless this
    // line resets them.
    s.reading->rules = s.rules ? FXString(s.rules) : kitRules;
    sEvalResult res;
    cPlateEvaluator::evaluate(s.reading, 1, options(0, {KV_CHECK_CALCA}), res);
    ASSERT_EQ(res.plates.size(), 1u);
    EXPECT_EQ(res.plates[0].valid, s.valid);
    ASSERT_EQ(res.rows.size(), 2u);
    for (int i = 0; i < 2; i++) EXPECT_EQ(res.rows[i].well, s.wells[i]) << i;
  }
  oLanguage = nullptr;
}

// Readings of single and of paired wells side by side: each starts on its
// own first window plate and is evaluated against its own controls, in
// either order.
TEST_F(WorkedPlates, ReadingsOfSingleAndPairedWellsEachTakeTheirOwnPlates) {
  sPlates single(1), paired(1);
  setControls(single, 0, 0.1, 0.1, 1.1, 1.1);
  for (int w = 48; w < 96; w++) single.ods[0][w] = 0.6;
  for (auto [w, od] : std::initializer_list<std::pair<const char*, double>>{
           {"A1", 0.10}, {"A2", 0.06}, {"B1", 0.14}, {"B2", 0.10}, {"C1", 1.00}, {"C2", 0.20}, {"D1", 0.90},
           {"D2", 0.10}, {"E1", 0.60}, {"E2", 0.12}})
    paired.set(0, w, od);
  auto ofSingle = [&] {
    return newReading(kitRow(kitAEV()), templateRow("T", 1, 1, kControls, "1\nA\t2\tP1\t\t\t0\t1"), single);
  };
  auto ofPairs = [&] {
    return newReading(kitRow(kitPTRMC()), templateRow("TP", 1, 2, kControls, "1\nK\t1\tP1\t\t\t0\t2"), paired);
  };
  for (bool singleFirst : {true, false}) {
    SCOPED_TRACE(singleFirst ? "single first" : "paired first");
    // Both readings are built anew for each order, each from its own plates.
    const sReading both[] = {singleFirst ? ofSingle() : ofPairs(), singleFirst ? ofPairs() : ofSingle()};
    sEvalResult res;
    // Two readings of one plate each give two window plates, the k-th belonging to the k-th
    // reading.
    cPlateEvaluator::evaluate(both, 2, options(0, {KV_CHECK_CALCA}), res);
    ASSERT_EQ(res.plates.size(), 2u);
    for (int k = 0; k < 2; k++) {
      EXPECT_TRUE(res.plates[k].entered) << k;
      EXPECT_EQ(res.plates[k].reading, k) << k;
    }
    ASSERT_EQ(res.rows.size(), 4u);  // two single wells, one pair
    for (const sSampleRow& row : res.rows) {
      // Reading 0 is the single-well one exactly when it was put first.
      const bool isSingle = (row.reading == 0) == singleFirst;
      EXPECT_EQ(row.plate, row.reading) << row.reading;
      // The single-well samples run down column 1 at E1 and F1, and the pair is E1/E2. The second
      // well of the pair is not evaluated and is skipped below.
      EXPECT_EQ(row.well, isSingle ? 48 + 12 * row.sample : 48 + row.wellK) << row.reading;
      if (!row.evaluated) continue;
      // (0.6 - 0.1) / (1.1 - 0.1); (0.6 - 2 x 0.12) / (0.95 - 0.15)
      EXPECT_NEAR(row.ratioA, isSingle ? 0.5 : 0.45, 1e-12) << row.reading;
    }
  }
}
