#include "cSerialLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSettings.h"

cSerialLink::sLineRequest cSerialLink::lastRequest;
std::function<long long()> cSerialLink::clockSource;
std::function<void(long long)> cSerialLink::waiting;

static void showError(const FXString& text) { kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), text); }

long long cSerialLink::nowMs() {
  if (clockSource) return clockSource();
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// `seconds` time-out seconds of `perSecond` milliseconds each (at least 1 ms).
static long long timeoutMs(long long seconds, long long perSecond) {
  long long ms = seconds * perSecond;
  return ms < 1 ? 1 : ms;
}

static int pollMs(long long ms) { return ms > 1000000000 ? 1000000000 : static_cast<int>(ms); }

// Waits up to `ms` for the line to be ready as `p` asks: poll's answer. A
// simulated reader acts first when nothing is ready yet.
static int waitForLine(pollfd& p, long long ms) {
  if (cSerialLink::waiting) {
    const int ready = poll(&p, 1, 0);
    if (ready != 0) return ready;
    const long long before = cSerialLink::nowMs();
    cSerialLink::waiting(ms);
    ms -= cSerialLink::nowMs() - before;
    if (ms < 0) ms = 0;
  }
  return poll(&p, 1, pollMs(ms));
}

static bool speedOf(int baud, speed_t* speed) {
  static const struct {
    int baud;
    speed_t speed;
  } speeds[] = {{50, B50},     {75, B75},       {110, B110},     {134, B134},     {150, B150},       {200, B200},
                {300, B300},   {600, B600},     {1200, B1200},   {1800, B1800},   {2400, B2400},     {4800, B4800},
                {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};
  for (const auto& s : speeds)
    if (s.baud == baud) {
      *speed = s.speed;
      return true;
    }
  return false;
}

FXString cSerialLink::devicePath(const FXString& port) {
  if (port.left(5) == "/dev/") return port;
  static const char* const names[] = {"COM1", "COM2", "COM3", "COM4"};
  for (int i = 0; i < 4; i++) {
    if (port != names[i]) continue;
    // A lab points a port at a USB adapter here, also while the program
    // runs: the file is read again each time.
    if (oApplicationManager) {
      kvSettings::refresh();
      FXString mapped = oApplicationManager->reg().readStringEntry("serialports", names[i], "");
      if (mapped.left(5) == "/dev/") return mapped;
    }
    return FXString("/dev/ttyS") + FXStringVal(i);
  }
  return FXString::null;
}

cSerialLink::cSerialLink() : handle(-1), connected(0), timeoutSeconds(0), lastReceived(0) {}

cSerialLink::~cSerialLink() { disconnect(); }

bool cSerialLink::connect(const FXString& port, int baud, int dataBits, int parity, int stopBits, int dtrRts,
                          int timeout) {
  if (connected == 1) return false;
  FXString device = devicePath(port);
  lastRequest = sLineRequest();
  lastRequest.device = device;
  lastRequest.baud = baud;
  lastRequest.dataBits = dataBits;
  lastRequest.parity = (parity == 1 || parity == 2) ? parity : 0;
  lastRequest.stopBits = stopBits == 1 ? 1 : 2;
  lastRequest.dtrRts = dtrRts;
  lastRequest.timeout = timeout;

  // Only a terminal device: a file or a FIFO named as a port is never opened
  // for writing, and a device that is not a terminal is never configured.
  struct stat before;
  int fd = -1;
  if (!device.empty() && stat(device.text(), &before) == 0 && S_ISCHR(before.st_mode))
    fd = open(device.text(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat after;
    bool same = fstat(fd, &after) == 0 && S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev && isatty(fd);
    // Exclusive: another link (or program using the same lock) holds it.
    // While held, other opens of the port fail too (except by root).
    if (!same || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
      close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    showError(kvText("str_serialerr_opencom"));
    return false;
  }
  handle = fd;
  connected = 1;

  int error = 0;
  if (!configure(baud, dataBits, parity, stopBits, dtrRts, &error)) {
    showError(kvText("str_serialerr_setpcom") + " : " + FXStringVal(error));
    disconnect();
    return false;
  }
  if (!setTimeouts(timeout)) {
    showError(kvText("str_serialerr_settout"));
    disconnect();
    return false;
  }
  return true;
}

bool cSerialLink::configure(int baud, int dataBits, int parity, int stopBits, int dtrRts, int* error) {
  struct termios tio;
  if (tcgetattr(handle, &tio) != 0) {
    *error = errno;
    return false;
  }
  speed_t speed;
  static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  if (!speedOf(baud, &speed) || dataBits < 5 || dataBits > 8) {
    *error = EINVAL;
    return false;
  }
  // Raw: every byte (ETX, EOT, XON, XOFF, CR, LF ...) passes both ways untouched.
  cfmakeraw(&tio);
  tio.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD | sizes[dataBits - 5];
  if (parity == 1) tio.c_cflag |= PARENB | PARODD;
  if (parity == 2) tio.c_cflag |= PARENB;
  if (stopBits != 1) tio.c_cflag |= CSTOPB;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 || tcsetattr(handle, TCSANOW, &tio) != 0) {
    *error = errno;
    return false;
  }
  // Settings are not read back: a pseudo-terminal forces 8 bits and no parity.
  if (dtrRts == 1) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(handle, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL) {
      *error = errno;
      return false;
    }
    lastRequest.linesRaised = true;
  }
  return true;
}

bool cSerialLink::disconnect() {
  if (connected != 1) return false;
  // The exclusive flag belongs to the terminal, not to this descriptor: a
  // pseudo-terminal would keep refusing others after the close.
  ioctl(handle, TIOCNXCL);
  close(handle);  // also drops the lock
  handle = -1;
  connected = 0;
  return true;
}

bool cSerialLink::setTimeouts(int seconds) {
  if (connected != 1 || seconds < 0) return false;
  timeoutSeconds = seconds;
  return true;
}

int cSerialLink::readSome(char* buffer, int n) {
  // Ends when all n bytes came, when more than 10·s ms pass after a received
  // byte, or 1000·s ms after it began.
  const long long start = nowMs();
  const long long total = timeoutMs(timeoutSeconds, 1000);
  const long long interval = timeoutMs(timeoutSeconds, 10);
  long long lastByte = 0;
  int got = 0;
  while (got < n) {
    long long now = nowMs();
    long long wait = start + total - now;
    if (got > 0 && lastByte + interval - now < wait) wait = lastByte + interval - now;
    if (wait <= 0) break;
    struct pollfd p = {handle, POLLIN, 0};
    int r = waitForLine(p, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) continue;
    if (p.revents & POLLIN) {
      ssize_t k = read(handle, buffer + got, static_cast<size_t>(n - got));
      if (k > 0) {
        got += static_cast<int>(k);
        lastByte = nowMs();
        continue;
      }
      if (k < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      return -1;  // 0: the other side hung up
    }
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
  }
  return got;
}

int cSerialLink::input(char* buffer, int n) {
  if (connected != 1) return -1;
  lastReceived = 0;
  if (n <= 0) return 1;
  for (int i = 0; i < n; i++) buffer[i] = 0;
  int got = readSome(buffer, n);
  if (got < 0) {
    showError(kvText("str_serialerr_readcommon"));
    return -1;
  }
  lastReceived = got;
  return 1;
}

bool cSerialLink::writeByte(char byte) {
  const long long deadline = nowMs() + timeoutMs(timeoutSeconds, 1000);
  for (;;) {
    ssize_t k = write(handle, &byte, 1);
    if (k == 1) return true;
    if (k < 0 && errno != EAGAIN && errno != EINTR) return false;
    long long wait = deadline - nowMs();
    if (wait <= 0) return false;
    struct pollfd p = {handle, POLLOUT, 0};
    int r = waitForLine(p, wait);
    if (r < 0 && errno != EINTR) return false;
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) return false;
  }
}

int cSerialLink::output(const char* buffer, int n, int echo) {
  if (connected != 1) return -1;
  for (int i = 0; i < n; i++) {
    bool ok = writeByte(buffer[i]);
    if (ok && echo) {
      char scratch;
      ok = readSome(&scratch, 1) >= 0;  // a missing echo is no failure
    }
    if (!ok) {
      showError(kvText("str_serialerr_write"));
      disconnect();
      return -1;
    }
    // The readers that need it rely on this pacing.
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return n;
}

void cSerialLink::flush() {
  if (connected != 1) return;
  // Drained bytes have left: discarding output after that would only drop
  // what a peer has not read yet (a pseudo-terminal keeps it on the far side).
  tcflush(handle, tcdrain(handle) == 0 ? TCIFLUSH : TCIOFLUSH);
}
