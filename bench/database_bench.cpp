// A lab's database grown to 100,000 cases: saving a reading, loading chosen
// cases, the case searches and the making of a new file, each beside the
// same work done plainly with SQLite in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "cCaseSelector.h"
#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "cReadingBuilder.h"
#include "cReadingLoader.h"
#include "cReadingSaver.h"
#include "core.h"
#include "kvByTurns.h"
#include "kvGeneratedCases.h"
#include "kvSql.h"
#include "kvTestFiles.h"

namespace {

// Control text stored with the T900 template; reading900 binds it beside the case list, so every
// round's template carries the same controls.
const char* const kControls = "3\n-1000\t-1\t2\t3\t-100";

// The folder of this run's files, removed when the run ends.
const std::string& runFolder() {
  // A function-local static, made on the first call: every file of makeFile and every database of
  // BM_CreatePoultryDatabase lands in this one folder.
  static kvTempDir folder;
  return folder.path();
}

// Runs SQL through sqlite3_exec with no row callback; BM_SavePlain sends its BEGIN and COMMIT
// through it.
void exec(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// A poultry database as a lab's grows (kvWriteLabFile), holding `cases` cases.
std::string makeFile(const std::string& name, int cases) {
  // For name "Lab100k" the file is <run folder>/Lab100k.kvpoultry, so a second call with the same
  // name writes to the same path.
  const std::string file = runFolder() + "/" + name + ".kvpoultry";
  kvWriteLabFile(file, cases);
  return file;
}

const std::string& file100k() {
  // Written on the first call only. Every caller reaches this from inside a registered benchmark,
  // so the 100,000-case file is made only when a benchmark that uses it runs, and is then shared
  // by the save and search benchmarks.
  static const std::string file = makeFile("Lab100k", 100000);
  return file;
}

// ---- Saving a reading of 900 cases on 10 plates -------------------------

sReading reading900(cDataLink& link, int round) {
  // The case list starts with its count, then one tab-separated line per case: round 2, case 25
  // gives "N2_25\t1\tN2_2\t\t5-0\t0\t1". The round in each id keeps the rounds apart, and i / 10
  // gives ten cases in a row the same third field.
  std::string cases = "900";
  for (int i = 0; i < 900; i++)
    cases += "\nN" + std::to_string(round) + "_" + std::to_string(i) + "\t1\tN" + std::to_string(round) + "_" +
             std::to_string(i / 10) + "\t\t5-0\t0\t1";
  // The template id is fixed, so the previous round's T900 row is removed first and a single row
  // holds this round's list.
  link.queryBound("DELETE FROM t_templates WHERE id='T900';", {});
  link.queryBound("INSERT INTO t_templates VALUES('T900','2024-01-01','1','1',?,?);", {kControls, cases.c_str()});
  std::vector<std::vector<double>> ods(10, std::vector<double>(96));
  std::vector<const double*> plates;
  for (int k = 0; k < 10; k++) {
    // Since 37 and 96 share no factor, w * 37 % 96 visits every value 0..95 once, so each plate's
    // ODs run from 0.05 to 2.425 in a mixed order; w = 1 gives 0.05 + 37 / 40 = 0.975. The
    // pointers in plates point into ods, which lives until buildNew has returned.
    for (int w = 0; w < 96; w++) ods[k][w] = 0.05 + (w * 37 % 96) / 40.0;
    plates.push_back(ods[k].data());
  }
  sNewReadingInfo info;
  info.readingDate = "2026-12-14";
  info.technician = "Ana";
  // A reading id of B plus the round, so no two rounds save the same reading.
  info.readingId = FXStringFormat("B%d", round);
  sReading r;
  cReadingBuilder::buildNew(r, link.query("SELECT * FROM t_assays WHERE id='AEV.qmv';"),
                            link.query("SELECT * FROM t_templates WHERE id='T900';"), 10, plates.data(), info);
  return r;
}

void forget(cDataLink& link, const sReading& r) {
  // Puts the file back after each round: the reading's cases go by their reading id, then every
  // population whose id starts with N, so each round meets the file at the same size.
  link.queryBound("DELETE FROM t_gncases WHERE reading_oid=?;", {r.cases.front().readingId});
  link.queryBound("DELETE FROM t_gnpopulations WHERE id LIKE 'N%';", {});
}

void BM_SaveReading(benchmark::State& state, const std::string& file) {
  cDataLink link;
  // The saver is given no link, so oDataLink is pointed at this file for the loop, and the
  // previous link is restored after it.
  link.open(file.c_str(), false, nullptr, true);
  cDataLink* previous = oDataLink;
  oDataLink = &link;
  int round = 0;
  for (auto _ : state) {
    // Building the reading and the cleanup run with the timer paused, so each iteration times
    // cReadingSaver::save alone.
    state.PauseTiming();
    std::vector<sReading> readings;
    readings.push_back(reading900(link, round++));
    state.ResumeTiming();
    bool saved = false, isNew = true;
    cReadingSaver::save(readings, saved, isNew, time(nullptr));
    state.PauseTiming();
    if (!saved) state.SkipWithError("not saved");
    forget(link, readings.front());
    state.ResumeTiming();
  }
  oDataLink = previous;
  link.close();
}

// The same rows, inserted with the plain SQLite API in one transaction.
void BM_SavePlain(benchmark::State& state, const std::string& file) {
  cDataLink link;
  // This link only builds the reading and cleans up after each round; the timed inserts go through
  // the separate sqlite3 handle opened below.
  link.open(file.c_str(), false, nullptr, true);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sReading r = reading900(link, round++);
    std::vector<std::vector<std::string>> rows;
    std::map<std::string, bool> populations;
    for (const sReadingCase& c : r.cases) {
      // One row of 25 texts per case, in the order of the 25 placeholders below; the "---" and "1"
      // texts fill columns that take a fixed value.
      rows.push_back({c.id.text(), c.readingId.text(), c.readingDate.text(), c.technician.text(), "---", "---",
                      r.assayId.text(), c.lot.text(), c.expDate.text(), "---", c.bleedDate.text(),
                      std::to_string(c.replicates), std::to_string(c.factor), c.population.text(), c.age.text(),
                      std::to_string(c.count), c.templateId.text(), "1", "1", std::to_string(c.startPlate),
                      std::to_string(c.startCell), std::to_string(c.plateCount), c.controlText.text(),
                      cReadingSaver::dataDefs(c).trim().text(), ""});
      // The map keeps each population once, however many cases name it, and orders the populations
      // by id.
      populations[c.population.text()] = true;
    }
    state.ResumeTiming();
    // One explicit transaction, so the case rows and the population rows are committed together
    // rather than each in its own SQLite autocommit.
    exec(db, "BEGIN;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t_gncases VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st,
                       nullptr);
    for (const auto& row : rows) {
      // SQLITE_STATIC does not copy the texts; the strings in rows stay alive until the step is
      // done, and reset lets the statement run again with the next row's bindings.
      for (int c = 0; c < 25; c++) sqlite3_bind_text(st, c + 1, row[c].c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Only the population id is bound; the other columns get the fixed texts written into the
    // statement.
    sqlite3_prepare_v2(db, "INSERT INTO t_gnpopulations VALUES(?,'','2026-12-14','---','---','---','---','---','','',"
                           "'','')",
                       -1, &st, nullptr);
    for (const auto& p : populations) {
      sqlite3_bind_text(st, 1, p.first.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT;");
    state.PauseTiming();
    forget(link, r);
    state.ResumeTiming();
  }
  sqlite3_close(db);
  link.close();
}

// ---- Loading 1,000 chosen cases --------------------------------------------

// The same 1,000 cases from a file of 200,000 and one of 5,000: stored one
// after another in the middle of each file, so as many readings and
// populations.
void BM_LoadThousand(benchmark::State& state) {
  static const std::string small = makeFile("Load5000", 5000), large = makeFile("Load200000", 200000);
  struct sFrom {
    cDataLink link;
    std::vector<std::pair<FXString, FXString>> chosen;
    sFrom(const std::string& file, int stored) {
      link.open(file.c_str(), false, nullptr, true);
      // Rounded down to a multiple of 90: for 5,000 stored cases, (2500 - 500) / 90 * 90 = 1980,
      // so cases 1980..2979 are chosen; for 200,000 cases the range is 99450..100449.
      const int first = (stored / 2 - 500) / 90 * 90;
      for (int i = first; i < first + 1000; i++)
        chosen.push_back(kvLabCase(i));
    }
    ~sFrom() { link.close(); }
  } fromSmall(small, 5000), fromLarge(large, 200000);
  bool loaded = true;
  auto load = [&loaded](sFrom& from) {
    std::vector<sReading> readings;
    // The load comes before the &&, so it runs on every call, and one failure in any turn leaves
    // loaded false for the check at the end.
    loaded = cReadingLoader::load(&from.link, from.chosen, readings) == KV_LOAD_OK && loaded;
    benchmark::DoNotOptimize(readings.data());
  };
  load(fromSmall);  // both warmed alike: the heap and the page cache
  load(fromLarge);
  // The 200,000-case file is the first work, so the ratio counter is its time over that of the
  // 5,000-case file; a ratio near 1 means the load does not grow with the file.
  kvByTurns(state, "ms_of_200000", [&] { load(fromLarge); }, "ms_of_5000", [&] { load(fromSmall); });
  if (!loaded) state.SkipWithError("not loaded");
}

// ---- The searches of the case browser --------------------------------------

struct sSearch {
  const char* name;
  FXString condition;                        // what the program runs
  std::vector<sCriteriaObject> criteria;     // a detailed search, when not empty
};

// A criterion with a single row; the text criteria below pass an empty upper bound.
sCriteriaObject criterion(const char* column, int table, int type, const char* from, const char* to) {
  sCriteriaObject c;
  c.column = column;
  c.table = table;
  c.type = type;
  c.addRow(from, to);
  return c;
}

const std::vector<sSearch>& searches() {
  static std::vector<sSearch> list;
  // Built once: after the first call the list is not empty and is returned as it stands, so the
  // addresses of its criteria stay valid.
  if (!list.empty()) return list;
  list.push_back({"quick_case_ids", cCaseSelector::quickCondition("C110000", "C129999", "", "", "", "", {}), {}});
  list.push_back(
      {"quick_dates", cCaseSelector::quickCondition("", "", "", "", "2024-03-01", "2024-09-30", {}), {}});
  list.push_back({"quick_assay", cCaseSelector::quickCondition("", "", "", "", "", "", {"IBD.qmv"}), {}});
  const int CASES = sCriteriaObject::CASES, POPULATIONS = sCriteriaObject::POPULATIONS;
  const int TEXT = sCriteriaObject::TEXT, DATE = sCriteriaObject::DATE, NUMBER = sCriteriaObject::NUMBER;
  list.push_back({"detailed_owner", "", {criterion("owner_oid", POPULATIONS, TEXT, "owner 1", "")}});
  list.push_back({"detailed_dates", "", {criterion("bleedDate", CASES, DATE, "2024-02-01", "2024-12-31")}});
  list.push_back({"detailed_assay_text", "", {criterion("assay_oid", CASES, TEXT, "qmv", "")}});
  list.push_back({"detailed_count_range", "", {criterion("count", CASES, NUMBER, "5", "12")}});
  list.push_back({"detailed_age_range", "", {criterion("age", CASES, TEXT, "2-0", "5-6")}});
  list.push_back({"all_cases", "", {}});
  // Detailed conditions are derived only after every entry is in place, from pointers into each
  // entry's own criteria.
  for (sSearch& s : list) {
    std::vector<const sCriteriaObject*> given;
    for (const sCriteriaObject& c : s.criteria) given.push_back(&c);
    if (!s.criteria.empty()) s.condition = cCaseSelector::detailedCondition(given);
  }
  return list;
}

// The search as the case browser runs it beside the same SQL through the
// plain API, every row stepped and its cells read.
void BM_Search(benchmark::State& state, size_t which) {
  const sSearch& s = searches()[which];
  cDataLink link;
  link.open(file100k().c_str(), false, nullptr, true);
  cDataLink* previous = oDataLink;
  oDataLink = &link;
  std::vector<const sCriteriaObject*> given;
  for (const sCriteriaObject& c : s.criteria) given.push_back(&c);
  int found = 0;
  auto search = [&] {
    // Quick searches and all_cases, which have no criteria, list by their stored condition;
    // detailed searches run select on their criteria.
    const cCaseList cases = s.criteria.empty() ? cCaseManager::listCases(s.condition) : cCaseSelector::select(given);
    found = cases.size();
  };
  // The plain side runs the SQL that listSql builds from the same condition and reads 8 columns of
  // each row.
  const std::string sql = cCaseManager::listSql(s.condition).text();
  sqlite3* db = nullptr;
  sqlite3_open(file100k().c_str(), &db);
  long long rows = 0;
  auto plain = [&] {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 8; c++) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      rows++;
    }
    sqlite3_finalize(st);
  };
  search();  // both warmed alike: the heap and the page cache
  plain();
  kvByTurns(state, "ms", search, "plain_ms", plain);
  // The cases found by the program and the rows stepped plainly are both reported, so a mismatch
  // between the two shows in the counters.
  state.counters["cases"] = found;
  state.counters["rows"] = static_cast<double>(rows);
  sqlite3_close(db);
  oDataLink = previous;
  link.close();
}

// ---- A new poultry database ------------------------------------------------

// Transactions that wrote the file: its header counts them.
int commitsOf(const std::string& file) {
  // Bytes 24..27 of a SQLite file header hold its change counter, big-endian: bytes 00 00 01 02
  // give 258. A missing or short file leaves the result at 0.
  FILE* f = fopen(file.c_str(), "rb");
  unsigned char header[28] = {};
  if (f) {
    if (fread(header, 1, sizeof(header), f) != sizeof(header)) header[24] = header[25] = header[26] = header[27] = 0;
    fclose(f);
  }
  return header[24] << 24 | header[25] << 16 | header[26] << 8 | header[27];
}

void BM_CreatePoultryDatabase(benchmark::State& state) {
  // Created databases go into the run folder and are removed with it.
  DATABASES_PATH = FXString(runFolder().c_str()) + PATHSEPSTRING;
  int commits = 0;
  for (auto _ : state) {
    const FXString file = cDatabaseManager::createDatabase("New Lab", "poultry", "Owner", "");
    state.PauseTiming();
    // An empty path means the creation failed; the count kept is that of the last iteration.
    if (file.empty()) state.SkipWithError("not created");
    commits = commitsOf(file.text());
    // Removed after each iteration, so the next creation starts with no file.
    FXFile::remove(file);
    state.ResumeTiming();
  }
  state.counters["commits"] = commits;
}

// The file-making calls sit inside the lambdas, so a file is written only when its benchmark runs;
// searches() is called here, so its conditions are built at registration.
bool registerAll() {
  benchmark::RegisterBenchmark("BM_SaveReading/into_100000", [](benchmark::State& s) { BM_SaveReading(s, file100k()); })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SaveReading/into_empty", [](benchmark::State& s) {
    static const std::string empty = makeFile("Empty", 0);
    BM_SaveReading(s, empty);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SavePlain/into_100000", [](benchmark::State& s) { BM_SavePlain(s, file100k()); })
      ->Unit(benchmark::kMillisecond);
  // Enough turns that one slow moment of the machine does not make the ratio.
  benchmark::RegisterBenchmark("BM_LoadThousand", BM_LoadThousand)->Unit(benchmark::kMillisecond)->MinTime(2);
  for (size_t i = 0; i < searches().size(); i++) {
    const std::string name = searches()[i].name;
    // Each search is registered as BM_Search/<name>, with its index captured by value.
    benchmark::RegisterBenchmark(("BM_Search/" + name).c_str(), [i](benchmark::State& s) { BM_Search(s, i); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3);
  }
  benchmark::RegisterBenchmark("BM_CreatePoultryDatabase", BM_CreatePoultryDatabase)->Unit(benchmark::kMillisecond);
  return true;
}

// Set during static initialisation, so every benchmark is registered before the benchmarks are
// run.
const bool registered = registerAll();

}  // namespace
