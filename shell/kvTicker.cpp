/*
 * Drives a periodic FOX message from a Linux timerfd registered as application input. take() reads
 * how many periods have passed since the last read.
 */
#include "kvTicker.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

bool kvTicker::start(FXApp* a, FXObject* target, FXSelector sel, FXuint ms) {
  // Stopping first lets a restart reuse the ticker without leaking the old descriptor.
  stop();
  fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) return false;
  itimerspec period = {};
  period.it_interval.tv_sec = ms / 1000;
  period.it_interval.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // The first tick comes one period after start; ms of 0 leaves both zero, which disarms the
  // timer. For example, 1500 gives 1 s and 500000000 ns.
  period.it_value = period.it_interval;
  app = a;
  if (timerfd_settime(fd, 0, &period, nullptr) != 0 || !app->addInput(fd, INPUT_READ, target, sel)) {
    close(fd);
    fd = -1;
    return false;
  }
  return true;
}

FXulong kvTicker::take() {
  uint64_t ticks = 0;
  // The descriptor is non-blocking, so with no expiry the read fails and 0 is returned.
  if (fd < 0 || read(fd, &ticks, sizeof ticks) != static_cast<ssize_t>(sizeof ticks)) return 0;
  return ticks;
}

void kvTicker::stop() {
  if (fd < 0) return;
  app->removeInput(fd, INPUT_READ);
  close(fd);
  fd = -1;
}
