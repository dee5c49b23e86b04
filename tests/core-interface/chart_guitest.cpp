#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cDCNativePrinter.h"
#include "cLanguage.h"
#include "cVChart.h"
#include "core.h"
#include "kvSharedFont.h"
#include "kvTest.h"

namespace {

// A device context that only writes down what is drawn, with the colour of
// each call. It refuses to go on after far more calls than any chart needs,
// so a drawing loop that never ends fails the test instead of hanging it.
struct Op {
  enum Kind { FILL, LINE, RECT, TEXT, STRING_TEXT, CLIP, UNCLIP, OTHER } kind;
  int x, y, w, h;  // lines: x, y to w, h
  FXColor fg;
  std::string text;
};

template <class Base>
class Recorder : public Base {
public:
  explicit Recorder(FXApp* a) : Base(a) {}
  std::vector<Op> ops;

  void add(Op::Kind kind, int x = 0, int y = 0, int w = 0, int h = 0, std::string text = "") {
    if (ops.size() > 1000000) throw std::runtime_error("the drawing does not end");
    ops.push_back({kind, x, y, w, h, this->fg, text});
  }
  std::vector<Op> of(Op::Kind kind) const {
    std::vector<Op> out;
    for (const Op& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  std::vector<Op> texts(const std::string& text) const {
    std::vector<Op> out;
    for (const Op& op : ops)
      if (op.kind == Op::TEXT && op.text == text) out.push_back(op);
    return out;
  }

  void setForeground(FXColor c) override { FXDC::setForeground(c); }
  void setFont(FXFont* f) override { FXDC::setFont(f); }
  void setLineWidth(FXuint w) override { FXDC::setLineWidth(w); }
  void fillRectangle(FXint x, FXint y, FXint w, FXint h) override { add(Op::FILL, x, y, w, h); }
  void drawRectangle(FXint x, FXint y, FXint w, FXint h) override { add(Op::RECT, x, y, w, h); }
  void drawLine(FXint x1, FXint y1, FXint x2, FXint y2) override { add(Op::LINE, x1, y1, x2, y2); }
  void drawText(FXint x, FXint y, const FXchar* s, FXuint n) override {
    add(Op::TEXT, x, y, 0, 0, std::string(s, n));
  }
  void drawText(FXint x, FXint y, const FXString& s) override { add(Op::STRING_TEXT, x, y, 0, 0, s.text()); }
  void setClipRectangle(FXint x, FXint y, FXint w, FXint h) override {
    FXDC::setClipRectangle(x, y, w, h);
    add(Op::CLIP, x, y, w, h);
  }
  void setClipRectangle(const FXRectangle& r) override { setClipRectangle(r.x, r.y, r.w, r.h); }
  void clearClipRectangle() override {
    FXDC::clearClipRectangle();
    add(Op::UNCLIP);
  }
  void drawPoint(FXint x, FXint y) override { add(Op::OTHER, x, y); }
  void fillRectangles(const FXRectangle*, FXuint) override { add(Op::OTHER); }
  void drawLines(const FXPoint*, FXuint) override { add(Op::OTHER); }
  void drawLineSegments(const FXSegment*, FXuint) override { add(Op::OTHER); }
  void fillPolygon(const FXPoint*, FXuint) override { add(Op::OTHER); }
  void drawRoundRectangle(FXint, FXint, FXint, FXint, FXint, FXint) override { add(Op::OTHER); }
  void fillRoundRectangle(FXint, FXint, FXint, FXint, FXint, FXint) override { add(Op::OTHER); }
  void drawImageText(FXint, FXint, const FXchar*, FXuint) override { add(Op::OTHER); }
};
using RecordingDC = Recorder<FXDC>;
// A print job's device context as the chart sees it, drawing nowhere.
using RecordingPrinter = Recorder<cDCNativePrinter>;

const FXColor BLACK = FXRGB(0, 0, 0);
const FXColor WHITE = FXRGB(255, 255, 255);
const FXColor GRID = FXRGB(190, 190, 190);
const FXColor VALUES = FXRGB(100, 100, 100);
const FXColor DATA = FXRGB(0, 100, 0);
const FXColor MARK_TEXT = FXRGB(200, 0, 0);

class ChartTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    window = new FXMainWindow(app, "Chart", nullptr, nullptr, DECOR_ALL, 0, 0, 700, 500);
    window->create();
  }
  void TearDown() override {
    delete window;
    kvWindowTest::TearDown();
  }

  cVChart* chart(FXuint type, int w, int h) {
    cVChart* c = new cVChart(window, type, FRAME_NONE, 0, 0, w, h);
    c->create();
    c->resize(w, h);
    return c;
  }
  static sChartObject* add(cVChart* c, int key, double value, FXColor colour = 0, const char* label = "",
                           const char* mark = "") {
    sChartObject* it = new sChartObject;
    it->value = value;
    it->color = colour;
    it->label = label;
    it->mark = mark;
    c->dataSet()->insert(FXStringVal(key).text(), it);
    return it;
  }
  static void print(cVChart* c, RecordingDC& dc) { EXPECT_EQ(c->onPaint(nullptr, 0, &dc), 1); }

  FXMainWindow* window = nullptr;
};

// The full-height columns of items without value.
std::vector<Op> valuelessColumns(const RecordingDC& dc, const cChartLayout& lay) {
  std::vector<Op> out;
  for (const Op& op : dc.of(Op::FILL))
    if (op.fg == GRID && op.y == lay.plotTop && op.h == lay.plotHeight) out.push_back(op);
  return out;
}

}  // namespace

TEST_F(ChartTest, BarChartDrawsScaleBarsLabelsAndMarks) {
  cVChart* c = chart(CHART_BARS, 400, 300);
  add(c, 0, 2, 0, "A");
  add(c, 1, 5, FXRGB(200, 0, 0), "B");
  sChartObject* negative = add(c, 2, -3, 0, "C");
  add(c, 3, -1000, 0, "D", "neg");
  RecordingDC dc(app);
  print(c, dc);
  const cChartLayout& lay = c->layout();
  const int foot = lay.plotTop + lay.plotHeight;

  EXPECT_EQ(negative->value, 0);
  EXPECT_TRUE(dc.of(Op::STRING_TEXT).empty()) << "the printer context ignores string objects";
  EXPECT_TRUE(dc.of(Op::OTHER).empty());
  ASSERT_FALSE(dc.ops.empty());
  const Op canvas = dc.of(Op::FILL).front();
  EXPECT_EQ(canvas.fg, WHITE);
  EXPECT_EQ(canvas.w, 400);
  EXPECT_EQ(canvas.h, 300);

  // Scale 0..5 in steps of 1, every tick written in black.
  EXPECT_EQ(lay.maximum, 5);
  for (const char* tick : {"0", "1", "2", "3", "4", "5"}) {
    std::vector<Op> found;
    for (const Op& op : dc.texts(tick))
      if (op.fg == BLACK && op.x < lay.plotLeft) found.push_back(op);
    EXPECT_EQ(found.size(), 1u) << tick;
  }
  // Category labels under the slots, in the values colour.
  for (const char* label : {"A", "B", "C", "D"}) {
    ASSERT_EQ(dc.texts(label).size(), 1u) << label;
    EXPECT_EQ(dc.texts(label)[0].fg, VALUES);
    EXPECT_GT(dc.texts(label)[0].y, foot);
  }

  // The tallest bar reaches the top of the plot, its foot in the item colour
  // and its top lighter.
  std::vector<Op> red;
  for (const Op& op : dc.of(Op::FILL))
    if (FXREDVAL(op.fg) >= 200 && FXGREENVAL(op.fg) == FXBLUEVAL(op.fg) && FXGREENVAL(op.fg) < 120)
      red.push_back(op);
  ASSERT_EQ(static_cast<int>(red.size()), lay.plotHeight);
  EXPECT_EQ(red.front().y, lay.plotTop);
  EXPECT_EQ(red.front().fg, FXRGB(254, 119, 119));
  EXPECT_EQ(red.back().y, foot - 1);
  EXPECT_EQ(red.back().fg, FXRGB(200, 0, 0));
  // Its outline in black: top edge and both sides down to the category axis.
  int outline = 0;
  for (const Op& op : dc.of(Op::LINE))
    if (op.fg == BLACK && op.x >= lay.plotLeft && op.y == lay.plotTop && (op.h == lay.plotTop || op.h == foot + 1))
      outline++;
  EXPECT_EQ(outline, 3);

  // The value 0 bar is a flat outline, no gradient.
  int flat = 0;
  for (const Op& op : dc.of(Op::LINE))
    if (op.fg == BLACK && op.y == foot && op.h == foot && op.w > op.x) flat++;
  EXPECT_EQ(flat, 1);

  // The item without value: a grey column and its mark written down it.
  ASSERT_EQ(valuelessColumns(dc, lay).size(), 1u);
  std::vector<Op> letters;
  for (const Op& op : dc.of(Op::TEXT))
    if (op.fg == MARK_TEXT) letters.push_back(op);
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(letters[0].text + letters[1].text + letters[2].text, "NEG");
  EXPECT_LT(letters[0].y, letters[1].y);
  EXPECT_LT(letters[1].y, letters[2].y);

  // Value labels over the bars.
  for (const char* value : {"2", "5"}) {
    bool found = false;
    for (const Op& op : dc.texts(value)) found |= op.fg == VALUES && op.x > lay.plotLeft;
    EXPECT_TRUE(found) << value;
  }
}

// A text written down the plot (an item's mark, the vertical axis title)
// longer than the plot is high shows its beginning and ends in "..." inside
// the plot's height: on paper nothing cut it, and a vaccination's name of a
// thousand letters ran over the whole printed sheet and off it.
TEST_F(ChartTest, TextsWrittenDownStayWithinThePlotsHeight) {
  std::string mark, title;
  for (int i = 0; i < 100; i++) mark += "vaccine" + std::to_string(i);
  for (int i = 0; i < 100; i++) title += "Titer" + std::to_string(i);
  struct Case {
    const char* name;
    std::string mark, title;
    bool cut;
  } cases[] = {
      {"short", "neg", "Titer", false},
      {"longer than the plot", mark, title, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    cVChart* c = chart(CHART_BARS, 400, 300);
    add(c, 0, 2, 0, "A");
    add(c, 1, -1000, 0, "B", k.mark.c_str());
    c->setVAxisTitle(k.title.c_str());
    RecordingDC dc(app);
    print(c, dc);
    const cChartLayout& lay = c->layout();
    std::string down, across;
    for (const Op& op : dc.of(Op::TEXT)) {
      if (op.text.size() != 1) continue;
      // The axis title's letters stand left of the tick labels, about its middle.
      const bool markLetter = op.fg == MARK_TEXT, titleLetter = op.x <= lay.vTitleHeight / 2 + 12;
      if (!markLetter && !titleLetter) continue;
      EXPECT_GE(op.y, lay.plotTop) << op.text;
      EXPECT_LE(op.y, lay.plotTop + lay.plotHeight) << op.text;
      (markLetter ? down : across) += op.text;
    }
    std::string upper = k.mark;
    for (char& ch : upper) ch = (char)toupper((unsigned char)ch);
    if (!k.cut) {
      EXPECT_EQ(down, upper);
      EXPECT_EQ(across, k.title);
      continue;
    }
    ASSERT_GT(down.size(), 10u);
    EXPECT_EQ(down.substr(down.size() - 3), "...");
    EXPECT_EQ(upper.compare(0, down.size() - 3, down, 0, down.size() - 3), 0) << down;
    ASSERT_GT(across.size(), 10u);
    EXPECT_EQ(across.substr(across.size() - 3), "...");
    EXPECT_EQ(k.title.compare(0, across.size() - 3, across, 0, across.size() - 3), 0) << across;
  }
}

TEST_F(ChartTest, PointsOfSeveralSeriesAreEachDrawnOnceInsideThePlot) {
  cVChart* c = chart(CHART_POINTS, 500, 300);
  c->setClusterCount(2);
  for (int i = 0; i < 10; i++) add(c, i, i + 1, FXRGB(0, 0, 200 + i));
  RecordingDC dc(app);
  print(c, dc);
  const cChartLayout& lay = c->layout();
  ASSERT_EQ(lay.slotCount * 2, lay.slotTotal);
  std::vector<int> seen(10, 0);
  for (const Op& op : dc.of(Op::FILL)) {
    if (op.w != 5 || op.h != 5) continue;
    int item = FXBLUEVAL(op.fg) - 200;
    ASSERT_TRUE(item >= 0 && item < 10);
    seen[item]++;
    EXPECT_LT(op.x, lay.plotLeft + lay.plotWidth) << "item " << item;
  }
  for (int i = 0; i < 10; i++) EXPECT_EQ(seen[i], 1) << "item " << i;
}

TEST_F(ChartTest, LineJoinsAcrossAnItemWithoutValue) {
  cVChart* c = chart(CHART_LINES, 400, 300);
  add(c, 0, 1, FXRGB(0, 0, 255));
  add(c, 1, -1000, FXRGB(0, 0, 255));
  add(c, 2, 3, FXRGB(0, 0, 255));
  RecordingDC dc(app);
  print(c, dc);
  const cChartLayout& lay = c->layout();
  std::vector<Op> squares, segments;
  for (const Op& op : dc.of(Op::FILL))
    if (op.fg == FXRGB(0, 0, 255) && op.w == 5) squares.push_back(op);
  for (const Op& op : dc.of(Op::LINE))
    if (op.fg == FXRGB(0, 0, 255)) segments.push_back(op);
  ASSERT_EQ(squares.size(), 2u);
  ASSERT_EQ(segments.size(), 1u);
  // From the first point to the third, at the slot centres.
  EXPECT_EQ(segments[0].x, squares[0].x + 2);
  EXPECT_EQ(segments[0].w, squares[1].x + 2);
  EXPECT_EQ(segments[0].y, squares[0].y + 4);
  EXPECT_EQ(segments[0].h, squares[1].y + 4);
  EXPECT_NEAR(squares[1].x - squares[0].x, 2 * lay.slotWidth, 1);
  EXPECT_EQ(valuelessColumns(dc, lay).size(), 1u);
}

TEST_F(ChartTest, NothingToChartShowsTitleAndMessageInRed) {
  std::string wide = "Case 12 -";
  for (int i = 1; i <= 30; i++) wide += " Northfield";
  struct Case {
    const char* what;
    int items, clusters;
    std::string title, shown;
  } cases[] = {
      {"empty data set", 0, 1, "Case 12", "Case 12"},
      {"more clusters than slots", 3, 20, "Case 12", "Case 12"},
      // Cut with the mark inside the chart's width.
      {"a title wider than the chart", 0, 1, wide, ""},
  };
  const std::string message = oLanguage->getText("str_invalid_data").text();
  ASSERT_FALSE(message.empty());
  FXFont font(app, "helvetica", 7, FXFont::Normal);
  font.create();
  for (const Case& k : cases) {
    cVChart* c = chart(CHART_BARS, 400, 375);
    c->setTitle(k.title.c_str());
    c->setClusterCount(k.clusters);
    for (int i = 0; i < k.items; i++) add(c, i, i + 1);
    RecordingDC dc(app);
    print(c, dc);
    std::vector<Op> texts = dc.of(Op::TEXT);
    ASSERT_EQ(texts.size(), 2u) << k.what;
    if (!k.shown.empty()) {
      EXPECT_EQ(texts[0].text, k.shown);
    } else {
      const std::string& t = texts[0].text;
      ASSERT_GT(t.size(), 3u);
      EXPECT_EQ(t.substr(t.size() - 3), "...") << t;
      EXPECT_EQ(k.title.compare(0, t.size() - 3, t, 0, t.size() - 3), 0) << t;
      EXPECT_LE(font.getTextWidth(t.c_str(), t.size()), 400 - 20) << t;
    }
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[0].y, 20);
    EXPECT_EQ(texts[1].text, message);
    EXPECT_EQ(texts[1].y, 35);
    EXPECT_EQ(texts[0].fg, FXRGB(255, 0, 0));
    EXPECT_EQ(texts[1].fg, FXRGB(255, 0, 0));
    EXPECT_TRUE(dc.of(Op::LINE).empty()) << k.what;
    delete c;
  }
}

// A chart left without a plot was a blank box (too short for its titles and
// legend) or not drawn at all (under 200 x 120): it says why, in red, where
// a chart with nothing to chart does, inside its own box also on paper.
TEST_F(ChartTest, AChartWithoutPlotSaysWhy) {
  struct Case {
    const char* what;
    int width, height, legendEntries;
    const char* title;
  } cases[] = {
      {"a title of two lines and the legend's count leave no plot", 200, 120, 8,
       "Title of two lines in a narrow chart"},
      {"narrower than the least", 199, 400, 0, "Title"},
      {"lower than the least", 400, 119, 0, "Title"},
      {"far lower than the least", 300, 85, 0, "Title"},
  };
  const std::string why = oLanguage->getText("str_chart_toosmall").text();
  ASSERT_FALSE(why.empty());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cVChart* c = chart(CHART_BARS, k.width, k.height);
    c->setTitle(k.title);
    c->setHAxisTitle("Cases");
    c->setVAxisTitle("Titer");
    for (int i = 0; i < 5; i++) add(c, i, i * 10.5);
    for (int i = 0; i < k.legendEntries; i++) c->legendStrings()->insert(FXStringVal(i).text(), "Legend entry");
    RecordingDC dc(app);
    print(c, dc);
    ASSERT_FALSE(dc.of(Op::FILL).empty());
    EXPECT_EQ(dc.of(Op::FILL)[0].w, k.width);
    EXPECT_EQ(dc.of(Op::FILL)[0].h, k.height);
    EXPECT_TRUE(dc.of(Op::LINE).empty());
    std::string said;
    for (const Op& op : dc.of(Op::TEXT)) {
      EXPECT_EQ(op.fg, FXRGB(255, 0, 0));
      if (op.y > 20) said += (said.empty() ? "" : " ") + op.text;
    }
    ASSERT_FALSE(dc.of(Op::TEXT).empty());
    EXPECT_EQ(dc.of(Op::TEXT)[0].y, 20);
    EXPECT_EQ(dc.of(Op::TEXT)[0].text.substr(0, 5), "Title") << "the title first";
    EXPECT_EQ(said, why);
    // Clipped to the chart: a printed page keeps the words off its neighbours.
    ASSERT_FALSE(dc.of(Op::CLIP).empty());
    const Op clip = dc.of(Op::CLIP)[0];
    EXPECT_EQ(clip.x, 0);
    EXPECT_EQ(clip.y, 0);
    EXPECT_EQ(clip.w, k.width);
    EXPECT_EQ(clip.h, k.height);

    delete c;

    // The same on the screen, a picture to look at.
    FXMainWindow* top = new FXMainWindow(app, "Chart", nullptr, nullptr, DECOR_ALL, 0, 0, 500, 500);
    cVChart* shown = new cVChart(top, CHART_BARS, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, k.width, k.height);
    shown->setTitle(k.title);
    add(shown, 0, 1);
    for (int i = 0; i < k.legendEntries; i++) shown->legendStrings()->insert(FXStringVal(i).text(), "Legend entry");
    top->create();
    top->show(PLACEMENT_DEFAULT);
    kvPump();
    EXPECT_TRUE(kvScreenGrab(shown, FXStringFormat("chart-shots/no-plot-%dx%d.png", k.width, k.height).text()));
    delete top;
  }
}

// A chart of a Side by Side report has a bar and a legend entry a case:
// from some 150 cases it was a white box. Every bar is drawn at any number
// of cases, in its own colour; the category labels leave out those that
// would run into the one before; the legend counts the entries it leaves
// out; nothing is drawn outside the chart.
TEST_F(ChartTest, EveryBarIsDrawnAtAnyNumberOfCases) {
  const std::string leftOut = oLanguage->getText("str_chart_legendcut").text();
  for (int cases : {1, 100, 150, 1000, 5000}) {
    SCOPED_TRACE(cases);
    cVChart* c = chart(CHART_BARS, 650, 350);
    c->setTitle("SBS.usr - Side by side");
    c->setHAxisTitle("Cases");
    c->setVAxisTitle("Geometric mean Titer");
    // A colour of its own a case, red and green; only the foot of a bar's
    // gradient (or a plain bar) has blue 3 in the plot.
    auto colourOf = [](int i) { return FXRGB((i + 1) % 256, (i + 1) / 256, 3); };
    for (int i = 0; i < cases; i++) {
      add(c, i, 100 + (i * 37) % 900, colourOf(i), FXStringVal(i + 1).text());
      c->legendStrings()->insert(FXStringVal(i).text(), FXStringFormat("C%04d (4-2) ", i + 1).text());
    }
    RecordingDC dc(app);
    print(c, dc);
    const cChartLayout& lay = c->layout();
    ASSERT_GT(lay.plotHeight, 100) << "the legend took the plot's height";
    std::set<FXColor> bars;
    size_t fills = 0;
    for (const Op& op : dc.of(Op::FILL))
      if (FXBLUEVAL(op.fg) == 3 && op.y >= lay.plotTop && op.y + op.h <= lay.plotTop + lay.plotHeight + 1) {
        bars.insert(op.fg);
        fills++;
        EXPECT_GE(op.w, 1);
      }
    EXPECT_EQ(bars.size(), static_cast<size_t>(cases)) << "bars missing";
    // Bars too thin for a gradient are one rectangle each, from top to foot.
    EXPECT_EQ(lay.plainBars, cases >= 100);
    if (lay.plainBars) {
      EXPECT_EQ(fills, static_cast<size_t>(cases));
    }

    FXFont font(app, "Helvetica", lay.valuePoints, FXFont::Normal);
    font.create();
    const int labelLine = lay.plotTop + lay.plotHeight + lay.valueTextHeight + 3;
    int labels = 0, end = INT_MIN;
    for (const Op& op : dc.of(Op::TEXT)) {
      EXPECT_GE(op.x, 0) << op.text;
      EXPECT_LE(op.x, 650) << op.text;
      EXPECT_GT(op.y, 0) << op.text;
      EXPECT_LE(op.y, 350) << op.text;
      if (op.y != labelLine || op.fg != VALUES) continue;
      EXPECT_GE(op.x, end) << "label " << op.text << " runs into the one before";
      end = op.x + font.getTextWidth(op.text.c_str(), op.text.size());
      labels++;
    }
    EXPECT_GE(labels, 1);
    bool counted = false;
    for (const Op& op : dc.of(Op::TEXT)) counted |= op.text == leftOut + " " + std::to_string(lay.legendLeftOut);
    EXPECT_EQ(counted, lay.legendLeftOut > 0);
    EXPECT_EQ(lay.legendLeftOut > 0, cases > 1);
    delete c;
  }
}

// A gap among the keys, a non-finite value and one beyond the integer scale
// are items without value; a key past the item count is never drawn.
TEST_F(ChartTest, GapsAndUnusableValuesHaveNoValue) {
  cVChart* c = chart(CHART_BARS, 500, 375);
  add(c, 0, 1.5, 0, "L0");
  add(c, 1, std::numeric_limits<double>::quiet_NaN(), 0, "L1");
  add(c, 3, 4e9, FXRGB(255, 0, 255), "L3");
  add(c, 4, 50, FXRGB(255, 0, 255), "L4");
  add(c, 5, std::numeric_limits<double>::infinity(), 0, "L5");
  // Keys 0..4 are the items (five of them): 2 is missing, 5 is past the end.
  ASSERT_EQ(c->dataSet()->no(), 5);
  RecordingDC dc(app);
  print(c, dc);
  const cChartLayout& lay = c->layout();
  EXPECT_EQ(lay.maximum, 50);
  // Columns for nan, the gap and the too large value; then the drawing goes on
  // with item 4 and stops at key 5.
  EXPECT_EQ(valuelessColumns(dc, lay).size(), 3u);
  // Of the two magenta items only item 4 gets a bar, in slot 4.
  std::set<int> magenta;
  for (const Op& op : dc.of(Op::FILL))
    if (op.fg == FXRGB(255, 0, 255)) magenta.insert(op.x);
  EXPECT_EQ(magenta, std::set<int>{static_cast<int>(std::lround(lay.plotLeft + 4 * lay.slotWidth + lay.gap))});
  for (const char* label : {"L0", "L1", "L3", "L4"}) EXPECT_EQ(dc.texts(label).size(), 1u) << label;
  EXPECT_TRUE(dc.texts("L5").empty());
  EXPECT_EQ(dc.texts("50").size(), 2u) << "the top tick and the value of item 4";
  for (const Op& op : dc.of(Op::TEXT)) {
    EXPECT_EQ(op.text.find("nan"), std::string::npos);
    EXPECT_EQ(op.text.find("inf"), std::string::npos);
    EXPECT_EQ(op.text.find("e+09"), std::string::npos);
  }
}

TEST_F(ChartTest, ValueLabelsTooCloseAreSkippedAndMeasuredFromTheLastDrawn) {
  // Find a width where one slot is too narrow for a label and two are enough.
  const int items = 24;
  for (int w = 300; w <= 1200; w += 10) {
    cVChart* c = chart(CHART_POINTS, w, 300);
    for (int i = 0; i < items; i++) add(c, i, 1.23456);
    RecordingDC dc(app);
    print(c, dc);
    const cChartLayout& lay = c->layout();
    FXFont font(app, "Helvetica", lay.valuePoints, FXFont::Normal);
    font.create();
    const int need = font.getTextWidth("1.235") + 6;
    if (lay.slotTotal == items && lay.slotWidth * 1.7 < need && 2 * lay.slotWidth * 1.7 >= need) {
      std::vector<Op> labels = dc.texts("1.235");
      ASSERT_EQ(labels.size(), static_cast<size_t>(items / 2));
      for (size_t i = 1; i < labels.size(); i++)
        EXPECT_NEAR(labels[i].x - labels[i - 1].x, 2 * lay.slotWidth, 1.5);
      return;
    }
    delete c;
  }
  FAIL() << "no width gives labels that need two slots";
}

// Slots of many cases are narrower than their labels. Paper leaves out the
// category labels and values the screen leaves out, chosen by the screen's
// widths although the printed font is narrower, at the scale of a report and
// at one point a unit.
TEST_F(ChartTest, PaperLeavesOutTheLabelsTheScreenLeavesOut) {
  for (FXuint type : {CHART_BARS, CHART_LINES}) {
    for (int cases : {30, 60, 150, 400}) {
      SCOPED_TRACE(std::to_string(cases) + (type == CHART_BARS ? " bars" : " lines"));
      cVChart* c = chart(type, 650, 350);
      for (int i = 0; i < cases; i++)
        add(c, i, 1 + (i * 37 % 900) / 7.0, FXRGB(30, 90, 200), FXStringVal(i + 1).text());
      RecordingDC screen(app);
      print(c, screen);
      const cChartLayout& lay = c->layout();
      // Values over the plot, ticks beside it and category labels under it.
      const int labelLine = lay.plotTop + lay.plotHeight + lay.valueTextHeight + 3;
      auto labels = [&](const std::vector<Op>& ops) {
        std::vector<std::string> out;
        for (const Op& op : ops)
          if (op.kind == Op::TEXT && op.y <= labelLine) out.push_back(op.text);
        return out;
      };
      const std::vector<std::string> shown = labels(screen.ops);
      int categories = 0;
      for (const Op& op : screen.of(Op::TEXT)) categories += op.y == labelLine;
      if (cases >= 60) {
        EXPECT_LT(categories, cases) << "the screen leaves no label out";
      }
      for (const double unitsAcross : {770.0, 0.0}) {
        RecordingPrinter paper(app);
        paper.color = true;
        if (unitsAcross > 0) paper.setHorzUnitsInch(static_cast<float>(unitsAcross / 595.27559 * 72));
        EXPECT_EQ(c->onPaint(nullptr, 0, &paper), 1);
        EXPECT_EQ(labels(paper.ops), shown) << "paper prints other labels, scale " << paper.scaleX;
      }
      delete c;
    }
  }
}

TEST_F(ChartTest, LegendBoxesTakeOwnOrItemColour) {
  cVChart* c = chart(CHART_BARS, 500, 400);
  add(c, 0, 3, FXRGB(0, 0, 160));
  add(c, 1, 2, 0);
  c->legendStrings()->insert("0", "Ref\n255\t0\t0");
  c->legendStrings()->insert("1", "First");
  c->legendStrings()->insert("2", "Second");
  RecordingDC dc(app);
  print(c, dc);
  const int L = c->layout().legendLine;
  // Each box is a gradient whose last (full height) step is the box colour.
  auto boxFoot = [&](FXColor colour) {
    for (const Op& op : dc.of(Op::FILL))
      if (op.fg == colour && op.w == L && op.h == 1) return true;
    return false;
  };
  EXPECT_TRUE(boxFoot(FXRGB(255, 0, 0))) << "own colour of the suffix";
  EXPECT_TRUE(boxFoot(FXRGB(0, 0, 160))) << "first plain entry: item 0 (one own colour before it)";
  EXPECT_TRUE(boxFoot(DATA)) << "second plain entry: item 1 has colour 0";
  for (const char* text : {"Ref", "First", "Second"}) {
    ASSERT_EQ(dc.texts(text).size(), 1u) << text;
    EXPECT_EQ(dc.texts(text)[0].fg, VALUES);
  }
  EXPECT_TRUE(dc.texts("Ref\n255\t0\t0").empty());
}

TEST_F(ChartTest, PatternFillByDominantChannel) {
  cVChart* c = chart(CHART_BARS, 400, 300);
  struct Case {
    FXColor colour;
    Op::Kind element;  // FILL: rectangles, LINE: crosses or pluses
    int ew, eh;
  } cases[] = {
      {FXRGB(255, 0, 0), Op::FILL, 1, 1},
      {FXRGB(30, 200, 30), Op::LINE, 2, 4},   // green: crosses
      {FXRGB(20, 20, 255), Op::LINE, 2, 2},   // blue: pluses
      {FXRGB(128, 128, 128), Op::LINE, 1, 2}, // grey: pluses
  };
  for (const Case& k : cases) {
    RecordingDC dc(app);
    c->fillRectPattern(dc, 10, 20, 30, 12, k.colour);
    ASSERT_GE(dc.ops.size(), 3u);
    EXPECT_EQ(dc.ops.front().kind, Op::CLIP);
    EXPECT_EQ(dc.ops.front().w, 30);
    EXPECT_EQ(dc.ops.back().kind, Op::CLIP) << "clip restored";
    EXPECT_EQ(dc.ops.back().w, 32767);
    EXPECT_EQ(dc.ops[1].kind, Op::FILL);
    EXPECT_EQ(dc.ops[1].fg, BLACK);
    int elements = 0;
    for (size_t i = 2; i + 1 < dc.ops.size(); i++) {
      const Op& op = dc.ops[i];
      EXPECT_EQ(op.kind, k.element);
      EXPECT_EQ(op.fg, WHITE);
      if (op.kind == Op::FILL) {
        EXPECT_EQ(op.w, k.ew);
        EXPECT_EQ(op.h, k.eh);
      }
      elements++;
    }
    EXPECT_GT(elements, 10);
    if (k.colour == FXRGB(30, 200, 30)) {  // a cross: the two diagonals of an element
      EXPECT_EQ(dc.ops[2].w - dc.ops[2].x, k.ew);
      EXPECT_EQ(dc.ops[2].h - dc.ops[2].y, k.eh);
      EXPECT_EQ(dc.ops[3].y - dc.ops[3].h, k.eh);
    }
  }
}

// Thin bars and label boxes gave a zero width, and the walk divided by it.
TEST_F(ChartTest, PatternFillOfBoxUnderOnePixelDrawsNothing) {
  cVChart* c = chart(CHART_BARS, 400, 300);
  struct Case {
    int w, h;
    bool draws;
  } cases[] = {{0, 10, false}, {-1, 10, false}, {5, 0, false}, {0, 0, false}, {1, 10, true}, {10, 1, true}};
  for (const Case& k : cases) {
    RecordingDC dc(app);
    c->fillRectPattern(dc, 3, 4, k.w, k.h, FXRGB(200, 10, 10));
    EXPECT_EQ(!dc.ops.empty(), k.draws) << k.w << "x" << k.h;
  }
}

TEST_F(ChartTest, WheelGoesToTheTarget) {
  struct Target : FXObject {
    FXObject* sender = nullptr;
    FXSelector sel = 0;
    void* data = nullptr;
    long handle(FXObject* s, FXSelector k, void* d) override {
      sender = s;
      sel = k;
      data = d;
      return 7;
    }
  } target;
  cVChart* c = chart(CHART_BARS, 400, 300);
  EXPECT_EQ(c->getTarget(), window);
  c->setTarget(&target);
  FXEvent event;
  const FXSelector wheel = FXSEL(SEL_MOUSEWHEEL, 0);
  EXPECT_EQ(c->handle(window, wheel, &event), 7);
  EXPECT_EQ(target.sender, window);
  EXPECT_EQ(target.sel, wheel);
  EXPECT_EQ(target.data, &event);
  c->setTarget(nullptr);
  EXPECT_EQ(c->handle(window, wheel, &event), 1);
}

// Pictures of the three chart types for people to look at.
TEST_F(ChartTest, ScreenshotsOfPointLineAndBarCharts) {
  struct Case {
    FXuint type;
    const char* file;
    int clusters;
  } cases[] = {
      {CHART_POINTS, "chart-shots/points.png", 1},
      {CHART_LINES, "chart-shots/lines.png", 2},
      {CHART_BARS, "chart-shots/bars.png", 1},
      {CHART_BARS, "chart-shots/bars-clustered.png", 2},
  };
  const double odsA[] = {0.152, 0.874, 1.436, -1000, 0.512, 2.071, 0.95, 0.33};
  const double odsB[] = {0.25, 0.61, 1.12, 1.8, 0.4, 1.5, 0.7, 0.2};
  for (const Case& k : cases) {
    FXMainWindow* top = new FXMainWindow(app, "Chart", nullptr, nullptr, DECOR_ALL, 0, 0, 640, 440);
    cVChart* c = new cVChart(top, k.type, FRAME_NONE | LAYOUT_FILL);
    c->setTitle("Case 2026-118  IBV");
    c->setHAxisTitle("Samples");
    c->setVAxisTitle("S/P");
    c->setClusterCount(k.clusters);
    for (int i = 0; i < 8; i++) {
      const char* labels[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
      add(c, i, odsA[i], FXRGB(30, 90, 200), i == 2 ? "S3\n255\t220\t0" : labels[i],
          odsA[i] == -1000 ? "empty" : (i == 5 ? "\n255\t80\t80" : ""));
    }
    if (k.clusters == 2) {
      for (int i = 0; i < 8; i++) add(c, 8 + i, odsB[i], FXRGB(200, 60, 40));
      c->legendStrings()->insert("0", "Plate 1");
      c->legendStrings()->insert("1", "Plate 2");
    } else {
      c->legendStrings()->insert("0", "Samples");
      c->legendStrings()->insert("1", "Cut-off\n255\t0\t0");
    }
    top->create();
    top->show(PLACEMENT_DEFAULT);
    kvPump();
    EXPECT_TRUE(kvScreenshot(c, k.file)) << k.file;
    EXPECT_GT(FXStat::size(kvPicturePath(k.file).c_str()), 1000) << k.file;
    delete top;
  }
}

namespace {

struct Drawn {
  std::vector<Op> ops;
  int clips = 0;
};

template <class DC>
Drawn drawWith(cVChart* c, DC& dc) {
  EXPECT_EQ(c->onPaint(nullptr, 0, &dc), 1);
  Drawn d{dc.ops, 0};
  for (const Op& op : dc.ops) d.clips += op.kind == Op::CLIP;
  return d;
}

// Runs a program without a shell; its exit code (-1 when it did not exit).
int run(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(ChartTest, BlackAndWhitePrintFillsWithPatterns) {
  cVChart* c = chart(CHART_BARS, 400, 300);
  const FXColor barColour = FXRGB(220, 20, 20);
  add(c, 0, 3, barColour, "A");
  add(c, 1, 2, FXRGB(20, 200, 20), "B", "\n0\t0\t255");  // a coloured box behind its value
  c->legendStrings()->insert("0", "Ref\n255\t0\t0");

  RecordingPrinter bw(app);
  bw.color = false;
  const Drawn patterned = drawWith(c, bw);
  RecordingPrinter colour(app);
  colour.color = true;
  const Drawn gradients = drawWith(c, colour);
  RecordingDC other(app);
  const Drawn plain = drawWith(c, other);

  // Two bars, the value box and the legend box are patterned, each inside
  // its own clip that is then restored.
  EXPECT_EQ(patterned.clips, 8);
  EXPECT_EQ(gradients.clips, 0);
  EXPECT_EQ(plain.clips, 0);
  auto hasFill = [](const Drawn& d, FXColor colour) {
    for (const Op& op : d.ops)
      if (op.kind == Op::FILL && op.fg == colour) return true;
    return false;
  };
  EXPECT_FALSE(hasFill(patterned, barColour));
  EXPECT_TRUE(hasFill(gradients, barColour));
  EXPECT_TRUE(hasFill(plain, barColour));

  // The value over the patterned box is lifted by one text height.
  auto labelY = [](const Drawn& d) {
    for (const Op& op : d.ops)
      if (op.kind == Op::TEXT && op.text == "2" && op.fg == VALUES) return op.y;
    return -1;
  };
  FXFont font(app, "Helvetica", c->layout().valuePoints, FXFont::Normal);
  font.create();
  ASSERT_GT(labelY(gradients), 0);
  EXPECT_EQ(labelY(gradients) - labelY(patterned), font.getTextHeight("2"));
  EXPECT_EQ(labelY(gradients), labelY(plain));
}

// A black-and-white print of a clustered chart of many cases has bars and
// value boxes under two pixels wide; the pattern fill used to divide by zero.
TEST_F(ChartTest, BlackAndWhitePrintOfThinClusteredBars) {
  cVChart* c = chart(CHART_BARS, 300, 260);
  c->setClusterCount(10);
  for (int i = 0; i < 300; i++)
    add(c, i, (i * 37 % 100) / 40.0, FXRGB(40 + i % 200, 200 - i % 150, 90), "", "\n200\t30\t30");
  for (int i = 0; i < 10; i++) c->legendStrings()->insert(FXStringVal(i).text(), FXStringFormat("Case %d", i).text());

  RecordingPrinter bw(app);
  bw.color = false;
  const Drawn d = drawWith(c, bw);
  ASSERT_LT(c->layout().barWidth, 2);
  EXPECT_GT(d.clips, 0);

  kvTempDir tmp;
  const std::string ps = tmp.file("thin.ps");
  FXPrinter job;
  job.name = ps.c_str();
  job.firstpage = job.lastpage = job.currentpage = job.frompage = job.topage = 1;
  job.mediasize = 0;
  job.mediawidth = 595.27559;
  job.mediaheight = 841.88976;
  job.leftmargin = job.rightmargin = job.topmargin = job.bottommargin = 80;
  job.numcopies = 1;
  job.flags = PRINT_DEST_FILE;
  cDCNativePrinter printer(app);
  ASSERT_TRUE(printer.beginPrint(job));
  printer.setHorzUnitsInch(static_cast<float>(770 / job.mediawidth * 72));
  printer.setVertUnitsInch(static_cast<float>(1050 / job.mediaheight * 72));
  ASSERT_TRUE(printer.beginPage(1));
  printer.originX = 40;
  printer.originY = 40;
  EXPECT_EQ(c->onPaint(nullptr, 0, &printer), 1);
  EXPECT_TRUE(printer.endPage());
  ASSERT_TRUE(printer.endPrint());
  EXPECT_EQ(run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", ps}), 0);
  // A picture of the printed page for people to look at.
  run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r144",
       "-sOutputFile=" + kvPicturePath("chart-shots/bars-thin-bw.png"), ps});
}

namespace {

// Charts share their fonts: one for each face, size and weight. A bold font
// and a normal one of the same face and size are two fonts (the legends are
// bold, the messages normal).
TEST_F(ChartTest, SharedFontsAreOnePerFaceSizeAndWeight) {
  const auto bold = kvSharedFont(app, "helvetica", 7, FXFont::Bold);
  const auto normal = kvSharedFont(app, "helvetica", 7, FXFont::Normal);
  EXPECT_NE(bold.get(), normal.get());
  EXPECT_EQ(bold->getWeight(), static_cast<FXuint>(FXFont::Bold));
  EXPECT_EQ(normal->getWeight(), static_cast<FXuint>(FXFont::Normal));
  EXPECT_EQ(kvSharedFont(app, "helvetica", 7, FXFont::Bold).get(), bold.get());
  EXPECT_NE(kvSharedFont(app, "helvetica", 8, FXFont::Bold).get(), bold.get());
  EXPECT_NE(kvSharedFont(app, "courier", 7, FXFont::Bold).get(), bold.get());
}

}  // namespace
