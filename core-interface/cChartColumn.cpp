/*
 * Shows a long vector of chart contents through a few reused chart widgets. setRows hands over the
 * vector and forgets which widget holds which row. Resizing reaches placeRows through layout, and
 * scrolling through moveContents. placeRows works out the rows in view from pos_y and the
 * viewport, loads each row's content into its widget, places the widget and hides the rest.
 * onPaint draws only the background and the gaps.
 */
#include "cChartColumn.h"

#include "cVChart.h"

FXDEFMAP(cChartColumn) cChartColumnMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cChartColumn::onPaint),
};
FXIMPLEMENT(cChartColumn, FXScrollArea, cChartColumnMap, ARRAYNUMBER(cChartColumnMap))

cChartColumn::cChartColumn(FXComposite* parent, FXint rowHeight_, FXint gap_, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h)
    : FXScrollArea(parent, opts | HSCROLLING_OFF, x, y, w, h), rowHeight(FXMAX(rowHeight_, 1)), gap(FXMAX(gap_, 0)),
      gapColor(backColor) {}

void cChartColumn::setRows(const std::vector<cChartContent>* rows) {
  contents = rows;
  // Every widget forgets its row, so placeRows loads the new vector's contents even where a
  // widget's row number stays the same.
  for (FXint& row : shownRow) row = -1;
  recalc();
}

void cChartColumn::rowChanged(FXint row) {
  // With -1 every widget is cleared; otherwise only the widget showing that row, so placeRows
  // loads its content anew.
  for (FXint& shown : shownRow)
    if (row < 0 || shown == row) shown = -1;
  placeRows();
}

cVChart* cChartColumn::chartOfRow(FXint row) const {
  for (size_t k = 0; k < charts.size(); k++)
    if (shownRow[k] == row && row >= 0 && charts[k]->shown()) return charts[k];
  return nullptr;
}

void cChartColumn::setGapColor(FXColor colour) {
  if (colour == gapColor) return;
  gapColor = colour;
  update();
}

long cChartColumn::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  FXDCWindow dc(this, event);
  dc.setForeground(backColor);
  dc.fillRectangle(event->rect.x, event->rect.y, event->rect.w, event->rect.h);
  // The gaps between the rows in view.
  FXint first, last;
  visibleRows(first, last);
  dc.setForeground(gapColor);
  // No gap follows the last row: with 3 rows, only the strips below rows 0 and 1 are drawn.
  for (FXint i = first; i <= last && i + 1 < rowCount(); i++)
    dc.fillRectangle(0, pos_y + i * (rowHeight + gap) + rowHeight, viewport_w, gap);
  return 1;
}

FXint cChartColumn::rowCount() const { return contents ? static_cast<FXint>(contents->size()) : 0; }

FXint cChartColumn::getContentWidth() { return 1; }

FXint cChartColumn::getContentHeight() {
  const FXint rows = rowCount();
  // For example, 3 rows 100 tall with a gap of 10 give 3 * 110 - 10 = 320, with no gap under the
  // last row; an empty column reports 1.
  return rows > 0 ? rows * (rowHeight + gap) - gap : 1;
}

void cChartColumn::visibleRows(FXint& first, FXint& last) const {
  const FXint step = rowHeight + gap;
  // For example, with rowHeight 100, gap 10, pos_y -250 and a viewport 300 high: first = 250 / 110
  // = 2 and last = 549 / 110 = 4.
  first = -pos_y / step;
  last = FXMIN((-pos_y + viewport_h - 1) / step, rowCount() - 1);
}

void cChartColumn::placeRows() {
  FXint first, last;
  visibleRows(first, last);
  if (viewport_h <= 0) last = first - 1;
  // As many widgets as rows can ever stand in view at this height.
  const size_t most = static_cast<size_t>(viewport_h / (rowHeight + gap) + 2);
  while (last >= first && charts.size() < most) {
    cVChart* chart = new cVChart(this, CHART_BARS);
    // A widget is created here only once the column has its window.
    if (id()) chart->create();
    charts.push_back(chart);
    shownRow.push_back(-1);
  }
  std::vector<bool> used(charts.size(), false);
  const FXint step = rowHeight + gap;
  for (FXint row = first; row <= last; row++) {
    const size_t k = static_cast<size_t>(row) % charts.size();
    cVChart* chart = charts[k];
    // Content is copied only when the widget's recorded row differs, so a widget that keeps its
    // row is not loaded again.
    if (shownRow[k] != row) {
      chart->setContent((*contents)[row]);
      shownRow[k] = row;
      chart->update();
    }
    chart->position(0, pos_y + row * step, viewport_w, rowHeight);
    if (!chart->shown()) chart->show();
    used[k] = true;
  }
  for (size_t k = 0; k < charts.size(); k++)
    if (!used[k] && charts[k]->shown()) charts[k]->hide();
}

void cChartColumn::layout() {
  FXScrollArea::layout();
  placeRows();
  update();
  flags &= ~FLAG_DIRTY;
}

void cChartColumn::moveContents(FXint x, FXint y) {
  pos_x = x;
  pos_y = y;
  // Scrolling places the widgets again at the new offset rather than moving one tall window.
  placeRows();
  update();
}
