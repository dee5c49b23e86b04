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
