#pragma once
// The rows of the case browser's case list, without a window: the text of a
// row, which criteria of a detailed search add a column, and the values of
// those columns read from the database.
#include <fx.h>

#include <vector>

#include "cCaseManager.h"
#include "sCriteriaObject.h"

class cDataLink;

class cCaseListRows {
public:
  // Assay id, case id, reading date, sample count, age, population id,
  // template id.
  static std::vector<FXString> rowCells(const sCaseObject& c);
  // A criterion over a column the fixed columns already show.
  static bool isFixedColumn(const FXString& column);
  // The criteria that add a column after a detailed search, in list order.
  static std::vector<const sCriteriaObject*> extraCriteria(const std::vector<const sCriteriaObject*>& criteria);
  // For each criterion, one value per case: the column of the first row in
  // table order whose key is the case's (case id and assay id for a case
  // criterion, population id for a population criterion), empty when there
  // is none. One statement per column; a column whose statement was given up
  // stays empty.
  static std::vector<std::vector<FXString>> readColumns(cDataLink* link,
                                                        const std::vector<const sCriteriaObject*>& criteria,
                                                        const sCaseObject* cases, int count);
};
