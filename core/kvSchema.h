#pragma once
// The tables of a new database file and its format version row.
#include <fx.h>

// One SQL text: every table, then the version row, then the reserved tables.
const FXString& kvSchemaSql();
// Format version written by the schema; "1%03d%03d%03d" of it.
extern const char* const KV_DB_VERSION;
const unsigned int KV_DB_VERSION_VALUE = 1001000000u;
