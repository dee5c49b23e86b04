/*
 * Shared parsing helpers. kvNearestFilter scans the list for the smallest absolute distance,
 * kvScanNumbers reads leading integers, and kvFieldNumber copies a field's numeric prefix into a
 * string for strtod.
 */
#include "kvReaderValues.h"

#include <cstdlib>
#include <string>

#include "kvPlatform.h"

int kvWavelength(const FXString& text) { return kvParseInt32(text, 10); }

int kvNearestFilter(const sReaderFilter* filters, int count, int wavelength, long long* distance) {
  int best = 0;
  // The difference is taken in long long, so two 32-bit values cannot overflow it. filters[0] is
  // read, so count must be at least 1.
  long long bestDistance = std::llabs(static_cast<long long>(wavelength) - filters[0].wavelength);
  for (int i = 1; i < count; i++) {
    long long d = std::llabs(static_cast<long long>(wavelength) - filters[i].wavelength);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  if (distance) *distance = bestDistance;
  return best;
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

int kvScanNumbers(const char* text, int* numbers, int most) {
  int count = 0;
  const char* at = text;
  while (count < most) {
    while (*at == ' ' || (*at >= '\t' && *at <= '\r')) at++;
    // A sign counts only when a digit follows it, so "-x" ends the scan.
    const char* digits = at + ((*at == '+' || *at == '-') ? 1 : 0);
    if (!isDigit(*digits)) break;
    // Example: " 405 450 x 630" gives 405 and 450, a count of 2.
    numbers[count++] = kvParseInt32(at);
    at = digits;
    while (isDigit(*at)) at++;
  }
  return count;
}

double kvFieldNumber(const char* field, int length) {
  int i = 0;
  // Positions past length read as zero, so a field without a terminator is never read beyond its
  // bytes.
  auto at = [&](int k) -> char { return k < length ? field[k] : '\0'; };
  while (i < length && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) i++;
  std::string number;
  if (at(i) == '+' || at(i) == '-') number += field[i++];
  int digits = 0;
  while (isDigit(at(i))) {
    number += field[i++];
    digits++;
  }
  if (at(i) == '.') {
    number += field[i++];
    while (isDigit(at(i))) {
      number += field[i++];
      digits++;
    }
  }
  // A lone sign or point, such as " - " or ".", gives 0.
  if (digits == 0) return 0.0;
  if (at(i) == 'e' || at(i) == 'E') {
    int k = i + 1;
    if (at(k) == '+' || at(k) == '-') k++;
    // An exponent is kept only with digits after it, so "1.5e" converts as 1.5.
    if (isDigit(at(k))) {
      number += 'e';
      number.append(field + i + 1, static_cast<size_t>(k - i - 1));
      while (isDigit(at(k))) number += field[k++];
    }
  }
  return std::strtod(number.c_str(), nullptr);
}
