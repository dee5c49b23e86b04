#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "cDataLink.h"
#include "cPlateEvaluator.h"
#include "cReadingIdMaker.h"
#include "cReadingLoader.h"
#include "cReadingSaver.h"
#include "kvGeneratedCases.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvOtherProcess.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "readingsTestSupport.h"

namespace {

const char* const kControls = "3\n-1000\t-1\t2\t3\t-100";  // A1, B1 negative; C1, D1 positive
const time_t kNow = 1765700000;

std::string dayOf(time_t t) {
  struct tm local;
  localtime_r(&t, &local);
  char s[16];
  strftime(s, sizeof(s), "%Y-%m-%d", &local);
  return s;
}

sEvalOptions allChecks() {
  sEvalOptions o;
  o.selectedCase = 0;
  for (bool& c : o.checks) c = true;
  return o;
}

class SavedCases : public kvTest {
protected:
  std::unique_ptr<kvTestDatabase> db;
  int researched = 0;
  std::vector<std::pair<int, std::string>> renamed;

  void SetUp() override {
    kvTest::SetUp();
    db.reset(new kvTestDatabase);
    ASSERT_TRUE(db->opened());
    for (const sKit& kit : {kitAEV(), kitPTRMC()}) {
      kvResult row = kitRow(kit);
      std::vector<FXString> cells;
      FXString sql = "INSERT INTO t_assays VALUES(";
      for (int c = 0; c < row->getFieldCount(); c++) {
        sql += c ? ",?" : "?";
        cells.push_back(row->getCellString(0, c));
      }
      db->link()->queryBound(sql + ");", cells);
    }
    db->exec("INSERT INTO t_gnpopulations (id, birthDate, breed1, breed2) VALUES ('P1','2026-10-01','Ross','Cobb');");
    kvHooks.researchCaseBrowser = [this] { researched++; };
  }
  void TearDown() override {
    kvHooks.researchCaseBrowser = nullptr;
    db.reset();
    kvTest::TearDown();
  }

  // A new reading of a template stored as id, its id made as a new reading makes it.
  sReading make(const sKit& kit, const std::string& id, int orientation, int alelisa, const std::string& controls,
                const std::string& cases, sPlates& plates, time_t now = kNow) {
    storeTemplate(id, orientation, alelisa, controls, cases);
    return built(kit, id, orientation, alelisa, controls, cases, plates, cReadingIdMaker::make(db->link(), now));
  }
  void storeTemplate(const std::string& id, int orientation, int alelisa, const std::string& controls,
                     const std::string& cases) {
    kvResult templ = templateRow(id, orientation, alelisa, controls, cases);
    std::vector<FXString> cells;
    for (int c = 0; c < 6; c++) cells.push_back(templ->getCellString(0, c));
    db->link()->queryBound("INSERT INTO t_templates VALUES(?,?,?,?,?,?);", cells);
  }
  // The same reading with the id given, its template not stored.
  static sReading built(const sKit& kit, const std::string& id, int orientation, int alelisa,
                        const std::string& controls, const std::string& cases, sPlates& plates,
                        const FXString& readingId) {
    sNewReadingInfo info;
    info.lot = "L7";
    info.expDate = "2027-06-30";
    info.technician = "Ana";
    info.readingDate = "2026-12-14";
    info.readingId = readingId;
    info.noBreed = "N/A";
    sReading r;
    EXPECT_TRUE(cReadingBuilder::buildNew(r, kitRow(kit), templateRow(id, orientation, alelisa, controls, cases),
                                          static_cast<int>(plates.ods.size()), plates.ptrs.data(), info));
    return r;
  }

  bool save(std::vector<sReading>& readings, bool& saved, bool& isNew, time_t now = kNow) {
    return cReadingSaver::save(readings, saved, isNew, now, [this](int row, const sReadingCase& c) {
      renamed.push_back({row, text(c.id)});
    });
  }

  // The stored row of a case, cell by cell.
  std::vector<std::string> stored(const std::string& id, const std::string& assay) {
    kvResult r =
        db->link()->queryBound("SELECT * FROM t_gncases WHERE id=? AND assay_oid=?;", {id.c_str(), assay.c_str()});
    std::vector<std::string> cells;
    for (int c = 0; r && r->getRowCount() == 1 && c < r->getFieldCount(); c++) cells.push_back(text(r->getCellString(0, c)));
    return cells;
  }

  std::vector<sReading> load(const std::vector<std::pair<FXString, FXString>>& chosen, int expected = KV_LOAD_OK) {
    std::vector<sReading> readings;
    EXPECT_EQ(cReadingLoader::load(db->link(), chosen, readings), expected);
    return readings;
  }
  std::vector<std::pair<FXString, FXString>> all(const sReading& r) {
    std::vector<std::pair<FXString, FXString>> chosen;
    for (const sReadingCase& c : r.cases) chosen.push_back({r.assayId, c.id});
    return chosen;
  }
};

// Plates with every OD a multiple of 1/16: exact in six digits and in single
// precision, so a stored reading evaluates exactly as the one that was read.
sPlates exactPlates(int n) {
  sPlates p(n);
  for (int k = 0; k < n; k++)
    for (int w = 0; w < 96; w++) p.ods[k][w] = ((w * 29 + k * 7) % 40) / 16.0;
  for (int k = 0; k < n; k++) {
    p.set(k, "A1", 0.125);
    p.set(k, "B1", 0.0625 * (k + 1));
    p.set(k, "C1", 1.25);
    p.set(k, "D1", 1.0 + 0.125 * k);
  }
  return p;
}

void expectSameEvaluation(const sReading& a, const sReading& b) {
  sEvalResult ra, rb;
  cPlateEvaluator::evaluate(&a, 1, allChecks(), ra);
  cPlateEvaluator::evaluate(&b, 1, allChecks(), rb);
  ASSERT_EQ(ra.plates.size(), rb.plates.size());
  for (size_t p = 0; p < ra.plates.size(); p++) {
    EXPECT_DOUBLE_EQ(ra.plates[p].na, rb.plates[p].na) << p;
    EXPECT_DOUBLE_EQ(ra.plates[p].pa, rb.plates[p].pa) << p;
    EXPECT_EQ(ra.plates[p].valid, rb.plates[p].valid) << p;
  }
  ASSERT_EQ(ra.rows.size(), rb.rows.size());
  for (size_t i = 0; i < ra.rows.size(); i++) {
    const sSampleRow &x = ra.rows[i], &y = rb.rows[i];
    EXPECT_EQ(x.plate, y.plate) << i;
    EXPECT_EQ(x.well, y.well) << i;
    EXPECT_DOUBLE_EQ(x.od, y.od) << i;
    EXPECT_DOUBLE_EQ(x.ratioA, y.ratioA) << i;
    EXPECT_DOUBLE_EQ(x.titer, y.titer) << i;
    EXPECT_EQ(x.classA, y.classA) << i;
  }
  ASSERT_EQ(ra.cases.size(), rb.cases.size());
  for (size_t c = 0; c < ra.cases.size(); c++)
    for (int k = 0; k < 4; k++) EXPECT_EQ(ra.cases[c].counts[k], rb.cases[c].counts[k]) << c;
}

}  // namespace

TEST_F(SavedCases, WorkedReadingsAreStoredColumnByColumn) {
  sPlates plates(1);
  const char* ods[][2] = {{"A1", "0.1"}, {"B1", "0.12"},      {"C1", "1.2345678"}, {"D1", "1.1"},
                          {"E1", "0.5"}, {"F1", "0.25"},      {"G1", "4.001"},     {"H1", "-0.2"},
                          {"A2", "0"},   {"B2", "0.3333333"}, {"C2", "2"},         {"D2", "0.00001"}};
  for (auto& od : ods) plates.set(0, od[0], std::atof(od[1]));
  std::vector<sReading> readings;
  readings.push_back(make(kitAEV(), "T1", 1, 1, kControls,
                          "2\nC1\t3\tP9\t2026-11-30\t5-0\t1\t2\nC2\t2\tP1\t2026-11-29\t4-6\t0\t1", plates));
  const std::string id = text(readings[0].cases[0].readingId);
  bool saved = false, isNew = true;
  EXPECT_TRUE(save(readings, saved, isNew));
  EXPECT_TRUE(saved);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(researched, 1);
  EXPECT_TRUE(kvMessage::shown.empty());

  // Negative ODs are 0; six significant digits; the last blank is trimmed.
  const std::vector<std::vector<std::string>> expected = {
      {"C1", id, "2026-12-14", "Ana", "---", "---", "AEV.qmv", "L7", "2027-06-30", "---", "2026-11-30", "1", "2", "P9",
       "5-0", "3", "T1", "1", "1", "0", "4", "1", kControls, "0.1 0.12 1.23457 1.1 \n0.5 0.25 4.001 0 0 0.333333", ""},
      {"C2", id, "2026-12-14", "Ana", "---", "---", "AEV.qmv", "L7", "2027-06-30", "---", "2026-11-29", "0", "1", "P1",
       "4-6", "2", "T1", "1", "1", "0", "10", "1", kControls, "0.1 0.12 1.23457 1.1 \n2 1E-05", ""}};
  const char* columns[] = {"id",      "reading_oid", "readingDate",  "technician",  "reason",        "veterinarian_oid",
                           "assay_oid", "lot",      "expirationDate", "spType",    "bleedDate",     "replicates",
                           "factor",  "population_oid", "age",      "count",       "template_oid",  "orientation",
                           "alelisa", "startPlate", "startCell",    "plateCount",  "controls_defs", "data_defs",
                           "comments"};
  for (const auto& want : expected) {
    std::vector<std::string> got = stored(want[0], "AEV.qmv");
    ASSERT_EQ(got.size(), 25u) << want[0];
    for (int c = 0; c < 25; c++) EXPECT_EQ(got[c], want[c]) << want[0] << " " << columns[c];
  }
  // P9 did not exist: made with today's birth date; P1 is left as it was.
  EXPECT_EQ(db->rows("SELECT * FROM t_gnpopulations WHERE id='P9';"),
            std::vector<std::string>{"P9||" + dayOf(kNow) + "|---|---|---|---|---||||"});
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations;"), "2");

  // Saved and unchanged: nothing is written.
  db->exec("DELETE FROM t_gncases;");
  EXPECT_TRUE(save(readings, saved, isNew));
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gncases;"), "0");
}

TEST_F(SavedCases, PairedWellsOnlyDownTheColumns) {
  struct sCase {
    int orientation;
    const char* start;  // stored start cell
    int sampleValues;   // line 2 values of 2 samples, 1 replicate
  } cases[] = {{1, "4", 8}, {2, "4", 4}};
  for (const sCase& k : cases) {
    SCOPED_TRACE(k.orientation);
    db->exec("DELETE FROM t_gncases;DELETE FROM t_templates;");
    sPlates plates = exactPlates(1);
    std::vector<sReading> readings;
    readings.push_back(make(kitPTRMC(), "TP", k.orientation, 2, kControls, "1\nB1\t2\tP1\t\t\t1\t1", plates));
    bool saved = false, isNew = true;
    ASSERT_TRUE(save(readings, saved, isNew));
    std::vector<std::string> row = stored("B1", "PTRMC.tbr");
    ASSERT_EQ(row.size(), 25u);
    EXPECT_EQ(row[17], std::to_string(k.orientation));
    EXPECT_EQ(row[18], "2");  // the template's flag, whatever the orientation
    EXPECT_EQ(row[20], k.start);
    std::string data = row[23];
    std::vector<FXString> values = cDefinitionTexts::split(data.substr(data.find('\n') + 1).c_str(), ' ');
    EXPECT_EQ(static_cast<int>(values.size()), k.sampleValues);

    // Loaded back with the same rule: the same wells, the same evaluation.
    std::vector<sReading> back = load(all(readings[0]));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].pairMode(), k.orientation == 1);
    EXPECT_EQ(back[0].cases[0].sampleValues, readings[0].cases[0].sampleValues);
    EXPECT_EQ(back[0].cases[0].controlValues, readings[0].cases[0].controlValues);
    expectSameEvaluation(readings[0], back[0]);
  }
}

TEST_F(SavedCases, SaveThenLoadGivesTheSamePlatesAndEvaluation) {
  sPlates plates = exactPlates(3);
  std::vector<sReading> readings;
  // C2 runs from plate 1 onto plate 2; C3 has replicates.
  readings.push_back(make(kitAEV(), "T1", 1, 1, kControls,
                          "3\nC1\t92\tP1\t2026-11-30\t5-0\t0\t1\nC2\t100\tP1\t2026-11-30\t5-0\t0\t2\n"
                          "C3\t20\tP1\t2026-11-30\t5-0\t2\t3",
                          plates));
  bool saved = false, isNew = true;
  ASSERT_TRUE(save(readings, saved, isNew));
  std::vector<sReading> back = load(all(readings[0]));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].plateCount, 3);
  ASSERT_EQ(back[0].caseCount(), 3);
  for (int i = 0; i < 3; i++) {
    const sReadingCase &a = readings[0].cases[i], &b = back[0].cases[i];
    SCOPED_TRACE(text(a.id));
    EXPECT_EQ(text(b.id), text(a.id));
    EXPECT_EQ(text(b.readingId), text(a.readingId));
    EXPECT_EQ(b.startPlate, a.startPlate);
    EXPECT_EQ(b.startCell, a.startCell);
    EXPECT_EQ(b.plateCount, a.plateCount);
    EXPECT_EQ(b.replicates, a.replicates);
    EXPECT_EQ(b.factor, a.factor);
    EXPECT_EQ(b.sampleValues, a.sampleValues);
    EXPECT_EQ(b.controlValues, a.controlValues);
  }
  EXPECT_EQ(back[0].cases[1].plateCount, 2);
  expectSameEvaluation(readings[0], back[0]);

  // Saving the loaded reading again, unchanged, rewrites the very same rows.
  std::vector<std::string> before = db->rows("SELECT * FROM t_gncases ORDER BY id;");
  bool savedBack = false, isNewBack = false;
  EXPECT_TRUE(save(back, savedBack, isNewBack, kNow + 86400 * 3));
  EXPECT_EQ(db->rows("SELECT * FROM t_gncases ORDER BY id;"), before);
}

TEST_F(SavedCases, OnlyChangedControlsGiveStoredCasesANewReadingId) {
  sPlates plates = exactPlates(2);
  std::vector<sReading> first;
  first.push_back(make(kitAEV(), "T1", 1, 1, kControls,
                       "3\nC1\t40\tP1\t\t\t0\t1\nC2\t40\tP1\t\t\t0\t1\nC3\t92\tP1\t\t\t0\t1", plates));
  std::vector<sReading> second;
  second.push_back(make(kitAEV(), "T2", 1, 1, kControls, "1\nD1\t40\tP1\t\t\t0\t1", plates));
  const std::string idA = text(first[0].cases[0].readingId), idB = text(second[0].cases[0].readingId);
  EXPECT_NE(idA, idB);  // made in the same second
  bool savedA = false, newA = true, savedB = false, newB = true;
  ASSERT_TRUE(save(first, savedA, newA));
  ASSERT_TRUE(save(second, savedB, newB));
  EXPECT_EQ(db->rows("SELECT DISTINCT reading_oid FROM t_gncases ORDER BY id;"),
            (std::vector<std::string>{idA, idB}));

  // Both loaded into one window; C2's sample and C1's control edited, as is
  // D1's control. Saved in one second: the two readings get two new ids.
  std::vector<sReading> both = load({{"AEV.qmv", "C1"}, {"AEV.qmv", "C2"}, {"AEV.qmv", "C3"}, {"AEV.qmv", "D1"}});
  ASSERT_EQ(both.size(), 2u);
  sReading& a = text(both[0].cases[0].readingId) == idA ? both[0] : both[1];
  sReading& b = &a == &both[0] ? both[1] : both[0];
  a.cases[0].controlValues[2] = 2.5;
  a.cases[1].sampleValues[3] = 0.75;
  b.cases[0].controlValues[0] = 0.5;
  bool saved = false, isNew = false;
  ASSERT_TRUE(save(both, saved, isNew, kNow + 60));
  std::string newA1 = stored("C1", "AEV.qmv")[1], newD1 = stored("D1", "AEV.qmv")[1];
  EXPECT_NE(newA1, idA);
  EXPECT_NE(newD1, idB);
  EXPECT_NE(newA1, newD1);
  EXPECT_EQ(newA1.rfind(std::to_string(kNow + 60), 0), 0u);
  EXPECT_EQ(stored("C2", "AEV.qmv")[1], idA);  // samples only: keeps its id
  EXPECT_EQ(stored("C3", "AEV.qmv")[1], idA);
  EXPECT_EQ(text(a.cases[0].readingId), newA1);
  std::vector<sReading> again = load({{"AEV.qmv", "C2"}});
  ASSERT_EQ(again.size(), 1u);
  EXPECT_DOUBLE_EQ(again[0].cases[0].sampleValues[3], 0.75);
}

TEST_F(SavedCases, DuplicateQuestion) {
  auto existing = [this](const char* id, const char* assay) {
    db->exec(std::string("INSERT INTO t_gncases (id, assay_oid, readingDate, data_defs) VALUES ('") + id + "','" +
             assay + "','2020-01-01','old');");
  };
  existing("S1", "AEV.qmv");
  existing("S1_1", "AEV.qmv");
  existing("S2", "AEV.qmv");
  existing("S3", "AEV.qmv");
  existing("S4", "PTRMC.tbr");  // another assay's case: no question
  sPlates plates = exactPlates(1);
  std::vector<sReading> readings;
  readings.push_back(make(kitAEV(), "T1", 1, 1, kControls,
                          "4\nS1\t2\tP5\t\t\t0\t1\nS2\t2\tP6\t\t\t0\t1\nS3\t2\tP7\t\t\t0\t1\nS4\t2\tP8\t\t\t0\t1", plates));
  const std::string readingId = text(readings[0].cases[0].readingId);
  bool saved = false, isNew = true;
  // S1: No (renamed past S1_1), S2: Cancel, S3: Yes (overwritten).
  kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_CANCEL, MBOX_CLICKED_YES};
  EXPECT_FALSE(save(readings, saved, isNew, kNow + 86400));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(isNew);
  ASSERT_EQ(kvMessage::shown.size(), 3u);
  EXPECT_EQ(text(kvMessage::shown[0].text), "S1\n\n" + lang("str_cseman_duplicate"));
  kvExpectStartsOnNo(lang("str_cseman_duplicate").c_str());
  EXPECT_EQ(text(kvMessage::shown[1].caption), lang("str_question"));
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::QUESTION);
  EXPECT_EQ(researched, 1);

  // No: stored as S1_2, the window told about row 0; S1 and S1_1 untouched.
  EXPECT_EQ(renamed, (std::vector<std::pair<int, std::string>>{{0, "S1_2"}}));
  EXPECT_EQ(text(readings[0].cases[0].id), "S1_2");
  EXPECT_EQ(stored("S1_2", "AEV.qmv").size(), 25u);
  EXPECT_EQ(stored("S1", "AEV.qmv")[23], "old");
  EXPECT_EQ(stored("S1_1", "AEV.qmv")[23], "old");
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P5';"), "1");
  // Cancel: S2 as it was, P6 not made.
  EXPECT_EQ(stored("S2", "AEV.qmv")[23], "old");
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P6';"), "0");
  // Yes: today's date, the new ODs, no population made.
  std::vector<std::string> s3 = stored("S3", "AEV.qmv");
  EXPECT_EQ(s3[2], dayOf(kNow + 86400));
  EXPECT_NE(s3[23], "old");
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P7';"), "0");
  // S4 of the other assay asked nothing and was added beside it.
  EXPECT_EQ(stored("S4", "AEV.qmv").size(), 25u);
  EXPECT_EQ(stored("S4", "PTRMC.tbr")[23], "old");

  // Still new: the next save asks about every case that now exists.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_YES, MBOX_CLICKED_YES, MBOX_CLICKED_YES};
  EXPECT_TRUE(save(readings, saved, isNew, kNow + 86400));
  EXPECT_EQ(kvMessage::shown.size(), 4u);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gncases;"), "7");
  // The rows the first save stored hold the reading's id as this window's:
  // the retry keeps it, and the reading stays one.
  EXPECT_EQ(db->rows("SELECT DISTINCT reading_oid FROM t_gncases WHERE assay_oid='AEV.qmv' AND "
                     "id IN ('S1_2','S2','S3','S4');"),
            std::vector<std::string>{readingId});
}

TEST_F(SavedCases, MissingPlateLeavesAGap) {
  sPlates plates = exactPlates(3);
  std::vector<sReading> readings;
  readings.push_back(make(kitAEV(), "T1", 1, 1, kControls,
                          "3\nC1\t92\tP1\t\t\t0\t1\nC2\t92\tP1\t\t\t0\t1\nC3\t92\tP1\t\t\t0\t1", plates));
  bool saved = false, isNew = true;
  ASSERT_TRUE(save(readings, saved, isNew));
  std::vector<sReading> back = load({{"AEV.qmv", "C3"}, {"AEV.qmv", "C1"}});
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].plateCount, 2);
  ASSERT_EQ(back[0].caseCount(), 2);
  EXPECT_EQ(back[0].cases[1].startPlate, 2);
  sEvalResult res;
  cPlateEvaluator::evaluate(back.data(), 1, allChecks(), res);
  ASSERT_EQ(res.plates.size(), 2u);
  EXPECT_EQ(res.plates[1].readingPlate, 2);
  EXPECT_DOUBLE_EQ(res.plates[1].na, (0.125 + 0.1875) / 2);  // plate 3's own controls
  EXPECT_DOUBLE_EQ(res.plates[1].pa, (1.25 + 1.25) / 2);

  // Saved again with C3's controls changed: C3 alone moves to a new reading
  // id and stays on its plate.
  const std::string id = text(readings[0].cases[0].readingId);
  back[0].cases[1].controlValues[0] = 0.25;
  bool savedBack = false, isNewBack = false;
  ASSERT_TRUE(save(back, savedBack, isNewBack, kNow + 5));
  EXPECT_EQ(stored("C1", "AEV.qmv")[1], id);
  EXPECT_EQ(stored("C2", "AEV.qmv")[1], id);
  EXPECT_NE(stored("C3", "AEV.qmv")[1], id);
  EXPECT_EQ(stored("C3", "AEV.qmv")[19], "2");
}

TEST_F(SavedCases, TemplateWithoutControls) {
  sPlates plates(1);
  plates.set(0, "A1", 0.5);
  plates.set(0, "B1", 0.625);
  plates.set(0, "C1", 0.75);
  plates.set(0, "D1", 1.5);
  std::vector<sReading> readings;
  readings.push_back(make(kitAEV(), "T0", 1, 1, "3\n-100", "1\nN1\t4\tP1\t\t\t0\t1", plates));
  bool saved = false, isNew = true;
  ASSERT_TRUE(save(readings, saved, isNew));
  EXPECT_EQ(stored("N1", "AEV.qmv")[23], "0.5 0.625 0.75 1.5");  // the line feed went with the trim

  std::vector<sReading> back = load({{"AEV.qmv", "N1"}});
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].cases[0].sampleValues, (std::vector<double>{0.5, 0.625, 0.75, 1.5}));
  EXPECT_TRUE(back[0].cases[0].controlValues.empty());

  // Saved again (a sample edited): the reading keeps its id.
  back[0].cases[0].sampleValues[0] = 0.25;
  bool savedBack = false, isNewBack = false;
  ASSERT_TRUE(save(back, savedBack, isNewBack, kNow + 7));
  std::vector<std::string> row = stored("N1", "AEV.qmv");
  EXPECT_EQ(row[1], text(readings[0].cases[0].readingId));
  EXPECT_EQ(row[23], "0.25 0.625 0.75 1.5");
}

class ControlLines : public kvTest {};

TEST_F(ControlLines, ChangedOnlyWhenTheControlValuesDiffer) {
  struct {
    const char *stored, *built;
    bool hasControls, changed;
  } rows[] = {
      {"0.1 0.25 \n1.5 0", "0.1 0.25 \n1.5 0 ", true, false},
      {"0.1 0.25 \n1.5 0", "0.1 0.3 \n1.5 0 ", true, true},
      {"0.1 0.25", "0.1 0.25 \n", true, false},  // no samples: one line left
      {"1.5 0", "\n1.5 0 ", false, false},       // no controls: one line left
      {"1.5 0", "\n2 0 ", false, false},
      {"", "0.1 \n1 ", true, true},              // row gone
  };
  for (const auto& r : rows)
    EXPECT_EQ(cReadingSaver::controlsChanged(r.stored, r.built, r.hasControls), r.changed) << r.stored << "|" << r.built;
}

TEST_F(SavedCases, FailedWritesKeepTheReadingUnsaved) {
  sPlates plates = exactPlates(1);
  std::vector<sReading> readings;
  readings.push_back(make(kitAEV(), "T1", 1, 1, kControls, "2\nS1\t2\tP1\t\t\t0\t1\nS2\t2\tP1\t\t\t0\t1", plates));
  db->exec("CREATE TRIGGER refuse BEFORE INSERT ON t_gncases WHEN NEW.id='S2' BEGIN SELECT RAISE(ABORT,'full'); END;");
  bool saved = false, isNew = true;
  kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_OK};  // the database's box, then ours
  EXPECT_FALSE(save(readings, saved, isNew));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(researched, 1);
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[1].kind, kvMessage::ERROR);
  EXPECT_EQ(text(kvMessage::shown[1].text), lang("str_rdgmdi_savefailed") + "\n\nS2");
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gncases;"), "1");

  // Loaded cases, one of which was removed meanwhile: named, still unsaved.
  db->exec("DROP TRIGGER refuse;");
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES};
  ASSERT_TRUE(save(readings, saved, isNew));
  std::vector<sReading> back = load(all(readings[0]));
  ASSERT_EQ(back.size(), 1u);
  db->exec("DELETE FROM t_gncases WHERE id='S1';");
  back[0].cases[1].sampleValues[0] = 0.5;
  bool savedBack = false, isNewBack = false;
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_FALSE(save(back, savedBack, isNewBack, kNow + 9));
  EXPECT_FALSE(savedBack);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(text(kvMessage::shown[0].text), lang("str_rdgmdi_casegone") + "\n\nS1");
  std::string s2 = stored("S2", "AEV.qmv")[23];
  EXPECT_EQ(s2.substr(s2.find('\n') + 1, 4), "0.5 ");  // the other case was stored
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gncases;"), "1");
}

TEST_F(SavedCases, ManySelectedCasesLoad) {
  // 5000 cases of 50 readings, chosen with some repeated and one id that is
  // SQL text: bound values match only what is stored.
  std::string sql;
  std::vector<std::pair<FXString, FXString>> chosen;
  for (int i = 0; i < 5000; i++) {
    FXString id = FXStringFormat("C%d", i);
    FXString row = FXStringFormat(
        "INSERT INTO t_gncases (id, reading_oid, assay_oid, count, replicates, startPlate, startCell, plateCount, "
        "orientation, alelisa, controls_defs, data_defs, population_oid) VALUES ('%s','R%02d','AEV.qmv','1','0','%d',"
        "'%d','1','1','1','%s','0.1 0.1 1 1\n0.%d','P1');",
        id.text(), i % 50, (i / 50) / 92, 4 + (i / 50) % 92, kControls, i % 10);
    sql += row.text();
    chosen.push_back({"AEV.qmv", id});
  }
  ASSERT_TRUE(db->exec(sql));  // one text, one transaction
  chosen.push_back({"AEV.qmv", "C7"});
  chosen.push_back({"AEV.qmv", "x') OR ('1'='1"});
  std::vector<sReading> readings = load(chosen);
  ASSERT_EQ(readings.size(), 50u);
  int cases = 0;
  for (const sReading& r : readings) {
    cases += r.caseCount();
    EXPECT_EQ(r.plateCount, 2);
    EXPECT_EQ(text(r.cases[0].breed1), "Ross");
    for (int i = 1; i < r.caseCount(); i++)
      EXPECT_LT(r.cases[i - 1].startPlate * 100 + r.cases[i - 1].startCell, r.cases[i].startPlate * 100 + r.cases[i].startCell);
  }
  EXPECT_EQ(cases, 5000);
  // Readings of one assay come in the order they were stored.
  for (size_t k = 0; k < readings.size(); k++) EXPECT_EQ(text(readings[k].cases[0].readingId), FXStringFormat("R%02d", static_cast<int>(k)).text());
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM sqlite_temp_master WHERE name='kv_chosen';"), "0");
}

// Saving and loading look cases and populations up by their index: none of
// their statements walks the stored cases, however many there are. A file
// made before the indexes existed gets them when it is opened.
TEST_F(SavedCases, SaveAndLoadDoNotWalkTheStoredCases) {
  const int kStored = 3000;
  ASSERT_TRUE(db->exec(kvBareCasesSql(kStored)));  // one text: one transaction
  ASSERT_TRUE(db->link()->setProperty("database_species", "poultry"));
  struct {
    const char* what;
    bool dropIndexes;
  } files[] = {{"as made now", false}, {"made before the indexes", true}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    if (f.dropIndexes) {
      ASSERT_TRUE(db->exec("DROP INDEX kv_cases_key;DROP INDEX kv_cases_reading;DROP INDEX kv_populations_key;"));
      db->link()->close();
      ASSERT_TRUE(db->link()->open(db->file().c_str(), false, nullptr, true));
    }
    db->exec("DELETE FROM t_templates;");
    std::string cases = "8";
    for (int c = 0; c < 8; c++) cases += FXStringFormat("\nN%d\t10\tNP%d\t\t5-0\t0\t1", c, c).text();
    sPlates plates = exactPlates(1);
    std::vector<sReading> readings;
    readings.push_back(make(kitAEV(), "T8", 1, 1, kControls, cases, plates));
    const long long before = db->link()->getFullScanSteps();
    bool saved = false, isNew = true;
    ASSERT_TRUE(save(readings, saved, isNew));
    const long long saving = db->link()->getFullScanSteps() - before;
    EXPECT_LT(saving, kStored) << "a statement of the save walked the stored cases";
    std::vector<sReading> back = load(all(readings[0]));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].caseCount(), 8);
    EXPECT_LT(db->link()->getFullScanSteps() - before - saving, kStored) << "the load walked the stored cases";
    EXPECT_EQ(db->cell("SELECT COUNT(*) FROM sqlite_master WHERE type='index';"), "6");
    db->exec("DELETE FROM t_gncases WHERE id LIKE 'N%';DELETE FROM t_gnpopulations WHERE id LIKE 'NP%';");
  }
}

TEST_F(SavedCases, PairedAndSingleWellsAreNotMixed) {
  struct {
    int orientation, alelisa;
    int status;
  } rows[] = {{1, 2, KV_LOAD_INCOMPATIBLE}, {2, 2, KV_LOAD_OK}, {1, 1, KV_LOAD_OK}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.orientation) + "/" + std::to_string(r.alelisa));
    db->exec("DELETE FROM t_gncases;");
    db->exec("INSERT INTO t_gncases (id, reading_oid, assay_oid, count, replicates, startPlate, startCell, plateCount, "
             "orientation, alelisa, controls_defs, data_defs) VALUES ('S','R1','AEV.qmv','1','0','0','4','1','1','1',"
             "'3\n-1000\t-1\t2\t3\t-100','0.1 0.1 1 1\n0.5');");
    db->exec("INSERT INTO t_gncases (id, reading_oid, assay_oid, count, replicates, startPlate, startCell, plateCount, "
             "orientation, alelisa, controls_defs, data_defs) VALUES ('P','R2','PTRMC.tbr','1','0','0','4','1','" +
             std::to_string(r.orientation) + "','" + std::to_string(r.alelisa) +
             "','3\n-1000\t-1\t2\t3\t-100','0.1 0.1 0.1 0.1 1 1 1 1\n0.5 0.6');");
    std::vector<sReading> readings = load({{"AEV.qmv", "S"}, {"PTRMC.tbr", "P"}}, r.status);
    EXPECT_EQ(readings.size(), r.status == KV_LOAD_OK ? 2u : 0u);
  }
}

TEST_F(SavedCases, StoredSizesOutOfRangeAreRefusedWithAMessage) {
  struct {
    const char* column;
    const char* value;
  } damage[] = {{"count", "-1"},         {"replicates", "-2"},   {"plateCount", "-1"},    {"plateCount", "5000"},
                {"startPlate", "-1"},    {"startPlate", "1000"}, {"startCell", "-1"},     {"startCell", "96"},
                {"count", "2147483647"}, {"replicates", "99999999999"}};
  for (const auto& d : damage) {
    SCOPED_TRACE(std::string(d.column) + "=" + d.value);
    db->exec("DELETE FROM t_gncases;");
    for (const char* id : {"GOOD", "BAD"})
      db->exec(std::string("INSERT INTO t_gncases (id, reading_oid, assay_oid, count, replicates, startPlate, "
                           "startCell, plateCount, orientation, alelisa, controls_defs, data_defs) VALUES ('") +
               id + "','R1','AEV.qmv','2','0','0','" + (id[0] == 'G' ? "4" : "6") + "','1','1','1','" + kControls +
               "','0.1 0.1 1 1\n0.5 0.5');");
    db->exec(std::string("UPDATE t_gncases SET ") + d.column + "='" + d.value + "' WHERE id='BAD';");
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    std::vector<sReading> readings = load({{"AEV.qmv", "BAD"}, {"AEV.qmv", "GOOD"}});
    ASSERT_EQ(readings.size(), 1u);
    ASSERT_EQ(readings[0].caseCount(), 1);
    EXPECT_EQ(text(readings[0].cases[0].id), "GOOD");
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(text(kvMessage::shown[0].text), lang("str_reading_damagedcse") + "\n\nBAD");
  }
  // A paired reading has 48 positions a plate.
  db->exec("DELETE FROM t_gncases;");
  db->exec(std::string("INSERT INTO t_gncases (id, reading_oid, assay_oid, count, replicates, startPlate, startCell, "
                       "plateCount, orientation, alelisa, controls_defs, data_defs) VALUES ('BAD','R1','PTRMC.tbr','1',"
                       "'0','0','48','1','1','2','") + kControls + "','0 0 0 0 0 0 0 0\n1 1');");
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  load({{"PTRMC.tbr", "BAD"}}, KV_LOAD_NONE);
  EXPECT_EQ(kvMessage::shown.size(), 1u);
}

TEST_F(SavedCases, CaseWithoutSamplesAfterAFullPlateLoadsAgain) {
  sPlates plates = exactPlates(1);
  std::vector<sReading> readings;
  readings.push_back(make(kitAEV(), "T0", 1, 1, "3\n-100", "2\nFULL\t96\tP1\t\t\t0\t1\nNONE\t0\tP1\t\t\t0\t1", plates));
  const sReadingCase& none = readings[0].cases[1];
  EXPECT_EQ(none.startPlate, 0);
  EXPECT_LT(none.startCell, 96);  // never one past the plate
  bool saved = false, isNew = true;
  ASSERT_TRUE(save(readings, saved, isNew));
  std::vector<sReading> back = load(all(readings[0]));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].caseCount(), 2);
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(SavedCases, RetriedSaveKeepsChangedControlsTogether) {
  // Both cases' controls edited; C2's row refuses the first save. The save
  // that finally stores it must give it the id C1 already got.
  sPlates plates = exactPlates(1);
  std::vector<sReading> first;
  first.push_back(make(kitAEV(), "T1", 1, 1, kControls, "2\nC1\t40\tP1\t\t\t0\t1\nC2\t40\tP1\t\t\t0\t1", plates));
  bool saved = false, isNew = true;
  ASSERT_TRUE(save(first, saved, isNew));
  const std::string oldId = text(first[0].cases[0].readingId);
  std::vector<sReading> back = load(all(first[0]));
  ASSERT_EQ(back.size(), 1u);
  for (sReadingCase& c : back[0].cases) c.controlValues[1] = 0.375;
  db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_gncases WHEN OLD.id='C2' BEGIN SELECT RAISE(ABORT,'busy'); END;");
  bool savedBack = false, isNewBack = false;
  kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_OK};
  EXPECT_FALSE(save(back, savedBack, isNewBack, kNow + 10));
  const std::string newId = stored("C1", "AEV.qmv")[1];
  EXPECT_NE(newId, oldId);
  EXPECT_EQ(stored("C2", "AEV.qmv")[1], oldId);

  db->exec("DROP TRIGGER refuse;");
  kvMessage::answers.clear();
  EXPECT_TRUE(save(back, savedBack, isNewBack, kNow + 20));
  EXPECT_EQ(stored("C1", "AEV.qmv")[1], newId);
  EXPECT_EQ(stored("C2", "AEV.qmv")[1], newId);
  EXPECT_EQ(load(all(back[0])).size(), 1u);
}

// Two copies on one file start a reading in the same second and draw one
// reading id. The other copy stores its reading first: this copy's save
// finds the id taken and gives all its cases another, so that, loaded
// together, the two stay two readings, each evaluated against its own
// plate's controls.
TEST_F(SavedCases, ReadingsOfTwoCopiesInTheSameSecondStayApart) {
  const std::string ourCases = "2\nM1\t40\tP1\t\t\t0\t1\nM2\t40\tP1\t\t\t0\t1";
  const std::string theirCases = "2\nO1\t40\tP1\t\t\t0\t1\nO2\t40\tP1\t\t\t0\t1";
  sPlates ourPlates = exactPlates(1), theirPlates = exactPlates(1);
  // Their controls lie far from ours: their samples read against ours change class.
  for (const char* well : {"A1", "B1"}) theirPlates.set(0, well, 0.25);
  for (const char* well : {"C1", "D1"}) theirPlates.set(0, well, 2.5);
  std::vector<sReading> ours;
  ours.push_back(make(kitAEV(), "T1", 1, 1, kControls, ourCases, ourPlates));
  storeTemplate("T2", 1, 1, kControls, theirCases);
  const FXString drawn = ours[0].cases[0].readingId;

  ASSERT_TRUE(db->link()->setProperty("database_species", "poultry"));  // as the other copy opens it
  const std::string file = db->file();
  kvOtherProcess other(kvOtherProcess::SAME_NAMESPACE, 0, [&](kvOtherProcess&) {
    // Another program: a link of its own, none of this one's ids given out.
    cDataLink link;
    if (!link.open(file.c_str(), false, nullptr, true)) return 1;
    oDataLink = &link;
    cReadingIdMaker::forget();
    std::vector<sReading> theirs;
    theirs.push_back(
        built(kitAEV(), "T2", 1, 1, kControls, theirCases, theirPlates, cReadingIdMaker::make(&link, kNow)));
    if (theirs[0].cases[0].readingId != drawn) return 2;
    bool saved = false, isNew = true;
    return cReadingSaver::save(theirs, saved, isNew, kNow) ? 0 : 3;
  });
  ASSERT_TRUE(other.started()) << other.why();
  ASSERT_EQ(other.stop(), 0) << "the other copy drew the same id and stored its reading";

  bool saved = false, isNew = true;
  ASSERT_TRUE(save(ours, saved, isNew));
  const FXString ourId = ours[0].cases[0].readingId;
  EXPECT_NE(ourId, drawn);
  for (const char* id : {"M1", "M2"}) EXPECT_EQ(stored(id, "AEV.qmv")[1], text(ourId)) << id;
  for (const char* id : {"O1", "O2"}) EXPECT_EQ(stored(id, "AEV.qmv")[1], text(drawn)) << id;

  std::vector<sReading> both = load({{"AEV.qmv", "M1"}, {"AEV.qmv", "M2"}, {"AEV.qmv", "O1"}, {"AEV.qmv", "O2"}});
  ASSERT_EQ(both.size(), 2u);
  const bool oursFirst = both[0].cases[0].readingId == ourId;
  const sReading &mine = both[oursFirst ? 0 : 1], &theirs = both[oursFirst ? 1 : 0];
  ASSERT_EQ(mine.caseCount(), 2);
  ASSERT_EQ(theirs.caseCount(), 2);
  EXPECT_EQ(text(mine.cases[1].id), "M2");
  EXPECT_EQ(text(theirs.cases[1].id), "O2");
  expectSameEvaluation(ours[0], mine);
  expectSameEvaluation(built(kitAEV(), "T2", 1, 1, kControls, theirCases, theirPlates, drawn), theirs);
}

// An id the window drew is looked up again at every save until a case of its
// reading was stored under it: another reading may take it after a save
// that stored nothing (every write refused, or its commit), a new reading's
// id as well as one drawn for changed controls. The retry gives all the
// cases another.
TEST_F(SavedCases, AnIdTakenAfterASaveThatStoredNothingIsDrawnAnew) {
  const struct {
    const char* what;
    bool loaded, commitRefused;
  } rows[] = {{"a new reading, writes refused", false, false},
              {"a new reading, commit refused", false, true},
              {"a stored reading whose controls changed, writes refused", true, false},
              {"a stored reading whose controls changed, commit refused", true, true}};
  db->link()->setBusyTimeout(50);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    db->exec("DELETE FROM t_gncases; DELETE FROM t_templates;");
    sPlates plates = exactPlates(1);
    std::vector<sReading> readings;
    readings.push_back(make(kitAEV(), "T1", 1, 1, kControls, "2\nM1\t40\tP1\t\t\t0\t1\nM2\t40\tP1\t\t\t0\t1", plates));
    bool saved = false, isNew = true;
    if (r.loaded) {
      ASSERT_TRUE(save(readings, saved, isNew));
      readings = load(all(readings[0]));
      ASSERT_EQ(readings.size(), 1u);
      for (sReadingCase& c : readings[0].cases) c.controlValues[1] = 0.375;
      saved = isNew = false;
    }
    if (r.commitRefused) {
      // Another program reads the file throughout: the retry box, given up.
      kvOtherReader reader(db->file(), "t_gncases");
      kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_OK};
      EXPECT_FALSE(save(readings, saved, isNew, kNow + 10));
    } else {
      db->exec("CREATE TRIGGER refuseAdd BEFORE INSERT ON t_gncases WHEN NEW.id LIKE 'M%' BEGIN "
               "SELECT RAISE(ABORT,'full'); END; CREATE TRIGGER refuseSet BEFORE UPDATE ON t_gncases WHEN "
               "OLD.id LIKE 'M%' BEGIN SELECT RAISE(ABORT,'full'); END;");
      kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_NO, MBOX_CLICKED_OK};  // the database's boxes, then ours
      EXPECT_FALSE(save(readings, saved, isNew, kNow + 10));
      db->exec("DROP TRIGGER refuseAdd; DROP TRIGGER refuseSet;");
    }
    EXPECT_TRUE(kvMessage::answers.empty());
    kvMessage::answers.clear();
    const FXString drawn = readings[0].cases[0].readingId;
    EXPECT_EQ(readings[0].cases[1].readingId, drawn);

    // Another reading stored under it meanwhile.
    db->exec("INSERT INTO t_gncases (id, reading_oid, assay_oid) VALUES ('Z1','" + text(drawn) + "','AEV.qmv');");
    ASSERT_TRUE(save(readings, saved, isNew, kNow + 20));
    const FXString again = readings[0].cases[0].readingId;
    EXPECT_NE(again, drawn);
    for (const char* id : {"M1", "M2"}) EXPECT_EQ(stored(id, "AEV.qmv")[1], text(again)) << id;
    EXPECT_EQ(stored("Z1", "AEV.qmv")[1], text(drawn));
  }
}

namespace {

// Case ids stored in the file, as a connection of its own finds them.
std::vector<std::string> casesIn(const std::string& file) { return kvColumnIn(file, "SELECT id FROM t_gncases ORDER BY id;"); }

}  // namespace

// A save while another program reads the file waits for it; when the file
// stays busy, the retry box decides, and what the program then reports as
// saved is exactly what the file holds.
TEST_F(SavedCases, SaveIntoABusyFile) {
  sPlates plates = exactPlates(1);
  const std::vector<std::string> all3 = {"S1", "S2", "S3"};
  auto reading = [&] {
    std::vector<sReading> r;
    r.push_back(make(kitAEV(), "T1", 1, 1, kControls, "3\nS1\t2\tP1\t\t\t0\t1\nS2\t2\tP1\t\t\t0\t1\nS3\t2\tP2\t\t\t0\t1",
                     plates));
    return r;
  };

  // Released within the wait: every case is stored, no box.
  {
    std::vector<sReading> readings = reading();
    kvOtherReader reader(db->file(), "t_gncases");
    std::thread later([&reader] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      reader.release();
    });
    bool saved = false, isNew = true;
    const bool stored = save(readings, saved, isNew);
    later.join();
    EXPECT_TRUE(stored);
    EXPECT_TRUE(kvMessage::shown.empty());
    EXPECT_EQ(casesIn(db->file()), all3);
  }

  // Held past the wait: the retry box, given up; nothing is stored and all
  // three cases are named. The link is back in autocommit mode afterwards.
  db->exec("DELETE FROM t_gncases; DELETE FROM t_gnpopulations WHERE id='P2';");
  db->link()->setBusyTimeout(50);
  std::vector<sReading> readings = reading();
  bool saved = false, isNew = true;
  {
    kvOtherReader reader(db->file(), "t_gncases");
    kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_OK};
    EXPECT_FALSE(save(readings, saved, isNew));
    ASSERT_EQ(kvMessage::shown.size(), 3u);
    EXPECT_NE(kvMessage::shown[0].text.find("locked"), -1);
    EXPECT_EQ(text(kvMessage::shown[2].text), lang("str_rdgmdi_savefailed") + "\n\nS1\nS2\nS3");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(isNew);
  }
  EXPECT_FALSE(db->link()->inTransaction());
  EXPECT_TRUE(casesIn(db->file()).empty());
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P2';"), "0");

  kvMessage::shown.clear();
  EXPECT_TRUE(save(readings, saved, isNew));
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(casesIn(db->file()), all3);
  db->link()->close();  // what was reported saved stays
  EXPECT_EQ(casesIn(db->file()), all3);
}
