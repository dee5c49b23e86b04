/*
 * Shared helpers for the report classes: a hidden report window, a guarded start of
 * processReadings with its wait box and out-of-memory handling, a stable byte-wise sort order, and
 * a table filled from TAB-separated rows. kvReportStart takes the work as a callback, so each
 * report chooses what to evaluate while the box and memory handling stay the same.
 */
#include "kvReportRun.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cColorTable.h"
#include "kvMessage.h"

cMDIReport* kvNewReportWindow(FXMDIClient* client, FXPopup* menu, const char* titleKey,
                              const unsigned char* picture) {
  const FXString title = kvText(titleKey);
  // The window is built at 400x300, resized to 770x520 and kept hidden. The title is set again
  // after create.
  cMDIReport* window = new cMDIReport(client, title, nullptr, menu, 0, 0, 0, 400, 300);
  if (picture) window->setIcon(window->icon(picture));
  window->setWidth(770);
  window->setHeight(520);
  window->hide();
  window->create();
  window->setFocus();
  window->setTitle(title);
  window->hide();
  return window;
}

bool kvReportStart(std::optional<cReportWaitBox>& wait, sReportReadings& loaded,
                   const std::function<bool(bool* memoryOut)>& work) {
  if (loaded.caseTotal <= 0) return false;
  wait.emplace("str_report_wtext");
  bool memoryOut = false, done = false;
  try {
    done = work(&memoryOut);
  } catch (const std::bad_alloc&) {
    loaded.readingCount = 0;
    loaded.caseTotal = 0;
    memoryOut = true;
  }
  // On success the box is left in wait, and the caller ends it after building the page.
  if (done) return true;
  if (memoryOut)
    kvReportMemoryOut(*wait);
  else
    wait->end();
  return false;
}

bool kvReportStart(std::optional<cReportWaitBox>& wait, sReportReadings& loaded, const sReportEvalChoice& choice,
                   sEvalResult& result) {
  return kvReportStart(wait, loaded,
                       [&](bool* memoryOut) { return kvReportEvaluate(loaded, choice, result, memoryOut); });
}

void kvReportMemoryOut(cReportWaitBox& wait) {
  wait.end();
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
}

std::vector<int> kvReportSortOrder(const std::vector<FXString>& keys) {
  std::vector<int> order(keys.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
  // strcmp compares as unsigned characters.
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
    const FXString &x = keys[a], &y = keys[b];
    // Only the common prefix is compared; on a tie the shorter key sorts first, so "ab" comes
    // before "abc".
    const int n = std::min(x.length(), y.length());
    const int c = n > 0 ? std::memcmp(x.text(), y.text(), n) : 0;
    return c < 0 || (c == 0 && x.length() < y.length());
  });
  return order;
}

cColorTable* kvPreparedTable(FXComposite* parent, const std::vector<FXString>& rows, int columns) {
  cColorTable* table = new cColorTable(parent, nullptr, 0, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  table->setTableSize(static_cast<int>(rows.size()), columns);
  for (size_t r = 0; r < rows.size(); r++)
    for (int c = 0; c < columns; c++) {
      // contains counts the TABs, so a text with 2 TABs has cells 0..2. At c = 3 it stops, and the
      // later cells stay empty.
      if (c > 0 && rows[r].contains('\t') < c) break;
      table->setItemText(static_cast<int>(r), c, rows[r].section('\t', c));
    }
  return table;
}
