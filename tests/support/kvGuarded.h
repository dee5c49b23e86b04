#pragma once
// Widgets that show a touch after their deletion. A widget deleted by what it
// told (a command closing its window) must not be read afterwards; the
// toolkit's own code does such reads where no sanitizer looks, and freed
// memory still holds the old bytes, so nothing failed. A kvGuarded<W> lives on
// pages of its own, which its deletion makes unreadable: every read or write
// after it is counted (kvTouchesAfterDelete) and then let through, so that
// the test goes on and fails on the count instead of on what the read found.
#include <cstddef>

void* kvGuardedNew(std::size_t size);
void kvGuardedDelete(void* object);
// Touches of deleted guarded objects since the program started.
int kvTouchesAfterDelete();

template <class W>
class kvGuarded : public W {
public:
  using W::W;
  static void* operator new(std::size_t size) { return kvGuardedNew(size); }
  static void operator delete(void* object) { kvGuardedDelete(object); }
};
