/*
 * Gives the colours of cases: a fixed ten-entry palette whose non-fixed channels darken with a
 * shade, and a seeded chain of random colours in which each step reseeds the shared generator.
 */
#include "cColorsManager.h"

#include <cmath>

#include "kvPlatform.h"

namespace {

// Per palette entry and channel: a fixed value, or the shade minus an offset
// (wrapping at 8 bits, so shade 0 gives the lightest variant).
struct Channel {
  bool fixed;
  int value;
};

const Channel PALETTE[10][3] = {
    {{true, 255}, {false, 26}, {false, 26}},  {{true, 255}, {true, 255}, {false, 56}},
    {{false, 26}, {false, 36}, {false, 11}},  {{false, 31}, {true, 255}, {false, 36}},
    {{false, 36}, {false, 21}, {true, 255}},  {{true, 255}, {false, 16}, {true, 255}},
    {{false, 16}, {false, 6}, {true, 180}},   {{true, 255}, {true, 255}, {false, 16}},
    {{true, 255}, {false, 26}, {false, 56}},  {{false, 16}, {true, 255}, {true, 255}},
};

// Non-fixed channels wrap: an offset of 26 gives (0-26)&0xFF = 230 at shade 0 and 200 at shade
// 226.
int channel(const Channel& c, int shade) { return c.fixed ? c.value : (shade - c.value) & 0xFF; }

}  // namespace

int cColorsManager::getColorsCount() { return 10; }

FXColor cColorsManager::getColor(int index, int shade) {
  // C++ keeps the sign of %, so -3 gives -3 (white), while -10 gives 0, the first entry.
  int i = index % 10;
  if (i < 0) return 0xFFFFFFFF;
  const Channel* row = PALETTE[i];
  return FXRGB(channel(row[0], shade), channel(row[1], shade), channel(row[2], shade));
}

void cColorsManager::generateDeterministicSeed(int seed) { kvSrand(static_cast<unsigned int>(seed)); }

FXColor cColorsManager::generateDeterministicColor(int low, int high) {
  int r1 = kvRand();
  int r2 = kvRand();
  int r3 = kvRand();
  // Reseeding with this call's first draw makes the next call's colour follow from it.
  kvSrand(static_cast<unsigned int>(r1));
  // With low 50, high 200 and a draw of 16384, trunc(75.002) is 75, so the channel is 125; & 0xFF
  // wraps anything past 255.
  double k = (static_cast<double>(high) - low) / 32767;
  int red = static_cast<int>((low + static_cast<long long>(std::trunc(k * r1))) & 0xFF);
  int green = static_cast<int>((low + static_cast<long long>(std::trunc(k * r2))) & 0xFF);
  int blue = static_cast<int>((low + static_cast<long long>(std::trunc(k * r3))) & 0xFF);
  return FXRGB(red, green, blue);
}
