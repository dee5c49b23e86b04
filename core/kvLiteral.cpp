#include "kvLiteral.h"

FXString kvLiteral(const FXString& text) {
  FXString shown = text;
  shown.substitute('\t', ' ');
  return shown.substitute("&", "&&");
}

FXString kvOneLine(const FXString& text) {
  std::string line;
  if (!kvOneLine(text.text(), static_cast<size_t>(text.length()), line)) return text;
  return FXString(line.data(), static_cast<FXint>(line.size()));
}

bool kvOneLine(const char* text, size_t length, std::string& line) {
  size_t i = 0;
  while (i < length && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') i++;
  if (i == length) return false;
  line.assign(text, i);
  for (; i < length; i++) {
    const char c = text[i];
    if (c == '\r' && i + 1 < length && text[i + 1] == '\n') i++;
    line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  }
  return true;
}
