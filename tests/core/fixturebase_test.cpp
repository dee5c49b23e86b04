#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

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

// A box no answer was queued for fails its own test with its text, without
// windows too, and is declined so that the code goes on and repeats nothing
// (the database's Yes runs a failed statement again); the next box still
// takes a queued answer.
TEST_F(FixtureBase, ABoxNobodyExpectedFailsTheTestWithItsTextAndIsDeclined) {
  const struct {
    const char* text;
    std::function<FXint()> show;
    FXint answer;
  } cases[] = {
      {"Run it again?", [] { return kvMessage::error(nullptr, MBOX_YES_NO, "Error", "Run it again?"); },
       MBOX_CLICKED_NO},
      {"Load the plate.", [] { return kvMessage::warning(nullptr, MBOX_OK_CANCEL, "Plate", "Load the plate."); },
       MBOX_CLICKED_CANCEL},
      {"Save first?", [] { return kvMessage::question(nullptr, MBOX_YES_NO_CANCEL, "Question", "Save first?"); },
       MBOX_CLICKED_CANCEL},
      {"Fatal.", [] { return kvMessage::appError(MBOX_OK, "Fatal Error Occured", "Fatal."); }, MBOX_CLICKED_OK},
      {"Which one?", [] { return kvMessage::choice(nullptr, "Question", "Which one?", nullptr, {"A", "B"}); }, -1},
      {"Which filter?",
       [] {
         FXint value = 3;
         return kvMessage::getInteger(nullptr, "Question", "Which filter?", value, 1, 8) ? value : -1;
       },
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    kvMessage::shown.clear();
    FXint answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = c.show(), c.text);
    EXPECT_EQ(answer, c.answer);
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, FXString(c.text));
  }
  kvMessage::answers.push_back(MBOX_CLICKED_YES);
  EXPECT_EQ(kvMessage::question(nullptr, MBOX_YES_NO, "Question", "Go on?"), static_cast<FXuint>(MBOX_CLICKED_YES));
}
