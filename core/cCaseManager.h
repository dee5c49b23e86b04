#pragma once
// Stored cases: groups of samples of one population tested with one assay.
// A case is known by its id together with its assay id.
#include <fx.h>

#include <functional>
#include <memory>
#include <vector>

#include "cDataResult.h"

class cDataLink;

// One found case. Its texts belong to the cCaseList that holds it (or to
// whoever made the case by hand) and are never null.
struct sCaseObject {
  const char* id = "";
  const char* readingDate = "";
  const char* assayId = "";
  const char* populationId = "";
  const char* populationShown = "";  // the population id again, for the case browser
  const char* age = "";
  const char* templateId = "";
  int count = 0;
};

// The cases of one search, in the order of its query. The texts of all of
// them share a few large blocks: a list of 100,000 cases is not 700,000 texts
// allocated and released one by one.
class cCaseList {
public:
  cCaseList() = default;
  cCaseList(cCaseList&& other) noexcept;
  cCaseList& operator=(cCaseList&& other) noexcept;
  ~cCaseList();

  int size() const { return static_cast<int>(cases.size()); }
  bool empty() const { return cases.empty(); }
  const sCaseObject& operator[](int i) const { return cases[static_cast<size_t>(i)]; }
  const sCaseObject* data() const { return cases.data(); }
  const sCaseObject* begin() const { return cases.data(); }
  const sCaseObject* end() const { return cases.data() + cases.size(); }
  // Adds a case, its texts copied into the list; a null text is kept as "".
  void add(const char* id, const char* readingDate, const char* assayId, const char* populationId,
           const char* populationShown, const char* age, const char* templateId, int count);

private:
  std::vector<sCaseObject> cases;
  // Blocks never move once made, so the cases' texts stay where they are
  // while the list grows and when it is moved.
  std::vector<std::unique_ptr<char[]>> blocks;  // each kCaseBlock long
  std::vector<std::unique_ptr<char[]>> large;   // a text longer than a block, alone
  size_t used = 0, room = 0;                    // of the last block
  const char* keep(const char* text);
  void release();
};

class cCaseManager {
public:
  static bool caseExists(const FXString& id, const FXString& assayId);
  // A case id no case of that assay has (of any assay when assayId is empty).
  static FXString getNewID(FXString assayId);
  static FXString getNewID();
  // condition: a WHERE text over t_gncases, empty for all cases. One query:
  // the list's size is the number of cases it read.
  // Empty when none matched or no database is open.
  static cCaseList listCases(const FXString& condition);
  // Only the rows whose age `keep` accepts, in the order of the query.
  static cCaseList listCases(const FXString& condition, const std::function<bool(const char* age)>& keep);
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
