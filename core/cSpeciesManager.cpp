#include "cSpeciesManager.h"

#include <new>

#include "cRecordFamily.h"
#include "kvHooks.h"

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

FXString cSpeciesManager::getSpeciesSqlBase(const FXString&) { return FXString::null; }
