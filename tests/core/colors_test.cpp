/*
 * Checks the ten-colour palette of cColorsManager at its light and dark shades, how indexes
 * outside the palette map, and that the seeded colour chain repeats. The last test also draws
 * straight from the kvSrand/kvRand generator and checks that its first colours match those draws,
 * scaled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cColorsManager.h"
#include "kvPlatform.h"
#include "kvTest.h"

namespace {

class Colors : public kvTest {};

// Each row is expected at shade 0 (light) and at shade 226 (dark), always fully opaque; for index
// 0, green goes from 230 at shade 0 to 200 at shade 226.
TEST_F(Colors, PaletteAtBothShades) {
  struct Row {
    int light[3];
    int dark[3];
  } rows[10] = {
      {{255, 230, 230}, {255, 200, 200}}, {{255, 255, 200}, {255, 255, 170}}, {{230, 220, 245}, {200, 190, 215}},
      {{225, 255, 220}, {195, 255, 190}}, {{220, 235, 255}, {190, 205, 255}}, {{255, 240, 255}, {255, 210, 255}},
      {{240, 250, 180}, {210, 220, 180}}, {{255, 255, 240}, {255, 255, 210}}, {{255, 230, 200}, {255, 200, 170}},
      {{240, 255, 255}, {210, 255, 255}},
  };
  // ASSERT stops the test when the palette is not ten long, so the loop never reads the rows past
  // their end.
  ASSERT_EQ(cColorsManager::getColorsCount(), 10);
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(cColorsManager::getColor(i, 0), FXRGB(rows[i].light[0], rows[i].light[1], rows[i].light[2])) << i;
    EXPECT_EQ(cColorsManager::getColor(i, 226), FXRGB(rows[i].dark[0], rows[i].dark[1], rows[i].dark[2])) << i;
    EXPECT_EQ(FXALPHAVAL(cColorsManager::getColor(i, 226)), 255) << i;
  }
  // Shades between: 256 - 10 darkens the lightest variant by 10.
  EXPECT_EQ(cColorsManager::getColor(0, 246), FXRGB(255, 220, 220));
  EXPECT_EQ(cColorsManager::getColor(6, 246), FXRGB(230, 240, 180));
}

// Indexes wrap by ten, so 12 gives row 2 and 29 gives row 9; -10 and -20 give row 0 like 10 does,
// while -3 and -1 give opaque white.
TEST_F(Colors, IndexesWrapAndNegativesAreWhite) {
  struct Case {
    int index;
    FXColor expected;
  } cases[] = {
      {12, FXRGB(230, 220, 245)}, {10, FXRGB(255, 230, 230)}, {29, FXRGB(240, 255, 255)},
      {-3, 0xFFFFFFFF},           {-1, 0xFFFFFFFF},           {-10, FXRGB(255, 230, 230)},
      {-20, FXRGB(255, 230, 230)},
  };
  for (const Case& c : cases) EXPECT_EQ(cColorsManager::getColor(c.index, 0), c.expected) << c.index;
}

// Reseeds before drawing, so two calls with one seed return the same colours, each channel within
// 50 to 180.
std::vector<FXColor> chart(int seed, int count) {
  cColorsManager::generateDeterministicSeed(seed);
  std::vector<FXColor> colors;
  for (int i = 0; i < count; i++) colors.push_back(cColorsManager::generateDeterministicColor(50, 180));
  return colors;
}

TEST_F(Colors, SeededChainRepeatsWithinItsRange) {
  std::vector<FXColor> first = chart(4321, 12);
  kvRand();  // other draws in between do not matter after a new seed
  EXPECT_EQ(chart(4321, 12), first);
  EXPECT_NE(chart(1234, 12), first);
  for (FXColor c : first) {
    for (int channel : {FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c)}) {
      EXPECT_GE(channel, 50);
      EXPECT_LE(channel, 180);
    }
    EXPECT_EQ(FXALPHAVAL(c), 255);
  }
  // The channels are the first three draws of the generator, scaled.
  kvSrand(4321);
  int r1 = kvRand(), r2 = kvRand(), r3 = kvRand();
  // Scales a draw of 0 to 32767 onto 0 to 130, added to 50, so a draw of 32767 gives 180, the top
  // of the range.
  double k = 130.0 / 32767;
  EXPECT_EQ(first[0], FXRGB(50 + int(k * r1), 50 + int(k * r2), 50 + int(k * r3)));
  // The next colour comes from the generator seeded with the first draw.
  kvSrand(r1);
  r1 = kvRand(), r2 = kvRand(), r3 = kvRand();
  EXPECT_EQ(first[1], FXRGB(50 + int(k * r1), 50 + int(k * r2), 50 + int(k * r3)));
}

}  // namespace
