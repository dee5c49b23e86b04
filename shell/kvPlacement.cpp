#include "kvPlacement.h"

#include "kvPlatform.h"

// For example, stored "2000" on a 1280 screen gives 1280, "-5" gives fallback, and a screen of 0
// sets no cap.
FXint kvStoredSize(const FXString& stored, FXint fallback, FXint screen) {
  const FXint size = kvParseInt32(stored);
  if (size <= 0) return fallback;
  return screen > 0 && size > screen ? screen : size;
}
