// The fold of the searches and the composition of printing, on texts that
// grow as they are taken apart, are long, or hold bytes of older files.
#include <gtest/gtest.h>

#include <string>

#include "kvUnicode.h"

namespace {

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

TEST(Unicode, FoldAndCompositionOfLongAndGrowingTexts) {
  // U+0390 is two bytes and three characters taken apart; U+0399 U+0308
  // U+0301 its capital written with separate accents.
  const std::string composed = "\xCE\x90", capitalApart = "\xCE\x99\xCC\x88\xCC\x81";
  const struct {
    const char* what;
    std::string text, folded, composed;
  } cases[] = {
      {"short", times(composed, 3), times(composed, 3), times(composed, 3)},
      {"long", times(composed, 3000), times(composed, 3000), times(composed, 3000)},
      {"capital apart, short", times(capitalApart, 3), times(composed, 3), times("\xCE\xAA\xCC\x81", 3)},
      {"capital apart, long", times(capitalApart, 3000), times(composed, 3000), times("\xCE\xAA\xCC\x81", 3000)},
      {"sharp s grows", times("\xC3\x9F", 3000), times("ss", 3000), times("\xC3\x9F", 3000)},
      {"bytes of an older file", "\xFF\xCE\xA3 \xC4", "\xC3\xBF\xCF\x83 \xC3\xA4", "\xC3\xBF\xCE\xA3 \xC3\x84"},
      {"a mark after a Latin-1 byte", "\xC4\xCC\x81", "\xC3\xA4\xCC\x81", "\xC3\x84\xCC\x81"},
      {"ASCII", "Lab A-Z 09", "lab a-z 09", "Lab A-Z 09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kvFold(c.text.data(), c.text.size()), c.folded);
    EXPECT_EQ(kvComposed(c.text.data(), c.text.size()), c.composed);
  }
}

}  // namespace
