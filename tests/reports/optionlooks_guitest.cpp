// How the report option dialogs look: every choice they offer readable, and
// only a choice that cannot be made drawn like one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cDLGReportCA.h"
#include "cDLGReportCC.h"
#include "cDLGReportCM.h"
#include "cDLGReportCS.h"
#include "cDLGReportVH.h"
#include "cTiterBreakdownReport.h"
#include "cTotalCountsReport.h"
#include "cVaccineDateReport.h"
#include "kvTestLooks.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

class OptionDialogLooks : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    fx.reset(new kvReportFixture);  // the baselines the dialogs list
  }
  void TearDown() override {
    fx.reset();
    ReportTest::TearDown();
  }
  std::unique_ptr<kvReportFixture> fx;
};

// Each dialog with every choice its assays allow, so that every sub-option exists.
TEST_F(OptionDialogLooks, EnabledChoicesAreNeverDrawnLikeDisabledOnes) {
  const struct {
    const char* name;
    std::function<FXDialogBox*(FXWindow*)> make;
  } dialogs[] = {
      {"ca", [](FXWindow* o) { return new cDLGReportCA(o, true, true, true, false); }},
      {"cc", [](FXWindow* o) { return new cDLGReportCC(o, true, true, true, false, false); }},
      {"cm", [](FXWindow* o) { return new cDLGReportCM(o, true, true, true); }},
      {"cs", [](FXWindow* o) { return new cDLGReportCS(o, 1, 1); }},
      {"vh", [](FXWindow* o) { return new cDLGReportVH(o, 1, 1); }},
      {"vd", [](FXWindow* o) { return new cDLGReportVD(o); }},
      {"tc", [](FXWindow* o) { return new cDLGReportTC(o); }},
      {"tb", [](FXWindow* o) { return new cDLGReportTB(o); }},
  };
  for (const auto& d : dialogs) {
    std::unique_ptr<FXDialogBox> box(d.make(main));
    box->create();
    box->show(PLACEMENT_OWNER);
    // Painting waits for idle time, which pumping events alone does not give.
    for (int i = 0; i < 3; i++) {
      kvWaitFor([] { return false; }, 100);
      kvPump();
      oApplicationManager->repaint();
    }
    EXPECT_EQ(kvLookFaults(box.get()), std::vector<std::string>()) << d.name;
    EXPECT_TRUE(kvScreenGrab(box.get(), std::string("screenshots/options-") + d.name + ".png"));
  }
}

}  // namespace
