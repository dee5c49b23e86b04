#include "kvReportLayout.h"

#include <algorithm>
#include <functional>

#include "cDCNativePrinter.h"

sTableCut kvTableCut(int room, int rowHeight, int available, int tableWidth, int rowsLeft) {
  sTableCut cut;
  cut.rows = rowHeight > 0 ? (room - 4) / rowHeight : 0;
  cut.across = tableWidth + 4 > 0 ? (available + 4) / (tableWidth + 4) : 1;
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

namespace {

long total(const std::vector<int>& widths) {
  long sum = 0;
  for (const int w : widths) sum += w;
  return sum;
}

// The widest columns narrowed to one width, the widest the room left by the
// others allows; the narrower ones keep theirs. At least a pixel each.
std::vector<int> oneWidth(std::vector<int> widths, long room) {
  if (total(widths) <= room || widths.empty()) return widths;
  std::vector<int> widest = widths;
  std::sort(widest.begin(), widest.end(), std::greater<int>());
  // The k widest share what the others leave; the first k whose share is
  // at least the next column's width set the cap.
  long rest = total(widths);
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

// Widths that fit the room: each column narrowed toward its least, the
// widest first, to one width; below the least only when the leasts
// themselves do not fit.
std::vector<int> narrowed(const std::vector<int>& widths, const std::vector<int>& least, long room) {
  if (total(widths) <= room) return widths;
  if (total(least) > room) return oneWidth(least, room);
  auto at = [&](int cap) {
    std::vector<int> out(widths.size());
    for (size_t c = 0; c < widths.size(); c++) out[c] = FXMAX(least[c], FXMIN(widths[c], cap));
    return out;
  };
  // The widest cap at which they fit; at 0 every column stands at its least.
  int low = 0, high = *std::max_element(widths.begin(), widths.end());
  while (low < high) {
    const int cap = low + (high - low + 1) / 2;
    if (total(at(cap)) <= room)
      low = cap;
    else
      high = cap - 1;
  }
  return at(low);
}

// The columns [from, count) in order, in parts of at most `limit` of their
// least each; a column wider than that stands alone.
std::vector<std::vector<int>> packed(const std::vector<int>& least, int from, long limit) {
  std::vector<std::vector<int>> parts;
  long used = 0;
  for (int c = from; c < (int)least.size(); c++) {
    if (parts.empty() || used + least[c] > limit) {
      parts.emplace_back();
      used = 0;
    }
    parts.back().push_back(c);
    used += least[c];
  }
  return parts;
}

}  // namespace

std::vector<sTablePart> kvFitColumns(const std::vector<int>& widths, const std::vector<int>& least, int keys,
                                     int room) {
  const int n = (int)widths.size();
  std::vector<int> lowest(n);
  for (int c = 0; c < n; c++) lowest[c] = FXMIN(widths[c], c < (int)least.size() ? least[c] : widths[c]);
  keys = FXMAX(0, FXMIN(keys, n));
  if (total(lowest) <= room || keys == n) {
    sTablePart whole;
    for (int c = 0; c < n; c++) whole.columns.push_back(c);
    whole.widths = narrowed(widths, lowest, room);
    return {whole};
  }
  // The fewest parts beside the keys at their least; then the least limit
  // that needs no more of them, so that the parts come out alike.
  const std::vector<int> keyLeast(lowest.begin(), lowest.begin() + keys);
  const long capacity = FXMAX(1L, room - total(keyLeast));
  const size_t count = packed(lowest, keys, capacity).size();
  long low = 1, high = capacity;
  while (low < high) {
    const long limit = low + (high - low) / 2;
    if (packed(lowest, keys, limit).size() <= count)
      high = limit;
    else
      low = limit + 1;
  }
  const std::vector<std::vector<int>> groups = packed(lowest, keys, low);
  // The keys as wide in every part: as the tightest part lets them be.
  std::vector<int> keyWidths(widths.begin(), widths.begin() + keys);
  for (const std::vector<int>& group : groups) {
    std::vector<int> w(widths.begin(), widths.begin() + keys), l = keyLeast;
    for (const int c : group) {
      w.push_back(widths[c]);
      l.push_back(lowest[c]);
    }
    const std::vector<int> fitted = narrowed(w, l, room);
    for (int k = 0; k < keys; k++) keyWidths[k] = FXMIN(keyWidths[k], fitted[k]);
  }
  std::vector<sTablePart> parts;
  for (const std::vector<int>& group : groups) {
    sTablePart part;
    std::vector<int> w, l;
    for (const int c : group) {
      w.push_back(widths[c]);
      l.push_back(lowest[c]);
    }
    const std::vector<int> fitted = narrowed(w, l, room - total(keyWidths));
    for (int k = 0; k < keys; k++) part.columns.push_back(k);
    part.widths = keyWidths;
    part.columns.insert(part.columns.end(), group.begin(), group.end());
    part.widths.insert(part.widths.end(), fitted.begin(), fitted.end());
    parts.push_back(std::move(part));
  }
  return parts;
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
