#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cChartLayout.h"
#include "cVChart.h"
#include "kvTest.h"

namespace {

// Text sizes without a display: every character of a font is as wide as the
// font's char width, every text of a font as high as its height.
struct FakeMetrics : cChartMetrics {
  int charWidth[4] = {6, 10, 7, 5};  // value, title, axis, legend
  int height[4] = {10, 20, 12, 8};
  int passes = 0;
  int lastValuePoints = 0, lastTitlePoints = 0, lastAxisPoints = 0;
  void makeFonts(int v, int t, int a) override {
    passes++;
    lastValuePoints = v;
    lastTitlePoints = t;
    lastAxisPoints = a;
  }
  int textWidth(Font f, const FXString& text) override { return text.length() * charWidth[f]; }
  int textHeight(Font f, const FXString&) override { return height[f]; }
};

sChartLayoutInput input(int w, int h, std::vector<double> values) {
  sChartLayoutInput in;
  in.width = w;
  in.height = h;
  in.border = 0;
  in.values = values;
  in.showLegend = false;
  return in;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

}  // namespace

class ChartScale : public kvTest {};

TEST_F(ChartScale, MaximumAndStepFromValues) {
  struct Case {
    std::vector<double> values;
    int maximum, step;
  } cases[] = {
      {{0.5, 3.7, 12}, 20, 10},
      {{100}, 100, 100},
      {{101}, 200, 100},
      {{0, 0, 0}, 1, 1},
      {{9}, 9, 1},
      {{9.2}, 10, 10},
      {{3.0}, 3, 1},
      {{99.5}, 100, 100},
      {{1234}, 2000, 1000},
      {{-3, 2.2}, 3, 1},           // negatives count as 0, also as the first item
      {{-7.5}, 1, 1},
      {{-1000, -1000}, 1, 1},      // every item without value: axis 0..1
      {{-1000, 4.5}, 5, 1},
      // Non-finite values and values beyond the integer scale have no value.
      {{NaN, 5}, 5, 1},
      {{Inf, 7, -Inf}, 7, 1},
      {{3e9, 4}, 4, 1},
      {{2e9}, 2000000000, 1000000000},
      {{1.5e9, 12}, 2000000000, 1000000000},
  };
  for (const Case& c : cases) {
    int m = 0, t = 0;
    cChartLayout::scale(c.values, m, t);
    EXPECT_EQ(m, c.maximum) << ::testing::PrintToString(c.values);
    EXPECT_EQ(t, c.step) << ::testing::PrintToString(c.values);
  }
}

TEST_F(ChartScale, WhatCountsAsAValue) {
  EXPECT_TRUE(cChartLayout::hasValue(0));
  EXPECT_TRUE(cChartLayout::hasValue(-999.999));
  EXPECT_TRUE(cChartLayout::hasValue(2e9));
  EXPECT_FALSE(cChartLayout::hasValue(-1000));
  EXPECT_FALSE(cChartLayout::hasValue(NaN));
  EXPECT_FALSE(cChartLayout::hasValue(Inf));
  EXPECT_FALSE(cChartLayout::hasValue(2.0000001e9));
}

class ChartFonts : public kvTest {};

TEST_F(ChartFonts, ValueFontBySizeAndCount) {
  struct Case {
    int w, h, slots, points;
  } cases[] = {
      {400, 300, 1, 10},   // large: capped at 100
      {400, 300, 100, 4},  // many items: floor of 40
      {600, 400, 20, 9},   // sqrt(240000 / 28) = 92.6
      {600, 400, 30, 7},   // sqrt(240000 / 42) = 75.6
      {200, 120, 0, 10},   // a zero count is taken as one
  };
  for (const Case& c : cases)
    EXPECT_EQ(cChartLayout::valueFontPoints(c.w, c.h, c.slots), c.points) << c.w << "x" << c.h << "/" << c.slots;
}

TEST_F(ChartFonts, TitleFontsByWidth) {
  struct Case {
    int w, title, axis;
  } cases[] = {
      {200, 9, 6},    // v held at 50
      {505, 9, 6},    // v = 50
      {605, 11, 7},   // v = 60
      {705, 13, 9},   // v = 70
      {3000, 13, 9},  // v held at 70
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cChartLayout::titleFontPoints(c.w), c.title) << c.w;
    EXPECT_EQ(cChartLayout::axisFontPoints(c.w), c.axis) << c.w;
  }
}

class ChartLegend : public kvTest {};

TEST_F(ChartLegend, EntriesPackIntoRowsNoWiderThanThePlot) {
  using Row = cChartLayout::Row;
  struct Case {
    std::vector<int> widths;
    int plot, most;
    std::vector<std::pair<int, int>> rows;  // width, count
  } cases[] = {
      {{}, 100, 20, {}},
      {{40, 40, 20}, 100, 20, {{100, 3}}},  // exactly the plot width fits
      {{40, 40, 21}, 100, 20, {{80, 2}, {21, 1}}},
      {{150, 30, 30}, 100, 20, {{150, 1}, {60, 2}}},  // too wide alone: a row of its own
      {{30, 150, 30}, 100, 20, {{30, 1}, {150, 1}, {30, 1}}},
      {{10, 10}, -5, 20, {{10, 1}, {10, 1}}},
      // The entries past the last row allowed are left out, none crowded
      // into it: a row wider than the plot ran past the chart.
      {std::vector<int>(30, 80), 100, 20, std::vector<std::pair<int, int>>(20, {80, 1})},
      {{40, 40, 40, 40, 40}, 100, 2, {{80, 2}, {80, 2}}},
      {{40, 40}, 100, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<Row> rows = cChartLayout::legendRows(c.widths, c.plot, c.most);
    ASSERT_EQ(rows.size(), c.rows.size()) << ::testing::PrintToString(c.widths) << " in " << c.most;
    for (size_t i = 0; i < rows.size(); i++) {
      EXPECT_EQ(rows[i].width, c.rows[i].first);
      EXPECT_EQ(rows[i].count, c.rows[i].second);
    }
  }
}

class ChartColours : public kvTest {};

TEST_F(ChartColours, SuffixGivesColourAndShownText) {
  struct Case {
    const char* text;
    bool coloured;
    FXColor colour;
    const char* shown;
  } cases[] = {
      {"Ref\n255\t0\t0", true, FXRGB(255, 0, 0), "Ref"},
      {"\n0\t128\t255", true, FXRGB(0, 128, 255), ""},
      {"plain", false, 0, "plain"},
      {"", false, 0, ""},
      {"cut\n", false, 0, "cut"},                             // nothing after the line feed
      {"wide\n300\t-1\t256", true, FXRGB(44, 255, 0), "wide"},  // low 8 bits
      {"more\n1\t2\t3\t4", true, FXRGB(1, 2, 3), "more"},
      {"red only\n90", true, FXRGB(90, 0, 0), "red only"},
  };
  for (const Case& c : cases) {
    FXColor got = 0;
    EXPECT_EQ(cChartLayout::suffixColor(c.text, got), c.coloured) << c.text;
    if (c.coloured) {
      EXPECT_EQ(got, c.colour) << c.text;
    }
    EXPECT_STREQ(cChartLayout::shownText(c.text).text(), c.shown);
  }
}

TEST_F(ChartColours, LightDarkAndGradientSteps) {
  EXPECT_EQ(cChartLayout::lighter(FXRGB(0, 100, 200), 120), FXRGB(120, 220, 255));
  EXPECT_EQ(cChartLayout::lighter(FXRGB(0, 100, 200), 150), FXRGB(150, 250, 255));
  EXPECT_EQ(cChartLayout::darker3(FXRGB(255, 255, 255)), FXRGB(252, 252, 252));
  EXPECT_EQ(cChartLayout::darker3(FXRGB(0, 2, 3)), FXRGB(253, 255, 0));  // low 8 bits

  // A bar of height 4 from RGB(0,100,200) (light RGB(120,220,255)): the top
  // step is one step below the light colour, the foot the item colour itself.
  const FXColor c = FXRGB(0, 100, 200), light = cChartLayout::lighter(c, 120);
  struct Step {
    int i;
    FXColor colour;
  } steps[] = {
      {4, FXRGB(90, 190, 241)},
      {3, FXRGB(60, 160, 227)},
      {2, FXRGB(30, 130, 213)},
      {1, c},
  };
  for (const Step& s : steps) EXPECT_EQ(cChartLayout::gradientColor(c, light, s.i, 4), s.colour) << s.i;
  // Many steps still end exactly on the item colour.
  const FXColor odd = FXRGB(101, 37, 203);
  EXPECT_EQ(cChartLayout::gradientColor(odd, cChartLayout::lighter(odd, 120), 1, 333), odd);
}

class ChartSampleVal : public kvTest {};

TEST_F(ChartSampleVal, RoundsToThreeDecimals) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {1.23456, "1.235"}, {0.0005, "0.001"}, {1234567, "1.23457e+06"},
      {2, "2"},           {0.1, "0.1"},      {-0.0015, "-0.002"},
  };
  for (const Case& c : cases) EXPECT_STREQ(cVChart::sampleVal(c.v).text(), c.text) << c.v;
}

class ChartLayout : public kvTest {};

TEST_F(ChartLayout, WorkedExample) {
  sChartLayoutInput in = input(400, 300, {0.5, 3.7, 12});
  in.border = 2;
  in.title = "T";
  in.vAxisTitle = "V";
  in.hAxisTitle = "H";
  FakeMetrics m;
  cChartLayout lay;
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  EXPECT_EQ(lay.maximum, 20);
  EXPECT_EQ(lay.step, 10);
  EXPECT_EQ(lay.valueLabelWidth, 12);  // "20"
  EXPECT_EQ(lay.plotLeft, 2 + 12 + 12 + 28);
  EXPECT_EQ(lay.plotTop, 2 + 38 + 20);
  EXPECT_EQ(lay.plotWidth, 400 - 4 - 12 - 12 - 38);
  EXPECT_EQ(lay.plotHeight, 300 - 4 - 10 - 12 - 20 - 53);  // 201
  // 201 / 3 = 67 pixels a slot is too many: the slot total becomes 4.
  EXPECT_EQ(lay.slotTotal, 4);
  EXPECT_EQ(lay.slotCount, 4);
  EXPECT_EQ(m.passes, 2);
  EXPECT_EQ(m.lastValuePoints, 10);
  EXPECT_EQ(m.lastTitlePoints, 9);
  EXPECT_EQ(m.lastAxisPoints, 6);
  EXPECT_DOUBLE_EQ(lay.pixelsPerStep, 100.5);
  EXPECT_DOUBLE_EQ(lay.pixelsPerUnit, 10.05);
  EXPECT_DOUBLE_EQ(lay.slotWidth, 83.5);
  EXPECT_DOUBLE_EQ(lay.gap, 8.35);
  EXPECT_DOUBLE_EQ(lay.barWidth, 66.8);
  EXPECT_EQ(lay.legendHeight, 0);
}

// A title wider than the chart takes two lines from the plot; more than two
// would be needed, so the second ends in the mark where it is cut.
TEST_F(ChartLayout, AWideTitleIsBrokenAndShortenedVisibly) {
  sChartLayoutInput in = input(400, 300, {1, 2});
  in.border = 2;
  FakeMetrics m;  // title characters 10 wide, lines 20 high
  cChartLayout lay;
  // Centred at 200 + 10: 2 * (400 - 2 - 4 - 210) = 368 pixels, 36 characters.
  EXPECT_EQ(cChartLayout::titleRoom(400, 2), 368);
  in.title = "C1 - Flock 12 - AEV";
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  EXPECT_EQ(lay.titleLines, std::vector<FXString>{"C1 - Flock 12 - AEV"});
  const int plotTop = lay.plotTop, plotHeight = lay.plotHeight;
  EXPECT_EQ(lay.titleHeight, 20);

  FXString name;
  for (int i = 1; i <= 12; i++) name += FXStringFormat("%sWord%02d", i > 1 ? " " : "", i);
  in.title = "C1 - " + name + " - AEV";
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  ASSERT_EQ(lay.titleLines.size(), 2u);
  EXPECT_EQ(lay.titleLines[0], "C1 - Word01 Word02 Word03 Word04");
  EXPECT_EQ(lay.titleLines[1], "Word05 Word06 Word07 Word08 Word0...");
  for (const FXString& line : lay.titleLines) EXPECT_LE(line.length() * 10, 368) << line.text();
  EXPECT_EQ(lay.titleHeight, 40);
  EXPECT_EQ(lay.plotTop, plotTop + 20);
  EXPECT_EQ(lay.plotHeight, plotHeight - 20);
}

TEST_F(ChartLayout, LegendRowsTakeHeightFromThePlot) {
  sChartLayoutInput in = input(400, 400, {1, 2});
  in.showLegend = true;
  // Entry widths: 5 per character + L (8) + 9; the plot is 400 - 6 - 12 - 38 = 344 wide.
  in.legend = {FXString('a', 60), FXString('b', 20), FXString('c', 20)};
  FakeMetrics m;
  cChartLayout lay;
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  EXPECT_EQ(lay.plotWidth, 344);
  ASSERT_EQ(lay.rows.size(), 2u);
  EXPECT_EQ(lay.rows[0].count, 1);
  EXPECT_EQ(lay.rows[0].width, 317);
  EXPECT_EQ(lay.rows[1].count, 2);
  EXPECT_EQ(lay.legendHeight, 15 + 2 * 11);  // rows * trunc(8 * 1.4)
  EXPECT_EQ(lay.plotHeight, 400 - 37 - 10 - 12 - 53);

  in.showLegend = false;
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  EXPECT_EQ(lay.legendHeight, 0);
  EXPECT_TRUE(lay.rows.empty());
}

// A legend entry wider than the plot (a Side by Side case of a long id) is
// cut to it, its beginning kept and "..." where it is cut, so that it stands
// inside the plot with its colour square; the entries beside it as they are.
TEST_F(ChartLayout, ALegendEntryWiderThanThePlotIsCutToIt) {
  sChartLayoutInput in = input(400, 400, {1, 2, 3});
  in.showLegend = true;
  // Entry widths: 5 per character + L (8) + 9; the plot is 344 wide, the
  // text of a cut entry at most 344 - 17 = 327, 65 characters.
  const FXString id = FXString('n', 250) + " (4-2) ";
  in.legend = {"C1 (4-2) ", id, "C3 (4-2) "};
  FakeMetrics m;
  cChartLayout lay;
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  ASSERT_EQ(lay.plotWidth, 344);
  ASSERT_EQ(lay.legendTexts.size(), 3u);
  EXPECT_EQ(lay.legendTexts[0], "C1 (4-2) ");
  EXPECT_EQ(lay.legendTexts[1], FXString('n', 62) + "...");
  EXPECT_EQ(lay.legendTexts[2], "C3 (4-2) ");
  for (const cChartLayout::Row& row : lay.rows) EXPECT_LE(row.width, lay.plotWidth);
  int placed = 0;
  for (const cChartLayout::Row& row : lay.rows) placed += row.count;
  EXPECT_EQ(placed, 3);
  EXPECT_EQ(lay.legendLeftOut, 0);

  // A narrower chart cuts it shorter; one that fits stands whole.
  in.width = 300;
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  ASSERT_EQ(lay.legendTexts.size(), 3u);
  EXPECT_EQ(lay.legendTexts[1], FXString('n', (lay.plotWidth - 17) / 5 - 3) + "...");
  in.legend = {"C1 (4-2) ", FXString('n', 40), "C3 (4-2) "};
  ASSERT_EQ(lay.compute(in, m), cChartLayout::READY);
  EXPECT_EQ(lay.legendTexts[1], FXString('n', 40));
}

// A Side by Side chart has a legend entry a case: from some 150 cases its
// rows took the whole height and the chart was a white box. The legend
// takes at most half of the height it shares with the plot; entries that do
// not fit are left out and counted on a row of their own.
TEST_F(ChartLayout, ALegendOfEveryCaseLeavesTheBarsTheirRoom) {
  struct Case {
    const char* what;
    int width, height, cases;
    bool legend;
    cChartLayout::Result result;
    int shownEntries, leftOut, plotHeight;
    bool plainBars;
  } cases[] = {
      // 7 entries a row, at most 7 rows: 255 pixels shared, 15 a row.
      {"one case", 650, 350, 1, true, cChartLayout::READY, 1, 0, 225, false},
      {"a legend that just fits", 650, 350, 49, true, cChartLayout::READY, 49, 0, 135, false},
      {"one entry more", 650, 350, 50, true, cChartLayout::READY, 42, 8, 135, false},
      {"100 cases", 650, 350, 100, true, cChartLayout::READY, 42, 58, 135, true},
      {"150 cases", 650, 350, 150, true, cChartLayout::READY, 42, 108, 135, true},
      {"1,000 cases", 650, 350, 1000, true, cChartLayout::READY, 42, 958, 135, true},
      {"5,000 cases", 650, 350, 5000, true, cChartLayout::READY, 42, 4958, 135, true},
      {"5,000 cases without legend", 650, 350, 5000, false, cChartLayout::READY, 0, 0, 255, true},
      // One entry a row; the title takes two lines.
      {"narrow chart", 220, 350, 1000, true, cChartLayout::READY, 5, 995, 130, true},
      // No room for a row of entries: only the count of those left out.
      {"short chart", 650, 150, 150, true, cChartLayout::READY, 0, 150, 25, true},
      {"smallest chart", 200, 120, 150, true, cChartLayout::TOO_SMALL, 0, 150, -25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sChartLayoutInput in;
    in.width = c.width;
    in.height = c.height;
    in.title = "SBS.usr - Side by side";
    in.vAxisTitle = "Geometric mean Titer";
    in.hAxisTitle = "Cases";
    in.showLegend = c.legend;
    for (int i = 0; i < c.cases; i++) {
      in.values.push_back(999 - (i * 37) % 500);               // scale 0..1000
      in.legend.push_back(FXStringFormat("C%04d (4-2) ", i));  // 12 characters: 80 pixels an entry
    }
    FakeMetrics m;
    m.height[cChartMetrics::LEGEND] = 11;  // rows of 15 pixels
    cChartLayout lay;
    ASSERT_EQ(lay.compute(in, m), c.result);
    int shown = 0;
    for (const cChartLayout::Row& row : lay.rows) {
      shown += row.count;
      EXPECT_LE(row.width, lay.plotWidth);
    }
    EXPECT_EQ(shown, c.shownEntries);
    EXPECT_EQ(lay.legendLeftOut, c.leftOut);
    EXPECT_EQ(lay.plotHeight, c.plotHeight);
    if (c.legend) {
      EXPECT_EQ(lay.legendHeight, 15 + (static_cast<int>(lay.rows.size()) + (c.leftOut > 0)) * 15);
    }
    if (c.result != cChartLayout::READY) continue;
    EXPECT_GE(lay.slotTotal, c.cases);
    EXPECT_GT(lay.barWidth, 0);
    EXPECT_EQ(lay.plainBars, c.plainBars);
  }
}

TEST_F(ChartLayout, SlotsAndClusters) {
  struct Case {
    int height;  // plot height is height - 75 with the fake metrics
    int items, clusters;
    cChartLayout::Result result;
    int slotTotal, slotCount;
  } cases[] = {
      {375, 3, 1, cChartLayout::READY, 5, 5},  // plot 300: three bars in the first of five slots
      {375, 3, 0, cChartLayout::READY, 5, 5},  // a cluster count below one counts as one
      {375, 4, 2, cChartLayout::READY, 5, 2},
      {375, 3, 5, cChartLayout::READY, 5, 1},
      {375, 3, 6, cChartLayout::EMPTY, 5, 0},  // more clusters than slots: nothing to chart
      {195, 3, 3, cChartLayout::READY, 3, 1},  // plot 120: no extra slots
      {195, 3, 4, cChartLayout::EMPTY, 3, 0},
      {375, 0, 1, cChartLayout::EMPTY, 0, 0},
  };
  for (const Case& c : cases) {
    sChartLayoutInput in = input(400, c.height, std::vector<double>(c.items, 1.0));
    in.clusters = c.clusters;
    FakeMetrics m;
    cChartLayout lay;
    EXPECT_EQ(lay.compute(in, m), c.result) << c.items << " items, " << c.clusters << " clusters";
    if (c.items == 0) continue;
    EXPECT_EQ(lay.slotTotal, c.slotTotal);
    EXPECT_EQ(lay.slotCount, c.slotCount);
    if (c.result == cChartLayout::READY) {
      EXPECT_LE(lay.plotHeight / lay.slotTotal, 60);
      EXPECT_DOUBLE_EQ(lay.barWidth * lay.clusters + 2 * lay.gap, lay.slotWidth);
    }
  }
}

// A short chart with a few legend rows used to get a plot height of zero or
// less, and the tick loop then never ended.
TEST_F(ChartLayout, PlotUnderOnePixelIsTooSmall) {
  struct Case {
    const char* what;
    int width, height, valueCharWidth, legendEntries;
    cChartLayout::Result result;
  } cases[] = {
      // Left out but for the row that counts them: the plot keeps 41 pixels.
      {"legend rows would eat the plot", 300, 130, 6, 30, cChartLayout::READY},
      {"the count of those left out eats it", 300, 80, 6, 30, cChartLayout::TOO_SMALL},
      {"plot height exactly 0", 300, 63, 6, 0, cChartLayout::TOO_SMALL},
      {"plot height 1", 300, 64, 6, 0, cChartLayout::READY},
      {"value labels eat the width", 200, 300, 80, 0, cChartLayout::TOO_SMALL},
      {"plot width exactly 0", 200, 300, 54, 0, cChartLayout::TOO_SMALL},
      {"plot width 1", 201, 300, 54, 0, cChartLayout::READY},
  };
  for (const Case& c : cases) {
    sChartLayoutInput in = input(c.width, c.height, {0.5, 99});
    in.showLegend = c.legendEntries > 0;
    in.legend.assign(c.legendEntries, FXString("Case"));
    FakeMetrics m;
    m.charWidth[cChartMetrics::VALUE] = c.valueCharWidth;
    m.height[cChartMetrics::AXIS] = 0;
    cChartLayout lay;
    EXPECT_EQ(lay.compute(in, m), c.result) << c.what;
    if (c.result == cChartLayout::READY) {
      EXPECT_GE(lay.plotWidth, 1) << c.what;
      EXPECT_GE(lay.plotHeight, 1) << c.what;
      EXPECT_GT(lay.pixelsPerStep, 0) << c.what;
      EXPECT_GT(lay.slotWidth, 0) << c.what;
    }
  }
}
