/*
 * Checks kvTiterCaseStats directly on hand-built sample rows. evaluated fills one row's titer,
 * group and class, and pointers passes the rows by address as the function takes them. One test
 * covers titers beyond 32-bit integers, the other covers positions without an entry and invalid
 * titers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cTiterBreakdownReport.h"
#include "kvTest.h"

namespace {

sSampleRow evaluated(double titer, double group, int classA = KV_CLASS_NEGATIVE) {
  sSampleRow r{};
  r.evaluated = true;
  r.titer = titer;
  r.group = group;
  r.classA = classA;
  return r;
}

// The pointers point into rows, so rows must outlive every use of the result.
std::vector<const sSampleRow*> pointers(const std::vector<sSampleRow>& rows) {
  std::vector<const sSampleRow*> out;
  for (const sSampleRow& r : rows) out.push_back(&r);
  return out;
}

class TiterCaseStats : public kvTest {};

TEST_F(TiterCaseStats, TitersBeyondAnyIntegerStayWhole) {
  // 3e9 and 5e9 (a steep titer equation): no wrap to negative numbers.
  const std::vector<sSampleRow> rows = {evaluated(3e9, 1, KV_CLASS_POSITIVE), evaluated(5e9, 1)};
  for (int meanType : {1, 2}) {
    const sTiterCaseStats s = kvTiterCaseStats(pointers(rows), meanType);
    EXPECT_EQ(s.n, 2);
    EXPECT_EQ(s.minimum, 3e9);
    EXPECT_EQ(s.maximum, 5e9);
    EXPECT_EQ(s.mean, 4e9);
    if (meanType == 1)
      EXPECT_EQ(s.shownMean, 4e9);
    else
      EXPECT_NEAR(s.shownMean, 3872983346.0, 2.0);
    // The population sd 1e9 over the arithmetic mean 4e9 gives 25 for either mean type.
    EXPECT_EQ(s.cv, 25);
    EXPECT_EQ(s.positives, 1);
    EXPECT_EQ(s.groups[1], 2);
  }
}

TEST_F(TiterCaseStats, PositionsWithoutATiterEntry) {
  sSampleRow skipped = evaluated(400, 4);
  skipped.evaluated = false;  // no OD: no entry, no class
  const std::vector<sSampleRow> none = {skipped};
  const sTiterCaseStats s = kvTiterCaseStats(pointers(none), 1);
  EXPECT_EQ(s.n, 0);
  EXPECT_EQ(s.minimum, 999999);
  EXPECT_EQ(s.maximum, 0);
  EXPECT_TRUE(std::isnan(s.mean));
  EXPECT_TRUE(std::isnan(s.cv));
  EXPECT_EQ(s.groups[4], 0);

  // Invalid titers: 0 in the mean and deviation, in no group, no bound.
  const std::vector<sSampleRow> mixed = {evaluated(-9999, -9999, KV_CLASS_INVALID), evaluated(2000000, 1)};
  const sTiterCaseStats m = kvTiterCaseStats(pointers(mixed), 1);
  EXPECT_EQ(m.n, 2);
  EXPECT_EQ(m.minimum, 2000000);
  EXPECT_EQ(m.mean, 1000000);
  EXPECT_EQ(m.sd, 1000000);
  EXPECT_EQ(m.cv, 100);
  EXPECT_EQ(m.groups[1], 1);
  EXPECT_EQ(m.positives, 0);
}

}  // namespace
