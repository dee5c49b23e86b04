/*
 * Tests cCaseListRows, which gives the cells of one row in the case list. rowCells turns a case
 * into its fixed columns in a set order. isFixedColumn and extraCriteria pick the search criteria
 * that add a column of their own. readColumns fetches the values of those extra columns for an
 * array of cases from a test database. Each readColumns test stores rows through kvTestDatabase
 * and passes criteria pointers plus a case array with its count. It then checks one vector of
 * cells per criterion, with one cell per case, and the messages kvMessage recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cCaseListRows.h"
#include "cDataLink.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

// Builds a listed case whose stored and shown population are the same id; tests set
// populationShown themselves where the two must differ.
sCaseObject listed(const char* assay, const char* id, const char* population) {
  sCaseObject c;
  c.assayId = assay;
  c.id = id;
  c.populationId = population;
  c.populationShown = population;
  return c;
}

// A criterion on one column of the given table with one from-value and a null to-value, so it
// carries a value; clearValues on it gives the criterion without values used below.
sCriteriaObject criterion(const char* column, int table) {
  sCriteriaObject c;
  c.title = column;
  c.column = column;
  c.table = table;
  c.fromValues.push_back("x");
  c.toValues.push_back(FXString::null);
  return c;
}

// Converts to std::string so the expectations compare against plain string literals.
std::vector<std::string> texts(const std::vector<FXString>& values) {
  std::vector<std::string> out;
  for (const FXString& v : values) out.push_back(v.text());
  return out;
}

class CaseListRows : public kvTest {};

class CaseListRowText : public kvTest {};

TEST_F(CaseListRowText, FixedColumnsInTheirOrder) {
  // The expected order is assay, id, reading date, count, age, the shown population and then the
  // template; populationShown is taken, not populationId.
  sCaseObject c = listed("IBV", "C 1", "P1");
  c.readingDate = "2023-03-01";
  c.count = 12;
  c.age = "8-4";
  c.templateId = "T1";
  c.populationShown = "P1 shown";
  EXPECT_EQ(cCaseListRows::rowCells(c),
            (std::vector<FXString>{"IBV", "C 1", "2023-03-01", "12", "8-4", "P1 shown", "T1"}));
}

// A criterion adds a column only if its column is not one of the seven fixed ones and it has
// values. Here count is dropped as fixed and reason as empty; lot and the population table's
// birthDate stay, in the order given.
TEST_F(CaseListRowText, OnlyColumnsNotShownAddAColumn) {
  const struct {
    const char* column;
    bool fixed;
  } columns[] = {{"id", true},   {"readingDate", true}, {"assay_oid", true}, {"population_oid", true},
                 {"count", true}, {"template_oid", true}, {"age", true},      {"lot", false},
                 {"bleedDate", false}, {"birthDate", false}, {"replicates", false}};
  for (const auto& c : columns) EXPECT_EQ(cCaseListRows::isFixedColumn(c.column), c.fixed) << c.column;

  sCriteriaObject count = criterion("count", sCriteriaObject::CASES);
  sCriteriaObject lot = criterion("lot", sCriteriaObject::CASES);
  sCriteriaObject empty = criterion("reason", sCriteriaObject::CASES);
  empty.clearValues();
  sCriteriaObject birth = criterion("birthDate", sCriteriaObject::POPULATIONS);
  const std::vector<const sCriteriaObject*> extra = cCaseListRows::extraCriteria({&count, &lot, &empty, &birth});
  ASSERT_EQ(extra.size(), 2u);
  EXPECT_EQ(extra[0], &lot);
  EXPECT_EQ(extra[1], &birth);
}

TEST_F(CaseListRows, EachCaseGetsTheFirstValueOfItsOwnKey) {
  kvTestDatabase db;
  // Two rows of one key: the first in table order counts. The same id under
  // another assay has a value of its own. An id stored with an apostrophe is
  // never found, as a lookup of that id alone would not find it.
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases (id,assay_oid,lot,population_oid) VALUES"
                      "('C1','IBV','first','P1'),('C1','NDV','ndv lot','P2'),('C1','IBV','second','P1'),"
                      "('C2','IBV',NULL,'P3'),('O''Brien','IBV','quoted','P1');"));
  ASSERT_TRUE(db.exec("INSERT INTO t_gnpopulations (id,birthDate,owner_oid) VALUES"
                      "('P1','2023-01-01','Farm'),('P2','2023-02-01',''),('P1','1999-01-01','later');"));
  const std::vector<sCaseObject> cases = {listed("IBV", "C1", "P1"), listed("NDV", "C1", "P2"),
                                          listed("IBV", "C2", "P3"), listed("IBV", "O'Brien", "P1"),
                                          listed("IBV", "C9", "P9"), listed("IBV", "C1", "P1")};
  sCriteriaObject lot = criterion("lot", sCriteriaObject::CASES);
  sCriteriaObject birth = criterion("birthDate", sCriteriaObject::POPULATIONS);
  // Trace: the C1 cases of IBV and NDV get "first" and "ndv lot"; C2 has NULL, so "". O'Brien gets
  // no lot, but its population P1 still gives 2023-01-01. C9/P9 match no row, and the repeated
  // first case gets the same cells again.
  const auto values =
      cCaseListRows::readColumns(db.link(), {&lot, &birth}, cases.data(), static_cast<int>(cases.size()));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(texts(values[0]), (std::vector<std::string>{"first", "ndv lot", "", "", "", "first"}));
  EXPECT_EQ(texts(values[1]),
            (std::vector<std::string>{"2023-01-01", "2023-02-01", "", "2023-01-01", "", "2023-01-01"}));
  // A read that succeeds shows no message.
  EXPECT_TRUE(kvMessage::shown.empty());
  // The working tables are gone.
  EXPECT_EQ(db.cell("SELECT count(*) FROM sqlite_temp_master;"), "0");
}

// The unknown column raises one ERROR box, answered No here; its cells stay empty while the next
// criterion is still read for every case.
TEST_F(CaseListRows, AFailedColumnAsksOnceAndStaysEmpty) {
  kvTestDatabase db;
  ASSERT_TRUE(db.exec("INSERT INTO t_gncases (id,assay_oid,lot,population_oid) VALUES('C1','IBV','L1','P1'),"
                      "('C2','IBV','L2','P1');"));
  const std::vector<sCaseObject> cases = {listed("IBV", "C1", "P1"), listed("IBV", "C2", "P1")};
  sCriteriaObject broken = criterion("no_such_column", sCriteriaObject::CASES);
  sCriteriaObject lot = criterion("lot", sCriteriaObject::CASES);
  kvMessage::answers = {MBOX_CLICKED_NO};
  const auto values = cCaseListRows::readColumns(db.link(), {&broken, &lot}, cases.data(), 2);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
  EXPECT_EQ(texts(values[0]), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(texts(values[1]), (std::vector<std::string>{"L1", "L2"}));
}

// With no cases, each criterion still gets a vector, which is empty. With no criteria the outer
// vector is empty, and a closed link gives one empty cell per case, all without a message.
TEST_F(CaseListRows, NothingIsReadWithoutCasesOrColumns) {
  kvTestDatabase db;
  sCriteriaObject lot = criterion("lot", sCriteriaObject::CASES);
  EXPECT_TRUE(cCaseListRows::readColumns(db.link(), {&lot}, nullptr, 0)[0].empty());
  const sCaseObject one = listed("IBV", "C1", "P1");
  EXPECT_TRUE(cCaseListRows::readColumns(db.link(), {}, &one, 1).empty());
  cDataLink closed;
  EXPECT_EQ(texts(cCaseListRows::readColumns(&closed, {&lot}, &one, 1)[0]), (std::vector<std::string>{""}));
  EXPECT_TRUE(kvMessage::shown.empty());
}

}  // namespace
