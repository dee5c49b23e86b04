// The scrolled column of charts: far down a long column the display shows
// the row that stands there, and only the rows in view are shown.
#include <gtest/gtest.h>

#include <vector>

#include "cChartColumn.h"
#include "cVChart.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

const FXint ROW = 100, GAP = 1, ROWS = 700;  // 70,700 pixels: past what a window can be placed at

// Each row a colour of its own.
FXColor rowColour(int i) { return FXRGB(i % 256, 40 + (i / 256) * 60, 200); }

class ChartColumn : public kvWidgetTest {
protected:
  void SetUp() override {
    kvWidgetTest::SetUp();
    newWindow("Column", 300, 250);
    column = new cChartColumn(win, ROW, GAP, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int i = 0; i < ROWS; i++) {
      rows.push_back(new FXFrame(column, FRAME_NONE));
      rows.back()->setBackColor(rowColour(i));
    }
    showWindow();
  }

  FXWindow* row(int i) { return rows[i]; }

  cChartColumn* column = nullptr;
  std::vector<FXFrame*> rows;
};

TEST_F(ChartColumn, ShowsTheRowsInViewWhereverItIsScrolled) {
  EXPECT_EQ(column->getContentHeight(), ROWS * (ROW + GAP) - GAP);
  const FXint view = column->getHeight();
  ASSERT_GT(view, ROW);
  for (int top : {0, 3, 330, 650, ROWS - 2}) {
    SCOPED_TRACE(top);
    column->setPosition(0, -top * (ROW + GAP) - 20);
    kvPump();
    const FXint pos = column->getYPosition();
    for (int i = 0; i < ROWS; i++) {
      const FXint y = i * (ROW + GAP) + pos;
      const bool inView = y + ROW > 0 && y < view;
      ASSERT_EQ(row(i)->shown() != FALSE, inView) << "row " << i;
      if (!inView) continue;
      EXPECT_EQ(row(i)->getY(), y) << "row " << i;
      EXPECT_EQ(row(i)->getHeight(), ROW);
      EXPECT_EQ(row(i)->getWidth(), column->getWidth() - column->verticalScrollBar()->getWidth());
    }
    // The display shows the row that stands in the middle of the view.
    const std::vector<FXColor> pixels = kvWindowPixels(column);
    ASSERT_FALSE(pixels.empty());
    const FXint middle = view / 2;
    const int standing = (middle - pos) / (ROW + GAP);
    if ((middle - pos) % (ROW + GAP) < ROW) {
      EXPECT_EQ(pixels[middle * column->getWidth() + 10], rowColour(standing)) << "row " << standing;
    }
  }
}

TEST_F(ChartColumn, TheWheelOverAChartScrollsTheColumn) {
  cVChart* chart = new cVChart(column, CHART_BARS);
  chart->create();
  EXPECT_EQ(chart->getTarget(), column);
  column->setPosition(0, -5 * (ROW + GAP));
  kvPump();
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
