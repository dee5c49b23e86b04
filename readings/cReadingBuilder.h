#pragma once
// Builds readings without any window: a new reading laid out over freshly
// read plates, or a stored reading from its case rows.
#include <fx.h>

#include <functional>
#include <vector>

#include "sReading.h"

// Column numbers of the rows the builders read.
enum {
  KV_ASSAY_ID = 0, KV_ASSAY_TITLE = 1, KV_ASSAY_FACTORS = 5, KV_ASSAY_CALCULATIONS = 6, KV_ASSAY_TITERS = 7,
  KV_ASSAY_BINS = 8, KV_ASSAY_RULES = 10
};
enum { KV_TEMPLATE_ID = 0, KV_TEMPLATE_ORIENTATION = 2, KV_TEMPLATE_ALELISA = 3, KV_TEMPLATE_CONTROLS = 4,
       KV_TEMPLATE_CASES = 5 };
enum {
  KV_CASE_ID = 0, KV_CASE_READING = 1, KV_CASE_READINGDATE = 2, KV_CASE_TECHNICIAN = 3, KV_CASE_REASON = 4,
  KV_CASE_VETERINARIAN = 5, KV_CASE_ASSAY = 6, KV_CASE_LOT = 7, KV_CASE_EXPDATE = 8, KV_CASE_SPTYPE = 9,
  KV_CASE_BLEEDDATE = 10, KV_CASE_REPLICATES = 11, KV_CASE_FACTOR = 12, KV_CASE_POPULATION = 13, KV_CASE_AGE = 14,
  KV_CASE_COUNT = 15, KV_CASE_TEMPLATE = 16, KV_CASE_ORIENTATION = 17, KV_CASE_ALELISA = 18,
  KV_CASE_STARTPLATE = 19, KV_CASE_STARTCELL = 20, KV_CASE_PLATECOUNT = 21, KV_CASE_CONTROLS = 22,
  KV_CASE_DATA = 23, KV_CASE_COMMENTS = 24
};

// Breeds of a population: false when there is no such population.
using kvBreedLookup = std::function<bool(const FXString& population, FXString& breed1, FXString& breed2)>;

struct sNewReadingInfo {
  FXString lot;
  FXString expDate;
  FXString technician;
  FXString readingDate;  // "%Y-%m-%d"
  FXString readingId;
  FXString noBreed;      // breeds of a population that does not exist
  kvBreedLookup breeds;  // may be empty: every population then lacks breeds
};

class cReadingBuilder {
public:
  // Assay fields from a t_assays row (a missing row leaves them empty or 0).
  static void parseAssay(sReading& reading, const cDataResult* assayRow);

  // A new reading: the template's cases laid over the plates (96 ODs each, row
  // by row) in fill order, skipping control wells. Takes the two rows; the
  // plates stay the caller's. False when something is missing, or a case
  // needs more values than can be held.
  static bool buildNew(sReading& reading, kvResult assayRow, kvResult templateRow, int plateCount,
                       const double* const* plates, const sNewReadingInfo& info);

  // A stored reading from its t_gncases rows (ordered by start plate and cell)
  // and the rows of its assay and template (either may be missing). A row
  // whose sizes or places are out of range is left out and its case id added
  // to refused. False when no case is left.
  static bool buildLoaded(sReading& reading, const cDataResult* caseRows, kvResult assayRow,
                          kvResult templateRow, int readingIndex, const kvBreedLookup& breeds,
                          std::vector<FXString>* refused = nullptr);
  // The same from the rows of caseRows named by rowIndexes, in that order.
  static bool buildLoaded(sReading& reading, const cDataResult* caseRows, const std::vector<int>& rowIndexes,
                          kvResult assayRow, kvResult templateRow, int readingIndex,
                          const kvBreedLookup& breeds, std::vector<FXString>* refused);

  // Reads the values of a stored data_defs line ("v v v"): exactly count values,
  // a missing one as 0.
  static void readValues(const FXString& line, long long count, std::vector<double>& values);
};
