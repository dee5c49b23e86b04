/*
 * Builds the text of case-list rows and reads the values of the extra columns a detailed search
 * adds. extraCriteria keeps the criteria that have values and are over a column the fixed cells
 * don't show. readColumns copies the distinct keys of the listed cases into temporary tables with
 * fillKeys, runs one SELECT per criterion against those keys, and keeps the first row of each key
 * in table order. The key tables exist only during one readColumns call: they are recreated before
 * filling and dropped at its end.
 */
#include "cCaseListRows.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cDataLink.h"
#include "kvSql.h"

namespace {

// Keys bound per INSERT: far below SQLite's limit of parameters, and few
// statements for a list of 100,000 cases.
const size_t kListKeysPerInsert = 4000;

// A key as the statements of single cases compare it: trimmed and without
// apostrophes, as every id goes into SQL.
std::string caseKey(const FXString& id, const FXString& assayId) {
  // The tab keeps the two parts apart, so id "A1" with assay "B" and id "A" with assay "1B" give
  // different keys.
  return std::string(kvClean(id).text()) + '\t' + kvClean(assayId).text();
}

// A population criterion keys on the cleaned population id alone.
std::string populationKey(const FXString& id) { return kvClean(id).text(); }

// Puts the listed keys into a temporary table of `columns` columns; false
// when a statement was given up.
bool fillKeys(cDataLink* link, const char* table, const char* definition,
              const std::vector<std::vector<FXString>>& keys) {
  // Dropping first replaces any table of that name in the temp schema rather than adding to it.
  // The PRIMARY KEY in the definition, together with INSERT OR IGNORE, keeps one row per key.
  if (!link->query(FXString("DROP TABLE IF EXISTS temp.") + table + ";CREATE TEMP TABLE " + table + definition + ";"))
    return false;
  // Batches of kListKeysPerInsert rows: 10,000 keys give INSERTs of 4000, 4000 and 2000 rows, and
  // a full batch of two-column case keys binds 8000 parameters.
  for (size_t from = 0; from < keys.size(); from += kListKeysPerInsert) {
    FXString sql = FXString("INSERT OR IGNORE INTO temp.") + table + " VALUES";
    std::vector<FXString> params;
    for (size_t i = from; i < keys.size() && i < from + kListKeysPerInsert; i++) {
      // Builds VALUES(?,?),(?,?)… with one placeholder per column, and params holds the values in
      // the same order.
      sql += i == from ? "(" : ",(";
      for (size_t c = 0; c < keys[i].size(); c++) {
        sql += c ? ",?" : "?";
        params.push_back(keys[i][c]);
      }
      sql += ")";
    }
    // A failed batch returns false at once; readColumns then skips every criterion of that table.
    if (!link->queryBound(sql + ";", params)) return false;
  }
  return true;
}

}  // namespace

std::vector<FXString> cCaseListRows::rowCells(const sCaseObject& c) {
  // The order must match the seven fixed headers of the case list; count is written as a decimal
  // integer.
  return {c.assayId, c.id, c.readingDate, FXString().format("%d", c.count), c.age, c.populationShown, c.templateId};
}

bool cCaseListRows::isFixedColumn(const FXString& column) {
  // A criterion over one of these columns adds no column to the list.
  static const char* const shown[] = {"id", "readingDate", "assay_oid", "population_oid", "count", "template_oid", "age"};
  for (const char* s : shown)
    if (column == s) return true;
  return false;
}

std::vector<const sCriteriaObject*> cCaseListRows::extraCriteria(const std::vector<const sCriteriaObject*>& criteria) {
  std::vector<const sCriteriaObject*> extra;
  for (const sCriteriaObject* c : criteria)
    if (c && c->hasValues() && !isFixedColumn(c->column)) extra.push_back(c);
  return extra;
}

std::vector<std::vector<FXString>> cCaseListRows::readColumns(cDataLink* link,
                                                              const std::vector<const sCriteriaObject*>& criteria,
                                                              const sCaseObject* cases, int count) {
  // A null case array or a count of zero or less gives n of 0, so each criterion gets an empty
  // column.
  const size_t n = cases && count > 0 ? static_cast<size_t>(count) : 0;
  std::vector<std::vector<FXString>> values(criteria.size(), std::vector<FXString>(n));
  // Even on early return the shape holds: criteria.size() columns of n empty texts, which
  // drawCases indexes as values[k][i].
  if (!link || !link->isOpened() || n == 0 || criteria.empty()) return values;

  bool wantCases = false, wantPopulations = false;
  // Any criterion not of the POPULATIONS table counts as a case criterion.
  for (const sCriteriaObject* c : criteria) (c->table == sCriteriaObject::POPULATIONS ? wantPopulations : wantCases) = true;

  // The listed keys once each, for both kinds of criteria.
  bool casesReady = false, populationsReady = false;
  if (wantCases) {
    // seen lets each key in only once, so a list that repeats a case still fills the table with
    // distinct rows; the pushed values are cleaned the same way the key is.
    std::unordered_set<std::string> seen;
    std::vector<std::vector<FXString>> keys;
    for (size_t i = 0; i < n; i++)
      if (seen.insert(caseKey(cases[i].id, cases[i].assayId)).second)
        keys.push_back({kvClean(cases[i].id), kvClean(cases[i].assayId)});
    casesReady = fillKeys(link, "kv_listed_cases", "(id,assay_oid,PRIMARY KEY(id,assay_oid))", keys);
  }
  if (wantPopulations) {
    std::unordered_set<std::string> seen;
    std::vector<std::vector<FXString>> keys;
    for (size_t i = 0; i < n; i++)
      if (seen.insert(populationKey(cases[i].populationId)).second) keys.push_back({kvClean(cases[i].populationId)});
    populationsReady = fillKeys(link, "kv_listed_populations", "(id PRIMARY KEY)", keys);
  }

  for (size_t k = 0; k < criteria.size(); k++) {
    const sCriteriaObject& c = *criteria[k];
    const bool population = c.table == sCriteriaObject::POPULATIONS;
    // A criterion whose key table could not be filled keeps its empty column.
    if (population ? !populationsReady : !casesReady) continue;
    // Rows in table order: the first row of a key is the one a lookup of
    // that key alone would find.
    const FXString sql =
        population ? "SELECT p.id,p." + c.column +
                         " FROM t_gnpopulations p WHERE EXISTS (SELECT 1 FROM temp.kv_listed_populations k WHERE "
                         "k.id=p.id) ORDER BY p.rowid;"
                   : "SELECT c.id,c.assay_oid,c." + c.column +
                         " FROM t_gncases c WHERE EXISTS (SELECT 1 FROM temp.kv_listed_cases k WHERE k.id=c.id AND "
                         "k.assay_oid=c.assay_oid) ORDER BY c.rowid;";
    kvResult rows = link->query(sql);
    if (!rows) continue;
    // emplace ignores later rows of a key already held. If key X has rows at rowid 5 and 9, the
    // value of rowid 5 is kept.
    std::unordered_map<std::string, FXString> first;
    const int valueColumn = population ? 1 : 2;
    for (int r = 0; r < rows->getRowCount(); r++) {
      const std::string key = population ? std::string(rows->getCellString(r, 0).text())
                                         : caseKey(rows->getCellString(r, 0), rows->getCellString(r, 1));
      first.emplace(key, rows->getCellString(r, valueColumn));
    }
    // Every listed case looks up its key, repeats included; a case without a matching row keeps
    // the empty text.
    for (size_t i = 0; i < n; i++) {
      auto hit = first.find(population ? populationKey(cases[i].populationId) : caseKey(cases[i].id, cases[i].assayId));
      if (hit != first.end()) values[k][i] = hit->second;
    }
  }
  // Only the tables this call created are dropped, so the next call starts from none.
  if (wantCases) link->query("DROP TABLE IF EXISTS temp.kv_listed_cases;", false);
  if (wantPopulations) link->query("DROP TABLE IF EXISTS temp.kv_listed_populations;", false);
  return values;
}
