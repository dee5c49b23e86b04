// A table wider than the page (a case id or a flock's breed of 80
// characters or more, a titer breakdown of 30 groups) keeps every column on
// the screen's page and on paper; the long text shows its beginning, and
// every number and date stands whole.
#include <set>
#include <string>
#include <vector>

#include "cCaseAnalysisReport.h"
#include "cDLGReportCA.h"
#include "cText.h"
#include "cTiterBreakdownReport.h"
#include "cTotalCountsReport.h"
#include "cVaccineDateReport.h"
#include "kvGhostscript.h"
#include "kvReportEval.h"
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
    return open(c.report, {{c.assay, id}, {c.assay, "K2"}});
  }

  // The report over the listed (assay, case) rows, all chosen.
  cMDIReport* open(Report report, const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<int> all;
    for (size_t i = 0; i < rows.size(); i++) all.push_back(static_cast<int>(i));
    kvReportFixture::fill(list, rows, all);
    FXMDIClient* client = main->getMdiClient();
    FXPopup* menu = main->getMdiMenu();
    switch (report) {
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

  // The case analysis of case C1 of the assay, the dialog's boxes `checks`
  // ticked; null when no report opened.
  cMDIReport* caseAnalysis(const std::string& assay, const std::vector<FXCheckButton * cDLGReportCA::*>& checks) {
    kvReportFixture::fill(list, {{assay, "C1"}}, {0});
    answer->push(cDLGReportCA::ID_APPLY, [checks](FXTopWindow* w) {
      cDLGReportCA* d = dynamic_cast<cDLGReportCA*>(w);
      if (!d) return;
      for (FXCheckButton* cDLGReportCA::*check : checks)
        if (d->*check) (d->*check)->setCheck(TRUE);
    });
    cCaseAnalysisReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list);
    kvPump();
    return reports().size() == 1 ? reports()[0] : nullptr;
  }

  std::unique_ptr<kvReportFixture> fx;
  std::unique_ptr<kvAutoAnswer> answer;
  cSortList* list = nullptr;
  kvTempDir tmp;
};

// The long text a cell shows the beginning of (at least its first four
// characters, then "..." where it is cut), or null.
const std::string* longTextOf(const std::string& cell, const std::vector<std::string>& longTexts) {
  const bool cut = cell.size() > 3 && cell.compare(cell.size() - 3, 3, "...") == 0;
  const size_t shown = cut ? cell.size() - 3 : cell.size();
  for (const std::string& t : longTexts)
    if (shown >= 4 && t.compare(0, shown, cell, 0, shown) == 0) return &t;
  return nullptr;
}

// The room a block's cell gives its text.
int cellRoom(cColorTable* block, int col) {
  return block->getColumnWidth(col) - block->getMarginLeft() - block->getMarginRight() -
         (block->isVertGridShown() ? 1 : 0);
}

// On the screen's page every column of a block stands inside the page, and
// every text inside its cell.
void expectInsideThePage(cColorTable* block) {
  FXWindow* content = block->getParent()->getParent();
  FXint x = 0, y = 0;
  block->translateCoordinatesTo(x, y, content, 0, 0);
  FXint right = x;
  FXFont* font = block->getFont();
  for (int col = 0; col < block->getNumColumns(); col++) {
    right += block->getColumnWidth(col);
    for (int row = 0; row < block->getNumRows(); row++) {
      const FXString text = block->getItemText(row, col);
      for (int line = 0; line <= text.contains('\n'); line++)
        EXPECT_LE(font->getTextWidth(text.section('\n', line)), cellRoom(block, col))
            << "runs past its cell: " << text.text();
    }
  }
  EXPECT_LE(right, content->getWidth() - 4) << "columns past the page's right edge";
}

// On the screen's page every column of every table stands inside the page,
// and every cell shows its whole text but those of the long texts, which
// show their beginning, cut where their cell ends: no number is cut.
void expectColumnsOnThePage(const std::vector<sPlacedTable>& tables, const std::vector<std::string>& longTexts) {
  int found = 0;
  for (const sPlacedTable& t : tables)
    for (cColorTable* block : t.blocks) {
      expectInsideThePage(block);
      for (int col = 0; col < block->getNumColumns(); col++)
        for (int row = 0; row < block->getNumRows(); row++) {
          const FXString text = block->getItemText(row, col);
          if (const std::string* whole = longTextOf(text.text(), longTexts)) {
            if (*whole != text.text()) {
              EXPECT_EQ(text.right(3), "...") << "cut without a mark: " << text.text();
            }
            EXPECT_GE(cellRoom(block, col), 60) << "too little of the text shows";
            found++;
          } else {
            EXPECT_NE(text.right(3), "...") << "a cell cut that is no long text: " << text.text();
          }
        }
    }
  EXPECT_GT(found, 0) << "no long text in the tables";
}

// A table as the page shows it, each part of its columns (a table too wide
// for the page goes on below) with its title row and its data rows in
// order, across blocks and pages.
struct sShownPart {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;
};

// The parts of the table whose first column is titled `first`, in the
// order first placed.
std::vector<sShownPart> shownParts(const std::vector<sPlacedTable>& tables, const std::string& first) {
  std::vector<sShownPart> parts;
  for (const sPlacedTable& t : tables) {
    if (t.rows[0][0] != first) continue;
    auto part = std::find_if(parts.begin(), parts.end(), [&](const sShownPart& p) { return p.titles == t.rows[0]; });
    if (part == parts.end()) part = parts.insert(parts.end(), sShownPart{t.rows[0], {}});
    part->rows.insert(part->rows.end(), t.rows.begin() + 1, t.rows.end());
  }
  return parts;
}

// Every cell of `table` (its title row first) shows in the parts: each
// column in one part, the first `keys` in every part; a number or a date
// whole, a free text (a column of `texts`) whole or its beginning, at
// least four characters of it, ending in "...".
void expectShownWhole(const std::vector<sShownPart>& parts, const std::vector<std::vector<std::string>>& table,
                      const std::set<int>& texts, int keys) {
  ASSERT_FALSE(parts.empty()) << "the table is not on the page";
  std::vector<int> shown(table[0].size(), 0);
  for (const sShownPart& part : parts) {
    ASSERT_EQ(part.rows.size() + 1, table.size()) << "a part does not hold every row";
    for (size_t k = 0; k < part.titles.size(); k++) {
      const auto at = std::find(table[0].begin(), table[0].end(), part.titles[k]);
      ASSERT_NE(at, table[0].end()) << "a column titled " << part.titles[k];
      const size_t col = at - table[0].begin();
      shown[col]++;
      if (parts.size() > 1 && k < (size_t)keys) {
        EXPECT_EQ(col, k) << "the part is not led by the row's ids";
      }
      for (size_t row = 0; row < part.rows.size(); row++) {
        const std::string& cell = part.rows[row][k];
        const std::string& whole = table[row + 1][col];
        if (!texts.count((int)col) || cell == whole) {
          EXPECT_EQ(cell, whole) << "row " << row + 1 << ", " << part.titles[k];
          continue;
        }
        const size_t kept = cell.size() - 3;
        EXPECT_TRUE(cell.size() > 3 && cell.compare(kept, 3, "...") == 0 && whole.compare(0, kept, cell, 0, kept) == 0)
            << cell << " is not the beginning of " << whole;
        EXPECT_GE(kept, 4u) << "too little of " << whole << " shows";
      }
    }
  }
  for (size_t col = 0; col < shown.size(); col++)
    EXPECT_EQ(shown[col], col < (size_t)keys ? (int)parts.size() : 1) << "column " << table[0][col];
}

// On paper no ink leaves the page's frame and every word prints inside it;
// each of `rows` prints on one line, the words of its cells in their order,
// of a long text the words it shows whole. With `furtherSheets`, pages go on on
// further sheets, which are checked alike.
void expectPrinted(cMDIReport* r, const std::string& name, const std::vector<std::vector<std::string>>& rows,
                   const std::vector<std::string>& longTexts, kvTempDir& tmp, bool furtherSheets = false) {
  const std::string ps = tmp.file(name + ".ps"), pdf = tmp.file(name + ".pdf");
  FXPrinter job = kvPostScriptJob(ps, r->pageCount);
  ASSERT_TRUE(r->print(job));
  const std::vector<kvPrintedPage> pages = kvGsPages(ps, tmp.path());
  if (furtherSheets)
    ASSERT_GT(pages.size(), static_cast<size_t>(r->pageCount)) << "no page went on on a further sheet";
  else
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
  for (size_t row = 0; row < rows.size(); row++) {
    std::vector<std::string> expected;
    for (const std::string& text : rows[row]) {
      std::vector<std::string> cell = wordsOf(text);
      // Of a long text cut, the words it shows whole.
      if (longTextOf(text, longTexts) && !cell.empty() && cell.back().size() > 3 &&
          cell.back().compare(cell.back().size() - 3, 3, "...") == 0)
        cell.pop_back();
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
    expectPrinted(r, name, tables[0].rows, {id}, tmp);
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
  cMDIReport* r = caseAnalysis("AEV.qmv", {&cDLGReportCA::dataCheck, &cDLGReportCA::ageCheck,
                                           &cDLGReportCA::breed1Check, &cDLGReportCA::breed2Check});
  ASSERT_NE(r, nullptr);
  const std::vector<sPlacedTable> tables = placedTables(r);
  const sPlacedTable* data = nullptr;
  for (const sPlacedTable& t : tables)
    for (const std::string& heading : t.rows[0])
      if (heading == kvText("str_dlg_pop_breed1").text()) data = &t;
  ASSERT_NE(data, nullptr) << "no breed column";
  ASSERT_GE(data->rows.size(), 4u);
  expectColumnsOnThePage(tables, {breed1, breed2});
  EXPECT_TRUE(shoot(r, "report_wide_case_breeds.png"));
  expectPrinted(r, "report_wide_case_breeds", data->rows, {breed1, breed2}, tmp);
}

// The table of a titer breakdown as the report computes it, whole.
std::vector<std::vector<std::string>> titerBreakdownTable() {
  std::vector<std::vector<std::string>> out;
  sReportEvalChoice choice;
  choice.generator = KV_GEN_TITER_BREAKDOWN;
  sEvalResult result;
  if (!kvReportEvaluate(oTiterBreakdownReport->loaded, choice, result, nullptr)) return out;
  const sTiterBreakdown t = kvTiterBreakdown(oTiterBreakdownReport->loaded, result, oTiterBreakdownReport->meanType,
                                             oTiterBreakdownReport->sortType);
  std::vector<FXString> rows = {t.header};
  rows.insert(rows.end(), t.rows.begin(), t.rows.end());
  const int columns = t.header.contains('\t') + 1;
  for (const FXString& row : rows) {
    out.emplace_back();
    for (int c = 0; c < columns; c++) out.back().push_back(row.section('\t', c).text());
  }
  return out;
}

// A case's stored data text: the controls (negatives 0.1, positives 1.1),
// then ODs that give these titers, in full precision.
std::string titerData(const std::vector<double>& titers, double scale) {
  std::string data = "0.1 0.1 1.1 1.1\n";
  for (size_t i = 0; i < titers.size(); i++)
    data += FXStringFormat("%s%.12g", i ? " " : "", 0.1 + titers[i] / scale).text();
  return data;
}

// Every number of groups a titer breakdown can show, 0 to 30, with the
// widest titers the scale makes (nine digits above its last limit, which
// stops at 999,999), counts of two digits, 20-character case ids and an
// 80-character one: from 14 groups on the dates, titers and means were cut
// ("2026-...", "100..."), at 30 every case id showed only "...". Every
// number and date stands whole on the screen's page and on every printed
// sheet; only the ids narrow, each showing its beginning; what does not
// stand side by side goes on below.
TEST_F(WideTables, TiterBreakdownKeepsEveryNumberWholeAtEveryNumberOfGroups) {
  fx.reset(new kvReportFixture);
  // Titer = 10^9 x ratio; limits 1,000 apart up to 999,999.
  const double scale = 1e9;
  auto assayOf = [](int groups) { return FXStringFormat("TG%02d.usr", groups); };
  std::vector<std::vector<std::pair<std::string, std::string>>> runs(31);
  std::vector<sStoredCase> cases;
  for (int g = 0; g <= 30; g++) {
    const int limits = FXMAX(g, 1);
    std::vector<double> limit = {0};
    std::string defs = "1\t1.0\t9.0\tCorrected S/P\n";
    for (int i = 1; i <= limits; i++) {
      limit.push_back(999999 - (limits - i) * 1000);
      defs += FXStringFormat("%s%.0f", i > 1 ? "\t" : "", limit.back()).text();
    }
    ASSERT_TRUE(cAssayManager::addAssay(assayOf(g).text(), "Titer groups", "410", "0", "100\t100\t100\t100", kCalc,
                                        defs.c_str(), "0", "", ""));
    // A titer within group k, the widest of the top group above the last limit.
    auto titer = [&](int k, int i) {
      if (k == limits) return 987654321.0 + 7777.0 * i;
      return (k == 0 ? limit[1] - 1000 : limit[k]) + 100 + 7 * i;
    };
    for (int n = 0; n < 12; n++) {
      const std::string id = n == 11 ? longText(FXStringFormat("G%02d North", g).text(), 80)
                                     : FXStringFormat("G%02d broiler house %02d", g, n).text();
      sStoredCase c{id, FXStringFormat("R%02d-%02d", g, n).text(), assayOf(g).text()};
      std::vector<double> titers;
      if (n == 0)
        for (int i = 0; i < 12; i++) titers.push_back(titer(g, i));  // twelve in the highest group
      else
        for (int k = 0; k <= g; k++) titers.push_back(titer(k, n));
      c.count = static_cast<int>(titers.size());
      c.data = titerData(titers, scale);
      cases.push_back(c);
      runs[g].push_back({c.assay, id});
    }
  }
  ASSERT_TRUE(fx->storeAll(cases));
  for (int g = 0; g <= 30; g++) {
    SCOPED_TRACE(testing::Message() << g << " groups");
    cMDIReport* r = open(TITER_BREAKDOWN, runs[g]);
    ASSERT_NE(r, nullptr);
    const std::vector<std::vector<std::string>> table = titerBreakdownTable();
    ASSERT_EQ(table.size(), 13u);
    ASSERT_EQ(table[0].back(), FXStringFormat("%02d", g).text()) << "the fixture does not reach the group";
    if (g > 0) {
      ASSERT_GE(table[1][4].size(), 9u) << "the fixture's least titer is not of the widest: " << table[1][4];
    }
    const std::vector<sPlacedTable> tables = placedTables(r);
    for (const sPlacedTable& t : tables)
      for (cColorTable* block : t.blocks) expectInsideThePage(block);
    const std::vector<sShownPart> parts = shownParts(tables, table[0][0]);
    expectShownWhole(parts, table, {0, 1}, 2);
    if (g == 0 || g == 20 || g == 30) {
      EXPECT_TRUE(shoot(r, FXStringFormat("report_tb_groups_%02d.png", g).text()));
    }
    // A header and comments of many lines: the pages go on on further sheets.
    std::string header;
    for (int line = 1; line <= 40; line++) header += FXStringFormat("Header line %d\n", line).text();
    r->setHeader(header.c_str());
    r->setPage(r->layoutPage);
    ASSERT_NE(r->comments, nullptr);
    r->comments->setText(labBook(60, true));
    std::vector<std::vector<std::string>> rows;
    for (const sShownPart& part : parts) {
      rows.push_back(part.titles);
      rows.insert(rows.end(), part.rows.begin(), part.rows.end());
    }
    expectPrinted(r, FXStringFormat("report_tb_groups_%02d", g).text(), rows, {}, tmp, true);
    delete r;
    if (HasFailure()) break;
  }
}

// The case analysis's data table with every column and the breeds of 1,000
// characters, the titers of the widest: the breeds alone narrow; the ODs,
// ratios, titers, groups and the age stand whole, on the screen and on paper.
// The plate's cells too, an EU of eight digits among them (the plate's
// fixed columns cut it).
TEST_F(WideTables, EveryNumberOfTheCaseDataTableStaysWholeBesideLongBreeds) {
  ASSERT_TRUE(fresh());
  ASSERT_TRUE(cAssayManager::addAssay("WIDE.usr", "Wide titers", "410", "0", "100\t100\t100\t100",
                                      "2\nCorrected S/P\t0.5\t>=\t0.3\nRaw OD\t0.5\t>=\t0.3",
                                      "1\t1.0\t9.0\tCorrected S/P\n100000\t200000", "0", "", ""));
  const std::string breed1 = longText("Ross", 1000), breed2 = longText("Cobb", 1000);
  ASSERT_TRUE(cPopulationManager::addPopulation("Flock L", "---", "2026-10-01", breed1.c_str(), breed2.c_str(), "---",
                                                "---", "---", "---", "---", "---", ""));
  sStoredCase c{"C1", "R1", "WIDE.usr"};
  c.population = "Flock L";
  c.count = 4;
  c.data = titerData({987654321.5, 123456789.25, 150000, 987654e9}, 1e9);
  ASSERT_TRUE(fx->store(c));
  cMDIReport* r =
      caseAnalysis("WIDE.usr", {&cDLGReportCA::dataCheck, &cDLGReportCA::calcACheck, &cDLGReportCA::calcBCheck,
                                &cDLGReportCA::euCheck, &cDLGReportCA::titerCheck, &cDLGReportCA::log2Check,
                                &cDLGReportCA::titerGroupCheck, &cDLGReportCA::binCheck, &cDLGReportCA::ageCheck,
                                &cDLGReportCA::breed1Check, &cDLGReportCA::breed2Check, &cDLGReportCA::resultACheck,
                                &cDLGReportCA::resultBCheck});
  ASSERT_NE(r, nullptr);
  const std::vector<sPlacedTable> tables = placedTables(r);
  for (const sPlacedTable& t : tables)
    for (cColorTable* block : t.blocks) expectInsideThePage(block);
  // The table as its parts show it, led by each row's well, the breeds as
  // stored: no other cell, title or value, ends in "..." where it was cut.
  const std::vector<sShownPart> parts = shownParts(tables, kvText("str_rdgmdi_cllayout").text());
  ASSERT_FALSE(parts.empty()) << "no data table";
  std::vector<std::vector<std::string>> whole = {parts[0].titles};
  whole.insert(whole.end(), parts[0].rows.begin(), parts[0].rows.end());
  for (size_t p = 1; p < parts.size(); p++) {
    whole[0].insert(whole[0].end(), parts[p].titles.begin() + 1, parts[p].titles.end());
    for (size_t row = 0; row < parts[p].rows.size() && row + 1 < whole.size(); row++)
      whole[row + 1].insert(whole[row + 1].end(), parts[p].rows[row].begin() + 1, parts[p].rows[row].end());
  }
  const std::string breedTitles[2] = {kvText("str_dlg_pop_breed1").text(), kvText("str_dlg_pop_breed2").text()};
  std::set<int> texts;
  for (size_t col = 0; col < whole[0].size(); col++) {
    const bool breed = whole[0][col] == breedTitles[0] || whole[0][col] == breedTitles[1];
    if (breed) texts.insert((int)col);
    for (size_t row = 0; row < whole.size(); row++) {
      std::string& cell = whole[row][col];
      if (!breed) {
        EXPECT_EQ(cell.find("..."), std::string::npos) << "cut: " << cell;
      }
      if (breed && row > 0 && !cell.empty()) cell = whole[0][col] == breedTitles[0] ? breed1 : breed2;
    }
  }
  ASSERT_EQ(texts.size(), 2u) << "no breed column";
  expectShownWhole(parts, whole, texts, 1);
  int plateCells = 0;
  for (const sPlacedTable& t : tables)
    for (size_t row = 1; row < t.rows.size(); row++)
      if (t.rows[row][0].compare(0, 3, "P1:") == 0)
        for (const std::string& cell : t.rows[row]) {
          EXPECT_EQ(cell.find("..."), std::string::npos) << "a plate cell cut: " << cell;
          plateCells += cell.find("98765400") != std::string::npos;
        }
  EXPECT_EQ(plateCells, 1) << "the plate does not show the EU of eight digits";
  EXPECT_TRUE(shoot(r, "report_wide_case_all_columns.png"));
  std::vector<std::vector<std::string>> rows;
  for (const sShownPart& part : parts) {
    rows.push_back(part.titles);
    rows.insert(rows.end(), part.rows.begin(), part.rows.end());
  }
  expectPrinted(r, "report_wide_case_all_columns", rows, {breed1, breed2}, tmp);
}

}  // namespace
