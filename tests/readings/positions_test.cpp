/*
 * Tests the cMDIReadings helpers that map fill positions to plate wells, decide which positions
 * the controls take, sort and copy control values, name samples with letters, and format ODs and
 * computed values. Wells are numbered row-major, A1 = 0, B1 = 12, H12 = 95. Orientation 1 fills
 * down the columns and 2 along the rows, and paired mode gives each position two side-by-side
 * wells of a row.
 */
#include <cmath>
#include <limits>

#include "cMDIReadings.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

class WellPositions : public kvTest {};

TEST_F(WellPositions, FillOrderToRowMajorWells) {
  struct Case {
    int position;
    bool pairs;
    int orientation;
    bool second;
    int well;
    const char* name;
  } cases[] = {
      {0, false, 1, false, 0, "A1"},   {1, false, 1, false, 12, "B1"},  {7, false, 1, false, 84, "H1"},
      {8, false, 1, false, 1, "A2"},   {9, false, 1, false, 13, "B2"},  {95, false, 1, false, 95, "H12"},
      {9, true, 1, false, 14, "B3"},   {9, true, 1, true, 15, "B3"},    {0, true, 1, true, 1, "A1"},
      {47, true, 1, false, 94, "H11"}, {47, true, 1, true, 95, "H11"},  {12, false, 2, false, 12, "B1"},
      {9, false, 2, false, 9, "A10"},  {9, true, 2, true, 9, "A10"},
  };
  // Vertical position 9 is row 1, column 1, well 13 (B2). Paired position 9 is row 1, columns 2
  // and 3, wells 14 and 15, both shown as B3. In horizontal order the position is the well.
  for (const Case& c : cases) {
    EXPECT_EQ(cMDIReadings::platePosition(c.position, c.pairs, c.orientation, c.second), c.well)
        << c.position << " pairs " << c.pairs << " orientation " << c.orientation << " second " << c.second;
    EXPECT_EQ(text(cMDIReadings::displayPosition(c.position, c.pairs, c.orientation, c.second)), c.name);
  }
}

TEST_F(WellPositions, ControlPositions) {
  // -1000 and 1000 both name position 0.
  int negOnly[] = {-1000};
  EXPECT_TRUE(cMDIReadings::isControlPosition(0, negOnly, 1, false));
  EXPECT_FALSE(cMDIReadings::isControlPosition(1, negOnly, 1, false));
  int posThousand[] = {1000};
  EXPECT_TRUE(cMDIReadings::isControlPosition(0, posThousand, 1, false));

  int codes[] = {-1, 2, -17};
  // Codes -1 and 2 name positions 1 and 2 whatever their sign; -17 names position 17.
  EXPECT_TRUE(cMDIReadings::isControlPosition(1, codes, 3, false));
  EXPECT_TRUE(cMDIReadings::isControlPosition(2, codes, 3, false));
  EXPECT_TRUE(cMDIReadings::isControlPosition(17, codes, 3, false));
  EXPECT_FALSE(cMDIReadings::isControlPosition(3, codes, 3, false));
  // Paired: position 9 is the pair B3/B4, which codes count as well 17.
  EXPECT_TRUE(cMDIReadings::isControlPosition(9, codes, 3, true));
  // Position 8 is the pair A3/A4, which no code names.
  EXPECT_FALSE(cMDIReadings::isControlPosition(8, codes, 3, true));
  EXPECT_TRUE(cMDIReadings::isControlPosition(1, codes, 3, true));
  // Only the codes counted, not more.
  EXPECT_FALSE(cMDIReadings::isControlPosition(17, codes, 2, false));
}

TEST_F(WellPositions, SortControlsByWellKeepingTies) {
  int a[] = {-1000, 24, -3};
  // Passing 0 sorts by well ascending, keeping the input order of codes that name the same well.
  cMDIReadings::sortControls(a, 3, 0);
  EXPECT_EQ(a[0], -1000);
  EXPECT_EQ(a[1], -3);
  EXPECT_EQ(a[2], 24);

  int b[] = {5, -1001, 1000, -1, 3};
  cMDIReadings::sortControls(b, 5, 0);  // -1001 is well 1 like -1 and stays before it
  int expectB[] = {1000, -1001, -1, 3, 5};
  for (int i = 0; i < 5; i++) EXPECT_EQ(b[i], expectB[i]) << i;

  int c[] = {-1000, 24, -3, 7};
  // Passing 1 sorts descending: wells 24, 7, 3, 0.
  cMDIReadings::sortControls(c, 4, 1);
  int expectC[] = {24, 7, -3, -1000};
  for (int i = 0; i < 4; i++) EXPECT_EQ(c[i], expectC[i]) << i;
}

TEST_F(WellPositions, AppendControlsInCodeOrder) {
  double plate[96];
  for (int i = 0; i < 96; i++) plate[i] = i / 100.0;
  plate[12] = -0.5;  // B1 read below zero
  int codes[] = {-1000, -1, 2, 95};
  double target[8];
  // In vertical order code -1 is B1 (position 1), 2 is C1 and 95 is H12.
  cMDIReadings::appendControls(target, plate, codes, 4, 1, false);
  EXPECT_DOUBLE_EQ(target[0], 0.0);   // A1
  EXPECT_DOUBLE_EQ(target[1], 0.0);   // B1, negative as 0
  EXPECT_DOUBLE_EQ(target[2], 0.24);  // C1
  EXPECT_DOUBLE_EQ(target[3], 0.95);  // H12

  // Paired: each control's first and second well; horizontal: codes are wells.
  int pairCodes[] = {-1000, 2};
  // Each paired code copies its first well and then its neighbour, so target gets two values per
  // code.
  cMDIReadings::appendControls(target, plate, pairCodes, 2, 1, true);
  double expectPairs[] = {0.0, 0.01, 0.24, 0.25};
  for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(target[i], expectPairs[i]) << i;
  int rowCodes[] = {-13};
  // Horizontal: -13 names well 13 directly.
  cMDIReadings::appendControls(target, plate, rowCodes, 1, 2, false);
  EXPECT_DOUBLE_EQ(target[0], 0.13);
}

TEST_F(WellPositions, AppendControlsNeverReadsPastThePlate) {
  // A hand-made template may name a well that does not exist, or a pair
  // whose second well lies beyond the last.
  double plate[96];
  for (double& v : plate) v = 1.0;
  int codes[] = {150, -2000, 95, std::numeric_limits<int>::min()};
  double target[8];
  // 150 and -2000 read 0 for both halves. The pair for 95 would need well 96, so H12 is read and
  // the second half is 0. The most negative int also reads 0.
  cMDIReadings::appendControls(target, plate, codes, 4, 1, true);
  double expect[] = {0, 0, 0, 0, 1.0, 0, 0, 0};
  for (int i = 0; i < 8; i++) EXPECT_DOUBLE_EQ(target[i], expect[i]) << i;
}

TEST_F(WellPositions, CaseLetters) {
  struct Case {
    int index;
    const char* key;
  } cases[] = {{0, "a"}, {25, "z"}, {26, "aa"}, {27, "ab"}, {701, "zz"}, {702, "aaa"}, {-1, ""}};
  // Letters count on past z like spreadsheet columns: 26 is aa, 701 is zz, 702 is aaa; a negative
  // index gives an empty key.
  for (const Case& c : cases) EXPECT_EQ(text(cMDIReadings::sampleKey(c.index)), c.key) << c.index;
}

class ValueTexts : public kvTest {};

TEST_F(ValueTexts, ODsAndComputedValues) {
  for (bool english : {false, true}) {
    // With no language loaded, the Over and Invalid labels come out empty; kvLoadEnglish supplies
    // them.
    if (english) kvLoadEnglish();
    else oLanguage = nullptr;
    std::string over = english ? "Over" : "", invalid = english ? "Invalid" : "";
    // sampleVal prints up to three decimals without trailing zeros, and anything above 4.0 as
    // Over.
    EXPECT_EQ(text(cMDIReadings::sampleVal(4.0)), "4");
    EXPECT_EQ(text(cMDIReadings::sampleVal(4.0001)), over);
    EXPECT_EQ(text(cMDIReadings::sampleVal(0.12345)), "0.123");
    EXPECT_EQ(text(cMDIReadings::sampleVal(0.0125)), "0.013");  // halves away from zero
    EXPECT_EQ(text(cMDIReadings::sampleVal(0)), "0");

    // calculVal rounds to three decimals, so 0.0004 prints as 0.
    EXPECT_EQ(text(cMDIReadings::calculVal(1.23456)), "1.235");
    EXPECT_EQ(text(cMDIReadings::calculVal(0.0004)), "0");
    EXPECT_EQ(text(cMDIReadings::calculVal(2565)), "2565");
    EXPECT_EQ(text(cMDIReadings::calculVal(999999999.999)), "999999999.999");
    // -9999, 1e10, NaN and both infinities print as Invalid.
    EXPECT_EQ(text(cMDIReadings::calculVal(-9999)), invalid);
    EXPECT_EQ(text(cMDIReadings::calculVal(1e10)), invalid);
    EXPECT_EQ(text(cMDIReadings::calculVal(NAN)), invalid);
    EXPECT_EQ(text(cMDIReadings::calculVal(INFINITY)), invalid);
    EXPECT_EQ(text(cMDIReadings::calculVal(-INFINITY)), invalid);
  }
  // Clear the language so that later tests start with none loaded.
  oLanguage = nullptr;
}
