#pragma once
// The grid of every table in the program: the toolkit table with a colour per
// cell, an editable flag per cell, a switch for selection, a tool tip of its
// own, and painting into any device context (printing).
#include <fx.h>

#include "cColorTableItem.h"

class cColorTable : public FXTable {
  FXDECLARE(cColorTable)

protected:
  bool selectable = true;
  FXString tipText;
  FXint rowInsertions = 0;

  cColorTable() {}
  virtual void drawCell(FXDC& dc, FXint sr, FXint er, FXint sc, FXint ec);
  virtual FXTableItem* createItem(const FXString& text, FXIcon* icon, void* ptr);
  // The item of a cell, made (empty) when the cell has none.
  cColorTableItem* itemAt(FXint r, FXint c);
  // Clears the text of the editable cells of the selection (cut, delete).
  void clearSelectedText();
  // Puts the selected block on the clipboard (copy, cut); false when the
  // clipboard could not be had.
  bool copySelection();
  void paintTable(FXDC& dc, FXint x, FXint y, FXint w, FXint h);

private:
  cColorTable(const cColorTable&);
  cColorTable& operator=(const cColorTable&);

public:
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdQueryTip(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdCancelInput(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdCopySel(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdCutSel(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdDeleteSel(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdPasteSel(FXObject* sender, FXSelector sel, void* ptr);

public:
  cColorTable(FXComposite* p, FXObject* tgt = NULL, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
              FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);

  // The table's rows anew, `rows` of them without items, in one step; the
  // columns keep their headers and widths (a new table size resets them).
  // Tables filled from stored data take all their rows this way, then set
  // their cells: the toolkit inserts a row at a cost that grows with the
  // rows already there, so a table grown row by row takes time in the
  // square of its rows.
  void resetRows(FXint rows);
  // Rows inserted into the table, counted by the insertions however many
  // rows each brings (a table filled from stored data makes one).
  virtual void insertRows(FXint row, FXint nr = 1, FXbool notify = FALSE);
  FXint getRowInsertions() const { return rowInsertions; }

  // Text of a cell; makes the item of an empty cell, repaints only on a change
  // and never notifies the target.
  void setItemText(FXint r, FXint c, const FXString& text);
  void* getItemData(FXint r, FXint c) const;
  cColorTableItem* getItem(FXint r, FXint c) const;

  // Background of one cell (white for an empty cell).
  void setCellColor(FXint r, FXint c, FXColor color);
  FXColor getCellColor(FXint r, FXint c) const;

  virtual void setCellEditable(FXint r, FXint c, bool editable);
  virtual bool getCellEditable(FXint r, FXint c) const;
  virtual void setSelectable(bool on);
  virtual bool getSelectable() const;
  virtual void setTipText(const FXString& text);
  FXString getTipText() const { return tipText; }

  // With visible columns set, the width asked for shows those columns as
  // wide as they are (the toolkit counts each at the default column width).
  virtual FXint getDefaultWidth();

  virtual void startInput(FXint r, FXint c);
  virtual void removeRange(FXint startrow, FXint endrow, FXint startcol, FXint endcol, FXbool notify = FALSE);
  // With notify, the target hears once (SEL_SELECTED) when the range holds a
  // cell the selection did not, of the range's corner away from the current
  // cell: the toolkit told of every cell, so a handler that looks at the
  // table made selecting all of a long table cost the square of its rows.
  // It hears once too (SEL_DESELECTED, of the first cell that left) when the
  // selection held a cell the range does not, the new range in place.
  virtual FXbool selectRange(FXint startrow, FXint endrow, FXint startcol, FXint endcol, FXbool notify = FALSE);
  // With notify, the target hears once (SEL_DESELECTED) once nothing is selected.
  virtual FXbool killSelection(FXbool notify = FALSE);
};
