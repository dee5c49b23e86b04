#pragma once
// Printouts checked the way a printer would take them: Ghostscript and
// poppler, run without a shell.
#include <string>
#include <vector>

// Runs a program (no shell) and gives its exit code; its standard output goes
// to `out` when given. -1 when it could not run or ended by a signal.
int kvRunProgram(const std::vector<std::string>& args, std::string* out = nullptr);

// "gs" quiet, safe and batch, with the output device.
std::vector<std::string> kvGs(const std::string& device);

// A PostScript file as PDF on A4 (pdfwrite); true when Ghostscript wrote it.
bool kvGsPdf(const std::string& ps, const std::string& pdf);

// A word printed on a page: its text and its box in points, from the
// paper's top left corner (poppler's pdftotext -bbox).
struct kvPrintedWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int page = 0;  // from 1
};
std::vector<kvPrintedWord> kvPdfWords(const std::string& pdf);

// Ghostscript reads the whole PostScript file without an error.
bool kvGsAccepts(const std::string& ps);

// The text of a PostScript file, runs of blanks made one.
std::string kvGsText(const std::string& ps);
