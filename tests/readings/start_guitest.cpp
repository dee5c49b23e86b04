// Starting a reading: the assay and template chooser, new readings by hand,
// from scripted plates and from a simulated reader, plates read again, and
// stored cases opened.
#include <cstdlib>
#include <map>

#include "cDLGChooseAT.h"
#include "cReadersManager.h"
#include "cReadingsManager.h"
#include "cSerialLink.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvSimReader.h"
#include "kvTestLooks.h"
#include "kvWaitCursor.h"
#include "readingsWindowSupport.h"

namespace {

// A malloc'd plate of 96 ODs, each od(well).
double* plateOf(double (*od)(int)) {
  // Returns 96 heap values, one per well index 0 to 95, filled by calling od on each index; the
  // caller releases the block with std::free.
  double* p = static_cast<double*>(std::malloc(96 * sizeof(double)));
  for (int w = 0; w < 96; w++) p[w] = od(w);
  return p;
}
// Because 29 and 96 share no factor, w*29%96 visits each of 0..95 once, so every well gets a
// distinct OD from 0.05 up to 1.95; for example, well 1 gives 0.05 + 29/50 = 0.63.
double wellOd(int w) { return 0.05 + (w * 29 % 96) / 50.0; }

class ReadingStart : public ReadingsWindowTest {
protected:
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    // Clears any plate hook left by an earlier test, so readings start without scripted plates
    // unless a test calls script().
    cReadersManager::scriptedPlates = nullptr;
    addTemplate("T40", 1, 1, kFourControls, {{"C1", 40, "P1", "2026-11-20", "3-2", 0, 1}});
    // Three plates: 100 samples a case.
    addTemplate("T300", 1, 1, kFourControls,
                {{"A", 100, "P1", "", "1-0", 0, 1}, {"B", 100, "P1", "", "1-0", 0, 1}, {"C", 60, "P1", "", "1-0", 0, 1}});
  }
  // The hook captures this fixture, so it is cleared before the base teardown to keep it from
  // outliving the test.
  void TearDown() override {
    cReadersManager::scriptedPlates = nullptr;
    ReadingsWindowTest::TearDown();
  }
  // The acquisitions asked for: plate number and plate count.
  std::vector<std::pair<int, int>> asked;
  // Scripted plates: wellOd for each plate, none from plate `failAt` on.
  void script(int failAt = 1000) {
    // Records each (plate, plates) request, then hands back a fresh plate or nullptr once plate
    // reaches failAt; with failAt 1 and three plates, the requests are {0,3} and {1,3}, and the
    // sequence stops at the null.
    cReadersManager::scriptedPlates = [this, failAt](const FXString&, const FXString&, int plate, int plates) {
      asked.push_back({plate, plates});
      return plate >= failAt ? nullptr : plateOf(wellOd);
    };
  }
  // Collects the text of every message box shown so far, in order, for comparison with expected
  // lang strings.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& s : kvMessage::shown) out.push_back(str(s.text));
    return out;
  }
};

// What the chooser shows at a step.
struct sChooserState {
  int page;
  std::string status, group, proceed;
};

// Sends SEL_UPDATE first so the dialog refreshes its page, labels and proceed button before they
// are read.
sChooserState stateOf(cDLGChooseAT& d) {
  d.handle(&d, FXSEL(SEL_UPDATE, cDLGChooseAT::ID_WINDOW), nullptr);
  return {d.getPages()->getCurrent(), str(d.getStatusLabel()->getText()), str(d.getStepBox()->getText()),
          str(d.getProceedButton()->getText())};
}

TEST_F(ReadingStart, ChooserStepsForEachChoice) {
  const std::string none = lang("str_dlg_chooseat_none");
  const std::string step1 = lang("str_dlg_chooseat_step1txt"), step2 = lang("str_dlg_chooseat_step2txt");
  const std::string read = lang("str_dlg_chooseat_proceed") + " >>";
  const struct {
    int choices;
    const char* presetTemplate;
    const char* presetAssay;
    std::vector<sChooserState> states;  // before the first proceed, then after each
    std::string assay, templ;
  } cases[] = {
      {cDLGChooseAT::CHOOSE_ASSAY, "T40", nullptr,
       {{0, lang("str_dlg_chooseat_step2stt") + " T40, " + none, step1, read}},
       "AEV.qmv", "T40"},
      {cDLGChooseAT::CHOOSE_TEMPLATE, nullptr, "ST.tbr",
       {{1, lang("str_dlg_chooseat_step1stt") + " ST.tbr, " + none, step2, read}},
       "ST.tbr", "T40"},
      {cDLGChooseAT::CHOOSE_BOTH, nullptr, nullptr,
       {{0, none, lang("str_dlg_chooseat_step1") + ": " + step1, lang("str_dlg_chooseat_step2pro") + " >>"},
        {1, lang("str_dlg_chooseat_step1stt") + " AEV.qmv, " + none, lang("str_dlg_chooseat_step2") + ": " + step2,
         read}},
       "AEV.qmv", "T40"},
      // Names shown as they are, not as hot-key texts.
      {cDLGChooseAT::CHOOSE_ASSAY, "Farm & Co 40", nullptr,
       {{0, lang("str_dlg_chooseat_step2stt") + " Farm & Co 40, " + none, step1, read}},
       "AEV.qmv", "Farm & Co 40"},
      {cDLGChooseAT::CHOOSE_TEMPLATE, nullptr, "R&D.tbr",
       {{1, lang("str_dlg_chooseat_step1stt") + " R&D.tbr, " + none, step2, read}},
       "R&D.tbr", "T40"},
  };
  // Each case builds a fresh dialog, and presets go in before create(), so the dialog starts on
  // the step that is still open.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choices);
    cDLGChooseAT d(win, c.choices);
    if (c.presetTemplate) d.setTemplate(c.presetTemplate);
    if (c.presetAssay) d.setAssay(c.presetAssay);
    d.create();
    // The assay list item holds the file name and a description, separated by a tab.
    EXPECT_EQ(str(d.getAssayList()->getItemText(0)), "AEV.qmv\t* Avian Encephalomeyelitis Virus");
    d.getTemplateList()->setCurrentItem(1);  // T40, after T300
    for (size_t s = 0; s < c.states.size(); s++) {
      sChooserState now = stateOf(d);
      EXPECT_EQ(now.page, c.states[s].page) << s;
      EXPECT_EQ(now.status, c.states[s].status) << s;
      EXPECT_EQ(now.group, c.states[s].group) << s;
      EXPECT_EQ(now.proceed, c.states[s].proceed) << s;
      // The proceed button must be enabled at every step, because a template is selected before
      // the loop.
      EXPECT_TRUE(d.getProceedButton()->isEnabled());
      // Lot and expiry are free text: "not a date" must come back unchanged from getExpDate.
      d.getLotField()->setText("LOT-7");
      d.getExpDateField()->setText("not a date");
      // Each proceed advances one step, so CHOOSE_BOTH needs two passes while the single choices
      // need one, and all cases must end on step 2.
      d.handle(&d, FXSEL(SEL_COMMAND, cDLGChooseAT::ID_PROCEED), nullptr);
    }
    EXPECT_EQ(d.getStep(), 2);
    EXPECT_EQ(str(d.getAssay()), c.assay);
    EXPECT_EQ(str(d.getTemplate()), c.templ);
    EXPECT_EQ(str(d.getLot()), "LOT-7");
    EXPECT_EQ(str(d.getExpDate()), "not a date");
  }
}

TEST_F(ReadingStart, ChooserWithoutTemplatesCannotProceedAndTheCalendarCancelKeepsTheDate) {
  // With no templates, the template step cannot finish: neither proceed nor a double-click on the
  // empty list may move past step 1.
  db->exec("DELETE FROM t_templates;");
  cDLGChooseAT d(win, cDLGChooseAT::CHOOSE_BOTH);
  d.create();
  d.handle(&d, FXSEL(SEL_COMMAND, cDLGChooseAT::ID_PROCEED), nullptr);
  stateOf(d);
  EXPECT_EQ(d.getStep(), 1);
  EXPECT_FALSE(d.getProceedButton()->isEnabled());
  d.handle(d.getTemplateList(), FXSEL(SEL_DOUBLECLICKED, cDLGChooseAT::ID_TEMPLATELIST), nullptr);
  EXPECT_EQ(d.getStep(), 1);

  d.getExpDateField()->setText("2027-01-31");
  kvAutoAnswer calendar(oApplicationManager);
  // The calendar dialog is answered with cancel, and the typed date must survive untouched.
  calendar.push(FXDialogBox::ID_CANCEL);
  d.handle(&d, FXSEL(SEL_COMMAND, cDLGChooseAT::ID_CALENDAR), nullptr);
  // Exactly one dialog must have been auto-answered, which shows the calendar really opened.
  EXPECT_EQ(calendar.titles.size(), 1u);
  EXPECT_EQ(str(d.getExpDateField()->getText()), "2027-01-31");
}

TEST_F(ReadingStart, ScreenshotsOfTheChooserPages) {
  cDLGChooseAT d(win, cDLGChooseAT::CHOOSE_BOTH);
  d.create();
  d.show(PLACEMENT_SCREEN);
  for (int page = 0; page < 2; page++) {
    stateOf(d);
    // The predicate never succeeds, so this waits the full timeout and lets the dialog paint
    // before the grab.
    kvWaitFor([] { return false; }, 300);
    EXPECT_TRUE(kvScreenGrab(&d, "chooser-page" + std::to_string(page + 1) + ".png"));
    // Layout faults are checked on both pages, and each proceed moves to the next page.
    EXPECT_EQ(kvLookFaults(&d), std::vector<std::string>()) << "page " << page + 1;
    d.handle(&d, FXSEL(SEL_COMMAND, cDLGChooseAT::ID_PROCEED), nullptr);
  }
  d.hide();
}

TEST_F(ReadingStart, ByHandThreePlatesOfZeroAndNoReader) {
  script();
  ASSERT_EQ(cTemplateManager::getPlateCount("T300"), 3);
  // The 1 argument makes the reading by hand: no plate is requested from the hook, and every
  // sample and control value is zero.
  EXPECT_TRUE(cReadingsManager::makeReading(win->getMdiClient(), win->getMdiMenu(), "AEV.qmv", "T300", 1, "L", "E"));
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(open().size(), 1u);
  cMDIReadings* w = open()[0];
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(w->getTotalPlates(), 3);
  // The window title carries the name of the template's first case, A.
  EXPECT_EQ(str(w->getTitle()), lang("str_reading") + " (A)");
  for (const sReadingCase& c : w->getReadings()[0].cases) {
    for (double v : c.sampleValues) EXPECT_EQ(v, 0.0);
    for (double v : c.controlValues) EXPECT_EQ(v, 0.0);
  }
  // Table rows run eight per plate, so row 16 is the first row of plate 3 and adding 4 selects row
  // E.
  EXPECT_EQ(str(w->getPlateTable1()->getItemText(16 + 4, 0)), "0");  // P3:E1
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(ReadingStart, ScriptedPlatesAndTheirFailures) {
  addTemplate("TNONE", 1, 1, kFourControls, {});
  const struct {
    const char* name;
    const char* assay;
    const char* templ;
    int failAt;
    bool opens;
    std::vector<std::pair<int, int>> asked;
    std::vector<std::string> boxes;
  } cases[] = {
      {"three plates read", "AEV.qmv", "T300", 1000, true, {{0, 3}, {1, 3}, {2, 3}}, {}},
      {"cancelled at plate 2 of 3", "AEV.qmv", "T300", 1, false, {{0, 3}, {1, 3}},
       {lang("str_serialerr_rsessabort")}},
      {"an assay that needs paired wells", "PTRMC.tbr", "T40", 1000, false, {}, {lang("str_reading_incompat")}},
      {"a template without a named case", "AEV.qmv", "TNONE", 1000, false, {}, {}},
      {"no template chosen", "AEV.qmv", "", 1000, false, {}, {}},
  };
  // The assay is added once before the loop so the paired-wells case has an assay to reject
  // against T40.
  ASSERT_TRUE(cAssayManager::addAssay("PTRMC.tbr", "Confirmation", "450", "0", "100\t200\t300\t400",
                                      "1\n2xELISA S/P\t0.4\t>=\t0.4", "0\t0\t0\tRaw S/P", "0.4", "",
                                      "Na\t<\t0.25"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    kvMessage::shown.clear();
    // Each case gets its own failure point, and its own cleared request and message records.
    script(c.failAt);
    // One OK is queued for each expected message box, so every box shown gets an answer.
    for (size_t i = 0; i < c.boxes.size(); i++) kvMessage::answers.push_back(MBOX_CLICKED_OK);
    const size_t before = open().size();
    EXPECT_EQ(cReadingsManager::makeReading(win->getMdiClient(), win->getMdiMenu(), c.assay, c.templ, 0, "L", "E"),
              c.opens);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(texts(), c.boxes);
    // A window opens only on success; failures must leave the count unchanged.
    EXPECT_EQ(open().size(), before + (c.opens ? 1 : 0));
    if (c.opens) {
      const sReadingCase& a = open().back()->getReadings()[0].cases[0];
      // Wells are numbered across rows of twelve, so E1 is 4*12 = 48 and C1 is 2*12 = 24.
      EXPECT_EQ(a.sampleValues[0], wellOd(48));   // E1
      EXPECT_EQ(a.controlValues[2], wellOd(24));  // C1
    }
  }
}

TEST_F(ReadingStart, ReadAgainAsksForThePlatesItIsGiven) {
  script();
  // Asks for two plates starting at plate 3 of 5, so the hook sees {3,5} then {4,5}; the result is
  // an array of two malloc'd plates.
  double** plates = cReadingsManager::remakeReading("410", "0", 2, 3, 5);
  ASSERT_TRUE(plates);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 5}, {4, 5}}));
  EXPECT_EQ(plates[1][7], wellOd(7));
  // Both the plates and the array holding them are freed with std::free, matching plateOf's
  // malloc.
  for (int i = 0; i < 2; i++) std::free(plates[i]);
  std::free(plates);

  asked.clear();
  script(4);
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  // From plate 3 of 6 with failAt 4, plate 3 succeeds, plate 4 returns null, and the session ends
  // with the abort message and a null result.
  EXPECT_EQ(cReadingsManager::remakeReading("410", "0", 3, 3, 6), nullptr);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 6}, {4, 6}}));
  EXPECT_EQ(texts(), (std::vector<std::string>{lang("str_serialerr_rsessabort")}));
}

TEST_F(ReadingStart, StoredCasesOpenUnlessPairedAndSingleWellsAreMixed) {
  sStoredCase single;
  single.id = "S";
  single.readingId = "R1";
  single.assay = "AEV.qmv";
  single.templ = "T40";
  storeCase(single);
  sStoredCase paired = single;
  paired.id = "P";
  paired.readingId = "R2";
  paired.assay = "ST.tbr";
  // alelisa 2 sets this case apart from the single one, and opening both together is refused with
  // one message.
  paired.alelisa = 2;
  storeCase(paired);
  // Builds a throwaway list of "assay<TAB>id" rows with every row selected, passes it to
  // openReading, then frees it and pumps events so any new window is shown.
  auto openCases = [this](const std::vector<std::string>& ids) {
    cSortList* list = new cSortList(win);
    for (const std::string& id : ids) {
      list->appendItem((std::string(id == "P" ? "ST.tbr" : "AEV.qmv") + "\t" + id).c_str());
      list->selectItem(list->getNumItems() - 1);
    }
    cReadingsManager::openReading(win->getMdiClient(), win->getMdiMenu(), *list);
    delete list;
    kvPump();
  };
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  openCases({"S", "P"});
  EXPECT_EQ(texts(), (std::vector<std::string>{lang("str_reading_incompatcse")}));
  EXPECT_TRUE(open().empty());
  openCases({"S"});
  ASSERT_EQ(open().size(), 1u);
  EXPECT_TRUE(open()[0]->shown());
  EXPECT_TRUE(open()[0]->hasFocus());
}

TEST_F(ReadingStart, MainWindowCommandsOpenAManualReading) {
  kvConnectWindows();
  std::vector<std::string> calls;
  kvHooks.openDatabaseWindow = [&calls] { calls.push_back("database window"); };
  APP_ITERATE = true;
  // Without a database: the message, then the database window.
  cDataLink* open_ = oDataLink;
  cDataLink closed;
  oDataLink = &closed;
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  win->handle(nullptr, FXSEL(SEL_COMMAND, cWinMain::ID_MFILE_STARTMANUAL), nullptr);
  EXPECT_EQ(texts(), (std::vector<std::string>{lang("str_nodb")}));
  EXPECT_EQ(calls, (std::vector<std::string>{"database window"}));
  oDataLink = open_;

  // With one: the chooser, assay then template, and the reading by hand.
  script();
  kvAutoAnswer chooser(oApplicationManager);
  // Two proceeds are queued, one for the assay step and one for the template step, so the dialog
  // is answered twice under the same title.
  chooser.push(cDLGChooseAT::ID_PROCEED);
  chooser.push(cDLGChooseAT::ID_PROCEED);
  win->handle(nullptr, FXSEL(SEL_COMMAND, cWinMain::ID_MFILE_STARTMANUAL), nullptr);
  EXPECT_EQ(chooser.titles, (std::vector<std::string>{lang("str_dlg_chooseat_title"), lang("str_dlg_chooseat_title")}));
  ASSERT_EQ(open().size(), 1u);
  EXPECT_EQ(str(open()[0]->getReadings()[0].assayId), "AEV.qmv");
  EXPECT_EQ(open()[0]->getTotalPlates(), 3);  // T300, the first template
  // A manual start reads no plates, so the hook is never called.
  EXPECT_TRUE(asked.empty());

  // Cancel does nothing.
  kvAutoAnswer cancel(oApplicationManager);
  cancel.push(FXDialogBox::ID_CANCEL);
  // Cancelling the chooser from the read command opens no window and requests no plate.
  win->handle(nullptr, FXSEL(SEL_COMMAND, cWinMain::ID_MFILE_STARTREAD), nullptr);
  EXPECT_EQ(open().size(), 1u);
  EXPECT_TRUE(asked.empty());
  APP_ITERATE = false;
  kvHooks.openDatabaseWindow = nullptr;
}

// A real reader: the Emax on the other end of a pseudo-terminal.
class SimulatedReader : public ReadingStart {
protected:
  void SetUp() override {
    ReadingStart::SetUp();
    // Reader settings are deleted before and after each test, so no port or reader choice carries
    // over between tests.
    oApplicationManager->reg().deleteSection("readercomm");
  }
  void TearDown() override {
    oApplicationManager->reg().deleteSection("readercomm");
    ReadingStart::TearDown();
  }
  static std::string field(int well) {
    char text[16];
    // Gives each well a fixed text value in %6.3f format, some negative; well 0 gives -0.100.
    snprintf(text, sizeof text, "%6.3f", (well * 53 % 101) * 0.0277 - 0.1);
    return text;
  }
  // The Emax greeting, set up and sending `fields` values of the plate.
  static void emaxReads(kvSimReader& sim, int fields) { kvEmaxReads(sim, "SWV1", field, fields); }
  void useReader(const kvSimReader& sim) {
    // Points the reader settings at the simulator's port and picks the Emax reader, whose greeting
    // and plate data kvEmaxReads scripts.
    oApplicationManager->reg().writeStringEntry("readercomm", "port", sim.port().c_str());
    oApplicationManager->reg().writeStringEntry("readercomm", "reader", "(Molecular Devices) Emax");
  }
};

TEST_F(SimulatedReader, AReadingHoldsExactlyTheODsTheReaderSent) {
  kvSimReader sim;
  emaxReads(sim, 96);
  sim.start();
  useReader(sim);
  kvMessage::answers.push_back(MBOX_CLICKED_OK);  // the plate prompt
  // T40 uses one plate, so only the plate prompt needs an answer and the simulator's full 96
  // fields complete it.
  ASSERT_TRUE(cReadingsManager::makeReading(win->getMdiClient(), win->getMdiMenu(), "AEV.qmv", "T40", 0, "L", "E"));
  sim.finish();
  ASSERT_EQ(open().size(), 1u);
  const sReadingCase& c = open()[0]->getReadings()[0].cases[0];
  ASSERT_EQ(c.sampleValues.size(), 40u);
  for (int k = 0; k < 40; k++) {
    // Positions run down each column: pos 4 maps to 0 + 4*12 = 48 (E1), and pos 12 maps to 1 +
    // 4*12 = 49 (E2).
    const int pos = 4 + k;  // down the columns from E1
    const int well = pos / 8 + (pos % 8) * 12;
    const double od = std::strtod(field(well).c_str(), nullptr);
    // Negative readings are expected to be stored as 0.0, while all others must match the parsed
    // text exactly.
    EXPECT_EQ(c.sampleValues[k], od < 0 ? 0.0 : od) << k;
  }
  // Control 0 comes from well 0, whose text is -0.100, so the expected value is 0.0.
  EXPECT_EQ(c.controlValues[0], std::strtod(field(0).c_str(), nullptr) < 0 ? 0.0 : std::strtod(field(0).c_str(), nullptr));
  // A depth of zero shows every wait cursor raised during the reading was released.
  EXPECT_EQ(kvWaitCursor::depth(), 0);
}

TEST_F(SimulatedReader, AReaderThatStopsHalfwayOpensNothing) {
  kvSimReader sim;
  // Only 40 of the 96 fields are sent, so the reader falls silent partway through the plate.
  emaxReads(sim, 40);
  sim.start();
  useReader(sim);
  // The plate prompt, the reader's silence, the reading abandoned.
  kvMessage::answers = {MBOX_CLICKED_OK, MBOX_CLICKED_OK, MBOX_CLICKED_OK};
  EXPECT_FALSE(cReadingsManager::makeReading(win->getMdiClient(), win->getMdiMenu(), "AEV.qmv", "T40", 0, "L", "E"));
  sim.finish();
  // Three boxes in order: the plate prompt, the read error, then the session abort.
  ASSERT_EQ(kvMessage::shown.size(), 3u);
  EXPECT_EQ(kvMessage::shown[1].text, kvText("str_serialerr_readcommon"));
  EXPECT_EQ(kvMessage::shown[2].text, kvText("str_serialerr_rsessabort"));
  EXPECT_TRUE(open().empty());
  ASSERT_FALSE(kvMessage::shown.empty());
  EXPECT_EQ(str(kvMessage::shown.back().text), lang("str_serialerr_rsessabort"));
  EXPECT_EQ(kvWaitCursor::depth(), 0);
}

}  // namespace
