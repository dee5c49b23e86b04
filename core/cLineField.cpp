#include "cLineField.h"

#include "cApplication.h"
#include "cLanguage.h"
#include "kvLiteral.h"
#include "kvMessage.h"

FXDEFMAP(cLineField) cLineFieldMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXTextField::ID_INSERT_STRING, cLineField::onCmdInsertLine),
    FXMAPFUNC(SEL_COMMAND, FXTextField::ID_OVERST_STRING, cLineField::onCmdOverstLine),
    FXMAPFUNC(SEL_COMMAND, FXTextField::ID_PASTE_SEL, cLineField::onCmdPasteSel),
    FXMAPFUNC(SEL_COMMAND, FXTextField::ID_PASTE_MIDDLE, cLineField::onCmdPasteMiddle),
};

FXIMPLEMENT(cLineField, FXTextField, cLineFieldMap, ARRAYNUMBER(cLineFieldMap))

cLineField::cLineField(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                       FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTextField(p, ncols, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FXString cLineField::typedLine(const FXString& text) {
  FXint end = text.length();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) end--;
  return kvBlankBreaks(text.left(end));
}

// A field takes at most kvLineMost characters: a sheet pasted by mistake is
// cut there, and the lab told so.
FXString cLineField::fitting(const FXString& line, bool over) {
  FXint kept = contents.count();
  if (hasSelection()) kept -= contents.count(FXMIN(anchor, cursor), FXABS(anchor - cursor));
  else if (over) kept -= FXMIN(line.count(), contents.count(cursor, contents.length() - cursor));
  const FXint room = FXMAX(kvLineMost - kept, 0);
  if (line.count() <= room) return line;
  kvMessage::information(this, MBOX_OK, kvText("str_information"), kvText("str_pastecut"));
  return line.left(line.offset(room));
}

long cLineField::onCmdInsertLine(FXObject* sender, FXSelector sel, void* ptr) {
  if (!ptr) return FXTextField::onCmdInsertString(sender, sel, ptr);
  const FXString line = fitting(typedLine(static_cast<const FXchar*>(ptr)), false);
  return FXTextField::onCmdInsertString(sender, sel, const_cast<FXchar*>(line.text()));
}

long cLineField::onCmdOverstLine(FXObject* sender, FXSelector sel, void* ptr) {
  if (!ptr) return FXTextField::onCmdOverstString(sender, sel, ptr);
  const FXString line = fitting(typedLine(static_cast<const FXchar*>(ptr)), true);
  return FXTextField::onCmdOverstString(sender, sel, const_cast<FXchar*>(line.text()));
}

long cLineField::onCmdPasteSel(FXObject*, FXSelector, void*) {
  kvPaste(this, FROM_CLIPBOARD, isEditable(), ID_DELETE_SEL, ID_INSERT_STRING);
  return 1;
}

long cLineField::onCmdPasteMiddle(FXObject*, FXSelector, void*) {
  kvPaste(this, FROM_SELECTION, isEditable(), ID_DELETE_SEL, ID_INSERT_STRING);
  return 1;
}
