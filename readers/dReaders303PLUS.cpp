/*
 * Turns the 303 Plus printed report into a plate: readPlate walks the user through the reading,
 * collects the report up to ESC in a 4096-byte buffer and hands it to parseReport. parseReport
 * finds "Strip:", then each "Carrier position " block in turn; wells of strips the report lacks
 * keep what the plate held.
 */
#include "dReaders303PLUS.h"

#include <cstdlib>
#include <cstring>

#include "cLanguage.h"
#include "cSerialLink.h"

static const int reportCapacity = 4096;
using namespace kvAscii;
// Bytes per well entry; well p's value starts 5 bytes into entry p+1, so for a block at 100 well 0
// reads at 127 and well 7 at 281.
static const int entryLength = 22;

// Where `text` first stands in the report at or after `from`; -1 when it
// does not. Never looks past the bytes received.
static int find(const char* report, int length, int from, const char* text) {
  const int size = static_cast<int>(std::strlen(text));
  for (int i = from; i >= 0 && i + size <= length; i++)
    if (std::memcmp(report + i, text, size) == 0) return i;
  return -1;
}

static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool dReaders303PLUS::parseReport(const char* report, int length, double* plate) {
  static const char carrier[] = "Carrier position ";
  int strip = find(report, length, 0, "Strip:");
  if (strip < 0) return false;
  const int after = strip + 6;
  // A letter right after "Strip:" means 8 horizontal strips of 12 wells filling rows; otherwise 12
  // strips of 8 filling columns.
  const bool horizontal = after < length && isLetter(report[after]);
  const int strips = horizontal ? 8 : 12;
  const int wells = horizontal ? 12 : 8;
  int from = strip;
  for (int s = 0; s < strips; s++) {
    int at = find(report, length, from, carrier);
    if (at < 0) break;
    for (int p = 0; p < wells; p++) {
      const int field = at + entryLength * (p + 1) + 5;
      if (field >= length) return false;
      const int size = length - field < 6 ? length - field : 6;
      const char* text = report + field;
      double value;
      // A leading '>' gives 3.001 and '<' gives -0.001 without reading digits.
      if (text[0] == '>') {
        value = 3.001;
      } else if (text[0] == '<') {
        value = -0.001;
      } else {
        value = fieldValue(text, size);
      }
      plate[horizontal ? s * 12 + p : p * 12 + s] = value;
    }
    // The next search starts past this block's wells: 8 wells in a block at 100 give 298.
    from = at + entryLength * (wells + 1);
  }
  return true;
}

bool dReaders303PLUS::readPlate(double* plate, int) {
  char* report = static_cast<char*>(std::malloc(reportCapacity));
  if (!report) {
    fail(kvText("str_memalloc"));
    return false;
  }
  bool ok = prompt(
      "Reading with the StatFax 303 Plus:\n\n1. Press the \"ABS (1/A)\" button on the reader.\n"
      "2. Follow the instructions on the reader display to select filtering (until \"SET CARRIER\" message "
      "appears).\n"
      "3. Press the \"Ok\" button below.\n"
      "4. Press \"Enter\" button on the reader to start reading.\n"
      "5. Repeat Step 4 for as many as 12 readings(for 8-well vertical strips) and\n"
      "    as many as 8 readings (for 12-well horizontal strips).\n"
      "6. When done reading all the strips press the \"Clear\" button on the reader twice to end the sequence.\n\n");
  if (ok) {
    int length = receive(report, reportCapacity, ESC);
    ok = length >= 0 && parseReport(report, length, plate);
  }
  std::free(report);
  // Pending bytes are discarded only after a good reading.
  if (ok) link->flush();
  return ok;
}
