#pragma once
// The database window: the database files of one species at a time, chosen
// with a column of species toggles, to open, create, edit, duplicate or
// remove. It is the one window that opens while no database is open.
#include <fx.h>

#include <deque>
#include <vector>

#include "cMDISingle.h"

class cSortList;
struct sDatabaseObject;

class cMDIDatabaseManager : public cMDISingle {
  FXDECLARE(cMDIDatabaseManager)
protected:
  cMDIDatabaseManager() {}

public:
  enum {
    ID_WINDOW = 54,
    ID_LIST = 55,
    ID_SPECIES = 56,
    ID_OPEN = 57,
    ID_NEW = 58,
    ID_EDIT = 59,
    ID_DUPLICATE = 60,
    ID_REMOVE = 61,
    ID_CLOSE = 62,
  };

  cMDIDatabaseManager(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options,
                      FXint x, FXint y, FXint w, FXint h);
  virtual ~cMDIDatabaseManager();
  virtual void create();

  static void load(FXMDIClient* client, FXPopup* menu);
  static bool isLoaded();
  static void unload();
  static void cmdRefresh();
  static void cmdNew();
  // Rebuilds the list for the pressed species.
  virtual void update();

  long onCmdSpecies(FXObject*, FXSelector, void*);
  long onCmdOpen(FXObject*, FXSelector, void*);
  long onCmdNew(FXObject*, FXSelector, void*);
  long onCmdEdit(FXObject*, FXSelector, void*);
  long onCmdDuplicate(FXObject*, FXSelector, void*);
  long onCmdRemove(FXObject*, FXSelector, void*);
  long onCmdClose(FXObject*, FXSelector, void*);

  cSortList* getList() const { return list; }
  FXToggleButton* getToggle(FXint index) const { return index >= 0 && index < toggleCount ? toggles[index] : nullptr; }
  FXint getSpeciesIndex() const;
  // The file a row was built from.
  FXString rowPath(FXint row) const;

  // Without a window: the cells of an entry's row; the species shown for a
  // stored index (the first for one outside the species); the entry of a
  // listing read afresh that has the path (null: the file has gone); the
  // row to select after one was removed from `rows` rows (-1: none).
  static std::vector<FXString> rowCells(const sDatabaseObject& entry);
  static FXint shownSpecies(FXint stored, FXint count);
  static const sDatabaseObject* entryOf(const std::vector<sDatabaseObject>& listing, const FXString& path);
  static FXint rowAfterRemoval(FXint removed, FXint rows);

private:
  FXToggleButton** toggles = nullptr;
  FXint toggleCount = 0;
  cSortList* list = nullptr;
  std::deque<FXString> paths;  // one per row, in the order the rows were appended

  FXToggleButton* pressed() const;
  FXint selectedRow() const;
  FXint rowOf(const FXString& path) const;
  void selectRow(FXint row);
  // The current file of a row's database, read from a fresh listing: false
  // when no listing could be made; `found` empty when the file has gone.
  bool databaseOf(FXint row, FXString& found) const;
  void openAndClose(const FXString& path);
};

extern cMDIDatabaseManager* oMDIDatabaseManager;
