/*
 * Unit tests for reading and loading baseline tables, their class colours and legends, and for the
 * case-analysis chart. Each table row is tab-separated: from-age, to-age, low, high, mean. An age
 * "major-minor" becomes major times the age format plus minor, and kvBaselineRangeOf returns the
 * first row whose span holds it, or -1. The chart tests build an sReading and sSampleRow values by
 * hand, feed the rows, call complete with an optional range, and then check the items, colours,
 * legend and axis titles.
 */
#include <gtest/gtest.h>

#include <string>

#include "cBaselineManager.h"
#include "cLanguage.h"
#include "kvCaseAnalysisChart.h"
#include "kvReportBaseline.h"
#include "kvTest.h"
#include "reportFixture.h"

namespace {

// The fixture comes from reportFixture.h; the stored baseline BL1 used below is expected to exist
// in its data.
class ReportBaseline : public ReportDataTest {};

// Sets the age format and the mean-only flag on the table before reading, so the reader and the
// later lookups agree on both.
sBaselineTable ranges(const std::string& text, int ageFormat = 7, bool meanOnly = false) {
  sBaselineTable t;
  t.ageFormat = ageFormat;
  t.meanOnly = meanOnly;
  kvReadBaselineRanges(text.c_str(), ageFormat, meanOnly, t);
  return t;
}

TEST_F(ReportBaseline, RangesAgesAndClasses) {
  // With format 7, "3-0" gives 3*7+0 = 21 and "5-6" gives 5*7+6 = 41, so "2-6" (20) and "6-0" (42)
  // fall outside the row.
  const sBaselineTable poultry = ranges("3-0\t5-6\t200\t800\t500");
  EXPECT_EQ(poultry.rows[0].from, 21);
  EXPECT_EQ(poultry.rows[0].to, 41);
  EXPECT_EQ(kvBaselineRangeOf(poultry, "2-6"), -1);
  EXPECT_EQ(kvBaselineRangeOf(poultry, "3-0"), 0);
  EXPECT_EQ(kvBaselineRangeOf(poultry, "5-6"), 0);
  EXPECT_EQ(kvBaselineRangeOf(poultry, "6-0"), -1);
  struct Titer {
    int titer, cls, meanCls;
  } titers[] = {{150, 0, 0}, {200, 1, 0}, {499, 1, 0}, {500, 1, 1}, {799, 1, 1}, {800, 2, 1}};
  // Mean only: the mean 500 becomes the row's low and high becomes -1, so the row has two classes,
  // split at 500, where the full row splits at 200 and 800.
  const sBaselineTable mean = ranges("3-0\t5-6\t200\t800\t500", 7, true);
  ASSERT_EQ(kvBaselineRangeOf(poultry, "4-2"), 0);
  ASSERT_EQ(kvBaselineRangeOf(mean, "4-2"), 0);
  EXPECT_EQ(mean.rows[0].low, 500);
  EXPECT_EQ(mean.rows[0].high, -1);
  for (const Titer& t : titers) {
    EXPECT_EQ(kvBaselineClass(poultry.rows[0], t.titer), t.cls) << t.titer;
    EXPECT_EQ(kvBaselineClass(mean.rows[0], t.titer), t.meanCls) << t.titer << " against the mean";
  }

  // Ages read as cSpeciesManager::ageUnits reads them: a major part alone,
  // and ages out of the 32-bit range count as an age that is not a number.
  const sBaselineTable fromZero = ranges("-\t2-0\t100\t400\t250\n4-0\t5-0\t1\t2\t3");
  // With format 7, row 0 runs from the unset from-age to 14 and row 1 from 28 to 35. "4" gives 28,
  // so row 1. "306783379-0" is 2147483653, past the 32-bit limit, so row 0; "306783378-0" is
  // 2147483646, which fits but lies in neither row.
  struct Age {
    const char* age;
    int range;
  } ages[] = {{"4", 1},        {"1-2-3", 0},     {"x-y", 0},         {"400000000", 0},
              {"306783379-0", 0}, {"306783378-0", -1}, {"0-2147483647", -1}, {"0-2147483648", 0},
              {"99999999999-0", 0}, {"-400000000", -1}};
  for (const Age& a : ages) EXPECT_EQ(kvBaselineRangeOf(fromZero, a.age), a.range) << a.age;
  // The unreadable from-age 400000000 and to-age 99999999999-0 both read as 0, while 306783378*7
  // still fits in an int.
  const sBaselineTable huge = ranges("400000000\t99999999999-0\t1\t2\t3\n1-0\t306783378-0\t1\t2\t3");
  EXPECT_EQ(huge.rows[0].from, 0);
  EXPECT_EQ(huge.rows[0].to, 0);
  EXPECT_EQ(huge.rows[1].to, 306783378 * 7);

  struct Table {
    const char* name;
    std::string text;
    const char* age;
    int range;
  } tables[] = {
      {"the editor's unset line never applies", "-\t-\t\t\t", "0-0", -1},
      {"an unset from-age covers every age up to the to-age", "-\t2-0\t100\t400\t250", "2-0", 0},
      {"beyond it nothing", "-\t2-0\t100\t400\t250", "2-1", -1},
      {"low and high 0: never", "1-0\t3-0\t0\t0\t0", "2-0", -1},
      {"the earlier of two overlapping ranges", "1-0\t3-0\t10\t20\t15\n2-0\t4-0\t30\t40\t35", "2-3", 0},
      {"the second where only it applies", "1-0\t3-0\t10\t20\t15\n2-0\t4-0\t30\t40\t35", "3-3", 1},
      {"a short line reads its missing cells as 0", "1-0\t3-0\t10", "2-0", 0},
      {"non-numbers read as 0", "a\tb\tc\td\te", "0-0", -1},
  };
  // Each case reads its own table in format 7 and looks up one age. The name given with each
  // failure tells which case broke.
  for (const Table& t : tables) EXPECT_EQ(kvBaselineRangeOf(ranges(t.text), t.age), t.range) << t.name;
  // Of the short line, only the low 10 is read, so high is 0; it still applies because only low
  // and high both 0 rule a row out.
  EXPECT_EQ(ranges("1-0\t3-0\t10").rows[0].high, 0);
  // In mean-only mode a mean of 0 does not rule the row out.
  sBaselineTable mean0 = ranges("1-0\t3-0\t0\t0\t0", 7, true);
  EXPECT_EQ(kvBaselineRangeOf(mean0, "2-0"), 0) << "mean only: a mean of 0 applies";

  std::string lines;
  for (int i = 0; i < 31; i++) lines += (i ? "\n" : "") + std::to_string(i) + "-0\t" + std::to_string(i) + "-6\t1\t2\t3";
  const sBaselineTable many = ranges(lines);
  EXPECT_EQ(many.rows[29].from, 29 * 7);
  EXPECT_EQ(kvBaselineRangeOf(many, "30-1"), -1) << "only 30 lines are read";
}

TEST_F(ReportBaseline, StoredBaselineAndLegend) {
  // The arguments are: whether a baseline is chosen, its id, and mean only.
  sBaselineTable t = kvLoadBaseline(true, "BL1", false);
  EXPECT_EQ(t.ageFormat, 7);
  EXPECT_EQ(t.rows[0].low, 200);
  EXPECT_EQ(t.rows[0].high, 800);
  t = kvLoadBaseline(true, "BL1", true);
  EXPECT_EQ(t.rows[0].low, 500);
  // An unknown id and an empty id both give a table where no age applies.
  for (const char* id : {"GONE", ""}) {
    t = kvLoadBaseline(true, id, false);
    EXPECT_EQ(kvBaselineRangeOf(t, "4-2"), -1) << id;
  }
  t = kvLoadBaseline(false, "BL1", false);
  EXPECT_EQ(kvBaselineRangeOf(t, "4-2"), -1) << "nothing without a choice";

  // Each legend entry is the label text, then a newline and the red, green and blue values
  // separated by tabs. Bars have low, middle and high; marks in mean mode have two.
  const std::vector<FXString> three = kvBaselineLegend(KV_BASELINE_BARS, false);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], kvText("str_report_bsllo") + "\n220\t220\t0");
  EXPECT_EQ(three[1], kvText("str_report_bslmd") + "\n10\t150\t0");
  EXPECT_EQ(three[2], kvText("str_report_bslhi") + "\n180\t0\t0");
  const std::vector<FXString> two = kvBaselineLegend(KV_BASELINE_MARKS, true);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], kvText("str_report_bsllo") + "\n220\t220\t220");
  EXPECT_EQ(two[1], kvText("str_report_bslhi") + "\n210\t210\t100");
  // kvBaselineMark formats a colour in the same "\nR\tG\tB" form as the legend entries.
  EXPECT_EQ(kvBaselineMark(kvBaselineColor(KV_BASELINE_MARKS, false, 2)), "\n250\t100\t100");
  EXPECT_EQ(kvBaselineColor(KV_BASELINE_BARS, true, 1), FXRGB(120, 120, 0));
}

// A reading as the chart sees it.
sReading reading(bool titers, std::vector<int> groups, std::vector<double> bins) {
  // Fills titerLimits and bins from the front only; the other entries keep their defaults.
  sReading r;
  r.titer = titers;
  r.formulaA = "Corrected S/P";
  for (size_t i = 0; i < groups.size(); i++) r.titerLimits[i] = groups[i];
  for (size_t i = 0; i < bins.size(); i++) r.bins[i] = bins[i];
  return r;
}

// An evaluated sample with a value. The tests pass -1 for a group or bin the chart does not use,
// and -9999 for a value that counts as invalid.
sSampleRow row(double ratioA, double titer, double group, double bin) {
  sSampleRow s{};
  s.evaluated = true;
  s.hasValue = true;
  s.ratioA = ratioA;
  s.titer = titer;
  s.group = group;
  s.bin = bin;
  return s;
}

std::vector<std::string> labels(const cCaseAnalysisChart& c) {
  std::vector<std::string> out;
  for (const sReportChartItem& i : c.items) out.push_back(i.label.text());
  return out;
}

// In kvCaseAnalysisChartKind, choice 0 picks automatically: groups when titers are on and there
// are group limits, else bins, else titers, else calculation A. Choices 1 to 3 force bins,
// calculation A or titer per sample, and titer per sample falls back to calculation A when titers
// are off.
TEST_F(ReportBaseline, CaseChartKindsItemsAndColours) {
  struct Kind {
    const char* name;
    sReading r;
    int chartKind, drawn;
  } kinds[] = {
      {"groups", reading(true, {10, 20, 40}, {}), 0, KV_CACHART_GROUPS},
      {"no group limits but bins", reading(true, {}, {0.2}), 0, KV_CACHART_BINS},
      {"neither, titers on", reading(true, {}, {}), 0, KV_CACHART_TITERS},
      {"neither, titers off", reading(false, {}, {}), 0, KV_CACHART_CALCA},
      {"groups without titers on", reading(false, {10}, {}), 0, KV_CACHART_CALCA},
      {"bins chosen", reading(true, {10}, {0.2}), 1, KV_CACHART_BINS},
      {"calculation A chosen", reading(true, {10}, {0.2}), 2, KV_CACHART_CALCA},
      {"titer per sample chosen", reading(true, {10}, {0.2}), 3, KV_CACHART_TITERS},
      {"titer per sample with titers off", reading(false, {10}, {0.2}), 3, KV_CACHART_CALCA},
  };
  for (const Kind& k : kinds) EXPECT_EQ(kvCaseAnalysisChartKind(k.chartKind, k.r), k.drawn) << k.name;

  const sReading groups = reading(true, {10, 20, 40}, {});
  cCaseAnalysisChart g(groups, 0);
  // Three limits give four bars, the last open-ended as "3+". Groups 0, 1, 1 and 3 count 1, 2, 0
  // and 1.
  for (double group : {0.0, 1.0, 1.0, 3.0, -9999.0}) g.feed(row(0.5, 15, group, -1));
  g.complete(nullptr, false);
  EXPECT_EQ(labels(g), (std::vector<std::string>{"0", "1", "2", "3+"}));
  std::vector<double> values;
  for (const sReportChartItem& i : g.items) {
    values.push_back(i.value);
    EXPECT_EQ(i.color, FXRGB(65, 130, 0));
  }
  EXPECT_EQ(values, (std::vector<double>{1, 2, 0, 1})) << "the invalid sample counts nowhere";
  EXPECT_TRUE(g.legend.empty());
  EXPECT_EQ(g.hAxisTitle, kvText("str_asymdi_titers"));
  EXPECT_EQ(g.vAxisTitle, kvText("str_rdgmdi_chcount"));

  // A range of low 100 and high 400 colours the group bars by their limits.
  const sReading limits = reading(true, {50, 100, 399, 400, 800}, {});
  // Five limits give six bars. The colours are the bar legend's low, middle and high colours
  // checked above, and the open-ended last bar keeps the plain green.
  cCaseAnalysisChart b(limits, 0);
  sBaselineRange range;
  range.low = 100;
  range.high = 400;
  b.complete(&range, false);
  ASSERT_EQ(b.items.size(), 6u);
  const FXColor expect[6] = {FXRGB(220, 220, 0), FXRGB(10, 150, 0), FXRGB(10, 150, 0),
                             FXRGB(180, 0, 0),   FXRGB(180, 0, 0),  FXRGB(65, 130, 0)};
  for (int i = 0; i < 6; i++) EXPECT_EQ(b.items[i].color, expect[i]) << i;
  EXPECT_EQ(b.legend.size(), 3u);

  // Titer per sample: negative raised to 0, invalid left out, classes by the rounded value.
  const sReading titers = reading(true, {}, {});
  cCaseAnalysisChart t(titers, 0);
  // -5 counts as 0 and -9999 is dropped, leaving four bars. With a mean-only low of 100, 0 is
  // below the mean and 99.5 rounds to 100.
  for (double titer : {-5.0, 99.5, -9999.0, 399.4, 400.0}) t.feed(row(0.5, titer, -1, -1));
  sBaselineRange meanRange;
  meanRange.low = 100;
  t.complete(&meanRange, true);
  EXPECT_EQ(labels(t), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(t.items[0].value, 0);
  EXPECT_EQ(t.items[1].color, FXRGB(120, 120, 0)) << "99.5 rounds to 100: at the mean";
  EXPECT_EQ(t.items[0].color, FXRGB(170, 170, 170));
  EXPECT_EQ(t.legend.size(), 2u);
  // Choice 3 without a range: plain purple bars, and the vertical axis is titled as a single
  // titer.
  cCaseAnalysisChart plain(titers, 3);
  plain.feed(row(0.5, 10, -1, -1));
  plain.complete(nullptr, false);
  EXPECT_EQ(plain.items[0].color, FXRGB(75, 0, 75));
  EXPECT_EQ(plain.vAxisTitle, kvText("str_asymdi_titer"));

  // Calculation A per sample: 10 samples in duplicate without averaging give 20 bars.
  cCaseAnalysisChart a(reading(false, {}, {}), 0);
  // Twenty values from 0.0 to 1.9 plus one invalid sample give twenty bars, labelled by their
  // index.
  for (int i = 0; i < 20; i++) a.feed(row(0.1 * i, 0, -1, -1));
  a.feed(row(-9999, 0, -1, -1));
  a.complete(&range, false);
  ASSERT_EQ(a.items.size(), 20u);
  EXPECT_EQ(a.items[19].label, "19");
  EXPECT_EQ(a.items[19].color, FXRGB(0, 37, 150));
  EXPECT_TRUE(a.legend.empty()) << "no baseline on calculation A";
  EXPECT_EQ(a.vAxisTitle, "Corrected S/P");

  // Bins: colour 180, 90, 0 and no baseline.
  cCaseAnalysisChart bins(reading(false, {}, {0.2, 0.4}), 1);
  bins.feed(row(0.3, 0, -1, 1));
  bins.complete(&range, false);
  EXPECT_EQ(labels(bins), (std::vector<std::string>{"0", "1", "2+"}));
  EXPECT_EQ(bins.items[1].value, 1);
  EXPECT_EQ(bins.items[1].color, FXRGB(180, 90, 0));
  EXPECT_TRUE(bins.legend.empty());
}

}  // namespace
