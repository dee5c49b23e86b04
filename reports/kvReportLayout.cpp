#include "kvReportLayout.h"

#include <algorithm>
#include <functional>

#include "cDCNativePrinter.h"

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

std::vector<int> kvFitColumns(std::vector<int> widths, int room) {
  long total = 0;
  for (const int w : widths) total += w;
  if (total <= room || widths.empty()) return widths;
  std::vector<int> widest = widths;
  std::sort(widest.begin(), widest.end(), std::greater<int>());
  // The k widest share what the others leave; the first k whose share is
  // at least the next column's width set the cap.
  long rest = total;
  int cap = 1;
  for (size_t k = 1; k <= widest.size(); k++) {
    rest -= widest[k - 1];
    const long share = (room - rest) / (long)k;
    if (k == widest.size() || share >= widest[k]) {
      cap = (int)FXMAX(1L, share);
      break;
    }
  }
  for (int& w : widths) w = FXMIN(w, cap);
  return widths;
}

std::vector<std::vector<sPaperPiece>> kvPaperSheets(const std::vector<sPaperItem>& items, int room,
                                                    int continuedRoom, int spacing) {
  std::vector<std::vector<sPaperPiece>> sheets(1);
  int used = 0, limit = room;
  auto nextSheet = [&](const sPaperItem& first) {
    sheets.emplace_back();
    used = first.heading;
    limit = continuedRoom;
  };
  for (int i = 0; i < (int)items.size(); i++) {
    const sPaperItem& it = items[i];
    const bool cut = it.rows > 0 && it.rowHeight > 0;
    for (int first = 0;;) {
      const int height = first == 0 ? it.height : it.frame + (it.rows - first) * it.rowHeight;
      // Whole where it fits; on an empty sheet all the same, as nothing fits better.
      if (used + height <= limit || (sheets.back().empty() && !cut)) {
        sheets.back().push_back({i, first, first == 0 ? 0 : it.rows - first});
        used += height + spacing;
        break;
      }
      const int rows = cut ? FXMIN((limit - used - it.frame) / it.rowHeight, it.rows - first) : 0;
      if (rows >= 1 || (cut && sheets.back().empty())) {
        const int n = FXMAX(rows, 1);
        sheets.back().push_back({i, first, n});
        used += it.frame + n * it.rowHeight + spacing;
        first += n;
        if (first >= it.rows) break;
      }
      nextSheet(it);
    }
  }
  return sheets;
}

std::vector<std::pair<int, int>> kvBandPiece(int dataRows, int across, int first, int count) {
  std::vector<std::pair<int, int>> blocks;
  if (count < 1 || across < 1) return blocks;
  const int end = FXMIN(dataRows, (first + count) * across);
  for (int begin = first * across; begin < end; begin += count) blocks.push_back({begin, FXMIN(begin + count, end)});
  return blocks;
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
  units.horizontal = (float)(cDCNativePrinter::pageUnitsAcross / mediaWidth * 72);
  units.vertical = (float)(cDCNativePrinter::pageUnitsDown / mediaHeight * 72);
  return units;
}
