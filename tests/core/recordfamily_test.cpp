// The operations every record manager shares, run for each of the eight
// members on a real database file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cBaselineManager.h"
#include "cBreedManager.h"
#include "cDataLink.h"
#include "cGrowerManager.h"
#include "cLanguage.h"
#include "cOwnerManager.h"
#include "cPopulationManager.h"
#include "cTemplateManager.h"
#include "cVaccineManager.h"
#include "cVeterinarianManager.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

using Test1 = std::function<bool(const FXString&)>;

// A column in another table that stores a record's id. It is used to plant referring rows and to
// check renames.
struct Ref {
  const char* table;
  const char* column;
};

// One member of the family, seen through its manager's own functions.
struct Member {
  const char* name;
  const char* table;
  const char* titleKey;
  const char* counterKey;
  // The editor kind that new and edit must put into the hook request.
  kvEditorKind kind;
  // The editor size that the request for a new record must carry.
  int width, height;
  // Whether the table has a solid column; the tests that set solid='1' skip members without one.
  bool hasSolid;
  // What exists and solid answer for the id "---" in a fresh database.
  bool noneExists, noneSolid;
  bool builtInRemoveAnswer;   // what remove answers for a built-in record
  bool missingRemoveAnswer;   // ... and for an id no record has
  // Whether a duplicate of a solid record is stored with solid '0' rather than '1'.
  bool copyResetsSolid;
  // Every column listed here must be renamed with the record and must make it needed; an empty
  // list means no other table refers to it.
  std::vector<Ref> refs;                  // columns that refer to the record
  std::function<kvList<FXString>()> ids;  // of the manager's list
  // solid and needed are null for members whose manager has no such function, and the tests check
  // for null before calling them.
  Test1 exists, solid, needed;
  std::function<FXString()> newId;
  std::function<FXString(FXMDIClient*, FXPopup*)> make;
  std::function<FXString(FXMDIClient*, FXPopup*, const FXString&)> edit;
  Test1 add;  // a user record with the id and a second field "S"
  std::function<bool(const FXString&, const FXString&)> rename;
  std::function<FXString(const FXString&)> duplicate;
  Test1 remove;
  // A null result stands for no database or a failed query.
  std::function<kvResult(const FXString&)> get;
  // Entries of the list, -1 for none.
  int listed() const {
    // listed() returns -1 when ids() gives no list at all (no database), which keeps that case
    // apart from an empty table's 0.
    const kvList<FXString> list = ids();
    return list ? static_cast<int>(list->size()) : -1;
  }
};

// Keeps only each entry's id. A missing list stays missing, so a failed read is not mistaken for
// an empty one.
template <class T>
kvList<FXString> idsOf(const kvList<T>& list) {
  if (!list) return std::nullopt;
  std::vector<FXString> ids;
  for (const T& e : *list) ids.push_back(e.id);
  return ids;
}

// The rows use positional aggregate initialisation, so every value must follow Member's field
// order. For example, templates read hasSolid false, noneExists false, noneSolid false, both
// remove answers true and copyResetsSolid false, with null solid and needed. Baselines have no
// refs and no needed.
std::vector<Member> members() {
  return {
      {"templates", "t_templates", "str_tplmdi_title", "templates", KV_EDITOR_TEMPLATE, 678, 507, false, false, false,
       true, true, false, {{"t_gncases", "template_oid"}},
       [] { return idsOf(cTemplateManager::listTemplates()); },
       cTemplateManager::templateExists, nullptr, nullptr, cTemplateManager::getNewID, cTemplateManager::newTemplate,
       cTemplateManager::editTemplate,
       [](const FXString& id) { return cTemplateManager::addTemplate(id, "S", 1, 1, "1", "0"); },
       [](const FXString& o, const FXString& n) { return cTemplateManager::setTemplate(o, n, "S", 1, 1, "1", "0"); },
       cTemplateManager::duplicateTemplate, cTemplateManager::removeTemplate,
       [](const FXString& id) { return cTemplateManager::getTemplate(id); }},
      {"assays", "t_assays", "str_asymdi_asytitle", "assays", KV_EDITOR_ASSAY, 589, 521, true, true, true, true, true,
       true, {{"t_gncases", "assay_oid"}},
       [] { return idsOf(cAssayManager::listAssays()); },
       cAssayManager::assayExists, cAssayManager::assaySolid, cAssayManager::assayNeeded, cAssayManager::getNewID,
       cAssayManager::newAssay, cAssayManager::editAssay,
       [](const FXString& id) { return cAssayManager::addAssay(id, "S", "405", "0", "", "", "", "", "", ""); },
       [](const FXString& o, const FXString& n) {
         return cAssayManager::setAssay(o, n, "S", "405", "0", "", "", "", "", "", "");
       },
       cAssayManager::duplicateAssay, cAssayManager::removeAssay, cAssayManager::getAssay},
      {"baselines", "t_baselines", "str_bslmdi_vactitle", "baselines", KV_EDITOR_BASELINE, 508, 388, true, false,
       false, true, true, false, {},
       [] { return idsOf(cBaselineManager::listBaselines()); },
       cBaselineManager::baselineExists, cBaselineManager::baselineSolid, nullptr, cBaselineManager::getNewID,
       cBaselineManager::newBaseline, cBaselineManager::editBaseline,
       [](const FXString& id) { return cBaselineManager::addBaseline(id, "S", ""); },
       [](const FXString& o, const FXString& n) { return cBaselineManager::setBaseline(o, n, "S", ""); },
       cBaselineManager::duplicateBaseline, cBaselineManager::removeBaseline, cBaselineManager::getBaseline},
      {"owners", "t_owners", "str_ownmdi_owntitle", "owners", KV_EDITOR_OWNER, 300, 570, true, true, true, false,
       false, false, {{"t_gnpopulations", "owner_oid"}},
       [] { return idsOf(cOwnerManager::listOwners()); },
       cOwnerManager::ownerExists, cOwnerManager::ownerSolid, cOwnerManager::ownerNeeded, cOwnerManager::getNewID,
       cOwnerManager::newOwner, cOwnerManager::editOwner,
       [](const FXString& id) { return cOwnerManager::addOwner(id, "S", "", "", "", "", "", "", "", ""); },
       [](const FXString& o, const FXString& n) {
         return cOwnerManager::setOwner(o, n, "S", "", "", "", "", "", "", "", "");
       },
       cOwnerManager::duplicateOwner, cOwnerManager::removeOwner, cOwnerManager::getOwner},
      {"growers", "t_growers", "str_grwmdi_grwtitle", "growers", KV_EDITOR_GROWER, 300, 570, true, true, true, false,
       false, false, {{"t_gnpopulations", "grower_oid"}},
       [] { return idsOf(cGrowerManager::listGrowers()); },
       cGrowerManager::growerExists, cGrowerManager::growerSolid, cGrowerManager::growerNeeded,
       cGrowerManager::getNewID, cGrowerManager::newGrower, cGrowerManager::editGrower,
       [](const FXString& id) { return cGrowerManager::addGrower(id, "S", "", "", "", "", "", "", "", ""); },
       [](const FXString& o, const FXString& n) {
         return cGrowerManager::setGrower(o, n, "S", "", "", "", "", "", "", "", "");
       },
       cGrowerManager::duplicateGrower, cGrowerManager::removeGrower, cGrowerManager::getGrower},
      {"veterinarians", "t_veterinarians", "str_vetmdi_vettitle", "veterinarians", KV_EDITOR_VETERINARIAN, 300, 570,
       true, true, false, false, false, false, {{"t_gncases", "veterinarian_oid"}},
       [] {
         return idsOf(cVeterinarianManager::listVeterinarians());
       },
       cVeterinarianManager::veterinarianExists, cVeterinarianManager::veterinarianSolid,
       cVeterinarianManager::veterinarianNeeded, cVeterinarianManager::getNewID,
       cVeterinarianManager::newVeterinarian, cVeterinarianManager::editVeterinarian,
       [](const FXString& id) {
         return cVeterinarianManager::addVeterinarian(id, "S", "", "", "", "", "", "", "", "");
       },
       [](const FXString& o, const FXString& n) {
         return cVeterinarianManager::setVeterinarian(o, n, "S", "", "", "", "", "", "", "", "");
       },
       cVeterinarianManager::duplicateVeterinarian, cVeterinarianManager::removeVeterinarian,
       cVeterinarianManager::getVeterinarian},
      {"vaccines", "t_vaccines", "str_vacmdi_vactitle", "vaccines", KV_EDITOR_VACCINE, 629, 407, true, true, false,
       false, false, false, {{"t_gnpopulations", "vaccine_oid"}},
       [] { return idsOf(cVaccineManager::listVaccines()); },
       cVaccineManager::vaccineExists, cVaccineManager::vaccineSolid, cVaccineManager::vaccineNeeded,
       cVaccineManager::getNewID, cVaccineManager::newVaccine, cVaccineManager::editVaccine,
       [](const FXString& id) { return cVaccineManager::addVaccine(id, "S", "", ""); },
       [](const FXString& o, const FXString& n) { return cVaccineManager::setVaccine(o, n, "S", "", ""); },
       cVaccineManager::duplicateVaccine, cVaccineManager::removeVaccine, cVaccineManager::getVaccine},
      {"breeds", "t_breeds", "str_bremdi_bretitle", "breeds", KV_EDITOR_BREED, 300, 240, true, true, true, false,
       false, false, {{"t_gnpopulations", "breed1"}, {"t_gnpopulations", "breed2"}},
       [] { return idsOf(cBreedManager::listBreeds()); },
       cBreedManager::breedExists, cBreedManager::breedSolid, cBreedManager::breedNeeded, cBreedManager::getNewID,
       cBreedManager::newBreed, cBreedManager::editBreed,
       [](const FXString& id) { return cBreedManager::addBreed(id, "S", ""); },
       [](const FXString& o, const FXString& n) { return cBreedManager::setBreed(o, n, "S", ""); },
       cBreedManager::duplicateBreed, cBreedManager::removeBreed, cBreedManager::getBreed},
  };
}

// Looks up a language text by key through the global oLanguage.
FXString T(const char* key) { return oLanguage->getText(key); }

// A second program on the same file. Once watching a table, it changes that
// table whenever a connection of this program starts a statement on it,
// before the statement has read anything: it removes its first `drop` rows
// and adds `add` new ones. Whatever reads the table twice sees it change
// between the reads.
class cSecondWriter {
public:
  // Registering traced as an auto-extension makes every connection opened afterwards, the
  // program's included, report each statement it starts. The writer therefore has to exist before
  // the database is opened.
  cSecondWriter() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(traced)); }
  // Clearing current means a statement traced after this point finds no writer and does nothing.
  ~cSecondWriter() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traced));
    current = nullptr;
    if (other) sqlite3_close(other);
  }
  bool attach(const std::string& file) {
    // A second, separate connection to the same file. The 60-second busy timeout lets its writes
    // wait out locks held by the program's connection. current is set only after a successful
    // open.
    if (sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(other, 60000);
    current = this;
    return true;
  }
  void watch(const char* table, int dropRows, int addRows) {
    // watched is the text " FROM <table>" searched for in each statement's SQL. A null table
    // empties it and stops the changes.
    watched = table ? std::string(" FROM ") + table : std::string();
    name = table ? table : "";
    drop = dropRows;
    add = addRows;
  }
  bool exec(const std::string& sql) { return sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The ids the table holds now, sorted.
  std::vector<std::string> ids(const std::string& table) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    // If prepare fails, st stays null, the loop is skipped and an empty list comes back. A NULL id
    // appears as "<NULL>", so it still shows up in a comparison.
    sqlite3_prepare_v2(other, ("SELECT id FROM " + table + ";").c_str(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* id = sqlite3_column_text(st, 0);
      out.push_back(id ? reinterpret_cast<const char*>(id) : "<NULL>");
    }
    sqlite3_finalize(st);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The tests compare this count before and after a read to prove a change happened during it.
  int changes = 0;   // times the table was changed
  int failures = 0;  // changes the file refused

private:
  // The trace callback is installed with a null context pointer, so this static is how started()
  // finds the writer.
  static cSecondWriter* current;
  sqlite3* other = nullptr;
  std::string watched, name;
  // added keeps counting across all changes, so the inserted ids Z1, Z2, … never repeat.
  int drop = 0, add = 0, added = 0;

  // The auto-extension entry point, called for each new connection; it installs started() as that
  // connection's SQLITE_TRACE_STMT callback.
  static int traced(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, started, nullptr);
    return SQLITE_OK;
  }
  // The second connection is traced as well, and its own change SQL contains " FROM <table>".
  // Skipping its statements keeps each change from setting off another one.
  static int started(unsigned, void*, void* statement, void*) {
    cSecondWriter* w = current;
    sqlite3_stmt* st = static_cast<sqlite3_stmt*>(statement);
    if (!w || w->watched.empty() || sqlite3_db_handle(st) == w->other) return 0;
    const char* sql = sqlite3_sql(st);
    if (!sql || !strstr(sql, w->watched.c_str())) return 0;
    // The change is built as a single transaction. For example, drop 1 and add 2 on rows A, B, C,
    // D removes the lowest rowid (A) and inserts Z1 and Z2, leaving B, C, D, Z1, Z2. A refused
    // change counts as a failure rather than a change.
    std::string change = "BEGIN IMMEDIATE; DELETE FROM " + w->name + " WHERE rowid IN (SELECT rowid FROM " + w->name +
                         " ORDER BY rowid LIMIT " + std::to_string(w->drop) + ");";
    for (int i = 0; i < w->add; i++)
      change += "INSERT INTO " + w->name + "(id) VALUES('Z" + std::to_string(++w->added) + "');";
    if (w->exec(change + "COMMIT;"))
      w->changes++;
    else
      w->failures++;
    return 0;
  }
};
cSecondWriter* cSecondWriter::current = nullptr;

class RecordFamily : public kvTest {
protected:
  // A row of another table that refers to `id` through `ref`.
  static std::string refer(const Ref& ref, const std::string& rowId, const std::string& id) {
    // Every case row is given an assay_oid: the referred id when that is the column, otherwise
    // 'AX'. For example, {t_gncases, template_oid} with row X0 and id R gives
    // VALUES('X0','AX','R').
    if (std::string(ref.column) == "assay_oid")
      return "INSERT INTO t_gncases(id,assay_oid) VALUES('" + rowId + "','" + id + "');";
    if (std::string(ref.table) == "t_gncases")
      return std::string("INSERT INTO t_gncases(id,assay_oid,") + ref.column + ") VALUES('" + rowId + "','AX','" +
             id + "');";
    // Population rows carry only their id and the referring column.
    return std::string("INSERT INTO t_gnpopulations(id,") + ref.column + ") VALUES('" + rowId + "','" + id + "');";
  }
  // Where add puts its second field "S".
  static int sColumn(const Member& m) { return std::string(m.table) == "t_baselines" ? 2 : 1; }
  // Reads the referring column of the row whose id is rowId, through the test database's own
  // connection.
  static std::string column(kvTestDatabase& db, const Ref& ref, const std::string& rowId) {
    return db.cell(std::string("SELECT ") + ref.column + " FROM " + ref.table + " WHERE id='" + rowId + "';");
  }
};

TEST_F(RecordFamily, NewIdsSkipIdsInUseAndStoreTheirCounter) {
  kvTestDatabase db;
  ASSERT_TRUE(db.opened());
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    const FXString title = T(m.titleKey);
    ASSERT_FALSE(title.empty());
    // The first id ever made ends with " #2".
    EXPECT_EQ(m.newId(), title + " #2");
    // The counter lives in the settings under section "oids" and the member's counterKey; the
    // default -1 shows up if it was never written.
    EXPECT_EQ(oApplicationManager->reg().readIntEntry("oids", m.counterKey, -1), 2);
    // Records #3 and #4 now exist, so the next id skips them to #5 and the counter stores 5.
    ASSERT_TRUE(m.add(title + " #3"));
    ASSERT_TRUE(m.add(title + " #4"));
    EXPECT_EQ(m.newId(), title + " #5");
    EXPECT_EQ(oApplicationManager->reg().readIntEntry("oids", m.counterKey, -1), 5);
    // Ids given out are not given again, saved or not.
    EXPECT_EQ(m.newId(), title + " #6");
  }
}

TEST_F(RecordFamily, CounterIsReadFromTheSettingsOnFirstUse) {
  kvTestDatabase db;
  // The settings start the owners counter at 1 while records #2 and #3 exist, so the first new id
  // skips to #4. The breeds counter of 40 gives #41 because no breed is in the way.
  oApplicationManager->reg().writeIntEntry("oids", "owners", 1);
  ASSERT_TRUE(cOwnerManager::addOwner(T("str_ownmdi_owntitle") + " #2", "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(cOwnerManager::addOwner(T("str_ownmdi_owntitle") + " #3", "", "", "", "", "", "", "", "", ""));
  EXPECT_EQ(cOwnerManager::getNewID(), T("str_ownmdi_owntitle") + " #4");
  EXPECT_EQ(oApplicationManager->reg().readIntEntry("oids", "owners", -1), 4);
  oApplicationManager->reg().writeIntEntry("oids", "breeds", 40);
  EXPECT_EQ(cBreedManager::getNewID(), T("str_bremdi_bretitle") + " #41");
  // A counter edited up to the int limit starts again instead of overflowing.
  oApplicationManager->reg().writeIntEntry("oids", "growers", 2147483647);
  EXPECT_EQ(cGrowerManager::getNewID(), T("str_grwmdi_grwtitle") + " #1");
}

TEST_F(RecordFamily, NoneIdRules) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    // On a fresh database "---" exists for some members and not for others, as noneExists records.
    EXPECT_EQ(m.exists("---"), m.noneExists);
    if (m.solid) {
      EXPECT_EQ(m.solid("---"), m.noneSolid);
    }
    // Only the exact text counts; blanks around it look up a record "---".
    EXPECT_FALSE(m.exists(" ---"));
    // Once a real "---" record exists, both the exact text and the padded " --- " find it.
    ASSERT_TRUE(m.add("---"));
    EXPECT_TRUE(m.exists("---"));
    EXPECT_TRUE(m.exists(" --- "));
  }
}

TEST_F(RecordFamily, IdsAreTrimmedAndLoseApostrophes) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    // add trims the id and drops the apostrophe, storing "  O'Neil " as "ONeil". Lookups apply the
    // same rules, so " ONeil", "O'Neil" and "ONeil " all find that one row.
    ASSERT_TRUE(m.add("  O'Neil "));
    EXPECT_EQ(db.cell(std::string("SELECT id FROM ") + m.table + ";"), "ONeil");
    EXPECT_TRUE(m.exists(" ONeil"));
    EXPECT_TRUE(m.exists("O'Neil"));
    kvResult row = m.get("ONeil ");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getRowCount(), 1);
    EXPECT_EQ(row->getCellString(0, sColumn(m)), "S");
  }
}

TEST_F(RecordFamily, ListsGiveTheirRows) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.listed(), 0);  // an empty table gives an empty list, not none
    ASSERT_TRUE(m.add("A"));
    ASSERT_TRUE(m.add("B"));
    EXPECT_EQ(m.listed(), 2);
  }
  // Entries come back in the order A, B, and the fields beyond id are checked for three of the
  // managers. An owner's second field holds "S" and its solid reads 0 until the table is changed
  // directly.
  const kvList<sRecordObject> owners = cOwnerManager::listOwners();
  ASSERT_TRUE(owners && owners->size() == 2);
  EXPECT_EQ((*owners)[1].id, "B");
  EXPECT_EQ((*owners)[1].second, "S");
  EXPECT_EQ((*owners)[1].solid, 0);
  ASSERT_TRUE(db.exec("UPDATE t_assays SET solid='1' WHERE id='B';"));
  const kvList<sAssayObject> assays = cAssayManager::listAssays();
  ASSERT_TRUE(assays && assays->size() == 2);
  EXPECT_EQ((*assays)[1].id, "B");
  EXPECT_EQ((*assays)[1].title, "S");
  EXPECT_EQ((*assays)[1].solid, 1);
  // Oids grow in insertion order, so B's oid is larger than A's.
  EXPECT_GT((*assays)[1].oid, (*assays)[0].oid);
  const kvList<sTemplateObject> templates = cTemplateManager::listTemplates();
  ASSERT_TRUE(templates && templates->size() == 2);
  EXPECT_EQ((*templates)[0].id, "A");
  EXPECT_EQ((*templates)[0].date, "S");
}

// Another program adds and removes records while a list is read: the list
// is what one read found, every entry a record with its id, no more and no
// fewer than the table held then.
TEST_F(RecordFamily, AListIsWhatOneReadFoundWhileAnotherProgramChangesTheTable) {
  // Starting from four rows, one change leaves five rows (drop 1, add 2) and the other leaves
  // three (drop 2, add 1).
  const struct {
    const char* name;
    int drop, add;
  } changes[] = {{"the table grows", 1, 2}, {"the table shrinks", 2, 1}};
  // The writer is created before the database so that its auto-extension also traces the program's
  // connection.
  cSecondWriter writer;
  kvTestDatabase db;
  ASSERT_TRUE(writer.attach(db.file()));
  for (const Member& m : members()) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(m.name) + ", " + c.name);
      // The table is emptied through the second connection so that each pass starts with only A–D
      // and no Z rows left over from earlier passes.
      ASSERT_TRUE(writer.exec(std::string("DELETE FROM ") + m.table + ";"));
      for (const char* id : {"A", "B", "C", "D"}) ASSERT_TRUE(m.add(id));
      // Watching is switched on only around the single ids() call and off right after it, so the
      // adds and checks that follow cause no changes.
      writer.watch(m.table, c.drop, c.add);
      const int before = writer.changes;
      const kvList<FXString> listed = m.ids();
      writer.watch(nullptr, 0, 0);
      ASSERT_GT(writer.changes, before) << "the second program changed nothing";
      ASSERT_EQ(writer.failures, 0);
      ASSERT_TRUE(listed);
      std::vector<std::string> got;
      for (const FXString& id : *listed) got.push_back(id.text());
      std::sort(got.begin(), got.end());
      // The change lands before the program's statement reads anything, so the list must match the
      // changed table exactly, neither mixed with the old rows nor short of the new ones.
      EXPECT_EQ(got, writer.ids(m.table));
    }
  }
}

TEST_F(RecordFamily, DuplicateNumbersItsCopiesAndKeepsOrResetsSolid) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(m.add("A"));
    // A duplicate takes the first free " #n" suffix. A gives "A #1" and then "A #2", and " A #1"
    // is trimmed and copied to "A #1 #1".
    EXPECT_EQ(m.duplicate("A"), "A #1");
    EXPECT_EQ(m.duplicate("A"), "A #2");
    EXPECT_EQ(m.duplicate(" A #1"), "A #1 #1");
    kvResult copy = m.get("A #2");
    ASSERT_TRUE(copy && copy->getRowCount() == 1);
    EXPECT_EQ(copy->getCellString(0, sColumn(m)), "S");
    // An id no record has gives nothing and inserts nothing.
    const int before = m.listed();
    EXPECT_EQ(m.duplicate("missing"), "");
    EXPECT_EQ(m.listed(), before);
    if (!m.hasSolid) continue;
    ASSERT_TRUE(db.exec(std::string("UPDATE ") + m.table + " SET solid='1' WHERE id='A';"));
    ASSERT_EQ(m.duplicate("A"), "A #3");
    // The copy's solid is '0' or '1' as copyResetsSolid says, even though the original was set to
    // '1'.
    EXPECT_EQ(db.cell(std::string("SELECT solid FROM ") + m.table + " WHERE id='A #3';"),
              m.copyResetsSolid ? "0" : "1");
  }
}

TEST_F(RecordFamily, DuplicateHasNoIdWhenNothingWasStored) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(m.add("A"));
    // The INSERT runs but stores no row.
    ASSERT_TRUE(db.exec(std::string("CREATE TRIGGER skip BEFORE INSERT ON ") + m.table +
                        " BEGIN SELECT RAISE(IGNORE); END;"));
    EXPECT_EQ(m.duplicate("A"), "");
    // The INSERT fails and the user gives up.
    ASSERT_TRUE(db.exec("DROP TRIGGER skip;"));
    ASSERT_TRUE(db.exec(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + m.table +
                        " BEGIN SELECT RAISE(ABORT,'refused'); END;"));
    // The refused INSERT brings up a box, and the queued No gives up the duplicate. The queue
    // being empty afterwards shows that the box was asked.
    kvMessage::answers.push_back(MBOX_CLICKED_NO);
    EXPECT_EQ(m.duplicate("A"), "");
    EXPECT_TRUE(kvMessage::answers.empty());
    ASSERT_TRUE(db.exec("DROP TRIGGER refuse;"));
    // Neither failed attempt left a row, so only A remains.
    EXPECT_EQ(m.listed(), 1);
  }
}

TEST_F(RecordFamily, RemoveLeavesBuiltInRecords) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(m.add("U"));
    // remove trims its id as well, so " U" removes U.
    EXPECT_TRUE(m.remove(" U"));
    EXPECT_FALSE(m.exists("U"));
    EXPECT_EQ(m.remove("missing"), m.missingRemoveAnswer);
    if (!m.hasSolid) continue;
    ASSERT_TRUE(m.add("B"));
    ASSERT_TRUE(db.exec(std::string("UPDATE ") + m.table + " SET solid='1' WHERE id='B';"));
    EXPECT_TRUE(m.solid("B"));
    // For a solid record, remove answers builtInRemoveAnswer, but the record stays in every case.
    EXPECT_EQ(m.remove("B"), m.builtInRemoveAnswer);
    EXPECT_TRUE(m.exists("B"));
  }
}

TEST_F(RecordFamily, NeededWhenAnotherRowRefersToTheRecord) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    if (!m.needed) continue;
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(m.add("R"));
    EXPECT_FALSE(m.needed("R"));
    int n = 0;
    // Each reference is tried alone: both referring tables are emptied first, and n gives each
    // planted row its own id. Breeds, for example, are checked through breed1 and then through
    // breed2.
    for (const Ref& ref : m.refs) {
      ASSERT_TRUE(db.exec("DELETE FROM t_gncases; DELETE FROM t_gnpopulations;"));
      ASSERT_TRUE(db.exec(refer(ref, "X" + std::to_string(n++), "R")));
      EXPECT_TRUE(m.needed("R")) << ref.column;
      EXPECT_TRUE(m.needed(" R ")) << ref.column;
      EXPECT_FALSE(m.needed("Q")) << ref.column;
      // A record still referred to is not removed.
      EXPECT_FALSE(m.remove("R")) << ref.column;
      EXPECT_TRUE(m.exists("R")) << ref.column;
    }
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases; DELETE FROM t_gnpopulations;"));
    EXPECT_TRUE(m.remove("R"));
    EXPECT_FALSE(m.exists("R"));
  }
}

TEST_F(RecordFamily, SetRenamesEveryReference) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases; DELETE FROM t_gnpopulations;"));
    ASSERT_TRUE(m.add("OLD"));
    int n = 0;
    for (const Ref& ref : m.refs) {
      ASSERT_TRUE(db.exec(refer(ref, "R" + std::to_string(n), "OLD")));
      ASSERT_TRUE(db.exec(refer(ref, "K" + std::to_string(n++), "OTHER")));
    }
    // The new id is trimmed, the R rows that referred to OLD move to NEW, and the K rows that
    // refer to OTHER keep their value.
    EXPECT_TRUE(m.rename("OLD", " NEW"));
    EXPECT_FALSE(m.exists("OLD"));
    EXPECT_TRUE(m.exists("NEW"));
    n = 0;
    for (const Ref& ref : m.refs) {
      EXPECT_EQ(column(db, ref, "R" + std::to_string(n)), "NEW") << ref.column;
      EXPECT_EQ(column(db, ref, "K" + std::to_string(n++)), "OTHER") << ref.column;
    }
    // Saving under its own id changes the record and answers true.
    EXPECT_TRUE(m.rename("NEW", "NEW"));
    // No record under the old id: false, and no reference moves.
    EXPECT_FALSE(m.rename("GONE", "OTHER2"));
    n = 0;
    for (const Ref& ref : m.refs) EXPECT_EQ(column(db, ref, "K" + std::to_string(n++)), "OTHER") << ref.column;
    // Removes the record again; the result is not checked.
    m.remove("NEW");
  }
}

// One case and one population whose every column reads X: a rename of X must
// move exactly the member's own reference columns, never reading_oid or the
// columns of other members.
TEST_F(RecordFamily, RenamesTouchOnlyTheirOwnColumns) {
  kvTestDatabase db;
  // allX inserts positional values, so these lists must name every column of each table, in the
  // tables' own order, for the counts to match.
  const std::vector<std::string> caseColumns = {
      "id", "reading_oid", "readingDate", "technician", "reason", "veterinarian_oid", "assay_oid", "lot",
      "expirationDate", "spType", "bleedDate", "replicates", "factor", "population_oid", "age", "count",
      "template_oid", "orientation", "alelisa", "startPlate", "startCell", "plateCount", "controls_defs",
      "data_defs", "comments"};
  const std::vector<std::string> populationColumns = {"id", "predId_defs", "birthDate", "breed1", "breed2",
                                                      "owner_oid", "grower_oid", "vaccine_oid", "unit", "location",
                                                      "sublocation", "comments"};
  // Builds SQL that empties the table and inserts one row whose n columns all read 'X'.
  auto allX = [](const char* table, size_t n) {
    std::string sql = std::string("DELETE FROM ") + table + "; INSERT INTO " + table + " VALUES(";
    for (size_t i = 0; i < n; i++) sql += i ? ",'X'" : "'X'";
    return sql + ");";
  };
  // The columns that read Y after the rename, as "table.column".
  auto moved = [&] {
    std::vector<std::string> out;
    const std::pair<const char*, const std::vector<std::string>*> tables[] = {
        {"t_gncases", &caseColumns}, {"t_gnpopulations", &populationColumns}};
    for (const auto& t : tables)
      for (const std::string& c : *t.second)
        if (db.cell("SELECT " + c + " FROM " + t.first + ";") == "Y") out.push_back(std::string(t.first) + "." + c);
    return out;
  };
  // A program that lists X: only an assay rename may rewrite it.
  ASSERT_TRUE(db.exec("INSERT INTO t_vaccines VALUES('VX','T','0','1\rX\n1-0\tX','');"));
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(db.exec(allX("t_gncases", caseColumns.size())));
    ASSERT_TRUE(db.exec(allX("t_gnpopulations", populationColumns.size())));
    ASSERT_TRUE(m.add("X"));
    ASSERT_TRUE(m.rename("X", "Y"));
    std::vector<std::string> expected;
    for (const Ref& ref : m.refs) expected.push_back(std::string(ref.table) + "." + ref.column);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> got = moved();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    const std::string program = db.cell("SELECT assays_defs FROM t_vaccines WHERE id='VX';");
    EXPECT_EQ(program, std::string(m.name) == "assays" ? "1\rY\n1-0\tX" : "1\rX\n1-0\tX");
    // The program text is restored and Y removed so that the next member starts from the same
    // state.
    ASSERT_TRUE(db.exec("UPDATE t_vaccines SET assays_defs='1\rX\n1-0\tX' WHERE id='VX';"));
    ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + m.table + " WHERE id='Y';"));
  }
  // A population rename moves its cases and nothing else.
  ASSERT_TRUE(db.exec(allX("t_gncases", caseColumns.size())));
  ASSERT_TRUE(db.exec(allX("t_gnpopulations", populationColumns.size())));
  ASSERT_TRUE(cPopulationManager::setPopulation("X", "X", "Y", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X"));
  // After this call only the population's own id and the case's population_oid read Y.
  EXPECT_EQ(moved(), (std::vector<std::string>{"t_gncases.population_oid", "t_gnpopulations.id"}));
}

TEST_F(RecordFamily, SetLeavesBuiltInRecordsAndTheirReferences) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    if (!m.hasSolid) continue;
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases; DELETE FROM t_gnpopulations;"));
    ASSERT_TRUE(m.add("B"));
    ASSERT_TRUE(db.exec(std::string("UPDATE ") + m.table + " SET solid='1' WHERE id='B';"));
    int n = 0;
    for (const Ref& ref : m.refs) ASSERT_TRUE(db.exec(refer(ref, "R" + std::to_string(n++), "B")));
    // Renaming a solid record is refused: the record keeps its id and every reference still reads
    // B.
    EXPECT_FALSE(m.rename("B", "B2"));
    EXPECT_TRUE(m.exists("B"));
    EXPECT_FALSE(m.exists("B2"));
    n = 0;
    for (const Ref& ref : m.refs) EXPECT_EQ(column(db, ref, "R" + std::to_string(n++)), "B") << ref.column;
  }
}

TEST_F(RecordFamily, AFailedRenameLeavesTheRecordAndEveryReference) {
  kvTestDatabase db;
  for (const Member& m : members()) {
    if (m.refs.empty()) continue;
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(db.exec("DELETE FROM t_gncases; DELETE FROM t_gnpopulations;"));
    ASSERT_TRUE(m.add("OLD"));
    int n = 0;
    for (const Ref& ref : m.refs) ASSERT_TRUE(db.exec(refer(ref, "R" + std::to_string(n++), "OLD")));
    // The last reference cannot be written: the whole change is given up.
    const Ref& last = m.refs.back();
    // The trigger refuses only the last reference column. All earlier references must still read
    // OLD afterwards, so their updates have to be undone with the failed one; breeds, for example,
    // keep breed1 although breed2 was the column refused.
    ASSERT_TRUE(db.exec(std::string("CREATE TRIGGER refuse BEFORE UPDATE OF ") + last.column + " ON " + last.table +
                        " BEGIN SELECT RAISE(ABORT,'refused'); END;"));
    // The queued No answers the box that the refused write brings up.
    kvMessage::answers.push_back(MBOX_CLICKED_NO);
    EXPECT_FALSE(m.rename("OLD", "NEW"));
    EXPECT_TRUE(kvMessage::answers.empty());
    EXPECT_TRUE(m.exists("OLD"));
    EXPECT_FALSE(m.exists("NEW"));
    n = 0;
    for (const Ref& ref : m.refs) EXPECT_EQ(column(db, ref, "R" + std::to_string(n++)), "OLD") << ref.column;
    ASSERT_TRUE(db.exec("DROP TRIGGER refuse;"));
    m.remove("OLD");
  }
}

TEST_F(RecordFamily, NewAndEditOpenTheEditorThroughTheHook) {
  kvTestDatabase db;
  std::vector<sEditorRequest> opened;
  // The hook records each request instead of opening a window.
  kvHooks.openEditor = [&opened](const sEditorRequest& r) { opened.push_back(r); };
  // These pointers are only compared with what the hook receives.
  FXMDIClient* client = reinterpret_cast<FXMDIClient*>(0x10);
  FXPopup* menu = reinterpret_cast<FXPopup*>(0x20);
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    opened.clear();
    // make returns the first new id, "#2", and edit returns the id it was given. Between them they
    // produce exactly two requests: the first for a new record with the client, menu and size, the
    // second not new.
    const FXString id = m.make(client, menu);
    EXPECT_EQ(id, T(m.titleKey) + " #2");
    EXPECT_EQ(m.edit(client, menu, "E1"), "E1");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].kind, m.kind);
    EXPECT_EQ(opened[0].id, id);
    EXPECT_TRUE(opened[0].isNew);
    EXPECT_EQ(opened[0].client, client);
    EXPECT_EQ(opened[0].menu, menu);
    EXPECT_EQ(opened[0].width, m.width);
    EXPECT_EQ(opened[0].height, m.height);
    EXPECT_EQ(opened[1].kind, m.kind);
    EXPECT_EQ(opened[1].id, "E1");
    EXPECT_FALSE(opened[1].isNew);
  }
}

TEST_F(RecordFamily, WithoutADatabase) {
  // No kvTestDatabase is created here, so no database may be open.
  ASSERT_TRUE(oDataLink == nullptr || !oDataLink->isOpened());
  std::vector<sEditorRequest> opened;
  int databaseWindows = 0;
  kvHooks.openEditor = [&opened](const sEditorRequest& r) { opened.push_back(r); };
  kvHooks.openDatabaseWindow = [&databaseWindows] { databaseWindows++; };
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    // With no database, lists give none (-1), reads and writes answer false or empty, and get
    // gives null.
    EXPECT_EQ(m.listed(), -1);
    EXPECT_FALSE(m.exists("---"));
    if (m.solid) {
      EXPECT_FALSE(m.solid("---"));
    }
    if (m.needed) {
      EXPECT_FALSE(m.needed("X"));
    }
    EXPECT_FALSE(m.add("X"));
    EXPECT_FALSE(m.rename("X", "Y"));
    EXPECT_FALSE(m.remove("X"));
    EXPECT_EQ(m.duplicate("X"), "");
    EXPECT_EQ(m.get("X"), nullptr);
    // New ids still advance.
    EXPECT_EQ(m.newId(), T(m.titleKey) + " #2");
    EXPECT_EQ(m.newId(), T(m.titleKey) + " #3");
  }
  // Only a new template needs a database; the others open their editor.
  opened.clear();
  // A new template without a database shows the str_nodb box, answered by the queued OK. It opens
  // the database window once, opens no editor and returns an empty id.
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  EXPECT_EQ(cTemplateManager::newTemplate(nullptr, nullptr), "");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(databaseWindows, 1);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_nodb"));
  // The two newId calls left the templates counter at 3, and it still reads 3, so the refused new
  // template drew no id.
  EXPECT_EQ(oApplicationManager->reg().readIntEntry("oids", "templates", -1), 3);
  // The owners counter is also at 3, so a new owner gets #4 and opens its editor without a
  // database.
  EXPECT_EQ(cOwnerManager::newOwner(nullptr, nullptr), T("str_ownmdi_owntitle") + " #4");
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
