#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cMDIRecordEditor.h"
#include "kvTest.h"

class RecordIds : public kvTest {};

// What the id field's check makes of a typed id, against stored ids.
TEST_F(RecordIds, TypedIdIsAcceptedOnlyWhenNewAndFree) {
  const std::set<std::string> stored = {"A", "B"};
  auto exists = [&](const FXString& id) { return stored.count(id.text()) > 0; };
  const struct {
    const char* typed;
    const char* storedId;
    cMDIRecordEditor::IdCheck check;
  } rows[] = {
      {"A", "A", cMDIRecordEditor::ID_RESTORE},    // the record's own id
      {"", "A", cMDIRecordEditor::ID_RESTORE},     // nothing typed
      {"", "", cMDIRecordEditor::ID_RESTORE},      // a new record, nothing typed
      {"B", "A", cMDIRecordEditor::ID_DUPLICATE},  // another record's id
      {"B", "", cMDIRecordEditor::ID_DUPLICATE},   // a new record under a stored id
      {"C", "A", cMDIRecordEditor::ID_ACCEPT},
      {"C", "", cMDIRecordEditor::ID_ACCEPT},
  };
  for (const auto& r : rows)
    EXPECT_EQ(cMDIRecordEditor::checkTypedId(r.typed, r.storedId, exists), r.check)
        << "'" << r.typed << "' over '" << r.storedId << "'";
}

TEST_F(RecordIds, IdEmptyOnceTrimmedIsSavedUnderTheTitle) {
  const struct {
    const char* typed;
    const char* saved;
  } rows[] = {{"", "Owner #3"},       {"  ", "Owner #3"}, {"\t\n", "Owner #3"}, {"''", "Owner #3"},
              {" Farm ", " Farm "}, {"Farm", "Farm"}};
  for (const auto& r : rows) EXPECT_EQ(cMDIRecordEditor::idToSave(r.typed, "Owner #3"), r.saved) << r.typed;
}
