#include "dReadersTSUNRISE.h"

#include <cstring>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvMessage.h"
#include "kvReaderValues.h"
#include "kvWaitCursor.h"

using namespace kvAscii;
static const int replyCapacity = 500;
static const int sunriseTolerance = 20;

int dReadersTSUNRISE::pollLimitMs = 180000;

dReadersTSUNRISE::~dReadersTSUNRISE() { deinitialize(0); }

// Example: "AB" gives 0x41 ^ 0x42 = 0x03. sendCommand computes it over STX, the command and ETX.
unsigned char dReadersTSUNRISE::makeChecksum(const FXString& text) {
  unsigned char sum = 0;
  for (FXint i = 0; i < text.length(); i++) sum ^= static_cast<unsigned char>(text[i]);
  return sum;
}

int dReadersTSUNRISE::sendCommand(const FXString& command, char* reply, int capacity, unsigned char noStore) {
  if (!link) return -1;
  // The reset "!" has no ETX or checksum, and its reply ends with CR instead of ETX.
  const bool reset = command == "!";
  FXString frame = FXString(STX, 1) + command;
  if (reset) {
    frame += FXString(CR, 1);
  } else {
    frame += FXString(ETX, 1);
    frame += FXString(static_cast<FXchar>(makeChecksum(frame)), 1);
    frame += FXString(CR, 1);
  }
  link->flush();
  if (link->output(frame.text(), frame.length(), 0) == -1) return -1;
  char byte;
  // A byte counts only when exactly one arrived, so a timeout with nothing fails the exchange.
  auto next = [&]() { return link->input(&byte, 1) != -1 && link->received() == 1; };
  if (!next() || byte != STX) return -1;
  // A reply that stops, or would not fit, ends the exchange.
  const char terminator = reset ? CR : ETX;
  int length = 0;
  for (;;) {
    if (!next()) return -1;
    if (byte == terminator) break;
    // At most capacity - 1 payload bytes are accepted: with capacity 500, 499 bytes plus the zero.
    // With noStore the limit still applies even though nothing is stored.
    if (length >= capacity - 1) return -1;
    if (!noStore) reply[length] = byte;
    length++;
  }
  if (!noStore) reply[length] = 0;
  if (!reset) {
    // The checksum (not checked), which may itself be a CR, then the CR: no
    // more is read, so a reader that keeps sending cannot hold the exchange.
    if (!next() || !next() || byte != CR) return -1;
  }
  link->flush();
  return length;
}

bool dReadersTSUNRISE::command(const FXString& text, const char* answer) {
  char reply[replyCapacity];
  // A null answer accepts any reply; otherwise the payload must match exactly, as "+SU" must after
  // "!".
  return sendCommand(text, reply, replyCapacity) >= 0 && (!answer || std::strcmp(reply, answer) == 0);
}

// Example: poll("BM") keeps asking while the answer starts with B or M, and returns 'D' once the
// reading is done.
char dReadersTSUNRISE::poll(const char* busy) {
  const long long start = cSerialLink::nowMs();
  for (;;) {
    char reply[replyCapacity];
    if (sendCommand("??", reply, replyCapacity) < 1) return 0;
    // reply[0] of 0 would match the string's terminator in strchr, so it is returned here rather
    // than polled again.
    if (!std::strchr(busy, reply[0]) || reply[0] == 0) return reply[0];
    // The limit is checked only between queries, so pollLimitMs (180000, three minutes) bounds the
    // wait to that plus one exchange.
    if (cSerialLink::nowMs() - start > pollLimitMs) return 0;
  }
}

bool dReadersTSUNRISE::initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                                  int timeout) {
  // Reopening first closes an earlier link with mode 0, without moving the carrier.
  if (link) deinitialize(0);
  if (!openLink(port, baud, dataBits, parity, stopBits, dtrRts, timeout)) return false;
  // The reset and the ready check get 5 s. The caller's timeout follows only when both answered as
  // expected.
  return link->setTimeouts(5) && command("!", "+SU") && command("??", "S") && link->setTimeouts(timeout);
}

void dReadersTSUNRISE::initializeFailed() {
  fail(kvText("str_serialerr_readcommon"));
  kvWaitCursor::pendingEvents();
}

void dReadersTSUNRISE::deinitialize(int mode) {
  if (!link) return;
  bool ok = true;
  // Mode 2 moves the carrier out, waits until the status leaves B, and asks the user to take the
  // plate. Modes 1 and 2 both then bring the carrier in.
  if (mode == 2) {
    ok = command("??", nullptr) && command("TR0", nullptr) && poll("B") != 0;
    if (ok) {
      kvWaitCursor::end();
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), "Remove the plate to continue...");
      kvWaitCursor::begin();
      kvWaitCursor::pendingEvents();
    }
  }
  if (ok && mode >= 1) ok = command("TR1", nullptr) && poll("B") != 0;
  // The link is closed even when a carrier command failed.
  cReadersDriver::deinitialize();
}

// A number at the start of a text; false without one.
static bool leadingNumber(const char* text, int* value) {
  int n[1];
  if (kvScanNumbers(text, n, 1) != 1) return false;
  *value = n[0];
  return true;
}

int dReadersTSUNRISE::wavelengthFor(const char* installed, int requested) {
  // "300-700" accepts any requested value unchanged. Any other range, such as "400-600", accepts
  // 450 and rejects 650.
  if (std::strcmp(installed, "300-700") == 0) return requested;
  if (const char* dash = std::strchr(installed, '-')) {
    int lowest, highest;
    if (!leadingNumber(installed, &lowest) || !leadingNumber(dash + 1, &highest)) return 0;
    return requested >= lowest && requested <= highest ? requested : 0;
  }
  int blanks = 0;
  // Three blanks mean a list of four wavelengths; otherwise up to six are read. For "405 450 492
  // 620", a request for 490 gives 492 at distance 2.
  for (const char* at = installed; *at; at++) blanks += *at == ' ';
  int numbers[6];
  int count = kvScanNumbers(installed, numbers, blanks == 3 ? 4 : 6);
  if (count == 0) return 0;
  sReaderFilter list[6] = {};
  for (int i = 0; i < count; i++) list[i] = {numbers[i], i + 1};
  long long distance;
  int nearest = list[kvNearestFilter(list, count, requested, &distance)].wavelength;
  // Within 20 nm, the installed wavelength is returned, not the requested one.
  return distance <= sunriseTolerance ? nearest : 0;
}

bool dReadersTSUNRISE::measure(double* plate, int sign) {
  char reply[replyCapacity];
  // This starts the reading, then waits through B and M; only the done status 'D' lets the data be
  // fetched.
  if (!command("SM0", "+")) return false;
  if (poll("BM") != 'D') return false;
  int length = sendCommand("DA", reply, replyCapacity);
  if (length < 0) return false;
  // Row r follows the (r + 1)-th CR and ends at the next one.
  const char* row = std::strchr(reply, CR);
  for (int r = 0; r < 8 && row; r++) {
    const char* text = row + 1;
    const char* next = std::strchr(text, CR);
    const int rowLength = static_cast<int>(next ? next - text : std::strlen(text));
    for (int column = 0; column < 12; column++) {
      // Each row holds 12 five-character fields in thousandths. "  523" at column 3 adds 0.523 to
      // well r * 12 + 3, and a short last field is read as far as it goes.
      int start = column * 5;
      if (start >= rowLength) break;
      int size = rowLength - start < 5 ? rowLength - start : 5;
      float value = static_cast<float>(kvFieldNumber(text + start, size));
      plate[r * 12 + column] += sign * (static_cast<double>(value) / 1000.0);
    }
    row = next;
  }
  // The next command is sent only once the reader is no longer busy.
  return poll("B") != 0;
}

bool dReadersTSUNRISE::readPlate(double* plate, int) {
  if (!command("TR0", nullptr) || poll("B") == 0) return false;
  kvWaitCursor::end();
  // Cancel brings the carrier back in (mode 1) and closes the link.
  if (kvMessage::warning(nullptr, MBOX_OK_CANCEL, kvText("str_warning"), "Load plate to continue...") !=
      MBOX_CLICKED_OK) {
    kvWaitCursor::pendingEvents();
    deinitialize(1);
    return false;
  }
  kvWaitCursor::begin();
  kvWaitCursor::pendingEvents();
  if (!command("TR1", nullptr) || poll("B") == 0) return false;

  int reference = 0;
  if (!filterA.empty()) {
    const int a = kvWavelength(filterA);
    // An empty reference text means no reference.
    const int b = filterB.empty() ? 0 : kvWavelength(filterB);
    char installed[replyCapacity];
    if (sendCommand("GW", installed, replyCapacity) < 0) return false;
    // Both requests are judged before anything is set.
    int measuring = wavelengthFor(installed, a);
    if (!measuring) {
      failNoFilter(a);
      return false;
    }
    if (b != 0) {
      reference = wavelengthFor(installed, b);
      if (!reference) {
        failNoFilter(b);
        return false;
      }
    }
    if (!command(FXStringFormat("SW%d", measuring), nullptr) || poll("B") == 0) return false;
  }
  if (!measure(plate, 1)) return false;
  if (reference) {
    if (!command(FXStringFormat("SW%d", reference), nullptr) || poll("B") == 0) return false;
    if (!measure(plate, -1)) return false;
  }
  // A finished reading presents the plate for removal, brings the carrier in and closes the link.
  deinitialize(2);
  return true;
}
