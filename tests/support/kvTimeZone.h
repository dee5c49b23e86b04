#pragma once
// Runs a stretch of a test under another time zone and puts the old one back.
#include <cstdlib>
#include <ctime>
#include <string>

class kvTimeZone {
public:
  explicit kvTimeZone(const char* zone) {
    const char* tz = getenv("TZ");
    hadZone = tz != nullptr;
    if (tz) savedZone = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~kvTimeZone() {
    if (hadZone)
      setenv("TZ", savedZone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  kvTimeZone(const kvTimeZone&) = delete;
  kvTimeZone& operator=(const kvTimeZone&) = delete;

private:
  bool hadZone = false;
  std::string savedZone;
};
