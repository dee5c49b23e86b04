#include "cReadingLoader.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "cDataLink.h"
#include "cLanguage.h"
#include "cSortList.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSql.h"

const char* const cReadingLoader::ORDER_PLATES = "(startPlate*100+startCell) ASC";
const char* const cReadingLoader::ORDER_ASSAY_PLATES = "assay_oid ASC,(startPlate*100+startCell) ASC";

// The chosen cases go into a temporary table (one OR term per case makes
// SQLite refuse selections of about a thousand cases), which drives the
// query: each is looked up by its id and assay, so the cost follows the
// selection, not the cases stored.
static const char* const kChosen =
    " FROM temp.kv_chosen CROSS JOIN t_gncases ON t_gncases.id=chosen_id AND t_gncases.assay_oid=chosen_assay";
static const char* const kBreed = "(SELECT ";
// The case's population id compared as a bound text of it would be.
static const char* const kBreedOf = " FROM t_gnpopulations WHERE id=CAST(ifnull(t_gncases.population_oid,'') AS TEXT))";
// Rows bound per INSERT; well below SQLite's limit of parameters.
static const size_t kChosenPerInsert = 200;
// Damaged cases named in the message; the rest are counted.
static const size_t kNamedRefused = 20;


static std::string key(const FXString& s) { return s.text() ? std::string(s.text(), s.length()) : std::string(); }

std::vector<std::pair<FXString, FXString>> cReadingLoader::selectedItems(const cSortList& list) {
  std::vector<std::pair<FXString, FXString>> selection;
  for (int i = 0; i < list.getNumItems(); i++)
    if (list.isItemSelected(i)) selection.push_back({list.getCell(i, 0), list.getCell(i, 1)});
  return selection;
}

// Fills temp.kv_chosen with the selection, values bound as the record
// managers store them (trimmed, without apostrophes).
static bool fillChosen(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection) {
  kvResult made = link->query(
      "DROP TABLE IF EXISTS temp.kv_chosen;"
      "CREATE TEMP TABLE kv_chosen(chosen_assay,chosen_id,PRIMARY KEY(chosen_assay,chosen_id));");
  if (!made) return false;
  for (size_t from = 0; from < selection.size(); from += kChosenPerInsert) {
    FXString sql = "INSERT OR IGNORE INTO temp.kv_chosen VALUES";
    std::vector<FXString> values;
    for (size_t i = from; i < selection.size() && i < from + kChosenPerInsert; i++) {
      sql += i == from ? "(?,?)" : ",(?,?)";
      values.push_back(kvClean(selection[i].first));
      values.push_back(kvClean(selection[i].second));
    }
    kvResult added = link->queryBound(sql + ";", values);
    if (!added) return false;
  }
  return true;
}

FXString cReadingLoader::refusedText(const std::vector<FXString>& refused) {
  FXString text = kvText("str_reading_damagedcse") + "\n";
  for (size_t i = 0; i < refused.size() && i < kNamedRefused; i++) text += "\n" + refused[i];
  if (refused.size() > kNamedRefused) text += FXStringFormat("\n(+%d)", static_cast<int>(refused.size() - kNamedRefused));
  return text;
}

static void tellRefused(const std::vector<FXString>& refused) {
  if (refused.empty()) return;
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), cReadingLoader::refusedText(refused));
}

int cReadingLoader::load(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                         std::vector<sReading>& readings, const char* order, sLoadNotes* notes) {
  readings.clear();
  if (notes) notes->refused.clear();
  if (!link || !link->isOpened() || selection.empty()) return KV_LOAD_NONE;
  if (!fillChosen(link, selection)) {
    link->query("DROP TABLE IF EXISTS temp.kv_chosen;", false);
    return KV_LOAD_NONE;
  }

  // Every chosen row at once, grouped by reading, each group in the order
  // asked for, ties in stored order. Each row brings its population's breeds
  // (the first row of that id, as a lookup of it finds it) and its place in
  // the table: one statement instead of one a population.
  kvResult rows = link->query(FXString("SELECT t_gncases.*,") + kBreed + "breed1" + kBreedOf + "," + kBreed +
                              "breed2" + kBreedOf + ",t_gncases.oid" + kChosen + " ORDER BY reading_oid ASC," + order +
                              ",t_gncases.oid ASC;");
  link->query("DROP TABLE IF EXISTS temp.kv_chosen;", false);
  if (!rows || rows->getRowCount() == 0) return KV_LOAD_NONE;

  struct sGroup {
    long long first = 0;  // place of its first stored chosen case
    std::string assay;    // the assay of that case
    std::vector<int> rows;
  };
  std::map<std::string, sGroup> byReading;
  struct sBreeds {
    FXString breed1, breed2;
  };
  std::map<std::string, sBreeds> known;
  const int breed1 = KV_CASE_COMMENTS + 1, breed2 = KV_CASE_COMMENTS + 2, place = KV_CASE_COMMENTS + 3;
  for (int r = 0; r < rows->getRowCount(); r++) {
    sGroup& group = byReading[key(rows->getCellString(r, KV_CASE_READING))];
    const long long at = rows->getCellLongInt(r, place);
    if (group.rows.empty() || at < group.first) {
      group.first = at;
      group.assay = key(rows->getCellString(r, KV_CASE_ASSAY));
    }
    group.rows.push_back(r);
    const FXString population = rows->getCellString(r, KV_CASE_POPULATION);
    if (!known.count(key(population)))
      known.emplace(key(population), sBreeds{rows->getCellString(r, breed1), rows->getCellString(r, breed2)});
  }
  kvBreedLookup breeds = [&known](const FXString& population, FXString& b1, FXString& b2) {
    auto it = known.find(key(population));
    if (it == known.end()) return false;
    b1 = it->second.breed1;
    b2 = it->second.breed2;
    return true;
  };
  // The readings in the order of their assays (compared byte by byte), each
  // with the assay of its first stored chosen case, ties in stored order.
  std::vector<const sGroup*> ordered;
  for (const auto& g : byReading) ordered.push_back(&g.second);
  std::sort(ordered.begin(), ordered.end(), [](const sGroup* a, const sGroup* b) {
    const int c = a->assay.compare(b->assay);
    return c != 0 ? c < 0 : a->first < b->first;
  });

  // Readings of one assay or template share its row: read once, a copy each.
  std::map<std::string, kvResult> assays, templates;
  auto definition = [link](std::map<std::string, kvResult>& read, const char* sql, const FXString& id) {
    auto it = read.find(key(id));
    if (it == read.end()) it = read.emplace(key(id), link->queryBound(sql, {id})).first;
    return it->second ? it->second->copy() : kvResult();
  };

  std::vector<FXString> refused;
  bool mixed = false;
  readings.reserve(ordered.size());  // never copied while growing
  for (const sGroup* group : ordered) {
    const int first = group->rows.front();
    kvResult assay =
        definition(assays, "SELECT * FROM t_assays WHERE id=?;", rows->getCellString(first, KV_CASE_ASSAY));
    kvResult templ =
        definition(templates, "SELECT * FROM t_templates WHERE id=?;", rows->getCellString(first, KV_CASE_TEMPLATE));
    sReading reading;
    if (!cReadingBuilder::buildLoaded(reading, rows.get(), group->rows, std::move(assay), std::move(templ),
                                      static_cast<int>(readings.size()), breeds, &refused))
      continue;
    // Paired and single wells cannot share one window: the pair mode, as the
    // writer decides it, must be the first reading's.
    if (!readings.empty() && reading.pairMode() != readings.front().pairMode()) mixed = true;
    readings.push_back(std::move(reading));
  }
  if (notes) {
    notes->refused = refused;
    if (mixed) return KV_LOAD_INCOMPATIBLE;
    return readings.empty() ? KV_LOAD_NONE : KV_LOAD_OK;
  }
  tellRefused(refused);
  if (mixed) {
    readings.clear();
    return KV_LOAD_INCOMPATIBLE;
  }
  return readings.empty() ? KV_LOAD_NONE : KV_LOAD_OK;
}
