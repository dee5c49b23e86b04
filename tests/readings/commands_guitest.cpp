// The readings window's commands: typed, pasted and re-read ODs, the column
// choice, the template, the reports, the plate rules and the chart kind.
#include <fxkeys.h>

#include <cstdlib>

#include "cReadersManager.h"
#include "kvHooks.h"
#include "kvTestLooks.h"
#include "kvWiring.h"
#include "readingsWindowSupport.h"

namespace {

// A stored case's ODs: four controls a plate, then its samples.
std::string dataOf(const std::vector<double>& controls, const std::vector<double>& samples) {
  // Each OD is written with at most six significant digits and a trailing space, the controls on
  // one line and the samples on the next; 30000 becomes "30000 " and 0.25 becomes "0.25 ".
  std::string s;
  for (double v : controls) s += FXStringFormat("%.*G ", 6, v).text();
  s += "\n";
  for (double v : samples) s += FXStringFormat("%.*G ", 6, v).text();
  return s;
}

// Fixture for one readings window's commands, built on ReadingsWindowTest; each test stores its
// cases, opens them and drives the window through handle() calls.
class Commands : public ReadingsWindowTest {
protected:
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    // A plate script left by an earlier ReadAgain test would otherwise feed this test's re-reads.
    cReadersManager::scriptedPlates = nullptr;
    addTemplate("T10", 1, 1, kFourControls, {{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}});
  }
  void TearDown() override {
    cReadersManager::scriptedPlates = nullptr;
    // Resets the report receivers and the editor hook; both may hold lambdas capturing a finished
    // test's locals by reference.
    kvWiring = sKvWiring();
    kvHooks.openEditor = nullptr;
    ReadingsWindowTest::TearDown();
  }
  // A stored case of 10 samples at E1 ... F2.
  void store(const std::string& id, const std::string& reading, const std::string& assay,
             const std::vector<double>& samples, int startPlate = 0, int plateCount = 1, int alelisa = 1) {
    sStoredCase s;
    s.id = id;
    s.readingId = reading;
    s.assay = assay;
    s.templ = "T10";
    // With alelisa 2 each case holds two ODs per sample, so 20 ODs make a count of 10.
    s.count = static_cast<int>(samples.size()) / (alelisa == 2 ? 2 : 1);
    s.startPlate = startPlate;
    s.plateCount = plateCount;
    s.alelisa = alelisa;
    std::vector<double> controls;
    // Values exact in single precision, as stored ODs are read.
    for (int p = 0; p < plateCount; p++)
      for (int k = 0; k < 4 * (alelisa == 2 ? 2 : 1); k++) controls.push_back(0.25 * (k + 1) + p);
    s.data = dataOf(controls, samples);
    storeCase(s);
  }
  // The table's notification of a stored cell edit, after the cell took the text.
  void type(cMDIReadings* w, cColorTable* t, int r, int c, const char* text) {
    // The text goes into the cell first, because the window's handler reads the new value from the
    // cell rather than from the message.
    t->setItemText(r, c, text);
    FXTableRange range;
    range.fm.row = range.to.row = r;
    range.fm.col = range.to.col = c;
    // The range names just the one edited cell; the selector tells the window which of its two
    // tables sent it.
    w->handle(t, FXSEL(SEL_REPLACED, t == w->getPlateTable1() ? cMDIReadings::ID_PLATETABLE1
                                                               : cMDIReadings::ID_PLATETABLE2),
              &range);
  }
  std::vector<std::string> boxTexts() {
    std::vector<std::string> out;
    // Only boxes shown since kvMessage::shown was last cleared are returned, in the order they
    // appeared.
    for (const auto& s : kvMessage::shown) out.push_back(str(s.text));
    return out;
  }
  // The box that refuses the text of the cell so named.
  static std::vector<std::string> refusal(const std::string& cell, const std::string& text) {
    // One box of three lines: the invalid heading, the cell with the refused text, and the rule
    // for writing an OD.
    return {lang("str_invalid") + "\n" + cell + ": " + text + "\n" + lang("str_invalid_od")};
  }
  int rowNamed(cMDIReadings* w, const std::string& name) {
    // Rows of the second table are found by their header text, such as "P2:C1"; -1 means no row
    // has that name.
    for (int r = 0; r < w->getPlateTable2()->getNumRows(); r++)
      if (str(w->getPlateTable2()->getRowText(r)) == name) return r;
    return -1;
  }
};

// A stored OD as a load reads it: in single precision.
double loaded(double v) { return static_cast<double>(static_cast<float>(v)); }

// 4.5 is above the range shown as a number, so its cell reads "Over", and 0.1234 has no exact
// single-precision form; both show later that untouched ODs are not rewritten from their cells.
const std::vector<double> kTen = {0.25, 0.5, 4.5, 0.1234, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5};

TEST_F(Commands, TypedTextsAreStoredOrRefused) {
  store("K", "R1", "AEV.qmv", kTen);
  const struct {
    const char* typed;
    bool refused;
    double stored;      // when taken
    const char* shown;  // the cell after the redraw
  } cases[] = {
      {"Under", false, 0, "0"},      {"-.---", false, 0, "0"},     {"OVER", false, 4.001, "Over"},
      {"+.+++", false, 4.001, "Over"}, {"-0.05", false, 0, "0"},   {"0,25", true, 0, ""},
      {"1e-3", true, 0, ""},          {" 0.7", true, 0, ""},        {"", true, 0, ""},
      {"1.2.3", false, 1.2, "1.2"},   {"-", false, 0, "0"},         {"0.35", false, 0.35, "0.35"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    // Each text is tried in both tables on a new window, since every edit leaves the window
    // unsaved and it is closed without saving at the end.
    for (int table = 0; table < 2; table++) {
      cMDIReadings* w = openStored({{"AEV.qmv", "K"}});
      ASSERT_TRUE(w->isSaved());
      sReadingCase& k = w->getReadings()[0].cases[0];
      kvMessage::shown.clear();
      // A refused text raises a box, and its OK is queued before the edit.
      if (c.refused) kvMessage::answers.push_back(MBOX_CLICKED_OK);
      cColorTable* t = table == 0 ? w->getPlateTable1() : w->getPlateTable2();
      // Row 4, column 0 of the first table is E1, sample 0; the second table lists the same well
      // as "(a) P1:E1".
      const int r = table == 0 ? 4 : rowNamed(w, "(a) P1:E1"), col = 0;
      type(w, t, r, col, c.typed);
      // Even a refused edit leaves the window unsaved.
      EXPECT_FALSE(w->isSaved());
      // A refused text keeps the stored 0.25, which single precision holds exactly.
      EXPECT_EQ(k.sampleValues[0], c.refused ? 0.25 : c.stored) << table;
      EXPECT_EQ(boxTexts(), c.refused ? refusal(table == 0 ? "P1:E1" : "(a) P1:E1", c.typed)
                                      : std::vector<std::string>{});
      const std::string shown = c.refused ? "0.25" : c.shown;
      // The first table is checked whichever table took the text, so an edit in the second table
      // must also redraw the first.
      EXPECT_EQ(str(w->getPlateTable1()->getItemText(4, 0)), shown == "Over" ? lang("str_rdgmdi_over") : shown);
      // No answers the save question that closing an unsaved window asks.
      kvMessage::answers.push_back(MBOX_CLICKED_NO);
      w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
    }
  }
}

// Cases A (plates 1 and 2), B (plates 2 and 3) and C (plate 3 only) of one
// reading: a control of plate 2 belongs to A and B.
TEST_F(Commands, ControlEditsReachEveryCaseOnTheirPlate) {
  for (int alelisa : {1, 2}) {
    SCOPED_TRACE(alelisa);
    const std::string a = "A" + std::to_string(alelisa), b = "B" + std::to_string(alelisa),
                      c = "C" + std::to_string(alelisa), r = "R" + std::to_string(alelisa);
    // With alelisa 2 each case holds 20 ODs for its 10 samples, so `count` is still 10.
    std::vector<double> samples(alelisa == 2 ? 20 : 10, 0.5);
    // Plate indices are zero-based: A covers plates 1 and 2, B plates 2 and 3, C plate 3 only.
    store(a, r, "ST.tbr", samples, 0, 2, alelisa);
    store(b, r, "ST.tbr", samples, 1, 2, alelisa);
    store(c, r, "ST.tbr", samples, 2, 1, alelisa);
    for (int table = 0; table < 2; table++) {
      cMDIReadings* w = openStored({{"ST.tbr", a}, {"ST.tbr", b}, {"ST.tbr", c}});
      // A plate's controls take 4 * m slots, and the edited C1 is slot 2 * m.
      const int m = alelisa == 2 ? 2 : 1;
      // C1 of plate 2: the first positive control, slot 2.
      if (table == 0)
        type(w, w->getPlateTable1(), 8 + 2, 0, "0.777");
      else
        type(w, w->getPlateTable2(), rowNamed(w, "P2:C1"), 0, "0.777");
      const std::vector<sReadingCase>& cs = w->getReadings()[0].cases;
      // Plate 2 is A's second plate, so its slot sits one plate further on: index 4 * m + 2 * m,
      // which is 6 for m = 1 and 12 for m = 2.
      EXPECT_EQ(cs[0].controlValues[1 * 4 * m + 2 * m], 0.777) << table;
      // Plate 2 is B's first plate, so the same control lies at B's own offset 0.
      EXPECT_EQ(cs[1].controlValues[0 * 4 * m + 2 * m], 0.777) << table;
      // store() numbers each case's controls from its own first plate, so every untouched slot 2 *
      // m holds 0.25 * (2m + 1), which is 0.75 for m = 1.
      EXPECT_EQ(cs[0].controlValues[2 * m], 0.25 * (2 * m + 1)) << table;  // plate 1 untouched
      EXPECT_EQ(cs[2].controlValues[2 * m], 0.25 * (2 * m + 1)) << table;
      kvMessage::answers.push_back(MBOX_CLICKED_NO);
      w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
    }
  }
}

TEST_F(Commands, PasteStoresExactlyThePastedCells) {
  store("K", "R1", "AEV.qmv", kTen);
  cMDIReadings* w = openStored({{"AEV.qmv", "K"}});
  cColorTable* t = w->getPlateTable1();
  const std::vector<double> before = w->getReadings()[0].cases[0].sampleValues;
  // The clipboard is a text field's.
  FXTextField* source = new FXTextField(win, 30);
  source->create();
  auto clip = [source](const char* text) {
    source->setText(text);
    source->selectAll();
    source->handle(source, FXSEL(SEL_COMMAND, FXTextField::ID_COPY_SEL), nullptr);
  };
  auto pasteAt = [&](int r, int c) {
    // Dropping the selection makes the paste start at the current cell rather than at an old
    // selection.
    t->killSelection(FALSE);
    t->setCurrentItem(r, c);
    kvKey(t, KEY_v, CONTROLMASK);
    // Pumping events lets the clipboard request and the paste finish before the checks.
    kvPump();
  };
  // A reference, so each later check sees the current values.
  const std::vector<double>& now = w->getReadings()[0].cases[0].sampleValues;

  // E1, F1, G1 / E2, F2 hold samples 0, 1, 2 and 8, 9: one OD with a
  // decimal comma, as a spreadsheet of a comma locale copies it, refuses the
  // block, and the box names its cell.
  clip("0.9\t0.8\n0.7\t0,081\n0.5\t0.4");
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  pasteAt(4, 0);
  // One bad cell refuses the whole block; none of its other cells is stored.
  EXPECT_EQ(now, before);
  EXPECT_EQ(boxTexts(), refusal("P1:F2", "0,081"));
  // F1 still shows sample 1's stored 0.5.
  EXPECT_EQ(str(t->getItemText(5, 0)), "0.5");

  // A good block: exactly its four cells; the "Over" shown at G1 keeps 4.5.
  kvMessage::shown.clear();
  clip("0.9\t0.8\n0.7\t0.6");
  pasteAt(4, 0);
  // The block's first column fills E1 and F1 (samples 0 and 1), and its second column fills E2 and
  // F2 (samples 8 and 9).
  std::vector<double> expected = before;
  expected[0] = 0.9;
  expected[8] = 0.8;
  expected[1] = 0.7;
  expected[9] = 0.6;
  EXPECT_EQ(now, expected);
  EXPECT_TRUE(kvMessage::shown.empty());
  // G1 lay outside the block, so it still shows "Over" and sample 2 keeps 4.5.
  EXPECT_EQ(str(t->getItemText(6, 0)), lang("str_rdgmdi_over"));

  // Ctrl+V with nothing on the clipboard, a selection over every sample.
  source->releaseClipboard();
  delete source;
  kvPump();
  // Rows 0 to 7 of columns 0 and 1 cover every sample cell.
  t->selectRange(0, 7, 0, 1, FALSE);
  kvKey(t, KEY_v, CONTROLMASK);
  kvPump();
  EXPECT_EQ(now, expected);
  // Neither value is replaced by its cell's text: 4.5 does not become the "Over" OD, and 0.1234
  // keeps its single-precision load.
  EXPECT_EQ(now[2], 4.5);
  EXPECT_EQ(now[3], loaded(0.1234));
  EXPECT_TRUE(kvMessage::shown.empty());
  // A store without data and without a selection stores nothing either.
  t->killSelection(FALSE);
  // A replace message with no range and no selection changes nothing.
  w->handle(nullptr, FXSEL(SEL_REPLACED, cMDIReadings::ID_PLATETABLE1), nullptr);
  EXPECT_EQ(now, expected);
}

TEST_F(Commands, AColumnSwitchedOnRedrawsOnceAndLeavesTheWindowUnsaved) {
  store("K", "R1", "AEV.qmv", kTen);
  cMDIReadings* w = openStored({{"AEV.qmv", "K"}});
  cColorTable* t2 = w->getPlateTable2();
  const int columns = t2->getNumColumns();
  // Sends the idle update that the check box would send, which is where the window notices a
  // changed column choice.
  auto update = [w] { w->handle(w->getCalcCheck(KV_CHECK_EU), FXSEL(SEL_UPDATE, cMDIReadings::ID_CALCSEL), nullptr); };
  update();
  // An update with no change in the choices must not redraw or unsave the window.
  EXPECT_TRUE(w->isSaved());  // nothing changed: no redraw
  w->getCalcCheck(KV_CHECK_EU)->setCheck(TRUE);
  update();
  EXPECT_EQ(t2->getNumColumns(), columns + 1);
  EXPECT_EQ(str(t2->getColumnText(2)), lang("str_rdgmdi_eu"));
  EXPECT_FALSE(w->isSaved());
  // Drawn once: a second pass leaves the table as it is.
  t2->setItemText(4, 1, "mark");
  update();
  EXPECT_EQ(str(t2->getItemText(4, 1)), "mark");
  // Averaging switched off redraws too.
  w->getMeanCheck()->setCheck(FALSE);
  update();
  EXPECT_FALSE(w->getAveraging());
  // The mark is gone, so the averaging change redrew the table.
  EXPECT_NE(str(t2->getItemText(4, 1)), "mark");
  // Cancel on the save question keeps the window open.
  kvMessage::answers.push_back(MBOX_CLICKED_CANCEL);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_qsave")}));
  EXPECT_TRUE(isOpen(w));
}

// Two stored readings: R1 of AEV.qmv, R2 of ST.tbr holding ODs that no cell
// shows exactly.
class ReadAgain : public Commands {
protected:
  void SetUp() override {
    Commands::SetUp();
    store("K1", "R1", "AEV.qmv", std::vector<double>(10, 0.3));
    // R2 holds 4.5, 30000 and 0.1234, so a re-read that rewrote R2 from its shown cells would
    // change them.
    store("K2", "R2", "ST.tbr", {4.5, 30000, 0.1234, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    w = openStored({{"AEV.qmv", "K1"}, {"ST.tbr", "K2"}});
    // Each case lies on one plate, so the re-read asks for plates 0 and 1.
    ASSERT_EQ(w->getTotalPlates(), 2);
  }
  // Plates of `od` everywhere, none from plate `failAt` on; `between` runs
  // before each plate.
  void script(double od, int failAt = 1000, std::function<void()> between = nullptr) {
    // The script is copied into the static hook, so `between` must stay valid while plates are
    // read. Each plate is a new malloc'd buffer of 96 copies of `od`.
    cReadersManager::scriptedPlates = [=](const FXString&, const FXString&, int plate, int) -> double* {
      if (between) between();
      // A null plate stands for a failed reading; from `failAt` on no plate is delivered.
      if (plate >= failAt) return nullptr;
      double* p = static_cast<double*>(std::malloc(96 * sizeof(double)));
      for (int i = 0; i < 96; i++) p[i] = od;
      return p;
    };
  }
  cMDIReadings* w = nullptr;
};

TEST_F(ReadAgain, ACancelledSecondReadingKeepsItsODsExactly) {
  // Plate 0 succeeds and plate 1 fails; Yes answers the re-read question and OK the error box.
  script(0.6, 1);
  kvMessage::answers.push_back(MBOX_CLICKED_YES);
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REREAD), nullptr);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_rerdw"), lang("str_serialerr_rsessabort")}));
  const std::vector<sReading>& r = w->getReadings();
  // The first reading takes 0.6 in every sample and control.
  for (double v : r[0].cases[0].sampleValues) EXPECT_EQ(v, 0.6);
  for (double v : r[0].cases[0].controlValues) EXPECT_EQ(v, 0.6);
  // The reading that was never delivered keeps its stored ODs exactly, including the float-loaded
  // 0.1234.
  EXPECT_EQ(r[1].cases[0].sampleValues[0], 4.5);
  EXPECT_EQ(r[1].cases[0].sampleValues[1], 30000);
  EXPECT_EQ(r[1].cases[0].sampleValues[2], loaded(0.1234));
  EXPECT_EQ(r[1].cases[0].controlValues[0], 0.25);
  // The window is unsaved because the first reading changed.
  EXPECT_FALSE(w->isSaved());
  EXPECT_EQ(str(w->getPlateTable1()->getItemText(4, 0)), "0.6");
}

TEST_F(ReadAgain, TinyODsAreStoredAndNoMeansNothing) {
  // No leaves the loaded 0.3 and the window saved, though the script was never used.
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  script(0.00005);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REREAD), nullptr);
  EXPECT_EQ(w->getReadings()[0].cases[0].sampleValues[0], loaded(0.3));
  EXPECT_TRUE(w->isSaved());

  // Yes then stores 0.00005 in every sample of both readings, without rounding it to what a cell
  // shows.
  kvMessage::answers.push_back(MBOX_CLICKED_YES);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REREAD), nullptr);
  for (const sReading& r : w->getReadings())
    for (double v : r.cases[0].sampleValues) EXPECT_EQ(v, 0.00005);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_rerdw"), lang("str_rerdw")}));
  kvExpectStartsOnNo(lang("str_rerdw").c_str());
}

// Only No ends the question; Yes and a box closed otherwise (Escape gives
// Cancel) read the plates again.
TEST_F(ReadAgain, OnlyNoKeepsThePlates) {
  // One window serves all three cases in order; No must come first, because the checks assume the
  // readings are still unread.
  const struct {
    FXuint answer;
    bool reads;
    double od;
  } cases[] = {{MBOX_CLICKED_NO, false, 0.5}, {MBOX_CLICKED_YES, true, 0.6}, {MBOX_CLICKED_CANCEL, true, 0.7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const double od = c.od;
    script(od);
    const double before = w->getReadings()[0].cases[0].sampleValues[0];
    kvMessage::shown.clear();
    kvMessage::answers.push_back(c.answer);
    w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REREAD), nullptr);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_rerdw")}));
    EXPECT_EQ(w->getReadings()[0].cases[0].sampleValues[0], c.reads ? od : before);
    EXPECT_EQ(w->getReadings()[1].cases[0].sampleValues[0], c.reads ? od : 4.5);
  }
}

// Closing while plates are read: the request is refused without a question.
TEST_F(ReadAgain, TheWindowStaysWhileItsPlatesAreRead) {
  // The event loop runs while plates are read, and the main window's quit hook allows quitting, so
  // only the reading in progress can hold the window.
  APP_ITERATE = true;
  kvHooks.mainWindowCanQuit = [] { return true; };
  for (bool saved : {true, false}) {
    SCOPED_TRACE(saved);
    // The second pass marks the window unsaved, so a close would otherwise ask the save question.
    if (!saved) w->updateData();
    kvMessage::shown.clear();
    int asked = 0;
    script(0.7, 1000, [&] {
      asked++;
      // A close command during the reading is refused with 0; close-all and quit are sent as well.
      EXPECT_EQ(w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr), 0);
      w->handle(nullptr, FXSEL(SEL_CLOSE, cMDIChild::ID_CLOSEALL), nullptr);
      win->handle(nullptr, FXSEL(SEL_COMMAND, cWinMain::ID_QUITPROGRAM), nullptr);
    });
    kvMessage::answers.push_back(MBOX_CLICKED_YES);
    w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REREAD), nullptr);
    // `between` ran once before each of the two plates, and no save question appeared.
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(isOpen(w));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_rerdw")}));
    EXPECT_EQ(w->getReadings()[1].cases[0].sampleValues[0], 0.7);
    // The rereading state is cleared, so the next close behaves normally.
    EXPECT_FALSE(w->isRereading());
  }
  // Afterwards closing asks, as for any unsaved window.
  kvMessage::shown.clear();
  kvMessage::answers.push_back(MBOX_CLICKED_CANCEL);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_qsave")}));
  EXPECT_TRUE(isOpen(w));
  kvHooks.mainWindowCanQuit = nullptr;
  APP_ITERATE = false;
}

TEST_F(Commands, TheTemplateCommandOpensOnlyTheTemplatesEditor) {
  std::vector<std::string> opened;
  // Records each editor request by kind and id instead of opening an editor.
  kvHooks.openEditor = [&opened](const sEditorRequest& r) {
    opened.push_back(std::string(r.kind == KV_EDITOR_TEMPLATE ? "template " : "other ") + r.id.text());
  };
  // A template whose id is the title of every readings window.
  ASSERT_TRUE(cTemplateManager::addTemplate(kvText("str_reading"), "2026-12-01", 1, 1, kFourControls,
                                            caseLines({{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}}).c_str()));
  sStoredCase s;
  s.id = "K";
  s.readingId = "R1";
  s.assay = "AEV.qmv";
  s.templ = lang("str_reading");
  storeCase(s);
  cMDIReadings* other = openStored({{"AEV.qmv", "K"}});
  cMDIReadings* w = openStored({{"AEV.qmv", "K"}});
  win->getMdiClient()->setActiveChild(w, FALSE);
  ASSERT_TRUE(win->isWindow(kvText("str_reading")));

  // With no case selected the command shows one box and returns 1, opening nothing.
  w->selectCase(-1, -1);
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  EXPECT_EQ(w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_TEMPLATE), nullptr), 1);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_invalid_nocasesel")}));

  kvMessage::shown.clear();
  w->selectCase(0, -1);
  EXPECT_EQ(w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_TEMPLATE), nullptr), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"template " + lang("str_reading")}));
  // The command opened only the editor; the other window with the same title did not become
  // active.
  EXPECT_EQ(win->getMdiClient()->getActiveChild(), w);  // the other readings window was not raised
  EXPECT_TRUE(kvMessage::shown.empty());

  // Once the template is gone, the command shows a box and returns 0, and no editor request is
  // made.
  db->exec("DELETE FROM t_templates;");
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  EXPECT_EQ(w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_TEMPLATE), nullptr), 0);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_rdgmdi_opentpl")}));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(isOpen(other));
}

// What a report receives.
std::vector<std::string> received;
FXMDIClient* receivedClient = nullptr;
void recordCases(FXMDIClient* client, FXPopup*, cSortList& list) {
  // Records each listed case as "+" or "-" for its selection, followed by its text.
  receivedClient = client;
  for (FXint i = 0; i < list.getNumItems(); i++)
    received.push_back(std::string(list.isItemSelected(i) ? "+" : "-") + list.getItemText(i).text());
}

TEST_F(Commands, ReportsGetTheWindowsCasesOnceItIsSaved) {
  addTemplate("T3", 1, 1, kFourControls,
              {{"Z1", 10, "P1", "2026-11-20", "5-2", 0, 1},
               {"Y2", 10, "P1", "2026-11-20", "5-2", 0, 1},
               {"X3", 10, "P1", "2026-11-20", "5-2", 0, 1}});
  kvWiring.receivers[KV_REPORT_TITER_BREAKDOWN] = recordCases;
  // A new window starts unsaved, so the report must ask to save first.
  cMDIReadings* w = openNew("AEV.qmv", "T3");
  received.clear();
  // No to the save question sends nothing and writes no case.
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REPORT_TB), nullptr);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_gncases;"), "0");

  kvMessage::answers.push_back(MBOX_CLICKED_YES);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REPORT_TB), nullptr);
  // After saving, all three cases go to the report, selected and in the template's order rather
  // than sorted.
  EXPECT_EQ(received, (std::vector<std::string>{"+AEV.qmv\tZ1", "+AEV.qmv\tY2", "+AEV.qmv\tX3"}));
  EXPECT_EQ(receivedClient, win->getMdiClient());
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_gncases;"), "3");
  EXPECT_TRUE(w->isSaved());
  // Both report attempts asked the same save question.
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{lang("str_rdgmdi_mustsaverep"), lang("str_rdgmdi_mustsaverep")}));
  // Saved: no question.
  received.clear();
  kvMessage::shown.clear();
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_REPORT_TB), nullptr);
  EXPECT_EQ(received.size(), 3u);
  EXPECT_TRUE(kvMessage::shown.empty());
}

TEST_F(Commands, RulesChartsAndTheStatisticsPanel) {
  addTemplate("T2", 1, 1, kFourControls, {{"Z1", 10, "P1", "", "5-2", 0, 1}, {"Y2", 10, "P1", "", "5-2", 0, 1}});
  // A new window holds zeros, so at least one plate rule fails and the rules text is not empty.
  cMDIReadings* w = openNew("AEV.qmv", "T2");  // zeros: Pa-Na >= 0.7 fails
  ASSERT_FALSE(w->getRulesText().empty());
  std::string shown;
  kvAutoAnswer rules(oApplicationManager);
  // Accepts the rules dialog once it appears and keeps its text for comparison.
  rules.push(FXDialogBox::ID_ACCEPT, [&shown](FXTopWindow* d) { shown = str(kvFindChild<FXText>(d)->getText()); });
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_RULES), nullptr);
  EXPECT_EQ(rules.titles, (std::vector<std::string>{lang("str_rdgmdi_rules")}));
  EXPECT_EQ(shown, str(w->getRulesText()));

  const struct {
    FXSelector id;
    FXuint type;
  } kinds[] = {{cMDIReadings::ID_CHPOINT, CHART_POINTS}, {cMDIReadings::ID_CHLINE, CHART_LINES},
               {cMDIReadings::ID_CHBAR, CHART_BARS}};
  // The selectors ID_CHPOINT, +1 and +2 match the three buttons in order, so only the chosen
  // kind's button is down.
  for (const auto& k : kinds) {
    w->handle(nullptr, FXSEL(SEL_COMMAND, k.id), nullptr);
    for (const cChartContent& chart : w->getCharts()) EXPECT_EQ(chart.getType(), k.type);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(w->getChartButton(i)->getState(),
                static_cast<FXSelector>(cMDIReadings::ID_CHPOINT + i) == k.id ? STATE_DOWN : STATE_UP);
  }

  // The statistics panel follows its check box on each update.
  w->getStatsCheck()->setCheck(FALSE);
  w->handle(w->getStatsCheck(), FXSEL(SEL_UPDATE, cMDIReadings::ID_SHOWSTATS), nullptr);
  EXPECT_FALSE(w->getStatsPanel()->shown());
  w->getStatsCheck()->setCheck(TRUE);
  w->handle(w->getStatsCheck(), FXSEL(SEL_UPDATE, cMDIReadings::ID_SHOWSTATS), nullptr);
  EXPECT_TRUE(w->getStatsPanel()->shown());
}

TEST_F(Commands, ScreenshotOfTheRulesDialog) {
  addTemplate("T2", 1, 1, kFourControls, {{"Z1", 10, "P1", "", "5-2", 0, 1}});
  cMDIReadings* w = openNew("AEV.qmv", "T2");
  kvAutoAnswer rules(oApplicationManager);
  rules.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) {
    // The predicate never holds, so this just waits out the limit before the grab.
    kvWaitFor([] { return false; }, 800);
    EXPECT_TRUE(kvScreenGrab(d, "readings-rules.png"));
  });
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_RULES), nullptr);
  EXPECT_EQ(rules.titles.size(), 1u);
}

// The box that refuses an OD, on the screen: the cell and what it holds, and
// how an OD is written, whole.
TEST_F(Commands, ScreenshotOfARefusedOd) {
  store("K", "R1", "AEV.qmv", kTen);
  cMDIReadings* w = openStored({{"AEV.qmv", "K"}});
  // A real message box is shown here; kvAutoAnswer reads it and closes it with OK.
  kvRealBoxes();
  kvAutoAnswer box(oApplicationManager);
  std::string text;
  std::vector<std::string> faults;
  box.push(FXMessageBox::ID_CLICKED_OK, [&](FXTopWindow* b) {
    text = kvWindowText(b);
    faults = kvLookFaults(b);
    EXPECT_TRUE(kvScreenGrab(b, "readings-od-refused.png"));
  });
  // Row 5, column 1 is F2, so the box must name "P1:F2".
  type(w, w->getPlateTable1(), 5, 1, "0,081");
  ASSERT_EQ(box.titles.size(), 1u);
  for (const std::string& line : {lang("str_invalid"), std::string("P1:F2: 0,081"), lang("str_invalid_od")})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  // No look faults may be found in the box as drawn.
  EXPECT_TRUE(faults.empty()) << faults.front();
  kvMessage::answers.push_back(MBOX_CLICKED_NO);
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
}

}  // namespace
