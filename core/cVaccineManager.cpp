/*
 * Binds the t_vaccines table to the generic cRecordFamily routines through the vaccines descriptor
 * and the "vaccines" id counter, so every method is a one-line forward. Rows carry a solid flag in
 * column 2. The descriptor names t_gnpopulations.vaccine_oid under both needs and renames.
 */
#include "cVaccineManager.h"

#include "kvSql.h"

// Unlike templates, noneExists is true and the removal rule is REMOVE_WHEN_ROW_WENT; what these
// settings change is decided inside cRecordFamily.
static const sRecordMember vaccines = {
    "t_vaccines",                                         // table
    {"id", "title", "solid", "assays_defs", "comments"},  // columns
    2,                                                    // solidColumn
    "id",                                                 // existsColumn
    "SELECT id,title,solid FROM t_vaccines;",             // listSql
    "vaccines",                                           // counterKey
    "str_vacmdi_vactitle",                                // titleKey
    KV_EDITOR_VACCINE,                                    // editor
    629,                                                  // editorWidth
    407,                                                  // editorHeight
    true,                                                 // noneExists
    false,                                                // noneSolid
    {{"t_gnpopulations", "vaccine_oid"}},                 // needs
    {{"t_gnpopulations", "vaccine_oid"}},                 // renames
    sRecordMember::REMOVE_WHEN_ROW_WENT,                  // removeRule
    false,                                                // duplicateResetsSolid
};

static const sIdCounter vacNr{"vaccines"};

kvList<sRecordObject> cVaccineManager::listVaccines() {
  return cRecordFamily::list(vaccines, cRecordFamily::fillRecord);
}
bool cVaccineManager::vaccineExists(const FXString& id) { return cRecordFamily::exists(vaccines, id); }
bool cVaccineManager::vaccineSolid(const FXString& id) { return cRecordFamily::solid(vaccines, id); }
bool cVaccineManager::vaccineNeeded(const FXString& id) { return cRecordFamily::needed(vaccines, id); }
// New ids come from the vacNr counter keyed "vaccines".
FXString cVaccineManager::getNewID() { return cRecordFamily::newId(vaccines, vacNr); }
FXString cVaccineManager::newVaccine(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(vaccines, vacNr, client, windowMenu);
}
FXString cVaccineManager::editVaccine(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(vaccines, client, windowMenu, id);
}
kvResult cVaccineManager::getVaccine(const FXString& id) { return cRecordFamily::get(vaccines, id); }
bool cVaccineManager::addVaccine(FXString id, FXString title, FXString assays_defs, FXString comments) {
  // Four values for five columns: solid is left out, so the order is id, title, assays_defs,
  // comments.
  return cRecordFamily::add(vaccines, {kvQuote(id), kvQuote(title), kvQuote(assays_defs), kvQuote(comments)});
}
bool cVaccineManager::setVaccine(FXString oldId, FXString newId, FXString title, FXString assays_defs, FXString comments) {
  // oldId picks the row, and newId goes first in the values, in the id column's place.
  return cRecordFamily::set(vaccines, oldId, {kvQuote(newId), kvQuote(title), kvQuote(assays_defs), kvQuote(comments)});
}
FXString cVaccineManager::duplicateVaccine(const FXString& id) { return cRecordFamily::duplicate(vaccines, id); }
bool cVaccineManager::removeVaccine(const FXString& id) {
  // vaccineNeeded is handed to remove as a function, together with the id.
  return cRecordFamily::remove(vaccines, id, vaccineNeeded);
}
