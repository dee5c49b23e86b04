/*
 * Drives the ELX800 with single-letter commands, each answered by fixed framing bytes. initialize
 * sends X until the reader answers DLE. When a measuring wavelength is named, readPlate reads the
 * installed filters with *, picks the nearest ones and sends them after V in a checksummed block.
 * It then requests the plate with S and decodes 96 six-byte fields row by row; any missing or
 * unexpected framing byte ends the reading with false.
 */
#include "dReadersELX800.h"

#include <cstring>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvPlatform.h"
#include "kvReaderValues.h"

using namespace kvAscii;
// Largest distance kvNearestFilter may report between an asked wavelength and the installed one
// chosen; beyond it the reading fails.
static const int elxTolerance = 20;
static const int textCapacity = 1000;  // at most 999 bytes of configuration text
static const int blockSize = 170;
// The status trailer (RS "000" ETX), with a CR before the data of a plate.
static const char statusTrailer[] = {RS, '0', '0', '0', ETX};
static const char dataTrailer[] = {RS, '0', '0', '0', ETX, CR};

bool dReadersELX800::initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                                int timeout) {
  if (!openLink(port, baud, dataBits, parity, stopBits, dtrRts, timeout)) return false;
  if (!link->setTimeouts(1)) {
    fail(kvText("str_serialerr_readcommon"));
    return false;
  }
  char answer = 0;
  // With a one-second time-out a silent reader leaves answer at 0, so X is sent at most twice.
  for (int attempt = 0; attempt < 2; attempt++) {
    if (link->output("X", 1, 0) == -1) return false;
    if (link->input(&answer, 1) == -1) {
      fail(kvText("str_serialerr_readcommon"));
      return false;
    }
    if (answer == DLE) break;
  }
  if (answer != DLE || !link->setTimeouts(timeout)) {
    fail(kvText("str_serialerr_readcommon"));
    return false;
  }
  return true;
}

// True only when a byte really came, because input succeeds on a time-out too.
bool dReadersELX800::readByte(char* byte) { return link->input(byte, 1) != -1 && link->received() == 1; }

bool dReadersELX800::readExactly(const char* bytes, int count) {
  for (int i = 0; i < count; i++) {
    char byte;
    if (!readByte(&byte) || byte != bytes[i]) return false;
  }
  return true;
}

void dReadersELX800::makeBlock(unsigned char* block, int measuring, int reference) {
  std::memset(block, 0, blockSize);
  if (reference > 0) block[29] = 64;
  char digits[16];
  // Three digits of the wavelength modulo 1000: both 405 and 1405 give "405".
  snprintf(digits, sizeof digits, "%03d", measuring % 1000);
  std::memcpy(block + 49, digits, 3);
  if (reference > 0) {
    snprintf(digits, sizeof digits, "%03d", reference % 1000);
    std::memcpy(block + 52, digits, 3);
  }
  unsigned sum = 0;
  // Byte 0 is the sum of bytes 1..169 mod 256: measuring 405 with reference 630 sums 64 + 153 +
  // 153 = 370, stored as 114.
  for (int i = 1; i < blockSize; i++) sum += block[i];
  block[0] = static_cast<unsigned char>(sum % 256);
}

bool dReadersELX800::readFilters(int* filters, int* count) {
  char text[textCapacity];
  int length = 0;
  if (link->output("*", 1, 1) == -1) return false;
  // Up to RS, the RS included; a reader that stops, or whose text would not
  // fit, ends the reading.
  for (;;) {
    if (length == textCapacity - 1) return false;
    if (!readByte(&text[length])) return false;
    if (text[length++] == RS) break;
  }
  text[length] = 0;
  // The RS is already in the text, so only the three zeros and ETX remain.
  if (!readExactly(statusTrailer + 1, 4)) return false;
  link->flush();

  *count = 0;
  for (const char* at = std::strstr(text, "Filter: "); at && *count < 6; at = std::strstr(at + 1, "Filter: ")) {
    char digits[4] = {0};
    std::strncpy(digits, at + 8, 3);
    int wavelength = kvParseInt32(digits);
    // The digits after each "Filter: " are kept only from 300 up, and at most six of them.
    if (wavelength >= 300) filters[(*count)++] = wavelength;
  }
  return true;
}

bool dReadersELX800::readPlate(double* plate, int) {
  const int a = kvWavelength(filterA);
  const int b = kvWavelength(filterB);
  if (!filterA.empty()) {
    int installed[6];
    int count = 0;
    if (!readFilters(installed, &count)) return false;
    sReaderFilter list[6];
    // Each installed wavelength is paired with its 1-based position in the reader's text.
    for (int i = 0; i < count; i++) list[i] = {installed[i], i + 1};
    // The reader can only select a filter it has: the block names that one.
    int measuring = 0, reference = 0;
    long long distance;
    if (a != 0 && count > 0) {
      measuring = list[kvNearestFilter(list, count, a, &distance)].wavelength;
      if (distance > elxTolerance) {
        failNoFilter(measuring);
        return false;
      }
    }
    if (b != 0 && count > 0) {
      reference = list[kvNearestFilter(list, count, b, &distance)].wavelength;
      if (distance > elxTolerance) {
        failNoFilter(reference);
        return false;
      }
    }
    // Without a measuring wavelength no block is sent.
    if (measuring) {
      unsigned char block[blockSize];
      makeBlock(block, measuring, reference);
      if (link->output("V", 1, 1) == -1) return false;
      if (link->output(reinterpret_cast<const char*>(block), blockSize, 0) == -1) return false;
      if (!readExactly(statusTrailer, 5)) return false;
      link->flush();
    }
  }

  if (link->output("S", 1, 1) == -1) return false;
  if (!readExactly(dataTrailer, 6)) return false;
  for (int row = 0; row < 8; row++) {
    for (int column = 0; column < 12; column++) {
      char field[6];
      for (int i = 0; i < 6; i++)
        if (!readByte(&field[i]) || field[i] == DLE) return false;
      const char flag = field[1];
      // A flag of 'O', space or '*' in the second byte records the well as 4.0.
      if (flag == 'O' || flag == ' ' || flag == '*') {
        plate[row * 12 + column] = 4.0;
        continue;
      }
      // The flag becomes the sign and the next four bytes d.ddd: bytes "xN1234" give the text
      // "-1.234" for kvFieldNumber.
      char text[6] = {flag == 'N' ? '-' : flag == 'P' ? '+' : flag, field[2], '.', field[3], field[4], field[5]};
      plate[row * 12 + column] = kvFieldNumber(text, 6);
    }
    char end[2];
    if (!readByte(&end[0]) || !readByte(&end[1]) || end[0] == LF || end[1] == CR) return false;
  }
  link->flush();
  link->output("X", 1, 0);
  link->flush();
  return true;
}
