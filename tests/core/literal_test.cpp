#include <gtest/gtest.h>

#include "kvLiteral.h"
#include "kvTest.h"

namespace {

class LiteralText : public kvTest {};

// What the toolkit's labels make of a text: the shown text and the hot key.
// A name passed through kvLiteral comes out as it is, with no key, wherever
// its '&' stand.
TEST_F(LiteralText, ShowsAsGivenAndTakesNoHotKey) {
  const char* const names[] = {
      "Smith & Co",
      "/root/.foxrc/Vardok & Sons - The Experts (www.vardok-sons.example)/Kavrel Software",
      "O'Brien & Sons",
      "&Save",
      "R&D",
      "Salt && Pepper",
      "&&&",
      "ends with &",
      "&",
      "",
      "no mark",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const FXString shown = kvLiteral(name);
    EXPECT_STREQ(FX::stripHotKey(shown).text(), name);
    EXPECT_EQ(FX::parseHotKey(shown), 0u);
    EXPECT_EQ(FX::findHotKey(shown), -1);
  }
}

}  // namespace
