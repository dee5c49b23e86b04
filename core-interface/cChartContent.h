#pragma once
// What a chart shows: its title, axis titles, type, items, legend and
// clusters. A chart widget holds one; a window with more charts than it shows at once keeps one per
// chart and hands it to a widget when that chart comes into view.
#include <fx.h>

#include "sChartObject.h"

enum { CHART_POINTS = 0, CHART_LINES = 0x1000, CHART_BARS = 0x2000 };

class cChartContent {
public:
  explicit cChartContent(FXuint type = CHART_POINTS);
  cChartContent(const cChartContent& other);
  cChartContent(cChartContent&& other) noexcept;
  cChartContent& operator=(const cChartContent& other);
  cChartContent& operator=(cChartContent&& other) noexcept;
  ~cChartContent();

  void setTitle(const FXString& text) { title = text; }
  void setHAxisTitle(const FXString& text) { hAxisTitle = text; }
  void setVAxisTitle(const FXString& text) { vAxisTitle = text; }
  const FXString& getTitle() const { return title; }
  const FXString& getHAxisTitle() const { return hAxisTitle; }
  const FXString& getVAxisTitle() const { return vAxisTitle; }
  // 0 points, 0x1000 lines, 0x2000 bars; any other value draws as bars.
  void setType(FXuint t) { type = t; }
  FXuint getType() const { return type; }
  // Items keyed "0", "1", ... (sChartObject*, owned).
  FXDict* dataSet() const { return data; }
  // Legend texts keyed "0", "1", ...
  FXStringDict* legendStrings() const { return legend; }
  // Items of one slot drawn side by side, one from each of k series.
  void setClusterCount(int k) { clusters = k < 1 ? 1 : k; }
  int getClusterCount() const { return clusters; }

private:
  FXString title, hAxisTitle, vAxisTitle;
  FXuint type;
  FXDict* data;
  FXStringDict* legend;
  int clusters = 1;
};
