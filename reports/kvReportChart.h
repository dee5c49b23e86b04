#pragma once
// Chart items of the reports made first as plain data, then handed to a
// chart widget.
#include <fx.h>

#include <functional>
#include <vector>

class cVChart;

struct sReportChartItem {
  FXString label;
  double value = 0;
  FXColor color = 0;  // 0: the chart's data colour
  FXString mark;      // "\n%d\t%d\t%d": a mark of that colour at the value
};

// A legend entry with its swatch: "%s\n%d\t%d\t%d".
FXString kvLegendEntry(const FXString& text, FXColor color);

// The items go into the chart's data set under "0", "1", ... after what it
// holds; the entries into its legend under "%d" of its size at that moment.
void kvAddChartItems(cVChart* chart, const std::vector<sReportChartItem>& items);
void kvAddLegendEntries(cVChart* chart, const std::vector<FXString>& entries);

// The items become the chart's whole data set under "0", "1", ...: items of
// keys it holds replace them, the others are inserted, and what it held
// beyond them goes.
void kvSetChartItems(cVChart* chart, const std::vector<sReportChartItem>& items);

// A bar chart of a report page: a child of parent, filling the width, of the
// given height, created.
cVChart* kvNewBarChart(FXComposite* parent, const FXString& title, int height);

// The number of leading non-zero limits among an assay's 30.
int kvLeadingLimits(const int* limits);
int kvLeadingLimits(const double* limits);

// The bars of a distribution over titer groups (green) or bins (brown): k
// limits give k + 1 bars labelled 0 to k, the last "k+", each with its count
// (counts holds 31).
std::vector<sReportChartItem> kvDistributionItems(const int* counts, int limits, bool byGroup);

// Orders a chronology chart's points "0", "1", ... by the age value of their
// labels, in the exchange passes of kvAgePasses; at equal ages a point is
// exchanged with the one before it when `vaccinationsFirst` is set and it is
// a band (value -1000). Each point keeps its key, its contents move;
// `exchange(i)` follows every exchange of points i and i + 1.
void kvSortChartByAge(FXDict* points, bool vaccinationsFirst, const std::function<void(int)>& exchange);
