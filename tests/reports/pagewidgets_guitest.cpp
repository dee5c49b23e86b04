// A report keeps widgets only for the page on screen and the page being
// filled: the toolkit visits every window of the program on each pass of its
// GUI update. What the user changes on a page lives on when it is taken down.
#include <fxkeys.h>

#include "cHorizontalSeparator.h"
#include "cPrintDialog.h"
#include "cText.h"
#include "cTextField.h"
#include "kvGhostscript.h"
#include "kvTestFiles.h"
#include "kvXInput.h"
#include "reportTestSupport.h"

namespace {

// The windows below w, w included.
int windowsBelow(FXWindow* w) {
  int n = 1;
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) n += windowsBelow(c);
  return n;
}

int programWindows() { return windowsBelow(oApplicationManager->getRootWindow()); }

// The chart widgets below w.
int chartWidgets(FXWindow* w) {
  int n = dynamic_cast<cVChart*>(w) ? 1 : 0;
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) n += chartWidgets(c);
  return n;
}

class ReportPages : public ReportTest {
protected:
  // A prepared table of `rows` data rows, as the generators build one.
  cColorTable* prepared(cMDIReport* r, int rows, int cols) {
    cColorTable* t = new cColorTable(r, nullptr, 0, 0, 0, 0, 0, 100);
    t->setTableSize(rows + 1, cols);
    for (int c = 0; c < cols; c++) {
      t->setItemText(0, c, FXStringFormat("T%d", c));
      for (int i = 1; i <= rows; i++) t->setItemText(i, c, FXStringFormat("r%dc%d", i, c));
    }
    return t;
  }

  cVChart* chart(cMDIReport* r) {
    cVChart* c = new cVChart(r, CHART_BARS, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 200);
    for (int i = 0; i < 4; i++) {
      sChartObject* it = new sChartObject;
      it->label = FXStringVal(i + 1);
      it->value = 1 + i;
      c->dataSet()->insert(FXStringVal(i).text(), it);
    }
    c->setTitle("Titer groups");
    return c;
  }

  // A report laid out as a case analysis lays out its cases: each case a
  // kept title, texts, a plate, a data table over pages and a comments box.
  cMDIReport* cases(int count, bool charts) {
    cMDIReport* r = open(FXStringFormat("%d cases", count));
    fill(r, count, charts);
    kvPump();
    return r;
  }
  void fill(cMDIReport* r, int count, bool charts) {
    for (int k = 0; k < count; k++) {
      r->addTitle(FXStringFormat("Case %d - Flock%d", k + 1, k + 1), JUSTIFY_LEFT, true);
      r->addSubTitle("Case information", 0);
      r->addText("Owner: North farm\nGrower: Hill\nAge: 5-3", JUSTIFY_LEFT, true);
      r->addSuccess("Valid case", 0);
      if (charts) r->addChart(chart(r));
      r->addPlateTable(prepared(r, 8, 12), true);
      r->addTable(prepared(r, 70, 5), true);
      r->addComments();
      r->continuationTitle = FXString::null;
      if (k < count - 1) r->nextPage();
    }
  }

  // Every page printed once to a PostScript file; false when printing failed.
  bool printTo(cMDIReport* r, const std::string& file) {
    FXPrinter job;
    {
      cPrintDialog dialog(r, "Print Report");  // the paper it offers first
      dialog.getPrinter(job);
    }
    job.flags = PRINT_DEST_FILE | PRINT_COLOR;
    job.name = file.c_str();
    job.numcopies = 1;
    job.firstpage = job.frompage = 1;
    job.lastpage = job.topage = r->pageCount;
    return r->print(job);
  }

  void close(cMDIReport* r) {
    kvCommand(r, cMDIReport::ID_CLOSE);
    kvPump();
  }
};

// The page still being filled when the report opens gets its windows when it
// is turned to: its tables, placed while it had none, were sized to nothing
// and showed as white space (the last page of a report of two, reached with
// Next). Every table of the page turned to stands as wide as its band lets it.
TEST_F(ReportPages, TablesShowOnEveryPageTurnedTo) {
  struct Case {
    const char* name;
    int pages;
    std::vector<int> turns;
  } runs[] = {
      {"the last page, straight from the first", 2, {1}},
      {"the last page, after the one before", 3, {1, 2}},
      {"back to the first", 2, {1, 0}},
  };
  for (const Case& c : runs) {
    SCOPED_TRACE(c.name);
    cMDIReport* r = open("Tables");
    for (int p = 0; p < c.pages; p++) {
      if (p) r->nextPage();
      r->addPlateTable(prepared(r, 8, 6), true);
      r->addTable(prepared(r, 10, 5), true);
    }
    kvPump();
    ASSERT_EQ(r->pageCount, c.pages);
    for (const int n : c.turns) {
      kvCommand(r, n > r->getCurrentPage() ? cMDIReport::ID_NEXT : cMDIReport::ID_PREV);
      kvPump();
    }
    ASSERT_EQ(r->getCurrentPage(), c.turns.back());
    int tables = 0;
    std::function<void(FXWindow*)> walk = [&](FXWindow* w) {
      for (FXWindow* child = w->getFirst(); child; child = child->getNext()) {
        if (cColorTable* t = dynamic_cast<cColorTable*>(child)) {
          tables++;
          EXPECT_GT(t->getWidth(), 50) << "a table of " << t->getNumRows() << " rows";
          // The last block of a band reaches the band's right side.
          if (!t->getNext()) {
            EXPECT_EQ(t->getX() + t->getWidth(), t->getParent()->getWidth());
          }
        } else {
          walk(child);
        }
      }
    };
    walk(r->getPageContents(r->getCurrentPage()));
    EXPECT_GE(tables, 2);
    if (c.turns.size() == 1) {
      EXPECT_TRUE(shoot(r, "report-last-page-tables.png"));
    }
    close(r);
  }
}

// A title longer than its field shows its start on every page, as paper
// prints it: the page shown when it is set, a page built when turned to, the
// page being filled, and the pages a title confirmed on another page reaches.
// The toolkit's field showed the end of a text it was given.
TEST_F(ReportPages, ALongTitleShowsItsStartOnEveryPage) {
  // Both wider than the field: shown from their start they look alike.
  const FXString beginning = kvNumberedWords("Title", 40).c_str(), whole = kvNumberedWords("Title", 300).c_str();
  struct Case {
    const char* name;
    int page;
    bool confirmed;  // typed on the first page and confirmed there
  } cases[] = {
      {"the page shown", 0, false},
      {"a page built when turned to", 1, false},
      {"the page being filled", 2, false},
      {"a page a confirmed title reaches", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pixels = [&](const FXString& title) {
      cMDIReport* r = open("Titles");
      for (int p = 0; p < 3; p++) {
        if (p) r->nextPage();
        r->addText("Some text", JUSTIFY_LEFT, false);
      }
      kvPump();
      if (c.confirmed) {
        r->page(0)->titleField->setText(title);
        r->onCmdHA(nullptr, 0, nullptr);
      } else {
        r->setTitle(title);
      }
      while (r->getCurrentPage() < c.page) kvCommand(r, cMDIReport::ID_NEXT);
      kvPump();
      const std::vector<FXColor> shown = kvWindowPixels(r->page(c.page)->titleField);
      close(r);
      return shown;
    };
    const std::vector<FXColor> start = pixels(beginning);
    EXPECT_FALSE(start.empty());
    EXPECT_TRUE(pixels(whole) == start);
  }
}

// The program holds as many windows with a report of three times the pages
// open: pages off screen hold none, charts included.
TEST_F(ReportPages, WindowsOfTheProgramDoNotGrowWithThePages) {
  const int few = 4;
  for (bool charts : {false, true}) {
    cMDIReport* small = cases(few, charts);
    const int smallPages = small->pageCount;
    const int smallWindows = programWindows();
    close(small);
    cMDIReport* large = cases(3 * few, charts);
    ASSERT_GE(large->pageCount, 3 * smallPages - 2) << "charts " << charts;
    ASSERT_GE(smallPages, 2 * few) << "every case over two pages at least";
    EXPECT_EQ(programWindows(), smallWindows) << "charts " << charts;
    // Only the page on screen and the page filled last can hold a chart.
    EXPECT_LE(chartWidgets(large), charts ? 2 : 0);
    EXPECT_EQ(large->charts.size(), charts ? 3u * few : 0u);

    // Paging through every page and printing leave the count as it was.
    const int before = programWindows();
    for (int i = 1; i < large->pageCount; i++) kvCommand(large, cMDIReport::ID_NEXT);
    EXPECT_EQ(large->getCurrentPage(), large->pageCount - 1);
    kvPump();
    EXPECT_LE(programWindows(), before) << "charts " << charts;
    for (int i = 1; i < large->pageCount; i++) kvCommand(large, cMDIReport::ID_PREV);
    kvPump();
    EXPECT_EQ(large->getCurrentPage(), 0);
    EXPECT_LE(programWindows(), before) << "charts " << charts;
    FXVerticalFrame* shown = large->page(0)->pageFrame;
    const int paged = programWindows();
    kvTempDir tmp;
    ASSERT_TRUE(printTo(large, tmp.file("cases.ps")));
    const FXString lastPage = FXStringFormat("Page %d/%d", large->pageCount, large->pageCount);
    EXPECT_NE(kvGsText(tmp.file("cases.ps")).find(lastPage.text()), std::string::npos) << "the last page not printed";
    EXPECT_EQ(programWindows(), paged) << "pages built to print stayed";
    EXPECT_EQ(large->page(0)->pageFrame, shown) << "the page on screen was built again";
    EXPECT_EQ(large->switcher->childAtIndex(large->switcher->getCurrent()), shown);
    close(large);
  }
}

// Pages filled and printed off screen leave the display nothing to tell the
// program: the events of windows made and moved there waited until the
// report was open, and the toolkit searched those before it for each one, so
// a report's cost grew with the square of its pages.
TEST_F(ReportPages, PagesOffScreenLeaveNoEventsBehind) {
  const int few = 3;
  for (bool charts : {false, true}) {
    int filled[2], printed[2];
    for (int i = 0; i < 2; i++) {
      const int count = i == 0 ? few : 3 * few;
      cMDIReport* r = open(FXStringFormat("%d cases", count));
      kvPump();
      const int before = kvXInnerEventsWaiting();
      fill(r, count, charts);
      filled[i] = kvXInnerEventsWaiting() - before;
      kvPump();
      ASSERT_GE(r->pageCount, (i == 0 ? 2 : 6) * few);
      kvTempDir tmp;
      const int beforePrinting = kvXInnerEventsWaiting();
      ASSERT_TRUE(printTo(r, tmp.file("cases.ps")));
      printed[i] = kvXInnerEventsWaiting() - beforePrinting;
      close(r);
    }
    // Only the page on screen has windows: three times the cases leave
    // about the events of filling the first page and moving the charts.
    EXPECT_LT(2 * filled[1], 3 * filled[0]) << "charts " << charts << ", " << filled[0] << " for " << few << " cases";
    EXPECT_LE(2 * printed[1], 3 * printed[0] + 20) << "charts " << charts << ", " << printed[0] << " for " << few << " cases";
  }
}

// Title, header, comments, separators and the chart style chosen on one page
// are there on every page after paging away and back, and on paper.
TEST_F(ReportPages, WhatTheUserChangedSurvivesPagingAndPrinting) {
  cMDIReport* r = cases(3, true);
  const int pages = r->pageCount;
  ASSERT_GE(pages, 6);

  // Title confirmed on the first page, header typed on the second.
  cTextField* title = r->page(0)->titleField;
  title->setFocus();
  title->setText("Flockwatch");
  kvKey(title, KEY_Return);
  kvCommand(r, cMDIReport::ID_NEXT);
  cText* header = r->page(1)->headerText;
  header->setFocus();
  header->setText("");
  typeInto(header, "Northlab");
  kvCommand(r, cMDIReport::ID_CHLINE);
  kvPressRelease(r->page(1)->topSeparator);
  ASSERT_FALSE(r->separatorsShown);

  // Comments typed into the box of the second case, on its page.
  int boxPage = -1, boxes = 0;
  for (int p = 0; p < pages && boxPage < 0; p++)
    for (FXWindow* w : childrenOf(r->getPageContents(p)))
      if (dynamic_cast<cText*>(w) && ++boxes == 2) boxPage = p;
  ASSERT_GT(boxPage, 1);
  r->setPage(boxPage);
  cText* box = nullptr;
  for (FXWindow* w : childrenOf(r->getPageContents(boxPage)))
    if (cText* t = dynamic_cast<cText*>(w)) box = t;
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->setText("");
  typeInto(box, "Healthyflock");

  // A title typed and not yet confirmed is kept when its page goes.
  r->setPage(pages - 1);
  cTextField* last = r->page(pages - 1)->titleField;
  last->setFocus();
  last->setText("");
  typeInto(last, "Flockwatch2");

  // Away to the first page, then forward through all of them.
  r->setPage(0);
  kvPump();
  int seen = 0;
  for (int p = 0; p < pages; p++) {
    if (p > 0) kvCommand(r, cMDIReport::ID_NEXT);
    kvPump();
    ASSERT_EQ(r->getCurrentPage(), p);
    sReportPage* shown = r->page(p);
    EXPECT_EQ(shown->titleField->getText(), "Flockwatch2") << p;
    EXPECT_EQ(shown->headerText->getText(), "Northlab") << p;
    EXPECT_EQ(shown->topSeparator->getSeparatorStyle(), (FXuint)SEPARATOR_NONE) << p;
    EXPECT_EQ(shown->bottomSeparator->getSeparatorStyle(), (FXuint)SEPARATOR_NONE) << p;
    for (FXWindow* w : childrenOf(shown->contentFrame)) {
      if (cVChart* c = dynamic_cast<cVChart*>(w)) {
        EXPECT_EQ(c->getType(), (FXuint)CHART_LINES) << p;
      }
      if (cText* t = dynamic_cast<cText*>(w); t && t->getText() == "Healthyflock") seen++;
    }
  }
  EXPECT_EQ(seen, 1) << "the comments typed are on their page once";
  for (int i = 1; i < pages; i++) kvCommand(r, cMDIReport::ID_PREV);
  r->setPage(boxPage);
  EXPECT_TRUE(shoot(r, "report-paged-back.png"));

  // On paper: title and header on every page, the comments once.
  kvTempDir tmp;
  ASSERT_TRUE(printTo(r, tmp.file("report.ps")));
  const std::string pdf = tmp.file("report.pdf");
  ASSERT_TRUE(kvGsPdf(tmp.file("report.ps"), pdf));
  std::vector<int> titles(pages + 1), headers(pages + 1), comments(pages + 1);
  for (const kvPrintedWord& w : kvPdfWords(pdf)) {
    if (w.page < 1 || w.page > pages) continue;
    titles[w.page] += w.text == "Flockwatch2";
    headers[w.page] += w.text == "Northlab";
    comments[w.page] += w.text == "Healthyflock";
  }
  for (int p = 1; p <= pages; p++) {
    EXPECT_EQ(titles[p], 1) << "page " << p;
    EXPECT_EQ(headers[p], 1) << "page " << p;
    EXPECT_EQ(comments[p], p == boxPage + 1 ? 1 : 0) << "page " << p;
  }
}

}  // namespace
