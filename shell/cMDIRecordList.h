#pragma once
// The list window of one table of records, written once: a sorted list of
// the records (id, then the second column) with New, Open, Duplicate, Remove
// and Close. It never edits a record itself: New and Open go through the
// record manager's new and edit functions, which open the record's editor;
// Duplicate and Remove through its duplicate and remove functions. Each of
// the eight kinds is this window with its own description.
#include <fx.h>

#include <vector>

#include "cDataResult.h"
#include "cMDISingle.h"
#include "kvHooks.h"
#include "kvWiring.h"

class cSortList;
class cMDIRecordEditor;
struct sRecordObject;
struct sAssayObject;
struct sTemplateObject;
struct sBaselineObject;

// One record as the list shows it.
struct sRecordListRow {
  FXString id;
  FXString second;
  int solid = 0;
};

// A manager's list converted; false when the manager yields no list.
bool kvListRows(const kvList<sRecordObject>& list, std::vector<sRecordListRow>& rows);
bool kvListRows(const kvList<sAssayObject>& list, std::vector<sRecordListRow>& rows);
bool kvListRows(const kvList<sTemplateObject>& list, std::vector<sRecordListRow>& rows);
bool kvListRows(const kvList<sBaselineObject>& list, std::vector<sRecordListRow>& rows);

struct sRecordListKind {
  enum Departure { PLAIN, TEMPLATE, BASELINE };
  Departure departure;
  const char* titleKey;
  bool titleWithSpecies;  // " (" + species in capitals + ")"
  // Button texts: new, open, duplicate, remove, then export and import (null
  // but for baselines).
  const char* buttonKeys[6];
  const char* listTitleKey;
  const char* firstHeaderKey;
  FXint firstWidth;
  const char* secondHeaderKey;  // null: the literal "*"
  FXint secondWidth;
  FXint width, height;
  kvEditorKind editor;  // the editors Open raises and Remove closes
  bool (*rows)(std::vector<sRecordListRow>& rows);
  FXString (*newRecord)(FXMDIClient*, FXPopup*);
  FXString (*editRecord)(FXMDIClient*, FXPopup*, const FXString&);
  FXString (*duplicate)(const FXString&);
  bool (*remove)(const FXString&);
  bool (*solid)(const FXString&);   // null: the table has no built-in records
  bool (*needed)(const FXString&);  // null: no test of use before removing
  const char* openSolidKey;         // null: Open has no built-in test
  const char* removeSolidKey;
  const char* questionKey;
};

class cMDIRecordList : public cMDISingle {
  FXDECLARE_ABSTRACT(cMDIRecordList)
protected:
  cMDIRecordList() {}

public:
  enum {
    ID_WINDOW = 54,
    ID_LIST = 55,
    ID_NEW = 56,
    ID_OPEN = 57,
    ID_DUPLICATE = 58,
    ID_REMOVE = 59,
    ID_CLOSE = 60,
    // The baseline window's numbering.
    ID_BASELINE_EXPORT = 58,
    ID_BASELINE_IMPORT = 59,
    ID_BASELINE_DUPLICATE = 60,
    ID_BASELINE_REMOVE = 61,
    ID_BASELINE_CLOSE = 62,
  };

  // Builds the controls; the kind's own constructor enters its global, then
  // fills the rows (start).
  cMDIRecordList(const sRecordListKind& kind, FXMDIClient* client, const FXString& title, FXIcon* icon,
                 FXPopup* menu, FXuint options, FXint x, FXint y, FXint w, FXint h);

  // Placed on the cascade and shown, at least as tall as its controls.
  virtual void create();
  // Rebuilds the rows from the manager's list.
  virtual void update();

  // The statics of one kind: without a database "str_nodb" and the database
  // window; the open window brought forward; else a new window at 10, 10.
  template <class W>
  static void load(W*& global, const sRecordListKind& kind, FXMDIClient* client, FXPopup* menu) {
    if (!kvNeedDatabase()) return;
    cMDISingle::load(global, [&] {
      return new W(client, titleOf(kind), new FXGIFIcon(client->getApp(), iconOf(kind)), menu, MDI_TRACKING, 10, 10,
                   kind.width, kind.height);
    });
  }
  static FXString titleOf(const sRecordListKind& kind);
  static const unsigned char* iconOf(const sRecordListKind& kind);
  // The cells of a row: the id, then the second column.
  static std::vector<FXString> rowCells(const sRecordListRow& row);
  // The row to select after the one at `removed` went, of `rows` left (-1: none).
  static FXint rowAfterRemoval(FXint removed, FXint rows);
  // The open editor of a kind whose title is `id`. Titles alone do not tell
  // kinds apart (an owner and a grower may share an id), so the editor is
  // looked for among the document windows, never taken from the registry
  // when another window holds the title there.
  static cMDIRecordEditor* findEditor(FXMDIClient* client, kvEditorKind kind, const FXString& id);

  long onCmdNew(FXObject*, FXSelector, void*);
  long onCmdOpen(FXObject*, FXSelector, void*);
  long onCmdDuplicate(FXObject*, FXSelector, void*);
  long onCmdRemove(FXObject*, FXSelector, void*);
  long onCmdClose(FXObject*, FXSelector, void*);
  long onCmdExport(FXObject*, FXSelector, void*);
  long onCmdImport(FXObject*, FXSelector, void*);

  cSortList* getList() const { return list; }
  const sRecordListKind& getKind() const { return *kind; }
  FXButton* getButton(FXSelector id) const;
  // The ids of the selected rows, in list order.
  std::vector<FXString> selectedIds() const;

protected:
  // The first fill: the first row selected and current, the list focused.
  void start();
  // Clears the kind's global.
  virtual void unloadGlobal() = 0;
  // The id a duplicate copies: the template window looks the row's id up in
  // the manager's list (exactly first, then without regard to case).
  FXString duplicateSource(const FXString& id) const;
  // The row Open, Duplicate and Remove act on (-1: none); the baseline window
  // needs exactly one selected row and says so.
  FXint actedRow(bool orCurrent) const;
  FXint rowOf(const FXString& id) const;
  void selectRow(FXint row);
  void closeEditor(const FXString& id);

  const sRecordListKind* kind = nullptr;
  FXHorizontalFrame* body = nullptr;  // everything inside the title bar
  cSortList* list = nullptr;
  std::vector<FXButton*> buttons;
};

// One kind of list window: its class, with the statics of a single window
// kept in its global.
#define KV_RECORD_LIST(Class, Global)                                                                         \
  class Class : public cMDIRecordList {                                                                       \
    FXDECLARE(Class)                                                                                          \
  protected:                                                                                                  \
    Class() {}                                                                                                \
    void unloadGlobal() override { unload(); }                                                                \
                                                                                                              \
  public:                                                                                                     \
    Class(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,   \
          FXint y, FXint w, FXint h);                                                                         \
    virtual ~Class();                                                                                         \
    static void load(FXMDIClient* client, FXPopup* menu);                                                     \
    static bool isLoaded();                                                                                   \
    static void unload();                                                                                     \
    static void cmdRefresh();                                                                                 \
  };                                                                                                          \
  extern Class* Global;

// Its definitions, over the description `kind` and a message map (null, 0:
// the shared one).
#define KV_RECORD_LIST_IMPLEMENT(Class, Global, kind, map, count)                                                \
  Class* Global = nullptr;                                                                                       \
  FXIMPLEMENT(Class, cMDIRecordList, map, count)                                                                 \
  Class::Class(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x, \
               FXint y, FXint w, FXint h)                                                                        \
      : cMDIRecordList(kind, client, title, icon, menu, options, x, y, w, h) {                                   \
    Global = this;                                                                                               \
    start();                                                                                                     \
  }                                                                                                              \
  Class::~Class() {                                                                                              \
    if (Global == this) unload();                                                                                \
  }                                                                                                              \
  void Class::load(FXMDIClient* client, FXPopup* menu) { cMDIRecordList::load(Global, kind, client, menu); }     \
  bool Class::isLoaded() { return Global != nullptr; }                                                           \
  void Class::unload() { Global = nullptr; }                                                                     \
  void Class::cmdRefresh() { cMDISingle::refresh(Global); }
