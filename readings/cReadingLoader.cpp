#include "cReadingLoader.h"

#include <memory>

#include "cDataLink.h"
#include "kvSql.h"

const char* const cReadingLoader::ORDER_PLATES = "(startPlate*100+startCell) ASC";
const char* const cReadingLoader::ORDER_ASSAY_PLATES = "assay_oid ASC,(startPlate*100+startCell) ASC";

// The chosen cases go into a temporary table: one OR term per case makes
// SQLite refuse selections of about a thousand cases.
static const char* const kChosen =
    "EXISTS (SELECT 1 FROM temp.kv_chosen c WHERE c.assay_oid=t_gncases.assay_oid AND c.id=t_gncases.id)";

std::pair<FXString, FXString> cReadingLoader::selectionItem(const FXString& text) {
  int tab = text.find('\t');
  if (tab < 0) return {text, FXString::null};
  int tab2 = text.find('\t', tab + 1);
  return {text.left(tab), text.mid(tab + 1, (tab2 < 0 ? text.length() : tab2) - tab - 1)};
}

int cReadingLoader::load(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                         std::vector<sReading>& readings, const char* order) {
  readings.clear();
  if (!link || selection.empty()) return KV_LOAD_NONE;
  FXString fill = "DROP TABLE IF EXISTS temp.kv_chosen;CREATE TEMP TABLE kv_chosen(assay_oid,id);";
  for (const auto& item : selection)
    fill += "INSERT INTO temp.kv_chosen VALUES(" + kvQuote(item.first) + "," + kvQuote(item.second) + ");";
  cDataResult* filled = link->execute(fill);
  if (!filled) return KV_LOAD_NONE;
  delete filled;

  std::unique_ptr<cDataResult> ids(link->execute(FXString("SELECT DISTINCT reading_oid FROM t_gncases WHERE ") +
                                                 kChosen + " ORDER BY assay_oid ASC;"));
  int status = ids && ids->getRowCount() > 0 ? KV_LOAD_OK : KV_LOAD_NONE;
  kvBreedLookup breeds = [link](const FXString& population, FXString& b1, FXString& b2) {
    std::unique_ptr<cDataResult> pop(link->execute("SELECT * FROM t_gnpopulations WHERE id=" + kvQuote(population) + ";"));
    if (!pop || pop->getRowCount() == 0) return false;
    b1 = pop->getCellString(0, 3);
    b2 = pop->getCellString(0, 4);
    return true;
  };
  for (int i = 0; status == KV_LOAD_OK && i < ids->getRowCount(); i++) {
    FXString readingId = ids->getCellString(i, 0);
    std::unique_ptr<cDataResult> rows(link->execute(FXString("SELECT * FROM t_gncases WHERE ") + kChosen +
                                                    " AND reading_oid=" + kvQuote(readingId) + " ORDER BY " + order +
                                                    ";"));
    if (!rows || rows->getRowCount() == 0) continue;
    cDataResult* assay =
        link->execute("SELECT * FROM t_assays WHERE id=" + kvQuote(rows->getCellString(0, KV_CASE_ASSAY)) + ";");
    cDataResult* templ = link->execute("SELECT * FROM t_templates WHERE id=" +
                                       kvQuote(rows->getCellString(0, KV_CASE_TEMPLATE)) + ";");
    sReading reading;
    if (!cReadingBuilder::buildLoaded(reading, rows.get(), assay, templ, static_cast<int>(readings.size()), breeds))
      continue;
    if (!readings.empty() && reading.pairs != readings.front().pairs) status = KV_LOAD_INCOMPATIBLE;
    readings.push_back(std::move(reading));
  }
  delete link->execute("DROP TABLE IF EXISTS temp.kv_chosen;");
  if (status != KV_LOAD_OK || readings.empty()) {
    readings.clear();
    return status == KV_LOAD_INCOMPATIBLE ? KV_LOAD_INCOMPATIBLE : KV_LOAD_NONE;
  }
  return KV_LOAD_OK;
}
