/*
 * Checks the texts in which assays, templates and readings store their definitions.
 * cDefinitionTexts parses calculation, factor, titer, bin, control, case and rule texts into
 * structs, and each of its writers produces a text that, once its last separator is trimmed as the
 * record managers store it, parses back to the written values. cReadingDefs::applyAssay then
 * carries the texts of one stored assay row into a reading. The round-trip test holds only while
 * writers and parsers agree on separators, counts and number formats.
 */
#include "cReadingDefs.h"
#include "kvSchema.h"
#include "kvTest.h"
#include "readingsTestSupport.h"
#include "sReading.h"

class DefinitionTexts : public kvTest {};

TEST_F(DefinitionTexts, Calculations) {
  // The leading 1 counts the calculations, so only A is read: calcB stays false and formula[1]
  // stays empty.
  sCalculationDefs one = cDefinitionTexts::parseCalculations("1\nCorrected S/P\tx\t>=\t0");
  EXPECT_FALSE(one.calcB);
  EXPECT_EQ(text(one.formula[0]), "Corrected S/P");
  EXPECT_EQ(text(one.cutoff[0]), "x");
  EXPECT_EQ(text(one.direction[0]), ">=");
  EXPECT_EQ(text(one.suspect[0]), "0");  // kept as stored, for the editor
  EXPECT_EQ(text(one.suspectLimit(0)), "x");  // "0" stands for the cut-off
  EXPECT_EQ(text(one.formula[1]), "");

  // A count of 2 turns calcB on, and a trailing newline after the last line is accepted.
  sCalculationDefs two = cDefinitionTexts::parseCalculations(
      "2\nRaw S/P\t0.3\t>=\t0.25\nBlock Neg\t50*na\t<=\t60\n");
  EXPECT_TRUE(two.calcB);
  EXPECT_EQ(text(two.suspect[0]), "0.25");
  EXPECT_EQ(text(two.formula[1]), "Block Neg");
  EXPECT_EQ(text(two.cutoff[1]), "50*na");
  EXPECT_EQ(text(two.direction[1]), "<=");
  EXPECT_EQ(text(two.suspect[1]), "60");

  // An empty text gives no calculations and leaves calcB false.
  sCalculationDefs empty = cDefinitionTexts::parseCalculations("");
  EXPECT_FALSE(empty.calcB);
  EXPECT_EQ(text(empty.formula[0]), "");
}

TEST_F(DefinitionTexts, FactorsTitersAndBins) {
  int factors[4];
  cDefinitionTexts::parseFactors("100\t200\t300\t400", factors);
  EXPECT_EQ(factors[0], 100);
  EXPECT_EQ(factors[3], 400);
  cDefinitionTexts::parseFactors("050\t7x", factors);  // decimal, never octal; missing reads 0
  EXPECT_EQ(factors[0], 50);
  // "7x" gives 7, because reading a factor stops at its first non-digit.
  EXPECT_EQ(factors[1], 7);
  EXPECT_EQ(factors[2], 0);

  // 31 entries as some kits store them: only the first 30 count.
  std::string titers = "1\t0.9284\t2.944\tCorrected S/P\n" + listText(kT6, 31);
  sTiterDefs t = cDefinitionTexts::parseTiters(titers.c_str());
  EXPECT_TRUE(t.titer);
  EXPECT_EQ(t.slope, static_cast<double>(0.9284f));  // single precision, as stored values are read
  EXPECT_NE(t.slope, 0.9284);
  EXPECT_EQ(t.intercept, static_cast<double>(2.944f));
  EXPECT_EQ(text(t.formula), "Corrected S/P");
  EXPECT_EQ(t.limits[0], 233);
  EXPECT_EQ(t.limits[15], 24999);
  EXPECT_EQ(t.limits[16], 0);
  EXPECT_FALSE(cDefinitionTexts::parseTiters("0\t0\t0\tRaw S/P").titer);
  EXPECT_TRUE(cDefinitionTexts::parseTiters("2\t1\t1\tRaw OD").titer);

  double bins[30];
  cDefinitionTexts::parseBins(listText(kB1, 30).c_str(), bins);
  // Bins are read at single precision too, so the first one equals 0.15 rounded to a float.
  EXPECT_EQ(bins[0], static_cast<double>(0.15f));
  EXPECT_EQ(bins[19], 2.0);
  EXPECT_EQ(bins[20], 0.0);
}

TEST_F(DefinitionTexts, Controls) {
  // stored holds every code of the layout, codes only those naming a well, and slot the index in
  // stored of each entry of codes.
  struct Case {
    const char* text;
    bool pairs;
    std::vector<int> stored, codes, slot;
  } cases[] = {
      {"3\n-1000\t-1\t2\t3\t-100", false, {-1000, -1, 2, 3}, {-1000, -1, 2, 3}, {0, 1, 2, 3}},
      // sorted by well; the list ends at -100 or 0, whatever follows
      {"1\n24\t-3\t-1000\t-100\t5\t6", false, {-1000, -3, 24}, {-1000, -3, 24}, {0, 1, 2}},
      {"1\n7\t0\t8", false, {7}, {7}, {0}},
      {"1\n7\t9", false, {7, 9}, {7, 9}, {0, 1}},  // trimmed text without "-100"
      {"3", false, {}, {}, {}},
      {"", false, {}, {}, {}},
      // codes that name no well keep their place in the stored layout
      {"3\n-1000\t-1\t1001\t2\t3\t96\t-100", false, {-1000, -1, 1001, 2, 3, 96}, {-1000, -1, 2, 3},
       {0, 1, 3, 4}},
      // paired wells: only a pair's first well (even columns) holds a control
      {"3\n-1000\t-1\t9\t16\t-100", true, {-1000, -1, 9, 16}, {-1000, -1, 16}, {0, 1, 3}},
      {"3\n-1000\t-1\t9\t16\t-100", false, {-1000, -1, 9, 16}, {-1000, -1, 9, 16}, {0, 1, 2, 3}},
  };
  // Worked example from the table: in "-1000 -1 1001 2 3 96", 1001 and 96 name no well, so codes
  // is {-1000,-1,2,3}, and slot {0,1,3,4} is where those four sit in stored.
  for (const Case& c : cases) {
    sControlDefs d = cDefinitionTexts::parseControls(c.text, c.pairs);
    EXPECT_EQ(d.stored, c.stored) << c.text;
    EXPECT_EQ(d.codes, c.codes) << c.text;
    EXPECT_EQ(d.slot, c.slot) << c.text;
  }
  // The number on the first line is the layout, even when only one code follows it.
  EXPECT_EQ(cDefinitionTexts::parseControls("3\n1", false).layout, 3);

  // Sixty codes with a trailing tab: stored keeps the first 50, so its last value is 50.
  std::string many = "3\n";
  for (int i = 1; i <= 60; i++) many += std::to_string(i) + "\t";
  sControlDefs d = cDefinitionTexts::parseControls(many.c_str(), false);
  EXPECT_EQ(d.stored.size(), 50u);
  EXPECT_EQ(d.stored.back(), 50);
  EXPECT_EQ(d.listed, 60);  // a template's control count still counts them all
}

TEST_F(DefinitionTexts, Cases) {
  // Line 1 counts rows without a name too; only the lines present are cases.
  std::vector<sCaseDefs> cases =
      cDefinitionTexts::parseCases("3\nC1\t40\tP1\t2026-01-05\t5-2\t1\t2\t\nC2\t010\t---\t\t0-0\t0\t1");
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(text(cases[0].id), "C1");
  EXPECT_EQ(cases[0].count, 40);
  EXPECT_EQ(text(cases[0].population), "P1");
  EXPECT_EQ(text(cases[0].bleedDate), "2026-01-05");
  EXPECT_EQ(text(cases[0].age), "5-2");
  EXPECT_EQ(cases[0].replicates, 1);
  EXPECT_EQ(cases[0].factor, 2);
  // "010" reads as 10, and the empty bleed date of C2 stays empty.
  EXPECT_EQ(cases[1].count, 10);
  EXPECT_EQ(text(cases[1].bleedDate), "");
  EXPECT_EQ(cases[1].factor, 1);

  // A header of 1 reads one case even though two lines follow.
  EXPECT_EQ(cDefinitionTexts::parseCases("1\nC1\t5\tP\t\t\t0\t1\nC2\t5\tP\t\t\t0\t1").size(), 1u);
  EXPECT_TRUE(cDefinitionTexts::parseCases("0").empty());
}

TEST_F(DefinitionTexts, Rules) {
  std::vector<sRuleDefs> rules =
      cDefinitionTexts::parseRules("Na\t<\t0.4\nPa-Na\t>=\t0.7\nPa/Na\t>\t5\nNha\t<=\t0.3\nPha\t>=\t1\nPa\t>\t0.6\n");
  ASSERT_EQ(rules.size(), 6u);
  int operands[] = {sRuleDefs::NA, sRuleDefs::PA_MINUS_NA, sRuleDefs::PA_OVER_NA,
                    sRuleDefs::NHA, sRuleDefs::PHA, sRuleDefs::PA};
  int ops[] = {sRuleDefs::LT, sRuleDefs::GE, sRuleDefs::GT, sRuleDefs::LE, sRuleDefs::GE, sRuleDefs::GT};
  double values[] = {0.4, 0.7, 5, 0.3, 1, 0.6};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(rules[i].operand, operands[i]) << i;
    EXPECT_EQ(rules[i].op, ops[i]) << i;
    EXPECT_EQ(rules[i].value, values[i]) << i;  // read as a double, not a float
  }
  EXPECT_TRUE(cDefinitionTexts::parseRules("").empty());
  // Both rules are refused, "na" because names are case-sensitive and "=" because it is none of
  // the comparisons, so nothing is left.
  EXPECT_TRUE(cDefinitionTexts::parseRules("na\t<\t0.4\nNa\t=\t1").empty());
}

// Each writer's text, stored as the record managers store it (its last
// separator trimmed), reads back as what was written.
TEST_F(DefinitionTexts, WrittenTextsReadBack) {
  // name only labels the trace, written is the writer's output, and stored is the expected text
  // after trimming.
  struct Text {
    const char* name;
    FXString written;
    const char* stored;
  };
  // The 0 among the factors checks that a zero is written as a plain 0.
  int factors[4] = {100, 0, 1000, 400};
  sCalculationDefs calc;
  calc.calcB = true;
  const char* fields[2][4] = {{"Corrected S/P", "0.5", ">=", "0"}, {"Raw OD", "na*2", "<=", "pa+0.1"}};
  for (int c = 0; c < 2; c++) {
    calc.formula[c] = fields[c][0];
    calc.cutoff[c] = fields[c][1];
    calc.direction[c] = fields[c][2];
    calc.suspect[c] = fields[c][3];
  }
  sCalculationDefs onlyA = calc;
  onlyA.calcB = false;
  sTiterDefs titers;
  titers.titer = true;
  titers.slope = 1.2;
  titers.intercept = 0.00005;
  titers.formula = "Raw S/P";
  titers.limits[0] = 500;
  titers.limits[1] = 999999;
  double bins[KV_LIMIT_COUNT] = {0.1, 0.25, 0.00001};
  // The fourth field is the text as typed; the writer emits it in place of the value, so ".50"
  // survives and still parses back to 0.5.
  std::vector<sRuleDefs> rules = {{sRuleDefs::NA, sRuleDefs::LE, 0.3, "0.3"},
                                  {sRuleDefs::PA_MINUS_NA, sRuleDefs::GT, 0.5, ".50"}};
  std::vector<sCaseDefs> cases(2);
  // Ids and populations with spaces, # and / check that the case writer adds no quoting.
  cases[0] = {"C #1", 40, "P-1", "2008-06-01", "3-2", 1, 2};
  cases[1] = {"C/2", 1000, "P 2", "2008-06-02", "0-0", 3, 4};

  // Small numbers are written in exponent form: 0.00001 becomes "1E-05" and the intercept 0.00005
  // becomes "5E-05".
  const std::string binText = listText({"0.1", "0.25", "1E-05"}, KV_LIMIT_COUNT);
  const std::string titerText = "1\t1.2\t5E-05\tRaw S/P\n" + listText({"500", "999999"}, KV_LIMIT_COUNT);
  // The controls writer appends the -100 end marker, and calculation B's line is written only when
  // calcB is set.
  Text texts[] = {
      {"factors", cDefinitionTexts::writeFactors(factors), "100\t0\t1000\t400"},
      {"calculations", cDefinitionTexts::writeCalculations(calc),
       "2\nCorrected S/P\t0.5\t>=\t0\nRaw OD\tna*2\t<=\tpa+0.1"},
      {"calculation A alone", cDefinitionTexts::writeCalculations(onlyA), "1\nCorrected S/P\t0.5\t>=\t0"},
      {"titers", cDefinitionTexts::writeTiters(titers), titerText.c_str()},
      {"bins", cDefinitionTexts::writeBins(bins), binText.c_str()},
      {"rules, values as typed", cDefinitionTexts::writeRules(rules), "Na\t<=\t0.3\nPa-Na\t>\t.50"},
      {"no rules", cDefinitionTexts::writeRules({}), ""},
      {"controls", cDefinitionTexts::writeControls(3, {1000, -17, 95}), "3\n1000\t-17\t95\t-100"},
      {"cases", cDefinitionTexts::writeCases(cases),
       "2\nC #1\t40\tP-1\t2008-06-01\t3-2\t1\t2\t\nC/2\t1000\tP 2\t2008-06-02\t0-0\t3\t4"},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.name);
    // trimmed drops the last separator, as the record managers do, so a writer's trailing tab or
    // newline is not compared.
    EXPECT_EQ(trimmed(text(t.written)), t.stored);
  }

  int f[4];
  // parseFactors returns how many factors it read: all four, including the 0.
  EXPECT_EQ(cDefinitionTexts::parseFactors(texts[0].stored, f), 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(f[i], factors[i]);
  for (int k = 0; k < 2; k++) {
    sCalculationDefs back = cDefinitionTexts::parseCalculations(texts[1 + k].stored);
    const sCalculationDefs& written = k ? onlyA : calc;
    EXPECT_EQ(back.calcB, written.calcB);
    for (int c = 0; c < (written.calcB ? 2 : 1); c++) {
      EXPECT_EQ(back.formula[c], written.formula[c]);
      EXPECT_EQ(back.cutoff[c], written.cutoff[c]);
      EXPECT_EQ(back.direction[c], written.direction[c]);
      EXPECT_EQ(back.suspect[c], written.suspect[c]);
    }
    if (!written.calcB) {
      EXPECT_EQ(text(back.cutoff[1]), "");  // B's texts are not stored
    }
  }
  sTiterDefs t = cDefinitionTexts::parseTiters(texts[3].stored);
  // limitCount counts every written limit, the zeros included, because the writer always writes
  // KV_LIMIT_COUNT of them.
  EXPECT_EQ(t.flag, 1);
  EXPECT_EQ(t.limitCount, KV_LIMIT_COUNT);
  // formatNumber writes the parsed slope and intercept back as the same texts, "1.2" and "5E-05",
  // that the writer produced.
  EXPECT_EQ(text(cDefinitionTexts::formatNumber(t.slope)), "1.2");
  EXPECT_EQ(text(cDefinitionTexts::formatNumber(t.intercept)), "5E-05");
  EXPECT_EQ(text(t.formula), "Raw S/P");
  for (int i = 0; i < KV_LIMIT_COUNT; i++) EXPECT_EQ(t.limits[i], titers.limits[i]) << i;
  double b[KV_LIMIT_COUNT];
  EXPECT_EQ(cDefinitionTexts::parseBins(texts[4].stored, b), KV_LIMIT_COUNT);
  // Bins come back only at float precision, so the expected values are rounded through float
  // before comparing.
  for (int i = 0; i < KV_LIMIT_COUNT; i++) EXPECT_EQ(b[i], static_cast<double>(static_cast<float>(bins[i]))) << i;
  std::vector<sRuleDefs> r = cDefinitionTexts::parseRules(texts[5].stored);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].operand, sRuleDefs::PA_MINUS_NA);
  EXPECT_EQ(r[1].op, sRuleDefs::GT);
  EXPECT_EQ(r[1].value, 0.5);
  EXPECT_EQ(text(r[1].text), ".50");
  sControlDefs d = cDefinitionTexts::parseControls(texts[7].stored, false);
  EXPECT_EQ(d.layout, 3);
  // inOrder keeps the codes in written order, unsorted and without the -100 marker.
  EXPECT_EQ(d.inOrder, (std::vector<int>{1000, -17, 95}));
  std::vector<sCaseDefs> c = cDefinitionTexts::parseCases(texts[8].stored);
  ASSERT_EQ(c.size(), 2u);
  for (size_t i = 0; i < 2; i++) {
    EXPECT_EQ(c[i].id, cases[i].id);
    EXPECT_EQ(c[i].count, cases[i].count);
    EXPECT_EQ(c[i].population, cases[i].population);
    EXPECT_EQ(c[i].bleedDate, cases[i].bleedDate);
    EXPECT_EQ(c[i].age, cases[i].age);
    EXPECT_EQ(c[i].replicates, cases[i].replicates);
    EXPECT_EQ(c[i].factor, cases[i].factor);
  }
}

// A header other than 0 turns titers on for a reading; the editor's switch
// wants exactly 1. A comparison none of the four is kept only when asked.
TEST_F(DefinitionTexts, TiterFlagAndUnknownComparisons) {
  // flag keeps the raw header value, 2, even though the editor's switch expects 1.
  EXPECT_EQ(cDefinitionTexts::parseTiters("2\t1\t1\tRaw OD").flag, 2);
  EXPECT_EQ(cDefinitionTexts::parseTiters("500\t1000").limitCount, 0);
  EXPECT_EQ(cDefinitionTexts::parseTiters("1\t1\t1\tRaw OD\n500\t1000").limitCount, 2);
  // With true, the unknown comparison "=" is kept with op -1 and its value text, while the rule
  // with the unknown operand Xa is still dropped.
  std::vector<sRuleDefs> kept = cDefinitionTexts::parseRules("Na\t=\t1\nXa\t<\t1", true);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].op, -1);
  EXPECT_EQ(text(kept[0].text), "1");
}

TEST_F(DefinitionTexts, AssayRowIntoReading) {
  sReading r;
  kvResult row = kitRow(kitST());
  // The seven assay texts are taken from the stored kit row by column index and passed on in the
  // order applyAssay expects.
  cReadingDefs::applyAssay(r, row->getCellString(0, KV_ASSAY_ID), row->getCellString(0, KV_ASSAY_TITLE),
                           row->getCellString(0, KV_ASSAY_CALCULATIONS), row->getCellString(0, KV_ASSAY_FACTORS),
                           row->getCellString(0, KV_ASSAY_TITERS), row->getCellString(0, KV_ASSAY_BINS),
                           row->getCellString(0, KV_ASSAY_RULES));
  EXPECT_EQ(text(r.assayId), "ST.tbr");
  EXPECT_EQ(text(r.assayTitle), "Salmonella Typhimurium");
  EXPECT_EQ(text(r.formulaA), "Corrected S/P");
  EXPECT_EQ(text(r.cutoffA), "0.35*(Pa-Na)+Na");
  EXPECT_EQ(text(r.suspectA), "0.2*(Pa-Na)+Na");
  EXPECT_FALSE(r.calcB);
  EXPECT_EQ(r.factors[1], 200);
  EXPECT_TRUE(r.titer);
  EXPECT_EQ(r.titerLimits[2], 799);
  // Bins applied from an assay row are also read at single precision.
  EXPECT_EQ(r.bins[1], static_cast<double>(0.35f));
  // The rules stay in the reading as the stored text, with no parsing.
  EXPECT_EQ(text(r.rules), "Na\t<\t0.2\nPa\t>\t0.6");
}
