#include "kvUnicode.h"

FXint kvUtf8At(const char* text, size_t n, size_t i, size_t& length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned char c = s[i];
  length = 1;
  if (c < 0x80) return c;
  const size_t extra = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
  if (extra == 0 || i + extra >= n) return -1;
  FXint code = c & (0x3F >> extra);
  for (size_t k = 1; k <= extra; k++) {
    const unsigned char t = s[i + k];
    if ((t & 0xC0) != 0x80) return -1;
    code = (code << 6) | (t & 0x3F);
  }
  // Overlong forms, surrogates and numbers past Unicode are no characters.
  static const FXint least[] = {0, 0x80, 0x800, 0x10000};
  if (code < least[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return -1;
  length = extra + 1;
  return code;
}

FXuint kvNextChar(const unsigned char* s, FXuint n, FXuint& i) {
  size_t length = 1;
  const FXint code = kvUtf8At(reinterpret_cast<const char*>(s), n, i, length);
  const FXuint c = code < 0 ? s[i] : static_cast<FXuint>(code);
  i += static_cast<FXuint>(length);
  return c;
}

void kvAppendChar(std::string& out, FXuint c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string kvFold(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const FXuint n = static_cast<FXuint>(length);
  for (FXuint i = 0; i < n;) {
    const unsigned char c = s[i];
    // Ids are mostly ASCII: those bytes need no table.
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      i++;
      continue;
    }
    kvAppendChar(out, FX::Unicode::toLower(kvNextChar(s, n, i)));
  }
  return out;
}

FXString kvFold(const FXString& text) {
  const std::string folded = kvFold(text.text(), static_cast<size_t>(text.length()));
  return FXString(folded.data(), static_cast<FXint>(folded.size()));
}
