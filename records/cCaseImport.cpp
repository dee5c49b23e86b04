#include "cCaseImport.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cAssayManager.h"
#include "cDataLink.h"
#include "cFormulaRatio.h"
#include "cLanguage.h"
#include "cMDICaseManager.h"
#include "cMDIDefinitionLists.h"
#include "cMDIRecordLists.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvSql.h"

namespace {

// The tables read from the file; the records in the order they are added.
enum { T_CASES, T_POPULATIONS, T_ASSAYS, T_VACCINES, T_VETERINARIANS, T_OWNERS, T_GROWERS, T_TEMPLATES, T_BREEDS };
const std::vector<kvExchangeFile::sTable> kTables = {
    {"t_gncases", 25, true, "str_csmdi_c2", KV_CASE_ASSAY}, {"t_gnpopulations", 12}, {"t_assays", 11}, {"t_vaccines", 5}, {"t_veterinarians", 11},
    {"t_owners", 11},       {"t_growers", 11},       {"t_templates", 6}, {"t_breeds", 4}};
const int kTableCount = 9;
// The exists tests that count the placeholder "---" as a record.
const bool kNoneExists[kTableCount] = {false, true, true, true, true, true, true, false, true};

const char* const kCaseColumns[] = {
    "id",        "reading_oid", "readingDate",  "technician", "reason",        "veterinarian_oid", "assay_oid",
    "lot",       "expirationDate", "spType",    "bleedDate",  "replicates",    "factor",           "population_oid",
    "age",       "count",       "template_oid", "orientation", "alelisa",      "startPlate",       "startCell",
    "plateCount", "controls_defs", "data_defs", "comments"};
const int kCaseColumnCount = 25;

bool numberColumn(int c) {
  return c == KV_CASE_REPLICATES || c == KV_CASE_FACTOR || c == KV_CASE_COUNT || c == KV_CASE_ORIENTATION ||
         c == KV_CASE_ALELISA || c == KV_CASE_STARTPLATE || c == KV_CASE_STARTCELL || c == KV_CASE_PLATECOUNT;
}

std::string str(const FXString& s) { return std::string(s.text(), static_cast<size_t>(s.length())); }
// Ids meet as the managers compare them: trimmed, without apostrophes.
std::string clean(const FXString& id) { return str(kvClean(id)); }

// What the open database holds, asked as the import goes: cases, readings
// and populations through their indexes, one lookup per imported row, so
// an import costs what the file holds, not what is stored. The directory
// tables are small and have no index: their ids are read once. Rows written
// in the import's transaction are found like the others.
class cOpenKeys {
public:
  explicit cOpenKeys(cDataLink* l) : link(l) {}
  bool read() {
    bool ok = true;
    for (int t = T_ASSAYS; ok && t < kTableCount; t++)
      ok = link->queryRows(FXString("SELECT id FROM ") + kTables[t].name + ";",
                           [this, t](int, const char* const* c, int) {
                             if (c[0]) records[t].insert(c[0]);
                           });
    return ok;
  }
  // Each turns `ok` false when its lookup was given up.
  bool caseExists(const FXString& id, const FXString& assay, bool& ok) const {
    return found("SELECT 1 FROM t_gncases WHERE id=? AND assay_oid=? LIMIT 1;", {kvClean(id), kvClean(assay)}, ok);
  }
  bool readingExists(const FXString& reading, bool& ok) const {
    return found("SELECT 1 FROM t_gncases WHERE reading_oid=? LIMIT 1;", {kvClean(reading)}, ok);
  }
  bool recordExists(int table, const FXString& id, bool& ok) const {
    if (kNoneExists[table] && id == "---") return true;
    if (table == T_POPULATIONS)
      return found("SELECT 1 FROM t_gnpopulations WHERE id=? LIMIT 1;", {kvClean(id)}, ok);
    return records[table].count(clean(id)) > 0;
  }
  void recordAdded(int table, const FXString& id) {
    if (table != T_POPULATIONS) records[table].insert(clean(id));
  }

private:
  cDataLink* link;
  std::unordered_set<std::string> records[kTableCount];

  bool found(const FXString& sql, const std::vector<FXString>& values, bool& ok) const {
    kvResult r = link->queryBound(sql, values);
    if (!r) ok = false;
    return r && r->getRowCount() > 0;
  }
};

// The 25 values of a file's case as the import stores them: texts by the
// convention, the integer columns as whole numbers.
std::vector<FXString> caseValues(const cDataResult& rows, int r, const FXString& id, const FXString& reading) {
  std::vector<FXString> v(kCaseColumnCount);
  for (int c = 0; c < kCaseColumnCount; c++) {
    const FXString text = c == KV_CASE_ID ? id : c == KV_CASE_READING ? reading : rows.getCellString(r, c);
    v[c] = numberColumn(c) ? FXString().format("%d", kvParseInt32(text)) : kvClean(text);
  }
  return v;
}

const FXString& insertCaseSql() {
  static const FXString sql = [] {
    FXString s = "INSERT INTO t_gncases VALUES(";
    for (int c = 0; c < kCaseColumnCount; c++) s += c ? ",?" : "?";
    return s + ");";
  }();
  return sql;
}

const FXString& updateCaseSql() {
  static const FXString sql = [] {
    FXString s = "UPDATE t_gncases SET ";
    for (int c = 0; c < kCaseColumnCount; c++) s += FXString(c ? "," : "") + kCaseColumns[c] + "=?";
    return s + " WHERE id=? AND assay_oid=?;";
  }();
  return sql;
}

// The reading model reads wells in pairs only for alelisa 2 in a vertical
// template; every other case of the file is a single-well case, whatever
// form its cells take.
bool pairedWellConflict(const cDataResult& cases) {
  std::unordered_set<std::string> asked;
  for (int r = 0; r < cases.getRowCount(); r++) {
    const bool pairs = kvParseInt32(cases.getCellString(r, KV_CASE_ALELISA)) == 2 &&
                       kvParseInt32(cases.getCellString(r, KV_CASE_ORIENTATION)) == 1;
    const FXString assay = cases.getCellString(r, KV_CASE_ASSAY);
    if (pairs || !asked.insert(str(assay)).second) continue;
    kvResult stored = cAssayManager::getAssay(assay);
    if (stored && stored->getRowCount() > 0 &&
        cFormulaRatio::needsPairs(stored->getCellString(0, KV_ASSAY_CALCULATIONS),
                                  stored->getCellString(0, KV_ASSAY_RULES)))
      return true;
  }
  return false;
}

// The cases in the file's order; false when a statement was given up.
bool importCases(cDataLink* link, const cDataResult& cases, const cOpenKeys& keys) {
  std::unordered_map<std::string, FXString> readingMap;  // the file's reading id: the one it gets here
  bool ok = true;
  for (int r = 0; r < cases.getRowCount(); r++) {
    const FXString id = cases.getCellString(r, KV_CASE_ID);
    const FXString assay = cases.getCellString(r, KV_CASE_ASSAY);
    const FXString source = cases.getCellString(r, KV_CASE_READING);
    auto m = readingMap.find(str(source));
    if (m == readingMap.end()) {
      FXString candidate = source;
      for (int n = 0; keys.readingExists(candidate, ok); n++) candidate = source + FXString().format("%d", n);
      if (!ok) return false;
      m = readingMap.emplace(str(source), candidate).first;
    }
    const FXString& mapped = m->second;

    FXString newId = id;
    const bool exists = keys.caseExists(id, assay, ok);
    if (!ok) return false;
    if (exists) {
      const FXuint answer = kvMessage::question(nullptr, MBOX_YES_NO_CANCEL, kvText("str_question"),
                                                id + "\n\n" + kvText("str_cseman_duplicate"), MBOX_CLICKED_NO);
      if (answer == MBOX_CLICKED_YES) {
        // Overwritten, it stays one reading with the file's cases of that reading.
        std::vector<FXString> values = caseValues(cases, r, id, source);
        values.push_back(kvClean(id));
        values.push_back(kvClean(assay));
        if (!link->queryBound(updateCaseSql(), values)) return false;
        continue;
      }
      if (answer != MBOX_CLICKED_NO) continue;
      for (int k = 1; keys.caseExists(newId, assay, ok); k++) newId = id + FXString().format("_%d", k);
      if (!ok) return false;
    }
    if (!link->queryBound(insertCaseSql(), caseValues(cases, r, newId, mapped))) return false;
  }
  return true;
}

// The records of one table whose id is new here, every value in table order.
bool importRecords(cDataLink* link, int table, const cDataResult& rows, cOpenKeys& keys) {
  bool ok = true;
  const int columns = kTables[table].columns;
  FXString insert = FXString("INSERT INTO ") + kTables[table].name + " VALUES(";
  for (int c = 0; c < columns; c++) insert += c ? ",?" : "?";
  insert += ");";
  for (int r = 0; r < rows.getRowCount(); r++) {
    const FXString id = rows.getCellString(r, 0);
    const bool exists = keys.recordExists(table, id, ok);
    if (!ok) return false;
    if (exists) continue;
    std::vector<FXString> values;
    FXString sql = insert;
    if (table == T_TEMPLATES) {
      // Stored as unquoted integers: each cell read as a whole number, so
      // that no text of the file becomes SQL.
      sql = FXString().format("INSERT INTO t_templates VALUES(?,?,%d,%d,?,?);",
                              kvParseInt32(rows.getCellString(r, KV_TEMPLATE_ORIENTATION)),
                              kvParseInt32(rows.getCellString(r, KV_TEMPLATE_ALELISA)));
      for (int c : {KV_TEMPLATE_ID, KV_TEMPLATE_DATE, KV_TEMPLATE_CONTROLS, KV_TEMPLATE_CASES})
        values.push_back(kvClean(rows.getCellString(r, c)));
    } else {
      for (int c = 0; c < columns; c++) values.push_back(kvClean(rows.getCellString(r, c)));
    }
    if (!link->queryBound(sql, values)) return false;
    keys.recordAdded(table, id);
  }
  return true;
}

bool importAll(cDataLink* link, const std::vector<kvResult>& file) {
  cOpenKeys keys(link);
  if (!keys.read() || !importCases(link, *file[T_CASES], keys)) return false;
  for (int t = T_POPULATIONS; t < kTableCount; t++)
    if (!importRecords(link, t, *file[t], keys)) return false;
  return true;
}

}  // namespace

bool cCaseImport::processData(FXString name) {
  if (name.empty()) return true;
  if (!oDataLink || !oDataLink->isOpened()) return false;
  // By identity, whatever the spelling or link: every case would come in twice.
  if (oDataLink->holdsFile(name)) {
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_impdupl"));
    return false;
  }
  // Read whole before anything is written: a broken file fails here.
  std::vector<kvResult> file;
  if (kvExchangeFile::read(name, kTables, file) != kvExchangeFile::READ) return false;
  if (pairedWellConflict(*file[T_CASES])) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_import_different2x"));
    return false;
  }
  // One transaction: a statement given up, a full disk or any other failure
  // leaves the open database as it was. A transaction SQLite ended itself
  // refuses every later statement and the commit.
  if (!oDataLink->begin()) return false;
  const bool done = importAll(oDataLink, file) && oDataLink->commit();
  if (!done) {
    if (oDataLink->inTransaction()) oDataLink->rollback();
    return false;
  }
  cMDIVeterinarianManager::cmdRefresh();
  cMDIVaccineManager::cmdRefresh();
  cMDITemplateManager::cmdRefresh();
  cMDIOwnerManager::cmdRefresh();
  cMDIGrowerManager::cmdRefresh();
  cMDIBreedManager::cmdRefresh();
  cMDIAssayManager::cmdRefresh();
  cMDICaseManager::cmdRefresh();
  cMDICaseManager::cmdResearch();
  kvMessage::information(nullptr, MBOX_OK, kvText("str_information"), kvText("str_success"));
  return true;
}

FXString cCaseImport::getFileName() {
  return kvExchangeFile::choose(KV_EXCHANGE_OPEN, "str_import_dlgtitle", "str_import_confirm");
}

void cCaseImport::doImport() {
  if (!processData(getFileName()))
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_importerror"));
}
