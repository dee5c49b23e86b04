#pragma once
// Chart of a series of values as points, lines or bars, drawn on the screen
// or, through the printer paint call, into any device context.
#include <fx.h>

#include <memory>

#include "cChartContent.h"
#include "cChartLayout.h"
#include "sChartObject.h"

class cVChart : public FXFrame {
  FXDECLARE(cVChart)
protected:
  cVChart() {}

public:
  cVChart(FXComposite* parent, FXuint type, FXuint opts = FRAME_NONE, FXint x = 0, FXint y = 0,
          FXint w = 0, FXint h = 0);
  virtual ~cVChart();
  virtual void create();

  long onPaint(FXObject* sender, FXSelector sel, void* data);
  long onEvtRedir(FXObject* sender, FXSelector sel, void* data);

  void setTitle(const FXString& text) { content.setTitle(text); }
  void setHAxisTitle(const FXString& text) { content.setHAxisTitle(text); }
  void setVAxisTitle(const FXString& text) { content.setVAxisTitle(text); }
  FXString getTitle() const { return content.getTitle(); }
  FXString getHAxisTitle() const { return content.getHAxisTitle(); }
  FXString getVAxisTitle() const { return content.getVAxisTitle(); }
  void setType(FXuint t) { content.setType(t); }
  FXuint getType() const { return content.getType(); }
  // Items keyed "0", "1", ... (sChartObject*, owned by the chart).
  FXDict* dataSet() { return content.dataSet(); }
  // Titles, type, items, legend and clusters at once (a copy).
  void setContent(const cChartContent& shown) { content = shown; }
  const cChartContent& getContent() const { return content; }
  // Legend texts keyed "0", "1", ...
  FXStringDict* legendStrings() { return content.legendStrings(); }

  void setCanvasColor(FXColor c) { canvasColor = c; }
  void setAxesColor(FXColor c) { axesColor = c; }
  void setGridColor(FXColor c) { gridColor = c; }
  void setDataColor(FXColor c) { dataColor = c; }
  void setValuesColor(FXColor c) { valuesColor = c; }
  FXColor getCanvasColor() const { return canvasColor; }
  FXColor getAxesColor() const { return axesColor; }
  FXColor getGridColor() const { return gridColor; }
  FXColor getDataColor() const { return dataColor; }
  FXColor getValuesColor() const { return valuesColor; }
  void setShowValues(bool on) { showValues = on; }
  void setShowGrid(bool on) { showGrid = on; }
  void setShowLegend(bool on) { showLegend = on; }
  bool getShowValues() const { return showValues; }
  bool getShowGrid() const { return showGrid; }
  bool getShowLegend() const { return showLegend; }
  void setClusterCount(int k) { content.setClusterCount(k); }
  int getClusterCount() const { return content.getClusterCount(); }

  // The value label: v rounded to 3 decimals, "%g".
  static FXString sampleVal(double v);
  // Black-and-white fill of a box; a box under one pixel draws nothing.
  void fillRectPattern(FXDC& dc, int x, int y, int w, int h, FXColor colour);

  // Lays the chart out; false when there is nothing to chart.
  bool compute(FXDC& dc);
  void drawCanvas(FXDC& dc);
  void drawAxes(FXDC& dc);
  void drawData(FXDC& dc);

  // The last layout (read by tests and by the drawing).
  const cChartLayout& layout() const { return lay; }

private:
  friend class cChartFontMetrics;
  const sChartObject* item(int key) const;
  FXColor itemColor(const sChartObject* it) const { return it->color ? it->color : dataColor; }
  bool patternFill(FXDC& dc) const;
  void drawLegend(FXDC& dc);
  // The canvas with the title and why the chart shows no plot, in red.
  void drawMessage(FXDC& dc, const FXString& reason);
  void drawValueLabels(FXDC& dc);
  // Writes a text down the middle of the plot, one character per line.
  void drawDown(FXDC& dc, FXFont* font, const FXString& text, int centreX, int step);
  void fillBox(FXDC& dc, int x, int y, int w, int h);
  void drawString(FXDC& dc, int x, int y, const FXString& text);
  // The whole chart into a window's or the printer's context.
  void paint(FXDC& dc);

  cChartContent content;
  bool printing = false;
  FXColor canvasColor = FXRGB(255, 255, 255);
  FXColor axesColor = FXRGB(0, 0, 0);
  FXColor gridColor = FXRGB(190, 190, 190);
  FXColor valuesColor = FXRGB(100, 100, 100);
  FXColor dataColor = FXRGB(0, 100, 0);
  bool showValues = true;
  bool showGrid = true;
  bool showLegend = true;
  // Kept from one paint to the next, shared with every chart of the same
  // sizes; a layout asks for other fonts only when its sizes change.
  std::shared_ptr<FXFont> valueFont, titleFont, legendFont, axisFont, messageFont;
  int fontPoints[3] = {0, 0, 0};  // value, title, axis
  cChartLayout lay;
  cChartLayout::Result state = cChartLayout::EMPTY;
};
