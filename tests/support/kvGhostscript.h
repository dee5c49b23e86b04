#pragma once
// Printouts checked the way a printer would take them: Ghostscript and
// poppler, run without a shell.
#include <fx.h>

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

// One page as printed on A4 at 72 dpi: one pixel a point, row 0 at the
// paper's top.
struct kvPrintedPage {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  FXColor at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return FXRGB(p[0], p[1], p[2]);
  }
};
// A printed file as a spooler reads it (DSC): the head up to the first
// page, each page from its %%Page line, the trailer from %%Trailer; no pages
// when the file has no such lines.
struct kvDscFile {
  std::string head, trailer;
  std::vector<std::string> pages;
};
kvDscFile kvDscPages(const std::string& ps);

// Every page of a PostScript file rendered so (Ghostscript's files written
// into `folder` and taken away); none when Ghostscript failed. With a
// `margin`, each on a canvas reaching that many points beyond the paper on
// every side, so that ink printed off the paper shows: the paper's top left
// corner is then the pixel (margin, margin).
std::vector<kvPrintedPage> kvGsPages(const std::string& ps, const std::string& folder, int margin = 0);
