/*
 * Editor window of a breed, built on cMDIRecordForm. breedKind gives the manager functions and
 * texts the form uses to check, number, read and refresh breeds. breedForm lists its id, title and
 * comments fields with their text keys and its save and close ids. storeRecord writes the fields
 * through cBreedManager: it adds a breed when there is no old id and updates one otherwise.
 */
#include "cMDIBreed.h"

#include "cBreedManager.h"
#include "cMDIRecordLists.h"

FXDEFMAP(cMDIBreed) cMDIBreedMap[] = {
    FXMAPFUNC(SEL_COMMAND, cMDIBreed::ID_ID, cMDIBreed::onCmdTfId),
    FXMAPFUNCS(SEL_CHANGED, cMDIBreed::ID_ID, cMDIBreed::ID_COMMENTS, cMDIBreed::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIBreed::ID_SAVE, cMDIBreed::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIBreed::ID_PRINT, cMDIBreed::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDIBreed::ID_CLOSE, cMDIBreed::onCmdClose),
};
FXIMPLEMENT(cMDIBreed, cMDIRecordForm, cMDIBreedMap, ARRAYNUMBER(cMDIBreedMap))

static const sRecordEditorKind breedKind = {
    KV_EDITOR_BREED,         cBreedManager::breedExists, cBreedManager::breedSolid, cBreedManager::getNewID,
    cBreedManager::getBreed, "str_openbre",              "str_erasebresolid",       true,
    cMDIBreedManager::cmdRefresh,
};

static const sRecordForm breedForm = {
    {{cMDIBreed::ID_ID, "str_bremdi_id", false, 0},
     {cMDIBreed::ID_TITLE, "str_bremdi_title", false, 1},
     {cMDIBreed::ID_COMMENTS, "str_bremdi_comments", true, 3}},
    "str_bremdi_save",
    cMDIBreed::ID_SAVE,
    cMDIBreed::ID_CLOSE,
};

cMDIBreed::cMDIBreed(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
                     FXint y, FXint w, FXint h)
    : cMDIRecordForm(breedKind, breedForm, client, title, icon, menu, options, x, y, w, h) {}

bool cMDIBreed::loadBreed(const FXString& id) { return loadRecord(id); }

bool cMDIBreed::storeRecord(const FXString& oldId, const FXString& newId) {
  // fieldText(1) and fieldText(2) are the title and comments entries of breedForm; the id arrives
  // as newId.
  if (oldId.empty()) return cBreedManager::addBreed(newId, fieldText(1), fieldText(2));
  return cBreedManager::setBreed(oldId, newId, fieldText(1), fieldText(2));
}
