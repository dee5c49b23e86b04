#include <gtest/gtest.h>

#include <memory>

#include "cDataLink.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"

namespace {

std::string text(const FXString& s) { return s.text() ? s.text() : ""; }

class BoundValues : public kvTest {};

}  // namespace

TEST_F(BoundValues, ValuesAreNeverSqlText) {
  kvTestDatabase db;
  cDataLink* link = db.link();
  // Apostrophes, SQL and line feeds are stored exactly as given.
  const FXString odd = "x'); DROP TABLE t_gncases; --\n";
  kvResult added = link->queryBound("INSERT INTO t_gncases (id, assay_oid, data_defs) VALUES (?,?,?);", {odd, "A", ""});
  ASSERT_TRUE(added);
  EXPECT_EQ(link->getAffectedRowCount(), 1);
  kvResult found =
      link->queryBound("SELECT id, data_defs, comments FROM t_gncases WHERE id=? AND assay_oid=?;", {odd, "A"});
  ASSERT_TRUE(found);
  ASSERT_EQ(found->getRowCount(), 1);
  ASSERT_EQ(found->getFieldCount(), 3);
  EXPECT_EQ(text(found->getFieldName(0)), "id");
  EXPECT_EQ(text(found->getCellString(0, 0)), text(odd));
  EXPECT_STREQ(found->getCell(0, 1), "");   // empty text
  EXPECT_EQ(found->getCell(0, 2), nullptr);  // SQL NULL, as in a table result
  EXPECT_EQ(found->getCell(1, 0), nullptr);

  // No row: an empty result, not a failure.
  kvResult none = link->queryBound("SELECT id FROM t_gncases WHERE id=?;", {"nosuch"});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->getRowCount(), 0);
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(BoundValues, FailuresAreReportedLikeTexts) {
  kvTestDatabase db;
  cDataLink* link = db.link();
  // A second statement would run without its values: refused, nothing runs.
  db.exec("INSERT INTO t_templates (id) VALUES ('T1');");
  const std::string before = db.cell("SELECT COUNT(*) FROM t_templates;");
  EXPECT_EQ(link->queryBound("DELETE FROM t_templates; DELETE FROM t_assays;", {}, false), nullptr);
  EXPECT_EQ(db.cell("SELECT COUNT(*) FROM t_templates;"), before);
  EXPECT_FALSE(link->getLastError().empty());
  EXPECT_EQ(link->queryBound("SELECT nosuch FROM t_gncases WHERE id=?;", {"a"}, false), nullptr);
  EXPECT_TRUE(kvMessage::shown.empty());
  // Shown: the box of the database link; Yes tries again, No gives up.
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_NO};
  EXPECT_EQ(link->queryBound("SELECT nosuch FROM t_gncases;", {}), nullptr);
  EXPECT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
  // A closed link runs nothing.
  cDataLink closed;
  EXPECT_EQ(closed.queryBound("SELECT 1;", {}), nullptr);
}
