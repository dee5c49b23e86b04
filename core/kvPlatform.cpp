#include "kvPlatform.h"

#include <cctype>
#include <climits>

#include <sys/stat.h>

int kvParseInt32(const char* s, int base) {
  if (!s) return 0;
  while (*s && std::isspace(static_cast<unsigned char>(*s))) s++;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (base == 0) {
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && std::isxdigit(static_cast<unsigned char>(s[2]))) {
      base = 16;
      s += 2;
    } else if (s[0] == '0') {
      base = 8;
    } else {
      base = 10;
    }
  } else if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
             std::isxdigit(static_cast<unsigned char>(s[2]))) {
    s += 2;
  }
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  bool saturated = false;
  for (;; s++) {
    int digit;
    unsigned char c = static_cast<unsigned char>(*s);
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
    else break;
    if (digit >= base) break;
    if (!saturated) {
      value = value * base + digit;
      if (value > limit) {
        value = limit;
        saturated = true;
      }
    }
  }
  return static_cast<int>(negative ? -value : value);
}

static unsigned int randState = 1;

void kvSrand(unsigned int seed) { randState = seed; }

int kvRand() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7FFF);
}

bool kvSameFile(const FXString& a, const FXString& b) {
  struct stat sa, sb;
  return stat(a.text(), &sa) == 0 && stat(b.text(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
