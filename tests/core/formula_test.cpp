/*
 * Checks cFormulaRatio's ratio, EU, titer, logarithm, group and compatibility functions against
 * small plates whose control means are worked out by hand. The fixed plates go through the ratio
 * and pairRatio helpers; for the compatibility checks, query, assayRow and templateRow build
 * one-row result tables from an in-memory SQLite database, placing the definitions in the columns
 * testCompatible reads. The Formulas fixture adds kvFreshHome to kvTest's setup. expectErrorBox
 * checks the single recorded message box and then clears it, so a case that expects an
 * incompatibility queues an OK answer first and finds the shown list empty afterwards.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cDataResult.h"
#include "cFormulaRatio.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTest.h"

namespace {

// The tests expect this marker to pass through unchanged when it is the input, and to come back
// when a divisor is zero or the formula name is empty or null.
const double INVALID = -9999;
// The cases treat factorIndex as 1-based: index 1 takes 100 and index 4 takes 400, so Raw S/NHC
// with od 0.5 and od2 0.25 gives 2 at index 1 and 2 x 100/200 = 1 at index 2.
const int FACTORS[4] = {100, 200, 300, 400};

// A plate without paired wells: negatives 0.2 and 0.3 (Na 0.25), positives
// 1.0 and 1.5 (Pa 1.25).
const int CODES[4] = {-1, -2, 3, 4};
// Each value belongs to the code at the same index, and the sign of the code puts the well among
// the negatives or the positives. For example, Corrected S/P at od 0.75 gives (0.75 - 0.25) /
// (1.25 - 0.25) = 0.5.
const double VALUES[4] = {0.2, 0.3, 1.0, 1.5};

// A paired plate: negative 0.2/0.1, positives 1.0/0.4 and 1.2/0.6
// (Na 0.2, Pa 1.1, Pha 0.5).
const int PAIR_CODES[3] = {-1, 2, 3};
// Each code owns two consecutive values, its own well first and its paired well second, so code -1
// owns 0.2 and 0.1, and Pha averages 0.4 and 0.6.
const double PAIR_VALUES[6] = {0.2, 0.1, 1.0, 0.4, 1.2, 0.6};

// Passes the unpaired plate with count 4 and a last argument of 0, so each code reads one value.
double ratio(const char* formula, double od, double od2 = 0, int factorIndex = 1) {
  FXString name(formula);
  return cFormulaRatio::calculateRatio(&name, od, od2, VALUES, CODES, 4, factorIndex, FACTORS, 0);
}

// Passes the paired plate with 3 codes over 6 values and a last argument of 1.
double pairRatio(const char* formula, double od, double od2, int factorIndex = 1) {
  FXString name(formula);
  return cFormulaRatio::calculateRatio(&name, od, od2, PAIR_VALUES, PAIR_CODES, 3, factorIndex, FACTORS, 1);
}

// Runs a query on an in-memory database and hands back its result table.
kvResult query(const std::string& sql) {
  // Each call opens its own empty database, because the SQL only selects literals and needs no
  // tables.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  char** table = nullptr;
  int rows = 0, fields = 0;
  // The sql text is streamed on failure, so a broken SELECT shows up in the test output.
  EXPECT_EQ(sqlite3_get_table(db, sql.c_str(), &table, &rows, &fields, nullptr), SQLITE_OK) << sql;
  // sqlite3_get_table's result stays valid after the connection closes, which is why closing comes
  // before the table is wrapped.
  sqlite3_close(db);
  return kvResult(new cDataResult(table, rows, fields));
}

// An assay row with calculations_defs in column 6 and rules_defs in column 10.
kvResult assayRow(const char* calculations, const char* rules) {
  // %Q quotes and escapes each definition, so tabs and newlines inside it reach the cell as they
  // are; the placeholders fill columns 6 and 10.
  char* sql = sqlite3_mprintf("SELECT 'id','t','d','k','l','e',%Q,'f','s','b',%Q", calculations, rules);
  kvResult r = query(sql);
  sqlite3_free(sql);
  return r;
}

// A template row with alelisa in column 3.
kvResult templateRow(const char* alelisa) {
  // %s inserts alelisa unquoted: "1" becomes a number and "'2'" becomes text, which lets the cases
  // try both kinds of cell.
  char* sql = sqlite3_mprintf("SELECT 'id','date','layout',%s,'x'", alelisa);
  kvResult r = query(sql);
  sqlite3_free(sql);
  return r;
}

// English texts loaded, message boxes answered from the queue.
class Formulas : public kvTest {
protected:
  // The base setup must run first; the fresh home is made on top of it.
  void SetUp() override {
    kvTest::SetUp();
    kvFreshHome();
  }
  // Expects the one error box of an incompatibility, with its text.
  void expectErrorBox(const char* key) {
    // ASSERT_EQ stops only this helper. Clearing shown at its end is what lets the caller's next
    // EXPECT_TRUE(shown.empty()) pass after a box that was expected.
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
    EXPECT_EQ(kvMessage::shown[0].caption, oLanguage->getText("str_error"));
    EXPECT_EQ(kvMessage::shown[0].text, oLanguage->getText(key));
    // If the key were missing, an empty text could equal an empty lookup, so a non-empty text
    // proves the key resolves.
    EXPECT_FALSE(kvMessage::shown[0].text.empty()) << key;
    kvMessage::shown.clear();
  }
};

// The formulas must be listed in this fixed order, and no box may appear while the list is built.
TEST_F(Formulas, ListInOrderWithFlagsAndTitles) {
  struct Entry {
    const char* name;
    const char* title;
    int flags;
  } expected[] = {
      {"Raw OD", "Raw OD", 7},
      {"Corrected S/P", "Corrected S/P", 135},
      {"Corrected S", "Corrected S", 7},
      {"Raw S/P", "Raw S/P", 7},
      {"2xELISA S/P", "2xELISA S/P", 7},
      {"Raw S/NHC", "Raw S/NHC", 7},
      {"Raw S/N", "Raw S/N", 7},
      {"Block Neg", "Blocking (negative control)", 3},
      {"Block Pos", "Blocking (positive control)", 3},
  };
  // Checking the count first keeps the loop from reading past the list.
  ASSERT_EQ(cFormulaRatio::getCount(), 9);
  sFormulaObject* list = cFormulaRatio::listFormulaRatio();
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(*list[i].name, expected[i].name);
    EXPECT_EQ(*list[i].title, expected[i].title);
    EXPECT_EQ(list[i].flags, expected[i].flags) << expected[i].name;
  }
  // The list is handed back to freeFormulaList and not deleted here.
  cFormulaRatio::freeFormulaList(list);
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Worked values on the unpaired plate (Na 0.25, Pa 1.25). Raw S/P at 0.625 gives 0.625/1.25 = 0.5;
// Raw S/N at 0.5 gives 0.5/0.25 = 2; Block Neg at 0.125 gives (1 - 0.125/0.25) x 100 = 50; Block
// Pos at 0.625 gives (1 - 0.5) x 100 = 50. Negative results clamp to 0.
TEST_F(Formulas, RatioTable) {
  struct Case {
    const char* formula;
    double od, od2;
    int factorIndex;
    double expected;
  } cases[] = {
      {"Raw OD", 0.5, 0, 1, 0.5},
      {"Raw OD", -0.25, 0, 1, 0},
      {"Raw OD", INVALID, 0, 1, INVALID},
      {"Corrected S/P", 0.75, 0, 1, 0.5},
      {"Corrected S/P", 1.25, 0, 1, 1},
      {"Corrected S/P", 0.1, 0, 1, 0},
      {"Corrected S/P", INVALID, 0, 1, INVALID},
      {"Corrected S", 0.75, 0, 1, 0.5},
      {"Corrected S", 0.1, 0, 1, 0},
      {"Raw S/P", 0.625, 0, 1, 0.5},
      {"Raw S/N", 0.5, 0, 1, 2},
      {"Block Neg", 0.125, 0, 1, 50},
      {"Block Neg", 0.5, 0, 1, 0},
      {"Block Pos", 0.625, 0, 1, 50},
      {"Block Pos", 2.0, 0, 1, 0},
      {"Raw S/NHC", 0.5, 0.25, 1, 2},
      {"Raw S/NHC", 0.5, 0.25, 2, 1},
      {"Raw S/NHC", 0.5, 0, 1, INVALID},
      // factor index outside 1..4 takes the nearest end
      {"Raw S/NHC", 1, 1, 0, 1},
      {"Raw S/NHC", 1, 1, -5, 1},
      {"Raw S/NHC", 1, 1, 4, 0.25},
      {"Raw S/NHC", 1, 1, 7, 0.25},
      // names compare exactly
      {"raw od", 0.5, 0, 1, 0},
      {"Raw OD ", 0.5, 0, 1, 0},
      {"", 0.5, 0, 1, INVALID},
  };
  // An unknown name gives 0, while an empty name gives INVALID; the last cases tell the two apart.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ratio(c.formula, c.od, c.od2, c.factorIndex), c.expected)
        << c.formula << " od " << c.od << " od2 " << c.od2 << " factor " << c.factorIndex;
  // A null name pointer gives INVALID rather than 0.
  EXPECT_EQ(cFormulaRatio::calculateRatio(nullptr, 0.5, 0, VALUES, CODES, 4, 1, FACTORS, 0), INVALID);
}

// With pairs, 2xELISA S/P at od 0.9 and od2 0.15 with factor 200 gives (0.9 - 2 x 0.15) / (1.1 -
// 0.5) = 1. EXPECT_NEAR is used because these subtractions are not exact in binary.
TEST_F(Formulas, PairedWellFormulas) {
  struct Case {
    const char* formula;
    double od, od2;
    int factorIndex;
    double expected;
  } cases[] = {
      // (od - f/100 * od2) / (Pa - Pha), Pa - Pha = 0.6
      {"2xELISA S/P", 0.9, 0.3, 1, 1.0},
      {"2xELISA S/P", 0.9, 0.15, 2, 1.0},
      {"2xELISA S/P", 0.1, 0.3, 1, 0},
      {"2xELISA S/P", INVALID, 0.3, 1, INVALID},
      {"Corrected S/P", 0.65, 0.1, 1, 0.5},  // first wells only: Na 0.2, Pa 1.1
      {"Raw S/NHC", 0.6, 0.2, 3, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(pairRatio(c.formula, c.od, c.od2, c.factorIndex), c.expected, 1e-12) << c.formula << " " << c.od;

  // The pair holds Pa first and Na second; with pairs, only the first well of each code counts, so
  // Pa is (1.0 + 1.2)/2 = 1.1.
  std::pair<double, double> means = cFormulaRatio::calculateControlAms(PAIR_VALUES, PAIR_CODES, 3, 1);
  EXPECT_DOUBLE_EQ(means.first, 1.1);
  EXPECT_DOUBLE_EQ(means.second, 0.2);
  means = cFormulaRatio::calculateControlAms(VALUES, CODES, 4, 0);
  EXPECT_DOUBLE_EQ(means.first, 1.25);
  EXPECT_DOUBLE_EQ(means.second, 0.25);
}

// Each divisor is brought to zero in turn: Pa - Na for Corrected S/P, Pa or Na themselves for the
// others, and Pa - Pha for 2xELISA S/P. Each case must give INVALID.
TEST_F(Formulas, ZeroDivisorsAndMissingControls) {
  FXString corrected("Corrected S/P"), rawSP("Raw S/P"), rawSN("Raw S/N"), blockNeg("Block Neg"),
      blockPos("Block Pos"), elisa("2xELISA S/P");
  const int codes[2] = {-1, 1};
  const double same[2] = {0.5, 0.5};  // Pa = Na
  const double zeros[2] = {0, 0};     // Pa = Na = 0
  EXPECT_EQ(cFormulaRatio::calculateRatio(&corrected, 0.7, 0, same, codes, 2, 1, FACTORS, 0), INVALID);
  for (const FXString* f : {&rawSP, &rawSN, &blockNeg, &blockPos})
    EXPECT_EQ(cFormulaRatio::calculateRatio(f, 0.7, 0, zeros, codes, 2, 1, FACTORS, 0), INVALID) << f->text();
  const int pairCodes[1] = {1};
  const double pairSame[2] = {0.8, 0.8};  // Pa = Pha
  EXPECT_EQ(cFormulaRatio::calculateRatio(&elisa, 0.7, 0.1, pairSame, pairCodes, 1, 1, FACTORS, 1), INVALID);

  // No negative control: Na is not a number and the result carries it on.
  const int onlyPositive[1] = {1};
  // With no code below zero there is nothing to average for Na, so the result is NaN rather than
  // INVALID.
  const double one[1] = {1.0};
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateRatio(&corrected, 0.7, 0, one, onlyPositive, 1, 1, FACTORS, 0)));
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateRatio(&rawSN, 0.7, 0, one, onlyPositive, 1, 1, FACTORS, 0)));
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateControlAms(one, onlyPositive, 1, 0).second));
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateEU(0.7, one, onlyPositive, 1, 1, FACTORS, 0)));
  // An empty plate leaves Pa as NaN too.
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateControlAms(nullptr, nullptr, 0, 0).first));
}

// EU = (od - Na) / (Pa - Na) x 100, rounded with halves going up: 0.125 gives 12.5, which becomes
// 13, and 0.124 gives 12.4, which becomes 12. Values below Na clamp to 0.
TEST_F(Formulas, EURoundsHalvesUp) {
  const int codes[2] = {-1, 1};
  const double controls[2] = {0.0, 1.0};  // Na 0, Pa 1: EU = od x 100
  struct Case {
    double od, expected;
  } cases[] = {
      {0.0, 0}, {1.0, 100}, {0.125, 13}, {0.625, 63}, {0.124, 12}, {-0.5, 0}, {INVALID, INVALID},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cFormulaRatio::calculateEU(c.od, controls, codes, 2, 1, FACTORS, 0), c.expected) << c.od;
  // od equal to Na gives 0, equal to Pa gives 100.
  EXPECT_EQ(cFormulaRatio::calculateEU(0.25, VALUES, CODES, 4, 1, FACTORS, 0), 0);
  EXPECT_EQ(cFormulaRatio::calculateEU(1.25, VALUES, CODES, 4, 1, FACTORS, 0), 100);
  const double same[2] = {0.5, 0.5};
  // Pa equal to Na makes the divisor zero and gives INVALID.
  EXPECT_EQ(cFormulaRatio::calculateEU(0.7, same, codes, 2, 1, FACTORS, 0), INVALID);
}

// The expected values fit titer = round(10^(slope x log10(ratio) + intercept)) x factor/100. Ratio
// 0.5 with slope 1 and intercept 2 gives 10^1.699 = 50, then 100 at factor 200 and 75 at factor
// 150. Index 9 takes the last factor: 50 x 4 = 200.
TEST_F(Formulas, TiterTable) {
  // The 150 in third place, out of order, shows the factor is picked by position and not by size.
  const int factors[4] = {100, 200, 150, 400};
  struct Case {
    double ratio, slope, intercept;
    int factorIndex;
    double expected;
  } cases[] = {
      {0.5, 1, 2, 1, 50},
      {0.5, 1, 2, 2, 100},
      {0.5, 1, 2, 3, 75},
      {0.25, 1, 1, 1, 3},    // 2.5 rounds away from zero
      {0.5, 2, 1, 1, 3},     // 2.5 again
      {0.25, 1, 1, 3, 4.5},  // not rounded after the factor
      {0.005, 1, 2, 1, 0},
      {0, 1, 2, 1, 0},
      {-0.5, 1, 2, 1, 0},
      {INVALID, 1, 2, 1, INVALID},
      {0.5, 1, 2, 9, 200},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(cFormulaRatio::calculateTiter(c.ratio, c.slope, c.intercept, c.factorIndex, factors),
                     c.expected)
        << c.ratio << " " << c.slope << " " << c.intercept << " " << c.factorIndex;

  struct Log {
    double titer, expected;
  } logs[] = {{8, 3}, {1, 0}, {0.5, -1}, {0, 0}, {-4, 0}, {INVALID, INVALID}};
  // This is log2 of the titer; zero and negative titers give 0 instead of minus infinity.
  for (const Log& l : logs) EXPECT_DOUBLE_EQ(cFormulaRatio::calculateTiterLog2(l.titer), l.expected) << l.titer;
}

// The logarithms read from a table are those the library gives, to the
// last bit: every whole number the table holds, its neighbours, and values
// past it.
TEST_F(Formulas, TabledLogarithmsAreTheLibrarys) {
  // The list mixes a few loose values with every whole number up to 4199 and both of their
  // neighbours.
  std::vector<double> values = {0.5, 0.999999, 4095.5, 4096, 4097, 1e6, 123456789.0, 3.0e-7};
  for (int k = 1; k < 4200; k++) {
    values.push_back(k);
    values.push_back(std::nextafter(static_cast<double>(k), 0.0));
    values.push_back(std::nextafter(static_cast<double>(k), 1e9));
  }
  int wrong = 0;
  for (double v : values) {
    // volatile makes the log functions run at run time, so the compiler cannot fold them into
    // constants that may differ from the library's results.
    volatile double x = v;  // the library's own result, not the compiler's
    const double log10 = std::log10(x), log2 = std::log2(x);
    const double tabled10 = cFormulaRatio::log10Of(v), tabled2 = cFormulaRatio::log2Of(v);
    // Bits are compared with memcmp, so even results that differ only in the last bit fail;
    // reports stop after five.
    if (std::memcmp(&log10, &tabled10, sizeof(double)) != 0 || std::memcmp(&log2, &tabled2, sizeof(double)) != 0) {
      if (wrong++ < 5) ADD_FAILURE() << "logarithms of " << v;
    }
  }
}

// A value's group is the number of limits at or below it: 99 falls in 0, exactly 100 falls in 1,
// and 5000 falls in 3. The unset entries of the array are zero.
TEST_F(Formulas, GroupsAtAndPastTheirLimits) {
  int titerLimits[30] = {100, 200, 400};
  struct TiterCase {
    double titer, group;
  } titers[] = {{99, 0},   {100, 1}, {100.5, 1}, {199, 1},     {200, 2},          {399, 2},
                {400, 3},  {5000, 3}, {0, 0},    {-3, 0},      {INVALID, INVALID}};
  for (const TiterCase& c : titers)
    EXPECT_EQ(cFormulaRatio::calculateTiterGroup(c.titer, titerLimits), c.group) << c.titer;

  // Thirty limits from 0.5 to 15 fill the array, so 15 and anything above it land in group 30.
  double bins[30];
  for (int i = 0; i < 30; i++) bins[i] = (i + 1) * 0.5;  // 0.5 .. 15
  struct BinCase {
    double value, group;
  } full[] = {{0.49, 0}, {0.5, 1}, {0.51, 1}, {14.99, 29}, {15, 30}, {15.01, 30}, {1e9, 30}, {0, 0}};
  for (const BinCase& c : full) EXPECT_EQ(cFormulaRatio::calculateRatioGroup(c.value, bins), c.group) << c.value;

  // A zero ends the list: limits after it are never looked at.
  double gap[30] = {0.5, 0, 1.0, 2.0};
  // The 0 in second place ends the list, so 3.0 counts only the 0.5 and gets group 1.
  EXPECT_EQ(cFormulaRatio::calculateRatioGroup(3.0, gap), 1);
  EXPECT_EQ(cFormulaRatio::calculateRatioGroup(INVALID, gap), INVALID);
  // A value without controls has no group to give.
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateRatioGroup(std::nan(""), bins)));
  EXPECT_TRUE(std::isnan(cFormulaRatio::calculateTiterGroup(std::nan(""), titerLimits)));
}

// The faster search (halving when the limits are taken as ascending, else
// the walk) finds the group the walk along them finds: at, between and past
// the limits, with repeated limits, NaN and infinite limits, and for the
// values that have no group.
TEST_F(Formulas, GroupsByHalvingMatchTheWalk) {
  const double nan = std::nan("");
  const struct {
    std::vector<double> limits;
    bool ascending;
  } sets[] = {
      {{0.5}, true},
      {{0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0}, true},
      {{1, 1, 2, 2, 2, 3}, true},
      // As many limits as an assay holds.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
       true},
      {{399, 799, 1499, 2999, 4999, 6999, 8999, 10999, 12999, 14999, 16999}, true},
      {{}, true},
      {{0.5, 0.4, 0.6}, false},
      // NaN compares false both ways: the walk passes it, halving must not be used.
      {{1, nan, 3}, false},
      {{nan, 1, 2}, false},
      {{1, 2, nan}, false},
      {{nan}, true},
      {{nan, nan, nan}, false},
      {{0.2, 0.4, nan, 0.6, 0.8, 1.0, 1.2, 1.4, nan, 2.0, 4.0}, false},
      // Infinities order like any number; ties at them too.
      {{-INFINITY, 0.5, 1.0}, true},
      {{0.5, 1.0, INFINITY}, true},
      {{0.5, INFINITY, INFINITY}, true},
      {{INFINITY, 0.5}, false},
      {{0.5, -INFINITY, 1.0}, false},
      {{1, 1, 1, 1}, true},
      {{1, 2, 2, 1}, false},
  };
  // INVALID, NaN, the infinities and values at the range ends are among the values checked, as
  // well as a fine grid up to 4 and a coarse one up to 20000.
  std::vector<double> values = {INVALID, nan, -1, 0, 1e-300, 1e300, INFINITY, -INFINITY};
  for (int i = 0; i <= 4000; i++) values.push_back(i * 0.001);
  for (int i = 0; i <= 20000; i += 7) values.push_back(i);
  // NaN never equals itself, so this counts two NaN groups as the same.
  auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const auto& set : sets) {
    const std::vector<double>& limits = set.limits;
    const int n = static_cast<int>(limits.size());
    std::ostringstream name;
    for (double l : limits) name << l << ' ';
    SCOPED_TRACE(name.str());
    const bool ascending = cFormulaRatio::ascending(limits.data(), n);
    EXPECT_EQ(ascending, set.ascending);
    std::vector<double> checked(values);
    checked.insert(checked.end(), limits.begin(), limits.end());
    for (double l : limits) {
      checked.push_back(std::nextafter(l, -INFINITY));
      checked.push_back(std::nextafter(l, INFINITY));
    }
    cFormulaRatio::sAscendingLimits laid;
    laid.assign(limits.data(), n);
    int differ = 0;
    for (double v : checked) {
      const double walk = cFormulaRatio::groupWithin(v, limits.data(), n);
      const double fast = ascending ? laid.group(v) : walk;
      if (!same(walk, fast) && differ++ < 5) ADD_FAILURE() << v << ": walk " << walk << ", halving " << fast;
    }
    // Whole-number limits are checked only for the ascending sets.
    if (!set.ascending) continue;
    // Titer groups: whole-number limits.
    std::vector<int> whole;
    // Infinities cannot become an int, so they are stood in by 1, which can break the order; the
    // next line skips such sets.
    for (double l : limits) whole.push_back(std::isfinite(l) ? static_cast<int>(l) : 1);
    if (!cFormulaRatio::ascending(whole.data(), n)) continue;
    laid.assign(whole.data(), n);
    for (double v : checked)
      EXPECT_TRUE(same(cFormulaRatio::groupWithin(v, whole.data(), n), laid.group(v)))
          << v << " over whole limits";
  }
}

// An assay needs pairs when its calculations or rules name 2xELISA S/P, Raw S/NHC, Pha or Nha,
// even on a middle line, and the template must then hold alelisa 2 as a number or as text.
// Corrected S/P is accepted with 2 as well.
TEST_F(Formulas, CompatibleAssayAndTemplate) {
  struct Case {
    const char* calculations;
    const char* rules;
    const char* alelisa;
    bool expected;
  } cases[] = {
      {"Corrected S/P\t>=\t0.5", "Pa-Na\t>=\t0.15", "1", true},
      {"Corrected S/P", "", "2", true},
      {"x\n2xELISA S/P\ny", "", "1", false},
      {"2xELISA S/P", "", "2", true},
      {"Raw S/NHC", "", "0", false},
      {"Raw S/NHC", "", "'2'", true},
      {"Raw OD", "Pha\t>=\t0.1", "1", false},
      {"Raw OD", "Nha\t<\t2", "2", true},
  };
  for (const Case& c : cases) {
    // An OK is queued for the box a refusal raises; the answers are cleared after each case, so an
    // unused OK cannot reach the next case.
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    kvResult assay = assayRow(c.calculations, c.rules);
    kvResult templ = templateRow(c.alelisa);
    EXPECT_EQ(cFormulaRatio::testCompatible(assay.get(), templ.get()), c.expected)
        << c.calculations << " / " << c.rules;
    // expectErrorBox clears the box, so the shown list must be empty after each case, passing or
    // not.
    if (!c.expected) expectErrorBox("str_reading_incompat");
    EXPECT_TRUE(kvMessage::shown.empty());
    kvMessage::answers.clear();
  }
}

TEST_F(Formulas, MissingRowsReadAsEmptyDefinitions) {
  // WHERE 0 gives tables with their columns but no rows.
  kvResult noAssay = query("SELECT 1,2,3,4,5,6,7,8,9,10,11 WHERE 0");
  kvResult noTemplate = query("SELECT 1,2,3,4,5 WHERE 0");
  kvResult pairedTemplate = templateRow("2");
  kvResult pairedAssay = assayRow("2xELISA S/P", "");
  ASSERT_EQ(noAssay->getRowCount(), 0);
  kvMessage::answers.push_back(MBOX_CLICKED_OK);

  // A null or rowless assay or template is read as empty definitions, which need no pairs, so all
  // of these pass without a box.
  EXPECT_TRUE(cFormulaRatio::testCompatible(nullptr, nullptr));
  EXPECT_TRUE(cFormulaRatio::testCompatible(noAssay.get(), noTemplate.get()));
  EXPECT_TRUE(cFormulaRatio::testCompatible(noAssay.get(), pairedTemplate.get()));
  EXPECT_TRUE(cFormulaRatio::testCompatible(nullptr, pairedTemplate.get()));
  EXPECT_TRUE(kvMessage::shown.empty());

  // An assay that needs pairs against a missing template row is refused.
  EXPECT_FALSE(cFormulaRatio::testCompatible(pairedAssay.get(), noTemplate.get()));
  // The first refusal used up the queued OK, so a new one is queued before the second.
  expectErrorBox("str_reading_incompat");
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  EXPECT_FALSE(cFormulaRatio::testCompatible(pairedAssay.get(), nullptr));
  expectErrorBox("str_reading_incompat");
}

// A change is refused only when it changes whether pairs are needed. 2xELISA S/P to Raw S/NHC
// keeps the need, and Raw S/NHC to Raw OD keeps it through the Nha rule, while dropping the Pha
// rule loses it.
TEST_F(Formulas, ChangeMustKeepTheNeedForPairs) {
  struct Case {
    const char* calculations1;
    const char* calculations2;
    const char* rules1;
    const char* rules2;
    bool expected;
  } cases[] = {
      {"Corrected S/P", "Raw S/P", "Na\t<\t0.2", "Pa\t>\t1", true},
      {"2xELISA S/P", "Raw S/NHC", "", "", true},
      {"Raw OD", "Raw OD", "Pha\t>=\t0.1", "", false},
      {"Corrected S/P", "2xELISA S/P", "", "", false},
      {"Raw S/NHC", "Raw OD", "", "Nha\t<\t1", true},
      {"", "", "", "", true},
  };
  for (const Case& c : cases) {
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    // The first argument of each pair is the old definition and the second is the new one.
    EXPECT_EQ(cFormulaRatio::testChangeCompatible(c.calculations1, c.calculations2, c.rules1, c.rules2), c.expected)
        << c.calculations1 << " -> " << c.calculations2;
    if (!c.expected) expectErrorBox("str_nochassay");
    EXPECT_TRUE(kvMessage::shown.empty());
    kvMessage::answers.clear();
  }
}

}  // namespace
