#include "kvTextLines.h"

namespace {

bool blank(FXchar c) { return c == ' ' || c == '\t'; }

// How often a long word is measured while it is walked: a word far wider
// than the line is given up early rather than walked to its end each line.
const FXint WORD_PROBE = 64;

// The lines of one paragraph [begin, end) (no '\n' inside). Each line is
// measured only up to the first break past the width, so a long text costs
// little more than its length.
void breakParagraph(const FXString& text, FXint begin, FXint end, FXint width, const kvTextMeasure& measure,
                    std::vector<sTextLine>& out) {
  if (width <= 0) {
    out.push_back({begin, end});
    return;
  }
  auto fits = [&](FXint from, FXint to) { return measure(&text[from], to - from) <= width; };
  FXint s = begin;
  for (;;) {
    // The last break (a run of blanks, or the paragraph's end) before which
    // the line still fits.
    FXint lineEnd = -1, next = -1;
    FXint p = s;
    bool over = false;
    while (!over) {
      if (p >= end) {
        if (fits(s, end)) lineEnd = next = end;
        break;
      }
      if (blank(text[p])) {
        FXint q = p;
        while (q < end && blank(text[q])) q++;
        if (p > s) {
          if (!fits(s, p)) break;
          lineEnd = p;
          next = q;
        }
        p = q;
      } else {
        for (FXint walked = 1; p < end && !blank(text[p]) && !over; walked++) {
          p = text.inc(p);
          over = walked % WORD_PROBE == 0 && !fits(s, p);
        }
      }
    }
    if (lineEnd < 0) {
      // The first word alone is too wide: as many characters as fit.
      FXint e = text.inc(s);
      while (e < end && !blank(text[e]) && fits(s, text.inc(e))) e = text.inc(e);
      lineEnd = next = e;
      while (next < end && blank(text[next])) next++;
    }
    out.push_back({s, lineEnd});
    if (next >= end) return;  // the paragraph is shown, or only blanks were left
    s = next;
  }
}

}  // namespace

std::vector<sTextLine> kvBreakLines(const FXString& text, FXint width, const kvTextMeasure& measure) {
  std::vector<sTextLine> lines;
  FXint begin = 0;
  for (;;) {
    FXint end = begin;
    while (end < text.length() && text[end] != '\n') end++;
    if (end == begin) lines.push_back({begin, end});
    else breakParagraph(text, begin, end, width, measure, lines);
    if (end >= text.length()) break;
    begin = end + 1;
  }
  return lines;
}

std::vector<FXString> kvLineTexts(const FXString& text, const std::vector<sTextLine>& lines) {
  std::vector<FXString> out;
  for (const sTextLine& l : lines) out.push_back(text.mid(l.begin, l.end - l.begin));
  return out;
}

std::vector<FXString> kvBreakLinesShortened(const FXString& text, FXint width, int maxLines,
                                            const kvTextMeasure& measure, const FXString& mark) {
  const std::vector<sTextLine> lines = kvBreakLines(text, width, measure);
  if (maxLines < 1) maxLines = 1;
  if (static_cast<int>(lines.size()) <= maxLines) return kvLineTexts(text, lines);
  std::vector<sTextLine> kept(lines.begin(), lines.begin() + maxLines - 1);
  std::vector<FXString> out = kvLineTexts(text, kept);
  // The last line: as much of the rest of its paragraph as fits with the mark.
  const FXint from = lines[maxLines - 1].begin;
  FXint stop = from;
  while (stop < text.length() && text[stop] != '\n') stop++;
  FXString last;
  for (FXint e = from; e < stop;) {
    const FXint n = text.inc(e);
    FXString candidate = text.mid(from, n - from);
    FXint trimmed = candidate.length();
    while (trimmed > 0 && blank(candidate[trimmed - 1])) trimmed--;
    candidate.trunc(trimmed);
    candidate += mark;
    if (measure(candidate.text(), candidate.length()) > width) break;
    last = candidate;
    e = n;
  }
  out.push_back(last.empty() ? mark : last);
  return out;
}

FXString kvCutToWidth(const FXString& text, FXint width, const kvTextMeasure& measure, const FXString& mark) {
  FXString out;
  for (FXint begin = 0;;) {
    FXint end = begin;
    while (end < text.length() && text[end] != '\n') end++;
    const FXString line = text.mid(begin, end - begin);
    out +=
        measure(line.text(), line.length()) <= width ? line : kvBreakLinesShortened(line, width, 1, measure, mark)[0];
    if (end >= text.length()) break;
    out += '\n';
    begin = end + 1;
  }
  return out;
}
