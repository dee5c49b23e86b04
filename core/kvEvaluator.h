#pragma once
// Evaluator of the cut-off and suspect expressions of an assay: doubles,
// + - * / % ^, parentheses, variables ("pa", "na"), the constants pi and e,
// one-argument functions and environment names written "_name".
// Process-wide state, one evaluation at a time, no heap use.

// Result codes of Evaluate; the text of code n is ErrMsgs[n - 1].
enum {
  EVAL_OK = 0,
  EVAL_SYNTAX = 1,
  EVAL_UNBALANCED = 2,
  EVAL_DIVZERO = 3,
  EVAL_UNKNOWN = 4,
  EVAL_MAXVARS = 5,
  EVAL_BADFUNC = 6,
  EVAL_NUMARGS = 7,
  EVAL_NOARG = 8,
  EVAL_EMPTY = 9
};

const int EVAL_MAXVARS_COUNT = 50;  // variable slots
const int EVAL_NAMELEN = 15;        // characters of a name that count
const int EVAL_TOKLEN = 31;         // room of one token

extern const char* const ErrMsgs[9];

// The last error: its code, a position in the text and the token text.
extern int ERROR;
extern int ERPOS;
extern char ERTOK[EVAL_TOKLEN + 1];

// Lower-cases text (A-Z) in place, so the caller passes a writable copy it
// owns. Sets *result to 0, then to the value; on an error it holds the value
// as far as the evaluation had got. *assigned (1 for an assignment or a
// removal, else 0) is written only on success. Returns 0 or the error code.
int Evaluate(char* text, double* result, int* assigned);

// Stores a variable (name cut to 15 characters), replacing one of the same
// name. 0 when all slots are taken, else 1.
int SetValue(const char* name, const double* value);
// A name starting with "_" is read from the environment, any other from the
// variables, then the constants. 1 and the value when found, else 0.
int GetValue(const char* name, double* value);
// Environment variable as a number (its leading numeric part, else 0).
int GetSymbol(const char* name, double* value);
int ClearVar(const char* name);
void ClearAllVars();

double deg(double x);
double rad(double x);
