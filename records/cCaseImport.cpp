#include "cCaseImport.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cAssayManager.h"
#include "cDataLink.h"
#include "cFormulaRatio.h"
#include "cImportedCase.h"
#include "cLanguage.h"
#include "cMDICaseManager.h"
#include "cMDIDefinitionLists.h"
#include "cMDIRecordLists.h"
#include "cReadingIdMaker.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvSql.h"
#include "kvWrittenValues.h"

namespace {

// The tables read from the file; the records in the order they are added.
enum { T_CASES, T_POPULATIONS, T_ASSAYS, T_VACCINES, T_VETERINARIANS, T_OWNERS, T_GROWERS, T_TEMPLATES, T_BREEDS };
const std::vector<kvExchangeFile::sTable> kTables = {{"t_gncases", true, "str_csmdi_c2", KV_CASE_ASSAY},
                                                     {"t_gnpopulations"},
                                                     {"t_assays"},
                                                     {"t_vaccines"},
                                                     {"t_veterinarians"},
                                                     {"t_owners"},
                                                     {"t_growers"},
                                                     {"t_templates"},
                                                     {"t_breeds"}};
const int kTableCount = 9;
// The exists tests that count the placeholder "---" as a record.
const bool kNoneExists[kTableCount] = {false, true, true, true, true, true, true, false, true};

const int kCaseColumnCount = 25;

bool numberColumn(int c) {
  return c == KV_CASE_REPLICATES || c == KV_CASE_FACTOR || c == KV_CASE_COUNT || c == KV_CASE_ORIENTATION ||
         c == KV_CASE_ALELISA || c == KV_CASE_STARTPLATE || c == KV_CASE_STARTCELL || c == KV_CASE_PLATECOUNT;
}

std::string str(const FXString& s) { return std::string(s.text(), static_cast<size_t>(s.length())); }
// Ids meet as the managers compare them: trimmed, without apostrophes.
std::string clean(const FXString& id) { return str(kvClean(id)); }

// The cells of a case row that place it, in the order of sCaseCells.
const char* const kPlaceColumns =
    "assay_oid,orientation,alelisa,startPlate,startCell,plateCount,count,replicates,controls_defs,data_defs";
const int kPlaceColumnCount = 10;

// Row r's placing cells of a result whose columns from `first` on are kPlaceColumns.
sCaseCells placeCells(const cDataResult& rows, int r, int first) {
  const char* c[kPlaceColumnCount];
  for (int k = 0; k < kPlaceColumnCount; k++) {
    c[k] = rows.getCell(r, first + k);
    if (!c[k]) c[k] = "";
  }
  return {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
}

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
  // The reading id of each stored row of a case, then the cells that place
  // it (kPlaceColumns); null when given up.
  kvResult caseRows(const FXString& id, const FXString& assay) const {
    return link->queryBound(
        FXString("SELECT reading_oid,") + kPlaceColumns + " FROM t_gncases WHERE id=? AND assay_oid=?;",
        {kvClean(id), kvClean(assay)});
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
    for (int c = 0; c < kCaseColumnCount; c++) s += FXString(c ? "," : "") + kvSchemaColumns("t_gncases")[c] + "=?";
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

// Every value the import stores, read as the export writes it, so that a
// file cut or overwritten on its way that SQLite still reads (the bytes of
// a cell changed in place) stores nothing: each case's numbers whole, its
// ODs numbers, as many as its plates and samples take, its control
// definition as a template writes it; ids, references and dates without
// control characters; each case's population, and the program of each
// population stored (the first row of its id), among the file's records.
// Names, addresses and comments are taken as they come.
bool wholeFile(const std::vector<kvResult>& file) {
  using C = cImportedCase;
  auto cell = [](const cDataResult& rows, int r, int c) {
    const char* text = rows.getCell(r, c);
    return text ? text : "";
  };
  auto plainColumns = [&cell](const cDataResult& rows, int r, std::initializer_list<int> columns) {
    for (int c : columns)
      if (!kvPlainText(cell(rows, r, c))) return false;
    return true;
  };
  for (int t = T_ASSAYS; t < kTableCount; t++)
    for (int r = 0; r < file[t]->getRowCount(); r++)
      if (!plainColumns(*file[t], r, {0})) return false;
  const cDataResult& templates = *file[T_TEMPLATES];
  for (int r = 0; r < templates.getRowCount(); r++) {
    int value = 0;
    if (!plainColumns(templates, r, {KV_TEMPLATE_DATE}) ||
        !kvWholeNumber(cell(templates, r, KV_TEMPLATE_ORIENTATION), value) ||
        !kvWholeNumber(cell(templates, r, KV_TEMPLATE_ALELISA), value) ||
        !C::controlsWhole(cell(templates, r, KV_TEMPLATE_CONTROLS)))
      return false;
  }
  std::unordered_set<std::string> programs, populations;
  for (int r = 0; r < file[T_VACCINES]->getRowCount(); r++)
    programs.insert(clean(file[T_VACCINES]->getCellString(r, 0)));
  const cDataResult& pops = *file[T_POPULATIONS];
  for (int r = 0; r < pops.getRowCount(); r++) {
    if (!populations.insert(clean(pops.getCellString(r, KV_POP_ID))).second) continue;
    const FXString program = kvClean(pops.getCellString(r, KV_POP_VACCINE));
    if (!plainColumns(
            pops, r,
            {KV_POP_ID, KV_POP_BIRTHDATE, KV_POP_BREED1, KV_POP_BREED2, KV_POP_OWNER, KV_POP_GROWER, KV_POP_VACCINE}) ||
        (program != "---" && !programs.count(str(program))))
      return false;
  }
  const cDataResult& cases = *file[T_CASES];
  for (int r = 0; r < cases.getRowCount(); r++) {
    int factor = 0;
    if (!plainColumns(cases, r,
                      {KV_CASE_ID, KV_CASE_READING, KV_CASE_READINGDATE, KV_CASE_VETERINARIAN, KV_CASE_ASSAY,
                       KV_CASE_EXPDATE, KV_CASE_BLEEDDATE, KV_CASE_POPULATION, KV_CASE_TEMPLATE}) ||
        !populations.count(clean(cases.getCellString(r, KV_CASE_POPULATION))) ||
        !kvWholeNumber(cell(cases, r, KV_CASE_FACTOR), factor) || !C::whole(sCaseCells::ofCaseRow(cases, r)))
      return false;
  }
  return true;
}

// One reading of the file and the reading ids its cases get here.
struct sFileReading {
  FXString source;           // its id in the file, as stored
  std::vector<int> members;  // its cases added or replaced, as planned
  bool hasCopies = false;
  FXString id;        // of its cases added or replaced
  FXString copiesId;  // of the copies added beside stored cases ("No")
};

// A stored row a case of the file replaces.
struct sReplaced {
  FXString reading;
  bool samePlace;  // it lies where the file's case lies, its ODs as the file's
};

// What the import does with one case of the file.
struct sPlannedCase {
  int row;
  int reading;  // in the file's readings
  enum { ADD, COPY, REPLACE } action;
  FXString id;                      // the id it is stored under: a copy's is new
  std::vector<sReplaced> replaces;  // the stored rows it replaces
};

std::string importKey(const FXString& id, const FXString& assay) { return clean(id) + '\0' + clean(assay); }

// The questions for the file's cases, in its order, before anything is
// written: a reading's id here depends on every answer for its cases.
// Keys added by the import are asked about like the stored ones.
bool planCases(const cDataResult& cases, const cOpenKeys& keys, std::vector<sFileReading>& readings,
               std::vector<sPlannedCase>& plan) {
  std::unordered_map<std::string, int> readingOf;  // source id: index in readings
  std::unordered_set<std::string> added;           // keys the import adds
  for (int r = 0; r < cases.getRowCount(); r++) {
    const FXString id = cases.getCellString(r, KV_CASE_ID);
    const FXString assay = cases.getCellString(r, KV_CASE_ASSAY);
    const FXString source = kvClean(cases.getCellString(r, KV_CASE_READING));
    const int reading = readingOf.emplace(str(source), static_cast<int>(readings.size())).first->second;
    if (reading == static_cast<int>(readings.size())) {
      readings.emplace_back();
      readings.back().source = source;
    }
    sFileReading& fileReading = readings[reading];

    kvResult stored = keys.caseRows(id, assay);
    if (!stored) return false;
    if (stored->getRowCount() == 0 && added.insert(importKey(id, assay)).second) {
      fileReading.members.push_back(static_cast<int>(plan.size()));
      plan.push_back({r, reading, sPlannedCase::ADD, id, {}});
      continue;
    }
    const FXuint answer = kvMessage::question(nullptr, MBOX_YES_NO_CANCEL, kvText("str_question"),
                                              id + "\n\n" + kvText("str_cseman_duplicate"), MBOX_CLICKED_NO);
    if (answer == MBOX_CLICKED_YES) {
      const sCaseCells mine = sCaseCells::ofCaseRow(cases, r);
      std::vector<sReplaced> replaces;
      for (int s = 0; s < stored->getRowCount(); s++)
        replaces.push_back({stored->getCellString(s, 0), mine.storedAs(placeCells(*stored, s, 1))});
      fileReading.members.push_back(static_cast<int>(plan.size()));
      plan.push_back({r, reading, sPlannedCase::REPLACE, id, replaces});
      continue;
    }
    if (answer != MBOX_CLICKED_NO) continue;
    FXString newId;
    for (int k = 1;; k++) {
      newId = id + FXString().format("_%d", k);
      if (added.count(importKey(newId, assay))) continue;
      bool ok = true;
      const bool exists = keys.caseExists(newId, assay, ok);
      if (!ok) return false;
      if (!exists) break;
    }
    added.insert(importKey(newId, assay));
    fileReading.hasCopies = true;
    plan.push_back({r, reading, sPlannedCase::COPY, newId, {}});
  }
  return true;
}

// The stored readings a reading of the file may join, each read once when
// it must be judged: where its cases lie and what its plates' controls
// read. A case the import replaces leaves its wells, wherever it goes; its
// stored controls still show the plates of its reading.
class cStoredReadings {
public:
  cStoredReadings(cDataLink* l, const cDataResult& c, const std::vector<sPlannedCase>& p)
      : link(l), cases(c), plan(p) {}

  // Whether a stored case, or a case of the file that joined it, holds the
  // reading id. Each turns `ok` false when a query was given up.
  bool holds(const FXString& id, bool& ok) {
    const sStored* s = find(id, ok);
    return s && (s->rows > 0 || !s->joined.empty());
  }
  // Whether the file's cases in `rows` join the stored reading `id`: equal
  // controls on every plate they share (at least one), and none of their
  // wells held by a case staying there. `replacing`: they replace every
  // case stored in it, each lying where it lies, with its ODs (a reading
  // come back as it left), which needs no more reading.
  bool joins(const FXString& id, const std::vector<int>& rows, bool replacing, bool& ok) {
    sStored* s = rows.empty() ? nullptr : find(id, ok);
    if (!s) return false;
    if (replacing && s->joined.empty() && s->rows == static_cast<int>(rows.size())) {
      // Each case where it was, with its ODs, and nothing else there: a
      // plate to share is all it needs.
      for (int r : rows)
        if (kvParseInt32(cases.getCell(r, KV_CASE_PLATECOUNT)) > 0) return true;
    }
    if (!build(*s, id, ok) || !s->usable) return false;
    bool shared = false;
    for (int r : rows) {
      sCaseWells m;
      if (!cImportedCase::place(sCaseCells::ofCaseRow(cases, r), m)) return false;
      for (size_t p = 0; p < m.controls.size(); p++) {
        const sPlate* plate = s->plate(m.firstPlate + static_cast<int>(p));
        if (!plate) continue;
        if (plate->mixed || plate->controls != m.controls[p]) return false;
        shared = true;
      }
      for (int w : m.wells)
        if (std::binary_search(s->held.begin(), s->held.end(), w)) return false;
    }
    return shared;
  }
  // The file's cases in `rows` have joined the reading: their wells are held now.
  void join(const FXString& id, const std::vector<int>& rows) {
    sStored& s = readings[str(id)];
    s.joined.insert(s.joined.end(), rows.begin(), rows.end());
    s.built = false;
  }

private:
  struct sPlate {
    int plate;
    std::vector<double> controls;
    bool mixed;  // the reading holds cases of two plates here
  };
  struct sStored {
    int rows = -1;            // its stored cases (at most kMostCases + 1); -1 before they are counted
    std::vector<int> joined;  // the rows of the file's cases that joined it
    bool built = false;       // what follows describes it
    bool usable = true;       // every case placed, and no more than a run holds
    std::vector<sPlate> plates;
    std::vector<int> held;  // ascending
    const sPlate* plate(int p) const {
      auto known = std::find_if(plates.begin(), plates.end(), [p](const sPlate& k) { return k.plate == p; });
      return known == plates.end() ? nullptr : &*known;
    }
    void add(const sCaseWells& c, bool staying) {
      for (size_t p = 0; p < c.controls.size(); p++) {
        const int at = c.firstPlate + static_cast<int>(p);
        auto known = std::find_if(plates.begin(), plates.end(), [at](const sPlate& k) { return k.plate == at; });
        if (known == plates.end())
          plates.push_back({at, c.controls[p], false});
        else if (known->controls != c.controls[p])
          known->mixed = true;
      }
      if (!staying) return;
      const size_t before = held.size();
      held.insert(held.end(), c.wells.begin(), c.wells.end());
      std::inplace_merge(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(before), held.end());
      // More wells than a run of plates has: cases lie over each other.
      if (held.size() > static_cast<size_t>(KV_MAX_PLATES) * KV_PLATE_WELLS) usable = false;
    }
  };
  // Cases read of one stored reading: a reading of more is not joined.
  static const int kMostCases = 10000;

  cDataLink* link;
  const cDataResult& cases;
  const std::vector<sPlannedCase>& plan;
  std::unordered_set<std::string> replaced;  // the keys of the cases replaced, once a reading is read
  bool replacedKnown = false;
  std::unordered_map<std::string, sStored> readings;

  // The reading, its cases counted through the index of reading ids.
  sStored* find(const FXString& id, bool& ok) {
    sStored& s = readings[str(id)];
    if (s.rows >= 0) return &s;
    kvResult n = link->queryBound(
        FXString().format("SELECT count(*) FROM (SELECT 1 FROM t_gncases WHERE reading_oid=? LIMIT %d);",
                          kMostCases + 1),
        {id});
    if (!n) {
      ok = false;
      return nullptr;
    }
    s.rows = n->getCellInt(0, 0);
    return &s;
  }
  // Reads where its cases lie, and places the file's cases that joined it.
  bool build(sStored& s, const FXString& id, bool& ok) {
    if (s.built) return true;
    if (!replacedKnown)
      for (const sPlannedCase& p : plan)
        if (p.action == sPlannedCase::REPLACE)
          replaced.insert(importKey(p.id, cases.getCellString(p.row, KV_CASE_ASSAY)));
    replacedKnown = true;
    kvResult rows = link->queryBound(
        FXString().format("SELECT id,%s FROM t_gncases WHERE reading_oid=? LIMIT %d;", kPlaceColumns, kMostCases + 1),
        {id});
    if (!rows) {
      ok = false;
      return false;
    }
    const std::vector<int> joined = s.joined;
    s = sStored();
    s.rows = rows->getRowCount();
    s.joined = joined;
    s.built = true;
    s.usable = s.rows <= kMostCases;
    for (int r = 0; s.usable && r < rows->getRowCount(); r++) {
      const sCaseCells cells = placeCells(*rows, r, 1);
      sCaseWells plates;
      if (!cImportedCase::place(cells, plates))
        s.usable = false;
      else
        s.add(plates, !replaced.count(importKey(rows->getCellString(r, 0), cells.assay)));
    }
    for (int r : joined) {
      sCaseWells plates;
      if (!cImportedCase::place(sCaseCells::ofCaseRow(cases, r), plates))
        s.usable = false;
      else
        s.add(plates, true);
    }
    return true;
  }
};

// The reading ids of the file's readings here. A reading joins a stored
// reading that cases it replaces belong to (the one holding most of them
// first), or else the one of its own id, where that reading is of the same
// plate (cStoredReadings::joins), whatever id the file gives it; its copies
// are a second reading of those wells, beside it. Otherwise it keeps its id
// where no stored case holds it, and is drawn anew where one does, apart
// from every stored reading and every reading of the file.
bool placeReadings(cDataLink* link, const cDataResult& cases, std::vector<sFileReading>& readings,
                   const std::vector<sPlannedCase>& plan) {
  std::unordered_set<std::string> inFile;
  for (const sFileReading& f : readings) inFile.insert(str(f.source));
  cStoredReadings stored(link, cases, plan);
  const time_t now = time(nullptr);
  bool started = false;
  auto draw = [&] {
    if (!started) cReadingIdMaker::start(now);
    started = true;
    FXString id;
    do id = cReadingIdMaker::next(link, now);
    while (inFile.count(str(id)));
    return id;
  };
  for (sFileReading& f : readings) {
    bool ok = true;
    const bool taken = stored.holds(f.source, ok);
    if (!ok) return false;
    // The readings its replaced cases are stored in, those holding most of
    // them first, then the stored reading of its own id; and whether each
    // of its cases replaces one case stored in the first of them, lying
    // where it lies.
    std::vector<std::pair<FXString, int>> holding;
    std::vector<int> rows;
    bool back = true;
    for (int m : f.members) {
      const sPlannedCase& p = plan[m];
      rows.push_back(p.row);
      back = back && p.replaces.size() == 1 && p.replaces[0].samePlace;
      for (const sReplaced& in : p.replaces) {
        auto it = std::find_if(holding.begin(), holding.end(), [&](const auto& h) { return h.first == in.reading; });
        if (it == holding.end())
          holding.push_back({in.reading, 1});
        else
          it->second++;
      }
    }
    std::stable_sort(holding.begin(), holding.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<FXString> candidates;
    for (const auto& h : holding) candidates.push_back(h.first);
    back = back && holding.size() == 1;
    if (taken && std::find(candidates.begin(), candidates.end(), f.source) == candidates.end())
      candidates.push_back(f.source);
    f.id = FXString::null;
    for (const FXString& candidate : candidates) {
      const bool joins = stored.joins(candidate, rows, back && candidate == candidates.front(), ok);
      if (!ok) return false;
      if (!joins) continue;
      f.id = candidate;
      stored.join(candidate, rows);
      f.copiesId = f.hasCopies ? draw() : candidate;
      break;
    }
    if (f.id.empty()) f.id = f.copiesId = taken ? draw() : f.source;
  }
  return true;
}

// The cases in the file's order; false when a statement was given up.
bool importCases(cDataLink* link, const cDataResult& cases, const cOpenKeys& keys) {
  std::vector<sFileReading> readings;
  std::vector<sPlannedCase> plan;
  if (!planCases(cases, keys, readings, plan) || !placeReadings(link, cases, readings, plan)) return false;
  for (const sPlannedCase& p : plan) {
    const sFileReading& reading = readings[p.reading];
    if (p.action == sPlannedCase::REPLACE) {
      std::vector<FXString> values = caseValues(cases, p.row, p.id, reading.id);
      values.push_back(kvClean(p.id));
      values.push_back(kvClean(cases.getCellString(p.row, KV_CASE_ASSAY)));
      if (!link->queryBound(updateCaseSql(), values)) return false;
    } else {
      const FXString& readingId = p.action == sPlannedCase::COPY ? reading.copiesId : reading.id;
      if (!link->queryBound(insertCaseSql(), caseValues(cases, p.row, p.id, readingId))) return false;
    }
  }
  return true;
}

// The records of one table whose id is new here, every value in table order.
bool importRecords(cDataLink* link, int table, const cDataResult& rows, cOpenKeys& keys) {
  bool ok = true;
  const int columns = static_cast<int>(kvSchemaColumns(kTables[table].name).size());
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
  if (kvExchangeFile::read(name, kTables, file, {}, wholeFile) != kvExchangeFile::READ) return false;
  // Declined: nothing stored, nothing more to tell.
  if (!kvExchangeFile::speciesAccepted(name)) return true;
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
