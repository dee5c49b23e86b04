/*
 * Manages assay records through cRecordFamily, following the assays description: its table,
 * columns, list query, id counter and the t_gncases column that makes an assay needed and follows
 * its renames. Most methods pass straight to the family. What is particular to assays is this: a
 * program's assays_defs in t_vaccines also counts as needing an assay, and it is rewritten when
 * the assay's id changes. setAssay refuses a calculation or rule change that cases already read
 * with the assay cannot take. After set reports a change, open windows are told through
 * kvHooks.assayChanged.
 */
#include "cAssayManager.h"

#include "CaseChange.h"
#include "cDataLink.h"
#include "cFormulaRatio.h"
#include "cRecordFamily.h"
#include "core.h"
#include "kvSchema.h"
#include "kvSql.h"

// columns lists solid at index 2 (solidColumn), but add and set take ten values without it, in the
// order of the other columns; add hands solid over apart.
static const sRecordMember assays = {
    "t_assays",                                  // table
    {"id", "title", "solid", "filterA", "filterB", "factors_defs", "calculations_defs", "titers_defs", "bins_defs",
     "comments", "rules_defs"},                  // columns
    2,                                           // solidColumn
    "id",                                        // existsColumn
    "SELECT oid,id,title,solid FROM t_assays;",  // listSql
    "assays",                                    // counterKey
    "str_asymdi_asytitle",                       // titleKey
    KV_EDITOR_ASSAY,                             // editor
    589,                                         // editorWidth
    521,                                         // editorHeight
    true,                                        // noneExists
    true,                                        // noneSolid
    {{"t_gncases", "assay_oid"}},                // needs
    {{"t_gncases", "assay_oid"}},                // renames
    sRecordMember::REMOVE_WHEN_RAN,              // removeRule
    true,                                        // duplicateResetsSolid
};

// The same key as counterKey; getNewID and newAssay draw new ids from it.
static const sIdCounter asyNr{"assays"};

// Reads one row of listSql, whose columns come in this order: oid, id, title, solid.
static void fillAssay(sAssayObject& e, const cDataResult& rows, int r) {
  e.oid = rows.getCellInt(r, 0);
  e.id = rows.getCellString(r, 1);
  e.title = rows.getCellString(r, 2);
  e.solid = rows.getCellInt(r, 3);
}

bool cAssayManager::assaySolid(const FXString& id) { return cRecordFamily::solid(assays, id); }
bool cAssayManager::assayExists(const FXString& id) { return cRecordFamily::exists(assays, id); }

bool cAssayManager::assayNeeded(const FXString& id) {
  bool byCase = cRecordFamily::needed(assays, id);
  // A program lists the assay as the head line of a block: CR, id, LF. The
  // last block may have lost its LF to the trim, so CR and id at the very end
  // count too. LIKE keeps its case folding and wildcards.
  const FXString clean = kvClean(id);
  kvResult r = cRecordFamily::run("SELECT id FROM t_vaccines WHERE assays_defs LIKE '%\r" + clean +
                                            "\n%' OR assays_defs LIKE '%\r" + clean + "';");
  // A failed query counts as no program needing the assay.
  bool byProgram = r && r->getRowCount() > 0;
  return byCase || byProgram;
}

FXString cAssayManager::getNewID() { return cRecordFamily::newId(assays, asyNr); }
kvList<sAssayObject> cAssayManager::listAssays() { return cRecordFamily::list(assays, fillAssay); }
kvResult cAssayManager::getAssay(const FXString& id) { return cRecordFamily::get(assays, id); }

FXString cAssayManager::newAssay(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(assays, asyNr, client, windowMenu);
}
FXString cAssayManager::editAssay(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(assays, client, windowMenu, id);
}
FXString cAssayManager::duplicateAssay(const FXString& id) { return cRecordFamily::duplicate(assays, id); }
// Passes assayNeeded as the test of need, which counts programs as well as cases.
bool cAssayManager::removeAssay(const FXString& id) { return cRecordFamily::remove(assays, id, assayNeeded); }

bool cAssayManager::addAssay(cDataLink* link, FXString id, FXString solid, FXString title, FXString filterA,
                             FXString filterB, FXString factors_defs, FXString calculations_defs,
                             FXString titers_defs, FXString bins_defs, FXString comments, FXString rules_defs) {
  // A null link is refused before anything is quoted or stored.
  if (!link) return false;
  return cRecordFamily::add(assays,
                            {kvQuote(id), kvQuote(title), kvQuote(filterA), kvQuote(filterB), kvQuote(factors_defs),
                             kvQuote(calculations_defs), kvQuote(titers_defs), kvQuote(bins_defs), kvQuote(comments),
                             kvQuote(rules_defs)},
                            link, kvQuote(solid));
}

bool cAssayManager::addAssay(FXString id, FXString solid, FXString title, FXString filterA, FXString filterB,
                             FXString factors_defs, FXString calculations_defs, FXString titers_defs,
                             FXString bins_defs, FXString comments, FXString rules_defs) {
  return addAssay(oDataLink, id, solid, title, filterA, filterB, factors_defs, calculations_defs, titers_defs,
                  bins_defs, comments, rules_defs);
}

bool cAssayManager::addAssay(FXString id, FXString title, FXString filterA, FXString filterB,
                             FXString factors_defs, FXString calculations_defs, FXString titers_defs,
                             FXString bins_defs, FXString comments, FXString rules_defs) {
  // Without a solid argument, "0" is stored as the assay's solid value.
  return addAssay(oDataLink, id, "0", title, filterA, filterB, factors_defs, calculations_defs, titers_defs,
                  bins_defs, comments, rules_defs);
}

// The program's assays_defs with every block headed by oldId headed by newId.
// Only head lines are compared: a schedule cell equal to the id stays.
static FXString renameInProgram(const FXString& defs, const FXString& oldId, const FXString& newId, bool& changed) {
  // The text before the first CR is copied as it is. Each pass then takes a head line up to its
  // LF, swaps it when it equals oldId, and copies the body up to the next CR. For example,
  // "\rA1\nx" with oldId A1 and newId B gives B as the first head line.
  changed = false;
  FXString rebuilt = defs.before('\r') + "\r";
  // A text with no CR has no blocks, so the loop never runs.
  FXString rest = defs.find('\r') < 0 ? FXString::null : defs.after('\r');
  while (!rest.empty()) {
    const FXString line = rest.before('\n');
    if (line == oldId) {
      rebuilt += newId;
      changed = true;
    } else {
      rebuilt += line;
    }
    rest = rest.find('\n') < 0 ? FXString::null : rest.after('\n');
    rebuilt += "\n" + rest.before('\r') + "\r";
    rest = rest.find('\r') < 0 ? FXString::null : rest.after('\r');
  }
  return rebuilt;
}

// Appends one UPDATE to sql for each program whose defs changed, with guard placed after its WHERE
// clause; false only when the programs could not be read.
static bool renameInPrograms(const FXString& oldId, const FXString& newId, const FXString& guard, FXString& sql) {
  kvResult programs = cRecordFamily::run("SELECT id,assays_defs FROM t_vaccines;");
  if (!programs) return false;
  for (int r = 0; r < programs->getRowCount(); r++) {
    bool changed = false;
    FXString rebuilt = renameInProgram(programs->getCellString(r, 1), oldId, newId, changed);
    if (changed)
      sql += "UPDATE t_vaccines SET assays_defs=" + kvQuote(rebuilt) + " WHERE id=" +
             kvQuote(programs->getCellString(r, 0)) + guard + ";";
  }
  return true;
}

bool cAssayManager::setAssay(FXString oldId, FXString newId, FXString title, FXString filterA, FXString filterB,
                             FXString factors_defs, FXString calculations_defs, FXString titers_defs,
                             FXString bins_defs, FXString comments, FXString rules_defs) {
  // Nothing is checked or stored without an open database.
  if (!cRecordFamily::databaseOpen()) return false;
  // Cases read with the assay keep their wells: its need for paired wells
  // may not change under them.
  kvResult cases = cRecordFamily::run("SELECT id FROM t_gncases WHERE assay_oid=" + kvQuote(oldId) + ";");
  kvResult stored = getAssay(oldId);
  // The check runs only when some case uses the assay; when no stored record is found, empty
  // calculation and rule texts are compared against.
  if (cases && cases->getRowCount() > 0 &&
      !cFormulaRatio::testChangeCompatible(
          calculations_defs, stored ? stored->getCellString(0, KV_ASSAY_CALCULATIONS) : FXString::null, rules_defs,
          stored ? stored->getCellString(0, KV_ASSAY_RULES) : FXString::null))
    return false;
  bool changed = false;
  // renameInPrograms goes to set along with the new values, and set reports through `changed`
  // whether open windows must be told.
  bool result = cRecordFamily::set(assays, oldId,
                                   {kvQuote(newId), kvQuote(title), kvQuote(filterA), kvQuote(filterB),
                                    kvQuote(factors_defs), kvQuote(calculations_defs), kvQuote(titers_defs),
                                    kvQuote(bins_defs), kvQuote(comments), kvQuote(rules_defs)},
                                   renameInPrograms, &changed);
  if (changed && kvHooks.assayChanged) {
    // Slots 0, 1 and 5 carry the old id, the new id and the title, and row carries the record read
    // back under its new id; the texts are freed when change leaves scope, after the hook has run.
    CaseChange change;
    change.setText(0, kvClean(oldId));
    change.setText(1, kvClean(newId));
    change.setText(5, kvClean(title));
    change.row = getAssay(newId);
    kvHooks.assayChanged(change);
  }
  return result;
}
