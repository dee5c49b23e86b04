#pragma once
// Stored cases for the tests of baselines computed from cases: rows written
// as a reading saves them, over two assays whose titer is 100 x OD / mean of
// the positive controls, times the case factor (one single-well, one paired).
#include <fx.h>

#include <string>

#include "kvTestDatabase.h"

namespace kvBaselineCases {

const int kPoultry = 7;  // minor units (days) in a major unit (week)
// Negative controls at positions 0 and 1, positive ones at 2 and 3.
inline const char* const kFourControls = "3\n-1000\t-1\t2\t3\t-100";

// A stored case row, as a reading saves it.
struct sCase {
  std::string id, reading = "R1", assay = "RAW.tst";
  int count = 1, replicates = 0, factor = 1;
  std::string age = "3-0";
  int alelisa = 1, startPlate = 0, startCell = 4, plateCount = 1;
  std::string controls = kFourControls;
  std::string data;  // control line, LF, sample line
};

// ODs of n samples, all the same.
inline std::string same(int n, const char* od) {
  std::string s;
  for (int i = 0; i < n; i++) s += std::string(i ? " " : "") + od;
  return s;
}

// The assays (RAW.tst and ALT.tst single-well, PAIR.tst paired; slope 1,
// intercept 2 of the titer line), one without titers (NOTITER.tst) and the
// population of every case.
inline bool addAssays(kvTestDatabase& db) {
  return db.exec("INSERT INTO t_assays VALUES('RAW.tst','Raw','0','405','0','100\t200\t300\t400',"
                 "'1\nRaw S/P\t0.5\t>=\t0.5','1\t1\t2\tRaw S/P','','','');") &&
         db.exec("INSERT INTO t_assays VALUES('PAIR.tst','Paired','0','405','0','100\t200\t300\t400',"
                 "'1\n2xELISA S/P\t0.5\t>=\t0.5','1\t1\t2\t2xELISA S/P','','','');") &&
         db.exec("INSERT INTO t_assays VALUES('ALT.tst','Another','0','405','0','100\t200\t300\t400',"
                 "'1\nRaw S/P\t0.5\t>=\t0.5','1\t1\t2\tRaw S/P','','','');") &&
         db.exec("INSERT INTO t_assays VALUES('NOTITER.tst','No titers','0','405','0','100\t200\t300\t400',"
                 "'1\nRaw S/P\t0.5\t>=\t0.5','0\t1\t2\tRaw S/P','','','');") &&
         db.exec("INSERT INTO t_gnpopulations (id, breed1, breed2) VALUES ('P1','Ross','Cobb');");
}

// The SQL that stores a case.
inline std::string insertSql(const sCase& c) {
  FXString sql;
  sql.format("INSERT INTO t_gncases VALUES ('%s','%s','2026-12-01','Ana','---','---','%s','L1','2027-01-01','---',"
             "'2026-11-30','%d','%d','P1','%s','%d','T1','1','%d','%d','%d','%d','%s','%s','');",
             c.id.c_str(), c.reading.c_str(), c.assay.c_str(), c.replicates, c.factor, c.age.c_str(), c.count,
             c.alelisa, c.startPlate, c.startCell, c.plateCount, c.controls.c_str(), c.data.c_str());
  return sql.text();
}

}  // namespace kvBaselineCases
