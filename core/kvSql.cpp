#include "kvSql.h"

FXString kvClean(const FXString& value) {
  FXString v = value;
  v.trim();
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
