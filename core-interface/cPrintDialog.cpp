#include "cPrintDialog.h"

#include "kvFileDialog.h"
#include "kvPrintSystem.h"
#include "kvSettings.h"

FXDEFMAP(cPrintDialog) cPrintDialogMap[] = {
    FXMAPFUNC(SEL_UPDATE, FXPrintDialog::ID_PROPERTIES, cPrintDialog::onUpdate),
    FXMAPFUNC(SEL_COMMAND, FXPrintDialog::ID_BROWSE_FILE, cPrintDialog::onCmdBrowse),
    FXMAPFUNCS(SEL_CHANGED, FXPrintDialog::ID_PAGES_FIRST, FXPrintDialog::ID_PAGES_LAST, cPrintDialog::onNumber),
    FXMAPFUNCS(SEL_COMMAND, FXPrintDialog::ID_PAGES_FIRST, FXPrintDialog::ID_PAGES_LAST, cPrintDialog::onNumber),
    FXMAPFUNC(SEL_CHANGED, FXPrintDialog::ID_NUM_COPIES, cPrintDialog::onNumber),
    FXMAPFUNC(SEL_COMMAND, FXPrintDialog::ID_NUM_COPIES, cPrintDialog::onNumber),
};

FXIMPLEMENT(cPrintDialog, FXPrintDialog, cPrintDialogMap, ARRAYNUMBER(cPrintDialogMap))

cPrintDialog::cPrintDialog(FXWindow* owner, const FXString& title, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXPrintDialog(owner, title, opts, x, y, w, h) {
  FXRegistry& reg = getApp()->reg();

  // Pages are always portrait.
  if (orientportrait && orientportrait->getParent()) orientportrait->getParent()->hide();
  printer.flags &= ~PRINT_LANDSCAPE;

  FXWindow* paperGroup = media->getParent();
  paperGroup->setLayoutHints(LAYOUT_FIX_HEIGHT | LAYOUT_FILL_X);
  paperGroup->setHeight(69);

  reg.writeStringEntry("PAPER", "0", "[A4] 595.27559 841.88976 80 80 80 80");
  reg.writeStringEntry("PAPER", "1", "[US Letter] 612 792 72 72 72 72");
  reg.deleteEntry("PAPER", "2");
  reg.deleteEntry("PAPER", "3");

  FXint index = reg.readIntEntry("PRINTER", "media", 0);
  if (index != 0 && index != 1) index = 0;
  printer.mediasize = index;
  reg.writeIntEntry("PRINTER", "media", index);
  kvSettings::write();
  // The toolkit read its paper table before it was rewritten (US Letter on
  // the first use): the size must be that of the paper shown.
  applyPaper();

  media->setNumVisible(2);
  media->clearItems();
  for (FXint i = 0;; i++) {
    char name[256];
    if (reg.readFormatEntry("PAPER", FXStringVal(i).text(), "[%255[^]]] %*f %*f %*f %*f %*f %*f", name) != 1) break;
    media->appendItem(name);
  }
  media->setCurrentItem(index);

  // The printers the print system knows, the default one first.
  printername->clearItems();
  if (kvPrintSystem::printers) {
    for (const FXString& name : kvPrintSystem::printers().names) printername->appendItem(name);
  }
  if (printer.name.empty() && printername->getNumItems() > 0) printer.name = printername->getItemText(0);
}

void cPrintDialog::applyPaper() {
  char name[256];
  double w, h, l, r, t, b;
  if (getApp()->reg().readFormatEntry("PAPER", FXStringVal((FXint)printer.mediasize).text(),
                                      "[%255[^]]] %lf %lf %lf %lf %lf %lf", name, &w, &h, &l, &r, &t, &b) == 7) {
    printer.mediawidth = w;
    printer.mediaheight = h;
    printer.leftmargin = l;
    printer.rightmargin = r;
    printer.topmargin = t;
    printer.bottommargin = b;
  }
}

void cPrintDialog::setPrinter(const FXPrinter& pr) {
  FXPrintDialog::setPrinter(pr);
  if (printer.mediasize != 0 && printer.mediasize != 1) printer.mediasize = 0;
  printer.flags &= ~PRINT_LANDSCAPE;
  applyPaper();
}

void cPrintDialog::getPrinter(FXPrinter& pr) {
  applyPaper();
  settle(printer, 0);
  FXPrintDialog::getPrinter(pr);
}

void cPrintDialog::settle(FXPrinter& pr, FXSelector typed) {
  const FXuint first = FXMAX(pr.firstpage, 1u);
  const FXuint last = FXMAX(pr.lastpage, first);
  if (typed == ID_PAGES_FIRST) {
    pr.topage = FXCLAMP(first, pr.topage, last);
    pr.frompage = FXCLAMP(first, pr.frompage, pr.topage);
  } else {
    pr.frompage = FXCLAMP(first, pr.frompage, last);
    pr.topage = FXCLAMP(typed == ID_PAGES_LAST ? pr.frompage : first, pr.topage, last);
    pr.frompage = FXMIN(pr.frompage, pr.topage);
  }
  pr.numcopies = FXMAX(pr.numcopies, 1u);
}

// From, To and Copies. The toolkit takes a spinner's number only from its
// arrows and Enter, and its update puts the stored number back into the field
// between two typed keys: typed digits never stayed. The number is stored as
// it is typed, and put within what may be printed once Enter or Tab ends it.
long cPrintDialog::onNumber(FXObject* sender, FXSelector sel, void* ptr) {
  const FXSelector id = FXSELID(sel);
  FXuint& value = id == ID_PAGES_FIRST ? printer.frompage : id == ID_PAGES_LAST ? printer.topage : printer.numcopies;
  value = static_cast<FXuint>(FXMAX(static_cast<FXint>(reinterpret_cast<FXival>(ptr)), 0));
  if (FXSELTYPE(sel) == SEL_COMMAND) {
    settle(printer, id);
    FXint shown = static_cast<FXint>(value);
    if (sender) sender->handle(this, FXSEL(SEL_COMMAND, ID_SETINTVALUE), &shown);
  }
  return 1;
}

// The properties of a printer belong to the print system.
long cPrintDialog::onUpdate(FXObject* sender, FXSelector, void*) {
  FXWindow* button = dynamic_cast<FXWindow*>(sender);
  if (button && button->shown()) button->hide();
  return 1;
}

// The toolkit's own choice of the output file, through the program's file
// dialog: the same folder entry, caption and patterns.
long cPrintDialog::onCmdBrowse(FXObject*, FXSelector, void*) {
  FXRegistry& reg = getApp()->reg();
  const FXString name = kvChooseFile(this, KV_FILE_SAVE, tr("Select Output File"),
                                     reg.readStringEntry("PRINTER", "file", "output.ps"),
                                     tr("All Files (*)\nPostscript Files (*.ps,*.eps)"), 0);
  if (name.empty()) return 1;
  reg.writeStringEntry("PRINTER", "file", name.text());
  if (printer.flags & PRINT_DEST_FILE) printer.name = name;
  return 1;
}
