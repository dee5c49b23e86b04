#pragma once
// Texts as the program stores them: UTF-8, with bytes of older files that
// are no UTF-8 taken as the 8-bit characters they were written as
// (kvByteChar). Printing, search and the screen all read them so.
#include <fx.h>

#include <string>

// The character of UTF-8 text (n bytes) starting at byte i, with its length
// in bytes; -1 (length 1) for a byte that starts no valid sequence (overlong
// forms, surrogates and numbers past Unicode included).
FXint kvUtf8At(const char* text, size_t n, size_t i, size_t& length);

// Whether the text is UTF-8 throughout.
bool kvIsUtf8(const char* text, size_t length);

// The character a byte of 8-bit text stands for: Windows-1252, the Latin-1
// of Windows programs, with curly quotes, dashes and the euro sign in 0x80 to
// 0x9F (a comment "O" 0x92 "Brien" is "O’Brien").
FXuint kvByteChar(unsigned char byte);

// 8-bit text, each byte one character as kvByteChar reads it, as UTF-8.
std::string kvEightBitText(const char* text, size_t length);

// The next character of s (n bytes long) at i, i moved past it; a byte that
// starts no valid sequence is an 8-bit character of its own (kvByteChar).
FXuint kvNextChar(const unsigned char* s, FXuint n, FXuint& i);

// Appends the UTF-8 bytes of one character.
void kvAppendChar(std::string& out, FXuint c);

// The text as the searches compare texts "in any case": every letter case
// folded by the full Unicode rules (ß and SS alike, final sigma as sigma),
// and letters written with separate accents put together (NFC), so that
// what a keyboard types and what is pasted from elsewhere meet; a TAB or
// line break is the blank it shows as (kvBlankBreaks), and so is every space
// separator (a no-break space, 0xA0 of an older file's 8-bit text too).
// Written as UTF-8 (an 8-bit byte of an older file too).
std::string kvFold(const char* text, size_t length);
FXString kvFold(const FXString& text);

// The text with letters and their separate accents put together (NFC), as
// UTF-8 (an 8-bit byte of an older file too): "Mu" U+0308 "ller" is
// "Müller".
std::string kvComposed(const char* text, size_t length);

// A name as it shows, for names of which no two may show alike (databases):
// what shows nothing left out (zero-width spaces, the byte-order mark,
// direction marks and overrides: Unicode's default ignorables), every other
// space, line or paragraph separator and control character a blank, runs of
// blanks one, none at either end. A byte that is no UTF-8 is read as the
// 8-bit character it shows as, and kept as it is unless that is a blank.
FXString kvShownName(const FXString& name);
