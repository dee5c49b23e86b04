/*
 * Checks the expression evaluator Evaluate: a table of texts with their result and error codes,
 * each function, lower-casing of the caller's buffer, the error globals ERROR, ERPOS and ERTOK,
 * assignments, the fixed count of variable slots, name and token lengths, deep nesting and "_"
 * names read from the environment. eval copies the text into a writable buffer and records the
 * code, the result and the assignment flag, which starts at UNTOUCHED so a test can see whether
 * Evaluate wrote it. The fixture sets pa and na before each test and clears all variables
 * afterwards, so no variable carries over between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kvEvaluator.h"
#include "kvTest.h"

namespace {

const double kPi = 3.141592653589793;
const double E = 2.718281828459045;
// Never written by Evaluate itself, so finding it afterwards proves the flag was left alone.
const int UNTOUCHED = -7;

struct Outcome {
  int code;
  double result;
  int assigned;
};

// Evaluates a writable copy of text, as the program's callers do.
Outcome eval(const std::string& text) {
  // Evaluate writes into its text, so a literal cannot be passed; the trailing zero ends the
  // string.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  Outcome out{0, -1, UNTOUCHED};
  out.code = Evaluate(buffer.data(), &out.result, &out.assigned);
  return out;
}

class Evaluator : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    set("pa", 1.0);
    set("na", 0.25);
  }
  void TearDown() override {
    ClearAllVars();
    kvTest::TearDown();
  }
  // SetValue returns 1 when the variable was stored.
  static void set(const char* name, double value) { ASSERT_EQ(SetValue(name, &value), 1) << name; }
};

TEST_F(Evaluator, ExpressionTable) {
  const double nan = std::nan("");
  struct Case {
    const char* text;
    int code;
    double result;  // for errors: the value as far as the evaluation got
  } cases[] = {
      // arithmetic and precedence
      {"1+2*3", 0, 7},
      {"(1+2)*3", 0, 9},
      {"1-2-3", 0, -4},
      {"8/2/2", 0, 2},
      {"7%3", 0, 1},
      {"-7%3", 0, -1},
      {"7%-3", 0, 1},
      {"2^3^2", 0, 8},
      {"-2^2", 0, 4},
      {"2^-1", 0, 0.5},
      {"+3", 0, 3},
      {"2 3", 0, 2},
      {"1+2)", 0, 3},
      {"1e5", 0, 1},
      {".5", 0, 0.5},
      {".", 0, 0},
      {"1.2.3", 0, 1.2},
      {" \t 4 \t", 0, 4},
      {"1=2", 0, 1},
      // variables, constants, functions, upper case
      {"pa*2+na", 0, 2.25},
      {"(PA+Na)/2", 0, 0.625},
      {"pi", 0, kPi},
      {"e", 0, E},
      {"deg(pi)", 0, 180},
      {"rad(180)", 0, kPi},
      {"SIN(0)", 0, 0},
      {"sin(0", 0, 0},
      {"sqrt(16)+abs(-2)", 0, 6},
      {"log10(1000)", 0, 3},
      {"floor(-2.5)+ceil(2.1)", 0, 0},
      {"log(0)", 0, -HUGE_VAL},
      {"sqrt(-1)", 0, nan},
      // errors
      {"", 9, 0},
      {"   ", 9, 0},
      {"\t", 9, 0},
      {"1+", 1, 1},
      {"pa*2+", 1, 2},
      {"2*3+1/0", 3, 6},
      {"--2", 1, 0},
      {"+", 1, 0},
      {"*2", 1, 0},
      {"=1", 1, 0},
      {"1 $ 2", 1, 1},
      {"1\n+2", 1, 1},
      {"\xc3\xa9", 1, 0},
      {"(1+2", 2, 3},
      {"((1)", 2, 1},
      {"1/0", 3, 1},
      {"5%0", 3, 5},
      {"4/(1-1)", 3, 4},
      {"nosuch", 4, 0},
      {"1+nosuch", 4, 1},
      {"_", 4, 0},
      {"nosuch(1)", 6, 0},
      {"sin(1,2)", 7, 0},
      {"sqrt(1,2,3,4,5)", 7, 0},
      {"()", 8, 0},
      {"sin()", 8, 0},
      {"sin(,1)", 8, 0},
      {"sin(1,)", 8, 0},
      {"3*()", 8, 3},
  };
  // Text after a complete expression is ignored, as "2 3" and "1+2)" show, and an error still
  // reports the value reached so far, as 6 for "2*3+1/0".
  for (const Case& c : cases) {
    Outcome out = eval(c.text);
    EXPECT_EQ(out.code, c.code) << '"' << c.text << '"';
    if (std::isnan(c.result))
      EXPECT_TRUE(std::isnan(out.result)) << c.text;
    else
      EXPECT_DOUBLE_EQ(out.result, c.result) << '"' << c.text << '"';
    // On success the flag is 0 unless the whole text was an assignment; on any error it is not
    // written at all.
    if (c.code == 0)
      EXPECT_EQ(out.assigned, 0) << c.text;
    else
      EXPECT_EQ(out.assigned, UNTOUCHED) << "flag written on error: " << c.text;
  }
}

TEST_F(Evaluator, EveryFunction) {
  struct Case {
    const char* name;
    double (*expected)(double);
    double x;
  } cases[] = {
      {"sin", [](double x) { return std::sin(x); }, 0.7},     {"cos", [](double x) { return std::cos(x); }, 0.7},
      {"tan", [](double x) { return std::tan(x); }, 0.7},     {"asin", [](double x) { return std::asin(x); }, 0.7},
      {"acos", [](double x) { return std::acos(x); }, 0.7},   {"atan", [](double x) { return std::atan(x); }, 0.7},
      {"sinh", [](double x) { return std::sinh(x); }, 0.7},   {"cosh", [](double x) { return std::cosh(x); }, 0.7},
      {"tanh", [](double x) { return std::tanh(x); }, 0.7},   {"exp", [](double x) { return std::exp(x); }, 0.7},
      {"log", [](double x) { return std::log(x); }, 0.7},     {"log10", [](double x) { return std::log10(x); }, 0.7},
      {"sqrt", [](double x) { return std::sqrt(x); }, 0.7},   {"floor", [](double x) { return std::floor(x); }, 0.7},
      {"ceil", [](double x) { return std::ceil(x); }, 0.7},   {"abs", [](double x) { return std::fabs(x); }, -0.7},
      {"deg", [](double x) { return x * 180 / kPi; }, 0.7},    {"rad", [](double x) { return x * kPi / 180; }, 0.7},
  };
  for (const Case& c : cases) {
    // std::to_string(0.7) gives "0.700000", which parses back to the same double as 0.7.
    Outcome out = eval(std::string(c.name) + "(" + std::to_string(c.x) + ")");
    EXPECT_EQ(out.code, 0) << c.name;
    EXPECT_DOUBLE_EQ(out.result, c.expected(c.x)) << c.name;
  }
}

TEST_F(Evaluator, LowerCasesTheCallersBuffer) {
  set("pa", 0.5);
  char text[] = "PA*2";
  double result = 0;
  int assigned = UNTOUCHED;
  EXPECT_EQ(Evaluate(text, &result, &assigned), 0);
  EXPECT_EQ(result, 1);
  // Evaluate lower-cases the caller's buffer in place.
  EXPECT_STREQ(text, "pa*2");
}

TEST_F(Evaluator, ErrorPositionAndToken) {
  struct Case {
    const char* text;
    int code;
    int pos;
    const char* token;
  } cases[] = {
      {"1 $ 2", 1, 2, "$"},
      {"sin(1,2)", 7, 7, "sin"},
      {"nosuch + 1", 4, 6, "nosuch"},
      {"(1+2", 2, 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eval(c.text).code, c.code) << c.text;
    EXPECT_EQ(ERROR, c.code) << c.text;
    // After a failed evaluation ERROR holds its code, ERPOS a zero-based position and ERTOK the
    // token; "(1+2" reports position 3 and an empty token.
    EXPECT_EQ(ERPOS, c.pos) << c.text;
    EXPECT_STREQ(ERTOK, c.token) << c.text;
  }
  // ErrMsgs is indexed by the error code minus one.
  EXPECT_STREQ(ErrMsgs[EVAL_SYNTAX - 1], "Syntax error");
  EXPECT_STREQ(ErrMsgs[EVAL_EMPTY - 1], "Empty expression");
}

TEST_F(Evaluator, AssignmentCreatesAndRemovesVariables) {
  Outcome out = eval("x = 3");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.result, 3);
  EXPECT_EQ(out.assigned, 1);
  EXPECT_EQ(eval("x*2").result, 6);

  // Assigning nothing removes the variable: code 0, result 0, and reading x afterwards fails with
  // code 4.
  out = eval("x =");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.assigned, 1);
  EXPECT_EQ(eval("x").code, 4);

  // Assignments stand wherever an expression does.
  out = eval("(y=2)+y");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.result, 4);
  // The flag stays 0 because the whole text is not an assignment, only part of it.
  EXPECT_EQ(out.assigned, 0);
  EXPECT_EQ(eval("sqrt(z=16)").result, 4);
  EXPECT_EQ(eval("z").result, 16);

  // Not a chained assignment: a takes the variable b.
  EXPECT_EQ(eval("a = b = 1").code, 4);
  set("b", 5);
  EXPECT_EQ(eval("a = b = 1").result, 5);
  EXPECT_EQ(eval("a").result, 5);
}

TEST_F(Evaluator, VariablesShadowConstants) {
  EXPECT_DOUBLE_EQ(eval("e").result, E);
  set("e", 2);
  EXPECT_EQ(eval("e").result, 2);
  // ClearVar returns 1 when it removed a variable and 0 when none existed.
  EXPECT_EQ(ClearVar("e"), 1);
  EXPECT_EQ(ClearVar("e"), 0);
  EXPECT_DOUBLE_EQ(eval("e").result, E);
}

TEST_F(Evaluator, FiftyVariableSlots) {
  ClearAllVars();
  for (int i = 0; i < EVAL_MAXVARS_COUNT; i++) set(("v" + std::to_string(i)).c_str(), i);
  double v = 1;
  // With every slot taken, SetValue refuses a new name and an assignment to one fails with code 5,
  // while existing variables can still be assigned: 70 + 49 gives 119.
  EXPECT_EQ(SetValue("extra", &v), 0);
  Outcome out = eval("extra = 1");
  EXPECT_EQ(out.code, 5);
  EXPECT_EQ(out.assigned, UNTOUCHED);
  out = eval("v7 = 70");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(eval("v7 + v49").result, 119);
  ClearAllVars();
  EXPECT_EQ(eval("v7").code, 4);
  // After ClearAllVars the slots are free again.
  EXPECT_EQ(eval("extra = 1").code, 0);
}

TEST_F(Evaluator, NamesCountTheirFirstFifteenCharacters) {
  set("abcdefghijklmnopqrst", 3);  // stored as its first 15 characters
  // Any name sharing those first 15 characters finds it; 14 characters do not.
  EXPECT_EQ(eval("abcdefghijklmno").result, 3);
  EXPECT_EQ(eval("abcdefghijklmnoxyz").result, 3);
  EXPECT_EQ(eval("abcdefghijklmn").code, 4);
  set("abcdefghijklmnoQQ", 4);  // replaces the same variable
  EXPECT_EQ(eval("abcdefghijklmno").result, 4);
}

TEST_F(Evaluator, LongTokensAreRefused) {
  // A 31-character token still fits.
  Outcome out = eval("1000000000000000000000000000000");
  // 31 characters is the longest token accepted; a longer one fails with code 1, ERPOS at its
  // start and ERTOK holding its first 31 characters.
  EXPECT_EQ(out.code, 0);
  EXPECT_DOUBLE_EQ(out.result, 1e30);
  std::string name31(31, 'q');
  set(name31.c_str(), 2);
  EXPECT_EQ(eval(name31).result, 2);

  std::string digits40 = "1234567890123456789012345678901234567890";
  std::string letters40 = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
  set(letters40.c_str(), 9);  // exists under its first 15 letters
  struct Case {
    std::string text;
    int pos;
    std::string token;
  } cases[] = {
      {digits40, 0, digits40.substr(0, 31)},
      {"2+" + digits40, 2, digits40.substr(0, 31)},
      {letters40, 0, letters40.substr(0, 31)},
      {"1 + " + letters40 + "*2", 4, letters40.substr(0, 31)},
      {"sin(" + std::string(40, '.') + ")", 4, std::string(31, '.')},
  };
  for (const Case& c : cases) {
    out = eval(c.text);
    EXPECT_EQ(out.code, 1) << c.text;
    EXPECT_EQ(ERPOS, c.pos) << c.text;
    EXPECT_EQ(std::string(ERTOK), c.token) << c.text;
  }
}

TEST_F(Evaluator, DeepNestingEndsInAnError) {
  std::string ok = std::string(50, '(') + "2" + std::string(50, ')');
  EXPECT_EQ(eval(ok).result, 2);
  // Unbalanced or very deep nesting returns code 1, the same as other malformed text in the table.
  EXPECT_EQ(eval(std::string(100000, '(')).code, 1);
  EXPECT_EQ(eval(std::string(100000, '(') + "1").code, 1);
  std::string calls;
  for (int i = 0; i < 50000; i++) calls += "sin(";
  EXPECT_EQ(eval(calls + "0").code, 1);
}

TEST_F(Evaluator, EnvironmentNames) {
  setenv("abc", "0.25xyz", 1);
  setenv("abd", "xyz", 1);
  unsetenv("abe");
  // A name starting with "_" reads the environment variable of the rest of the name, lower-cased,
  // as a number: "0.25xyz" gives 0.25, "xyz" gives 0, and an unset variable fails with code 4.
  EXPECT_EQ(eval("_abc").result, 0.25);
  EXPECT_EQ(eval("_ABC*4").result, 1);
  Outcome out = eval("_abd");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(eval("_abe").code, 4);
  // "_" names never reach the variables.
  set("_abe", 1);
  // A variable stored under a "_" name is never consulted, so the unset environment variable still
  // fails.
  EXPECT_EQ(eval("_abe").code, 4);
}

}  // namespace
