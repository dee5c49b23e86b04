// The case browser on a database of 100,000 cases and their populations:
// listing every case, a detailed search whose two extra columns are read for
// every row, and the memory the listed cases take. Needs a display (run under
// xvfb-run by hand).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "cCaseSelector.h"
#include "cColorTable.h"
#include "cDataLink.h"
#include "cMDICaseManager.h"
#include "cSortList.h"
#include "core.h"
#include "kvByTurns.h"
#include "kvMessage.h"
#include "kvTestDatabase.h"
#include "kvTestProgram.h"
#include "sCriteriaObject.h"

namespace {

const int kCases = 100000;

struct sBench {
  std::string file;
  FXMainWindow* main = nullptr;
  FXMDIClient* client = nullptr;
  cMDICaseManager* browser = nullptr;
  bool ready = false;
  const char* why = "no database";  // when not ready
};

sBench& bench() {
  static sBench b;
  static bool made = false;
  if (made) return b;
  made = true;
  if ((b.why = kvWindowsMissing())) return b;
  b.why = "no database";
  kvTestApp();
  kvResetProgramState();
  // Removed when the program ends.
  static kvTestDatabase db("poultry", "Bench");
  if (!db.opened()) return b;
  b.file = db.file();

  // 100,000 cases of two assays on 20,000 populations, a thousand rows per
  // text (each text is one transaction); technicians' names hold letters
  // beyond ASCII. A failing statement ends the run instead of waiting on a
  // box.
  kvMessage::answers.assign(1000, MBOX_CLICKED_NO);
  FXString sql;
  for (int p = 0; p < kCases / 5; p++) {
    sql += FXStringFormat("INSERT INTO t_gnpopulations (id,birthDate,owner_oid,breed1) VALUES "
                          "('P%05d','2024-%02d-%02d','Farm %d','Breed %d');",
                          p, 1 + p % 12, 1 + p % 28, p % 300, p % 7);
    if (p % 1000 == 999) {
      oDataLink->query(sql, false);
      sql = FXString::null;
    }
  }
  for (int i = 0; i < kCases; i++) {
    sql += FXStringFormat("INSERT INTO t_gncases (id,reading_oid,readingDate,technician,assay_oid,lot,"
                          "population_oid,age,count,template_oid,reason) VALUES ('C%06d','R%d','2025-%02d-%02d',"
                          "'Ana Müller-Σπύρου','%s','Lot %d','P%05d','%d-%d','%d','T%d','Routine');",
                          i, i / 8, 1 + i % 12, 1 + i % 28, i % 2 ? "NDV" : "IBV", i % 500, i / 5, 1 + i % 40,
                          i % 7, 4 + i % 20, i % 3);
    if (i % 1000 == 999) {
      oDataLink->query(sql, false);
      sql = FXString::null;
    }
  }

  b.main = new FXMainWindow(oApplicationManager, "bench", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  b.client = new FXMDIClient(b.main, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  b.main->create();
  b.main->show();
  kvMessage::defaultOwner = b.main;
  b.ready = kvMessage::shown.empty();
  return b;
}

// (a) Every case: the quick search with nothing typed and the list filled.
void BM_ListEveryCase(benchmark::State& state) {
  sBench& b = bench();
  if (!b.ready) {
    state.SkipWithError(b.why);
    return;
  }
  cMDICaseManager::load(b.client, nullptr);
  cMDICaseManager* w = oMDICaseManager;
  for (int i = 0; i < 6; i++) w->getField(i)->setText(FXString::null);
  w->getAssayList()->killSelection();
  for (auto _ : state) {
    w->makeSelection(cMDICaseManager::SEARCH_QUICK);
    if (w->getCaseList()->getNumItems() != kCases) state.SkipWithError("not every case listed");
  }
  state.counters["rss_MB"] = kvStatusKB("VmRSS") / 1024.0;
}

// (a) The search's SQL through the program's link, then the whole search
// with its case records, each by turns with the same SQL stepped through
// SQLite's own interface, every cell of every row read.
const char* const kEverySql =
    "SELECT id,readingDate,assay_oid,population_oid,population_oid,count,template_oid,age FROM t_gncases;";

int stepEvery(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kEverySql, -1, &st, nullptr);
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 8; c++) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    rows++;
  }
  sqlite3_finalize(st);
  return rows;
}

void besidePlain(benchmark::State& state, const std::function<int()>& work) {
  sBench& b = bench();
  sqlite3* db = nullptr;
  if (!b.ready || sqlite3_open(b.file.c_str(), &db) != SQLITE_OK) {
    state.SkipWithError(b.ready ? "no database" : b.why);
    sqlite3_close(db);
    return;
  }
  int found = 0, stepped = 0;
  auto program = [&] { found = work(); };
  auto plain = [&] { stepped = stepEvery(db); };
  program();  // both warmed alike: the heap and the page cache
  plain();
  kvByTurns(state, "ms", program, "plain_ms", plain);
  if (found != kCases || stepped != kCases) state.SkipWithError("not every case");
  sqlite3_close(db);
}

void BM_QuickSearchSql(benchmark::State& state) {
  besidePlain(state, [] {
    kvResult rows = oDataLink->query(kEverySql);
    return rows ? rows->getRowCount() : 0;
  });
}

void BM_QuickSearch(benchmark::State& state) {
  besidePlain(state, [] {
    return static_cast<int>(cCaseSelector::makeQuickSelection("", "", "", "", "", "").size());
  });
}

// Typed texts that every case meets, in any case: the id and the population
// of each of the 100,000 rows folded and matched.
void BM_QuickSearchTypedText(benchmark::State& state) {
  besidePlain(state, [] {
    return static_cast<int>(cCaseSelector::makeQuickSelection("c0", "", "p", "", "", "").size());
  });
}

// A typed text that every case meets in a column of letters beyond ASCII:
// the technician of each of the 100,000 rows folded and matched.
void BM_DetailedSearchBeyondAscii(benchmark::State& state) {
  static sCriteriaObject* criteria = nullptr;
  if (!criteria && bench().ready) {
    criteria = cCaseSelector::listCriteria();
    criteria[13].addRow("MÜLLER-ΣΠΎΡΟΥ", "");  // technician
  }
  besidePlain(state, [] { return criteria ? static_cast<int>(cCaseSelector::select({&criteria[13]}).size()) : 0; });
}

// (b) A case criterion and a population criterion that every case meets:
// two extra cells on each of the 100,000 rows.
void BM_DetailedSearchTwoColumns(benchmark::State& state) {
  sBench& b = bench();
  if (!b.ready) {
    state.SkipWithError(b.why);
    return;
  }
  cMDICaseManager::load(b.client, nullptr);
  cMDICaseManager* w = oMDICaseManager;
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDICaseManager::ID_SELALL1), nullptr);
  w->getCriterion(10)->addRow("Lot", "");   // lot
  w->getCriterion(20)->addRow("Farm", "");  // owner
  for (auto _ : state) {
    w->makeSelection(cMDICaseManager::SEARCH_DETAILED);
    if (w->getCaseList()->getNumItems() != kCases || w->getCaseList()->getHeader()->getNumItems() != 9)
      state.SkipWithError("not every case with two columns");
  }
  state.counters["rss_MB"] = kvStatusKB("VmRSS") / 1024.0;
}

}  // namespace

BENCHMARK(BM_QuickSearchSql)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_QuickSearch)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_QuickSearchTypedText)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DetailedSearchBeyondAscii)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ListEveryCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailedSearchTwoColumns)->Unit(benchmark::kMillisecond);
