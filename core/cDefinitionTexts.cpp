/*
 * Reads and writes the definition texts, which are lines split by newlines with fields split by
 * tabs. Each parse method has a write method whose output it reads back. A missing line or field
 * parses as an empty string, and a number that cannot be read is left to the readers below.
 * Controls are kept in three forms. These are the order they were listed in, a copy sorted by well
 * number, and the real controls with their slot in that sorted copy.
 */
#include "cDefinitionTexts.h"

#include <algorithm>
#include <cstdlib>

#include "kvPlatform.h"

// A separator at the end still makes a last, empty field, so "1\t2\t" gives three fields. Only
// empty text gives none.
std::vector<FXString> cDefinitionTexts::split(const FXString& text, char separator) {
  std::vector<FXString> fields;
  if (text.empty()) return fields;
  int start = 0, n = text.length();
  for (int i = 0; i <= n; i++) {
    if (i == n || text[i] == separator) {
      fields.push_back(text.mid(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

int cDefinitionTexts::readInt(const FXString& text) { return kvParseInt32(text.text(), 10); }

// The value is read as a float and then widened, so it keeps only float precision.
double cDefinitionTexts::readFloat(const FXString& text) { return static_cast<double>(std::strtof(text.text(), nullptr)); }

double cDefinitionTexts::readReal(const FXString& text) { return std::strtod(text.text(), nullptr); }

// Takes the text before the first separator and leaves `rest` holding what follows it. With no
// separator, the whole text is taken and `rest` becomes empty.
FXString kvTakeField(FXString& rest, FXchar separator) {
  const FXint at = rest.find(separator);
  FXString part = at < 0 ? rest : rest.left(at);
  rest = at < 0 ? FXString() : rest.mid(at + 1, rest.length());
  return part;
}

static FXString field(const std::vector<FXString>& fields, size_t i) {
  return i < fields.size() ? fields[i] : FXString::null;
}

sCalculationDefs cDefinitionTexts::parseCalculations(const FXString& text) {
  sCalculationDefs d;
  std::vector<FXString> lines = split(text, '\n');
  // A first line of "2" means two calculations (A and B). Any other value means one, and its
  // second line is not read.
  d.calcB = readInt(field(lines, 0)) == 2;
  for (int c = 0; c < (d.calcB ? 2 : 1); c++) {
    std::vector<FXString> f = split(field(lines, 1 + c), '\t');
    d.formula[c] = field(f, 0);
    d.cutoff[c] = field(f, 1);
    d.direction[c] = field(f, 2);
    d.suspect[c] = field(f, 3);
  }
  return d;
}

int cDefinitionTexts::parseFactors(const FXString& text, int factors[4]) {
  std::vector<FXString> f = split(text, '\t');
  for (int i = 0; i < 4; i++) factors[i] = readInt(field(f, i));
  // Texts from writeFactors end with a tab and split into five fields, so this count is capped at
  // 4.
  return static_cast<int>(std::min<size_t>(f.size(), 4));
}

sTiterDefs cDefinitionTexts::parseTiters(const FXString& text) {
  sTiterDefs d;
  std::vector<FXString> lines = split(text, '\n');
  std::vector<FXString> head = split(field(lines, 0), '\t');
  d.flag = readInt(field(head, 0));
  // Any nonzero flag counts as a titer, and writeTiters writes it back as "1".
  d.titer = d.flag != 0;
  d.slope = readFloat(field(head, 1));
  d.intercept = readFloat(field(head, 2));
  d.formula = field(head, 3);
  std::vector<FXString> limits = split(field(lines, 1), '\t');
  for (int i = 0; i < KV_LIMIT_COUNT; i++) d.limits[i] = readInt(field(limits, i));
  d.limitCount = static_cast<int>(std::min<size_t>(limits.size(), KV_LIMIT_COUNT));
  return d;
}

int cDefinitionTexts::parseBins(const FXString& text, double bins[KV_LIMIT_COUNT]) {
  std::vector<FXString> f = split(text, '\t');
  for (int i = 0; i < KV_LIMIT_COUNT; i++) bins[i] = readFloat(field(f, i));
  return static_cast<int>(std::min<size_t>(f.size(), KV_LIMIT_COUNT));
}

bool cDefinitionTexts::isRealControl(int code, bool pairs) {
  // Both 1000 and -1000 stand for well 0. A code of 0 itself is refused, since parseControls
  // treats it as the end of the list.
  long long a = std::llabs(static_cast<long long>(code));
  if (a == 1000) a = 0;
  else if (a < 1 || a > 95) return false;
  // Codes count single wells down the columns; a pair starts in an even column.
  return !pairs || (a / 8) % 2 == 0;
}

sControlDefs cDefinitionTexts::parseControls(const FXString& text, bool pairs) {
  sControlDefs d;
  int lf = text.find('\n');
  d.layout = readInt(lf < 0 ? text : text.left(lf));
  FXString rest = lf < 0 ? FXString::null : text.mid(lf + 1, text.length());
  std::vector<FXString> f = split(rest, '\t');
  // The loop ends only at a -100 or 0 code, which is the terminator writeControls adds. Every code
  // before it is counted in `listed`, but only the first KV_MAX_CONTROLS are stored.
  for (size_t i = 0;; i++) {
    int code = readInt(field(f, i));
    if (code == -100 || code == 0) break;
    d.listed++;
    if (d.stored.size() < KV_MAX_CONTROLS) d.stored.push_back(code);
  }
  d.inOrder = d.stored;
  if (!d.stored.empty()) sortControls(d.stored.data(), static_cast<int>(d.stored.size()), false);
  // `slot` gives the index of each real control in the sorted `stored` list, so both lists stay in
  // step.
  for (size_t i = 0; i < d.stored.size(); i++) {
    if (!isRealControl(d.stored[i], pairs)) continue;
    d.codes.push_back(d.stored[i]);
    d.slot.push_back(static_cast<int>(i));
  }
  return d;
}

std::vector<sCaseDefs> cDefinitionTexts::parseCases(const FXString& text) {
  std::vector<sCaseDefs> cases;
  std::vector<FXString> lines = split(text, '\n');
  int n = readInt(field(lines, 0));
  // At most as many cases as the first line announces, and no more than there are lines.
  for (int i = 0; i < n && 1 + static_cast<size_t>(i) < lines.size(); i++) {
    std::vector<FXString> f = split(lines[1 + i], '\t');
    sCaseDefs c;
    c.id = field(f, 0);
    c.count = readInt(field(f, 1));
    c.population = field(f, 2);
    c.bleedDate = field(f, 3);
    c.age = field(f, 4);
    c.replicates = readInt(field(f, 5));
    c.factor = readInt(field(f, 6));
    cases.push_back(c);
  }
  return cases;
}

static const char* const ruleOperands[] = {"Na", "Pa", "Pa-Na", "Pa/Na", "Nha", "Pha"};
static const char* const ruleOperators[] = {">=", ">", "<=", "<"};

const char* sRuleDefs::operandText(int operand) { return operand >= 0 && operand < 6 ? ruleOperands[operand] : ""; }
const char* sRuleDefs::operatorText(int op) { return op >= 0 && op < 4 ? ruleOperators[op] : ""; }

std::vector<sRuleDefs> cDefinitionTexts::parseRules(const FXString& text, bool anyComparison) {
  std::vector<sRuleDefs> rules;
  for (const FXString& line : split(text, '\n')) {
    std::vector<FXString> f = split(line, '\t');
    // The value is also kept as it was written, so writeRules gives it back unchanged rather than
    // reformatted.
    sRuleDefs r{-1, -1, readReal(field(f, 2)), field(f, 2)};
    for (int i = 0; i < 6; i++)
      if (field(f, 0) == ruleOperands[i]) r.operand = i;
    for (int i = 0; i < 4; i++)
      if (field(f, 1) == ruleOperators[i]) r.op = i;
    // A rule with an unknown operand is dropped. An unknown operator is kept as -1 only when
    // `anyComparison` is set, and it is then written back as an empty field.
    if (r.operand >= 0 && (r.op >= 0 || anyComparison)) rules.push_back(r);
  }
  return rules;
}

// Six significant digits, with an exponent only when the number needs one.
FXString cDefinitionTexts::formatNumber(double value) { return FXStringVal(value, 6, MAYBE); }

FXString cDefinitionTexts::writeFactors(const int factors[4]) {
  FXString text;
  for (int i = 0; i < 4; i++) text += FXStringVal(factors[i]) + "\t";
  return text;
}

static FXString calculationLine(const sCalculationDefs& d, int c) {
  return d.formula[c] + "\t" + d.cutoff[c] + "\t" + d.direction[c] + "\t" + d.suspect[c];
}

FXString cDefinitionTexts::writeCalculations(const sCalculationDefs& d) {
  FXString text = FXString(d.calcB ? "2" : "1") + "\n" + calculationLine(d, 0);
  if (d.calcB) text += "\n" + calculationLine(d, 1);
  return text;
}

FXString cDefinitionTexts::writeTiters(const sTiterDefs& d) {
  FXString text = FXString(d.titer ? "1" : "0") + "\t" + formatNumber(d.slope) + "\t" + formatNumber(d.intercept) +
                  "\t" + d.formula + "\n";
  for (int i = 0; i < KV_LIMIT_COUNT; i++) text += FXStringVal(d.limits[i]) + "\t";
  return text;
}

FXString cDefinitionTexts::writeBins(const double bins[KV_LIMIT_COUNT]) {
  FXString text;
  for (int i = 0; i < KV_LIMIT_COUNT; i++) text += formatNumber(bins[i]) + "\t";
  return text;
}

FXString cDefinitionTexts::writeRules(const std::vector<sRuleDefs>& rules) {
  FXString text;
  for (const sRuleDefs& r : rules)
    text += FXString(sRuleDefs::operandText(r.operand)) + "\t" + sRuleDefs::operatorText(r.op) + "\t" +
            (r.text.empty() ? formatNumber(r.value) : r.text) + "\n";
  return text;
}

FXString cDefinitionTexts::writeControls(int layout, const std::vector<int>& codes) {
  FXString text = FXStringVal(layout) + "\n";
  for (int code : codes) text += FXStringVal(code) + "\t";
  // For example, layout 3 with codes {5, -17} gives "3\n5\t-17\t-100".
  return text + "-100";
}

FXString cDefinitionTexts::writeCases(const std::vector<sCaseDefs>& cases) {
  FXString lines;
  int n = 0;
  for (const sCaseDefs& c : cases) {
    // Cases with an empty id are skipped and left out of the count. This way the count parseCases
    // reads matches the lines that follow it.
    if (c.id.empty()) continue;
    n++;
    lines += c.id + "\t" + FXStringVal(c.count) + "\t" + c.population + "\t" + c.bleedDate + "\t" + c.age + "\t" +
             FXStringVal(c.replicates) + "\t" + FXStringVal(c.factor) + "\t\n";
  }
  return FXStringVal(n) + "\n" + lines;
}

// The sign and the thousands are dropped, so -1017 sorts as well 17.
static int wellNumber(int code) { return static_cast<int>(std::llabs(static_cast<long long>(code)) % 1000); }

// For example, wells {17, -5, 1005} become {-5, 1005, 17}, and 1005 and -5 keep their listed order
// because both are well 5.
void cDefinitionTexts::sortControls(int* codes, int count, bool descending) {
  // Neighbour swaps only when strictly out of order keep equal wells in place.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < count; i++) {
      int a = wellNumber(codes[i]), b = wellNumber(codes[i + 1]);
      if (descending ? a < b : a > b) {
        int t = codes[i];
        codes[i] = codes[i + 1];
        codes[i + 1] = t;
        swapped = true;
      }
    }
  }
}

void cDefinitionTexts::splitData(const FXString& data, bool hasControls, FXString& controlLine, FXString& sampleLine) {
  int lf = data.find('\n');
  if (lf >= 0) {
    controlLine = data.left(lf);
    sampleLine = data.mid(lf + 1, data.length() - lf - 1);
  } else if (hasControls) {
    controlLine = data;
    sampleLine = FXString::null;
  } else {
    controlLine = FXString::null;
    sampleLine = data;
  }
}

void cDefinitionTexts::readValues(const FXString& line, long long count, std::vector<double>& values) {
  // All `count` values start at 0, and a negative count gives an empty list. A line that runs out
  // early leaves the remaining values at 0.
  values.assign(static_cast<size_t>(std::max(0LL, count)), 0.0);
  const char* s = line.text();
  for (long long i = 0; i < count; i++) {
    while (*s == ' ') s++;
    if (!*s) break;
    char* end = nullptr;
    double v = static_cast<double>(std::strtof(s, &end));
    // A token that is not a number still fills its slot with 0, so the values after it keep their
    // positions.
    if (end == s) {  // not a number: reads as 0, go on after it
      while (*s && *s != ' ') s++;
    } else {
      values[i] = v;
      s = end;
    }
  }
}
