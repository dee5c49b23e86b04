#pragma once
// What the readings window shows and decides, as plain functions: the window
// only puts their results into its widgets.
#include <fx.h>

#include <vector>

#include "sEvaluation.h"
#include "sReading.h"

// A cell of a table (-1 where there is none).
struct sTableCell {
  int row = -1;
  int col = -1;
};

// The cell a selection stands for: the first row of the range, or its last
// when the range spans several rows and starts on the current row; the
// column likewise. None (row -1) while a bound is negative (columns only
// when withColumn).
sTableCell kvChosenCell(int firstRow, int lastRow, int currentRow, int firstCol, int lastCol, int currentCol,
                        bool withColumn);

// Plate table 1 spread over its width: 12 columns and a row header.
struct sPlateWidths {
  int header;
  int column;
};
sPlateWidths kvPlateWidths(int tableWidth, int scrollBarWidth);
// The last column of a case list takes what columns 0 to 5 leave.
int kvCaseListLastWidth(int tableWidth, int scrollBarWidth);

// Column 0 of a case list: "(a) P1:E1", the case letters of its row, the
// window plate it starts on (from 0) and its first well.
FXString kvCaseLayoutText(int row, int windowPlate, int startCell, bool pairs, int orientation);
// Chart title of a case: with the population when the chart is made, without
// it when a change retitles it.
FXString kvChartTitle(int windowPlate, const FXString& caseId, const FXString* population, const FXString& assayId);

// The information lines of a selected case.
FXString kvCaseLine(const FXString& caseId, int factor, const FXString& population, const FXString& bleedDate);
FXString kvTemplateLine(const sReading& reading, const sReadingCase& c);
// The line shown while nothing (or a control kind, with its own text) is selected.
FXString kvNoSelectionLine();

// The chart of one case after an evaluation: a group chart (titer groups), a
// bin chart (ratio groups) or a value chart (ratio A of each sample).
struct sCaseChartItem {
  FXString key;
  FXString label;
  double value;
  FXColor color;
};
struct sCaseChart {
  enum Kind { GROUPS, BINS, VALUES } kind = GROUPS;
  std::vector<sCaseChartItem> items;
  FXString hAxisTitle, vAxisTitle;
};
// Each evaluated row of the case falls into the group chart when its titer
// group is valid and the assay has titers, else into the bin chart when its
// bin is valid, else into the value chart. Rows of one kind give that kind's
// chart; rows of several kinds give the kind of the assay (groups when it has
// titers and group limits, else bins when it has bin limits, else values),
// each chart counting only the rows whose value of its kind is valid. A case
// without evaluated rows gives the group chart.
sCaseChart kvCaseChart(const sEvalResult& result, int caseRow, const sReading& reading);

// An OD typed or pasted into a plate cell: "under" and "-.---" (any case)
// read as 0, "over" and "+.+++" as 4.001; otherwise only digits, "-", "+" and
// "." are allowed, and the OD is the longest leading decimal number, a
// negative one as 0. False for an empty or otherwise invalid text.
bool kvOdOfText(const FXString& text, double& od);
// The text of the box that refuses a cell's text: "Invalid", the cell as the
// window names it ("P1:B7") with what it holds, and what an OD is written as.
FXString kvOdRefusal(const FXString& cell, const FXString& text);

