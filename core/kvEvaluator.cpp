/*
 * Evaluates one expression text by recursive descent. Evaluate lower-cases the text, resets the
 * shared parse state and reads the first token; then Level1 to Level6 each handle one tier of
 * precedence. Every level starts with the current token already in `token` and `type`, because
 * Parse always reads one token ahead from the cursor `expression`. Variables live in a fixed table
 * of slots that SetValue, GetValue and ClearVar search by name; constants and functions are
 * read-only tables ended by a sentinel entry. On an error, fail or failAt fill ERROR, ERPOS and
 * ERTOK, and every level returns false straight up to Evaluate, which returns the code.
 */
#include "kvEvaluator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const char* const ErrMsgs[9] = {"Syntax error",
                                "Unbalanced parenthesis",
                                "Division by zero",
                                "Unknown variable",
                                "Maximum variables exceeded",
                                "Unrecognised funtion",
                                "Wrong number of arguments to funtion",
                                "Missing an argument",
                                "Empty expression"};

// Evaluate never resets these, so after a success they still hold the last failure; they mean
// something only when Evaluate returned non-zero.
int ERROR = 0;
int ERPOS = 0;
char ERTOK[EVAL_TOKLEN + 1] = "";

namespace {

const double kPi = 3.141592653589793;

// A slot whose name starts with 0 is free; ClearVar and ClearAllVars free slots that way.
struct Variable {
  char name[EVAL_NAMELEN + 1];
  double value;
};

struct Constant {
  const char* name;
  double value;
};

struct Function {
  const char* name;
  int args;
  double (*func)(double);
};

Variable Vars[EVAL_MAXVARS_COUNT];

// The entry with the empty name ends GetValue's loop. Variables are searched first, so a variable
// named "pi" hides this constant.
const Constant Consts[] = {{"pi", 3.141592653589793}, {"e", 2.718281828459045}, {"", 0}};

double fnSin(double x) { return std::sin(x); }
double fnCos(double x) { return std::cos(x); }
double fnTan(double x) { return std::tan(x); }
double fnAsin(double x) { return std::asin(x); }
double fnAcos(double x) { return std::acos(x); }
double fnAtan(double x) { return std::atan(x); }
double fnSinh(double x) { return std::sinh(x); }
double fnCosh(double x) { return std::cosh(x); }
double fnTanh(double x) { return std::tanh(x); }
double fnExp(double x) { return std::exp(x); }
double fnLog(double x) { return std::log(x); }
double fnLog10(double x) { return std::log10(x); }
double fnSqrt(double x) { return std::sqrt(x); }
double fnFloor(double x) { return std::floor(x); }
double fnCeil(double x) { return std::ceil(x); }
double fnAbs(double x) { return std::fabs(x); }

// The entry with a null name ends callFunction's search. Every entry takes one argument, and
// callFunction passes only args[0].
const Function Funcs[] = {{"sin", 1, fnSin},     {"cos", 1, fnCos},     {"tan", 1, fnTan},
                          {"asin", 1, fnAsin},   {"acos", 1, fnAcos},   {"atan", 1, fnAtan},
                          {"sinh", 1, fnSinh},   {"cosh", 1, fnCosh},   {"tanh", 1, fnTanh},
                          {"exp", 1, fnExp},     {"log", 1, fnLog},     {"log10", 1, fnLog10},
                          {"sqrt", 1, fnSqrt},   {"floor", 1, fnFloor}, {"ceil", 1, fnCeil},
                          {"abs", 1, fnAbs},     {"deg", 1, deg},       {"rad", 1, rad},
                          {nullptr, 0, nullptr}};

enum { T_END = 0, T_NAME = 1, T_DELIM = 2, T_NUMBER = 3 };

// Parse state of the one evaluation under way.
const char* ERANC = nullptr;
// Cursor into the text being evaluated; ERANC keeps its start so that error positions are offsets
// from it.
char* expression = nullptr;
char token[EVAL_TOKLEN + 1];
int type = T_END;
int depth = 0;

// Each parenthesis or function argument nests the grammar once more; deeper
// texts are refused as a syntax error instead of running out of stack.
const int MAX_DEPTH = 200;

// Cuts at EVAL_TOKLEN characters and always terminates, so `dest` needs EVAL_TOKLEN + 1 bytes.
void copyToken(char* dest, const char* src, size_t len) {
  if (len > EVAL_TOKLEN) len = EVAL_TOKLEN;
  std::memcpy(dest, src, len);
  dest[len] = 0;
}

// Records an error; every level returns false at once after it, up to Evaluate.
bool fail(int code) {
  ERROR = code;
  // Parse has already moved past the current token, so the offset is taken one back. For "1/0",
  // the division check runs with the cursor at the end (3), giving ERPOS 2, the "0".
  ERPOS = static_cast<int>(expression - ERANC) - 1;
  copyToken(ERTOK, token, std::strlen(token));
  return false;
}

// Used by Parse, where `at` is the exact start of the bad token.
bool failAt(int code, const char* at) {
  ERROR = code;
  ERPOS = static_cast<int>(at - ERANC);
  copyToken(ERTOK, token, std::strlen(token));
  return false;
}

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// Names compare on their first characters only; free slots never match.
bool sameName(const char* stored, const char* name) {
  // strncmp stops after EVAL_NAMELEN characters, so two names that differ only after the 15th
  // character are the same variable.
  return *stored && std::strncmp(stored, name, EVAL_NAMELEN) == 0;
}

// Reads the next token. A number or name longer than a token's room is
// refused with a syntax error: cutting it would quietly turn a long number
// into another number.
bool Parse() {
  // A text that is at its end leaves type T_END with an empty token; Evaluate reports that as
  // EVAL_EMPTY.
  type = T_END;
  token[0] = 0;
  while (isSpaceOrTab(*expression)) expression++;
  const char* start = expression;
  char c = *expression;
  if (!c) return true;
  if (std::strchr("+-*/%^(),=", c)) {
    token[0] = c;
    token[1] = 0;
    type = T_DELIM;
    expression++;
  } else if (isDigit(c) || c == '.') {
    while (isDigit(*expression) || *expression == '.') expression++;
    copyToken(token, start, static_cast<size_t>(expression - start));
    type = T_NUMBER;
    // The check comes after the copy, so ERTOK shows the first 31 characters of the refused token.
    if (expression - start > EVAL_TOKLEN) return failAt(EVAL_SYNTAX, start);
  } else if (isLower(c) || c == '_') {
    while (isLower(*expression) || isDigit(*expression) || *expression == '_') expression++;
    copyToken(token, start, static_cast<size_t>(expression - start));
    type = T_NAME;
    if (expression - start > EVAL_TOKLEN) return failAt(EVAL_SYNTAX, start);
  } else {
    // Any other character, for example "#" or a capital letter (capitals cannot reach here,
    // because Evaluate lowers them first), is a syntax error.
    token[0] = c;
    token[1] = 0;
    return failAt(EVAL_SYNTAX, start);
  }
  while (isSpaceOrTab(*expression)) expression++;
  return true;
}

bool isDelim(char c) { return type == T_DELIM && token[0] == c; }

bool Level2(double* r);

// Expression: an assignment or a sum.
bool Level1(double* r, int* assigned) {
  *assigned = 0;
  // The depth is decremented only on success; a failure leaves it high, and the next Evaluate sets
  // it back to 0.
  if (++depth > MAX_DEPTH) return fail(EVAL_SYNTAX);
  if (type == T_NAME && *expression == '=') {
    char name[EVAL_TOKLEN + 1];
    std::strcpy(name, token);
    // The first Parse steps over the name and the second over "=", which leaves the first token of
    // the right-hand side.
    if (!Parse() || !Parse()) return false;
    *assigned = 1;
    // "x=" with nothing after it removes x and leaves *r at 0.
    if (type == T_END) {
      ClearVar(name);
    } else {
      if (!Level2(r)) return false;
      // SetValue clears the old slot first, so this fails only when a new name finds every slot
      // taken.
      if (!SetValue(name, r)) return fail(EVAL_MAXVARS);
    }
  } else if (!Level2(r)) {
    return false;
  }
  depth--;
  return true;
}

bool Level3(double* r);
bool Level4(double* r);
bool Level5(double* r);
bool Level6(double* r);

// Sum.
bool Level2(double* r) {
  if (!Level3(r)) return false;
  // Left-associative: "8-3-2" is (8-3)-2 = 3.
  while (isDelim('+') || isDelim('-')) {
    char o = token[0];
    double t = 0;
    if (!Parse() || !Level3(&t)) return false;
    *r = o == '+' ? *r + t : *r - t;
  }
  return true;
}

// Product.
bool Level3(double* r) {
  if (!Level4(r)) return false;
  while (isDelim('*') || isDelim('/') || isDelim('%')) {
    char o = token[0];
    double t = 0;
    if (!Parse() || !Level4(&t)) return false;
    if (o == '*') {
      *r = *r * t;
    } else {
      // The zero check covers both "/" and "%".
      if (t == 0) return fail(EVAL_DIVZERO);
      *r = o == '/' ? *r / t : std::fmod(*r, t);
    }
  }
  return true;
}

// Power: one "^" at most.
bool Level4(double* r) {
  if (!Level5(r)) return false;
  if (isDelim('^')) {
    double t = 0;
    // The exponent is read by Level5, not Level4, so in "2^3^2" the second "^" is not consumed by
    // this level.
    if (!Parse() || !Level5(&t)) return false;
    *r = std::pow(*r, t);
  }
  return true;
}

// One optional sign before a primary.
bool Level5(double* r) {
  char o = 0;
  // The sign binds tighter than "^": "-2^2" is (-2)^2 = 4. A second sign, as in "--2", reaches
  // Level6 as a delimiter and is a syntax error.
  if (isDelim('+') || isDelim('-')) {
    o = token[0];
    if (!Parse()) return false;
  }
  if (!Level6(r)) return false;
  if (o == '-') *r = -*r;
  return true;
}

bool callFunction(double* r) {
  const Function* f = Funcs;
  while (f->name && !sameName(f->name, token)) f++;
  if (!f->name) return fail(EVAL_BADFUNC);
  // The first Parse steps from the name to "("; each Parse inside the loop then steps over "(" or
  // "," to the first token of an argument.
  if (!Parse()) return false;  // the "("
  double args[4];
  int n = 0;
  do {
    if (!Parse()) return false;
    if (isDelim(')') || isDelim(',')) return fail(EVAL_NOARG);
    args[n] = 0;
    int assigned;
    // Each argument is a full expression, assignments included.
    if (!Level1(&args[n], &assigned)) return false;
    n++;
  } while (n < 4 && isDelim(','));
  if (!Parse()) return false;  // taken to be the ")"
  if (n != f->args) {
    // The function's name replaces the token, so ERTOK names the function that was called with the
    // wrong count.
    copyToken(token, f->name, std::strlen(f->name));
    return fail(EVAL_NUMARGS);
  }
  *r = f->func(args[0]);
  return true;
}

// Primary: parenthesis, number, function call or name.
bool Level6(double* r) {
  if (isDelim('(')) {
    if (!Parse()) return false;
    // "()" is refused as a missing argument rather than being read as 0.
    if (isDelim(')')) return fail(EVAL_NOARG);
    int assigned;
    if (!Level1(r, &assigned)) return false;
    if (!isDelim(')')) return fail(EVAL_UNBALANCED);
    return Parse();
  }
  if (type == T_NUMBER) {
    *r = std::strtod(token, nullptr);
    return Parse();
  }
  if (type == T_NAME) {
    // A name followed directly by "(" is a call; otherwise it is a variable, a constant or
    // "_name".
    if (*expression == '(') return callFunction(r);
    if (!GetValue(token, r)) return fail(EVAL_UNKNOWN);
    return Parse();
  }
  return fail(EVAL_SYNTAX);
}

}  // namespace

int Evaluate(char* text, double* result, int* assigned) {
  char none[1] = {0};
  double scratch;
  // A null text is treated as empty and ends in EVAL_EMPTY.
  if (!text) text = none;
  if (!result) result = &scratch;
  ERANC = text;
  expression = text;
  // The text must be lowered before parsing, because Parse accepts names only in lower case; "PI"
  // is read as "pi".
  for (char* p = text; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  *result = 0;
  depth = 0;
  if (!Parse()) return ERROR;
  if (type == T_END) {
    fail(EVAL_EMPTY);
    return ERROR;
  }
  int a = 0;
  if (!Level1(result, &a)) return ERROR;
  if (assigned) *assigned = a;
  return EVAL_OK;
}

int SetValue(const char* name, const double* value) {
  if (!name || !*name || !value) return 0;
  // Clearing first makes a second set of the same name replace the value instead of filling a
  // second slot.
  ClearVar(name);
  for (Variable& v : Vars) {
    if (!v.name[0]) {
      copyToken(v.name, name, std::strlen(name) > EVAL_NAMELEN ? EVAL_NAMELEN : std::strlen(name));
      v.value = *value;
      return 1;
    }
  }
  return 0;
}

int GetValue(const char* name, double* value) {
  if (!name || !value) return 0;
  if (name[0] == '_') {
    char env[EVAL_NAMELEN + 1];
    size_t len = std::strlen(name + 1);
    // The environment name is at most 14 characters, since "_" took one of the 15. It is already
    // lower case when it comes from Evaluate.
    copyToken(env, name + 1, len > EVAL_NAMELEN - 1 ? EVAL_NAMELEN - 1 : len);
    return GetSymbol(env, value);
  }
  for (const Variable& v : Vars) {
    if (sameName(v.name, name)) {
      *value = v.value;
      return 1;
    }
  }
  for (const Constant* c = Consts; *c->name; c++) {
    if (sameName(c->name, name)) {
      *value = c->value;
      return 1;
    }
  }
  return 0;
}

int GetSymbol(const char* name, double* value) {
  if (!name || !value) return 0;
  const char* text = std::getenv(name);
  if (!text) return 0;
  *value = std::strtod(text, nullptr);
  return 1;
}

int ClearVar(const char* name) {
  if (!name) return 0;
  for (Variable& v : Vars) {
    if (sameName(v.name, name)) {
      // Only the first match is cleared; SetValue's clearing keeps each name to at most one slot.
      v.name[0] = 0;
      v.value = 0;
      return 1;
    }
  }
  return 0;
}

void ClearAllVars() {
  for (Variable& v : Vars) {
    v.name[0] = 0;
    v.value = 0;
  }
}

double deg(double x) { return x * 180 / kPi; }
double rad(double x) { return x * kPi / 180; }
