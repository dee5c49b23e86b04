#include "cChartColumn.h"

FXDEFMAP(cChartColumn) cChartColumnMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cChartColumn::onPaint),
};
FXIMPLEMENT(cChartColumn, FXScrollArea, cChartColumnMap, ARRAYNUMBER(cChartColumnMap))

cChartColumn::cChartColumn(FXComposite* parent, FXint rowHeight_, FXint gap_, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h)
    : FXScrollArea(parent, opts | HSCROLLING_OFF, x, y, w, h), rowHeight(FXMAX(rowHeight_, 1)), gap(FXMAX(gap_, 0)),
      gapColor(backColor) {}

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
  const FXint rows = rowCount();
  dc.setForeground(gapColor);
  for (FXint i = first; i <= last && i + 1 < rows; i++)
    dc.fillRectangle(0, pos_y + i * (rowHeight + gap) + rowHeight, viewport_w, gap);
  return 1;
}

// The rows out of view are made when they come into it.
void cChartColumn::create() {
  FXWindow::create();
  horizontal->create();
  vertical->create();
  corner->create();
  placeRows();
}

FXint cChartColumn::getContentWidth() { return 1; }

FXint cChartColumn::rowCount() const {
  FXint rows = 0;
  for (FXWindow* row = corner->getNext(); row; row = row->getNext()) rows++;
  return rows;
}

FXint cChartColumn::getContentHeight() {
  const FXint rows = rowCount();
  return rows > 0 ? rows * (rowHeight + gap) - gap : 1;
}

void cChartColumn::visibleRows(FXint& first, FXint& last) const {
  const FXint step = rowHeight + gap;
  first = -pos_y / step;
  last = (-pos_y + viewport_h - 1) / step;
}

void cChartColumn::placeRows() {
  FXint first, last;
  visibleRows(first, last);
  const FXint step = rowHeight + gap;
  FXint i = 0;
  for (FXWindow* row = corner->getNext(); row; row = row->getNext(), i++) {
    if (i < first || i > last || viewport_h <= 0) {
      if (row->shown()) row->hide();
      continue;
    }
    if (id() && !row->id()) row->create();
    row->position(0, pos_y + i * step, viewport_w, rowHeight);
    if (!row->shown()) row->show();
  }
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
  placeRows();
  update();
}
