/*
 * Checks kvStoredSize against a table of stored strings: a usable size is capped at the screen
 * bound (1280 here), while an empty, zero, negative or unparsable one yields the fallback (630).
 */
#include <gtest/gtest.h>

#include "kvPlacement.h"
#include "kvTest.h"

namespace {

class StoredSizes : public kvTest {};

TEST_F(StoredSizes, AreBoundedByTheScreenAndFallBackWhenUnusable) {
  const struct {
    const char* stored;
    FXint used;
  } rows[] = {
      {"700", 700},      {"1280", 1280},       {"1281", 1280},      {"5000", 1280},
      {"", 630},         {"0", 630},           {"-40", 630},        {"wide", 630},
      {" 800", 800},     {"800px", 800},       {"99999999999", 1280}, {"-99999999999", 630},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(kvStoredSize(row.stored, 630, 1280), row.used);
  }
  // Without a known screen only the unusable sizes change.
  EXPECT_EQ(kvStoredSize("5000", 630, 0), 5000);
  // A zero screen bound lifts only the cap; an unusable size still falls back.
  EXPECT_EQ(kvStoredSize("0", 630, 0), 630);
}

}  // namespace
