#pragma once
// Stored cases made up in bulk, for the benchmarks.
#include <fx.h>

#include <string>
#include <utility>
#include <vector>

class cDataLink;

// The assay "AEV.qmv" every generated case is read with (calculation A a
// corrected S/P with a 0.15 cut-off, titers and bins), as SQL.
extern const char* const kvGeneratedAssaySql;

// Stores the assay above, the template "T1" and `count` cases "C0", "C1", …
// of 12 samples each without replicates: `perReading` cases to a reading
// ("R<i/perReading>"), seven to a plate, ODs spread over every class. A
// thousand cases to a transaction; false when a statement failed.
bool kvStoreGeneratedCases(cDataLink* link, int count, int perReading = 100);

// Every `step`-th of the first `count` generated cases, as (assay, case id)
// in the order a selection lists them.
std::vector<std::pair<FXString, FXString>> kvGeneratedSelection(int count, int step = 1);

// A poultry database file as a lab's grows, made as the program makes one
// (the poultry kits) and filled through SQLite's own interface in one
// transaction, so that 200,000 cases take seconds: `cases` cases of 12
// samples, ids "C<100000+i>", in readings "R<i/90>" of 90 cases spread over
// eleven assays and two years of reading dates; a population "P<i/10>" for
// every ten cases, of five breeds "B<k>" and an owner "Owner <k>" for every
// fifty populations, with their breed and owner records. False when the file
// could not be made.
bool kvWriteLabFile(const std::string& file, int cases);
// The key (assay id, case id) of the lab file's case i.
std::pair<FXString, FXString> kvLabCase(int i);

// One SQL text of `count` bare cases "S<i>" of "AEV.qmv" in readings
// "SR<i/90>", each on a population "Q<i>" of its own, and those populations:
// stored cases for a test to show that a work does not walk them.
std::string kvBareCasesSql(int count);
