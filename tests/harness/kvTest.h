#pragma once
// The one base of the test fixtures. Every test starts from the program's
// state as it starts (kvResetProgramState), and fails when an answer it
// queued for a box is left over: the box it expected never showed. A box no
// answer was queued for fails the test with its text and takes the answer
// Enter gives, with windows or without; so does a modal window nobody answers
// (kvAttendant), the moment it would wait.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kvTestSupport.h"
#include "kvTimeZone.h"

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

// Lets the boxes of the running test show for real, to be answered on the
// screen (kvAutoAnswer and the like) while no answers are queued.
void kvRealBoxes();

// Checks the boxes answered through the message seam so far: at least one
// ended with `text` (a question whose Yes destroys stored data), and each such
// box starts on No, so that Enter keeps the data.
void kvExpectStartsOnNo(const FXString& text);

// Whether a field on the screen shows the start of its text, and the text is
// wider than the field (its first character in view, its last not): a text
// the program gives a field shows its start, as lists and paper show it.
::testing::AssertionResult kvShowsItsStart(FXTextField* field);

// The base of fixtures whose tests create windows (the application is made
// on the display).
class kvWindowTest : public kvTest {
protected:
  kvWindowTest() : kvTest(true) {}
};

// The base of fixtures whose widgets under test stand in a main window of
// their own, deleted after each test.
class kvWidgetTest : public kvWindowTest {
protected:
  void TearDown() override;
  // The window for the widgets (of the given size at the screen's corner).
  FXMainWindow* newWindow(const char* title, FXint width, FXint height);
  // Creates and shows it, and waits until the window system shows it and
  // it has painted (kvWaitShown).
  void showWindow();

  FXMainWindow* win = nullptr;
};

// Fixtures whose tests run once per time zone (the parameter): the zone is
// set after the base's SetUp and put back before its TearDown.
template <class Base = kvTest>
class kvZoneTest : public Base, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    Base::SetUp();
    zone = std::make_unique<kvTimeZone>(this->GetParam());
  }
  void TearDown() override {
    zone.reset();
    Base::TearDown();
  }

private:
  std::unique_ptr<kvTimeZone> zone;
};

// The zones, with and without daylight saving, on both sides of UTC.
inline auto kvZones() { return ::testing::Values("UTC", "Europe/Dublin", "Europe/Berlin", "America/New_York"); }
// A zone's test name: its slashes as underscores.
std::string kvZoneName(const ::testing::TestParamInfo<const char*>& info);
