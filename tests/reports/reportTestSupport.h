#pragma once
// A report window in the real main window's document area, and readers of
// what the report's pages hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cMDIReport.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTestSupport.h"

namespace FX {
inline void PrintTo(const FXString& s, std::ostream* os) { *os << '"' << s.text() << '"'; }
}  // namespace FX

class ReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    kvTestApp();
    kvLoadEnglish();
    kvFreshHome();
    kvMessage::answers.clear();
    kvMessage::shown.clear();
    keepClock = cWinMain::clockSource;
    main = new cWinMain(oApplicationManager, APP_NAME);
    oWinMain = main;
    kvMessage::defaultOwner = main;
    main->create();
    main->onSplashHide(nullptr, 0, nullptr);
    kvPump();
  }
  void TearDown() override {
    EXPECT_TRUE(kvMessage::answers.empty()) << "an answer was left unused";
    kvMessage::answers.clear();
    kvMessage::shown.clear();
    delete main;
    oWinMain = nullptr;
    kvMessage::defaultOwner = nullptr;
    cWinMain::clockSource = keepClock;
    kvPump();
  }

  // A report window as a report run makes it: built, created, shown.
  cMDIReport* open(const FXString& title = "Report", FXint w = 760, FXint h = 560) {
    cMDIReport* r = new cMDIReport(main->getMdiClient(), title, nullptr, main->getMdiMenu(), 0, 0, 0, w, h);
    r->create();
    main->getMdiClient()->setActiveChild(r, false);
    kvPump();
    return r;
  }

  // A picture of a report window as large as the document area allows, for
  // people to look at (saved under screenshots/).
  bool shoot(cMDIReport* r, const std::string& name) {
    main->maximize();
    kvWaitFor([&] { return main->getMdiClient()->getHeight() > 700; }, 3000);
    r->position(0, 0, 780, FXMIN(main->getMdiClient()->getHeight(), 1000));
    for (int i = 0; i < 5; i++) {
      kvWaitFor([] { return false; }, 200);
      kvPump();
    }
    FXDir::create("screenshots");
    return kvScreenGrab(r, "screenshots/" + name);
  }

  bool isOpen(FXWindow* window) {
    for (FXWindow* w = main->getMdiClient()->getFirst(); w; w = w->getNext())
      if (w == window) return true;
    return false;
  }

  cWinMain* main = nullptr;
  std::function<time_t()> keepClock;
};

// The children of a frame, in order.
inline std::vector<FXWindow*> childrenOf(FXWindow* frame) {
  std::vector<FXWindow*> out;
  for (FXWindow* c = frame ? frame->getFirst() : nullptr; c; c = c->getNext()) out.push_back(c);
  return out;
}

// Types text into a window key by key, press and release, as a keyboard does.
inline void typeInto(FXWindow* window, const std::string& text) {
  for (char ch : text) {
    FXEvent ev;
    ev.type = SEL_KEYPRESS;
    ev.code = (unsigned char)ch;
    ev.text = FXString(ch, 1);
    window->handle(window, FXSEL(SEL_KEYPRESS, 0), &ev);
    ev.type = SEL_KEYRELEASE;
    window->handle(window, FXSEL(SEL_KEYRELEASE, 0), &ev);
  }
}

// One key without text, press and release; the two results.
inline std::pair<long, long> strokeKey(FXWindow* window, FXuint code) {
  FXEvent ev;
  ev.type = SEL_KEYPRESS;
  ev.code = code;
  const long pressed = window->handle(window, FXSEL(SEL_KEYPRESS, 0), &ev);
  ev.type = SEL_KEYRELEASE;
  const long released = window->handle(window, FXSEL(SEL_KEYRELEASE, 0), &ev);
  return {pressed, released};
}
