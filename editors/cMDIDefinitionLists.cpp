/*
 * Describes the list windows of assays, plate templates, vaccination programs and baselines as
 * four constant sRecordListKind tables, then builds one window class from each with
 * KV_RECORD_LIST_IMPLEMENT. Each table gives its window's text keys, column widths, window size
 * and editor kind, a lambda that fills the rows through kvListRows, and the manager functions that
 * create, open, duplicate and remove records and say whether one may be changed or removed. The
 * baseline window alone passes its own message map; the other three pass nullptr and 0.
 */
#include "cMDIDefinitionLists.h"

#include "cAssayManager.h"
#include "cBaselineManager.h"
#include "cTemplateManager.h"
#include "cVaccineManager.h"

static const sRecordListKind assays = {
    sRecordListKind::PLAIN, "str_asyman_title", true, {"str_asyman_new", "str_asyman_open", "str_asyman_duplicate", "str_asyman_remove"}, "str_asyman_asylist_title",
    "str_asyman_asynameh", 120, "str_asyman_asytitleh", 264, 515, 300, KV_EDITOR_ASSAY,
    [](std::vector<sRecordListRow>& rows) {
      // The rows come from the manager's list through kvListRows, and the lambda returns whatever
      // kvListRows returns.
      return kvListRows(cAssayManager::listAssays(), rows);
    },
    cAssayManager::newAssay, cAssayManager::editAssay, cAssayManager::duplicateAssay, cAssayManager::removeAssay,
    cAssayManager::assaySolid, cAssayManager::assayNeeded,
    // A built-in assay opens: its editor refuses to save it.
    nullptr, "str_eraseasysolid", "str_eraseasy"};

// Templates have no solid or needed check, so those two entries and the first two message keys are
// null, leaving only the erase key.
static const sRecordListKind templates = {
    sRecordListKind::TEMPLATE, "str_tplman_title", false, {"str_tplman_new", "str_tplman_open", "str_tplman_duplicate", "str_tplman_remove"}, "str_tplman_tpllist_title",
    "str_tplman_tplnameh", 264, "str_tplman_tpldateh", 120, 515, 350, KV_EDITOR_TEMPLATE,
    [](std::vector<sRecordListRow>& rows) {
      return kvListRows(cTemplateManager::listTemplates(), rows);
    },
    cTemplateManager::newTemplate, cTemplateManager::editTemplate, cTemplateManager::duplicateTemplate,
    cTemplateManager::removeTemplate, nullptr, nullptr, nullptr, nullptr, "str_erasetpl"};

// Vaccines give the same key for both of the solid-record messages.
static const sRecordListKind vaccines = {
    sRecordListKind::PLAIN, "str_vacman_title", false, {"str_vacman_new", "str_vacman_open", "str_vacman_duplicate", "str_vacman_remove"}, "str_vacman_vaclist_title",
    "str_vacman_vacnameh", 150, "str_vacman_vactitleh", 234, 515, 300, KV_EDITOR_VACCINE,
    [](std::vector<sRecordListRow>& rows) {
      return kvListRows(cVaccineManager::listVaccines(), rows);
    },
    cVaccineManager::newVaccine, cVaccineManager::editVaccine, cVaccineManager::duplicateVaccine,
    cVaccineManager::removeVaccine, cVaccineManager::vaccineSolid, cVaccineManager::vaccineNeeded,
    "str_erasevacsolid", "str_erasevacsolid", "str_erasevac"};

// The baseline list has a single named column: its second header key is null with width 20. It has
// six button keys, the last two for Export and Import, and no needed check.
static const sRecordListKind baselines = {
    sRecordListKind::BASELINE, "str_basman_title", false, {"str_basman_new", "str_basman_open", "str_basman_duplicate", "str_basman_remove", "str_basman_ex", "str_basman_im"}, "str_basman_baslist_title",
    "str_basman_basnameh", 364, nullptr, 20, 516, 300, KV_EDITOR_BASELINE,
    [](std::vector<sRecordListRow>& rows) {
      return kvListRows(cBaselineManager::listBaselines(), rows);
    },
    cBaselineManager::newBaseline, cBaselineManager::editBaseline, cBaselineManager::duplicateBaseline,
    cBaselineManager::removeBaseline, cBaselineManager::baselineSolid, nullptr, "str_erasebassolid",
    "str_erasebslsolid", "str_erasebsl"};

// The three plain windows pass no map of their own, just nullptr and a count of 0.
KV_RECORD_LIST_IMPLEMENT(cMDIAssayManager, oMDIAssayManager, assays, nullptr, 0)
KV_RECORD_LIST_IMPLEMENT(cMDITemplateManager, oMDITemplateManager, templates, nullptr, 0)
KV_RECORD_LIST_IMPLEMENT(cMDIVaccineManager, oMDIVaccineManager, vaccines, nullptr, 0)

// The baseline window numbers its buttons otherwise and has Export and Import.
FXDEFMAP(cMDIBaselineManager) cMDIBaselineManagerMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIRecordList::ID_WINDOW, cMDIRecordList::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_BASELINE_CLOSE, cMDIRecordList::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_OPEN, cMDIRecordList::onCmdOpen),
    FXMAPFUNC(SEL_DOUBLECLICKED, cMDIRecordList::ID_LIST, cMDIRecordList::onCmdOpen),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_NEW, cMDIRecordList::onCmdNew),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_BASELINE_EXPORT, cMDIRecordList::onCmdExport),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_BASELINE_IMPORT, cMDIRecordList::onCmdImport),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_BASELINE_DUPLICATE, cMDIRecordList::onCmdDuplicate),
    FXMAPFUNC(SEL_COMMAND, cMDIRecordList::ID_BASELINE_REMOVE, cMDIRecordList::onCmdRemove),
};
// The baseline window's map routes Open, New and the list's double-click through the shared ids,
// and its close, duplicate, remove, export and import through the ID_BASELINE_ ids to the same
// cMDIRecordList handlers.
KV_RECORD_LIST_IMPLEMENT(cMDIBaselineManager, oMDIBaselineManager, baselines, cMDIBaselineManagerMap,
                         ARRAYNUMBER(cMDIBaselineManagerMap))
