#include <set>

#include "cDataLink.h"
#include "cReadingIdMaker.h"
#include "kvPlatform.h"
#include "kvSql.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

namespace {

// The id the generator gives first for a time, as the old maker made it.
std::string firstDraw(time_t now) {
  kvSrand(static_cast<unsigned int>(now));
  return std::to_string(static_cast<long long>(now)) + std::to_string(kvRand());
}

}  // namespace

class ReadingIds : public kvTest {};

TEST_F(ReadingIds, SecondsFollowedByOneDraw) {
  cReadingIdMaker::forget();
  const time_t now = 1765700000;
  std::string expected = firstDraw(now);
  EXPECT_EQ(text(cReadingIdMaker::make(nullptr, now)), expected);
}

TEST_F(ReadingIds, ReadingsOfTheSameSecondGetDifferentIds) {
  cReadingIdMaker::forget();
  const time_t now = 1765700001;
  std::set<std::string> ids;
  for (int i = 0; i < 20; i++) {
    // The colour chain reseeds the shared generator in between.
    ids.insert(text(cReadingIdMaker::make(nullptr, now)));
    kvSrand(static_cast<unsigned int>(now));
  }
  EXPECT_EQ(ids.size(), 20u);
  for (const std::string& id : ids) EXPECT_EQ(id.rfind("1765700001", 0), 0u) << id;

  // A save draws one id per reading after one seeding.
  cReadingIdMaker::start(now + 1);
  std::string a = text(cReadingIdMaker::next(nullptr, now + 1));
  std::string b = text(cReadingIdMaker::next(nullptr, now + 1));
  EXPECT_NE(a, b);
}

TEST_F(ReadingIds, IdOfAStoredCaseIsNotGivenAgain) {
  kvTestApp(false);
  cReadingIdMaker::forget();
  kvTempDir dir;
  cDataLink link;
  ASSERT_TRUE(link.open(dir.file("Lab.kvpoultry").c_str(), true, nullptr, true));
  const time_t now = 1765700100;
  std::string taken = firstDraw(now);
  link.query("INSERT INTO t_gncases (id, reading_oid, assay_oid) VALUES ('S1', " + kvQuote(taken.c_str()) +
                      ", 'AEV.qmv');");
  EXPECT_TRUE(cReadingIdMaker::isStored(&link, taken.c_str()));
  std::string id = text(cReadingIdMaker::make(&link, now));
  EXPECT_NE(id, taken);
  EXPECT_EQ(id.rfind("1765700100", 0), 0u);
  EXPECT_FALSE(cReadingIdMaker::isStored(&link, id.c_str()));
  link.close();
  EXPECT_FALSE(cReadingIdMaker::isStored(&link, taken.c_str()));  // a closed link holds nothing
}
