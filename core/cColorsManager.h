#pragma once
// The ten-colour palette of the cases on plate tables and the seeded colour
// chain of report charts.
#include <fx.h>

class cColorsManager {
public:
  static int getColorsCount();
  // shade 0 gives the lightest variant, 226 a darker one; a negative index
  // (not a multiple of 10) gives white.
  static FXColor getColor(int index, int shade);
  // Seeds the program's random generator (shared with other draws).
  static void generateDeterministicSeed(int seed);
  // Next colour of the chain, each channel between low and high.
  static FXColor generateDeterministicColor(int low, int high);
};
