// A lab's database at 5,000, 50,000 and 200,000 stored cases: the report
// load and the baseline from cases of chosen cases, the case import of an
// exchange file of 1,000 cases and the export of 1,000 cases, each by turns
// with the same rows read (or written) through SQLite's own interface on the
// same file. How much more than the plain work the program's time grows
// shows as the growth of the ratio from one size to the next.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cBaselineComputation.h"
#include "cCaseExport.h"
#include "cCaseImport.h"
#include "cDataLink.h"
#include "cReadingLoader.h"
#include "core.h"
#include "kvByTurns.h"
#include "kvGeneratedCases.h"
#include "kvMessage.h"
#include "kvReportLoad.h"
#include "kvSchema.h"
#include "kvTestFiles.h"

namespace {

const int kSizes[] = {5000, 50000, 200000};
const int kMoved = 1000;  // cases imported and exported

const std::string& runFolder() {
  static kvTempDir folder;
  return folder.path();
}

// The lab file of `stored` cases, made once for the run.
const std::string& labFile(int stored) {
  static std::map<int, std::string> files;
  auto f = files.find(stored);
  if (f != files.end()) return f->second;
  std::string file = runFolder() + "/Lab" + std::to_string(stored) + ".kvpoultry";
  if (!kvWriteLabFile(file, stored)) file.clear();
  return files[stored] = file;
}

// A connection of SQLite's own; closed at the end of its scope.
struct sPlain {
  sqlite3* db = nullptr;
  explicit sPlain(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
    }
  }
  ~sPlain() { sqlite3_close(db); }
  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
  }
  void exec(const std::string& sql) const { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

// Steps a bound statement to its end, every cell of every row read as text.
int stepAll(sqlite3_stmt* st) {
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(st); c++) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
    }
    rows++;
  }
  sqlite3_reset(st);
  return rows;
}

void bind(sqlite3_stmt* st, int at, const FXString& value) {
  sqlite3_bind_text(st, at, value.text(), value.length(), SQLITE_TRANSIENT);
}

// The rows a work on chosen cases reads, read plainly: each case by its
// key, then the population of each once; for a load the assay and template
// of each reading once, for an export the small tables whose rows it copies.
enum { KV_PLAIN_LOAD, KV_PLAIN_EXPORT };
int readChosenPlainly(const sPlain& plain, const std::vector<std::pair<FXString, FXString>>& chosen, int work) {
  plain.exec("BEGIN;");  // one read lock, as one statement of the program takes it
  sqlite3_stmt* cases = plain.prepare("SELECT * FROM t_gncases WHERE id=? AND assay_oid=?;");
  sqlite3_stmt* population = plain.prepare(work == KV_PLAIN_LOAD ? "SELECT breed1,breed2 FROM t_gnpopulations WHERE id=?;"
                                                                 : "SELECT * FROM t_gnpopulations WHERE id=?;");
  sqlite3_stmt* assay = plain.prepare("SELECT * FROM t_assays WHERE id=?;");
  sqlite3_stmt* templ = plain.prepare("SELECT * FROM t_templates WHERE id=?;");
  std::set<std::string> populations, readings;
  int found = 0;
  for (const auto& key : chosen) {
    bind(cases, 1, key.second);
    bind(cases, 2, key.first);
    while (sqlite3_step(cases) == SQLITE_ROW) {
      found++;
      for (int c = 0; c < KV_CASE_COMMENTS + 1; c++) {
        benchmark::DoNotOptimize(sqlite3_column_text(cases, c));
        benchmark::DoNotOptimize(sqlite3_column_bytes(cases, c));
      }
      const char* pop = reinterpret_cast<const char*>(sqlite3_column_text(cases, KV_CASE_POPULATION));
      if (pop && populations.insert(pop).second) {
        sqlite3_bind_text(population, 1, pop, -1, SQLITE_TRANSIENT);
        stepAll(population);
      }
      const char* reading = reinterpret_cast<const char*>(sqlite3_column_text(cases, KV_CASE_READING));
      if (work == KV_PLAIN_LOAD && reading && readings.insert(reading).second) {
        sqlite3_bind_text(assay, 1, reinterpret_cast<const char*>(sqlite3_column_text(cases, KV_CASE_ASSAY)), -1,
                          SQLITE_TRANSIENT);
        stepAll(assay);
        sqlite3_bind_text(templ, 1, reinterpret_cast<const char*>(sqlite3_column_text(cases, KV_CASE_TEMPLATE)), -1,
                          SQLITE_TRANSIENT);
        stepAll(templ);
      }
    }
    sqlite3_reset(cases);
  }
  if (work == KV_PLAIN_EXPORT)
    for (const char* table : {"t_assays", "t_vaccines", "t_veterinarians", "t_owners", "t_growers", "t_breeds",
                              "t_templates"}) {
      sqlite3_stmt* all = plain.prepare((std::string("SELECT * FROM ") + table + ";").c_str());
      stepAll(all);
      sqlite3_finalize(all);
    }
  for (sqlite3_stmt* st : {cases, population, assay, templ}) sqlite3_finalize(st);
  plain.exec("COMMIT;");
  return found;
}

// `count` cases spread evenly over the stored ones.
std::vector<std::pair<FXString, FXString>> spread(int stored, int count) {
  std::vector<std::pair<FXString, FXString>> chosen;
  for (int k = 0; k < count; k++) chosen.push_back(kvLabCase(static_cast<int>(static_cast<long long>(k) * stored / count)));
  return chosen;
}

// 1,000 cases one after another in the middle of the file: as many readings
// and populations whatever its size.
std::vector<std::pair<FXString, FXString>> middle(int stored) {
  std::vector<std::pair<FXString, FXString>> chosen;
  const int first = (stored / 2 - kMoved / 2) / 90 * 90;
  for (int i = first; i < first + kMoved; i++) chosen.push_back(kvLabCase(i));
  return chosen;
}

// The program's database on the file for the benchmark's life; boxes are
// answered, never shown: an unexpected one ends the run.
struct sProgram {
  cDataLink link;
  cDataLink* previous;
  bool ready;
  explicit sProgram(const std::string& file) : previous(oDataLink) {
    ready = !file.empty() && link.open(file.c_str(), false, nullptr, true);
    oDataLink = &link;
    kvMessage::answers.assign(1000, MBOX_CLICKED_NO);
  }
  ~sProgram() {
    oDataLink = previous;
    link.close();
  }
};

// ---- Loading chosen cases: a report and a baseline -------------------------

const int kStoredForLoads = 200000;

using kvChosen = std::vector<std::pair<FXString, FXString>>;

// A work on chosen cases, spread over the stored ones, by turns with the
// same rows read plainly; the work is true when it took every chosen case.
void besidePlainReads(benchmark::State& state, const std::function<bool(cDataLink*, const kvChosen&)>& work) {
  const int count = static_cast<int>(state.range(0));
  sProgram program(labFile(kStoredForLoads));
  sPlain plain(labFile(kStoredForLoads));
  if (!program.ready || !plain.db) {
    state.SkipWithError("no database");
    return;
  }
  const kvChosen chosen = spread(kStoredForLoads, count);
  bool done = true;
  int read = 0;
  auto run = [&] { done = work(&program.link, chosen) && done; };
  auto readPlainly = [&] { read = readChosenPlainly(plain, chosen, KV_PLAIN_LOAD); };
  run();  // both warmed alike: the heap and the page cache
  readPlainly();
  kvByTurns(state, "ms", run, "plain_ms", readPlainly);
  if (!done || read != count) state.SkipWithError("not every chosen case taken");
}

void BM_ReportLoad(benchmark::State& state) {
  besidePlainReads(state, [](cDataLink* link, const kvChosen& chosen) {
    sReportReadings out;
    std::vector<FXString> refused;
    kvLoadReportReadings(link, chosen, KV_GEN_CASE_ANALYSIS, out, refused);
    return out.caseTotal == static_cast<int>(chosen.size());
  });
}

void BM_BaselineFromCases(benchmark::State& state) {
  std::vector<std::pair<FXString, FXString>> ages;
  for (int r = 0; r < KV_BASELINE_ROWS; r++) ages.emplace_back(FXStringFormat("%d-0", r), FXStringFormat("%d-6", r + 2));
  sBaselineOptions options;
  options.method = KV_BASELINE_DEVIATION;
  options.n = 2;
  besidePlainReads(state, [&](cDataLink* link, const kvChosen& chosen) {
    std::vector<sReading> readings;
    std::vector<sBaselineRow> rows;
    const bool computed = cReadingLoader::load(link, chosen, readings) == KV_LOAD_OK &&
                          cBaselineComputation::compute(readings, ages, 7, options, rows);
    benchmark::DoNotOptimize(rows.data());
    return computed;
  });
}

// ---- The case import --------------------------------------------------------

// An exchange file of 1,000 new cases in readings of 90, on 100 new
// populations, their owners and breeds; returns its rows of each table for
// the plain inserts.
struct sExchange {
  std::string file;
  std::map<std::string, std::vector<std::vector<std::string>>> rows;  // table: rows in table order
};

const sExchange& exchange() {
  static sExchange made;
  if (!made.file.empty()) return made;
  const std::string file = runFolder() + "/Shipped.kvpoultry";
  {
    cDataLink link;
    if (!link.open(file.c_str(), true, nullptr, true)) return made;
    link.setProperty("database_species", "poultry");
    link.ensureKitUpgrade(true);
    link.close();
  }
  sPlain plain(file);
  plain.exec("BEGIN;INSERT INTO t_templates VALUES('XT1','2024-01-01',1,1,'3\n-1000\t-1\t2\t3\t-100','0');");
  sqlite3_stmt* st = plain.prepare(
      "INSERT INTO t_gncases VALUES(?,?,'2026-03-02','Ana','---','---',?,'L1','2027-01-01','---','2026-03-01','0',"
      "'1',?,'5-0','12','XT1','1','1',?,?,'1','3\n-1000\t-1\t2\t3\t-100',?,'')");
  for (int i = 0; i < kMoved; i++) {
    std::string data = "0.1 0.12 1.2 1.1\n";
    for (int s = 0; s < 12; s++) data += (s ? " " : "") + std::to_string(0.05 + ((i + s) % 50) / 20.0).substr(0, 5);
    const std::string values[] = {"X" + std::to_string(100000 + i), "XR" + std::to_string(i / 90),
                                  kvLabCase(i).first.text(), "XP" + std::to_string(i / 10),
                                  std::to_string((i % 90) / 7), std::to_string(4 + (i % 7) * 12), data};
    for (int v = 0; v < 7; v++) sqlite3_bind_text(st, v + 1, values[v].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  for (int p = 0; p < kMoved / 10; p++)
    plain.exec("INSERT INTO t_gnpopulations VALUES('XP" + std::to_string(p) + "','','2025-12-01','XB" +
               std::to_string(p % 5) + "','---','XOwner " + std::to_string(p / 50) + "','---','---','','','','');");
  for (int o = 0; o < kMoved / 500; o++)
    plain.exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('XOwner " + std::to_string(o) + "','Farm','0');");
  for (int b = 0; b < 5; b++) plain.exec("INSERT INTO t_breeds VALUES('XB" + std::to_string(b) + "','Breed','0','');");
  plain.exec("COMMIT;");
  // What the import writes: the file's cases and the records the lab lacks.
  for (const char* table : {"t_gncases", "t_gnpopulations", "t_owners", "t_templates", "t_breeds"}) {
    sqlite3_stmt* all = plain.prepare((std::string("SELECT * FROM ") + table + " WHERE id LIKE 'X%';").c_str());
    while (sqlite3_step(all) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(all); c++) {
        const unsigned char* text = sqlite3_column_text(all, c);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      made.rows[table].push_back(row);
    }
    sqlite3_finalize(all);
  }
  made.file = file;
  return made;
}

// The same rows inserted plainly: one transaction, a prepared INSERT per
// table, each row bound.
void insertPlainly(const sPlain& plain, const sExchange& file) {
  plain.exec("BEGIN;");
  for (const auto& table : file.rows) {
    std::string sql = "INSERT INTO " + table.first + " VALUES(";
    for (size_t c = 0; c < table.second.front().size(); c++) sql += c ? ",?" : "?";
    sqlite3_stmt* st = plain.prepare((sql + ")").c_str());
    for (const auto& row : table.second) {
      for (size_t c = 0; c < row.size(); c++)
        sqlite3_bind_text(st, static_cast<int>(c) + 1, row[c].c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  plain.exec("COMMIT;");
}

// Removes what either wrote, through the indexes where there are some.
void removeImported(const sPlain& plain) {
  plain.exec("BEGIN;DELETE FROM t_gncases WHERE id>='X' AND id<'Y';DELETE FROM t_gnpopulations WHERE id>='X' AND "
             "id<'Y';DELETE FROM t_owners WHERE id LIKE 'X%';DELETE FROM t_breeds WHERE id LIKE 'X%';"
             "DELETE FROM t_templates WHERE id LIKE 'X%';COMMIT;");
}

void BM_ImportThousand(benchmark::State& state) {
  const int stored = static_cast<int>(state.range(0));
  const sExchange& file = exchange();
  sProgram program(labFile(stored));
  sPlain plain(labFile(stored));
  if (file.file.empty() || !program.ready || !plain.db) {
    state.SkipWithError("no database");
    return;
  }
  bool imported = true;
  auto import = [&] { imported = cCaseImport::processData(file.file.c_str()) && imported; };
  auto insert = [&] { insertPlainly(plain, file); };
  auto undo = [&] { removeImported(plain); };
  import();  // both warmed alike: the heap and the page cache
  undo();
  insert();
  undo();
  kvMessage::answers.assign(1000, MBOX_CLICKED_NO);
  const size_t boxes = kvMessage::shown.size();
  // Wall time: both wait for the disk at their commit.
  kvByTurnsUndone(state, kvWallMs, "ms", import, "plain_ms", insert, undo);
  // Only the success box of every import.
  if (!imported || kvMessage::shown.size() - boxes != static_cast<size_t>(state.iterations()))
    state.SkipWithError("not imported");
}

// ---- The case export --------------------------------------------------------

void BM_ExportThousand(benchmark::State& state) {
  const int stored = static_cast<int>(state.range(0));
  sProgram program(labFile(stored));
  sPlain plain(labFile(stored));
  if (!program.ready || !plain.db) {
    state.SkipWithError("no database");
    return;
  }
  const std::vector<std::pair<FXString, FXString>> chosen = middle(stored);
  const std::string target = runFolder() + "/Out.kvpoultry";
  bool exported = true;
  int read = 0;
  auto exportCases = [&] { exported = cCaseExport::exportCases(chosen, target.c_str()) && exported; };
  auto readPlainly = [&] { read = readChosenPlainly(plain, chosen, KV_PLAIN_EXPORT); };
  auto undo = [&] { FXFile::remove(target.c_str()); };
  exportCases();  // both warmed alike: the heap and the page cache
  undo();
  readPlainly();
  // Wall time: the export waits for its new file to reach the disk.
  kvByTurnsUndone(state, kvWallMs, "ms", exportCases, "plain_ms", readPlainly, undo);
  if (!exported || read != kMoved) state.SkipWithError("not exported");
}

bool registerAll() {
  // Repetitions give a steady median on a machine shared with other work.
  for (auto bench : {BM_ReportLoad, BM_BaselineFromCases}) {
    const char* name = bench == BM_ReportLoad ? "BM_ReportLoad" : "BM_BaselineFromCases";
    for (int n : kSizes)
      benchmark::RegisterBenchmark(name, bench)
          ->ArgName("chosen")
          ->Arg(n)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(5)
          ->MinTime(n < 50000 ? 1 : 0.1);
  }
  for (auto bench : {BM_ImportThousand, BM_ExportThousand}) {
    const char* name = bench == BM_ImportThousand ? "BM_ImportThousand" : "BM_ExportThousand";
    benchmark::RegisterBenchmark(name, bench)
        ->ArgName("stored")
        ->Arg(kSizes[0])
        ->Arg(kSizes[1])
        ->Arg(kSizes[2])
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->MinTime(1);
  }
  return true;
}

const bool registered = registerAll();

}  // namespace
