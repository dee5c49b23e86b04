#include "kvGeneratedCases.h"

#include "cDataLink.h"

const char* const kvGeneratedAssaySql =
    "INSERT INTO t_assays (id, title, calculations_defs, factors_defs, titers_defs, bins_defs) VALUES ('AEV.qmv',"
    "'AEV','1\nCorrected S/P\t0.15\t>=\t0.15','100\t200\t300\t400','1\t1.544\t3.8738\tCorrected S/P\n399\t799',"
    "'0.15\t0.2');";

bool kvStoreGeneratedCases(cDataLink* link, int count) {
  FXString sql = kvGeneratedAssaySql;
  sql += "INSERT INTO t_templates VALUES ('T1','2026-01-01','1','1','3\n-1000\t-1\t2\t3\t-100','0');";
  for (int i = 0; i < count; i++) {
    FXString data = "0.1 0.12 1.2 1.1 \n";
    for (int s = 0; s < 12; s++) data += FXStringFormat("%.3f ", 0.05 + ((i + s) % 50) / 20.0);
    data.trim();
    sql += FXStringFormat(
        "INSERT INTO t_gncases VALUES ('C%d','R%d','2026-12-01','Ana','---','---','AEV.qmv','L1','2027-01-01','---',"
        "'2026-11-30','0','1','P%d','5-0','12','T1','1','1','%d','%d','1','3\n-1000\t-1\t2\t3\t-100','%s','');",
        i, i / 100, i % 7, (i % 100) / 7, 4 + (i % 7) * 12, data.text());
    if (i % 1000 == 999 || i == count - 1) {
      if (!link->query(sql, false)) return false;
      sql = FXString::null;
    }
  }
  return sql.empty() || link->query(sql, false) != nullptr;
}

std::vector<std::pair<FXString, FXString>> kvGeneratedSelection(int count, int step) {
  std::vector<std::pair<FXString, FXString>> chosen;
  for (int i = 0; i < count; i += step) chosen.push_back({"AEV.qmv", FXStringFormat("C%d", i)});
  return chosen;
}
