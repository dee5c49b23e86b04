#pragma once
// Right-to-left text (Hebrew, Arabic) is stored in the order typed and shown
// in reading order: each shown line laid out by the Unicode bidirectional
// algorithm (GNU FriBidi), Arabic letters in their joined forms.
#include <fx.h>

#include <functional>
#include <string>

// The order a line of stored text shows in.
enum class kvOrder {
  typed,     // as stored, letter after letter (a field being edited)
  reading,   // reading order, in the direction of the line's first letter
  leftToRight,  // reading order, as a line of a left-to-right paragraph
  rightToLeft   // reading order, as a line of a right-to-left paragraph
};

// Whether a text has anything that reading order shows otherwise than
// typed: a right-to-left letter or an embedding that makes one. Looks at
// most bytes only once: text of the left-to-right scripts pays no more.
bool kvHasRightToLeft(const char* text, size_t length);

// Whether a line in `order` may show otherwise than typed: when false,
// kvVisualLine gives it back as it is.
bool kvReordered(const char* text, size_t length, kvOrder order);

// The order a paragraph's lines show in: leftToRight or rightToLeft by its
// first letter (the Unicode rule), `reading` when it has none. Reads only as
// far as that letter.
kvOrder kvParagraphOrder(const char* paragraph, size_t length);

// A line of UTF-8 text (an 8-bit byte of an older file read as kvByteChar
// reads it) in the order it shows from left to right: runs of the other
// direction reversed, brackets mirrored, numbers keeping their digit order,
// Arabic letters in the forms that join them (lam and alef as their
// ligature). With `has` (what a font has): a joined form the font lacks stays
// the letter it was, and a presentation form stored that the font lacks is
// taken as the letters it stands for where the font has them, so that each
// shows in its place. A line that kvReordered leaves comes back as it is.
std::string kvVisualLine(const char* text, size_t length, kvOrder order = kvOrder::reading,
                         const std::function<bool(FXuint)>& has = nullptr);
inline std::string kvVisualLine(const std::string& text, kvOrder order = kvOrder::reading) {
  return kvVisualLine(text.data(), text.size(), order);
}
