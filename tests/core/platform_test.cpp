#include <gtest/gtest.h>

#include <climits>

#include "core.h"
#include "kvPlatform.h"
#include "kvTest.h"

class ParseInt32 : public kvTest {};

TEST_F(ParseInt32, ReadsLikeStrtolButSaturates) {
  struct Case {
    const char* text;
    int base;
    int expected;
  } cases[] = {
      {"42", 10, 42},
      {"  -17xyz", 10, -17},
      {"+8", 10, 8},
      {"", 10, 0},
      {"abc", 10, 0},
      {"2147483647", 10, INT_MAX},
      {"2147483648", 10, INT_MAX},
      {"1003100000000", 10, INT_MAX},
      {"-2147483648", 10, INT_MIN},
      {"-99999999999", 10, INT_MIN},
      {"0x1f", 0, 31},
      {"017", 0, 15},
      {"017", 10, 17},
      {"ff", 16, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(kvParseInt32(c.text, c.base), c.expected) << c.text;
}

class Random : public kvTest {};

TEST_F(Random, StaysInWindowsRangeAndRepeatsForASeed) {
  kvSrand(1);
  EXPECT_EQ(kvRand(), 41);  // the first value the Windows run-time gives without seeding
  EXPECT_EQ(kvRand(), 18467);
  kvSrand(12345);
  int first[5];
  for (int& v : first) v = kvRand();
  kvSrand(12345);
  for (int v : first) EXPECT_EQ(kvRand(), v);
  for (int i = 0; i < 100000; i++) {
    int v = kvRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

class Paths : public kvTest {};

TEST_F(Paths, EndWithSeparatorAndAreAbsolute) {
  for (const FXString* path : {&PACKAGES_PATH, &DATABASES_PATH}) {
    ASSERT_FALSE(path->empty());
    EXPECT_EQ((*path)[0], '/');
    EXPECT_EQ(path->right(1), PATHSEPSTRING);
  }
  EXPECT_EQ(FXPath::name(PACKAGES_PATH.left(PACKAGES_PATH.length() - 1)), "core-packages");
  EXPECT_EQ(FXPath::name(DATABASES_PATH.left(DATABASES_PATH.length() - 1)), "data-databases");
}
