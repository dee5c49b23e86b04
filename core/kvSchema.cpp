/*
 * Describes the database layout. One table of names and column lists feeds both kvSchemaColumns,
 * which splits each list into names for lookup, and buildSchema. buildSchema writes the CREATE
 * statements, the version row and ten reserved tables, and kvSchemaSql keeps that script.
 * kvIndexSql stands apart, and each of its statements carries IF NOT EXISTS, so it can run on a
 * file that already has the indexes.
 */
#include "kvSchema.h"

#include <map>
#include <string>

#include "cDefinitionTexts.h"

const char* const KV_DB_VERSION = "1.0";

// Untyped columns without keys or defaults: every value is stored as the
// statement gives it, and files made by every version read the same way.
static const struct {
  const char* name;
  const char* columns;
} TABLES[] = {
    {"t_properties", "property, value"},
    {"t_baselines", "id, solid, params_defs, comments"},
    {"t_templates", "id, date, orientation, alelisa, controls_defs, cases_defs"},
    {"t_assays",
     "id, title, solid, filterA, filterB, factors_defs, calculations_defs, titers_defs, bins_defs, "
     "comments, rules_defs"},
    {"t_vaccines", "id, title, solid, assays_defs, comments"},
    {"t_gncases",
     "id, reading_oid, readingDate, technician, reason, veterinarian_oid, assay_oid, lot, "
     "expirationDate, spType, bleedDate, replicates, factor, population_oid, age, count, template_oid, "
     "orientation, alelisa, startPlate, startCell, plateCount, controls_defs, data_defs, comments"},
    {"t_gnpopulations",
     "id, predId_defs, birthDate, breed1, breed2, owner_oid, grower_oid, vaccine_oid, unit, "
     "location, sublocation, comments"},
    {"t_veterinarians", "id, laboratory, solid, address, city, state, zip, phone, fax, email, comments"},
    {"t_owners", "id, ctperson, solid, address, city, state, zip, phone, fax, email, comments"},
    {"t_growers", "id, ctperson, solid, address, city, state, zip, phone, fax, email, comments"},
    {"t_breeds", "id, title, solid, comments"},
};

const std::vector<FXString>& kvSchemaColumns(const FXString& table) {
  // The map is filled on the first call and kept from then on; a repeated table name would append
  // to the same list.
  static const std::map<std::string, std::vector<FXString>> columns = [] {
    std::map<std::string, std::vector<FXString>> all;
    for (const auto& t : TABLES) {
      std::vector<FXString>& names = all[t.name];
      // Each pass takes one comma-separated field off rest and trims it: "id, solid" yields "id",
      // then "solid".
      FXString rest = t.columns;
      while (!rest.empty()) names.push_back(kvTakeField(rest, ',').trim());
    }
    return all;
  }();
  // An unknown table gets this empty list, so a caller can loop over the result without a check.
  static const std::vector<FXString> none;
  const auto found = columns.find(table.text());
  return found == columns.end() ? none : found->second;
}

static FXString buildSchema() {
  FXString sql;
  for (const auto& t : TABLES) sql += FXString("CREATE TABLE ") + t.name + " (" + t.columns + ");\n";
  // The version row is inserted in the same script, right after t_properties is created.
  sql += FXString("INSERT INTO t_properties VALUES('database_version','") + KV_DB_VERSION + "');\n";
  // Tables t_reserved0 to t_reserved9, each with ten data columns between solid and comments.
  for (int i = 0; i < 10; i++) {
    FXString reserved;
    reserved.format(
        "CREATE TABLE t_reserved%d (id, solid, data0, data1, data2, data3, data4, data5, data6, data7, data8, "
        "data9, comments);\n",
        i);
    sql += reserved;
  }
  return sql;
}

const FXString& kvIndexSql() {
  static const FXString sql =
      "CREATE INDEX IF NOT EXISTS kv_cases_key ON t_gncases(id, assay_oid);"
      "CREATE INDEX IF NOT EXISTS kv_cases_assay ON t_gncases(assay_oid);"
      "CREATE INDEX IF NOT EXISTS kv_cases_reading ON t_gncases(reading_oid);"
      "CREATE INDEX IF NOT EXISTS kv_cases_population ON t_gncases(population_oid);"
      "CREATE INDEX IF NOT EXISTS kv_cases_date ON t_gncases(readingDate);"
      "CREATE INDEX IF NOT EXISTS kv_populations_key ON t_gnpopulations(id);";
  return sql;
}

const FXString& kvSchemaSql() {
  // Built on the first call; each later call returns the same text.
  static const FXString sql = buildSchema();
  return sql;
}
