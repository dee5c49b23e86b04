#include "kvLiteral.h"

FXString kvLiteral(const FXString& text) {
  FXString shown = text;
  shown.substitute('\t', ' ');
  return shown.substitute("&", "&&");
}

FXString kvOneLine(const FXString& text) {
  if (text.find_first_of("\t\r\n") < 0) return text;
  FXString line = text;
  line.substitute("\r\n", " ");
  line.substitute('\r', ' ');
  line.substitute('\n', ' ');
  line.substitute('\t', ' ');
  return line;
}
