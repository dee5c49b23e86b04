#pragma once
// The one way text values enter SQL texts.
#include <fx.h>

// Trims white space at both ends and removes every apostrophe.
FXString kvClean(const FXString& value);
// kvClean, wrapped in single quotes.
FXString kvQuote(const FXString& value);
// Folds A to Z only, as SQLite's lower() does: FXString::lower() would fold
// other letters too, and an id like "Ölbach" typed as stored would then never
// meet a lower-cased column.
FXString kvLowerAscii(const FXString& text);
