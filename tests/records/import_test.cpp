#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cBaselineExchange.h"
#include "cCaseExport.h"
#include "cCaseImport.h"
#include "cDataLink.h"
#include "cDefinitionTexts.h"
#include "cLanguage.h"
#include "cPlateEvaluator.h"
#include "cReadingIdMaker.h"
#include "cReadingLoader.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvGeneratedCases.h"
#include "kvMessage.h"
#include "kvOtherProcess.h"
#include "kvPlatform.h"
#include "kvSchema.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestRows.h"
#include "kvTestSupport.h"

namespace {

FXString T(const char* key) { return oLanguage->getText(key); }

// What the open database holds: an assay of single wells, a population the
// file has too, a case id the file uses under another assay, and a reading
// id the file uses.
const char* const kTarget =
    "INSERT INTO t_assays (id,title,solid,calculations_defs) VALUES('IBV','Bronchitis','0','Corrected S/P');"
    "INSERT INTO t_gnpopulations (id,birthDate,comments) VALUES('P1','2020-01-01','mine');"
    "INSERT INTO t_gncases (id,reading_oid,assay_oid,population_oid,count) VALUES('C3','R1','IBV','P1','4');";

// `n` ODs as SQL, each 0.5.
#define KV_ODS(n) "trim(replace(hex(zeroblob(" #n ")),'00','0.5 '))"

// An exchange file: two cases of reading R1, one of reading R2 under an
// assay the open database lacks, each with the ODs of its paired wells and
// of the one control its plate has, the records they refer to, a
// placeholder owner and two rows of one population id.
const char* const kFile =
    "INSERT INTO t_assays (id,title,solid,calculations_defs) VALUES('IBV','Other title','0','Corrected S/P'),"
    "('NDV','Newcastle','1','Raw OD');"
    "INSERT INTO t_gnpopulations VALUES('P1','','2024-01-01','B1','','O1','G1','V1','u','l','s','theirs'),"
    "('P2','','2024-02-01','B1','','---','G1','---','','','',''),"
    "('P2','','1999-01-01','','','','','','','','','second row');"
    "INSERT INTO t_vaccines VALUES('V1','Program','0','1\rIBV\n1\t2\r','');"
    "INSERT INTO t_veterinarians (id,laboratory,solid) VALUES('Vet1','Lab','0');"
    "INSERT INTO t_owners (id,ctperson,solid) VALUES('O1','Ann','0'),('---','None','1');"
    "INSERT INTO t_growers (id,ctperson,solid) VALUES('G1','Gus','0');"
    "INSERT INTO t_breeds VALUES('B1','Leghorn','0','');"
    "INSERT INTO t_templates VALUES('T1','2024-01-01',1,2,'3\n-1000',' 0 ');"
    "INSERT INTO t_gncases (id,reading_oid,readingDate,veterinarian_oid,assay_oid,population_oid,count,template_oid,"
    "orientation,alelisa,replicates,comments,factor,startPlate,startCell,plateCount,controls_defs,data_defs) VALUES"
    "('C1','R1','2024-05-01','Vet1','IBV','P1','10','T1','1','2',' 3 ',' first ','1','0','1','1','3\n-1000',"
    "'0.1 0.2\n'||" KV_ODS(80) "),"
    "('C2','R1','2024-05-01','Vet1','IBV','P2','12','T1','1','2','1','','1','1','1','1','3\n-1000',"
    "'0.1 0.2\n'||" KV_ODS(48) "),"
    "('C3','R2','2024-05-02','Vet1','NDV','P2','8','T1','1','2','1','','1','0','1','1','3\n-1000',"
    "'0.3 0.4\n'||" KV_ODS(32) "),"
    "('A''B%s%n','R2','2024-05-02','Vet1','NDV','P2','8','T1','1','2','1','','1','0','17','1','3\n-1000',"
    "'0.3 0.4\n'||" KV_ODS(32) ");";

// A writer's texts that stay in the log of a file in write-ahead logging:
// case W1 of reading R7 and baseline BW.
std::string logTexts() {
  return "PRAGMA wal_autocheckpoint=0;"
         "INSERT INTO t_gncases SELECT * FROM t_gncases WHERE id='C1';"
         "UPDATE t_gncases SET id='W1',reading_oid='R7' WHERE rowid=last_insert_rowid();"
         "INSERT INTO t_baselines VALUES('BW','0','" +
         kvStoredBaselineParams() + "','');";
}

const char* const kTables[] = {"t_gncases", "t_gnpopulations", "t_assays",  "t_vaccines", "t_veterinarians",
                               "t_owners",  "t_growers",       "t_templates", "t_breeds",  "t_baselines"};

class CaseImport : public kvTest {
protected:
  kvTempDir dir;
  kvTestDatabase db{"poultry", "Target"};

  void SetUp() override {
    kvTest::SetUp();
    ASSERT_TRUE(db.opened());
    ASSERT_TRUE(db.exec("DELETE FROM t_assays;"));
    ASSERT_TRUE(db.exec(kTarget));
  }
  // An exchange file written with SQLite as any program could: the schema,
  // the rows, the species and version properties.
  std::string exchange(const std::string& name, const std::string& sql, const char* version = "1.0",
                       const char* species = "poultry") {
    const std::string file = dir.file(name);
    cDataLink link;
    EXPECT_TRUE(link.open(file.c_str(), true, nullptr, true)) << name;
    EXPECT_TRUE(link.query(sql.c_str(), false)) << sql;
    link.setProperty("database_species", species);
    if (version)
      link.setProperty("database_version", version);
    else
      link.query("DELETE FROM t_properties WHERE property='database_version';", false);
    link.close();
    return file;
  }
  // Changes a file as another program could, outside the link's rules.
  static void rewrite(const std::string& file, const std::string& sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(other);
  }
  // The bytes of an exchange file in write-ahead logging, of its "-wal" and
  // of its "-shm", as a writer that never checkpoints leaves them while it
  // is open, logTexts() its texts; `whole`: the file once the writer closed it.
  struct sLogged {
    std::string main, log, shm, whole;
  };
  sLogged logged(const std::string& name) {
    sLogged files;
    const std::string base = exchange(name, kFile);
    rewrite(base, "PRAGMA journal_mode=WAL;");
    sqlite3* writer = nullptr;
    EXPECT_EQ(sqlite3_open_v2(base.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(writer, logTexts().c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    files.main = kvReadFile(base);
    files.log = kvReadFile(base + "-wal");
    files.shm = kvReadFile(base + "-shm");
    sqlite3_close(writer);
    EXPECT_FALSE(files.log.empty());
    EXPECT_FALSE(FXStat::exists((base + "-wal").c_str()));
    files.whole = kvReadFile(base);
    return files;
  }
  // Imports a file in a child process with `moreBytes` of memory to spare,
  // through a link of the child's own, every box answered with `answer`; the
  // child's exit code is what `judge` makes of the result.
  int importInSmallMemory(long long moreBytes, const std::string& file, FXint answer,
                          const std::function<int(bool done)>& judge) {
    EXPECT_TRUE(db.link()->setProperty("database_species", "poultry"));  // so that the child opens it anew
    return kvInSmallMemory(moreBytes, [&] {
      cDataLink own;
      if (!own.open(db.file().c_str(), false, nullptr, true)) return 4;
      oDataLink = &own;
      kvMessage::answers.assign(5, answer);
      return judge(cCaseImport::processData(file.c_str()));
    });
  }
  // Every row of every table the import may write.
  std::vector<std::string> snapshot() {
    std::vector<std::string> all;
    for (const char* t : kTables)
      for (const std::string& r : db.rows(std::string("SELECT * FROM ") + t + " ORDER BY rowid;"))
        all.push_back(std::string(t) + ":" + r);
    return all;
  }
  // Rows whose reading ids drawn here (the digits of a clock and a draw)
  // are named #1, #2 … as they first appear.
  static std::vector<std::string> drawnNamed(std::vector<std::string> rows) {
    std::map<std::string, std::string> names;
    for (std::string& row : rows) {
      std::string out, cell;
      for (size_t from = 0; from <= row.size();) {
        const size_t bar = std::min(row.find('|', from), row.size());
        cell = row.substr(from, bar - from);
        if (cell.size() >= 10 && cell.find_first_not_of("0123456789") == std::string::npos)
          cell = names.emplace(cell, "#" + std::to_string(names.size() + 1)).first->second;
        out += (from ? "|" : "") + cell;
        from = bar + 1;
      }
      row = out;
    }
    return rows;
  }
  // Imports the file, its one box answered: it comes in, or is named as
  // damaged with nothing of it stored.
  void importsOrIsDamaged(const std::string& file, bool imported) {
    const std::vector<std::string> before = snapshot();
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_EQ(cCaseImport::processData(file.c_str()), imported);
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text,
              imported ? T("str_success") : FXString(file.c_str()) + "\n\n" + T("str_import_damaged"));
    if (!imported) {
      EXPECT_EQ(snapshot(), before);
    }
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& s : kvMessage::shown) out.push_back(s.text.text());
    return out;
  }
  bool successShown() const {
    for (const auto& s : kvMessage::shown)
      if (s.text == T("str_success")) return true;
    return false;
  }
};

TEST_F(CaseImport, CasesAndTheRecordsTheyNeed) {
  const std::string file = exchange("In.kvpoultry", kFile);
  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  EXPECT_EQ(texts(), std::vector<std::string>{T("str_success").text()});
  // R1 is another reading here: the file's R1 comes in under one id drawn
  // anew for both its cases; C3 is known only under another assay; ids are
  // stored as the managers store them.
  EXPECT_EQ(drawnNamed(db.rows("SELECT id,reading_oid,assay_oid,population_oid,replicates,count,comments,"
                               "typeof(count) FROM t_gncases ORDER BY rowid;")),
            (std::vector<std::string>{"C3|R1|IBV|P1|NULL|4|NULL|text", "C1|#1|IBV|P1|3|10|first|text",
                                      "C2|#1|IBV|P2|1|12||text", "C3|R2|NDV|P2|1|8||text",
                                      "AB%s%n|R2|NDV|P2|1|8||text"}));
  // Existing records stay; the first row of a new id comes in; the
  // placeholder owner never does.
  EXPECT_EQ(db.rows("SELECT id,comments FROM t_gnpopulations ORDER BY rowid;"),
            (std::vector<std::string>{"P1|mine", "P2|"}));
  EXPECT_EQ(db.rows("SELECT id,title,solid FROM t_assays ORDER BY rowid;"),
            (std::vector<std::string>{"IBV|Bronchitis|0", "NDV|Newcastle|1"}));
  EXPECT_EQ(db.rows("SELECT id FROM t_owners;"), std::vector<std::string>{"O1"});
  EXPECT_EQ(db.rows("SELECT id FROM t_vaccines;"), std::vector<std::string>{"V1"});
  EXPECT_EQ(db.rows("SELECT id FROM t_veterinarians;"), std::vector<std::string>{"Vet1"});
  EXPECT_EQ(db.rows("SELECT id FROM t_growers;"), std::vector<std::string>{"G1"});
  EXPECT_EQ(db.rows("SELECT id FROM t_breeds;"), std::vector<std::string>{"B1"});
  EXPECT_EQ(db.rows("SELECT id,orientation,typeof(orientation),alelisa,typeof(alelisa),cases_defs FROM t_templates;"),
            std::vector<std::string>{"T1|1|integer|2|integer|0"});
}

// The open database is asked for each imported case, reading and population
// through its indexes: the import costs what the file holds, however many
// cases are stored. Rows it wrote itself are found the same way.
TEST_F(CaseImport, TheStoredCasesAreLookedUpNotWalked) {
  const int kStored = 3000;
  ASSERT_TRUE(db.exec(kvBareCasesSql(kStored)));
  const std::string file = exchange("In.kvpoultry", kFile);
  const std::vector<std::string> cases = {"C1", "C2", "C3", "AB%s%n"};
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round ? "the same file again" : "a new file");
    // The second time every case is known: each is added as a copy.
    kvMessage::answers.assign(round ? cases.size() : 0, MBOX_CLICKED_NO);
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    const long long before = db.link()->getFullScanSteps();
    ASSERT_TRUE(cCaseImport::processData(file.c_str()));
    EXPECT_LT(db.link()->getFullScanSteps() - before, kStored) << "the import walked the stored cases";
    EXPECT_TRUE(kvMessage::answers.empty());
  }
  EXPECT_EQ(drawnNamed(db.rows("SELECT id,reading_oid FROM t_gncases WHERE id NOT LIKE 'S%' ORDER BY rowid;")),
            (std::vector<std::string>{"C3|R1", "C1|#1", "C2|#1", "C3|R2", "AB%s%n|R2", "C1_1|#2", "C2_1|#2",
                                      "C3_1|#3", "AB%s%n_1|#3"}));
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gnpopulations;"), std::to_string(kStored + 2));
}

TEST_F(CaseImport, TheSameFileTwiceAsksForEveryCase) {
  ASSERT_TRUE(db.exec("DELETE FROM t_gncases;"));
  const std::string file = exchange("In.kvpoultry", kFile);
  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  kvMessage::shown.clear();
  // Yes overwrites and keeps the file's reading id, under which the case is
  // stored; No adds a copy under the next free id, the copies of one reading
  // in one reading drawn anew beside it; Cancel skips.
  ASSERT_TRUE(db.exec("UPDATE t_gncases SET comments='changed';"));
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_CANCEL, MBOX_CLICKED_NO, MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  ASSERT_EQ(kvMessage::shown.size(), 5u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::QUESTION);
  EXPECT_EQ(kvMessage::shown[0].caption, T("str_question"));
  EXPECT_EQ(kvMessage::shown[0].text, "C1\n\n" + T("str_cseman_duplicate"));
  EXPECT_EQ(kvMessage::shown[3].text, "A'B%s%n\n\n" + T("str_cseman_duplicate"));
  kvExpectStartsOnNo(T("str_cseman_duplicate"));
  EXPECT_EQ(drawnNamed(db.rows("SELECT id,reading_oid,assay_oid,comments FROM t_gncases ORDER BY rowid;")),
            (std::vector<std::string>{"C1|R1|IBV|first", "C2|R1|IBV|changed", "C3|R2|NDV|changed",
                                      "AB%s%n|R2|NDV|changed", "C2_1|#1|IBV|", "AB%s%n_1|#2|NDV|"}));
}

// A case the file holds twice: the second is asked about as a stored one,
// the first having come in; the copy's id is one no other case takes.
TEST_F(CaseImport, ACaseTwiceInTheFileIsAskedAboutTheSecondTime) {
  const struct {
    FXint answer;
    std::vector<std::string> rows;
  } table[] = {
      {MBOX_CLICKED_YES, {"C1|again", "C2|"}},
      {MBOX_CLICKED_NO, {"C1|first", "C2|", "C1_1|again"}},
      {MBOX_CLICKED_CANCEL, {"C1|first", "C2|"}},
  };
  const std::string file =
      exchange("Twice.kvpoultry", std::string(kFile) +
                                      "INSERT INTO t_gncases SELECT * FROM t_gncases WHERE id='C1';"
                                      "UPDATE t_gncases SET comments='again' WHERE rowid=last_insert_rowid();");
  for (const auto& c : table) {
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE id<>'C3' OR assay_oid<>'IBV';"));
    kvMessage::shown.clear();
    kvMessage::answers = {c.answer, MBOX_CLICKED_OK};
    ASSERT_TRUE(cCaseImport::processData(file.c_str()));
    EXPECT_EQ(kvMessage::shown.at(0).text, "C1\n\n" + T("str_cseman_duplicate"));
    EXPECT_EQ(db.rows("SELECT id,comments FROM t_gncases WHERE assay_oid='IBV' AND id<>'C3' ORDER BY rowid;"), c.rows)
        << c.answer;
    EXPECT_EQ(db.cell("SELECT count(DISTINCT reading_oid) FROM t_gncases WHERE assay_oid='IBV' AND id<>'C3';"), "1");
  }
}

TEST_F(CaseImport, ANewIdSkipsTheCopiesThatExist) {
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases (id,reading_oid,assay_oid) VALUES('C1','X','IBV'),('C1_1','X','IBV'),"
                      "('C1_2','X','NDV');"));
  const std::string file = exchange("In.kvpoultry", kFile);
  kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  EXPECT_EQ(db.cell("SELECT group_concat(id) FROM t_gncases WHERE reading_oid=(SELECT reading_oid FROM t_gncases "
                    "WHERE id='C2');"),
            "C1_2,C2");
  // Nor the id of a case the file adds before it.
  ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE reading_oid NOT IN ('X','R1');"));
  const std::string renamed = exchange("Renamed.kvpoultry", std::string(kFile) +
                                                                "UPDATE t_gncases SET id=CASE id WHEN 'C1' THEN 'C1_2' "
                                                                "ELSE 'C1' END WHERE id IN ('C1','C2');");
  kvMessage::answers = {MBOX_CLICKED_NO, MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(renamed.c_str()));
  EXPECT_EQ(db.cell("SELECT group_concat(id) FROM t_gncases WHERE reading_oid=(SELECT reading_oid FROM t_gncases "
                    "WHERE id='C1_2' AND assay_oid='IBV');"),
            "C1_2,C1_3");
}

// Two benches' databases whose first readings got one id, as two copies
// starting a reading in the same second give them: here readings R0 and R1,
// one plate of seven cases of twelve samples each, C0 to C13; the other
// bench's file the same readings of its own plates, other ODs and controls,
// its cases B0 to B13 but those a test names as they are named here.
class ImportedReadings : public CaseImport {
protected:
  void SetUp() override {
    CaseImport::SetUp();
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases;DELETE FROM t_assays;DELETE FROM t_gnpopulations;"));
    ASSERT_TRUE(kvStoreGeneratedCases(db.link(), 14, 7));
    ASSERT_TRUE(db.link()->setProperty("database_species", "poultry"));  // so that it opens elsewhere too
    // Populations with no program, so that the export takes their cases.
    for (int p = 0; p < 7; p++)
      ASSERT_TRUE(db.exec("INSERT INTO t_gnpopulations (id,birthDate,vaccine_oid) VALUES('P" + std::to_string(p) +
                          "','2026-01-01','---');"));
    cReadingIdMaker::forget();
  }
  // This bench's cases as they were made, no id given out yet.
  void restart() {
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases;DELETE FROM t_assays;DELETE FROM t_templates;"));
    ASSERT_TRUE(kvStoreGeneratedCases(db.link(), 14, 7));
    cReadingIdMaker::forget();
  }
  // The other bench's first `count` cases, renamed as `names` says
  // (its id: the id here), then changed by sql.
  std::string otherBench(int count, const std::map<std::string, std::string>& names, const std::string& sql = "") {
    const std::string file = dir.file("Bench" + std::to_string(benches++) + ".kvpoultry");
    cDataLink link;
    EXPECT_TRUE(link.open(file.c_str(), true, nullptr, true));
    EXPECT_TRUE(kvStoreGeneratedCases(&link, count, 7));
    std::string change =
        "INSERT INTO t_gnpopulations (id,birthDate,vaccine_oid) SELECT DISTINCT population_oid,'2026-01-01','---' "
        "FROM t_gncases;"
        "UPDATE t_gncases SET id='B'||substr(id,2),"
        "data_defs=replace(replace(data_defs,'0.1 0.12 1.2 1.1','0.3 0.25 0.9 1'),'0 ','5 ');";
    for (const auto& n : names) change += "UPDATE t_gncases SET id='" + n.second + "' WHERE id='" + n.first + "';";
    EXPECT_TRUE(link.query((change + sql).c_str(), false));
    link.setProperty("database_species", "poultry");
    link.close();
    return file;
  }
  // The cases of the open database (this bench's or another's) in a new
  // exchange file.
  std::string exported(const std::string& name, const std::vector<std::string>& ids) {
    std::vector<std::pair<FXString, FXString>> chosen;
    for (const std::string& id : ids) chosen.push_back({"AEV.qmv", id.c_str()});
    const std::string file = dir.file(name + ".kvpoultry");
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_TRUE(cCaseExport::exportCases(chosen, file.c_str())) << name;
    return file;
  }
  // Imported into the open database, these the answers to its questions.
  static void imported(const std::string& file, const std::vector<FXint>& answers = {}) {
    kvMessage::shown.clear();
    kvMessage::answers.assign(answers.begin(), answers.end());
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    EXPECT_TRUE(cCaseImport::processData(file.c_str())) << file;
    EXPECT_TRUE(kvMessage::answers.empty()) << file;
  }
  // Another lab's database, the program's while it lives: its own plate,
  // cases D0 to D6 of other controls and ODs, read as reading `reading`.
  static std::unique_ptr<kvTestDatabase> otherLab(const std::string& name, const std::string& reading) {
    auto lab = std::make_unique<kvTestDatabase>("poultry", name);
    EXPECT_TRUE(lab->exec("DELETE FROM t_assays;"));
    EXPECT_TRUE(kvStoreGeneratedCases(lab->link(), 7, 7));
    EXPECT_TRUE(lab->exec("UPDATE t_gncases SET id='D'||substr(id,2),reading_oid='" + reading +
                          "',data_defs=replace(replace(data_defs,'0.1 0.12 1.2 1.1','0.3 0.25 0.9 1'),'0 ','5 ');"
                          "INSERT INTO t_gnpopulations (id,birthDate,vaccine_oid) SELECT DISTINCT population_oid,"
                          "'2026-01-01','---' FROM t_gncases;"));
    lab->link()->setProperty("database_species", "poultry");
    return lab;
  }
  static std::vector<std::string> ids(const std::string& list) {
    std::vector<std::string> out;
    for (size_t from = 0; from < list.size();) {
      const size_t comma = std::min(list.find(',', from), list.size());
      out.push_back(list.substr(from, comma - from));
      from = comma + 1;
    }
    return out;
  }
  // What the readings window shows here of this bench's reading R0, case by case.
  std::map<std::string, std::vector<std::string>> shownHere() {
    std::map<std::string, std::vector<std::string>> cases;
    for (int k = 0; k <= 6; k++) cases["C" + std::to_string(k)] = shown(db.file(), "C" + std::to_string(k));
    return cases;
  }
  // The readings stored here, each its case ids in order, readings in the
  // order of their ids (drawn ids first).
  std::vector<std::string> readings() {
    return drawnNamed(db.rows(
        "SELECT reading_oid,group_concat(id) FROM (SELECT * FROM t_gncases ORDER BY id) GROUP BY reading_oid "
        "ORDER BY reading_oid;"));
  }
  // What the readings window shows of a case when every stored case of the
  // file is opened together: its samples' wells, ODs, S/P and classes,
  // each with the control means of its plate.
  static std::vector<std::string> shown(const std::string& file, const std::string& id) {
    cDataLink link;
    EXPECT_TRUE(link.openAsIs(file.c_str(), true));
    std::vector<std::pair<FXString, FXString>> chosen;
    kvResult keys = link.query("SELECT assay_oid,id FROM t_gncases ORDER BY rowid;", false);
    for (int r = 0; keys && r < keys->getRowCount(); r++)
      chosen.push_back({keys->getCellString(r, 0), keys->getCellString(r, 1)});
    std::vector<sReading> readings;
    EXPECT_EQ(cReadingLoader::load(&link, chosen, readings), KV_LOAD_OK);
    link.close();
    sEvalResult result;
    cPlateEvaluator::evaluate(readings.data(), static_cast<int>(readings.size()), sEvalOptions(), result);
    std::vector<std::string> out;
    size_t k = 0;
    for (const sReading& r : readings)
      for (const sReadingCase& c : r.cases) {
        const sCaseResult& cr = result.cases.at(k++);
        if (c.id != id.c_str()) continue;
        for (size_t i = cr.firstRow; i < cr.endRow; i++) {
          const sSampleRow& row = result.rows[i];
          const sPlateResult& plate = result.plates.at(row.plate);
          out.push_back(FXStringFormat("well %d: %g %g %d, controls %g %g", row.well, row.od, row.ratioA,
                                       row.classA, plate.na, plate.pa)
                            .text());
        }
      }
    EXPECT_FALSE(out.empty()) << id;
    return out;
  }
  // Case ids C<from> to C<to> but the ones left out.
  static std::string cases(int from, int to, const std::set<int>& without = {}) {
    std::vector<std::string> ids;
    for (int i = from; i <= to; i++)
      if (!without.count(i)) ids.push_back("C" + std::to_string(i));
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
    return text;
  }
  int benches = 0;
};

// The other bench's reading R0 with a case of an id stored here (in R0 of
// this bench's plate, or in R1), replaced or added beside it: every case of
// that reading comes in as one reading drawn anew, and opened with every
// case here, each shows its own plate's ODs, controls and results. Where
// this bench keeps a case, its reading keeps it.
TEST_F(ImportedReadings, AFileReadingOfAnotherPlateComesInAsOneReadingOfItsOwn) {
  const struct {
    const char* name;
    std::map<std::string, std::string> names;
    std::vector<FXint> answers;
    std::vector<std::string> readings;
    std::map<std::string, std::string> checked;  // a case here: its id in the file
  } table[] = {
      {"replacing a case of the other reading",
       {{"B3", "C10"}},
       {MBOX_CLICKED_YES},
       {"#1|B0,B1,B2,B4,B5,B6,C10", "R0|" + cases(0, 6), "R1|" + cases(7, 13, {10})},
       {{"C10", "C10"}, {"B4", "B4"}}},
      {"replacing a case of the reading of the same id",
       {{"B3", "C3"}},
       {MBOX_CLICKED_YES},
       {"#1|B0,B1,B2,B4,B5,B6,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)},
       {{"C3", "C3"}, {"B4", "B4"}}},
      {"a copy beside a case of the other reading",
       {{"B3", "C10"}},
       {MBOX_CLICKED_NO},
       {"#1|B0,B1,B2,B4,B5,B6,C10_1", "R0|" + cases(0, 6), "R1|" + cases(7, 13)},
       {{"C10_1", "C10"}, {"C10", ""}}},
      {"a copy beside a case of the reading of the same id",
       {{"B3", "C3"}},
       {MBOX_CLICKED_NO},
       {"#1|B0,B1,B2,B4,B5,B6,C3_1", "R0|" + cases(0, 6), "R1|" + cases(7, 13)},
       {{"C3_1", "C3"}, {"C3", ""}}},
      {"replacing a case of each reading",
       {{"B3", "C3"}, {"B5", "C12"}},
       {MBOX_CLICKED_YES, MBOX_CLICKED_YES},
       {"#1|B0,B1,B2,B4,B6,C12,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13, {12})},
       {{"C3", "C3"}, {"C12", "C12"}}},
      {"replacing one and copying the other",
       {{"B3", "C3"}, {"B5", "C12"}},
       {MBOX_CLICKED_YES, MBOX_CLICKED_NO},
       {"#1|B0,B1,B2,B4,B6,C12_1,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)},
       {{"C3", "C3"}, {"C12_1", "C12"}, {"C12", ""}}},
      {"replacing one and skipping the other",
       {{"B3", "C3"}, {"B5", "C12"}},
       {MBOX_CLICKED_YES, MBOX_CLICKED_CANCEL},
       {"#1|B0,B1,B2,B4,B6,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)},
       {{"C3", "C3"}, {"C12", ""}}},
      {"replacing every case of the reading of the same id, named alike",
       {{"B0", "C0"}, {"B1", "C1"}, {"B2", "C2"}, {"B3", "C3"}, {"B4", "C4"}, {"B5", "C5"}, {"B6", "C6"}},
       std::vector<FXint>(7, MBOX_CLICKED_YES),
       {"#1|" + cases(0, 6), "R1|" + cases(7, 13)},
       {{"C3", "C3"}, {"C6", "C6"}}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    // This bench's cases as they show before the import.
    std::map<std::string, std::vector<std::string>> before;
    for (const char* id : {"C3", "C10", "C12"}) before[id] = shown(db.file(), id);
    const std::string file = otherBench(7, c.names);
    kvMessage::shown.clear();
    kvMessage::answers.assign(c.answers.begin(), c.answers.end());
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    ASSERT_TRUE(cCaseImport::processData(file.c_str()));
    EXPECT_EQ(readings(), c.readings);
    for (const auto& k : c.checked)
      EXPECT_EQ(shown(db.file(), k.first), k.second.empty() ? before.at(k.first) : shown(file, k.second))
          << k.first;
  }
}

// This bench's own cases coming back (exported, changed here, imported):
// what replaces its cases joins their reading, which stays whole with its
// cases not in the file; copies added beside them are one reading of their
// own, as they cover the same wells.
TEST_F(ImportedReadings, AReadingsOwnCasesComeBackIntoIt) {
  const struct {
    const char* name;
    std::vector<FXint> answers;  // for C0, C1, C2
    std::vector<std::string> readings;
    std::string changed;  // the cases the file did not replace
  } table[] = {
      {"Yes to every case", {MBOX_CLICKED_YES, MBOX_CLICKED_YES, MBOX_CLICKED_YES}, {"R0|" + cases(0, 6)}, ""},
      {"No to one",
       {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_YES},
       {"#1|C1_1", "R0|" + cases(0, 6)},
       "C1"},
      {"No to every case",
       {MBOX_CLICKED_NO, MBOX_CLICKED_NO, MBOX_CLICKED_NO},
       {"#1|C0_1,C1_1,C2_1", "R0|" + cases(0, 6)},
       "C0,C1,C2"},
      {"Cancel to one", {MBOX_CLICKED_CANCEL, MBOX_CLICKED_YES, MBOX_CLICKED_YES}, {"R0|" + cases(0, 6)}, "C0"},
  };
  const std::string file = dir.file("Own.kvpoultry");
  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseExport::exportCases({{"AEV.qmv", "C0"}, {"AEV.qmv", "C1"}, {"AEV.qmv", "C2"}}, file.c_str()));
  std::map<std::string, std::vector<std::string>> before;
  for (const char* id : {"C0", "C1", "C2", "C5"}) before[id] = shown(db.file(), id);
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE id LIKE '%\\_%' ESCAPE '\\';"
                        "UPDATE t_gncases SET comments='changed' WHERE id IN ('C0','C1','C2');"));
    kvMessage::shown.clear();
    kvMessage::answers.assign(c.answers.begin(), c.answers.end());
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    ASSERT_TRUE(cCaseImport::processData(file.c_str()));
    std::vector<std::string> expected = c.readings;
    expected.push_back("R1|" + cases(7, 13));
    EXPECT_EQ(readings(), expected);
    EXPECT_EQ(db.cell("SELECT ifnull(group_concat(id),'') FROM t_gncases WHERE comments='changed';"), c.changed);
    for (const auto& b : before) EXPECT_EQ(shown(db.file(), b.first), b.second) << b.first;
    for (const std::string copy : {"C0_1", "C1_1", "C2_1"}) {
      if (db.cell("SELECT count(*) FROM t_gncases WHERE id='" + copy + "';") == "1") {
        EXPECT_EQ(shown(db.file(), copy), before.at(copy.substr(0, 2))) << copy;
      }
    }
  }
}

// A file of several readings: each comes in as one reading, apart from the
// others and from every reading here, whatever ids it is given; a reading
// whose id no case here holds keeps it. The file holds readings of the ids
// this bench's next draws would give (the clock's next seconds): none is
// joined by a reading drawn for another.
TEST_F(ImportedReadings, TheReadingsOfAFileStayApart) {
  const struct {
    const char* name;
    const char* sql;
  } orders[] = {
      {"each reading's cases together", ""},
      {"the readings' cases alternating, the last first",
       "CREATE TABLE kept AS SELECT * FROM t_gncases ORDER BY rowid % 7 DESC,rowid DESC;DELETE FROM t_gncases;"
       "INSERT INTO t_gncases SELECT * FROM kept;DROP TABLE kept;"},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    restart();
    const time_t now = time(nullptr);
    std::string sql;
    std::vector<std::string> drawn;
    for (int k = 0; k < 4; k++) {
      kvSrand(static_cast<unsigned int>(now + k));
      drawn.push_back(std::to_string(static_cast<long long>(now + k)) + std::to_string(kvRand()));
      sql += "INSERT INTO t_gncases SELECT * FROM t_gncases WHERE id='B0';UPDATE t_gncases SET id='D" +
             std::to_string(k) + "',reading_oid='" + drawn.back() + "' WHERE rowid=last_insert_rowid();";
    }
    const std::string file = otherBench(14, {{"B3", "C3"}}, sql + order.sql);
    kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
    ASSERT_TRUE(cCaseImport::processData(file.c_str()));
    EXPECT_EQ(db.rows("SELECT group_concat(id) FROM (SELECT * FROM t_gncases ORDER BY id) GROUP BY reading_oid "
                      "ORDER BY 1;"),
              (std::vector<std::string>{"B0,B1,B2,B4,B5,B6,C3", "B10,B11,B12,B13,B7,B8,B9", cases(0, 6, {3}),
                                        cases(7, 13), "D0", "D1", "D2", "D3"}));
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(db.cell("SELECT reading_oid FROM t_gncases WHERE id='D" + std::to_string(k) + "';"), drawn[k]);
    for (const char* id : {"C3", "B4", "B9"}) EXPECT_EQ(shown(db.file(), id), shown(file, id)) << id;
  }
}

// This bench's reading R0 went to another lab, whose own reading already
// held that id (read in the same second): there its cases came in under an
// id drawn anew. They come back from there, or from a third lab that took
// them from the second and had to draw anew too, and are answered "Yes
// (replace)": they rejoin R0, whatever id the file gives them, with any of
// R0's cases that come back beside them. A file imported twice with mixed
// answers keeps R0 whole too.
TEST_F(ImportedReadings, AReadingWhoseIdWasDrawnElsewhereComesHomeWhole) {
  const std::vector<FXint> yes7(7, MBOX_CLICKED_YES), yes3(3, MBOX_CLICKED_YES);
  const std::vector<std::string> whole = {"R0|" + cases(0, 6), "R1|" + cases(7, 13)};
  const struct {
    const char* name;
    std::string back;                 // the cases the other lab sends back
    int labs;                         // the labs they passed through
    std::string deleted;              // a case deleted here before they come back
    std::vector<FXint> first, again;  // the answers, the second time the file is imported
    std::vector<std::string> readings;
    std::string changed;  // the cases here that came back
  } table[] = {
      {"every case back", cases(0, 6), 1, "", yes7, {}, whole, cases(0, 6)},
      {"three cases back", "C0,C1,C2", 1, "", yes3, {}, whole, "C0,C1,C2"},
      {"one deleted here comes back beside them", "C0,C1,C2,C5", 1, "C5", yes3, {}, whole, "C0,C1,C2,C5"},
      {"through a third lab", cases(0, 6), 2, "", yes7, {}, whole, cases(0, 6)},
      {"imported twice, mixed answers first",
       cases(0, 6),
       1,
       "",
       {MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_CANCEL, MBOX_CLICKED_YES, MBOX_CLICKED_NO, MBOX_CLICKED_YES,
        MBOX_CLICKED_CANCEL},
       yes7,
       {"#1|C1_1,C4_1", whole[0], whole[1]},
       "C0,C1,C1_1,C2,C3,C4,C4_1,C5,C6"},
  };
  const std::map<std::string, std::vector<std::string>> before = shownHere();
  int n = 0;
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    const std::string tag = std::to_string(n++);
    const std::string sent = exported("Sent" + tag, ids(cases(0, 6)));
    std::string back;
    {
      auto second = otherLab("Second" + tag, "R0");
      imported(sent);
      const std::string drawn = second->cell("SELECT reading_oid FROM t_gncases WHERE id='C0';");
      EXPECT_NE(drawn, "R0");
      ASSERT_TRUE(second->exec("UPDATE t_gncases SET comments='seen there' WHERE id LIKE 'C%';"));
      back = exported("Back" + tag, ids(c.back));
      if (c.labs == 2) {
        auto third = otherLab("Third" + tag, drawn);
        imported(back);
        EXPECT_NE(third->cell("SELECT reading_oid FROM t_gncases WHERE id='C0';"), drawn);
        back = exported("Again" + tag, ids(c.back));
      }
    }
    if (!c.deleted.empty()) {
      ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE id='" + c.deleted + "';"));
    }
    imported(back, c.first);
    if (!c.again.empty()) imported(back, c.again);
    EXPECT_EQ(readings(), c.readings);
    for (const auto& b : before) EXPECT_EQ(shown(db.file(), b.first), b.second) << b.first;
    EXPECT_EQ(db.cell("SELECT group_concat(id) FROM (SELECT id FROM t_gncases WHERE comments='seen there' "
                      "ORDER BY id);"),
              c.changed);
  }
}

// A case of the reading that comes back is stored here in another reading,
// of its plate (split off by an earlier import) or another plate's (merged
// into it by one), and the file lists it among the others or first.
// Answered "Yes" for each case, the reading comes home whole under its own
// id, and the other reading keeps only its own cases.
TEST_F(ImportedReadings, AReadingOneOfWhoseCasesIsStoredInAnotherComesHomeWhole) {
  const struct {
    const char* name;
    const char* elsewhere;  // the reading C3 is stored in here
    bool first;             // C3 comes first in the file
  } table[] = {
      {"split off into a reading of its own", "1767225600999", false},
      {"merged into another plate's reading", "R1", false},
      {"split off, and first in the file", "1767225600999", true},
      {"merged, and first in the file", "R1", true},
  };
  std::map<std::string, std::vector<std::string>> before;
  for (const char* id : {"C0", "C3", "C6", "C7"}) before[id] = shown(db.file(), id);
  int n = 0;
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    const std::string file = exported("Own" + std::to_string(n++), ids(cases(0, 6)));
    if (c.first)
      rewrite(file,
              "CREATE TABLE kept AS SELECT * FROM t_gncases ORDER BY id<>'C3',rowid;DELETE FROM t_gncases;"
              "INSERT INTO t_gncases SELECT * FROM kept;DROP TABLE kept;");
    ASSERT_TRUE(db.exec(std::string("UPDATE t_gncases SET reading_oid='") + c.elsewhere + "' WHERE id='C3';"));
    imported(file, std::vector<FXint>(7, MBOX_CLICKED_YES));
    EXPECT_EQ(readings(), (std::vector<std::string>{"R0|" + cases(0, 6), "R1|" + cases(7, 13)}));
    for (const auto& b : before) EXPECT_EQ(shown(db.file(), b.first), b.second) << b.first;
  }
}

// A reading here that already holds the cases of two plates at the same
// plate place, as earlier imports could leave it: this plate's C0 to C6
// and another plate's X0 to X2 (other controls), at the wells of C0 to C2
// or at wells C0 to C6 leave free. The cases of either plate coming back
// ("Yes") do not stay with the other plate's: they come in as a reading of
// their own (of the file's id, no case here holding it), and each case
// shows its own plate's controls and wells.
TEST_F(ImportedReadings, AStoredReadingOfTwoPlatesSendsBackCasesToAReadingOfTheirOwn) {
  const struct {
    const char* name;
    const char* cell;  // where X0 starts; X1 and X2 follow
    std::string back;
    std::vector<std::string> readings;
  } table[] = {
      {"the other plate's cases, at the same wells",
       "startCell",
       "X0,X1,X2",
       {"R0|" + cases(0, 6), "R1|" + cases(7, 13), "XR|X0,X1,X2"}},
      {"this plate's cases, the other's at the same wells",
       "startCell",
       "C0,C1,C2",
       {"#1|C0,C1,C2", "R0|" + cases(3, 6) + ",X0,X1,X2", "R1|" + cases(7, 13)}},
      {"this plate's cases, the other's at free wells",
       "88+(startCell-4)/12",
       "C0,C1,C2",
       {"#1|C0,C1,C2", "R0|" + cases(3, 6) + ",X0,X1,X2", "R1|" + cases(7, 13)}},
  };
  const std::map<std::string, std::vector<std::string>> before = shownHere();
  int n = 0;
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    // The other plate's cases, read alone: what they show on their own plate.
    ASSERT_TRUE(db.exec(std::string("INSERT INTO t_gncases SELECT 'X'||substr(id,2),'XR',readingDate,technician,"
                                    "reason,veterinarian_oid,assay_oid,lot,expirationDate,spType,bleedDate,"
                                    "replicates,factor,population_oid,age,") +
                        (std::string(c.cell) == "startCell" ? "count" : "'1'") +
                        ",template_oid,orientation,alelisa,startPlate," + c.cell +
                        ",plateCount,controls_defs,replace(replace(data_defs,'0.1 0.12 1.2 1.1','0.3 0.25 0.9 1'),"
                        "'0 ','5 '),comments FROM t_gncases WHERE id IN ('C0','C1','C2');"));
    if (std::string(c.cell) != "startCell") {
      ASSERT_TRUE(
          db.exec("UPDATE t_gncases SET data_defs=substr(data_defs,1,instr(data_defs,char(10)))||'0.75' "
                  "WHERE id LIKE 'X%';"));
    }
    const std::string alone = exported("Alone" + std::to_string(n), {"X0", "X1", "X2"});
    std::map<std::string, std::vector<std::string>> xs;
    for (const char* id : {"X0", "X1", "X2"}) xs[id] = shown(alone, id);
    const std::string file = exported("Back" + std::to_string(n++), ids(c.back));
    ASSERT_TRUE(db.exec("UPDATE t_gncases SET reading_oid='R0' WHERE reading_oid='XR';"));
    imported(file, {MBOX_CLICKED_YES, MBOX_CLICKED_YES, MBOX_CLICKED_YES});
    EXPECT_EQ(readings(), c.readings);
    // Each plate's cases apart show as they were read.
    if (c.back[0] == 'X') {
      for (const auto& x : xs) EXPECT_EQ(shown(db.file(), x.first), x.second) << x.first;
    } else {
      for (const char* id : {"C0", "C1", "C2"}) EXPECT_EQ(shown(db.file(), id), before.at(id)) << id;
    }
  }
}

// Two plates whose control ODs are equal (typed in from one sheet), read
// as reading R0 at both benches, the other's B3 named C3 as here. The
// other's cases never join R0 at wells its cases hold here: read at the
// same wells, a few wells on, or along the rows instead of down the
// columns, or on a plate R0 does not have, they come in as one reading of
// their own, drawing each case at its own wells. Only where they lie at
// wells R0 leaves free do they join it.
TEST_F(ImportedReadings, EqualControlsAloneDoNotMakeTheSamePlate) {
  const std::string equalControls =
      "UPDATE t_gncases SET data_defs=replace(data_defs,'0.3 0.25 0.9 1','0.1 0.12 1.2 1.1');";
  const struct {
    const char* name;
    std::string sql;  // the other bench's plate
    std::vector<std::string> readings;
  } table[] = {
      {"the same wells", equalControls, {"#1|B0,B1,B2,B4,B5,B6,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)}},
      {"six wells on",
       equalControls + "UPDATE t_gncases SET startCell=startCell+6;",
       {"#1|B0,B1,B2,B4,B5,B6,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)}},
      {"along the rows",
       equalControls + "UPDATE t_gncases SET orientation='2';",
       {"#1|B0,B1,B2,B4,B5,B6,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)}},
      {"on a second plate",
       equalControls + "UPDATE t_gncases SET startPlate='1';",
       {"#1|B0,B1,B2,B4,B5,B6,C3", "R0|" + cases(0, 6, {3}), "R1|" + cases(7, 13)}},
      {"at wells left free",
       equalControls + "DELETE FROM t_gncases WHERE id NOT IN ('C3','B6');"
                       "UPDATE t_gncases SET startCell='88',count='8',data_defs=substr(data_defs,1,"
                       "instr(data_defs,char(10)))||'0.7 0.8 0.9 1 1.1 1.2 1.3 1.4' WHERE id='B6';",
       {"R0|B6," + cases(0, 6), "R1|" + cases(7, 13)}},
  };
  const std::map<std::string, std::vector<std::string>> before = shownHere();
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    const std::string file = otherBench(7, {{"B3", "C3"}}, c.sql);
    imported(file, {MBOX_CLICKED_YES});
    EXPECT_EQ(readings(), c.readings);
    const bool joined = c.readings.size() == 2;
    for (const auto& b : before) {
      if (b.first == "C3") continue;
      EXPECT_EQ(shown(db.file(), b.first), b.second) << b.first;
    }
    EXPECT_EQ(shown(db.file(), joined ? "B6" : "B4"), shown(file, joined ? "B6" : "B4"));
    EXPECT_EQ(shown(db.file(), "C3"), shown(file, "C3"));
  }
}

// The cases of one reading sent in two files (exported in two parts):
// the second file's cases join the reading the first brought, where it
// kept its id here, in either order. Where another plate's reading here
// holds the id, each file's cases come in as a reading of their own.
TEST_F(ImportedReadings, AReadingInTwoFilesComesTogether) {
  const std::string first = exported("First", ids("C0,C1,C2"));
  const std::string second = exported("Second", ids("C3,C4,C5,C6"));
  const struct {
    const char* name;
    std::vector<std::string> order;
    bool taken;  // R0 here holds another plate's cases
    std::vector<std::string> readings;
  } table[] = {
      {"in order", {first, second}, false, {"R0|" + cases(0, 6), "R1|" + cases(7, 13)}},
      {"the second first", {second, first}, false, {"R0|" + cases(0, 6), "R1|" + cases(7, 13)}},
      {"R0 held here by another plate",
       {first, second},
       true,
       {"#|C0,C1,C2", "#|C3,C4,C5,C6", "R0|D10,D11,D12,D13,D7,D8,D9", "R1|" + cases(7, 13)}},
  };
  const std::map<std::string, std::vector<std::string>> before = shownHere();
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE reading_oid='R0';"));
    if (c.taken) {
      ASSERT_TRUE(
          db.exec("INSERT INTO t_gncases SELECT 'D'||substr(id,2),'R0',readingDate,technician,reason,"
                  "veterinarian_oid,assay_oid,lot,expirationDate,spType,bleedDate,replicates,factor,"
                  "population_oid,age,count,template_oid,orientation,alelisa,startPlate,startCell,plateCount,"
                  "controls_defs,replace(data_defs,'0.1 0.12 1.2 1.1','0.3 0.25 0.9 1'),comments "
                  "FROM t_gncases WHERE reading_oid='R1';"));
    }
    for (const std::string& file : c.order) imported(file);
    // Ids drawn here named alike, in no order of their own.
    std::vector<std::string> found = readings();
    for (std::string& r : found)
      if (r[0] == '#') r = "#" + r.substr(r.find('|'));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.readings);
    for (const auto& b : before) EXPECT_EQ(shown(db.file(), b.first), b.second) << b.first;
  }
}

// Two readings of a file at the same wells of this bench's plate (equal
// controls): the other bench's B6 of reading R0, and C3 of another reading,
// answered "Yes (replace)", both at wells R0 leaves free. The first of them
// joins R0 and holds those wells; the second does not join it there too,
// whichever comes first in the file: never two cases at a well.
TEST_F(ImportedReadings, ACaseThatJoinedAReadingHoldsItsWells) {
  const std::string bothAtFreeWells =
      "UPDATE t_gncases SET data_defs=replace(data_defs,'0.3 0.25 0.9 1','0.1 0.12 1.2 1.1');"
      "DELETE FROM t_gncases WHERE id NOT IN ('C3','B6');"
      "UPDATE t_gncases SET startCell='88',count='8',data_defs=substr(data_defs,1,instr(data_defs,char(10)))||"
      "'0.7 0.8 0.9 1 1.1 1.2 1.3 1.4';"
      "UPDATE t_gncases SET reading_oid='R9' WHERE id='C3';";
  const struct {
    const char* name;
    std::string order;
    std::vector<std::string> readings;
  } table[] = {
      {"C3's reading first", "", {"#1|B6", "R0|" + cases(0, 6), "R1|" + cases(7, 13)}},
      {"B6's reading first",
       "CREATE TABLE kept AS SELECT * FROM t_gncases ORDER BY id<>'B6',rowid;DELETE FROM t_gncases;"
       "INSERT INTO t_gncases SELECT * FROM kept;DROP TABLE kept;",
       {"R0|B6," + cases(0, 6, {3}), "R1|" + cases(7, 13), "R9|C3"}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    restart();
    const std::string file = otherBench(7, {{"B3", "C3"}}, bothAtFreeWells + c.order);
    imported(file, {MBOX_CLICKED_YES});
    EXPECT_EQ(readings(), c.readings);
    EXPECT_EQ(shown(db.file(), "B6"), shown(file, "B6"));
    EXPECT_EQ(shown(db.file(), "C3"), shown(file, "C3"));
  }
}

// Rows as the program stores them, every column filled.
const char* const kRound =
    "INSERT INTO t_assays VALUES('IBV','Bronchitis','0','405','','100','Corrected S/P','t','b','c','r'),"
    "('NDV','Newcastle','1','450','620','100','Raw OD','t2','b2','c2','');"
    "INSERT INTO t_gnpopulations VALUES('P1','','2024-01-01','B1','B2','O1','G1','V1','u','l','s','c'),"
    "('P2','P1','2024-02-01','B2','','O1','G1','---','','','','');"
    "INSERT INTO t_vaccines VALUES('V1','Program','0','1\rIBV\n1\t2\r','vc');"
    "INSERT INTO t_veterinarians VALUES('Vet1','Lab','0','a','c','s','z','p','f','e','m');"
    "INSERT INTO t_owners VALUES('O1','Ann','0','a','c','s','z','p','f','e','m');"
    "INSERT INTO t_growers VALUES('G1','Gus','0','a','c','s','z','p','f','e','m');"
    "INSERT INTO t_breeds VALUES('B1','Leghorn','0',''),('B2','Broiler','1','x');"
    "INSERT INTO t_templates VALUES('T1','2024-01-01',1,2,'3\n-1000','1\tC1');"
    "INSERT INTO t_gncases VALUES"
    "('C1','R1','2024-05-01','Ana','r','Vet1','IBV','L1','2025-01-01','sp','2024-04-30','1','2','P1','17-3','10',"
    "'T1','1','2','0','4','1','3\n-1000','0.1 0.2\n'||" KV_ODS(40) ",'c1'),"
    "('C2','R1','2024-05-01','Ana','r','Vet1','NDV','L2','2025-01-01','sp','2024-04-30','1','1','P2','2-0','12',"
    "'T1','1','2','0','14','1','3\n-1000','0.3 0.4\n'||" KV_ODS(48) ",'');";

TEST_F(CaseImport, ExportedCasesComeBackAsTheyWere) {
  const std::string file = dir.file("Round.kvpoultry");
  std::vector<std::string> exported;
  {
    kvTestDatabase source("poultry", "Source");
    ASSERT_TRUE(source.exec("DELETE FROM t_assays;"));
    ASSERT_TRUE(source.exec(kRound));
    kvMessage::answers = {MBOX_CLICKED_OK};
    ASSERT_TRUE(cCaseExport::exportCases({{"IBV", "C1"}, {"NDV", "C2"}}, file.c_str()));
  }
  {
    cDataLink link;
    ASSERT_TRUE(link.open(file.c_str(), false, nullptr, true));
    for (const char* t : kTables) {
      kvResult r = link.query(FXString("SELECT * FROM ") + t + " ORDER BY rowid;", false);
      ASSERT_TRUE(r);
      for (int i = 0; i < r->getRowCount(); i++) {
        std::string row = std::string(t) + ":";
        for (int c = 0; c < r->getFieldCount(); c++) row += (c ? "|" : "") + std::string(r->getCellString(i, c).text());
        exported.push_back(row);
      }
    }
    link.close();
  }
  // Every source row but the exported program's trimmed schedule.
  EXPECT_EQ(exported.size(), 13u);
  ASSERT_TRUE(db.exec("DELETE FROM t_assays;DELETE FROM t_gnpopulations;DELETE FROM t_gncases;"));
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  EXPECT_EQ(snapshot(), exported);
}

TEST_F(CaseImport, Versions) {
  const struct {
    const char* version;
    bool imported;
  } cases[] = {{"1.0", true},  {nullptr, true}, {"", true},     {"1.0.1", false},
               {"1.1", false}, {"2.0", false},  {"1.3.100000", false}};
  int n = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE id<>'C3' OR assay_oid<>'IBV';"));
    const std::string file = exchange("V" + std::to_string(n++) + ".kvpoultry", kFile, c.version);
    const std::vector<std::string> before = snapshot();
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_EQ(cCaseImport::processData(file.c_str()), c.imported) << (c.version ? c.version : "none");
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, T(c.imported ? "str_success" : "str_dbnew_version"))
        << (c.version ? c.version : "none");
    if (!c.imported) {
      EXPECT_EQ(kvMessage::shown[0].caption, T("str_error"));
      EXPECT_EQ(snapshot(), before);
    }
  }
}

TEST_F(CaseImport, FilesThatAreNoExchangeFilesChangeNothing) {
  const std::string real = exchange("Real.kvpoultry", kFile);
  const std::string bytes = kvReadFile(real);
  kvWriteFile(dir.file("Random.kvpoultry"), std::string(5000, '\x5a'));
  kvWriteFile(dir.file("Empty.kvpoultry"), "");
  kvWriteFile(dir.file("Cut.kvpoultry"), bytes.substr(0, bytes.size() / 2));
  exchange("Bovine.kvpoultry", kFile, "1.0", "bovine");
  {
    cDataLink other;
    ASSERT_TRUE(other.open(dir.file("Other.kv").c_str(), true, nullptr, true));
    other.close();
  }
  {
    // Another program's database under an exchange file's name.
    cDataLink link;
    ASSERT_TRUE(link.open(dir.file("Foreign.kvpoultry").c_str(), true, nullptr, true));
    link.query("DROP TABLE t_properties;DROP TABLE t_gncases;CREATE TABLE notes(x);", false);
    link.close();
  }
  exchange("Partial.kvpoultry", "DROP TABLE t_breeds;");
  const std::vector<std::string> before = snapshot();
  const struct {
    const char* name;
    int boxes;  // the link's own message, or none; -1 either
  } cases[] = {{"Missing.kvpoultry", 0}, {"Random.kvpoultry", -1}, {"Empty.kvpoultry", -1},
               {"Cut.kvpoultry", -1},    {"Bovine.kvpoultry", 1}, {"Other.kv", 0},
               {"Foreign.kvpoultry", -1}, {"Partial.kvpoultry", 0}};
  for (const auto& c : cases) {
    kvMessage::shown.clear();
    // No: the link's retry box gives up a failed read at once.
    kvMessage::answers.assign(3, MBOX_CLICKED_NO);
    EXPECT_FALSE(cCaseImport::processData(dir.file(c.name).c_str())) << c.name;
    if (c.boxes >= 0) {
      EXPECT_EQ(kvMessage::answers.size(), 3u - c.boxes) << c.name;
    }
    EXPECT_FALSE(successShown()) << c.name;
    kvMessage::answers.clear();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

// A file whose SQLite pages are whole but whose values are none the export
// writes (another program's making, or bytes changed in place where no
// index tells): refused as damaged, nothing of it stored. Values as the
// program writes them in all their forms come in.
TEST_F(CaseImport, ValuesTheExportNeverWritesAreRefused) {
  const char* const c1 = " WHERE id='C1';";
  const struct {
    const char* name;
    std::string sql;
    bool imported;
  } cases[] = {
      {"a case's population the file lacks", std::string("UPDATE t_gncases SET population_oid='P9'") + c1, false},
      {"a population's program the file lacks", "UPDATE t_gnpopulations SET vaccine_oid='V9' WHERE id='P1';", false},
      {"an OD no number", std::string("UPDATE t_gncases SET data_defs=replace(data_defs,'0.5 0.5','0.5 O.5')") + c1,
       false},
      {"an OD too many", std::string("UPDATE t_gncases SET data_defs=data_defs||' 0.5'") + c1, false},
      {"ODs on a third line", std::string("UPDATE t_gncases SET data_defs=data_defs||char(10)||'0.5'") + c1, false},
      {"a control OD too few", std::string("UPDATE t_gncases SET data_defs='0.1'||char(10)||" KV_ODS(80)) + c1, false},
      {"a sample count its ODs do not fill", std::string("UPDATE t_gncases SET count='11'") + c1, false},
      {"replicates no number", std::string("UPDATE t_gncases SET replicates='x'") + c1, false},
      {"an empty start plate", std::string("UPDATE t_gncases SET startPlate=''") + c1, false},
      {"a factor no number", std::string("UPDATE t_gncases SET factor='1.5'") + c1, false},
      {"a first well past the plate", std::string("UPDATE t_gncases SET startCell='48'") + c1, false},
      {"a control code no number",
       std::string("UPDATE t_gncases SET controls_defs='3'||char(10)||'-1000'||char(9)||'x'") + c1, false},
      {"a control code after the end",
       std::string("UPDATE t_gncases SET controls_defs='3'||char(10)||'-100'||char(9)||'5'") + c1, false},
      {"a template's controls no numbers", "UPDATE t_templates SET controls_defs='3'||char(10)||'abc';", false},
      {"an id with a control character", std::string("UPDATE t_gncases SET id='C'||char(1)||'1'") + c1, false},
      {"a reference with a line feed", std::string("UPDATE t_gncases SET veterinarian_oid='Vet'||char(10)||'1'") + c1,
       false},
      {"a date with a control character", std::string("UPDATE t_gncases SET readingDate='2024-05-0'||char(2)") + c1,
       false},
      {"ODs with an exponent",
       std::string("UPDATE t_gncases SET data_defs=replace(data_defs,'0.1 0.2','1E-01 2E-1')") + c1, true},
      {"an id with a TAB", std::string("UPDATE t_gncases SET id='C'||char(9)||'1'") + c1, true},
      {"blanks around numbers", std::string("UPDATE t_gncases SET count=' 10 ',startCell='1 '") + c1, true},
      {"a template of no controls", "UPDATE t_templates SET controls_defs='';", true},
  };
  const std::vector<std::string> before = snapshot();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = exchange("Values" + std::to_string(n++) + ".kvpoultry", std::string(kFile) + c.sql);
    importsOrIsDamaged(file, c.imported);
    if (c.imported) {
      for (const char* t : kTables) ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + t + ";"));
      ASSERT_TRUE(db.exec(kTarget));
    }
    EXPECT_EQ(snapshot(), before);
  }
}

// A lab's exchange file as the export writes it: fourteen cases of two
// readings, their populations and the records they name.
class DamagedFile : public CaseImport {
protected:
  std::string whole;      // its bytes
  std::string commented;  // the same cases with a lab's comments: the file ends in one
  std::string lastODs;    // the ODs of its last case, as stored
  const std::string controls = "3\n-1000\t-1\t2\t3\t-100";  // of every case
  std::vector<std::string> target;                          // the open database before any import

  void SetUp() override {
    CaseImport::SetUp();
    const std::string file = dir.file("Sent.kvpoultry");
    {
      kvTestDatabase source("poultry", "Source");
      ASSERT_TRUE(kvStoreGeneratedCases(source.link(), 14, 7));
      for (int p = 0; p < 7; p++)
        ASSERT_TRUE(source.exec("INSERT INTO t_gnpopulations (id,birthDate,vaccine_oid) VALUES('P" + std::to_string(p) +
                                "','2026-01-01','---');"));
      lastODs = source.cell("SELECT data_defs FROM t_gncases WHERE id='C13';");
      kvMessage::answers = {MBOX_CLICKED_OK};
      ASSERT_TRUE(cCaseExport::exportCases(kvGeneratedSelection(14), file.c_str()));
      whole = kvReadFile(file);
      ASSERT_TRUE(
          source.exec("UPDATE t_gncases SET comments=id||': '||replace(hex(zeroblob(120)),'00','bled at dawn, ');"));
      kvMessage::answers = {MBOX_CLICKED_OK};
      ASSERT_TRUE(cCaseExport::exportCases(kvGeneratedSelection(14), file.c_str()));
      commented = kvReadFile(file);
    }
    kvMessage::shown.clear();
    ASSERT_GT(whole.size(), 4096u);
    ASSERT_EQ(commented.substr(commented.size() - 13), "bled at dawn,") << "the file ends in a case's comment";
    target = snapshot();
  }
  // Where `what` first stands in the file's bytes.
  size_t at(const std::string& what) const {
    const size_t found = whole.find(what);
    EXPECT_NE(found, std::string::npos) << what;
    return found == std::string::npos ? 0 : found;
  }
  // The file with `bytes` written over its own from `from` on.
  std::string over(size_t from, const std::string& bytes) const {
    std::string damaged = whole;
    damaged.replace(from, std::min(bytes.size(), damaged.size() - from), bytes.substr(0, damaged.size() - from));
    return damaged;
  }
  static std::string randomBytes(std::mt19937& random, size_t n) {
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
  }
  // The open database as it was before any import.
  void putBack() {
    for (const char* t : kTables) ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + t + ";"));
    ASSERT_TRUE(db.exec("DELETE FROM t_assays;"));
    ASSERT_TRUE(db.exec(kTarget));
    ASSERT_EQ(snapshot(), target);
  }
};

// Damages a file meets on its way (a mail attachment or a copy cut short,
// bytes overwritten, a header lost): refused whole with the box that says
// so, never the database's "Try again?" box, which could only fail again,
// nor the box of another species; nothing stored. A file of another species
// is told as such, and the file whole comes in.
TEST_F(DamagedFile, IsRefusedWholeAndToldAsDamaged) {
  std::mt19937 random(20261217);
  const std::string bovine = kvReadFile(exchange("Bovine.kvpoultry", kFile, "1.0", "bovine"));
  const size_t ods = at(controls + lastODs) + controls.size();
  const size_t population = at("P65-012T1");
  const size_t control = at(controls + lastODs);
  const size_t page = whole.size() / (whole.size() / 4096);
  const struct {
    const char* name;
    std::string bytes;
    const char* told;  // the key of the one box shown
  } cases[] = {
      {"cut by 1 byte", whole.substr(0, whole.size() - 1), "str_import_damaged"},
      {"cut by 7 bytes", whole.substr(0, whole.size() - 7), "str_import_damaged"},
      {"cut by 100 bytes", whole.substr(0, whole.size() - 100), "str_import_damaged"},
      {"cut by its last page", whole.substr(0, whole.size() - page), "str_import_damaged"},
      {"cut by 1 byte, a comment's", commented.substr(0, commented.size() - 1), "str_import_damaged"},
      {"cut by 100 bytes, a comment's", commented.substr(0, commented.size() - 100), "str_import_damaged"},
      {"a byte added", whole + "\n", "str_import_damaged"},
      {"cut to nothing", "", "str_import_damaged"},
      {"random bytes over a case's ODs", over(ods + 3, randomBytes(random, 64)), "str_import_damaged"},
      {"random bytes over a case's population", over(population, randomBytes(random, 64)), "str_import_damaged"},
      {"random bytes over a case's controls", over(control, randomBytes(random, 64)), "str_import_damaged"},
      {"random bytes over the header", over(0, randomBytes(random, 64)), "str_import_damaged"},
      {"random bytes over the list of tables", over(100, randomBytes(random, 64)), "str_import_damaged"},
      {"an OD no number", over(ods + 20, "x"), "str_import_damaged"},
      {"an OD too few", over(ods, lastODs.substr(0, lastODs.size() - 6) + "      "), "str_import_damaged"},
      {"a sample count one more than its ODs", over(population, "P65-013T1"), "str_import_damaged"},
      {"a population the file lacks", over(population, "P9"), "str_import_damaged"},
      {"a control code no number", over(control + 3, "-1O00"), "str_import_damaged"},
      {"a control in an id", over(population, "P\x01"), "str_import_damaged"},
      {"another species", bovine, "str_invdberror"},
      {"whole", whole, "str_success"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file("D" + std::to_string(n++) + ".kvpoultry");
    kvWriteFile(file, c.bytes);
    kvMessage::shown.clear();
    // Yes to every box: a retry box would ask again until the answers ran out.
    kvMessage::answers.assign(4, MBOX_CLICKED_YES);
    const bool done = cCaseImport::processData(file.c_str());
    kvMessage::answers.clear();
    EXPECT_EQ(done, std::string(c.told) == "str_success");
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, done ? T(c.told) : FXString(file.c_str()) + "\n\n" + T(c.told));
    if (done) {
      EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE assay_oid='AEV.qmv';"), "14");
      putBack();
    }
    EXPECT_EQ(snapshot(), target);
  }
}

// Cut at many points, and 64 random bytes written into it at many places
// (most over its cases' rows), the file either is refused with nothing
// stored, or stores exactly what the whole file holds: an overwrite of room
// SQLite does not use changes nothing. The open database is as it was
// before each.
TEST_F(DamagedFile, StoresAllOfTheFileOrNothing) {
  const std::string file = dir.file("Fuzzed.kvpoultry");
  auto import = [&](const std::string& bytes) {
    kvWriteFile(file, bytes);
    kvMessage::shown.clear();
    kvMessage::answers.assign(4, MBOX_CLICKED_OK);
    const bool done = cCaseImport::processData(file.c_str());
    kvMessage::answers.clear();
    return done;
  };
  ASSERT_TRUE(import(whole));
  const std::vector<std::string> imported = drawnNamed(snapshot());
  std::vector<std::pair<std::string, std::string>> damages;
  for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 25 + 1)
    damages.push_back({"cut to " + std::to_string(cut), whole.substr(0, cut)});
  for (size_t by = 1; by <= 100; by += 11)
    damages.push_back({"cut by " + std::to_string(by), whole.substr(0, whole.size() - by)});
  std::mt19937 random(1217);
  // Over the rows of the cases and the records they name, and anywhere.
  std::vector<size_t> rows;
  for (int k = 0; k < 14; k++) {
    const size_t data = whole.find("0.1 0.12 1.2 1.1", rows.empty() ? 0 : rows.back() + 1);
    if (data != std::string::npos) rows.push_back(data);
  }
  rows.push_back(at("P62026-01-01"));
  for (int k = 0; k < 100; k++) {
    const size_t near = rows[random() % rows.size()];
    const size_t from = k % 4 == 3 ? random() % (whole.size() - 64) : near - 200 + random() % 300;
    damages.push_back({"64 bytes at " + std::to_string(from), over(from, randomBytes(random, 64))});
  }
  for (const auto& d : damages) {
    SCOPED_TRACE(d.first);
    putBack();
    if (import(d.second)) {
      EXPECT_TRUE(drawnNamed(snapshot()) == imported) << "a part or a change of the file stored";
    } else {
      EXPECT_FALSE(successShown());
      EXPECT_TRUE(snapshot() == target) << "something of a refused file stored";
    }
  }
}

// One digit changed in place in a value an index of the file holds too (a
// case's id, population, reading or date), the file otherwise whole and
// every value as the export writes it: only SQLite's check of its pages
// finds it, and the file is refused as damaged, nothing stored.
TEST_F(DamagedFile, ADigitChangedInAnIndexedValueIsRefused) {
  const struct {
    const char* name;
    std::string found, changed;  // the bytes of a case's row, before and after
  } cases[] = {
      {"a case's id", "C13R1", "C18R1"},
      {"a case's population", "P65-012T1", "P55-012T1"},
      {"a case's reading", "C13R1", "C13R0"},
      {"a case's reading date", "C13R12026-12-01", "C13R12026-12-02"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    putBack();
    const std::string file = dir.file("Digit" + std::to_string(n++) + ".kvpoultry");
    kvWriteFile(file, over(at(c.found), c.changed));
    importsOrIsDamaged(file, false);
  }
}

// Two ODs run together, the blank between them another character that may
// begin a number: the file reads as many ODs, other ones, and is refused.
// A blank between them comes in.
TEST_F(CaseImport, ODsRunTogetherAreRefused) {
  const struct {
    const char* name;
    const char* between;
  } separators[] = {{"a blank", " "}, {"a minus", "-"}, {"a plus", "+"}, {"a point", "."}};
  const struct {
    const char* name;
    const char* ods;  // two ODs of the file's C1; "%s" between them
  } places[] = {{"among the controls", "0.1%s2"}, {"among the samples", "1%s0.5"}};
  const std::vector<std::string> before = snapshot();
  int n = 0;
  for (const auto& place : places) {
    for (const auto& s : separators) {
      SCOPED_TRACE(std::string(s.name) + " " + place.name);
      const bool imported = std::string(s.between) == " ";
      const std::string pair = FXStringFormat(place.ods, s.between).text();
      const std::string first = place.ods[0] == '0' ? "0.1 0.2" : "0.5 0.5";
      const std::string file = exchange("Ods" + std::to_string(n++) + ".kvpoultry",
                                        std::string(kFile) + "UPDATE t_gncases SET data_defs=replace(data_defs,'" +
                                            first + "','" + pair + "') WHERE id='C1';");
      importsOrIsDamaged(file, imported);
      if (imported) {
        EXPECT_NE(db.cell("SELECT data_defs FROM t_gncases WHERE id='C1';").find(pair), std::string::npos);
      }
      for (const char* t : kTables) ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + t + ";"));
      ASSERT_TRUE(db.exec(kTarget));
      EXPECT_EQ(snapshot(), before);
    }
  }
}

// Cases read with a template of the most controls a template holds (50),
// exported: they come back whole. One control more is no template's, and
// the file is refused as damaged.
TEST_F(CaseImport, CasesOfATemplateOfTheMostControlsComeBack) {
  const struct {
    int controls;
    bool imported;
  } cases[] = {{50, true}, {51, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controls);
    // Controls on positions 0 to controls-1, half negative; three cases of
    // twelve samples on the wells after them.
    std::vector<int> codes = {-1000};
    for (int p = 1; p < c.controls; p++) codes.push_back(p < c.controls / 2 ? -p : p);
    const std::string definition = cDefinitionTexts::writeControls(3, codes).text();
    std::string ods = "0.1";
    for (int p = 1; p < c.controls; p++) ods += p < c.controls / 2 ? " 0.1" : " 1.2";
    const std::string file = dir.file("Most" + std::to_string(c.controls) + ".kvpoultry");
    {
      kvTestDatabase source("poultry", "Source");
      ASSERT_TRUE(source.exec("DELETE FROM t_assays;"));
      ASSERT_TRUE(kvStoreGeneratedCases(source.link(), 3, 3));
      ASSERT_TRUE(source.link()->queryBound("UPDATE t_templates SET controls_defs=?;", {definition.c_str()}));
      ASSERT_TRUE(
          source.link()->queryBound("UPDATE t_gncases SET controls_defs=?1,startCell=?2+12*substr(id,2),"
                                    "data_defs=?3||substr(data_defs,instr(data_defs,char(10)));",
                                    {definition.c_str(), FXStringVal(c.controls), ods.c_str()}));
      ASSERT_TRUE(
          source.exec("INSERT INTO t_gnpopulations (id,birthDate,vaccine_oid) VALUES"
                      "('P0','2026-01-01','---'),('P1','2026-01-01','---'),('P2','2026-01-01','---');"));
      kvMessage::answers = {MBOX_CLICKED_OK};
      ASSERT_TRUE(cCaseExport::exportCases(kvGeneratedSelection(3), file.c_str()));
    }
    importsOrIsDamaged(file, c.imported);
    if (c.imported) {
      EXPECT_EQ(db.rows("SELECT id FROM t_gncases WHERE assay_oid='AEV.qmv' AND controls_defs='" + definition +
                        "' ORDER BY id;"),
                (std::vector<std::string>{"C0", "C1", "C2"}));
    }
  }
}

// Single-well cases, in whatever form the file holds them, under an assay
// that needs paired wells here: refused before anything is written.
TEST_F(CaseImport, SingleWellCasesOfAPairedAssayAreRefused) {
  ASSERT_TRUE(db.exec("UPDATE t_assays SET calculations_defs='2xELISA S/P';"));
  // The file's single-well cases of an assay this database lacks come in.
  const std::string file = exchange(
      "New.kvpoultry",
      std::string(kFile) + "UPDATE t_gncases SET alelisa='1',data_defs='0.3\n'||" KV_ODS(16) " WHERE assay_oid='NDV';");
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_TRUE(cCaseImport::processData(file.c_str()));
  // A single well a sample takes the ODs of one well a sample and control;
  // a layout that is no number is no case the export writes.
  const struct {
    const char* orientation;
    const char* alelisa;
    const char* told;
  } cases[] = {{"'1'", "'1'", "str_import_different2x"},
               {"1", "1", "str_import_different2x"},
               {"'0'", "'2'", "str_import_different2x"},
               {"'1'", "'x'", "str_import_damaged"},
               {"'1'", "3", "str_import_different2x"},
               {"'1'", "'2'", "str_success"},
               {"1", "2", "str_success"}};
  int n = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases WHERE id<>'C3' OR assay_oid<>'IBV';"));
    const std::string sql = std::string(kFile) + "UPDATE t_gncases SET orientation=" + c.orientation +
                            ",alelisa=" + c.alelisa +
                            " WHERE id='C2';UPDATE t_gncases SET data_defs='0.1\n'||" KV_ODS(
                                24) " WHERE id='C2' AND NOT (orientation||''='1' AND alelisa||''='2');";
    const std::string file = exchange("P" + std::to_string(n++) + ".kvpoultry", sql);
    const std::vector<std::string> before = snapshot();
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    const bool refused = std::string(c.told) != "str_success";
    EXPECT_EQ(cCaseImport::processData(file.c_str()), !refused) << c.orientation << " " << c.alelisa;
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_NE(kvMessage::shown[0].text.find(T(c.told)), -1) << c.orientation << " " << c.alelisa;
    if (refused) {
      EXPECT_EQ(snapshot(), before);
    }
  }
}

// A template integer holding SQL is no number the export writes: the file
// is refused as damaged, and nothing of it runs.
TEST_F(CaseImport, TemplateIntegersNeverBecomeSql) {
  ASSERT_TRUE(db.exec("INSERT INTO t_owners (id,ctperson,solid) VALUES('Mine','x','0');"));
  const std::string file = exchange(
      "Sql.kvpoultry", std::string(kFile) +
                           "INSERT INTO t_templates VALUES('T2','d','1);DELETE FROM t_owners;--','2);DROP TABLE "
                           "t_assays;--','','');");
  const std::vector<std::string> before = snapshot();
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_FALSE(cCaseImport::processData(file.c_str()));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, FXString(file.c_str()) + "\n\n" + T("str_import_damaged"));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(db.rows("SELECT id FROM t_owners ORDER BY rowid;"), (std::vector<std::string>{"Mine"}));
}

// A statement given up halfway: the whole import is undone.
TEST_F(CaseImport, AStatementGivenUpUndoesTheImport) {
  // The growers come after the cases and most records.
  ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON t_growers BEGIN SELECT RAISE(ABORT,'refused'); END;"));
  const std::vector<std::string> before = snapshot();
  const std::string file = exchange("In.kvpoultry", kFile);
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO};
  EXPECT_FALSE(cCaseImport::processData(file.c_str()));
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
  EXPECT_NE(std::string(kvMessage::shown[1].text.text()).find("refused"), std::string::npos);
  EXPECT_FALSE(successShown());
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(db.link()->inTransaction());
  // The link writes again afterwards, outside any import.
  EXPECT_TRUE(db.exec("INSERT INTO t_owners (id) VALUES('After');"));
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_owners;"), "1");
}

// A full disk (a file-size limit in a child process), at the commit and in
// the middle of the writing, answered Yes and then No in the link's box:
// nothing of the import stays, and no retry writes.
TEST_F(CaseImport, AFullDiskUndoesTheImport) {
  const struct {
    const char* name;
    size_t data;  // bytes in one case of the file
  } cases[] = {{"at the commit", 30000}, {"midway", 6000000}};
  for (const auto& c : cases) {
    const std::string file = exchange(std::string("Big") + (c.data > 100000 ? "1" : "0") + ".kvpoultry",
                                      std::string(kFile) + "UPDATE t_gncases SET comments=hex(zeroblob(" +
                                          std::to_string(c.data / 2) + ")) WHERE id='C2';");
    // The child opens the database anew, as the program would.
    ASSERT_TRUE(db.link()->setProperty("database_species", "poultry"));
    const std::vector<std::string> before = snapshot();
    struct stat st;
    ASSERT_EQ(stat(db.file().c_str(), &st), 0);
    const int code = kvInChildProcess(st.st_size, [&] {
      cDataLink own;
      if (!own.open(db.file().c_str(), false, nullptr, true)) return 4;
      oDataLink = &own;
      kvMessage::answers = {MBOX_CLICKED_YES};
      kvMessage::answers.resize(20, MBOX_CLICKED_NO);
      const bool done = cCaseImport::processData(file.c_str());
      bool asked = false;
      for (const auto& s : kvMessage::shown) asked |= s.kind == kvMessage::ERROR;
      return done ? 1 : successShown() ? 2 : asked ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << c.name << ": -1 no normal end, 1 done, 2 success told, 3 no box";
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

// A few kilobytes of file whose tables compute their cells (a generated
// column of 12 MB a row, computed properties of 300 MB, a virtual table, a
// view that never ends) or a stored cell far above anything the program
// writes: refused before such a cell is read, in a child with little memory
// to spare.
TEST_F(CaseImport, ComputedTablesAndHugeCellsAreRefusedUnread) {
  const std::string huge = "hex(zeroblob(150000000))";
  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      {"a generated column of cases",
       "INSERT INTO t_gncases SELECT * FROM t_gncases;INSERT INTO t_gncases SELECT * FROM t_gncases;"
       "ALTER TABLE t_gncases ADD COLUMN big AS (hex(zeroblob(6000000)));"},
      {"computed properties",
       "DROP TABLE t_properties;CREATE TABLE t_properties(property TEXT,stored TEXT,value TEXT AS "
       "(CASE property WHEN 'database_species' THEN stored ELSE " + huge + " END));"
       "INSERT INTO t_properties(property,stored) VALUES('database_species','poultry'),('database_version','1.0');"},
      {"a stored generated column",
       "DROP TABLE t_templates;CREATE TABLE t_templates(id TEXT,date TEXT,orientation INTEGER,alelisa INTEGER,"
       "controls_defs TEXT,cases_defs TEXT,extra AS (id||'x') STORED);"},
      {"a virtual table", "DROP TABLE t_breeds;CREATE VIRTUAL TABLE t_breeds USING fts5(id,title,solid,comments);"},
      {"an endless view",
       "DROP TABLE t_owners;CREATE VIEW t_owners AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) "
       "SELECT i,'','','','','','','','','','' FROM n;"},
      {"a cell of 17 MB", "UPDATE t_gncases SET data_defs=hex(zeroblob(8500000)) WHERE id='C2';"},
  };
  const std::vector<std::string> before = snapshot();
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = exchange("C" + std::to_string(n++) + ".kvpoultry", kFile);
    rewrite(file, c.sql);
    const int code = importInSmallMemory(256ll << 20, file, MBOX_CLICKED_NO,
                                         [this](bool done) { return done ? 1 : successShown() ? 2 : 0; });
    EXPECT_EQ(code, 0) << c.name << ": -1 no normal end, 1 done, 2 success told";
    EXPECT_TRUE(snapshot() == before) << c.name;  // not printed: a cell may be huge
  }
}

// A file larger than the memory left is told as such, and the program goes on.
TEST_F(CaseImport, RunningOutOfMemoryIsToldNotFatal) {
  if (!kvMemoryLimitWorks()) GTEST_SKIP() << "the address sanitizer reserves more than any limit";
  // Eight cases of 8 MB each, against 48 MB to spare.
  const std::string file = exchange("Large.kvpoultry", std::string(kFile) +
                                                           "INSERT INTO t_gncases SELECT * FROM t_gncases;"
                                                           "UPDATE t_gncases SET comments=hex(zeroblob(4000000));");
  const std::vector<std::string> before = snapshot();
  const int code = importInSmallMemory(48ll << 20, file, MBOX_CLICKED_OK, [this](bool done) {
    return done ? 1 : successShown() ? 2 : texts() != std::vector<std::string>{T("str_memalloc").text()} ? 3 : 0;
  });
  EXPECT_EQ(code, 0) << "-1 no normal end, 1 done, 2 success told, 3 not told as memory";
  EXPECT_TRUE(snapshot() == before);
}

// The chosen file is only read, whatever it lacks (here the indexes the
// program gives a database it opens): both imports leave every byte of it
// as it was and make no file beside it.
TEST_F(CaseImport, TheFileReadIsNeverWritten) {
  const std::string file = exchange("In.kvpoultry", std::string(kFile) + "INSERT INTO t_baselines VALUES('B1','0','" +
                                                        kvStoredBaselineParams() + "','');");
  std::string drop;
  for (const char* index : {"kv_cases_key", "kv_cases_assay", "kv_cases_reading", "kv_cases_population",
                            "kv_cases_date", "kv_populations_key"})
    drop += std::string("DROP INDEX ") + index + ";";
  rewrite(file, drop + "VACUUM;");
  const std::string bytes = kvReadFile(file);
  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  kvMessage::answers = {MBOX_CLICKED_OK};
  cBaselineExchange::importFrom(file.c_str());
  EXPECT_EQ(db.cell("SELECT group_concat(id) FROM t_baselines WHERE id='B1';"), "B1");
  EXPECT_TRUE(kvReadFile(file) == bytes);
  std::vector<std::string> beside;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) beside.push_back(entry.path().string());
  EXPECT_EQ(beside, std::vector<std::string>{file});
}

// An exchange file in write-ahead logging, as other programs leave it: rows
// committed only to its "-wal" (with or without the "-shm" beside it, or
// while another program has it open), or checkpointed and closed. Both
// imports read every committed row, and the folder read from holds the same
// files afterwards, the file and its log of the same bytes (the "-shm" is
// the readers' shared memory).
TEST_F(CaseImport, AWriteAheadLogFileIsReadWholeAndLeftAsItWas) {
  kvTempDir from;
  const sLogged files = logged("Base.kvpoultry");
  const std::string &mainBytes = files.main, &logBytes = files.log, &shmBytes = files.shm, &whole = files.whole;

  const std::string file = from.file("In.kvpoultry");
  const std::vector<std::string> target = snapshot();
  const struct {
    const char* name;
    std::map<std::string, std::string> files;  // side file ("" the file itself), bytes
    bool live;                                 // another program has it open, its rows only in the log
  } cases[] = {
      {"its rows in the -wal, no -shm", {{"", mainBytes}, {"-wal", logBytes}}, false},
      {"its rows in the -wal, a -shm left", {{"", mainBytes}, {"-wal", logBytes}, {"-shm", shmBytes}}, false},
      {"open in another program", {{"", mainBytes}}, true},
      {"checkpointed and closed", {{"", whole}}, false},
      {"a -shm left without its -wal", {{"", whole}, {"-shm", std::string(32768, '\0')}}, false},
  };
  for (const auto& c : cases) {
    for (const char* t : kTables) ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + t + ";"));
    ASSERT_TRUE(db.exec(kTarget));
    ASSERT_EQ(snapshot(), target);
    for (const char* side : {"", "-wal", "-shm"}) std::remove((file + side).c_str());
    for (const auto& f : c.files) kvWriteFile(file + f.first, f.second);
    sqlite3* other = nullptr;
    if (c.live) {
      ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, logTexts().c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    }
    ASSERT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE id='W1';"), "0");
    const auto filesNow = [&] {
      std::map<std::string, std::string> now;
      for (const auto& e : std::filesystem::directory_iterator(from.path())) {
        const std::string name = e.path().filename().string();
        now[name] = name.size() > 4 && name.substr(name.size() - 4) == "-shm" ? "" : kvReadFile(e.path().string());
      }
      return now;
    };
    const std::map<std::string, std::string> before = filesNow();
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_TRUE(cCaseImport::processData(file.c_str())) << c.name;
    kvMessage::answers = {MBOX_CLICKED_OK};
    cBaselineExchange::importFrom(file.c_str());
    EXPECT_EQ(db.rows("SELECT id FROM t_gncases WHERE id IN ('C1','C2','W1') ORDER BY id;"),
              (std::vector<std::string>{"C1", "C2", "W1"}))
        << c.name;
    EXPECT_EQ(db.cell("SELECT count(*) FROM t_baselines WHERE id='BW';"), "1") << c.name;
    EXPECT_TRUE(filesNow() == before) << c.name;
    if (other) sqlite3_close(other);
  }

  // Where its log cannot be read without writing beside it, and no private
  // copy can be made: refused and told, nothing of it imported.
  for (const char* t : kTables) ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + t + ";"));
  ASSERT_TRUE(db.exec(kTarget));
  for (const char* side : {"", "-wal", "-shm"}) std::remove((file + side).c_str());
  kvWriteFile(file, mainBytes);
  kvWriteFile(file + "-wal", logBytes);
  const char* tmp = getenv("TMPDIR");
  const std::string kept = tmp ? tmp : "";
  setenv("TMPDIR", from.file("missing").c_str(), 1);
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  const bool done = cCaseImport::processData(file.c_str());
  if (tmp)
    setenv("TMPDIR", kept.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_FALSE(done);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_NE(kvMessage::shown[0].text.find(file.c_str()), -1);
  EXPECT_NE(kvMessage::shown[0].text.find(T("str_opendberror")), -1);
  EXPECT_EQ(snapshot(), target);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(from.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"In.kvpoultry", "In.kvpoultry-wal"}));
}

// The open database chosen as the file to import, however it is named: every
// case would come in twice. Refused before anything is read.
TEST_F(CaseImport, TheOpenDatabaseIsRefusedUnderEveryName) {
  const std::string own = db.file();
  const std::string folder = own.substr(0, own.rfind('/'));
  const std::string base = own.substr(own.rfind('/') + 1);
  const std::string symbolic = dir.file("Symbolic.kvpoultry"), hard = dir.file("Hard.kvpoultry");
  ASSERT_EQ(symlink(own.c_str(), symbolic.c_str()), 0);
  ASSERT_EQ(link(own.c_str(), hard.c_str()), 0);
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"its own name", own},
               {"a symbolic link", symbolic},
               {"a hard link", hard},
               {"another spelling", folder + "/./" + base},
               {"doubled separators", folder + "//" + base}};
  const std::vector<std::string> before = snapshot();
  for (const auto& c : cases) {
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_FALSE(cCaseImport::processData(c.path.c_str())) << c.name;
    ASSERT_EQ(kvMessage::shown.size(), 1u) << c.name;
    EXPECT_EQ(kvMessage::shown[0].caption, T("str_warning")) << c.name;
    EXPECT_EQ(kvMessage::shown[0].text, T("str_impdupl")) << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

// Case rows whose id is empty once stored (trimmed, without apostrophes)
// would become cases no window can open or remove: the file is refused,
// naming them by their place and assay, and nothing of it comes in.
TEST_F(CaseImport, CasesWithoutAnIdAreRefusedByName) {
  const struct {
    const char* name;
    const char* id;
  } cases[] = {{"empty", "''"}, {"blanks", "'   '"}, {"a tab and a line feed", "char(9,10)"},
               {"apostrophes only", "''''''"}, {"null", "NULL"}};
  const std::vector<std::string> before = snapshot();
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = exchange("Id" + std::to_string(n++) + ".kvpoultry",
                                      std::string(kFile) + "UPDATE t_gncases SET id=" + c.id +
                                          " WHERE id IN ('C2','C3');");
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_FALSE(cCaseImport::processData(file.c_str())) << c.name;
    ASSERT_EQ(kvMessage::shown.size(), 1u) << c.name;
    EXPECT_EQ(kvMessage::shown[0].text,
              T("str_import_noid") + "\n\n#2  " + T("str_csmdi_c2") + ": IBV\n#3  " + T("str_csmdi_c2") + ": NDV")
        << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

// An exchange file another program is writing, chosen in either import:
// the first box names it and says it is in use, not the database's own "Try
// again?". No gives up at once, with nothing stored; Yes, once the other
// program is done, imports it.
TEST_F(CaseImport, ABusyFileIsToldAsInUse) {
  const std::string file =
      exchange("Busy.kvpoultry", std::string(kFile) + "INSERT INTO t_baselines VALUES('B1','0','" +
                                     kvStoredBaselineParams() + "','');");
  const std::vector<std::string> before = snapshot();
  const std::string inUse = file + "\n\n" + T("str_dbbusy").text();
  const std::string success = T("str_success").text();
  const struct {
    const char* name;
    bool cases;  // the case import, else the baseline import
    FXint answer;
    std::vector<std::string> told;  // after the box of the file in use
  } table[] = {
      {"cases, given up", true, MBOX_CLICKED_NO, {}},
      {"cases, tried again once free", true, MBOX_CLICKED_YES, {success}},
      {"baselines, tried again once free", false, MBOX_CLICKED_YES, {success}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    kvOtherWriter writer(file);
    kvMessage::shown.clear();
    kvMessage::answers = {c.answer};
    if (!c.told.empty()) kvMessage::answers.push_back(MBOX_CLICKED_OK);
    kvMessage::answered = [&writer](const kvMessage::Shown&) { writer.release(); };
    if (c.cases)
      EXPECT_EQ(cCaseImport::processData(file.c_str()), c.answer == MBOX_CLICKED_YES);
    else
      cBaselineExchange::importFrom(file.c_str());
    kvMessage::answered = nullptr;
    std::vector<std::string> expected = {inUse};
    expected.insert(expected.end(), c.told.begin(), c.told.end());
    EXPECT_EQ(texts(), expected);
    if (c.answer == MBOX_CLICKED_NO) {
      EXPECT_EQ(snapshot(), before);
    }
  }
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE id='C1';"), "1");
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_baselines WHERE id='B1';"), "1");
}

// A file the user may not read, or whose side files may not be read: root
// reads every file, so another account meets them, in a process of its own,
// where either import names the file and says it cannot be read and why
// (the part that may not be read, where that is not the file itself),
// never that it is damaged. Side files of another account that everyone
// may read are read with it.
TEST_F(CaseImport, AFileThatMayNotBeReadIsToldAsSuch) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const uid_t otherUser = 65534;
  const sLogged files = logged("Logged.kvpoultry");
  kvTempDir from;
  ASSERT_EQ(chmod(from.path().c_str(), 0755), 0);
  const std::string file = from.file("In.kvpoultry");
  const struct {
    const char* name;
    mode_t main;
    int log, shm;      // their modes, -1 when there is none
    const char* part;  // that may not be read, null when the file is read whole
  } cases[] = {
      {"no read permission", 0600, -1, -1, ""},
      {"another account's -wal", 0644, 0600, 0644, "-wal"},
      {"another account's -wal, no -shm", 0644, 0600, -1, "-wal"},
      {"another account's -shm", 0644, 0644, 0600, "-shm"},
      {"another account's -wal and -shm everyone may read", 0644, 0644, 0644, nullptr},
      {"another account's -wal everyone may read, no -shm", 0644, 0644, -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* side : {"", "-wal", "-shm"}) std::remove((file + side).c_str());
    const struct {
      const char* side;
      const std::string& bytes;
      int mode;
    } parts[] = {{"", files.main, static_cast<int>(c.main)}, {"-wal", files.log, c.log}, {"-shm", files.shm, c.shm}};
    for (const auto& p : parts) {
      if (p.mode < 0) continue;
      kvWriteFile(file + p.side, p.bytes);
      ASSERT_EQ(chmod((file + p.side).c_str(), static_cast<mode_t>(p.mode)), 0);
    }
    // Each import's result and boxes.
    kvOtherProcess other(kvOtherProcess::SAME_NAMESPACE, otherUser, [&](kvOtherProcess& self) {
      kvMessage::shown.clear();
      kvMessage::answers.assign(4, MBOX_CLICKED_OK);
      if (!c.part) {
        std::vector<kvResult> rows;
        const bool read = kvExchangeFile::read(file.c_str(), {{"t_gncases"}}, rows) == kvExchangeFile::READ;
        self.tell(read ? "read " + std::to_string(rows[0]->getRowCount()) + " cases" : "refused");
      } else {
        self.tell(cCaseImport::processData(file.c_str()) ? "imported" : "refused");
        kvTellBoxes(self);
        self.tell("baselines");
        cBaselineExchange::importFrom(file.c_str());
      }
      kvTellBoxes(self);
      return 0;
    });
    ASSERT_TRUE(other.started()) << other.why();
    const std::vector<std::string> heard = other.heardToEnd();
    EXPECT_EQ(other.stop(), 0);
    if (!c.part) {
      EXPECT_EQ(heard, std::vector<std::string>{"read 5 cases"});
      continue;
    }
    const std::string why = (*c.part ? file + c.part + ": " : std::string()) + strerror(EACCES);
    const std::string told = file + "||" + T("str_cantread").text() + " (" + why + ").";
    // One box each: the file's.
    EXPECT_EQ(heard, (std::vector<std::string>{"refused", told, "baselines", told}));
  }
}

TEST_F(CaseImport, TheOpenFileDialogAndItsQuestion) {
  static std::string chosen;
  static std::string startedIn;
  kvExchangeFile::dialog = [](kvExchangeMode mode, const FXString& folder) -> FXString {
    startedIn = folder.text();
    return mode == KV_EXCHANGE_OPEN ? FXString(chosen.c_str()) : FXString::null;
  };
  oApplicationManager->reg().writeStringEntry("settings", "importdir", "/nowhere/");
  const std::string file = exchange("In.kvpoultry", kFile);
  chosen = file;
  // No to the question: nothing, no message; the folder is kept all the same.
  kvMessage::answers = {MBOX_CLICKED_NO};
  cCaseImport::doImport();
  EXPECT_EQ(startedIn, "/nowhere/");
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
  EXPECT_EQ(kvMessage::shown[0].caption, T("str_question"));
  EXPECT_EQ(kvMessage::shown[0].text, T("str_import_confirm"));
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases;"), "1");
  EXPECT_EQ(std::string(oApplicationManager->reg().readStringEntry("settings", "importdir", "")), dir.path() + "/");
  // A failure: "str_importerror".
  chosen = dir.file("Missing.kvpoultry");
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  cCaseImport::doImport();
  EXPECT_EQ(startedIn, dir.path() + "/");
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[1].caption, T("str_error"));
  EXPECT_EQ(kvMessage::shown[1].text, T("str_importerror"));
  kvExchangeFile::dialog = nullptr;
}

// A file whose case table was rebuilt with the technician and the lot in
// each other's place and a column more: its cases are read by the names of
// their columns. One lacking a column is refused, nothing of it stored.
TEST_F(CaseImport, CaseColumnsAreReadByName) {
  std::vector<std::string> columns;
  for (const FXString& c : kvSchemaColumns("t_gncases")) columns.push_back(c.text());
  std::swap(columns[KV_CASE_TECHNICIAN], columns[KV_CASE_LOT]);
  std::string list;
  for (const std::string& c : columns) list += (list.empty() ? "" : ",") + c;
  const std::string file =
      exchange("Rebuilt.kvpoultry", std::string(kFile) + "UPDATE t_gncases SET technician='Ana',lot='L7';");
  rewrite(file, "CREATE TABLE r (" + list + ",note);INSERT INTO r SELECT " + list +
                    ",'extra' FROM t_gncases ORDER BY rowid;DROP TABLE t_gncases;ALTER TABLE r RENAME TO t_gncases;");
  const std::string lacking = exchange("Lacking.kvpoultry", kFile);
  rewrite(lacking, "ALTER TABLE t_gncases DROP COLUMN lot;");
  const std::vector<std::string> before = snapshot();
  kvMessage::answers.assign(3, MBOX_CLICKED_NO);
  EXPECT_FALSE(cCaseImport::processData(lacking.c_str()));
  kvMessage::answers.clear();
  EXPECT_FALSE(successShown());
  EXPECT_EQ(snapshot(), before);
  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseImport::processData(file.c_str()));
  EXPECT_EQ(db.rows("SELECT DISTINCT technician,lot FROM t_gncases WHERE NOT (id='C3' AND assay_oid='IBV');"),
            std::vector<std::string>{"Ana|L7"});
}

// A file of another species than the open database is asked about once it
// is read whole, naming both species, No the default: No stores nothing and
// tells nothing more, Yes imports it.
TEST_F(CaseImport, AFileOfAnotherSpeciesIsAskedAbout) {
  const std::string file = exchange("Herd.kvbovine", kFile, "1.0", "bovine");
  const FXString question = FXString(file.c_str()) + "\n\n" + T("str_import_species_file") + ": Bovine\n" +
                            T("str_import_species_db") + ": Poultry\n\n" + T("str_import_species");
  const std::vector<std::string> before = snapshot();
  kvMessage::answers = {MBOX_CLICKED_NO};
  EXPECT_TRUE(cCaseImport::processData(file.c_str()));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].caption, T("str_question"));
  EXPECT_EQ(kvMessage::shown[0].text, question);
  kvExpectStartsOnNo(T("str_import_species"));
  EXPECT_EQ(snapshot(), before);
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  EXPECT_TRUE(cCaseImport::processData(file.c_str()));
  EXPECT_EQ(texts(), (std::vector<std::string>{question.text(), T("str_success").text()}));
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases WHERE assay_oid='NDV';"), "2");
}

}  // namespace
