#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "kvTest.h"
#include "cLanguage.h"
#include "kvCalendar.h"

namespace {

// Every test runs once per time zone: none may change a date.
class Calendar : public kvZoneTest<> {};

TEST_P(Calendar, DayNumbersOfDates) {
  struct Case {
    long long y, m, d, days;
  } cases[] = {
      {1970, 1, 1, 0},      {1969, 12, 31, -1},   {2000, 2, 29, 11016}, {2000, 3, 1, 11017},
      {2008, 12, 31, 14244}, {2009, 1, 1, 14245}, {1900, 3, 1, -25508}, {2400, 2, 29, 157113},
      // A year below 1900 counts from 1900.
      {108, 1, 18, 13896},  {2008, 1, 18, 13896},
      // Months and days out of range roll over.
      {2008, 13, 1, 14245}, {2008, 1, 32, 13910}, {2008, 3, 0, 13938}, {2008, 0, 1, 13848},
      {2008, -11, 1, 13514}, {2008, 1, -30, 13848},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvDayNumber(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
}

TEST_P(Calendar, DatesOfDayNumbersAgreeWithTheZoneFreeClock) {
  // Every day from 1900 to 2400, against timegm, which knows no zone.
  long long lastY = 0, lastM = 0, lastD = 0;
  for (long long n = kvDayNumber(1900, 1, 1); n <= kvDayNumber(2400, 12, 31); n++) {
    long long y, m, d;
    kvCalendarDate(n, y, m, d);
    ASSERT_EQ(kvDayNumber(y, m, d), n);
    ASSERT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31);
    if (n % 97 == 0) {
      struct tm t = {};
      t.tm_year = static_cast<int>(y - 1900);
      t.tm_mon = static_cast<int>(m - 1);
      t.tm_mday = static_cast<int>(d);
      ASSERT_EQ(static_cast<long long>(timegm(&t)), n * 86400) << y << "-" << m << "-" << d;
    }
    if (lastY) {
      ASSERT_TRUE(y > lastY || (y == lastY && (m > lastM || (m == lastM && d == lastD + 1))));
    }
    lastY = y, lastM = m, lastD = d;
  }
}

TEST_P(Calendar, DateTexts) {
  EXPECT_EQ(kvDateText(0), "1970-01-01");
  EXPECT_EQ(kvDateText(-1), "1969-12-31");
  EXPECT_EQ(kvDateText(kvDayNumber(2008, 2, 28) + 1), "2008-02-29");
  EXPECT_EQ(kvDateText(kvDayNumber(2009, 2, 28) + 1), "2009-03-01");
  EXPECT_EQ(kvDateText(kvDayNumber(2008, 12, 30) + 5), "2009-01-04");
  EXPECT_EQ(kvDateText(kvDayNumber(2008, 1, 1) + 1000000000LL), "2739915-01-04");
}

TEST_P(Calendar, ReadsThreeIntegersAsScanfDoes) {
  struct Case {
    const char* text;
    bool read;
    long long y, m, d;
  } cases[] = {
      {"2008-05-06", true, 2008, 5, 6},   {"2008-5-6", true, 2008, 5, 6},
      {" 2008- 5-+6 and more", true, 2008, 5, 6}, {"2008--5-6", true, 2008, -5, 6},
      {"99999999999-1-1", true, 2147483647, 1, 1},
      {"---", false, 0, 0, 0},            {"2008/05/06", false, 0, 0, 0},
      {"2008-05", false, 0, 0, 0},        {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    long long part[3] = {};
    ASSERT_EQ(kvReadDate(c.text, part), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(part[0], c.y) << c.text;
      EXPECT_EQ(part[1], c.m) << c.text;
      EXPECT_EQ(part[2], c.d) << c.text;
    }
  }
}

// Where a lab types a date: only days of the calendar, written as stored;
// a search also takes a year and month or a year alone.
TEST_P(Calendar, TypedDatesAreDaysOfTheCalendar) {
  struct Case {
    const char* typed;
    const char* date;    // as a field reads it, or null when refused
    const char* search;  // as a search reads it, or null when refused
  } cases[] = {
      {"2025-03-29", "2025-03-29", "2025-03-29"},
      {"2025-3-9", "2025-03-09", "2025-03-09"},
      {" 2025-3-9 ", "2025-03-09", "2025-03-09"},
      {"98-1-2", "1998-01-02", "1998-01-02"},
      {"0-1-1", "1900-01-01", "1900-01-01"},
      {"2024-2-29", "2024-02-29", "2024-02-29"},
      {"2000-02-29", "2000-02-29", "2000-02-29"},
      {"9999-12-31", "9999-12-31", "9999-12-31"},
      {"2025-12-31", "2025-12-31", "2025-12-31"},
      // Not a day of the calendar.
      {"2023-02-29", nullptr, nullptr},
      {"1900-02-29", nullptr, nullptr},
      {"2025-02-31", nullptr, nullptr},
      {"2025-04-31", nullptr, nullptr},
      {"2025-13-01", nullptr, nullptr},
      {"2025-00-10", nullptr, nullptr},
      {"2025-01-00", nullptr, nullptr},
      {"10000-1-1", nullptr, nullptr},
      {"99999999999-1-1", nullptr, nullptr},
      {"2025-1-0000000001", nullptr, nullptr},
      // Not in the form year-month-day.
      {"31.02.2025", nullptr, nullptr},
      {"29.02.2023", nullptr, nullptr},
      {"2025/3/29", nullptr, nullptr},
      {"2025-3-29x", nullptr, nullptr},
      {"2025 - 3 - 29", nullptr, nullptr},
      {"+2025-3-29", nullptr, nullptr},
      {"2025--3-29", nullptr, nullptr},
      {"2025-3-29-1", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"-", nullptr, nullptr},
      // Parts of a date: a search only.
      {"2025-3", nullptr, "2025-03"},
      {"2025", nullptr, "2025"},
      {"98-12", nullptr, "1998-12"},
      {"2025-13", nullptr, nullptr},
      {"03-29", nullptr, nullptr},
      {"2025-", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FXString date = "kept";
    EXPECT_EQ(kvTypedDate(c.typed, date), c.date != nullptr);
    if (c.date) {
      EXPECT_EQ(date, c.date);
    }
    FXString search;
    EXPECT_EQ(kvSearchDate(c.typed, search), c.search != nullptr);
    if (c.search) {
      EXPECT_EQ(search, c.search);
    }
  }
}

// A text not written as dates are is told the form dates take; a date of
// that form that the calendar does not have is told so.
TEST_P(Calendar, ARefusedDateSaysWhetherItsFormOrItsDayIsWrong) {
  kvLoadEnglish();
  const char* const form = "str_invalid_date";
  const char* const searchForm = "str_invalid_searchdate";
  const char* const day = "str_invalid_notdate";
  const struct {
    const char* typed;
    const char* typedProblem;
    const char* searchProblem;
  } cases[] = {
      {"29.02.2024", form, searchForm},   {"2024/02/29", form, searchForm}, {"29 Feb 2024", form, searchForm},
      {"2024-02-29x", form, searchForm},  {"2024-2", form, nullptr},        {"2024", form, nullptr},
      {"2023-02-29", day, day},           {"2025-04-31", day, day},         {"2025-13", form, day},
      {"2024-02-29", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_STREQ(kvDateProblem(c.typed), c.typedProblem);
    EXPECT_STREQ(kvDateProblem(c.typed, true), c.searchProblem);
  }
  // The words: the field, what was typed, and why.
  const std::string wrongForm = kvDateRefusal("Bleed date", "29.02.2024").text();
  for (const char* part : {"Bleed date", "29.02.2024", "YYYY-MM-DD"})
    EXPECT_NE(wrongForm.find(part), std::string::npos) << part << " in " << wrongForm;
  EXPECT_EQ(wrongForm.find(kvText(day).text()), std::string::npos) << wrongForm;
  const std::string wrongDay = kvDateRefusal("Bleed date", "2023-02-29").text();
  EXPECT_NE(wrongDay.find(kvText(day).text()), std::string::npos) << wrongDay;
  const std::string searched = kvDateRefusal("Reading date", "03.2024", true).text();
  for (const char* part : {"YYYY-MM-DD", "YYYY-MM", "YYYY"})
    EXPECT_NE(searched.find(part), std::string::npos) << part << " in " << searched;
}

INSTANTIATE_TEST_SUITE_P(Zones, Calendar, kvZones(), kvZoneName);

}  // namespace
