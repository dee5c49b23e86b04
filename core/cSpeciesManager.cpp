/*
 * Answers species questions from one fixed table of names and age formats, matching a name in any
 * letter case with comparecase; an unknown name falls back to itself or to format 7. Ages are
 * counted in minor units: ageUnits reads an age text into that number, and ageText rewrites a
 * typed entry as a normalised "major-minor" text, using the open database's species when no format
 * is given.
 */
#include "cSpeciesManager.h"

#include <algorithm>
#include <climits>
#include <new>

#include "cDataLink.h"
#include "cRecordFamily.h"
#include "core.h"
#include "kvHooks.h"
#include "kvPlatform.h"

// The order here is the index passed to the speciesPicture hook and the order of getSpeciesList;
// ageFormat is the number of minor units in one major unit.
static const struct {
  const char* name;
  int ageFormat;
} species[] = {
    {"Poultry", 7}, {"Bovine", 5}, {"Swine", 5}, {"Equine", 5}, {"Ovine", 5}, {"Others", 5},
};

static const int SPECIES = sizeof(species) / sizeof(species[0]);

int cSpeciesManager::getSpeciesCount() { return SPECIES; }

sSpeciesObject* cSpeciesManager::getSpeciesList() {
  // Allocated without throwing, so a failed allocation is reported through memoryError and returns
  // nullptr instead of raising an exception.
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

bool cSpeciesManager::isSpecies(const FXString& name) {
  for (const auto& s : species)
    if (comparecase(name, s.name) == 0) return true;
  return false;
}

FXString cSpeciesManager::shownName(const FXString& name) {
  for (const auto& s : species)
    if (comparecase(name, s.name) == 0) return s.name;
  return name;
}

int cSpeciesManager::getAgeFormat(const FXString& name) {
  for (const auto& s : species)
    if (comparecase(name, s.name) == 0) return s.ageFormat;
  return 7;
}

// The whole number at the start of an age part; false when it does not fit
// in 32 bits.
static bool agePart(const char* s, long long& value) {
  value = 0;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
  const bool negative = *s == '-';
  if (*s == '+' || *s == '-') s++;
  for (; *s >= '0' && *s <= '9'; s++) {
    value = value * 10 + (*s - '0');
    // Stops as soon as the value passes 2147483648, so the running value cannot grow without
    // bound; 2147483648 itself is kept because "-2147483648" is INT_MIN.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  return value >= INT_MIN && value <= INT_MAX;
}

int cSpeciesManager::ageUnits(const FXString& text, int format, bool bareIsMinor) {
  const int dash = text.find('-');
  // With bareIsMinor, "12" and "12-" are both minor units alone; without it, "12-" is not bare and
  // reads as major 12 with minor 0.
  const bool bare = dash < 0 || (bareIsMinor && dash + 1 >= text.length());
  long long major = 0, minor = 0;
  bool inRange;
  if (bare && bareIsMinor) {
    inRange = agePart(text.left(dash < 0 ? text.length() : dash).text(), minor);
  } else if (bare) {
    inRange = agePart(text.text(), major);
  } else {
    inRange = agePart(text.left(dash).text(), major) && agePart(text.text() + dash + 1, minor);
  }
  // Example: format 5 and "2-3" give 2*5+3 = 13; "12" gives 60, or 12 with bareIsMinor.
  const long long units = major * format + minor;
  if (!inRange || units < INT_MIN || units > INT_MAX) return 0;
  return static_cast<int>(units);
}

// A typed entry is normalised, not read as a stored age: a part too large
// for 32 bits is taken at the limit, so the major part shows 999 as for any
// other large entry.
FXString cSpeciesManager::ageText(const FXString& entry, int format) {
  // A format of 0 or less falls back to 7, so the division below never divides by zero. Example
  // with 7: "15" gives 2-1, and "1-9" is 16 units, which gives 2-2.
  const long long u = format > 0 ? format : 7;
  const int dash = entry.find('-');
  long long a = 0, b = 0;
  if (dash < 0 || dash + 1 >= entry.length()) {
    b = kvParseInt32(dash < 0 ? entry : entry.left(dash));
  } else {
    a = kvParseInt32(entry.left(dash));
    b = kvParseInt32(entry.mid(dash + 1, entry.length()));
  }
  // A negative total prints as 0-0; only the major part is capped at 999, and the minor part stays
  // total % u.
  const long long total = std::max(0LL, a * u + b);
  return FXString().format("%lld-%lld", std::min<long long>(total / u, 999), total % u);
}

FXString cSpeciesManager::ageText(const FXString& entry) {
  // With no data link the null name is unknown, so format 7 applies.
  return ageText(entry, getAgeFormat(oDataLink ? oDataLink->getSpecies() : FXString::null));
}

FXString cSpeciesManager::getSpeciesSqlBase(const FXString&) { return FXString::null; }
