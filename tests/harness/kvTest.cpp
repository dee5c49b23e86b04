#include "kvTest.h"

#include "kvMessage.h"

void kvTest::SetUp() {
  app = kvTestApp(windows);
  kvResetProgramState();
}

void kvTest::TearDown() {
  EXPECT_TRUE(kvMessage::answers.empty()) << "a box that was expected did not show";
  kvMessage::answers.clear();
}
