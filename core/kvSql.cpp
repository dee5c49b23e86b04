/*
 * Shapes text values for SQL texts: literals trimmed and stripped of apostrophes, ASCII lowering,
 * LIKE patterns with their wildcards escaped, and the kvfold SQL function, so that a query can
 * fold a column as kvFold folds the typed text. kvAddSqlFunctions must run on a connection before
 * any query that uses kvFolded.
 */
#include "kvSql.h"

#include <sqlite3.h>

#include <new>
#include <string>

#include "kvUnicode.h"

FXString kvClean(const FXString& value) {
  FXString v = value;
  v.trim();
  // Apostrophes are removed, not doubled, so "O'Brien" enters SQL as 'OBrien'.
  v.substitute("'", "", true);
  return v;
}

FXString kvQuote(const FXString& value) { return "'" + kvClean(value) + "'"; }

FXString kvLowerAscii(const FXString& text) {
  FXString s = text;
  for (FXint i = 0; i < s.length(); i++)
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<FXchar>(s[i] - 'A' + 'a');
  return s;
}

FXString kvFolded(const FXString& column) { return "kvfold(" + column + ")"; }

static void foldFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const unsigned char* text = sqlite3_value_text(args[0]);
  const int bytes = sqlite3_value_bytes(args[0]);
  // A non-NULL value gives no text only when SQLite lacks memory to convert it.
  if (!text) {
    sqlite3_result_error_nomem(context);
    return;
  }
  try {
    const std::string folded = kvFold(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since folded is freed when this block ends.
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

void kvAddSqlFunctions(sqlite3* db) {
  // Fails only without memory; a search then reports the missing function.
  sqlite3_create_function_v2(db, "kvfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             foldFunction, nullptr, nullptr, nullptr);
}

FXString kvLikeText(const FXString& text) {
  FXString out;
  for (FXint i = 0; i < text.length(); i++) {
    const FXchar c = text[i];
    if (c == '%' || c == '_' || c == kvLikeEscape) out += kvLikeEscape;
    out += c;
  }
  return out;
}
