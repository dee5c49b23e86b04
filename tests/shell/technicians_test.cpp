/*
 * Table-driven checks of the technician helpers. kvTechnicianNames splits the stored TAB-separated
 * text. kvSignedIn and kvTechnicianShown decide whether a name signs in and which name is offered
 * first. kvTechnicianList builds the text and index stored after a sign-in. plain and fx convert
 * between FXString and std::string, so rows can be written as literals and compared with
 * EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvTechnicians.h"
#include "kvTest.h"

namespace {

std::vector<std::string> plain(const std::vector<FXString>& names) {
  std::vector<std::string> out;
  for (const FXString& n : names) out.push_back(n.text());
  return out;
}

std::vector<FXString> fx(const std::vector<std::string>& names) {
  std::vector<FXString> out;
  for (const std::string& n : names) out.push_back(n.c_str());
  return out;
}

class Technicians : public kvTest {};

// Empty pieces between TABs give no name, but repeats are kept: "\t\t" yields nothing, while
// "Bob\tanna\tBob\t" yields all three.
TEST_F(Technicians, StoredTextGivesTheNamesInStoredOrder) {
  const struct {
    const char* stored;
    std::vector<std::string> names;
  } rows[] = {
      {"", {}},
      {"\t\t", {}},
      {"Bob\tanna\tBob\t", {"Bob", "anna", "Bob"}},
      {"anna\t\tBob", {"anna", "Bob"}},  // a piece without its TAB still counts
      {"Dr. Vet\t", {"Dr. Vet"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(plain(kvTechnicianNames(row.stored)), row.names);
  }
}

TEST_F(Technicians, SignedInNamesAndTheFirstNameShown) {
  EXPECT_FALSE(kvSignedIn(""));
  EXPECT_FALSE(kvSignedIn("---"));
  EXPECT_TRUE(kvSignedIn("----"));
  EXPECT_TRUE(kvSignedIn(" "));

  // A stored index is kept only inside 0..count-1, otherwise the first name is shown: {3, 3} and
  // {-1, 3} give 0, and {5, 0} gives 0.
  const struct {
    FXint stored, count, shown;
  } rows[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {3, 3, 0}, {-1, 3, 0}, {1, 1, 0}, {5, 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.stored << " of " << row.count);
    EXPECT_EQ(kvTechnicianShown(row.stored, row.count), row.shown);
  }
}

// Only a repeat next to its equal is dropped from the text, so {"Bob","bob","Bob"} keeps all
// three. The index is the name's first place in that text, or -1 when it is absent.
TEST_F(Technicians, SignInStoresEachNameOnceInARowAndItsPosition) {
  const struct {
    std::vector<std::string> sorted;  // as the sign-in list shows them
    const char* name;
    const char* text;
    FXint index;
  } rows[] = {
      {{}, "Eve", "", -1},
      {{"anna", "Bob", "Bob"}, "Bob", "anna\tBob\t", 1},
      {{"anna", "anna", "Bob"}, "Bob", "anna\tBob\t", 1},
      {{"anna", "Bob"}, "anna", "anna\tBob\t", 0},
      // Typed without Enter: signed in, but not in the list.
      {{"anna", "Bob"}, "Carol", "anna\tBob\t", -1},
      // Case counts: "bob" is another name than "Bob".
      {{"anna", "bob", "Bob"}, "Bob", "anna\tbob\tBob\t", 2},
      {{"Bob", "bob", "Bob"}, "Bob", "Bob\tbob\tBob\t", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const sTechnicianList list = kvTechnicianList(fx(row.sorted), row.name);
    EXPECT_EQ(std::string(list.text.text()), row.text);
    EXPECT_EQ(list.index, row.index);
  }
}

}  // namespace
