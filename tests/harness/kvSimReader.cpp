/*
 * A scripted serial device sits on the master side of a pseudo-terminal, for tests of a program
 * that opens the slave side as its port. The builder methods only append steps. run walks them
 * from the index at and returns whenever a step needs more from the program. It keeps partial
 * progress in gotOfStep, sentOfStep, stepBegan and answered, so the next call resumes mid-step.
 * The constructor installs the reader as the serial link's clock and wait hooks: each wait of the
 * link calls linkWaits, which runs the script and moves the simulated clockUs only when nothing
 * was sent. pull gathers the program's bytes into arrived, put sends the script's bytes, and
 * finish runs the rest with the program taken as gone and reports the collected failures.
 */
#include "kvSimReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "cSerialLink.h"

namespace {

// The simulator whose clock and answers the serial link uses now.
kvSimReader* active = nullptr;

// What the slave side holds at most (the terminal layer keeps 4 KB).
const int kSlaveRoom = 4000;

// Sent on the slave side behind what the program wrote, to know all of it
// has come through: the terminal layer passes bytes on in its own time, in
// order.
const std::string kBehind("\xA5\x5A\xC3\x3C\x96\x69\xF0\x0F\x81\x7E\xD2\x2D\xB4\x4B\xE1\x1E", 16);

// Real monotonic milliseconds, used only by the hang guard and never as the line's clock; for
// example 3 s and 250,000,000 ns give 3250.
long long realMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A wait of the terminal layer, which takes no time on the line's clock;
// only a hang of the layer ends it.
bool waitUntil(const std::function<bool()>& done) {
  // Twenty seconds of real time.
  const long long guard = realMs() + 20000;
  while (!done()) {
    if (realMs() > guard) return false;
    // A tenth of a millisecond between checks.
    struct timespec pause = {0, 100000};
    nanosleep(&pause, nullptr);
  }
  return true;
}

}  // namespace

// For example "OK\r" gives "[3 bytes] 4F 4B 0D |OK.|".
std::string kvHexDump(const std::string& bytes) {
  std::string hex, text;
  char pair[4];
  for (unsigned char c : bytes) {
    // Four chars hold two hex digits, the blank and the terminator.
    snprintf(pair, sizeof pair, "%02X ", c);
    hex += pair;
    text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return "[" + std::to_string(bytes.size()) + " bytes] " + hex + "|" + text + "|";
}

// When openpty fails, both descriptors keep their -1 defaults, so start does nothing and the
// destructor closes nothing.
kvSimReader::kvSimReader() {
  char name[256] = {0};
  if (openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed: errno " << errno;
    return;
  }
  slaveName = name;
  // Raw from the start, so that the line discipline never echoes or edits.
  struct termios tio;
  tcgetattr(slaveFd, &tio);
  cfmakeraw(&tio);
  tcsetattr(slaveFd, TCSANOW, &tio);
  // Both sides are non-blocking, so pull's read loop stops at an empty side and put's writes stop
  // at a full one instead of hanging.
  fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
  fcntl(slaveFd, F_SETFL, fcntl(slaveFd, F_GETFL) | O_NONBLOCK);
  // active is a single global; a second reader still takes over the link's hooks.
  if (active) ADD_FAILURE() << "two simulated readers at once: the link answers to one";
  active = this;
  // The link sees the simulated clock in whole milliseconds: 12,345 µs reads as 12.
  cSerialLink::clockSource = [this] { return clockUs / 1000; };
  cSerialLink::waiting = [this](long long ms) { linkWaits(ms); };
}

kvSimReader::~kvSimReader() {
  // Runs finish when the test did not. The hooks are cleared only by the reader that holds them.
  if (started) finish();
  if (active == this) {
    active = nullptr;
    cSerialLink::clockSource = nullptr;
    cSerialLink::waiting = nullptr;
  }
  if (masterFd >= 0) close(masterFd);
  if (slaveFd >= 0) close(slaveFd);
}

// Each builder only appends a step and returns the reader for chaining; nothing runs before start.
// The ms field holds a deadline, a pause length or the echo flag, depending on the kind.
kvSimReader& kvSimReader::expect(const std::string& bytes) {
  steps.push_back({Kind::Expect, bytes, 0, ""});
  return *this;
}
kvSimReader& kvSimReader::send(const std::string& bytes) {
  steps.push_back({Kind::Send, bytes, 0, ""});
  return *this;
}
kvSimReader& kvSimReader::echo(bool on) {
  steps.push_back({Kind::Echo, "", on ? 1 : 0, ""});
  return *this;
}
kvSimReader& kvSimReader::waitSignal() {
  steps.push_back({Kind::Wait, "", 0, ""});
  return *this;
}
kvSimReader& kvSimReader::answerEach(const std::string& request, const std::string& reply, int deadlineMs) {
  steps.push_back({Kind::AnswerEach, request, deadlineMs, reply});
  return *this;
}
kvSimReader& kvSimReader::talkUntilClosed(const std::string& bytes, int deadlineMs) {
  steps.push_back({Kind::Talk, bytes, deadlineMs, ""});
  return *this;
}
kvSimReader& kvSimReader::pause(int ms) {
  steps.push_back({Kind::Pause, "", ms, ""});
  return *this;
}
kvSimReader& kvSimReader::hangUp() {
  steps.push_back({Kind::HangUp, "", 0, ""});
  return *this;
}
kvSimReader& kvSimReader::mark(const std::string& name) {
  steps.push_back({Kind::Mark, name, 0, ""});
  return *this;
}

// Does nothing when the reader is already started or when the pseudo-terminal never opened.
void kvSimReader::start() {
  if (started || masterFd < 0) return;
  started = true;
  run(false);
}

// Only counts; a Wait step uses up one count the next time run reaches it.
void kvSimReader::signal() { signals++; }

bool kvSimReader::waitMark(const std::string& name) {
  // Runs the script once without blocking; a mark reached earlier stays in marks.
  if (started && !finished) run(false);
  return std::find(marks.begin(), marks.end(), name) != marks.end();
}

bool kvSimReader::portReleased() {
  // flock locks belong to an open file description, so this one succeeds only while the program's
  // own open of the slave holds no lock. It is released at once.
  if (flock(slaveFd, LOCK_EX | LOCK_NB) != 0) return false;
  flock(slaveFd, LOCK_UN);
  return true;
}

void kvSimReader::fail(const std::string& text) {
  failures.push_back(text);
  // Setting stopped ends run's loop; the texts become test failures in finish.
  stopped = true;
}

int kvSimReader::pendingOnSlave() const {
  int pending = 0;
  // Bytes the program has not yet read; a failing ioctl counts as 0.
  return ioctl(slaveFd, FIONREAD, &pending) == 0 ? pending : 0;
}

// An output speed missing from the table, or a failing tcgetattr, is taken as 9600 baud. At that
// speed a byte takes 10,000,000 / 9600 = 1041 µs; at 115200 it takes 86 µs.
long long kvSimReader::byteUs() const {
  static const struct {
    speed_t speed;
    long long baud;
  } speeds[] = {{B50, 50},     {B75, 75},       {B110, 110},     {B134, 134},     {B150, 150},       {B200, 200},
                {B300, 300},   {B600, 600},     {B1200, 1200},   {B1800, 1800},   {B2400, 2400},     {B4800, 4800},
                {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
  struct termios tio = {};
  tcgetattr(slaveFd, &tio);
  long long baud = 9600;
  for (const auto& s : speeds)
    if (s.speed == cfgetospeed(&tio)) baud = s.baud;
  // A start bit, eight data bits and a stop bit.
  return 10 * 1000000 / baud;
}

void kvSimReader::pull() {
  if (masterFd < 0) return;
  // What the program wrote is all on this side once the bytes sent behind it
  // from the slave side have come.
  const ssize_t behind = ::write(slaveFd, kBehind.data(), kBehind.size());
  if (behind != static_cast<ssize_t>(kBehind.size())) {
    fail("could not look behind the program's bytes: errno " + std::to_string(errno));
    return;
  }
  std::string came;
  const bool through = waitUntil([&] {
    char buffer[512];
    ssize_t k;
    while ((k = read(masterFd, buffer, sizeof buffer)) > 0) came.append(buffer, static_cast<size_t>(k));
    return came.size() >= kBehind.size() && came.compare(came.size() - kBehind.size(), kBehind.size(), kBehind) == 0;
  });
  if (!through) {
    fail("the program's bytes never came through: " + kvHexDump(came));
    return;
  }
  // The marker is cut off, and only the program's bytes are kept.
  arrived += came.substr(0, came.size() - kBehind.size());
}

size_t kvSimReader::put(const std::string& bytes) {
  if (masterFd < 0 || bytes.empty()) return 0;
  const int before = pendingOnSlave();
  // Only the room left on the slave side is used: with 3,900 bytes pending and 500 to send, 100 go
  // and 100 is returned.
  const size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(0, kSlaveRoom - before)));
  size_t done = 0;
  while (done < n) {
    const ssize_t k = ::write(masterFd, bytes.data() + done, n - done);
    if (k > 0) {
      done += static_cast<size_t>(k);
    } else if (k < 0 && errno == EAGAIN) {
      struct pollfd p = {masterFd, POLLOUT, 0};
      // The master is full for now; it is retried after up to 20 ms.
      poll(&p, 1, 20);
    } else {
      fail("could not send " + kvHexDump(bytes));
      return done;
    }
  }
  // On the slave side before the link looks.
  if (!waitUntil([&] { return pendingOnSlave() >= before + static_cast<int>(done); }))
    fail("sent bytes never reached the program's side: " + kvHexDump(bytes.substr(0, done)));
  // Sending costs line time: 100 bytes at 9600 baud add 104,100 µs.
  clockUs += static_cast<long long>(done) * byteUs();
  if (done) acted = true;
  return done;
}

std::string kvSimReader::take(size_t count) {
  // A count beyond what arrived takes only what is there. Each byte taken also costs line time
  // and, while echoing, is sent back at once.
  std::string got = arrived.substr(0, count);
  arrived.erase(0, got.size());
  clockUs += static_cast<long long>(got.size()) * byteUs();
  if (echoing && put(got) != got.size()) fail("the echo could not be sent");
  return got;
}

bool kvSimReader::run(bool programGone) {
  // pull runs first, so that the steps see all the program has written.
  acted = false;
  pull();
  while (at < steps.size() && !stopped) {
    const Step& s = steps[at];
    // Steps are counted from 1 in messages.
    const std::string where = "step " + std::to_string(at + 1) + ": ";
    switch (s.kind) {
      case Kind::Expect:
        // Byte by byte as they come: an echo goes back at once.
        gotOfStep += take(std::min(arrived.size(), s.bytes.size() - gotOfStep.size()));
        if (gotOfStep.size() < s.bytes.size()) {
          // The program has more to send, or nothing.
          if (!programGone && masterFd >= 0) return acted;
          fail(where + "expected " + kvHexDump(s.bytes) + "\n  received " + kvHexDump(gotOfStep) + " and no more");
          return acted;
        }
        // The comparison waits until the full length has been gathered.
        if (gotOfStep != s.bytes) {
          fail(where + "expected " + kvHexDump(s.bytes) + "\n  received " + kvHexDump(gotOfStep));
          return acted;
        }
        gotOfStep.clear();
        break;
      case Kind::Send:
        sentOfStep += put(s.bytes.substr(sentOfStep));
        if (stopped) return acted;
        if (masterFd < 0) {
          fail(where + "could not send " + kvHexDump(s.bytes) + ": the line is closed");
          return acted;
        }
        // The rest once the program has read what fits.
        if (sentOfStep < s.bytes.size()) return acted;
        sentOfStep = 0;
        break;
      case Kind::AnswerEach: {
        const size_t n = s.bytes.size();
        if (stepBegan < 0) stepBegan = clockUs;
        if (arrived.size() >= n && arrived.compare(0, n, s.bytes) == 0) {
          // The deadline is checked only when a request matches. With 3000 ms, a request arriving
          // after stepBegan plus 3,000,000 µs fails the step.
          if (clockUs - stepBegan > s.ms * 1000LL) {
            fail(where + "still asked after " + std::to_string(s.ms) + " ms: the program never gave up");
            return acted;
          }
          take(n);
          if (put(s.reply) != s.reply.size()) {
            fail(where + "could not send " + kvHexDump(s.reply));
            return acted;
          }
          answered++;
          // The step index stays the same, so this step handles the next request as well.
          continue;
        }
        // A request under way.
        const bool partOfOne = arrived.size() < n && s.bytes.compare(0, arrived.size(), arrived) == 0;
        if (partOfOne && !programGone && masterFd >= 0) return acted;
        // The program asks something else, or has gone.
        if (answered == 0) {
          fail(where + "never asked " + kvHexDump(s.bytes));
          return acted;
        }
        answered = 0;
        stepBegan = -1;
        break;
      }
      case Kind::Talk: {
        // The step passes as soon as the port's lock can be had. Until then it returns after each
        // check, so the link keeps waiting and reading.
        if (stepBegan < 0) stepBegan = clockUs;
        if (portReleased()) {
          stepBegan = -1;
          break;
        }
        if (programGone) {
          fail(where + "the program kept the port");
          return acted;
        }
        if (clockUs - stepBegan > s.ms * 1000LL) {
          fail(where + "still talking after " + std::to_string(s.ms) + " ms: the program kept listening");
          return acted;
        }
        if (pendingOnSlave() == 0) {
          std::string more;
          while (more.size() < 64) more += s.bytes;
          if (put(more) != more.size()) fail(where + "could not send " + kvHexDump(more));
        }
        return acted;
      }
      // The on/off flag travels in ms.
      case Kind::Echo: echoing = s.ms != 0; break;
      case Kind::Wait:
        // With no signal counted the script pauses there; at finish this is a failure.
        if (signals == 0) {
          if (programGone) fail(where + "the test never answered");
          return acted;
        }
        signals--;
        break;
      case Kind::Pause:
        if (stepBegan < 0) stepBegan = clockUs;
        // While the program is running, run returns until the clock reaches the end. At finish,
        // the clock jumps to the end instead.
        if (clockUs < stepBegan + s.ms * 1000LL) {
          if (!programGone) return acted;
          clockUs = stepBegan + s.ms * 1000LL;
        }
        stepBegan = -1;
        break;
      case Kind::HangUp:
        // After the program has taken what was sent (closing throws it away,
        // and what the program sent after it that the reader did not read).
        if (pendingOnSlave() > 0 && !programGone) return acted;
        close(masterFd);
        masterFd = -1;
        // Bytes the program sent that no step took are dropped with the line.
        arrived.clear();
        acted = true;
        break;
      case Kind::Mark:
        // The mark's name travels in the bytes field.
        marks.push_back(s.bytes);
        break;
    }
    at++;
  }
  return acted;
}

// Example: the clock is at 1,000,000 µs and the link waits 500 ms, with a pause that began at
// 900,000 for 200 ms. The pause ends at 1,100,000, which is before 1,500,000, so the clock moves
// there and the script runs again. If the next step sends, the wait ends at about 1.1 s.
void kvSimReader::linkWaits(long long ms) {
  const long long end = clockUs + ms * 1000;
  for (;;) {
    // The script runs only between start and finish and while no step has failed. The wait ends as
    // soon as something reaches the program.
    if (started && !finished && !stopped && run(false)) return;
    // Silent: the time passes, to the end of a pause first.
    const bool pausing = !stopped && at < steps.size() && steps[at].kind == Kind::Pause && stepBegan >= 0;
    const long long pauseEnd = pausing ? stepBegan + steps[at].ms * 1000LL : end;
    if (pausing && pauseEnd < end && started && !finished) {
      clockUs = std::max(clockUs, pauseEnd);
      continue;
    }
    // max keeps the clock from ever going backwards.
    clockUs = std::max(clockUs, end);
    return;
  }
}

void kvSimReader::finish() {
  if (finished) return;
  // With programGone set, the steps that would wait for the program fail or complete. Once
  // finished is set, linkWaits no longer runs the script.
  if (started) run(true);
  finished = true;
  echoing = false;
  // Bytes the program wrote after the last run are gathered, so that leftovers are reported below.
  pull();
  for (const auto& f : failures) ADD_FAILURE() << "simulated reader, " << f;
  // Steps not reached are reported only when nothing else failed. at counts the completed steps.
  if (failures.empty() && at < steps.size())
    ADD_FAILURE() << "simulated reader: the script stopped after step " << at << " of " << steps.size();
  if (!arrived.empty()) ADD_FAILURE() << "simulated reader: unexpected bytes " << kvHexDump(arrived);
}

bool kvSimReader::inputPending(int ms) {
  // Polls the slave side for readable bytes for up to ms.
  struct pollfd p = {slaveFd, POLLIN, 0};
  return poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

struct termios kvSimReader::line() const {
  struct termios tio = {};
  // Reads the settings through the master while it is open, and through the slave after a hang-up.
  tcgetattr(masterFd >= 0 ? masterFd : slaveFd, &tio);
  return tio;
}

void kvEmaxReads(kvSimReader& sim, const std::string& wavelengths, const std::function<std::string(int)>& field,
                 int count) {
  sim.expect("\r").send("OK\r\n");
  sim.echo(true).expect("RMT").expect(wavelengths).expect("ASC").expect("NEC").expect("RNE").echo(false);
  std::string data;
  // Every field except index 95 is followed by a blank, so count 3 gives "f0 f1 f2 " with a
  // trailing blank.
  for (int i = 0; i < count; i++) data += field(i) + (i < 95 ? " " : "");
  sim.send(data);
  // Only a full plate of 96 fields is followed by the return to the start settings.
  if (count == 96) sim.echo(true).expect("SWV1").expect("BIN").expect("LCL").echo(false);
}
