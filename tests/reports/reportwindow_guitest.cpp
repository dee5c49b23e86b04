/*
 * Tests of one report window opened by ReportTest's open() in the main window's document area: the
 * first page, page navigation and numbering, the title and header kept alike on every page, the
 * separators, paging keys in the editors, continuation lines, the footer signature, the ways of
 * closing, and fitting a small screen. Each test drives the window through commands, keystrokes,
 * clicks or its own methods, then pumps events before checking so queued messages have run. One
 * test replaces cWinMain::clockSource, which the fixture's TearDown puts back; another signs in a
 * technician by answering the sign-in dialog with kvAutoAnswer.
 */
#include <fxkeys.h>

#include <ctime>

#include "cHorizontalSeparator.h"
#include "cLabel.h"
#include "cText.h"
#include "cTextField.h"
#include "kvReportRun.h"
#include "kvTestLooks.h"
#include "reportTestSupport.h"

namespace {

// Builds the footer's page label without the two spaces of padding that the toolbar label carries
// around it; pageWord(2, 3) gives "Page 2/3", which the toolbar shows as "  Page 2/3  ".
FXString pageWord(int n, int count) {
  FXString s;
  s.format("Page %d/%d", n, count);
  return s;
}

// Adds nothing to ReportTest; it only gives these tests their own suite name.
class ReportWindow : public ReportTest {};

TEST_F(ReportWindow, OnePageAfterCreateWithBothNavigationButtonsDisabled) {
  cMDIReport* r = open();
  // A fresh window holds a single page whose content frame is 670 wide and 825 high; the checks
  // below expect index -1 to give the first page's contents and an index past the last page to
  // give null.
  EXPECT_EQ(r->getPageSize(), 825);
  EXPECT_EQ(r->pageWidth, 670);
  EXPECT_EQ(r->pageCount, 1);
  EXPECT_EQ(r->getCurrentPage(), 0);
  EXPECT_EQ(r->pageLabel->getText(), "  Page 1/1  ");
  EXPECT_EQ(r->page(0)->pageNumberLabel->getText(), "Page 1/1");
  EXPECT_FALSE(r->prevButton->isEnabled());
  EXPECT_FALSE(r->nextButton->isEnabled());
  EXPECT_EQ(r->getPageContents(0), r->page(0)->contentFrame);
  EXPECT_EQ(r->getPageContents(-1), r->page(0)->contentFrame);
  EXPECT_EQ(r->getPageContents(1), nullptr);
  EXPECT_STREQ(r->getClassName(), "cMDIReport");

  // The title waits for typing: focused, all of it selected.
  cTextField* title = r->page(0)->titleField;
  EXPECT_EQ(title->getText(), "Type the report title here");
  // Follows the focus chain from the window down to its innermost focused child, which must be the
  // title field.
  FXWindow* focus = r;
  while (focus->getFocus()) focus = focus->getFocus();
  EXPECT_EQ(focus, title);
  EXPECT_EQ(title->getCursorPos(), title->getText().length());
  EXPECT_TRUE(title->isPosSelected(0));
  EXPECT_TRUE(title->isPosSelected(title->getText().length() - 1));
  EXPECT_EQ(r->page(0)->headerText->getText(), "Type a header here: laboratory, address, remarks.");
}

TEST_F(ReportWindow, PagesRenumberThemselvesAndNavigationStopsAtTheEnds) {
  cMDIReport* r = open();
  // Each nextPage adds a page and makes it the layout page, so two calls leave three pages with
  // layoutPage at 2.
  r->nextPage();
  r->nextPage();
  ASSERT_EQ(r->pageCount, 3);
  EXPECT_EQ(r->layoutPage, 2);
  for (int i = 0; i < 3; i++) EXPECT_EQ(r->page(i)->pageNumberLabel->getText(), pageWord(i + 1, 3)) << i;
  // Pages added later measure as the first one.
  EXPECT_EQ(r->page(2)->contentFrame->getHeight(), 825);
  EXPECT_EQ(r->page(2)->contentFrame->getWidth(), 670);

  // Each step sends an optional command and then checks the page shown and the two buttons;
  // ID_PREV on page 0 and ID_NEXT on the last page still return 1 but leave the page where it is.
  struct Step {
    FXSelector command;  // 0: none, only look
    int page;
    bool prev, next;
  } steps[] = {
      {0, 0, false, true},
      {cMDIReport::ID_PREV, 0, false, true},
      {cMDIReport::ID_NEXT, 1, true, true},
      {cMDIReport::ID_NEXT, 2, true, false},
      {cMDIReport::ID_NEXT, 2, true, false},
      {cMDIReport::ID_PREV, 1, true, true},
  };
  for (const Step& s : steps) {
    if (s.command) {
      EXPECT_EQ(kvCommand(r, s.command), 1);
    }
    kvPump();
    EXPECT_EQ(r->getCurrentPage(), s.page);
    // The switcher holds only the pages built: its current child is the page's frame.
    EXPECT_EQ(r->switcher->childAtIndex(r->switcher->getCurrent()), r->page(s.page)->pageFrame);
    EXPECT_TRUE(r->page(s.page)->pageFrame->shown());
    EXPECT_EQ(r->pageLabel->getText(), "  " + pageWord(s.page + 1, 3) + "  ");
    EXPECT_EQ(r->prevButton->isEnabled(), s.prev) << "page " << s.page;
    EXPECT_EQ(r->nextButton->isEnabled(), s.next) << "page " << s.page;
  }
  // setPage updates the toolbar label just as the navigation commands do.
  r->setPage(0);
  EXPECT_EQ(r->pageLabel->getText(), "  Page 1/3  ");
}

TEST_F(ReportWindow, TitleAndHeaderAreSharedByEveryPage) {
  cMDIReport* r = open();
  r->nextPage();
  r->nextPage();
  r->setPage(2);

  // A title counts once it is confirmed.
  cTextField* title = r->page(2)->titleField;
  // setText alone changes only this page's field; the Return key confirms the title and copies it
  // to every page.
  title->setFocus();
  title->setText("Serology, spring flock");
  EXPECT_EQ(r->page(0)->titleField->getText(), "Type the report title here");
  kvKey(title, KEY_Return);
  for (int i = 0; i < 3; i++) EXPECT_EQ(r->page(i)->titleField->getText(), "Serology, spring flock") << i;

  // The header follows every character typed, on any page.
  r->setPage(1);
  cText* header = r->page(1)->headerText;
  header->setFocus();
  // Cleared so that the header holds exactly what is typed: "Lab 7" is five characters, which is
  // why the cursor is expected at 5.
  header->setText("");
  typeInto(header, "Lab 7");
  for (int i = 0; i < 3; i++) EXPECT_EQ(r->page(i)->headerText->getText(), "Lab 7") << i;
  EXPECT_EQ(header->getCursorPos(), 5) << "the typist's cursor moved";

  // Removing characters alone is not passed on until the next one is typed.
  strokeKey(header, KEY_BackSpace);
  strokeKey(header, KEY_BackSpace);
  EXPECT_EQ(header->getText(), "Lab");
  EXPECT_EQ(r->page(0)->headerText->getText(), "Lab 7");
  typeInto(header, "s");
  for (int i = 0; i < 3; i++) EXPECT_EQ(r->page(i)->headerText->getText(), "Labs") << i;

  // A page added afterwards takes both.
  r->nextPage();
  EXPECT_EQ(r->page(3)->titleField->getText(), "Serology, spring flock");
  EXPECT_EQ(r->page(3)->headerText->getText(), "Labs");

  // Set from code, the title and header reach every page, including the one added after typing.
  r->setTitle("Total counts");
  r->setHeader("North lab");
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(r->page(i)->titleField->getText(), "Total counts");
    EXPECT_EQ(r->page(i)->headerText->getText(), "North lab");
  }
}

TEST_F(ReportWindow, ClicksOnAnySeparatorHideAndShowEveryLine) {
  cMDIReport* r = open();
  r->nextPage();
  // Collects the top and then the bottom separator style of each page, so two pages give four
  // entries.
  auto styles = [&] {
    std::vector<FXuint> out;
    for (int i = 0; i < r->pageCount; i++) {
      out.push_back(r->page(i)->topSeparator->getSeparatorStyle());
      out.push_back(r->page(i)->bottomSeparator->getSeparatorStyle());
    }
    return out;
  };
  const std::vector<FXuint> lines(4, (FXuint)SEPARATOR_LINE), none(4, (FXuint)SEPARATOR_NONE);
  EXPECT_EQ(styles(), lines);
  // A press on any separator switches every separator at once: page 1's bottom one turns them all
  // off, and page 0's top one turns them back on.
  kvPressRelease(r->page(1)->bottomSeparator);
  EXPECT_FALSE(r->separatorsShown);
  EXPECT_EQ(styles(), none);
  // The page keeps its size: nothing on it moves.
  EXPECT_EQ(r->page(0)->contentFrame->getHeight(), 825);
  kvPressRelease(r->page(0)->topSeparator);
  EXPECT_TRUE(r->separatorsShown);
  EXPECT_EQ(styles(), lines);
}

// Page keys typed in an editor move the report by one page of its scroll bar
// and leave the editor as it was; other keys are the editor's.
TEST_F(ReportWindow, PagingKeysInAnEditorScrollTheReport) {
  cMDIReport* r = open("Report", 760, 560);
  FXScrollWindow* s = r->scrollWindow;
  // The scroll position is 0 with the top in view and grows more negative further down; lowest is
  // the position with the content's bottom in view, and step is one page of the vertical scroll
  // bar.
  const FXint step = s->verticalScrollBar()->getPage();
  const FXint lowest = s->getViewportHeight() - s->getContentHeight();
  ASSERT_LT(lowest, -step) << "the window must be small enough to scroll more than a page";

  struct Case {
    const char* editor;
    FXuint key;
    FXint from, to;
  } cases[] = {
      {"header", KEY_Page_Up, lowest, lowest + step},
      {"header", KEY_KP_Page_Up, lowest, lowest + step},
      {"header", KEY_Page_Down, 0, -step},
      {"header", KEY_KP_Page_Down, 0, -step},
      {"title", KEY_Page_Up, lowest, lowest + step},
      {"title", KEY_Page_Down, 0, -step},
      {"header", KEY_Page_Up, -5, 0},               // kept inside the content
      {"header", KEY_Page_Down, lowest + 5, lowest},
  };
  cText* header = r->page(0)->headerText;
  cTextField* title = r->page(0)->titleField;
  // A cursor away from both ends, so that a key which moved it would show.
  header->setCursorPos(4);
  for (const Case& c : cases) {
    FXWindow* editor = std::string(c.editor) == "header" ? (FXWindow*)header : (FXWindow*)title;
    editor->setFocus();
    s->setPosition(0, c.from);
    kvPump();
    const FXString before = std::string(c.editor) == "header" ? header->getText() : title->getText();
    const FXint cursor = std::string(c.editor) == "header" ? header->getCursorPos() : title->getCursorPos();
    // The press and release results are both expected to be 1: the editor takes the paging key and
    // scrolls the report instead of editing.
    const auto handled = strokeKey(editor, c.key);
    EXPECT_EQ(handled.first, 1);
    EXPECT_EQ(handled.second, 1);
    EXPECT_EQ(s->getYPosition(), c.to) << c.editor << " key " << std::hex << c.key;
    if (std::string(c.editor) == "header") {
      EXPECT_EQ(header->getText(), before);
      EXPECT_EQ(header->getCursorPos(), cursor);
    } else {
      EXPECT_EQ(title->getText(), before);
      EXPECT_EQ(title->getCursorPos(), cursor);
    }
  }

  // Any other key goes into the editor.
  header->setFocus();
  header->setText("Lab");
  header->setCursorPos(3);
  s->setPosition(0, lowest);
  typeInto(header, "x");
  EXPECT_EQ(header->getText(), "Labx");
  EXPECT_EQ(s->getYPosition(), lowest);
}

TEST_F(ReportWindow, NextPageStartsWithTheContinuationLineOfAKeptTitle) {
  cMDIReport* r = open();
  r->nextPage();
  // With no continuation title kept, the new page starts empty and usedHeight starts again at 0.
  EXPECT_TRUE(childrenOf(r->getPageContents(1)).empty());
  EXPECT_EQ(r->usedHeight, 0);

  r->continuationTitle = "Cases";
  r->continuationOptions = JUSTIFY_LEFT;
  // With a title kept, the new page opens with a "Continued:" line, and usedHeight becomes the
  // label's y of 4 plus its height of 30, which is 34, whatever was used before.
  r->usedHeight = 500;
  r->nextPage();
  EXPECT_EQ(r->layoutPage, 2);
  EXPECT_EQ(r->usedHeight, 34);
  std::vector<FXWindow*> placed = childrenOf(r->getPageContents(2));
  ASSERT_EQ(placed.size(), 1u);
  cLabel* line = dynamic_cast<cLabel*>(placed[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getText(), "Continued: Cases");
  EXPECT_EQ(line->getHeight(), 30);
  EXPECT_EQ(line->getY(), 4);
  EXPECT_EQ(line->getPadBottom(), 10);
  EXPECT_TRUE(line->getJustify() & JUSTIFY_LEFT);
  EXPECT_TRUE(line->getJustify() & JUSTIFY_BOTTOM);
  EXPECT_EQ(line->getBackColor(), FXRGB(255, 255, 255));
}

// The signature label of the footer, read from a page.
FXString signatureOf(cMDIReport* r, int page) {
  // The footer holds the page label and the signature label, so any other child of the page
  // label's parent is read as the signature; null comes back if there is no other child.
  FXWindow* footer = r->page(page)->pageNumberLabel->getParent();
  for (FXWindow* w : childrenOf(footer))
    if (w != r->page(page)->pageNumberLabel) return static_cast<cLabel*>(w)->getText();
  return FXString::null;
}

TEST_F(ReportWindow, FooterSignsWithTheTechnicianAndTheClockOfThePage) {
  time_t fixed = localMoment(2024, 3, 5, 14, 7);
  // A fixed clock makes the footer's time known in advance; the fixture's TearDown restores the
  // kept clock source.
  cWinMain::clockSource = [&fixed] { return fixed; };

  cMDIReport* nobody = open("Nobody");
  // With no technician signed in, the signature begins with "---".
  EXPECT_EQ(signatureOf(nobody, 0), "--- - 2024-03-05, 14:07");

  kvAutoAnswer signIn(oApplicationManager);
  // The sign-in dialog is answered by typing "Tess" into its combo box and accepting.
  signIn.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText("Tess"); });
  main->inputTechnician();
  ASSERT_EQ(main->getTechnician(), "Tess");
  cMDIReport* r = open("Signed");
  EXPECT_EQ(signatureOf(r, 0), "Tess - 2024-03-05, 14:07");
  // Each page keeps the time at which it was added.
  fixed += 3600 * 24 + 60;
  r->nextPage();
  EXPECT_EQ(signatureOf(r, 0), "Tess - 2024-03-05, 14:07");
  EXPECT_EQ(signatureOf(r, 1), "Tess - 2024-03-06, 14:08");
}

TEST_F(ReportWindow, ClosingAsksNothingAndLeavesTheRegistry) {
  // A button clicked as the mouse clicks it.
  auto click = [](FXButton* button) -> long {
    // A missing button yields 0, so the check below fails for that path instead of the test
    // crashing.
    if (!button) return 0;
    kvPressRelease(button, button->getWidth() / 2, button->getHeight() / 2);
    return 1;
  };
  struct Path {
    const char* name;
    std::function<long(cMDIReport*)> close;
  } paths[] = {
      {"Close button", [&](cMDIReport* r) { return click(kvFindChild<FXButton>(r, cMDIReport::ID_CLOSE)); }},
      {"close notification",
       [](cMDIReport* r) { return r->handle(r, FXSEL(SEL_CLOSE, cMDIReport::ID_REPORT), nullptr); }},
      {"close box", [&](cMDIReport* r) { return click(kvFindChild<FXMDIDeleteButton>(r)); }},
  };
  for (const Path& p : paths) {
    cMDIReport* r = open(p.name);
    r->nextPage();
    // isWindow finds the report by its title; after closing it must no longer be there.
    ASSERT_TRUE(main->isWindow(p.name));
    EXPECT_TRUE(r->canClose());
    EXPECT_EQ(p.close(r), 1) << p.name;
    // Gone once the handler has returned: a button is read after it told.
    EXPECT_TRUE(isOpen(r)) << p.name << ": closed inside the handler";
    // Pumping runs the deferred close, after which the window has left the document area.
    kvPump();
    EXPECT_FALSE(isOpen(r)) << p.name;
    EXPECT_FALSE(main->isWindow(p.name)) << p.name;
  }
  // No message box was shown on any path, so closing asked nothing.
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(ReportWindow, SaveAndPrintCommandsReportHandled) {
  cMDIReport* r = open();
  // Saving and the comments command on an empty report are both handled, and neither of them
  // closes the window.
  EXPECT_TRUE(r->saveData());
  EXPECT_EQ(kvCommand(r, cMDIReport::ID_SAVE), 1);
  EXPECT_EQ(kvCommand(r, cMDIReport::ID_COMMENTS), 1);
  EXPECT_TRUE(isOpen(r));
}

TEST_F(ReportWindow, ScreenshotOfATwoPageWindow) {
  cMDIReport* r = open("Two pages", 760, 500);
  r->setTitle("Total Counts");
  r->setHeader("Central veterinary laboratory, serology section");
  r->nextPage();
  EXPECT_TRUE(shoot(r, "report-window.png"));
  // And its foot, with the second page shown.
  kvCommand(r, cMDIReport::ID_NEXT);
  // A position far past the content's bottom, so that the second picture shows the window's foot.
  r->scrollWindow->setPosition(0, -10000);
  EXPECT_TRUE(shoot(r, "report-window-foot.png"));
}

// On a 1024 x 768 screen the document area beside the tool panel is narrower
// than a report window is made: the window opens inside it, Close and the
// scroll bar on screen.
TEST_F(ReportWindow, OpensInsideTheDocumentAreaOfASmallScreen) {
  // A 1024 x 768 main window; the assertion checks that the document area is narrower than 770, so
  // the window really has to be fitted.
  main->resize(1024, 768);
  main->layout();
  kvPump();
  ASSERT_LT(main->getMdiClient()->getWidth(), 770);
  // Built with the same helper a report run uses, under the "str_report_tc" title key, then
  // checked for layout faults and for a right edge inside the document area.
  cMDIReport* r = kvNewReportWindow(main->getMdiClient(), main->getMdiMenu(), "str_report_tc", nullptr);
  r->show();
  kvPump();
  EXPECT_EQ(kvLookFaults(r), std::vector<std::string>());
  EXPECT_LE(r->getX() + r->getWidth(), main->getMdiClient()->getWidth());
  // Makes sure the screenshots directory exists before the picture of the whole main window is
  // written into it.
  FXDir::create("screenshots");
  EXPECT_TRUE(kvScreenGrab(main, "screenshots/report-window-small-screen.png"));
}

}  // namespace
