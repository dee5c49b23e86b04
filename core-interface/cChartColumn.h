#pragma once
// A scrolled column of charts, one a row, each as tall as the others and as
// wide as the column, one below the other with a gap. The column keeps chart
// widgets only for the rows in view and puts each row's content into one of
// them as the row comes into view: the toolkit visits every window of the
// program after each event, so a window holding a chart widget for each of
// a month's thousands of cases would make every click cost in proportion;
// and X windows stand at most 32767 pixels from their parent's corner, so a
// column laid out whole showed the charts below that point over others.
#include <fx.h>

#include <vector>

#include "cChartContent.h"

class cVChart;

class cChartColumn : public FXScrollArea {
  FXDECLARE(cChartColumn)
protected:
  cChartColumn() {}
  virtual void moveContents(FXint x, FXint y);

public:
  // Rows `rowHeight` tall with `gap` pixels between them.
  cChartColumn(FXComposite* parent, FXint rowHeight, FXint gap, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
  // Row i shows contents[i]. The column keeps the pointer: its owner keeps
  // the vector as long as the column shows it, and says when a row changed.
  void setRows(const std::vector<cChartContent>* contents);
  // A row's content changed (every row's with -1): drawn again when in view.
  void rowChanged(FXint row);
  // The chart widget showing a row, null when the row is out of view.
  cVChart* chartOfRow(FXint row) const;
  // The chart widgets the column keeps, shown or not.
  FXint chartWidgets() const { return static_cast<FXint>(charts.size()); }

  virtual void layout();
  virtual FXint getContentWidth();
  virtual FXint getContentHeight();
  FXint getRowHeight() const { return rowHeight; }
  FXint getGap() const { return gap; }
  // The colour between two rows; elsewhere the column's own.
  void setGapColor(FXColor colour);
  FXColor getGapColor() const { return gapColor; }
  long onPaint(FXObject*, FXSelector, void*);

private:
  FXint rowHeight = 1;
  FXint gap = 0;
  FXColor gapColor = 0;
  const std::vector<cChartContent>* contents = nullptr;
  // The widgets, row r by widget r modulo their count, and the row each shows (-1 none).
  std::vector<cVChart*> charts;
  std::vector<FXint> shownRow;
  FXint rowCount() const;
  // The rows in view, from the first to the last (none: last below first).
  void visibleRows(FXint& first, FXint& last) const;
  // Puts the rows in view into widgets and places them; hides the others.
  void placeRows();
};
