/*
 * Checks that cDataLink fills a new database with the kit assays of its species, and adds missing
 * kits to an existing database. The Kits fixture owns a temporary directory. makeDb creates a
 * database file for a species, sets database_species and calls ensureKitUpgrade(true), which the
 * tests show adds kits without a box. column and row read query results back as strings. The later
 * tests delete kits or insert a user's own row before reopening, then check the single upgrade
 * question and what it adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"

// With no language object loaded, this gives an empty text rather than following a null pointer.
static FXString T(const char* key) { return oLanguage ? oLanguage->getText(key) : FXString(""); }

// "a b c" as stored: tab-separated, then `zeros` more "0" entries.
static std::string tabbed(const std::string& values, int zeros) {
  // Spaces become tabs: tabbed("40 50", 2) gives "40\t50\t0\t0".
  std::string out;
  for (char c : values) out += c == ' ' ? '\t' : c;
  // With no values, the first zero takes no leading tab, so tabbed("", 30) is thirty tab-separated
  // zeros.
  for (int i = 0; i < zeros; i++) out += out.empty() ? "0" : "\t0";
  return out;
}

// Counts tabs plus one, so even an empty text counts as one entry.
static int entries(const std::string& text) {
  int n = 1;
  for (char c : text) n += c == '\t';
  return n;
}

class Kits : public kvTest {
protected:
  kvTempDir dir;

  // A new database of the species with its kits added silently.
  void makeDb(cDataLink& link, const std::string& species) {
    // Each species gets its own file, so several databases can be open in one test.
    const FXString file = dir.file("Lab.kv" + species).c_str();
    ASSERT_TRUE(link.open(file, true, nullptr, false));
    ASSERT_TRUE(link.setProperty("database_species", species.c_str()));
    // Passing true is the case these tests show adds kits with no question.
    link.ensureKitUpgrade(true);
  }
  // Returns the first column of every row, or an empty list when the query returns no result.
  std::vector<std::string> column(cDataLink& link, const char* sql) {
    std::vector<std::string> out;
    kvResult r = link.query(sql);
    for (int i = 0; r && i < r->getRowCount(); i++) out.push_back(r->getCellString(i, 0).text());
    return out;
  }
  std::vector<std::string> row(cDataLink& link, const std::string& id) {
    std::vector<std::string> out;
    // The id goes into the SQL unquoted by any escaping, so this helper is only fed the fixed kit
    // ids.
    kvResult r = link.query(("SELECT * FROM t_assays WHERE id='" + id + "';").c_str());
    // Unless exactly one row matches, the vector stays empty, so the comparison fails.
    if (r && r->getRowCount() == 1)
      for (int c = 0; c < r->getFieldCount(); c++) out.push_back(r->getCellString(0, c).text());
    return out;
  }
};

// Species lists are compared in insertion order by oid. Equine and others get no kits.
TEST_F(Kits, EachSpeciesGetsItsKitsInOrderWithoutAQuestion) {
  struct Case {
    std::string species;
    std::vector<std::string> ids;
  } cases[] = {
      {"poultry",
       {"AEV.qmv", "MGA.qmv", "MSA.qmv", "IBD.qmv", "IBV.qmv", "REO.qmv", "MGA+MSA.qmv", "ALV.qmv", "AIV.qmv", "EDS.tbr",
        "NDV.qmv", "NDV.tbr", "ILT.tbr", "IBV.tbr", "SE.tbr", "ST.tbr", "AIVB.tbr"}},
      {"swine", {"CSF.tbr", "ECOLI-LT.tbr", "AD.tbr", "SS.tbr", "TRICH.tbr"}},
      {"bovine", {"PARA-B.tbr", "IBR.tbr", "PTRM.tbr", "PTRMC.tbr"}},  // PTRM.tbr is listed twice, added once
      {"ovine", {"TOX-O.tbr", "PTRM.tbr", "PTRMC.tbr"}},
      {"equine", {}},
      {"others", {}},
  };
  for (const Case& c : cases) {
    cDataLink link;
    makeDb(link, c.species);
    EXPECT_EQ(column(link, "SELECT id FROM t_assays ORDER BY oid;"), c.ids) << c.species;
    // Every kit must be stored with solid '1', filterB '0', no comment and factors
    // 100/200/300/400. Any row that differs shows up by id.
    EXPECT_EQ(column(link, "SELECT id FROM t_assays WHERE solid<>'1' OR filterB<>'0' OR comments<>'' OR "
                           "factors_defs<>'100\t200\t300\t400';"),
              std::vector<std::string>{})
        << c.species;
    // Every list keeps its length: 30 bins; 30 titer groups, 31 for SE.tbr and ST.tbr.
    kvResult r = link.query("SELECT id, titers_defs, bins_defs FROM t_assays;");
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < r->getRowCount(); i++) {
      const std::string id = r->getCellString(i, 0).text(), titers = r->getCellString(i, 1).text();
      // The first line of titers_defs holds the calibration (a flag, slope, intercept and
      // formula), so groups are counted after the first newline.
      const int groups = (id == "SE.tbr" || id == "ST.tbr") ? 31 : 30;
      // If there were no newline, find would return npos, adding one would wrap to zero, and the
      // whole text would be counted.
      EXPECT_EQ(entries(titers.substr(titers.find('\n') + 1)), groups) << id;
      EXPECT_EQ(entries(r->getCellString(i, 2).text()), 30) << id;
    }
    link.close();
  }
  // Creating all six databases must raise no box at all.
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Whole rows are compared as eleven columns, in order: id, title, solid, filterA, filterB,
// factors, calculations, titers, bins, comments and rules. Texts, including titles, are checked as
// stored, character for character.
TEST_F(Kits, StoredTextsAreTheKitsAsListed) {
  cDataLink poultry, swine, bovine;
  makeDb(poultry, "poultry");
  const std::string t1 = "399 799 1499 2999 4999 6999 8999 10999 12999 14999 16999 18999 20999 22999 24999 26999";
  const std::string b1 = "0.15 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0";
  // The 16 titer limits padded with 14 zeros give 30 entries, and the 20 bins padded with 10 give
  // 30.
  EXPECT_EQ(row(poultry, "AEV.qmv"),
            (std::vector<std::string>{"AEV.qmv", "Avian Encephalomeyelitis Virus", "1", "410", "0",
                                      "100\t200\t300\t400", "1\nCorrected S/P\t0.15\t>=\t0.15",
                                      "1\t1.544\t3.8738\tCorrected S/P\n" + tabbed(t1, 14), tabbed(b1, 10), "",
                                      "Na\t<\t0.4\nPa-Na\t>=\t0.7"}));
  const std::string b9 =
      "0.2 0.35 0.6 0.8 1.0 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 "
      "5.5 5.7 5.9";
  // SE.tbr carries 16 titer limits and 15 zeros, hence the 31 groups checked above.
  EXPECT_EQ(row(poultry, "SE.tbr"),
            (std::vector<std::string>{
                "SE.tbr", "Salmonella Enteriditis", "1", "410", "0", "100\t200\t300\t400",
                "1\nCorrected S/P\t0.35\t>=\t0.2",
                "1\t0.9397\t3.0244\tCorrected S/P\n" +
                    tabbed("197 332 799 1499 2999 4999 6999 8999 10999 12999 14999 16999 18999 20999 22999 24999", 15),
                tabbed(b9, 0), "", "Na\t<\t0.2\nPa\t>\t0.6"}));
  std::vector<std::string> st = row(poultry, "ST.tbr");
  ASSERT_EQ(st.size(), 11u);
  EXPECT_EQ(st[6], "1\nCorrected S/P\t0.35*(Pa-Na)+Na\t>=\t0.2*(Pa-Na)+Na");
  EXPECT_EQ(st[7], "1\t0.9284\t2.944\tCorrected S/P\n" +
                       tabbed("233 395 799 1499 2999 4999 6999 8999 10999 12999 14999 16999 18999 20999 22999 24999",
                              15));
  // A kit without a calibration stores zero slope and intercept with Raw S/P, followed by thirty
  // zero titer limits.
  EXPECT_EQ(row(poultry, "AIVB.tbr"),
            (std::vector<std::string>{"AIVB.tbr", "Avian Influenza Virus (Blocking LSI Kit)", "1", "450", "0",
                                      "100\t200\t300\t400", "1\nBlock Neg\t50\t>=\t40",
                                      "0\t0\t0\tRaw S/P\n" + tabbed("", 30), tabbed("40 50 60 70 80 90", 24), "",
                                      "Na\t>\t0.5"}));
  // Bins keep their text as written, so "0.10" is not shortened to "0.1".
  EXPECT_EQ(row(poultry, "REO.qmv")[8].substr(0, 9), "0.10\t0.2\t");
  EXPECT_EQ(row(poultry, "EDS.tbr")[1], "Egg Drop Sindrome");

  makeDb(swine, "swine");
  std::vector<std::string> ad = row(swine, "AD.tbr");
  ASSERT_EQ(ad.size(), 11u);
  EXPECT_EQ(ad[1], "Aujeszky Disease");
  EXPECT_EQ(ad[10], "Pa\t>=\t0.3\nPa/Na\t>=\t3\nPa/Na\t<=\t5");
  EXPECT_EQ(row(swine, "TRICH.tbr")[6], "1\nRaw OD\t2.1*Na\t>=\t2.1*Na");
  EXPECT_EQ(row(swine, "ECOLI-LT.tbr")[1], "Eschrichia COLI (LT)");

  makeDb(bovine, "bovine");
  EXPECT_EQ(row(bovine, "PTRMC.tbr"),
            (std::vector<std::string>{"PTRMC.tbr", "Ruminant Paratuberculosis Confirmation (LSI Kit)", "1", "450", "0",
                                      "100\t200\t300\t400", "1\n2xELISA S/P\t0.4\t>=\t0.4",
                                      "0\t0\t0\tRaw S/P\n" + tabbed("", 30), tabbed("0.4 2.0 3.0 4.0 0.0", 25), "",
                                      "Na\t<\t0.25\nPa/Na\t>\t5"}));
  poultry.close();
  swine.close();
  bovine.close();
}

// With Yes, the two deleted swine kits come back; with No, the database keeps its three.
TEST_F(Kits, MissingKitsAreAddedAfterOneQuestion) {
  struct Case {
    FXint answer;
    std::vector<std::string> after;
  } cases[] = {
      {MBOX_CLICKED_YES, {"AD.tbr", "CSF.tbr", "ECOLI-LT.tbr", "SS.tbr", "TRICH.tbr"}},
      {MBOX_CLICKED_NO, {"CSF.tbr", "ECOLI-LT.tbr", "TRICH.tbr"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory, so the second case does not open the first case's file.
    kvTempDir own;
    const FXString file = own.file("Farm.kvswine").c_str();
    {
      // The inner scope closes the first link before the file is opened again.
      cDataLink link;
      ASSERT_TRUE(link.open(file, true, nullptr, false));
      link.setProperty("database_species", "swine");
      link.ensureKitUpgrade(true);
      // Deleting two kits is what makes the next opening find some missing.
      link.query("DELETE FROM t_assays WHERE id IN ('AD.tbr','SS.tbr');");
      link.close();
    }
    kvMessage::shown.clear();
    // Exactly one answer is queued, because only one question is expected.
    kvMessage::answers = {c.answer};
    cDataLink link;
    // This opening is the one expected to raise the question; shown was cleared just before so
    // that only this box is counted.
    ASSERT_TRUE(link.openDesignated(file, false, nullptr));
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::QUESTION);
    EXPECT_EQ(kvMessage::shown[0].text, T("str_upgdb"));
    EXPECT_EQ(column(link, "SELECT id FROM t_assays ORDER BY id;"), c.after);
    // All present: no question at the next opening.
    if (c.answer == MBOX_CLICKED_YES) {
      kvMessage::shown.clear();
      // After Yes, every kit is present, so asking again must raise no box.
      link.ensureKitUpgrade(false);
      EXPECT_TRUE(kvMessage::shown.empty());
    }
    link.close();
  }
}

// A user's row under a kit id is kept as it is, and no copy of the kit is added.
TEST_F(Kits, UserAssayWithAKitsIdIsLeftAlone) {
  cDataLink link;
  const FXString file = dir.file("Mine.kvpoultry").c_str();
  ASSERT_TRUE(link.open(file, true, nullptr, false));
  link.setProperty("database_species", "poultry");
  // The row is inserted before the kits are added, so the upgrade meets the id already in use.
  link.query("INSERT INTO t_assays VALUES('NDV.qmv','My NDV','0','450','0','','','','','mine','');");
  link.ensureKitUpgrade(true);
  // 17 is the full poultry list, so NDV.qmv was neither added a second time nor dropped.
  EXPECT_EQ(column(link, "SELECT count(*) FROM t_assays;"), std::vector<std::string>{"17"});
  EXPECT_EQ(column(link, "SELECT title||solid||filterA||comments FROM t_assays WHERE id='NDV.qmv';"),
            std::vector<std::string>{"My NDV0450mine"});
  // Nothing missing: no question for it.
  link.ensureKitUpgrade(false);
  // The check covers the whole test, both upgrades included.
  EXPECT_TRUE(kvMessage::shown.empty());
  link.close();
}
