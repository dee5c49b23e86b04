/*
 * Owns one driver's serial link and the reading frame around readPlate. openLink and deinitialize
 * pair up so that at most one cSerialLink exists per driver. acquire allocates a zeroed 96-value
 * plate with malloc, runs the reader's part and gives the plate to the caller, or null after every
 * failure.
 */
#include "cReadersDriver.h"

#include <cstdlib>

#include "cLanguage.h"
#include "cSerialLink.h"
#include "kvMessage.h"
#include "kvWaitCursor.h"

cReadersDriver::cReadersDriver() : link(nullptr), flushAtStart(true) {}

// Inside a destructor a derived deinitialize is not reached, so only the link is closed here.
cReadersDriver::~cReadersDriver() { cReadersDriver::deinitialize(); }

bool cReadersDriver::openLink(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                              int timeout) {
  if (link) deinitialize();
  // The link is kept even when connect fails, so the caller's deinitialize still releases it.
  link = new cSerialLink;
  return link->connect(port, baud, dataBits, parity, stopBits, dtrRts, timeout);
}

bool cReadersDriver::initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                                int timeout) {
  return openLink(port, baud, dataBits, parity, stopBits, dtrRts, timeout);
}

void cReadersDriver::deinitialize() {
  if (!link) return;
  link->disconnect();
  delete link;
  link = nullptr;
}

void cReadersDriver::fail(const FXString& text) {
  kvWaitCursor::end();
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), text);
}

void cReadersDriver::failNoFilter(int wavelength) {
  fail(FXStringFormat("%s %dnm", kvText("str_serialerr_nofil").text(), wavelength));
}

double* cReadersDriver::acquire(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                                int timeout) {
  double* plate = static_cast<double*>(std::malloc(96 * sizeof(double)));
  if (!plate) {
    fail(kvText("str_memalloc"));
    deinitialize();
    return nullptr;
  }
  for (int i = 0; i < 96; i++) plate[i] = 0.0;
  // An already open link is reused without initialize, so its port and settings stay as they were
  // opened.
  if (!link && !initialize(port, baud, dataBits, parity, stopBits, dtrRts, timeout)) {
    initializeFailed();
    deinitialize();
    std::free(plate);
    return nullptr;
  }
  if (flushAtStart) link->flush();
  if (!readPlate(plate, timeout)) {
    kvWaitCursor::end();
    deinitialize();
    std::free(plate);
    return nullptr;
  }
  deinitialize();
  // The readings show -0.000 otherwise.
  for (int i = 0; i < 96; i++)
    if (plate[i] == 0) plate[i] = 0.0;
  return plate;
}
