/*
 * Draws a chart of values as points, connected lines or bars into a window's context or, during
 * the printer paint call, into a printer's. paint first checks the size, then compute builds the
 * layout input from the content, and cChartLayout sizes everything through cChartFontMetrics,
 * which makes the value, title and axis fonts as the layout asks for them. drawCanvas, drawAxes
 * and drawData then read the stored layout `lay`, so compute must run before them; drawData ends
 * by drawing the legend and the value labels. Widths that decide what is shown or left out come
 * from the screen measure, so paper leaves out the same things as the screen.
 */
#include "cVChart.h"

#include <climits>
#include <cmath>

#include "cDCNativePrinter.h"
#include "cLanguage.h"
#include "core.h"
#include "kvDraw.h"
#include "kvLiteral.h"
#include "kvSharedFont.h"

namespace {

// Halves away from zero.
int r(double x) { return static_cast<int>(std::lround(x)); }

// Items and legend texts are keyed by the decimal index: 12 becomes "12".
FXString keyOf(int i) { return FXStringVal(i); }

}  // namespace

// The chart's fonts as seen by the layout: a pass asks for the sizes it
// needs, and only a size that changed takes another font.
class cChartFontMetrics : public cChartMetrics {
public:
  // Lives only inside compute, so the chart always outlives it.
  explicit cChartFontMetrics(cVChart* c) : chart(c) {}
  // The three arrays run in the same order as fontPoints: value, title, axis. Value text is normal
  // weight, titles are bold.
  void makeFonts(int valuePoints, int titlePoints, int axisPoints) override {
    FXApp* app = chart->getApp();
    const int points[3] = {valuePoints, titlePoints, axisPoints};
    std::shared_ptr<FXFont>* fonts[3] = {&chart->valueFont, &chart->titleFont, &chart->axisFont};
    for (int i = 0; i < 3; i++) {
      // A font that exists at an unchanged size is kept; a pass asking for 8 points again takes no
      // new font.
      if (*fonts[i] && chart->fontPoints[i] == points[i]) continue;
      *fonts[i] = kvSharedFont(app, "Helvetica", points[i], i == 0 ? FXFont::Normal : FXFont::Bold);
      chart->fontPoints[i] = points[i];
    }
    // Every font, reused or new, is created before the layout measures with it.
    for (std::shared_ptr<FXFont>* font : fonts) (*font)->create();
  }
  // This is the screen's measure even while printing, so the page is laid out the way the screen
  // lays it out.
  int textWidth(Font f, const FXString& text) override {
    return kvDraw::screenMeasure(font(f))(text.text(), text.length());
  }
  int textHeight(Font f, const FXString& text) override { return font(f)->getTextHeight(text); }

private:
  // Any other Font value maps to the legend font. It is made in the constructor, created in
  // compute, and never resized by makeFonts.
  FXFont* font(Font f) {
    switch (f) {
      case VALUE: return chart->valueFont.get();
      case TITLE: return chart->titleFont.get();
      case AXIS: return chart->axisFont.get();
      default: return chart->legendFont.get();
    }
  }
  cVChart* chart;
};

FXDEFMAP(cVChart) cVChartMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cVChart::onPaint),
    FXMAPFUNC(SEL_MOUSEWHEEL, 0, cVChart::onEvtRedir),
};
FXIMPLEMENT(cVChart, FXFrame, cVChartMap, ARRAYNUMBER(cVChartMap))

cVChart::cVChart(FXComposite* parent, FXuint type, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXFrame(parent, opts, x, y, w, h, 0, 0, 0, 0), content(type) {
  // The parent becomes the target, so wheel events redirected by onEvtRedir reach the composite
  // holding the chart.
  setTarget(parent);
  enable();
  // The legend keeps this fixed 7-point bold font; the layout never asks for another.
  legendFont = kvSharedFont(getApp(), "helvetica", 7, FXFont::Bold);
}

// The shared fonts are released with their shared_ptr members.
cVChart::~cVChart() {}

void cVChart::create() { FXFrame::create(); }

long cVChart::onEvtRedir(FXObject* sender, FXSelector sel, void* ptr) {
  FXObject* tgt = getTarget();
  // With no target, the event still counts as handled.
  return tgt ? tgt->handle(sender, sel, ptr) : 1;
}

// The value is rounded to three decimals before "%g": 2.34567 gives 2345.67, which rounds to 2346
// and prints as "2.346"; 1.5 prints as "1.5".
FXString cVChart::sampleVal(double v) { return FXStringFormat("%g", std::round(v * 1000) / 1000); }

long cVChart::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  // The printing flag is true only for the duration of this paint, so patternFill can tell a print
  // job from a screen paint.
  if (kvDraw::printerPaint(sender, sel, ptr, [this](FXDC& dc) {
        printing = true;
        paint(dc);
        printing = false;
      }))
    return 1;
  // Charts stand in long scrolled columns and on pages not shown: the
  // display exposes one when it comes into view.
  if (!kvDraw::onScreen(this)) return 1;
  // The expose event passed in lets the window's context cover just the exposed area.
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  paint(dc);
  return 1;
}

// The checks run in order: a window under 200 by 120 never gets laid out; compute returns false
// only for an empty layout; the layout itself may still find the chart too small. Only a full
// layout reaches the three draw calls, which read `lay`.
void cVChart::paint(FXDC& dc) {
  if (width < 200 || height < 120) {
    drawMessage(dc, kvText("str_chart_toosmall"));
  } else if (!compute(dc)) {
    drawMessage(dc, kvText("str_invalid_data"));
  } else if (state == cChartLayout::TOO_SMALL) {
    drawMessage(dc, kvText("str_chart_toosmall"));
  } else {
    dc.clearClipRectangle();
    drawCanvas(dc);
    drawAxes(dc);
    drawData(dc);
  }
}

// The message font is made once, on first use, as 7-point normal, and is created again at every
// call before drawing.
void cVChart::drawMessage(FXDC& dc, const FXString& reason) {
  drawCanvas(dc);
  if (!messageFont) messageFont = kvSharedFont(getApp(), "helvetica", 7, FXFont::Normal);
  messageFont->create();
  // Inside the chart, also on paper, whatever its size.
  dc.setClipRectangle(0, 0, width, height);
  dc.setFont(messageFont.get());
  dc.setForeground(FXRGB(255, 0, 0));
  const kvTextMeasure measure = kvDraw::screenMeasure(messageFont.get());
  // A width under 21 still gives one pixel of room: width 15 gives 1, not -5.
  const int room = FXMAX(1, width - 20);
  if (!content.getTitle().empty())
    drawString(dc, 10, 20, kvBreakLinesShortened(kvOneLine(content.getTitle()), room, 1, measure)[0]);
  int y = 35;
  for (const FXString& line : kvBreakLinesShortened(reason, room, 3, measure)) {
    drawString(dc, 10, y, line);
    y += 15;
  }
  dc.setFont(legendFont.get());
}

const sChartObject* cVChart::item(int key) const {
  // Keys at or beyond the item count are missing (the drawing stops there);
  // a key missing among them reads as an item without value.
  static const sChartObject gapItem;
  // Negative keys and keys at or past the item count give null, which the drawing loops treat as
  // the end of the data.
  if (key < 0 || key >= content.dataSet()->no()) return nullptr;
  const sChartObject* it = static_cast<const sChartObject*>(content.dataSet()->find(keyOf(key).text()));
  return it ? it : &gapItem;
}

bool cVChart::patternFill(FXDC& dc) const {
  // Only a black-and-white print job gets patterns; colour jobs, screens and
  // other device contexts get the gradients.
  if (!printing) return false;
  // Only a cNativePrinter context whose color flag is off gets patterns.
  const cDCNativePrinter* printer = dynamic_cast<const cDCNativePrinter*>(&dc);
  return printer && !printer->color;
}

// Builds the layout input from the chart's size and content, runs the layout, and keeps its result
// in `state` for paint.
bool cVChart::compute(FXDC&) {
  sChartLayoutInput in;
  in.width = width;
  in.height = height;
  in.border = border;
  in.clusters = content.getClusterCount();
  // A stored id in the title (a case's) may hold a TAB or a line break.
  in.title = kvOneLine(content.getTitle());
  in.hAxisTitle = content.getHAxisTitle();
  in.vAxisTitle = content.getVAxisTitle();
  in.showLegend = showLegend;
  const int n = content.dataSet()->no();
  for (int i = 0; i < n; i++) {
    sChartObject* it = static_cast<sChartObject*>(content.dataSet()->find(keyOf(i).text()));
    // A negative value is set to 0 in the stored item itself, so the drawing reads 0 as well: -3.2
    // becomes 0.
    if (it && cChartLayout::hasValue(it->value) && it->value < 0) it->value = 0;
    // A missing key still takes its place as NO_VALUE, so every later value keeps its index.
    in.values.push_back(it ? it->value : cChartLayout::NO_VALUE);
  }
  const FXStringDict* legend = content.legendStrings();
  for (int i = 0; i < legend->no(); i++) {
    const char* text = legend->find(keyOf(i).text());
    // A missing legend key gives an empty text, keeping the legend indices aligned with their
    // keys.
    in.legend.push_back(cChartLayout::shownText(text ? text : ""));
  }
  // The legend font is never made by makeFonts, so it is created here before the layout measures
  // legend texts.
  legendFont->create();
  cChartFontMetrics metrics(this);
  state = lay.compute(in, metrics);
  return state != cChartLayout::EMPTY;
}

void cVChart::drawCanvas(FXDC& dc) {
  dc.setForeground(canvasColor);
  dc.fillRectangle(0, 0, width, height);
}

void cVChart::drawString(FXDC& dc, int x, int y, const FXString& text) {
  // The character form: the printer context draws nothing for string objects.
  kvDraw::text(dc, dc.getFont(), x, y, text.text(), text.length());
}

void cVChart::fillBox(FXDC& dc, int x, int y, int w, int h) {
  // Zero or negative sizes draw nothing, as the label box's width SW - 4 can be for slots under 5
  // pixels wide.
  if (w > 0 && h > 0) dc.fillRectangle(x, y, w, h);
}

void cVChart::drawDown(FXDC& dc, FXFont* font, const FXString& text, int centreX, int step) {
  // A text longer than the plot is high shows its beginning, ending in "...":
  // it stays inside the chart, on paper too, where nothing cuts it.
  FXString shown = text;
  // A step of 0 allows the whole text. Otherwise, with plotHeight 100 and step 12, at most 8
  // characters fit.
  const int most = step > 0 ? FXMAX(lay.plotHeight / step, 1) : text.count();
  // Ten characters with room for 8 keep 5 and add "...". With room for only 2, no characters are
  // kept and the text becomes "..".
  if (shown.count() > most) shown = shown.left(shown.offset(FXMAX(most - 3, 0))) + FXString("...").left(FXMIN(most, 3));
  int chars = shown.count();
  // The column is centred on the plot. With plotTop 40, plotHeight 100, step 12 and 8 characters,
  // the first baseline is 40 + 50 - 48 + 12 = 54 and the last is 138.
  int y = lay.plotTop + lay.plotHeight / 2 - (step * chars) / 2 + step;
  // The walk steps by characters (inc and extent), not bytes, so a multi-byte character is never
  // split.
  for (FXint p = 0; p < shown.length(); p = shown.inc(p)) {
    FXString ch = shown.mid(p, shown.extent(p));
    drawString(dc, centreX - kvDraw::textWidth(dc, font, ch) / 2, y, ch);
    y += step;
  }
}

// Fills the plot, then draws the left axis, value ticks and grid, slot marks, slot labels, the
// title and the two axis titles, all from the stored layout.
void cVChart::drawAxes(FXDC& dc) {
  const int PL = lay.plotLeft, PT = lay.plotTop, PW = lay.plotWidth, PH = lay.plotHeight;
  const double SW = lay.slotWidth;
  dc.setForeground(cChartLayout::darker3(canvasColor));
  dc.fillRectangle(PL, PT, PW, PH);

  dc.setForeground(axesColor);
  dc.drawLine(PL - 1, PT, PL - 1, PT + PH + 6);
  if (showGrid) {
    dc.setForeground(gridColor);
    dc.drawLine(PL + PW, PT, PL + PW, PT + PH);
  }

  dc.setFont(valueFont.get());
  dc.setForeground(axesColor);
  // Offset that centres a value label on its tick: a text height of 14 gives 5.
  const int o = static_cast<int>(lay.valueTextHeight / 2.8);
  drawString(dc, PL - kvDraw::textWidth(dc, valueFont.get(), "0", 1) - 9, PT + PH + o, "0");
  // Counted steps: the scale never needs more than M / t ticks.
  const int ticks = lay.maximum / lay.step;
  for (int j = 1; j <= ticks; j++) {
    double y = PT + PH - j * lay.pixelsPerStep;
    // A tick more than a pixel above the plot's top ends the scale. For example, maximum 100 with
    // step 20 gives five ticks.
    if (y < PT - 1) break;
    const int yi = static_cast<int>(y);
    FXString text = FXStringVal(j * lay.step);
    dc.setForeground(axesColor);
    dc.drawLine(PL - 1, yi, PL - 6, yi);
    drawString(dc, PL - kvDraw::textWidth(dc, valueFont.get(), text) - 9, yi + o, text);
    if (showGrid) {
      dc.setForeground(gridColor);
      dc.drawLine(PL, yi, PL + PW, yi);
    }
  }

  // Narrow slots get no boundary or centre marks; a label actually drawn still gets its own centre
  // mark.
  const bool slotMarks = SW >= cChartLayout::MARKED_SLOT_WIDTH;
  for (int j = 1; slotMarks && PL + j * SW <= PL + PW + 1; j++) {
    const double x = PL + j * SW;
    const int xi = r(x);
    dc.setForeground(axesColor);
    dc.drawLine(xi, PT + PH + 1, xi, PT + PH + 6);
    // Vertical grid lines at slot boundaries are drawn only for points and lines, never for bars.
    if (content.getType() != CHART_BARS) {
      dc.setForeground(gridColor);
      dc.drawLine(xi, PT + PH, xi, PT);
    }
  }

  // A label that would run into the one before it is left out (slots of
  // many cases are narrower than their numbers), decided by the screen's
  // widths so that paper leaves out the same.
  const kvTextMeasure screenWidth = kvDraw::screenMeasure(valueFont.get());
  int labelsEnd = INT_MIN;  // right edge of the last label drawn, and a gap
  for (int k = 0; k < lay.slotCount; k++) {
    double x = PL + SW / 2 + k * SW;
    if (x > PL + PW + 1) break;
    const int xi = r(x);
    dc.setForeground(valuesColor);
    if (slotMarks) dc.drawLine(xi, PT + PH + 2, xi, PT + PH + 3);
    const sChartObject* it = item(k);
    // A missing item skips only its label; the later slots are still labelled.
    if (!it) continue;
    FXColor own;
    // A label with a colour suffix gets a box of that colour even when its text is left out. With
    // SW = 20, the box starts at xi - 8 and is 16 wide.
    if (cChartLayout::suffixColor(it->label, own)) {
      dc.setForeground(own);
      fillBox(dc, xi - static_cast<int>(SW / 2) + 2, PT + PH + 4, static_cast<int>(SW) - 4,
              lay.valueTextHeight + 2);
      dc.setForeground(valuesColor);
    }
    if (xi < labelsEnd) continue;
    const FXString text = cChartLayout::shownText(it->label);
    const int shownWidth = screenWidth(text.text(), text.length());
    // A label whose left half reaches the previous label's end is left out: with labelsEnd 54, a
    // 20-pixel label centred at 60 starts at 50 and is skipped.
    if (xi - shownWidth / 2 < labelsEnd) continue;
    if (!slotMarks) dc.drawLine(xi, PT + PH + 2, xi, PT + PH + 3);
    drawString(dc, xi - kvDraw::textWidth(dc, valueFont.get(), text) / 2, PT + PH + lay.valueTextHeight + 3, text);
    // A 21-pixel label at 60 ends at 60 + 21 - 10 = 71, plus the 4-pixel gap gives 75. An empty
    // text moves nothing.
    if (!text.empty()) labelsEnd = xi + shownWidth - shownWidth / 2 + 4;
  }

  dc.setForeground(axesColor);
  if (!lay.titleLines.empty()) {
    dc.setFont(titleFont.get());
    int y = static_cast<int>(lay.titleLineHeight / 1.2) + border + 19;
    for (const FXString& line : lay.titleLines) {
      drawString(dc, cChartLayout::titleCentre(width) - kvDraw::textWidth(dc, titleFont.get(), line) / 2, y, line);
      y += lay.titleLineHeight;
    }
  }
  const FXString& hTitle = content.getHAxisTitle();
  const FXString& vTitle = content.getVAxisTitle();
  if (!hTitle.empty()) {
    dc.setFont(axisFont.get());
    // The horizontal title is centred under the plot, below the slot labels.
    drawString(dc, PL + PW / 2 - kvDraw::textWidth(dc, axisFont.get(), hTitle) / 2,
               PT + PH + lay.valueTextHeight + axisFont->getTextHeight(hTitle) + 11, hTitle);
  }
  if (!vTitle.empty()) {
    dc.setFont(axisFont.get());
    // The vertical title runs down the left margin, one character every vTitleHeight / 1.1 pixels.
    drawDown(dc, axisFont.get(), vTitle, lay.vTitleHeight / 2 + border + 10, static_cast<int>(lay.vTitleHeight / 1.1));
  }
}

// Item k of series c is key k + c*s. A missing item stops all drawing of data; an item without
// value shades its place in the grid colour over the plot's whole height.
void cVChart::drawData(FXDC& dc) {
  const int PL = lay.plotLeft, PT = lay.plotTop, PW = lay.plotWidth, PH = lay.plotHeight;
  const double SW = lay.slotWidth, BW = lay.barWidth, gap = lay.gap;
  const int s = lay.slotCount, K = lay.clusters;
  dc.setFont(valueFont.get());
  // With value 2.5 and 40 pixels per unit, the height is 100.
  auto heightOf = [&](const sChartObject* it) { return r(it->value * lay.pixelsPerUnit); };

  if (content.getType() == CHART_POINTS) {
    bool stop = false;
    // Slot k of series c is key k + c*s; slots past s would repeat later series.
    for (int k = 0; k < s && !stop && PL + k * SW <= PL + PW; k++) {
      const double x0 = PL + k * SW;
      for (int c = 0; c < K && !stop; c++) {
        const int key = k + c * s;
        // Keys past slotTotal are skipped, not treated as the end. With s = 10 and slotTotal 25,
        // key 25 (k = 5, c = 2) is skipped while c = 0 and c = 1 still draw.
        if (key >= lay.slotTotal) continue;
        const double x = x0 + gap + c * BW;
        const sChartObject* it = item(key);
        if (!it) {
          stop = true;
        } else if (!cChartLayout::hasValue(it->value)) {
          dc.setForeground(gridColor);
          fillBox(dc, r(x), PT, r(r(x + BW) - x), PH);
        } else {
          dc.setForeground(itemColor(it));
          // Each point is a 5-by-5 square, placed about the middle of its bar width.
          dc.fillRectangle(r(x) + static_cast<int>(BW) / 2 - 1, PT + PH - heightOf(it) - 2, 5, 5);
        }
      }
    }
  } else if (content.getType() == CHART_LINES) {
    bool stop = false;
    // Each series is walked on its own, so `previous` resets and no line joins one series to the
    // next. A gap leaves `previous` as it was, so the line bridges the gap to the next value.
    for (int c = 0; c < K && !stop; c++) {
      bool previous = false;
      int px = 0, py = 0;
      for (int k = 0; k < s && !stop && PL + k * SW <= PL + PW; k++) {
        const double x = PL + k * SW + SW / 2;
        const sChartObject* it = item(c * s + k);
        if (!it) {
          stop = true;
        } else if (!cChartLayout::hasValue(it->value)) {
          dc.setForeground(gridColor);
          fillBox(dc, r(x - SW / 2 + gap), PT, r(r(x + BW) - x), PH);
        } else {
          const int xi = r(x), yi = PT + PH - heightOf(it);
          dc.setForeground(itemColor(it));
          if (previous) dc.drawLine(px + 1, py + 2, xi + 1, yi + 2);
          dc.fillRectangle(xi - 1, yi - 2, 5, 5);
          previous = true;
          px = xi;
          py = yi;
        }
      }
    }
  } else {
    // The choice between patterns and gradients is made once for every bar.
    const bool pattern = patternFill(dc);
    bool stop = false;
    for (int k = 0; k < s && !stop && PL + k * SW <= PL + PW; k++) {
      const double x0 = PL + k * SW;
      for (int c = 0; c < K && !stop; c++) {
        const double x = x0 + gap + c * BW;
        // The width comes from the rounded right edge. For x = 10.4 and BW = 7.3, r(17.7) = 18 and
        // 18 - 10.4 rounds to 8, so the bar covers 10 to 17 and its outline stands at 18.
        const int w = r(r(x + BW) - x);
        const sChartObject* it = item(k + c * s);
        if (!it) {
          stop = true;
        } else if (!cChartLayout::hasValue(it->value)) {
          dc.setForeground(gridColor);
          fillBox(dc, r(x), PT, lay.plainBars ? FXMAX(w, 1) : w, PH);
        } else if (lay.plainBars) {
          // One rectangle a bar, a pixel wide at least: thousands of cases
          // draw and print as quickly as a few.
          dc.setForeground(itemColor(it));
          // The extra pixel of height reaches down to the baseline.
          fillBox(dc, r(x), PT + PH - heightOf(it), FXMAX(w, 1), heightOf(it) + 1);
        } else {
          const int h = heightOf(it);
          const FXColor colour = itemColor(it);
          if (pattern) {
            fillRectPattern(dc, r(x), PT + PH - h, w, h + 1, colour);
          } else {
            const FXColor light = cChartLayout::lighter(colour, 120);
            // Boxes from the tallest down each start at the baseline, so the last one drawn, i =
            // 1, leaves every row in the colour for its own height. That costs h fills a bar,
            // which is why plainBars exists.
            for (int i = h; i >= 1; i--) {
              dc.setForeground(cChartLayout::gradientColor(colour, light, i, h));
              fillBox(dc, r(x), PT + PH - i, w, i + 1);
            }
          }
          // The outline has a top and two sides only; the baseline drawn after the loop closes the
          // bottom.
          dc.setForeground(axesColor);
          dc.drawLine(r(x), PT + PH - h, r(x + BW), PT + PH - h);
          dc.drawLine(r(x), PT + PH - h, r(x), PT + PH + 1);
          dc.drawLine(r(x + BW), PT + PH - h, r(x + BW), PT + PH + 1);
        }
      }
    }
  }

  dc.setForeground(axesColor);
  // The baseline is drawn after the data so it lies over the bars' feet.
  dc.drawLine(PL - 6, PT + PH + 1, PL + PW, PT + PH + 1);
  drawLegend(dc);
  drawValueLabels(dc);
}

void cVChart::drawLegend(FXDC& dc) {
  const FXStringDict* legend = content.legendStrings();
  const int K = lay.clusters, strings = legend->no();
  if (!showLegend || strings == 0) return;
  // With several clusters, the legend is drawn only if every cluster has both a text and an item.
  if (K != 1 && (K > strings || K > lay.slotTotal)) return;
  // Cluster c starts at key c*s, so entry e takes its colour from item e*s; a single series takes
  // one item per entry.
  const int stride = K == 1 ? 1 : lay.slotCount;
  const int L = lay.legendLine;
  const bool pattern = patternFill(dc);
  dc.setFont(legendFont.get());
  int e = 0, q = 0;
  // The entries' texts as the layout cut them, the same on paper.
  auto shownAt = [this](int i) { return i < (int)lay.legendTexts.size() ? lay.legendTexts[i] : FXString(); };
  for (size_t row = 0; row < lay.rows.size(); row++) {
    // The row centred by its width as drawn (on paper, in the printed font).
    int rowWidth = 0;
    for (int j = 0; j < lay.rows[row].count; j++)
      rowWidth += kvDraw::textWidth(dc, legendFont.get(), shownAt(e + j)) + L + 9;
    int x = lay.plotLeft + lay.plotWidth / 2 - rowWidth / 2;
    // Rows sit 2L + hTitleHeight + 24 below the plot and L * 1.4 apart: with L = 10, row 1 starts
    // 14 pixels under row 0.
    const int y = lay.plotTop + lay.plotHeight + 2 * L + lay.hTitleHeight +
                  static_cast<int>(row) * static_cast<int>(L * 1.4) + 24;
    for (int j = 0; j < lay.rows[row].count; j++, e++) {
      const char* raw = legend->find(keyOf(e).text());
      const FXString text = raw ? raw : "";
      const FXString shown = shownAt(e);
      FXColor own = 0;
      const bool hasOwn = cChartLayout::suffixColor(text, own);
      if (hasOwn) q++;
      // An entry with its own colour does not use up an item. If entry 0 has one, entry 2 with q =
      // 1 reads item 1 * stride.
      const sChartObject* it = item((e - q) * stride);
      // An entry with neither an item nor a text ends the legend.
      if (!it && shown.empty()) return;
      FXColor colour = hasOwn ? own : (it && it->color ? it->color : dataColor);
      if (pattern) {
        fillRectPattern(dc, x, y - L, L, L, colour);
      } else {
        const FXColor light = cChartLayout::lighter(colour, 150);
        for (int i = L; i >= 1; i--) {
          dc.setForeground(cChartLayout::gradientColor(colour, light, i, L));
          dc.fillRectangle(x, y - i, L, i);
        }
      }
      dc.setForeground(axesColor);
      dc.drawRectangle(x, y - L, L, L);
      x += L + 3;
      dc.setForeground(valuesColor);
      drawString(dc, x, y - static_cast<int>(L * 0.1), shown);
      x += kvDraw::textWidth(dc, legendFont.get(), shown) + 6;
    }
  }
  if (lay.legendLeftOut > 0) {
    // The row below the entries shown says how many were left out.
    const FXString note = kvText("str_chart_legendcut") + " " + FXStringVal(lay.legendLeftOut);
    const FXString shown =
        kvBreakLinesShortened(note, FXMAX(1, width - 2 * border - 8), 1, kvDraw::screenMeasure(legendFont.get()))[0];
    const int w = kvDraw::textWidth(dc, legendFont.get(), shown);
    const int x = FXMAX(border + 4, lay.plotLeft + lay.plotWidth / 2 - w / 2);
    const int y = lay.plotTop + lay.plotHeight + 2 * L + lay.hTitleHeight +
                  static_cast<int>(lay.rows.size()) * static_cast<int>(L * 1.4) + 24;
    dc.setForeground(valuesColor);
    drawString(dc, x, y - static_cast<int>(L * 0.1), shown);
  }
}

// p runs along the plot (BW a bar, 2*gap a slot) and p0 holds where the last value label was
// drawn. A label shows only when (p - p0) * 1.7 reaches its width + 6: with BW 10 and a 24-pixel
// text, every second bar gets one.
void cVChart::drawValueLabels(FXDC& dc) {
  if (!showValues) return;
  const int PL = lay.plotLeft, PT = lay.plotTop, PW = lay.plotWidth, PH = lay.plotHeight;
  const double SW = lay.slotWidth, BW = lay.barWidth, gap = lay.gap;
  const int s = lay.slotCount, K = lay.clusters;
  const bool lines = content.getType() == CHART_LINES;
  const bool pattern = patternFill(dc);
  const int vth = lay.valueTextHeight;
  dc.setFont(valueFont.get());
  // Starting p0 at -100 lets the first label draw if it is at most 164 pixels wide.
  double p = 0, p0 = -100;
  for (int k = 0; k < s && PL + k * SW <= PL + PW + 1; k++) {
    // For lines, every series labels the slot's centre, so x stays put; for bars, x starts past
    // the gap and moves one bar per cluster.
    double x = PL + k * SW + (lines ? SW / 2 : gap);
    for (int c = 0; c < K; c++) {
      const sChartObject* it = item(k + c * s);
      // The first missing item ends all the labels.
      if (!it) return;
      if (!cChartLayout::hasValue(it->value)) {
        FXString text = cChartLayout::shownText(it->mark);
        text.upper();
        const double xc = lines ? x - SW / 2 + gap : x;
        dc.setForeground(FXRGB(200, 0, 0));
        drawDown(dc, valueFont.get(), text, r(xc) + static_cast<int>(BW) / 2, static_cast<int>(vth / 1.1));
        // Marks of items without value are always written, in red and upper case, and they count
        // as a drawn label for spacing.
        p0 = p;
      } else {
        const FXString text = sampleVal(it->value);
        // Whether a label fits is judged by the screen's width, so paper shows the same labels.
        const int tw = kvDraw::screenMeasure(valueFont.get())(text.text(), text.length());
        const int h2 = r(it->value * lay.pixelsPerUnit) + 2;
        if ((p - p0) * 1.7 >= tw + 6) {
          int lift = 0;
          FXColor markColour;
          if (cChartLayout::suffixColor(it->mark, markColour)) {
            const int xb = lines ? r(x) - static_cast<int>(BW / 2) + 1 : r(x) + 1;
            const int yb = PT + PH - h2 - vth - 2, wb = static_cast<int>(BW) - 1, hb = vth + 2;
            if (pattern) {
              fillRectPattern(dc, xb, yb, wb, hb, markColour);
              // On paper, the text is lifted by its own height, so it stands above the patterned
              // box rather than on it.
              lift = valueFont->getTextHeight(text);
            } else {
              dc.setForeground(markColour);
              fillBox(dc, xb, yb, wb, hb);
            }
            const FXuint lineWidth = dc.getLineWidth();
            // The box outline is drawn one pixel wide; the caller's line width is restored after
            // it.
            dc.setLineWidth(1);
            dc.setForeground(valuesColor);
            if (wb > 0) dc.drawRectangle(xb, yb, wb, hb);
            dc.setLineWidth(lineWidth);
          }
          // Centred by the width as drawn; whether it fits is the screen's layout.
          const int dw = kvDraw::textWidth(dc, valueFont.get(), text);
          const int xt = lines ? r(x) - dw / 2 + 1 : r(x) + static_cast<int>(BW) / 2 - dw / 2 + 1;
          dc.setForeground(valuesColor);
          drawString(dc, xt, PT + PH - h2 - 3 - lift, text);
          p0 = p;
        }
      }
      p += BW;
      if (!lines) x += BW;
    }
    p += 2 * gap;
  }
}

void cVChart::fillRectPattern(FXDC& dc, int x, int y, int w, int h, FXColor colour) {
  // The walk takes positions modulo the width: nothing to fill under a pixel.
  if (w < 1 || h < 1) return;
  const int R = FXREDVAL(colour), G = FXGREENVAL(colour), B = FXBLUEVAL(colour);
  // Each channel taken modulo 56 picks the gap (0 to 2), the element height (0 to 6) and the
  // element width (0 to 4), with zeros raised to 1. RGB(200,100,50) gives g 1, eh 5, ew 4, and
  // since 150 < 200 it draws solid 4-by-5 blocks.
  int g = (R % 56) * 3 / 56, eh = (G % 56) / 8, ew = (B % 56) * 5 / 56;
  if (!g) g = 1;
  if (!eh) eh = 1;
  if (!ew) ew = 1;
  // The box's clip keeps elements that straddle its edge inside it; the caller's clip comes back
  // at the end.
  const FXRectangle saved = dc.getClipRectangle();
  dc.setClipRectangle(x, y, w, h);
  dc.setForeground(FXRGB(0, 0, 0));
  dc.fillRectangle(x, y, w, h);
  dc.setForeground(FXRGB(255, 255, 255));
  int px = 0, py = 0;
  while (py < h) {
    const int ax = x + px, ay = y + py;
    // A dominant red draws white blocks, a dominant green draws crosses, and anything else draws
    // plus signs, all on black.
    if (G + B < R) {
      dc.fillRectangle(ax, ay, ew, eh);
    } else if (R + B < G) {
      dc.drawLine(ax, ay, ax + ew, ay + eh);
      dc.drawLine(ax, ay + eh, ax + ew, ay);
    } else {
      dc.drawLine(ax + ew / 2, ay, ax + ew / 2, ay + eh);
      dc.drawLine(ax, ay + eh / 2, ax + ew, ay + eh / 2);
    }
    px += g + ew;
    if (px > w) {
      py += g + eh;
      // A row that passes the width starts the next at a negative offset. With w = 12 and step 5,
      // px reaches 15 and becomes 3 - 12 = -9, so the rows are staggered.
      px = px % w - w;
    }
  }
  dc.setClipRectangle(saved);
}
