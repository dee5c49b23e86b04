#pragma once
// The order in which samples take their wells: the free positions of each
// plate in increasing order (pair positions with paired wells), skipping the
// controls, plate after plate. A new reading and the template editor's
// preview both walk it, so they never disagree on a well.
#include <vector>

class cFillOrder {
public:
  // codes: the template's control codes (any order); plates: how many plates
  // the walk may use.
  cFillOrder(const int* codes, int count, bool pairs, int orientation, int plates);

  // Stands on the next free position, this one included. False when the
  // plates are used up.
  bool toFree();
  // Steps past the position stood on.
  void next() { pos++; }

  int plate() const { return plateIndex; }
  int position() const { return pos; }
  // Row-major index (0..95) of the position's well, or of its pair's second.
  int well(bool second = false) const;

private:
  std::vector<int> codes;
  bool pairs;
  int orientation;
  int plates;
  int plateIndex = 0;
  int pos = 0;
};
