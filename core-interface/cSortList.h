#pragma once
// A list of TAB-separated rows under a header; a click on a column's header
// button sorts by that column, further clicks toggle the direction.
#include <fx.h>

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
  // Widens the columns to their headers and texts (kvFit), then sorts the
  // rows by the sort column with the list's sort function.
  void sortItems();

private:
  void sortRows();
};
