#include "cLineField.h"

#include "kvLiteral.h"

FXDEFMAP(cLineField) cLineFieldMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXTextField::ID_INSERT_STRING, cLineField::onCmdInsertLine),
    FXMAPFUNC(SEL_COMMAND, FXTextField::ID_OVERST_STRING, cLineField::onCmdOverstLine),
};

FXIMPLEMENT(cLineField, FXTextField, cLineFieldMap, ARRAYNUMBER(cLineFieldMap))

cLineField::cLineField(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                       FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTextField(p, ncols, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FXString cLineField::typedLine(const FXString& text) {
  FXint end = text.length();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) end--;
  return kvOneLine(text.left(end));
}

long cLineField::onCmdInsertLine(FXObject* sender, FXSelector sel, void* ptr) {
  if (!ptr) return FXTextField::onCmdInsertString(sender, sel, ptr);
  const FXString line = typedLine(static_cast<const FXchar*>(ptr));
  return FXTextField::onCmdInsertString(sender, sel, const_cast<FXchar*>(line.text()));
}

long cLineField::onCmdOverstLine(FXObject* sender, FXSelector sel, void* ptr) {
  if (!ptr) return FXTextField::onCmdOverstString(sender, sel, ptr);
  const FXString line = typedLine(static_cast<const FXchar*>(ptr));
  return FXTextField::onCmdOverstString(sender, sel, const_cast<FXchar*>(line.text()));
}
