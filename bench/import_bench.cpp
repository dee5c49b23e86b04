// The case import: an exchange file of 10,000 or 100,000 cases with their
// populations, assays, templates and directory records, into a database of
// 100,000 other cases; and the same file again, every case replaced. The
// time per case stays the same from the small file to the large one.
#include <benchmark/benchmark.h>

#include <string>

#include "cCaseImport.h"
#include "cDataLink.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTestDatabase.h"

namespace {

// Rows written in one text each, in one transaction.
void fill(cDataLink& link, int cases, int populations, const char* prefix) {
  link.begin();
  FXString sql = "INSERT INTO t_assays (id,title,solid,calculations_defs) VALUES('IBV','Bronchitis','0','Corrected "
                 "S/P'),('NDV','Newcastle','0','Raw OD');"
                 "INSERT INTO t_templates VALUES('T1','2026-01-01',1,1,'3\n-1000\t-1\t2\t3','0');"
                 "INSERT INTO t_vaccines VALUES('V1','Program','0','2\rIBV\n1\t2\rNDV\n3\t4','');";
  for (int o = 0; o < 50; o++)
    sql += FXStringFormat("INSERT INTO t_owners (id,ctperson,solid) VALUES('%sO%d','x','0');"
                          "INSERT INTO t_growers (id,ctperson,solid) VALUES('%sG%d','x','0');"
                          "INSERT INTO t_veterinarians (id,laboratory,solid) VALUES('%sV%d','x','0');"
                          "INSERT INTO t_breeds VALUES('%sB%d','x','0','');",
                          prefix, o, prefix, o, prefix, o, prefix, o);
  link.query(sql, false);
  sql = FXString::null;
  for (int p = 0; p < populations; p++) {
    sql += FXStringFormat("('%sP%d','','2024-01-01','%sB%d','','%sO%d','%sG%d','V1','','','','')", prefix, p, prefix,
                          p % 50, prefix, p % 50, prefix, p % 50);
    if (p % 500 == 499 || p == populations - 1) {
      link.query("INSERT INTO t_gnpopulations VALUES" + sql + ";", false);
      sql = FXString::null;
    } else {
      sql += ",";
    }
  }
  for (int i = 0; i < cases; i++) {
    FXString data = "0.1 0.12 1.2 1.1\n";
    for (int s = 0; s < 12; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    sql += FXStringFormat("('%sC%d','%sR%d','2026-12-01','Ana','---','%sV%d','%s','L1','2027-01-01','---',"
                          "'2026-11-30','0','1','%sP%d','5-0','12','T1','1','1','0','4','1','3\n-1000\t-1\t2\t3',"
                          "'%s','')",
                          prefix, i, prefix, i / 8, prefix, i % 50, i % 2 ? "NDV" : "IBV", prefix, i / 5,
                          data.text());
    if (i % 500 == 499 || i == cases - 1) {
      link.query("INSERT INTO t_gncases VALUES" + sql + ";", false);
      sql = FXString::null;
    } else {
      sql += ",";
    }
  }
  link.commit();
}

// The exchange file of `cases` cases and the lab's database; false (the
// run skipped) when either could not be made.
bool prepare(benchmark::State& state, const std::string& file, kvTestDatabase& db) {
  const int cases = static_cast<int>(state.range(0));
  cDataLink exchange;
  if (!exchange.open(file.c_str(), true, nullptr, true) || !db.opened()) {
    state.SkipWithError("no exchange file or database");
    return false;
  }
  fill(exchange, cases, cases / 5, "In");
  exchange.setProperty("database_species", "poultry");
  exchange.close();
  fill(*db.link(), 100000, 20000, "");
  return true;
}

void perCase(benchmark::State& state, cDataLink* link) {
  kvResult n = link->query("SELECT count(*) FROM t_gncases;", false);
  state.counters["cases"] = n ? n->getCellInt(0, 0) : 0;
  state.counters["per case"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_ImportCases(benchmark::State& state) {
  kvTempDir dir;
  const std::string file = dir.file("Shipped.kvpoultry");
  kvTestDatabase db("poultry", "Lab");
  if (!prepare(state, file, db)) return;
  // Boxes are answered, never shown: a failure ends the run.
  kvMessage::answers.assign(10, MBOX_CLICKED_OK);
  for (auto _ : state) {
    if (!cCaseImport::processData(file.c_str())) state.SkipWithError("not imported");
  }
  perCase(state, db.link());
}

// Every case of the file is known: each question is answered Yes, and each
// reading comes back into itself.
void BM_ReimportCases(benchmark::State& state) {
  kvTempDir dir;
  const std::string file = dir.file("Shipped.kvpoultry");
  kvTestDatabase db("poultry", "Lab");
  if (!prepare(state, file, db)) return;
  kvMessage::answers.assign(1, MBOX_CLICKED_OK);
  if (!cCaseImport::processData(file.c_str())) state.SkipWithError("not imported");
  for (auto _ : state) {
    kvMessage::shown.clear();
    kvMessage::answers.assign(static_cast<size_t>(state.range(0)), MBOX_CLICKED_YES);
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    if (!cCaseImport::processData(file.c_str()) || !kvMessage::answers.empty()) state.SkipWithError("not imported");
  }
  perCase(state, db.link());
}

}  // namespace

BENCHMARK(BM_ImportCases)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReimportCases)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
