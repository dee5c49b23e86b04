#include "kvReportChart.h"

#include "cVChart.h"

FXString kvLegendEntry(const FXString& text, FXColor color) {
  return FXStringFormat("%s\n%d\t%d\t%d", text.text(), FXREDVAL(color), FXGREENVAL(color), FXBLUEVAL(color));
}

void kvAddChartItems(cVChart* chart, const std::vector<sReportChartItem>& items) {
  FXDict* data = chart->dataSet();
  for (const sReportChartItem& item : items) {
    sChartObject* o = new sChartObject;
    o->label = item.label;
    o->value = item.value;
    o->color = item.color;
    o->mark = item.mark;
    const FXString key = FXStringVal(data->no());
    if (data->insert(key.text(), o) != o) delete o;
  }
}

void kvAddLegendEntries(cVChart* chart, const std::vector<FXString>& entries) {
  FXStringDict* legend = chart->legendStrings();
  for (const FXString& e : entries) legend->insert(FXStringVal(legend->no()).text(), e.text());
}
