#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fxkeys.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cDCNativePrinter.h"
#include "cDataLink.h"
#include "cPrintDialog.h"
#include "cReportWaitBox.h"
#include "cText.h"
#include "cTextField.h"
#include "cVChart.h"
#include "core.h"
#include "kvDraw.h"
#include "kvGhostscript.h"
#include "kvPrintServer.h"
#include "kvPrintSystem.h"
#include "kvReportLayout.h"
#include "kvTestDatabase.h"
#include "kvWaitCursor.h"
#include "kvXInput.h"
#include "reportTestSupport.h"

namespace {

using Page = kvPrintedPage;

std::vector<Page> render(const std::string& ps, kvTempDir& dir) { return kvGsPages(ps, dir.path()); }

bool white(FXColor c) { return FXREDVAL(c) > 250 && FXGREENVAL(c) > 250 && FXBLUEVAL(c) > 250; }

using Frame = sPrintedFrame;

// A report of `rows` cases under the title "Cases" kept over its pages, in a
// table one block across (600 pixels wide) or several (150), and a chart on
// a page of its own after it.
void casesReport(cMDIReport* r, int rows, int tableWidth) {
  r->addTitle("Cases", JUSTIFY_LEFT, true);
  cColorTable* t = new cColorTable(r, nullptr, 0, 0, 0, 0, tableWidth, 100);
  t->setTableSize(rows + 1, 3);
  t->setItemText(0, 0, "Case");
  t->setItemText(0, 1, "Titer");
  t->setItemText(0, 2, "Result");
  for (int i = 1; i <= rows; i++) {
    t->setItemText(i, 0, FXStringFormat("C%03d", i));
    t->setItemText(i, 1, FXStringVal(i * 37));
    t->setItemText(i, 2, i % 3 ? "NEG" : "POS");
  }
  r->addTable(t, false);
  cVChart* chart = new cVChart(r, CHART_BARS, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 260);
  for (int i = 0; i < 5; i++) {
    sChartObject* it = new sChartObject;
    it->label = FXStringVal(i + 1);
    it->value = 2 + (i % 3);
    chart->dataSet()->insert(FXStringVal(i).text(), it);
  }
  r->nextPage();
  r->addChart(chart);
}

class ReportPrint : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    keepSubmit = kvPrintSystem::submit;
    keepPrinters = kvPrintSystem::printers;
    kvPrintSystem::printers = [] { return std::vector<FXString>{"lab-laser"}; };
    r = open();
    r->setTitle("Flock 12 serology");
    casesReport(r, 80, 600);
    ASSERT_EQ(r->pageCount, 3);
  }
  void TearDown() override {
    kvPrintSystem::submit = keepSubmit;
    kvPrintSystem::printers = keepPrinters;
    ReportTest::TearDown();
  }

  // Prints through the real print dialog, answered as a person would; the
  // dialog's own question before it overwrites a file is answered Yes.
  void printWith(const std::function<void(FXPrinter&)>& choose) {
    std::unique_ptr<kvAutoAnswer> overwrite;
    kvAutoAnswer dialog(oApplicationManager);
    dialog.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* top) {
      cPrintDialog* d = dynamic_cast<cPrintDialog*>(top);
      ASSERT_NE(d, nullptr);
      titles.push_back(d->getTitle().text());
      FXPrinter p;
      d->getPrinter(p);
      offered = p;
      choose(p);
      d->setPrinter(p);
      if ((p.flags & PRINT_DEST_FILE) && FXStat::exists(p.name)) {
        overwrite.reset(new kvAutoAnswer(oApplicationManager));
        overwrite->push(FXMessageBox::ID_CLICKED_YES);
      }
    });
    pressPrint();
    EXPECT_EQ(dialog.titles.size(), 1u) << "the print dialog did not open";
    if (overwrite) {
      EXPECT_EQ(overwrite->titles.size(), 1u) << "no question before overwriting";
    }
  }
  // A click on the Print button, which takes the focus as it does for a person.
  void pressPrint() {
    FXButton* button = shownButton(cMDIReport::ID_PRINT);
    ASSERT_NE(button, nullptr);
    kvPressRelease(button, 5, 5);
  }
  // The report's button of that command once it is on the screen and
  // enabled, as a person sees it before clicking; null when it never is. Next
  // is enabled by the update pass after the pages came: a click on it before
  // is dropped by the display, and no job or wait box is to blame.
  FXButton* shownButton(FXSelector id) {
    FXButton* button = kvFindChild<FXButton>(r, id);
    if (!button || !kvWaitFor([&] { return kvViewable(button) && button->isEnabled(); })) return nullptr;
    return button;
  }
  static std::function<void(FXPrinter&)> toFile(const std::string& file, bool colour = true, int copies = 1) {
    return [=](FXPrinter& p) {
      p.flags = PRINT_DEST_FILE | (colour ? PRINT_COLOR : 0);
      p.name = file.c_str();
      p.mediasize = 0;
      p.numcopies = copies;
    };
  }

  cMDIReport* r = nullptr;
  FXPrinter offered;
  std::vector<std::string> titles;
  kvTempDir tmp;
  std::function<bool(const sPrintJob&, FXString&)> keepSubmit;
  std::function<sPrinterList()> keepPrinters;
};

// A page added a moment before printing, before the program was idle once:
// every page number is printed in its new place, inside the paper.
TEST_F(ReportPrint, PagesAddedJustBeforePrintingKeepTheirInkOnThePaper) {
  const std::string ps = tmp.file("added.ps");
  r->nextPage();
  r->nextPage();
  FXPrinter job;
  {
    cPrintDialog dialog(r, "Print Report");  // the paper it offers first
    dialog.getPrinter(job);
  }
  toFile(ps)(job);
  job.firstpage = job.frompage = 1;
  job.lastpage = job.topage = 5;
  ASSERT_TRUE(r->print(job));
  std::vector<Page> pages = render(ps, tmp);
  ASSERT_EQ(pages.size(), 5u);
  const Frame f;
  for (size_t n = 0; n < pages.size(); n++) {
    int outside = 0;
    for (int y = 0; y < pages[n].h; y++)
      for (int x = 0; x < pages[n].w; x++)
        if (!white(pages[n].at(x, y)) &&
            (x < f.left() - 1 || x > f.right() + 1 || y < f.top() - 1 || y > f.bottom() + 1))
          outside++;
    EXPECT_EQ(outside, 0) << "page " << n + 1 << ": ink outside the printed page";
  }
  EXPECT_NE(kvGsText(ps).find("Page 5/5"), std::string::npos);
}

// Names print as they are: a text block printed "O'Brien & Sons" as
// "OBrien  Sons". Every kind of report line, a continued title, the signature
// of a technician and the chart's title, which always kept its '&'.
TEST_F(ReportPrint, NamesWithAnAmpersandPrintAsTheyAre) {
  {
    kvAutoAnswer signIn(oApplicationManager);
    signIn.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText("Tess & Co"); });
    main->inputTechnician();
  }
  // What the chart's page is built from when it is printed.
  r->charts[0].setTitle("Chart O'Brien & Sons");
  r->nextPage();  // signed by the technician
  r->addTitle("Title O'Brien & Sons", JUSTIFY_LEFT, false);
  r->addSubTitle("Subtitle O'Brien & Sons", 0);
  r->addText("Owner: O'Brien & Sons\nGrower: Smith && Co", JUSTIFY_LEFT, true);
  r->addTextBold("Bold O'Brien & Sons", JUSTIFY_LEFT, false);
  r->addTextMono("Mono O'Brien & Sons", JUSTIFY_LEFT, false, false);
  r->addError("Error O'Brien & Sons", 0);
  r->addSuccess("Success O'Brien & Sons", 0);
  r->addTitle("Kept O'Brien & Sons", JUSTIFY_LEFT, true);
  r->nextPage();
  const std::string ps = tmp.file("names.ps");
  FXPrinter job;
  {
    cPrintDialog dialog(r, "Print Report");
    dialog.getPrinter(job);
  }
  toFile(ps)(job);
  job.firstpage = job.frompage = 1;
  job.lastpage = job.topage = r->pageCount;
  ASSERT_TRUE(r->print(job));
  const std::string words = kvGsText(ps);
  for (const char* printed :
       {"Chart O'Brien & Sons", "Title O'Brien & Sons", "Subtitle O'Brien & Sons", "Owner: O'Brien & Sons",
        "Grower: Smith && Co", "Bold O'Brien & Sons", "Mono O'Brien & Sons", "Error O'Brien & Sons",
        "Success O'Brien & Sons", "Continued: Kept O'Brien & Sons", "Tess & Co - "})
    EXPECT_NE(words.find(printed), std::string::npos) << printed << " not printed";
  auto args = kvGs("png16m");
  args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=4", "-dLastPage=4",
                           "-sOutputFile=" + kvPicturePath("screenshots/report-printed-ampersand.png"), ps});
  EXPECT_EQ(kvRunProgram(args), 0);
}

TEST_F(ReportPrint, ThreePagesToAPostScriptFileLandInsideThePaper) {
  const std::string ps = tmp.file("report.ps");
  // Text selected in the title prints without its highlight.
  cTextField* title = r->page(0)->titleField;
  title->setFocus();
  title->selectAll();
  printWith(toFile(ps));
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(titles, std::vector<std::string>{"Print Report"});
  EXPECT_EQ(offered.firstpage, 1u);
  EXPECT_EQ(offered.lastpage, 3u);
  EXPECT_EQ(offered.frompage, 1u);
  EXPECT_EQ(offered.topage, 3u);
  EXPECT_EQ(offered.numcopies, 1u);
  EXPECT_FALSE(title->isPosSelected(0)) << "the selection was left in place";

  ASSERT_TRUE(kvGsAccepts(ps)) << "Ghostscript rejects the file";
  const std::string words = kvGsText(ps);
  for (const char* expected : {"Page 1/3", "Page 2/3", "Page 3/3", "Flock 12 serology", "C042 1554 POS", "Continued: Cases"})
    EXPECT_NE(words.find(expected), std::string::npos) << expected << " not printed";

  std::vector<Page> pages = render(ps, tmp);
  ASSERT_EQ(pages.size(), 3u);
  const Frame f;
  for (size_t n = 0; n < pages.size(); n++) {
    const Page& p = pages[n];
    ASSERT_EQ(p.w, 595);
    ASSERT_EQ(p.h, 842);
    int outside = 0, highlight = 0, desk = 0, red = 0;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) {
        const FXColor c = p.at(x, y);
        if (white(c)) continue;
        if (x < f.left() - 1 || x > f.right() + 1 || y < f.top() - 1 || y > f.bottom() + 1) outside++;
        if (c == FXRGB(230, 230, 230)) highlight++;
        if (c == FXRGB(120, 120, 120) || c == FXRGB(50, 50, 50) || c == FXRGB(212, 208, 200)) desk++;
        if (y < f.py(73) && abs((int)FXREDVAL(c) - 160) < 8 && FXGREENVAL(c) < 20 && FXBLUEVAL(c) < 20) red++;
      }
    EXPECT_EQ(outside, 0) << "page " << n + 1 << ": ink outside the printed page";
    EXPECT_EQ(highlight, 0) << "page " << n + 1 << ": a selection was printed";
    EXPECT_EQ(desk, 0) << "page " << n + 1 << ": buttons or the desk were printed";
    EXPECT_GT(red, 20) << "page " << n + 1 << ": no title in the header band";
    // The footer (its page number) is printed, above the paper's edge.
    bool footer = false;
    for (int y = (int)f.py(920); y < (int)f.bottom() && !footer; y++)
      for (int x = (int)f.left(); x < (int)f.right() && !footer; x++) footer = !white(p.at(x, y));
    EXPECT_TRUE(footer) << "page " << n + 1 << ": no footer";
    EXPECT_LT(f.bottom(), 842);
  }
  auto args = kvGs("png16m");
  args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=1", "-dLastPage=1",
                           "-sOutputFile=" + kvPicturePath("screenshots/report-printed-page.png"), ps});
  EXPECT_EQ(kvRunProgram(args), 0);
}

// Pixels of the chart's data colour on the page that holds it.
int chartInk(const Page& p) {
  int n = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const FXColor c = p.at(x, y);
      if (FXGREENVAL(c) > 60 && FXREDVAL(c) < 40 && FXBLUEVAL(c) < 40) n++;
    }
  return n;
}

TEST_F(ReportPrint, ChartsPrintInTheStyleChosenAndBlackAndWhiteInGreys) {
  const std::string bars = tmp.file("bars.ps"), lines = tmp.file("lines.ps"), grey = tmp.file("grey.ps");
  printWith(toFile(bars));
  kvCommand(r, cMDIReport::ID_CHLINE);
  printWith(toFile(lines));
  printWith(toFile(grey, false));
  std::vector<Page> asBars = render(bars, tmp), asLines = render(lines, tmp), asGrey = render(grey, tmp);
  ASSERT_EQ(asBars.size(), 3u);
  ASSERT_EQ(asLines.size(), 3u);
  ASSERT_EQ(asGrey.size(), 3u);
  const int barInk = chartInk(asBars[2]), lineInk = chartInk(asLines[2]);
  EXPECT_GT(lineInk, 0) << "the lines are missing";
  EXPECT_LT(lineInk * 4, barInk) << "the chart printed as bars after Lines was pressed";
  for (const Page& p : asGrey) {
    int coloured = 0;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) {
        const FXColor c = p.at(x, y);
        if (FXREDVAL(c) != FXGREENVAL(c) || FXGREENVAL(c) != FXBLUEVAL(c)) coloured++;
      }
    EXPECT_EQ(coloured, 0) << "colour on a black-and-white job";
  }
}

// Pages off screen keep no widgets: a style chosen while the chart's page is
// taken down shows on that page when it is built again, on the screen and on
// paper, and so does one chosen while it is shown, after paging away.
TEST_F(ReportPrint, ChartStyleShowsOnAPageBuiltAfterItWasChosen) {
  r->nextPage();  // the chart's page is filled no more: it is taken down
  ASSERT_EQ(r->pageCount, 4);
  const std::string bars = tmp.file("bars.ps"), lines = tmp.file("lines.ps");
  printWith(toFile(bars));
  struct Step {
    const char* name;
    FXSelector button;
    bool shown;  // pressed with the chart's page on the screen
    FXuint type;
  } steps[] = {
      {"lines, page taken down", cMDIReport::ID_CHLINE, false, CHART_LINES},
      {"points, page taken down", cMDIReport::ID_CHPOINT, false, CHART_POINTS},
      {"bars, page shown", cMDIReport::ID_CHBAR, true, CHART_BARS},
      {"lines, page shown", cMDIReport::ID_CHLINE, true, CHART_LINES},
  };
  for (const Step& s : steps) {
    r->setPage(s.shown ? 2 : 0);
    ASSERT_EQ(r->isBuilt(2), s.shown) << s.name;
    kvCommand(r, s.button);
    r->setPage(s.shown ? 0 : 2);
    r->setPage(2);
    ASSERT_NE(r->charts[0].widget, nullptr) << s.name;
    EXPECT_EQ(r->charts[0].widget->getType(), s.type) << s.name;
  }
  r->setPage(0);
  ASSERT_FALSE(r->isBuilt(2));
  printWith(toFile(lines));
  std::vector<Page> asBars = render(bars, tmp), asLines = render(lines, tmp);
  ASSERT_EQ(asBars.size(), 4u);
  ASSERT_EQ(asLines.size(), 4u);
  const int barInk = chartInk(asBars[2]), lineInk = chartInk(asLines[2]);
  EXPECT_GT(lineInk, 0) << "the lines are missing";
  EXPECT_LT(lineInk * 4, barInk) << "the chart printed as bars after Lines was pressed";
}

// The order of the printed pages, read from their footers.
std::vector<std::string> footers(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 1))
    out.push_back(text.substr(at, 8));
  return out;
}

TEST_F(ReportPrint, CopiesAndRangesComeInTheOrderOfTheLoop) {
  const std::string copies = tmp.file("copies.ps"), range = tmp.file("range.ps");
  printWith(toFile(copies, true, 2));
  EXPECT_EQ(footers(kvGsText(copies)),
            (std::vector<std::string>{"Page 1/3", "Page 2/3", "Page 3/3", "Page 1/3", "Page 2/3", "Page 3/3"}));
  EXPECT_EQ(render(copies, tmp).size(), 6u);
  printWith([&](FXPrinter& p) {
    toFile(range)(p);
    p.flags |= PRINT_PAGES_RANGE | PRINT_COLLATE_REVERSED;
    p.frompage = 2;
    p.topage = 9;
  });
  EXPECT_EQ(footers(kvGsText(range)), (std::vector<std::string>{"Page 3/3", "Page 2/3"}));
}

// A report whose second page ends in a comments box holding `note`, scrolled
// to its top or, as typing leaves it, to its end; with `second`, another box
// below it holding "Second note".
cMDIReport* noteReport(cMDIReport* r, const FXString& note, bool toTop, bool second) {
  r->setTitle("Flock 12 serology");
  r->addTitle("Cases", JUSTIFY_LEFT, true);
  r->addText("Owner: North farm", JUSTIFY_LEFT, true);
  r->nextPage();
  r->addText("Grower: Hill", JUSTIFY_LEFT, true);
  r->addComments();
  // Typed on the page shown.
  r->setPage(1);
  cText* box = r->comments;
  box->setText(note);
  box->setCursorPos(toTop ? 0 : note.length());
  box->makePositionVisible(toTop ? 0 : note.length());
  if (second) {
    r->addComments();
    r->comments->setText("Second note");
  }
  kvPump();
  return r;
}

// The footers of the printed sheets, in order: "Page 2/2", "Page 2/2 (continued)".
std::vector<std::string> sheetFooters(const std::vector<kvPrintedWord>& words) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < words.size(); i++)
    if (words[i].text == "Page" && words[i + 1].page == words[i].page) {
      if ((int)out.size() < words[i].page) out.resize(words[i].page);
      std::string& footer = out[words[i].page - 1];
      footer = "Page " + words[i + 1].text;
      if (i + 2 < words.size() && words[i + 2].text == "(continued)") footer += " (continued)";
    }
  return out;
}

// What the lab types into a comments box prints whole: the box (150 pixels,
// no scroll bars) printed only the lines in view. On paper it grows, what
// follows moves down, and a note longer than the page goes on on a further
// sheet of the same page number, headed "Continued: Comments".
TEST_F(ReportPrint, CommentsPrintWholeOnPaper) {
  struct Case {
    const char* name;
    int sentences;    // of about 52 characters each
    bool typedLines;  // one sentence a line, or run together
    bool toTop;
    bool second;
    bool continues;   // the page goes on on a further sheet
    bool away;        // printed with the box's page off the screen, its widgets taken down
  } cases[] = {
      {"8 short lines: the box as it stands", 8, true, false, false, false, false},
      {"1,000 characters", 19, false, false, false, false, false},
      {"3,000 characters", 58, false, false, false, false, false},
      {"3,000 characters, its page taken down", 58, false, false, false, false, true},
      {"20 short lines", 20, true, false, false, false, false},
      {"20 short lines scrolled to the top", 20, true, true, false, false, false},
      {"100 lines", 100, true, false, false, true, false},
      {"100 lines scrolled to the top", 100, true, true, false, true, false},
      {"100 lines, its page taken down", 100, true, false, false, true, true},
      {"12,000 characters", 230, false, false, false, true, false},
      {"40,000 characters", 770, false, false, false, true, false},
      {"a box below a grown one", 40, true, false, true, false, false},
      {"a box below one that goes on", 70, true, false, true, true, false},
  };
  const Frame f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* notes = noteReport(open("Notes"), labBook(c.sentences, c.typedLines), c.toTop, c.second);
    if (c.away) {
      notes->nextPage();
      notes->setPage(0);
      ASSERT_FALSE(notes->isBuilt(1));
    }
    const int pages = notes->pageCount;
    ASSERT_EQ(pages, c.away ? 3 : 2);
    const std::string ps = tmp.file("notes.ps"), pdf = tmp.file("notes.pdf");
    FXPrinter job = kvPostScriptJob(ps, pages);
    ASSERT_TRUE(notes->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<kvPrintedWord> words = kvPdfWords(pdf);

    const std::vector<std::string> footers = sheetFooters(words);
    const int further = (int)footers.size() - pages;
    std::vector<std::string> expected;
    for (int p = 1; p <= pages; p++) {
      expected.push_back(FXStringFormat("Page %d/%d", p, pages).text());
      for (int k = 0; p == 2 && k < further; k++) expected.push_back(expected.back().substr(0, 8) + " (continued)");
    }
    EXPECT_EQ(footers, expected);
    EXPECT_EQ(further > 0, c.continues);

    // Every sentence once, in order, inside the content area of its sheet.
    int next = 1, headings = 0;
    double lastNote = 0, secondAt = -1;
    int lastSheet = 0;
    for (size_t i = 0; i < words.size(); i++) {
      const kvPrintedWord& w = words[i];
      if (w.text == FXStringFormat("%d:", next).text()) {
        EXPECT_GE(w.page, lastSheet);
        lastSheet = w.page;
        lastNote = w.yMax;
        EXPECT_LT(w.yMax, f.py(914)) << "sentence " << next << " runs past the page";
        EXPECT_GT(w.yMin, f.py(84)) << "sentence " << next << " in the header";
        next++;
      }
      if (w.text == "Continued:" && i + 1 < words.size() && words[i + 1].text == "Comments") {
        headings++;
        EXPECT_GT(w.page, 2) << "only a further sheet is headed so";
      }
      if (w.text == "Second" && i + 1 < words.size() && words[i + 1].text == "note") {
        EXPECT_TRUE(w.page > lastSheet || w.yMin > lastNote) << "the second box is not below the first";
        secondAt = w.page;
      }
    }
    EXPECT_EQ(next, c.sentences + 1) << "sentence " << next << " not printed, or out of order";
    EXPECT_EQ(headings, further);
    EXPECT_EQ(secondAt >= 0, c.second);
    // The box on the screen is as it was.
    cText* first = nullptr;
    for (FXWindow* w : childrenOf(notes->getPageContents(1)))
      if (!first) first = dynamic_cast<cText*>(w);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getHeight(), 150);
    EXPECT_EQ(first->getText(), labBook(c.sentences, c.typedLines));
    if (c.continues && !c.second && c.typedLines && !c.toTop) {
      EXPECT_TRUE(shoot(notes, "report-comments-long.png"));
      auto args = kvGs("png16m");
      args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=2", "-dLastPage=3",
                               "-sOutputFile=" + kvPicturePath("screenshots/report-printed-comments-%d.png"), ps});
      EXPECT_EQ(kvRunProgram(args), 0);
    }
    kvCommand(notes, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// The print dialog's pages are the report's: a page's further sheets print
// with it, in a range, on even pages, and reversed (last sheet first).
TEST_F(ReportPrint, APageGoesOnOnItsFurtherSheetsInEveryOrder) {
  cMDIReport* notes = noteReport(open("Notes"), labBook(100, true), false, false);
  struct Case {
    const char* name;
    FXuint flags;
    int from, to, copies;
    std::vector<std::string> footers;
  } cases[] = {
      {"all", 0, 1, 2, 1, {"Page 1/2", "Page 2/2", "Page 2/2 (continued)"}},
      {"page 2 alone", PRINT_PAGES_RANGE, 2, 2, 1, {"Page 2/2", "Page 2/2 (continued)"}},
      {"page 1 alone", PRINT_PAGES_RANGE, 1, 1, 1, {"Page 1/2"}},
      {"reversed", PRINT_COLLATE_REVERSED, 1, 2, 1, {"Page 2/2 (continued)", "Page 2/2", "Page 1/2"}},
      {"even pages", PRINT_PAGES_EVEN, 1, 2, 1, {"Page 2/2", "Page 2/2 (continued)"}},
      {"odd pages", PRINT_PAGES_ODD, 1, 2, 1, {"Page 1/2"}},
      {"two copies of page 2", PRINT_PAGES_RANGE, 2, 2, 2,
       {"Page 2/2", "Page 2/2 (continued)", "Page 2/2", "Page 2/2 (continued)"}},
  };
  for (const Case& c : cases) {
    const std::string ps = tmp.file("order.ps"), pdf = tmp.file("order.pdf");
    FXPrinter job = kvPostScriptJob(ps, notes->pageCount);
    job.flags |= c.flags;
    job.frompage = c.from;
    job.topage = c.to;
    job.numcopies = c.copies;
    ASSERT_TRUE(notes->print(job)) << c.name;
    ASSERT_TRUE(kvGsPdf(ps, pdf)) << c.name;
    EXPECT_EQ(sheetFooters(kvPdfWords(pdf)), c.footers) << c.name;
  }
}

// The title and the header are the same on every printed page, from their
// beginning, however far the page on the screen is scrolled in them: the
// page shown printed the part in view (the end, where typing leaves it), the
// others the beginning.
TEST_F(ReportPrint, TitleAndHeaderPrintFromTheirBeginningOnEveryPage) {
  cTextField* title = r->page(0)->titleField;
  title->setFocus();
  title->setText("");
  typeInto(title, "Serology of the broiler breeder flock twelve at North farm, spring");
  kvKey(title, KEY_Return);
  cText* header = r->page(0)->headerText;
  header->setFocus();
  header->setText("");
  for (const char* line : {"Central lab", "Mill Road 2", "Northtown", "Phone 0123"}) {
    if (header->getLength()) kvKey(header, KEY_Return);
    typeInto(header, line);
  }
  kvPump();
  ASSERT_GT(header->getNumRows(), header->getVisibleRows()) << "the header shows all it holds";
  ASSERT_EQ(r->getCurrentPage(), 0);
  const std::string ps = tmp.file("header.ps"), pdf = tmp.file("header.pdf");
  FXPrinter job = kvPostScriptJob(ps, r->pageCount);
  ASSERT_TRUE(r->print(job));
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  const Frame f;
  const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
  std::vector<const kvPrintedWord*> titles(r->pageCount + 1), headers(r->pageCount + 1);
  for (const kvPrintedWord& w : words) {
    if (w.page < 1 || w.page > r->pageCount) continue;
    if (w.text == "Serology") titles[w.page] = &w;
    if (w.text == "Central") headers[w.page] = &w;
  }
  for (int p = 1; p <= r->pageCount; p++) {
    ASSERT_TRUE(titles[p] && headers[p]) << "page " << p;
    EXPECT_GE(titles[p]->xMin, f.left()) << "page " << p << ": the title's beginning scrolled off";
    EXPECT_GE(headers[p]->yMin, f.top()) << "page " << p << ": the header's first line scrolled off";
    EXPECT_NEAR(titles[p]->xMin, titles[1]->xMin, 0.5) << "page " << p;
    EXPECT_NEAR(headers[p]->yMin, headers[1]->yMin, 0.5) << "page " << p;
  }
  // The page on the screen is as the user left it.
  EXPECT_EQ(r->page(0)->titleField, title);
  EXPECT_EQ(title->getText(), "Serology of the broiler breeder flock twelve at North farm, spring");
}

// What the page on the screen holds in its title and header prints on every
// page, as every page shows it once turned to, also where the last change
// only took characters away (Backspace, a cut) or the title is not yet
// confirmed: the other pages printed what the header held before.
TEST_F(ReportPrint, TheShownTitleAndHeaderPrintOnEveryPage) {
  cTextField* title = r->page(0)->titleField;
  cText* header = r->page(0)->headerText;
  const struct {
    const char* name;
    std::function<void()> edit;
    std::vector<std::string> shown, gone;  // words on every page, and on none
  } cases[] = {
      {"characters taken from the header",
       [&] {
         header->setFocus();
         typeInto(header, "Lab 7");
         strokeKey(header, KEY_BackSpace);
         strokeKey(header, KEY_BackSpace);
       },
       {"Lab"},
       {"7"}},
      {"a word cut from the header",
       [&] {
         header->setFocus();
         typeInto(header, "Mill lab");
         header->setAnchorPos(4);
         header->setCursorPos(8);
         header->setSelection(4, 4);
         kvStroke(header, KEY_x, "x", CONTROLMASK);
       },
       {"Mill"},
       {"lab"}},
      {"a title typed, not confirmed",
       [&] {
         title->setFocus();
         typeInto(title, "Wheatfield");
       },
       {"Wheatfield"},
       {"Flock"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    r->setTitle("Flock 12 serology");
    r->setHeader("");
    title->setText("");
    c.edit();
    kvPump();
    const std::string ps = tmp.file("shown.ps"), pdf = tmp.file("shown.pdf");
    FXPrinter job = kvPostScriptJob(ps, r->pageCount);
    ASSERT_TRUE(r->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    std::vector<std::set<std::string>> words(r->pageCount + 1);
    for (const kvPrintedWord& w : kvPdfWords(pdf))
      if (w.page >= 1 && w.page <= r->pageCount) words[w.page].insert(w.text);
    for (int p = 1; p <= r->pageCount; p++) {
      for (const std::string& w : c.shown) EXPECT_EQ(words[p].count(w), 1u) << "page " << p << ": " << w;
      for (const std::string& w : c.gone) EXPECT_EQ(words[p].count(w), 0u) << "page " << p << ": " << w;
    }
  }
}

TEST_F(ReportPrint, FailuresShowThePrintErrorAndKeepFiles) {
  kvTestDatabase db;
  ASSERT_TRUE(db.opened());
  ASSERT_TRUE(db.exec("INSERT INTO t_owners (id) VALUES ('North farm');"));
  const std::string database = kvReadFile(db.file());
  const std::string kept = tmp.file("kept.ps");
  kvWriteFile(kept, "an earlier report\n");

  struct Case {
    const char* name;
    std::string file;
    bool limitSize;
  } cases[] = {
      {"full disk", "/dev/full", false},
      {"open database", db.file(), false},
      {"missing folder", tmp.file("no/such/folder/r.ps"), false},
      {"file stops growing", kept, true},
  };
  for (const Case& c : cases) {
    kvMessage::answers = {MBOX_CLICKED_OK};
    kvMessage::shown.clear();
    struct rlimit keep;
    getrlimit(RLIMIT_FSIZE, &keep);
    if (c.limitSize) {
      // As the program meets the limit, set up as it sets itself up.
      signal(SIGXFSZ, SIG_DFL);
      setUpProcess();
      struct rlimit small = keep;
      small.rlim_cur = 4000;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    printWith(toFile(c.file));
    setrlimit(RLIMIT_FSIZE, &keep);
    ASSERT_EQ(kvMessage::shown.size(), 1u) << c.name;
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
    EXPECT_EQ(kvMessage::shown[0].caption, "Error");
    EXPECT_EQ(kvMessage::shown[0].text, "The report could not be printed.") << c.name;
    EXPECT_EQ(r->pageCount, 3) << c.name;
  }
  EXPECT_EQ(kvReadFile(db.file()), database) << "the database file was written";
  EXPECT_EQ(db.cell("SELECT id FROM t_owners;"), "North farm");
  EXPECT_EQ(kvReadFile(kept), "an earlier report\n") << "a failed job replaced the file";
  int leftovers = 0;
  for (const std::string& f : {tmp.path(), std::string(FXPath::directory(db.file().c_str()).text())}) {
    FXString* names = nullptr;
    const FXint n = FXDir::listFiles(names, f.c_str(), ".*", FXDir::NoDirs | FXDir::HiddenFiles);
    for (FXint i = 0; i < n; i++)
      if (names[i].find(".XXXX") >= 0 || (names[i][0] == '.' && names[i] != "." && names[i] != "..")) leftovers++;
    delete[] names;
  }
  EXPECT_EQ(leftovers, 0) << "a temporary file was left behind";

  // A successful job replaces the earlier file whole.
  printWith(toFile(kept));
  EXPECT_EQ(kvReadFile(kept).compare(0, 4, "%!PS"), 0);
  EXPECT_TRUE(kvGsAccepts(kept));
}

// The box is a real one, owned by the report window.
TEST_F(ReportPrint, ErrorBoxBelongsToTheReportWindow) {
  kvRealBoxes();  // the error box's owner is on the screen
  FXWindow* owner = nullptr;
  std::string text;
  std::unique_ptr<kvAutoAnswer> overwrite;
  kvAutoAnswer answers(oApplicationManager);
  answers.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* top) {
    cPrintDialog* d = dynamic_cast<cPrintDialog*>(top);
    ASSERT_NE(d, nullptr);
    FXPrinter p;
    d->getPrinter(p);
    toFile("/dev/full")(p);
    d->setPrinter(p);
    overwrite.reset(new kvAutoAnswer(oApplicationManager));
    overwrite->push(FXMessageBox::ID_CLICKED_YES);
  });
  answers.push(FXMessageBox::ID_CLICKED_OK, [&](FXTopWindow* top) {
    owner = top->getOwner();
    text = kvWindowText(top);
  });
  EXPECT_EQ(kvCommand(r, cMDIReport::ID_PRINT), 1);
  EXPECT_EQ(answers.titles, (std::vector<std::string>{"Print Report", "Error"}));
  EXPECT_EQ(owner, r);
  EXPECT_EQ(text, "The report could not be printed.");
}

TEST_F(ReportPrint, PrinterJobsGoWholeToThePrintSystem) {
  std::vector<std::string> files;
  std::vector<std::string> printers;
  bool accept = true;
  kvPrintSystem::submit = [&](const sPrintJob& job, FXString& error) {
    files.push_back(kvReadFile(job.file.text()));
    printers.push_back(job.printer.text());
    if (!accept) error = "stopped";
    return accept;
  };
  auto toPrinter = [](FXPrinter& p) {
    p.flags = PRINT_DEST_PAPER | PRINT_COLOR;
    p.name = "lab-laser";
    p.mediasize = 0;
  };
  printWith(toPrinter);
  EXPECT_TRUE(kvMessage::shown.empty());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(printers[0], "lab-laser");
  const std::string& ps = files[0];
  EXPECT_EQ(ps.compare(0, 4, "%!PS"), 0);
  EXPECT_NE(ps.find("%%EOF"), std::string::npos) << "handed over before it was complete";
  const size_t p1 = ps.find("%%Page: 1"), p2 = ps.find("%%Page: 2"), p3 = ps.find("%%Page: 3");
  ASSERT_NE(p1, std::string::npos);
  ASSERT_NE(p2, std::string::npos);
  ASSERT_NE(p3, std::string::npos);
  EXPECT_LT(p1, p2);
  EXPECT_LT(p2, p3);
  kvWriteFile(tmp.file("spooled.ps"), ps);
  EXPECT_EQ(footers(kvGsText(tmp.file("spooled.ps"))),
            (std::vector<std::string>{"Page 1/3", "Page 2/3", "Page 3/3"}));

  accept = false;
  kvMessage::answers = {MBOX_CLICKED_OK};
  printWith(toPrinter);
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, "The report could not be printed.\nstopped") << "the print system's reason";
}

// Printer jobs through the program's real path to a real print system: a
// CUPS daemon of the test's own whose queue writes PDFs.
class ReportPrintSystem : public ReportPrint {
protected:
  void SetUp() override {
    ReportPrint::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << server.why();
    kvPrintSystem::printers = kvPrintSystem::cupsPrinters;
    kvPrintSystem::submit = kvPrintSystem::cupsSubmit;
    ASSERT_TRUE(server.running()) << server.why();
  }
  std::function<void(FXPrinter&)> toQueue() {
    return [this](FXPrinter& p) {
      p.flags = PRINT_DEST_PAPER | PRINT_COLOR;
      p.name = server.queue().c_str();
      p.mediasize = 0;
      p.numcopies = 1;
    };
  }
  kvPrintServer server;
};

TEST_F(ReportPrintSystem, ReportPagesComeOutOfTheQueue) {
  const std::vector<FXString> offered = kvPrintSystem::printers().names;
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(std::string(offered[0].text()), "kvpdf");
  printWith(toQueue());
  EXPECT_TRUE(kvMessage::shown.empty());
  const std::string pdf = server.waitForPdf(1);
  ASSERT_FALSE(pdf.empty()) << "the print system wrote no PDF";
  kvWriteFile(kvPicturePath("report-printed-by-cups.pdf"), kvReadFile(pdf));
  // The words of each page in reading order.
  std::vector<std::string> pages(4);
  for (const kvPrintedWord& w : kvPdfWords(pdf))
    if (w.page >= 1 && w.page <= 3) pages[w.page] += w.text + " ";
  for (int n = 1; n <= 3; n++) EXPECT_NE(pages[n].find(FXStringFormat("Page %d/3", n).text()), std::string::npos) << n;
  EXPECT_NE(pages[1].find("Flock 12 serology"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("C042 1554 POS"), std::string::npos) << pages[1];
  EXPECT_EQ(server.pdfs().size(), 1u);
}

TEST_F(ReportPrintSystem, FailuresSayWhyThePrintSystemRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> command;  // run on the print system first; none: stop it
    std::string reason;                // what follows our own message
    bool answers;                      // the print system answers the list of printers
  } cases[] = {
      {"queue rejects jobs", {"cupsreject", "kvpdf"}, "not accepting jobs", true},
      {"no printer at all", {"lpadmin", "-x", "kvpdf"},
       "No printer is set up. Set one up in the system's printer settings, or print to a file.", true},
      {"print system stopped", {},
       "The print system does not answer. Check that the system's printing service is running, or print to a file.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.command.empty()) server.stop();
    else ASSERT_EQ(server.command(c.command), 0);
    EXPECT_EQ(kvPrintSystem::printers().answered, c.answers);
    kvMessage::answers = {MBOX_CLICKED_OK};
    kvMessage::shown.clear();
    printWith(toQueue());
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].caption, "Error");
    const std::string text = kvMessage::shown[0].text.text();
    const std::string ours = "The report could not be printed.\n";
    EXPECT_EQ(text.compare(0, ours.size(), ours), 0) << text;
    EXPECT_NE(text.find(c.reason, ours.size()), std::string::npos) << text;
  }
  EXPECT_TRUE(server.pdfs().empty());
}

// A stopped queue still takes jobs: the report is printed when it starts again.
TEST_F(ReportPrintSystem, AStoppedQueueKeepsTheJobUntilItStarts) {
  ASSERT_EQ(server.command({"cupsdisable", "kvpdf"}), 0);
  printWith(toQueue());
  EXPECT_TRUE(kvMessage::shown.empty()) << "a job the queue accepted reported as failed";
  usleep(500 * 1000);
  EXPECT_TRUE(server.pdfs().empty()) << "printed by a stopped queue";
  ASSERT_EQ(server.command({"cupsenable", "kvpdf"}), 0);
  EXPECT_FALSE(server.waitForPdf(1).empty()) << "the job was lost";
}

// A long job (thousands of cases, a thousand copies) runs as loading cases
// does: the wait box painted and the wait cursor up before the job blocks,
// input meant for the report held off meanwhile, the error box only once the
// wait box is gone.
TEST_F(ReportPrint, TheJobRunsUnderTheWaitBox) {
  ASSERT_EQ(shownButton(cMDIReport::ID_NEXT), r->nextButton);
  bool boxShown = false;
  int cursor = -1, pageShown = -1;
  kvPrintSystem::submit = [&](const sPrintJob&, FXString& error) {
    boxShown = kvShownWaitBox() != nullptr && kvViewable(kvShownWaitBox());
    cursor = kvWaitCursor::depth();
    pageShown = r->getCurrentPage();
    error = "stopped";
    return false;
  };
  bool boxAtMessage = true;
  kvMessage::answered = [&](const kvMessage::Shown&) { boxAtMessage = kvShownWaitBox() != nullptr; };
  kvMessage::answers = {MBOX_CLICKED_OK};
  // The lab clicks Next as the job starts.
  printWith([&](FXPrinter& p) {
    p.flags = PRINT_DEST_PAPER | PRINT_COLOR;
    p.name = "lab-laser";
    p.mediasize = 0;
    kvXQueueClicks({r->nextButton});
  });
  kvPump();
  kvMessage::answered = nullptr;
  EXPECT_TRUE(boxShown) << "the job ran without the wait box on the screen";
  EXPECT_EQ(cursor, 1) << "the job ran without the wait cursor";
  EXPECT_EQ(pageShown, 0) << "a click reached the report while its job ran";
  EXPECT_EQ(r->getCurrentPage(), 0) << "a click made while the job ran reached the report";
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, "The report could not be printed.\nstopped");
  EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
  EXPECT_FALSE(boxAtMessage) << "the error box came while the wait box was up";
  EXPECT_EQ(kvShownWaitBox(), nullptr);
  EXPECT_EQ(kvWaitCursor::depth(), 0);
  cReportWaitBox shown("str_report_ptext");
  EXPECT_TRUE(kvScreenGrab(shown.box(), "screenshots/report-print-waitbox.png"));
}

// Clicks made while the job runs, with the program blocked under the wait
// box, wait for it: once the job is handed over they are carried out, Next
// turning the page and Close closing the report.
TEST_F(ReportPrint, ClicksMadeWhileTheJobRunsAreCarriedOutAfterIt) {
  const FXSelector buttons[] = {cMDIReport::ID_NEXT, cMDIReport::ID_CLOSE};
  for (const FXSelector id : buttons) {
    SCOPED_TRACE(id == cMDIReport::ID_NEXT ? "Next" : "Close");
    FXButton* button = shownButton(id);
    ASSERT_NE(button, nullptr);
    bool queued = false, openDuring = false;
    const int before = r->getCurrentPage();
    int pageDuring = -1;
    kvPrintSystem::submit = [&](const sPrintJob&, FXString&) {
      kvXClick(button);
      queued = kvXReleaseQueued(30000);
      openDuring = isOpen(r);
      pageDuring = r->getCurrentPage();
      return true;
    };
    printWith([](FXPrinter& p) {
      p.flags = PRINT_DEST_PAPER | PRINT_COLOR;
      p.name = "lab-laser";
      p.mediasize = 0;
    });
    ASSERT_TRUE(queued) << "the click never reached the program";
    EXPECT_TRUE(openDuring);
    EXPECT_EQ(pageDuring, before) << "the click was carried out while the job ran";
    EXPECT_TRUE(kvXWaitTaken());
    kvPump();
    if (id == cMDIReport::ID_NEXT) {
      EXPECT_EQ(r->getCurrentPage(), before + 1) << "the click was lost";
    } else {
      EXPECT_FALSE(isOpen(r)) << "the report is still open";
    }
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

// The names a page uses that a page must define: fonts drawn with, and the
// procedures of glyphs shown by name.
std::vector<std::string> usedNames(const std::string& page) {
  std::vector<std::string> out;
  for (const char* op : {" drawText\n", " drawGlyphs\n"}) {
    for (size_t at = page.find(op); at != std::string::npos; at = page.find(op, at + 1)) {
      const size_t slash = page.rfind('/', at);
      out.push_back(page.substr(slash + 1, at - slash - 1));
      if (std::string(op) == " drawGlyphs\n") out.push_back("drawGlyphs");
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Each page defines what it uses and leans on no other: numbered in the order
// written and counted, nothing drawn or set between pages, and a page printed
// alone, or the pages in another order (a spooler picking a range, reversing,
// printing one page), come out as in the whole file.
TEST_F(ReportPrint, EveryPageDefinesWhatItUsesAndStandsAlone) {
  // On every page: Latin-1, and glyphs past it shown by name.
  r->setTitle("Flock 12 \xC3\xA9tude \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xC5\x81\xC3\xB3""d\xC5\xBA");
  const std::string ps = tmp.file("pages.ps");
  printWith([&](FXPrinter& p) {
    toFile(ps, true, 2)(p);
    p.flags |= PRINT_PAGES_RANGE | PRINT_COLLATE_REVERSED;
    p.frompage = 1;
    p.topage = 3;
  });
  const std::string whole = kvReadFile(ps);
  const kvDscFile dsc = kvDscPages(whole);
  ASSERT_EQ(dsc.pages.size(), 6u);
  const char* const labels[] = {"3", "2", "1", "3", "2", "1"};
  for (size_t i = 0; i < dsc.pages.size(); i++) {
    const std::string line = dsc.pages[i].substr(0, dsc.pages[i].find('\n'));
    EXPECT_EQ(line, std::string("%%Page: ") + labels[i] + " " + std::to_string(i + 1)) << "label and place in the file";
    EXPECT_NE(dsc.pages[i].find("showpage"), std::string::npos);
  }
  const bool atEnd = dsc.head.find("%%Pages: (atend)\n") != std::string::npos;
  EXPECT_TRUE(atEnd || dsc.head.find("%%Pages: 6\n") != std::string::npos) << "the pages are miscounted";
  if (atEnd) {
    EXPECT_NE(dsc.trailer.find("%%Pages: 6\n"), std::string::npos) << "the pages are not counted at the end";
  }
  const size_t setup = dsc.head.find("%%EndSetup\n");
  ASSERT_NE(setup, std::string::npos);
  EXPECT_EQ(dsc.head.substr(setup + 11), "") << "written outside every page";
  // The trailer only says what the file holds.
  for (size_t at = 0; at < dsc.trailer.size(); at = dsc.trailer.find('\n', at) + 1)
    EXPECT_EQ(dsc.trailer.compare(at, 2, "%%"), 0) << dsc.trailer;

  for (size_t i = 0; i < dsc.pages.size(); i++) {
    const std::vector<std::string> used = usedNames(dsc.pages[i]);
    EXPECT_GE(used.size(), 3u) << "page " << i + 1 << " prints no Latin-1 text or no glyphs by name";
    for (const std::string& name : used)
      EXPECT_NE(dsc.pages[i].find("\n/" + name + " "), std::string::npos)
          << "page " << i + 1 << " uses " << name << " without defining it";
  }

  // Alone and in another order, as in the whole file.
  const std::vector<Page> printed = render(ps, tmp);
  ASSERT_EQ(printed.size(), 6u);
  auto same = [](const Page& a, const Page& b) { return a.w == b.w && a.h == b.h && a.rgb == b.rgb; };
  for (size_t i = 0; i < dsc.pages.size(); i++) {
    const std::string alone = tmp.file("alone.ps");
    kvWriteFile(alone, dsc.head + dsc.pages[i] + dsc.trailer);
    ASSERT_TRUE(kvGsAccepts(alone)) << "page " << i + 1 << " alone";
    const std::vector<Page> one = render(alone, tmp);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(same(one[0], printed[i])) << "page " << i + 1 << " prints otherwise alone";
  }
  std::string reversed = dsc.head;
  for (size_t i = dsc.pages.size(); i-- > 0;) reversed += dsc.pages[i];
  kvWriteFile(tmp.file("reversed.ps"), reversed + dsc.trailer);
  const std::vector<Page> back = render(tmp.file("reversed.ps"), tmp);
  ASSERT_EQ(back.size(), 6u);
  for (size_t i = 0; i < back.size(); i++)
    EXPECT_TRUE(same(back[i], printed[5 - i])) << "page " << 6 - i << " prints otherwise after the others";
  EXPECT_NE(kvGsText(ps).find("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"), std::string::npos) << "the glyphs did not print";
}

TEST_F(ReportPrint, CancelPrintsNothing) {
  kvAutoAnswer dialog(oApplicationManager);
  dialog.push(FXDialogBox::ID_CANCEL);
  bool submitted = false;
  kvPrintSystem::submit = [&](const sPrintJob&, FXString&) { return submitted = true; };
  EXPECT_EQ(kvCommand(r, cMDIReport::ID_PRINT), 1);
  EXPECT_EQ(dialog.titles.size(), 1u);
  EXPECT_FALSE(submitted);
  EXPECT_TRUE(kvMessage::shown.empty());
}

// The words printed on each sheet, sheet 1 first.
std::vector<std::vector<kvPrintedWord>> sheetWords(const std::vector<kvPrintedWord>& words) {
  std::vector<std::vector<kvPrintedWord>> sheets;
  for (const kvPrintedWord& w : words) {
    if (w.page < 1) continue;
    if ((int)sheets.size() < w.page) sheets.resize(w.page);
    sheets[w.page - 1].push_back(w);
  }
  return sheets;
}

// The words of `text` (split at blanks and line breaks) found on a sheet in
// their order, each to the right of the one before on its line or on a line
// below; the indexes in `sheet`, as many as were found so.
std::vector<size_t> wordsInOrder(const std::vector<kvPrintedWord>& sheet, const std::string& text) {
  std::vector<std::string> wanted;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find_first_of(" \n", at);
    if (end != at) wanted.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  std::vector<size_t> found;
  size_t from = 0;
  for (const std::string& word : wanted) {
    size_t i = from;
    while (i < sheet.size() && sheet[i].text != word) i++;
    if (i == sheet.size()) break;
    if (!found.empty()) {
      const kvPrintedWord &before = sheet[found.back()], &w = sheet[i];
      const bool sameLine = std::fabs(w.yMin - before.yMin) < 1 && w.xMin > before.xMax;
      if (!sameLine && w.yMin < before.yMax - 1) break;
    }
    found.push_back(i);
    from = i + 1;
    if (found.size() == wanted.size()) break;
  }
  return found.size() == wanted.size() ? found : std::vector<size_t>();
}


const char* const LONG_TITLE =
    "Serology of the broiler breeder flock twelve at North farm, spring visit, second bleeding, hatchery Westbrook";
const char* const TEN_LINES =
    "Central veterinary laboratory\nMill Road 2\n4711 Northtown\nPhone 0123 456\nFax 0123 457\nlab@example.org\n"
    "Accredited ISO 17025\nHead: Dr. Ann Berg\nReports by Tess Hill\nQuality manager Jon Dale";
const char* const PARAGRAPH =
    "Samples taken on arrival by the farm's own veterinarian, kept cold and tested within two days; the flock "
    "was vaccinated against infectious bronchitis at one day and again in the third week, against Newcastle "
    "disease in the second and fifth weeks, and titres are read against the laboratory's own baseline of this "
    "breed and age, which the remarks below explain where they differ.";

// What the lab typed as the report's title and header prints whole on every
// printed sheet: the band printed one line of title and two of header. On
// paper the title breaks into lines between words, the header shows all its
// rows, the band grows to hold them and the content moves down; what then
// runs past the page goes on on a further sheet of that page, headed by the
// section it continues. Nothing overlaps, nothing leaves the paper, every
// case prints once, in its reading order.
TEST_F(ReportPrint, ALongTitleAndHeaderPrintWholeOnEverySheet) {
  struct Case {
    const char* name;
    const char* title;
    const char* header;
    int rows, tableWidth;
    int shown;  // the page on the screen
  } cases[] = {
      {"a title of three lines and a header of ten", LONG_TITLE, TEN_LINES, 80, 600, 0},
      {"a title of three lines", LONG_TITLE, "Central lab", 80, 600, 0},
      {"a header of ten lines", "Flock 12 serology", TEN_LINES, 80, 600, 0},
      {"a header of one paragraph", "Flock 12 serology", PARAGRAPH, 80, 600, 0},
      {"the second page on the screen", LONG_TITLE, TEN_LINES, 80, 600, 1},
      {"a table four blocks across", LONG_TITLE, TEN_LINES, 400, 150, 0},
  };
  const Frame f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* report = open("Cases");
    report->setTitle(c.title);
    report->setHeader(c.header);
    casesReport(report, c.rows, c.tableWidth);
    report->setPage(c.shown);
    kvPump();
    const int pages = report->pageCount;
    const std::string ps = tmp.file("long.ps"), pdf = tmp.file("long.pdf");
    FXPrinter job = kvPostScriptJob(ps, pages);
    ASSERT_TRUE(report->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
    const std::vector<std::vector<kvPrintedWord>> sheets = sheetWords(words);

    // Each page once, its further sheets after it.
    const std::vector<std::string> footers = sheetFooters(words);
    ASSERT_EQ(footers.size(), sheets.size());
    EXPECT_GT(footers.size(), (size_t)pages) << "no page went on";
    int page = 0;
    for (const std::string& footer : footers) {
      if (footer.find("(continued)") == std::string::npos) page++;
      EXPECT_EQ(footer.substr(0, 8), FXStringFormat("Page %d/%d", page, pages).text());
    }
    EXPECT_EQ(page, pages);

    // The mark stands right of the title's column.
    const FXWindow* column = report->page(0)->titleField->getParent();
    const double markLeft = f.px(column->getX() + column->getWidth());
    std::vector<int> printed;  // the cases in reading order
    for (size_t s = 0; s < sheets.size(); s++) {
      SCOPED_TRACE(FXStringFormat("sheet %d", (int)s + 1).text());
      const std::vector<kvPrintedWord>& sheet = sheets[s];
      const std::vector<size_t> title = wordsInOrder(sheet, c.title), header = wordsInOrder(sheet, c.header);
      ASSERT_FALSE(title.empty()) << "the title is not printed whole, in order";
      ASSERT_FALSE(header.empty()) << "the header is not printed whole, in order";
      std::vector<bool> band(sheet.size());
      double bandBottom = 0;
      for (size_t i : title) band[i] = true;
      for (size_t i : header) band[i] = true;
      for (size_t i = 0; i < sheet.size(); i++)
        if (band[i]) bandBottom = std::max(bandBottom, sheet[i].yMax);
      EXPECT_GE(sheet[header.front()].yMin, sheet[title.back()].yMax) << "the header overlaps the title";
      // The footer's line: the page number and the signature beside it.
      double footer = f.bottom();
      for (const kvPrintedWord& w : sheet)
        if (w.text == "Page") footer = w.yMin - 3;
      std::vector<const kvPrintedWord*> cells;
      for (size_t i = 0; i < sheet.size(); i++) {
        const kvPrintedWord& w = sheet[i];
        EXPECT_TRUE(w.xMin >= f.left() - 0.5 && w.xMax <= f.right() + 0.5 && w.yMin >= f.top() - 0.5 &&
                    w.yMax <= f.bottom() + 0.5)
            << w.text << " off the page";
        if (band[i] || w.xMin >= markLeft || w.yMin >= footer) continue;
        EXPECT_GE(w.yMin, bandBottom) << w.text << " in the header band";
        EXPECT_LE(w.yMax, footer) << w.text << " over the footer";
        if (w.text.size() == 4 && w.text[0] == 'C' && isdigit((unsigned char)w.text[1])) cells.push_back(&w);
      }
      // Down each block, then the next one.
      std::stable_sort(cells.begin(), cells.end(), [](const kvPrintedWord* a, const kvPrintedWord* b) {
        return a->xMin + 5 < b->xMin || (std::fabs(a->xMin - b->xMin) <= 5 && a->yMin < b->yMin);
      });
      for (const kvPrintedWord* w : cells) printed.push_back(std::stoi(w->text.substr(1)));
      if (footers[s].find("(continued)") != std::string::npos) {
        const std::vector<size_t> heading = wordsInOrder(sheet, "Continued: Cases");
        ASSERT_FALSE(heading.empty()) << "a further sheet without its heading";
        EXPECT_GE(sheet[heading[0]].yMin, bandBottom);
      }
    }
    std::vector<int> all;
    for (int i = 1; i <= c.rows; i++) all.push_back(i);
    EXPECT_EQ(printed, all) << "cases lost, printed twice or out of their order";
    if (c.shown == 0 && c.tableWidth == 150 && std::string(c.header) == TEN_LINES) {
      auto args = kvGs("png16m");
      args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=1", "-dLastPage=2",
                               "-sOutputFile=" + kvPicturePath("screenshots/report-printed-long-header-%d.png"), ps});
      EXPECT_EQ(kvRunProgram(args), 0);
    }
    // The screen keeps its band.
    cTextField* field = report->page(c.shown)->titleField;
    EXPECT_EQ(field->getParent()->getParent()->getHeight(), 73);
    EXPECT_EQ(field->getText(), c.title);
    kvCommand(report, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// A text block that fills its page (a case's comments pasted from a lab book)
// goes on between its lines when the band grows: a block moved whole ran
// past the bottom of the further sheet.
TEST_F(ReportPrint, ATextBlockUnderAGrownHeaderGoesOnBetweenItsLines) {
  struct Case {
    const char* name;
    int sentences;
    bool typedLines;
  } cases[] = {
      {"one sentence a line", 120, true},
      {"sentences run together", 240, false},
  };
  const Frame f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* notes = open("Notes");
    notes->setTitle(LONG_TITLE);
    notes->setHeader(TEN_LINES);
    notes->addTitle("Case", JUSTIFY_LEFT, true);
    notes->addText(labBook(c.sentences, c.typedLines), JUSTIFY_LEFT, true);
    ASSERT_GT(notes->pageCount, 1) << "the block does not fill a page";
    const std::string ps = tmp.file("block.ps"), pdf = tmp.file("block.pdf");
    FXPrinter job = kvPostScriptJob(ps, notes->pageCount);
    ASSERT_TRUE(notes->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
    const std::vector<std::vector<kvPrintedWord>> sheets = sheetWords(words);
    EXPECT_GT(sheets.size(), (size_t)notes->pageCount) << "no page went on";
    int next = 1;
    for (size_t s = 0; s < sheets.size(); s++) {
      const std::vector<size_t> header = wordsInOrder(sheets[s], TEN_LINES);
      ASSERT_FALSE(header.empty()) << "sheet " << s + 1;
      double footer = f.bottom();
      for (const kvPrintedWord& w : sheets[s])
        if (w.text == "Page") footer = w.yMin - 3;
      for (const kvPrintedWord& w : sheets[s])
        if (w.text == FXStringFormat("%d:", next).text()) {
          EXPECT_GT(w.yMin, sheets[s][header.back()].yMax) << "sentence " << next << " in the header band";
          EXPECT_LT(w.yMax, footer) << "sentence " << next << " runs past the sheet";
          next++;
        }
    }
    EXPECT_EQ(next, c.sentences + 1) << "sentence " << next << " not printed, or out of order";
    kvCommand(notes, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// A title and header that would take more than half a page print as far as
// half a page holds, a title cut there ending in "...": the rest of every
// sheet stays for the content, which prints whole and in order.
TEST_F(ReportPrint, ATitleAndHeaderLongerThanHalfAPageAreCutThere) {
  std::string lines, words;
  for (int i = 1; i <= 100; i++) lines += FXStringFormat("%sRemark%d", i > 1 ? "\n" : "", i).text();
  for (int i = 1; i <= 120; i++) words += FXStringFormat("%sword%d", i > 1 ? " " : "", i).text();
  struct Case {
    const char* name;
    std::string title, header;
    const char* last;  // what ends the band where it is cut
  } cases[] = {
      {"a header of a hundred lines", "Flock 12 serology", lines, "..."},
      {"a title of 120 words", words, "Central lab", "..."},
  };
  const Frame f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* report = open("Cases");
    report->setTitle(c.title.c_str());
    report->setHeader(c.header.c_str());
    casesReport(report, 80, 600);
    const std::string ps = tmp.file("half.ps"), pdf = tmp.file("half.pdf");
    FXPrinter job = kvPostScriptJob(ps, report->pageCount);
    ASSERT_TRUE(report->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<std::vector<kvPrintedWord>> sheets = sheetWords(kvPdfWords(pdf));
    EXPECT_LT(sheets.size(), 8u);
    std::vector<int> printed;
    for (const std::vector<kvPrintedWord>& sheet : sheets) {
      // The band's words come first on a sheet, the content's after "Cases".
      size_t content = 0;
      while (content < sheet.size() && sheet[content].text != "Cases" && sheet[content].text != "Continued:") content++;
      ASSERT_LT(content, sheet.size());
      double bandBottom = 0;
      for (size_t i = 0; i < content; i++) bandBottom = std::max(bandBottom, sheet[i].yMax);
      EXPECT_LT(bandBottom, f.py(73 + 825 / 2 + 4)) << "the band takes more than half the page";
      EXPECT_GT(bandBottom, f.py(825 / 2 - 30)) << "the band stops short of half the page";
      for (const kvPrintedWord& w : sheet) {
        EXPECT_TRUE(w.xMin >= f.left() - 0.5 && w.xMax <= f.right() + 0.5 && w.yMin >= f.top() - 0.5 &&
                    w.yMax <= f.bottom() + 0.5)
            << w.text << " off the page";
        if (w.text.size() == 4 && w.text[0] == 'C' && isdigit((unsigned char)w.text[1])) {
          EXPECT_GT(w.yMin, bandBottom);
          printed.push_back(std::stoi(w.text.substr(1)));
        }
      }
      {
        bool cut = false;
        for (size_t i = 0; i < content; i++) cut = cut || sheet[i].text.find(c.last) != std::string::npos;
        EXPECT_TRUE(cut) << "cut without a sign";
      }
    }
    std::vector<int> all;
    for (int i = 1; i <= 80; i++) all.push_back(i);
    EXPECT_EQ(printed, all);
    auto args = kvGs("png16m");
    const std::string picture = c.header == lines ? "header-cut" : "title-cut";
    args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=1", "-dLastPage=1",
                             "-sOutputFile=" + kvPicturePath("screenshots/report-printed-" + picture + ".png"), ps});
    EXPECT_EQ(kvRunProgram(args), 0);
    kvCommand(report, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// Each page of a report printed alone as its widgets stand when it is built
// afresh, as a page off the screen is: how every page printed before its
// title and header could grow. The page on the screen is shown again after.
std::vector<std::string> pagesAsBuilt(cMDIReport* r, const std::string& file) {
  std::vector<std::string> out;
  const int shown = r->getCurrentPage();
  for (int n = 1; n <= r->pageCount; n++) {
    r->setPage(n - 1 == shown ? (shown + 1) % r->pageCount : shown);
    FXPrinter job = kvPostScriptJob(file, 1);
    cDCNativePrinter dc(r->getApp());
    if (!dc.beginPrint(job)) return {};
    const sPrintUnits units = kvPrintUnits(job.mediawidth, job.mediaheight);
    dc.setHorzUnitsInch(units.horizontal);
    dc.setVertUnitsInch(units.vertical);
    dc.beginPage(n);
    r->printObject(&dc, r->page(n - 1)->pageFrame, job.flags, 49, -75);
    dc.endPage();
    if (!dc.endPrint()) return {};
    const kvDscFile alone = kvDscPages(kvReadFile(file));
    if (alone.pages.size() != 1) return {};
    out.push_back(alone.pages[0]);
  }
  r->setPage(shown);
  return out;
}

// A title and header that fit the band print as the pages stand, byte for
// byte: only a page whose title or header needs more room changes on paper.
TEST_F(ReportPrint, ATitleAndHeaderThatFitPrintAsThePagesStand) {
  struct Case {
    const char* name;
    const char* title;
    const char* header;
    int shown;
  } cases[] = {
      {"as a report opens", nullptr, nullptr, 0},
      {"a title and two lines of header", "Serology of flock 12, North farm", "Central lab\nMill Road 2", 0},
      {"the last page on the screen", "Serology of flock 12, North farm", "Central lab\nMill Road 2", 2},
      {"an empty title and header", "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* report = open("Cases");
    if (c.title) report->setTitle(c.title);
    if (c.header) report->setHeader(c.header);
    casesReport(report, 80, 600);
    report->setPage(c.shown);
    kvPump();
    ASSERT_EQ(report->pageCount, 3);
    const std::string ps = tmp.file("fit.ps");
    FXPrinter job = kvPostScriptJob(ps, report->pageCount);
    ASSERT_TRUE(report->print(job));
    const kvDscFile printed = kvDscPages(kvReadFile(ps));
    const std::vector<std::string> built = pagesAsBuilt(report, tmp.file("built.ps"));
    ASSERT_EQ(built.size(), 3u);
    ASSERT_EQ(printed.pages.size(), 3u);
    // Alike after the line that numbers each page in its file.
    for (size_t i = 0; i < built.size(); i++)
      EXPECT_TRUE(printed.pages[i].substr(printed.pages[i].find('\n')) == built[i].substr(built[i].find('\n')))
          << "page " << i + 1 << " printed otherwise";
    EXPECT_EQ(footers(kvGsText(ps)), (std::vector<std::string>{"Page 1/3", "Page 2/3", "Page 3/3"}));
    kvCommand(report, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// A line the layout placed near the page's bottom (a subtitle, an error or a
// success line never starts a new page) printed past the page's content, over
// the separator and the footer; it goes on on a further sheet of its page.
TEST_F(ReportPrint, LinesPlacedPastThePageGoOnOnAFurtherSheet) {
  struct Case {
    const char* name;
    std::function<void(cMDIReport*)> add;
    const char* words;
  } cases[] = {
      {"a subtitle", [](cMDIReport* r) { r->addSubTitle("Subtitle past the bottom", 0); }, "Subtitle past the bottom"},
      {"an error", [](cMDIReport* r) { r->addError("Error past the bottom", 0); }, "Error past the bottom"},
      {"a success", [](cMDIReport* r) { r->addSuccess("Success past the bottom", 0); }, "Success past the bottom"},
  };
  const Frame f;
  // The bottom of a page's content: under the header band and a separator.
  const double contentBottom = f.py(73 + 11 + 825);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* lines = open("Lines");
    lines->addTitle("Cases", JUSTIFY_LEFT, true);
    int count = 0;
    while (lines->fitsOnPage(12)) lines->addText(FXStringFormat("Line %d of the notes", ++count), JUSTIFY_LEFT, false);
    c.add(lines);
    ASSERT_EQ(lines->pageCount, 1);
    ASSERT_GT(lines->usedHeight - 4, lines->getPageSize()) << "the line is not past the page's bottom";
    const std::string ps = tmp.file("lines.ps"), pdf = tmp.file("lines.pdf");
    FXPrinter job = kvPostScriptJob(ps, 1);
    ASSERT_TRUE(lines->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
    EXPECT_EQ(sheetFooters(words), (std::vector<std::string>{"Page 1/1", "Page 1/1 (continued)"}));
    const std::vector<std::vector<kvPrintedWord>> sheets = sheetWords(words);
    ASSERT_EQ(sheets.size(), 2u);
    int next = 1;
    for (size_t i = 0; i + 1 < sheets[0].size(); i++)
      if (sheets[0][i].text == "Line" && sheets[0][i + 1].text == std::to_string(next)) {
        EXPECT_LE(sheets[0][i].yMax, contentBottom) << "line " << next;
        next++;
      }
    EXPECT_EQ(next, count + 1) << "line " << next << " is not on the page";
    const std::vector<size_t> heading = wordsInOrder(sheets[1], "Continued: Cases");
    const std::vector<size_t> moved = wordsInOrder(sheets[1], c.words);
    ASSERT_FALSE(heading.empty());
    ASSERT_FALSE(moved.empty()) << "the line is not on the further sheet";
    EXPECT_GT(sheets[1][moved[0]].yMin, sheets[1][heading[0]].yMax);
    EXPECT_LE(sheets[1][moved[0]].yMax, contentBottom);
    EXPECT_TRUE(wordsInOrder(sheets[0], c.words).empty()) << "the line printed on the page too";
    kvCommand(lines, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// A page that goes on because its title and header grew prints with its
// further sheets in a range, on even pages and reversed (last sheet first).
TEST_F(ReportPrint, AGrownPageGoesOnOnItsFurtherSheetsInEveryOrder) {
  r->setTitle(LONG_TITLE);
  r->setHeader(TEN_LINES);
  struct Case {
    const char* name;
    FXuint flags;
    int from, to;
    std::vector<std::string> footers;
  } cases[] = {
      {"all", 0, 1, 3, {"Page 1/3", "Page 1/3 (continued)", "Page 2/3", "Page 3/3"}},
      {"page 1 alone", PRINT_PAGES_RANGE, 1, 1, {"Page 1/3", "Page 1/3 (continued)"}},
      {"pages 2 to 3", PRINT_PAGES_RANGE, 2, 3, {"Page 2/3", "Page 3/3"}},
      {"reversed", PRINT_COLLATE_REVERSED, 1, 3, {"Page 3/3", "Page 2/3", "Page 1/3 (continued)", "Page 1/3"}},
      {"pages 1 to 2 reversed", PRINT_PAGES_RANGE | PRINT_COLLATE_REVERSED, 1, 2,
       {"Page 2/3", "Page 1/3 (continued)", "Page 1/3"}},
      {"odd pages", PRINT_PAGES_ODD, 1, 3, {"Page 1/3", "Page 1/3 (continued)", "Page 3/3"}},
  };
  for (const Case& c : cases) {
    const std::string ps = tmp.file("order.ps"), pdf = tmp.file("order.pdf");
    FXPrinter job = kvPostScriptJob(ps, r->pageCount);
    job.flags |= c.flags;
    job.frompage = c.from;
    job.topage = c.to;
    ASSERT_TRUE(r->print(job)) << c.name;
    ASSERT_TRUE(kvGsPdf(ps, pdf)) << c.name;
    const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
    EXPECT_EQ(sheetFooters(words), c.footers) << c.name;
    // The title's last word and the header's last line on every sheet.
    for (const std::vector<kvPrintedWord>& sheet : sheetWords(words)) {
      EXPECT_FALSE(wordsInOrder(sheet, LONG_TITLE).empty()) << c.name;
      EXPECT_FALSE(wordsInOrder(sheet, TEN_LINES).empty()) << c.name;
    }
  }
}

// `count` letters no font has (Chinese, a few of each).
std::string chineseLetters(int count) {
  std::string out;
  for (int i = 0; i < count; i++) {
    const FXwchar c = 0x4E2D + (i % 40);
    out += FXString(&c, 1).text();
  }
  return out;
}

// A text of `words` words ("w1 w2 ..."), one line however long.
std::string numberedWords(const char* stem, int words) {
  std::string out;
  for (int i = 1; i <= words; i++) out += FXStringFormat("%s%s%d", i > 1 ? " " : "", stem, i).text();
  return out;
}

// A further sheet is headed by "Continued:" and the section it goes on with,
// a long section title in two lines at most: the room for that heading is
// kept on every further sheet, so that the table rows, the comments and a
// chart it carries stop above the footer, every row and word printed once,
// in order, whatever order the sheets come in.
TEST_F(ReportPrint, AFurtherSheetKeepsRoomForItsHeading) {
  struct Case {
    const char* name;
    int sectionWords;  // of the section title that heads further sheets
    int rows;          // of the table
    int noteWords;     // of a comments box after it, 0 for none
    bool headed;       // the section starts on the page as its first item
    FXuint flags;
    bool chart = false;  // the tallest chart a report places, after the table
  } cases[] = {
      {"a band of table rows under a long section title", 120, 240, 0, true, 0},
      {"a band of table rows under a long section title, reversed", 120, 240, 0, true, PRINT_COLLATE_REVERSED},
      {"a comments box that goes on", 120, 10, 1500, true, 0},
      {"a comments box that goes on, reversed", 120, 10, 1500, true, PRINT_COLLATE_REVERSED},
      {"a band on a page the section goes on to", 120, 240, 0, false, 0},
      {"a short section title", 1, 240, 600, true, 0},
      {"a chart on a further sheet under a long section title", 120, 30, 0, true, 0, true},
  };
  const Frame f;
  const double contentBottom = f.py(960 - 40 - 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMDIReport* report = open("Sheets");
    // The band grows to its most: what a further sheet holds is least.
    report->setTitle(numberedWords("Title", 150).c_str());
    const std::string section = numberedWords("Section", c.sectionWords);
    report->addTitle(section.c_str(), JUSTIFY_LEFT, true);
    if (!c.headed) report->nextPage();  // the page begins with the line that continues the section
    cColorTable* t = new cColorTable(report, nullptr, 0, 0, 0, 0, 600, 100);
    t->setTableSize(c.rows + 1, 2);
    t->setItemText(0, 0, "Case");
    t->setItemText(0, 1, "Titer");
    for (int i = 1; i <= c.rows; i++) {
      t->setItemText(i, 0, FXStringFormat("C%03d", i));
      t->setItemText(i, 1, FXStringVal(i * 37));
    }
    report->addTable(t, false);
    if (c.chart) {
      cVChart* chart = new cVChart(report, CHART_BARS, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 350);
      for (int i = 0; i < 3; i++) {
        sChartObject* it = new sChartObject;
        it->label = FXStringVal(i + 1);
        it->value = 2 + i;
        chart->dataSet()->insert(FXStringVal(i).text(), it);
      }
      chart->setHAxisTitle("Chartbottom");
      report->addChart(chart);
    }
    if (c.noteWords) {
      report->addComments();
      report->setPage(report->layoutPage);
      report->comments->setText(numberedWords("n", c.noteWords).c_str());
      kvPump();
    }
    const std::string ps = tmp.file("heading.ps"), pdf = tmp.file("heading.pdf");
    FXPrinter job = kvPostScriptJob(ps, report->pageCount);
    job.flags |= c.flags;
    ASSERT_TRUE(report->print(job));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    std::vector<std::vector<kvPrintedWord>> sheets = sheetWords(kvPdfWords(pdf));
    if (c.flags & PRINT_COLLATE_REVERSED) std::reverse(sheets.begin(), sheets.end());
    ASSERT_GT(sheets.size(), (size_t)report->pageCount) << "nothing went on on a further sheet";
    int nextRow = 1, nextWord = 1, headings = 0, charts = 0;
    for (size_t s = 0; s < sheets.size(); s++) {
      const std::vector<kvPrintedWord>& sheet = sheets[s];
      for (size_t i = 0; i < sheet.size(); i++) {
        const kvPrintedWord& w = sheet[i];
        if (w.text == "Continued:") headings++;
        if (w.text == "Chartbottom") {
          charts++;
          EXPECT_LE(w.yMax, contentBottom) << "the chart on sheet " << s + 1 << " runs into the footer";
        }
        const bool row = w.text == FXStringFormat("C%03d", nextRow).text();
        const bool word = w.text == FXStringFormat("n%d", nextWord).text();
        if (!row && !word) continue;
        EXPECT_LE(w.yMax, contentBottom) << w.text << " on sheet " << s + 1 << " runs into the footer";
        (row ? nextRow : nextWord)++;
      }
    }
    EXPECT_EQ(nextRow, c.rows + 1) << "row " << nextRow << " not printed, or out of order";
    EXPECT_EQ(nextWord, c.noteWords + 1) << "word " << nextWord << " not printed, or out of order";
    EXPECT_GE(headings, (int)sheets.size() - report->pageCount);
    EXPECT_EQ(charts, c.chart ? 1 : 0);
    kvCommand(report, cMDIReport::ID_CLOSE);
    kvPump();
  }
}

// The footer of every printed sheet, further sheets too: a technician's name
// too long for the room left of the page label printed over it, and from 120
// characters off the sheet's right edge; a full title and name of 110
// characters pushed the date and time out (a sliver of a digit, no date on
// further sheets), and one of letters no font has printed over the page
// label. The name shows its beginning, cut with "...", and the date and time
// whole, before the page label, which prints as it does beside a short name;
// on the screen too.
TEST_F(ReportPrint, ALongTechnicianNameStopsAtThePageLabel) {
  const time_t fixed = localMoment(2026, 12, 17, 10, 11);
  cWinMain::clockSource = [fixed] { return fixed; };
  const std::string signedAt = "2026-12-17, 10:11";
  auto printedFor = [&](const std::string& name, const std::string& file) {
    kvAutoAnswer signIn(oApplicationManager);
    signIn.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText(name.c_str()); });
    main->inputTechnician();
    EXPECT_EQ(main->getTechnician(), FXString(name.c_str()));
    // Page 2 goes on on a further sheet.
    cMDIReport* notes = noteReport(open("Notes"), labBook(100, true), false, false);
    FXPrinter job = kvPostScriptJob(file, notes->pageCount);
    EXPECT_TRUE(notes->print(job));
    kvCommand(notes, cMDIReport::ID_CLOSE);
    kvPump();
  };
  const std::string shortName = tmp.file("short.ps"), shortPdf = tmp.file("short.pdf");
  printedFor("Tess Hill", shortName);
  ASSERT_TRUE(kvGsPdf(shortName, shortPdf));
  const std::vector<Page> plain = render(shortName, tmp);
  const std::vector<std::vector<kvPrintedWord>> plainWords = sheetWords(kvPdfWords(shortPdf));
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(plainWords.size(), 3u);
  const Frame f;
  struct Case {
    const char* name;
    std::string technician;
  } cases[] = {
      {"90 characters", numberedWords("Hill", 15).substr(0, 90)},
      {"a full title and name, 110 characters",
       "Univ.-Prof. Dr. med. vet. Dr. h.c. mult. Dipl.-Biol. Maximiliane Theodora Wilhelmina "
       "von Hohenberg-Schwarzenfeld"},
      {"120 characters", numberedWords("Hill", 20).substr(0, 120)},
      {"1,000 characters", numberedWords("Hill", 170).substr(0, 1000)},
      {"one word of 1,000 characters", std::string(1000, 'W')},
      {"80 letters no font has", "Hill1 " + chineseLetters(74)},
      {"120 letters no font has", "Hill1 " + chineseLetters(114)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ps = tmp.file("signed.ps");
    printedFor(c.technician, ps);
    const std::vector<Page> pages = render(ps, tmp);
    ASSERT_EQ(pages.size(), plain.size());
    for (size_t s = 0; s < pages.size(); s++) {
      // The page label's place beside the short name: from its word "Page"
      // to the sheet's right edge, along the footer.
      const std::vector<kvPrintedWord>& words = plainWords[s];
      auto label = std::find_if(words.begin(), words.end(), [](const kvPrintedWord& w) { return w.text == "Page"; });
      ASSERT_NE(label, words.end());
      const int left = (int)label->xMin - 2, top = (int)f.py(920), bottom = (int)f.py(960) + 1;
      int differs = 0, outside = 0, signature = 0;
      for (int y = top; y < bottom && y < pages[s].h; y++)
        for (int x = 0; x < pages[s].w; x++) {
          const bool ink = !white(pages[s].at(x, y));
          if (x >= left && pages[s].at(x, y) != plain[s].at(x, y)) differs++;
          if (ink && x > f.right() + 1) outside++;
          if (ink && x < left) signature++;
        }
      EXPECT_EQ(differs, 0) << "sheet " << s + 1 << ": the page label is not printed as beside a short name";
      EXPECT_EQ(outside, 0) << "sheet " << s + 1 << ": the footer runs off the sheet";
      EXPECT_GT(signature, 200) << "sheet " << s + 1 << ": the name is not printed";
    }
    // The name's beginning is what is printed, then the date and time whole.
    const std::string pdf = tmp.file("signed.pdf");
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<std::vector<kvPrintedWord>> sheets = sheetWords(kvPdfWords(pdf));
    ASSERT_EQ(sheets.size(), plain.size());
    for (size_t s = 0; s < sheets.size(); s++) {
      SCOPED_TRACE("sheet " + std::to_string(s + 1));
      std::vector<kvPrintedWord> footer;
      for (const kvPrintedWord& w : sheets[s])
        if (w.yMin > f.py(920)) footer.push_back(w);
      std::sort(footer.begin(), footer.end(),
                [](const kvPrintedWord& a, const kvPrintedWord& b) { return a.xMin < b.xMin; });
      const std::string first = c.technician.substr(0, std::min<size_t>(c.technician.find(' '), 20));
      ASSERT_GE(footer.size(), 5u);
      EXPECT_EQ(footer[0].text.compare(0, first.size(), first), 0) << "the name's beginning is not in the footer";
      EXPECT_LT(footer[0].xMin, f.px(12));
      auto page = std::find_if(footer.begin(), footer.end(), [](const kvPrintedWord& w) { return w.text == "Page"; });
      ASSERT_NE(page, footer.end());
      ASSERT_GE(page - footer.begin(), 4);
      std::string signed_;
      for (auto w = page - 3; w != page; w++) signed_ += (signed_.empty() ? "" : " ") + w->text;
      EXPECT_EQ(signed_, "- " + signedAt) << "the date and time are not whole before the page label";
      // Its last word, or where it is cut, the mark.
      const std::string last = (page - 4)->text, whole = c.technician.substr(c.technician.rfind(' ') + 1);
      EXPECT_TRUE(last == whole || (last.size() >= 3 && last.compare(last.size() - 3, 3, "...") == 0))
          << "the name ends in \"" << last << "\"";
    }
  }
  // On the screen too, the name's beginning beside the page label, under a
  // long title, the date and time whole.
  cMDIReport* shown = open("Signed");
  {
    cLabel* number = shown->page(0)->pageNumberLabel;
    cLabel* signature = nullptr;
    for (FXWindow* w = number->getParent()->getFirst(); w; w = w->getNext())
      if (w != number) signature = static_cast<cLabel*>(w);
    ASSERT_NE(signature, nullptr);
    const FXString text = signature->getText();
    const FXint room = signature->getWidth() - signature->getPadLeft() - signature->getPadRight();
    EXPECT_LE(kvDraw::screenMeasure(signature->getFont())(text.text(), text.length()), room) << text.text();
    EXPECT_EQ(text.right(signedAt.size() + 6), FXString(("... - " + signedAt).c_str())) << text.text();
    EXPECT_LE(signature->getX() + signature->getWidth(), number->getX());
  }
  shown->setTitle(numberedWords("Title", 150).c_str());
  shown->scrollWindow->setPosition(0, -shown->scrollWindow->getContentHeight());
  EXPECT_TRUE(shoot(shown, "report-long-technician.png"));
  auto args = kvGs("png16m");
  args.insert(args.end(), {"-r72", "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dFirstPage=3", "-dLastPage=3",
                           "-sOutputFile=" + kvPicturePath("screenshots/report-printed-long-technician.png"),
                           tmp.file("signed.ps")});
  EXPECT_EQ(kvRunProgram(args), 0);
}

}  // namespace
