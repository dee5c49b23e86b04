#pragma once
// The text of the settings file, as the toolkit's format has it: "[section]"
// lines, "key=value" lines below them, comment lines ('#', ';') and blank
// lines. The lab edits it by hand, so any text at all is taken: what the
// toolkit could not hold (no key, no section name) is passed over, and the
// program's writes change only the lines of the entries that changed.
#include <map>
#include <string>
#include <vector>

namespace kvSettingsText {

using Entries = std::map<std::string, std::map<std::string, std::string>>;

// The entries the text holds, read as the toolkit reads them (the last of a
// key that stands twice counts), after a UTF-8 byte-order mark, with CRLF,
// LF or a lone CR ending a line.
Entries parse(const std::string& text);

// The lines of the text that hold no entry and no section and are not
// blank: the lab's comments and notes, in their order.
std::vector<std::string> notes(const std::string& text);

// What a save changed of the lab's notes: the notes it added, each with
// the line it stands below (`below`: "[section" for a header, "=section\nkey"
// for an entry, "#" and the note for another note, "" for the top), and the
// notes it dropped.
struct NoteChanges {
  std::vector<std::pair<std::string, std::string>> added;  // below, note
  std::vector<std::string> dropped;
  bool empty() const { return added.empty() && dropped.empty(); }
};
// Of `saved`, made from a text whose notes were `notes`.
NoteChanges noteChanges(const std::vector<std::string>& notes, const std::string& saved);
// `text` with those changes: a dropped note's first line gone, an added one
// below the line it stood below (at the top where the text has no such
// line), unless the text holds it already.
std::string withNoteChanges(const std::string& text, const NoteChanges& changes);

// Whether an entry of that section and key can stand in the file and be
// read back as the same entry.
bool writable(const std::string& section, const std::string& key);

// `text` changed so that it holds `wanted` (less the entries that are not
// writable): changed values on their own lines, removed keys' lines gone,
// new keys below the last line of their section or in a new section at the
// end. Comments, blank lines, lines the toolkit cannot read, the byte-order
// mark and the line ends stay as they are.
std::string rewrite(const std::string& text, const Entries& wanted);

// A value as the toolkit writes it (quoted and escaped where needed).
std::string quoted(const std::string& value);

// How a file's text is stored: bytes as they are (UTF-8, Latin-1...), or
// UTF-16 after its byte-order mark, as a Windows editor saves "Unicode".
enum class Encoding { bytes, utf16le, utf16be };
// The file's text (UTF-16 turned into UTF-8) and how it is stored. False for
// bytes that are no text the program can read and write back as they were:
// NUL bytes, UTF-16 without a byte-order mark, broken UTF-16.
bool decode(const std::string& bytes, std::string& text, Encoding& encoding);
// The text stored so; false when it cannot be (not UTF-8, for UTF-16).
bool encode(const std::string& text, Encoding encoding, std::string& bytes);

}  // namespace kvSettingsText
