#pragma once
// Readers of the stored definition texts: the assay's calculations, factors,
// titers, bins and rules, a template's controls and cases, and a case's
// ODs. Separators are TAB and LF; stored texts are trimmed, so readers never
// rely on a last separator.
#include <fx.h>

#include <vector>

// Controls a plate can have, and entries of the titer group and bin lists.
enum { KV_MAX_CONTROLS = 50, KV_LIMIT_COUNT = 30 };

// calculations_defs.
struct sCalculationDefs {
  bool calcB = false;
  FXString formula[2], cutoff[2], direction[2], suspect[2];
};

// titers_defs.
struct sTiterDefs {
  bool titer = false;
  double slope = 0.0, intercept = 0.0;
  FXString formula;
  int limits[KV_LIMIT_COUNT] = {};
};

// controls_defs.
struct sControlDefs {
  int layout = 0;           // the first line
  int listed = 0;           // codes before the end of the list, however many
  std::vector<int> stored;  // codes as the text lists them (at most KV_MAX_CONTROLS), sorted; what stored blocks follow
  std::vector<int> codes;   // the codes that name a real well, sorted
  std::vector<int> slot;    // for each of codes, its index in stored
};

// One case line of cases_defs.
struct sCaseDefs {
  FXString id;
  int count = 0;
  FXString population;
  FXString bleedDate;
  FXString age;
  int replicates = 0;
  int factor = 0;
};

// One line of rules_defs.
struct sRuleDefs {
  enum eOperand { NA, PA, PA_MINUS_NA, PA_OVER_NA, NHA, PHA };
  enum eOperator { GE, GT, LE, LT };
  int operand;
  int op;
  double value;
};

class cDefinitionTexts {
public:
  // Splits at a separator; a text without it is one field, an empty text none.
  static std::vector<FXString> split(const FXString& text, char separator);
  static int readInt(const FXString& text);       // decimal, 0 when not a number
  static double readFloat(const FXString& text);  // single precision, held as double
  static double readReal(const FXString& text);

  static sCalculationDefs parseCalculations(const FXString& text);
  static void parseFactors(const FXString& text, int factors[4]);
  static sTiterDefs parseTiters(const FXString& text);
  static void parseBins(const FXString& text, double bins[KV_LIMIT_COUNT]);
  // pairs: the reading's pair mode, where only a pair's first well can hold a control.
  static sControlDefs parseControls(const FXString& text, bool pairs);
  static std::vector<sCaseDefs> parseCases(const FXString& text);
  // Rules with an unknown quantity or comparison are left out.
  static std::vector<sRuleDefs> parseRules(const FXString& text);
  // True when a code names a real well (1..95 in magnitude, or 1000).
  static bool isRealControl(int code, bool pairs);
  // Orders codes by well number (|code| mod 1000), stable.
  static void sortControls(int* codes, int count, bool descending);

  // The two lines of a stored data_defs. Stored texts are trimmed, so a case
  // without control values keeps only its sample line: a text of one line is
  // then the samples, otherwise the controls.
  static void splitData(const FXString& data, bool hasControls, FXString& controlLine, FXString& sampleLine);
  // The values of one data_defs line ("v v v"): exactly count values, a
  // missing one as 0.
  static void readValues(const FXString& line, long long count, std::vector<double>& values);
};
