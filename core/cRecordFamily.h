#pragma once
// The operations shared by the record managers of templates, assays,
// baselines and the directory tables, driven by each member's description.
#include <fx.h>

#include <functional>
#include <new>
#include <vector>

#include "cDataResult.h"
#include "kvHooks.h"

class cDataLink;

// One list entry of owners, growers, veterinarians, vaccination programs and
// breeds: the id, the member's second column and the built-in flag.
struct sRecordObject {
  FXString id;
  FXString second;
  int solid = 0;
};

// A column of another table that holds a record's id.
struct sRecordRef {
  const char* table;
  const char* column;
};

struct sRecordMember {
  const char* table;
  std::vector<const char*> columns;  // in table order, "id" first
  int solidColumn;                   // index of "solid", -1 when the table has none
  const char* existsColumn;          // what the existence test selects
  const char* listSql;
  const char* counterKey;  // settings section "oids"
  const char* titleKey;    // language text of new ids
  kvEditorKind editor;
  FXint editorWidth;
  FXint editorHeight;
  bool noneExists;  // the existence test says yes for "---"
  bool noneSolid;   // the built-in test says yes for "---"
  std::vector<sRecordRef> needs;
  std::vector<sRecordRef> renames;
  enum RemoveRule { REMOVE_WHEN_RAN, REMOVE_WHEN_ROW_WENT } removeRule;
  bool duplicateResetsSolid;  // a copy is a user record
};

// The id counter of one kind of record under "oids". Read from the settings
// each time: a value kept here would outlive a settings change or reset.
struct sIdCounter {
  const char* key;
};

class cRecordFamily {
public:
  // An open program database.
  static bool databaseOpen();
  // Runs one text on the program's database with errors shown.
  static kvResult run(const FXString& sql);
  // The language text of a key (empty without a language).
  static FXString text(const char* key);
  // Next id "<title> #n" from a counter, skipping ids the test finds.
  static FXString nextId(const sIdCounter& counter, const FXString& title,
                         const std::function<bool(const FXString&)>& exists);
  static bool exists(const sRecordMember& m, const FXString& id);
  static bool solid(const sRecordMember& m, const FXString& id);
  static bool needed(const sRecordMember& m, const FXString& id);
  static FXString newId(const sRecordMember& m, const sIdCounter& counter);
  static FXString newRecord(const sRecordMember& m, const sIdCounter& counter, FXMDIClient* client, FXPopup* menu);
  static FXString editRecord(const sRecordMember& m, FXMDIClient* client, FXPopup* menu, const FXString& id);
  static kvResult get(const sRecordMember& m, const FXString& id);
  // values: SQL literals of every column but solid, in table order.
  static bool add(const sRecordMember& m, const std::vector<FXString>& values, cDataLink* link = nullptr,
                  const FXString& solidLiteral = "'0'");
  // More statements of a set: given the old and the new id as stored and a
  // condition that holds only while the record is there to change, appends
  // them to `sql`; false gives the set up.
  using Extra = std::function<bool(const FXString& oldId, const FXString& newId, const FXString& guard,
                                   FXString& sql)>;
  // values: SQL literals of every column but solid, the new id first as
  // Q(new id). The UPDATE, the renames of references and `more` are stored
  // together or not at all; `changed` tells whether the record changed, so
  // open windows may be told.
  static bool set(const sRecordMember& m, const FXString& oldId, const std::vector<FXString>& values,
                  const Extra& more = nullptr, bool* changed = nullptr);
  static FXString duplicate(const sRecordMember& m, const FXString& id);
  // A record that is still referred to (`inUse`) stays: removing it would
  // leave rows pointing at nothing.
  static bool remove(const sRecordMember& m, const FXString& id,
                     const std::function<bool(const FXString&)>& inUse = nullptr);

  // One entry per row of the member's list query, read once: the list holds
  // exactly the rows that query gave, whatever another program adds or
  // removes meanwhile. None without a database, when the query failed or
  // memory ran out.
  template <class T>
  static kvList<T> list(const sRecordMember& m, void (*fill)(T&, const cDataResult&, int)) {
    kvResult rows = run(m.listSql);
    if (!rows) return std::nullopt;
    try {
      std::vector<T> entries(static_cast<size_t>(rows->getRowCount()));
      for (int r = 0; r < rows->getRowCount(); r++) fill(entries[static_cast<size_t>(r)], *rows, r);
      return entries;
    } catch (const std::bad_alloc&) {
      memoryError();
      return std::nullopt;
    }
  }
  static void fillRecord(sRecordObject& e, const cDataResult& rows, int r);
  static void memoryError();
};
