#pragma once
// Tecan Sunrise: commands framed with an XOR checksum, a plate carrier the
// driver moves out and in, and the wavelengths the reader reports.
#include "cReadersDriver.h"

class dReadersTSUNRISE : public cReadersDriver {
public:
  ~dReadersTSUNRISE() override;
  FXString getManufacturer() override { return "Tecan"; }
  FXString getModel() override { return "Sunrise"; }
  int getCode() override { return 6; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 0, 50}; }
  // Opens the link; the reader must answer "!" with "+SU" and be ready ("S").
  bool initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                  int timeout) override;
  void deinitialize() override { deinitialize(0); }
  // 0: close; 1: carrier in, then close; 2: carrier out, the user takes the
  // plate, carrier in, close.
  void deinitialize(int mode);
  // The exclusive OR of the bytes of a text.
  static unsigned char makeChecksum(const FXString& text);
  // Sends the framed command and stores the reply's payload (at most
  // capacity - 1 bytes, then a zero); its length, or -1.
  int sendCommand(const FXString& command, char* reply, int capacity, unsigned char noStore = 0);

  // How long the driver asks while the reader is busy, in milliseconds.
  static int pollLimitMs;

protected:
  bool readPlate(double* plate, int timeout) override;
  void initializeFailed() override;

private:
  // Asks "??" while the answer is one of `busy`; the last answer, or 0 when an
  // exchange failed or the reader stayed busy too long.
  char poll(const char* busy);
  bool command(const FXString& text, const char* answer);
  // Judges a requested wavelength by the "GW" answer; 0 when none serves.
  int wavelengthFor(const char* installed, int requested);
  bool measure(double* plate, int sign);
};
