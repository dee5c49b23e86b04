#pragma once
// The chart's layout as plain arithmetic, so it can be checked without a
// display: the text measurements come through cChartMetrics.
#include <fx.h>

#include <vector>

#include "kvTextLines.h"

// Fonts and text sizes seen by the layout.
class cChartMetrics {
public:
  enum Font { VALUE, TITLE, AXIS, LEGEND };
  virtual ~cChartMetrics() {}
  // Makes the value, title and axis-title fonts of one layout pass (points).
  virtual void makeFonts(int valuePoints, int titlePoints, int axisPoints) = 0;
  virtual int textWidth(Font font, const FXString& text) = 0;
  virtual int textHeight(Font font, const FXString& text) = 0;
};

// What the layout reads of a chart.
struct sChartLayoutInput {
  int width = 0, height = 0, border = 0;
  int clusters = 1;
  std::vector<double> values;  // by key "0".."n-1"; -1000 for a missing key
  FXString title, hAxisTitle, vAxisTitle;
  bool showLegend = true;
  std::vector<FXString> legend;  // shown texts of the legend strings, by key
};

class cChartLayout {
public:
  static constexpr double NO_VALUE = -1000.0;
  // Largest value the integer scale can take: its maximum, rounded up to a
  // whole step, still fits in an int.
  static constexpr double MAX_VALUE = 2e9;
  // Bars narrower than this many pixels are their colour alone: a gradient
  // and an outline need room (the outline of a thin bar covers most of it).
  static constexpr int PLAIN_BAR_WIDTH = 5;
  // Slots narrower than this many pixels get no border marks (nor grid
  // lines): at one a pixel they ran together into a black band.
  static constexpr int MARKED_SLOT_WIDTH = 3;
  // A title wider than the chart is broken into lines; one that needs more
  // than these ends in a mark where it is cut.
  static constexpr int MAX_TITLE_LINES = 2;

  enum Result {
    EMPTY,      // nothing to chart: no items, or more clusters than slots
    TOO_SMALL,  // the plot area is less than a pixel: no plot, a word of why
    READY
  };

  // False for -1000, non-finite values and values the scale cannot hold.
  static bool hasValue(double v);
  // Axis maximum and tick step of a series of values (negatives count as 0).
  static void scale(const std::vector<double>& values, int& maximum, int& step);
  static int valueFontPoints(int width, int height, int slots);
  static int titleFontPoints(int width);
  static int axisFontPoints(int width);
  // Where the title's lines are centred, and the widest they may stand there
  // inside the chart's border.
  static int titleCentre(int width);
  static int titleRoom(int width, int border);

  struct Row {
    int width;
    int count;
  };
  // Legend entries packed into rows no wider than the plot (an entry wider
  // than the plot on a row of its own), at most `most` rows: the entries
  // after them are left out.
  static std::vector<Row> legendRows(const std::vector<int>& entryWidths, int plotWidth, int most);

  // Colour suffix "text\nR\tG\tB": the colour, when the part after the first
  // line feed is not empty.
  static bool suffixColor(const FXString& text, FXColor& colour);
  // The text before the suffix, a TAB in it a blank.
  static FXString shownText(const FXString& text);
  static FXColor lighter(FXColor colour, int add);
  static FXColor darker3(FXColor colour);
  // Colour of step i (steps .. 1) of a gradient from near `light` down to `colour`.
  static FXColor gradientColor(FXColor colour, FXColor light, int i, int steps);

  Result compute(const sChartLayoutInput& in, cChartMetrics& metrics);

  // Results, read by the drawing.
  int maximum = 1, step = 1;  // M, t
  double pixelsPerStep = 0, pixelsPerUnit = 0;
  double slotWidth = 0;  // SW
  int slotCount = 0;     // s
  int slotTotal = 0;     // N
  int clusters = 1;      // K
  int valueLabelWidth = 0, valueTextHeight = 0;
  int legendHeight = 0, vTitleHeight = 0, hTitleHeight = 0, titleHeight = 0;
  std::vector<FXString> titleLines;  // the title as drawn, one text a line
  int titleLineHeight = 0;
  int legendLine = 0;  // L
  std::vector<Row> rows;
  // The texts of the entries placed in the rows, as drawn: an entry wider
  // than the plot (a long case id) cut to it, showing its beginning and
  // ending in "...", so that it stands inside the plot's width with its
  // colour square.
  std::vector<FXString> legendTexts;
  // Legend entries left out for want of room; a row below the others says how many.
  int legendLeftOut = 0;
  int plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
  double gap = 0, groupWidth = 0, barWidth = 0;
  bool plainBars = false;  // barWidth under PLAIN_BAR_WIDTH
  int valuePoints = 0, titlePoints = 0, axisPoints = 0;
};
