/*
 * Runs cReadingLoader against a temporary database that the fixture fills with two kit rows in
 * t_assays, population P1 and template T1; addCase then stores one case per insert. load() takes
 * (assay, case id) choices and groups them into readings, one per reading id, each holding its own
 * assay and template rows. The tests pin reading and case order and the status for incompatible,
 * empty or missing choices. They also check breeds from t_gnpopulations, zeros for short data and
 * a large selection, and how selectedItems reads the first two columns of selected cSortList rows.
 */
#include <sqlite3.h>

#include <vector>

#include "cDataLink.h"
#include "cReadingLoader.h"
#include "cSortList.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvSchema.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

namespace {

// Each test gets a fresh database file in its own temporary directory; SetUp must have run before
// addCase.
class StoredCases : public kvTest {
protected:
  kvTempDir dir;
  cDataLink link;

  void SetUp() override {
    kvTest::SetUp();
    ASSERT_TRUE(link.open(dir.file("Lab.kvpoultry").c_str(), true, nullptr, true));
    for (const sKit& k : {kitAEV(), kitPTRMC()}) {
      kvResult kit = kitRow(k);
      // Each kit cell is quoted and joined in column order, so the insert fills t_assays by
      // position.
      FXString sql = "INSERT INTO t_assays VALUES(";
      for (int c = 0; c < kit->getFieldCount(); c++)
        sql += FXString(c ? "," : "") + "'" + kit->getCellString(0, c) + "'";
      link.query(sql + ");");
    }
    link.query(
        "INSERT INTO t_gnpopulations (id, breed1, breed2) VALUES ('P1','Ross','Cobb');"
        "INSERT INTO t_templates VALUES ('T1','2026-01-01','1','1','3\n-1000\t-1\t2\t3\t-100','0');");
  }
  void TearDown() override {
    link.close();
    kvTest::TearDown();
  }

  void addCase(const char* id, const char* reading, const char* assay, int startPlate, int startCell, int plateCount,
               int count, const char* data, int alelisa = 1, const char* population = "P1") {
    FXString sql;
    // Reading goes in column 1, assay in 6, replicates 0 in 11, population in 13, count in 15,
    // alelisa in 18, and start plate, start cell and plate count in 19 to 21. The control codes
    // are the four of T1.
    sql.format(
        "INSERT INTO t_gncases VALUES ('%s','%s','2026-12-01','Ana','---','---','%s','L1','2027-01-01','---',"
        "'2026-11-30','0','1','%s','5-0','%d','T1','1','%d','%d','%d','%d','3\n-1000\t-1\t2\t3\t-100','%s','');",
        id, reading, assay, population, count, alelisa, startPlate, startCell, plateCount, data);
    link.query(sql);
  }
};

}  // namespace

TEST_F(StoredCases, OneReadingPerReadingIdOrderedByAssayAndPlate) {
  addCase("B", "R2", "PTRMC.tbr", 0, 4, 1, 1, "0.1 0.1 0.1 0.1 0.2 0.2 0.2 0.2\n0.5 0.6", 2);
  addCase("S2", "R1", "AEV.qmv", 0, 20, 1, 1, "0.1 0.1 1 1\n0.3");
  addCase("S1", "R1", "AEV.qmv", 0, 4, 1, 16, "0.1 0.1 1 1\n0.4");
  addCase("B2", "R3", "PTRMC.tbr", 0, 4, 1, 1, "0 0 0 0\n0 0", 2);  // not chosen
  std::vector<sReading> readings;
  // Mixing these AEV and PTRMC choices is refused as a whole: the status is KV_LOAD_INCOMPATIBLE
  // and readings stays empty.
  EXPECT_EQ(cReadingLoader::load(&link, {{"AEV.qmv", "S2"}, {"PTRMC.tbr", "B"}, {"AEV.qmv", "S1"}}, readings),
            KV_LOAD_INCOMPATIBLE);
  EXPECT_TRUE(readings.empty());

  // S1 and S2 share reading R1 and become one reading whose cases come in start-cell order, S1 (4)
  // before S2 (20), not in choice order.
  ASSERT_EQ(cReadingLoader::load(&link, {{"AEV.qmv", "S2"}, {"AEV.qmv", "S1"}}, readings), KV_LOAD_OK);
  ASSERT_EQ(readings.size(), 1u);
  ASSERT_EQ(readings[0].caseCount(), 2);
  EXPECT_EQ(text(readings[0].cases[0].id), "S1");
  EXPECT_EQ(text(readings[0].cases[1].id), "S2");
  EXPECT_EQ(text(readings[0].cases[0].breed1), "Ross");
  EXPECT_EQ(text(readings[0].cases[0].breed2), "Cobb");
  EXPECT_EQ(text(readings[0].formulaA), "Corrected S/P");
  EXPECT_EQ(readings[0].plateCount, 1);
  // Sample values are read with float precision.
  EXPECT_DOUBLE_EQ(readings[0].cases[0].sampleValues[0], static_cast<double>(0.4f));
  // kvMessage::shown stays empty: nothing was reported.
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(StoredCases, ReadingsOfSeveralAssaysComeInAssayOrder) {
  addCase("X", "R9", "ZZZ.tbr", 0, 4, 1, 1, "0.1 0.1 1 1\n0.3", 1, "P7");  // assay and population gone
  addCase("S1", "R1", "AEV.qmv", 0, 4, 1, 1, "0.1 0.1 1 1\n0.4");
  addCase("S3", "R1", "AEV.qmv", 2, 4, 1, 1, "0.1 0.1 1 1\n0.4");
  std::vector<sReading> readings;
  // ZZZ.tbr has no t_assays row and P7 no population, yet its case still loads, with an empty
  // formula and empty breeds.
  ASSERT_EQ(cReadingLoader::load(&link, {{"ZZZ.tbr", "X"}, {"AEV.qmv", "S3"}}, readings), KV_LOAD_OK);
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(text(readings[0].assayId), "AEV.qmv");
  EXPECT_EQ(readings[0].plateCount, 1);  // only the plate of the case chosen
  EXPECT_EQ(readings[0].cases[0].startPlate, 2);
  EXPECT_EQ(text(readings[1].assayId), "ZZZ.tbr");
  EXPECT_EQ(text(readings[1].formulaA), "");
  // The case of the second reading has readingIndex 1.
  EXPECT_EQ(readings[1].cases[0].readingIndex, 1);
  EXPECT_EQ(text(readings[1].cases[0].breed1), "");
}

// Readings of one assay come in the order their first chosen case was
// stored, each holding a whole assay and template row of its own; a
// population stored twice gives the breeds of its first row.
TEST_F(StoredCases, ReadingsOfOneAssayShareNothingButTheirDefinitions) {
  link.query("INSERT INTO t_gnpopulations (id, breed1, breed2) VALUES ('P2','Silkie',NULL),('P2','Other','Other');");
  addCase("A1", "R5", "AEV.qmv", 0, 4, 1, 1, "0.1 0.1 1 1\n0.3", 1, "P2");
  addCase("B1", "R4", "AEV.qmv", 0, 4, 1, 1, "0.1 0.1 1 1\n0.4");
  addCase("A2", "R5", "AEV.qmv", 1, 4, 1, 1, "0.1 0.1 1 1\n0.5");
  std::vector<sReading> readings;
  ASSERT_EQ(cReadingLoader::load(&link, {{"AEV.qmv", "B1"}, {"AEV.qmv", "A2"}, {"AEV.qmv", "A1"}}, readings),
            KV_LOAD_OK);
  ASSERT_EQ(readings.size(), 2u);
  // R5 comes first because A1 was stored before B1, though B1 was chosen first.
  EXPECT_EQ(text(readings[0].cases[0].readingId), "R5");
  EXPECT_EQ(text(readings[1].cases[0].readingId), "R4");
  EXPECT_EQ(text(readings[0].cases[0].breed1), "Silkie");
  EXPECT_EQ(text(readings[0].cases[0].breed2), "");
  EXPECT_EQ(text(readings[0].cases[1].breed1), "Ross");
  for (const sReading& r : readings) {
    ASSERT_TRUE(r.assayRow && r.templateRow);
    EXPECT_EQ(text(r.assayRow->getCellString(0, KV_ASSAY_ID)), "AEV.qmv");
    EXPECT_EQ(text(r.templateRow->getCellString(0, KV_TEMPLATE_ID)), "T1");
  }
  // The two readings hold distinct row objects, so resetting one reading's assay row leaves the
  // other's readable.
  EXPECT_NE(readings[0].assayRow.get(), readings[1].assayRow.get());
  readings[0].assayRow.reset();  // one reading's row goes, the other's stays
  EXPECT_EQ(text(readings[1].assayRow->getCellString(0, KV_ASSAY_TITLE)),
            text(kitRow(kitAEV())->getCellString(0, KV_ASSAY_TITLE)));
}

TEST_F(StoredCases, NothingChosenOrFound) {
  std::vector<sReading> readings;
  // An empty choice, an unknown id and a null link each give KV_LOAD_NONE.
  EXPECT_EQ(cReadingLoader::load(&link, {}, readings), KV_LOAD_NONE);
  EXPECT_EQ(cReadingLoader::load(&link, {{"AEV.qmv", "nosuch"}}, readings), KV_LOAD_NONE);
  EXPECT_EQ(cReadingLoader::load(nullptr, {{"AEV.qmv", "S1"}}, readings), KV_LOAD_NONE);
  // Apostrophes are taken out of the values, as everywhere else.
  addCase("O1", "R1", "AEV.qmv", 0, 4, 1, 1, "0.1 0.1 1 1\n0.4");
  EXPECT_EQ(cReadingLoader::load(&link, {{"AEV.qmv", "O'1"}}, readings), KV_LOAD_OK);
  EXPECT_TRUE(kvMessage::shown.empty());
}

// A data_defs with fewer values than the case needs loads with the missing
// values 0, however many are missing, also when it is the only case chosen.
TEST_F(StoredCases, ShortDataLoadsWithZeros) {
  const struct {
    const char* id;
    int plateCount, count;
    const char* data;
    std::vector<double> controls, samples;  // as stored; the rest 0
  } cases[] = {
      {"WHOLE", 1, 2, "0.1 0.2 1 2\n0.5 0.25", {0.1, 0.2, 1, 2}, {0.5, 0.25}},
      {"TWO MISSING", 1, 4, "0.1 0.2 1 2\n0.5 0.25", {0.1, 0.2, 1, 2}, {0.5, 0.25}},
      {"ONE PLATE OF SAMPLES MISSING", 2, 100, "0.1 0.2 1 2\n0.5 0.25", {0.1, 0.2, 1, 2}, {0.5, 0.25}},
      {"CONTROLS ONLY", 3, 200, "0.1 0.2 1 2 0.3", {0.1, 0.2, 1, 2, 0.3}, {}},
      {"EMPTY", 12, 1000, "", {}, {}},
  };
  // Each case has its own reading id, so each load sees exactly one case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    addCase(c.id, c.id, "AEV.qmv", 0, 4, c.plateCount, c.count, c.data);
    std::vector<sReading> readings;
    ASSERT_EQ(cReadingLoader::load(&link, {{"AEV.qmv", c.id}}, readings), KV_LOAD_OK);
    ASSERT_EQ(readings.size(), 1u);
    ASSERT_EQ(readings[0].caseCount(), 1);
    const sReadingCase& loaded = readings[0].cases[0];
    // The four control codes of T1 give four values per plate, so a case spanning 12 plates
    // expects 48.
    ASSERT_EQ(loaded.controlValues.size(), static_cast<size_t>(c.plateCount) * 4);
    ASSERT_EQ(loaded.sampleValues.size(), static_cast<size_t>(c.count));
    for (size_t i = 0; i < loaded.controlValues.size(); i++)
      EXPECT_EQ(loaded.controlValues[i], i < c.controls.size() ? static_cast<float>(c.controls[i]) : 0.0) << i;
    for (size_t i = 0; i < loaded.sampleValues.size(); i++)
      EXPECT_EQ(loaded.sampleValues[i], i < c.samples.size() ? static_cast<float>(c.samples[i]) : 0.0) << i;
    EXPECT_TRUE(kvMessage::shown.empty());
  }
}

TEST_F(StoredCases, LargeSelectionsLoad) {
  FXString sql;
  std::vector<std::pair<FXString, FXString>> chosen;
  // Cases fill 92 cells per plate from cell 4, so case 1499 lands on plate 1499 / 92 = 16 and 17
  // plates are used.
  for (int i = 0; i < 1500; i++) {
    FXString id = FXStringFormat("C%d", i);
    sql += "INSERT INTO t_gncases (id, reading_oid, assay_oid, count, startPlate, startCell, plateCount, "
           "orientation, alelisa, controls_defs, data_defs) VALUES ('" + id + "','R1','AEV.qmv','1','" +
           FXStringVal(i / 92) + "','" + FXStringVal(4 + i % 92) + "','1','1','1','3\n-1\t2\t-100','0.1 1\n0.5');";
    chosen.push_back({"AEV.qmv", id});
  }
  // All 1500 inserts run as one query string.
  link.query(sql);
  std::vector<sReading> readings;
  ASSERT_EQ(cReadingLoader::load(&link, chosen, readings), KV_LOAD_OK);
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].caseCount(), 1500);
  EXPECT_EQ(readings[0].plateCount, 17);
  EXPECT_TRUE(kvMessage::shown.empty());
}

class CaseSelection : public kvTest {};

TEST_F(CaseSelection, ItemTexts) {
  FXMainWindow window(app, "cases");
  cSortList list(&window);
  list.appendItem("AEV.qmv\tS1\t2026-12-01\t40");
  list.appendItem("AEV.qmv\tS2");
  // appendRow keeps a cell that holds a tab as one column, and selectedItems returns it whole.
  list.appendRow({"AEV.qmv", "S\t3", "2026-12-01"});
  for (FXint i = 0; i < list.getNumItems(); i++) list.selectItem(i);
  // Each selected row yields its first two columns; extra columns are ignored and a two-column row
  // works.
  auto s = cReadingLoader::selectedItems(list);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(text(s[0].first), "AEV.qmv");
  EXPECT_EQ(text(s[0].second), "S1");
  EXPECT_EQ(text(s[1].second), "S2");
  EXPECT_EQ(text(s[2].second), "S\t3");
}
