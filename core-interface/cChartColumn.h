#pragma once
// A scrolled column of charts, each as tall as the others and as wide as the
// column, one below the other with a gap. Only the charts in view are shown
// and placed: X windows stand at most 32767 pixels from their parent's
// corner, so a column holding a month of cases laid out whole would show
// the charts below that point on top of others; and the display then has
// no window to keep for the charts out of sight.
#include <fx.h>

class cChartColumn : public FXScrollArea {
  FXDECLARE(cChartColumn)
protected:
  cChartColumn() {}
  virtual void moveContents(FXint x, FXint y);

public:
  // Rows `rowHeight` tall with `gap` pixels between them; every child made
  // in the column is a row, in order.
  cChartColumn(FXComposite* parent, FXint rowHeight, FXint gap, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
  virtual void create();
  virtual void layout();
  virtual FXint getContentWidth();
  virtual FXint getContentHeight();
  FXint getRowHeight() const { return rowHeight; }
  FXint getGap() const { return gap; }
  // The colour between two rows; below the last one the column's own.
  void setGapColor(FXColor colour);
  FXColor getGapColor() const { return gapColor; }
  long onPaint(FXObject*, FXSelector, void*);
  // The rows in view, from the first to the last (none: last below first).
  void visibleRows(FXint& first, FXint& last) const;

private:
  FXint rowHeight = 1;
  FXint gap = 0;
  FXColor gapColor = 0;
  // Shows and places the rows in view, hides the others.
  void placeRows();
  FXint rowCount() const;
};
