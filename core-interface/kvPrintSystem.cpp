/*
 * Sets up the CUPS side of the print system, which the replaceable submit and printers hooks start
 * out bound to. cupsSubmit sends the file to the job's printer, or to the CUPS default when none
 * is named, with media and colour mode as options, and gives back CUPS's own error text when it
 * refuses. cupsPrinters lists the destinations with the default first.
 */
#include "kvPrintSystem.h"

#include <cups/cups.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

std::function<bool(const sPrintJob&, FXString&)> kvPrintSystem::submit = kvPrintSystem::cupsSubmit;
std::function<sPrinterList()> kvPrintSystem::printers = kvPrintSystem::cupsPrinters;

bool kvPrintSystem::cupsSubmit(const sPrintJob& job, FXString& error) {
  FXString printer = job.printer;
  if (printer.empty()) {
    const char* fallback = cupsGetDefault();
    if (!fallback) {
      error = "no default printer";
      return false;
    }
    printer = fallback;
  }
  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("media", job.media.text(), count, &options);
  count = cupsAddOption("print-color-mode", job.color ? "color" : "monochrome", count, &options);
  const int id = cupsPrintFile(printer.text(), job.file.text(), job.title.text(), count, options);
  cupsFreeOptions(count, options);
  // cupsPrintFile gives back the job's id; zero or less means no job was made.
  if (id <= 0) {
    const char* why = cupsLastErrorString();
    error = why ? why : "refused";
    return false;
  }
  return true;
}

sPrinterList kvPrintSystem::cupsPrinters() {
  std::vector<FXString> names;
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests(&dests);
  // No list from a print system that is down either: only the error tells
  // it from one that answers with no printer.
  const bool answered = n > 0 || cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
  for (int i = 0; i < n; i++) {
    // Named instances of a printer are skipped, so only the destinations without an instance are
    // listed.
    if (dests[i].instance) continue;
    if (dests[i].is_default)
      names.insert(names.begin(), FXString(dests[i].name));
    else
      names.push_back(FXString(dests[i].name));
  }
  cupsFreeDests(n, dests);
  return sPrinterList(names, answered);
}
