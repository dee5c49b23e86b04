#pragma once
// Ties a table cell to the sample or control value it shows.

class cLocInfo {
public:
  cLocInfo(int caseRow, int valueIndex, int plate, int reading)
      : caseRow(caseRow), valueIndex(valueIndex), plate(plate), hasValue(false), value(0.0), reading(reading) {}
  void setValue(double v) {
    value = v;
    hasValue = true;
  }

  int caseRow;     // >= 0 a case row; -2 positive control; -3 negative control; -1 no case
  int valueIndex;  // sample: index into the case's sample values; control: index within a plate block
  int plate;       // control: plate within its reading; result row: window plate; -1 otherwise
  bool hasValue;
  double value;
  int reading;  // control: reading index; -1 otherwise
};
