/*
 * Manages breeds through one sRecordMember description handed to cRecordFamily, in the same way as
 * baselines. Breeds differ in that populations refer to them: the description names the breed1 and
 * breed2 columns of t_gnpopulations under both needs and renames. Removal is also given
 * breedNeeded alongside the description.
 */
#include "cBreedManager.h"

#include "kvSql.h"

// solidColumn 2 is the position of solid both in columns and in the SELECT of listSql.
static const sRecordMember breeds = {
    "t_breeds",                              // table
    {"id", "title", "solid", "comments"},    // columns
    2,                                       // solidColumn
    "id",                                    // existsColumn
    "SELECT id,title,solid FROM t_breeds;",  // listSql
    "breeds",                                // counterKey
    "str_bremdi_bretitle",                   // titleKey
    KV_EDITOR_BREED,                         // editor
    300,                                     // editorWidth
    240,                                     // editorHeight
    true,                                    // noneExists
    true,                                    // noneSolid
    {{"t_gnpopulations", "breed1"}, {"t_gnpopulations", "breed2"}},  // needs
    {{"t_gnpopulations", "breed1"}, {"t_gnpopulations", "breed2"}},  // renames
    sRecordMember::REMOVE_WHEN_ROW_WENT,     // removeRule
    false,                                   // duplicateResetsSolid
};

// The counter under the key "breeds", matching counterKey.
static const sIdCounter breNr{"breeds"};

// Lists through the shared cRecordFamily::fillRecord rather than a filler specific to breeds.
kvList<sRecordObject> cBreedManager::listBreeds() { return cRecordFamily::list(breeds, cRecordFamily::fillRecord); }
bool cBreedManager::breedExists(const FXString& id) { return cRecordFamily::exists(breeds, id); }
bool cBreedManager::breedSolid(const FXString& id) { return cRecordFamily::solid(breeds, id); }
bool cBreedManager::breedNeeded(const FXString& id) { return cRecordFamily::needed(breeds, id); }
FXString cBreedManager::getNewID() { return cRecordFamily::newId(breeds, breNr); }
FXString cBreedManager::newBreed(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(breeds, breNr, client, windowMenu);
}
FXString cBreedManager::editBreed(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(breeds, client, windowMenu, id);
}
kvResult cBreedManager::getBreed(const FXString& id) { return cRecordFamily::get(breeds, id); }
// Quotes id, title and comments with kvQuote; solid is not passed.
bool cBreedManager::addBreed(FXString id, FXString title, FXString comments) {
  return cRecordFamily::add(breeds, {kvQuote(id), kvQuote(title), kvQuote(comments)});
}
bool cBreedManager::setBreed(FXString oldId, FXString newId, FXString title, FXString comments) {
  return cRecordFamily::set(breeds, oldId, {kvQuote(newId), kvQuote(title), kvQuote(comments)});
}
FXString cBreedManager::duplicateBreed(const FXString& id) { return cRecordFamily::duplicate(breeds, id); }
// Unlike baseline removal, this passes breedNeeded to cRecordFamily::remove together with the
// description.
bool cBreedManager::removeBreed(const FXString& id) {
  return cRecordFamily::remove(breeds, id, breedNeeded);
}
