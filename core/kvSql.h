#pragma once
// The one way text values enter SQL texts.
#include <fx.h>

struct sqlite3;

// Trims white space at both ends and removes every apostrophe.
FXString kvClean(const FXString& value);
// kvClean, wrapped in single quotes.
FXString kvQuote(const FXString& value);
// Folds A to Z only, as SQLite's lower() does: file name extensions and
// species names, which are ASCII.
FXString kvLowerAscii(const FXString& text);

// Texts compared "in any case" fold both sides with kvFold: the typed text in
// the program, the column through the SQL function kvfold(text), which each
// connection gets from kvAddSqlFunctions. Never used in the schema: other
// programs reading the file do not have it.
FXString kvFolded(const FXString& column);
void kvAddSqlFunctions(sqlite3* db);

// The escape character of kvLikeText.
const char kvLikeEscape = '\\';
// A typed text matched as itself inside LIKE '%…%' ESCAPE '\': its %, _ and
// backslashes escaped.
FXString kvLikeText(const FXString& text);
