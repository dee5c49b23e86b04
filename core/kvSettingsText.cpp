/*
 * Reads and rewrites settings text line by line, the way the toolkit reads it. settingsLines
 * splits the text into lines and records each line's ending, indent, kind and section, and every
 * public function here works from that list. parse collects the entries. rewrite copies the text
 * line for line, changing only entries whose value differs, dropping unwanted ones, and adding new
 * keys below their section's last header or entry or in new sections at the end. notes,
 * noteChanges and withNoteChanges do the same for note lines. decode and encode convert UTF-16
 * that has a byte-order mark to and from UTF-8, and pass any other bytes through unchanged.
 */
#include "kvSettingsText.h"

#include <set>
#include <utility>
#include <vector>

#include "kvUnicode.h"

namespace {

// Blanks (spaces and tabs alike, as people align a table by hand) end
// nothing; other control characters end a key, a section name or a value.
bool settingsBlank(char c) { return c == ' ' || c == '\t'; }
// Bytes below 0x20 other than tab, and DEL, count as controls; a NUL inside a key, for example,
// ends the key and the line is left as other.
bool settingsControl(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

// other covers comments, blank lines, headers without ']', and lines with no '=' or standing
// before the first header.
enum class LineKind { other, header, entry };

struct SettingsLine {
  // start and end are offsets into the whole text; end is at the first CR or LF.
  size_t start = 0, end = 0;  // the line's text, without its end
  std::string ending;         // "\n", "\r\n", "\r", or "" for a last line without one
  LineKind kind = LineKind::other;
  bool inSection = false;     // below a section header
  std::string section;        // the header's name, or an entry's section
  std::string key, value;     // an entry's (an empty key or section: one the toolkit cannot hold)
  // The number of leading blanks; a line whose indent equals its length is blank.
  size_t indent = 0;
};

// Returns the digit's value, 0 to 15, or -1 for a byte that is not a hex digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted value's text as the toolkit reads it; an escape cut short by the
// end of the line ends the value, and so does a NUL it spells out (the
// toolkit keeps values as C strings).
std::string unquoted(const std::string& raw) {
  // Text that does not start with a quote is kept as it is; a quoted value ends at the first
  // unescaped quote, and anything after that quote is dropped.
  if (raw.empty() || raw[0] != '"') return raw;
  std::string out;
  for (size_t i = 1; i < raw.size() && raw[i] != '"';) {
    unsigned v = static_cast<unsigned char>(raw[i++]);
    if (v == '\\') {
      if (i >= raw.size()) break;
      v = static_cast<unsigned char>(raw[i++]);
      switch (v) {
        case 'n': v = '\n'; break;
        case 'r': v = '\r'; break;
        case 'b': v = '\b'; break;
        case 'v': v = '\v'; break;
        case 'a': v = '\a'; break;
        case 'f': v = '\f'; break;
        case 't': v = '\t'; break;
        case 'x':
          // \x takes at most two hex digits: "\x41" gives 'A' and "\x4" gives 4, while "\x"
          // followed by no digit leaves v as 'x', the letter itself.
          if (i < raw.size() && hexDigit(raw[i]) >= 0) {
            v = static_cast<unsigned>(hexDigit(raw[i++]));
            if (i < raw.size() && hexDigit(raw[i]) >= 0) v = (v << 4) + static_cast<unsigned>(hexDigit(raw[i++]));
          }
          break;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
          // Octal takes up to three digits: "\101" gives 65 ('A'), and "\777" gives 511, of which
          // only the low byte 0xff is kept.
          v -= '0';
          for (int more = 0; more < 2 && i < raw.size() && raw[i] >= '0' && raw[i] <= '7'; more++)
            v = (v << 3) + static_cast<unsigned>(raw[i++] - '0');
          break;
        default: break;  // \\, \", \' and any other: the character itself
      }
    }
    // Only the low byte counts, so "\400" (256) ends the value just as "\0" does.
    if ((v & 0xff) == 0) break;
    out += static_cast<char>(v & 0xff);
  }
  return out;
}

// Where the text proper starts: after a UTF-8 byte-order mark.
size_t settingsTextStart(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

// The text's lines, each read as the toolkit reads a line.
std::vector<SettingsLine> settingsLines(const std::string& text) {
  std::vector<SettingsLine> lines;
  bool inSection = false;
  std::string section;
  // Starting after the mark keeps it out of the first line's key and text.
  for (size_t at = settingsTextStart(text); at < text.size();) {
    SettingsLine line;
    line.start = at;
    size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') end++;
    line.end = end;
    if (end < text.size()) {
      // A CR directly followed by LF is one ending; a lone CR or LF is one byte; a line at the end
      // of the text without either gets an empty ending.
      line.ending = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : text.substr(end, 1);
    }
    at = end + line.ending.size();

    size_t p = line.start;
    while (p < end && settingsBlank(text[p])) p++;
    line.indent = p - line.start;
    if (p >= end || text[p] == '#' || text[p] == ';') {
      // A comment or a blank line.
    } else if (text[p] == '[') {
      // A control byte stops the scan, so "[a\x01]" is not a header.
      size_t q = p + 1;
      while (q < end && text[q] != ']' && !settingsControl(text[q])) q++;
      // Without its ']' the line is passed over and the section goes on.
      if (q < end && text[q] == ']') {
        line.kind = LineKind::header;
        section = text.substr(p + 1, q - p - 1);
        inSection = true;
      }
    } else if (inSection) {
      // The key ends at the first '='; a line with no '=', or with a control byte before it, stays
      // other.
      size_t q = p;
      while (q < end && text[q] != '=' && !settingsControl(text[q])) q++;
      if (q < end && text[q] == '=') {
        size_t keyEnd = q;
        while (keyEnd > p && settingsBlank(text[keyEnd - 1])) keyEnd--;
        size_t v = q + 1;
        while (v < end && settingsBlank(text[v])) v++;
        size_t valueEnd = v;
        while (valueEnd < end && !settingsControl(text[valueEnd])) valueEnd++;
        while (valueEnd > v && settingsBlank(text[valueEnd - 1])) valueEnd--;
        line.kind = LineKind::entry;
        line.key = text.substr(p, keyEnd - p);
        line.value = unquoted(text.substr(v, valueEnd - v));
      }
    }
    // Every line, not only entries, carries the section it stands in.
    line.inSection = inSection;
    line.section = section;
    lines.push_back(std::move(line));
  }
  return lines;
}

// An empty section ("[]") or an empty key ("=x") is neither parsed nor tracked by rewrite.
bool heldEntry(const SettingsLine& line) {
  return line.kind == LineKind::entry && !line.section.empty() && !line.key.empty();
}

}  // namespace

kvSettingsText::Entries kvSettingsText::parse(const std::string& text) {
  Entries entries;
  for (const SettingsLine& line : settingsLines(text))
    if (heldEntry(line)) entries[line.section][line.key] = line.value;
  return entries;
}

namespace {

// Any other-kind line that is not all blanks is a note: comments, but also headers without ']',
// lines without '=', and entries before the first header.
bool noteLine(const SettingsLine& line) { return line.kind == LineKind::other && line.indent < line.end - line.start; }

// What a line is known by as a place for a note (empty for a blank line).
std::string placeOf(const std::string& text, const SettingsLine& line) {
  // The prefixes keep a header, an entry and a note with the same text from matching each other;
  // the '\n' cannot occur inside a section or key, because lines split there.
  if (line.kind == LineKind::header) return "[" + line.section;
  if (line.kind == LineKind::entry) return "=" + line.section + "\n" + line.key;
  if (noteLine(line)) return "#" + text.substr(line.start, line.end - line.start);
  return std::string();
}

}  // namespace

// Notes in order of appearance, duplicates included.
std::vector<std::string> kvSettingsText::notes(const std::string& text) {
  std::vector<std::string> found;
  for (const SettingsLine& line : settingsLines(text))
    if (noteLine(line)) found.push_back(text.substr(line.start, line.end - line.start));
  return found;
}

kvSettingsText::NoteChanges kvSettingsText::noteChanges(const std::vector<std::string>& notes,
                                                         const std::string& saved) {
  NoteChanges changes;
  // Counts each note's copies as they were; each copy in saved uses one up, extra copies are
  // added, and counts left over are dropped.
  std::map<std::string, int> before;
  for (const std::string& note : notes) before[note]++;
  std::string below;
  for (const SettingsLine& line : settingsLines(saved)) {
    const std::string place = placeOf(saved, line);
    if (noteLine(line)) {
      const std::string note = saved.substr(line.start, line.end - line.start);
      // With notes {"# a"} and saved holding "# a" twice, the first copy takes the count from 1 to
      // 0 and the second is added; since below is not moved, several added notes in a row all go
      // below the same place, in order.
      if (before[note]-- <= 0) {
        changes.added.emplace_back(below, note);
        continue;
      }
    }
    // Blank lines do not move the place.
    if (!place.empty()) below = place;
  }
  for (const auto& b : before)
    for (int i = 0; i < b.second; i++) changes.dropped.push_back(b.first);
  return changes;
}

namespace {

// New lines end as the file's first line does.
std::string firstEnding(const std::vector<SettingsLine>& lines) {
  // The first non-empty ending; "\n" for a text that has none.
  for (const SettingsLine& line : lines)
    if (!line.ending.empty()) return line.ending;
  return "\n";
}

}  // namespace

std::string kvSettingsText::withNoteChanges(const std::string& text, const NoteChanges& changes) {
  // With nothing to do, the text is returned byte for byte.
  if (changes.empty()) return text;
  const std::vector<SettingsLine> lines = settingsLines(text);
  const std::string ending = firstEnding(lines);
  std::vector<bool> dropped(lines.size(), false);
  std::map<std::string, int> held;
  for (const SettingsLine& line : lines)
    if (noteLine(line)) held[text.substr(line.start, line.end - line.start)]++;
  for (const std::string& note : changes.dropped)
    for (size_t i = 0; i < lines.size(); i++)
      if (!dropped[i] && noteLine(lines[i]) && text.compare(lines[i].start, lines[i].end - lines[i].start, note) == 0) {
        dropped[i] = true;
        held[note]--;
        break;
      }
  // Below each line (or at the top: npos) the notes that go there.
  std::map<size_t, std::vector<std::string>> below;
  for (const auto& added : changes.added) {
    // A note the text already holds, as many times as held counts, is not added again, so applying
    // the same changes twice does not duplicate it.
    if (held[added.second]-- > 0) continue;
    size_t at = std::string::npos;
    // The place is searched for from the bottom among lines not dropped; if it is empty or not
    // found, the note goes to the top (npos).
    if (!added.first.empty())
      for (size_t i = lines.size(); i-- > 0;)
        if (!dropped[i] && placeOf(text, lines[i]) == added.first) {
          at = i;
          break;
        }
    below[at].push_back(added.second);
  }
  std::string out = text.substr(0, settingsTextStart(text));
  auto put = [&](size_t at) {
    const auto b = below.find(at);
    if (b == below.end()) return;
    // A line without an ending gets one first, so the note does not join it.
    if (out.size() > settingsTextStart(text) && out.back() != '\n' && out.back() != '\r') out += ending;
    for (const std::string& note : b->second) out += note + ending;
  };
  // Notes for the top go right after the byte-order mark, before the first line.
  put(std::string::npos);
  for (size_t i = 0; i < lines.size(); i++) {
    if (!dropped[i]) out += text.substr(lines[i].start, lines[i].end - lines[i].start) + lines[i].ending;
    put(i);
  }
  return out;
}

bool kvSettingsText::writable(const std::string& section, const std::string& key) {
  // Accepts only names that read back unchanged: no ']' in a section, no '=' in a key, no
  // controls, no blanks at the key's ends (reading trims them), and no leading '#', ';' or '['
  // (which would make a comment or header).
  if (section.empty() || key.empty()) return false;
  for (char c : section)
    if (c == ']' || settingsControl(c)) return false;
  for (char c : key)
    if (c == '=' || settingsControl(c)) return false;
  return !settingsBlank(key.front()) && !settingsBlank(key.back()) && key[0] != '#' && key[0] != ';' && key[0] != '[';
}

std::string kvSettingsText::quoted(const std::string& value) {
  bool needed = false;
  // Quotes only for bytes of 0x7f and above, controls, quotes, backslash, or a space at either
  // end: "a b" stays as it is, while " a" becomes "\" a\"".
  for (size_t i = 0; i < value.size() && !needed; i++) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    needed = c >= 0x7f || c < 0x20 || c == '"' || c == '\'' || c == '\\' ||
             (c == ' ' && (i == 0 || i + 1 == value.size()));
  }
  if (!needed) return value;
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : value) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\b': out += "\\b"; break;
      case '\v': out += "\\v"; break;
      case '\a': out += "\\a"; break;
      case '\f': out += "\\f"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      default:
        // Bytes of 0x7f and above are escaped one by one, so "é" (0xc3 0xa9) is written as
        // \xc3\xa9, and unquoted reads them back byte by byte.
        if (c < 0x20 || c >= 0x7f) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string kvSettingsText::rewrite(const std::string& text, const Entries& wanted) {
  const std::vector<SettingsLine> lines = settingsLines(text);
  const std::string ending = firstEnding(lines);

  // Each entry's lines (a key may stand twice; the last counts), and the
  // last line of each section, below which its new keys go.
  std::map<std::pair<std::string, std::string>, std::vector<size_t>> entryLines;
  std::map<std::string, size_t> lastOfSection;
  for (size_t i = 0; i < lines.size(); i++) {
    const SettingsLine& line = lines[i];
    if (heldEntry(line)) entryLines[{line.section, line.key}].push_back(i);
    // Only headers and entries move the anchor, so new keys go after the section's last entry,
    // ahead of any comments or blank lines that follow it.
    if ((line.kind == LineKind::header || line.kind == LineKind::entry) && !line.section.empty())
      lastOfSection[line.section] = i;
  }

  std::vector<bool> dropped(lines.size(), false);
  std::map<size_t, std::string> replaced;
  std::map<size_t, std::vector<std::string>> added;
  for (const auto& e : entryLines) {
    const auto s = wanted.find(e.first.first);
    const std::string* value = nullptr;
    if (s != wanted.end()) {
      const auto k = s->second.find(e.first.second);
      if (k != s->second.end()) value = &k->second;
    }
    // Only the last copy is replaced, because the last one counts; a line whose read value already
    // equals the wanted one keeps its bytes and quoting.
    const size_t last = e.second.back();
    if (!value) {
      // A key not wanted loses every copy.
      for (size_t i : e.second) dropped[i] = true;
    } else if (*value != lines[last].value) {
      // The indent is kept, but the spaces around '=' are not.
      replaced[last] = text.substr(lines[last].start, lines[last].indent) + e.first.second + "=" + quoted(*value);
    }
  }
  std::map<std::string, std::vector<std::string>> newSections;
  for (const auto& s : wanted)
    for (const auto& k : s.second) {
      // Keys that would not read back the same are skipped; keys already in the text were handled
      // above.
      if (!writable(s.first, k.first) || entryLines.count({s.first, k.first})) continue;
      const std::string line = k.first + "=" + quoted(k.second);
      const auto anchor = lastOfSection.find(s.first);
      if (anchor != lastOfSection.end())
        added[anchor->second].push_back(line);
      else
        newSections[s.first].push_back(line);
    }

  std::string out = text.substr(0, settingsTextStart(text));
  const size_t bom = out.size();
  // A line put after one that ends in a lone CR: an empty one ending in LF
  // would make that CR and its LF one line end, and the blank line would be
  // gone. The CR line then ends in CRLF.
  auto put = [&](const std::string& lineText, const std::string& lineEnding) {
    if (lineText.empty() && !lineEnding.empty() && lineEnding[0] == '\n' && out.size() > bom && out.back() == '\r')
      out += '\n';
    out += lineText;
    out += lineEnding;
  };
  auto breakLine = [&] {
    // Ends a last line that had no ending before anything new is put after it.
    if (out.size() > bom && out.back() != '\n' && out.back() != '\r') out += ending;
  };
  // Starting true means no blank line is put first when nothing has been written yet.
  bool lastBlank = true;
  for (size_t i = 0; i < lines.size(); i++) {
    const SettingsLine& line = lines[i];
    if (!dropped[i]) {
      const auto r = replaced.find(i);
      put(r != replaced.end() ? r->second : text.substr(line.start, line.end - line.start), line.ending);
      lastBlank = line.indent == line.end - line.start;
    }
    const auto a = added.find(i);
    if (a == added.end()) continue;
    for (const std::string& entry : a->second) {
      breakLine();
      put(entry, ending);
      lastBlank = false;
    }
  }
  for (const auto& s : newSections) {
    breakLine();
    // A new section gets a blank line before it unless the previous line was blank.
    if (out.size() > bom && !lastBlank) put("", ending);
    put("[" + s.first + "]", ending);
    for (const std::string& entry : s.second) put(entry, ending);
    lastBlank = false;
  }
  return out;
}

bool kvSettingsText::decode(const std::string& bytes, std::string& text, Encoding& encoding) {
  text.clear();
  encoding = Encoding::bytes;
  // FF FE marks little-endian, FE FF big-endian. Without either mark the bytes are taken as text
  // unchanged, and a NUL fails.
  const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0, big = bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (!little && !big) {
    text = bytes;
    return text.find('\0') == std::string::npos;
  }
  encoding = little ? Encoding::utf16le : Encoding::utf16be;
  // An odd byte count fails.
  if (bytes.size() % 2) return false;
  auto unit = [&](size_t at) {
    const unsigned a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
    return little ? a | b << 8 : a << 8 | b;
  };
  for (size_t at = 2; at < bytes.size(); at += 2) {
    unsigned c = unit(at);
    // A lone low surrogate fails, and a high surrogate must be followed by a low one: D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xDC00 && c < 0xE000) return false;
    if (c >= 0xD800 && c < 0xDC00) {
      if (at + 2 >= bytes.size()) return false;
      const unsigned low = unit(at + 2);
      if (low < 0xDC00 || low >= 0xE000) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    // A NUL fails, as it does in the bytes case.
    if (c == 0) return false;
    kvAppendChar(text, c);
  }
  return true;
}

bool kvSettingsText::encode(const std::string& text, Encoding encoding, std::string& bytes) {
  bytes.clear();
  // Plain bytes are written back as they were, including any byte-order mark already in the text.
  if (encoding == Encoding::bytes) {
    bytes = text;
    return true;
  }
  const bool little = encoding == Encoding::utf16le;
  // The mark goes first, so decode recognises the encoding on the next read.
  bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  auto put = [&](unsigned u) {
    const char a = static_cast<char>(u & 0xFF), b = static_cast<char>(u >> 8);
    bytes += little ? a : b;
    bytes += little ? b : a;
  };
  for (size_t at = 0, length = 1; at < text.size(); at += length) {
    const FXint c = kvUtf8At(text.data(), text.size(), at, length);
    // A negative value fails the whole encoding and leaves bytes partly filled.
    if (c < 0) return false;
    // The reverse of decode's pairing: 0x1F600 becomes D83D followed by DE00.
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(static_cast<unsigned>(c));
    }
  }
  return true;
}
