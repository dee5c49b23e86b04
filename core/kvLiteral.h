#pragma once
// Texts for the toolkit's widgets, which read some characters as marks. A
// label, button, menu entry or the text of a box takes '&' as the mark of a
// hot key and, when built, cuts its text at a TAB (what follows becomes its
// tooltip): "Smith & Sons" lost its '&', a pasted "Routine<TAB>check" showed
// as "Routine". Rows of columns (lists, report tables) split at TABs, and a
// chooser's item or a field is one line: a TAB or line break inside a cell
// moved the rest of a row into the next column. The stored text is kept as
// it is; only what a widget is handed to show goes through these.
#include <fx.h>

#include <string>

// The most characters a widget is handed to show. The toolkit's widgets draw
// a text in one request to the display, which ends the program (an X error)
// past some 250,000 characters: a sheet pasted by mistake, kept in a field.
const FXint kvShownMost = 32768;
// The most characters of one line: a field, a chooser's item, a list row, a
// title. The toolkit measures a line in 16-bit numbers of pixels: a longer
// one showed as an empty field or item.
const FXint kvLineMost = 1000;

// A stored text as the screen shows it, as printing and search read it:
// bytes of older files that are no UTF-8 as the 8-bit characters they were
// written as ("O" 0x92 "Brien" is "O’Brien"), letters with separate accents
// put together ("Ju" U+0308 "rgen" is "Jürgen"), and a text longer than
// `most` characters cut there, its end shown as "…".
FXString kvShown(const FXString& text, FXint most = kvShownMost);

// Both of these show the text as kvShown does.
// For a label, button, menu entry or box: every '&' doubled (shown as one),
// every TAB a blank; line breaks stay lines.
FXString kvLiteral(const FXString& text);

// For one cell of a row, one item of a chooser or one line: every TAB and
// every line break (CR LF, CR or LF) a blank, at most kvLineMost characters.
FXString kvOneLine(const FXString& text);

// Every TAB and line break a blank, and nothing else changed: a text typed or
// pasted into a field, which keeps it as it came. The searches take a text so
// too: what shows as a blank is found by a blank.
FXString kvBlankBreaks(const FXString& text);
// The same of text bytes into `line`; false, `line` untouched, when the text
// holds no TAB or line break.
bool kvBlankBreaks(const char* text, size_t length, std::string& line);
