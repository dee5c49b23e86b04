#pragma once
// The one base of the test fixtures. Every test starts from the program's
// state as it starts (kvResetProgramState), and fails when an answer it
// queued for a box is left over: the box it expected never showed.
#include <gtest/gtest.h>

#include "kvTestSupport.h"

class kvTest : public ::testing::Test {
protected:
  explicit kvTest(bool windows = false) : windows(windows) {}
  // Fixtures of their own call these from theirs: SetUp first, TearDown
  // usually last.
  void SetUp() override;
  void TearDown() override;

  FXApp* app = nullptr;  // the program's application object

private:
  bool windows;
};

// The base of fixtures whose tests create windows (the application is made
// on the display).
class kvWindowTest : public kvTest {
protected:
  kvWindowTest() : kvTest(true) {}
};
