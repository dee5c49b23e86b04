/*
 * Checks the values read back from exchange files. Whole numbers must fit an int, ids and names
 * must be free of control characters, and numbers must have the shape of the program's printf
 * output.
 */
#include "kvWrittenValues.h"

#include <climits>
#include <cstring>

bool kvWholeNumber(const char* s, const char* end, int& value) {
  while (s < end && *s == ' ') s++;
  while (end > s && end[-1] == ' ') end--;
  // A lone "-" or blanks alone leave s at end and fail below; a leading "+" fails as a non-digit.
  const bool negative = s < end && *s == '-';
  if (negative) s++;
  if (s == end) return false;
  long long v = 0;
  for (; s < end; s++) {
    if (*s < '0' || *s > '9') return false;
    v = v * 10 + (*s - '0');
    // Capping at INT_MAX+1 keeps "-2147483648" valid and stops long digit runs from overflowing;
    // "2147483648" passes here but is rejected as positive below.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  v = negative ? -v : v;
  if (v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool kvWholeNumber(const char* text, int& value) { return kvWholeNumber(text, text + std::strlen(text), value); }

bool kvPlainText(const char* text) {
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; c++)
    if ((*c < 0x20 && *c != '\t') || *c == 0x7f) return false;
  return true;
}

bool kvNumberToken(const char*& s) {
  if (*s == '-' || *s == '+') s++;
  const char* digits = s;
  while (*s >= '0' && *s <= '9') s++;
  if (*s == '.') {
    s++;
    while (*s >= '0' && *s <= '9') s++;
  }
  // At least one digit is needed: "-" and "." fail, while "5." and ".5" pass.
  if (s == digits || (s == digits + 1 && *digits == '.')) return false;
  if (*s == 'e' || *s == 'E') {
    s++;
    if (*s == '-' || *s == '+') s++;
    const char* exponent = s;
    while (*s >= '0' && *s <= '9') s++;
    if (s == exponent) return false;
  }
  return !*s || *s == ' ' || *s == '\n';
}
