#pragma once
// Values as the program writes them into the cells of its files: the checks
// the imports make of every value they would store from an exchange file, so
// that bytes changed on the way are told from what was written.
#include <fx.h>

// A whole number from `from` to `to` as the program writes one, blanks
// around it aside.
bool kvWholeNumber(const char* from, const char* to, int& value);
bool kvWholeNumber(const char* text, int& value);
// A text without control characters but the TAB, which older versions kept
// in names: an id, a reference or a date.
bool kvPlainText(const char* text);
// A number as the program writes an OD ("%.6G") or a typed value ("%.13g"):
// a sign, digits with a point, an exponent, ended by the text's end, a blank
// or a line feed. Moves `s` past it.
bool kvNumberToken(const char*& s);
