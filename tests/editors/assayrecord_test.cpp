// The assay definition record without a window: the row it writes and reads
// back, the number format, the limit order, the expression check, the value
// ranges and the need for paired wells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cAssayRecord.h"
#include "cFormulaRatio.h"
#include "cPlateEvaluator.h"
#include "kvEvaluator.h"
#include "kvMessage.h"
#include "kvSchema.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

std::string S(const FXString& s) { return s.text(); }

// n limits as stored: the given ones, then zeros, without the last TAB.
std::string limits(const std::vector<std::string>& first) {
  std::string text;
  for (int i = 0; i < KV_LIMIT_COUNT; i++) text += (i ? "\t" : "") + (i < static_cast<int>(first.size()) ? first[i] : "0");
  return text;
}

class AssayRecord : public kvTest {
protected:
  // Stores the record, and the row it became.
  std::vector<std::string> stored(const cAssayRecord& r) {
    EXPECT_TRUE(r.add());
    return db.rows("SELECT title,filterA,filterB,factors_defs,calculations_defs,titers_defs,bins_defs,comments,"
                   "rules_defs,solid FROM t_assays WHERE id='" + S(r.id) + "';");
  }
  cAssayRecord readBack(const FXString& id) {
    cAssayRecord back;
    kvResult row = cAssayManager::getAssay(id);
    EXPECT_TRUE(row);
    if (row) back.read(*row);
    return back;
  }

  kvTestDatabase db;
};

// The record set up as the examples of the stored form have it.
cAssayRecord example() {
  cAssayRecord r;
  r.id = "EX";
  r.title = "Example";
  r.calcB = true;
  r.formula[0] = "Corrected S/P";
  r.cutoff[0] = "0.5";
  r.suspect[0] = "0.4";
  r.formula[1] = "Raw OD";
  r.cutoff[1] = "na*2";
  r.suspect[1] = "0";
  r.titer = true;
  r.slope = "1.2";
  r.intercept = "3.5";
  r.titerLimits[0] = "1000";
  r.titerLimits[1] = "500";
  r.titerLimits[2] = "2000";
  r.binLimits[0] = "0.2";
  r.binLimits[1] = "0.1";
  r.rules[0] = {true, 2, "0.3"};  // Na <= 0.3
  r.rules[2] = {true, 1, "0.5"};  // Pa-Na > 0.5
  r.comments = "two\nlines";
  return r;
}

TEST_F(AssayRecord, StoredAsTheStoredFormSpellsIt) {
  cAssayRecord r = example();
  r.clamp();
  r.sortLimits();
  const std::vector<std::string> row = stored(r);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0], "Example|410|0|100\t200\t300\t400|2\nCorrected S/P\t0.5\t>=\t0.4\nRaw OD\tna*2\t>=\t0|"
                    "1\t1.2\t3.5\tCorrected S/P\n" + limits({"500", "1000", "2000"}) + "|" +
                    limits({"0.1", "0.2"}) + "|two\nlines|Na\t<=\t0.3\nPa-Na\t>\t0.5|0");
  EXPECT_TRUE(readBack("EX") == r);

  // Without calculation B: two lines, no final LF, B's texts not stored.
  cAssayRecord a = r;
  a.id = "A ONLY";
  a.calcB = false;
  EXPECT_EQ(db.cell("SELECT 1;"), "1");
  ASSERT_TRUE(a.add());
  EXPECT_EQ(db.cell("SELECT calculations_defs FROM t_assays WHERE id='A ONLY';"),
            "1\nCorrected S/P\t0.5\t>=\t0.4");
  cAssayRecord back = readBack("A ONLY");
  EXPECT_FALSE(back.calcB);
  EXPECT_EQ(S(back.cutoff[1]), "0");  // as a new window has it
}

TEST_F(AssayRecord, RoundTripsThroughTheDatabase) {
  struct Case {
    const char* name;
    void (*edit)(cAssayRecord&);
  } cases[] = {
      {"a new assay", [](cAssayRecord&) {}},
      {"the example", [](cAssayRecord& r) { r = example(); }},
      {"every rule, other formulas", [](cAssayRecord& r) {
         r.formula[0] = "Block Neg";
         r.direction[0] = "<=";
         r.titerFormula = "Raw S/N";
         r.filterA = "450";
         r.filterB = "620";
         r.factors[1] = "0";
         r.factors[3] = "1000";
         for (int k = 0; k < KV_RULE_ROWS; k++) r.rules[k] = {true, k % 4, FXStringVal(k + 1) + ".25"};
         for (int i = 0; i < KV_LIMIT_COUNT; i++) {
           r.titerLimits[i] = FXStringVal((i + 1) * 1000);
           r.binLimits[i] = cDefinitionTexts::formatNumber((i + 1) * 0.05);
         }
       }},
      {"tiny and large numbers", [](cAssayRecord& r) {
         r.slope = "5E-05";
         r.intercept = "999999";
         r.binLimits[0] = "1E-05";
         r.binLimits[1] = "123457";
         r.titerLimits[0] = "999999";
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cAssayRecord r;
    c.edit(r);
    r.id = FXStringVal(++n);
    ASSERT_TRUE(r.add());
    EXPECT_TRUE(readBack(r.id) == r);
  }
  // An apostrophe typed into the title is dropped when storing.
  cAssayRecord r;
  r.id = "Q";
  r.title = "Ma'am's kit";
  ASSERT_TRUE(r.add());
  EXPECT_EQ(S(readBack("Q").title), "Maams kit");
}

TEST_F(AssayRecord, NumberFormat) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{400, "400"}, {999999, "999999"}, {0.15, "0.15"}, {1.25, "1.25"}, {0.00001, "1E-05"},
               {0.00005, "5E-05"}, {1234567, "1.23457E+06"}, {0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(S(cDefinitionTexts::formatNumber(c.value)), c.text) << c.value;
  // A bin limit of five hundred-thousandths reads back as the same number.
  cAssayRecord r;
  r.id = "B";
  r.binLimits[0] = cDefinitionTexts::formatNumber(0.00005);
  ASSERT_TRUE(r.add());
  EXPECT_EQ(S(readBack("B").binLimits[0]), "5E-05");
  double bins[KV_LIMIT_COUNT];
  cDefinitionTexts::parseBins(r.binsText(), bins);
  EXPECT_FLOAT_EQ(static_cast<float>(bins[0]), 0.00005f);
}

TEST_F(AssayRecord, LimitsSortNonZeroFirst) {
  cAssayRecord r;
  const char* typed[] = {"0", "300", "0", "100"};
  for (int i = 0; i < 4; i++) r.titerLimits[i] = typed[i];
  r.binLimits[0] = "0.3";
  r.binLimits[2] = "0.25";
  r.binLimits[3] = "0.25";
  r.binLimits[5] = "1E-05";
  r.sortLimits();
  EXPECT_EQ(S(r.titerLimits[0]), "100");
  EXPECT_EQ(S(r.titerLimits[1]), "300");
  for (int i = 2; i < KV_LIMIT_COUNT; i++) EXPECT_EQ(S(r.titerLimits[i]), "0") << i;
  const char* bins[] = {"1E-05", "0.25", "0.25", "0.3", "0"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(S(r.binLimits[i]), bins[i]) << i;

  // The engine groups titers by the sorted limits.
  sTiterDefs t = cDefinitionTexts::parseTiters(r.titersText());
  struct Group {
    double titer, group;
  } groups[] = {{299, 1}, {300, 2}, {50, 0}, {100, 1}, {0, 0}};
  for (const Group& g : groups) EXPECT_EQ(cFormulaRatio::calculateTiterGroup(g.titer, t.limits), g.group) << g.titer;
}

TEST_F(AssayRecord, ExpressionCheck) {
  for (const char* good : {"0.15", "pa*0.2", "na+0.1", "PA*0.2", " na "})
    EXPECT_TRUE(cAssayRecord::expressionAcceptable(good)) << good;
  for (const char* bad : {"abc", "nc*2", "pa/(na-999999)", "(pa*2", "pa'", "", "0.5\t", "0.5\n", "na\r"})
    EXPECT_FALSE(cAssayRecord::expressionAcceptable(bad)) << bad;

  // Which one fails first: cut-off A, cut-off B, suspect A, suspect B, also
  // while calculation B is off.
  struct Case {
    const char* name;
    const char* texts[4];  // cut-off A, suspect A, cut-off B, suspect B
    int failed;
  } cases[] = {
      {"all good", {"0.5", "0", "na*2", "0"}, -1},
      {"cut-off B with B off", {"0.5", "0", "abc", "0"}, cAssayRecord::CUTOFF_B},
      {"suspect A before suspect B", {"0.5", "x", "0.5", "y"}, cAssayRecord::SUSPECT_A},
      {"cut-off A first", {"q", "x", "w", "y"}, cAssayRecord::CUTOFF_A},
      {"a TAB pasted after a cut-off", {"0.5\t", "0", "0", "0"}, cAssayRecord::CUTOFF_A},
      {"suspect B", {"0.5", "0", "0.5", "pa/(na-999999)"}, cAssayRecord::SUSPECT_B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cAssayRecord r;
    r.cutoff[0] = c.texts[0];
    r.suspect[0] = c.texts[1];
    r.cutoff[1] = c.texts[2];
    r.suspect[1] = c.texts[3];
    EXPECT_EQ(r.checkExpressions(), c.failed);
  }
  // The texts keep their letter case.
  cAssayRecord r;
  r.cutoff[0] = "PA*0.2";
  EXPECT_EQ(r.checkExpressions(), -1);
  EXPECT_EQ(S(r.cutoff[0]), "PA*0.2");
  double v = 0;
  EXPECT_EQ(GetValue("pa", &v), 0);  // cleared after a successful check
}

TEST_F(AssayRecord, ValueRanges) {
  struct Case {
    const char* typed;
    const char* whole1000;
    const char* whole999999;
    const char* real;
  } cases[] = {
      {"2500", "1000", "2500", "2500"},
      {"-5", "0", "0", "0"},
      {"-1.5", "0", "0", "0"},
      {"12.7", "12", "12", "12.7"},
      {"1234567", "1000", "999999", "999999"},
      {"99999999999999999999", "1000", "999999", "999999"},  // capped, never wrapped
      {"0.25", "0", "0", "0.25"},
      {"abc", "0", "0", "0"},
      {"nan", "0", "0", "0"},
      {"inf", "0", "0", "999999"},
      {"1e999", "1", "1", "999999"},
      {"", "0", "0", "0"},
      {"-0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(S(cAssayRecord::clampWhole(c.typed, 1000)), c.whole1000);
    EXPECT_EQ(S(cAssayRecord::clampWhole(c.typed, 999999)), c.whole999999);
    EXPECT_EQ(S(cAssayRecord::clampReal(c.typed, 999999)), c.real);
  }
  // clamp() applies them to the fields, all but factor x1.
  cAssayRecord r;
  r.factors[0] = "7.5";
  r.factors[2] = "2500";
  r.titerLimits[4] = "1234567";
  r.binLimits[4] = "nan";
  r.slope = "1e999";
  r.intercept = "-1.5";
  r.clamp();
  EXPECT_EQ(S(r.factors[0]), "7.5");
  EXPECT_EQ(S(r.factors[2]), "1000");
  EXPECT_EQ(S(r.titerLimits[4]), "999999");
  EXPECT_EQ(S(r.binLimits[4]), "0");
  EXPECT_EQ(S(r.slope), "999999");
  EXPECT_EQ(S(r.intercept), "0");
}

// Rows from outside the editor: kits, imports, rows made by hand.
TEST_F(AssayRecord, ReadingMalformedRows) {
  auto read = [this](const char* factors, const char* calculations, const char* titers, const char* bins,
                     const char* rules) {
    static int n = 0;
    const FXString id = "M" + FXStringVal(++n);
    EXPECT_TRUE(cAssayManager::addAssay(id, "t", "405", "0", factors, calculations, titers, bins, "", rules));
    return readBack(id);
  };
  cAssayRecord r = read("5\t6\t7\t8\t9", "3\nRaw S/P\t0.5\t>=\t0\nRaw OD\t1\t<=\t2", "2\t1\t1\tRaw OD\n1\t2",
                        "", "Na\t<\t0.3\nXa\t>\t1\nPha\t=\t0.7\nPa/Na\t>=\t2");
  const char* factors[] = {"5", "6", "7", "8"};
  for (int i = 0; i < 4; i++) EXPECT_EQ(S(r.factors[i]), factors[i]);
  EXPECT_FALSE(r.calcB);  // only a header of exactly 2
  EXPECT_EQ(S(r.formula[0]), "Raw S/P");
  EXPECT_EQ(S(r.cutoff[1]), "0");
  EXPECT_EQ(S(r.formula[1]), "Corrected S/P");
  EXPECT_FALSE(r.titer);  // only a first field of exactly 1
  EXPECT_TRUE(cDefinitionTexts::parseTiters("2\t1\t1\tRaw OD").titer);  // where a reading takes it as on
  EXPECT_EQ(S(r.titerFormula), "Raw OD");
  EXPECT_EQ(S(r.titerLimits[1]), "2");
  EXPECT_EQ(S(r.titerLimits[2]), "0");
  EXPECT_TRUE(r.rules[0].on);
  EXPECT_EQ(r.rules[0].op, 3);
  EXPECT_TRUE(r.rules[4].on);  // Pha, with a comparison no list offers: ">=" stays
  EXPECT_EQ(r.rules[4].op, 0);
  EXPECT_EQ(S(r.rules[4].value), "0.7");
  EXPECT_TRUE(r.rules[5].on);
  for (int k : {1, 2, 3}) EXPECT_FALSE(r.rules[k].on) << k;  // the unknown operand is skipped

  // Two factors leave x3 and x4 as they were; formulas, directions no list
  // offers keep the current item.
  cAssayRecord s = read("100\t200", "2\nSpecial\t0.5\t=>\t0\nBlock Pos\t1\t<=\t2", "1\t-1\t0\tBlock Neg", "0.1", "");
  const char* kept[] = {"100", "200", "300", "400"};
  for (int i = 0; i < 4; i++) EXPECT_EQ(S(s.factors[i]), kept[i]);
  EXPECT_TRUE(s.calcB);
  EXPECT_EQ(S(s.formula[0]), "Corrected S/P");
  EXPECT_EQ(S(s.direction[0]), ">=");
  EXPECT_EQ(S(s.formula[1]), "Block Pos");
  EXPECT_EQ(S(s.direction[1]), "<=");
  EXPECT_TRUE(s.titer);
  EXPECT_EQ(S(s.titerFormula), "Corrected S/P");  // blocking formulas are no titer formula
  EXPECT_EQ(S(s.binLimits[0]), "0.1");
  EXPECT_EQ(S(s.binLimits[1]), "0");

  // 40 limits, a 20-digit number, an empty row.
  std::string forty;
  for (int i = 1; i <= 40; i++) forty += std::to_string(i) + "\t";
  cAssayRecord t = read("99999999999999999999\t1", "", ("1\t1\t1\tRaw OD\n" + forty).c_str(), forty.c_str(), "");
  EXPECT_EQ(S(t.factors[0]), "2147483647");  // capped by the reader; x1 is never clamped
  EXPECT_EQ(S(t.titerLimits[29]), "30");
  EXPECT_EQ(S(t.binLimits[29]), "30");
  t.clamp();
  EXPECT_EQ(S(t.factors[0]), "2147483647");
  cAssayRecord e = read("", "", "", "", "");
  EXPECT_TRUE(e == [] {
    cAssayRecord fresh;
    fresh.id = "M4";
    fresh.title = "t";
    fresh.filterA = "405";
    fresh.cutoff[0] = fresh.suspect[0] = "";  // read as the empty fields they are
    fresh.slope = fresh.intercept = "0";
    return fresh;
  }());
}

TEST_F(AssayRecord, StoredTextsMeanWhatTheEngineDoes) {
  // A suspect "0" classifies like a suspect equal to the cut-off.
  cAssayRecord r;
  r.cutoff[0] = "0.5";
  r.suspect[0] = "0";
  for (const char* dir : {">=", "<="}) {
    r.direction[0] = dir;
    sCalculationDefs c = cDefinitionTexts::parseCalculations(r.calculationsText());
    const double cutoff = 0.5, suspect = cDefinitionTexts::readReal(c.suspectLimit(0));
    for (double x : {0.0, 0.3, 0.49999, 0.5, 0.50001, 2.0})
      EXPECT_EQ(cPlateEvaluator::classify(x, cutoff, suspect, dir), cPlateEvaluator::classify(x, 0.5, 0.5, dir))
          << dir << " " << x;
  }

  // Rule 6 alone.
  cAssayRecord v;
  v.rules[5] = {true, 0, "2"};
  EXPECT_EQ(S(v.rulesText()), "Pa/Na\t>=\t2\n");
  std::vector<sRuleDefs> rules = cDefinitionTexts::parseRules(v.rulesText());
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_FALSE(cPlateEvaluator::ruleHolds(rules[0], 1.0, 1.9, 0, 0));
  EXPECT_TRUE(cPlateEvaluator::ruleHolds(rules[0], 1.0, 2.0, 0, 0));
}

TEST_F(AssayRecord, PairedWellNeed) {
  struct Case {
    const char* name;
    void (*edit)(cAssayRecord&);
    bool needs;
  } cases[] = {
      {"a new assay", [](cAssayRecord&) {}, false},
      {"rule 4", [](cAssayRecord& r) { r.rules[3].on = true; }, true},
      {"rule 5", [](cAssayRecord& r) { r.rules[4].on = true; }, true},
      {"2xELISA S/P as B", [](cAssayRecord& r) { r.calcB = true; r.formula[1] = "2xELISA S/P"; }, true},
      {"2xELISA S/P as B, B off", [](cAssayRecord& r) { r.formula[1] = "2xELISA S/P"; }, false},
      {"Raw S/NHC as A", [](cAssayRecord& r) { r.formula[0] = "Raw S/NHC"; }, true},
  };
  for (const Case& c : cases) {
    cAssayRecord r;
    c.edit(r);
    EXPECT_EQ(r.needsPairs(), c.needs) << c.name;
  }
}

}  // namespace
