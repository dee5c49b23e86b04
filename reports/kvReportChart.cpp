/*
 * Creates bar charts and fills their point and legend dictionaries, whose keys are consecutive
 * numbers from 0; kvSortChartByAge relies on those keys to walk the points in order.
 */
#include "kvReportChart.h"

#include <utility>

#include "cDefinitionTexts.h"
#include "cVChart.h"
#include "kvCaseList.h"

cVChart* kvNewBarChart(FXComposite* parent, const FXString& title, int height) {
  cVChart* chart = new cVChart(parent, CHART_BARS, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, height);
  chart->setTitle(title);
  chart->recalc();
  return chart;
}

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
    // Keys continue from the current count; if the key is already taken, the dictionary keeps the
    // old point and the new one is deleted.
    if (data->insert(key.text(), o) != o) delete o;
  }
}

void kvAddLegendEntries(cVChart* chart, const std::vector<FXString>& entries) {
  FXStringDict* legend = chart->legendStrings();
  for (const FXString& e : entries) legend->insert(FXStringVal(legend->no()).text(), e.text());
}

void kvSetChartItems(cVChart* chart, const std::vector<sReportChartItem>& items) {
  FXDict* data = chart->dataSet();
  const int held = data->no();
  for (size_t i = 0; i < items.size(); i++) {
    sChartObject* o = new sChartObject;
    o->label = items[i].label;
    o->value = items[i].value;
    o->color = items[i].color;
    o->mark = items[i].mark;
    // replace() releases the item it swaps out.
    data->replace(FXStringVal(static_cast<FXint>(i)).text(), o);
  }
  // Points past the new count are removed: three items written over five held leave keys 0 to 2.
  for (int i = static_cast<int>(items.size()); i < held; i++) data->remove(FXStringVal(i).text());
}

template <class T>
static int leading(const T* limits) {
  int n = 0;
  while (n < KV_LIMIT_COUNT && limits[n] != 0) n++;
  return n;
}

int kvLeadingLimits(const int* limits) { return leading(limits); }
int kvLeadingLimits(const double* limits) { return leading(limits); }

std::vector<sReportChartItem> kvDistributionItems(const int* counts, int limits, bool byGroup) {
  std::vector<sReportChartItem> items;
  // n limits give n + 1 bars, the last for everything beyond: limits 3 gives the labels 0, 1, 2
  // and 3+.
  for (int i = 0; i <= limits && i <= KV_LIMIT_COUNT; i++) {
    sReportChartItem item;
    item.label = i < limits ? FXStringVal(i) : FXStringVal(limits) + "+";
    item.value = counts[i];
    item.color = byGroup ? FXRGB(65, 130, 0) : FXRGB(180, 90, 0);
    items.push_back(item);
  }
  return items;
}

void kvSortChartByAge(FXDict* points, bool vaccinationsFirst, const std::function<void(int)>& exchange) {
  std::vector<sChartObject*> items;
  // Points are read from key 0 up to the first key that is not present.
  for (int i = 0;; i++) {
    sChartObject* o = static_cast<sChartObject*>(points->find(FXStringVal(i).text()));
    if (!o) break;
    items.push_back(o);
  }
  std::vector<int> ages;
  for (const sChartObject* o : items) ages.push_back(kvAgeValue(o->label));
  // The chart owns its points under their keys: exchanging two keys'
  // points is exchanging what the two points hold.
  std::function<bool(int)> bandFirst;
  // At equal ages a band moves ahead of the point before it, so a vaccination comes before a case
  // at the same age.
  if (vaccinationsFirst) bandFirst = [&items](int i) { return items[i + 1]->value == -1000; };
  kvAgePasses(
      ages,
      [&](int i) {
        std::swap(*items[i], *items[i + 1]);
        if (exchange) exchange(i);
      },
      bandFirst);
}
