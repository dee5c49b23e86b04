#pragma once
// Builds readings without any window: a new reading laid out over freshly
// read plates, or a stored reading from its case rows.
#include <fx.h>

#include <functional>
#include <vector>

#include "kvSchema.h"
#include "sReading.h"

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
  // needs more wells than the plates hold.
  static bool buildNew(sReading& reading, kvResult assayRow, kvResult templateRow, int plateCount,
                       const double* const* plates, const sNewReadingInfo& info);

  // Whether a stored case's sizes and places fit the plates a reading can
  // have (w wells a sample, `positions` positions a plate); the loader
  // leaves out a case that does not.
  struct sPlaces {
    int count, replicates, plateCount, startPlate, startCell;
  };
  static bool placesFit(const sPlaces& c, int w, int positions);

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
};
