// A baseline computed from stored cases, loaded from a real database by the
// shared loader as the baseline editor loads them: the figures of a case, the
// rows they go to, the three methods and the damaged rows a file may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cBaselineComputation.h"
#include "cDataLink.h"
#include "baselineTestSupport.h"
#include "cReadingLoader.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

using namespace kvBaselineCases;

std::vector<std::pair<FXString, FXString>> ageRows(const std::vector<std::pair<const char*, const char*>>& rows) {
  std::vector<std::pair<FXString, FXString>> out;
  for (const auto& r : rows) out.emplace_back(r.first, r.second);
  return out;
}

class BaselineFromCases : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    db.reset(new kvTestDatabase("poultry", "Baselines"));
    ASSERT_TRUE(db->opened());
    ASSERT_TRUE(addAssays(*db));
  }
  void TearDown() override {
    readings.clear();
    db.reset();
    kvTest::TearDown();
  }

  void store(const sCase& c) {
    ASSERT_TRUE(db->exec(insertSql(c))) << c.id;
    chosen.emplace_back(FXString(c.assay.c_str()), FXString(c.id.c_str()));
  }
  // The stored cases chosen, loaded as the baseline editor loads them.
  void load() { ASSERT_EQ(cReadingLoader::load(db->link(), chosen, readings), KV_LOAD_OK); }

  const sReadingCase& loadedCase(const std::string& id) {
    for (const sReading& r : readings)
      for (const sReadingCase& c : r.cases)
        if (id == c.id.text()) return c;
    ADD_FAILURE() << id << " not loaded";
    static sReadingCase none;
    return none;
  }
  const sReading& readingOf(const std::string& id) {
    for (const sReading& r : readings)
      for (const sReadingCase& c : r.cases)
        if (id == c.id.text()) return r;
    static sReading none;
    return none;
  }
  sBaselineCase figures(const std::string& id) {
    return cBaselineComputation::caseFigures(readingOf(id), loadedCase(id), kPoultry);
  }
  std::vector<sBaselineRow> compute(const std::vector<std::pair<const char*, const char*>>& ages,
                                    const sBaselineOptions& options = sBaselineOptions()) {
    std::vector<sBaselineRow> rows;
    EXPECT_TRUE(cBaselineComputation::compute(readings, ageRows(ages), kPoultry, options, rows));
    return rows;
  }

  std::unique_ptr<kvTestDatabase> db;
  std::vector<std::pair<FXString, FXString>> chosen;
  std::vector<sReading> readings;
};

}  // namespace

class BaselineAges : public kvTest {};

TEST_F(BaselineAges, TextsInMinorUnits) {
  const struct {
    const char* text;
    int format;
    long long value;
  } cases[] = {
      {"-", 7, -1},     {"3-0", 7, 21},  {"2-1", 7, 15},  {"0-5", 7, 5},   {"2-2", 5, 12},
      {"3", 7, 21},     {"5-", 7, 35},   {"-5", 7, 5},    {"", 7, 0},      {"abc", 7, 0},
      {"999-6", 7, 6999}, {"99999999999-0", 7, 0}, {"400000000", 7, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cBaselineComputation::ageValue(c.text, c.format), c.value) << '"' << c.text << '"';
}

class BaselineCells : public kvTest {};

TEST_F(BaselineCells, WholeNumbersOrInvalid) {
  kvLoadEnglish();
  EXPECT_EQ(std::string(cBaselineComputation::cellText(151).text()), "151");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(150.5).text()), "151");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(-0.4).text()), "0");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(5e9).text()), "5000000000");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(HUGE_VAL).text()), "Invalid");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(NAN).text()), "Invalid");
}

// The figures of one case: samples without an OD (-999) or with an invalid
// titer (an OD of -9999) count as 0 in the mean and the deviation only.
TEST_F(BaselineFromCases, FiguresOfACase) {
  const struct {
    const char* id;
    int count, replicates, factor;
    std::string samples;
    std::vector<double> titers;
    double minimum, maximum, mean, geometric, deviation;
  } cases[] = {
      {"ALLBAD", 3, 0, 1, "-9999 -9999 -999", {0, 0, 0}, 0, 0, 0, 1, 0},
      {"ONEBAD", 3, 0, 1, "1 2 -9999", {100, 200, 0}, 100, 200, 100, 27, std::sqrt(20000.0 / 3)},
      {"REPS", 2, 1, 1, "1 3 0.5 0.5", {200, 50}, 50, 200, 125, 100, 75},
      {"FACTOR", 2, 0, 2, "1 2", {200, 400}, 200, 400, 300, 283, 100},
  };
  for (const auto& c : cases) {
    sCase s;
    s.id = c.id;
    s.count = c.count;
    s.replicates = c.replicates;
    s.factor = c.factor;
    s.data = "0.1 0.1 1 1\n" + c.samples;
    store(s);
  }
  load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    sBaselineCase f = figures(c.id);
    EXPECT_EQ(f.n, c.count);
    EXPECT_EQ(f.titers, c.titers);
    EXPECT_DOUBLE_EQ(f.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(f.maximum, c.maximum);
    EXPECT_DOUBLE_EQ(f.mean, c.mean);
    EXPECT_DOUBLE_EQ(f.geometric, c.geometric);
    EXPECT_NEAR(f.deviation, c.deviation, 1e-9);
    EXPECT_EQ(f.age, 21);
  }
}

// Samples on the case's next plate use its second control group, whatever
// the other cases on the first plate keep.
TEST_F(BaselineFromCases, ASecondPlateUsesTheCasesSecondControlGroup) {
  sCase a;
  a.id = "LONG";
  a.count = 94;  // 92 wells on the first plate, 2 on the second
  a.plateCount = 2;
  a.data = "0.1 0.1 1 1 0.1 0.1 2 2\n" + same(94, "1");
  store(a);
  sCase b;
  b.id = "NEXT";
  b.startPlate = 1;
  b.startCell = 6;
  b.data = "0.1 0.1 4 4\n1";
  store(b);
  load();
  sBaselineCase f = figures("LONG");
  ASSERT_EQ(f.titers.size(), 94u);
  EXPECT_EQ(f.titers[91], 100);
  EXPECT_EQ(f.titers[92], 50);
  EXPECT_EQ(f.titers[93], 50);
  EXPECT_EQ(f.minimum, 50);
  EXPECT_EQ(figures("NEXT").titers, std::vector<double>{25});
}

TEST_F(BaselineFromCases, PairedWellsWithTheCaseFactor) {
  for (int factor : {1, 2}) {
    sCase c;
    c.id = "PAIR" + std::to_string(factor);
    c.assay = "PAIR.tst";
    c.alelisa = 2;
    c.factor = factor;
    c.reading = "R2";
    // First and second well of each control; the positives' difference is 1.
    c.data = "0.1 0 0.1 0 1.2 0.2 1.2 0.2\n1.2 0.2";
    store(c);
  }
  load();
  EXPECT_EQ(figures("PAIR1").titers, std::vector<double>{100});
  // (1.2 - 2 x 0.2) / 1 = 0.8, so 80, times the second factor 200 %.
  EXPECT_EQ(figures("PAIR2").titers, std::vector<double>{160});
}

// A case goes to every row that holds its age; rows without a case are not
// written, nor rows whose ages are unset or reversed.
TEST_F(BaselineFromCases, CasesGoToEveryRowHoldingTheirAge) {
  sCase c;
  c.id = "C30";
  c.data = "0.1 0.1 1 1\n1";
  store(c);
  sCase young = c;
  young.id = "C10";
  young.age = "1-0";
  young.data = "0.1 0.1 1 1\n3";
  store(young);
  load();
  std::vector<sBaselineRow> rows = compute({{"2-0", "3-0"}, {"3-0", "4-0"}, {"4-0", "2-0"}, {"-", "4-0"},
                                            {"2-0", "-"}, {"5-0", "6-0"}, {"0-0", "9-0"}});
  ASSERT_EQ(rows.size(), 7u);
  const int given[] = {1, 1, 0, 0, 0, 0, 2};
  for (int i = 0; i < 7; i++) EXPECT_EQ(rows[i].cases, given[i]) << "row " << i;
  EXPECT_EQ(rows[0].mean, 100);
  EXPECT_EQ(rows[6].low, 100);
  EXPECT_EQ(rows[6].high, 300);
  EXPECT_EQ(rows[6].mean, 200);
}

// One row, its cases and the options: the low, high and mean cells.
TEST_F(BaselineFromCases, MethodsAndMeanTypes) {
  struct sRowCase {
    const char* name;
    std::vector<std::string> samplesOfCases;  // one case each
    sBaselineOptions options;
    double low, high, mean;
  };
  auto options = [](int meanType, int method, double n, double p) {
    sBaselineOptions o;
    o.meanType = meanType;
    o.method = method;
    o.n = n;
    o.p = p;
    return o;
  };
  const sRowCase cases[] = {
      // Means 100 and 201: (100 + 201) / 2 = 150.5.
      {"min and max, arithmetic", {"1", "2.01"}, options(1, 1, 0, 0), 100, 201, 151},
      {"geometric", {"1", "100"}, options(2, 1, 0, 0), 100, 10000, 1000},
      // One case of 40 and 160: mean 100, deviation 60.
      {"two deviations", {"0.4 1.6"}, options(1, 2, 2, 0), 0, 220, 100},
      {"N of 0", {"0.4 1.6"}, options(1, 2, 0, 0), 100, 100, 100},
      {"25 percent", {"0.8"}, options(1, 3, 0, 25), 60, 100, 80},
      {"P of 0", {"0.8"}, options(1, 3, 0, 0), 80, 80, 80},
  };
  int caseNumber = 0;
  for (const sRowCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    chosen.clear();
    for (const std::string& samples : rc.samplesOfCases) {
      sCase c;
      c.id = "M" + std::to_string(caseNumber++);
      c.count = samples.find(' ') == std::string::npos ? 1 : 2;
      c.data = "0.1 0.1 1 1\n" + samples;
      store(c);
    }
    load();
    std::vector<sBaselineRow> rows = compute({{"3-0", "3-0"}}, rc.options);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].low, rc.low);
    EXPECT_EQ(rows[0].high, rc.high);
    EXPECT_EQ(rows[0].mean, rc.mean);
  }
}

// An N too large for a number gives a high cell that says so, not a number
// made up by a conversion.
TEST_F(BaselineFromCases, AnInfiniteNShowsInvalid) {
  sCase c;
  c.id = "N";
  c.count = 2;
  c.data = "0.1 0.1 1 1\n0.4 1.6";
  store(c);
  load();
  sBaselineOptions o;
  o.method = KV_BASELINE_DEVIATION;
  o.n = FXFloatVal("1e999");
  std::vector<sBaselineRow> rows = compute({{"3-0", "3-0"}}, o);
  EXPECT_EQ(std::string(cBaselineComputation::cellText(rows[0].high).text()), "Invalid");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(rows[0].low).text()), "0");
  EXPECT_EQ(std::string(cBaselineComputation::cellText(rows[0].mean).text()), "100");
}

// Stored rows a hand or another program made: none may crash, hang, or reach
// a cell as anything but a whole number.
TEST_F(BaselineFromCases, DamagedStoredCases) {
  // No samples: no figures to divide, so it goes to no row.
  sCase empty;
  empty.id = "EMPTY";
  empty.count = 0;
  empty.age = "7-0";
  empty.data = "0.1 0.1 1 1\n";
  store(empty);
  // Its samples span two plates, but it says one: the second plate has no
  // control group to read.
  sCase shortPlates;
  shortPlates.id = "SHORT";
  shortPlates.count = 94;
  shortPlates.age = "8-0";
  shortPlates.data = "0.1 0.1 1 1\n" + same(94, "1");
  store(shortPlates);
  // No positive control: every ratio would be 0/0.
  sCase noPositive;
  noPositive.id = "NOPOS";
  noPositive.reading = "R3";
  noPositive.age = "9-0";
  noPositive.controls = "3\n-1000\t-1\t-100";
  noPositive.data = "0.1 0.1\n1";
  store(noPositive);
  // An OD too large for a number.
  sCase huge;
  huge.id = "HUGE";
  huge.reading = "R4";
  huge.age = "9-0";
  huge.count = 2;
  huge.data = "0.1 0.1 1 1\n1e999 1";
  store(huge);
  load();

  EXPECT_EQ(figures("EMPTY").titers.size(), 0u);
  sBaselineCase s = figures("SHORT");
  ASSERT_EQ(s.titers.size(), 94u);
  EXPECT_EQ(s.titers[91], 100);
  EXPECT_EQ(s.titers[92], 0);
  EXPECT_EQ(s.titers[93], 0);
  EXPECT_EQ(s.minimum, 100);
  EXPECT_EQ(figures("NOPOS").titers, std::vector<double>{0});
  EXPECT_EQ(figures("HUGE").titers, (std::vector<double>{0, 100}));

  std::vector<sBaselineRow> rows = compute({{"7-0", "7-0"}, {"8-0", "8-0"}, {"9-0", "9-0"}});
  EXPECT_EQ(rows[0].cases, 0);
  EXPECT_EQ(rows[1].cases, 1);
  EXPECT_EQ(rows[2].cases, 2);
  EXPECT_EQ(rows[2].mean, 25);  // means 0 and 50
  EXPECT_EQ(rows[2].low, 0);
  EXPECT_EQ(rows[2].high, 100);
  for (const sBaselineRow& r : rows)
    for (double v : {r.low, r.high, r.mean}) EXPECT_TRUE(std::isfinite(v));
}

// A paired reading whose stored codes take every pair position leaves no
// well for its samples: the walk ends at the case's last plate.
TEST_F(BaselineFromCases, APlateMadeOnlyOfControlsEndsTheWalk) {
  std::string codes = "3\n1000";
  for (int position = 1; position < 48; position++)
    codes += "\t" + std::to_string((position / 8) * 16 + position % 8);
  sCase c;
  c.id = "FULL";
  c.assay = "PAIR.tst";
  c.alelisa = 2;
  c.count = 3;
  c.startCell = 0;
  c.controls = codes + "\t-100";
  c.data = same(96, "1") + "\n" + same(6, "1");
  store(c);
  load();
  ASSERT_EQ(readings.size(), 1u);
  ASSERT_EQ(readings[0].controlCount, 48);
  EXPECT_EQ(figures("FULL").titers, (std::vector<double>{0, 0, 0}));
}

// What a baseline asks of the loaded cases: titers in every reading, checked
// before the kind of wells, so the titer message comes first when both fail.
TEST_F(BaselineFromCases, LoadingChecksTitersFirstThenTheWells) {
  sCase raw, raw2, noTiter, paired;
  raw.id = "RAW1";
  raw2.id = "RAW2";
  raw2.startCell = 10;
  noTiter.id = "NT";
  noTiter.assay = "NOTITER.tst";
  noTiter.reading = "R2";
  paired.id = "PR";
  paired.assay = "PAIR.tst";
  paired.reading = "R3";
  paired.alelisa = 2;
  paired.data = "0.1 0.1 0.1 0.1 1 1 1 1\n1 1";
  for (sCase* c : {&raw, &raw2, &noTiter, &paired}) {
    if (c->data.empty()) c->data = "0.1 0.1 1 1\n1";
    store(*c);
  }
  const struct {
    const char* name;
    std::vector<const char*> ids;
    const char* key;
    size_t readings;
  } cases[] = {
      {"one reading with titers", {"RAW2", "RAW1"}, "", 1},
      {"a reading without titers among them", {"RAW1", "NT"}, "str_report_notiter", 0},
      {"paired and single wells", {"RAW1", "PR"}, "str_reading_incompatcse", 0},
      {"both: titers first", {"PR", "NT", "RAW1"}, "str_report_notiter", 0},
      {"nothing chosen", {}, "", 0},
      {"no chosen case stored", {"GONE"}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<FXString, FXString>> selection;
    for (const char* id : c.ids) {
      const char* assay = std::string(id) == "NT" ? "NOTITER.tst" : std::string(id) == "PR" ? "PAIR.tst" : "RAW.tst";
      selection.emplace_back(assay, id);
    }
    std::vector<FXString> refused;
    readings.clear();
    readings.resize(2);  // what a loading before left
    EXPECT_EQ(std::string(cBaselineComputation::loadCases(db->link(), selection, readings, refused).text()), c.key);
    EXPECT_EQ(readings.size(), c.readings);
    EXPECT_TRUE(refused.empty());
  }
}
