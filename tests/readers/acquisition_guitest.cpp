#include "cReadersManager.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"
#include "readersTestSupport.h"

namespace {

// Light and dark pixels the screen shows where a window is, taken without
// letting events run (as when the reader blocks the program).
std::pair<int, int> lightAndDark(FXWindow* window) {
  FXint x = 0, y = 0, w = window->getWidth(), h = window->getHeight();
  window->translateCoordinatesTo(x, y, window->getRoot(), 0, 0);
  FXImage image(window->getApp(), nullptr, IMAGE_KEEP, w, h);
  image.create();
  {
    FXDCWindow dc(&image);
    dc.clipChildren(false);
    dc.drawArea(window->getRoot(), x, y, w, h, 0, 0);
  }
  image.restore();
  int light = 0, dark = 0;
  for (int i = 0; i < w * h; i++) {
    FXColor c = image.getData()[i];
    int grey = (FXREDVAL(c) + FXGREENVAL(c) + FXBLUEVAL(c)) / 3;
    if (grey > 150) light++;
    if (grey < 60) dark++;
  }
  return {light, dark};
}

class AcquisitionBox : public ReadersTest {
protected:
  void SetUp() override {
    kvTestApp(true);
    ReadersTest::SetUp();
    oApplicationManager->reg().deleteSection("readercomm");
  }
  void TearDown() override {
    oApplicationManager->reg().deleteSection("readercomm");
    ReadersTest::TearDown();
  }
};

// The progress box stands while the reader works and is gone afterwards.
TEST_F(AcquisitionBox, ShowsWhileTheReaderWorksAndGoesAway) {
  kvSimReader sim;
  sim.expect("\r");  // and no answer: the Emax's box comes while the progress box stands
  sim.start();
  oApplicationManager->reg().writeStringEntry("readercomm", "port", sim.port().c_str());

  bool seen = false;
  onBox = [&](const kvMessage::Shown& box) {
    if (box.text != T("str_serialerr_readcommon")) return;
    FXDialogBox* progress = cReadersManager::progressBox;
    ASSERT_TRUE(progress);
    seen = true;
    EXPECT_TRUE(progress->shown());
    EXPECT_EQ(progress->getTitle(), T("str_reading_title"));
    EXPECT_EQ(progress->getDecorations(), static_cast<FXuint>(DECOR_TITLE | DECOR_BORDER));
    EXPECT_EQ(progress->getPadLeft(), 10);
    EXPECT_EQ(progress->getPadTop(), 10);
    EXPECT_EQ(progress->getVSpacing(), 4);
    FXLabel* label = kvFindChild<FXLabel>(progress);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), cReadersManager::progressText(1, 4, cReadersManager::getReadersObject(1)));
    // Centred on the screen and wide enough for its text.
    FXint x = progress->getX() + progress->getWidth() / 2, y = progress->getY() + progress->getHeight() / 2;
    EXPECT_NEAR(x, oApplicationManager->getRootWindow()->getWidth() / 2, 30);
    EXPECT_NEAR(y, oApplicationManager->getRootWindow()->getHeight() / 2, 30);
    EXPECT_GE(label->getWidth(), label->getDefaultWidth());
    // Painted before the reader blocked the program: a light box with text.
    auto [light, dark] = lightAndDark(label);
    EXPECT_GT(light, label->getWidth() * label->getHeight() / 2);
    EXPECT_GT(dark, 50);
    EXPECT_TRUE(kvScreenGrab(progress, "readers-progress-box.png"));
  };
  answer(MBOX_CLICKED_OK);  // load the plate
  answer(MBOX_CLICKED_OK);  // the reader is silent
  EXPECT_EQ(cReadersManager::acquire("450", "", 1, 4), nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(cReadersManager::progressBox, nullptr);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
  for (FXWindow* w = oApplicationManager->getRootWindow()->getFirst(); w; w = w->getNext()) {
    auto* top = dynamic_cast<FXTopWindow*>(w);
    EXPECT_FALSE(top && top->getTitle() == T("str_reading_title") && top->shown());
  }
  sim.finish();
}

// A reading started from an event let run while a plate is read (a click
// the program took meanwhile) shows and takes down a box of its own: the
// first reading's box stays until its plate is done, then goes too.
TEST_F(AcquisitionBox, AReadingStartedMeanwhileLeavesTheFirstBoxItsOwn) {
  kvSimReader sim;
  sim.expect("\r");
  sim.start();
  oApplicationManager->reg().writeStringEntry("readercomm", "port", sim.port().c_str());

  auto shownBoxes = [] {
    int n = 0;
    for (FXWindow* w = oApplicationManager->getRootWindow()->getFirst(); w; w = w->getNext()) {
      auto* top = dynamic_cast<FXTopWindow*>(w);
      n += top && top->getTitle() == T("str_reading_title") && top->shown();
    }
    return n;
  };
  bool nested = false, firstStood = false;
  onBox = [&](const kvMessage::Shown& box) {
    if (nested || box.text != T("str_serialerr_readcommon")) return;
    nested = true;
    FXDialogBox* first = cReadersManager::progressBox;
    ASSERT_TRUE(first);
    // The second reading's port cannot be opened: it ends at once.
    oApplicationManager->reg().writeStringEntry("readercomm", "port", "/nonexistent/port");
    for (int i = 0; i < 4; i++) answer(MBOX_CLICKED_OK);
    EXPECT_EQ(cReadersManager::acquire("450", "", 0, 1), nullptr);
    EXPECT_EQ(cReadersManager::progressBox, first);
    firstStood = first->shown() && shownBoxes() == 1;
  };
  answer(MBOX_CLICKED_OK);  // load the plate
  answer(MBOX_CLICKED_OK);  // the reader is silent
  EXPECT_EQ(cReadersManager::acquire("450", "", 1, 4), nullptr);
  EXPECT_TRUE(nested);
  EXPECT_TRUE(firstStood);
  EXPECT_EQ(cReadersManager::progressBox, nullptr);
  EXPECT_EQ(shownBoxes(), 0);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
  kvMessage::answers.clear();
  sim.finish();
}

// The prompt before a later plate, a real box: wide enough for the window
// manager to draw its whole title in its own, larger font.
TEST_F(AcquisitionBox, LaterPlatePromptShowsItsWholeTitle) {
  kvRealBoxes();
  kvAutoAnswer answer(oApplicationManager);
  std::vector<std::string> faults;
  std::string text;
  answer.push(FXMessageBox::ID_CLICKED_CANCEL, [&](FXTopWindow* box) {
    faults = kvLookFaults(box);
    text = kvWindowText(box);
    kvWaitFor([] { return false; }, 300);
    kvScreenGrab(oApplicationManager->getRootWindow(), "readers-later-plate-prompt.png");
  });
  EXPECT_EQ(cReadersManager::acquire("450", "", 1, 4), nullptr);
  ASSERT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(answer.titles[0], std::string(APP_NAME) + " " + T("str_reading_title").text());
  EXPECT_NE(text.find(cReadersManager::promptText(1, 4).text()), std::string::npos) << text;
  EXPECT_EQ(faults, std::vector<std::string>());
}

}  // namespace
