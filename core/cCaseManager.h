#pragma once
// Stored cases: groups of samples of one population tested with one assay.
// A case is known by its id together with its assay id.
#include <fx.h>

#include <functional>

#include "cDataResult.h"

class cDataLink;

struct sCaseObject {
  FXString id;
  FXString readingDate;
  FXString assayId;
  FXString populationId;
  FXString populationShown;  // second copy of the population id, for the case browser
  FXString age;
  FXString templateId;
  int count = 0;
};

class cCaseManager {
public:
  static bool caseExists(const FXString& id, const FXString& assayId);
  // A case id no case of that assay has (of any assay when assayId is empty).
  static FXString getNewID(FXString assayId);
  static FXString getNewID();
  // condition: a WHERE text over t_gncases, empty for all cases.
  static int getCaseCount(const FXString& condition);
  static sCaseObject* listCases(const FXString& condition, int* count);
  // Only the rows whose age `keep` accepts, in the order of the query.
  static sCaseObject* listCases(const FXString& condition, int* count,
                                const std::function<bool(const char* age)>& keep);
  // The query of listCases.
  static FXString listSql(const FXString& condition);
  static bool addCase(cDataLink* link, FXString id, FXString reading_oid, FXString readingDate,
                      FXString technician, FXString reason, FXString veterinarian_oid, FXString assay_oid,
                      FXString lot, FXString expirationDate, FXString spType, FXString bleedDate, int replicates,
                      int factor, FXString population_oid, FXString age, int count, FXString template_oid,
                      int orientation, int alelisa, int startPlate, int startCell, int plateCount,
                      FXString controls_defs, FXString data_defs, FXString comments);
  static bool addCase(FXString id, FXString reading_oid, FXString readingDate, FXString technician,
                      FXString reason, FXString veterinarian_oid, FXString assay_oid, FXString lot,
                      FXString expirationDate, FXString spType, FXString bleedDate, int replicates, int factor,
                      FXString population_oid, FXString age, int count, FXString template_oid, int orientation,
                      int alelisa, int startPlate, int startCell, int plateCount, FXString controls_defs,
                      FXString data_defs, FXString comments);
  // The case editor's update.
  static bool setCase(FXString oldId, FXString assayId, FXString newId, FXString reason, FXString veterinarianId,
                      FXString spType, FXString bleedDate, FXString populationId, FXString age, FXString comments);
  // The whole row: the old key, then every column.
  static bool setCase(FXString oldId, FXString oldAssayId, FXString id, FXString reading_oid, FXString readingDate,
                      FXString technician, FXString reason, FXString veterinarian_oid, FXString assay_oid,
                      FXString lot, FXString expirationDate, FXString spType, FXString bleedDate, int replicates,
                      int factor, FXString population_oid, FXString age, int count, FXString template_oid,
                      int orientation, int alelisa, int startPlate, int startCell, int plateCount,
                      FXString controls_defs, FXString data_defs, FXString comments);
  static kvResult getCase(FXString id, FXString assayId);
  // Offers to remove the population the removed case leaves without cases.
  static bool removeCase(const FXString& id, const FXString& assayId);
};
