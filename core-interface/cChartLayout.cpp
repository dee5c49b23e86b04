#include "cChartLayout.h"

#include <algorithm>
#include <cmath>

#include "kvLiteral.h"
#include "kvPlatform.h"

bool cChartLayout::hasValue(double v) {
  return v != NO_VALUE && std::isfinite(v) && v <= MAX_VALUE;
}

void cChartLayout::scale(const std::vector<double>& values, int& maximum, int& step) {
  double top = 0;
  if (!values.empty() && hasValue(values[0])) top = std::max(0.0, std::trunc(values[0]));
  for (double v : values)
    if (hasValue(v) && v > top) top = std::ceil(v);
  int m = static_cast<int>(top);
  if (m <= 0) m = 1;
  int t = 1;
  while (m / t >= 10) t *= 10;
  if (m % t) m = (m / t + 1) * t;
  maximum = m;
  step = t;
}

int cChartLayout::valueFontPoints(int width, int height, int slots) {
  double u = std::sqrt(static_cast<double>(width) * height / (std::max(slots, 1) * 1.4));
  int ui = std::isfinite(u) ? static_cast<int>(std::min(u, 1e6)) : 40;
  ui = std::max(40, std::min(100, ui));
  return ui / 10;
}

static int titleBase(int width) { return std::max(50, std::min(70, (width - 5) / 10)); }

int cChartLayout::titleFontPoints(int width) { return static_cast<int>(titleBase(width) * 1.9 / 10); }

int cChartLayout::axisFontPoints(int width) { return static_cast<int>(titleBase(width) * 1.3 / 10); }

int cChartLayout::titleCentre(int width) { return width / 2 + static_cast<int>(width * 0.025); }

int cChartLayout::titleRoom(int width, int border) {
  return std::max(1, 2 * (width - border - 4 - titleCentre(width)));
}

namespace {

// Entries packed in order into rows no wider than the plot, at most `most`
// rows; `width(i)` is asked only of the entries placed and of the first one
// left out.
template <class Width>
std::vector<cChartLayout::Row> packRows(int count, Width&& width, int plotWidth, int most) {
  std::vector<cChartLayout::Row> out;
  for (int i = 0; i < count; i++) {
    const int w = width(i);
    if (out.empty() || out.back().width + w > plotWidth) {
      if (static_cast<int>(out.size()) >= most) break;
      out.push_back({0, 0});
    }
    out.back().width += w;
    out.back().count++;
  }
  return out;
}

int entriesOf(const std::vector<cChartLayout::Row>& rows) {
  int n = 0;
  for (const cChartLayout::Row& r : rows) n += r.count;
  return n;
}

}  // namespace

std::vector<cChartLayout::Row> cChartLayout::legendRows(const std::vector<int>& entryWidths, int plotWidth, int most) {
  return packRows(
      static_cast<int>(entryWidths.size()), [&entryWidths](int i) { return entryWidths[i]; }, plotWidth, most);
}

bool cChartLayout::suffixColor(const FXString& text, FXColor& colour) {
  if (text.find('\n') < 0) return false;
  FXString rest = text.after('\n');
  if (rest.empty()) return false;
  int r = kvParseInt32(rest.section('\t', 0)) & 0xFF;
  int g = kvParseInt32(rest.section('\t', 1)) & 0xFF;
  int b = kvParseInt32(rest.after('\t', 2)) & 0xFF;
  colour = FXRGB(r, g, b);
  return true;
}

FXString cChartLayout::shownText(const FXString& text) {
  FXint at = text.find('\n');
  return kvOneLine(at < 0 ? text : text.left(at));
}

FXColor cChartLayout::lighter(FXColor c, int add) {
  return FXRGB(std::min(255, FXREDVAL(c) + add), std::min(255, FXGREENVAL(c) + add),
               std::min(255, FXBLUEVAL(c) + add));
}

FXColor cChartLayout::darker3(FXColor c) {
  return FXRGB((FXREDVAL(c) - 3) & 0xFF, (FXGREENVAL(c) - 3) & 0xFF, (FXBLUEVAL(c) - 3) & 0xFF);
}

FXColor cChartLayout::gradientColor(FXColor colour, FXColor light, int i, int steps) {
  // Computed from the ends rather than summed step by step, so the foot is
  // exactly the item's colour.
  double f = steps > 0 ? static_cast<double>(i - 1) / steps : 0.0;
  auto mix = [f](int c, int l) { return static_cast<int>(c + (l - c) * f) & 0xFF; };
  return FXRGB(mix(FXREDVAL(colour), FXREDVAL(light)), mix(FXGREENVAL(colour), FXGREENVAL(light)),
               mix(FXBLUEVAL(colour), FXBLUEVAL(light)));
}

cChartLayout::Result cChartLayout::compute(const sChartLayoutInput& in, cChartMetrics& metrics) {
  const int n = static_cast<int>(in.values.size());
  rows.clear();
  legendTexts.clear();
  legendLeftOut = 0;
  slotCount = 0;
  plainBars = false;
  if (n == 0) return EMPTY;
  scale(in.values, maximum, step);
  clusters = std::max(1, in.clusters);
  const int W = in.width, H = in.height, b = in.border;
  const FXString maxText = FXStringVal(maximum);
  // Legend widths, measured once a layout and only as far as its rows
  // reach: the legend font and L stay the same from pass to pass.
  std::vector<int> legendWidths;
  auto legendWidth = [&](int i) {
    while (static_cast<int>(legendWidths.size()) <= i)
      legendWidths.push_back(metrics.textWidth(cChartMetrics::LEGEND, in.legend[legendWidths.size()]) + legendLine + 9);
    return legendWidths[i];
  };
  int N = n;
  for (;;) {
    valuePoints = valueFontPoints(W, H, N);
    titlePoints = titleFontPoints(W);
    axisPoints = axisFontPoints(W);
    metrics.makeFonts(valuePoints, titlePoints, axisPoints);
    titleLines.clear();
    titleLineHeight = titleHeight = 0;
    if (!in.title.empty()) {
      auto measure = [&metrics](const FXchar* text, FXint length) {
        return metrics.textWidth(cChartMetrics::TITLE, FXString(text, length));
      };
      titleLines = kvBreakLinesShortened(in.title, titleRoom(W, b), MAX_TITLE_LINES, measure);
      titleLineHeight = metrics.textHeight(cChartMetrics::TITLE, in.title);
      titleHeight = titleLineHeight * static_cast<int>(titleLines.size());
    }
    vTitleHeight = metrics.textHeight(cChartMetrics::AXIS, in.vAxisTitle);
    hTitleHeight = metrics.textHeight(cChartMetrics::AXIS, in.hAxisTitle);
    valueLabelWidth = metrics.textWidth(cChartMetrics::VALUE, maxText);
    valueTextHeight = metrics.textHeight(cChartMetrics::VALUE, maxText);
    legendLine = metrics.textHeight(cChartMetrics::LEGEND, maxText);
    plotWidth = W - 2 * b - valueLabelWidth - vTitleHeight - 38;
    // The height below the titles that the plot and the legend share.
    const int shared = H - 2 * b - valueTextHeight - hTitleHeight - titleHeight - 53;
    legendHeight = 0;
    legendLeftOut = 0;
    rows.clear();
    if (in.showLegend && !in.legend.empty()) {
      const int count = static_cast<int>(in.legend.size());
      const int rowHeight = static_cast<int>(legendLine * 1.4);
      // The legend takes at most half of it: one entry a case leaves the
      // bars their room at any number of cases. Where entries are left out,
      // the last of its rows says how many.
      const int most = rowHeight > 0 ? std::max(0, (shared / 2 - 15) / rowHeight) : count;
      // An entry wider than the plot is cut to it below.
      auto packedWidth = [&](int i) { return plotWidth > 0 ? std::min(legendWidth(i), plotWidth) : legendWidth(i); };
      rows = packRows(count, packedWidth, plotWidth, most);
      if (entriesOf(rows) < count) {
        rows = packRows(count, packedWidth, plotWidth, most - 1);
        legendLeftOut = count - entriesOf(rows);
      }
      legendHeight = 15 + (static_cast<int>(rows.size()) + (legendLeftOut > 0 ? 1 : 0)) * rowHeight;
    }
    plotLeft = b + valueLabelWidth + vTitleHeight + 28;
    plotTop = b + 38 + titleHeight;
    plotHeight = shared - legendHeight;
    if (plotHeight / N <= 60) break;
    N = plotHeight / 61 + 1;  // the smallest count with at most 60 pixels a slot
  }
  // The entries placed as drawn, those wider than the plot cut to it.
  auto legendMeasure = [&metrics](const FXchar* text, FXint length) {
    return metrics.textWidth(cChartMetrics::LEGEND, FXString(text, length));
  };
  legendTexts.clear();
  for (int i = 0; i < entriesOf(rows); i++)
    legendTexts.push_back(
        legendWidth(i) <= plotWidth
            ? in.legend[i]
            : kvBreakLinesShortened(in.legend[i], std::max(1, plotWidth - legendLine - 9), 1, legendMeasure)[0]);
  slotTotal = N;
  slotCount = N / clusters;
  if (slotCount == 0) return EMPTY;
  if (plotWidth < 1 || plotHeight < 1) return TOO_SMALL;
  pixelsPerStep = static_cast<double>(plotHeight) / (maximum / step);
  pixelsPerUnit = pixelsPerStep / step;
  slotWidth = static_cast<double>(plotWidth) / slotCount;
  gap = slotWidth / 10;
  groupWidth = slotWidth - 2 * gap;
  barWidth = groupWidth / clusters;
  plainBars = barWidth < PLAIN_BAR_WIDTH;
  return READY;
}
