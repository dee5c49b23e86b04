#include "kvSimReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

static long long nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string kvHexDump(const std::string& bytes) {
  std::string hex, text;
  char pair[4];
  for (unsigned char c : bytes) {
    snprintf(pair, sizeof pair, "%02X ", c);
    hex += pair;
    text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return "[" + std::to_string(bytes.size()) + " bytes] " + hex + "|" + text + "|";
}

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
  fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
}

kvSimReader::~kvSimReader() {
  if (started) finish();
  stopping = true;
  changed.notify_all();
  if (worker.joinable()) worker.join();
  if (masterFd >= 0) close(masterFd);
  if (slaveFd >= 0) close(slaveFd);
}

kvSimReader& kvSimReader::expect(const std::string& bytes, int deadlineMs) {
  steps.push_back({Kind::Expect, bytes, deadlineMs, ""});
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
kvSimReader& kvSimReader::waitSignal(int deadlineMs) {
  steps.push_back({Kind::Wait, "", deadlineMs, ""});
  return *this;
}
kvSimReader& kvSimReader::answerEach(const std::string& request, const std::string& reply, int quietMs) {
  steps.push_back({Kind::AnswerEach, request, quietMs, reply});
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

void kvSimReader::start() {
  if (started || masterFd < 0) return;
  started = true;
  worker = std::thread([this] { run(); });
}

void kvSimReader::signal() {
  std::lock_guard<std::mutex> guard(lock);
  signals++;
  changed.notify_all();
}

bool kvSimReader::waitMark(const std::string& name, int ms) {
  std::unique_lock<std::mutex> guard(lock);
  return changed.wait_for(guard, std::chrono::milliseconds(ms), [&] {
    for (const auto& m : marks)
      if (m == name) return true;
    return false;
  });
}

bool kvSimReader::portReleased() {
  if (flock(slaveFd, LOCK_EX | LOCK_NB) != 0) return false;
  flock(slaveFd, LOCK_UN);
  return true;
}

void kvSimReader::fail(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock);
  failures.push_back(text);
}

bool kvSimReader::readExact(std::string& got, size_t count, int ms) {
  const long long deadline = nowMs() + ms;
  while (got.size() < count && !stopping) {
    long long wait = deadline - nowMs();
    if (wait <= 0) return false;
    struct pollfd p = {masterFd, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(wait < 20 ? wait : 20));
    if (r <= 0) continue;
    char buffer[512];
    size_t want = count - got.size();
    ssize_t k = read(masterFd, buffer, want < sizeof buffer ? want : sizeof buffer);
    if (k <= 0) continue;
    if (echoing && ::write(masterFd, buffer, static_cast<size_t>(k)) != k) fail("the echo could not be written");
    got.append(buffer, static_cast<size_t>(k));
  }
  return got.size() == count;
}

bool kvSimReader::write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size() && !stopping) {
    ssize_t k = ::write(masterFd, bytes.data() + done, bytes.size() - done);
    if (k > 0) {
      done += static_cast<size_t>(k);
    } else if (k < 0 && errno == EAGAIN) {
      struct pollfd p = {masterFd, POLLOUT, 0};
      poll(&p, 1, 20);
    } else {
      return false;
    }
  }
  return true;
}

void kvSimReader::run() {
  for (size_t i = 0; i < steps.size() && !stopping; i++) {
    const Step& s = steps[i];
    const std::string where = "step " + std::to_string(i + 1) + ": ";
    switch (s.kind) {
      case Kind::Expect: {
        std::string got;
        bool complete = readExact(got, s.bytes.size(), s.ms);
        if (!complete || got != s.bytes) {
          fail(where + "expected " + kvHexDump(s.bytes) + "\n  received " + kvHexDump(got) +
               (complete ? "" : " before the deadline"));
          return;
        }
        break;
      }
      case Kind::Send:
        if (!write(s.bytes)) {
          fail(where + "could not send " + kvHexDump(s.bytes));
          return;
        }
        break;
      case Kind::AnswerEach: {
        int answered = 0;
        for (;;) {
          std::string got;
          if (!readExact(got, 1, s.ms)) break;  // quiet: the program stopped asking
          if (!readExact(got, s.bytes.size(), 5000) || got != s.bytes) {
            fail(where + "expected " + kvHexDump(s.bytes) + " again\n  received " + kvHexDump(got));
            return;
          }
          if (!write(s.reply)) {
            fail(where + "could not send " + kvHexDump(s.reply));
            return;
          }
          answered++;
        }
        if (answered == 0) {
          fail(where + "never asked " + kvHexDump(s.bytes));
          return;
        }
        break;
      }
      case Kind::Talk: {
        const long long deadline = nowMs() + s.ms;
        size_t at = 0;
        while (!stopping && !portReleased()) {
          if (nowMs() > deadline) {
            fail(where + "still talking after " + std::to_string(s.ms) + " ms: the program kept listening");
            return;
          }
          ssize_t k = ::write(masterFd, s.bytes.data() + at, s.bytes.size() - at);
          if (k > 0) {
            at = (at + static_cast<size_t>(k)) % s.bytes.size();
          } else if (k < 0 && errno == EAGAIN) {
            struct pollfd p = {masterFd, POLLOUT, 0};
            poll(&p, 1, 20);
          } else {
            fail(where + "could not send " + kvHexDump(s.bytes));
            return;
          }
        }
        break;
      }
      case Kind::Echo: echoing = s.ms != 0; break;
      case Kind::Wait: {
        std::unique_lock<std::mutex> guard(lock);
        if (!changed.wait_for(guard, std::chrono::milliseconds(s.ms), [&] { return signals > 0 || stopping; })) {
          guard.unlock();
          fail(where + "the test never answered");
          return;
        }
        if (signals > 0) signals--;
        break;
      }
      case Kind::Pause: std::this_thread::sleep_for(std::chrono::milliseconds(s.ms)); break;
      case Kind::HangUp: {
        // After the program has taken what was sent (closing throws it away).
        const long long deadline = nowMs() + 5000;
        long long quietSince = nowMs();
        while (!stopping && nowMs() < deadline && nowMs() - quietSince < 30) {
          int pending = 0;
          if (ioctl(slaveFd, FIONREAD, &pending) == 0 && pending > 0) quietSince = nowMs();
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        close(masterFd);
        masterFd = -1;
        break;
      }
      case Kind::Mark: {
        std::lock_guard<std::mutex> guard(lock);
        marks.push_back(s.bytes);
        changed.notify_all();
        break;
      }
    }
    reached = i + 1;
  }
}

void kvSimReader::finish() {
  if (finished) return;
  finished = true;
  if (worker.joinable()) worker.join();
  std::string extra;
  echoing = false;
  if (masterFd >= 0) {
    // Bytes written by the program just before it returned may still be on
    // their way through the terminal layer.
    readExact(extra, 1 << 16, 30);
  }
  std::lock_guard<std::mutex> guard(lock);
  for (const auto& f : failures) ADD_FAILURE() << "simulated reader, " << f;
  if (failures.empty() && reached < steps.size())
    ADD_FAILURE() << "simulated reader: the script stopped after step " << reached << " of " << steps.size();
  if (!extra.empty()) ADD_FAILURE() << "simulated reader: unexpected bytes " << kvHexDump(extra);
}

bool kvSimReader::inputPending(int ms) {
  struct pollfd p = {slaveFd, POLLIN, 0};
  return poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

struct termios kvSimReader::line() const {
  struct termios tio = {};
  tcgetattr(masterFd >= 0 ? masterFd : slaveFd, &tio);
  return tio;
}

void kvEmaxReads(kvSimReader& sim, const std::string& wavelengths, const std::function<std::string(int)>& field,
                 int count) {
  sim.expect("\r").send("OK\r\n");
  sim.echo(true).expect("RMT").expect(wavelengths).expect("ASC").expect("NEC").expect("RNE").echo(false);
  std::string data;
  for (int i = 0; i < count; i++) data += field(i) + (i < 95 ? " " : "");
  sim.send(data);
  if (count == 96) sim.echo(true).expect("SWV1").expect("BIN").expect("LCL").echo(false);
}
