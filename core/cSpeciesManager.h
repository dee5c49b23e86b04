#pragma once
// The six animal species a database can belong to.
#include <fx.h>

struct sSpeciesObject {
  FXString name;
  const unsigned char* icon = nullptr;  // GIF picture
  int ageFormat = 7;                    // minor units in one major unit of an age
};

class cSpeciesManager {
public:
  static int getSpeciesCount();
  // The species in their fixed order; the caller deletes the array.
  static sSpeciesObject* getSpeciesList();
  // Whether a species of that name (in any letter case) exists.
  static bool isSpecies(const FXString& name);
  // The name the program shows for a species named in any letter case (a
  // database's lower-case species word); an unknown name as it is.
  static FXString shownName(const FXString& species);
  // Age format of a species named in any letter case; 7 for an unknown name.
  static int getAgeFormat(const FXString& species);
  // The one reading of an age text as a number: its minor units, major ×
  // format + minor, where the major part is the whole number before the
  // first "-" and the minor part the one after it (leading blanks and a sign
  // allowed; a part that is missing or not a number is 0). A text without
  // "-" is its major part alone; with bareIsMinor (an entry being typed), it
  // and a text ending in "-" are minor units alone. An age whose parts or
  // total do not fit in 32 bits is out of range: 0, as for one that is not a
  // number.
  static int ageUnits(const FXString& text, int format, bool bareIsMinor = false);
  // The age text of an entry ("a-b", or minor units alone) in an age format
  // (minor units to a major unit): "%d-%d", the major part at most 999, a
  // negative total as 0-0; a part beyond 32 bits is taken at the limit.
  static FXString ageText(const FXString& entry, int format);
  // The same with the open database's species.
  static FXString ageText(const FXString& entry);
  // Extra SQL for a new database of the species (none for any species).
  static FXString getSpeciesSqlBase(const FXString& species);
};
