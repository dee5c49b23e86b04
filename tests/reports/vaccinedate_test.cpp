/*
 * Checks the vaccine-date arithmetic and text layout without any window: the halving and
 * percentile day estimates, rounding to whole days, the means and coefficient of variation, and
 * titers beyond the int range or beyond a double. It also checks the cells, header and parameter
 * lines of a row, and the estimated date across several time zones. The last fixture stores cases
 * in the test database, loads them through the report loader and checks the rows built from them,
 * including replicate averaging and both sort orders. Small helpers build titer sets and the
 * option sets for the two methods.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "kvReportLoad.h"
#include "kvTest.h"
#include "kvVaccineDate.h"
#include "reportFixture.h"

namespace {

using Cells = std::vector<std::string>;

Cells strings(const std::vector<FXString>& cells) {
  Cells out;
  for (const FXString& c : cells) out.push_back(c.text());
  return out;
}

// Values go through sCaseTiters::add, so its rules (a negative value counting as 0, below) are
// exercised here too.
sCaseTiters titersOf(const std::vector<double>& values) {
  sCaseTiters t;
  for (double v : values) t.add(v);
  return t;
}

// Leaves formulaType at its default and sets only the mean type, 2 unless given.
sVaccineDateOptions halving(int meanType = 2) {
  sVaccineDateOptions o;
  o.meanType = meanType;
  return o;
}

sVaccineDateOptions percentile(double p1 = 75, double p2 = 25, double samplingDay = 0) {
  sVaccineDateOptions o;
  o.formulaType = 2;
  o.percentile1 = p1;
  o.percentile2 = p2;
  o.samplingDay = samplingDay;
  return o;
}

class VaccineDateEstimate : public kvTest {};

TEST_F(VaccineDateEstimate, HalvingMethod) {
  struct Case {
    double M, x;
    long long days;
  } cases[] = {
      {1000, 7.99, 8},  // 500, 250, 125, then the rest of a half-life
      {800, 7.05, 7},   // halves exactly to T
      {150, 2.35 * 50 / 75, 2},
      {100, 0, 0},      // not above T
      {50, 0, 0},
      {INFINITY, 0, 0}, // would halve for ever
      {NAN, 0, 0},
  };
  // For 1000, the expected 7.99 is three half-lives (7.05) down to 125, plus 0.4 of one more: 125
  // lies 25 above T, out of the 62.5 a further halving would drop. 150 follows the same share, 50
  // out of 75. M at or below T, infinite or NaN gives 0 days.
  for (const Case& c : cases) {
    const double x = kvHalvingDays(c.M, 100, 2.35);
    EXPECT_NEAR(x, c.x, 1e-9) << c.M;
    EXPECT_EQ(kvWholeDays(x), c.days) << c.M;
  }
  // Halves round away from zero, and non-finite input gives 0.
  EXPECT_EQ(kvWholeDays(2.5), 3);
  EXPECT_EQ(kvWholeDays(-2.5), -3);
  EXPECT_EQ(kvWholeDays(INFINITY), 0);
  EXPECT_EQ(kvWholeDays(NAN), 0);
  // A negative half-life gives days before the bleed date.
  EXPECT_EQ(kvWholeDays(kvHalvingDays(1000, 100, -0.5)), -2);
}

TEST_F(VaccineDateEstimate, PercentileMethod) {
  // 13.4 is log2(1600/100) = 4 half-lives of 2.35, that is 9.4, plus 4; a sampling day of 4 takes
  // those 4 off again, leaving 9.4, so 9.
  EXPECT_NEAR(kvPercentileDays(1600, 100, 2.35, 0), 13.4, 1e-9);
  EXPECT_EQ(kvWholeDays(kvPercentileDays(1600, 100, 2.35, 0)), 13);
  EXPECT_EQ(kvWholeDays(kvPercentileDays(1600, 100, 2.35, 4)), 9);
  EXPECT_EQ(kvPercentileDays(100, 100, 2.35, 0), 0) << "a percentile titer not above T";
  EXPECT_EQ(kvPercentileDays(40, 100, 2.35, 0), 0);

  // Twenty titers 10, 20, ... 200 in a shuffled order; entries cut toward zero.
  std::vector<double> twenty;
  // 7 and 20 share no factor, so (i*7)%20 visits each of 0..19 once, giving every multiple of 10
  // up to 200 with 0.9 added, which the entries drop.
  for (int i = 0; i < 20; i++) twenty.push_back(((i * 7) % 20 + 1) * 10 + 0.9);
  const std::vector<double> sorted = kvPercentileEntries(twenty);
  ASSERT_EQ(sorted.size(), 20u);
  for (int i = 0; i < 20; i++) EXPECT_EQ(sorted[i], (i + 1) * 10);
  // The expected values follow index round(n*p/100), held to the last entry: 20 at 75% is 15, at
  // 100% is 20, held to 19; ten at 1% is 0.1, rounded to 0.
  EXPECT_EQ(kvPercentileTiter(sorted, 75), 160) << "index 15";
  EXPECT_EQ(kvPercentileTiter(sorted, 25), 60) << "index 5";
  EXPECT_EQ(kvPercentileTiter(sorted, 100), 200) << "the largest";
  const std::vector<double> ten(sorted.begin(), sorted.begin() + 10);
  EXPECT_EQ(kvPercentileTiter(ten, 75), 90) << "7.5 rounds to 8";
  EXPECT_EQ(kvPercentileTiter(ten, 25), 40) << "2.5 rounds to 3";
  EXPECT_EQ(kvPercentileTiter(ten, 1), 10);

  // 160 is above T, so days1 follows the percentile formula; 60 is not, so days2 is 0; a second
  // percentile of 0 leaves t2 at 0.
  sVaccineEstimate e = kvEstimate(titersOf(twenty), percentile(75, 25, 0));
  EXPECT_EQ(e.t1, 160);
  EXPECT_EQ(e.t2, 60);
  EXPECT_EQ(e.days1, kvWholeDays((std::log2(160) - std::log2(100)) * 2.35 + 4));
  EXPECT_EQ(e.days2, 0);
  e = kvEstimate(titersOf(twenty), percentile(75, 0, 0));
  EXPECT_EQ(e.t2, 0);
}

TEST_F(VaccineDateEstimate, MeansAndCoefficientOfVariation) {
  std::vector<double> ten(9, 1000.0);
  ten.push_back(-9999);  // no valid ratio: counts as 0
  const sCaseTiters t = titersOf(ten);
  EXPECT_EQ(t.list.size(), 10u);
  // The sums run over all ten entries, the zero among them: log sum 27 is nine times 3, the
  // geometric mean 10^(27/10) rounds to 501, and the arithmetic mean is 9000/10 = 900.
  EXPECT_EQ(t.sum, 9000);
  EXPECT_NEAR(t.logSum, 27, 1e-12);
  EXPECT_EQ(kvEstimate(t, halving(2)).M, 501) << "round(10^2.7)";
  EXPECT_EQ(kvEstimate(t, halving(1)).M, 900);

  // SD 62.3 around A 500: 12.46% is 12.5 to one decimal, then 13.
  sVaccineEstimate e = kvEstimate(titersOf({437.7, 562.3}), halving(1));
  // The SD divides by n, not n-1: both values lie 62.3 from 500.
  EXPECT_EQ(e.A, 500);
  EXPECT_NEAR(e.SD, 62.3, 1e-9);
  EXPECT_EQ(e.CV, 13);
  // Zeros and an invalid value give a zero mean and CV, while the geometric mean over a log sum of
  // 0 is 10^0.
  e = kvEstimate(titersOf({0, 0, -9999}), halving(2));
  EXPECT_EQ(e.A, 0);
  EXPECT_EQ(e.CV, 0);
  EXPECT_EQ(e.M, 1) << "the geometric mean over no non-zero titer";
}

TEST_F(VaccineDateEstimate, TitersBeyondTheIntegerRange) {
  // A steep titer equation: titers above 2^31 keep their value.
  sVaccineEstimate e = kvEstimate(titersOf({3e9, 5e9, 4e9}), halving(1));
  // Titers are held as doubles, so both means keep 4e9 exactly.
  EXPECT_EQ(e.A, 4e9);
  EXPECT_EQ(e.M, 4e9);
  EXPECT_EQ(e.days1, 60);  // 25 halvings to 119.2, then 0.76 days
  // Cells are assay, case, bleed date, titer, CV, days and date; the titer is shown invalid while
  // the days and date are still filled in.
  Cells cells = strings(kvVaccineDateCells(halving(1), "A", "C", "2008-01-01", e));
  EXPECT_EQ(cells[3], kvText("str_invalid").text()) << "above 999999999.999";
  EXPECT_EQ(cells[5], "60");
  EXPECT_EQ(cells[6], "2008-03-01");

  // At 100% the largest titer, 5e9, is taken: log2(5e9/100) is about 25.58, times 2.35 about 60.1,
  // plus 4 gives 64.
  e = kvEstimate(titersOf({3e9, 5e9, 4e9}), percentile(100, 0, 0));
  EXPECT_EQ(e.t1, 5e9);
  EXPECT_EQ(e.days1, 64);

  // A sum beyond the range of a double: no estimate, and the run ends.
  e = kvEstimate(titersOf({1.5e308, 1.5e308}), halving(1));
  EXPECT_TRUE(std::isinf(e.M));
  EXPECT_EQ(e.days1, 0);
  cells = strings(kvVaccineDateCells(halving(1), "A", "C", "2008-01-01", e));
  EXPECT_EQ(cells, (Cells{"A", "C", "2008-01-01", kvText("str_invalid").text(),
                          std::string(kvText("str_invalid").text()) + "%", "0", "2008-01-01"}));
  // The geometric mean stays finite and halves about a thousand times.
  e = kvEstimate(titersOf({1.5e308, 1.5e308}), halving(2));
  EXPECT_GT(e.days1, 2000);
}

TEST_F(VaccineDateEstimate, ACaseWithoutTiters) {
  const sCaseTiters none;
  // With no titers the halving cells show an invalid titer, 0% CV, '-' for days and the bleed date
  // as the date. The percentile layout shows each titer invalid and each day count '-'. A second
  // percentile of 0 puts '-' for the second titer as well.
  const sVaccineEstimate e = kvEstimate(none, halving());
  EXPECT_FALSE(e.hasTiters);
  const std::string invalid = kvText("str_invalid").text();
  EXPECT_EQ(strings(kvVaccineDateCells(halving(), "A", "C", "2008-5-6", e)),
            (Cells{"A", "C", "2008-5-6", invalid, "0%", "-", "2008-5-6"}));
  EXPECT_EQ(strings(kvVaccineDateCells(percentile(75, 25), "A", "C", "2008-5-6", kvEstimate(none, percentile()))),
            (Cells{"A", "C", "2008-5-6", invalid, invalid, "-", "-", "2008-5-6"}));
  EXPECT_EQ(strings(kvVaccineDateCells(percentile(75, 0), "A", "C", "2008-5-6", kvEstimate(none, percentile()))),
            (Cells{"A", "C", "2008-5-6", invalid, "-", "-", "-", "2008-5-6"}));
}

TEST_F(VaccineDateEstimate, RowsHeaderAndParameterLines) {
  // An estimate filled by hand, so the cells depend only on these fields; the days are added to
  // the bleed date.
  sVaccineEstimate e;
  e.hasTiters = true;
  e.M = 1000;
  e.CV = 13;
  e.days1 = 8;
  EXPECT_EQ(strings(kvVaccineDateCells(halving(), "AEV", "C1", "2008-5-6", e)),
            (Cells{"AEV", "C1", "2008-5-6", "1000", "13%", "8", "2008-05-14"}));
  e.t1 = 1600;
  e.t2 = 400;
  e.days1 = 5;
  e.days2 = 17;
  // With a second percentile the date cell joins both dates with three blanks; with 0 it holds the
  // first date only, and '-' fills the second titer and days.
  EXPECT_EQ(strings(kvVaccineDateCells(percentile(75, 25), "AEV", "C1", "2008-12-30", e)),
            (Cells{"AEV", "C1", "2008-12-30", "1600", "400", "5", "17", "2009-01-04   2009-01-16"}));
  EXPECT_EQ(strings(kvVaccineDateCells(percentile(75, 0), "AEV", "C1", "2008-12-30", e)),
            (Cells{"AEV", "C1", "2008-12-30", "1600", "-", "5", "-", "2009-01-04"}));
  // No date to count from: the stored text, the days all the same.
  EXPECT_EQ(strings(kvVaccineDateCells(percentile(75, 25), "AEV", "C1", "---", e)),
            (Cells{"AEV", "C1", "---", "1600", "400", "5", "17", "---"}));

  // The halving header ends with CV%, days and date; the percentile header repeats the titer and
  // days columns in place of CV.
  const std::string titer = kvText("str_asymdi_titer").text(), days = kvText("str_report_vdays").text();
  const Cells front = {kvText("str_report_sa").text(), kvText("str_report_sc").text(),
                       kvText("str_dlg_case_bldate").text(), titer};
  Cells head = front;
  head.insert(head.end(), {std::string(kvText("str_rdgmdi_cv").text()) + "%", days, kvText("str_report_vaccd").text()});
  EXPECT_EQ(strings(kvVaccineDateHeader(halving())), head);
  head = front;
  head.insert(head.end(), {titer, days, days, kvText("str_report_vaccd").text()});
  EXPECT_EQ(strings(kvVaccineDateHeader(percentile())), head);

  // A target of 1000000 prints as 1E+06. The percentile method adds both percentiles with a
  // percent sign and the sampling day with its unit, while halving lists only the method, target
  // and half-life.
  sVaccineDateOptions o = percentile(75, 25, 2);
  o.targetTiter = 1000000;
  const auto line = [](const char* key, const std::string& v) { return std::string(kvText(key).text()) + ": " + v; };
  EXPECT_EQ(strings(kvVaccineDateParameters(o)),
            (Cells{line("str_report_ftype", kvText("str_report_fdevt").text()), line("str_report_tt", "1E+06"),
                   line("str_report_hl", "2.35"), line("str_report_p1", "75%"), line("str_report_p2", "25%"),
                   line("str_report_sd", std::string("2 ") + kvText("str_report_days").text())}));
  EXPECT_EQ(strings(kvVaccineDateParameters(halving())),
            (Cells{line("str_report_ftype", kvText("str_report_flog2").text()), line("str_report_tt", "100"),
                   line("str_report_hl", "2.35")}));
}

// The estimated dates come out the same in every time zone.
class EstimatedDate : public kvZoneTest<> {};

TEST_P(EstimatedDate, OnCalendarDays) {
  struct Case {
    const char* bleed;
    long long days;
    const char* date;
    bool computed;
  } cases[] = {
      {"2008-5-6", 0, "2008-05-06", true},     {"2008-12-30", 5, "2009-01-04", true},
      {"2008-12-30", 17, "2009-01-16", true},  {"2008-01-31", 1, "2008-02-01", true},
      {"2008-02-28", 1, "2008-02-29", true},   {"2009-02-28", 1, "2009-03-01", true},
      {"2008-03-01", -1, "2008-02-29", true},  {"1970-01-01", 0, "1970-01-01", true},
      {"1970-01-01", -1, "1969-12-31", true},  {"2008-03-29", 3, "2008-04-01", true},
      {"2008-10-25", 3, "2008-10-28", true},   {"108-01-18", 2, "2008-01-20", true},
      {"2008-13-01", 0, "2009-01-01", true},   {"1969-12-31", 5, "1969-12-31", false},
      {"---", 5, "---", false},                {"2008-05", 5, "2008-05", false},
  };
  for (const Case& c : cases) {
    // computed starts opposite to the expected value, so the check proves kvEstimatedDate writes
    // it. Month 13 rolls into the next year, and a year of 108 is read as 2008. A bleed date
    // before 1970, or one not in year-month-day form, is returned unchanged with computed false. A
    // result that falls before 1970 is still computed.
    bool computed = !c.computed;
    EXPECT_EQ(kvEstimatedDate(c.bleed, c.days, &computed), c.date) << c.bleed << " + " << c.days;
    EXPECT_EQ(computed, c.computed) << c.bleed;
  }
}

// Every case runs once per zone from kvZones, each instance named by kvZoneName.
INSTANTIATE_TEST_SUITE_P(Zones, EstimatedDate, kvZones(), kvZoneName);

// Stored cases through the loader and the evaluation.
class VaccineDateRows : public ReportDataTest {
protected:
  std::vector<Cells> rows(const std::vector<std::pair<FXString, FXString>>& chosen, const sVaccineDateOptions& o) {
    sReportReadings loaded;
    std::vector<FXString> refused;
    // Loading must return an empty message; the refused list is not checked.
    EXPECT_EQ(kvLoadReportReadings(fx->db->link(), chosen, KV_GEN_VACCINE_DATE, loaded, refused), "");
    std::vector<std::vector<FXString>> made;
    // Rows are built for every loaded case and turned into plain strings for comparison.
    EXPECT_TRUE(kvVaccineDateRows(loaded, o, made));
    std::vector<Cells> out;
    for (auto& r : made) out.push_back(strings(r));
    return out;
  }
};

TEST_F(VaccineDateRows, ReplicatesAveragedAndSortedByTheChoice) {
  // AEV: titer = 10^(1.09 * log10(Corrected S/P) + 3.36); controls 0.1 and 1.1.
  sStoredCase a{"Z1", "R1"};
  a.count = 2;
  a.replicates = 1;
  a.samples = {0.6, 0.4, -999, -999};  // one sample averaged, one without an OD
  sStoredCase b{"a1", "R1"};
  b.startCell = 20;
  b.count = 1;
  sStoredCase c{"10", "R1"};
  c.startCell = 30;
  c.bleedDate = "---";
  sStoredCase d{"9", "R1"};
  d.startCell = 40;
  d.samples = {-999};  // no titer at all
  for (auto* s : {&a, &b, &c, &d}) ASSERT_TRUE(fx->store(*s));
  const std::vector<std::pair<FXString, FXString>> chosen = {
      {"AEV.qmv", "Z1"}, {"AEV.qmv", "a1"}, {"AEV.qmv", "10"}, {"AEV.qmv", "9"}};

  // By assay: all one assay, load order kept.
  std::vector<Cells> byAssay = rows(chosen, halving());
  ASSERT_EQ(byAssay.size(), 4u);
  EXPECT_EQ(byAssay[0][1], "Z1");
  EXPECT_EQ(byAssay[1][1], "a1");
  EXPECT_EQ(byAssay[2][1], "10");
  EXPECT_EQ(byAssay[3][1], "9");
  // Z1 and a1 share one mean OD, 0.5: the same titer.
  EXPECT_EQ(byAssay[0][3], byAssay[1][3]);
  EXPECT_NE(byAssay[0][3], kvText("str_invalid").text());
  EXPECT_EQ(byAssay[2][6], "---") << "the stored bleed date";
  // A case without any titer still gets a row: invalid titer, 0% CV, '-' for days and the bleed
  // date as the date.
  EXPECT_EQ(byAssay[3], (Cells{"AEV.qmv", "9", "2026-11-30", kvText("str_invalid").text(), "0%", "-", "2026-11-30"}));

  // By case id: bytes compared, "10" before "9", "Z1" before "a1".
  std::vector<Cells> byCase = rows(chosen, [] {
    sVaccineDateOptions o = percentile(75, 0);
    o.sortType = 2;
    return o;
  }());
  ASSERT_EQ(byCase.size(), 4u);
  // Byte order puts digits before upper-case letters and those before lower-case ones.
  EXPECT_EQ((Cells{byCase[0][1], byCase[1][1], byCase[2][1], byCase[3][1]}), (Cells{"10", "9", "Z1", "a1"}));
  // The percentile layout keeps eight columns even with the second percentile off.
  EXPECT_EQ(byCase[0].size(), 8u);
}

}  // namespace
