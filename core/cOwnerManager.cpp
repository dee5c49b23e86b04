/*
 * Keeps the owners table through the shared record operations: the `owners` description names the
 * table, its eleven columns with the built-in flag third, the list query, the editor and the
 * population column that refers to an owner, and each method hands it with its arguments to one
 * cRecordFamily operation.
 */
#include "cOwnerManager.h"

#include "kvSql.h"

// REMOVE_WHEN_ROW_WENT makes a removal succeed only when a row was found and deleted; with
// duplicateResetsSolid false, a copy keeps the built-in flag of the owner it was copied from.
static const sRecordMember owners = {
    "t_owners",                                 // table
    {"id", "ctperson", "solid", "address", "city", "state", "zip", "phone", "fax", "email", "comments"},  // columns
    2,                                          // solidColumn
    "id",                                       // existsColumn
    "SELECT id,ctperson,solid FROM t_owners;",  // listSql
    "owners",                                   // counterKey
    "str_ownmdi_owntitle",                      // titleKey
    KV_EDITOR_OWNER,                            // editor
    300,                                        // editorWidth
    570,                                        // editorHeight
    true,                                       // noneExists
    true,                                       // noneSolid
    {{"t_gnpopulations", "owner_oid"}},         // needs
    {{"t_gnpopulations", "owner_oid"}},         // renames
    sRecordMember::REMOVE_WHEN_ROW_WENT,        // removeRule
    false,                                      // duplicateResetsSolid
};

// New ids are the text of str_ownmdi_owntitle followed by " #n", counted under "oids"/"owners".
static const sIdCounter ownNr{"owners"};

kvList<sRecordObject> cOwnerManager::listOwners() { return cRecordFamily::list(owners, cRecordFamily::fillRecord); }
bool cOwnerManager::ownerExists(const FXString& id) { return cRecordFamily::exists(owners, id); }
bool cOwnerManager::ownerSolid(const FXString& id) { return cRecordFamily::solid(owners, id); }
bool cOwnerManager::ownerNeeded(const FXString& id) { return cRecordFamily::needed(owners, id); }
FXString cOwnerManager::getNewID() { return cRecordFamily::newId(owners, ownNr); }
FXString cOwnerManager::newOwner(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(owners, ownNr, client, windowMenu);
}
FXString cOwnerManager::editOwner(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(owners, client, windowMenu, id);
}
kvResult cOwnerManager::getOwner(const FXString& id) { return cRecordFamily::get(owners, id); }
// The ten literals follow the column order without solid, which add fills in as '0', so a new
// owner is never built-in.
bool cOwnerManager::addOwner(FXString id, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments) {
  return cRecordFamily::add(owners, {kvQuote(id), kvQuote(ctperson), kvQuote(address), kvQuote(city), kvQuote(state), kvQuote(zip), kvQuote(phone), kvQuote(fax), kvQuote(email), kvQuote(comments)});
}
// set matches only solid='0' rows, so a built-in owner is never changed; populations naming oldId
// follow to newId in the same text.
bool cOwnerManager::setOwner(FXString oldId, FXString newId, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments) {
  return cRecordFamily::set(owners, oldId, {kvQuote(newId), kvQuote(ctperson), kvQuote(address), kvQuote(city), kvQuote(state), kvQuote(zip), kvQuote(phone), kvQuote(fax), kvQuote(email), kvQuote(comments)});
}
FXString cOwnerManager::duplicateOwner(const FXString& id) { return cRecordFamily::duplicate(owners, id); }
// An owner still named by a population stays.
bool cOwnerManager::removeOwner(const FXString& id) {
  return cRecordFamily::remove(owners, id, ownerNeeded);
}
