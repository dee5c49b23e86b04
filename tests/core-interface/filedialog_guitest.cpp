// The program's file dialogs as a user meets them: the dialog shows with the
// keyboard in its file-name field, so a name or a whole path typed at once
// (before any click) is the name chosen. Typed through the X server.
#include <gtest/gtest.h>

#include <string>

#include "cPrintDialog.h"
#include "kvFileDialog.h"
#include "kvTest.h"
#include "kvTestFiles.h"
#include "kvXInput.h"
#include "kvXTypist.h"

namespace {

class FileDialogTest : public kvWidgetTest {
protected:
  void SetUp() override {
    kvWidgetTest::SetUp();
    if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
    newWindow("owner", 300, 200);
    showWindow();
  }
  // What the typist met and left: the focus and the name field's text.
  std::function<void(FXTopWindow*)> look(const std::string& picture) {
    return [this, picture](FXTopWindow* dialog) {
      field = kvFileNameField(dialog);
      shown = field ? field->getText().text() : "";
      kvScreenshotTree(dialog, picture);
    };
  }
  FXTextField* field = nullptr;
  std::string shown;
};

// A path typed into a dialog that started in another folder: the file list
// there holds a file of the same start, which its type-ahead search would pick.
TEST_F(FileDialogTest, ATypedPathIsTheChosenName) {
  kvTempDir start, elsewhere;
  kvWriteFile(start.file("Shipped-old.kvpoultry"), "x");
  kvWriteFile(elsewhere.file("Shipped.kvpoultry"), "x");
  const FXString patterns = "All (*)\nPoultry (*.kvpoultry)";
  const struct {
    kvFileDialogMode mode;
    std::string typed;
    const char* picture;
  } cases[] = {
      {KV_FILE_OPEN, elsewhere.file("Shipped.kvpoultry"), "screenshots/file-dialog-open-typed.png"},
      {KV_FILE_SAVE, elsewhere.file("New_export-2.kvpoultry"), "screenshots/file-dialog-save-typed.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    kvXTypist typist(c.typed, look(c.picture));
    const FXString chosen = kvChooseFile(win, c.mode, "Choose", (start.path() + "/").c_str(), patterns, 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(typist.focused, field) << "the dialog opened with the focus elsewhere";
    EXPECT_EQ(shown, c.typed) << "the typed keys went elsewhere";
    EXPECT_FALSE(typist.cancelled);
    EXPECT_EQ(std::string(chosen.text()), c.typed);
  }
}

// Printing to a file: Browse opens the same dialog on the name used last,
// which the typed name replaces.
TEST_F(FileDialogTest, PrintingToAFileTakesATypedName) {
  kvTempDir dir;
  const std::string typed = dir.file("plate 4.ps");
  app->reg().writeStringEntry("PRINTER", "file", dir.file("output.ps").c_str());
  cPrintDialog dialog(win, "Print");
  dialog.create();
  FXPrinter p;
  dialog.getPrinter(p);
  p.flags |= PRINT_DEST_FILE;
  dialog.setPrinter(p);
  kvXTypist typist(typed, look("screenshots/print-browse-typed.png"));
  dialog.handle(nullptr, FXSEL(SEL_COMMAND, FXPrintDialog::ID_BROWSE_FILE), nullptr);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(typist.focused, field);
  EXPECT_EQ(shown, typed) << "the name shown first was not replaced";
  EXPECT_STREQ(app->reg().readStringEntry("PRINTER", "file", ""), typed.c_str());
  dialog.getPrinter(p);
  EXPECT_EQ(std::string(p.name.text()), typed);
}

}  // namespace
