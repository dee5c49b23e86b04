#include "kvReportLayout.h"

sTableCut kvTableCut(int room, int rowHeight, int available, int tableWidth, int rowsLeft) {
  sTableCut cut;
  cut.rows = rowHeight > 0 ? (room - 4) / rowHeight : 0;
  cut.across = tableWidth + 4 > 0 ? available / (tableWidth + 4) : 1;
  if (cut.across < 1) cut.across = 1;
  const int m = rowsLeft, b = cut.across;
  if (cut.rows * b > m + 15 && m > 15) {
    int balanced = (m + b + b - 1) / b;
    if (balanced < 13) balanced = 13;
    // Spreading never makes a block taller than the room below the cursor.
    if (balanced < cut.rows) cut.rows = balanced;
  }
  return cut;
}

std::vector<int> kvPrintOrder(int pageCount, FXuint flags, int from, int to, int copies) {
  int start = 1, end = pageCount, step = 1;
  if (flags & PRINT_PAGES_RANGE) {
    start = from;
    end = to;
  }
  if (flags & PRINT_COLLATE_REVERSED) {
    step = -1;
    const int keep = start;
    start = end;
    end = keep;
  }
  // Pages beyond the report print nothing: a wide range costs no time.
  if (step > 0) {
    start = FXMAX(start, 1);
    end = FXMIN(end, pageCount);
  } else {
    start = FXMIN(start, pageCount);
    end = FXMAX(end, 1);
  }
  std::vector<int> order;
  for (int copy = 0; copy < copies; copy++) {
    for (int p = start; step > 0 ? p <= end : p >= end; p += step) {
      if ((flags & PRINT_PAGES_EVEN) && (p & 1)) continue;
      if ((flags & PRINT_PAGES_ODD) && !(p & 1)) continue;
      order.push_back(p);
    }
  }
  return order;
}

sPrintUnits kvPrintUnits(double mediaWidth, double mediaHeight) {
  sPrintUnits units;
  units.horizontal = (float)(770 / mediaWidth * 72);
  units.vertical = (float)(1050 / mediaHeight * 72);
  return units;
}
