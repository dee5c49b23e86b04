#pragma once
// A list of TAB-separated rows under a header; a click on a column's header
// button sorts by that column, further clicks toggle the direction. Rows made
// of cells (appendRow) keep each cell in its column whatever it holds, and
// give it back as it was handed in (getCell): a stored id with a TAB in it
// showed as two columns and was read back cut at the TAB.
#include <fx.h>

#include <vector>

class cSortList : public FXIconList {
  FXDECLARE(cSortList)

protected:
  cSortList() {}

private:
  cSortList(const cSortList&);
  cSortList& operator=(const cSortList&);

public:
  enum { ID_SORT = FXIconList::ID_LAST + 1 };

  int sortColumn = 0;
  FXbool initialArrow = FALSE;

  long onCmdSort(FXObject* sender, FXSelector sel, void* ptr);

  cSortList(FXComposite* p, FXObject* tgt = NULL, FXSelector sel = 0, FXuint opts = ICONLIST_NORMAL, FXint x = 0,
            FXint y = 0, FXint w = 0, FXint h = 0);
  virtual void create();
  // A row of cells: each shown on one line, its TABs and line breaks as
  // blanks.
  FXint appendRow(const std::vector<FXString>& cells, void* data = NULL);
  // Cell `column` of row `index` as it was handed in; for a row appended as
  // one text, that text's column between TABs. Empty past the row's cells.
  FXString getCell(FXint index, FXint column) const;
  // Widens the columns to their headers and texts (kvFit), then sorts the
  // rows by the sort column with the list's sort function.
  void sortItems();

private:
  void sortRows();
};
