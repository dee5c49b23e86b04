#pragma once
// The print dialog: the toolkit's, with portrait pages only, the papers A4 and
// US Letter, and the printers of the print system.
#include <fx.h>

class cPrintDialog : public FXPrintDialog {
  FXDECLARE(cPrintDialog)
protected:
  cPrintDialog() {}

private:
  cPrintDialog(const cPrintDialog&);
  cPrintDialog& operator=(const cPrintDialog&);
  // Width, height and margins of the paper chosen, from its stored entry.
  void applyPaper();
  // The spinners take any number typed; the dialog puts it within what may
  // be printed.
  void widenSpinners();
  // From, To and Copies: a number typed since the field was last ended, and
  // a typed number that ending it changed (told at the next OK).
  bool typing[3] = {false, false, false};
  bool changed[3] = {false, false, false};

public:
  cPrintDialog(FXWindow* owner, const FXString& title, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
               FXint h = 0);
  long onUpdate(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdBrowse(FXObject*, FXSelector, void*);
  long onNumber(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdAccept(FXObject* sender, FXSelector sel, void* ptr);

  // The most copies one job prints (each is written out page by page).
  static const FXuint MOST_COPIES = 1000;

  // Puts the page range and the copies within what may be printed: pages
  // within first..last page and From no later than To, 1 to MOST_COPIES
  // copies; the field `typed` (ID_PAGES_FIRST or ID_PAGES_LAST; 0 for none)
  // is the one that yields.
  static void settle(FXPrinter& pr, FXSelector typed);

  void setPrinter(const FXPrinter& pr);
  void getPrinter(FXPrinter& pr);
};
