/*
 * Drives the Emax over a serial link. initialize sends a carriage return and accepts any answer
 * that arrives within 3 s. readPlate maps the assay's wavelengths to the reader's four filter
 * numbers, sends a fixed command sequence, and reads 96 fields into the plate in order. Afterwards
 * it flushes the link and sends "SWV1", "BIN" and "LCL" without checking the answers.
 */
#include "dReadersEMAX.h"

#include <cstring>
#include <initializer_list>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvReaderValues.h"

static const sReaderFilter emaxFilters[] = {{405, 1}, {450, 2}, {490, 3}, {650, 4}};
static const int emaxFilterCount = 4;
static const int emaxTolerance = 20;

bool dReadersEMAX::initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                              int timeout) {
  if (!openLink(port, baud, dataBits, parity, stopBits, dtrRts, timeout)) return false;
  if (link->output("\r", 1, 0) == -1) {
    fail(kvText("str_serialerr_write"));
    return false;
  }
  // Any answer within 3 s counts as the reader being there.
  char answer[4];
  bool ok = link->setTimeouts(3);
  ok = ok && link->input(answer, 4) != -1;
  // The caller's timeout is set again even when the probe failed, which is why ok is combined
  // after the call and not before it.
  ok = link->setTimeouts(timeout) && ok;
  if (!ok || answer[0] == 0) {
    fail(kvText("str_serialerr_readcommon"));
    return false;
  }
  return true;
}

bool dReadersEMAX::sendCommand(const FXString& command) {
  if (link->output(command.text(), command.length(), 1) != -1) return true;
  fail(kvText("str_serialerr_write"));
  return false;
}

bool dReadersEMAX::readPlate(double* plate, int) {
  int a = kvWavelength(filterA);
  int b = kvWavelength(filterB);
  long long distance;
  int measuring = 1;
  if (a > 0) {
    // Example: 460 nm is nearest to 450, at distance 10, and selects filter 2. 550 nm is 60 from
    // 490, beyond the 20 nm tolerance, so the reading fails.
    measuring = emaxFilters[kvNearestFilter(emaxFilters, emaxFilterCount, a, &distance)].number;
    if (distance > emaxTolerance) {
      failNoFilter(a);
      return false;
    }
  }
  int reference = 0;
  if (b > 0) {
    reference = emaxFilters[kvNearestFilter(emaxFilters, emaxFilterCount, b, &distance)].number;
    if (distance > emaxTolerance) {
      failNoFilter(b);
      return false;
    }
  }
  // Measuring filter 2 with reference 4 gives "DWV2,4"; measuring filter 2 without a reference
  // gives "SWV2".
  FXString wavelengths =
      reference ? FXStringFormat("DWV%d,%d", measuring, reference) : FXStringFormat("SWV%d", measuring);

  // A plate is returned only when the reader sent all of it.
  for (const FXString& command : {FXString("RMT"), wavelengths, FXString("ASC"), FXString("NEC"), FXString("RNE")})
    if (!sendCommand(command)) return false;
  for (int well = 0; well < 96; well++) {
    char field[7];
    // Every field but the last takes 7 bytes and the 96th takes 6. kvFieldNumber reads only the
    // first 6 bytes of either.
    int size = well < 95 ? 7 : 6;
    if (link->input(field, size) == -1 || link->received() < size) {
      fail(kvText("str_serialerr_readcommon"));
      return false;
    }
    plate[well] = kvFieldNumber(field, 6);
  }

  link->flush();
  for (const char* command : {"SWV1", "BIN", "LCL"}) link->output(command, static_cast<int>(strlen(command)), 1);
  link->flush();
  return true;
}
