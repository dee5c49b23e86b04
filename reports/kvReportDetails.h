#pragma once
// The three detail texts that the reports write about a case: the case
// itself, its population and its kit. Written once, used by every report
// that shows them.
#include <fx.h>

#include "sReading.h"

class cDataResult;

// Samples, replicates, factor, age, bleed date, reason, specimen type,
// veterinarian, reading date, technician, and the comments when there are any.
FXString kvCaseDetailText(const sReadingCase& c);

// The population's breeds, program, owner, grower, unit and locations, with
// its birth date first when asked; row is the population's row (null or
// without rows: empty cells).
FXString kvPopulationDetailText(const FXString& populationId, const cDataResult* row, bool withBirthDate);
// The same from the open database's row of the population.
FXString kvPopulationDetailText(const FXString& populationId, bool withBirthDate);

// Assay id and title, both calculations, titers used or not, kit lot and expiry.
FXString kvKitDetailText(const sReading& reading, const sReadingCase& c);
