/*
 * Prepares stored texts for widgets. kvShown composes a text through kvComposed and cuts it to a
 * count of characters. kvLiteral and kvOneLine both start from its result, and kvOneLine then
 * turns TABs and line breaks into blanks through kvBlankBreaks.
 */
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
    // With most 3, "abcdef" stops at byte 3 and becomes "abc…"; a text of exactly most characters
    // keeps its end.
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
  std::string line;
  if (!kvBlankBreaks(text.text(), static_cast<size_t>(text.length()), line)) return text;
  return FXString(line.data(), static_cast<FXint>(line.size()));
}

bool kvBlankBreaks(const char* text, size_t length, std::string& line) {
  size_t i = 0;
  while (i < length && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') i++;
  if (i == length) return false;
  line.assign(text, i);
  for (; i < length; i++) {
    const char c = text[i];
    // A CR LF pair gives one blank, so "a\r\nb" becomes "a b".
    if (c == '\r' && i + 1 < length && text[i + 1] == '\n') i++;
    line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  }
  return true;
}

FXString kvOneLine(const FXString& text) { return kvBlankBreaks(kvShown(text, kvLineMost)); }
