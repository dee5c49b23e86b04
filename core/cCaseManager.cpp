/*
 * Stores and lists cases in t_gncases, keyed by the pair of case id and assay id, with SQL built
 * from texts quoted by kvQuote. Writes count as done only when exactly one row changed. Listing
 * streams rows from oDataLink into a cCaseList, which copies the texts into shared 64 KiB blocks.
 * A released list hands its vector and blocks to a per-thread spare store, so the next list reuses
 * them.
 */
#include "cCaseManager.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "cDataLink.h"
#include "cRecordFamily.h"
#include "core.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSql.h"

static const sIdCounter csNr{"cases"};

// Both columns must match, because the same case id can exist under several assays.
static FXString key(const FXString& id, const FXString& assayId) {
  return " WHERE id=" + kvQuote(id) + " AND assay_oid=" + kvQuote(assayId);
}

// Integers go into the SQL as quoted text: 12 becomes '12' and -3 becomes '-3'.
static FXString quotedNumber(int v) { return FXString().format("'%d'", v); }


// Runs a change on a link; true when it changed exactly one row.
static bool changeOne(cDataLink* link, const FXString& sql) {
  if (!link || !link->isOpened()) return false;
  kvResult r = link->query(sql, true);
  // The affected count is read straight after the query. Zero rows (no row had the key) and
  // several rows both give false.
  return r && link->getAffectedRowCount() == 1;
}

static FXString where(const FXString& condition) {
  // An empty condition adds nothing, so every case is listed; "count>3" becomes " WHERE count>3".
  return condition.empty() ? FXString::null : " WHERE " + condition;
}

bool cCaseManager::caseExists(const FXString& id, const FXString& assayId) {
  return kvHasRow(cRecordFamily::run("SELECT bleedDate FROM t_gncases" + key(id, assayId) + ";"));
}

FXString cCaseManager::getNewID(FXString assayId) {
  // The lambda reports whether an id is already taken. With an empty assayId it checks the cases
  // of every assay.
  return cRecordFamily::nextId(csNr, cRecordFamily::text("str_csmdi_title"), [&assayId](const FXString& id) {
    FXString sql = "SELECT id FROM t_gncases WHERE id=" + kvQuote(id);
    if (!assayId.empty()) sql += " AND assay_oid=" + kvQuote(assayId);
    return kvHasRow(cRecordFamily::run(sql + ";"));
  });
}

FXString cCaseManager::getNewID() { return getNewID(FXString::null); }

// The cells come back as 0 id, 1 readingDate, 2 assay, 3 and 4 the same population_oid, 5 count, 6
// template and 7 age. listCases reads them by these positions.
FXString cCaseManager::listSql(const FXString& condition) {
  // In stored order, as a scan gives them: an index the condition uses must
  // not reorder the list.
  return "SELECT id,readingDate,assay_oid,population_oid,population_oid,count,template_oid,age FROM t_gncases" +
         where(condition) + " ORDER BY oid;";
}

// Large enough that a list of 100,000 cases takes a few dozen blocks.
static const size_t kCaseBlock = 64 * 1024;

namespace {
// The storage of released lists, kept for the next one: a search of 100,000
// cases then writes into memory the program holds already, not into fresh
// pages the system maps one at a time (which cost more than the search).
struct sSpareStorage {
  // The largest case vector released so far, emptied but keeping its capacity.
  std::vector<sCaseObject> cases;
  std::vector<std::unique_ptr<char[]>> blocks;
};
// There is one store per thread, so lists released on a thread feed only the lists that thread
// builds next.
thread_local sSpareStorage spare;
const size_t kSpareBlocks = 256;  // 16 MB of texts at most
}  // namespace

cCaseList::cCaseList(cCaseList&& other) noexcept { *this = std::move(other); }

cCaseList& cCaseList::operator=(cCaseList&& other) noexcept {
  // Without this check, release would throw away the very list being moved.
  if (this == &other) return *this;
  // This list's own storage goes to the spare store first, leaving it empty, so the swaps leave
  // other empty with used and room at zero. Swapping the block vectors moves no block, so the
  // texts the cases point to stay valid.
  release();
  cases.swap(other.cases);
  blocks.swap(other.blocks);
  large.swap(other.large);
  std::swap(used, other.used);
  std::swap(room, other.room);
  return *this;
}

cCaseList::~cCaseList() { release(); }

void cCaseList::release() {
  // Only a larger capacity is kept. With 1,000 in spare and 100,000 here, spare takes the 100,000
  // vector and the 1,000 one is freed below.
  if (cases.capacity() > spare.cases.capacity()) {
    cases.clear();
    spare.cases.swap(cases);
  }
  // Blocks beyond the limit of 256 stay here and are freed by blocks.clear().
  for (std::unique_ptr<char[]>& b : blocks)
    if (spare.blocks.size() < kSpareBlocks) spare.blocks.push_back(std::move(b));
  // A fresh vector drops any capacity that is left, so a capacity of zero marks a list that has
  // not started; add relies on that.
  cases = std::vector<sCaseObject>();
  blocks.clear();
  large.clear();
  used = room = 0;
}

const char* cCaseList::keep(const char* text) {
  // Null and empty texts share one literal and take no block space.
  if (!text || !*text) return "";
  const size_t n = strlen(text) + 1;
  // A 70,000-byte text exceeds 65,536, so it gets its own allocation and leaves the current block
  // untouched.
  if (n > kCaseBlock) {
    large.emplace_back(new char[n]);
    memcpy(large.back().get(), text, n);
    return large.back().get();
  }
  // used and room are both zero at the start, so the first text opens a block. A text that does
  // not fit the rest of a block (10 bytes with 65,530 used) opens the next block, and the old tail
  // stays unused.
  if (n > room - used) {
    if (spare.blocks.empty()) {
      // Room for every block kept later, so that releasing never allocates.
      if (spare.blocks.capacity() < kSpareBlocks) spare.blocks.reserve(kSpareBlocks);
      // A failed allocation throws bad_alloc, which listCases catches.
      blocks.emplace_back(new char[kCaseBlock]);
    } else {
      blocks.push_back(std::move(spare.blocks.back()));
      spare.blocks.pop_back();
    }
    used = 0;
    room = kCaseBlock;
  }
  char* at = blocks.back().get() + used;
  memcpy(at, text, n);
  used += n;
  return at;
}

void cCaseList::add(const char* id, const char* readingDate, const char* assayId, const char* populationId,
                    const char* populationShown, const char* age, const char* templateId, int count) {
  if (cases.capacity() == 0) {
    // The first case takes over the spare vector's capacity; with no spare, this swaps two empty
    // vectors.
    cases.swap(spare.cases);
    cases.clear();
  }
  sCaseObject c;
  c.id = keep(id);
  c.readingDate = keep(readingDate);
  c.assayId = keep(assayId);
  c.populationId = keep(populationId);
  // Both come from one column: the text is kept once.
  c.populationShown = strcmp(populationShown ? populationShown : "", c.populationId) == 0 ? c.populationId
                                                                                           : keep(populationShown);
  c.age = keep(age);
  c.templateId = keep(templateId);
  c.count = count;
  // The case holds only pointers into the list's storage. push_back can also throw bad_alloc.
  cases.push_back(c);
}

cCaseList cCaseManager::listCases(const FXString& condition) { return listCases(condition, nullptr); }

cCaseList cCaseManager::listCases(const FXString& condition, const std::function<bool(const char* age)>& keep) {
  cCaseList cases;
  // With no open database the result is an empty list, the same as no match.
  if (!cRecordFamily::databaseOpen()) return cases;
  // Memory running out must not leave the statement unfinished in the file:
  // the rows after it are stepped and dropped.
  bool outOfMemory = false;
  const bool ran = oDataLink->queryRows(listSql(condition), [&](int row, const char* const* cells, int fields) {
    if (row == 0) {  // a retried query starts over
      // Assigning a fresh list releases what the failed attempt built into the spare store.
      cases = cCaseList();
      outOfMemory = false;
    }
    // Once memory has run out, each later row returns here at once. The filter sees cell 7, the
    // age, or null when the row has fewer columns.
    if (outOfMemory || (keep && !keep(fields > 7 ? cells[7] : nullptr))) return;
    // A column past fields, or a null cell, reads as "".
    auto cell = [&](int c) { return c < fields && cells[c] ? cells[c] : ""; };
    try {
      // The arguments follow the order of add, not of the query: cell 7 goes in as age and cell 6
      // as template. count is parsed from cell 5, with 0 as the second argument.
      cases.add(cell(0), cell(1), cell(2), cell(3), cell(4), cell(7), cell(6), kvParseInt32(cell(5), 0));
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  });
  if (outOfMemory) cRecordFamily::memoryError();
  // A failed query or allocation discards the partial list, and its storage goes to the spare
  // store.
  if (!ran || outOfMemory) return cCaseList();
  return cases;
}

bool cCaseManager::addCase(cDataLink* link, FXString id, FXString reading_oid, FXString readingDate,
                           FXString technician, FXString reason, FXString veterinarian_oid, FXString assay_oid,
                           FXString lot, FXString expirationDate, FXString spType, FXString bleedDate,
                           int replicates, int factor, FXString population_oid, FXString age, int count,
                           FXString template_oid, int orientation, int alelisa, int startPlate, int startCell,
                           int plateCount, FXString controls_defs, FXString data_defs, FXString comments) {
  // There is one value per column of t_gncases, in the table's order. The INSERT names no columns,
  // so these 25 must match that order and count.
  const FXString values[] = {kvQuote(id),
                             kvQuote(reading_oid),
                             kvQuote(readingDate),
                             kvQuote(technician),
                             kvQuote(reason),
                             kvQuote(veterinarian_oid),
                             kvQuote(assay_oid),
                             kvQuote(lot),
                             kvQuote(expirationDate),
                             kvQuote(spType),
                             kvQuote(bleedDate),
                             quotedNumber(replicates),
                             quotedNumber(factor),
                             kvQuote(population_oid),
                             kvQuote(age),
                             quotedNumber(count),
                             kvQuote(template_oid),
                             quotedNumber(orientation),
                             quotedNumber(alelisa),
                             quotedNumber(startPlate),
                             quotedNumber(startCell),
                             quotedNumber(plateCount),
                             kvQuote(controls_defs),
                             kvQuote(data_defs),
                             kvQuote(comments)};
  FXString sql = "INSERT INTO t_gncases VALUES(";
  for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); i++) sql += (i ? "," : "") + values[i];
  // Returns true only when exactly one row went in.
  return changeOne(link, sql + ");");
}

bool cCaseManager::addCase(FXString id, FXString reading_oid, FXString readingDate, FXString technician,
                           FXString reason, FXString veterinarian_oid, FXString assay_oid, FXString lot,
                           FXString expirationDate, FXString spType, FXString bleedDate, int replicates, int factor,
                           FXString population_oid, FXString age, int count, FXString template_oid, int orientation,
                           int alelisa, int startPlate, int startCell, int plateCount, FXString controls_defs,
                           FXString data_defs, FXString comments) {
  return addCase(oDataLink, id, reading_oid, readingDate, technician, reason, veterinarian_oid, assay_oid, lot,
                 expirationDate, spType, bleedDate, replicates, factor, population_oid, age, count, template_oid,
                 orientation, alelisa, startPlate, startCell, plateCount, controls_defs, data_defs, comments);
}

bool cCaseManager::setCase(FXString oldId, FXString assayId, FXString newId, FXString reason,
                           FXString veterinarianId, FXString spType, FXString bleedDate, FXString populationId,
                           FXString age, FXString comments) {
  // Changes only eight columns and finds the row by oldId under assayId. The reading, assay, plate
  // and data columns keep their values.
  return changeOne(oDataLink, "UPDATE t_gncases SET id=" + kvQuote(newId) + ", reason=" + kvQuote(reason) +
                                  ", veterinarian_oid=" + kvQuote(veterinarianId) + ", spType=" + kvQuote(spType) +
                                  ", bleedDate=" + kvQuote(bleedDate) + ", population_oid=" +
                                  kvQuote(populationId) + ", age=" + kvQuote(age) + ", comments=" +
                                  kvQuote(comments) + key(oldId, assayId) + ";");
}

bool cCaseManager::setCase(FXString oldId, FXString oldAssayId, FXString id, FXString reading_oid,
                           FXString readingDate, FXString technician, FXString reason, FXString veterinarian_oid,
                           FXString assay_oid, FXString lot, FXString expirationDate, FXString spType,
                           FXString bleedDate, int replicates, int factor, FXString population_oid, FXString age,
                           int count, FXString template_oid, int orientation, int alelisa, int startPlate,
                           int startCell, int plateCount, FXString controls_defs, FXString data_defs,
                           FXString comments) {
  // Columns are named here, so their order does not matter, unlike in the INSERT. assay_oid may
  // change, which moves the case to another key.
  const struct {
    const char* column;
    FXString value;
  } sets[] = {{"id", kvQuote(id)},
              {"reading_oid", kvQuote(reading_oid)},
              {"readingDate", kvQuote(readingDate)},
              {"technician", kvQuote(technician)},
              {"reason", kvQuote(reason)},
              {"veterinarian_oid", kvQuote(veterinarian_oid)},
              {"assay_oid", kvQuote(assay_oid)},
              {"lot", kvQuote(lot)},
              {"expirationDate", kvQuote(expirationDate)},
              {"spType", kvQuote(spType)},
              {"bleedDate", kvQuote(bleedDate)},
              {"replicates", quotedNumber(replicates)},
              {"factor", quotedNumber(factor)},
              {"population_oid", kvQuote(population_oid)},
              {"age", kvQuote(age)},
              {"count", quotedNumber(count)},
              {"template_oid", kvQuote(template_oid)},
              {"orientation", quotedNumber(orientation)},
              {"alelisa", quotedNumber(alelisa)},
              {"startPlate", quotedNumber(startPlate)},
              {"startCell", quotedNumber(startCell)},
              {"plateCount", quotedNumber(plateCount)},
              {"controls_defs", kvQuote(controls_defs)},
              {"data_defs", kvQuote(data_defs)},
              {"comments", kvQuote(comments)}};
  FXString sql = "UPDATE t_gncases SET ";
  for (size_t i = 0; i < sizeof(sets) / sizeof(sets[0]); i++)
    sql += FXString(i ? ", " : "") + sets[i].column + "=" + sets[i].value;
  return changeOne(oDataLink, sql + key(oldId, oldAssayId) + ";");
}

kvResult cCaseManager::getCase(FXString id, FXString assayId) {
  // SELECT * returns the columns in table order, the same order addCase writes them in.
  return cRecordFamily::run("SELECT * FROM t_gncases" + key(id, assayId) + ";");
}

bool cCaseManager::removeCase(const FXString& id, const FXString& assayId) {
  if (!cRecordFamily::databaseOpen()) return false;
  // The population of this very case: another assay's case of the same id
  // may belong to another population.
  kvResult found = cRecordFamily::run("SELECT population_oid FROM t_gncases" + key(id, assayId) + ";");
  if (!found) return false;
  const FXString population = found->getCellString(0, 0);
  if (!cRecordFamily::run("DELETE FROM t_gncases" + key(id, assayId) + ";")) return false;
  if (population.empty()) return true;
  // Looks for remaining cases of that population under every assay, not only this one.
  kvResult left =
      cRecordFamily::run("SELECT oid FROM t_gncases WHERE population_oid=" + kvQuote(population) + ";");
  // If this check fails, the case is already deleted, yet the call returns false.
  if (!left) return false;
  if (left->getRowCount() == 0) {
    const FXString question = cRecordFamily::text("str_erasepopsolo1") + " " + population + "\n\n" +
                              cRecordFamily::text("str_erasepopsolo2");
    // No is the default button, and only Yes removes the population. The call returns true
    // whichever answer is given.
    if (kvMessage::question(nullptr, MBOX_YES_NO, cRecordFamily::text("str_question"), question, MBOX_CLICKED_NO) ==
        MBOX_CLICKED_YES)
      cRecordFamily::run("DELETE FROM t_gnpopulations WHERE id=" + kvQuote(population) + ";");
  }
  return true;
}
