#include "kvLiteral.h"

FXString kvLiteral(const FXString& text) {
  FXString shown = text;
  return shown.substitute("&", "&&");
}
