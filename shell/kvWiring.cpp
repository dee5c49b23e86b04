#include "kvWiring.h"

sKvWiring kvWiring;

void kvNotBuilt(const char* what) { fxwarning("Kavrel: %s is not part of this build.\n", what); }

void sKvWiring::openList(kvListKind kind, FXMDIClient* client, FXPopup* menu) const {
  static const char* const names[KV_LIST_COUNT] = {"template list",     "assay list",        "vaccination program list",
                                                   "baseline list",     "veterinarian list", "owner list",
                                                   "grower list",       "breed list"};
  if (kind < 0 || kind >= KV_LIST_COUNT) return;
  if (lists[kind])
    lists[kind](client, menu);
  else
    kvNotBuilt(names[kind]);
}
