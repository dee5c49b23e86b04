// What a lab typed, however long, stays on the screen's page and on paper.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cCaseAnalysisReport.h"
#include "cDLGReportCA.h"
#include "cPrintDialog.h"
#include "kvConnectReports.h"
#include "kvGhostscript.h"
#include "kvTestFiles.h"
#include "reportFixture.h"
#include "reportTestSupport.h"

namespace {

// Twenty-five words, 199 characters: a name that fits on no line of a page.
std::string longName() { return kvNumberedWords("Word", 25); }

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A printed word without the quotes, commas and marks around it.
std::string bare(const std::string& word) {
  size_t from = 0, to = word.size();
  while (from < to && !isalnum(static_cast<unsigned char>(word[from]))) from++;
  while (to > from && !isalnum(static_cast<unsigned char>(word[to - 1]))) to--;
  return word.substr(from, to - from);
}

// How often `words` stand in order, one right after the other, in `printed`.
int runsOf(const std::vector<std::string>& words, const std::vector<kvPrintedWord>& printed) {
  int runs = 0;
  for (size_t i = 0; i + words.size() <= printed.size(); i++) {
    size_t k = 0;
    while (k < words.size() && bare(printed[i + k].text) == bare(words[k])) k++;
    if (k == words.size()) runs++;
  }
  return runs;
}

// The printed page frame on A4 in points: 670 report units from 49 across,
// 770 units to the paper's width.
const double UNIT = 595.27559 / 770;
const double LEFT = 49 * UNIT, RIGHT = (49 + 670) * UNIT;

class LongNames : public ReportRunTest<cCaseAnalysisReport> {
protected:
  LongNames() : ReportRunTest(oCaseAnalysisReport) {}

  // A case of population `population` whose owner, grower, program and
  // locations are the given names, with comments typed on the case.
  void store(const std::string& population, const std::string& owner, const std::string& grower,
             const std::string& program, const std::string& location, const std::string& comments) {
    ASSERT_TRUE(cPopulationManager::addPopulation(population.c_str(), "---", "2026-10-01", "Ross", "Cobb",
                                                  owner.c_str(), grower.c_str(), program.c_str(), "Unit 4",
                                                  location.c_str(), location.c_str(), ""));
    sStoredCase c{"C1", "R1"};
    c.population = population;
    c.count = 3;
    ASSERT_TRUE(fx->store(c));
    ASSERT_TRUE(fx->db->exec("UPDATE t_gncases SET comments = '" + comments + "';"));
  }

  // The report over a case whose population and owner are `name`, grower,
  // program and locations names of some 35 characters, its comments naming
  // `name` again.
  cMDIReport* runLong(const std::string& name) {
    store(name, name, "Mill Road Growers of the Northern Hills", "Broiler program for the northern farms",
          "Barn 7 at the end of the long road", "Sampled for " + name);
    return HasFatalFailure() ? nullptr : run();
  }

  cMDIReport* run() {
    answer->push(cDLGReportCA::ID_APPLY);
    return runOver({{"AEV.qmv", "C1"}},
                   [this] { cCaseAnalysisReport::openCases(main->getMdiClient(), main->getMdiMenu(), *list); });
  }

  // The report printed to PostScript on A4, read back word by word.
  std::vector<kvPrintedWord> printed(cMDIReport* r, const std::string& name) {
    const std::string ps = tmp.file(name + ".ps"), pdf = tmp.file(name + ".pdf");
    FXPrinter job;
    {
      cPrintDialog dialog(r, "Print Report");
      dialog.getPrinter(job);
    }
    job.flags = PRINT_DEST_FILE | PRINT_COLOR;
    job.name = ps.c_str();
    job.mediasize = 0;
    job.numcopies = 1;
    job.firstpage = job.frompage = 1;
    job.lastpage = job.topage = r->pageCount;
    if (!r->print(job) || !kvGsPdf(ps, pdf)) return {};
    kvWriteFile(kvPicturePath("screenshots/" + name + ".pdf"), kvReadFile(pdf));
    return kvPdfWords(pdf);
  }

  kvTempDir tmp;
};

TEST_F(LongNames, EveryWordOfALongNameIsPrintedInsideThePageInOrder) {
  const std::string name = longName();
  cMDIReport* r = runLong(name);
  ASSERT_NE(r, nullptr);
  shoot(r, "report-long-names.png");

  const std::vector<kvPrintedWord> words = printed(r, "report-long-names");
  ASSERT_FALSE(words.empty()) << "nothing printed";
  for (const kvPrintedWord& w : words) {
    EXPECT_GE(w.xMin, LEFT - 1) << w.text << " left of the page";
    EXPECT_LE(w.xMax, RIGHT + 1) << w.text << " right of the page";
  }
  // Whole in the case title, the population block (population and owner)
  // and the case's comments.
  EXPECT_GE(runsOf(wordsOf(name), words), 4) << "the name is not printed whole where it was typed";

  // The chart's title: whole, or its lines end in the mark where it is cut.
  const std::vector<const sReportChart*> charts = placedCharts(r);
  ASSERT_EQ(charts.size(), 1u);
  ASSERT_NE(charts[0]->widget, nullptr) << "the chart's page is not the one shown";
  std::string shown;
  for (const FXString& line : charts[0]->widget->layout().titleLines)
    shown += (shown.empty() ? "" : " ") + std::string(line.text());
  const std::string title = charts[0]->getTitle().text();
  if (shown != title) {
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...") << "shortened without a mark: " << shown;
    EXPECT_EQ(title.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << shown;
  }
  // Printed in the case title's label and again over the chart.
  EXPECT_GE(runsOf(wordsOf(shown), words), 2) << "the chart's title is not printed as shown: " << shown;
}

// On the screen's page every line of a text stands inside its label, each
// label inside the page, and what follows a grown block below it.
TEST_F(LongNames, GrownBlocksPushWhatFollowsDown) {
  const std::string name = longName();
  cMDIReport* r = runLong(name);
  ASSERT_NE(r, nullptr);
  int grown = 0;
  for (int p = 0; p < r->pageCount; p++) {
    FXVerticalFrame* content = r->getPageContents(p);
    FXWindow* before = nullptr;
    for (FXWindow* w : childrenOf(content)) {
      if (!w->shown()) continue;
      SCOPED_TRACE(testing::Message() << "page " << p + 1 << " at y " << w->getY());
      if (before) {
        EXPECT_LE(before->getY() + before->getHeight(), w->getY()) << "overlaps the widget above";
      }
      EXPECT_LE(w->getX() + w->getWidth(), content->getWidth()) << "past the page's right edge";
      if (cLabel* l = dynamic_cast<cLabel*>(w)) {
        const FXString text = l->getText();
        const std::vector<sTextLine> lines = l->textLines(l->getWidth());
        if (lines.size() > static_cast<size_t>(text.contains('\n') + 1)) grown++;
        FXFont* f = l->getFont();
        EXPECT_LE(static_cast<int>(lines.size()) * f->getFontHeight(), l->getHeight()) << text.text();
        for (const sTextLine& line : lines)
          EXPECT_LE(f->getTextWidth(&text[line.begin], line.end - line.begin),
                    l->getWidth() - l->getPadLeft() - l->getPadRight())
              << text.mid(line.begin, line.end - line.begin).text();
      }
      before = w;
    }
    if (before) {
      EXPECT_LE(before->getY() + before->getHeight(), content->getHeight()) << "below the page";
    }
  }
  EXPECT_GE(grown, 4) << "the title, the case, population and chart blocks";
}

// Names that fit are laid out as they always were: every label in the lines
// it was typed in, as high as those lines.
TEST_F(LongNames, PlainNamesAreLaidOutAsBefore) {
  store("Flock 12", "Northfield Poultry Farms Ltd", "Mill Road Growers", "VP1", "Barn 7", "");
  cMDIReport* r = run();
  ASSERT_NE(r, nullptr);
  shoot(r, "report-plain-names.png");
  int labels = 0;
  for (int p = 0; p < r->pageCount; p++)
    for (FXWindow* w : childrenOf(r->getPageContents(p)))
      if (cLabel* l = dynamic_cast<cLabel*>(w)) {
        const FXString text = l->getText();
        const int typed = text.contains('\n') + 1;
        EXPECT_EQ(static_cast<int>(l->textLines(l->getWidth()).size()), typed) << text.text();
        if (l->getPadLeft() == 40) {
          EXPECT_EQ(l->getHeight(), typed * l->getFont()->getFontHeight()) << text.text();
        }
        labels++;
      }
  EXPECT_GT(labels, 10);
  const std::vector<const sReportChart*> charts = placedCharts(r);
  ASSERT_EQ(charts.size(), 1u);
  ASSERT_NE(charts[0]->widget, nullptr) << "the chart's page is not the one shown";
  EXPECT_EQ(charts[0]->widget->layout().titleLines, std::vector<FXString>{charts[0]->getTitle()});
}

class LongBlocks : public ReportTest {};

// A block that grows past the room left on a page goes whole to the next
// page, and the height it took is what the page counts.
TEST_F(LongBlocks, PageBreaksCountTheGrownHeight) {
  cMDIReport* r = open();
  const std::string name = longName();
  const FXString block = ("Owner \"" + name + "\", grower \"" + name + "\"").c_str();
  r->usedHeight = r->pageHeight - 40;  // three lines of the block's font fit
  r->addText(block, JUSTIFY_LEFT, true);
  ASSERT_EQ(r->layoutPage, 1) << "the grown block was left at the end of the page";
  const std::vector<FXWindow*> placed = childrenOf(r->getPageContents(1));
  ASSERT_EQ(placed.size(), 1u);
  cLabel* label = dynamic_cast<cLabel*>(placed[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getText(), block) << "the text itself is kept as typed";
  const int lines = static_cast<int>(label->textLines(label->getWidth()).size());
  EXPECT_GT(lines, 3);
  EXPECT_EQ(label->getHeight(), lines * label->getFont()->getFontHeight());
  EXPECT_EQ(r->usedHeight, label->getHeight() + 4);

  // A long title keeps its place and grows by the lines it needs.
  r->addTitle(("C1 - " + name).c_str(), 0, true);
  cLabel* title = dynamic_cast<cLabel*>(childrenOf(r->getPageContents(1)).back());
  ASSERT_NE(title, nullptr);
  const int titleLines = static_cast<int>(title->textLines(title->getWidth()).size());
  EXPECT_GT(titleLines, 1);
  EXPECT_EQ(title->getHeight(), 20 + (titleLines - 1) * title->getFont()->getFontHeight());
  EXPECT_EQ(title->getY(), label->getY() + label->getHeight() + 4);
  delete r;
}

}  // namespace
