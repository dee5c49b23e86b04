#pragma once
// Stored cases made up in bulk, for the benchmarks.
#include <fx.h>

#include <utility>
#include <vector>

class cDataLink;

// The assay "AEV.qmv" every generated case is read with (calculation A a
// corrected S/P with a 0.15 cut-off, titers and bins), as SQL.
extern const char* const kvGeneratedAssaySql;

// Stores the assay above, the template "T1" and `count` cases "C0", "C1", …
// of 12 samples each without replicates: 100 cases to a reading ("R<i/100>"),
// seven to a plate, ODs spread over every class. A thousand cases to a
// transaction; false when a statement failed.
bool kvStoreGeneratedCases(cDataLink* link, int count);

// Every `step`-th of the first `count` generated cases, as (assay, case id)
// in the order a selection lists them.
std::vector<std::pair<FXString, FXString>> kvGeneratedSelection(int count, int step = 1);
