#pragma once
// A report window in the real main window's document area, and readers of
// what the report's pages hold.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cColorTable.h"
#include "cLabel.h"
#include "cLanguage.h"
#include "cMDIReport.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "reportFixture.h"

namespace FX {
inline void PrintTo(const FXString& s, std::ostream* os) { *os << '"' << s.text() << '"'; }
}  // namespace FX

class ReportTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvFreshHome();
    keepClock = cWinMain::clockSource;
    // A main window of a fixed size, so that no window manager decides it.
    kvFixMainWindowSize(1260, 960);
    main = kvOpenMainWindow();
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the window goes, which could take an answer
    kvMessage::shown.clear();
    delete main;
    oWinMain = nullptr;
    kvMessage::defaultOwner = nullptr;
    cWinMain::clockSource = keepClock;
    kvPump();
  }

  // A report window as a report run makes it: built, created, shown.
  cMDIReport* open(const FXString& title = "Report", FXint w = 760, FXint h = 560) {
    cMDIReport* r = new cMDIReport(main->getMdiClient(), title, nullptr, main->getMdiMenu(), 0, 0, 0, w, h);
    r->create();
    main->getMdiClient()->setActiveChild(r, false);
    kvPump();
    return r;
  }

  // A picture of a report window as large as the document area allows, for
  // people to look at (saved under screenshots/).
  bool shoot(cMDIReport* r, const std::string& name) {
    r->position(0, 0, FXMIN(main->getMdiClient()->getWidth(), 780), FXMIN(main->getMdiClient()->getHeight(), 1000));
    // Layout and painting wait for idle time, which pumping events alone
    // does not give.
    main->layout();
    for (int i = 0; i < 5; i++) {
      kvWaitFor([] { return false; }, 100);
      main->update();
      kvPump();
      oApplicationManager->repaint();
    }
    return kvScreenGrab(r, "screenshots/" + name);
  }

  // The report windows of the document area, oldest first.
  std::vector<cMDIReport*> reports() {
    std::vector<cMDIReport*> out;
    for (FXWindow* w = main->getMdiClient()->getFirst(); w; w = w->getNext())
      if (cMDIReport* r = dynamic_cast<cMDIReport*>(w)) out.push_back(r);
    return out;
  }

  bool isOpen(FXWindow* window) {
    for (FXWindow* w = main->getMdiClient()->getFirst(); w; w = w->getNext())
      if (w == window) return true;
    return false;
  }

  cWinMain* main = nullptr;
  std::function<time_t()> keepClock;
};

// A report run over stored cases: the report fixture's database, a case list
// to run it from, dialogs answered through their real modal run. The report
// windows and the report's object (its global pointer) go at the end.
template <class Report>
class ReportRunTest : public ReportTest {
protected:
  explicit ReportRunTest(Report*& global) : global(global) {}
  void SetUp() override {
    ReportTest::SetUp();
    fx.reset(new kvReportFixture);
    list = new cSortList(main, nullptr, 0, ICONLIST_EXTENDEDSELECT);
    list->create();
    answer.reset(new kvAutoAnswer(oApplicationManager));
  }
  void TearDown() override {
    answer.reset();
    delete list;
    for (cMDIReport* r : reports()) delete r;
    delete global;
    global = nullptr;
    fx.reset();
    ReportTest::TearDown();
  }

  // Lists the (assay, case) rows, all selected, and runs the report by
  // start; the report window the run added, or null.
  cMDIReport* runOver(const std::vector<std::pair<std::string, std::string>>& rows,
                      const std::function<void()>& start) {
    std::vector<int> all;
    for (size_t i = 0; i < rows.size(); i++) all.push_back(static_cast<int>(i));
    kvReportFixture::fill(list, rows, all);
    const size_t before = reports().size();
    start();
    kvPump();
    std::vector<cMDIReport*> now = reports();
    return now.size() > before ? now.back() : nullptr;
  }

  // The dialogs left among the top windows, shown or hidden: every pass of
  // the toolkit's GUI update walks and updates each of them.
  static int dialogsLeft() {
    int n = 0;
    for (FXWindow* w = FXApp::instance()->getRootWindow()->getFirst(); w; w = w->getNext())
      if (dynamic_cast<FXDialogBox*>(w)) n++;
    return n;
  }

  std::unique_ptr<kvReportFixture> fx;
  std::unique_ptr<kvAutoAnswer> answer;
  cSortList* list = nullptr;

private:
  Report*& global;
};

// A report's options dialog on its own over the report fixture's database,
// driven through its widgets and data targets with update passes run.
template <class Dialog>
class ReportDialogTest : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    fx.reset(new kvReportFixture);
  }
  void TearDown() override {
    delete dialog;
    fx.reset();
    ReportTest::TearDown();
  }
  // A new dialog over the main window in place of the last one, shown.
  template <class... Args>
  Dialog* openDialog(Args... args) {
    delete dialog;
    dialog = new Dialog(main, args...);
    dialog->create();
    dialog->show(PLACEMENT_OWNER);
    kvPump();
    return dialog;
  }
  // Chooses a value as the target's radio button does.
  static void option(FXDataTarget* target, int value) {
    target->handle(nullptr, FXSEL(SEL_COMMAND, FXDataTarget::ID_OPTION + value), nullptr);
    kvPump();
  }
  static void tick(FXCheckButton* check, bool on) {
    check->setCheck(on ? TRUE : FALSE);
    kvPump();
  }
  static bool enabled(FXWindow* w) { return w->isEnabled() == TRUE; }

  std::unique_ptr<kvReportFixture> fx;
  Dialog* dialog = nullptr;
};

// A chronology report's options dialog, opened on its own or through the
// report's askPrefs, answered through its real modal run.
template <class Dialog, class Report>
class ReportOptionsTest : public ReportDialogTest<Dialog> {
protected:
  void SetUp() override {
    ReportDialogTest<Dialog>::SetUp();
    answer.reset(new kvAutoAnswer(oApplicationManager));
  }
  void TearDown() override {
    answer.reset();
    ReportDialogTest<Dialog>::TearDown();
  }
  Dialog* open(bool titers, bool calcB) { return this->openDialog(titers, calcB); }
  // askPrefs over the given loader flags, the dialog set by `act` then
  // confirmed with OK (or cancelled).
  bool ask(Report& report, bool titers, bool calcB, std::function<void(Dialog*)> act, bool cancel = false) {
    report.loaded.anyTiters = titers;
    report.loaded.anyCalcB = calcB;
    answer->push(cancel ? static_cast<FXSelector>(FXDialogBox::ID_CANCEL) : static_cast<FXSelector>(Dialog::ID_APPLY),
                 [act](FXTopWindow* w) {
                   kvPump();
                   if (Dialog* d = dynamic_cast<Dialog*>(w)) act(d);
                   kvPump();
                 });
    return report.askPrefs();
  }

  std::unique_ptr<kvAutoAnswer> answer;
};

// A moment of the local clock, as the footer shows it ("2026-12-17, 10:11"
// is 2026, 12, 17, 10, 11).
inline time_t localMoment(int year, int month, int day, int hour, int minute) {
  struct tm at = {};
  at.tm_year = year - 1900;
  at.tm_mon = month - 1;
  at.tm_mday = day;
  at.tm_hour = hour;
  at.tm_min = minute;
  at.tm_isdst = -1;
  return mktime(&at);
}

// The printed page frame on A4, in points from the paper's top left: 670 x
// 960 report units from (49, -75), one report unit 595.27559 / 770 points
// across and 841.88976 / 1050 down, the origin one top margin (80 points)
// below the paper's top. A page's content ends 51 units above its bottom,
// over the separator and the footer.
struct sPrintedFrame {
  double sx = 595.27559 / 770, sy = 841.88976 / 1050;
  double px(double x) const { return (x + 49) * sx; }
  double py(double y) const { return 80 + (y - 75) * sy; }
  double left() const { return px(0); }
  double right() const { return px(670); }
  double top() const { return py(0); }
  double bottom() const { return py(960); }
  double contentBottom() const { return py(960 - 40 - 11); }
  double footerTop() const { return py(960 - 40); }
};

// A note pasted from a lab book: `count` sentences of about 52 characters,
// one a line or run together; sentence n begins "Day n:".
inline FXString labBook(int count, bool typedLines) {
  FXString text;
  for (int i = 1; i <= count; i++) {
    if (i > 1) text += typedLines ? "\n" : " ";
    text += FXStringFormat("Day %d: bird %d coughing, temperature 41.%d, fed 180 g.", i, i % 17, i % 10);
  }
  return text;
}

// The children of a frame, in order.
inline std::vector<FXWindow*> childrenOf(FXWindow* frame) {
  std::vector<FXWindow*> out;
  for (FXWindow* c = frame ? frame->getFirst() : nullptr; c; c = c->getNext()) out.push_back(c);
  return out;
}

// Types text into a window key by key, press and release, as a keyboard does.
inline void typeInto(FXWindow* window, const std::string& text) {
  for (char ch : text) kvStroke(window, static_cast<unsigned char>(ch), FXString(ch, 1));
}

// One key without text, press and release; the two results.
inline std::pair<long, long> strokeKey(FXWindow* window, FXuint code) { return kvStroke(window, code); }

// A table placed in a report, read back from its blocks: the title row once,
// then the data rows in order.
struct sPlacedTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<cColorTable*> blocks;
  std::vector<int> blockPages;  // page index of each block
};

// Every table of a report in placing order. Block rows that follow one
// another (across pages, past a continuation line) make one table; any other
// widget between them, or a different title row, starts the next one.
inline std::vector<sPlacedTable> placedTables(cMDIReport* report) {
  std::vector<sPlacedTable> tables;
  bool open = false;
  for (int p = 0; p < report->pageCount; p++) {
    FXVerticalFrame* content = report->getPageContents(p);
    bool first = true;
    for (FXWindow* w : childrenOf(content)) {
      std::vector<cColorTable*> blocks;
      if (dynamic_cast<FXHorizontalFrame*>(w))
        for (FXWindow* c : childrenOf(w))
          if (cColorTable* t = dynamic_cast<cColorTable*>(c)) blocks.push_back(t);
      if (blocks.empty()) {
        cLabel* label = dynamic_cast<cLabel*>(w);
        const FXString continued = kvText("str_report_continued");
        const bool continuation = first && label && label->getText().left(continued.length()) == continued;
        if (!continuation) open = false;
        first = false;
        continue;
      }
      first = false;
      std::vector<std::string> titles;
      for (int c = 0; c < blocks[0]->getNumColumns(); c++) titles.push_back(blocks[0]->getItemText(0, c).text());
      if (!open || tables.back().rows.empty() || tables.back().rows[0] != titles) {
        tables.push_back(sPlacedTable());
        tables.back().rows.push_back(titles);
      }
      open = true;
      for (cColorTable* t : blocks) {
        tables.back().blocks.push_back(t);
        tables.back().blockPages.push_back(p);
        for (int r = 1; r < t->getNumRows(); r++) {
          std::vector<std::string> row;
          for (int c = 0; c < t->getNumColumns(); c++) row.push_back(t->getItemText(r, c).text());
          tables.back().rows.push_back(row);
        }
      }
    }
  }
  return tables;
}

// The charts a report placed, in placing order.
inline std::vector<const sReportChart*> placedCharts(cMDIReport* report) {
  std::vector<const sReportChart*> out;
  for (const sReportChart& chart : report->charts) out.push_back(&chart);
  return out;
}

// A chart's items from key "0" up to the first missing key, as it draws them.
inline std::vector<const sChartObject*> chartItems(const cChartContent* chart) {
  std::vector<const sChartObject*> out;
  for (int i = 0; chart->dataSet()->find(FXStringVal(i).text()); i++)
    out.push_back(static_cast<const sChartObject*>(chart->dataSet()->find(FXStringVal(i).text())));
  return out;
}

// Every label of the pages with its page index, in order.
inline std::vector<std::pair<int, std::string>> pageLabels(cMDIReport* report) {
  std::vector<std::pair<int, std::string>> out;
  for (int p = 0; p < report->pageCount; p++)
    for (FXWindow* w : childrenOf(report->getPageContents(p)))
      if (FXLabel* l = dynamic_cast<FXLabel*>(w)) out.push_back({p, l->getText().text()});
  return out;
}

// A case list broken into lines: no line passes the page width less 40, and
// the first item of every next line would not have fitted on the line before.
inline void expectListBreaks(cMDIReport* report, const std::string& text, const std::string& separator) {
  std::vector<std::string> lines;
  for (size_t from = 0;;) {
    const size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  EXPECT_GT(lines.size(), 2u) << text;
  const int limit = report->lineRoom() - 40;
  for (size_t i = 0; i < lines.size(); i++) {
    EXPECT_LE(report->getTextWidth(lines[i].c_str()), limit) << lines[i];
    if (i + 1 < lines.size()) {
      const std::string next = lines[i + 1].substr(0, lines[i + 1].find(separator) + separator.size());
      EXPECT_GT(report->getTextWidth(lines[i].c_str()) + report->getTextWidth(next.c_str()), limit) << lines[i];
    }
  }
  // The page shows the list in these lines, none broken again.
  int shown = 0;
  for (int p = 0; p < report->pageCount; p++)
    for (FXWindow* w : childrenOf(report->getPageContents(p)))
      if (cLabel* l = dynamic_cast<cLabel*>(w); l && l->getText() == text.c_str()) {
        EXPECT_EQ(l->textLines(l->getWidth()).size(), lines.size());
        shown++;
      }
  EXPECT_EQ(shown, 1) << "the list is not on the page";
}
