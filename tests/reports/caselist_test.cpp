#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvCaseList.h"
#include "kvTest.h"

namespace {

// Ten pixels a character.
int tenEach(const FXString& s) { return s.length() * 10; }

class CaseList : public kvTest {};

TEST_F(CaseList, BreaksBeforeTheItemThatRunsPastTheLimit) {
  struct {
    std::vector<FXString> items;
    const char* separator;
    int limit;
    const char* expected;
  } cases[] = {
      {{}, ",  ", 100, ""},
      {{"(1) A"}, ",  ", 10, "\n(1) A"},  // a lone item wider than the line still breaks
      {{"(1) A", "(2) B", "(3) C"}, ",  ", 1000, "(1) A,  (2) B,  (3) C"},
      // 80 + 80 = 160 > 150: the second item starts a line, the width restarts at 80;
      // 80 + 50 = 130 fits (the last item has no separator).
      {{"(1) A", "(2) B", "(3) C"}, ",  ", 150, "(1) A,  \n(2) B,  (3) C"},
      // Exactly at the limit is no break.
      {{"(1) A", "(2) B"}, ",  ", 130, "(1) A,  (2) B"},
      {{"(1) A", "(2) B"}, ",  ", 129, "(1) A,  \n(2) B"},
      // The combine report's separator.
      {{"AB", "CD", "EF"}, ", ", 8 * 10, "AB, CD, \nEF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(std::string(kvCaseList(c.items, c.separator, c.limit, tenEach).text()), c.expected);
  }
}

class AgeOrder : public kvTest {};

TEST_F(AgeOrder, AgeValues) {
  EXPECT_EQ(kvAgeValue("12-3"), 123);
  EXPECT_EQ(kvAgeValue("12"), kvAgeValue("1-2"));
  EXPECT_EQ(kvAgeValue("2-0"), 20);
  EXPECT_EQ(kvAgeValue(""), 0);
  EXPECT_EQ(kvAgeValue("x"), 0);
  EXPECT_EQ(kvAgeValue(" 7-1"), 71);
  EXPECT_EQ(kvAgeValue("99999999999"), 0) << "out of range: as a label that is not a number";
  EXPECT_EQ(kvAgeValue("214748364-7"), 2147483647);
}

// Sorts labels, their record names ("label#first index") carried along;
// `equal` sees the current pair at equal ages.
std::vector<std::string> sorted(std::vector<std::string> labels,
                                const std::function<bool(const std::string&, const std::string&)>& equal = nullptr) {
  std::vector<int> ages;
  for (const std::string& l : labels) ages.push_back(kvAgeValue(l.c_str()));
  std::vector<std::string> records;
  for (size_t i = 0; i < labels.size(); i++) records.push_back(labels[i] + "#" + std::to_string(i));
  std::function<bool(int)> ask;
  if (equal) ask = [&](int i) { return equal(labels[i], labels[i + 1]); };
  kvAgePasses(
      ages,
      [&](int i) {
        std::swap(labels[i], labels[i + 1]);
        std::swap(records[i], records[i + 1]);
      },
      ask);
  return records;
}

using Texts = std::vector<std::string>;

TEST_F(AgeOrder, AscendingEqualAgesInTheirOrder) {
  EXPECT_EQ(sorted({"12-3", "5-0", "5-0"}), (Texts{"5-0#1", "5-0#2", "12-3#0"}));
  EXPECT_EQ(sorted({"3-1", "12", "1-1", "0-6", "2-0"}), (Texts{"0-6#3", "1-1#2", "12#1", "2-0#4", "3-1#0"}));
  EXPECT_EQ(sorted({}), Texts{});
  EXPECT_EQ(sorted({"4-0"}), Texts{"4-0#0"});
}

TEST_F(AgeOrder, AnExchangeAtEqualAgesFollowsThePasses) {
  // "v" entries move before the others of their age; two of them of one age
  // change places on every pass that compares them, so the passes decide
  // their order, not a stable sort.
  const auto vFirst = [](const std::string&, const std::string& second) { return second.back() == 'v'; };
  EXPECT_EQ(sorted({"2-0", "2-0v", "2-0v", "1-0"}, vFirst), (Texts{"1-0#3", "2-0v#2", "2-0v#1", "2-0#0"}));
  EXPECT_EQ(sorted({"3-0", "3-0v"}, vFirst), (Texts{"3-0v#1", "3-0#0"}));
}

}  // namespace
