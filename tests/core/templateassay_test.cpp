// Templates and assays: plate counts, the assay change rules and the notices
// to open windows, on real database files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CaseChange.h"
#include "cAssayManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cTemplateManager.h"
#include "cVaccineManager.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

// Looks up a message text by key, so box texts can be compared with what the program shows.
FXString T(const char* key) { return oLanguage->getText(key); }

// The two helpers fill every assay field except id, title, calculations and rules with the same
// values, so a test only states what it varies.
class TemplateAssay : public kvTest {
protected:
  // The default calculations ("1\nS/P...") need single wells;
  // PairedWellNeedMayNotChangeUnderStoredCases passes a "2xELISA" line instead.
  static bool addAssay(const FXString& id, const FXString& calculations = "1\nS/P\t0.5\t>=\t0",
                       const FXString& rules = "Pa\t>\t0.1") {
    return cAssayManager::addAssay(id, "Title " + id, "405", "0", "100\t200\t300\t400", calculations, "", "", "",
                                   rules);
  }
  // Takes the same arguments as addAssay plus the old id, so it can rename (newId differs) or only
  // edit (same id).
  static bool setAssay(const FXString& oldId, const FXString& newId, const FXString& calculations = "1\nS/P\t0.5\t>=\t0",
                       const FXString& rules = "Pa\t>\t0.1") {
    return cAssayManager::setAssay(oldId, newId, "Title " + newId, "405", "0", "100\t200\t300\t400", calculations,
                                   "", "", "", rules);
  }
};

// A cases_defs text: one line per case of (samples, replicates).
std::string casesDefs(const std::vector<std::pair<int, int>>& cases) {
  // The first line is the case count; casesDefs({{40,0},{24,0}}) gives "2", then "C1\t40\t..." and
  // "C2\t24\t...", each with its replicates in the sixth field.
  std::string text = std::to_string(cases.size());
  int n = 0;
  for (auto c : cases)
    text += "\nC" + std::to_string(++n) + "\t" + std::to_string(c.first) + "\tP1\t2008-01-01\t0-0\t" +
            std::to_string(c.second) + "\t1\t";
  return text;
}

// Produces layout 3 followed by `codes` control codes: 1000 first, then -1, 2, -3, 4, and so on,
// closed by -100.
std::string customControls(int codes) {
  std::string text = "3\n";
  for (int i = 0; i < codes; i++) text += std::to_string(i == 0 ? 1000 : (i % 2 ? -i : i)) + "\t";
  return text + "-100";
}

// Worked counts: layout 1 has 4 control wells, so 92 samples fill one 96-well plate and 93 need
// two. Paired wells double both parts: 64 samples become 128 wells, with 8 control wells. Layout 2
// has 6 control wells, so 90 fit on one plate.
TEST_F(TemplateAssay, PlateCounts) {
  kvTestDatabase db;
  struct Case {
    const char* name;
    int alelisa;
    std::string controls;
    std::string cases;
    int wells, controlWells, plates;
  } cases[] = {
      {"layout 1, 40 + 24 samples", 1, "1", casesDefs({{40, 0}, {24, 0}}), 64, 4, 1},
      {"layout 1, 92 samples", 1, "1", casesDefs({{92, 0}}), 92, 4, 1},
      {"layout 1, 93 samples", 1, "1", casesDefs({{93, 0}}), 93, 4, 2},
      {"paired wells, 64 samples", 2, "1", casesDefs({{40, 0}, {24, 0}}), 128, 8, 2},
      {"layout 2", 1, "2", casesDefs({{90, 0}}), 90, 6, 1},
      {"layout 2, 91 samples", 1, "2", casesDefs({{91, 0}}), 91, 6, 2},
      {"replicates count each position", 1, "1", casesDefs({{10, 1}}), 20, 4, 1},
      {"custom codes up to -100", 1, "3\n1000\t-1\t5\t-100", casesDefs({{10, 0}}), 10, 3, 1},
      {"custom codes up to an empty cell", 1, "3\n1000\t-1\t5\t", casesDefs({{10, 0}}), 10, 3, 1},
      {"custom codes up to 0", 1, "3\n1000\t0\t5\t-100", casesDefs({{10, 0}}), 10, 1, 1},
      {"unknown layout", 1, "7\n1\t2\t", casesDefs({{96, 0}}), 96, 0, 1},
      {"no samples", 1, "1", "0", 0, 4, 0},
      {"unreadable sample counts", 1, "1", "2\nA\tx\t\nB\t", 0, 4, 0},
      // Controls fill the whole plate: no room for samples, no plate will do.
      {"paired wells, 48 controls", 2, customControls(48), casesDefs({{10, 0}}), 20, 96, 0},
      {"paired wells, 50 controls", 2, customControls(50), casesDefs({{10, 0}}), 20, 100, 0},
      {"95 control wells leave one", 1, customControls(95), casesDefs({{3, 0}}), 3, 95, 3},
      // A damaged row count is bounded by the rows present.
      {"row count far above the rows", 1, "1", "2147483647\nA\t10\t\t\t\t0\t1\t", 10, 4, 1},
      // Counted in one pass over the lines, however many there are.
      {"forty thousand case lines", 1, "1", casesDefs(std::vector<std::pair<int, int>>(40000, {1, 0})), 40000, 4,
       435},
  };
  // Every case adds a template under its own name into the same database, so the names must be
  // unique.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(cTemplateManager::addTemplate(c.name, "2008-01-01", 1, c.alelisa, c.controls.c_str(),
                                              c.cases.c_str()));
    // Wells are samples times (replicates + 1), times 2 for paired wells: 10 samples with one
    // replicate give 20.
    EXPECT_EQ(cTemplateManager::getWellCount(c.name), c.wells);
    EXPECT_EQ(cTemplateManager::getControlCount(c.name), c.controlWells);
    // With 95 control wells only one sample well is left per plate, so 3 samples take 3 plates;
    // 40000 samples at 92 per plate take 435.
    EXPECT_EQ(cTemplateManager::getPlateCount(c.name), c.plates);
  }
  // None of these counts, including the damaged ones, may show a box.
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Counts no run of plates has come from a damaged row: the template cannot
// be read, and no reading asks for memory for its plates.
TEST_F(TemplateAssay, PlateCountBeyondAnyRunIsRefused) {
  kvTestDatabase db;
  // 92*1000 + 1 samples need 1001 plates at 92 per plate, which is more than the template may ask
  // for.
  ASSERT_TRUE(cTemplateManager::addTemplate("T", "2008-01-01", 1, 1, "1", casesDefs({{92 * 1000 + 1, 0}}).c_str()));
  // One OK is queued for the expected warning; kvMessage::shown records each box shown.
  kvMessage::answers = {MBOX_CLICKED_OK};
  // The refused count is 0 and shows the str_opentpl box once.
  EXPECT_EQ(cTemplateManager::getPlateCount("T"), 0);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_opentpl"));
  ASSERT_TRUE(cTemplateManager::setTemplate("T", "T", "2008-01-01", 1, 1, "1", casesDefs({{92 * 1000, 0}}).c_str()));
  // At exactly 92000 samples the count is accepted: 1000 plates.
  EXPECT_EQ(cTemplateManager::getPlateCount("T"), 1000);
}

// Without the open database from kvTestDatabase, the same call warns instead of returning 0
// quietly.
TEST_F(TemplateAssay, PlateCountOfAMissingTemplate) {
  {
    kvTestDatabase db;
    // No such template: 0 without a word.
    EXPECT_EQ(cTemplateManager::getPlateCount("none"), 0);
    EXPECT_TRUE(kvMessage::shown.empty());
  }
  // No database: each count warns.
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  // Both the count and whatever it calls internally show boxes: two warnings appear for this one
  // call, both with the str_opentpl text.
  EXPECT_EQ(cTemplateManager::getPlateCount("none"), 0);
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  for (const auto& box : kvMessage::shown) {
    EXPECT_EQ(box.kind, kvMessage::WARNING);
    EXPECT_EQ(box.caption, T("str_warning"));
    EXPECT_EQ(box.text, T("str_opentpl"));
  }
}

// Pins down the SQLite storage class of each column as written by each call, rather than their
// values alone.
TEST_F(TemplateAssay, TemplateNumbersAreStoredAsTheyCome) {
  kvTestDatabase db;
  ASSERT_TRUE(cTemplateManager::addTemplate("T1", "2008-01-01", 1, 2, "1", "0"));
  EXPECT_EQ(db.cell("SELECT typeof(orientation) FROM t_templates WHERE id='T1';"), "integer");
  // The copy gets the id "T1 #1". Its orientation is stored as text, not integer, while alelisa
  // keeps 2.
  ASSERT_EQ(cTemplateManager::duplicateTemplate("T1"), "T1 #1");
  EXPECT_EQ(db.rows("SELECT orientation,typeof(orientation),alelisa FROM t_templates WHERE id='T1 #1';"),
            std::vector<std::string>{"1|text|2"});
  // Rewriting T1 with orientation 2 and alelisa 1 keeps alelisa an integer.
  ASSERT_TRUE(cTemplateManager::setTemplate("T1", "T1", "2009-01-01", 2, 1, "2", "0"));
  EXPECT_EQ(db.rows("SELECT date,orientation,typeof(alelisa),controls_defs FROM t_templates WHERE id='T1';"),
            std::vector<std::string>{"2009-01-01|2|integer|2"});
}

// The templateChanged hook receives a CaseChange: text(0) is the old id, text(1) the new id, and
// slots 2 to 8 and row stay empty for templates.
TEST_F(TemplateAssay, TemplateChangeIsPushedWithItsIds) {
  kvTestDatabase db;
  std::vector<std::pair<std::string, std::string>> told;
  kvHooks.templateChanged = [&told](CaseChange& c) {
    told.emplace_back(c.text(0).text(), c.text(1).text());
    for (int i = 2; i < 9; i++) EXPECT_EQ(c.slot[i], nullptr);
    EXPECT_EQ(c.row, nullptr);
  };
  ASSERT_TRUE(cTemplateManager::addTemplate("T1", "2008-01-01", 1, 1, "1", "0"));
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases(id,assay_oid,template_oid) VALUES('S1','A1','T1');"));
  // The ids are trimmed and the apostrophe is dropped: " T'2 " is stored as "T2", and the case
  // that pointed at T1 follows.
  EXPECT_TRUE(cTemplateManager::setTemplate(" T1", " T'2 ", "2008-01-01", 1, 1, "1", "0"));
  EXPECT_EQ(db.cell("SELECT template_oid FROM t_gncases;"), "T2");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(std::string("T1"), std::string("T2")));
  // Nothing changed, nobody told.
  EXPECT_FALSE(cTemplateManager::setTemplate("T1", "T3", "2008-01-01", 1, 1, "1", "0"));
  // A change that is given up is not pushed either.
  ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_gncases BEGIN SELECT RAISE(ABORT,'no'); END;"));
  // The trigger aborts the case update; the error box is answered No, and the template keeps its
  // old id.
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  EXPECT_FALSE(cTemplateManager::setTemplate("T2", "T3", "2008-01-01", 1, 1, "1", "0"));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(cTemplateManager::templateExists("T2"));
}

// Covers three forms: with a solid flag, without one (stored as solid 0), and through an explicit
// cDataLink.
TEST_F(TemplateAssay, AssayAddForms) {
  kvTestDatabase db;
  ASSERT_TRUE(cAssayManager::addAssay("K1", "1", "Kit", "405", "0", "", "", "", "", "", ""));
  ASSERT_TRUE(cAssayManager::addAssay("U1", "User", "405", "0", "", "", "", "", "", ""));
  EXPECT_EQ(db.rows("SELECT id,title,solid FROM t_assays;"),
            (std::vector<std::string>{"K1|Kit|1", "U1|User|0"}));
  EXPECT_TRUE(cAssayManager::assaySolid("K1"));
  EXPECT_FALSE(cAssayManager::assaySolid("U1"));

  // Into another database through its own link.
  kvTempDir dir;
  cDataLink other;
  ASSERT_TRUE(other.open(dir.file("Other.kvpoultry").c_str(), true, nullptr, true));
  // Writing through another link leaves the default database untouched; K2 is not found there.
  EXPECT_TRUE(cAssayManager::addAssay(&other, "K2", "1", "Kit 2", "405", "0", "", "", "", "", "", ""));
  kvResult r = other.query("SELECT id,solid FROM t_assays;", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->getRowCount(), 1);
  EXPECT_EQ(r->getCellString(0, 0), "K2");
  EXPECT_EQ(r->getCellString(0, 1), "1");
  EXPECT_FALSE(cAssayManager::assayExists("K2"));
  other.close();
  // Once the other link is closed, adding through it fails.
  EXPECT_FALSE(cAssayManager::addAssay(&other, "K3", "1", "Kit 3", "405", "0", "", "", "", "", "", ""));
}

// In assays_defs each block is CR, id, LF, schedule; only the id after a CR is renamed, so V1's
// schedule cell "A1" stays.
TEST_F(TemplateAssay, AssayRenameFollowsCasesAndProgramHeads) {
  kvTestDatabase db;
  ASSERT_TRUE(addAssay("A1"));
  ASSERT_TRUE(addAssay("A3"));
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases(id,assay_oid) VALUES('S1','A1');"
                      "INSERT INTO t_gncases(id,assay_oid) VALUES('S2','A3');"));
  // Blocks: id LF schedule CR; a schedule cell that reads A1 is not a head.
  ASSERT_TRUE(cVaccineManager::addVaccine("V1", "Both", "2\rA1\n1-0\tA1\t\rA3\n2-0\t", ""));
  ASSERT_TRUE(cVaccineManager::addVaccine("V2", "Only A3", "1\rA3\n1-0\t", ""));
  // The trigger logs each vaccine that is rewritten, to show that V2, which has no A1 head, is
  // left alone.
  ASSERT_TRUE(db.exec("CREATE TABLE written(id);"
                      "CREATE TRIGGER log AFTER UPDATE ON t_vaccines BEGIN INSERT INTO written VALUES(new.id); END;"));
  EXPECT_TRUE(setAssay("A1", "A2"));
  // The stored text has lost its trailing TAB, which is why the expected text ends in "2-0".
  EXPECT_EQ(db.cell("SELECT assays_defs FROM t_vaccines WHERE id='V1';"), "2\rA2\n1-0\tA1\t\rA3\n2-0");
  EXPECT_EQ(db.cell("SELECT assays_defs FROM t_vaccines WHERE id='V2';"), "1\rA3\n1-0");
  EXPECT_EQ(db.rows("SELECT id FROM written;"), std::vector<std::string>{"V1"});
  EXPECT_EQ(db.rows("SELECT id,assay_oid FROM t_gncases ORDER BY id;"),
            (std::vector<std::string>{"S1|A2", "S2|A3"}));
  // A last block that lost its LF to the trim is renamed too.
  ASSERT_TRUE(cVaccineManager::addVaccine("V3", "Last", "1\rA3", ""));
  // V3's block ends in "A3" with no LF, and it is still found as a head and renamed.
  EXPECT_TRUE(setAssay("A3", "A4"));
  EXPECT_EQ(db.cell("SELECT assays_defs FROM t_vaccines WHERE id='V3';"), "1\rA4");
}

// The rename touches the assay, the case and two programs; when V2's update is aborted, all of
// them keep their old values.
TEST_F(TemplateAssay, AssayChangeIsRolledBackWhenAProgramCannotBeWritten) {
  kvTestDatabase db;
  ASSERT_TRUE(addAssay("A1"));
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases(id,assay_oid) VALUES('S1','A1');"));
  ASSERT_TRUE(cVaccineManager::addVaccine("V1", "P", "1\rA1\n1-0\t", ""));
  ASSERT_TRUE(cVaccineManager::addVaccine("V2", "P", "1\rA1\n2-0\t", ""));
  ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_vaccines WHEN old.id='V2' "
                      "BEGIN SELECT RAISE(ABORT,'no'); END;"));
  int told = 0;
  kvHooks.assayChanged = [&told](CaseChange&) { told++; };
  // No is queued for the box that reports the failed write.
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  EXPECT_FALSE(setAssay("A1", "A2"));
  // A change that is rolled back does not reach the assayChanged hook.
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(cAssayManager::assayExists("A1"));
  EXPECT_FALSE(cAssayManager::assayExists("A2"));
  EXPECT_EQ(db.cell("SELECT assay_oid FROM t_gncases;"), "A1");
  EXPECT_EQ(db.rows("SELECT assays_defs FROM t_vaccines ORDER BY id;"),
            (std::vector<std::string>{"1\rA1\n1-0", "1\rA1\n2-0"}));
}

// For assays the CaseChange also carries text(5), the new title, and row, the stored assay row
// after the change.
TEST_F(TemplateAssay, AssayChangeIsPushedWithItsSlots) {
  kvTestDatabase db;
  ASSERT_TRUE(addAssay("A1"));
  std::vector<std::string> told;
  kvHooks.assayChanged = [&told](CaseChange& c) {
    told.push_back(std::string(c.text(0).text()) + "|" + c.text(1).text() + "|" + c.text(5).text());
    ASSERT_NE(c.row, nullptr);
    EXPECT_EQ(c.row->getRowCount(), 1);
    EXPECT_EQ(c.row->getCellString(0, 0), "A2");
    EXPECT_EQ(c.row->getCellString(0, 1), "New title");
    for (int i : {2, 3, 4, 6, 7, 8}) EXPECT_EQ(c.slot[i], nullptr);
  };
  // The ids and title are trimmed and the apostrophe in "A'2" is dropped before storing and
  // notifying.
  EXPECT_TRUE(cAssayManager::setAssay(" A1 ", "A'2", " New title", "405", "0", "", "", "", "", "", ""));
  EXPECT_EQ(told, std::vector<std::string>{"A1|A2|New title"});
  // A built-in assay changes nothing and tells nobody.
  ASSERT_TRUE(db.exec("UPDATE t_assays SET solid='1';"));
  // Once solid is set, the same helper returns false and sends no notice.
  EXPECT_FALSE(setAssay("A2", "A3"));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(cAssayManager::assayExists("A2"));
}

// The calculations text decides whether an assay needs paired wells: "2xELISA S/P" does, "S/P" and
// "S/N" do not.
TEST_F(TemplateAssay, PairedWellNeedMayNotChangeUnderStoredCases) {
  kvTestDatabase db;
  const FXString single = "1\nS/P\t0.5\t>=\t0";
  const FXString paired = "1\n2xELISA S/P\t0.5\t>=\t0";
  ASSERT_TRUE(addAssay("A1", single));
  ASSERT_TRUE(addAssay("B1", single));
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases(id,assay_oid) VALUES('S1','A1');"));
  int told = 0;
  kvHooks.assayChanged = [&told](CaseChange&) { told++; };
  // One OK answers the str_nochassay box, which is shown because case S1 uses A1.
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  EXPECT_FALSE(setAssay("A1", "A1", paired));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_nochassay"));
  EXPECT_EQ(db.cell("SELECT calculations_defs FROM t_assays WHERE id='A1';"), single.text());
  EXPECT_EQ(told, 0);
  // Without cases the same change is accepted; so is a change that keeps the need.
  EXPECT_TRUE(setAssay("B1", "B1", paired));
  // Changing from S/P to S/N keeps single wells, so it is accepted despite S1.
  EXPECT_TRUE(setAssay("A1", "A1", "1\nS/N\t0.5\t<=\t0"));
  EXPECT_EQ(told, 2);
  EXPECT_EQ(kvMessage::shown.size(), 1u);
}

// An assay counts as needed when a case uses it or a program lists it as a block head.
TEST_F(TemplateAssay, AssayNeededByCasesAndPrograms) {
  kvTestDatabase db;
  for (const char* id : {"A1", "A3", "LAST", "CASE", "FREE"}) ASSERT_TRUE(addAssay(id));
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases(id,assay_oid) VALUES('S1','CASE');"));
  ASSERT_TRUE(cVaccineManager::addVaccine("V1", "P", "2\rA1\n1-0\t\rA3\n2-0\t", ""));
  // The last block is blank after its id: the trim took its LF.
  ASSERT_TRUE(cVaccineManager::addVaccine("V2", "P", "1\rLAST\n\r", ""));
  // The blank last block was trimmed away, including its LF, so "LAST" ends the stored text.
  ASSERT_EQ(db.cell("SELECT assays_defs FROM t_vaccines WHERE id='V2';"), "1\rLAST");
  struct Case {
    const char* id;
    bool needed;
  } cases[] = {
      {"A1", true}, {"A3", true}, {"a3", true},  // LIKE folds letter case
      {"LAST", true}, {"last", true}, {"CASE", true}, {"FREE", false}, {"A", false}, {"AST", false},
  };
  // Only whole ids match, in any letter case: "a3" and "last" are needed, while "A" and "AST" are
  // not, although both occur inside other ids.
  for (const Case& c : cases) EXPECT_EQ(cAssayManager::assayNeeded(c.id), c.needed) << c.id;
  // An assay a program still lists stays.
  EXPECT_FALSE(cAssayManager::removeAssay("LAST"));
  EXPECT_TRUE(cAssayManager::assayExists("LAST"));
  EXPECT_TRUE(cAssayManager::removeAssay("FREE"));
  EXPECT_FALSE(cAssayManager::assayExists("FREE"));
}

}  // namespace
