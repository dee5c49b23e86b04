// What a lab copies or cuts on a report page stays on the clipboard after
// the page or the whole report window is gone: pasted into a box of another
// page, of another report, and into another program. Typed as a user types
// it, through the X server.
#include <fxkeys.h>

#include "cCaseAnalysisReport.h"
#include "cCaseCompareReport.h"
#include "cDLGReportCA.h"
#include "cDLGReportCC.h"
#include "cText.h"
#include "cTextField.h"
#include "kvConnectReports.h"
#include "kvWiring.h"
#include "kvXInput.h"
#include "reportTestSupport.h"

namespace {

// A comments box of a report: its page and its place among the page's items.
struct sBox {
  int page;
  size_t item;
};

class ReportClipboard : public ReportRunTest<cCaseAnalysisReport> {
protected:
  ReportClipboard() : ReportRunTest(oCaseAnalysisReport) {}
  void SetUp() override {
    ReportRunTest::SetUp();
    if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST extension";
    for (const char* id : {"C1", "C2", "C3"}) ASSERT_TRUE(fx->store(sStoredCase(id, "R1")));
    kvConnectReports();
    main->show();
  }
  void TearDown() override {
    ReportRunTest::TearDown();
    delete oCaseCompareReport;
    oCaseCompareReport = nullptr;
  }

  // The report over the three stored cases, its options dialog confirmed.
  cMDIReport* run(int report, FXSelector ok) {
    answer->push(ok);
    return runOver({{"AEV.qmv", "C1"}, {"AEV.qmv", "C2"}, {"AEV.qmv", "C3"}}, [this, report] {
      kvWiring.receivers[report](main->getMdiClient(), main->getMdiMenu(), *list);
    });
  }

  static std::vector<sBox> boxes(cMDIReport* r) {
    std::vector<sBox> out;
    for (int p = 0; p < r->pageCount; p++)
      for (size_t i = 0; i < r->pages[p]->items.size(); i++)
        if (r->pages[p]->items[i].kind == sReportItem::COMMENTS) out.push_back({p, i});
    return out;
  }

  // The box on its page, that page shown as the Next and Previous buttons
  // bring it up.
  static cText* show(cMDIReport* r, sBox b) {
    while (r->getCurrentPage() < b.page) kvCommand(r, cMDIReport::ID_NEXT);
    while (r->getCurrentPage() > b.page) kvCommand(r, cMDIReport::ID_PREV);
    kvPump();
    return r->pages[b.page]->items[b.item].box;
  }

  // The keyboard in the report window, the focus in `w`, as after a click
  // into it.
  ::testing::AssertionResult focus(cMDIReport* r, FXWindow* w) {
    main->getMdiClient()->setActiveChild(r, false);
    main->raise();
    main->setFocus();
    if (!kvWaitFor([&] { return main->hasFocus(); })) return ::testing::AssertionFailure() << "no keyboard focus";
    w->setFocus();
    kvPump();
    return ::testing::AssertionSuccess();
  }

  // What the program's own paste would take from the clipboard.
  std::string clipboard() {
    FXString text;
    main->getDNDData(FROM_CLIPBOARD, FXWindow::utf8Type, text);
    return text.text();
  }

  // Ctrl+V typed at the end of a box, then a mark: true when the text came
  // before the mark. Waits for the mark, which comes whether or not the
  // paste brought anything.
  bool pasteInto(cText* box, const std::string& text) {
    box->setCursorPos(box->getLength());
    kvXCtrlKey(KEY_v);
    kvXType("#");
    kvWaitFor([&] { return box->getText().right(1) == "#"; });
    return box->getText().find((text + "#").c_str()) >= 0;
  }
};

// Cut from the first case's comments, pasted into the next case's on a later
// page: the sentence moves, and another program reads it too.
TEST_F(ReportClipboard, CutCommentsArePastedIntoTheNextCase) {
  cMDIReport* r = run(KV_REPORT_CASE_ANALYSIS, cDLGReportCA::ID_APPLY);
  ASSERT_NE(r, nullptr);
  const std::vector<sBox> all = boxes(r);
  ASSERT_EQ(all.size(), 3u);
  ASSERT_GT(all[1].page, all[0].page) << "each case on pages of its own";

  cText* first = show(r, all[0]);
  ASSERT_TRUE(focus(r, first));
  first->setText("Flock looked healthy. Vaccinated late.");
  const std::string sentence = "Vaccinated late.";
  first->setSelection(first->getText().find(sentence.c_str()), static_cast<FXint>(sentence.size()));
  kvXCtrlKey(KEY_x);
  ASSERT_TRUE(kvWaitFor([&] { return first->getText() == "Flock looked healthy. "; })) << "not cut";

  cText* next = show(r, all[1]);
  ASSERT_FALSE(r->isBuilt(all[0].page)) << "the page left keeps no widgets";
  ASSERT_TRUE(focus(r, next));
  EXPECT_TRUE(pasteInto(next, sentence)) << next->getText().text();
  EXPECT_EQ(kvXClipboardOfOthers(), sentence);
  EXPECT_TRUE(shoot(r, "report-comments-pasted.png"));

  // Back on the first case's page: the cut sentence is gone from there.
  cText* again = show(r, all[0]);
  EXPECT_EQ(again->getText(), "Flock looked healthy. ");
}

// The title copied on the first page goes into a comments box further on,
// and stays on the clipboard once the report window itself is closed: pasted
// into another report's comments and read by another program.
TEST_F(ReportClipboard, CopiedTextOutlivesItsPageAndItsWindow) {
  cMDIReport* analysis = run(KV_REPORT_CASE_ANALYSIS, cDLGReportCA::ID_APPLY);
  ASSERT_NE(analysis, nullptr);
  const std::vector<sBox> analysisBoxes = boxes(analysis);
  ASSERT_EQ(analysisBoxes.size(), 3u);
  ASSERT_GT(analysisBoxes[0].page, 0);

  cTextField* title = analysis->page(0)->titleField;
  ASSERT_TRUE(focus(analysis, title));
  title->setText("Northlab serology");
  title->selectAll();
  kvXCtrlKey(KEY_c);
  ASSERT_TRUE(kvWaitFor([&] { return clipboard() == "Northlab serology"; })) << "not copied";
  cText* box = show(analysis, analysisBoxes[0]);
  ASSERT_FALSE(analysis->isBuilt(0));
  ASSERT_TRUE(focus(analysis, box));
  EXPECT_TRUE(pasteInto(box, "Northlab serology")) << box->getText().text();

  // Copied in a case compare report, which is then closed.
  cMDIReport* compare = run(KV_REPORT_CASE_COMPARE, cDLGReportCC::ID_APPLY);
  ASSERT_NE(compare, nullptr);
  const std::vector<sBox> compareBoxes = boxes(compare);
  ASSERT_EQ(compareBoxes.size(), 1u);
  cText* source = show(compare, compareBoxes[0]);
  ASSERT_TRUE(focus(compare, source));
  source->setText("Titers even across the flock");
  source->setSelection(0, source->getLength());
  kvXCtrlKey(KEY_c);
  ASSERT_TRUE(kvWaitFor([&] { return clipboard() == "Titers even across the flock"; })) << "not copied";
  kvCommand(compare, cMDIReport::ID_CLOSE);
  kvPump();
  ASSERT_FALSE(isOpen(compare));

  cText* target = show(analysis, analysisBoxes[2]);
  ASSERT_TRUE(focus(analysis, target));
  EXPECT_TRUE(pasteInto(target, "Titers even across the flock")) << target->getText().text();
  EXPECT_EQ(kvXClipboardOfOthers(), "Titers even across the flock");
}

}  // namespace
