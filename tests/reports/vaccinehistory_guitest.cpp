/*
 * Tests the vaccine-history report and its option dialog in the running GUI. The first fixture
 * opens the dialog on its own for each mix of loaded assays with or without titers and calculation
 * B. It checks which controls exist, their defaults and enabling, and what askPrefs copies into a
 * report object. The second fixture adds an assay, then stores vaccination programs, populations
 * and single-sample cases, and opens the report from a filled case list with the dialog answered
 * by Apply. Its helpers read charts, labels, monospaced list lines and tables back from the pages,
 * and build the expected lines with the report's own formatting functions.
 */
#include <fxkeys.h>

#include <algorithm>
#include <map>

#include "cDLGReportVH.h"
#include "cVChart.h"
#include "kvReportDetails.h"
#include "cVaccineDefs.h"
#include "cVaccineHistoryReport.h"
#include "kvConnectReports.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// The options dialog on its own, and what askPrefs copies from it.
class VaccineHistoryDialog : public ReportOptionsTest<cDLGReportVH, cVaccineHistoryReport> {};

// Each pair passes to open() whether any loaded assay has titers and whether any has calculation
// B; controls that depend on them are built only when offered, so their pointers are null
// otherwise.
TEST_F(VaccineHistoryDialog, OffersWhatTheLoadedAssaysHave) {
  struct {
    bool titers, calcB;
  } offers[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& o : offers) {
    SCOPED_TRACE(std::string(o.titers ? "titers" : "no titers") + (o.calcB ? ", calculation B" : ""));
    cDLGReportVH* d = open(o.titers, o.calcB);
    EXPECT_EQ(d->getTitle(), kvText("str_report_vh") + "...");
    EXPECT_EQ(d->getDecorations() & (DECOR_CLOSE | DECOR_MINIMIZE | DECOR_MAXIMIZE | DECOR_RESIZE), 0u);
    EXPECT_EQ(d->titerRadio != nullptr, o.titers);
    EXPECT_EQ(d->titerCheck != nullptr, o.titers);
    EXPECT_EQ(d->log2Check != nullptr, o.titers);
    EXPECT_EQ(d->calcBCheck != nullptr, o.calcB);
    // Titer bars by default whenever some assay has titers; geometric means.
    EXPECT_EQ(d->graphData, o.titers ? 1 : 2);
    // Without titers, calculation A is checked by default instead.
    EXPECT_EQ(d->calcARadio->getCheck() == TRUE, !o.titers);
    EXPECT_TRUE(d->geometricRadio->getCheck());
    EXPECT_FALSE(d->arithmeticRadio->getCheck());
    EXPECT_TRUE(d->infoCheck->getCheck() && d->statsCheck->getCheck() && d->calcACheck->getCheck() &&
                d->meanCheck->getCheck());
    EXPECT_FALSE(d->euCheck->getCheck());
    EXPECT_EQ(d->cancelButton->getSelector(), static_cast<FXSelector>(FXDialogBox::ID_CANCEL));
    EXPECT_TRUE(d->okButton->isDefault());
    if (o.titers && o.calcB) {
      // Five rounds of a 100 ms wait whose predicate never holds, message handling and a repaint
      // let the dialog finish drawing before the screenshot.
      for (int i = 0; i < 5; i++) {
        kvWaitFor([] { return false; }, 100);
        kvPump();
        oApplicationManager->repaint();
      }
      EXPECT_TRUE(kvScreenGrab(d, "screenshots/report_vh_dialog.png"));
    }

    cVaccineHistoryReport report;
    // A chooser that changes nothing, so the report receives the defaults: titer bars come out as
    // chartKind 0 and calculation A bars as 2, and showTiter and showCalcB follow what was
    // offered.
    ASSERT_TRUE(ask(report, o.titers, o.calcB, [](cDLGReportVH*) {}));
    EXPECT_EQ(report.chartKind, o.titers ? 0 : 2);
    EXPECT_TRUE(report.geometricMean);
    EXPECT_TRUE(report.showInfo && report.showStats && report.showCalcA && report.meanReplicates);
    EXPECT_EQ(report.showCalcB, o.calcB);
    EXPECT_EQ(report.showTiter, o.titers);
    EXPECT_FALSE(report.showEU || report.showLog2);
  }
}

TEST_F(VaccineHistoryDialog, ClearedStatisticsGreyTheColumnsThatKeepTheirStates) {
  cDLGReportVH* d = open(true, true);
  // Clearing statistics disables every column check but leaves the mean check enabled.
  tick(d->statsCheck, false);
  for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check})
    EXPECT_FALSE(enabled(c));
  EXPECT_TRUE(enabled(d->meanCheck));
  EXPECT_TRUE(enabled(d->okButton)) << "OK stays enabled whatever is chosen";
  tick(d->statsCheck, true);
  for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check})
    EXPECT_TRUE(enabled(c));

  cVaccineHistoryReport report;
  // The column checks are set before statistics is cleared, so they are disabled while holding
  // those states. The calculation A radio is pressed with a null sender. Then graphData is set to
  // 2 and meanType to 1 through their data targets, since an FXDataTarget sets its value to n on
  // ID_OPTION+n.
  ASSERT_TRUE(ask(report, true, true, [](cDLGReportVH* d) {
    tick(d->euCheck, true);
    tick(d->log2Check, true);
    tick(d->calcACheck, false);
    tick(d->statsCheck, false);
    tick(d->infoCheck, false);
    tick(d->meanCheck, false);
    d->calcARadio->handle(nullptr, FXSEL(SEL_LEFTBUTTONPRESS, 0), nullptr);
    d->graphDataTarget->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + 2), nullptr);
    d->meanTypeTarget->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + 1), nullptr);
  }));
  EXPECT_FALSE(report.showStats);
  EXPECT_FALSE(report.showInfo);
  EXPECT_FALSE(report.meanReplicates);
  EXPECT_TRUE(report.showEU && report.showLog2) << "disabled checks hand over their states";
  EXPECT_FALSE(report.showCalcA);
  EXPECT_TRUE(report.showCalcB && report.showTiter);
  // graphData 2 gives chartKind 2, and meanType 1 turns the geometric mean off.
  EXPECT_EQ(report.chartKind, 2);
  EXPECT_FALSE(report.geometricMean);
}

TEST_F(VaccineHistoryDialog, EnterConfirmsThroughOK) {
  cVaccineHistoryReport report;
  // With titers, the dialog starts on titer bars, so the later switch to 2 shows up in chartKind.
  report.loaded.anyTiters = true;
  bool pressed = false;
  // Inside the dialog's own modal loop: Return, pressed and released, with
  // OK holding the focus it starts with.
  kvLater later(oApplicationManager, [&pressed]() {
    // Runs 300 ms later from within askPrefs's modal loop; when another window is modal it does
    // nothing and pressed stays false.
    FXWindow* modal = oApplicationManager->getModalWindow();
    if (!dynamic_cast<cDLGReportVH*>(modal)) return;
    pressed = true;
    static_cast<cDLGReportVH*>(modal)->graphDataTarget->handle(nullptr,
                                                               FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + 2), nullptr);
    kvStroke(modal, KEY_Return);
  }, 300);
  // Should Return do nothing, Cancel ends the wait.
  answer.reset(new kvAutoAnswer(oApplicationManager, 1500));
  answer->push(FXDialogBox::ID_CANCEL);
  // askPrefs returning true, with chartKind 2, shows that Return reached OK with the choice made
  // just before it.
  EXPECT_TRUE(report.askPrefs());
  EXPECT_TRUE(pressed);
  EXPECT_EQ(report.chartKind, 2) << "the dialog's choices were taken";
  // A default auto-answerer replaces the timed one.
  answer.reset(new kvAutoAnswer(oApplicationManager));
}

// Calculation A: OD - 0.1 with the fixture's controls; titer = 1000 x that.
const char* const kCalc = "1\nCorrected S/P\t0.5\t>=\t0.3";
const char* const kFactors = "100\t100\t100\t100";
const char* const kTiters = "1\t1.0\t3.0\tCorrected S/P\n500\t1000";

// Applied to the dialog by runRows: bars and mean go through the data targets (mean 2 geometric, 1
// arithmetic), stats and info set their checks, and columns false clears every column check the
// dialog built.
struct sVhOptions {
  int bars = 1;  // 1 titer, 2 calculation A
  int mean = 2;
  bool stats = true, info = true, columns = true;
};

using Texts = std::vector<std::string>;
using Schedule = std::vector<Texts>;  // (age, vaccine, manufacturer) lines

class VaccineHistory : public ReportRunTest<cVaccineHistoryReport> {
protected:
  VaccineHistory() : ReportRunTest(oVaccineHistoryReport) {}
  void SetUp() override {
    ReportRunTest::SetUp();
    // Every test in this fixture has the assay VH.usr with the calculation, factors and titer
    // table above.
    ASSERT_TRUE(cAssayManager::addAssay("VH.usr", "History", "410", "0", kFactors, kCalc, kTiters, "0", "", ""));
  }

  // A program stored as its editor stores it, with a schedule per assay.
  static void program(const char* id, const std::vector<std::pair<std::string, Schedule>>& assays) {
    // Each schedule line is padded to six cells with "x", and the blocks are composed into one
    // stored text.
    std::vector<sVaccineBlock> blocks;
    for (const auto& a : assays) {
      sVaccineBlock b;
      b.assay = a.first.c_str();
      for (const Texts& line : a.second) {
        std::vector<FXString> cells;
        for (const std::string& c : line) cells.push_back(c.c_str());
        cells.resize(6, "x");
        b.schedule.push_back(cells);
      }
      blocks.push_back(b);
    }
    ASSERT_TRUE(cVaccineManager::addVaccine(id, "A program", cVaccineDefs::compose(blocks), ""));
  }
  static void population(const char* id, const char* programId) {
    // Only the id and the program id vary; every other population field is fixed.
    ASSERT_TRUE(cPopulationManager::addPopulation(id, "---", "2026-10-01", "Ross", "", "Owner1", "---", programId,
                                                  "U1", "---", "---", ""));
  }
  // A case of one sample in a reading of its own.
  void store(const std::string& id, const std::string& population, const std::string& age, double od = 0.3,
             const std::string& assay = "VH.usr") {
    // The reading id is made from the case id, so every case is a reading of its own.
    sStoredCase c{id, "R" + id, assay};
    c.population = population;
    c.age = age;
    c.samples = {od};
    ASSERT_TRUE(fx->store(c));
  }

  cMDIReport* run(const Texts& ids, const sVhOptions& o = sVhOptions(), const std::string& assay = "VH.usr") {
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<int> all;
    for (const std::string& id : ids) {
      // Every row is selected, in the order of the ids.
      all.push_back(static_cast<int>(rows.size()));
      rows.push_back({assay, id});
    }
    return runRows(rows, all, o);
  }
  cMDIReport* runRows(const std::vector<std::pair<std::string, std::string>>& rows, const std::vector<int>& selected,
                      const sVhOptions& o) {
    kvReportFixture::fill(list, rows, selected);
    // The report count is taken before the run, so a new window is recognised by a longer list.
    const size_t before = reports().size();
    // Queued before openCases: when the dialog opens, the chooser applies `o` and the dialog is
    // answered with Apply. Column checks are cleared with setCheck, which sends no message, and
    // only those the dialog built.
    answer->push(cDLGReportVH::ID_APPLY, [o](FXTopWindow* w) {
      cDLGReportVH* d = dynamic_cast<cDLGReportVH*>(w);
      if (!d) return;
      d->graphDataTarget->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + o.bars), nullptr);
      d->meanTypeTarget->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + o.mean), nullptr);
      d->statsCheck->setCheck(o.stats);
      d->infoCheck->setCheck(o.info);
      if (!o.columns)
        for (FXCheckButton* c : {d->calcACheck, d->calcBCheck, d->euCheck, d->titerCheck, d->log2Check})
          if (c) c->setCheck(FALSE);
      kvPump();
    });
    cVaccineHistoryReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list);
    kvPump();
    std::vector<cMDIReport*> now = reports();
    // Null when no report window was added, as after Cancel.
    return now.size() > before ? now.back() : nullptr;
  }

  // The chart's items as "label=value" ("label|MARK" for a band).
  static Texts items(const cChartContent* c) {
    Texts out;
    // Data-set keys are 0, 1, 2 and so on, and the loop stops at the first missing key. A value of
    // -1000 marks a vaccination band, written with its label and mark; every other item is written
    // with its label and formatted value.
    for (int i = 0; c->dataSet()->find(FXStringVal(i).text()); i++) {
      const sChartObject* o = static_cast<const sChartObject*>(c->dataSet()->find(FXStringVal(i).text()));
      out.push_back(o->value == -1000 ? std::string(o->label.text()) + "|" + o->mark.text()
                                      : std::string(o->label.text()) + "=" + kvReportFixture::number(o->value));
    }
    return out;
  }
  // Every label of the pages: (page, text).
  static std::vector<std::pair<int, std::string>> labels(cMDIReport* r) {
    std::vector<std::pair<int, std::string>> out;
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p)))
        if (cLabel* l = dynamic_cast<cLabel*>(w)) out.push_back({p, l->getText().text()});
    return out;
  }
  // The labels of one page, a chart as "[chart]", a table as "[table]".
  static Texts page(cMDIReport* r, int p) {
    Texts out;
    // In the page's child order: a chart counts directly or nested in a child, a table only
    // nested.
    for (FXWindow* w : childrenOf(r->getPageContents(p))) {
      if (cLabel* l = dynamic_cast<cLabel*>(w))
        out.push_back(l->getText().text());
      else if (dynamic_cast<cVChart*>(w) || kvFindChild<cVChart>(w))
        out.push_back("[chart]");
      else if (kvFindChild<cColorTable>(w))
        out.push_back("[table]");
    }
    return out;
  }
  // The monospaced lines of the pages, in order.
  static std::vector<cLabel*> monoLines(cMDIReport* r) {
    std::vector<cLabel*> out;
    for (int p = 0; p < r->pageCount; p++)
      for (FXWindow* w : childrenOf(r->getPageContents(p)))
        if (cLabel* l = dynamic_cast<cLabel*>(w))
          if (l->getFont() && l->getFont()->getName() == "Courier") out.push_back(l);
    return out;
  }
  static Texts monoTexts(cMDIReport* r) {
    Texts out;
    for (cLabel* l : monoLines(r)) out.push_back(l->getText().text());
    return out;
  }
  static std::string title(const char* assay, const char* population, const char* programId) {
    // A group's title: the report-title text, then the assay, the population and the program id.
    return FXStringFormat("%s %s - %s - %s", kvText("str_report_vacct").text(), assay, population, programId).text();
  }
  static std::string vaccination(const char* age, const char* vaccine, const char* maker = "") {
    return cVaccineHistoryReport::vaccinationLine({age, vaccine, maker}).text();
  }
  static std::string caseLine(const char* age, const char* id) {
    return cVaccineHistoryReport::caseLine(age, id).text();
  }
  static std::string heading() { return cVaccineHistoryReport::listHeading().text(); }
  // A loaded case of the last run, by id.
  static const sReadingCase* loadedCase(const char* id) {
    // Searches every reading of the last run's loaded data; null when no case has that id.
    for (const sReading& r : oVaccineHistoryReport->loaded.readings)
      for (const sReadingCase& c : r.cases)
        if (c.id == id) return &c;
    return nullptr;
  }
  static std::string t(const char* key) { return kvText(key).text(); }
  static std::string subtitle(const char* id, const char* population, const char* assay = "VH.usr") {
    // A case's detail subtitle starts with a newline and ends with the same fixed date for every
    // stored case here.
    return std::string("\n") + id + " - " + population + " - " + assay + " - 2026-12-01";
  }
};

TEST_F(VaccineHistory, AGroupShowsItsVaccinationsAmongItsCases) {
  // The IBV block belongs to another assay; the VH.usr lines are stored out of age order, and the
  // chart and list put them in age order.
  program("VPH", {{"IBV", {{"1-0", "Other assay", ""}}}, {"VH.usr", {{"2-0", "Gumboro", "Lab B"}, {"0-1", "Marek", "Lab A"}}}});
  population("House1", "VPH");
  // Titers 400 and 200.
  store("C52", "House1", "5-2", 0.5);
  store("C30", "House1", "3-0", 0.3);
  cMDIReport* r = run({"C52", "C30"});
  ASSERT_NE(r, nullptr);
  const std::vector<const sReportChart*> all = placedCharts(r);
  ASSERT_EQ(all.size(), 1u);
  // Bands and bars merge in age order. ODs 0.3 and 0.5, less the 0.1 control, give 0.2 and 0.4, so
  // the titers are 200 and 400.
  EXPECT_EQ(items(all[0]), (Texts{"0-1|Marek", "2-0|Gumboro", "3-0=200", "5-2=400"}));
  EXPECT_EQ(all[0]->getTitle(), "VH.usr - House1");
  EXPECT_EQ(all[0]->getHAxisTitle(), kvText("str_report_chron"));
  EXPECT_EQ(all[0]->getVAxisTitle(), kvText("str_rdgmdi_gmean") + " " + kvText("str_asymdi_titer"));
  // Items 2 and 3 are the two cases; both carry the titer-bar colour.
  for (int i = 2; i < 4; i++)
    EXPECT_EQ(static_cast<sChartObject*>(all[0]->dataSet()->find(FXStringVal(i).text()))->color, FXRGB(75, 0, 75));

  // The expected kit and population texts come from the same detail functions, for the first
  // reading's first case.
  const std::string kit = kvKitDetailText(oVaccineHistoryReport->loaded.readings[0],
                                          oVaccineHistoryReport->loaded.readings[0].cases[0])
                              .text();
  const std::string pop = kvPopulationDetailText("House1", true).text();
  EXPECT_NE(pop.find("VPH"), std::string::npos);
  // Page 0: title, chart heading and chart, list heading and column heading, vaccinations then
  // cases by age, then the kit and population blocks, each after a one-blank spacer.
  EXPECT_EQ(page(r, 0), (Texts{title("VH.usr", "House1", "VPH"), t("str_report_graph"), "[chart]",
                               t("str_report_vhlist"), heading(), vaccination("0-1", "Marek", "Lab A"),
                               vaccination("2-0", "Gumboro", "Lab B"), caseLine("3-0", "C30"),
                               caseLine("5-2", "C52"), " ", t("str_report_kitInfo"), kit, " ",
                               t("str_report_popInfo"), pop}));
  const Texts details = page(r, 1);
  ASSERT_GE(details.size(), 8u);
  // The details page starts with the youngest case, C30.
  EXPECT_EQ(Texts(details.begin(), details.begin() + 8),
            (Texts{t("str_report_details"), " ", subtitle("C30", "House1"), t("str_report_caseInfo"),
                   kvCaseDetailText(*loadedCase("C30")).text(),
                   t("str_report_caseStats"), "[table]", t("str_report_caseResults")}));
  const auto c52 = std::find(details.begin(), details.end(), subtitle("C52", "House1"));
  EXPECT_NE(c52, details.end()) << "the cases in age order";
  EXPECT_EQ(r->pageCount, 3) << "the group's pages, then the comments";
  EXPECT_EQ(page(r, 2).front(), t("str_report_comments"));

  // The list in one monospaced face, as fontconfig resolves "Courier":
  // its columns stand aligned.
  const std::vector<cLabel*> mono = monoLines(r);
  // Five monospaced lines: the heading, two vaccinations and two cases; the first is the bold
  // heading.
  ASSERT_EQ(mono.size(), 5u);
  FXFont* face = mono[1]->getFont();
  EXPECT_FALSE(face->getActualName().empty());
  // Equal widths for narrow and wide letters show the resolved face is monospaced, and the bold
  // heading matches the plain lines column for column.
  EXPECT_EQ(face->getTextWidth("iiiiiiii"), face->getTextWidth("WWWWWWWW")) << face->getActualName().text();
  FXFont* bold = mono[0]->getFont();
  EXPECT_EQ(bold->getTextWidth("iiiiiiii"), bold->getTextWidth("WWWWWWWW")) << bold->getActualName().text();
  EXPECT_EQ(bold->getTextWidth("Age   "), face->getTextWidth("0-1   ")) << "heading and lines share columns";
  EXPECT_TRUE(shoot(r, "report_vh_group.png"));
}

// Runs of the report over one population's cases, each checked on its own.
struct sHistoryRun {
  const char* name;
  Schedule schedule;  // the program of House1 for VH.usr
  std::vector<Texts> cases;  // (id, age[, od, assay])
  sVhOptions options;
  // Receives the fixture and the run's report window, so the check can use the static helpers.
  std::function<void(VaccineHistory*, cMDIReport*)> check;
};

TEST_F(VaccineHistory, RunsOverOnePopulation) {
  // Each run rewrites program VPH with its own schedule and deletes all stored cases before
  // storing its own, so no run sees another's data.
  const sHistoryRun runs[] = {
      {"a vaccination before a case of its age",
       {{"4-0", "Bronchitis", ""}},
       {{"A", "4-0"}},
       {},
       [](VaccineHistory*, cMDIReport* r) {
         // A vaccination and a case of the same age: the band comes first.
         EXPECT_EQ(items(placedCharts(r)[0]), (Texts{"4-0|Bronchitis", "4-0=200"}));
         EXPECT_EQ(monoTexts(r), (Texts{heading(), vaccination("4-0", "Bronchitis"), caseLine("4-0", "A")}));
       }},
      {"ages compared without their dashes",
       {},
       {{"B", "3-10"}, {"C", "30-0"}},
       {},
       [](VaccineHistory*, cMDIReport* r) {
         // Without dashes, "3-10" reads 310 and "30-0" reads 300, so 30-0 comes first.
         EXPECT_EQ(items(placedCharts(r)[0]), (Texts{"30-0=200", "3-10=200"}));
       }},
      {"a schedule line without a vaccine adds nothing; a long name is cut only in the list",
       {{"1-0", "", "Nobody"}, {"2-0", "An unusually long vaccine name", "Lab"}},
       {{"D", "3-0"}},
       {},
       [](VaccineHistory*, cMDIReport* r) {
         // The line with an empty vaccine is left out. The chart keeps the full long name, while
         // the list cuts it to its column, followed by two blanks and the maker.
         EXPECT_EQ(items(placedCharts(r)[0]), (Texts{"2-0|An unusually long vaccine name", "3-0=200"}));
         EXPECT_EQ(monoTexts(r)[1], vaccination("2-0", "An unusually long vaccine name", "Lab"));
         EXPECT_NE(monoTexts(r)[1].find("An unusually long vaccine  Lab"), std::string::npos);
       }},
      {"a long age widens its line",
       {},
       {{"E", "100-2"}},
       {},
       [](VaccineHistory*, cMDIReport* r) { EXPECT_EQ(monoTexts(r), (Texts{heading(), "100-2  E"})); }},
      {"titer bars asked, an assay without titers: calculation A bars",
       {},
       {{"F", "3-0", "0.4", "PLAIN.usr"}},
       {},
       [](VaccineHistory*, cMDIReport* r) {
         // PLAIN.usr has no titers, so titer bars fall back to the raw OD, 0.4, in the
         // calculation-A colour.
         const sReportChart* c = placedCharts(r)[0];
         EXPECT_EQ(items(c), (Texts{"3-0=0.4"}));
         EXPECT_EQ(static_cast<sChartObject*>(c->dataSet()->find("0"))->color, FXRGB(0, 37, 150));
         EXPECT_EQ(c->getVAxisTitle(), kvText("str_rdgmdi_gmean") + " Raw OD");
       }},
      {"arithmetic calculation A bars",
       {},
       {{"G", "3-0", "0.6"}},
       {2, 1},
       [](VaccineHistory*, cMDIReport* r) {
         // 0.6 less the 0.1 control gives 0.5, averaged arithmetically.
         EXPECT_EQ(items(placedCharts(r)[0]), (Texts{"3-0=0.5"}));
         EXPECT_EQ(placedCharts(r)[0]->getVAxisTitle(), kvText("str_rdgmdi_amean") + " Corrected S/P");
       }},
      {"a case without an OD: bar 0, its statistics invalid",
       {},
       {{"H", "3-0", "-999"}},
       {},
       [](VaccineHistory*, cMDIReport* r) {
         // An OD of -999 has no value: the bar is 0 and the statistics table's result reads
         // invalid.
         EXPECT_EQ(items(placedCharts(r)[0]), (Texts{"3-0=0"}));
         const std::vector<sPlacedTable> tables = placedTables(r);
         ASSERT_EQ(tables.size(), 1u);
         EXPECT_EQ(tables[0].rows[1][1], t("str_invalid"));
       }},
      {"statistics without a column: the result counts alone",
       {},
       {{"I", "3-0"}},
       {1, 2, true, true, false},
       [](VaccineHistory*, cMDIReport* r) {
         // Columns cleared with statistics kept: no statistics heading or table, but the result
         // counts remain.
         const Texts details = page(r, 1);
         EXPECT_EQ(std::find(details.begin(), details.end(), "[table]"), details.end());
         EXPECT_EQ(std::find(details.begin(), details.end(), t("str_report_caseStats")), details.end());
         EXPECT_NE(std::find(details.begin(), details.end(), t("str_report_caseResults")), details.end());
       }},
      {"both sections off: the list, then the page break",
       {{"1-0", "Marek", ""}},
       {{"J", "3-0"}},
       {1, 2, false, false},
       [](VaccineHistory*, cMDIReport* r) {
         // With neither statistics nor information, page 0 ends with the last case line and the
         // next page is already the comments.
         EXPECT_EQ(r->pageCount, 2);
         EXPECT_EQ(page(r, 0).back(), caseLine("3-0", "J"));
         EXPECT_EQ(page(r, 1).front(), t("str_report_comments"));
       }},
      {"statistics without information: details on a page of their own, no kit or population",
       {},
       {{"K", "3-0"}},
       {1, 2, true, false},
       [](VaccineHistory*, cMDIReport* r) {
         // The details page holds the statistics table and the counts line, with no kit or
         // population block.
         EXPECT_EQ(page(r, 0).back(), caseLine("3-0", "K"));
         EXPECT_EQ(page(r, 1), (Texts{t("str_report_details"), " ", subtitle("K", "House1"), t("str_report_caseStats"),
                                      "[table]", t("str_report_caseResults"),
                                      std::string(kvText("str_rdgmdi_posct").text()) + " 0, " +
                                          kvText("str_rdgmdi_susct").text() + " 0, " +
                                          kvText("str_rdgmdi_negct").text() + " 1, " +
                                          kvText("str_rdgmdi_errct").text() + " 0"}));
       }},
  };
  // The program and population are created once; each run replaces only the schedule.
  program("VPH", {{"VH.usr", {}}});
  population("House1", "VPH");
  for (const sHistoryRun& run : runs) {
    SCOPED_TRACE(run.name);
    std::vector<sVaccineBlock> blocks(1);
    blocks[0].assay = "VH.usr";
    // These lines are stored as given, without the padding to six cells that program() adds.
    for (const Texts& line : run.schedule) {
      std::vector<FXString> cells;
      for (const std::string& c : line) cells.push_back(c.c_str());
      blocks[0].schedule.push_back(cells);
    }
    ASSERT_TRUE(cVaccineManager::setVaccine("VPH", "VPH", "A program", cVaccineDefs::compose(blocks), ""));
    // Every stored case is removed, so only this run's cases are loaded.
    ASSERT_TRUE(fx->db->exec("DELETE FROM t_gncases;"));
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<int> selected;
    for (const Texts& c : run.cases) {
      // A case row is (id, age[, od, assay]); a missing od means 0.3 and a missing assay VH.usr.
      const std::string assay = c.size() > 3 ? c[3] : "VH.usr";
      store(c[0], "House1", c[1], c.size() > 2 ? std::stod(c[2]) : 0.3, assay);
      selected.push_back(static_cast<int>(rows.size()));
      rows.push_back({assay, c[0]});
    }
    cMDIReport* r = runRows(rows, selected, run.options);
    ASSERT_NE(r, nullptr);
    // Each run has one population and one assay, so one chart.
    ASSERT_EQ(placedCharts(r).size(), 1u);
    run.check(this, r);
  }
}

TEST_F(VaccineHistory, EachPopulationItsGroupAndSchedule) {
  // The populations are: two with their own programs, one without a program, one whose program id
  // has no row, and a population name with no row at all. Each of them still gets a group of its
  // own.
  program("VPA", {{"VH.usr", {{"1-0", "Marek", ""}}}});
  program("VPB", {{"VH.usr", {{"2-0", "Gumboro", ""}}}});
  population("HouseA", "VPA");
  population("HouseB", "VPB");
  population("NoProgram", "---");
  population("Unknown", "VPX");  // a program id without a row
  store("A1", "HouseA", "3-0");
  store("B1", "HouseB", "4-0");
  store("A2", "HouseA", "5-0");
  store("N1", "NoProgram", "3-0");
  store("U1", "Unknown", "3-0");
  store("M1", "Missing", "3-0");  // no such population
  cMDIReport* r = run({"A1", "B1", "A2", "N1", "U1", "M1"});
  ASSERT_NE(r, nullptr);
  std::map<std::string, Texts> byTitle;
  // Charts keyed by title, so their order does not matter; groups without a known program carry no
  // bands.
  for (const sReportChart* c : placedCharts(r)) byTitle[c->getTitle().text()] = items(c);
  EXPECT_EQ(byTitle, (std::map<std::string, Texts>{{"VH.usr - HouseA", {"1-0|Marek", "3-0=200", "5-0=200"}},
                                                   {"VH.usr - HouseB", {"2-0|Gumboro", "4-0=200"}},
                                                   {"VH.usr - NoProgram", {"3-0=200"}},
                                                   {"VH.usr - Unknown", {"3-0=200"}},
                                                   {"VH.usr - Missing", {"3-0=200"}}}));
  // Each group its title, its list and its details, then a page break.
  std::map<std::string, int> pageOf;
  // insert keeps the first page a label text appears on.
  for (const auto& l : labels(r)) pageOf.insert({l.second, l.first});
  // Each group's title with its first case's subtitle; the missing population shows an empty
  // program id.
  const std::pair<std::string, const char*> groups[] = {
      {title("VH.usr", "HouseA", "VPA"), "\nA1 - HouseA - VH.usr - 2026-12-01"},
      {title("VH.usr", "HouseB", "VPB"), "\nB1 - HouseB - VH.usr - 2026-12-01"},
      {title("VH.usr", "NoProgram", "---"), "\nN1 - NoProgram - VH.usr - 2026-12-01"},
      {title("VH.usr", "Unknown", "VPX"), "\nU1 - Unknown - VH.usr - 2026-12-01"},
      {title("VH.usr", "Missing", ""), "\nM1 - Missing - VH.usr - 2026-12-01"},
  };
  std::vector<int> pages;
  for (const auto& g : groups) {
    SCOPED_TRACE(g.first);
    ASSERT_EQ(pageOf.count(g.first), 1u);
    ASSERT_EQ(pageOf.count(g.second), 1u);
    EXPECT_EQ(pageOf[g.second], pageOf[g.first] + 1) << "details on the page after the group's";
    pages.push_back(pageOf[g.first]);
  }
  std::sort(pages.begin(), pages.end());
  // Titles on even pages with details one page after them: five groups of two pages plus the
  // comments page make 11.
  EXPECT_EQ(pages, (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(r->pageCount, 11);
  // A missing population: empty cells in its text.
  const std::string missing = kvPopulationDetailText("Missing", true).text();
  // The missing population's detail text quotes its fields as empty; the expected piece uses the
  // lower-case breed label.
  EXPECT_NE(missing.find(kvText("str_dlg_pop_breed1").lower().text() + std::string(" \"\"")), std::string::npos);
  bool shown = false;
  for (const auto& l : labels(r)) shown = shown || l.second == missing;
  EXPECT_TRUE(shown);
}

// Assay "AB" with population "1" and assay "A" with population "B1": ids
// joined without a separator would make one group of both.
TEST_F(VaccineHistory, IdsThatRunTogetherStayTwoGroups) {
  // Each group takes only its own program's block for its own assay: the "Wrong" lines belong to
  // the other assay and must not appear.
  ASSERT_TRUE(cAssayManager::addAssay("AB", "Assay AB", "410", "0", kFactors, kCalc, kTiters, "0", "", ""));
  ASSERT_TRUE(cAssayManager::addAssay("A", "Assay A", "410", "0", kFactors, kCalc, kTiters, "0", "", ""));
  program("P1", {{"AB", {{"1-0", "First", ""}}}, {"A", {{"9-0", "Wrong", ""}}}});
  program("P2", {{"A", {{"2-0", "Second", ""}}}, {"AB", {{"8-0", "Wrong", ""}}}});
  population("1", "P1");
  population("B1", "P2");
  store("P", "1", "3-0", 0.3, "AB");
  store("Q", "B1", "4-0", 0.3, "A");
  std::vector<int> both = {0, 1};
  // Both rows are selected, one per assay.
  cMDIReport* r = runRows({{"AB", "P"}, {"A", "Q"}}, both, sVhOptions());
  ASSERT_NE(r, nullptr);
  std::map<std::string, Texts> byTitle;
  for (const sReportChart* c : placedCharts(r)) byTitle[c->getTitle().text()] = items(c);
  EXPECT_EQ(byTitle, (std::map<std::string, Texts>{{"AB - 1", {"1-0|First", "3-0=200"}},
                                                   {"A - B1", {"2-0|Second", "4-0=200"}}}));
  Texts texts;
  for (const auto& l : labels(r)) texts.push_back(l.second);
  for (const std::string& t : {title("AB", "1", "P1"), title("A", "B1", "P2")})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// A stored count of two thousand million: the report ends at once with the
// vaccinations the blocks hold.
TEST_F(VaccineHistory, ADamagedProgramCountEndsWithItsText) {
  sVaccineBlock first, second;
  first.assay = "IBV";
  first.schedule = {{"1-0", "Other", "", "", "", ""}};
  second.assay = "VH.usr";
  second.schedule = {{"2-0", "Gumboro", "", "", "", ""}};
  // Two blocks are composed; the count before the first carriage return is then replaced by
  // 2000000000, keeping the text from that character on.
  const FXString text = cVaccineDefs::compose({first, second});
  ASSERT_TRUE(cVaccineManager::addVaccine("VPD", "Damaged", "2000000000" + text.right(text.length() - text.find('\r')), ""));
  population("House1", "VPD");
  store("A", "House1", "3-0");
  cMDIReport* r = run({"A"});
  ASSERT_NE(r, nullptr);
  // Only the VH.usr block's line is banded; the IBV block belongs to another assay.
  EXPECT_EQ(items(placedCharts(r)[0]), (Texts{"2-0|Gumboro", "3-0=200"}));
}

TEST_F(VaccineHistory, CancelEndsTheRunWithoutAWindow) {
  store("A", "Flock1", "3-0");
  kvReportFixture::fill(list, {{"VH.usr", "A"}}, {0});
  // Cancel is queued before the report opens its dialog.
  answer->push(FXDialogBox::ID_CANCEL);
  cVaccineHistoryReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list);
  kvPump();
  EXPECT_TRUE(reports().empty());
  ASSERT_NE(oVaccineHistoryReport, nullptr);
  // The report object exists after Cancel but holds no window.
  EXPECT_EQ(oVaccineHistoryReport->window, nullptr);
  // The dialog was shown once, with the report title and an ellipsis.
  EXPECT_EQ(answer->titles, (std::vector<std::string>{(kvText("str_report_vh") + "...").text()}));
}

TEST_F(VaccineHistory, ConnectedToTheCaseBrowser) {
  kvConnectReports();
  // The wiring slot for this report is the static openCases itself.
  EXPECT_EQ(kvWiring.receivers[KV_REPORT_VACCINE_HISTORY], &cVaccineHistoryReport::openCases);
}

}  // namespace
