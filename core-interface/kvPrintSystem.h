#pragma once
// The print system behind printer jobs: the printers it offers and the hand
// over of a finished PostScript file (CUPS, no shell). Both are replaceable
// so that tests need no printer.
#include <fx.h>

#include <functional>
#include <utility>
#include <vector>

struct sPrintJob {
  FXString printer;  // empty: the print system's default printer
  FXString file;     // the PostScript file, complete
  FXString title;
  FXString media;    // "A4" or "Letter"
  bool color = false;
};

// The printers a print system offers, the default one first. `answered` is
// false when the print system could not be reached at all: then it offers
// none, and whether any is set up is unknown.
struct sPrinterList {
  std::vector<FXString> names;
  bool answered = true;
  sPrinterList() = default;
  sPrinterList(std::vector<FXString> offered, bool reached = true) : names(std::move(offered)), answered(reached) {}
};

struct kvPrintSystem {
  // Hands the file over; false with a reason when the print system refused it.
  static std::function<bool(const sPrintJob& job, FXString& error)> submit;
  static std::function<sPrinterList()> printers;

  static bool cupsSubmit(const sPrintJob& job, FXString& error);
  static sPrinterList cupsPrinters();
};
