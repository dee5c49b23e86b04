#include "cCaseExport.h"

#include <algorithm>
#include <map>

#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIDatabaseManager.h"
#include "cReadingLoader.h"
#include "cSortList.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvSql.h"

namespace {

// Keys bound per INSERT and rows written per INSERT.
const size_t kExportKeysPerInsert = 3000;
const int kRowsPerInsert = 200;

std::string key(const FXString& value) { return value.text(); }

// What one export takes: the first stored row of each chosen case that has
// its population and program, and the ids the cases refer to.
struct sCollected {
  kvResult cases;  // pos, then the case's columns
  std::vector<int> taken;  // rows of `cases`, in the order chosen
  kvResult populations, programs;
  std::set<std::string> assays, populationIds, veterinarians, templates, breeds, owners, growers, programIds;
};

// First row of each id in table order (ids as stored).
std::map<std::string, int> firstRows(const cDataResult& rows, int idColumn) {
  std::map<std::string, int> first;
  for (int r = 0; r < rows.getRowCount(); r++) first.emplace(key(rows.getCellString(r, idColumn)), r);
  return first;
}

// A new temporary table `name` of one row per value group, values bound.
bool fillTemp(cDataLink* link, const char* name, const char* columns, const std::vector<FXString>& values,
              size_t perRow) {
  if (!link->query(FXString("DROP TABLE IF EXISTS temp.") + name + ";CREATE TEMP TABLE " + name + "(" + columns +
                   ");"))
    return false;
  FXString one = "(?";
  for (size_t i = 1; i < perRow; i++) one += ",?";
  one += ")";
  for (size_t from = 0; from < values.size(); from += kExportKeysPerInsert * perRow) {
    FXString sql = FXString("INSERT OR IGNORE INTO temp.") + name + " VALUES";
    const size_t to = std::min(values.size(), from + kExportKeysPerInsert * perRow);
    for (size_t i = from; i < to; i += perRow) sql += (i == from ? "" : ",") + one;
    if (!link->queryBound(sql + ";", std::vector<FXString>(values.begin() + from, values.begin() + to))) return false;
  }
  return true;
}

// Reads what the chosen cases need from the open database; false when a
// statement was given up. Cases and populations are looked up through their
// indexes, so the cost follows the cases chosen, not the cases stored.
bool collect(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& chosen, sCollected& c) {
  const int base = 1;  // the case's columns follow pos
  std::vector<FXString> keys;
  for (size_t i = 0; i < chosen.size(); i++) {
    // A case is read by its key as every id goes into SQL: trimmed, no apostrophes.
    keys.push_back(FXString().format("%lu", static_cast<unsigned long>(i)));
    keys.push_back(kvClean(chosen[i].second));
    keys.push_back(kvClean(chosen[i].first));
  }
  if (!fillTemp(link, "kv_export", "pos INTEGER PRIMARY KEY,id,assay_oid", keys, 3)) return false;
  c.cases = link->query(
      "SELECT k.pos,c.* FROM temp.kv_export k CROSS JOIN t_gncases c ON c.id=k.id AND c.assay_oid=k.assay_oid "
      "ORDER BY c.rowid;");
  link->query("DROP TABLE IF EXISTS temp.kv_export;", false);
  if (!c.cases) return false;

  std::vector<int> firstOfKey(chosen.size(), -1);
  std::vector<FXString> populationIds;
  for (int r = 0; r < c.cases->getRowCount(); r++) {
    const int pos = c.cases->getCellInt(r, 0);
    if (pos >= 0 && pos < static_cast<int>(firstOfKey.size()) && firstOfKey[pos] < 0) {
      firstOfKey[pos] = r;
      // Looked up as the managers compare ids; written as the case names it.
      const FXString named = c.cases->getCellString(r, base + KV_CASE_POPULATION);
      populationIds.push_back(kvClean(named));
      populationIds.push_back(named);
    }
  }
  if (!fillTemp(link, "kv_export_pop", "id PRIMARY KEY", populationIds, 1)) return false;
  c.populations = link->query(
      "SELECT p.* FROM temp.kv_export_pop k CROSS JOIN t_gnpopulations p ON p.id=k.id ORDER BY p.rowid;");
  link->query("DROP TABLE IF EXISTS temp.kv_export_pop;", false);
  if (!c.populations) return false;
  c.programs = link->query("SELECT * FROM t_vaccines ORDER BY rowid;");
  if (!c.programs) return false;

  const std::map<std::string, int> population = firstRows(*c.populations, KV_POP_ID);
  const std::map<std::string, int> program = firstRows(*c.programs, 0);
  for (int r : firstOfKey) {
    if (r < 0) continue;
    auto cell = [&](int column) { return c.cases->getCellString(r, base + column); };
    auto p = population.find(key(kvClean(cell(KV_CASE_POPULATION))));
    if (p == population.end()) continue;
    auto popCell = [&](int column) { return c.populations->getCellString(p->second, column); };
    const FXString programId = kvClean(popCell(KV_POP_VACCINE));
    if (programId != "---" && program.find(key(programId)) == program.end()) continue;
    c.taken.push_back(r);
    c.assays.insert(key(cell(KV_CASE_ASSAY)));
    c.populationIds.insert(key(cell(KV_CASE_POPULATION)));
    c.veterinarians.insert(key(cell(KV_CASE_VETERINARIAN)));
    c.templates.insert(key(cell(KV_CASE_TEMPLATE)));
    c.breeds.insert(key(popCell(KV_POP_BREED1)));
    c.breeds.insert(key(popCell(KV_POP_BREED2)));
    c.owners.insert(key(popCell(KV_POP_OWNER)));
    c.growers.insert(key(popCell(KV_POP_GROWER)));
    c.programIds.insert(key(popCell(KV_POP_VACCINE)));
  }
  return true;
}

// Writes rows as multi-row INSERTs; `value(row, column)` gives each value as
// it goes into SQL. False when a statement was given up.
template <class Value>
bool insertRows(cDataLink& out, const char* table, const std::vector<int>& rows, int columns, Value value) {
  for (size_t from = 0; from < rows.size(); from += kRowsPerInsert) {
    FXString sql = FXString("INSERT INTO ") + table + " VALUES";
    for (size_t i = from; i < rows.size() && i < from + kRowsPerInsert; i++) {
      sql += i == from ? "(" : ",(";
      for (int col = 0; col < columns; col++) sql += (col ? "," : "") + value(rows[i], col);
      sql += ")";
    }
    if (!out.query(sql + ";")) return false;
  }
  return true;
}

// The rows of a whole table whose id is in `ids`, in table order.
std::vector<int> rowsIn(const cDataResult& rows, const std::set<std::string>& ids) {
  std::vector<int> in;
  for (int r = 0; r < rows.getRowCount(); r++)
    if (ids.count(key(rows.getCellString(r, 0)))) in.push_back(r);
  return in;
}

// Copies the rows of `table` whose id is in `ids`, every value by the
// convention.
bool copyTable(cDataLink* from, cDataLink& out, const char* table, const std::set<std::string>& ids) {
  kvResult rows = from->query(FXString("SELECT * FROM ") + table + " ORDER BY rowid;");
  if (!rows) return false;
  return insertRows(out, table, rowsIn(*rows, ids), rows->getFieldCount(),
                    [&](int r, int c) { return kvQuote(rows->getCellString(r, c)); });
}

bool write(cDataLink* from, cDataLink& out, sCollected& c) {
  const cDataResult& cases = *c.cases;
  if (!insertRows(out, "t_gncases", c.taken, cases.getFieldCount() - 1,
                  [&](int r, int col) { return kvQuote(cases.getCellString(r, col + 1)); }))
    return false;
  if (!copyTable(from, out, "t_assays", c.assays)) return false;
  if (!insertRows(out, "t_gnpopulations", rowsIn(*c.populations, c.populationIds), c.populations->getFieldCount(),
                  [&](int r, int col) { return kvQuote(c.populations->getCellString(r, col)); }))
    return false;
  const cDataResult& programs = *c.programs;
  if (!insertRows(out, "t_vaccines", rowsIn(programs, c.programIds), 5, [&](int r, int col) {
        const FXString v = programs.getCellString(r, col);
        return kvQuote(col == 3 ? cCaseExport::reduceAssays(v, c.assays) : v);
      }))
    return false;
  if (!copyTable(from, out, "t_veterinarians", c.veterinarians) || !copyTable(from, out, "t_owners", c.owners) ||
      !copyTable(from, out, "t_growers", c.growers) || !copyTable(from, out, "t_breeds", c.breeds))
    return false;
  kvResult templates = from->query("SELECT * FROM t_templates ORDER BY rowid;");
  if (!templates) return false;
  // Whole numbers, written unquoted: whatever text a file made elsewhere
  // holds there never becomes SQL.
  return insertRows(out, "t_templates", rowsIn(*templates, c.templates), 6, [&](int r, int col) {
    const FXString v = templates->getCellString(r, col);
    if (col == KV_TEMPLATE_ORIENTATION || col == KV_TEMPLATE_ALELISA) return FXString().format("%d", kvParseInt32(v));
    return kvQuote(v);
  });
}

}  // namespace

FXString cCaseExport::reduceAssays(const FXString& defs, const std::set<std::string>& assays) {
  FXString rest = defs.find('\r') < 0 ? FXString::null : defs.after('\r');
  FXString kept;
  int count = 0;
  while (!rest.empty()) {
    const FXString block = rest.before('\r');
    if (assays.count(key(block.before('\n')))) {
      kept += block + "\r";
      count++;
    }
    rest = rest.find('\r') < 0 ? FXString::null : rest.after('\r');
  }
  return FXString().format("%d", count) + "\r" + kept;
}

bool cCaseExport::exportCases(const std::vector<std::pair<FXString, FXString>>& chosen, const FXString& name) {
  if (name.empty()) return true;
  if (!oDataLink || !oDataLink->isOpened()) return false;
  // By identity: another spelling of the open file would otherwise replace it
  // while it is open.
  if (oDataLink->holdsFile(name)) {
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_expdupl"));
    return true;
  }
  sCollected c;
  if (!collect(oDataLink, chosen, c) || c.taken.empty()) return false;
  if (kvExchangeFile::write(name, "str_export_dbname",
                            [&](cDataLink& out) { return write(oDataLink, out, c); }) != kvExchangeFile::WRITTEN)
    return false;
  kvMessage::information(nullptr, MBOX_OK, kvText("str_information"), kvText("str_success"));
  return true;
}

bool cCaseExport::processData(cSortList& cases, FXString fileName) {
  return exportCases(cReadingLoader::selectedItems(cases), fileName);
}

FXString cCaseExport::getFileName() { return kvExchangeFile::choose(KV_EXCHANGE_SAVE, "str_export_dlgtitle"); }

void cCaseExport::openCases(FXMDIClient*, FXPopup*, cSortList& cases) {
  if (kvMessage::warning(nullptr, MBOX_YES_NO, kvText("str_question"), kvText("str_export_confirm")) !=
      MBOX_CLICKED_YES)
    return;
  const FXString name = getFileName();
  if (processData(cases, name))
    cMDIDatabaseManager::cmdRefresh();
  else
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_exporterror"));
}
