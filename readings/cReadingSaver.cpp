#include "cReadingSaver.h"

#include <set>
#include <string>

#include "cCaseManager.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cPopulationManager.h"
#include "cDefinitionTexts.h"
#include "cReadingIdMaker.h"
#include "core.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvSql.h"

static void appendValues(FXString& text, const std::vector<double>& values) {
  for (double v : values) text += FXStringFormat("%.*G ", 6, v);
}

FXString cReadingSaver::dataDefs(const sReadingCase& c) {
  FXString text;
  appendValues(text, c.controlValues);
  text += "\n";
  appendValues(text, c.sampleValues);
  return text;
}

bool cReadingSaver::controlsChanged(const FXString& stored, const FXString& built, bool hasControls) {
  FXString storedControls, builtControls, samples;
  cDefinitionTexts::splitData(stored, hasControls, storedControls, samples);
  cDefinitionTexts::splitData(built, hasControls, builtControls, samples);
  // The stored text lost its last blank (and a lone control line its line feed).
  return storedControls.trim() != builtControls.trim();
}

FXString cReadingSaver::today(time_t now) {
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof(text), "%Y-%m-%d", &local);
  return text;
}

// One case row as the case manager stores it.
static bool addRow(const sReading& r, const sReadingCase& c, const FXString& data) {
  return cCaseManager::addCase(oDataLink, c.id, c.readingId, c.readingDate, c.technician, c.reason, c.veterinarian,
                               r.assayId, c.lot, c.expDate, c.spType, c.bleedDate, c.replicates, c.factor,
                               c.population, c.age, c.count, c.templateId, r.orientation, r.pairs ? 2 : 1,
                               c.startPlate, c.startCell, c.plateCount, c.controlText, data, c.comments);
}

static bool setRow(const FXString& oldId, const sReading& r, const sReadingCase& c, const FXString& data) {
  return cCaseManager::setCase(oldId, r.assayId, c.id, c.readingId, c.readingDate, c.technician, c.reason,
                               c.veterinarian, r.assayId, c.lot, c.expDate, c.spType, c.bleedDate, c.replicates,
                               c.factor, c.population, c.age, c.count, c.templateId, r.orientation, r.pairs ? 2 : 1,
                               c.startPlate, c.startCell, c.plateCount, c.controlText, data, c.comments);
}

// The stored data_defs and reading id of a case; exists false when its row
// has gone (or the query failed), which reads as an empty text.
static FXString storedData(const sReading& r, const sReadingCase& c, bool& exists, FXString& storedId) {
  kvResult row =
      oDataLink ? oDataLink->queryBound("SELECT data_defs,reading_oid FROM t_gncases WHERE id=? AND assay_oid=?;",
                                        {kvClean(c.id), kvClean(r.assayId)})
                : nullptr;
  exists = row && row->getRowCount() > 0;
  storedId = exists ? row->getCellString(0, 1) : FXString::null;
  return exists ? row->getCellString(0, 0) : FXString::null;
}

static void tellFailures(const std::vector<FXString>& failed, const std::vector<FXString>& gone) {
  if (failed.empty() && gone.empty()) return;
  FXString text;
  if (!failed.empty()) {
    text = kvText("str_rdgmdi_savefailed") + "\n";
    for (const FXString& id : failed) text += "\n" + id;
  }
  if (!gone.empty()) {
    if (!text.empty()) text += "\n\n";
    text += kvText("str_rdgmdi_casegone") + "\n";
    for (const FXString& id : gone) text += "\n" + id;
  }
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), text);
}

namespace {

enum eOutcome { STORED, FAILED, GONE, CANCELLED };

// One case as a save stores it; the duplicate question may rename it.
eOutcome storeCase(sReading& reading, sReadingCase& c, int caseRow, bool newReading, const FXString& freshId,
                   const FXString& date, const kvCaseRenamed& renamed) {
  const FXString data = cReadingSaver::dataDefs(c);
  if (!newReading) {
    bool exists = false;
    FXString storedId;
    FXString stored = storedData(reading, c, exists, storedId);
    if (cReadingSaver::controlsChanged(stored, data, !c.controlValues.empty()) &&
        !(c.readingId != storedId && c.idDrawn)) {
      c.readingId = freshId;
      c.idDrawn = true;
    }
    if (setRow(c.id, reading, c, data)) return STORED;
    return exists ? FAILED : GONE;
  }
  if (cCaseManager::caseExists(c.id, reading.assayId)) {
    FXuint answer = kvMessage::question(nullptr, MBOX_YES_NO_CANCEL, kvText("str_question"),
                                        c.id + "\n\n" + kvText("str_cseman_duplicate"), MBOX_CLICKED_NO);
    if (answer == MBOX_CLICKED_YES) {  // overwrite the stored case
      FXString oldDate = c.readingDate;
      c.readingDate = date;
      if (setRow(c.id, reading, c, data)) return STORED;
      c.readingDate = oldDate;
      return FAILED;
    }
    if (answer != MBOX_CLICKED_NO) return CANCELLED;  // this case stays unstored
    FXString candidate;
    for (int n = 1;; n++) {
      candidate = c.id + FXStringFormat("_%d", n);
      if (!cCaseManager::caseExists(candidate, reading.assayId)) break;
    }
    c.id = candidate;
    if (renamed) renamed(caseRow, c);
  }
  if (!addRow(reading, c, data)) return FAILED;
  if (!cPopulationManager::populationExists(c.population) &&
      !cPopulationManager::addPopulation(oDataLink, c.population, FXString::null, date, "---", "---", "---", "---",
                                         "---", FXString::null, FXString::null, FXString::null, FXString::null))
    return FAILED;
  return STORED;
}

// Two copies drawing in the same second draw one id, each checked against
// the file only when it was drawn: an id of this window that no case of the
// reading was stored under yet is looked up again here, inside the save's
// write where no other copy stores, and drawn anew for every case that holds
// it when a stored row holds it already.
void keepDrawnIdsApart(sReading& reading, time_t now) {
  std::set<std::string> drawn, stored;
  for (const sReadingCase& c : reading.cases) (c.idDrawn ? drawn : stored).insert(c.readingId.text());
  for (const std::string& id : drawn) {
    if (stored.count(id) || !cReadingIdMaker::isStored(oDataLink, id.c_str())) continue;
    const FXString another = cReadingIdMaker::next(oDataLink, now);
    for (sReadingCase& c : reading.cases)
      if (c.idDrawn && c.readingId == id.c_str()) c.readingId = another;
  }
}

}  // namespace

bool cReadingSaver::save(std::vector<sReading>& readings, bool& saved, bool& newReading, time_t now,
                         const kvCaseRenamed& renamed) {
  if (saved) return true;
  const FXString date = today(now);
  cReadingIdMaker::start(now);
  saved = true;
  std::vector<FXString> failed, gone, written;  // written: cases stored or failed, in order
  std::vector<sReadingCase*> storedCases;
  // One transaction: after a crash or a power loss the file holds the whole
  // save or none of it. A failed case still undoes only itself.
  const bool linked = oDataLink && oDataLink->isOpened();
  if (linked && !oDataLink->begin()) {
    for (const sReading& reading : readings)
      for (const sReadingCase& c : reading.cases) failed.push_back(c.id);
    saved = false;
  } else {
    int row = 0;
    for (sReading& reading : readings) {
      // Drawn for every reading, used only by stored cases whose controls changed.
      const FXString freshId = cReadingIdMaker::next(oDataLink, now);
      keepDrawnIdsApart(reading, now);
      for (sReadingCase& c : reading.cases) {
        const eOutcome outcome = storeCase(reading, c, row++, newReading, freshId, date, renamed);
        if (outcome == STORED) storedCases.push_back(&c);
        if (outcome != STORED) saved = false;
        if (outcome == FAILED) failed.push_back(c.id);
        if (outcome == GONE) gone.push_back(c.id);
        if (outcome == STORED || outcome == FAILED) written.push_back(c.id);
      }
    }
    // The commit did not reach the file: none of the save's cases is stored.
    if (linked && !oDataLink->commit()) {
      failed = written;
      saved = false;
    } else {
      for (sReadingCase* c : storedCases) c->idDrawn = false;
    }
  }
  tellFailures(failed, gone);
  if (saved) newReading = false;
  if (kvHooks.researchCaseBrowser) kvHooks.researchCaseBrowser();
  return saved;
}
