#pragma once
// The built-in assay kits of each species.
#include <fx.h>

#include <vector>

// One kit: the texts of a t_assays row, in its column order, before storing.
struct sKitObject {
  FXString id, title, solid, filterA, filterB, factors_defs, calculations_defs, titers_defs, bins_defs, comments,
      rules_defs;
};

// The kits of a lower-case species word, in their fixed order (none for
// species without kits).
std::vector<sKitObject> kvKitList(const FXString& species);
