#pragma once
// Dynatech MR5000 and, with even parity, the PR2100 / MR700 / MR7000: framed
// commands repeated while the reader answers NAK, messages announced by ENQ.
#include "cReadersDriver.h"

class dReadersMR5000 : public cReadersDriver {
public:
  dReadersMR5000();
  ~dReadersMR5000() override;
  FXString getManufacturer() override { return "Dynatech"; }
  FXString getModel() override { return "MR5000"; }
  int getCode() override { return 3; }
  sReadersSettings getSettings() override { return {9600, 8, 0, 1, 1, 50}; }
  // Opens the link and greets the reader ("71").
  bool initialize(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                  int timeout) override;
  // Sends the closing command ("70"), then closes the link.
  void deinitialize() override;
  // Sends STX command ETX (again while the reader answers NAK) and, unless
  // noReply, takes the reader's message into `reply` (capacity bytes, the
  // text and a terminating zero). The text's length, 0 with noReply, or -1.
  int sendCommand(const FXString& command, int length, char* reply, int capacity, unsigned char noReply);

  // How often a frame is sent while the reader answers NAK.
  static const int maxSends = 5;

protected:
  bool readPlate(double* plate, int timeout) override;

private:
  bool readByte(char* byte);
  bool expectByte(char byte);
  bool sendByte(char byte);
  // STX, text up to ETX (at most capacity - 1 bytes), stored with a zero.
  int readMessage(char* text, int capacity);
  // A command whose reply must begin with ACK.
  bool acknowledged(const FXString& command);
};

class dReadersPR2100 : public dReadersMR5000 {
public:
  FXString getManufacturer() override { return "Sanofi / Dynatech"; }
  FXString getModel() override { return "PR2100 / MR700 / MR7000"; }
  int getCode() override { return 11; }
  sReadersSettings getSettings() override { return {9600, 8, 2, 1, 1, 50}; }
};
