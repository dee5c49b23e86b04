#pragma once
// Window and panel sizes kept in the settings. A stored size is only a wish:
// one larger than the screen (a panel wider than the screen hides the whole
// document area, and is written back at every quit) would lock the user out.
#include <fx.h>

// The size to use for a stored text: the stored size when it fits the
// screen, the screen's size when it is larger, `fallback` when it is missing,
// zero, negative or not a number.
FXint kvStoredSize(const FXString& stored, FXint fallback, FXint screen);
