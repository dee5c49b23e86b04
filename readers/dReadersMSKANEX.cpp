/*
 * Drives the Multiskan EX/MS with LF-ended commands, each of which must be answered "OK" CR LF as
 * checked by isError. readPlate asks the subclass for the measuring slot, selects it with "F", and
 * adds one data block into the plate. When a reference slot is known, it selects that slot and
 * subtracts a second block, so the plate holds measuring minus reference. Sets A and B look slots
 * up in fixed tables; the custom registration asks the user for each slot.
 */
#include "dReadersMSKANEX.h"

#include <cstring>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvMessage.h"
#include "kvReaderValues.h"
#include "kvWaitCursor.h"

static const int mskTolerance = 10;

dReadersMSKANEX::~dReadersMSKANEX() { dReadersMSKANEX::deinitialize(); }

bool dReadersMSKANEX::isError() {
  char answer[4];
  // Exactly four matching bytes must arrive. Fewer bytes, a failed read or no link all count as an
  // error and show the box.
  if (link && link->input(answer, 4) != -1 && link->received() == 4 && std::memcmp(answer, "OK\r\n", 4) == 0)
    return false;
  fail(kvText("str_serialerr_readcommon"));
  return true;
}

bool dReadersMSKANEX::command(const char* text) {
  // Only the answer decides success; the result of the write is ignored.
  if (link) link->output(text, static_cast<int>(std::strlen(text)), 0);
  return !isError();
}

bool dReadersMSKANEX::initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                                 int timeout) {
  if (!openLink(port, baud, dataBits, parity, stopBits, dtrRts, timeout)) return false;
  return command("R\n") && command("I\n") && command("E0\n");
}

void dReadersMSKANEX::deinitialize() {
  if (!link) return;
  // The rest of a broken data block is no answer to "Q".
  link->flush();
  command("Q\n");
  cReadersDriver::deinitialize();
}

bool dReadersMSKANEX::readBlock(double* plate, int sign) {
  if (link->output("P\n", 2, 0) == -1) {
    fail(kvText("str_serialerr_readcommon"));
    return false;
  }
  // Only a whole block is a plate: missing wells would count as OD 0.
  for (int row = 0; row < 8; row++) {
    for (int column = 0; column < 12; column++) {
      char field[6];
      for (int i = 0; i < 6; i++) {
        // Bytes are read one at a time, so a short read is caught at once.
        if (link->input(&field[i], 1) == -1 || link->received() != 1) {
          fail(kvText("str_serialerr_readcommon"));
          return false;
        }
      }
      // The field is rounded through float before it is applied. With sign -1, a field " 0.123"
      // subtracts 0.123 from that well.
      plate[row * 12 + column] += sign * static_cast<double>(static_cast<float>(kvFieldNumber(field, 6)));
    }
    char end[2];
    for (int i = 0; i < 2; i++) {
      if (link->input(&end[i], 1) == -1 || link->received() != 1) {
        fail(kvText("str_serialerr_readcommon"));
        return false;
      }
    }
    // Every row of 12 fields must end with CR LF, so a block takes 8 × (72 + 2) = 592 bytes.
    if (end[0] != '\r' || end[1] != '\n') {
      fail(kvText("str_serialerr_readcommon"));
      return false;
    }
  }
  return true;
}

bool dReadersMSKANEX::readPlate(double* plate, int) {
  int measuring = 0, reference = 0;
  if (!slotsBefore(&measuring, &reference)) return false;
  if (!command(FXStringFormat("F%d\n", measuring).text())) return false;
  // Values are added, so the plate must hold zeros (or the caller's offsets) beforehand.
  if (!readBlock(plate, 1)) return false;
  // The custom set asks for the reference only now, after the measuring block is read. Sets A and
  // B keep the reference chosen before.
  if (!slotAfter(&reference)) return false;
  if (reference > 0) {
    if (!command(FXStringFormat("F%d\n", reference).text())) return false;
    if (!readBlock(plate, -1)) return false;
  }
  link->flush();
  return true;
}

static const sReaderFilter setA[] = {{405, 1}, {450, 2}, {490, 3}, {630, 4}};
static const sReaderFilter setB[] = {{340, 1}, {405, 2}, {414, 3}, {450, 4}, {490, 5}, {570, 6}, {595, 7}, {630, 8}};

const sReaderFilter* dReadersMSKANEXA::filters(int* count) {
  *count = 4;
  return setA;
}

const sReaderFilter* dReadersMSKANEXB::filters(int* count) {
  *count = 8;
  return setB;
}

// The slot nearest to a wavelength (the first without one); false after the
// box when no filter of the set lies within the tolerance.
static bool nearestSlot(const sReaderFilter* list, int count, int wavelength, int* slot) {
  long long distance = 0;
  // Without a wavelength, the first entry is taken at distance 0, so it passes. With set A, 640 nm
  // selects 630 at distance 10 and passes, while 645 nm is 15 away and fails.
  const sReaderFilter& nearest = list[wavelength > 0 ? kvNearestFilter(list, count, wavelength, &distance) : 0];
  if (distance > mskTolerance) return false;
  *slot = nearest.number;
  return true;
}

bool dReadersMSKANEXA::slotsBefore(int* measuring, int* reference) {
  int count;
  const sReaderFilter* list = filters(&count);
  const int a = kvWavelength(filterA);
  if (!nearestSlot(list, count, a, measuring)) {
    failNoFilter(a);
    return false;
  }
  *reference = 0;
  const int b = kvWavelength(filterB);
  if (b > 0 && !nearestSlot(list, count, b, reference)) {
    failNoFilter(b);
    return false;
  }
  return true;
}

// Asks for a slot, 1 to 8; false on Cancel.
static bool askSlot(const char* key, const FXString& wavelength, int* slot) {
  FXint value = 1;
  kvWaitCursor::end();
  // On Cancel the wait cursor stays ended; on a slot from 1 to 8 it is started again.
  bool ok = kvMessage::getInteger(nullptr, kvText("str_question"), kvText(key) + " " + wavelength, value, 1, 8);
  if (!ok) return false;
  kvWaitCursor::begin();
  kvWaitCursor::pendingEvents();
  *slot = value;
  return true;
}

bool dReadersMSKANEXCUSTOM::slotsBefore(int* measuring, int* reference) {
  *reference = 0;
  return askSlot("str_question_filterA", filterA, measuring);
}

bool dReadersMSKANEXCUSTOM::slotAfter(int* reference) {
  // Without a reference wavelength no question is asked, and reference stays 0.
  if (kvWavelength(filterB) == 0) return true;
  return askSlot("str_question_filterB", filterB, reference);
}
