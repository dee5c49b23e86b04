#pragma once
// The assays of a vaccination program as stored in assays_defs of
// t_vaccines: the count and a CR, then per assay its id and an LF, the bleed
// ages (each followed by TAB) and an LF, the schedule lines (age, vaccine,
// manufacturer, type, route, dose, each followed by TAB, the line ended by
// LF), and a CR. The stored text is trimmed, so its tail may be gone.
#include <fx.h>

#include <vector>

struct sVaccineBlock {
  FXString assay;
  std::vector<FXString> bleeds;                 // at most 30
  std::vector<std::vector<FXString>> schedule;  // at most 30 lines of at most 6 cells
};

class cVaccineDefs {
public:
  enum { ROWS = 30, COLUMNS = 6 };
  // Every block written whole (missing cells empty); schedule cells trimmed.
  // A TAB, CR or LF inside a cell or an id would split it: it becomes a blank.
  static FXString compose(const std::vector<sVaccineBlock>& blocks);
  // The blocks as stored. Reading stops when no text is left for a block,
  // whatever the count says; cells beyond the text are not there.
  static std::vector<sVaccineBlock> parse(const FXString& text);
  // A cell as it can be stored: each TAB and line break a blank.
  static FXString cell(const FXString& text);

  // An assay as one line of the program's choice and list: id, " - ",
  // title, each TAB and line break in them a blank.
  static FXString assayLine(const FXString& id, const FXString& title);

  // A bleed or schedule age as typed, in an age format (minor units to a
  // major unit): empty gives "0-0"; anything but digits and "-" is refused
  // (`refused` set) and gives "0-0"; otherwise the species' age text.
  static FXString ageCell(const FXString& typed, int format, bool& refused);
};
