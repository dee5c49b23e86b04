#pragma once
// What every driver class holds (its serial link and the two wavelength
// texts) and the plate reading frame in which each reader's protocol runs.
#include "cReadersObject.h"

class cSerialLink;

class cReadersDriver : public cReadersObject {
public:
  cReadersDriver();
  ~cReadersDriver() override;
  cReadersDriver(const cReadersDriver&) = delete;
  cReadersDriver& operator=(const cReadersDriver&) = delete;

  FXString getFilterA() override { return filterA; }
  FXString getFilterB() override { return filterB; }
  void setFilterA(const FXString& filter) override { filterA = filter; }
  void setFilterB(const FXString& filter) override { filterB = filter; }

  using cReadersObject::acquire;
  // The frame: the plate (zero-filled), initialize when there is no link, the
  // flush, the reader's own part, deinitialize, every zero made +0.0. Every
  // failure deinitializes, releases the plate and gives null.
  double* acquire(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                  int timeout) override;

  // Opens the link (closing one still open first); drivers that greet their
  // reader add the greeting. False when the reader is not ready.
  virtual bool initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                          int timeout);
  // Closes and releases the link; nothing when there is none.
  virtual void deinitialize();
  bool isOpen() const { return link != nullptr; }

protected:
  // The reader's own part of a reading: filters, protocol, closing commands.
  // False ends the reading without a plate (its boxes already shown).
  virtual bool readPlate(double* plate, int timeout) = 0;
  // After initialize failed, before the frame deinitializes.
  virtual void initializeFailed() {}
  // Opens a new link on the port; false when it could not (the link said why).
  bool openLink(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts, int timeout);
  // Ends the wait cursor, then shows an error box with the text.
  static void fail(const FXString& text);
  // The box for a wavelength no installed filter serves.
  static void failNoFilter(int wavelength);

  cSerialLink* link;
  FXString filterA;
  FXString filterB;
  // False for readers whose commands flush the link themselves.
  bool flushAtStart;
};
