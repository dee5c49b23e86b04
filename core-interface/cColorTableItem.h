#pragma once
// One cell of cColorTable: the toolkit item plus its own colours and an
// editable flag.
#include <fx.h>

class cColorTable;

class cColorTableItem : public FXTableItem {
  FXDECLARE(cColorTableItem)
  friend class cColorTable;

protected:
  cColorTableItem() {}
  // Text in the item's own colour when asked for; selection wins.
  virtual void drawContent(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h) const;
  virtual void drawBackground(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h) const;
  // The editor of the cell: the program's one-line field (pasted text comes
  // in as one line) set up as the toolkit sets up its own.
  virtual FXWindow* getControlFor(FXTable* table);
  // On paper: the cell's rules (top and left) again, over its background.
  static void drawRulesOnPaper(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h);

public:
  cColorTableItem(const FXString& text, FXIcon* icon = NULL, void* ptr = NULL) : FXTableItem(text, icon, ptr) {}

  // Not saved with save()/load(): the program fills tables from the database.
  FXColor cellColor = FXRGB(255, 255, 255);
  FXColor textColor = FXRGB(0, 0, 0);
  bool cellEditable = true;
  bool useTextColor = false;
};
