#include <gtest/gtest.h>

#include <string>

#include "kvMessage.h"
#include "kvTestSupport.h"

namespace {

// A short message ("Done.") must not leave the window manager a box too
// narrow for its caption: the lab saw "Inf… ion" for "Information".
TEST(MessageBoxes, AreWideEnoughForTheirWholeCaption) {
  FXApp* app = kvTestApp(true);
  FXMainWindow owner(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 640, 480);
  owner.create();
  owner.show(PLACEMENT_SCREEN);
  FXFont* font = app->getNormalFont();
  const struct {
    FXuint (*show)(FXWindow*, FXuint, const FXString&, const FXString&, FXuint);
    const char* caption;
    const char* text;
  } rows[] = {
      {kvMessage::information, "Information", "Done."},
      {kvMessage::error, "Error", "!"},
      {kvMessage::warning, "Warning", "No."},
      {kvMessage::question, "Question", "Yes?"},
      {kvMessage::information, "Export of the chosen cases to an exchange file", "Done."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    kvAutoAnswer answer(app);
    FXint width = 0;
    std::string text;
    answer.push(FXMessageBox::ID_CLICKED_OK, [&](FXTopWindow* box) {
      width = box->getWidth();
      text = kvWindowText(box);
      if (std::string(row.caption) == "Information") kvScreenGrab(app->getRootWindow(), "message-box-done.png");
    });
    EXPECT_EQ(row.show(&owner, MBOX_OK, row.caption, row.text, 0), static_cast<FXuint>(MBOX_CLICKED_OK));
    ASSERT_EQ(answer.titles.size(), 1u);
    EXPECT_EQ(answer.titles[0], row.caption);
    EXPECT_NE(text.find(row.text), std::string::npos);
    // The caption, and room for the title bar's icon and buttons.
    EXPECT_GE(width, font->getTextWidth(row.caption) + 100);
  }
}

}  // namespace
