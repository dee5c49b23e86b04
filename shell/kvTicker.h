#pragma once
// A message at a steady period by the monotonic clock. The toolkit's
// timers fall due by the wall clock: one armed before the system clock is
// set back stands still for as long as the clock went back.
#include <fx.h>

class kvTicker {
public:
  kvTicker() = default;
  ~kvTicker() { stop(); }
  kvTicker(const kvTicker&) = delete;
  kvTicker& operator=(const kvTicker&) = delete;

  // From now on `target` gets SEL_IO_READ with `sel` once every `ms`
  // milliseconds, in every event loop of `app`; false when the system gave
  // no timer.
  bool start(FXApp* app, FXObject* target, FXSelector sel, FXuint ms);
  // Takes the ticks that fell due, for the handler; how many (0 when none).
  FXulong take();
  void stop();
  bool running() const { return fd >= 0; }

private:
  FXApp* app = nullptr;
  int fd = -1;
};
