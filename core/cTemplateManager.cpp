/*
 * Binds the t_templates table to the generic cRecordFamily routines through the templates
 * descriptor and the "templates" id counter, so listing, creating, editing, copying and removing
 * are forwarded calls. newTemplate first refuses when no database is open. setTemplate also tells
 * the templateChanged hook the old and new id when the stored row changed. The counting methods
 * read one template row and derive sample wells, control wells and plates from its case and
 * control definitions and its alelisa value.
 */
#include "cTemplateManager.h"

#include <climits>

#include "CaseChange.h"
#include "cDefinitionTexts.h"
#include "cRecordFamily.h"
#include "kvMessage.h"
#include "kvSchema.h"
#include "kvSql.h"

// The column order here is the order of the value lists built in addTemplate and setTemplate.
static const sRecordMember templates = {
    "t_templates",                       // table
    {"id", "date", "orientation", "alelisa", "controls_defs", "cases_defs"},  // columns
    -1,                                  // solidColumn
    "date",                              // existsColumn
    "SELECT id,date FROM t_templates;",  // listSql
    "templates",                         // counterKey
    "str_tplmdi_title",                  // titleKey
    KV_EDITOR_TEMPLATE,                  // editor
    678,                                 // editorWidth
    507,                                 // editorHeight
    false,                               // noneExists
    false,                               // noneSolid
    {},                                  // needs
    {{"t_gncases", "template_oid"}},     // renames
    sRecordMember::REMOVE_WHEN_RAN,      // removeRule
    false,                               // duplicateResetsSolid
};

static const sIdCounter tplNr{"templates"};

// Integers go into the SQL value lists as plain decimals; text values go through kvQuote instead.
static FXString number(int v) { return FXString().format("%d", v); }

// Cells 0 and 1 follow the id,date order of listSql.
static void fillTemplate(sTemplateObject& e, const cDataResult& rows, int r) {
  e.id = rows.getCellString(r, 0);
  e.date = rows.getCellString(r, 1);
}

kvList<sTemplateObject> cTemplateManager::listTemplates() { return cRecordFamily::list(templates, fillTemplate); }
bool cTemplateManager::templateExists(const FXString& id) { return cRecordFamily::exists(templates, id); }
FXString cTemplateManager::getNewID() { return cRecordFamily::newId(templates, tplNr); }

FXString cTemplateManager::newTemplate(FXMDIClient* client, FXPopup* windowMenu) {
  if (!cRecordFamily::databaseOpen()) {
    kvMessage::error(nullptr, MBOX_OK, cRecordFamily::text("str_error"), cRecordFamily::text("str_nodb"));
    // Without the hook, the error box is the only response.
    if (kvHooks.openDatabaseWindow) kvHooks.openDatabaseWindow();
    return FXString::null;
  }
  return cRecordFamily::newRecord(templates, tplNr, client, windowMenu);
}

FXString cTemplateManager::editTemplate(FXMDIClient* client, FXPopup* windowMenu, const FXString& id) {
  return cRecordFamily::editRecord(templates, client, windowMenu, id);
}

kvResult cTemplateManager::getTemplate(FXString id) { return cRecordFamily::get(templates, id); }

bool cTemplateManager::addTemplate(FXString id, FXString date, int orientation, int alelisa,
                                   FXString controls_defs, FXString cases_defs) {
  return cRecordFamily::add(templates, {kvQuote(id), kvQuote(date), number(orientation), number(alelisa),
                                        kvQuote(controls_defs), kvQuote(cases_defs)});
}

bool cTemplateManager::setTemplate(FXString oldId, FXString newId, FXString date, int orientation, int alelisa,
                                   FXString controls_defs, FXString cases_defs) {
  bool changed = false;
  // The changed flag is filled in by set. The hook runs only when it is true, and it receives the
  // cleaned old and new ids as texts 0 and 1 of a CaseChange.
  bool result = cRecordFamily::set(templates, oldId,
                                   {kvQuote(newId), kvQuote(date), number(orientation), number(alelisa),
                                    kvQuote(controls_defs), kvQuote(cases_defs)},
                                   nullptr, &changed);
  if (changed && kvHooks.templateChanged) {
    CaseChange change;
    change.setText(0, kvClean(oldId));
    change.setText(1, kvClean(newId));
    kvHooks.templateChanged(change);
  }
  return result;
}

FXString cTemplateManager::duplicateTemplate(const FXString& id) { return cRecordFamily::duplicate(templates, id); }
bool cTemplateManager::removeTemplate(const FXString& id) { return cRecordFamily::remove(templates, id); }

// The template's row; a warning when it cannot be read at all.
static kvResult readTemplate(const FXString& id) {
  kvResult row = cTemplateManager::getTemplate(id);
  // A missing row makes the counts below return 0 after this warning.
  if (!row)
    kvMessage::warning(nullptr, MBOX_OK, cRecordFamily::text("str_warning"), cRecordFamily::text("str_opentpl"));
  return row;
}

int cTemplateManager::getWellCount(const FXString& id) {
  kvResult row = readTemplate(id);
  if (!row) return 0;
  const int alelisa = row->getCellInt(0, KV_TEMPLATE_ALELISA);
  long long positions = 0;
  for (const sCaseDefs& c : cDefinitionTexts::parseCases(row->getCellString(0, KV_TEMPLATE_CASES)))
    positions += static_cast<long long>(c.count) * (static_cast<long long>(c.replicates) + 1);
  const long long wells = positions * alelisa;
  // The result is clamped to ±2147483647 rather than wrapped. With alelisa 2, the 20 positions
  // above give 40 wells.
  return wells > 2147483647LL ? 2147483647 : wells < -2147483647LL ? -2147483647 : static_cast<int>(wells);
}

int cTemplateManager::getControlCount(const FXString& id) {
  kvResult row = readTemplate(id);
  if (!row) return 0;
  const int alelisa = row->getCellInt(0, KV_TEMPLATE_ALELISA);
  const sControlDefs defs = cDefinitionTexts::parseControls(row->getCellString(0, KV_TEMPLATE_CONTROLS), false);
  int controls = 0;
  // Layouts 1 and 2 have fixed control counts; layout 3 uses the number of listed controls; any
  // other layout gives 0.
  switch (defs.layout) {
    case 1: controls = 4; break;
    case 2: controls = 6; break;
    case 3: controls = defs.listed; break;
    default: break;
  }
  return controls * alelisa;
}

sPlateCount cTemplateManager::countPlates(long long wells, long long controlWells, bool atLeastOne) {
  sPlateCount n;
  // A plate holds 96 wells, and controlWells of them go to controls on every plate.
  const long long room = 96 - controlWells;
  // A plate of controls alone holds no sample: no number of plates will do.
  if (room <= 0) {
    n.plates = atLeastOne ? 1 : 0;
    return n;
  }
  if (wells <= 0) {
    n.plates = atLeastOne ? 1 : 0;
    n.freeWells = static_cast<int>(room);
    return n;
  }
  // Rounds up. Example: 200 wells and 8 control wells give room 88; 200/88 is 2 remainder 24, so 3
  // plates; free wells are 88-1-(199%88) = 64, which is 3*88-200.
  const long long plates = wells / room + (wells % room ? 1 : 0);
  n.plates = plates > INT_MAX ? INT_MAX : static_cast<int>(plates);
  // When the wells fill the last plate exactly, as 176 wells with room 88 do, this gives 0 free
  // wells rather than 88.
  n.freeWells = static_cast<int>(room - 1 - (wells - 1) % room);
  return n;
}

int cTemplateManager::getPlateCount(const FXString& id) {
  const int plates = countPlates(getWellCount(id), getControlCount(id), false).plates;
  // More plates than any run has come from damaged counts: the template
  // cannot be read, and a reading must not ask for memory for them.
  if (plates > KV_MAX_PLATES) {
    kvMessage::warning(nullptr, MBOX_OK, cRecordFamily::text("str_warning"), cRecordFamily::text("str_opentpl"));
    return 0;
  }
  return plates;
}
