#include "kvGuarded.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The pages of each guarded object; never given back, so that a late touch
// always finds them. A test makes a few dozen.
struct Pages {
  char* start;
  std::size_t length;
  bool deleted;
};
constexpr int kMost = 4096;
Pages pages[kMost];
std::atomic<int> used{0};
std::atomic<int> touches{0};
struct sigaction before;

// A fault on the pages of a deleted object is a touch: the pages are opened
// again and the instruction runs once more. Any other fault goes to the
// handler that was there before (the sanitizer's, or the default crash).
void onFault(int, siginfo_t* info, void*) {
  const char* at = static_cast<const char*>(info->si_addr);
  const int n = used.load();
  for (int i = 0; i < n; i++) {
    if (pages[i].deleted && at >= pages[i].start && at < pages[i].start + pages[i].length) {
      mprotect(pages[i].start, pages[i].length, PROT_READ | PROT_WRITE);
      pages[i].deleted = false;
      touches++;
      return;
    }
  }
  sigaction(SIGSEGV, &before, nullptr);
}

void watch() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  struct sigaction act = {};
  act.sa_sigaction = onFault;
  act.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&act.sa_mask);
  sigaction(SIGSEGV, &act, &before);
}

}  // namespace

void* kvGuardedNew(std::size_t size) {
  watch();
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t length = (size + page - 1) / page * page;
  const int n = used.load();
  void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (n >= kMost || start == MAP_FAILED) {
    std::fprintf(stderr, "kvGuardedNew: no pages for another object\n");
    std::abort();
  }
  pages[n] = {static_cast<char*>(start), length, false};
  used.store(n + 1);
  return start;
}

void kvGuardedDelete(void* object) {
  const int n = used.load();
  for (int i = 0; i < n; i++) {
    if (pages[i].start == object) {
      pages[i].deleted = true;
      mprotect(pages[i].start, pages[i].length, PROT_NONE);
      return;
    }
  }
}

int kvTouchesAfterDelete() { return touches.load(); }
