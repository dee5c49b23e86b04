#include "kvUnicode.h"

#include <utf8proc.h>

#include <new>
#include <vector>

#include "kvLiteral.h"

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

bool kvIsUtf8(const char* text, size_t length) {
  for (size_t i = 0, n = 1; i < length; i += n)
    if (kvUtf8At(text, length, i, n) < 0) return false;
  return true;
}

FXuint kvByteChar(unsigned char byte) {
  // Where Windows-1252 has no character, the Latin-1 control stays.
  static const FXuint windows[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                     0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  return byte >= 0x80 && byte < 0xA0 ? windows[byte - 0x80] : byte;
}

std::string kvEightBitText(const char* text, size_t length) {
  std::string out;
  out.reserve(length + length / 2);
  for (size_t i = 0; i < length; i++) kvAppendChar(out, kvByteChar(static_cast<unsigned char>(text[i])));
  return out;
}

FXuint kvNextChar(const unsigned char* s, FXuint n, FXuint& i) {
  size_t length = 1;
  const FXint code = kvUtf8At(reinterpret_cast<const char*>(s), n, i, length);
  const FXuint c = code < 0 ? kvByteChar(s[i]) : static_cast<FXuint>(code);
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

namespace {

// Texts of older files may hold bytes that are no UTF-8: each is taken as
// the 8-bit character it was written as.
std::string asUtf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length + length / 2);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const FXuint n = static_cast<FXuint>(length);
  for (FXuint i = 0; i < n;) kvAppendChar(out, kvNextChar(s, n, i));
  return out;
}

// Each character as the searches compare it, before folding. Full case
// folding writes the capital I with a dot as i and a dot above; Turkish and
// Azeri labs mean the plain i, which an "izmir" typed without the dot must
// find (Unicode's Turkic folding of this letter). Every space separator (the
// no-break space word processors put in, a narrow or a figure space) shows as
// a blank and is found by one.
utf8proc_int32_t searchedAs(utf8proc_int32_t c, void*) {
  if (c == 0x130) return 'i';
  // Below U+00A0 the only space separator is the blank itself.
  return c >= 0xA0 && utf8proc_category(c) == UTF8PROC_CATEGORY_ZS ? ' ' : c;
}

// The library's normalisation of UTF-8 text with the options given; bytes
// that are no UTF-8 are taken as 8-bit characters first.
std::string normalized(const char* text, size_t length, utf8proc_option_t options, utf8proc_custom_func map,
                       bool latin1Taken = false) {
  // Kept per thread for short texts: a search folds a column of every row.
  thread_local std::vector<utf8proc_int32_t> kept;
  std::vector<utf8proc_int32_t> once;
  std::vector<utf8proc_int32_t>& buffer = length < 4096 ? kept : once;
  if (buffer.size() < length + 1) buffer.resize(length + 1);
  const utf8proc_uint8_t* s = reinterpret_cast<const utf8proc_uint8_t*>(text);
  const utf8proc_ssize_t n = static_cast<utf8proc_ssize_t>(length);
  utf8proc_ssize_t count = utf8proc_decompose_custom(s, n, buffer.data(), static_cast<utf8proc_ssize_t>(buffer.size()),
                                                     options, map, nullptr);
  if (count == UTF8PROC_ERROR_INVALIDUTF8 && !latin1Taken) {
    const std::string valid = asUtf8(text, length);
    return normalized(valid.data(), valid.size(), options, map, true);
  }
  if (count >= 0 && static_cast<size_t>(count) >= buffer.size()) {
    // Folding and taking letters apart may write more characters than read.
    buffer.resize(static_cast<size_t>(count) + 1);
    count = utf8proc_decompose_custom(s, n, buffer.data(), static_cast<utf8proc_ssize_t>(buffer.size()), options, map,
                                      nullptr);
  }
  if (count >= 0) count = utf8proc_reencode(buffer.data(), count, options);
  if (count == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
  // Valid UTF-8 with these options meets no other error.
  if (count < 0) return std::string(text, length);
  return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(count));
}

bool isAscii(const char* text, size_t length) {
  for (size_t i = 0; i < length; i++)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

}  // namespace

std::string kvFold(const char* text, size_t length) {
  // A TAB or line break shows as a blank (an id stored so by an earlier
  // version shows "Old Tab"): the search for what shows must find it.
  std::string line;
  if (kvBlankBreaks(text, length, line)) return kvFold(line.data(), line.size());
  // Ids are mostly ASCII: of those, only A to Z change.
  if (isAscii(text, length)) {
    std::string out(text, length);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  return normalized(text, length, utf8proc_option_t(UTF8PROC_CASEFOLD | UTF8PROC_COMPOSE | UTF8PROC_STABLE),
                    searchedAs);
}

FXString kvFold(const FXString& text) {
  const std::string folded = kvFold(text.text(), static_cast<size_t>(text.length()));
  return FXString(folded.data(), static_cast<FXint>(folded.size()));
}

std::string kvComposed(const char* text, size_t length) {
  if (isAscii(text, length)) return std::string(text, length);
  return normalized(text, length, utf8proc_option_t(UTF8PROC_COMPOSE | UTF8PROC_STABLE), nullptr);
}

FXString kvShownName(const FXString& name) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(name.text());
  const FXuint n = static_cast<FXuint>(name.length());
  std::string shown;
  bool blank = false;
  for (FXuint i = 0; i < n;) {
    const FXuint start = i;
    // A byte of an older file is read as the 8-bit character it was (kvByteChar).
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(kvNextChar(s, n, i)));
    if (p->ignorable) continue;
    if (p->category == UTF8PROC_CATEGORY_CC || p->category == UTF8PROC_CATEGORY_ZS ||
        p->category == UTF8PROC_CATEGORY_ZL || p->category == UTF8PROC_CATEGORY_ZP) {
      blank = !shown.empty();
      continue;
    }
    if (blank) shown += ' ';
    blank = false;
    shown.append(reinterpret_cast<const char*>(s + start), i - start);
  }
  return FXString(shown.data(), static_cast<FXint>(shown.size()));
}
