#include "dReadersEL301.h"

#include <cstring>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvMessage.h"
#include "kvReaderValues.h"
#include "kvWaitCursor.h"

static const int messageCapacity = 500;
using namespace kvAscii;
static const int mostValues = 16;

// The first comma at or after `from`; -1 when there is none.
static int commaFrom(const char* message, int length, int from) {
  for (int i = from; i < length; i++)
    if (message[i] == ',') return i;
  return -1;
}

int dReadersEL301::parseStrip(const char* message, int length, double* values) {
  static const char first[] = ",A1 ,";
  const int firstLength = static_cast<int>(sizeof first - 1);
  // From the comma that opens the first record, else from the start.
  int at = 0;
  for (int i = 0; i + firstLength <= length; i++) {
    if (std::memcmp(message + i, first, firstLength) == 0) {
      at = i;
      break;
    }
  }
  int count = 0;
  for (;;) {
    // The comma that ends a well label: strictly after the one that opens
    // its record.
    int label = commaFrom(message, length, at + 1);
    if (label < 0) break;
    const int field = label + 1;
    const int size = length - field < 6 ? (length - field > 0 ? length - field : 0) : 6;
    const char* text = message + field;
    if (size == 6 && std::memcmp(text + 1, "+.+++", 5) == 0) {
      values[count++] = 30000;
    } else if (size == 6 && std::memcmp(text + 1, "-.---", 5) == 0) {
      values[count++] = -30000;
    } else {
      values[count++] = fieldValue(text, size);
    }
    // The comma that opens the next record.
    int next = commaFrom(message, length, field + 7);
    if (next < 0 || count == mostValues) break;
    at = next;
  }
  return count;
}

int dReadersEL301::stripsFor(int count) {
  if (count == 12) return 8;
  if (count == 16) return 6;
  return 12;
}

void dReadersEL301::storeStrip(double* plate, int n, const double* values, int count) {
  auto value = [&](int i) { return i < count ? values[i] : 0.0; };
  auto put = [&](int row, int column, double v) {
    if (row >= 0 && row < 8 && column >= 0 && column < 12) plate[row * 12 + column] = v;
  };
  if (count == 12) {
    for (int column = 0; column < 12; column++) put(n - 1, column, value(column));
  } else if (count == 16) {
    for (int row = 0; row < 8; row++) {
      put(row, 2 * n - 2, value(row));
      put(row, 2 * n - 1, value(8 + row));
    }
  } else {
    for (int row = 0; row < 8; row++) put(row, n - 1, value(row));
  }
}

bool dReadersEL301::dropRest(int timeout, bool* commaDropped) {
  const long long deadline = cSerialLink::nowMs() + static_cast<long long>(timeout) * 1000;
  for (;;) {
    char byte = 0;
    if (link->input(&byte, 1) == -1 || link->received() != 1 || byte == 0) return false;
    if (byte == EOT) return true;
    if (byte == ',') *commaDropped = true;
    if (cSerialLink::nowMs() > deadline) return false;
  }
}

bool dReadersEL301::readPlate(double* plate, int timeout) {
  if (!prompt("Manually read the wells (you will repeat this step for each strip on the plate),\n"
              "then click on the \"Ok\" button below and then press \"DATA OUT\" on the reader.\n\n"))
    return false;
  int strips = 0;  // open until the first strip has come
  for (int n = 1;; n++) {
    kvWaitCursor::end();
    if (n > 1 && kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"),
                                     "Choose \"Yes\" if you want to continue reading more strips for this plate\n"
                                     "or \"No\" is you want to finish the reading for this plate.") != MBOX_CLICKED_YES)
      break;
    kvWaitCursor::begin();
    kvWaitCursor::pendingEvents();
    char message[messageCapacity];
    int length = receive(message, messageCapacity, EOT);
    if (length < 0) return false;
    if (length == messageCapacity && message[length - 1] != EOT) {
      // The rest of a long strip must never pass for the next strip. Its
      // values stand only when no record lay in what was dropped and no value
      // field was cut at the end of what was kept; otherwise the reading fails.
      bool commaDropped = false;
      if (!dropRest(timeout, &commaDropped) || commaDropped) return false;
      for (int i = length - 6; i < length; i++)
        if (message[i] == ',') return false;
    }
    double values[mostValues];
    int count = parseStrip(message, length, values);
    if (n == 1) strips = stripsFor(count);
    storeStrip(plate, n, values, count);
    if (n == strips) break;
  }
  link->flush();
  return true;
}
