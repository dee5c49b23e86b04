#include "cPrintDialog.h"

#include "cLanguage.h"
#include "kvFileDialog.h"
#include "kvMessage.h"
#include "kvPrintSystem.h"
#include "kvSettings.h"

FXDEFMAP(cPrintDialog) cPrintDialogMap[] = {
    FXMAPFUNC(SEL_UPDATE, FXPrintDialog::ID_PROPERTIES, cPrintDialog::onUpdate),
    FXMAPFUNC(SEL_COMMAND, FXPrintDialog::ID_BROWSE_FILE, cPrintDialog::onCmdBrowse),
    FXMAPFUNCS(SEL_CHANGED, FXPrintDialog::ID_PAGES_FIRST, FXPrintDialog::ID_PAGES_LAST, cPrintDialog::onNumber),
    FXMAPFUNCS(SEL_COMMAND, FXPrintDialog::ID_PAGES_FIRST, FXPrintDialog::ID_PAGES_LAST, cPrintDialog::onNumber),
    FXMAPFUNC(SEL_CHANGED, FXPrintDialog::ID_NUM_COPIES, cPrintDialog::onNumber),
    FXMAPFUNC(SEL_COMMAND, FXPrintDialog::ID_NUM_COPIES, cPrintDialog::onNumber),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, cPrintDialog::onCmdAccept),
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
  widenSpinners();
}

// The toolkit's spinners put a number typed beyond their range at its end
// without a word (copies at 1000, a page 0 at 1). Wide ranges hand the
// number on as typed.
void cPrintDialog::widenSpinners() {
  for (FXSpinner* spinner : {firstpage, lastpage, numberofcopies}) spinner->setRange(0, 10000000);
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
  widenSpinners();
  for (int k = 0; k < 3; k++) typing[k] = changed[k] = false;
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
  pr.numcopies = FXCLAMP(1u, pr.numcopies, MOST_COPIES);
}

// From, To and Copies. The toolkit takes a spinner's number only from its
// arrows and Enter, and its update puts the stored number back into the field
// between two typed keys: typed digits never stayed. The number is stored as
// it is typed, and put within what may be printed once Enter, Tab or a click
// elsewhere ends it. A typed number that had to change is told at OK.
long cPrintDialog::onNumber(FXObject* sender, FXSelector sel, void* ptr) {
  const FXSelector id = FXSELID(sel);
  const int k = id == ID_PAGES_FIRST ? 0 : id == ID_PAGES_LAST ? 1 : 2;
  FXuint& value = k == 0 ? printer.frompage : k == 1 ? printer.topage : printer.numcopies;
  value = static_cast<FXuint>(FXMAX(static_cast<FXint>(reinterpret_cast<FXival>(ptr)), 0));
  if (FXSELTYPE(sel) == SEL_CHANGED) {
    // Only typing changes the number this way (an emptied field reads as 0):
    // the arrows end it at once.
    typing[k] = true;
  } else {
    const FXuint asked = value;
    settle(printer, id);
    changed[k] = typing[k] && value != asked;
    typing[k] = false;
    FXint shown = static_cast<FXint>(value);
    if (sender) sender->handle(this, FXSEL(SEL_COMMAND, ID_SETINTVALUE), &shown);
  }
  return 1;
}

// The click on OK has ended the field typed in (the field lost the focus). A
// typed number that had to change refuses OK once, with a word, so that the
// lab sees what will be printed.
long cPrintDialog::onCmdAccept(FXObject* sender, FXSelector sel, void* ptr) {
  const char* const names[3] = {"str_print_fromfield", "str_print_tofield", "str_print_copiesfield"};
  FXString which;
  for (int k = 0; k < 3; k++) {
    // Pages typed count only while a range is printed.
    if (changed[k] && (k == 2 || (printer.flags & PRINT_PAGES_RANGE)))
      which += (which.empty() ? "" : ", ") + kvText(names[k]);
    changed[k] = false;
  }
  if (which.empty()) return FXPrintDialog::onCmdAccept(sender, sel, ptr);
  const FXuint first = FXMAX(printer.firstpage, 1u), last = FXMAX(printer.lastpage, first);
  kvMessage::warning(this, MBOX_OK, kvText("str_warning"),
                     kvText("str_print_changed") + "\n\n" + kvText("str_print_changedfields") + " " + which + "\n" +
                         kvText("str_print_pagelimits") + FXStringFormat(" %u\u2013%u\n", first, last) +
                         kvText("str_print_copylimits") + FXStringFormat(" 1\u2013%u", MOST_COPIES));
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
