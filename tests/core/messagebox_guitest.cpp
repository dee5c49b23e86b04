#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cDLGDatabase.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"
#include "kvXInput.h"

namespace {

// Presses Enter through the X server as soon as a box is on the screen and
// has the keyboard, as a user hammering the key would. Sends Cancel when the box is still up once
// the program has taken the key, so that a lost key fails the test instead
// of hanging it.
class cEnterPresser : public FXObject, public kvAttendant {
  FXDECLARE(cEnterPresser)
  cEnterPresser() {}

public:
  enum { ID_TICK = 1 };
  explicit cEnterPresser(const std::string& shot) : shot(shot) { FXApp::instance()->addTimeout(this, ID_TICK, 5); }
  ~cEnterPresser() { FXApp::instance()->removeTimeout(this, ID_TICK); }
  bool attending() const override { return !cancelled; }
  long onTick(FXObject*, FXSelector, void*) {
    FXTopWindow* box = dynamic_cast<FXTopWindow*>(FXApp::instance()->getModalWindow());
    // Pressed once the window manager has given the box the keyboard: a key
    // pressed before goes to the window that had it (pressed anyway, to fail
    // rather than hang, when it never gets it).
    if (box && !pressed && (kvXHasKeyboard(box) || (kvViewable(box) && ++waited >= 3000))) {
      if (!shot.empty()) kvScreenGrab(box, shot);
      kvXKey(KEY_Return);
      pressed = true;
    } else if (box && pressed && !cancelled && kvXTaken()) {
      cancelled = true;
      box->handle(this, FXSEL(SEL_COMMAND, FXMessageBox::ID_CLICKED_CANCEL), nullptr);
    }
    return again();
  }
  long again() {
    FXApp::instance()->addTimeout(this, ID_TICK, 10);
    return 1;
  }
  std::string shot;
  int waited = 0;
  bool pressed = false;
  bool cancelled = false;
};

FXDEFMAP(cEnterPresser) cEnterPresserMap[] = {FXMAPFUNC(SEL_TIMEOUT, cEnterPresser::ID_TICK, cEnterPresser::onTick)};
FXIMPLEMENT(cEnterPresser, FXObject, cEnterPresserMap, ARRAYNUMBER(cEnterPresserMap))

// The real boxes, answered on the screen.
class MessageBoxes : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvRealBoxes();
  }
};

// Enter on a real box gives the answer the caller named as its initial one,
// and the seam reports that same answer for a box it answers instead.
TEST_F(MessageBoxes, EnterGivesTheInitialAnswer) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  FXMainWindow owner(app, "owner", nullptr, nullptr, DECOR_ALL, 0, 0, 400, 300);
  owner.create();
  owner.show(PLACEMENT_SCREEN);
  kvPump();
  const struct {
    kvMessage::Kind kind;
    FXuint opts;
    FXuint initial;
    FXuint enter;
    const char* shot;
  } cases[] = {
      {kvMessage::QUESTION, MBOX_YES_NO, 0, MBOX_CLICKED_YES, ""},
      {kvMessage::QUESTION, MBOX_YES_NO, MBOX_CLICKED_NO, MBOX_CLICKED_NO, "box-replace-starts-on-no.png"},
      {kvMessage::QUESTION, MBOX_YES_NO_CANCEL, MBOX_CLICKED_NO, MBOX_CLICKED_NO, ""},
      {kvMessage::WARNING, MBOX_YES_NO, MBOX_CLICKED_NO, MBOX_CLICKED_NO, ""},
      {kvMessage::QUESTION, MBOX_YES_NO_CANCEL, 0, MBOX_CLICKED_YES, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.opts >> 28) + " initial " + std::to_string(c.initial));
    const FXString text = "S1\n\nA case with this id already exists. Yes replaces the stored case.";
    auto ask = [&] {
      return c.kind == kvMessage::WARNING ? kvMessage::warning(&owner, c.opts, "Question", text, c.initial)
                                          : kvMessage::question(&owner, c.opts, "Question", text, c.initial);
    };
    {
      cEnterPresser presser(c.shot);
      EXPECT_EQ(ask(), c.enter);
      EXPECT_TRUE(presser.pressed && !presser.cancelled) << "the box did not take Enter";
    }
    kvMessage::shown.clear();
    kvMessage::answers = {MBOX_CLICKED_CANCEL};
    ask();
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].enter, c.enter);
  }
}

// A short message ("Done.") must not leave the window manager a box too
// narrow for its caption: the lab saw "Inf… ion" for "Information".
TEST_F(MessageBoxes, AreWideEnoughForTheirWholeCaption) {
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
      {kvMessage::information, "Kavrel Software Plate reading", "Plate 2 / 4..."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    kvAutoAnswer answer(app);
    FXint width = 0;
    std::string text;
    std::vector<std::string> faults;
    answer.push(FXMessageBox::ID_CLICKED_OK, [&](FXTopWindow* box) {
      width = box->getWidth();
      faults = kvLookFaults(box);
      text = kvWindowText(box);
      if (std::string(row.caption) == "Information") kvScreenGrab(app->getRootWindow(), "message-box-done.png");
    });
    EXPECT_EQ(row.show(&owner, MBOX_OK, row.caption, row.text, 0), static_cast<FXuint>(MBOX_CLICKED_OK));
    ASSERT_EQ(answer.titles.size(), 1u);
    EXPECT_EQ(answer.titles[0], row.caption);
    EXPECT_NE(text.find(row.text), std::string::npos);
    // The caption, and room for the title bar's icon and buttons.
    EXPECT_GE(width, font->getTextWidth(row.caption) + 100);
    // Drawn by the window manager in its own title font.
    EXPECT_EQ(faults, std::vector<std::string>());
  }
}

// The boxes and the dialog whose texts run over several lines, in the
// English package: each on a 1024 x 768 screen whole, its text in full.
TEST_F(MessageBoxes, LongerTextsFitTheirBoxesOnTheSmallScreen) {
  FXMainWindow owner(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 640, 480);
  owner.create();
  owner.show(PLACEMENT_SCREEN);
  const struct {
    FXuint (*show)(FXWindow*, FXuint, const FXString&, const FXString&, FXuint);
    FXuint opts;
    FXSelector answer;
    const char* key;
  } rows[] = {
      {kvMessage::warning, MBOX_OK, FXMessageBox::ID_CLICKED_OK, "str_eraseasysolid"},
      {kvMessage::error, MBOX_OK, FXMessageBox::ID_CLICKED_OK, "str_langchange"},
      {kvMessage::question, MBOX_YES_NO_CANCEL, FXMessageBox::ID_CLICKED_CANCEL, "str_qsave"},
      {kvMessage::warning, MBOX_OK, FXMessageBox::ID_CLICKED_OK, "str_invalid_numlet"},
      {kvMessage::warning, MBOX_OK, FXMessageBox::ID_CLICKED_OK, "str_invalid_searchdate"},
      {kvMessage::warning, MBOX_OK, FXMessageBox::ID_CLICKED_OK, "str_import_damaged"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    kvAutoAnswer answer(app);
    std::string text;
    std::vector<std::string> faults;
    FXint w = 0, h = 0;
    answer.push(row.answer, [&](FXTopWindow* box) {
      text = kvWindowText(box);
      faults = kvLookFaults(box);
      w = box->getWidth();
      h = box->getHeight();
      kvScreenGrab(box, std::string("screenshots/box-") + row.key + ".png");
    });
    row.show(&owner, row.opts, kvText("str_warning"), kvText(row.key), 0);
    ASSERT_EQ(answer.titles.size(), 1u);
    // Each line of the text shown.
    for (const FXString& line : {kvText(row.key).section('\n', 0), kvText(row.key).section('\n', 1)})
      EXPECT_NE(text.find(line.text()), std::string::npos) << line.text();
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_LE(w, 1000);
    EXPECT_LE(h, 740);
  }
  // The database dialog, as New (with the species) and as Edit (without).
  for (int species : {0, -1}) {
    SCOPED_TRACE(species);
    cDLGDatabase dialog(&owner, kvText(species < 0 ? "str_dbman_edit" : "str_dlg_newdb"), species);
    dialog.create();
    dialog.show(PLACEMENT_OWNER);
    kvPump();
    EXPECT_NE(kvWindowText(&dialog).find(kvText("str_dlg_newdb_explain").section('\n', 1).text()), std::string::npos);
    const std::vector<std::string> faults = kvLookFaults(&dialog);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GE(dialog.getWidth(), app->getNormalFont()->getTextWidth(kvText("str_dlg_newdb_explain").section('\n', 1)));
    kvScreenGrab(&dialog, species < 0 ? "screenshots/dialog-editdb.png" : "screenshots/dialog-newdb.png");
    dialog.hide();
  }
  // An export to a name longer than the system takes, in a folder of a long
  // name too: the box says why and names the file, and fits.
  kvTestDatabase db;
  kvTempDir folder;
  const std::string name = folder.file(std::string(60, 'f') + "/" + std::string(300, 'x') + ".kvpoultry");
  mkdir(FXPath::directory(name.c_str()).text(), 0700);
  kvAutoAnswer answer(app);
  std::vector<std::string> faults;
  FXint w = 0;
  answer.push(FXMessageBox::ID_CLICKED_OK, [&](FXTopWindow* box) {
    faults = kvLookFaults(box);
    w = box->getWidth();
    kvScreenGrab(box, "screenshots/box-export-name-too-long.png");
  });
  EXPECT_EQ(kvExchangeFile::write(name.c_str(), "str_export_dbname", [](cDataLink&) { return true; }),
            kvExchangeFile::NOT_CREATED);
  ASSERT_EQ(answer.titles.size(), 1u);
  EXPECT_NE(answer.texts[0].find(strerror(ENAMETOOLONG)), std::string::npos) << answer.texts[0];
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_LE(w, 1000);
}

// A box shows its text as given. The settings folder's name holds an '&'
// ("Vardok & Sons"), which the toolkit's labels read as a hot-key mark: the
// box that the settings could not be saved named a folder that does not
// exist, with the blank after the '&' underlined.
TEST_F(MessageBoxes, ShowTheirTextAsGiven) {
  FXMainWindow owner(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 640, 480);
  owner.create();
  owner.show(PLACEMENT_SCREEN);
  // The settings cannot be saved at quit: a folder stands where the file
  // was.
  const std::string file = kvSettingsFile();
  kvWriteFile(file, "[settings]\nwinMainX=10\n");
  ASSERT_EQ(unlink(file.c_str()), 0);
  ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
  const FXString notSaved = kvText("str_settings_notsaved") + "\n" + file.c_str();
  ASSERT_GE(notSaved.find("Vardok & Sons"), 0);
  // Or it is a link to a share that is gone.
  const std::string share = std::string(getenv("HOME")) + "/share";
  const FXString linkGone = kvText("str_settings_linkgone") + "\n" + file.c_str() + "\n" +
                            kvText("str_settings_missing") + "\n" + share.c_str();
  const struct {
    const char* name;
    std::function<void()> show;
    FXint queued;           // the answer through the test queue
    FXSelector answer;      // the button of the real box
    FXString text;          // shown
    const char* shot;
  } rows[] = {
      {"settings not saved at quit", [] { EXPECT_FALSE(saveSettingsAtQuit()); }, MBOX_CLICKED_OK,
       FXMessageBox::ID_CLICKED_OK, notSaved, "screenshots/box-settings-not-saved.png"},
      {"settings not saved at quit, a link to nothing",
       [&] {
         rmdir(file.c_str());
         unlink(file.c_str());
         symlink((share + "/kavrel/settings").c_str(), file.c_str());
         EXPECT_FALSE(saveSettingsAtQuit());
       },
       MBOX_CLICKED_OK, FXMessageBox::ID_CLICKED_OK, linkGone, "screenshots/box-settings-link-gone.png"},
      {"choice", [&] { kvMessage::choice(&owner, "Question", "Populations of Smith & Co:", nullptr, {"P1", "P2"}); }, -1,
       FXDialogBox::ID_CANCEL, "Populations of Smith & Co:", nullptr},
      {"number",
       [&] {
         FXint value = 1;
         kvMessage::getInteger(&owner, "Question", "Filter of R&D 405 && 492", value, 1, 8);
       },
       kvMessage::CANCELLED, FXDialogBox::ID_CANCEL, "Filter of R&D 405 && 492", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    kvMessage::shown.clear();
    kvMessage::answers = {row.queued};
    row.show();
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, row.text);

    kvAutoAnswer answer(app);
    std::string text;
    std::vector<FXHotKey> textKeys;
    answer.push(row.answer, [&](FXTopWindow* box) {
      text = kvWindowText(box);
      // Only the buttons have keys: no letter of the text becomes one.
      for (const auto& key : kvHotKeys(box))
        if (!dynamic_cast<FXButton*>(key.second)) textKeys.push_back(key.first);
      if (row.shot) kvScreenGrab(box, row.shot);
    });
    row.show();
    ASSERT_EQ(answer.titles.size(), 1u);
    EXPECT_EQ(text, row.text.text());
    EXPECT_EQ(textKeys, std::vector<FXHotKey>());
  }
  unlink(file.c_str());
}

// The real choice box shows each item on one line, a TAB or line break in it
// as a blank, so that every item stays a line of its own to choose: a
// population id stored with a line break split the list and the items after
// it could not be chosen.
TEST_F(MessageBoxes, TheChoiceBoxShowsEachItemOnOneLine) {
  FXMainWindow owner(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 640, 480);
  owner.create();
  owner.show(PLACEMENT_SCREEN);
  const std::vector<FXString> items = {"Shed\n2", "Flock\tNorth", "Mill\r\nRoad", "P4"};
  for (FXint chosen : {3, 1}) {
    SCOPED_TRACE(chosen);
    kvAutoAnswer answer(app);
    std::vector<std::string> shown;
    answer.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* box) {
      FXList* list = kvFindChild<FXList>(box);
      ASSERT_NE(list, nullptr);
      for (FXint i = 0; i < list->getNumItems(); i++) shown.push_back(list->getItemText(i).text());
      list->setCurrentItem(chosen);
    });
    EXPECT_EQ(kvMessage::choice(&owner, "Question", "Predecessor:", nullptr, items), chosen);
    ASSERT_EQ(answer.titles.size(), 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"Shed 2", "Flock North", "Mill Road", "P4"}));
  }
}

// A window test meets what nobody answers at once and goes on: a box no
// answer was queued for is never shown, and a dialog that nothing on the
// screen will answer fails the test with its title and text the moment its
// loop would wait, answered as Escape answers it.
class Unanswered : public kvWindowTest {};

TEST_F(Unanswered, BoxesAndDialogsFailTheTestAtOnceAndTheCodeGoesOn) {
  FXMainWindow owner(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 400, 300);
  owner.create();
  owner.show(PLACEMENT_SCREEN);
  FXuint answer = 0;
  EXPECT_NONFATAL_FAILURE(answer = kvMessage::question(&owner, MBOX_YES_NO, "Question", "Replace the case?"),
                          "Replace the case?");
  EXPECT_EQ(answer, static_cast<FXuint>(MBOX_CLICKED_NO));

  FXDialogBox dialog(&owner, "Plate options");
  new FXLabel(&dialog, "Which plates?");
  new FXButton(&dialog, "OK", nullptr, &dialog, FXDialogBox::ID_ACCEPT);
  // Nothing attends, or what attended has no answer left.
  for (bool answerer : {false, true}) {
    SCOPED_TRACE(answerer ? "an answerer with no answer left" : "no answerer");
    std::unique_ptr<kvAutoAnswer> used;
    if (answerer) used.reset(new kvAutoAnswer(app));
    FXuint result = 1;
    EXPECT_NONFATAL_FAILURE(result = dialog.execute(PLACEMENT_OWNER), "\"Plate options\" Which plates?");
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(dialog.shown());
  }

  // A real box nobody answers: Escape's answer.
  kvRealBoxes();
  EXPECT_NONFATAL_FAILURE(answer = kvMessage::question(&owner, MBOX_YES_NO, "Question", "Replace it?"), "Replace it?");
  EXPECT_EQ(answer, static_cast<FXuint>(MBOX_CLICKED_CANCEL));
}

}  // namespace
