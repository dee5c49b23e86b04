/*
 * Builds the editors of owners, growers and veterinarians from one shared record form. Each table
 * gets a static sContactKind that pairs its editor settings and field labels with its manager's
 * add and set functions, and each subclass only passes its kind to cMDIContact. The base form
 * class runs the load and save flow and calls back storeRecord, which turns the nine fields after
 * the id into an add or a set. The kinds are static, so the pointer each window keeps in contact
 * stays valid for the whole run.
 */
#include "cMDIContact.h"

#include "cGrowerManager.h"
#include "cMDIRecordLists.h"
#include "cOwnerManager.h"
#include "cVeterinarianManager.h"

// The SEL_CHANGED range covers all ten field ids, 55 to 64, so an edit in any field reaches
// onCmdUpdateData; only the id field's command also goes to onCmdTfId.
FXDEFMAP(cMDIContact) cMDIContactMap[] = {
    FXMAPFUNC(SEL_COMMAND, cMDIContact::ID_ID, cMDIContact::onCmdTfId),
    FXMAPFUNCS(SEL_CHANGED, cMDIContact::ID_ID, cMDIContact::ID_COMMENTS, cMDIContact::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIContact::ID_SAVE, cMDIContact::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIContact::ID_PRINT, cMDIContact::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDIContact::ID_CLOSE, cMDIContact::onCmdClose),
};
// Only the abstract base gets a map; the three subclasses are implemented with no map of their
// own, so FOX finds these entries through their base.
FXIMPLEMENT_ABSTRACT(cMDIContact, cMDIRecordForm, cMDIContactMap, ARRAYNUMBER(cMDIContactMap))
FXIMPLEMENT(cMDIOwner, cMDIContact, nullptr, 0)
FXIMPLEMENT(cMDIGrower, cMDIContact, nullptr, 0)
FXIMPLEMENT(cMDIVeterinarian, cMDIContact, nullptr, 0)

// The fields of the three tables, in the order of their columns, labelled
// with the keys given; then Save with the last key.
static sRecordForm contactForm(const char* const (&keys)[11]) {
  // True only for the third field (the address) and the last (the comments), which are the two
  // marked as areas.
  const bool area[] = {false, false, true, false, false, false, false, false, false, true};
  // The cells skip 2: the address takes cell 3 and every later field moves one cell further, so
  // the comments, field 9, land in cell 10.
  const int cell[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
  // Starts with no fields, the Save label from keys[10] and the Save and Close ids; the loop then
  // adds field i with id 55 + i and label keys[i].
  sRecordForm form{{}, keys[10], cMDIContact::ID_SAVE, cMDIContact::ID_CLOSE};
  for (int i = 0; i < 10; i++)
    form.fields.push_back({static_cast<FXSelector>(cMDIContact::ID_ID + i), keys[i], area[i], cell[i]});
  return form;
}

// The editor part gives, in order, the editor kind, the exists, solid, new-id and get functions,
// the open and erase-solid text keys, a flag and the list window's refresh; the form and the add
// and set functions follow.
static const sContactKind ownersForm = {
    {KV_EDITOR_OWNER, cOwnerManager::ownerExists, cOwnerManager::ownerSolid, cOwnerManager::getNewID,
     cOwnerManager::getOwner, "str_openown", "str_eraseownsolid", true, cMDIOwnerManager::cmdRefresh},
    contactForm({"str_ownmdi_id", "str_ownmdi_ctp", "str_ownmdi_add", "str_ownmdi_city", "str_ownmdi_state",
                 "str_ownmdi_zip", "str_ownmdi_phone", "str_ownmdi_fax", "str_ownmdi_email", "str_ownmdi_comments",
                 "str_ownmdi_save"}),
    cOwnerManager::addOwner,
    cOwnerManager::setOwner,
};

// Same layout as ownersForm, over the grower manager and the grower text keys.
static const sContactKind growersForm = {
    {KV_EDITOR_GROWER, cGrowerManager::growerExists, cGrowerManager::growerSolid, cGrowerManager::getNewID,
     cGrowerManager::getGrower, "str_opengrw", "str_erasegrwsolid", true, cMDIGrowerManager::cmdRefresh},
    contactForm({"str_grwmdi_id", "str_grwmdi_ctp", "str_grwmdi_add", "str_grwmdi_city", "str_grwmdi_state",
                 "str_grwmdi_zip", "str_grwmdi_phone", "str_grwmdi_fax", "str_grwmdi_email", "str_grwmdi_comments",
                 "str_grwmdi_save"}),
    cGrowerManager::addGrower,
    cGrowerManager::setGrower,
};

// Same layout again; only here is the second field labelled as the laboratory rather than the
// contact person.
static const sContactKind veterinariansForm = {
    {KV_EDITOR_VETERINARIAN, cVeterinarianManager::veterinarianExists, cVeterinarianManager::veterinarianSolid,
     cVeterinarianManager::getNewID, cVeterinarianManager::getVeterinarian, "str_openvet", "str_erasevetsolid", true,
     cMDIVeterinarianManager::cmdRefresh},
    contactForm({"str_vetmdi_id", "str_vetmdi_lab", "str_vetmdi_add", "str_vetmdi_city", "str_vetmdi_state",
                 "str_vetmdi_zip", "str_vetmdi_phone", "str_vetmdi_fax", "str_vetmdi_email", "str_vetmdi_comments",
                 "str_vetmdi_save"}),
    cVeterinarianManager::addVeterinarian,
    cVeterinarianManager::setVeterinarian,
};

// Hands the shared editor and form parts to the base and keeps the kind for storeRecord's add and
// set calls.
cMDIContact::cMDIContact(const sContactKind& kind, FXMDIClient* client, const FXString& title, FXIcon* icon,
                         FXPopup* menu, FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDIRecordForm(kind.editor, kind.form, client, title, icon, menu, options, x, y, w, h), contact(&kind) {}

// fieldText(1) to fieldText(9) are the fields after the id, from the second column to the
// comments; the id itself arrives as newId.
bool cMDIContact::storeRecord(const FXString& oldId, const FXString& newId) {
  // The fields as they stand; the managers trim them and drop apostrophes.
  const FXString f[] = {fieldText(1), fieldText(2), fieldText(3), fieldText(4), fieldText(5),
                        fieldText(6), fieldText(7), fieldText(8), fieldText(9)};
  // An empty old id means a record not stored yet: it is added under newId. Otherwise the stored
  // record found by oldId is written with newId as its id.
  if (oldId.empty()) return contact->add(newId, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
  return contact->set(oldId, newId, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}

cMDIOwner::cMDIOwner(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options,
                     FXint x, FXint y, FXint w, FXint h)
    : cMDIContact(ownersForm, client, title, icon, menu, options, x, y, w, h) {}
// Each load function only forwards to the base's loadRecord, which works from this window's kind.
bool cMDIOwner::loadOwner(const FXString& id) { return loadRecord(id); }

cMDIGrower::cMDIGrower(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options,
                       FXint x, FXint y, FXint w, FXint h)
    : cMDIContact(growersForm, client, title, icon, menu, options, x, y, w, h) {}
bool cMDIGrower::loadGrower(const FXString& id) { return loadRecord(id); }

cMDIVeterinarian::cMDIVeterinarian(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu,
                                   FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDIContact(veterinariansForm, client, title, icon, menu, options, x, y, w, h) {}
bool cMDIVeterinarian::loadVeterinarian(const FXString& id) { return loadRecord(id); }
