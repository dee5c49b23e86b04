/*
 * Reads and writes rows of t_gnpopulations through the program's database link, with SQL texts
 * built here rather than from a shared record description. Ids come from the "populations"
 * counter, with the language text str_pomdi_id as the title. An age is computed from the stored
 * birth date, a bleed date and the species' age format. A rename carries the cases of the old id
 * along in the same text.
 */
#include "cPopulationManager.h"

#include "cDataLink.h"
#include "cRecordFamily.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvCalendar.h"
#include "kvSql.h"

static const sIdCounter poNr{"populations"};


bool cPopulationManager::populationExists(const FXString& id) {
  if (!cRecordFamily::databaseOpen()) return false;
  // Only while a database is open does "---" count as present, and it needs no query.
  if (id == "---") return true;
  return kvHasRow(cRecordFamily::run("SELECT birthDate FROM t_gnpopulations WHERE id=" + kvQuote(id) + ";"));
}

FXString cPopulationManager::getNewID() {
  return cRecordFamily::nextId(poNr, cRecordFamily::text("str_pomdi_id"), populationExists);
}

kvResult cPopulationManager::getPopulation(FXString id) {
  return cRecordFamily::run("SELECT * FROM t_gnpopulations WHERE id=" + kvQuote(id) + ";");
}

FXString cPopulationManager::getPopulationAge(const FXString& populationId, const FXString& bleedDate) {
  if (!cRecordFamily::databaseOpen()) return FXString::null;
  kvResult r =
      cRecordFamily::run("SELECT birthDate FROM t_gnpopulations WHERE id=" + kvQuote(populationId) + ";");
  if (!kvHasRow(r)) return FXString::null;
  // Both dates are split into three numbers; a date that either reader rejects, or a bleed before
  // the birth, gives an empty text.
  long long born[3], bled[3];
  if (!kvReadDate(r->getCellString(0, 0), born) || !kvReadDate(bleedDate, bled)) return FXString::null;
  long long age = kvDayNumber(bled[0], bled[1], bled[2]) - kvDayNumber(born[0], born[1], born[2]);
  if (age < 0) return FXString::null;
  // The format is the divisor of the result: with 7, an age of 45 days gives 45/7=6 and 45%7=3, so
  // "6-3"; with 5, the 45 days first become 6 weeks and give "1-1".
  const int format = cSpeciesManager::getAgeFormat(oDataLink->getSpecies());
  if (format == 5) age /= 7;  // whole weeks, in groups of five
  return FXString().format("%lld-%lld", age / format, age % format);
}

// A link that is missing or closed adds nothing; success means the INSERT ran and changed exactly
// one row.
static bool addTo(cDataLink* link, const FXString& sql) {
  if (!link || !link->isOpened()) return false;
  kvResult r = link->query(sql, true);
  return r && link->getAffectedRowCount() == 1;
}

bool cPopulationManager::addPopulation(cDataLink* link, FXString id, FXString predId_defs, FXString birthDate,
                                       FXString breed1, FXString breed2, FXString owner_oid, FXString grower_oid,
                                       FXString vaccine_oid, FXString unit, FXString location,
                                       FXString sublocation, FXString comments) {
  // The twelve values go in the table's column order, each quoted, with no column list.
  return addTo(link, "INSERT INTO t_gnpopulations VALUES(" + kvQuote(id) + "," + kvQuote(predId_defs) + "," +
                         kvQuote(birthDate) + "," + kvQuote(breed1) + "," + kvQuote(breed2) + "," +
                         kvQuote(owner_oid) + "," + kvQuote(grower_oid) + "," + kvQuote(vaccine_oid) + "," +
                         kvQuote(unit) + "," + kvQuote(location) + "," + kvQuote(sublocation) + "," +
                         kvQuote(comments) + ");");
}

// The same insert on the program's own link.
bool cPopulationManager::addPopulation(FXString id, FXString predId_defs, FXString birthDate, FXString breed1,
                                       FXString breed2, FXString owner_oid, FXString grower_oid,
                                       FXString vaccine_oid, FXString unit, FXString location,
                                       FXString sublocation, FXString comments) {
  return addPopulation(oDataLink, id, predId_defs, birthDate, breed1, breed2, owner_oid, grower_oid, vaccine_oid,
                       unit, location, sublocation, comments);
}

bool cPopulationManager::setPopulation(FXString oldId, FXString predIdDefs, FXString newId, FXString birthDate,
                                       FXString breed1, FXString breed2, FXString ownerId, FXString growerId,
                                       FXString vaccineId, FXString unit, FXString location,
                                       FXString sublocation, FXString comments) {
  if (!cRecordFamily::databaseOpen()) return false;
  // One text, stored whole or not at all: when the population cannot be
  // written, its cases stay where they are. A population that simply is not
  // there still hands its cases to the new id. Its UPDATE comes last so that
  // the changed-row count is its own.
  kvResult r = cRecordFamily::run(
      "UPDATE t_gncases SET population_oid=" + kvQuote(newId) + " WHERE population_oid=" + kvQuote(oldId) +
      ";UPDATE t_gnpopulations SET id=" + kvQuote(newId) + ", predId_defs=" + kvQuote(predIdDefs) +
      ", birthDate=" + kvQuote(birthDate) + ", breed1=" + kvQuote(breed1) + ", breed2=" + kvQuote(breed2) +
      ", owner_oid=" + kvQuote(ownerId) + ", grower_oid=" + kvQuote(growerId) + ", vaccine_oid=" +
      kvQuote(vaccineId) + ", unit=" + kvQuote(unit) + ", location=" + kvQuote(location) + ", sublocation=" +
      kvQuote(sublocation) + ", comments=" + kvQuote(comments) + " WHERE id=" + kvQuote(oldId) + ";");
  // False when no population row, or more than one, matched oldId.
  return r && oDataLink->getAffectedRowCount() == 1;
}

bool cPopulationManager::removePopulation(const FXString& id) {
  // The result tells only that the DELETE ran, not that a row matched; the cases of the id are not
  // touched here.
  return static_cast<bool>(cRecordFamily::run("DELETE FROM t_gnpopulations WHERE id=" + kvQuote(id) + ";"));
}
