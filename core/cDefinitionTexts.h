#pragma once
// Readers of the stored definition texts: the assay's calculations, factors,
// titers, bins and rules, a template's controls and cases, and a case's
// ODs. Separators are TAB and LF; stored texts are trimmed, so readers never
// rely on a last separator.
#include <fx.h>

#include <vector>

// The part of `rest` before the first `separator` (all of it without one);
// `rest` keeps what follows.
FXString kvTakeField(FXString& rest, FXchar separator);

// Wells of a plate; controls a plate can have; entries of the titer group and
// bin lists; plates of a run that no reading exceeds.
enum { KV_PLATE_WELLS = 96, KV_MAX_CONTROLS = 50, KV_LIMIT_COUNT = 30, KV_MAX_PLATES = 1000 };

// calculations_defs. The suspect is kept as stored; "0" there means none.
struct sCalculationDefs {
  bool calcB = false;
  FXString formula[2], cutoff[2], direction[2], suspect[2];
  // The suspect limit calculation c is classified with: the cut-off when
  // the suspect is "0".
  FXString suspectLimit(int c) const { return suspect[c] == "0" ? cutoff[c] : suspect[c]; }
};

// titers_defs.
struct sTiterDefs {
  int flag = 0;        // the header's first field
  bool titer = false;  // flag other than 0
  int limitCount = 0;  // limits the text holds (at most KV_LIMIT_COUNT); the others read 0
  double slope = 0.0, intercept = 0.0;
  FXString formula;
  int limits[KV_LIMIT_COUNT] = {};
};

// controls_defs.
struct sControlDefs {
  int layout = 0;           // the first line
  int listed = 0;           // codes before the end of the list, however many
  std::vector<int> inOrder;  // the first KV_MAX_CONTROLS codes in the text's order
  std::vector<int> stored;   // the same, sorted; what stored blocks follow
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
  int op;  // -1 for a comparison that is none of the four (kept only on request)
  double value;
  FXString text;  // the value as stored
  static const char* operandText(int operand);
  static const char* operatorText(int op);
};

class cDefinitionTexts {
public:
  // Splits at a separator; a text without it is one field, an empty text none.
  static std::vector<FXString> split(const FXString& text, char separator);
  static int readInt(const FXString& text);       // decimal, 0 when not a number
  static double readFloat(const FXString& text);  // single precision, held as double
  static double readReal(const FXString& text);

  static sCalculationDefs parseCalculations(const FXString& text);
  // Each returns how many entries the text holds (at most 4 or
  // KV_LIMIT_COUNT); the others read 0.
  static int parseFactors(const FXString& text, int factors[4]);
  static sTiterDefs parseTiters(const FXString& text);
  static int parseBins(const FXString& text, double bins[KV_LIMIT_COUNT]);
  // pairs: the reading's pair mode, where only a pair's first well can hold a control.
  static sControlDefs parseControls(const FXString& text, bool pairs);
  static std::vector<sCaseDefs> parseCases(const FXString& text);
  // Rules with an unknown quantity are left out, and so are those with an
  // unknown comparison unless anyComparison (then op is -1).
  static std::vector<sRuleDefs> parseRules(const FXString& text, bool anyComparison = false);
  // Writers of the same texts, as the editors store them (the record
  // managers then trim the last separator). Reals in formatNumber, whole
  // numbers in full.
  static FXString formatNumber(double value);  // "%.*G" at precision 6
  static FXString writeFactors(const int factors[4]);
  static FXString writeCalculations(const sCalculationDefs& defs);
  static FXString writeTiters(const sTiterDefs& defs);
  static FXString writeBins(const double bins[KV_LIMIT_COUNT]);
  // Each rule's value as its text, or formatNumber of value when it has none.
  static FXString writeRules(const std::vector<sRuleDefs>& rules);
  // The layout number and the codes in their order.
  static FXString writeControls(int layout, const std::vector<int>& codes);
  // Cases without an id are left out.
  static FXString writeCases(const std::vector<sCaseDefs>& cases);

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
