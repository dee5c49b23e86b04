#pragma once
// The one way the program talks to a plate reader: a thin, blocking wrapper
// over one serial port (POSIX terminal device in raw mode).
#include <fx.h>

#include <functional>

// Control bytes the readers' protocols frame their messages with.
namespace kvAscii {
constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06, LF = 0x0A, CR = 0x0D,
               DLE = 0x10, NAK = 0x15, ESC = 0x1B, RS = 0x1E;
}

class cSerialLink {
public:
  cSerialLink();
  ~cSerialLink();
  cSerialLink(const cSerialLink&) = delete;
  cSerialLink& operator=(const cSerialLink&) = delete;

  // parity: 1 odd, 2 even, else none; stopBits: 1, else 2; dtrRts 1 raises
  // both lines, any other value leaves them as they are.
  bool connect(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts, int timeout);
  bool disconnect();
  bool isConnected() const { return connected == 1; }
  bool setTimeouts(int seconds);
  // Reads up to n bytes; the buffer is zero-filled first, so bytes that did
  // not come before the time-out read as 0. 1 on success (short or empty
  // reads included), -1 on failure or when not connected.
  int input(char* buffer, int n);
  // Writes n bytes one at a time (reading one echo byte after each when echo
  // is set); n, or -1 on failure (then disconnected) or when not connected.
  int output(const char* buffer, int n, int echo);
  // Waits until written bytes have left, then discards all pending bytes.
  void flush();
  // Bytes the last input really received (tells a time-out from data).
  int received() const { return lastReceived; }

  // The device a port name opens: "COM1".."COM4" -> /dev/ttyS0..3, unless the
  // read-only settings section "serialports" maps the name to a "/dev/" path;
  // a name starting with "/dev/" as it is; empty for anything else. The map
  // is read from the settings file at each call, so an edit counts at once.
  static FXString devicePath(const FXString& port);

  // Milliseconds of the steady clock every reader time-out is measured on
  // (also the bounds a driver sets on exchanges that the link's own
  // time-outs cannot give: a reader that keeps sending).
  static long long nowMs();
  // Test seam: a simulated reader on the other end of the line, run in this
  // thread. `clockSource` gives the clock of nowMs; `waiting` is called
  // whenever the link would wait up to `ms` for the line: the reader answers
  // then, or lets that time pass on its clock.
  static std::function<long long()> clockSource;
  static std::function<void(long long ms)> waiting;
  // Test seam: what the last connect was asked for (a pseudo-terminal cannot
  // show data bits, parity or modem lines), recorded before the port opens.
  struct sLineRequest {
    FXString device;
    int baud = 0;
    int dataBits = 0;
    int parity = 0;    // as applied: 0 none, 1 odd, 2 even
    int stopBits = 0;  // as applied: 1 or 2
    int dtrRts = 0;    // as given
    int timeout = 0;   // as given
    bool linesRaised = false;
  };
  static sLineRequest lastRequest;

private:
  bool configure(int baud, int dataBits, int parity, int stopBits, int dtrRts, int* error);
  // Reads up to n bytes within the time-outs; the count, or -1 on error/hang-up.
  int readSome(char* buffer, int n);
  bool writeByte(char byte);

  int handle;
  int connected;
  int timeoutSeconds;
  int lastReceived;
};
