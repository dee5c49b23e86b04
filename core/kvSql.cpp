#include "kvSql.h"

FXString kvClean(const FXString& value) {
  FXString v = value;
  v.trim();
  v.substitute("'", "", true);
  return v;
}

FXString kvQuote(const FXString& value) { return "'" + kvClean(value) + "'"; }
