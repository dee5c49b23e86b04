/*
 * Describes the owner, grower, veterinarian and breed list windows as constant sRecordListKind
 * values and instantiates one window class per kind through KV_RECORD_LIST_IMPLEMENT. Each value
 * holds text keys for the title, four buttons and two columns, the column widths and two more
 * sizes, the editor slot, a lambda that fills rows from the manager's listing, the manager's new,
 * edit, duplicate and remove functions, two checks and three message keys for erasing. The fields
 * are filled by position, so a member added to or moved in sRecordListKind must be matched in all
 * four values.
 */
#include "cMDIRecordLists.h"

#include "cBreedManager.h"
#include "cGrowerManager.h"
#include "cOwnerManager.h"
#include "cVeterinarianManager.h"

static const sRecordListKind owners = {
    sRecordListKind::PLAIN, "str_ownman_title", false, {"str_ownman_new", "str_ownman_open", "str_ownman_duplicate", "str_ownman_remove"}, "str_ownman_ownlist_title",
    "str_ownman_ownnameh", 120, "str_ownman_owntitleh", 264, 515, 200, KV_EDITOR_OWNER,
    [](std::vector<sRecordListRow>& rows) {
      // Returns whatever kvListRows returns for a listing read afresh on each call, with rows
      // filled in place.
      return kvListRows(cOwnerManager::listOwners(), rows);
    },
    cOwnerManager::newOwner, cOwnerManager::editOwner, cOwnerManager::duplicateOwner, cOwnerManager::removeOwner,
    cOwnerManager::ownerSolid, cOwnerManager::ownerNeeded, "str_eraseownsolid", "str_eraseownsolid",
    "str_eraseown"};

static const sRecordListKind growers = {
    sRecordListKind::PLAIN, "str_grwman_title", false, {"str_grwman_new", "str_grwman_open", "str_grwman_duplicate", "str_grwman_remove"}, "str_grwman_grwlist_title",
    "str_grwman_grwnameh", 120, "str_grwman_grwtitleh", 264, 515, 200, KV_EDITOR_GROWER,
    [](std::vector<sRecordListRow>& rows) {
      return kvListRows(cGrowerManager::listGrowers(), rows);
    },
    cGrowerManager::newGrower, cGrowerManager::editGrower, cGrowerManager::duplicateGrower,
    cGrowerManager::removeGrower, cGrowerManager::growerSolid, cGrowerManager::growerNeeded, "str_erasegrwsolid",
    "str_erasegrwsolid", "str_erasegrw"};

static const sRecordListKind veterinarians = {
    sRecordListKind::PLAIN, "str_vetman_title", false, {"str_vetman_new", "str_vetman_open", "str_vetman_duplicate", "str_vetman_remove"}, "str_vetman_vetlist_title",
    "str_vetman_vetnameh", 120, "str_vetman_vettitleh", 264, 515, 200, KV_EDITOR_VETERINARIAN,
    [](std::vector<sRecordListRow>& rows) {
      return kvListRows(cVeterinarianManager::listVeterinarians(), rows);
    },
    cVeterinarianManager::newVeterinarian, cVeterinarianManager::editVeterinarian,
    cVeterinarianManager::duplicateVeterinarian, cVeterinarianManager::removeVeterinarian,
    cVeterinarianManager::veterinarianSolid, cVeterinarianManager::veterinarianNeeded, "str_erasevetsolid",
    "str_erasevetsolid", "str_erasevet"};

static const sRecordListKind breeds = {
    sRecordListKind::PLAIN, "str_breman_title", false, {"str_breman_new", "str_breman_open", "str_breman_duplicate", "str_breman_remove"}, "str_breman_brelist_title",
    "str_breman_brenameh", 120, "str_breman_bretitleh", 264, 515, 200, KV_EDITOR_BREED,
    [](std::vector<sRecordListRow>& rows) {
      return kvListRows(cBreedManager::listBreeds(), rows);
    },
    cBreedManager::newBreed, cBreedManager::editBreed, cBreedManager::duplicateBreed, cBreedManager::removeBreed,
    cBreedManager::breedSolid, cBreedManager::breedNeeded, "str_erasebresolid", "str_erasebresolid",
    "str_erasebre"};

// Each expansion binds a window class, its global instance pointer and its kind; all four pass
// nullptr and 0 as the last two arguments.
KV_RECORD_LIST_IMPLEMENT(cMDIOwnerManager, oMDIOwnerManager, owners, nullptr, 0)
KV_RECORD_LIST_IMPLEMENT(cMDIGrowerManager, oMDIGrowerManager, growers, nullptr, 0)
KV_RECORD_LIST_IMPLEMENT(cMDIVeterinarianManager, oMDIVeterinarianManager, veterinarians, nullptr, 0)
KV_RECORD_LIST_IMPLEMENT(cMDIBreedManager, oMDIBreedManager, breeds, nullptr, 0)
