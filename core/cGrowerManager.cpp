/*
 * Lists, creates, edits, copies and removes the records of the t_growers table. Every call hands
 * the single growers descriptor to cRecordFamily, together with the grwNr counter where a new id
 * is drawn. The add and set calls quote each value before handing it on.
 */
#include "cGrowerManager.h"

#include "kvSql.h"

// The comment beside each field names its slot. solidColumn 2 is the index of "solid" in the
// column list, and both needs and renames point at grower_oid in t_gnpopulations.
static const sRecordMember growers = {
    "t_growers",                                 // table
    {"id", "ctperson", "solid", "address", "city", "state", "zip", "phone", "fax", "email", "comments"},  // columns
    2,                                           // solidColumn
    "id",                                        // existsColumn
    "SELECT id,ctperson,solid FROM t_growers;",  // listSql
    "growers",                                   // counterKey
    "str_grwmdi_grwtitle",                       // titleKey
    KV_EDITOR_GROWER,                            // editor
    300,                                         // editorWidth
    570,                                         // editorHeight
    true,                                        // noneExists
    true,                                        // noneSolid
    {{"t_gnpopulations", "grower_oid"}},         // needs
    {{"t_gnpopulations", "grower_oid"}},         // renames
    sRecordMember::REMOVE_WHEN_ROW_WENT,         // removeRule
    false,                                       // duplicateResetsSolid
};

// It is keyed "growers", the same key as the descriptor's counterKey, so getNewID and newGrower
// draw from one sequence.
static const sIdCounter grwNr{"growers"};

kvList<sRecordObject> cGrowerManager::listGrowers() { return cRecordFamily::list(growers, cRecordFamily::fillRecord); }
bool cGrowerManager::growerExists(const FXString& id) { return cRecordFamily::exists(growers, id); }
bool cGrowerManager::growerSolid(const FXString& id) { return cRecordFamily::solid(growers, id); }
bool cGrowerManager::growerNeeded(const FXString& id) { return cRecordFamily::needed(growers, id); }
FXString cGrowerManager::getNewID() { return cRecordFamily::newId(growers, grwNr); }
FXString cGrowerManager::newGrower(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(growers, grwNr, client, windowMenu);
}
FXString cGrowerManager::editGrower(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(growers, client, windowMenu, id);
}
kvResult cGrowerManager::getGrower(const FXString& id) { return cRecordFamily::get(growers, id); }
bool cGrowerManager::addGrower(FXString id, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments) {
  // Ten values are passed in parameter order, each one through kvQuote; "solid" has no parameter.
  return cRecordFamily::add(growers, {kvQuote(id), kvQuote(ctperson), kvQuote(address), kvQuote(city), kvQuote(state), kvQuote(zip), kvQuote(phone), kvQuote(fax), kvQuote(email), kvQuote(comments)});
}
bool cGrowerManager::setGrower(FXString oldId, FXString newId, FXString ctperson, FXString address, FXString city, FXString state, FXString zip, FXString phone, FXString fax, FXString email, FXString comments) {
  // oldId picks the row to change and newId is the id it is given.
  return cRecordFamily::set(growers, oldId, {kvQuote(newId), kvQuote(ctperson), kvQuote(address), kvQuote(city), kvQuote(state), kvQuote(zip), kvQuote(phone), kvQuote(fax), kvQuote(email), kvQuote(comments)});
}
FXString cGrowerManager::duplicateGrower(const FXString& id) { return cRecordFamily::duplicate(growers, id); }
bool cGrowerManager::removeGrower(const FXString& id) {
  // growerNeeded is passed in as the check that cRecordFamily::remove receives for the id.
  return cRecordFamily::remove(growers, id, growerNeeded);
}
