/*
 * Binds the t_veterinarians table to the generic cRecordFamily routines through the veterinarians
 * descriptor and the "veterinarians" id counter, so every method is a one-line forward with no
 * state of its own. Rows carry a solid flag in column 2. Each address and contact field is quoted
 * with kvQuote before it reaches the SQL values, and removal is given the class's own needed
 * check.
 */
#include "cVeterinarianManager.h"

#include "kvSql.h"

// As for vaccines, noneExists is true and the removal rule is REMOVE_WHEN_ROW_WENT; the needs and
// renames entry is t_gncases.veterinarian_oid.
static const sRecordMember veterinarians = {
    "t_veterinarians",                                   // table
    {"id", "laboratory", "solid", "address", "city", "state", "zip", "phone", "fax", "email", "comments"},  // columns
    2,                                                   // solidColumn
    "id",                                                // existsColumn
    "SELECT id,laboratory,solid FROM t_veterinarians;",  // listSql
    "veterinarians",                                     // counterKey
    "str_vetmdi_vettitle",                               // titleKey
    KV_EDITOR_VETERINARIAN,                              // editor
    300,                                                 // editorWidth
    570,                                                 // editorHeight
    true,                                                // noneExists
    false,                                               // noneSolid
    {{"t_gncases", "veterinarian_oid"}},                 // needs
    {{"t_gncases", "veterinarian_oid"}},                 // renames
    sRecordMember::REMOVE_WHEN_ROW_WENT,                 // removeRule
    false,                                               // duplicateResetsSolid
};

// New ids come from the vetNr counter keyed "veterinarians".
static const sIdCounter vetNr{"veterinarians"};

kvList<sRecordObject> cVeterinarianManager::listVeterinarians() {
  // Rows are filled by the shared cRecordFamily::fillRecord, not by a local filler as for
  // templates.
  return cRecordFamily::list(veterinarians, cRecordFamily::fillRecord);
}
bool cVeterinarianManager::veterinarianExists(const FXString& id) { return cRecordFamily::exists(veterinarians, id); }
bool cVeterinarianManager::veterinarianSolid(const FXString& id) { return cRecordFamily::solid(veterinarians, id); }
bool cVeterinarianManager::veterinarianNeeded(const FXString& id) { return cRecordFamily::needed(veterinarians, id); }
FXString cVeterinarianManager::getNewID() { return cRecordFamily::newId(veterinarians, vetNr); }
FXString cVeterinarianManager::newVeterinarian(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(veterinarians, vetNr, client, windowMenu);
}
FXString cVeterinarianManager::editVeterinarian(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(veterinarians, client, windowMenu, id);
}
kvResult cVeterinarianManager::getVeterinarian(const FXString& id) { return cRecordFamily::get(veterinarians, id); }
bool cVeterinarianManager::addVeterinarian(FXString id, FXString laboratory, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments) {
  // Ten values for eleven columns: solid is left out, and the rest keep the column order from id
  // through comments.
  return cRecordFamily::add(veterinarians, {kvQuote(id), kvQuote(laboratory), kvQuote(address), kvQuote(city), kvQuote(state), kvQuote(zip), kvQuote(phone), kvQuote(fax), kvQuote(email), kvQuote(comments)});
}
bool cVeterinarianManager::setVeterinarian(FXString oldId, FXString newId, FXString laboratory, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments) {
  // oldId picks the row, and newId goes first in the values, in the id column's place.
  return cRecordFamily::set(veterinarians, oldId, {kvQuote(newId), kvQuote(laboratory), kvQuote(address), kvQuote(city), kvQuote(state), kvQuote(zip), kvQuote(phone), kvQuote(fax), kvQuote(email), kvQuote(comments)});
}
FXString cVeterinarianManager::duplicateVeterinarian(const FXString& id) { return cRecordFamily::duplicate(veterinarians, id); }
bool cVeterinarianManager::removeVeterinarian(const FXString& id) {
  // veterinarianNeeded is handed to remove as a function, together with the id.
  return cRecordFamily::remove(veterinarians, id, veterinarianNeeded);
}
