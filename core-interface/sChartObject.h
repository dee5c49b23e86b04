#pragma once
// One item of a chart's data set.
#include <fx.h>

struct sChartObject {
  FXString label;          // category label, optionally with a colour suffix
  double value = -1000.0;  // -1000: no value
  FXColor color = 0;       // 0: the chart's data colour
  FXString mark;           // with a value: optional colour suffix of the label box;
                           // without one: the text written down the item's column
};
