#pragma once
// What every plate reader driver offers, and the records of the reader list.
#include <fx.h>

// A reader's serial settings.
struct sReadersSettings {
  int baud;
  int dataBits;
  int parity;    // 0 none, 1 odd, 2 even
  int stopBits;  // 1 or 2
  int dtrRts;    // 1: the link raises DTR and RTS; 0: it leaves them
  int timeout;   // seconds, the link's time-outs during the reading
};

// Abstract driver of one reader model. A plate comes back as 96 doubles from
// malloc, A1..A12, B1..H12, which the receiver frees; null when the reading
// did not complete.
class cReadersObject {
public:
  virtual ~cReadersObject() {}
  virtual FXString getManufacturer() = 0;
  virtual FXString getModel() = 0;
  virtual int getCode() = 0;
  virtual sReadersSettings getSettings() = 0;
  virtual FXString getFilterA() = 0;
  virtual FXString getFilterB() = 0;
  virtual void setFilterA(const FXString& filter) = 0;
  virtual void setFilterB(const FXString& filter) = 0;
  virtual double* acquire(const FXString& port) { return acquire(port, getSettings()); }
  virtual double* acquire(const FXString& port, sReadersSettings s) {
    return acquire(port, s.baud, s.dataBits, s.parity, s.stopBits, s.dtrRts, s.timeout);
  }
  virtual double* acquire(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                          int timeout) = 0;
};

// One entry of the reader list: "(" manufacturer ") " model, code, defaults.
struct sReadersListObject {
  FXString* title;
  int code;
  sReadersSettings settings;
};
