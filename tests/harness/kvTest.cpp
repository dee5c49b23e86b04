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

std::string kvZoneName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& ch : name)
    if (ch == '/') ch = '_';
  return name;
}
