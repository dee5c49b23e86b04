/*
 * Carries out the record operations for any member description on the link oDataLink, building
 * each SQL text from the description's table, columns and reference lists. Every query goes
 * through run, which gives nothing while no database is open. A write counts as done only by the
 * link's affected-row count, read right after the last statement. Id counters live in the
 * application's settings under "oids".
 */
#include "cRecordFamily.h"

#include <climits>

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSql.h"

bool cRecordFamily::databaseOpen() { return oDataLink && oDataLink->isOpened(); }

kvResult cRecordFamily::run(const FXString& sql) {
  if (!databaseOpen()) return nullptr;
  return oDataLink->query(sql, true);
}

FXString cRecordFamily::text(const char* key) { return kvText(key); }

void cRecordFamily::memoryError() { kvMessage::error(nullptr, MBOX_OK, text("str_error"), text("str_memalloc")); }

FXString cRecordFamily::nextId(const sIdCounter& counter, const FXString& title,
                               const std::function<bool(const FXString&)>& exists) {
  // Without an application manager, the counter starts at 1 and is not saved. The counter holds
  // the last id given: a stored 4 makes "#5" the first try, and if "#5" is taken, 6 is stored and
  // "#6" returned.
  int value = oApplicationManager ? oApplicationManager->reg().readIntEntry("oids", counter.key, 1) : 1;
  FXString candidate;
  do {
    // A hand-edited counter at the int limit starts again from 1; taken ids are skipped.
    value = value >= INT_MAX || value < 0 ? 1 : value + 1;
    candidate = title + FXString().format(" #%d", value);
  } while (exists(candidate));
  if (oApplicationManager) oApplicationManager->reg().writeIntEntry("oids", counter.key, value);
  return candidate;
}

// No semicolon, so callers can append conditions such as AND solid='1'.
static FXString quoted(const sRecordMember& m, const char* sqlHead, const FXString& id) {
  return FXString(sqlHead) + " FROM " + m.table + " WHERE id=" + kvQuote(id);
}


bool cRecordFamily::exists(const sRecordMember& m, const FXString& id) {
  if (!databaseOpen()) return false;
  if (m.noneExists && id == "---") return true;
  return kvHasRow(run(quoted(m, (FXString("SELECT ") + m.existsColumn).text(), id) + ";"));
}

bool cRecordFamily::solid(const sRecordMember& m, const FXString& id) {
  if (!databaseOpen()) return false;
  if (m.noneSolid && id == "---") return true;
  return kvHasRow(run(quoted(m, "SELECT id", id) + " AND solid='1';"));
}

// True when any of the member's reference columns holds the id; every listed table is queried,
// even after a hit.
bool cRecordFamily::needed(const sRecordMember& m, const FXString& id) {
  bool found = false;
  for (const sRecordRef& ref : m.needs)
    if (kvHasRow(run(FXString("SELECT id FROM ") + ref.table + " WHERE " + ref.column + "=" + kvQuote(id) + ";")))
      found = true;
  return found;
}

FXString cRecordFamily::newId(const sRecordMember& m, const sIdCounter& counter) {
  return nextId(counter, text(m.titleKey), [&m](const FXString& id) { return exists(m, id); });
}

// Without an openEditor hook nothing opens, yet newRecord has still advanced the counter and
// returns the id.
static void openEditor(const sRecordMember& m, FXMDIClient* client, FXPopup* menu, const FXString& id, bool isNew) {
  if (kvHooks.openEditor) kvHooks.openEditor({m.editor, client, menu, id, isNew, m.editorWidth, m.editorHeight});
}

FXString cRecordFamily::newRecord(const sRecordMember& m, const sIdCounter& counter, FXMDIClient* client,
                                  FXPopup* menu) {
  FXString id = newId(m, counter);
  openEditor(m, client, menu, id, true);
  return id;
}

FXString cRecordFamily::editRecord(const sRecordMember& m, FXMDIClient* client, FXPopup* menu,
                                   const FXString& id) {
  openEditor(m, client, menu, id, false);
  return id;
}

kvResult cRecordFamily::get(const sRecordMember& m, const FXString& id) {
  return run(quoted(m, "SELECT *", id) + ";");
}

bool cRecordFamily::add(const sRecordMember& m, const std::vector<FXString>& values, cDataLink* link,
                        const FXString& solidLiteral) {
  if (!link) link = oDataLink;
  if (!link || !link->isOpened()) return false;
  FXString sql = FXString("INSERT INTO ") + m.table + " VALUES(";
  size_t v = 0;
  // For owners, with eleven columns and ten values: column 0 takes values[0], column 2 the solid
  // literal, and columns 3 to 10 take values[2] to values[9]; values that run out are filled with
  // ''.
  for (int c = 0; c < static_cast<int>(m.columns.size()); c++) {
    if (c) sql += ",";
    sql += c == m.solidColumn ? solidLiteral : (v < values.size() ? values[v++] : FXString("''"));
  }
  sql += ");";
  kvResult r = link->query(sql, true);
  return r && link->getAffectedRowCount() == 1;
}

bool cRecordFamily::set(const sRecordMember& m, const FXString& oldId, const std::vector<FXString>& values,
                        const Extra& more, bool* changed) {
  if (changed) *changed = false;
  if (!databaseOpen() || values.empty()) return false;
  FXString where = " WHERE id=" + kvQuote(oldId);
  // Only user rows match, so a built-in record is never changed, and the SET writes solid='0'
  // back; values needs one literal for each column but solid.
  if (m.solidColumn >= 0) where += " AND solid='0'";
  FXString update = FXString("UPDATE ") + m.table + " SET ";
  size_t v = 0;
  for (int c = 0; c < static_cast<int>(m.columns.size()); c++) {
    if (c) update += ", ";
    update += FXString(m.columns[c]) + "=" + (c == m.solidColumn ? FXString("'0'") : values[v++]);
  }
  update += where + ";";

  // One text, which the link runs as a whole or not at all: the references
  // follow only when the record itself is there to change, and the record's
  // UPDATE comes last so that the changed-row count is its own.
  const FXString newId = values[0];  // Q(new id)
  // The EXISTS repeats the record's own condition, so references move only when the record itself
  // will be updated.
  const FXString guard = FXString(" AND EXISTS(SELECT id FROM ") + m.table + where + ")";
  FXString sql;
  for (const sRecordRef& ref : m.renames)
    sql += FXString("UPDATE ") + ref.table + " SET " + ref.column + "=" + newId + " WHERE " + ref.column + "=" +
           kvQuote(oldId) + guard + ";";
  // The hook gets the new id without its enclosing quotes, 'A #3' as A #3; a false from it leaves
  // the database as it was, since nothing has run yet.
  if (more && !more(kvClean(oldId), newId.mid(1, newId.length() - 2), guard, sql)) return false;
  sql += update;
  kvResult r = run(sql);
  if (!r) return false;
  const int rows = oDataLink->getAffectedRowCount();
  // changed can be true while the result is false, when more than one row matched.
  if (changed) *changed = rows > 0;
  return rows == 1;
}

FXString cRecordFamily::duplicate(const sRecordMember& m, const FXString& id) {
  if (!databaseOpen()) return FXString::null;
  kvResult r = run(quoted(m, "SELECT *", id) + ";");
  if (!kvHasRow(r)) return FXString::null;
  const FXString stored = r->getCellString(0, 0);
  FXString candidate = stored;
  // The stored id is tried first, so a copy of "Smith" where "Smith #1" exists becomes "Smith #2".
  for (int n = 1; exists(m, candidate); n++) candidate = stored + FXString().format(" #%d", n);
  FXString sql = FXString("INSERT INTO ") + m.table + " VALUES(" + kvQuote(candidate);
  // The other columns are copied from the row in order; solid becomes '0' only when the member
  // asks for it.
  for (int c = 1; c < r->getFieldCount(); c++) {
    sql += ",";
    sql += c == m.solidColumn && m.duplicateResetsSolid ? FXString("'0'") : kvQuote(r->getCellString(0, c));
  }
  sql += ");";
  kvResult done = run(sql);
  // Only a copy that was really stored has an id.
  if (!done || oDataLink->getAffectedRowCount() != 1) return FXString::null;
  return kvClean(candidate);
}

bool cRecordFamily::remove(const sRecordMember& m, const FXString& id,
                           const std::function<bool(const FXString&)>& inUse) {
  if (!databaseOpen()) return false;
  if (inUse && inUse(id)) return false;
  FXString where = FXString(" FROM ") + m.table + " WHERE id=" + kvQuote(id);
  if (m.solidColumn >= 0) where += " AND solid='0'";
  where += ";";
  // With REMOVE_WHEN_RAN the result says only that the DELETE ran; the other rule first needs a
  // matching row, then at least one deleted.
  if (m.removeRule == sRecordMember::REMOVE_WHEN_RAN) return static_cast<bool>(run("DELETE" + where));
  if (!kvHasRow(run("SELECT oid" + where))) return false;
  kvResult r = run("DELETE" + where);
  return r && oDataLink->getAffectedRowCount() >= 1;
}

// Reads columns 0 to 2 of row r, so a member's listSql must select the id, the second column and
// solid, in that order.
void cRecordFamily::fillRecord(sRecordObject& e, const cDataResult& rows, int r) {
  e.id = rows.getCellString(r, 0);
  e.second = rows.getCellString(r, 1);
  e.solid = rows.getCellInt(r, 2);
}
