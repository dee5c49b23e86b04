#include "kvConnect.h"

#include "kvHooks.h"

void kvConnectWindows() {
  // Windows connect their hooks here as they are built.
}
