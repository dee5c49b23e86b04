#pragma once
// Turns what the case browser's searches hold into a condition over the
// stored cases and lists the cases that meet it.
#include <fx.h>

#include <vector>

#include "cCaseManager.h"
#include "sCriteriaObject.h"

class cCaseSelector {
public:
  static int getCriteriaCount();
  // Every criterion of the detailed search, without values; the caller owns
  // the array (delete[]). Null when memory ran out.
  static sCriteriaObject* listCriteria();

  // Dates may be typed without leading zeros, or as a year and month or a
  // year alone; a date that is none is refused with a box naming its field,
  // and the search finds nothing.
  // assays: the chosen assay ids in list order; none: every assay.
  static cCaseList makeQuickSelection(FXString caseFrom, FXString caseTo, FXString populationFrom,
                                      FXString populationTo, FXString dateFrom, FXString dateTo,
                                      const std::vector<FXString>& assays = {});
  static cCaseList makeAllSelection();
  // criteria: every item carries an sCriteriaObject as its data.
  static cCaseList makeSelection(FXIconList* criteria);

  // The condition of a quick search; assays: the chosen assay ids in list order.
  static FXString quickCondition(FXString caseFrom, FXString caseTo, FXString populationFrom,
                                 FXString populationTo, FXString dateFrom, FXString dateTo,
                                 const std::vector<FXString>& assays);
  // The condition of a detailed search over the criteria with values; the
  // age takes no part in it.
  static FXString detailedCondition(const std::vector<const sCriteriaObject*>& criteria);
  // The detailed search: the condition, then the age filter.
  static cCaseList select(const std::vector<const sCriteriaObject*>& criteria);
};
