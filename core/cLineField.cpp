#include "cLineField.h"

#include "cApplication.h"
#include "cLanguage.h"
#include "kvLiteral.h"
#include "kvMessage.h"

FXDEFMAP(cLineField) cLineFieldMap[] = {
    FXMAPFUNC(SEL_KEYPRESS, 0, cLineField::onKeyPress),
    FXMAPFUNC(SEL_MIDDLEBUTTONPRESS, 0, cLineField::onMiddleBtnPress),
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
// cut there, and the lab told so; a key typed into a full field beeps. The
// toolkit's count(from, to) counts the characters between two offsets (not
// a length, as its header says): counted as a length, a selection not at the
// start held nothing and the characters typed over past the middle none, so
// a full field refused the key and lost the selection it replaced.
FXString cLineField::fitting(const FXString& line, bool over) {
  FXint kept = contents.count();
  if (hasSelection()) kept -= contents.count(FXMIN(anchor, cursor), FXMAX(anchor, cursor));
  else if (over) kept -= FXMIN(line.count(), contents.count(cursor, contents.length()));
  const FXint room = FXMAX(kvLineMost - kept, 0);
  if (line.count() <= room) return line;
  if (typedKey) getApp()->beep();
  else kvMessage::information(this, MBOX_OK, kvText("str_information"), kvText("str_pastecut"));
  return line.left(line.offset(room));
}

// The key is marked in a static, not in the field: the key's handling may
// delete the field (Return ending a table cell's edit, a command closing the
// window), so nothing of it may be touched afterwards.
const FXEvent* cLineField::typedKey = nullptr;

long cLineField::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  const bool typed = event && !(event->state & (CONTROLMASK | ALTMASK)) && !event->text.empty() &&
                     static_cast<FXuchar>(event->text[0]) >= 32;
  const FXEvent* const outer = typedKey;
  typedKey = typed ? event : nullptr;
  const long handled = FXTextField::onKeyPress(sender, sel, ptr);
  typedKey = outer;
  return handled;
}

// The toolkit moves the anchor to the press, so the field's own selection
// answered as nothing and the middle button pasted nothing: what was
// selected at the press is what the release pastes.
long cLineField::onMiddleBtnPress(FXObject* sender, FXSelector sel, void* ptr) {
  ownAtPress = hasSelection();
  selectedAtPress = ownAtPress ? contents.mid(FXMIN(anchor, cursor), FXABS(anchor - cursor)) : FXString::null;
  return FXTextField::onMiddleBtnPress(sender, sel, ptr);
}

long cLineField::onCmdInsertLine(FXObject* sender, FXSelector sel, void* ptr) {
  if (!ptr) return FXTextField::onCmdInsertString(sender, sel, ptr);
  const FXString line = fitting(typedLine(static_cast<const FXchar*>(ptr)), false);
  return FXTextField::onCmdInsertString(sender, sel, const_cast<FXchar*>(line.text()));
}

// The toolkit types over as many bytes as the typed text has: a letter typed
// over an accented one left half of its bytes in the text, and an accented
// one typed over two letters took both. It types over as many characters.
long cLineField::onCmdOverstLine(FXObject* sender, FXSelector sel, void* ptr) {
  if (!ptr) return FXTextField::onCmdOverstString(sender, sel, ptr);
  const FXString line = fitting(typedLine(static_cast<const FXchar*>(ptr)), true);
  FXint end = cursor;
  for (FXint n = line.count(); n > 0 && end < contents.length(); n--) end = contents.inc(end);
  if (line.empty() || isPosSelected(cursor) || end - cursor == line.length())
    return FXTextField::onCmdOverstString(sender, sel, const_cast<FXchar*>(line.text()));
  // Typed in where the characters typed over were, unless the field refuses
  // the outcome (asked first: once told of the change, the field may be gone).
  FXString tentative = contents;
  tentative.replace(cursor, end - cursor, line);
  if (handle(this, FXSEL(SEL_VERIFY, 0), const_cast<FXchar*>(tentative.text()))) {
    getApp()->beep();
    return 1;
  }
  contents.erase(cursor, end - cursor);
  return FXTextField::onCmdInsertString(sender, sel, const_cast<FXchar*>(line.text()));
}

// The paste replaces the selection in one step, as a typed key does: one
// the field refuses (a word in a field of numbers) leaves the selection as
// it was, where the selection deleted first left the field empty.
long cLineField::onCmdPasteSel(FXObject*, FXSelector, void*) {
  kvPaste(this, FROM_CLIPBOARD, isEditable(), ID_INSERT_STRING);
  return 1;
}

long cLineField::onCmdPasteMiddle(FXObject*, FXSelector, void*) {
  const bool own = ownAtPress;
  const FXString selected = selectedAtPress;
  ownAtPress = false;
  selectedAtPress = FXString::null;
  if (own && hasSelection()) {
    if (!isEditable()) getApp()->beep();
    else handle(this, FXSEL(SEL_COMMAND, ID_INSERT_STRING), const_cast<FXchar*>(selected.text()));
    return 1;
  }
  kvPaste(this, FROM_SELECTION, isEditable(), ID_INSERT_STRING);
  return 1;
}

void kvShowText(FXTextField* field, const FXString& text, bool selected) {
  field->setText(text);
  field->setAnchorPos(selected ? text.length() : 0);
  field->setCursorPos(0);
  if (selected) field->extendSelection(0);
  field->makePositionVisible(0);
}
