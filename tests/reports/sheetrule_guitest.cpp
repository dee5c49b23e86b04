// Whatever the lab typed, at the most each field takes, every report prints
// inside its sheets: no ink off the sheet, and below the content area
// nothing but the footer, on every sheet, further sheets too.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "cCaseAnalysisReport.h"
#include "cCaseCombineReport.h"
#include "cCaseCompareReport.h"
#include "cCaseSbsReport.h"
#include "cDLGReportCA.h"
#include "cDLGReportCC.h"
#include "cDLGReportCM.h"
#include "cDLGReportCS.h"
#include "cDLGReportVH.h"
#include "cText.h"
#include "cTiterBreakdownReport.h"
#include "cTotalCountsReport.h"
#include "cVaccineDateReport.h"
#include "cVaccineDefs.h"
#include "cVaccineHistoryReport.h"
#include "kvConnectReports.h"
#include "kvGhostscript.h"
#include "kvLiteral.h"
#include "kvTestFiles.h"
#include "kvWiring.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// The words "stem1 stem2 ..." cut to `length` characters.
std::string longText(const std::string& stem, size_t length) {
  std::string out;
  for (int i = 1; out.size() < length; i++)
    out += FXStringFormat("%s%s%d", out.empty() ? "" : " ", stem.c_str(), i).text();
  return out.substr(0, length);
}

// The words of a text, in order.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find_first_of(" \n", at);
    if (end != at) out.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// The boxes (characters no font carries) a PostScript file prints narrowed:
// the screen, which laid the page out, gave their text less room than it
// prints in.
int narrowedBoxes(const std::string& ps) {
  int n = 0;
  for (size_t at = ps.find(" 1 scale\n"); at != std::string::npos; at = ps.find(" 1 scale\n", at + 1)) {
    const size_t end = ps.find("grestore\n", at);
    if (ps.substr(at, end - at).find("null") != std::string::npos) n++;
  }
  return n;
}

bool ink(FXColor c) { return FXREDVAL(c) < 245 || FXGREENVAL(c) < 245 || FXBLUEVAL(c) < 245; }

// Runs of characters no font on the machine has, one script a run: Chinese,
// Japanese, Korean, Devanagari, Arabic, Thai and emoji.
const char* const lackedRuns[] = {
    "\u4E2D\u6587\u5B57\u4F8B\u6E2C\u8A66\u8CC7\u6599\u5831\u544A\u7D50\u679C",
    "\u3072\u3089\u304C\u306A\u30AB\u30BF\u30AB\u30CA\u3082\u3058\u3067\u3059",
    "\uD55C\uAD6D\uC5B4\uBB38\uC7A5\uC2DC\uD5D8\uACB0\uACFC\uBCF4\uACE0\uC11C",
    "\u0928\u092E\u0938\u094D\u0924\u0947\u0915\u0916\u0917\u0918\u0919\u091A",
    "\u0645\u0631\u062D\u0628\u0627\u0628\u0643\u0645\u0641\u064A\u0647\u0627",
    "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E01\u0E02\u0E04\u0E07\u0E08\u0E09",
    "\U0001F414\U0001F600\U0001F42E\U0001F437\U0001F989\U0001F986\U0001F40F\U0001F41F\U0001F984"
    "\U0001F98C\U0001F405\U0001F42A",
};

// The first `length` characters of a UTF-8 text.
std::string firstChars(const std::string& text, size_t length) {
  size_t at = 0;
  for (size_t n = 0; at < text.size() && n < length; n++) do
      at++;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return text.substr(0, at);
}

// How the texts are written: in Latin letters, or in words whose letters
// after their Latin start no font has, at the most each field takes or a
// length that fits where the Latin start shows.
struct sRuleScript {
  const char* name;
  bool lacked;
  size_t line;  // a one-line field's characters (ids, names, the title, the technician)
  size_t note;  // a multi-line text's (a header, comments)
};

// Each one-line field takes at most kvLineMost characters; a multi-line text
// any number: at its longest, several pages' worth.
const sRuleScript rulesScripts[] = {
    {"Latin", false, kvLineMost, 6000},
    {"NoFont", true, kvLineMost, 6000},
    {"NoFont100", true, 100, 300},
    {"NoFont20", true, 20, 300},
};

struct sRuleReport {
  const char* name;
  int kind;
  FXSelector apply;
};

void PrintTo(const sRuleReport& r, std::ostream* os) { *os << r.name; }
void PrintTo(const sRuleScript& s, std::ostream* os) { *os << s.name; }

class EveryReport : public ReportTest, public testing::WithParamInterface<std::tuple<sRuleReport, sRuleScript>> {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    fx.reset(new kvReportFixture);
    list = new cSortList(main, nullptr, 0, ICONLIST_EXTENDEDSELECT);
    list->create();
    kvConnectReports();
  }
  void TearDown() override {
    delete list;
    for (cMDIReport* r : reports()) delete r;
    delete oCaseAnalysisReport;
    oCaseAnalysisReport = nullptr;
    delete oCaseCombineReport;
    oCaseCombineReport = nullptr;
    delete oCaseCompareReport;
    oCaseCompareReport = nullptr;
    delete oCaseSbsReport;
    oCaseSbsReport = nullptr;
    delete oTiterBreakdownReport;
    oTiterBreakdownReport = nullptr;
    delete oTotalCountsReport;
    oTotalCountsReport = nullptr;
    delete oVaccineDateReport;
    oVaccineDateReport = nullptr;
    delete oVaccineHistoryReport;
    oVaccineHistoryReport = nullptr;
    fx.reset();
    ReportTest::TearDown();
  }

  const sRuleScript& script() const { return std::get<1>(GetParam()); }

  // The words "stem1 stem2 ..." cut to `length` characters, each word after
  // its Latin start written in a script no font has where the script says so.
  std::string longText(const std::string& stem, size_t length) const {
    if (!script().lacked) return ::longText(stem, length);
    std::string out;
    for (int i = 1; firstChars(out, length).size() == out.size(); i++)
      out += FXStringFormat("%s%s%d%s", out.empty() ? "" : " ", stem.c_str(), i, lackedRuns[i % 7]).text();
    return firstChars(out, length);
  }
  // The words of such a text as they print: the boxes of a script no font
  // has are no letters.
  std::vector<std::string> printedWords(const std::string& text) const {
    std::vector<std::string> out;
    for (std::string w : wordsOf(text)) {
      size_t latin = 0;
      while (latin < w.size() && !(static_cast<unsigned char>(w[latin]) & 0x80)) latin++;
      if (latin) out.push_back(w.substr(0, latin));
    }
    return out;
  }

  // Three cases of one reading whose every text is at its longest: ids,
  // population, owner, grower, program and its vaccines, places, breeds,
  // the case's technician, reason, veterinarian, lot, sample type and comments.
  void storeLongCases() {
    const size_t LINE = script().line, NOTE = script().note;
    const std::string program = longText("Program", LINE);
    sVaccineBlock block;
    block.assay = "CALB.usr";
    block.schedule = {{"1-0", longText("Vaccine", LINE).c_str(), longText("Maker", LINE).c_str()},
                      {"3-0", longText("Booster", LINE).c_str(), longText("Maker", LINE).c_str()}};
    ASSERT_TRUE(cVaccineManager::addVaccine(program.c_str(), longText("Schedule", LINE).c_str(),
                                            cVaccineDefs::compose({block}), longText("About", LINE).c_str()));
    population = longText("Population", LINE);
    ASSERT_TRUE(cPopulationManager::addPopulation(
        population.c_str(), "---", "2026-10-01", longText("Breed", LINE).c_str(), longText("Cross", LINE).c_str(),
        longText("Owner", LINE).c_str(), longText("Grower", LINE).c_str(), program.c_str(),
        longText("Unit", LINE).c_str(), longText("Location", LINE).c_str(), longText("Sublocation", LINE).c_str(),
        longText("Flock", NOTE).c_str()));
    const char* ages[] = {"2-0", "4-2", "6-1"};
    for (int i = 0; i < 3; i++) {
      // Ids that differ from their first word on.
      const std::string id = longText(FXStringFormat("Case%c", 'A' + i).text(), LINE);
      sStoredCase c{id, "R1", "CALB.usr"};
      c.population = population;
      c.age = ages[i];
      c.startCell = 4 + 8 * i;
      c.count = 4;
      c.samples = {0.2, 0.5, 0.9, 1.3};
      ASSERT_TRUE(fx->store(c));
      ASSERT_TRUE(fx->db->exec("UPDATE t_gncases SET technician = '" + longText("Reader", LINE) + "', reason = '" +
                               longText("Reason", LINE) + "', veterinarian_oid = '" + longText("Vet", LINE) +
                               "', lot = '" + longText("Lot", LINE) + "', spType = '" + longText("Serum", LINE) +
                               "', comments = '" + longText(FXStringFormat("Remark%c", 'A' + i).text(), NOTE) +
                               "' WHERE id = '" + id + "';"));
      rows.push_back({"CALB.usr", id});
    }
  }

  // The report over the three cases, its dialog answered with OK as it opens.
  cMDIReport* run(const sRuleReport& report) {
    kvAutoAnswer answer(oApplicationManager);
    answer.push(report.apply);
    std::vector<int> all;
    for (size_t i = 0; i < rows.size(); i++) all.push_back((int)i);
    kvReportFixture::fill(list, rows, all);
    const size_t before = reports().size();
    kvWiring.receivers[report.kind](main->getMdiClient(), main->getMdiMenu(), *list);
    kvPump();
    EXPECT_EQ(answer.titles.size(), 1u) << "the report's dialog did not open";
    const std::vector<cMDIReport*> now = reports();
    return now.size() > before ? now.back() : nullptr;
  }

  std::unique_ptr<kvReportFixture> fx;
  cSortList* list = nullptr;
  std::string population;
  std::vector<std::pair<std::string, std::string>> rows;
  kvTempDir tmp;
};

// A word of the footer: the signature (the technician's name, cut with
// "...", the date and time) or the page label.
bool footerWord(std::string w) {
  if (w.size() >= 3 && w.compare(w.size() - 3, 3, "...") == 0) w.resize(w.size() - 3);
  if (w == "Page" || w == "(continued)" || w.empty()) return true;
  if (w.compare(0, 5, "Signe") == 0 || std::string("Signer").compare(0, w.size(), w) == 0) return true;
  return w.find_first_not_of("0123456789-,:/") == std::string::npos;
}

TEST_P(EveryReport, PrintsInsideItsSheetsWithTheFooterClear) {
  const sRuleReport& report = std::get<0>(GetParam());
  const size_t LINE = script().line, NOTE = script().note;
  const std::string picture = std::string("report-longest-") + report.name + "-" + script().name;
  const std::string technician = longText("Signer", LINE);
  {
    kvAutoAnswer signIn(oApplicationManager);
    signIn.push(FXDialogBox::ID_ACCEPT,
                [&](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText(technician.c_str()); });
    main->inputTechnician();
  }
  ASSERT_EQ(main->getTechnician(), FXString(technician.c_str()));
  storeLongCases();
  if (HasFatalFailure()) return;
  cMDIReport* r = run(report);
  ASSERT_NE(r, nullptr);
  // The title, the header and the report's comments typed at their length.
  r->setTitle(longText("Title", LINE).c_str());
  std::string header;
  for (int line = 1; header.size() < NOTE; line++)
    header += longText(FXStringFormat("Head%d.", line).text(), 90) + "\n";
  r->setHeader(header.c_str());
  const std::string note = longText("Note", NOTE);
  r->setPage(r->layoutPage);
  ASSERT_NE(r->comments, nullptr) << "the report has no comments box on its last page";
  r->comments->setText(note.c_str());
  kvPump();
  EXPECT_TRUE(shoot(r, picture + ".png"));

  const std::string ps = tmp.file("rule.ps"), pdf = tmp.file("rule.pdf");
  FXPrinter job = kvPostScriptJob(ps, r->pageCount);
  ASSERT_TRUE(r->print(job));
  // Kept beside the pictures, for people to look at.
  kvWriteFile(kvPicturePath("screenshots/" + picture + ".ps"), kvReadFile(ps));
  EXPECT_EQ(narrowedBoxes(kvReadFile(ps)), 0) << "boxes print narrower than a letter of Courier";
  const int margin = 200;
  const std::vector<kvPrintedPage> sheets = kvGsPages(ps, tmp.path(), margin);
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
  ASSERT_FALSE(sheets.empty());
  const sPrintedFrame f;
  for (size_t s = 0; s < sheets.size(); s++) {
    SCOPED_TRACE(testing::Message() << "sheet " << s + 1 << " of " << sheets.size());
    const kvPrintedPage& sheet = sheets[s];
    // The footer's words, and nothing else, stand below the content area.
    std::vector<kvPrintedWord> footer;
    for (const kvPrintedWord& w : words) {
      // A word's box reaches below its letters by the font's descent.
      if (w.page != (int)s + 1 || (w.yMin + w.yMax) / 2 <= f.contentBottom()) continue;
      if (footerWord(w.text) && w.yMin >= f.footerTop())
        footer.push_back(w);
      else
        ADD_FAILURE() << "\"" << w.text.substr(0, 40) << "\" below the content area, at " << w.yMin << " pt";
    }
    // The page label, from its word "Page" on. Left of it, in a script no
    // font has, the name's letters print as boxes, no words.
    double labelLeft = f.right();
    for (const kvPrintedWord& w : footer)
      if (w.text == "Page") labelLeft = std::min(labelLeft, w.xMin);
    int outside = 0, below = 0;
    std::string firstOutside, firstBelow;
    for (int y = 0; y < sheet.h; y++) {
      const double py = y - margin + 0.5;
      // The separator over the footer: a rule across the frame.
      int across = 0;
      for (int x = 0; x < sheet.w; x++) across += ink(sheet.at(x, y));
      const bool rule = across > 0.8 * (f.right() - f.left());
      for (int x = 0; x < sheet.w; x++) {
        if (!ink(sheet.at(x, y))) continue;
        const double px = x - margin + 0.5;
        if (px < f.left() - 1 || px > f.right() + 1 || py < f.top() - 1 || py > f.bottom() + 1) {
          if (!outside++) firstOutside = FXStringFormat("(%.0f, %.0f)", px, py).text();
          continue;
        }
        if (py <= f.contentBottom() + 1 || rule) continue;
        const bool inFooter = std::any_of(footer.begin(), footer.end(), [&](const kvPrintedWord& w) {
          return px >= w.xMin - 1.5 && px <= w.xMax + 1.5 && py >= w.yMin - 1.5 && py <= w.yMax + 1.5;
        });
        const bool boxedName = script().lacked && py >= f.footerTop() && px < labelLeft - 2;
        if (!inFooter && !boxedName && !below++) firstBelow = FXStringFormat("(%.0f, %.0f)", px, py).text();
      }
    }
    EXPECT_EQ(outside, 0) << "ink off the sheet, first at " << firstOutside << " pt";
    EXPECT_EQ(below, 0) << "ink below the content area that is not the footer, first at " << firstBelow << " pt";
    const bool labelled =
        std::any_of(footer.begin(), footer.end(), [](const kvPrintedWord& w) { return w.text == "Page"; });
    EXPECT_TRUE(labelled) << "no page label in the footer";
    // No word prints over another (two chart titles side by side, a title
    // and the logo).
    std::vector<const kvPrintedWord*> onSheet;
    for (const kvPrintedWord& w : words)
      if (w.page == (int)s + 1) onSheet.push_back(&w);
    int over = 0;
    for (size_t i = 0; i < onSheet.size(); i++)
      for (size_t j = i + 1; j < onSheet.size(); j++) {
        const kvPrintedWord& a = *onSheet[i];
        const kvPrintedWord& b = *onSheet[j];
        if (std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > 1 &&
            std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > 1 && !over++)
          ADD_FAILURE() << "\"" << a.text.substr(0, 30) << "\" and \"" << b.text.substr(0, 30)
                        << "\" print over each other";
      }
    // The date and time the page was added, whole, before the page label.
    auto dated = [&](size_t length, char mark, size_t at) {
      return std::any_of(footer.begin(), footer.end(), [&](const kvPrintedWord& w) {
        return w.text.size() == length && w.text[at] == mark && w.xMax < labelLeft &&
               w.text.find_first_not_of("0123456789-,:") == std::string::npos;
      });
    };
    EXPECT_TRUE(dated(11, '-', 4) && dated(5, ':', 2)) << "the footer's date and time are not whole";
  }
  // What the lab typed into the comments box prints whole, in order.
  const std::vector<std::string> wanted = printedWords(note);
  // Line by line, left to right: between words of boxes the words stand
  // apart like columns, which pdftotext reads down.
  std::vector<kvPrintedWord> read = words;
  std::stable_sort(read.begin(), read.end(), [](const kvPrintedWord& a, const kvPrintedWord& b) {
    if (a.page != b.page) return a.page < b.page;
    if (std::fabs(a.yMin - b.yMin) > 2) return a.yMin < b.yMin;
    return a.xMin < b.xMin;
  });
  size_t found = 0;
  for (const kvPrintedWord& w : read)
    if (found < wanted.size() && w.text == wanted[found]) found++;
  EXPECT_EQ(found, wanted.size()) << "the comments print up to \"" << (found ? wanted[found - 1] : "") << "\" only";
  kvCommand(r, cMDIReport::ID_CLOSE);
  kvPump();
}

INSTANTIATE_TEST_SUITE_P(
    Longest, EveryReport,
    testing::Combine(testing::Values(sRuleReport{"CaseAnalysis", KV_REPORT_CASE_ANALYSIS, cDLGReportCA::ID_APPLY},
                                     sRuleReport{"CaseCombine", KV_REPORT_CASE_COMBINE, cDLGReportCM::ID_APPLY},
                                     sRuleReport{"CaseCompare", KV_REPORT_CASE_COMPARE, cDLGReportCC::ID_APPLY},
                                     sRuleReport{"SideBySide", KV_REPORT_CASE_SBS, cDLGReportCS::ID_APPLY},
                                     sRuleReport{"TiterBreakdown", KV_REPORT_TITER_BREAKDOWN, cDLGReportTB::ID_APPLY},
                                     sRuleReport{"TotalCounts", KV_REPORT_TOTAL_COUNTS, cDLGReportTC::ID_APPLY},
                                     sRuleReport{"VaccinationDate", KV_REPORT_VACCINE_DATE, cDLGReportVD::ID_APPLY},
                                     sRuleReport{"VaccineHistory", KV_REPORT_VACCINE_HISTORY, cDLGReportVH::ID_APPLY}),
                     testing::ValuesIn(rulesScripts)),
    [](const testing::TestParamInfo<std::tuple<sRuleReport, sRuleScript>>& info) {
      const sRuleScript& script = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + (script.lacked ? std::string("_") + script.name : "");
    });

}  // namespace
