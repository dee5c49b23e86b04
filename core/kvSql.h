#pragma once
// The one way text values enter SQL texts.
#include <fx.h>

// Trims white space at both ends and removes every apostrophe.
FXString kvClean(const FXString& value);
// kvClean, wrapped in single quotes.
FXString kvQuote(const FXString& value);
