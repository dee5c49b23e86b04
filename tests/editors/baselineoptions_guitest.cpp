// The options dialog of a baseline computed from cases, on the display: the
// mean type and method rule, the fields each method enables, OK and Cancel.
#include <gtest/gtest.h>

#include "cDLGBslCases.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

// Each dialog gets a created and shown main window as its owner, so PLACEMENT_OWNER has a real
// window to place against.
class BaselineOptions : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    owner = new FXMainWindow(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 500, 400);
    owner->create();
    owner->show(PLACEMENT_SCREEN);
  }
  void TearDown() override {
    delete owner;
    kvWindowTest::TearDown();
  }
  // A non-modal dialog, pumped until it is laid out; the caller must delete it.
  cDLGBslCases* shown() {
    cDLGBslCases* d = new cDLGBslCases(owner);
    d->create();
    d->show(PLACEMENT_OWNER);
    kvPump();
    return d;
  }
  // A click on a radio button: it tells its data target its option.
  static void click(FXRadioButton* b) {
    // Sends the target the button's selector with the value 1, just as a click does, then pumps so
    // the dialog updates its fields.
    kvCommand(b->getTarget(), b->getSelector(), reinterpret_cast<void*>(static_cast<FXival>(1)));
    kvPump();
  }

  FXMainWindow* owner = nullptr;
};

}  // namespace

TEST_F(BaselineOptions, StartsArithmeticWithMinimumAndMaximum) {
  cDLGBslCases d(owner);
  // Cancels the dialog as soon as it shows, taking a screenshot first.
  kvAutoAnswer answer(app);
  answer.push(FXDialogBox::ID_CANCEL, [](FXTopWindow* w) { kvScreenshotTree(w, "baseline-options.png"); });
  EXPECT_EQ(d.execute(PLACEMENT_OWNER), 0u);
  EXPECT_EQ(std::string(d.getTitle().text()), "Baseline from cases...");
  EXPECT_TRUE(d.meanButton(1)->getCheck());
  EXPECT_TRUE(d.methodButton(1)->getCheck());
  EXPECT_TRUE(d.meanCheckButton()->getCheck());
  EXPECT_FALSE(d.nField()->isEnabled());
  EXPECT_FALSE(d.pField()->isEnabled());
  EXPECT_EQ(std::string(d.nField()->getText().text()), "0");
  sBaselineOptions o = d.options();
  EXPECT_EQ(o.meanType, KV_BASELINE_ARITHMETIC);
  EXPECT_EQ(o.method, KV_BASELINE_MINMAX);
  EXPECT_EQ(o.n, 0);
  EXPECT_EQ(o.p, 0);
}

TEST_F(BaselineOptions, EachMethodEnablesItsOwnField) {
  cDLGBslCases* d = shown();
  const struct {
    int method;
    bool n, p;
  } cases[] = {{2, true, false}, {3, false, true}, {1, false, false}};
  for (const auto& c : cases) {
    click(d->methodButton(c.method));
    EXPECT_EQ(d->options().method, c.method);
    EXPECT_EQ(d->nField()->isEnabled() != 0, c.n) << "method " << c.method;
    EXPECT_EQ(d->pField()->isEnabled() != 0, c.p) << "method " << c.method;
  }
  delete d;
}

// The deviation is never taken about a geometric mean.
TEST_F(BaselineOptions, TheGeometricMeanMovesTheDeviationMethodToTheFirst) {
  cDLGBslCases* d = shown();
  click(d->methodButton(2));
  ASSERT_TRUE(d->nField()->isEnabled());
  // The geometric mean moves method 2 back to method 1 and disables it.
  click(d->meanButton(2));
  EXPECT_EQ(d->options().method, KV_BASELINE_MINMAX);
  EXPECT_TRUE(d->methodButton(1)->getCheck());
  EXPECT_FALSE(d->methodButton(2)->getCheck());
  EXPECT_FALSE(d->methodButton(2)->isEnabled());
  EXPECT_FALSE(d->nField()->isEnabled());
  // The percentage stays open to it; the arithmetic mean opens method 2 again.
  click(d->methodButton(3));
  EXPECT_TRUE(d->pField()->isEnabled());
  click(d->meanButton(1));
  EXPECT_TRUE(d->methodButton(2)->isEnabled());
  EXPECT_EQ(d->options().method, KV_BASELINE_PERCENT);
  delete d;
}

TEST_F(BaselineOptions, OkGivesTheOptionsAndCancelNone) {
  const struct {
    FXSelector answer;
    FXuint result;
  } cases[] = {{cDLGBslCases::ID_APPLY, 1}, {FXDialogBox::ID_CANCEL, 0}};
  for (const auto& c : cases) {
    cDLGBslCases d(owner);
    kvAutoAnswer answer(app);
    // The same edits are made before both OK and Cancel; only OK returns them.
    answer.push(c.answer, [](FXTopWindow* w) {
      cDLGBslCases* dlg = static_cast<cDLGBslCases*>(w);
      click(dlg->methodButton(2));
      // "abc" is not a number, so n reads 0.
      dlg->nField()->setText("abc");
      dlg->pField()->setText("12.5");
      dlg->meanCheckButton()->setCheck(FALSE);
    });
    EXPECT_EQ(d.execute(PLACEMENT_OWNER), c.result);
    // Exactly one dialog was answered.
    ASSERT_EQ(answer.titles.size(), 1u);
    if (c.result) {
      sBaselineOptions o = d.options();
      EXPECT_EQ(o.method, KV_BASELINE_DEVIATION);
      EXPECT_EQ(o.n, 0);  // no number
      EXPECT_EQ(o.p, 12.5);
      EXPECT_FALSE(o.meanCheck);
    }
  }
}
