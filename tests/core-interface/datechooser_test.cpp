/*
 * Tests FXwDate's arithmetic without a window. The cases cover weekdays across centuries, month
 * lengths under the leap year rule, setMonth wrapping into the neighbouring year, and equality
 * that ignores the time. They also cover short day names, and the stderr reports for impossible
 * months and days, after which the date is still built.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cDateChooser.h"
#include "kvTest.h"

namespace {

struct WeekdayCase {
  int y, m, d;
  int weekday;  // 0 Sunday
};

class FXwDateTest : public kvTest {};

TEST_F(FXwDateTest, WeekdaysAcrossCenturies) {
  // Includes years divisible by 100 but not by 400 (1900, 2100) and years divisible by 400 (1600,
  // 2000, 2400), on both sides of February.
  const WeekdayCase cases[] = {{1900, 2, 1, 4}, {1900, 3, 1, 4}, {1970, 1, 1, 4}, {2000, 2, 29, 2},
                               {2008, 6, 1, 0}, {2008, 12, 1, 1}, {2100, 2, 1, 1}, {2100, 3, 1, 1},
                               {1600, 1, 1, 6}, {2400, 12, 31, 0}};
  for (const auto& k : cases) {
    FXwDate d(k.y, k.m, k.d, 0, 0, 0);
    EXPECT_EQ(d.getDayOfWeek(), k.weekday) << k.y << "-" << k.m << "-" << k.d;
  }
}

TEST_F(FXwDateTest, FebruaryFollowsTheLeapYearRule) {
  const std::pair<int, int> cases[] = {{2000, 29}, {2024, 29}, {2100, 28}, {1900, 28}, {2023, 28}};
  for (const auto& k : cases) {
    FXwDate d(k.first, 2, 1, 0, 0, 0);
    // The month is passed in, while the date's own year decides February.
    EXPECT_EQ(d.getDaysOfMonth(2), k.second) << k.first;
    EXPECT_EQ(d.isLeapYear(), k.second == 29) << k.first;
  }
  FXwDate d(2023, 1, 1, 0, 0, 0);
  const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; m++) EXPECT_EQ(d.getDaysOfMonth(m), days[m - 1]) << m;
}

TEST_F(FXwDateTest, SetMonthWrapsIntoTheNeighbouringYear) {
  FXwDate d(2009, 1, 15, 0, 0, 0);
  // Month 0 becomes December of the year before, and 13 becomes January of the next; the day is
  // kept.
  d.setMonth(0);
  EXPECT_EQ(d.getYear(), 2008);
  EXPECT_EQ(d.getMonth(), 12);
  EXPECT_EQ(d.getDay(), 15);
  d.setMonth(13);
  EXPECT_EQ(d.getYear(), 2009);
  EXPECT_EQ(d.getMonth(), 1);
  EXPECT_TRUE(d == FXwDate(2009, 1, 15, 10, 20, 30)) << "the time part does not count";
  EXPECT_FALSE(d == FXwDate(2009, 1, 16, 0, 0, 0));
}

TEST_F(FXwDateTest, ShortDayNamesWrapToSunday) {
  // Index 7 gives the same name as 0, Sunday.
  EXPECT_EQ(FXwDate::getShortDayName(7), FXwDate::getShortDayName(0));
  EXPECT_NE(FXwDate::getShortDayName(1), FXwDate::getShortDayName(0));
}

TEST_F(FXwDateTest, ReportsImpossibleMonthsAndDaysAndGoesOn) {
  const std::pair<std::array<int, 3>, const char*> cases[] = {
      {{2008, 0, 1}, "month > 0"}, {{2008, 13, 1}, "month < 13"}, {{2008, 1, 0}, "day > 0"}, {{2008, 1, 32}, "day < 32"}};
  for (const auto& k : cases) {
    // Only the constructor's output is captured. It must contain the broken rule's text, and the
    // year must still be set.
    testing::internal::CaptureStderr();
    FXwDate d(k.first[0], k.first[1], k.first[2], 0, 0, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(k.second), std::string::npos) << err;
    EXPECT_EQ(d.getYear(), 2008);
  }
}

}  // namespace
