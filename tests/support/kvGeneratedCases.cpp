/*
 * Builds synthetic case databases for tests. kvStoreGeneratedCases writes an assay, a template and
 * generated cases as batched SQL through a cDataLink. kvWriteLabFile first opens the file through
 * cDataLink to set a property and run the kit upgrade, then reopens it with raw SQLite and inserts
 * templates, cases, populations, owners and breeds in one transaction. kvGeneratedSelection and
 * kvLabCase return the same (assay, case id) pairs that those writers produce. kvBareCasesSql only
 * returns SQL text and runs nothing.
 */
#include "kvGeneratedCases.h"

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "cDataLink.h"

const char* const kvGeneratedAssaySql =
    "INSERT INTO t_assays (id, title, calculations_defs, factors_defs, titers_defs, bins_defs) VALUES ('AEV.qmv',"
    "'AEV','1\nCorrected S/P\t0.15\t>=\t0.15','100\t200\t300\t400','1\t1.544\t3.8738\tCorrected S/P\n399\t799',"
    "'0.15\t0.2');";

// The assay and template inserts travel with the first batch. Returns false at the first failed
// batch, and batches already sent stay written. Case i goes to reading i / perReading, so
// perReading must be positive.
bool kvStoreGeneratedCases(cDataLink* link, int count, int perReading) {
  FXString sql = kvGeneratedAssaySql;
  sql += "INSERT INTO t_templates VALUES ('T1','2026-01-01','1','1','3\n-1000\t-1\t2\t3\t-100','0');";
  for (int i = 0; i < count; i++) {
    FXString data = "0.1 0.12 1.2 1.1 \n";
    // The twelve values cycle through 50 steps of 0.05; for i=3 and s=2 this gives 0.05 + 5/20,
    // written as "0.300 ".
    for (int s = 0; s < 12; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    // Drops the trailing space left by the last value.
    data.trim();
    sql += FXStringFormat(
        "INSERT INTO t_gncases VALUES ('C%d','R%d','2026-12-01','Ana','---','---','AEV.qmv','L1','2027-01-01','---',"
        "'2026-11-30','0','1','P%d','5-0','12','T1','1','1','%d','%d','1','3\n-1000\t-1\t2\t3\t-100','%s','');",
        i, i / perReading, i % 7, (i % perReading) / 7, 4 + (i % 7) * 12, data.text());
    // Flushes every 1000 cases and after the last case, then empties sql so the next batch starts
    // fresh.
    if (i % 1000 == 999 || i == count - 1) {
      if (!link->query(sql, false)) return false;
      sql = FXString::null;
    }
  }
  // When count is at least 1, the last flush leaves sql empty and this returns true. With count 0,
  // only the assay and template script runs here.
  return sql.empty() || link->query(sql, false) != nullptr;
}

std::vector<std::pair<FXString, FXString>> kvGeneratedSelection(int count, int step) {
  std::vector<std::pair<FXString, FXString>> chosen;
  // Yields C0, C<step>, C<2·step> and so on, which match the ids from kvStoreGeneratedCases; step
  // must be positive.
  for (int i = 0; i < count; i += step) chosen.push_back({"AEV.qmv", FXStringFormat("C%d", i)});
  return chosen;
}

namespace {

const char* const kLabControls = "3\n-1000\t-1\t2\t3\t-100";
const char* const kLabAssays[] = {"AEV.qmv", "MGA.qmv", "MSA.qmv", "IBD.qmv", "IBV.qmv", "REO.qmv",
                                  "ALV.qmv", "AIV.qmv", "NDV.qmv", "NDV.tbr", "ILT.tbr"};
const int kLabAssayCount = sizeof(kLabAssays) / sizeof(kLabAssays[0]);

// Negative days go before the base date, so labDate(-1) gives the previous day.
std::string labDate(int day) {
  time_t t = 1704067200 + static_cast<time_t>(day) * 86400;  // from 2024-01-01
  struct tm tm;
  gmtime_r(&t, &tm);
  char text[16];
  strftime(text, sizeof(text), "%Y-%m-%d", &tm);
  return text;
}

// Runs a prepared INSERT once per row of bound texts.
bool insertAll(sqlite3* db, const char* sql, int rows, const std::function<std::vector<std::string>(int)>& row) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  // Stops at the first row whose step fails.
  for (int i = 0; ok && i < rows; i++) {
    const std::vector<std::string> values = row(i);
    for (size_t v = 0; v < values.size(); v++)
      sqlite3_bind_text(st, static_cast<int>(v) + 1, values[v].c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    // Resetting lets the same statement run for the next row, and every row rebinds all of its
    // parameters.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return ok;
}

}  // namespace

std::pair<FXString, FXString> kvLabCase(int i) {
  // Each block of 90 cases shares one reading and so one assay, as in kvWriteLabFile; i=200 gives
  // reading 2, MSA.qmv and C100200.
  return {kLabAssays[(i / 90) % kLabAssayCount], FXStringFormat("C%d", 100000 + i)};
}

bool kvWriteLabFile(const std::string& file, int cases) {
  {
    cDataLink link;
    // This pass prepares the schema and is closed before the raw SQLite connection opens.
    if (!link.open(file.c_str(), true, nullptr, true)) return false;
    link.setProperty("database_species", "poultry");
    link.ensureKitUpgrade(true);
    link.close();
  }
  sqlite3* db = nullptr;
  // sqlite3_open can return a handle even when it fails, so the handle is closed on that path too.
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  bool ok = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok && insertAll(db, "INSERT INTO t_templates VALUES('T1','2024-01-01','1','1',?,'0')", 1,
                       [](int) { return std::vector<std::string>{kLabControls}; });
  ok = ok && insertAll(db,
                       "INSERT INTO t_gncases VALUES(?,?,?,'Ana','---','---',?,'L1','2027-01-01','---',?,'0','1',"
                       "?,?,'12','T1','1','1',?,?,'1',?,?,'')",
                       cases, [](int i) {
                         const int reading = i / 90;
                         std::string data = "0.1 0.12 1.2 1.1\n";
                         for (int s = 0; s < 12; s++)
                           data += (s ? " " : "") + std::to_string(0.05 + ((i + s) % 50) / 20.0).substr(0, 5);
                         return std::vector<std::string>{"C" + std::to_string(100000 + i),
                                                         "R" + std::to_string(reading),
                                                         labDate(reading % 730),
                                                         kLabAssays[reading % kLabAssayCount],
                                                         labDate(reading % 730 - 1),
                                                         "P" + std::to_string(i / 10),
                                                         std::to_string(i % 70 / 7) + "-" + std::to_string(i % 7),
                                                         std::to_string((i % 90) / 7),
                                                         std::to_string(4 + (i % 7) * 12),
                                                         kLabControls,
                                                         data};
                       });
  // Ten cases share a population, rounded up, so 95 cases give P0 to P9.
  const int populations = (cases + 9) / 10;
  ok = ok && insertAll(db, "INSERT INTO t_gnpopulations VALUES(?,'','2023-12-01',?,'---',?,'---','---','','','','')",
                       populations, [](int p) {
                         return std::vector<std::string>{"P" + std::to_string(p), "B" + std::to_string(p % 5),
                                                         "Owner " + std::to_string(p / 50)};
                       });
  // Each owner serves 50 populations, which matches the "Owner p/50" value given to each
  // population.
  ok = ok && insertAll(db, "INSERT INTO t_owners (id,ctperson,solid) VALUES(?,'Farm','0')", (populations + 49) / 50,
                       [](int o) { return std::vector<std::string>{"Owner " + std::to_string(o)}; });
  // Five breeds cover every B<p % 5> that a population refers to.
  ok = ok && insertAll(db, "INSERT INTO t_breeds VALUES(?,'Breed','0','')", 5,
                       [](int b) { return std::vector<std::string>{"B" + std::to_string(b)}; });
  // Commits only if every insert succeeded, and returns true only if both the inserts and the
  // commit succeed.
  ok = sqlite3_exec(db, ok ? "COMMIT;" : "ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  sqlite3_close(db);
  return ok;
}

// Each case S<i> gets its own population Q<i>, and every 90 cases share a reading.
std::string kvBareCasesSql(int count) {
  std::string sql;
  for (int i = 0; i < count; i++)
    sql += FXStringFormat("INSERT INTO t_gncases (id, reading_oid, assay_oid, population_oid) VALUES "
                          "('S%d','SR%d','AEV.qmv','Q%d');INSERT INTO t_gnpopulations (id) VALUES ('Q%d');",
                          i, i / 90, i, i)
               .text();
  return sql;
}
