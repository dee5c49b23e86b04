#include "kvLiteral.h"

#include <string>

#include "kvUnicode.h"

FXString kvShown(const FXString& text, FXint most) {
  std::string shown = kvComposed(text.text(), static_cast<size_t>(text.length()));
  // Counted only where there are more bytes than characters allowed.
  if (shown.size() > static_cast<size_t>(most)) {
    size_t at = 0;
    for (FXint n = 0; at < shown.size() && n < most; n++) {
      size_t length = 1;
      kvUtf8At(shown.data(), shown.size(), at, length);
      at += length;
    }
    if (at < shown.size()) shown.replace(at, std::string::npos, "\xE2\x80\xA6");
  }
  return FXString(shown.data(), static_cast<FXint>(shown.size()));
}

FXString kvLiteral(const FXString& text) {
  FXString shown = kvShown(text);
  shown.substitute('\t', ' ');
  return shown.substitute("&", "&&");
}

FXString kvBlankBreaks(const FXString& text) {
  if (text.find_first_of("\t\r\n") < 0) return text;
  FXString line = text;
  line.substitute("\r\n", " ");
  line.substitute('\r', ' ');
  line.substitute('\n', ' ');
  line.substitute('\t', ' ');
  return line;
}

FXString kvOneLine(const FXString& text) { return kvBlankBreaks(kvShown(text, kvLineMost)); }
