#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cDataLink.h"
#include "cPrintDialog.h"
#include "cTextField.h"
#include "cVChart.h"
#include "kvGhostscript.h"
#include "kvPrintServer.h"
#include "kvPrintSystem.h"
#include "kvTestDatabase.h"
#include "reportTestSupport.h"

namespace {

using Page = kvPrintedPage;

std::vector<Page> render(const std::string& ps, kvTempDir& dir) { return kvGsPages(ps, dir.path()); }

bool white(FXColor c) { return FXREDVAL(c) > 250 && FXGREENVAL(c) > 250 && FXBLUEVAL(c) > 250; }

// The printed page frame on A4: 670 x 960 report units from (49, -75), one
// report unit 595.27559 / 770 points across and 841.88976 / 1050 down, the
// origin one top margin (80 points) below the paper's top.
struct Frame {
  double sx = 595.27559 / 770, sy = 841.88976 / 1050;
  double px(double x) const { return (x + 49) * sx; }
  double py(double y) const { return 80 + (y - 75) * sy; }
  double left() const { return px(0); }
  double right() const { return px(670); }
  double top() const { return py(0); }
  double bottom() const { return py(960); }
};

class ReportPrint : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    keepSubmit = kvPrintSystem::submit;
    keepPrinters = kvPrintSystem::printers;
    kvPrintSystem::printers = [] { return std::vector<FXString>{"lab-laser"}; };
    r = open();
    r->setTitle("Flock 12 serology");
    r->addTitle("Cases", JUSTIFY_LEFT, true);
    cColorTable* t = new cColorTable(r, nullptr, 0, 0, 0, 0, 600, 100);  // one block across
    t->setTableSize(81, 3);
    t->setItemText(0, 0, "Case");
    t->setItemText(0, 1, "Titer");
    t->setItemText(0, 2, "Result");
    for (int i = 1; i <= 80; i++) {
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
    FXButton* button = nullptr;
    std::function<void(FXWindow*)> find = [&](FXWindow* w) {
      for (FXWindow* c = w->getFirst(); c && !button; c = c->getNext()) {
        if (dynamic_cast<FXButton*>(c) && c->getSelector() == cMDIReport::ID_PRINT) button = (FXButton*)c;
        find(c);
      }
    };
    find(r);
    ASSERT_NE(button, nullptr);
    kvPressRelease(button, 5, 5);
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
      signal(SIGXFSZ, SIG_IGN);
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

}  // namespace
