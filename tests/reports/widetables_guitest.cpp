// A table wider than the page (a case id or a flock's breed of 80
// characters or more) keeps every column on the screen's page and on paper;
// the long text shows its beginning.
#include <string>
#include <vector>

#include "cCaseAnalysisReport.h"
#include "cDLGReportCA.h"
#include "cTiterBreakdownReport.h"
#include "cTotalCountsReport.h"
#include "cVaccineDateReport.h"
#include "kvGhostscript.h"
#include "kvTestFiles.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// The printed page frame on A4 in points: 670 x 960 report units from
// (49, -75), 770 and 1050 units to the paper's width and height, the origin
// one top margin (80 points) below the paper's top.
const double UX = 595.27559 / 770, UY = 841.88976 / 1050;
const double LEFT = 49 * UX, RIGHT = (49 + 670) * UX;
const double TOP = 80 - 75 * UY, BOTTOM = 80 + (960 - 75) * UY;

// Calculation A positive from a ratio of 0.5, titers 1000 x ratio in groups
// from 100 up: to 500 (a plain table) or to 600 (a detail table).
const char* const kCalc = "1\nCorrected S/P\t0.5\t>=\t0.3";

enum Report { TOTAL_COUNTS, TITER_BREAKDOWN, VACCINE_DATE };

struct Case {
  const char* name;
  Report report;
  const char* assay;
  int idLength;
};

// A text as a lab may write it, `length` characters: numbered words, so
// that its beginning reads as words on paper.
std::string longText(const char* word, int length) {
  std::string text;
  for (int i = 1; text.size() < static_cast<size_t>(length); i++)
    text += FXStringFormat("%s%03d line ", word, i).text();
  text.resize(length);
  if (text.back() == ' ') text.back() = 'X';
  return text;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : text + " ") {
    if (ch != ' ') {
      word += ch;
    } else if (!word.empty()) {
      out.push_back(word);
      word.clear();
    }
  }
  return out;
}

class WideTables : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    list = new cSortList(main, nullptr, 0, ICONLIST_EXTENDEDSELECT);
    list->create();
    answer.reset(new kvAutoAnswer(oApplicationManager));
  }
  void TearDown() override {
    answer.reset();
    delete list;
    for (cMDIReport* r : reports()) delete r;
    delete oTotalCountsReport;
    delete oTiterBreakdownReport;
    delete oVaccineDateReport;
    delete oCaseAnalysisReport;
    oCaseAnalysisReport = nullptr;
    oTotalCountsReport = nullptr;
    oTiterBreakdownReport = nullptr;
    oVaccineDateReport = nullptr;
    fx.reset();
    ReportTest::TearDown();
  }

  // A database of its own for each run, with assays of titer groups.
  bool fresh() {
    fx.reset();
    fx.reset(new kvReportFixture);
    return cAssayManager::addAssay("TB.usr", "Titer groups to five", "410", "0", "100\t100\t100\t100", kCalc,
                                   "1\t1.0\t3.0\tCorrected S/P\n100\t200\t300\t400\t500", "0", "", "") &&
           cAssayManager::addAssay("TB6.usr", "Titer groups to six", "410", "0", "100\t100\t100\t100", kCalc,
                                   "1\t1.0\t3.0\tCorrected S/P\n100\t200\t300\t400\t500\t600", "0", "", "");
  }

  // The report over two cases of the assay: one of the long id, one short,
  // with titers from 150 to 650 (every group).
  cMDIReport* run(const Case& c, const std::string& id) {
    if (!fresh()) return nullptr;
    sStoredCase wide{id, "R1", c.assay}, narrow{"K2", "R1", c.assay};
    wide.count = narrow.count = 6;
    narrow.startCell = 20;
    wide.samples = narrow.samples = {0.25, 0.35, 0.45, 0.55, 0.65, 0.75};
    if (!fx->store(wide) || !fx->store(narrow)) return nullptr;
    const std::vector<std::pair<std::string, std::string>> rows = {{c.assay, id}, {c.assay, "K2"}};
    std::vector<int> all = {0, 1};
    kvReportFixture::fill(list, rows, all);
    FXMDIClient* client = main->getMdiClient();
    FXPopup* menu = main->getMdiMenu();
    switch (c.report) {
      case TOTAL_COUNTS:
        answer->push(cDLGReportTC::ID_APPLY);
        cTotalCountsReport::openCases(client, menu, *list);
        break;
      case TITER_BREAKDOWN:
        answer->push(cDLGReportTB::ID_APPLY);
        cTiterBreakdownReport::openCases(client, menu, *list);
        break;
      case VACCINE_DATE:
        answer->push(cDLGReportVD::ID_APPLY);
        cVaccineDateReport::openCases(client, menu, *list);
        break;
    }
    kvPump();
    return reports().empty() ? nullptr : reports().back();
  }

  std::unique_ptr<kvReportFixture> fx;
  std::unique_ptr<kvAutoAnswer> answer;
  cSortList* list = nullptr;
  kvTempDir tmp;
};

// The long text a cell shows the beginning of (its first 20 characters),
// or null.
const std::string* longTextOf(const std::string& cell, const std::vector<std::string>& longTexts) {
  for (const std::string& t : longTexts)
    if (cell.size() >= 20 && cell.compare(0, 20, t, 0, 20) == 0) return &t;
  return nullptr;
}

// On the screen's page every column of every table stands inside the page,
// and every cell shows its whole text but those of the long texts, which
// show their beginning, cut where their cell ends.
void expectColumnsOnThePage(const std::vector<sPlacedTable>& tables, const std::vector<std::string>& longTexts) {
  int found = 0;
  for (const sPlacedTable& t : tables)
    for (cColorTable* block : t.blocks) {
      FXWindow* content = block->getParent()->getParent();
      FXint x = 0, y = 0;
      block->translateCoordinatesTo(x, y, content, 0, 0);
      FXint right = x;
      FXFont* font = block->getFont();
      for (int col = 0; col < block->getNumColumns(); col++) {
        right += block->getColumnWidth(col);
        const int room = block->getColumnWidth(col) - block->getMarginLeft() - block->getMarginRight() -
                         (block->isVertGridShown() ? 1 : 0);
        for (int row = 0; row < block->getNumRows(); row++) {
          const FXString text = block->getItemText(row, col);
          for (int line = 0; line <= text.contains('\n'); line++)
            EXPECT_LE(font->getTextWidth(text.section('\n', line)), room) << "runs past its cell: " << text.text();
          if (const std::string* whole = longTextOf(text.text(), longTexts)) {
            if (*whole != text.text()) {
              EXPECT_EQ(text.right(3), "...") << "cut without a mark: " << text.text();
            }
            EXPECT_GE(room, 60) << "too little of the text shows";
            found++;
          }
        }
      }
      EXPECT_LE(right, content->getWidth() - 4) << "columns past the page's right edge";
    }
  EXPECT_GT(found, 0) << "no long text in the tables";
}

// On paper no ink leaves the page's frame and every word prints inside it;
// each row of `table` prints on one line, the words of its cells in their
// order, of a long text its first two words.
void expectPrinted(cMDIReport* r, const std::string& name, const sPlacedTable& table,
                   const std::vector<std::string>& longTexts, kvTempDir& tmp) {
  const std::string ps = tmp.file(name + ".ps"), pdf = tmp.file(name + ".pdf");
  FXPrinter job = kvPostScriptJob(ps, r->pageCount);
  ASSERT_TRUE(r->print(job));
  const std::vector<kvPrintedPage> pages = kvGsPages(ps, tmp.path());
  ASSERT_EQ(pages.size(), static_cast<size_t>(r->pageCount));
  for (size_t p = 0; p < pages.size(); p++) {
    int outside = 0;
    for (int y = 0; y < pages[p].h; y++)
      for (int x = 0; x < pages[p].w; x++) {
        const FXColor ink = pages[p].at(x, y);
        const bool white = FXREDVAL(ink) > 250 && FXGREENVAL(ink) > 250 && FXBLUEVAL(ink) > 250;
        if (!white && (x < LEFT - 1 || x > RIGHT + 1 || y < TOP - 1 || y > BOTTOM + 1)) outside++;
      }
    EXPECT_EQ(outside, 0) << "page " << p + 1 << ": ink outside the printed page";
  }
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  kvWriteFile(kvPicturePath("screenshots/" + name + ".pdf"), kvReadFile(pdf));
  const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
  for (const kvPrintedWord& w : words) {
    EXPECT_GE(w.xMin, LEFT - 1) << w.text << " left of the page";
    EXPECT_LE(w.xMax, RIGHT + 1) << w.text << " right of the page";
  }
  for (size_t row = 0; row < table.rows.size(); row++) {
    std::vector<std::string> expected;
    for (const std::string& text : table.rows[row]) {
      std::vector<std::string> cell = wordsOf(text);
      if (const std::string* whole = longTextOf(text, longTexts)) cell = {wordsOf(*whole)[0], wordsOf(*whole)[1]};
      expected.insert(expected.end(), cell.begin(), cell.end());
    }
    if (expected.empty()) continue;
    bool found = false;
    for (size_t i = 0; i < words.size() && !found; i++) {
      if (words[i].text != expected[0]) continue;
      size_t k = 0;
      for (const kvPrintedWord& w : words)
        if (w.page == words[i].page && std::abs(w.yMin - words[i].yMin) < 2 && k < expected.size() &&
            w.text == expected[k])
          k++;
      found = k == expected.size();
    }
    EXPECT_TRUE(found) << "row " << row << " not printed whole, in order: " << testing::PrintToString(expected);
  }
}

// A file name of a case's name.
std::string fileName(const std::string& name) {
  std::string out = name;
  for (char& ch : out)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return out;
}

// A case id of 80 characters pushed Total Counts past the page, its All
// column neither shown nor printed; from 120 every count column was gone,
// and at 1,000 the same in Titer Breakdown and Vaccination Date. Every
// column stays on the page, the id showing its beginning.
TEST_F(WideTables, EveryColumnOfATableWiderThanThePageStaysOnIt) {
  const Case cases[] = {
      {"Total Counts, 80", TOTAL_COUNTS, "AEV.qmv", 80},
      {"Total Counts, 120", TOTAL_COUNTS, "AEV.qmv", 120},
      {"Total Counts, 1000", TOTAL_COUNTS, "AEV.qmv", 1000},
      {"Titer Breakdown, 80", TITER_BREAKDOWN, "TB.usr", 80},
      {"Titer Breakdown, 120", TITER_BREAKDOWN, "TB.usr", 120},
      {"Titer Breakdown, 1000", TITER_BREAKDOWN, "TB.usr", 1000},
      {"Titer Breakdown detail table, 1000", TITER_BREAKDOWN, "TB6.usr", 1000},
      {"Vaccination Date, 80", VACCINE_DATE, "AEV.qmv", 80},
      {"Vaccination Date, 120", VACCINE_DATE, "AEV.qmv", 120},
      {"Vaccination Date, 1000", VACCINE_DATE, "AEV.qmv", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = longText("North", c.idLength);
    cMDIReport* r = run(c, id);
    ASSERT_NE(r, nullptr);
    const std::vector<sPlacedTable> tables = placedTables(r);
    ASSERT_FALSE(tables.empty());
    ASSERT_EQ(tables[0].rows.size(), 3u) << "the headings and the two cases";
    expectColumnsOnThePage(tables, {id});
    const std::string name = "report_wide_" + fileName(c.name);
    EXPECT_TRUE(shoot(r, name + ".png"));
    expectPrinted(r, name, tables[0], {id}, tmp);
    delete r;
  }
}

// The case analysis's data table with the age and both breeds of a flock
// whose breeds are 1,000 characters each: two long columns share the room
// the others leave, indented, on the screen and on paper.
TEST_F(WideTables, LongBreedsKeepEveryColumnOfTheCaseDataTable) {
  ASSERT_TRUE(fresh());
  const std::string breed1 = longText("Ross", 1000), breed2 = longText("Cobb", 1000);
  ASSERT_TRUE(cPopulationManager::addPopulation("Flock L", "---", "2026-10-01", breed1.c_str(), breed2.c_str(), "---",
                                                "---", "---", "---", "---", "---", ""));
  sStoredCase c{"C1", "R1"};
  c.population = "Flock L";
  c.count = 3;
  ASSERT_TRUE(fx->store(c));
  kvReportFixture::fill(list, {{"AEV.qmv", "C1"}}, {0});
  answer->push(cDLGReportCA::ID_APPLY, [](FXTopWindow* w) {
    cDLGReportCA* d = dynamic_cast<cDLGReportCA*>(w);
    if (!d) return;
    for (FXCheckButton* check : {d->dataCheck, d->ageCheck, d->breed1Check, d->breed2Check})
      if (check) check->setCheck(TRUE);
  });
  cCaseAnalysisReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list);
  kvPump();
  ASSERT_EQ(reports().size(), 1u);
  cMDIReport* r = reports()[0];
  const std::vector<sPlacedTable> tables = placedTables(r);
  const sPlacedTable* data = nullptr;
  for (const sPlacedTable& t : tables)
    for (const std::string& heading : t.rows[0])
      if (heading == kvText("str_dlg_pop_breed1").text()) data = &t;
  ASSERT_NE(data, nullptr) << "no breed column";
  ASSERT_GE(data->rows.size(), 4u);
  expectColumnsOnThePage(tables, {breed1, breed2});
  EXPECT_TRUE(shoot(r, "report_wide_case_breeds.png"));
  expectPrinted(r, "report_wide_case_breeds", *data, {breed1, breed2}, tmp);
}

}  // namespace
