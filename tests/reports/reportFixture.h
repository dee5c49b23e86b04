#pragma once
// The stored cases every report test starts from: a poultry database (the
// built-in kits present) with templates, populations, a baseline and a
// vaccination program made through their managers, and cases stored as the
// readings core stores them.
#include <fx.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cAssayManager.h"
#include "cBaselineManager.h"
#include "cCaseManager.h"
#include "cPopulationManager.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "cVaccineManager.h"
#include "kvKits.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

// Controls of every fixture template: A1, B1 negative; C1, D1 positive.
inline const char* const kReportControls = "3\n-1000\t-1\t2\t3\t-100";

// One stored case. ODs: per plate the four controls (eight with paired
// wells), then the samples, replicate after replicate, both wells of a pair.
struct sStoredCase {
  sStoredCase(std::string caseId, std::string readingId, std::string assayId = "AEV.qmv")
      : id(std::move(caseId)), reading(std::move(readingId)), assay(std::move(assayId)) {}
  std::string id, reading, assay;
  int startPlate = 0, startCell = 4, plateCount = 1;
  int count = 1, replicates = 0;
  std::vector<double> samples;       // empty: 0.5 for every well
  std::vector<double> controls;      // empty: negatives 0.1, positives 1.1 on every plate
  int alelisa = 1, orientation = 1;
  std::string population = "Flock1", age = "4-2", bleedDate = "2026-11-30";
  std::string templateId = "T1";
  std::string controlText = kReportControls;
  std::string data;  // set: stored as it stands
};

class kvReportFixture {
public:
  kvReportFixture() : db(new kvTestDatabase("poultry", "Reports")) {
    for (const sKitObject& k : kvKitList("poultry"))
      cAssayManager::addAssay(db->link(), k.id, k.solid, k.title, k.filterA, k.filterB, k.factors_defs,
                              k.calculations_defs, k.titers_defs, k.bins_defs, k.comments, k.rules_defs);
    cTemplateManager::addTemplate("T1", "2026-01-01", 1, 1, kReportControls, "0");
    cTemplateManager::addTemplate("TP", "2026-01-01", 1, 2, kReportControls, "0");
    cPopulationManager::addPopulation("Flock1", "---", "2026-10-01", "Ross", "Cobb", "---", "---", "VP1", "---",
                                      "---", "---", "");
    cPopulationManager::addPopulation("Flock2", "---", "2026-10-01", "Hubbard", "", "---", "---", "---", "---",
                                      "---", "---", "");
    cBaselineManager::addBaseline("BL1", "3-0\t5-6\t200\t800\t500", "");
    cVaccineManager::addVaccine("VP1", "Broiler program", "AEV.qmv\t2-0", "");
    // Calculation B beside A, titers with groups, no bins.
    cAssayManager::addAssay("CALB.usr", "Two calculations", "410", "0", "100\t100\t100\t100",
                            "2\nCorrected S/P\t0.2\t>=\t0\nRaw OD\t0.5\t>=\t0.3", "1\t1.0\t3.0\tCorrected S/P\n500\t1000",
                            "0", "", "");
    // Neither titers nor bins; calculation A mirrored.
    cAssayManager::addAssay("PLAIN.usr", "Without titers", "410", "0", "100\t100\t100\t100",
                            "1\nRaw OD\t0.5\t<=\t0.8", "0\t0\t0\tRaw OD", "0", "", "");
  }

  // Stores a case through the case manager, as a save or an import does.
  bool store(const sStoredCase& c) {
    const std::string data = dataOf(c);
    return cCaseManager::addCase(db->link(), c.id.c_str(), c.reading.c_str(), "2026-12-01", "Ana", "---", "---",
                                 c.assay.c_str(), "L1", "2027-06-01", "Serum", c.bleedDate.c_str(), c.replicates, 1,
                                 c.population.c_str(), c.age.c_str(), c.count, c.templateId.c_str(), c.orientation,
                                 c.alelisa, c.startPlate, c.startCell, c.plateCount, c.controlText.c_str(),
                                 data.c_str(), "");
  }

  // Many cases in one text, so one transaction (one a case takes minutes for
  // thousands); the same rows as store() writes.
  bool storeAll(const std::vector<sStoredCase>& cases) {
    std::string sql;
    for (const sStoredCase& c : cases) {
      char head[512];
      snprintf(head, sizeof(head),
               "INSERT INTO t_gncases VALUES ('%s','%s','2026-12-01','Ana','---','---','%s','L1','2027-06-01',"
               "'Serum','%s','%d','1','%s','%s','%d','%s','%d','%d','%d','%d','%d',",
               c.id.c_str(), c.reading.c_str(), c.assay.c_str(), c.bleedDate.c_str(), c.replicates,
               c.population.c_str(), c.age.c_str(), c.count, c.templateId.c_str(), c.orientation, c.alelisa,
               c.startPlate, c.startCell, c.plateCount);
      sql += head + ("'" + c.controlText + "','" + dataOf(c) + "','');");
    }
    return db->exec(sql);
  }

  // The stored data text of a case: control ODs, a line break, sample ODs.
  static std::string dataOf(const sStoredCase& c) {
    if (!c.data.empty()) return c.data;
    const int w = c.alelisa == 2 && c.orientation == 1 ? 2 : 1;
    std::string data;
    for (int p = 0; p < c.plateCount; p++)
      for (int k = 0; k < 4; k++)
        for (int kk = 0; kk < w; kk++) {
          size_t i = (static_cast<size_t>(p) * 4 + k) * w + kk;
          double v = i < c.controls.size() ? c.controls[i] : (k < 2 ? 0.1 : 1.1);
          data += (data.empty() ? "" : " ") + number(v);
        }
    data += "\n";
    const size_t n = static_cast<size_t>(c.count) * (c.replicates + 1) * w;
    for (size_t i = 0; i < n; i++) data += (i ? " " : "") + number(i < c.samples.size() ? c.samples[i] : 0.5);
    return data;
  }

  // A case list as the case browser shows it (assay, case, ...), with the
  // given rows selected.
  static void fill(cSortList* list, const std::vector<std::pair<std::string, std::string>>& rows,
                   const std::vector<int>& selected) {
    list->clearItems();
    for (auto& r : rows) list->appendRow({r.first.c_str(), r.second.c_str(), "2026-11-30"});
    for (int i : selected) list->selectItem(i);
  }

  static std::string number(double v) {
    char s[32];
    snprintf(s, sizeof(s), "%g", v);
    return s;
  }

  std::unique_ptr<kvTestDatabase> db;
};

// The base of the report tests without windows: each test over a new fixture.
class ReportDataTest : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    fx.reset(new kvReportFixture);
  }
  void TearDown() override {
    fx.reset();
    kvTest::TearDown();
  }
  std::unique_ptr<kvReportFixture> fx;
};
