// The scrolled column of charts: wherever it is scrolled, the rows in view
// are shown by a few chart widgets standing where those rows stand, each
// with its row's content; a changed row is shown anew.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cChartColumn.h"
#include "cVChart.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

const FXint ROW = 100, GAP = 1, ROWS = 700;  // 70,700 pixels: past what a window can be placed at

class ChartColumn : public kvWidgetTest {
protected:
  void SetUp() override {
    kvWidgetTest::SetUp();
    newWindow("Column", 300, 250);
    column = new cChartColumn(win, ROW, GAP, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int i = 0; i < ROWS; i++) {
      rows.emplace_back(i % 2 ? CHART_LINES : CHART_BARS);
      rows.back().setTitle(title(i));
    }
    column->setRows(&rows);
    showWindow();
  }
  static FXString title(int i) { return FXStringFormat("Row %d", i); }

  cChartColumn* column = nullptr;
  std::vector<cChartContent> rows;
};

TEST_F(ChartColumn, ShowsTheRowsInViewWhereverItIsScrolled) {
  EXPECT_EQ(column->getContentHeight(), ROWS * (ROW + GAP) - GAP);
  const FXint view = column->getHeight();
  const FXint width = column->getWidth() - column->verticalScrollBar()->getWidth();
  ASSERT_GT(view, ROW);
  // Into the first row shown: at its top, 20 pixels in, and on its last
  // pixel (the most rows stand in view at once then).
  for (int top : {0, 3, 330, 650, ROWS - 2})
    for (int into : {0, 20, ROW - 1}) {
      SCOPED_TRACE(std::to_string(top) + " + " + std::to_string(into));
      column->setPosition(0, -top * (ROW + GAP) - into);
      kvPump();
      const FXint pos = column->getYPosition();
      for (int i = 0; i < ROWS; i++) {
        const FXint y = i * (ROW + GAP) + pos;
        cVChart* chart = column->chartOfRow(i);
        ASSERT_EQ(chart != nullptr, y + ROW > 0 && y < view) << "row " << i;
        if (!chart) continue;
        EXPECT_EQ(chart->getY(), y) << "row " << i;
        EXPECT_EQ(chart->getHeight(), ROW);
        EXPECT_EQ(chart->getWidth(), width);
        EXPECT_EQ(chart->getTitle(), title(i));
        EXPECT_EQ(chart->getType(), rows[i].getType());
      }
      // However far down, a few widgets: as many as rows stand in view at once.
      EXPECT_LE(column->chartWidgets(), view / (ROW + GAP) + 2);
    }
}

// What the screen shows of a row is its chart drawn (its canvas and title in
// red above the message that it has nothing to chart), not the bare window.
// Charts under 120 pixels tall draw nothing: these rows are taller.
class ChartColumnPaint : public kvWidgetTest {};

TEST_F(ChartColumnPaint, EachRowInViewIsPaintedOnTheScreen) {
  cChartColumn* column = new cChartColumn(newWindow("Column", 400, 420), 200, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  std::vector<cChartContent> rows(40, cChartContent(CHART_BARS));
  for (size_t i = 0; i < rows.size(); i++) rows[i].setTitle(FXStringFormat("Row %d", static_cast<int>(i)));
  column->setRows(&rows);
  showWindow();
  for (int top : {0, 30}) {
    SCOPED_TRACE(top);
    column->setPosition(0, -top * 201);
    kvPump();
    for (int i = top; i < top + 2; i++) {
      cVChart* chart = column->chartOfRow(i);
      ASSERT_NE(chart, nullptr) << "row " << i;
      const std::vector<FXColor> pixels = kvWindowPixels(chart);
      const std::set<FXColor> colours(pixels.begin(), pixels.end());
      EXPECT_GT(colours.size(), 3u) << "row " << i << " shows " << colours.size() << " colour(s)";
    }
  }
  EXPECT_TRUE(kvScreenGrab(win, "screenshots/chart-column.png"));
}

TEST_F(ChartColumn, AChangedRowIsShownAnew) {
  column->setPosition(0, -400 * (ROW + GAP));
  kvPump();
  ASSERT_NE(column->chartOfRow(400), nullptr);
  rows[400].setTitle("Changed");
  rows[400].setType(CHART_POINTS);
  rows[5].setTitle("Out of view");
  column->rowChanged(400);
  column->rowChanged(5);
  kvPump();
  EXPECT_EQ(column->chartOfRow(400)->getTitle(), FXString("Changed"));
  EXPECT_EQ(column->chartOfRow(400)->getType(), static_cast<FXuint>(CHART_POINTS));
  EXPECT_EQ(column->chartOfRow(5), nullptr);
  column->setPosition(0, -5 * (ROW + GAP));
  kvPump();
  ASSERT_NE(column->chartOfRow(5), nullptr);
  EXPECT_EQ(column->chartOfRow(5)->getTitle(), FXString("Out of view"));
}

TEST_F(ChartColumn, TheWheelOverAChartScrollsTheColumn) {
  column->setPosition(0, -5 * (ROW + GAP));
  kvPump();
  cVChart* chart = column->chartOfRow(5);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->getTarget(), column);
  const FXint before = column->getYPosition();
  FXEvent event;
  event.type = SEL_MOUSEWHEEL;
  event.state = 0;
  event.code = -120;  // one notch towards the user: further down
  chart->handle(chart, FXSEL(SEL_MOUSEWHEEL, 0), &event);
  // The scroll bar glides there on its timer.
  EXPECT_TRUE(kvWaitFor([&] { return column->getYPosition() < before; }, 5000));
}

}  // namespace
