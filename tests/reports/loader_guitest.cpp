/*
 * Tests the GUI side of report loading: kvReportLoad over the rows selected in a cSortList, the
 * cReportWaitBox it shows, and kvReportStart, which opens that box before a report's work runs.
 * Each test stores cases through kvReportFixture, selects them in the list, and then checks three
 * things: whether the box is shown, the depth of the wait cursor, and the messages that the
 * kvMessage hooks record. Callbacks queued with kvLater run only when an event loop turns, so they
 * observe the load from inside the box's own loop. TearDown clears kvMessage::answered, because
 * the hooks capture locals that die with each test.
 */
#include "cReportWaitBox.h"
#include "kvReportLoad.h"
#include "kvReportRun.h"
#include "kvWaitCursor.h"
#include "kvXInput.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// Counts the commands of a button.
class cCounter : public FXObject {
  FXDECLARE(cCounter)
public:
  int count = 0;
  long onCmd(FXObject*, FXSelector, void*) {
    count++;
    return 1;
  }
};
// Only selector id 1 is mapped, so the button below must send id 1 for count to rise once per
// dispatched click.
FXDEFMAP(cCounter) cCounterMap[] = {FXMAPFUNC(SEL_COMMAND, 1, cCounter::onCmd)};
FXIMPLEMENT(cCounter, FXObject, cCounterMap, ARRAYNUMBER(cCounterMap))

class ReportLoadBox : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    fx.reset(new kvReportFixture);
    // Extended selection lets fill select several rows at once, such as the {0, 1, 2} and {0, 2}
    // sets used below.
    list = new cSortList(main, nullptr, 0, ICONLIST_EXTENDEDSELECT);
    list->create();
  }
  void TearDown() override {
    delete list;
    fx.reset();
    // The hook lambdas capture test locals by reference; leaving one set would let the next test
    // call into a dead frame.
    kvMessage::answered = nullptr;
    ReportTest::TearDown();
  }
  std::unique_ptr<kvReportFixture> fx;
  cSortList* list = nullptr;
};

TEST_F(ReportLoadBox, TheWaitBoxIsPaintedWhenItReturns) {
  cReportWaitBox wait("str_report_ltext");
  ASSERT_NE(wait.box(), nullptr);
  EXPECT_EQ(kvShownWaitBox(), wait.box());
  EXPECT_EQ(kvWaitCursor::depth(), 1);
  // A width over 100 shows the box was laid out with its text, not merely created at zero size.
  EXPECT_GT(wait.box()->getWidth(), 100);
  EXPECT_TRUE(kvScreenGrab(wait.box(), "screenshots/report_waitbox.png"));
  wait.end();
  EXPECT_EQ(kvShownWaitBox(), nullptr);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
}

TEST_F(ReportLoadBox, MessagesComeOnceTheWaitBoxIsGone) {
  sStoredCase good{"G", "R1", "PLAIN.usr"}, bad{"B", "R1", "PLAIN.usr"}, paired{"P", "R2", "PLAIN.usr"};
  // B gets a distinct start cell; the UPDATE below gives it a count of -5, which the loader
  // refuses as damaged.
  bad.startCell = 8;
  paired.templateId = "TP";
  // A case with a template and alelisa 2 is paired; it is mixed here with single-well cases.
  paired.alelisa = 2;
  ASSERT_TRUE(fx->store(good) && fx->store(bad) && fx->store(paired));
  fx->db->exec("UPDATE t_gncases SET count='-5' WHERE id='B';");
  kvReportFixture::fill(list, {{"PLAIN.usr", "G"}, {"PLAIN.usr", "B"}, {"PLAIN.usr", "P"}}, {0, 1, 2});

  bool boxSeen = false;
  // A delay of 0 fires on the first event pass, and only the box pumps events during kvReportLoad,
  // so boxSeen proves the box was up mid-load.
  kvLater later(oApplicationManager, [&] { boxSeen = kvShownWaitBox() != nullptr && kvWaitCursor::depth() > 0; }, 0);
  std::vector<bool> boxAtMessage;
  kvMessage::answered = [&](const kvMessage::Shown&) { boxAtMessage.push_back(kvShownWaitBox() != nullptr); };
  // Two OK answers are queued, one for the damaged-case message and one for the titer message.
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  sReportReadings out;
  EXPECT_FALSE(kvReportLoad(*list, KV_GEN_VACCINE_DATE, out));
  EXPECT_TRUE(boxSeen) << "the wait box was never on the screen";
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_TRUE(kvMessage::shown[0].text.find("\nB") >= 0) << "the damaged case is named";
  EXPECT_EQ(kvMessage::shown[1].text, kvText("str_report_notiter")) << "only the titer message";
  for (const kvMessage::Shown& s : kvMessage::shown) {
    EXPECT_EQ(s.caption, kvText("str_error"));
    EXPECT_EQ(s.waitCursor, 0);
  }
  // Both entries are false, so every message was shown after the box had ended.
  EXPECT_EQ(boxAtMessage, (std::vector<bool>{false, false}));
  EXPECT_EQ(out.readingCount, 0);
  EXPECT_EQ(out.caseTotal, 0);
  EXPECT_EQ(kvShownWaitBox(), nullptr);

  // Nothing selected: no message, no box, false.
  kvMessage::shown.clear();
  // With an empty selection the load returns false at once, and kvMessage::shown stays empty.
  list->killSelection();
  EXPECT_FALSE(kvReportLoad(*list, KV_GEN_TOTAL_COUNTS, out));
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(ReportLoadBox, TheWaitBoxTakesNoInputForOtherWindowsAndTheListIsReadFirst) {
  sStoredCase a{"A", "R1"}, b{"B", "R1"}, c{"C", "R1"};
  b.startCell = 20;
  c.startCell = 40;
  ASSERT_TRUE(fx->store(a) && fx->store(b) && fx->store(c));
  // Selecting rows 0 and 2 picks A and C and skips B, so the result shows the selection was
  // honoured.
  kvReportFixture::fill(list, {{"AEV.qmv", "A"}, {"AEV.qmv", "B"}, {"AEV.qmv", "C"}}, {0, 2});

  // Below the main window, which the wait box raises with it.
  FXMainWindow* other = new FXMainWindow(oApplicationManager, "Other", nullptr, nullptr, DECOR_BORDER, 300, 975, 200, 40);
  cCounter counter;
  FXButton* button = new FXButton(other, "Press", nullptr, &counter, 1, BUTTON_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  other->create();
  other->show(PLACEMENT_DEFAULT);
  // kvXClick goes through the X server, so the button must be viewable before the first click can
  // land.
  ASSERT_TRUE(kvWaitFor([&] { return kvViewable(button); }));
  kvXClick(button);
  ASSERT_TRUE(kvXWaitTaken()) << "the click never reached the program";
  // This first click proves the button and the click path both work, so a count still at 1 later
  // means the box held the second click back.
  ASSERT_EQ(counter.count, 1) << "the button takes a click without the box";

  // While the box runs its events: the caller's list goes, and a click
  // reaches the other window's button.
  bool clicked = false;
  // Deleting the list inside the box's loop checks that kvReportLoad has already read the
  // selection before it pumps events; A and C are still expected below.
  kvLater later(oApplicationManager, [&] {
    delete list;
    list = nullptr;
    kvXClick(button);
    // The server can deliver the fake click later than the sync; wait until
    // it is queued, so the box's own loop, not a later one, meets it.
    clicked = kvXReleaseQueued(30000);
  }, 0);
  sReportReadings out;
  // held keeps the pointer for the call because the callback sets list to null, and the null list
  // also makes TearDown's delete harmless.
  cSortList* held = list;
  EXPECT_TRUE(kvReportLoad(*held, KV_GEN_TOTAL_COUNTS, out));
  EXPECT_TRUE(clicked);
  ASSERT_EQ(out.caseTotal, 2);
  EXPECT_STREQ(out.readings[0].cases[0].id.text(), "A");
  EXPECT_STREQ(out.readings[0].cases[1].id.text(), "C");
  // Taken once the box's loop or a later one has dispatched it.
  ASSERT_TRUE(kvXWaitTaken()) << "the click never reached the program";
  // The click was taken from the server but never reached the button, so count stays 1.
  EXPECT_EQ(counter.count, 1) << "a click meant for another window ran while the wait box was up";
  delete other;
}

// The start of every report's processReadings, by what its work does.
TEST_F(ReportLoadBox, TheReportStartKeepsTheBoxOnlyWhenTheWorkIsDone) {
  enum Work { DONE, FAILED, MEMORY_OUT, THROWS };
  // Per outcome: whether kvReportStart returns true, whether the box and cursor stay, whether the
  // memory message appears, and whether loaded keeps its counts.
  const struct {
    Work work;
    bool started, boxStays, memoryMessage, readingsKept;
  } cases[] = {
      {DONE, true, true, false, true},
      {FAILED, false, false, false, true},
      {MEMORY_OUT, false, false, true, true},
      {THROWS, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.work);
    kvMessage::shown.clear();
    if (c.memoryMessage) kvMessage::answers = {MBOX_CLICKED_OK};
    bool boxAtMessage = true;
    kvMessage::answered = [&](const kvMessage::Shown&) { boxAtMessage = kvShownWaitBox() != nullptr; };
    sReportReadings loaded;
    loaded.readingCount = 1;
    // Nonzero counts let kvReportStart run the work and show whether a bad_alloc clears them.
    loaded.caseTotal = 3;
    bool boxWhileWorking = false;
    std::optional<cReportWaitBox> wait;
    // The lambda runs while the box is up; it reports failure through its result and memory
    // exhaustion through *memoryOut or a thrown bad_alloc.
    const bool started = kvReportStart(wait, loaded, [&](bool* memoryOut) {
      boxWhileWorking = kvShownWaitBox() != nullptr && kvWaitCursor::depth() == 1;
      if (c.work == THROWS) throw std::bad_alloc();
      *memoryOut = c.work == MEMORY_OUT;
      return c.work == DONE;
    });
    EXPECT_EQ(started, c.started);
    EXPECT_TRUE(boxWhileWorking);
    EXPECT_EQ(kvShownWaitBox() != nullptr, c.boxStays);
    EXPECT_EQ(kvWaitCursor::depth(), c.boxStays ? 1 : 0);
    if (c.memoryMessage) {
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_EQ(kvMessage::shown[0].text, kvText("str_memalloc"));
      EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
      EXPECT_FALSE(boxAtMessage) << "the message came while the wait box was up";
    } else {
      EXPECT_TRUE(kvMessage::shown.empty());
    }
    EXPECT_EQ(loaded.caseTotal, c.readingsKept ? 3 : 0);
    EXPECT_EQ(loaded.readingCount, c.readingsKept ? 1 : 0);
    // Resetting the optional destroys a box left open by DONE, and that hides it.
    wait.reset();
    EXPECT_EQ(kvShownWaitBox(), nullptr);
  }

  // Without a case the work does not run and no box comes.
  sReportReadings empty;
  std::optional<cReportWaitBox> wait;
  bool ran = false;
  // With zero counts, kvReportStart returns false without running the work or filling wait.
  EXPECT_FALSE(kvReportStart(wait, empty, [&](bool*) { return ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(wait.has_value());
}

}  // namespace
