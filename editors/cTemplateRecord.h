#pragma once
// A plate template as its editor holds it, without any window: name, date,
// orientation, paired wells, the control set and the case rows; the well
// positions, the control operations and layouts, the stored texts, the plate
// count and the wells the samples take.
#include <fx.h>

#include <functional>
#include <vector>

#include "cDefinitionTexts.h"
#include "cTemplateManager.h"

enum {
  KV_FREE_SLOT = -100,        // a slot without a control; ends a stored list
  KV_NEVER_LAID_OUT = -340,   // in the first slot until the first layout
  KV_MAX_CASE_ROWS = 1000,
  KV_MAX_CASE_COUNT = 1000,
  KV_MAX_REPLICATES = 3,
  KV_MAX_FACTOR = 4,
  KV_MAX_AGE_MAJOR = 999
};

// Where one replicate of one sample stands in the editor's plate table.
struct sSampleWell {
  int caseIndex;  // index in cases
  int sample;     // 1 .. count
  int replicate;  // 0 .. replicates
  int plate;      // 0 ..
  int row;        // 0..7 within the plate
  int column;     // 0..11
};

class cTemplateRecord {
public:
  cTemplateRecord();

  FXString id;
  FXString date;
  int orientation = 1;  // 1 vertical, 2 horizontal
  int alelisa = 1;      // 1 single wells, 2 paired wells
  int layout = 1;       // 1 doubles, 2 triples, 3 custom
  std::vector<sCaseDefs> cases;

  // Paired wells count only on a vertical template.
  bool pairs() const { return alelisa == 2 && orientation == 1; }

  // Well positions by the orientation. A row of the editor's table may lie
  // on any plate below the first, so it is taken modulo 8; a column of -1
  // says that row already is a position.
  int platePositionRow(int position) const;
  int platePositionColumn(int position) const;
  int platePosition(int row, int column) const;

  // The control set.
  bool isControl(int row, int column) const;
  void clearControl(int row, int column);
  // False, the set unchanged, when no control may be added: 50 are placed,
  // or a plate would be left without a free well.
  bool placePositive(int row, int column);
  bool placeNegative(int row, int column);
  void clearAllControls();
  // The standard layout of a number (3: none placed); the layout number is
  // left to the caller.
  void applyLayout(int number);
  bool laidOut() const { return slots[0] != KV_NEVER_LAID_OUT; }
  int controlCount() const { return count; }
  int slot(int index) const { return slots[index]; }
  // The codes in slot order.
  std::vector<int> codes() const;

  // controls_defs and cases_defs as the editor stores them.
  FXString controlsText() const;
  FXString casesText() const;
  // Reads stored texts, trusting nothing: layout 2 gives the triples for the
  // paired-well setting, 3 the codes that name a well (a pair's first well
  // with paired wells), each position once, any other number the doubles;
  // at most 1000 case rows with count, replicates and factor in their limits.
  void readControls(const FXString& text);
  void readCases(const FXString& text);

  // Plate count and free wells on the last plate, as the editor shows them:
  // every case row counts, at least 1 plate.
  long long sampleWells() const;
  sPlateCount plateCount() const;

  // Every sample's wells in fill order over the plates of plateCount(), case
  // rows without an id left out (with no free well, nothing).
  void walkSamples(const std::function<void(const sSampleWell&)>& visit) const;

  // The age text of an entry ("a-b", or minor units alone) in an age
  // format (minor units to a major unit), the major part at most 999.
  static FXString ageText(const FXString& entry, int format);
  // The same with the open database's species.
  static FXString ageText(const FXString& entry);

private:
  bool place(int row, int column, int sign);
  int slots[KV_MAX_CONTROLS];
  int count = 0;
};
