/*
 * Drives the vaccine-date option dialog and report through the running GUI. The first fixture
 * shows the dialog without a modal loop over the main window and types into it, checking the
 * defaults, when the percentile controls are enabled, and how each field is clamped. The second
 * fixture runs the whole report through the program's wiring, with the modal dialog answered
 * automatically. It then reads back the placed table, the page labels, a screenshot and the
 * PostScript output. Each simulated input is followed by kvPump, so the dialog handles its
 * messages before anything is checked.
 */
#include <string>
#include <vector>

#include "cSortList.h"
#include "cVaccineDateReport.h"
#include "kvConnectReports.h"
#include "kvGhostscript.h"
#include "kvTestFiles.h"
#include "kvTestTyping.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The radio buttons of a dialog in building order: method, mean, sort.
void collectRadios(FXWindow* w, std::vector<FXRadioButton*>& out) {
  // Depth-first, each child recorded before its own children, so the order follows the widget
  // tree; chooseMethod relies on the first two found being the method buttons.
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (FXRadioButton* r = dynamic_cast<FXRadioButton*>(c)) out.push_back(r);
    collectRadios(c, out);
  }
}

// The option dialog shown over the main window, not modal, so that the test
// types into it as a person does.
class VaccineDateDialog : public ReportTest {
protected:
  // Shown without a modal loop so the test keeps control; waiting for the focus makes sure typed
  // keys reach the dialog, and a failed wait stops the test before its body runs.
  void SetUp() override {
    ReportTest::SetUp();
    d = new cDLGReportVD(main);
    d->create();
    d->show(PLACEMENT_OWNER);
    ASSERT_TRUE(kvWaitFor([this] { return d->hasFocus(); })) << "the dialog never took the focus";
  }
  void TearDown() override {
    delete d;
    ReportTest::TearDown();
  }
  // Clicks a radio button of the method.
  void chooseMethod(int value) {
    // Six radios are required; only 1 and 2 are method values, and the checks after the click
    // require that exactly the chosen one of the pair is set.
    std::vector<FXRadioButton*> radios;
    collectRadios(d, radios);
    ASSERT_EQ(radios.size(), 6u);
    kvPressRelease(radios[value - 1]);
    kvPump();
    EXPECT_EQ(radios[0]->getCheck(), value == 1);
    EXPECT_EQ(radios[1]->getCheck(), value == 2);
  }
  // Types into a field and leaves it: by Enter, or by moving to another field.
  void edit(FXTextField* field, const std::string& text, bool enter) {
    kvType(field, text);
    // Leaving by focus always moves to a field other than the one edited (target titer goes to
    // half-life, any other to target titer), so the edited field loses focus and runs its bounds
    // check.
    if (enter)
      kvEnter(field);
    else
      (field == d->targetTiterField ? d->halfLifeField : d->targetTiterField)->setFocus();
    kvPump();
  }
  cDLGReportVD* d = nullptr;
};

// Method 1 is the default and keeps the percentile fields and the sampling-day spinner disabled;
// method 2 enables them and whitens the percent labels.
TEST_F(VaccineDateDialog, BuiltWithItsDefaultsAndThePercentileSettingsOff) {
  EXPECT_EQ(d->getTitle(), kvText("str_report_vd") + "...");
  // None of the decorations that close, minimise, maximise or resize the window.
  EXPECT_EQ(d->getDecorations() & (DECOR_CLOSE | DECOR_MINIMIZE | DECOR_MAXIMIZE | DECOR_RESIZE), 0u);
  EXPECT_EQ(d->formulaType, 1);
  EXPECT_EQ(d->meanType, 2);
  EXPECT_EQ(d->sortType, 1);
  EXPECT_EQ(d->targetTiterField->getText(), "100");
  EXPECT_EQ(d->halfLifeField->getText(), "2.35");
  EXPECT_EQ(d->percentile1Field->getText(), "75");
  EXPECT_EQ(d->percentile2Field->getText(), "25");
  EXPECT_EQ(d->samplingDaySpinner->getValue(), 0);
  EXPECT_FALSE(d->percentile1Field->isEnabled());
  EXPECT_FALSE(d->percentile2Field->isEnabled());
  EXPECT_FALSE(d->samplingDaySpinner->isEnabled());
  EXPECT_EQ(d->percentLabel1->getText(), "%");

  chooseMethod(2);
  EXPECT_EQ(d->formulaType, 2);
  for (FXWindow* w : {static_cast<FXWindow*>(d->percentile1Field), static_cast<FXWindow*>(d->percentile2Field),
                      static_cast<FXWindow*>(d->samplingDaySpinner)})
    EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(d->percentLabel1->getBackColor(), FXRGB(255, 255, 255));
  EXPECT_EQ(d->percentLabel2->getBackColor(), FXRGB(255, 255, 255));
  // Taken in the method-2 state so the enabled percentile controls are in the picture.
  EXPECT_TRUE(kvScreenGrab(d, "screenshots/report_vd_dialog.png"));

  // 90 is confirmed while method 2 is active, so the later disable can be shown to leave it
  // untouched.
  kvType(d->percentile1Field, "90");
  kvEnter(d->percentile1Field);
  chooseMethod(1);
  EXPECT_FALSE(d->percentile1Field->isEnabled());
  EXPECT_FALSE(d->samplingDaySpinner->isEnabled());
  EXPECT_EQ(d->percentile1Field->getText(), "90") << "disabled, not changed";
  // Back on method 1 the label takes the dialog's own background again.
  EXPECT_EQ(d->percentLabel1->getBackColor(), d->getBackColor());

  // The spinner cannot leave 0..4.
  chooseMethod(2);
  // From 3, four steps up stop at 4 and seven steps down stop at 0: the spinner clamps rather than
  // wraps.
  d->samplingDaySpinner->setValue(3);
  for (int i = 0; i < 4; i++) d->samplingDaySpinner->increment();
  EXPECT_EQ(d->samplingDaySpinner->getValue(), 4);
  for (int i = 0; i < 7; i++) d->samplingDaySpinner->decrement();
  EXPECT_EQ(d->samplingDaySpinner->getValue(), 0);
}

TEST_F(VaccineDateDialog, FieldsKeptInsideTheirBoundsWhenLeftOrConfirmed) {
  // Method 2 enables the percentile fields before any of them is edited.
  chooseMethod(2);
  struct Case {
    int field;  // 0 target, 1 half-life, 2 first, 3 second percentile
    const char* typed;
    const char* kept;
  } cases[] = {
      {2, "", "75"},         {2, "0", "75"},        {2, "250", "100"},      {2, "-", "75"},
      {2, "100", "100"},     {2, "1", "1"},         {3, "", "0"},           {3, "250", "100"},
      {3, "-5", "0"},        {3, "0", "0"},         {0, "0", "1"},          {0, "-7", "1"},
      {0, "", "1"},          {0, "1000001", "1000000"}, {0, "9999999999", "1000000"}, {0, "1000000", "1000000"},
      {1, "-3", "0"},        {1, "-0.5", "-0.5"},   {1, "1000001.5", "1000000"}, {1, "7.5", "7.5"},
      // An exponent: the real value counts, not the whole part before it.
      {1, "5e9", "1000000"}, {1, "2e5", "2e5"},     {1, "1e6", "1e6"},
  };
  // Rows run in order on one dialog, each typed text replacing the field's text. The whole table
  // runs twice, leaving by focus and then by Enter, and both paths must keep the same text.
  // Out-of-range values go to the nearest bound, while empty, zero or bare-sign input in the first
  // percentile field falls back to 75 rather than the previous value (after 100 comes "-", giving
  // 75). Text in range is kept as typed, so 2e5 stays 2e5.
  FXTextField* fields[4] = {d->targetTiterField, d->halfLifeField, d->percentile1Field, d->percentile2Field};
  for (bool enter : {false, true})
    for (const Case& c : cases) {
      edit(fields[c.field], c.typed, enter);
      EXPECT_EQ(fields[c.field]->getText(), c.kept) << "typed \"" << c.typed << "\"" << (enter ? " and Enter" : " and left");
    }

  // Any field's message checks all four.
  d->percentile2Field->setText("300");
  d->targetTiterField->setText("0");
  edit(d->percentile1Field, "50", true);
  EXPECT_EQ(d->percentile2Field->getText(), "100");
  EXPECT_EQ(d->targetTiterField->getText(), "1");
  // Only what the kind allows, up to the width.
  kvType(d->percentile1Field, "12a34");
  EXPECT_EQ(d->percentile1Field->getText(), "123");
  kvType(d->targetTiterField, "1x2");
  EXPECT_EQ(d->targetTiterField->getText(), "12");
}

// Report runs over stored cases, the dialog answered through its real modal run.
class VaccineDateReport : public ReportRunTest<cVaccineDateReport> {
protected:
  VaccineDateReport() : ReportRunTest(oVaccineDateReport) {}
  // Runs the report through the program's wiring; the dialog answered with
  // `id` after `choose` set it up. The new report window, or null.
  cMDIReport* run(const std::vector<std::pair<std::string, std::string>>& rows, FXSelector id,
                  std::function<void(cDLGReportVD*)> choose = nullptr) {
    // Queued before the run: when the modal dialog opens, the chooser adjusts it and the dialog is
    // closed with `id`; the ASSERT inside the lambda only leaves the lambda.
    answer->push(id, [choose](FXTopWindow* w) {
      cDLGReportVD* d = dynamic_cast<cDLGReportVD*>(w);
      ASSERT_NE(d, nullptr);
      if (choose) choose(d);
    });
    // Connecting first fills the receiver slot that runOver then calls with the main window's MDI
    // client, its menu and the case list.
    kvConnectReports();
    return runOver(rows, [this] {
      kvWiring.receivers[KV_REPORT_VACCINE_DATE](main->getMdiClient(), main->getMdiMenu(), *list);
    });
  }
  // Five cases of AEV: four samples each with the given ODs.
  void storeCases() {
    // Each case holds four samples, its start cell eight after the previous one (4, 12, 20, 28,
    // 36), so the blocks do not overlap; only the fourth case gets the other bleed date, which the
    // later tests use for the date columns.
    const double ods[5][4] = {{0.9, 1.0, 1.1, 1.2}, {0.5, 0.6, 0.7, 0.8}, {0.3, 0.35, 0.4, 0.45},
                              {0.15, 0.2, 0.25, 0.3}, {1.3, 1.4, 1.5, 1.6}};
    const char* ids[5] = {"K1", "K2", "K3", "K4", "K5"};
    for (int i = 0; i < 5; i++) {
      sStoredCase c{ids[i], "R1"};
      c.startCell = 4 + 8 * i;
      c.count = 4;
      c.samples.assign(ods[i], ods[i] + 4);
      c.bleedDate = i == 3 ? "2008-12-30" : "2008-5-6";
      ASSERT_TRUE(fx->store(c));
    }
  }
};

const std::vector<std::pair<std::string, std::string>> kFive = {
    {"AEV.qmv", "K1"}, {"AEV.qmv", "K2"}, {"AEV.qmv", "K3"}, {"AEV.qmv", "K4"}, {"AEV.qmv", "K5"}};

TEST_F(VaccineDateReport, CancelOrCloseEndsTheRunWithoutAWindow) {
  storeCases();
  // Cancel leaves no report window.
  EXPECT_EQ(run(kFive, FXDialogBox::ID_CANCEL), nullptr);
  // A close request from the window manager; the command after it reaches nothing.
  EXPECT_EQ(run(kFive, FXWindow::ID_NONE, [](cDLGReportVD* d) { d->handle(d, FXSEL(SEL_CLOSE, 0), nullptr); }),
            nullptr)
      << "a close request counts as Cancel";
  // Both runs showed the dialog, so its title is recorded twice and no report window exists.
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(answer->titles, (std::vector<std::string>(2, (kvText("str_report_vd") + "...").text())));

  // A case of an assay without titers never reaches the dialog.
  sStoredCase plain{"P1", "R9", "PLAIN.usr"};
  // The plain assay has no titers, so the run stops at a message answered with OK, and the Cancel
  // queued for it is never taken.
  ASSERT_TRUE(fx->store(plain));
  kvMessage::answers = {MBOX_CLICKED_OK};
  EXPECT_EQ(run({{"PLAIN.usr", "P1"}}, FXDialogBox::ID_CANCEL), nullptr);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, kvText("str_report_notiter"));
  // A fresh auto-answerer replaces the one still holding that unused Cancel.
  answer.reset(new kvAutoAnswer(oApplicationManager));
}

TEST_F(VaccineDateReport, HalvingReportReadBackFromItsPage) {
  storeCases();
  // meanType 1 is set on the dialog's field directly before Apply; every other option keeps its
  // default, as the checks on the copied options show.
  cMDIReport* r = run(kFive, cDLGReportVD::ID_APPLY, [](cDLGReportVD* d) { d->meanType = 1; });
  ASSERT_NE(r, nullptr);
  ASSERT_NE(oVaccineDateReport, nullptr);
  const sVaccineDateOptions& o = oVaccineDateReport->options;
  EXPECT_EQ(o.formulaType, 1);
  EXPECT_EQ(o.meanType, 1);
  EXPECT_EQ(o.targetTiter, 100);
  EXPECT_EQ(o.halfLife, 2.35);
  EXPECT_EQ(o.percentile1, 75) << "copied even when the method does not use it";
  EXPECT_EQ(o.percentile2, 25);
  EXPECT_EQ(r->getTitle(), kvText("str_report_vd"));

  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 1u);
  const Rows& rows = tables[0].rows;
  // A header row and one row per case.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{kvText("str_report_sa").text(), kvText("str_report_sc").text(),
                                               kvText("str_dlg_case_bldate").text(), kvText("str_asymdi_titer").text(),
                                               std::string(kvText("str_rdgmdi_cv").text()) + "%",
                                               kvText("str_report_vdays").text(), kvText("str_report_vaccd").text()}));
  for (int i = 1; i <= 5; i++) {
    ASSERT_EQ(rows[i].size(), 7u);
    EXPECT_EQ(rows[i][1], "K" + std::to_string(i)) << "load order within one assay";
    // The date column must equal each case's own bleed date advanced by its days column.
    const int days = std::stoi(rows[i][5]);
    const std::string bled = i == 4 ? "2008-12-30" : "2008-5-6";
    EXPECT_EQ(rows[i][6], kvEstimatedDate(bled.c_str(), days).text());
  }
  // Higher ODs, higher titers, more days.
  EXPECT_GT(std::stod(rows[5][3]), std::stod(rows[1][3]));
  EXPECT_GT(std::stoi(rows[5][5]), std::stoi(rows[1][5]));

  // The title, an empty line and the parameter lines above the table.
  std::vector<std::string> texts;
  // Labels of the first page in child order; the second is the empty line, so indices 2 to 4 are
  // the parameter lines, method first.
  for (FXWindow* w : childrenOf(r->getPageContents(0)))
    if (cLabel* l = dynamic_cast<cLabel*>(w)) texts.push_back(l->getText().text());
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0], kvText("str_report_vdt").text());
  EXPECT_EQ(texts[2], std::string(kvText("str_report_ftype").text()) + ": " + kvText("str_report_flog2").text());
  EXPECT_EQ(texts[3], std::string(kvText("str_report_tt").text()) + ": 100");
  EXPECT_EQ(texts[4], std::string(kvText("str_report_hl").text()) + ": 2.35");
  EXPECT_TRUE(shoot(r, "report_vd_halving.png"));
}

TEST_F(VaccineDateReport, PercentileReportWithBothDatesPrinted) {
  storeCases();
  // The second radio is clicked for real, so method 2 enables the percentile controls; the other
  // values are set without messages and read when Apply is taken.
  cMDIReport* r = run(kFive, cDLGReportVD::ID_APPLY, [](cDLGReportVD* d) {
    std::vector<FXRadioButton*> radios;
    collectRadios(d, radios);
    kvPressRelease(radios[1]);
    d->sortType = 2;
    d->percentile1Field->setText("100");
    d->percentile2Field->setText("50");
    d->samplingDaySpinner->setValue(1);
    // An exponent is read as a real value: 2e1 gives 20.
    d->halfLifeField->setText("2e1");
  });
  ASSERT_NE(r, nullptr);
  const sVaccineDateOptions& o = oVaccineDateReport->options;
  EXPECT_EQ(o.formulaType, 2);
  EXPECT_EQ(o.halfLife, 20) << "read as strtod reads it";
  EXPECT_EQ(o.samplingDay, 1);
  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 1u);
  const Rows& rows = tables[0].rows;
  ASSERT_EQ(rows.size(), 6u);
  // Method 2 adds a second titer and a second days column, so eight columns.
  EXPECT_EQ(rows[0].size(), 8u);
  // K4 was bled 2008-12-30: its cell holds both dates, three blanks apart.
  const std::vector<std::string>& k4 = rows[4];
  // With sortType 2 the rows are sorted by case id, which for K1 to K5 keeps the stored order, so
  // row 4 is K4.
  ASSERT_EQ(k4[1], "K4");
  const std::string both = std::string(kvEstimatedDate("2008-12-30", std::stoi(k4[5])).text()) + "   " +
                           kvEstimatedDate("2008-12-30", std::stoi(k4[6])).text();
  EXPECT_EQ(k4[7], both);
  EXPECT_NE(k4[5], k4[6]);
  EXPECT_TRUE(shoot(r, "report_vd_percentile.png"));

  // The report is printed to a PostScript file in a temporary directory, sized by its page count,
  // and the text is extracted with Ghostscript.
  kvTempDir tmp;
  const std::string ps = tmp.file("vd.ps");
  FXPrinter job = kvPostScriptJob(ps, r->pageCount);
  ASSERT_TRUE(r->print(job));
  // Runs of blanks come out as one, hyphens as hyphens (never minus signs).
  const std::string printed = kvGsText(ps);
  std::string single = both;
  // The extracted text collapses the three blanks between the dates, so the search uses one.
  single.replace(single.find("   "), 3, " ");
  EXPECT_NE(printed.find(single), std::string::npos) << printed;
  EXPECT_EQ(printed.find("\xe2\x88\x92"), std::string::npos) << printed;
}

}  // namespace
