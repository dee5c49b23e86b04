#pragma once
// Breaking a text into the lines it is shown in, apart from any display: the
// widths come from a function, so the screen and the paper, which both draw
// the lines of one breaking, and tests measure alike.
#include <fx.h>

#include <functional>
#include <vector>

// The width of `length` bytes of text from `text`, as one font draws them.
using kvTextMeasure = std::function<FXint(const FXchar* text, FXint length)>;

// One shown line: the bytes [begin, end) of the text.
struct sTextLine {
  FXint begin;
  FXint end;
  bool operator==(const sTextLine& o) const { return begin == o.begin && end == o.end; }
};

// Every '\n' ends a line. With `width` above 0, a line wider than that is
// broken between words: each shown line takes as many words as fit, and the
// blanks at a break are shown on neither line. A word wider than the width
// alone is broken between characters (never inside one), at least one a line.
// Nothing of the text but those blanks and the line breaks is left out.
std::vector<sTextLine> kvBreakLines(const FXString& text, FXint width, const kvTextMeasure& measure);

// The lines of a breaking as texts.
std::vector<FXString> kvLineTexts(const FXString& text, const std::vector<sTextLine>& lines);

// At most `maxLines` lines of the text broken to `width`; when more would be
// needed, the last one shown ends in `mark` where the text is cut, so that a
// reader sees that the text goes on.
std::vector<FXString> kvBreakLinesShortened(const FXString& text, FXint width, int maxLines,
                                            const kvTextMeasure& measure, const FXString& mark = "...");

// The text with each of its lines that is wider than `width` cut where it
// reaches it, showing its beginning and ending in `mark`: a text for a
// place of that width (a table cell) on the screen and on paper alike.
FXString kvCutToWidth(const FXString& text, FXint width, const kvTextMeasure& measure, const FXString& mark = "...");
