/*
 * Turns date texts into day counts and back. kvDayNumber and kvCalendarDate convert between a
 * year, month and day and a day count in which 0 is 1970-01-01, and kvDateText prints such a
 * count. Typed text goes through dateParts and then dateOfParts: kvTypedDate needs three parts,
 * kvSearchDate also takes a year alone or a year and month, and kvDateProblem names the failure as
 * a language key.
 */
#include "kvCalendar.h"

#include <cctype>

#include "cLanguage.h"
#include "kvPlatform.h"

// Each part may have leading blanks and a sign but must hold a digit. The "-" must follow the
// digits directly, and any text after the third part is ignored.
bool kvReadDate(const FXString& text, long long part[3]) {
  const char* p = text.text();
  for (int i = 0; i < 3; i++) {
    if (i > 0) {
      if (*p != '-') return false;
      p++;
    }
    while (isspace(static_cast<unsigned char>(*p))) p++;
    const char* start = p;
    if (*p == '+' || *p == '-') p++;
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    while (isdigit(static_cast<unsigned char>(*p))) p++;
    part[i] = kvParseInt32(FXString(start, static_cast<FXint>(p - start)));
  }
  return true;
}

// Days are counted in 400-year eras of 146097 days, years starting in March
// so that the leap day ends the year.
long long kvDayNumber(long long year, long long month, long long day) {
  // Years below 1900 count from 1900, so 70 is 1970.
  if (year < 1900) year += 1900;
  long long m0 = month - 1;
  // Months outside 1..12 move whole years: month 13 of 2023 becomes January 2024, and month 0
  // becomes December of the year before.
  const long long carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  year += carry;
  m0 -= 12 * carry;
  const long long y = m0 < 2 ? year - 1 : year;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long mp = (m0 + 10) % 12;  // March = 0
  const long long doy = (153 * mp + 2) / 5;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Trace for 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4*146097 + 135080 =
  // 719468, so the result is 0.
  return era * 146097 + doe - 719468 + (day - 1);
}

void kvCalendarDate(long long days, long long& year, long long& month, long long& day) {
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

FXString kvDateText(long long days) {
  long long y, m, d;
  kvCalendarDate(days, y, m, d);
  return FXString().format("%04lld-%02lld-%02lld", y, m, d);
}

namespace {

// Up to three parts of digits between minus signs; how many, or 0 when the
// text is not so. A part longer than any date's is refused, not clamped.
int dateParts(const FXString& typed, long long part[3]) {
  FXString t = typed;
  t.trim();
  const char* p = t.text();
  int n = 0;
  for (;;) {
    // A fourth part is refused, and so is a trailing "-", because it leaves a part with no digits.
    if (n == 3) return 0;
    int digits = 0;
    long long v = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); p++)
      if (++digits <= 9) v = v * 10 + (*p - '0');
    if (digits == 0 || digits > 9) return 0;
    part[n++] = v;
    if (*p == '\0') return n;
    if (*p++ != '-') return 0;
  }
}

bool leapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

long long daysInMonth(long long y, long long m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// The parts as a date, as far as they go; false when one is out of range.
bool dateOfParts(long long part[3], int n, FXString& date) {
  long long& year = part[0];
  // A year typed as 24 is 1924, so "24-2-29" is a valid leap day.
  if (year < 1900) year += 1900;
  if (year > 9999) return false;
  if (n >= 2 && (part[1] < 1 || part[1] > 12)) return false;
  if (n == 3 && (part[2] < 1 || part[2] > daysInMonth(year, part[1]))) return false;
  date.format("%04lld", year);
  for (int i = 1; i < n; i++) date += FXString().format("-%02lld", part[i]);
  return true;
}

}  // namespace

bool kvTypedDate(const FXString& typed, FXString& date) {
  long long part[3];
  return dateParts(typed, part) == 3 && dateOfParts(part, 3, date);
}

bool kvSearchDate(const FXString& typed, FXString& date) {
  long long part[3];
  const int n = dateParts(typed, part);
  // Example: "2024-3" gives "2024-03".
  return n > 0 && dateOfParts(part, n, date);
}

const char* kvDateProblem(const FXString& typed, bool search) {
  long long part[3];
  const int n = dateParts(typed, part);
  // A date of one or two parts is a format problem only outside a search.
  if (n == 0 || (!search && n != 3)) return search ? "str_invalid_searchdate" : "str_invalid_date";
  FXString date;
  return dateOfParts(part, n, date) ? nullptr : "str_invalid_notdate";
}

FXString kvDateRefusal(const FXString& field, const FXString& typed, bool search) {
  const char* problem = kvDateProblem(typed, search);
  return field + ": " + typed + "\n" + kvText(problem ? problem : "str_invalid_notdate");
}
