#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kvMessage.h"
#include "kvTest.h"

namespace {

// One test on the fixture base, run by hand inside another test.
class OnTheBase : public kvTest {
public:
  void TestBody() override {}
  using kvTest::SetUp;
  using kvTest::TearDown;
};

// Queues answers for boxes, then asks `asked` questions.
void runWithAnswers(int queued, int asked) {
  OnTheBase test;
  test.SetUp();
  for (int i = 0; i < queued; i++) kvMessage::answers.push_back(MBOX_CLICKED_YES);
  for (int i = 0; i < asked; i++) kvMessage::question(nullptr, MBOX_YES_NO, "Check", "Go on?");
  test.TearDown();
}

void leaveOneAnswer() { runWithAnswers(2, 1); }

}  // namespace

class FixtureBase : public kvTest {};

TEST_F(FixtureBase, AnAnswerNoBoxTookFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(leaveOneAnswer(), "a box that was expected did not show");
  EXPECT_TRUE(kvMessage::answers.empty()) << "the next test would get it";
}

TEST_F(FixtureBase, EveryAnswerTakenPasses) { runWithAnswers(2, 2); }

TEST_F(FixtureBase, AnswersLeftBeforeTheTestAreDropped) {
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  runWithAnswers(0, 0);
}
