/*
 * Tests exporting chosen cases into a new exchange database, and choosing that file's name. The
 * CaseExport fixture fills a source database with assays, populations, programs, owners, templates
 * and cases. Each test calls cCaseExport::exportCases with (assay, case id) pairs, then reads the
 * target back over a separate cDataLink to check which rows and referred records it holds, what
 * the folder keeps after failures, kills or other writers, and which boxes were shown. Box answers
 * are queued in kvMessage::answers before a call, and shown boxes are read from kvMessage::shown.
 * ExchangeFileName swaps kvExchangeFile::dialog for a queue of typed names to test extensions, the
 * stored export folder and the overwrite question.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cCaseExport.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvGeneratedCases.h"
#include "kvMessage.h"
#include "kvOtherProcess.h"
#include "kvPlatform.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

namespace {

// Looks up a translated text by key through oLanguage, so expected box texts follow the loaded
// language rather than fixed words.
std::string T(const char* key) { return oLanguage->getText(key).text(); }

// Two assays' cases whose populations share an owner, a population of the
// program "---", one naming a missing program, a program of three assays and
// a template whose integers are stored as text.
const char* const kSource =
    "INSERT INTO t_assays (id,title,solid) VALUES('IBV','Bronchitis','0'),('NDV','Newcastle','0'),"
    "('XYZ','Other','0');"
    "INSERT INTO t_gnpopulations VALUES('P1','','2024-01-01','B1','B2','O1','G1','V1','u','l','s','c'),"
    "('P2','','2024-02-01','B2','','O1','G1','---','','','',''),"
    "('P3','','2024-03-01','B3','','O2','G2','MISSING','','','',''),"
    "('P1','','1999-01-01','B9','','O9','G9','V9','','','','a later row of one id');"
    "INSERT INTO t_vaccines VALUES('V1','Program','0','3\rIBV\n1\t2\rNDV\n3\t4\rXYZ\n5\t6','');"
    "INSERT INTO t_vaccines VALUES('V9','Unused','0','0','');"
    "INSERT INTO t_owners (id,ctperson,solid) VALUES('O1','Ann','0'),('O2','Bob','0'),('O9','Nobody','0');"
    "INSERT INTO t_growers (id,ctperson,solid) VALUES('G1','Gus','0'),('G2','Gil','0');"
    "INSERT INTO t_breeds VALUES('B1','Leghorn','0',''),('B2','Broiler','0',''),('B3','Other','0','');"
    "INSERT INTO t_veterinarians (id,laboratory,solid) VALUES('Vet1','Lab','0'),('Vet2','Lab2','0');"
    "INSERT INTO t_templates VALUES('T1','2024-01-01','1','2','3\n-1000','0'),('T2','2024-01-01','0','1','',''),"
    "('T3','2024-01-01','1);DROP TABLE t_gncases;--','0','','');"
    "INSERT INTO t_baselines VALUES('BL','0','','');"
    "INSERT INTO t_gncases (id,reading_oid,readingDate,veterinarian_oid,assay_oid,population_oid,count,"
    "template_oid,alelisa,orientation,comments) VALUES"
    "('C1','R1','2024-05-01','Vet1','IBV','P1','10','T1','2','1','first'),"
    "('C2','R1','2024-05-01','Vet1','NDV','P2','12','T1','2','1',''),"
    "('C3','R2','2024-05-02','Vet2','IBV','P3','8','T2','1','0',''),"
    "('C4','R3','2024-05-03','Vet2','XYZ','P1','8','T3','1','0',''),"
    "('C1','R9','2024-05-09','Vet2','IBV','P1','99','T2','1','0','a second row of one key');";

// Each test gets its own temporary folder `out` for targets and the source database opened as
// "poultry"/"Source"; both members are built before SetUp runs.
class CaseExport : public kvTest {
protected:
  kvTempDir out;
  kvTestDatabase db{"poultry", "Source"};

  void SetUp() override {
    kvTest::SetUp();
    ASSERT_TRUE(db.opened());
    // The assays are emptied first, so t_assays holds only the three rows kSource inserts.
    ASSERT_TRUE(db.exec("DELETE FROM t_assays;"));
    ASSERT_TRUE(db.exec(kSource));
  }
  // Turns literal pairs into the FXString (assay, case id) pairs exportCases takes, keeping their
  // order; the export keeps that order as well.
  static std::vector<std::pair<FXString, FXString>> keys(const std::vector<std::pair<const char*, const char*>>& k) {
    std::vector<std::pair<FXString, FXString>> out;
    for (const auto& p : k) out.push_back({p.first, p.second});
    return out;
  }
  // Rows of the exchange file, read by a connection of its own.
  static std::vector<std::string> rowsOf(const std::string& file, const std::string& sql) {
    cDataLink link;
    std::vector<std::string> out;
    // A file that does not open yields the single row "(not a database)", so a comparison fails
    // visibly instead of matching an empty list.
    if (!link.open(file.c_str(), false, nullptr, true)) return {"(not a database)"};
    kvResult r = link.query(sql.c_str(), false);
    // The guard checks r on every pass, so a failed query gives no rows; cells are joined with
    // '|', so an empty comments cell reads as "C2|NDV|R1||text|text".
    for (int i = 0; r && i < r->getRowCount(); i++) {
      std::string row;
      for (int c = 0; c < r->getFieldCount(); c++) row += (c ? "|" : "") + std::string(r->getCellString(i, c).text());
      out.push_back(row);
    }
    link.close();
    return out;
  }
  // True when any shown box carried the translated success text, whatever its kind.
  bool successShown() const {
    for (const auto& s : kvMessage::shown)
      if (s.text == FXString(T("str_success").c_str())) return true;
    return false;
  }
  // Files in the export folder other than those named.
  std::set<std::string> files() const {
    std::set<std::string> names;
    DIR* d = opendir(out.path().c_str());
    // readdir is called only when opendir succeeded, so a missing folder gives an empty set;
    // hidden ".kvexport-" names are listed too, which is how the tests see leftover temporaries.
    while (dirent* e = d ? readdir(d) : nullptr)
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    if (d) closedir(d);
    return names;
  }
};

TEST_F(CaseExport, WritesTheCasesAndWhatTheyReferTo) {
  const std::string file = out.file("Export.kvpoultry");
  kvMessage::answers = {MBOX_CLICKED_OK};
  // The cases are given with NDV/C2 first; C1 has two rows under IBV, and only its first (R1,
  // comments "first") is exported.
  ASSERT_TRUE(cCaseExport::exportCases(keys({{"NDV", "C2"}, {"IBV", "C3"}, {"IBV", "C1"}}), file.c_str()));
  // C3 names a missing program: left out without a message.
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::INFORMATION);
  EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_success").c_str()));
  // The cases in the order chosen, the first row of a key only, numbers as text.
  EXPECT_EQ(rowsOf(file, "SELECT id,assay_oid,reading_oid,comments,typeof(alelisa),typeof(count) FROM t_gncases;"),
            (std::vector<std::string>{"C2|NDV|R1||text|text", "C1|IBV|R1|first|text|text"}));
  // Only the assays of exported cases are written: XYZ is not.
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_assays;"), (std::vector<std::string>{"IBV", "NDV"}));
  // Both stored rows of P1 come over in stored order, while P3, whose case C3 was dropped, does
  // not.
  EXPECT_EQ(rowsOf(file, "SELECT id,comments FROM t_gnpopulations;"),
            (std::vector<std::string>{"P1|c", "P2|", "P1|a later row of one id"}));
  // The owner both populations share, once; the records of a population's
  // later row of the same id are not referred to.
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_owners;"), (std::vector<std::string>{"O1"}));
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_growers;"), (std::vector<std::string>{"G1"}));
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_breeds;"), (std::vector<std::string>{"B1", "B2"}));
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_veterinarians;"), (std::vector<std::string>{"Vet1"}));
  // Program V1 is cut to the two exported assays, its count going from 3 to 2; V9, named only by
  // P1's later row, is absent, and P2's "---" names no program.
  EXPECT_EQ(rowsOf(file, "SELECT id,replace(replace(assays_defs,char(13),'|'),char(10),'/') FROM t_vaccines;"),
            (std::vector<std::string>{"V1|2|IBV/1\t2|NDV/3\t4"}));
  // T1's orientation and alelisa, stored as text '1' and '2', are written with integer type; T2
  // and T3 belong to cases not exported.
  EXPECT_EQ(rowsOf(file, "SELECT id,orientation,typeof(orientation),alelisa,typeof(alelisa) FROM t_templates;"),
            (std::vector<std::string>{"T1|1|integer|2|integer"}));
  EXPECT_EQ(rowsOf(file, "SELECT count(*) FROM t_baselines;"), (std::vector<std::string>{"0"}));
  // Only the target is left in the folder, so no temporary of the export remains.
  EXPECT_EQ(files(), (std::set<std::string>{"Export.kvpoultry"}));
}

// The chosen cases and their populations are read through the indexes: the
// export costs what it takes, however many cases are stored.
TEST_F(CaseExport, TheStoredCasesAreLookedUpNotWalked) {
  // A walk over every stored case would take at least kStored full-scan steps, which is the bound
  // checked below.
  const int kStored = 3000;
  // Population Q7 gets program "---", which the first test shows is written without a program
  // rather than dropped, so its case S7 is exported.
  ASSERT_TRUE(db.exec(kvBareCasesSql(kStored) + "UPDATE t_gnpopulations SET vaccine_oid='---' WHERE id='Q7';"));
  const std::string file = out.file("Export.kvpoultry");
  kvMessage::answers = {MBOX_CLICKED_OK};
  // The difference of getFullScanSteps on the source connection before and after the export must
  // stay under kStored.
  const long long before = db.link()->getFullScanSteps();
  ASSERT_TRUE(cCaseExport::exportCases(keys({{"NDV", "C2"}, {"IBV", "C1"}, {"AEV.qmv", "S7"}}), file.c_str()));
  EXPECT_LT(db.link()->getFullScanSteps() - before, kStored) << "the export walked the stored cases";
  // ORDER BY rowid shows the cases are inserted in the chosen order, the generated case last.
  EXPECT_EQ(rowsOf(file, "SELECT id,assay_oid FROM t_gncases ORDER BY rowid;"),
            (std::vector<std::string>{"C2|NDV", "C1|IBV", "S7|AEV.qmv"}));
  EXPECT_EQ(rowsOf(file, "SELECT id,comments FROM t_gnpopulations;"),
            (std::vector<std::string>{"P1|c", "P2|", "P1|a later row of one id", "Q7|"}));
}

TEST_F(CaseExport, ProgramsKeepOnlyTheExportedAssays) {
  // As the cases show, defs are a count, then per block '\r', an assay id, '\n' and its schedule;
  // the result keeps blocks in stored order ({XYZ, IBV} gives IBV then XYZ), writes the new count
  // and ends with '\r', and "0" or "" give "0\r".
  const struct {
    const char* defs;
    std::set<std::string> assays;
    const char* reduced;
  } cases[] = {
      {"3\rIBV\n1\t2\rNDV\n3\t4\rXYZ\n5\t6", {"NDV"}, "1\rNDV\n3\t4\r"},
      {"3\rIBV\n1\t2\rNDV\n3\t4\rXYZ\n5\t6", {"XYZ", "IBV"}, "2\rIBV\n1\t2\rXYZ\n5\t6\r"},
      {"3\rIBV\n1\t2\rNDV\n3\t4\rXYZ\n5\t6\r", {"ABC"}, "0\r"},
      {"0", {"IBV"}, "0\r"},
      {"", {"IBV"}, "0\r"},
      // A schedule cell equal to an id is not a block's head.
      {"2\rABC\nIBV\rIBV\n7", {"IBV"}, "1\rIBV\n7\r"},
  };
  // The input defs are printed on a failure, to tell which case failed.
  for (const auto& c : cases) EXPECT_EQ(cCaseExport::reduceAssays(c.defs, c.assays), FXString(c.reduced)) << c.defs;
}

TEST_F(CaseExport, OneCaseOfThreeAssaysAndTheProperties) {
  const std::string file = out.file("my.lab.kvpoultry");
  kvMessage::answers = {MBOX_CLICKED_OK};
  // C4 is the only case, XYZ on P1, so V1 keeps just its XYZ block.
  ASSERT_TRUE(cCaseExport::exportCases(keys({{"XYZ", "C4"}}), file.c_str()));
  EXPECT_EQ(rowsOf(file, "SELECT replace(replace(assays_defs,char(13),'|'),char(10),'/') FROM t_vaccines;"),
            (std::vector<std::string>{"1|XYZ/5\t6"}));
  // The template holding SQL in a number: written as that number, nothing run.
  EXPECT_EQ(rowsOf(file, "SELECT id,orientation,typeof(orientation) FROM t_templates;"),
            (std::vector<std::string>{"T3|1|integer"}));
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_gncases;"), (std::vector<std::string>{"C4"}));
  // The source still holds its five case rows, so T3's text ran nowhere.
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases;"), "5");
  const std::vector<std::string> props =
      rowsOf(file, "SELECT property,value FROM t_properties WHERE property IN ('database_species','database_comments',"
                   "'database_owner') ORDER BY property;");
  // database_owner is the chosen name without its last extension: "my.lab.kvpoultry" gives
  // "my.lab".
  EXPECT_EQ(props, (std::vector<std::string>{"database_comments|", "database_owner|my.lab", "database_species|poultry"}));
  const std::vector<std::string> name = rowsOf(file, "SELECT value FROM t_properties WHERE property='database_name';");
  ASSERT_EQ(name.size(), 1u);
  // database_name is the translated label, the source's name in quotes and " - ", followed by 19
  // more characters, checked by length only.
  const std::string start = T("str_export_dbname") + " \"" + db.link()->getName().text() + "\" - ";
  EXPECT_EQ(name[0].substr(0, start.size()), start);
  EXPECT_EQ(name[0].size(), start.size() + 19) << name[0];
}

TEST_F(CaseExport, NothingTakenWritesNothing) {
  const std::string file = out.file("Old.kvpoultry");
  kvWriteFile(file, "old content");
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> chosen;
  } cases[] = {{"nothing chosen", {}},
               {"a missing case", {{"IBV", "NOPE"}}},
               {"a missing program", {{"IBV", "C3"}}}};
  for (const auto& c : cases) {
    EXPECT_FALSE(cCaseExport::exportCases(keys(c.chosen), file.c_str())) << c.name;
    EXPECT_EQ(kvReadFile(file), "old content") << c.name;
  }
  EXPECT_TRUE(kvMessage::shown.empty());
  // An empty name is a cancelled dialog: done, nothing written.
  EXPECT_TRUE(cCaseExport::exportCases(keys({{"IBV", "C1"}}), ""));
  EXPECT_EQ(files(), (std::set<std::string>{"Old.kvpoultry"}));
}

TEST_F(CaseExport, AnExistingFileIsReplacedAsAWhole) {
  const std::string file = out.file("Twice.kvpoultry");
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  // Two OK answers cover the two success boxes; the second export, of C4 alone, leaves none of C1
  // or C2 behind.
  ASSERT_TRUE(cCaseExport::exportCases(keys({{"IBV", "C1"}, {"NDV", "C2"}}), file.c_str()));
  ASSERT_TRUE(cCaseExport::exportCases(keys({{"XYZ", "C4"}}), file.c_str()));
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_gncases;"), (std::vector<std::string>{"C4"}));
  EXPECT_EQ(files(), (std::set<std::string>{"Twice.kvpoultry"}));
}

// The open database chosen under another spelling of its path.
TEST_F(CaseExport, TheOpenDatabaseIsNeverTheTarget) {
  // dbDir and base split the open database's path at its last '/'.
  const std::string dbDir = db.file().substr(0, db.file().rfind('/'));
  const std::string base = db.file().substr(db.file().rfind('/') + 1);
  ASSERT_EQ(symlink(db.file().c_str(), out.file("link.kvpoultry").c_str()), 0);
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // From inside dbDir, "./base" and "../dirName/base" are relative spellings of the open file; the
  // symlink in `out` is a fourth.
  ASSERT_EQ(chdir(dbDir.c_str()), 0);
  const std::string dirName = dbDir.substr(dbDir.rfind('/') + 1);
  const std::vector<std::string> spellings = {db.file(), "./" + base, "../" + dirName + "/" + base,
                                              out.file("link.kvpoultry")};
  for (const std::string& s : spellings) {
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    // Each spelling returns true after a single warning box with str_expdupl, so a refusal counts
    // as handled rather than failed.
    EXPECT_TRUE(cCaseExport::exportCases(keys({{"IBV", "C1"}}), s.c_str())) << s;
    ASSERT_EQ(kvMessage::shown.size(), 1u) << s;
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING) << s;
    EXPECT_EQ(kvMessage::shown[0].caption, FXString(T("str_warning").c_str())) << s;
    EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_expdupl").c_str())) << s;
  }
  // The working folder is restored before the checks, so later code does not resolve paths from
  // dbDir.
  ASSERT_EQ(chdir(cwd), 0);
  // The source stays open and writable: its cases are intact and one more owner can be inserted.
  EXPECT_TRUE(db.link()->isOpened());
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_gncases;"), "5");
  EXPECT_TRUE(db.exec("INSERT INTO t_owners (id) VALUES('O5');"));
  EXPECT_EQ(db.cell("SELECT count(*) FROM t_owners;"), "4");
}

// A full disk (a file-size limit in a child process) and a statement given
// up: the old file stays, no temporary file is left, no success is told.
TEST_F(CaseExport, AFailedWriteLeavesTheOldFile) {
  const std::string file = out.file("Kept.kvpoultry");
  kvWriteFile(file, "old content");
  // Enough data that a small file-size limit stops the writing.
  std::string big(200000, 'x');
  // 200000 bytes in C1's data_defs, well past the 60000 limit passed to kvInChildProcess for the
  // full-disk case.
  ASSERT_TRUE(db.exec("UPDATE t_gncases SET data_defs='" + big + "' WHERE id='C1';"));
  const struct {
    const char* name;
    bool fullDisk;
  } cases[] = {{"full disk", true}, {"missing table", false}};
  for (const auto& c : cases) {
    if (!c.fullDisk) {
      // Only the second case drops t_growers, in this process before the child starts, so the
      // child's export meets a missing table.
      ASSERT_TRUE(db.exec("DROP TABLE t_growers;"));
    }
    const int code = kvInChildProcess(c.fullDisk ? 60000 : 0, [&] {
      // Up to twenty boxes are answered No, so any question the export asks is declined.
      kvMessage::answers.assign(20, MBOX_CLICKED_NO);
      const bool done = cCaseExport::exportCases(keys({{"IBV", "C1"}, {"NDV", "C2"}}), file.c_str());
      bool errorShown = false;
      for (const auto& s : kvMessage::shown) errorShown |= s.kind == kvMessage::ERROR || s.kind == kvMessage::WARNING;
      // Returns 0 only when the export failed, no success was told and an error or warning box was
      // shown.
      return done ? 1 : successShown() ? 2 : errorShown ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << c.name << ": -1 no normal end, 1 done, 2 success told, 3 no message";
    EXPECT_EQ(kvReadFile(file), "old content") << c.name;
    EXPECT_EQ(files(), (std::set<std::string>{"Kept.kvpoultry"})) << c.name;
  }
}

TEST_F(CaseExport, AReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  const std::string file = out.file("Kept.kvpoultry");
  kvWriteFile(file, "old content");
  // 0555 takes write permission from the folder, so nothing can be created beside the target.
  ASSERT_EQ(chmod(out.path().c_str(), 0555), 0);
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  EXPECT_FALSE(cCaseExport::exportCases(keys({{"IBV", "C1"}}), file.c_str()));
  kvMessage::answers.clear();
  // Write permission comes back before the checks, so a failed expectation cannot leave the folder
  // unwritable.
  chmod(out.path().c_str(), 0755);
  EXPECT_EQ(kvReadFile(file), "old content");
  EXPECT_FALSE(successShown());
}

// An export killed at any moment (a dozen spread over its run) leaves the
// target whole or absent; the next export into the folder removes what the
// killed ones left, and a journal beside the target never reaches the new file.
TEST_F(CaseExport, AnExportKilledAnywhereLeavesNoDebris) {
  const std::string file = out.file("Export.kvpoultry");
  // Some megabytes, so that the writing takes a while.
  ASSERT_TRUE(db.exec("UPDATE t_gncases SET data_defs=hex(randomblob(300000));"));
  const auto chosen = keys({{"IBV", "C1"}, {"NDV", "C2"}, {"XYZ", "C4"}});
  const auto exportAll = [&] {
    kvMessage::answers = {MBOX_CLICKED_OK};
    return cCaseExport::exportCases(chosen, file.c_str()) ? 0 : 1;
  };
  const std::vector<std::string> whole = {"C1", "C2", "C4"};
  const auto start = std::chrono::steady_clock::now();
  // One run in a child process, not killed, times a whole export in microseconds.
  ASSERT_EQ(kvInChildProcess(0, exportAll), 0);
  const long long took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(rowsOf(file, "SELECT id FROM t_gncases ORDER BY id;"), whole);

  const int kMoments = 12;
  for (int i = 0; i < kMoments; i++) {
    // The moments spread evenly from 0 to took: i = 0 kills at once and i = 11 at the full
    // measured time.
    const long long moment = took * i / (kMoments - 1);
    // The target is removed each round, so a target found afterwards was placed there by this
    // killed run.
    remove(file.c_str());
    kvKilledChildProcess(moment, exportAll);
    // A target that exists must hold all three cases; an absent one is allowed.
    if (files().count("Export.kvpoultry")) {
      EXPECT_EQ(rowsOf(file, "SELECT id FROM t_gncases ORDER BY id;"), whole) << "killed after " << moment << " us";
    }
  }
  // A journal another program left beside the file being replaced.
  kvWriteFile(file + "-journal", std::string(4096, 'j'));
  kvMessage::answers = {MBOX_CLICKED_OK};
  // This export must clear the killed runs' leftovers and the journal, leaving only the target,
  // which holds all three cases.
  ASSERT_TRUE(cCaseExport::exportCases(chosen, file.c_str()));
  EXPECT_EQ(files(), (std::set<std::string>{"Export.kvpoultry"}));
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_gncases ORDER BY id;"), whole);
}

// The box of a failed export says why and names the file the user chose
// (the start and end of one too long for a box), never the temporary file
// written in its place; nothing is left in the folder.
TEST_F(CaseExport, MessagesSayWhyAndNameTheChosenFile) {
  kvWriteFile(out.file("notes.txt"), "mine");
  // 300 'x' plus ".kvpoultry" is longer than the system takes; the box shows "..." and the last 30
  // 'x' with the extension.
  const std::string tooLong = std::string(300, 'x') + ".kvpoultry";
  const struct {
    const char* what;
    std::string file;
    int error;
    std::string shown;  // of the name
  } cases[] = {
      {"a folder that is missing", out.file("missing/Export.kvpoultry"), ENOENT, out.file("missing/Export.kvpoultry")},
      {"a name longer than the system takes", out.file(tooLong), ENAMETOOLONG, "..." + std::string(30, 'x') + ".kvpoultry"},
      {"a folder that is a file", out.file("notes.txt/Export.kvpoultry"), ENOTDIR, out.file("notes.txt/Export")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_OK};
    EXPECT_FALSE(cCaseExport::exportCases(keys({{"IBV", "C1"}}), c.file.c_str()));
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    const FXString text = kvMessage::shown[0].text;
    // The text must hold the errno's strerror, the chosen name and str_newdberror, be under 200
    // characters and never name a ".kvexport" temporary.
    EXPECT_NE(text.find(strerror(c.error)), -1) << text.text();
    EXPECT_NE(text.find(c.shown.c_str()), -1) << text.text();
    EXPECT_LT(text.length(), 200) << text.text();
    EXPECT_EQ(text.find(".kvexport"), -1) << text.text();
    EXPECT_NE(text.find(T("str_newdberror").c_str()), -1) << text.text();
    EXPECT_EQ(files(), std::set<std::string>{"notes.txt"});
  }
  // A name the system takes whose journal's name would be too long for it
  // is exported.
  const std::string longest = std::string(245, 'y') + ".kvpoultry";
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_TRUE(cCaseExport::exportCases(keys({{"IBV", "C1"}}), out.file(longest).c_str()));
  EXPECT_EQ(files(), (std::set<std::string>{"notes.txt", longest}));
  EXPECT_EQ(rowsOf(out.file(longest), "SELECT id FROM t_gncases;"), std::vector<std::string>{"C1"});
}

// Exports other programs are writing into the same folder (one in a
// container, one on a machine where it has this process's id) and users'
// files of like names stay; an export a dead program left goes.
TEST_F(CaseExport, WhatOthersWriteBesideTheFileStays) {
  const std::string file = out.file("Export.kvpoultry");
  const std::string folder = out.path();
  // In a pid namespace of its own, this child creates and holds a numbered ".kvexport-" temporary
  // with a journal, then tells its name and waits until asked to stop.
  kvOtherProcess container(kvOtherProcess::OWN_PID_NAMESPACE, 0, [&](kvOtherProcess& self) {
    kvHeldTemporary held;
    if (!held.create(folder.c_str(), ".kvexport-", KV_TEMP_NUMBERED, "kvpoultry", 0644)) return 1;
    kvWriteFile((held.path() + "-journal").text(), "journal");
    self.tell(FXPath::name(held.path()).text());
    while (!self.stopAsked()) usleep(2000);
    return 0;
  });
  // The test is skipped where such a child cannot be started, with the reason given.
  if (!container.started()) GTEST_SKIP() << container.why();
  const std::string theirs = container.heard();
  ASSERT_FALSE(theirs.empty());
  // Named as this process would name its own first export.
  const std::string sameId = ".kvexport-" + std::to_string(getpid()) + "-0.kvpoultry";
  kvWriteFile(out.file(sameId), "theirs");
  // A second child holds an exclusive flock on sameId, standing for a live export elsewhere whose
  // pid matches this process's.
  kvOtherProcess elsewhere(kvOtherProcess::SAME_NAMESPACE, 0, [&](kvOtherProcess& self) {
    const int fd = open(out.file(sameId).c_str(), O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
    self.tell("held");
    while (!self.stopAsked()) usleep(2000);
    return 0;
  });
  ASSERT_EQ(elsewhere.heard(), "held");
  // These share the prefix but not the numbered form "<pid>-<n>.kvpoultry", so the export leaves
  // them.
  const std::vector<std::string> users = {".kvexport-4000002-thesis.odt", ".kvexport-4000002-3.odt",
                                          ".kvexport-4000002-3.kvpoultry.bak"};
  for (const std::string& f : users) kvWriteFile(out.file(f), "mine");
  // A temporary and journal of pid 4000003, held by nobody; they are absent from the expected set,
  // so the export removes them.
  kvWriteFile(out.file(".kvexport-4000003-0.kvpoultry"), "dead");
  kvWriteFile(out.file(".kvexport-4000003-0.kvpoultry-journal"), "dead");

  kvMessage::answers = {MBOX_CLICKED_OK};
  ASSERT_TRUE(cCaseExport::exportCases(keys({{"IBV", "C1"}}), file.c_str()));
  std::set<std::string> expected(users.begin(), users.end());
  expected.insert({"Export.kvpoultry", theirs, theirs + "-journal", sameId});
  EXPECT_EQ(files(), expected);
  // sameId keeps its content, so the export wrote under another name.
  EXPECT_EQ(kvReadFile(out.file(sameId)), "theirs");
  EXPECT_EQ(rowsOf(file, "SELECT id FROM t_gncases;"), std::vector<std::string>{"C1"});
  EXPECT_EQ(container.stop(), 0);
  EXPECT_EQ(elsewhere.stop(), 0);
}

// ---------------------------------------------------------------- file name

class ExchangeFileName : public kvTest {
protected:
  kvTestDatabase db{"poultry", "Source"};
  kvTempDir dir;
  // answers is the queue of names the fake dialog returns, front first; startedIn records the
  // folder each dialog opened in.
  static std::vector<std::string> answers;
  static std::vector<std::string> startedIn;

  // An empty queue returns a null string, standing for a cancelled dialog.
  static FXString fake(kvExchangeMode, const FXString& folder) {
    startedIn.push_back(folder.text());
    if (answers.empty()) return FXString::null;
    const std::string a = answers.front();
    answers.erase(answers.begin());
    return a.c_str();
  }
  void SetUp() override {
    kvTest::SetUp();
    // The stored export folder is deleted, so every test begins as a first use.
    oApplicationManager->reg().deleteEntry("settings", "exportdir");
    kvExchangeFile::dialog = fake;
    answers.clear();
    startedIn.clear();
  }
  void TearDown() override {
    // The real dialog is put back so later tests do not get the fake.
    kvExchangeFile::dialog = nullptr;
    kvTest::TearDown();
  }
  std::string stored() const { return oApplicationManager->reg().readStringEntry("settings", "exportdir", ""); }
};
std::vector<std::string> ExchangeFileName::answers;
std::vector<std::string> ExchangeFileName::startedIn;

TEST_F(ExchangeFileName, TheExtensionOfTheSpecies) {
  const struct {
    std::string typed, saved;
  } cases[] = {
      {dir.file("plain"), dir.file("plain.kvpoultry")},
      {dir.file("Upper.KVPOULTRY"), dir.file("Upper.KVPOULTRY")},
      {dir.file("other.txt"), dir.file("other.txt.kvpoultry")},
      {dir.file("a.kvpoultry.d") + "/x", dir.file("a.kvpoultry.d") + "/x.kvpoultry"},
  };
  for (const auto& c : cases) {
    answers = {c.typed};
    EXPECT_EQ(cCaseExport::getFileName(), FXString(c.saved.c_str())) << c.typed;
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(ExchangeFileName, TheFolderIsKeptAndAnOverwriteIsAskedFor) {
  // First use: the home folder.
  answers = {};
  // A cancelled first dialog gives an empty name, opened in the home folder with a trailing '/',
  // and stores no folder.
  EXPECT_TRUE(cCaseExport::getFileName().empty());
  ASSERT_EQ(startedIn.size(), 1u);
  EXPECT_EQ(startedIn[0], std::string(FXSystem::getHomeDirectory().text()) + "/");
  EXPECT_TRUE(stored().empty());

  // An existing file: No shows the dialog again, in the stored folder; the
  // folder is stored even though the name was declined.
  kvWriteFile(dir.file("old.kvpoultry"), "x");
  answers = {dir.file("old.kvpoultry"), dir.file("new")};
  startedIn.clear();
  kvMessage::answers = {MBOX_CLICKED_NO};
  EXPECT_EQ(cCaseExport::getFileName(), FXString(dir.file("new.kvpoultry").c_str()));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].caption, FXString(T("str_error").c_str()));
  EXPECT_EQ(kvMessage::shown[0].text, FXString(T("str_fileovr").c_str()));
  kvExpectStartsOnNo(T("str_fileovr").c_str());
  ASSERT_EQ(startedIn.size(), 2u);
  EXPECT_EQ(startedIn[1], dir.path() + "/");
  EXPECT_EQ(stored(), dir.path() + "/");

  // Yes takes it; a folder stored without its separator reads the same.
  oApplicationManager->reg().writeStringEntry("settings", "exportdir", dir.path().c_str());
  answers = {dir.file("old.kvpoultry")};
  startedIn.clear();
  kvMessage::answers = {MBOX_CLICKED_YES};
  EXPECT_EQ(cCaseExport::getFileName(), FXString(dir.file("old.kvpoultry").c_str()));
  EXPECT_EQ(startedIn, (std::vector<std::string>{dir.path() + "/"}));
}

}  // namespace
