#pragma once
// The print system behind printer jobs: the printers it offers and the hand
// over of a finished PostScript file (CUPS, no shell). Both are replaceable
// so that tests need no printer.
#include <fx.h>

#include <functional>
#include <vector>

struct sPrintJob {
  FXString printer;  // empty: the print system's default printer
  FXString file;     // the PostScript file, complete
  FXString title;
  FXString media;    // "A4" or "Letter"
  bool color = false;
};

struct kvPrintSystem {
  // Hands the file over; false with a reason when the print system refused it.
  static std::function<bool(const sPrintJob& job, FXString& error)> submit;
  // Names of the printers, the default one first.
  static std::function<std::vector<FXString>()> printers;

  static bool cupsSubmit(const sPrintJob& job, FXString& error);
  static std::vector<FXString> cupsPrinters();
};
