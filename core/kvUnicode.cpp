#include "kvUnicode.h"

FXuint kvNextChar(const unsigned char* s, FXuint n, FXuint& i) {
  const unsigned char c = s[i];
  const FXuint extra = (c >= 0xF0 && c <= 0xF4) ? 3 : (c >= 0xE0 && c < 0xF0) ? 2 : (c >= 0xC2 && c < 0xE0) ? 1 : 0;
  if (extra == 0 || i + extra >= n) {
    i++;
    return c;
  }
  FXuint code = c & (0x3F >> extra);
  for (FXuint k = 1; k <= extra; k++) {
    const unsigned char t = s[i + k];
    if ((t & 0xC0) != 0x80) {
      i++;
      return c;
    }
    code = (code << 6) | (t & 0x3F);
  }
  i += extra + 1;
  return code;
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
    const FXuint u = kvNextChar(s, n, i);
    // The toolkit's table ends with Unicode; a lead byte F4 can reach past it.
    kvAppendChar(out, u <= 0x10FFFF ? FX::Unicode::toLower(u) : u);
  }
  return out;
}

FXString kvFold(const FXString& text) {
  const std::string folded = kvFold(text.text(), static_cast<size_t>(text.length()));
  return FXString(folded.data(), static_cast<FXint>(folded.size()));
}
