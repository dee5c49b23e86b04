/*
 * Drives Dynatech readers through framed exchanges. A command goes out as STX text ETX and is sent
 * again while the reader answers NAK. An ACK may be followed by ENQ, which the driver answers with
 * ACK to receive an STX…ETX message, and then acknowledges again. initialize sends "71" and
 * deinitialize sends "70". readPlate can read the installed filters with "33" and select them,
 * sends setup commands, starts the reading with "11", then takes one message per plate column and
 * parses eight lines from it.
 */
#include "dReadersMR5000.h"

#include <cstring>
#include <initializer_list>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvPlatform.h"
#include "kvReaderValues.h"

using namespace kvAscii;
static const int mrTolerance = 20;
static const int greetingCapacity = 112;
static const int closingCapacity = 16;
static const int workCapacity = 256;

dReadersMR5000::dReadersMR5000() { flushAtStart = false; }

// The qualified call runs this class's version, so "70" is sent before the base class closes the
// link.
dReadersMR5000::~dReadersMR5000() { dReadersMR5000::deinitialize(); }

bool dReadersMR5000::readByte(char* byte) { return link->input(byte, 1) != -1 && link->received() == 1; }

bool dReadersMR5000::expectByte(char byte) {
  char got;
  return readByte(&got) && got == byte;
}

bool dReadersMR5000::sendByte(char byte) { return link->output(&byte, 1, 0) != -1; }

// With capacity 16, at most 15 bytes are read, ETX included. The text is therefore at most 14
// bytes, and the zero takes ETX's place.
int dReadersMR5000::readMessage(char* text, int capacity) {
  if (!expectByte(STX)) return -1;
  for (int length = 0; length < capacity - 1; length++) {
    if (!readByte(&text[length])) return -1;
    if (text[length] == ETX) {
      text[length] = 0;
      return length;
    }
  }
  return -1;  // longer than the buffer
}

int dReadersMR5000::sendCommand(const FXString& command, int length, char* reply, int capacity, unsigned char noReply) {
  if (!link) return -1;
  FXString frame = FXString(STX, 1) + command.left(length) + FXString(ETX, 1);
  // Flushing first drops stale bytes, so the byte read next is the answer to this frame.
  link->flush();
  char answer = 0;
  // At most maxSends (5) frames are sent. Any answer other than NAK stops the resending; after a
  // fifth NAK the ACK check below fails.
  for (int sends = 0; sends < maxSends; sends++) {
    if (link->output(frame.text(), frame.length(), 0) == -1) return -1;
    if (link->input(&answer, 1) == -1) return -1;
    if (answer != NAK) break;
  }
  if (answer != ACK) return -1;
  // With noReply the caller reads the announced messages itself, as readPlate does after "33" and
  // "11".
  if (noReply) return 0;
  if (!expectByte(ENQ) || !sendByte(ACK)) return -1;
  int count = readMessage(reply, capacity);
  if (count < 0 || !sendByte(ACK)) return -1;
  // A message whose first byte is NAK means the reader refused the command.
  if (reply[0] == NAK) return -1;
  link->flush();
  return count;
}

bool dReadersMR5000::initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                                int timeout) {
  if (!openLink(port, baud, dataBits, parity, stopBits, dtrRts, timeout)) return false;
  char greeting[greetingCapacity];
  // The greeting's handshake is given at most 3 s.
  if (!link->setTimeouts(3) || sendCommand("71", 2, greeting, greetingCapacity, 0) == -1 ||
      !link->setTimeouts(timeout)) {
    fail(kvText("str_serialerr_readcommon"));
    return false;
  }
  return true;
}

void dReadersMR5000::deinitialize() {
  if (!link) return;
  char closing[closingCapacity];
  // The reply is not checked: the link is closed whatever the reader answers.
  sendCommand("70", 2, closing, closingCapacity, 0);
  cReadersDriver::deinitialize();
}

bool dReadersMR5000::acknowledged(const FXString& command) {
  char reply[workCapacity];
  // At least one byte is required, so reply[0] holds the reader's answer and not the terminating
  // zero.
  return sendCommand(command, command.length(), reply, workCapacity, 0) >= 1 && reply[0] == ACK;
}

// One line of a column block, "%d %c %f": the number at its end, else 0.
static double lineValue(const char* line, const char* end) {
  // Example: "3 A 0.123" skips the 3, the blanks, the A and more blanks, and gives 0.123. A line
  // that does not start with a number gives 0.
  const char* at = line;
  auto blank = [&]() {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\v' || *at == '\f')) at++;
  };
  blank();
  if (at < end && (*at == '+' || *at == '-')) at++;
  if (at >= end || *at < '0' || *at > '9') return 0.0;
  while (at < end && *at >= '0' && *at <= '9') at++;
  blank();
  if (at >= end) return 0.0;
  at++;  // the character
  blank();
  // The value is rounded through float, so the plate holds single-precision values.
  return static_cast<float>(kvFieldNumber(at, static_cast<int>(end - at)));
}

// Replaces every occurrence of `from` by `to` (of the same length).
static void replaceAll(char* text, const char* from, const char* to) {
  const size_t n = std::strlen(from);
  // The search resumes after the replaced text, and the equal lengths keep all positions valid.
  // For example, "1 A BLANK" becomes "1 A 0.000".
  for (char* at = std::strstr(text, from); at; at = std::strstr(at + n, from)) std::memcpy(at, to, n);
}

bool dReadersMR5000::readPlate(double* plate, int) {
  char text[workCapacity];
  if (!filterA.empty()) {
    char none[1];
    if (sendCommand("33", 2, none, 1, 1) != 0) return false;
    // After "33" the reader sends the filter list, then a message holding only ACK. Each is
    // announced by ENQ and acknowledged.
    if (!expectByte(ENQ) || !sendByte(ACK) || readMessage(text, workCapacity) < 0 || !sendByte(ACK)) return false;
    if (!expectByte(ENQ) || !sendByte(ACK) || !expectByte(STX) || !expectByte(ACK) || !expectByte(ETX) ||
        !sendByte(ACK))
      return false;

    // Positions the reply leaves empty, and all after the first 0, end the list.
    int numbers[5];
    int scanned = kvScanNumbers(text, numbers, 5);
    sReaderFilter list[5];
    int count = 0;
    // Example: the reply "405 450 0 630" gives filter 1 at 405 and filter 2 at 450; 630 is dropped
    // because it comes after the 0.
    while (count < scanned && numbers[count] > 0) {
      list[count] = {numbers[count], count + 1};
      count++;
    }
    const int a = kvWavelength(filterA);
    const int b = kvWavelength(filterB);
    long long distance;
    // A filter text without a wavelength fails here and reports its value, 0 or negative.
    if (a <= 0) {
      failNoFilter(a);
      return false;
    }
    if (count == 0) {
      failNoFilter(0);
      return false;
    }
    const sReaderFilter& measuring = list[kvNearestFilter(list, count, a, &distance)];
    if (distance > mrTolerance) {
      failNoFilter(measuring.wavelength);
      return false;
    }
    int reference = 0;
    if (b > 0) {
      const sReaderFilter& nearest = list[kvNearestFilter(list, count, b, &distance)];
      if (distance > mrTolerance) {
        failNoFilter(nearest.wavelength);
        return false;
      }
      reference = nearest.number;
    }
    // The mode "321" or "320" is sent first, then the measuring slot "30n" and, with a reference,
    // "31n". Measuring 2 with reference 3 sends "321", "302", "313".
    if (!acknowledged(reference ? "321" : "320")) return false;
    if (!acknowledged(FXStringFormat("30%d", measuring.number))) return false;
    if (reference && !acknowledged(FXStringFormat("31%d", reference))) return false;
  }

  // These are sent whether or not filters were chosen, and each must be answered with ACK.
  for (const char* command : {"20", "40", "50"})
    if (!acknowledged(command)) return false;
  char none[1];
  if (sendCommand("11", 2, none, 1, 1) != 0) return false;

  // Messages before the data.
  for (int i = 0; i < 6; i++) {
    char byte;
    if (!readByte(&byte) || byte != ENQ) break;
    if (!sendByte(ACK) || readMessage(text, workCapacity) < 0 || !sendByte(ACK)) return false;
  }
  // Each column arrives as one message of up to eight CR-separated lines, and line r fills plate[r
  // * 12 + column]. A missing ENQ ends the reading early, and the remaining wells keep what the
  // caller put there.
  for (int column = 0; column < 12; column++) {
    char byte;
    if (!readByte(&byte) || byte != ENQ) break;
    if (!sendByte(ACK)) return false;
    int length = readMessage(text, workCapacity);
    if (length < 0 || !sendByte(ACK)) return false;
    replaceAll(text, "BLANK", "0.000");
    replaceAll(text, "UNDER", "0.000");
    // The leading blank in " OVER" keeps the replaced text at 5 characters, so "9.999" fits in its
    // place.
    replaceAll(text, " OVER", "9.999");
    const char* line = text;
    const char* end = text + length;
    // A line without a CR runs to the end of the message and is the last one read.
    for (int row = 0; row < 8 && line; row++) {
      const char* lineEnd = static_cast<const char*>(std::memchr(line, CR, static_cast<size_t>(end - line)));
      plate[row * 12 + column] = lineValue(line, lineEnd ? lineEnd : end);
      line = lineEnd ? lineEnd + 1 : nullptr;
    }
  }
  // After the data the reader sends the same ACK-only message as after the filter list.
  if (!expectByte(ENQ) || !sendByte(ACK) || !expectByte(STX) || !expectByte(ACK) || !expectByte(ETX) || !sendByte(ACK))
    return false;
  // The plate counts only if "16" is acknowledged.
  return acknowledged("16");
}
