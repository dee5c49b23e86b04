/*
 * Manages baseline records by describing their table once, as an sRecordMember, and handing that
 * description to cRecordFamily for every operation. The description holds the table, columns, list
 * query, counter key, editor and size, and the removal rule. The functions below add only what is
 * specific to baselines: the filler that turns a listed row into an sBaselineObject, and the
 * quoted values for add and set.
 */
#include "cBaselineManager.h"

#include "cRecordFamily.h"
#include "kvSql.h"

// This is a positional initializer: each value lands in the sRecordMember field its trailing
// comment names, so reordering the values changes their meaning. needs and renames are empty here,
// unlike in the breed description.
static const sRecordMember baselines = {
    "t_baselines",                               // table
    {"id", "solid", "params_defs", "comments"},  // columns
    1,                                           // solidColumn
    "id",                                        // existsColumn
    "SELECT id,solid FROM t_baselines;",         // listSql
    "baselines",                                 // counterKey
    "str_bslmdi_vactitle",                       // titleKey
    KV_EDITOR_BASELINE,                          // editor
    508,                                         // editorWidth
    388,                                         // editorHeight
    false,                                       // noneExists
    false,                                       // noneSolid
    {},                                          // needs
    {},                                          // renames
    sRecordMember::REMOVE_WHEN_RAN,              // removeRule
    false,                                       // duplicateResetsSolid
};

// The counter under the key "baselines", the same key as counterKey; getNewID and newBaseline pass
// it on.
static const sIdCounter basNr{"baselines"};

// Reads one row of listSql: column 0 is the id and column 1 is the solid flag as an int.
static void fillBaseline(sBaselineObject& e, const cDataResult& rows, int r) {
  e.id = rows.getCellString(r, 0);
  e.solid = rows.getCellInt(r, 1);
}

kvList<sBaselineObject> cBaselineManager::listBaselines() { return cRecordFamily::list(baselines, fillBaseline); }
bool cBaselineManager::baselineExists(const FXString& id) { return cRecordFamily::exists(baselines, id); }
// Runs the same check as baselineExists.
bool cBaselineManager::idBaselineId(const FXString& id) { return cRecordFamily::exists(baselines, id); }
bool cBaselineManager::baselineSolid(const FXString& id) { return cRecordFamily::solid(baselines, id); }
FXString cBaselineManager::getNewID() { return cRecordFamily::newId(baselines, basNr); }
FXString cBaselineManager::newBaseline(FXMDIClient* client, FXPopup* windowMenu) {
  return cRecordFamily::newRecord(baselines, basNr, client, windowMenu);
}
FXString cBaselineManager::editBaseline(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(baselines, client, windowMenu, id);
}
kvResult cBaselineManager::getBaseline(const FXString& id) { return cRecordFamily::get(baselines, id); }
// Passes three quoted values for four columns; solid is not among them.
bool cBaselineManager::addBaseline(FXString id, FXString params_defs, FXString comments) {
  return cRecordFamily::add(baselines, {kvQuote(id), kvQuote(params_defs), kvQuote(comments)});
}
bool cBaselineManager::setBaseline(FXString oldId, FXString newId, FXString params_defs, FXString comments) {
  return cRecordFamily::set(baselines, oldId, {kvQuote(newId), kvQuote(params_defs), kvQuote(comments)});
}
FXString cBaselineManager::duplicateBaseline(const FXString& id) { return cRecordFamily::duplicate(baselines, id); }
bool cBaselineManager::removeBaseline(const FXString& id) { return cRecordFamily::remove(baselines, id); }
