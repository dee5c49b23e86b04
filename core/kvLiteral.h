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

// For a label, button, menu entry or box: every '&' doubled (shown as one),
// every TAB a blank; line breaks stay lines.
FXString kvLiteral(const FXString& text);

// For one cell of a row, one item of a chooser or one line: every TAB and
// every line break (CR LF, CR or LF) a blank. The searches take a text so
// too: what shows as a blank is found by a blank.
FXString kvOneLine(const FXString& text);
// The same of text bytes into `line`; false, `line` untouched, when the text
// holds no TAB or line break.
bool kvOneLine(const char* text, size_t length, std::string& line);
