// The case export: 10,000 cases with their populations, assays, templates
// and directory records, from a database of 20,000 cases.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "cCaseExport.h"
#include "cDataLink.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTestDatabase.h"

namespace {

void BM_ExportTenThousandCases(benchmark::State& state) {
  kvTestDatabase db("poultry", "Bench");
  kvTempDir out;
  const std::string target = out.file("Out.kvpoultry");
  // The link is taken before the opened check, and it is used only after that check passes.
  cDataLink* link = db.link();
  if (!db.opened()) {
    state.SkipWithError("no database");
    return;
  }
  // Boxes are answered, never shown: a failure ends the run.
  kvMessage::answers.assign(100000, MBOX_CLICKED_OK);
  // The directory records come first: 50 owners, growers and veterinarians, so that the
  // populations and cases below can refer to O0..O49, G0..G49 and V0..V49.
  FXString sql = "INSERT INTO t_assays (id,title,solid) VALUES('IBV','Bronchitis','0'),('NDV','Newcastle','0');"
                 "INSERT INTO t_templates VALUES('T1','2026-01-01','1','1','3\n-1000\t-1\t2\t3','0');"
                 "INSERT INTO t_vaccines VALUES('V1','Program','0','2\rIBV\n1\t2\rNDV\n3\t4','');";
  for (int o = 0; o < 50; o++)
    sql += FXStringFormat("INSERT INTO t_owners (id,ctperson,solid) VALUES('O%d','x','0');"
                          "INSERT INTO t_growers (id,ctperson,solid) VALUES('G%d','x','0');"
                          "INSERT INTO t_veterinarians (id,laboratory,solid) VALUES('V%d','x','0');",
                          o, o, o);
  link->query(sql, false);
  sql = FXString::null;
  // 4,000 populations, sent 500 to a text; 4,000 is a multiple of 500, so no rows are left unsent.
  for (int p = 0; p < 4000; p++) {
    sql += FXStringFormat("INSERT INTO t_gnpopulations VALUES('P%d','','2024-01-01','B1','B2','O%d','G%d','V1','',"
                          "'','','');",
                          p, p % 50, p % 50);
    if (p % 500 == 499) {
      link->query(sql, false);
      sql = FXString::null;
    }
  }
  std::vector<std::pair<FXString, FXString>> chosen;
  for (int i = 0; i < 20000; i++) {
    FXString data = "0.1 0.12 1.2 1.1\n";
    for (int s = 0; s < 12; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    // Case i belongs to reading i / 8 and to population i / 5, so cases 0..19999 use populations
    // P0..P3999, five cases each.
    sql += FXStringFormat("INSERT INTO t_gncases VALUES('C%d','R%d','2026-12-01','Ana','---','V%d','%s','L1',"
                          "'2027-01-01','---','2026-11-30','0','1','P%d','5-0','12','T1','1','1','0','4','1',"
                          "'3\n-1000\t-1\t2\t3','%s','');",
                          i, i / 8, i % 50, i % 2 ? "NDV" : "IBV", i / 5, data.text());
    // Only even cases are chosen, 10,000 of the 20,000; for them i % 2 is 0, so every chosen pair
    // names IBV.
    if (i % 2 == 0) chosen.push_back({i % 2 ? "NDV" : "IBV", FXStringFormat("C%d", i)});
    if (i % 1000 == 999) {
      link->query(sql, false);
      sql = FXString::null;
    }
  }
  // Only the export is timed; the database is filled once, before the loop.
  for (auto _ : state) {
    if (!cCaseExport::exportCases(chosen, target.c_str())) state.SkipWithError("not exported");
  }
}

}  // namespace

BENCHMARK(BM_ExportTenThousandCases)->Unit(benchmark::kMillisecond);
