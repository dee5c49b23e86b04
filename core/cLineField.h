#pragma once
// The program's one-line field. Text pasted into it (the clipboard, the
// middle button) comes in as one line: two spreadsheet cells pasted into a
// case's reason stored "Routine<TAB>check", which every row, list and label
// that splits at TABs then cut. Each TAB or line break becomes a blank, and
// the line break that ends a copied cell is left out. Text the program sets
// stays as it is: a stored value keeps its bytes.
#include <fx.h>

class cLineField : public FXTextField {
  FXDECLARE(cLineField)
protected:
  cLineField() {}

private:
  cLineField(const cLineField&);
  cLineField& operator=(const cLineField&);
  // The part of a typed or pasted line the field has room for (`over`: it
  // types over the text after the cursor).
  FXString fitting(const FXString& line, bool over);
  // The key being typed, if any: a full field beeps at it instead of telling
  // of a paste cut.
  static const FXEvent* typedKey;
  // The field's own selection as it stood when the middle button went down.
  bool ownAtPress = false;
  FXString selectedAtPress;

public:
  cLineField(FXComposite* p, FXint ncols, FXObject* tgt = NULL, FXSelector sel = 0, FXuint opts = TEXTFIELD_NORMAL,
             FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
             FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  long onKeyPress(FXObject* sender, FXSelector sel, void* ptr);
  long onMiddleBtnPress(FXObject* sender, FXSelector sel, void* ptr);
  // Every typed and pasted text comes through these.
  long onCmdInsertLine(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdOverstLine(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdPasteSel(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdPasteMiddle(FXObject* sender, FXSelector sel, void* ptr);

  // What a pasted text comes in as.
  static FXString typedLine(const FXString& text);
};

// Sets a text the program gives a field (a stored value, a report's title)
// so that the field shows its start: the toolkit puts the cursor at the end,
// and a text wider than the field showed only its end. `selected`: the whole
// text is selected, so that typing replaces it, still showing its start.
void kvShowText(FXTextField* field, const FXString& text, bool selected = false);
