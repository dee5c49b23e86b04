#include "cSpeciesManager.h"

#include <algorithm>
#include <new>

#include "cDataLink.h"
#include "cRecordFamily.h"
#include "core.h"
#include "kvHooks.h"
#include "kvPlatform.h"

static const struct {
  const char* name;
  int ageFormat;
} species[] = {
    {"Poultry", 7}, {"Bovine", 5}, {"Swine", 5}, {"Equine", 5}, {"Ovine", 5}, {"Others", 5},
};

static const int SPECIES = sizeof(species) / sizeof(species[0]);

int cSpeciesManager::getSpeciesCount() { return SPECIES; }

sSpeciesObject* cSpeciesManager::getSpeciesList() {
  sSpeciesObject* list = new (std::nothrow) sSpeciesObject[SPECIES];
  if (!list) {
    cRecordFamily::memoryError();
    return nullptr;
  }
  for (int i = 0; i < SPECIES; i++) {
    list[i].name = species[i].name;
    list[i].icon = kvHooks.speciesPicture ? kvHooks.speciesPicture(i) : nullptr;
    list[i].ageFormat = species[i].ageFormat;
  }
  return list;
}

int cSpeciesManager::getAgeFormat(const FXString& name) {
  for (const auto& s : species)
    if (comparecase(name, s.name) == 0) return s.ageFormat;
  return 7;
}

FXString cSpeciesManager::ageText(const FXString& entry, int format) {
  const long long u = format > 0 ? format : 7;
  const int dash = entry.find('-');
  long long a = 0, b = 0;
  if (dash < 0 || dash + 1 >= entry.length()) {
    b = kvParseInt32(dash < 0 ? entry : entry.left(dash));
  } else {
    a = kvParseInt32(entry.left(dash));
    b = kvParseInt32(entry.mid(dash + 1, entry.length()));
  }
  const long long total = std::max(0LL, a * u + b);
  return FXString().format("%lld-%lld", std::min<long long>(total / u, 999), total % u);
}

FXString cSpeciesManager::ageText(const FXString& entry) {
  return ageText(entry, getAgeFormat(oDataLink ? oDataLink->getSpecies() : FXString::null));
}

FXString cSpeciesManager::getSpeciesSqlBase(const FXString&) { return FXString::null; }
