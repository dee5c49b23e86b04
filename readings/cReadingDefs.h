#pragma once
// Readers of the assay and template definition texts. Separators are TAB and
// LF; stored texts are trimmed, so readers never rely on a last separator.
#include <fx.h>

#include <vector>

struct sReading;

struct sCalculationDefs {
  bool calcB = false;
  FXString formula[2], cutoff[2], direction[2], suspect[2];
};

struct sTiterDefs {
  bool titer = false;
  double slope = 0.0, intercept = 0.0;
  FXString formula;
  int limits[30] = {};
};

struct sControlDefs {
  int layout = 0;
  std::vector<int> stored;  // codes as the text lists them, sorted; what stored blocks follow
  std::vector<int> codes;   // the codes that name a real well, sorted
  std::vector<int> slot;    // for each of codes, its index in stored
};

struct sCaseDefs {
  FXString id;
  int count = 0;
  FXString population;
  FXString bleedDate;
  FXString age;
  int replicates = 0;
  int factor = 0;
};

struct sRuleDefs {
  enum eOperand { NA, PA, PA_MINUS_NA, PA_OVER_NA, NHA, PHA };
  enum eOperator { GE, GT, LE, LT };
  int operand;
  int op;
  double value;
};

class cReadingDefs {
public:
  // Splits at a separator; a text without it is one field, an empty text none.
  static std::vector<FXString> split(const FXString& text, char separator);
  static int readInt(const FXString& text);       // decimal, 0 when not a number
  static double readFloat(const FXString& text);  // single precision, held as double
  static double readReal(const FXString& text);

  static sCalculationDefs parseCalculations(const FXString& text);
  static void parseFactors(const FXString& text, int factors[4]);
  static sTiterDefs parseTiters(const FXString& text);
  static void parseBins(const FXString& text, double bins[30]);
  // pairs: the reading's pair mode, where only a pair's first well can hold a control.
  static sControlDefs parseControls(const FXString& text, bool pairs);
  static std::vector<sCaseDefs> parseCases(const FXString& text);
  // Rules with an unknown quantity or comparison are left out.
  static std::vector<sRuleDefs> parseRules(const FXString& text);
  // True when a code names a real well (1..95 in magnitude, or 1000).
  static bool isRealControl(int code, bool pairs);

  // Fills the assay fields of a reading from the texts of a t_assays row.
  static void applyAssay(sReading& reading, const FXString& id, const FXString& title, const FXString& calculations,
                         const FXString& factors, const FXString& titers, const FXString& bins,
                         const FXString& rules);
  // Fills the control codes of a reading (pair mode must be set first).
  static void applyControls(sReading& reading, const FXString& controls);
  // The two lines of a stored data_defs. Stored texts are trimmed, so a case
  // without control values keeps only its sample line: a text of one line is
  // then the samples, otherwise the controls.
  static void splitData(const FXString& data, bool hasControls, FXString& controlLine, FXString& sampleLine);
};
