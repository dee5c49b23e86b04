#pragma once
// The tables of a new database file and its format version row.
#include <fx.h>

#include <vector>

// One SQL text: every table, then the version row, then the reserved tables.
const FXString& kvSchemaSql();
// The indexes of the lookups the program makes. Not part of the schema text:
// made with every new file and when an older file is opened; a file without
// them reads the same, only slower.
const FXString& kvIndexSql();
// The columns of a table of the schema by name, in table order; none for a
// table it lacks. A file of another program's making may hold them in
// another order: its rows are read by these names.
const std::vector<FXString>& kvSchemaColumns(const FXString& table);
// Columns of the stored rows the program reads by position, in table order.
enum {
  KV_ASSAY_ID, KV_ASSAY_TITLE, KV_ASSAY_SOLID, KV_ASSAY_FILTERA, KV_ASSAY_FILTERB, KV_ASSAY_FACTORS,
  KV_ASSAY_CALCULATIONS, KV_ASSAY_TITERS, KV_ASSAY_BINS, KV_ASSAY_COMMENTS, KV_ASSAY_RULES
};
enum {
  KV_TEMPLATE_ID, KV_TEMPLATE_DATE, KV_TEMPLATE_ORIENTATION, KV_TEMPLATE_ALELISA, KV_TEMPLATE_CONTROLS,
  KV_TEMPLATE_CASES
};
enum {
  KV_CASE_ID, KV_CASE_READING, KV_CASE_READINGDATE, KV_CASE_TECHNICIAN, KV_CASE_REASON, KV_CASE_VETERINARIAN,
  KV_CASE_ASSAY, KV_CASE_LOT, KV_CASE_EXPDATE, KV_CASE_SPTYPE, KV_CASE_BLEEDDATE, KV_CASE_REPLICATES, KV_CASE_FACTOR,
  KV_CASE_POPULATION, KV_CASE_AGE, KV_CASE_COUNT, KV_CASE_TEMPLATE, KV_CASE_ORIENTATION, KV_CASE_ALELISA,
  KV_CASE_STARTPLATE, KV_CASE_STARTCELL, KV_CASE_PLATECOUNT, KV_CASE_CONTROLS, KV_CASE_DATA, KV_CASE_COMMENTS
};
enum {
  KV_POP_ID, KV_POP_PREDECESSORS, KV_POP_BIRTHDATE, KV_POP_BREED1, KV_POP_BREED2, KV_POP_OWNER, KV_POP_GROWER,
  KV_POP_VACCINE, KV_POP_UNIT, KV_POP_LOCATION, KV_POP_SUBLOCATION, KV_POP_COMMENTS
};

// Format version written by the schema; "1%03d%03d%03d" of it.
extern const char* const KV_DB_VERSION;
const unsigned int KV_DB_VERSION_VALUE = 1001000000u;
