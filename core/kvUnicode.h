#pragma once
// Texts as the program stores them: UTF-8, with bytes of older files that
// are no UTF-8 taken as Latin-1 characters.
#include <fx.h>

#include <string>

// The character of UTF-8 text (n bytes) starting at byte i, with its length
// in bytes; -1 (length 1) for a byte that starts no valid sequence (overlong
// forms, surrogates and numbers past Unicode included).
FXint kvUtf8At(const char* text, size_t n, size_t i, size_t& length);

// The next character of s (n bytes long) at i, i moved past it; a byte that
// starts no valid sequence is a Latin-1 character of its own.
FXuint kvNextChar(const unsigned char* s, FXuint n, FXuint& i);

// Appends the UTF-8 bytes of one character.
void kvAppendChar(std::string& out, FXuint c);

// The text as the searches compare texts "in any case": every letter case
// folded by the full Unicode rules (ß and SS alike, final sigma as sigma),
// and letters written with separate accents put together (NFC), so that
// what a keyboard types and what is pasted from elsewhere meet; a TAB or
// line break is the blank it shows as (kvOneLine). Written as UTF-8 (a
// Latin-1 byte of an older file too).
std::string kvFold(const char* text, size_t length);
FXString kvFold(const FXString& text);

// The text with letters and their separate accents put together (NFC), as
// UTF-8 (a Latin-1 byte of an older file too): "Mu" U+0308 "ller" is
// "Müller".
std::string kvComposed(const char* text, size_t length);

// A name as it shows, for names of which no two may show alike (databases):
// what shows nothing left out (zero-width spaces, the byte-order mark,
// direction marks and overrides: Unicode's default ignorables), every other
// space, line or paragraph separator and control character a blank, runs of
// blanks one, none at either end. A byte that is no UTF-8 is read as the
// Latin-1 character it shows as, and kept as it is unless that is a blank.
FXString kvShownName(const FXString& name);
