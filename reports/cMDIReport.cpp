#include "cMDIReport.h"

#include <fxkeys.h>

#include <algorithm>
#include <ctime>

#include "cColorTable.h"
#include "cDCNativePrinter.h"
#include "cHorizontalSeparator.h"
#include "cLabel.h"
#include "cLanguage.h"
#include "cPrintDialog.h"
#include "cReportWaitBox.h"
#include "cText.h"
#include "cTextField.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvDraw.h"
#include "kvReadingOrder.h"
#include "kvMessage.h"
#include "kvReportLayout.h"
#include "kvResources.h"
#include "kvSharedFont.h"

FXDEFMAP(cMDIReport) cMDIReportMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIReport::ID_REPORT, cMDIReport::onCmdClose),
    FXMAPFUNCS(SEL_KEYPRESS, cMDIReport::ID_COMMENTS, cMDIReport::ID_HEADER, cMDIReport::onEvtKRedir),
    FXMAPFUNCS(SEL_KEYRELEASE, cMDIReport::ID_COMMENTS, cMDIReport::ID_HEADER, cMDIReport::onEvtKRedir),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_CHPOINT, cMDIReport::onCmdChPoint),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_CHLINE, cMDIReport::onCmdChLine),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_CHBAR, cMDIReport::onCmdChBar),
    FXMAPFUNCS(SEL_UPDATE, cMDIReport::ID_CHPOINT, cMDIReport::ID_CHBAR, cMDIReport::onUpdGB),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_COMMENTS, cMDIReport::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_TITLE, cMDIReport::onCmdHA),
    FXMAPFUNC(SEL_REPLACED, cMDIReport::ID_HEADER, cMDIReport::onCmdHB),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, cMDIReport::ID_SEPARATOR, cMDIReport::onCmdSeparator),
    FXMAPFUNCS(SEL_UPDATE, cMDIReport::ID_NEXT, cMDIReport::ID_PREV, cMDIReport::onUpdNav),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_NEXT, cMDIReport::onCmdNext),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_PREV, cMDIReport::onCmdPrev),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_SAVE, cMDIReport::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_PRINT, cMDIReport::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cMDIReport::ID_CLOSE, cMDIReport::onCmdClose),
};

FXIMPLEMENT(cMDIReport, cMDIChild, cMDIReportMap, ARRAYNUMBER(cMDIReportMap))

namespace {

const FXColor WHITE = FXRGB(255, 255, 255);
const FXColor BLACK = FXRGB(0, 0, 0);
const FXColor MARK_RED = FXRGB(160, 0, 0);
const FXColor SELECTION = FXRGB(230, 230, 230);
// The padding of a page's content frame on every side.
const int CONTENT_PAD = 4;
// The height of a page's header band on the screen.
const int HEADER_BAND = 73;

FXString text(const char* key) { return oLanguage ? oLanguage->getText(key) : FXString(); }

// Lays out w and everything in it. The toolkit's own layout goes down only
// through widgets that have their windows on the display.
void layoutAll(FXWindow* w) {
  w->layout();
  for (FXWindow* child = w->getFirst(); child; child = child->getNext()) layoutAll(child);
}

// The local time of the clock, as the footer shows it.
FXString footerTime() {
  const time_t now = cWinMain::clockSource ? cWinMain::clockSource() : time(nullptr);
  struct tm local;
  char out[32] = "";
  if (localtime_r(&now, &local)) strftime(out, sizeof(out), "%Y-%m-%d, %H:%M", &local);
  return out;
}

// The footer's signature: the technician's name, then the date and time the
// page was added, in the room left of the page label. The date and time show
// whole; a name too long for the room gives way, showing its beginning cut
// with "...", on the screen and on paper alike.
class cSignature : public cLabel {
public:
  cSignature(FXComposite* p, const FXString& technician, const FXString& time)
      : cLabel(p, isolated(technician) + " - " + time, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
               0, 2, 2, 2, 2),
        name(technician),
        tail(" - " + time) {}
  void layout() override {
    const kvTextMeasure measure = kvDraw::screenMeasure(font);
    const FXint room = width - padleft - padright - 2 * border;
    FXString shown = isolated(name) + tail;
    if (measure(shown.text(), shown.length()) > room)
      shown = isolated(kvCutToWidth(name, FXMAX(0, room - measure(tail.text(), tail.length())), measure)) + tail;
    setText(shown);
    cLabel::layout();
  }

private:
  // A right-to-left name reads in its own direction and leaves the date and
  // time after it as they are (an isolate, which shows nothing); any other
  // name stays as it is.
  static FXString isolated(const FXString& name) {
    if (!kvHasRightToLeft(name.text(), static_cast<size_t>(name.length()))) return name;
    return "\xE2\x81\xA8" + name + "\xE2\x81\xA9";
  }
  FXString name, tail;
};

}  // namespace

cMDIReport::cMDIReport() {}

cMDIReport::cMDIReport(FXMDIClient* client, const FXString& title, FXIcon* ic, FXPopup* menu, FXuint options,
                       FXint x, FXint y, FXint w, FXint h)
    : cMDIChild(client, title, ic, menu, options, x, y, w, h) {
  setSelector(ID_REPORT);

  outerFrame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  FXHorizontalFrame* tools = new FXHorizontalFrame(outerFrame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(tools, text("str_report_print"), icon(data_settings_printer), this, ID_PRINT,
               ICON_BEFORE_TEXT | FRAME_RAISED | LAYOUT_FIX_WIDTH, 0, 0, 80, 0, 2, 2, 2, 2);
  FXHorizontalFrame* nav = new FXHorizontalFrame(tools, FRAME_SUNKEN | LAYOUT_FILL_Y | LAYOUT_CENTER_X, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0);
  prevButton = new FXButton(nav, text("str_report_prev"), nullptr, this, ID_PREV,
                            FRAME_RAISED | LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 100, 0, 2, 2, 2, 2);
  pageLabel = new cLabel(nav, "  " + pageText(1, 1) + "  ", nullptr, LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  pageLabel->setBackColor(WHITE);
  nextButton = new FXButton(nav, text("str_report_next"), nullptr, this, ID_NEXT,
                            FRAME_RAISED | LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 116, 0, 2, 2, 2, 2);
  new FXButton(tools, text("str_but_close"), nullptr, this, ID_CLOSE,
               FRAME_RAISED | LAYOUT_FILL_Y | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 80, 0, 2, 2, 2, 2);

  FXHorizontalFrame* body = new FXHorizontalFrame(outerFrame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  scrollWindow = new FXScrollWindow(body, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  FXVerticalFrame* desk =
      new FXVerticalFrame(scrollWindow, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 5, 5, 5, 20, 0, 20);
  desk->setBackColor(FXRGB(120, 120, 120));
  desk->setTarget(this);
  desk->setSelector(ID_PAGEWIDGET);

  FXHorizontalFrame* chartBar = new FXHorizontalFrame(desk, LAYOUT_CENTER_X, 0, 0, 0, 0, 3, 3, 3, 3, 0, 0);
  chartBar->setBackColor(FXRGB(50, 50, 50));
  pointButton = new FXButton(chartBar, FXString::null, icon(data_chart_point), this, ID_CHPOINT, FRAME_RAISED, 0, 0,
                             0, 0, 2, 2, 2, 2);
  lineButton = new FXButton(chartBar, FXString::null, icon(data_chart_line), this, ID_CHLINE, FRAME_RAISED, 0, 0, 0,
                            0, 2, 2, 2, 2);
  barButton = new FXButton(chartBar, FXString::null, icon(data_chart_bar), this, ID_CHBAR, FRAME_RAISED, 0, 0, 0, 0,
                           2, 2, 2, 2);

  FXHorizontalFrame* holder =
      new FXHorizontalFrame(desk, LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 3, 3, 3, 3, 0, 0);
  holder->setBackColor(FXRGB(50, 50, 50));
  holder->setTarget(this);
  holder->setSelector(ID_PAGEWIDGET);
  FXHorizontalFrame* paper =
      new FXHorizontalFrame(holder, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0,
                            700, 990, 15, 15, 15, 15, 0, 0);
  paper->setBackColor(WHITE);
  paper->setTarget(this);
  paper->setSelector(ID_PAGEWIDGET);
  switcher = new FXSwitcher(paper, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  switcher->setTarget(this);
  switcher->setSelector(ID_PAGEWIDGET);

  sharedTitle = text("str_report_typetitle");
  sharedHeader = text("str_report_typeheader");
  pageCount = 0;
  currentPage = 0;
  addPage(true);

  sReportPage* first = record(0);
  separatorsShown = true;
  comments = nullptr;
  pageWidth = first->contentFrame->getWidth();
  pageHeight = first->contentFrame->getHeight();
  usedHeight = 0;
  layoutPage = 0;
  continuationTitle = FXString::null;
}

cMDIReport::~cMDIReport() {
  // The pages go before the fonts and pictures they use.
  delete outerFrame;
  outerFrame = nullptr;
  pages.clear();
  charts.clear();
}

FXFont* cMDIReport::font(const char* face, FXuint points, FXuint weight) {
  std::shared_ptr<FXFont> shared = kvSharedFont(getApp(), face, points, weight);
  if (std::find(fonts.begin(), fonts.end(), shared) == fonts.end()) fonts.push_back(shared);
  return shared.get();
}

FXIcon* cMDIReport::icon(const unsigned char* data) {
  icons.emplace_back(new FXGIFIcon(getApp(), data));
  return icons.back().get();
}

void cMDIReport::adopt(FXWindow* widget, FXSelector id) {
  widget->setBackColor(WHITE);
  widget->setTarget(this);
  widget->setSelector(id);
}

FXString cMDIReport::pageText(int number, int count) {
  FXString numbers;
  numbers.format(" %d/%d", number, count);
  return text("str_report_page") + numbers;
}

sReportPage* cMDIReport::record(int n) const {
  return n >= 0 && n < (int)pages.size() ? pages[n].get() : nullptr;
}

bool cMDIReport::isBuilt(int n) const {
  const sReportPage* p = record(n);
  return p && p->pageFrame;
}

sReportPage* cMDIReport::page(int n) {
  buildPage(n);
  return record(n);
}

// ------------------------------------------------------------------- pages

// Only the page shown, the page being filled and pages asked for hold
// widgets, charts included: the toolkit visits every window of the program
// on each pass of its GUI update, hidden ones included, so a report of many
// pages kept whole, or a chart widget kept for each case, made every pointer
// move cost in proportion to the cases.
// Only the page shown has windows on the display: a window made or moved
// leaves events and repaint records that the toolkit works through once the
// report is open, each searching those queued before it, so pages filled or
// printed off screen with windows of their own made a report's cost grow with
// the square of its pages. A page is built whole without windows, then
// given them if it is shown.
void cMDIReport::buildPage(int n) {
  sReportPage* p = record(n);
  if (!p || p->pageFrame) return;
  buildChrome(p, n);
  built.push_back(n);
  for (sReportItem& item : p->items) buildItem(p, item, false);
  if (n == commentsPage && commentsItem < p->items.size()) comments = p->items[commentsItem].box;
  // Before the window is made, its making lays the page out.
  if (!switcher->id()) return;
  showCurrent();
  // Sized at once: widgets are placed on it right away.
  switcher->layout();
  layoutAll(p->pageFrame);
  if (n == currentPage) giveWindows(p);
}

void cMDIReport::giveWindows(sReportPage* p) {
  if (!switcher->id() || p->pageFrame->id()) return;
  p->pageFrame->create();
  switcher->layout();
  // What was placed while it had no windows (the page being filled) was
  // sized by its frame but never laid out inside: a table stood 0 wide.
  layoutAll(p->pageFrame);
}

void cMDIReport::buildChrome(sReportPage* p, int n) {
  p->pageFrame = new FXVerticalFrame(switcher, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(p->pageFrame);
  FXHorizontalFrame* header =
      new FXHorizontalFrame(p->pageFrame, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, HEADER_BAND, 4, 4, 4, 4, 4, 4);
  adopt(header);
  FXVerticalFrame* titleColumn =
      new FXVerticalFrame(header, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  adopt(titleColumn);
  p->titleField = new cTextField(titleColumn, 20, this, ID_TITLE, LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 2, 2);
  kvShowText(p->titleField, sharedTitle);
  p->titleField->setFont(font("Arial", 16, FXFont::Bold));
  p->titleField->setTextColor(MARK_RED);
  p->titleField->setBaseColor(WHITE);
  p->titleField->setBackColor(WHITE);
  p->titleField->setSelBackColor(SELECTION);
  p->titleField->setSelTextColor(BLACK);
  p->headerText = new cText(titleColumn, this, ID_HEADER,
                            LAYOUT_FILL_X | LAYOUT_FILL_Y | TEXT_WORDWRAP | HSCROLLER_NEVER | VSCROLLER_NEVER, 0, 0,
                            0, 0, 3, 3, 2, 2);
  p->headerText->setText(sharedHeader);
  p->headerText->setBackColor(WHITE);
  p->headerText->setSelBackColor(SELECTION);
  p->headerText->setSelTextColor(BLACK);

  FXVerticalFrame* mark =
      new FXVerticalFrame(header, LAYOUT_RIGHT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  adopt(mark);
  FXHorizontalFrame* letters = new FXHorizontalFrame(mark, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(letters);
  static const struct {
    const char* letter;
    FXuint points;
    FXint pl, pr, pt, pb;
  } markLetters[] = {{"K", 26, 0, 0, 0, 0}, {"a", 18, 2, 3, 0, 2}, {"v", 18, 0, 0, 0, 2},
                     {"r", 26, 0, 0, 0, 0}, {"e", 18, 0, 3, 0, 2}, {"l", 18, 0, 0, 0, 2}};
  for (const auto& m : markLetters) {
    cLabel* letter = new cLabel(letters, m.letter, nullptr, LAYOUT_BOTTOM, 0, 0, 0, 0, m.pl, m.pr, m.pt, m.pb);
    adopt(letter);
    letter->setTextColor(MARK_RED);
    letter->setFont(font("Times New Roman", m.points, FXFont::Normal));
  }
  FXHorizontalFrame* versionRow = new FXHorizontalFrame(mark, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(versionRow);
  FXString version;
  version.format(" %s", APP_VERSION);
  cLabel* versionLabel = new cLabel(versionRow, text("str_report_version") + version, nullptr, LAYOUT_CENTER_X);
  adopt(versionLabel);
  versionLabel->setFont(font("Times New Roman", 7, FXFont::Normal));

  p->topSeparator = new cHorizontalSeparator(p->pageFrame, SEPARATOR_LINE | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 5, 5);
  adopt(p->topSeparator, ID_SEPARATOR);

  p->contentFrame =
      new FXVerticalFrame(p->pageFrame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, CONTENT_PAD, CONTENT_PAD,
                          CONTENT_PAD, CONTENT_PAD, 4, 4);
  adopt(p->contentFrame);

  p->bottomSeparator = new cHorizontalSeparator(p->pageFrame, SEPARATOR_LINE | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 5, 5);
  adopt(p->bottomSeparator, ID_SEPARATOR);
  // A separator takes no clicks unless enabled: these hide and show the lines.
  p->topSeparator->enable();
  p->bottomSeparator->enable();
  if (!separatorsShown) {
    p->topSeparator->setSeparatorStyle(SEPARATOR_NONE);
    p->bottomSeparator->setSeparatorStyle(SEPARATOR_NONE);
  }

  FXHorizontalFrame* footer = new FXHorizontalFrame(p->pageFrame, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | LAYOUT_BOTTOM,
                                                    0, 0, 0, 40, 4, 4, 4, 4, 4, 4);
  adopt(footer);
  p->pageNumberLabel =
      new cLabel(footer, pageText(n + 1, pageCount), nullptr, LAYOUT_RIGHT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(p->pageNumberLabel);
  p->pageNumberLabel->setFont(font("Arial", 8, FXFont::Bold));
  cLabel* signature = new cSignature(footer, p->technician, p->signedAt);
  adopt(signature);
  signature->setFont(font("Helvetica", 8, FXFont::Normal));
}

void cMDIReport::buildItem(sReportPage* p, sReportItem& item, bool settle) {
  FXVerticalFrame* content = p->contentFrame;
  const bool live = content->id() != 0;
  switch (item.kind) {
    case sReportItem::LABEL: {
      const sReportLabel& l = item.label;
      cLabel* label =
          new cLabel(content, l.text, nullptr, l.options, 0, 0, 0, l.height, l.padLeft, 0, 0, l.padBottom);
      label->setFont(l.font);
      label->setWrapWidth(l.wrapWidth);
      if (l.ownColour) label->setTextColor(l.fore);
      adopt(label);
      label->setBackColor(l.back);
      if (live) {
        label->create();
        label->layout();
      }
      break;
    }
    case sReportItem::BAND: {
      FXHorizontalFrame* band =
          new FXHorizontalFrame(content, LAYOUT_FILL_X, 0, 0, 0, 0, item.margin, 0, 0, 0, 4, 4);
      adopt(band);
      if (live) {
        band->create();
        band->layout();
      }
      for (const sReportBlock& block : item.blocks) buildBlock(band, block, *item.style);
      band->layout();
      break;
    }
    case sReportItem::CHART:
      buildChart(item.charts[0], content, 0);
      break;
    case sReportItem::CHART_ROW: {
      FXHorizontalFrame* row = new FXHorizontalFrame(content, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      adopt(row);
      if (live) row->create();
      // Half the page each, whatever the generator asked for.
      for (const int i : item.charts)
        if (i >= 0) buildChart(i, row, pageWidth / 2);
      row->layout();
      break;
    }
    case sReportItem::COMMENTS: {
      cText* box = new cText(content, this, ID_COMMENTS,
                             TEXT_WORDWRAP | FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | HSCROLLER_NEVER |
                                 VSCROLLER_NEVER,
                             0, 0, 0, 150, 0, 0, 0, 0);
      box->setText(item.comments);
      box->setSelBackColor(SELECTION);
      box->setSelTextColor(BLACK);
      adopt(box, ID_COMMENTS);
      if (live) {
        box->create();
        box->layout();
      }
      item.box = box;
      break;
    }
  }
  if (settle) content->layout();
}

// What the user typed on the page leaves it first, as text; the charts go
// with their widgets, what they show is kept.
void cMDIReport::takeDown(int n) {
  sReportPage* p = record(n);
  if (!p || !p->pageFrame) return;
  for (sReportItem& item : p->items) {
    if (item.box) item.comments = item.box->getText();
    item.box = nullptr;
    for (const int i : item.charts)
      if (i >= 0) charts[i].widget = nullptr;
  }
  if (n == commentsPage) comments = nullptr;
  built.erase(std::find(built.begin(), built.end(), n));
  delete p->pageFrame;
  p->pageFrame = nullptr;
  p->contentFrame = nullptr;
  p->pageNumberLabel = nullptr;
  p->titleField = nullptr;
  p->headerText = nullptr;
  p->topSeparator = nullptr;
  p->bottomSeparator = nullptr;
  showCurrent();
}

void cMDIReport::showCurrent() {
  const sReportPage* shown = record(currentPage);
  if (shown && shown->pageFrame) switcher->setCurrent(switcher->indexOfChild(shown->pageFrame));
}

FXVerticalFrame* cMDIReport::addPage(bool initial) {
  std::unique_ptr<sReportPage> made(new sReportPage);
  const FXString technician = oWinMain ? oWinMain->getTechnician() : FXString("---");
  made->technician = technician;
  made->signedAt = footerTime();
  pages.push_back(std::move(made));
  pageCount++;
  buildPage(pageCount - 1);
  for (const int i : built) record(i)->pageNumberLabel->setText(pageText(i + 1, pageCount));
  pageLabel->setText("  " + pageText(currentPage + 1, pageCount) + "  ");
  if (!initial) {
    pageLabel->update();
    switcher->update();
    onCmdHA(nullptr, 0, nullptr);
    onCmdHB(nullptr, 0, nullptr);
  }
  return record(pageCount - 1)->contentFrame;
}

void cMDIReport::nextPage() {
  const int left = layoutPage;
  usedHeight = 0;
  layoutPage = pageCount;
  addPage(false);
  // The page filled before keeps only what stands on it, unless it is shown.
  if (left != currentPage) takeDown(left);
  if (continuationTitle.empty()) return;
  if (!record(layoutPage)) return;
  sReportItem line;
  line.label = continuedLine(continuationTitle, continuationOptions);
  const int height = line.label.height;
  placeItem(std::move(line));
  usedHeight += height + 4;
}

sReportLabel cMDIReport::continuedLine(const FXString& title, FXuint options, int mostLines) {
  FXString continued = text("str_report_continued") + " " + title;
  FXFont* lineFont = font("Arial", 8, FXFont::Normal);
  int height = 30 + addedLines(continued, lineFont, 0) * lineFont->getFontHeight();
  if (mostLines > 0 && height > 30 + (mostLines - 1) * lineFont->getFontHeight()) {
    const std::vector<FXString> lines =
        kvBreakLinesShortened(continued, FXMAX(1, lineRoom()), mostLines, kvDraw::screenMeasure(lineFont));
    continued = lines[0];
    for (size_t i = 1; i < lines.size(); i++) continued += "\n" + lines[i];
    height = 30 + ((int)lines.size() - 1) * lineFont->getFontHeight();
  }
  return {continued, options | JUSTIFY_BOTTOM | LAYOUT_FIX_HEIGHT, height, 0, 10, lineFont, false, 0, WHITE,
          lineRoom()};
}

int cMDIReport::freshRoom() {
  return continuationTitle.empty() ? pageHeight
                                   : pageHeight - continuedLine(continuationTitle, continuationOptions).height - 4;
}

int cMDIReport::lineRoom() const { return record(layoutPage) ? pageWidth - 2 * CONTENT_PAD : pageWidth; }

int cMDIReport::addedLines(const FXString& text, FXFont* textFont, int indent) const {
  textFont->create();
  const int typed = text.contains('\n') + 1;
  return (int)kvBreakLines(text, FXMAX(1, lineRoom() - indent), kvDraw::screenMeasure(textFont)).size() - typed;
}

sReportItem& cMDIReport::placeItem(sReportItem item) {
  buildPage(layoutPage);
  sReportPage* p = record(layoutPage);
  item.section = continuationTitle.empty() ? -1 : (int)sections.size() - 1;
  p->items.push_back(std::move(item));
  buildItem(p, p->items.back());
  return p->items.back();
}

// ------------------------------------------------------------------ lines

void cMDIReport::addLine(const FXString& text, int options, int height, FXFont* lineFont, FXColor fore,
                         FXColor back) {
  if (!record(layoutPage)) return;
  height += addedLines(text, lineFont, 0) * lineFont->getFontHeight();
  sReportItem line;
  line.label = {text, (FXuint)options | JUSTIFY_BOTTOM | LAYOUT_FIX_HEIGHT, height, 0, 0, lineFont, true, fore,
                back, lineRoom()};
  placeItem(std::move(line));
  usedHeight += height + 4;
}

void cMDIReport::addTitle(FXString title, int options, bool keep) {
  if (title.empty()) return;
  if (keep) {
    continuationTitle = title;
    continuationOptions = (FXuint)options;
    if (sections.empty() || sections.back().first != title || sections.back().second != (FXuint)options)
      sections.push_back({title, (FXuint)options});
  } else {
    continuationTitle = FXString::null;
  }
  if (!fitsOnPage(130)) {
    nextPage();
    // The continuation line already stands where the title would go.
    if (!continuationTitle.empty()) return;
  }
  addLine(title, options, 20, font("Arial Black", 9, FXFont::Normal), BLACK, WHITE);
}

void cMDIReport::addSubTitle(FXString line, int options) {
  if (line.empty()) return;
  addLine(line, options, 15, font("Arial", 8, FXFont::Bold), BLACK, WHITE);
}

void cMDIReport::addError(FXString line, int options) {
  if (line.empty()) return;
  FXString padded;
  padded.format(" %s ", line.text());
  addLine(padded, options, 15, font("Arial", 8, FXFont::Bold), WHITE, FXRGB(150, 0, 0));
}

void cMDIReport::addSuccess(FXString line, int options) {
  if (line.empty()) return;
  addLine(line, options, 15, font("Arial", 8, FXFont::Bold), FXRGB(0, 150, 0), WHITE);
}

// ------------------------------------------------------------ text blocks

void cMDIReport::addBlock(const FXString& block, int options, bool indent, FXFont* blockFont) {
  if (block.empty() || !record(layoutPage)) return;
  const int margin = indent ? 40 : 0;
  blockFont->create();
  const std::vector<sTextLine> lines =
      kvBreakLines(block, FXMAX(1, lineRoom() - margin), kvDraw::screenMeasure(blockFont));
  const int lineHeight = blockFont->getFontHeight();
  // Whole on the next page when it does not fit and a fresh page holds it.
  if (!fitsOnPage((int)lines.size() * lineHeight) && (int)lines.size() * lineHeight <= freshRoom()) nextPage();
  // A block taller than a page flows: its lines fill the room left and go
  // on at the top of new pages. Each part is the text from its first line
  // to its last, so it breaks there as the whole block would.
  bool fresh = false;
  for (size_t first = 0; first < lines.size() && record(layoutPage);) {
    size_t n = FXMIN(lines.size() - first, (size_t)FXMAX(0, (pageHeight - usedHeight) / lineHeight));
    if (n == 0 && !fresh) {
      nextPage();
      fresh = true;
      continue;
    }
    n = FXMAX(n, (size_t)1);
    const FXint from = first == 0 ? 0 : lines[first].begin;
    const FXint to = first + n == lines.size() ? block.length() : lines[first + n - 1].end;
    const int height = (int)n * lineHeight;
    sReportItem label;
    label.label = {block.mid(from, to - from), (FXuint)options | LAYOUT_FIX_HEIGHT, height, margin, 0, blockFont,
                   false, 0, WHITE, lineRoom(), true};
    placeItem(std::move(label));
    usedHeight += height + 4;
    first += n;
    fresh = false;
    if (first < lines.size()) {
      nextPage();
      fresh = true;
    }
  }
}

void cMDIReport::addText(FXString block, int options, bool indent) {
  addBlock(block, options, indent, font("Helvetica", 7, FXFont::Normal));
}

void cMDIReport::addTextBold(FXString block, int options, bool indent) {
  addBlock(block, options, indent, font("Helvetica", 7, FXFont::Bold));
}

void cMDIReport::addTextMono(FXString block, int options, bool indent, bool) {
  addBlock(block, options, indent, font("Courier", 8, FXFont::Normal));
}

void cMDIReport::addTextBoldMono(FXString block, int options, bool indent, bool) {
  addBlock(block, options, indent, font("Courier", 8, FXFont::Bold));
}

int cMDIReport::getTextWidth(FXString measured) {
  FXFont* f = font("Helvetica", 7, FXFont::Normal);
  f->create();
  // As the page's labels draw it: an older file's 8-bit bytes, which the
  // toolkit measures only up to the first, and separate accents.
  return kvDraw::screenMeasure(f)(measured.text(), measured.length());
}

// ----------------------------------------------------------------- charts

int cMDIReport::keepChart(cVChart* chart) {
  if (charts.empty()) barButton->setState(STATE_DOWN);
  sReportChart kept;
  static_cast<cChartContent&>(kept) = chart->getContent();
  kept.options = chart->getLayoutHints();
  kept.width = chart->getWidth();
  kept.height = chart->getHeight();
  delete chart;
  charts.push_back(std::move(kept));
  return (int)charts.size() - 1;
}

// A chart has a window on the display while its page has.
void cMDIReport::buildChart(int i, FXComposite* into, int width) {
  sReportChart& kept = charts[i];
  const FXuint options = width ? (kept.options & ~LAYOUT_FILL_X) | LAYOUT_FIX_WIDTH : kept.options;
  cVChart* chart = new cVChart(into, kept.getType(), options, 0, 0, width ? width : kept.width, kept.height);
  chart->setContent(kept);
  adopt(chart);
  if (into->id()) chart->create();
  chart->layout();
  kept.widget = chart;
}

void cMDIReport::addChart(cVChart* chart) {
  if (!chart || !record(layoutPage)) return;
  const int height = chart->getHeight();
  if (!fitsOnPage(height)) nextPage();
  if (!record(layoutPage)) return;
  sReportItem item;
  item.kind = sReportItem::CHART;
  item.charts[0] = keepChart(chart);
  placeItem(std::move(item));
  usedHeight += height + 4;
}

void cMDIReport::addDoubleCharts(cVChart* left, cVChart* right) {
  if (!left || !record(layoutPage)) return;
  const int height = right ? FXMAX(left->getHeight(), right->getHeight()) : left->getHeight();
  if (!fitsOnPage(height)) nextPage();
  if (!record(layoutPage)) return;
  sReportItem item;
  item.kind = sReportItem::CHART_ROW;
  item.charts[0] = keepChart(left);
  if (right) item.charts[1] = keepChart(right);
  placeItem(std::move(item));
  usedHeight += height + 4;
}

void cMDIReport::addComments() {
  if (!record(layoutPage)) return;
  if (!fitsOnPage(186)) nextPage();
  addSubTitle(text("str_report_comments"), 0);
  if (!record(layoutPage)) return;
  sReportItem item;
  item.kind = sReportItem::COMMENTS;
  item.comments = text("str_report_typecomments");
  comments = placeItem(std::move(item)).box;
  commentsPage = layoutPage;
  commentsItem = record(layoutPage)->items.size() - 1;
  // As the layout has always counted it: room for the box and a margin.
  usedHeight += 194;
}

// ----------------------------------------------------------------- tables

// How one kind of table is cut into blocks and drawn.
struct sReportTableStyle {
  const char* face;
  FXuint points;
  bool fitColumns;  // else the widths given, widened where a number needs more
  int extraWidth;
  int rowHeight;
  bool grid;
  FXColor gridColor;
  FXColor borderColor;
  int borderWidth;
  bool plate;  // column 0 holds row titles; cells keep their backgrounds
};

void cMDIReport::addTable(cColorTable* table, bool indent, const sTableTexts& texts) {
  static const sReportTableStyle style = {"Helvetica", 7, true, 10, 15, false, FXRGB(210, 210, 210),
                                          FXRGB(130, 130, 130), 1, false};
  addBlocks(table, indent, style, texts);
}

void cMDIReport::addPlateTable(cColorTable* table, bool indent) {
  static const sReportTableStyle style = {"Arial", 7, false, 4, 30, true, FXRGB(150, 150, 150),
                                          FXRGB(150, 150, 150), 0, true};
  addBlocks(table, indent, style, sTableTexts());
}

void cMDIReport::addDetailTable(cColorTable* table, bool indent, const sTableTexts& texts) {
  static const sReportTableStyle style = {"Arial", 6,    true, 4, 15, true, FXRGB(210, 210, 210), FXRGB(110, 110, 110),
                                          0,       false};
  addBlocks(table, indent, style, texts);
}

// The prepared table is cut into blocks of rows, side by side and over pages,
// each block headed by the title row; the prepared table is then destroyed.
// A table too wide for the page narrows its free texts; where its numbers
// do not stand side by side even so, each band of its rows stands in as
// many blocks one under the other, each led by the rows' ids.
void cMDIReport::addBlocks(cColorTable* table, bool indent, const sReportTableStyle& style, const sTableTexts& texts) {
  if (!table || !record(layoutPage)) return;
  const FXColor titleGrey = FXRGB(220, 220, 220);
  FXFont* tableFont = font(style.face, style.points, FXFont::Normal);
  tableFont->create();
  const int R = table->getNumRows(), K = table->getNumColumns();

  table->setFont(tableFont);
  table->setSelectable(false);
  table->showHorzGrid(false);
  table->showVertGrid(false);
  table->setTableStyle(TABLE_READONLY | TABLE_NO_ROWSELECT | TABLE_NO_COLSELECT);
  table->setScrollStyle(HSCROLLING_OFF | VSCROLLING_OFF);
  if (style.fitColumns && K > 0) table->fitColumnsToContents(0, K);
  const int margin = indent ? 40 : 0;
  // A text wider than its cell shows its beginning and ends in "...", cut
  // here so that paper prints what the screen shows and nothing past the
  // cell (its clip would leave the rest in the printed file). A block's
  // cells keep the toolkit's margins, and a grid line when shown.
  const kvTextMeasure measure = kvDraw::screenMeasure(tableFont);
  const int rule = style.grid ? 1 : 0;
  const int cellPads = 2 * DEFAULT_MARGIN + rule;
  std::vector<bool> text(K, false);
  for (const int c : texts.columns)
    if (c >= 0 && c < K) text[c] = true;
  // A free text narrows no further than to show its first characters (and
  // its heading); a number or a date keeps the width it needs.
  static const FXString fewCharacters = "000000...";
  const int fewWidth = measure(fewCharacters.text(), fewCharacters.length());
  std::vector<int> widths, least;
  for (int c = 0; c < K; c++) {
    const int given = table->getColumnWidth(c);
    widths.push_back((style.fitColumns || text[c] ? given : FXMAX(given, table->getMinColumnWidth(c))) +
                     style.extraWidth);
    const FXString heading = table->getItemText(0, c);
    least.push_back(text[c] ? FXMAX(fewWidth, measure(heading.text(), heading.length())) + cellPads : widths[c]);
  }
  // A block draws its grid's last rule right of its columns.
  const int bandRoom = lineRoom() - margin;
  const std::vector<sTablePart> parts = kvFitColumns(widths, least, texts.keys, bandRoom - rule);
  const int P = (int)parts.size();
  for (int c = 0; c < K; c++) {
    // One part stands as the prepared table would: its blocks side by side.
    if (P == 1) table->setColumnWidth(c, parts[0].widths[c]);
    table->setColumnText(c, FXString::null);
  }
  table->setColumnHeaderHeight(0);
  table->setRowHeaderWidth(0);
  table->layout();
  // The text of cell (row, column k of part p): a free text, or a column
  // narrowed below its texts, cut to the cell.
  auto cellText = [&](int row, int p, int k) {
    const int c = parts[p].columns[k], w = parts[p].widths[k];
    const FXString all = table->getItemText(row, c);
    return text[c] || w < widths[c] ? kvCutToWidth(all, w - cellPads, measure) : all;
  };

  const int W = P == 1 ? FXMAX(table->getContentWidth() + rule, table->getWidth()) : pageWidth;
  int r = 1;
  // A table without columns has no cells to show.
  while (r < R && K > 0) {
    // Room for a title row and a row under it in every part.
    if (pageHeight - usedHeight < FXMAX(80, P * (2 * style.rowHeight + 4) + 4)) nextPage();
    if (!record(layoutPage)) break;
    // The parts of a band of rows stand one under the other.
    const int room = (pageHeight - usedHeight - 4 * (P - 1)) / P;
    const sTableCut cut = kvTableCut(room, style.rowHeight, bandRoom, W, R - r);
    int first = 0, next = r;
    for (int p = 0; p < P; p++) {
      const sTablePart& part = parts[p];
      const int columns = (int)part.columns.size();
      sReportItem band;
      band.kind = sReportItem::BAND;
      band.margin = margin;
      band.style = &style;
      int n = cut.rows, at = r;
      for (int k = 0; k < cut.across; k++) {
        n = FXMIN(n, R - at + 1);
        if (k == 0) first = n;
        if (n < 2) break;
        sReportBlock block;
        block.rows = n;
        block.columns = columns;
        block.widths = part.widths;
        for (int i = 0; i < n; i++) {
          const int source = i == 0 ? 0 : at;
          for (int j = 0; j < columns; j++) {
            const int c = part.columns[j];
            const bool heading = i == 0 || (style.plate && c == 0);
            cColorTableItem* from = table->getItem(source, c);
            block.texts.push_back(cellText(source, p, j));
            block.textColours.push_back(!heading && from && from->useTextColor ? from->textColor : BLACK);
            block.cellColours.push_back(heading ? titleGrey : style.plate ? table->getCellColor(source, c) : WHITE);
          }
          if (i > 0) at++;
        }
        band.blocks.push_back(std::move(block));
      }
      // Not even one row fits (never on a page of this size): stop rather
      // than start pages for ever.
      if (first < 2) break;
      placeItem(std::move(band));
      usedHeight += first * style.rowHeight + 4;
      next = at;
    }
    if (first < 2) break;
    r = next;
  }

  FXWindow* former = table->getParent();
  delete table;
  former->recalc();
  former->layout();
}

cColorTable* cMDIReport::buildBlock(FXComposite* band, const sReportBlock& b, const sReportTableStyle& style) {
  const int n = b.rows, K = b.columns;
  cColorTable* block = new cColorTable(band, this, ID_PAGEWIDGET,
                                       TABLE_READONLY | TABLE_NO_ROWSELECT | TABLE_NO_COLSELECT | LAYOUT_FILL_X |
                                           LAYOUT_FIX_HEIGHT,
                                       0, 0, 0, n * style.rowHeight);
  block->setTableSize(n, K);
  block->setFont(font(style.face, style.points, FXFont::Normal));
  block->setSelectable(false);
  block->showHorzGrid(style.grid);
  block->showVertGrid(style.grid);
  block->setGridColor(style.gridColor);
  block->setCellBorderColor(style.borderColor);
  block->setCellBorderWidth(style.borderWidth);
  block->setScrollStyle(HSCROLLING_OFF | VSCROLLING_OFF);
  block->setColumnHeaderHeight(0);
  block->setRowHeaderWidth(0);
  block->setBackColor(WHITE);
  for (int i = 0; i < n; i++) {
    for (int c = 0; c < K; c++) {
      const size_t at = (size_t)i * K + c;
      block->setItemText(i, c, b.texts[at]);
      if (i == 0) block->setColumnWidth(c, b.widths[c]);
      block->setItemJustify(i, c, FXTableItem::CENTER_X | FXTableItem::CENTER_Y);
      cColorTableItem* to = block->getItem(i, c);
      to->useTextColor = true;
      to->textColor = b.textColours[at];
      block->setCellColor(i, c, b.cellColours[at]);
    }
    if (i > 0) {
      block->setItemBorders(i, 0, block->getItemBorders(i, 0) | FXTableItem::LBORDER);
      block->setItemBorders(i, K - 1, block->getItemBorders(i, K - 1) | FXTableItem::RBORDER);
    }
    if (i == n - 1)
      for (int c = 0; c < K; c++) block->setItemBorders(i, c, block->getItemBorders(i, c) | FXTableItem::BBORDER);
    block->setRowHeight(i, style.rowHeight);
  }
  block->disable();
  if (band->id()) {
    block->create();
    block->layout();
  }
  return block;
}

FXVerticalFrame* cMDIReport::getPageContents(int n) {
  sReportPage* p = page(n == -1 ? layoutPage : n);
  return p ? p->contentFrame : nullptr;
}

// ---------------------------------------------------------------- window

void cMDIReport::create() {
  cMDIChild::create();
  show();
  if (sReportPage* first = record(0); first && first->pageFrame) {
    pageWidth = first->contentFrame->getWidth();
    pageHeight = first->contentFrame->getHeight();
    // A text field takes the focus only once it exists on the display.
    first->titleField->setFocus();
    first->titleField->selectAll();
    first->titleField->setCursorPos(first->titleField->getText().length());
  }
}

bool cMDIReport::canClose() { return true; }

bool cMDIReport::saveData() { return true; }

long cMDIReport::onCmdSave(FXObject*, FXSelector, void*) { return 1; }

long cMDIReport::onCmdUpdateData(FXObject*, FXSelector, void*) { return 1; }


long cMDIReport::onCmdClose(FXObject*, FXSelector, void*) {
  if (!canClose()) return 0;
  closeLater();
  return 1;
}

// -------------------------------------------------------------- navigation

void cMDIReport::setPage(int n) {
  if (!record(n)) return;
  // What was typed on the page left and not yet passed on is kept.
  if (sReportPage* shown = record(currentPage); shown && shown->pageFrame) {
    sharedTitle = shown->titleField->getText();
    sharedHeader = shown->headerText->getText();
  }
  currentPage = n;
  buildPage(n);
  // A page built off screen gets its windows now.
  giveWindows(record(n));
  // Over a copy: taking a page down takes it off the list.
  for (const int i : std::vector<int>(built))
    if (i != n) takeDown(i);
  showCurrent();
  switcher->layout();
  pageLabel->setText("  " + pageText(n + 1, pageCount) + "  ");
  scrollWindow->setPosition(scrollWindow->getXPosition(), 0);
}

long cMDIReport::onCmdPrev(FXObject*, FXSelector, void*) {
  if (currentPage > 0) setPage(currentPage - 1);
  return 1;
}

long cMDIReport::onCmdNext(FXObject*, FXSelector, void*) {
  if (currentPage < pageCount - 1) setPage(currentPage + 1);
  return 1;
}

long cMDIReport::onUpdNav(FXObject* sender, FXSelector sel, void*) {
  const bool enable = FXSELID(sel) == ID_PREV ? currentPage > 0 : currentPage < pageCount - 1;
  sender->handle(this, FXSEL(SEL_COMMAND, enable ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

// ------------------------------------------------------ title and header

void cMDIReport::setTitle(FXString title) {
  sharedTitle = title;
  for (const int i : built) kvShowText(record(i)->titleField, title);
}

void cMDIReport::setHeader(FXString header) {
  sharedHeader = header;
  for (const int i : built) record(i)->headerText->setText(header, false);
}

// The shown page keeps its own editor untouched: setting its text again would
// move the cursor of the person typing.
long cMDIReport::onCmdHA(FXObject*, FXSelector, void*) {
  sReportPage* source = record(currentPage);
  if (!source || !source->titleField) return 1;
  sharedTitle = source->titleField->getText();
  for (const int i : built)
    if (i != currentPage) kvShowText(record(i)->titleField, sharedTitle);
  return 1;
}

long cMDIReport::onCmdHB(FXObject*, FXSelector, void*) {
  sReportPage* source = record(currentPage);
  if (!source || !source->headerText) return 1;
  sharedHeader = source->headerText->getText();
  for (const int i : built)
    if (cText* header = record(i)->headerText; i != currentPage && header->getText() != sharedHeader)
      header->setText(sharedHeader, false);
  return 1;
}

long cMDIReport::onCmdSeparator(FXObject*, FXSelector, void*) {
  separatorsShown = !separatorsShown;
  const FXuint style = separatorsShown ? SEPARATOR_LINE : SEPARATOR_NONE;
  for (const int i : built) {
    sReportPage* p = record(i);
    for (cHorizontalSeparator* s : {p->topSeparator, p->bottomSeparator}) {
      s->setSeparatorStyle(style);
      s->update();
      s->repaint();
    }
  }
  return 1;
}

// ------------------------------------------------------------ chart style

void cMDIReport::chartStyle(FXButton* down, FXuint type) {
  for (FXButton* b : {pointButton, lineButton, barButton}) b->setState(b == down ? STATE_DOWN : STATE_UP);
  for (sReportChart& chart : charts) {
    chart.setType(type);
    if (chart.widget) {
      chart.widget->setType(type);
      chart.widget->update();
    }
  }
  // Hidden and shown again, so that every page repaints.
  scrollWindow->hide();
  scrollWindow->show();
}

long cMDIReport::onCmdChPoint(FXObject*, FXSelector, void*) {
  chartStyle(pointButton, CHART_POINTS);
  return 1;
}

long cMDIReport::onCmdChLine(FXObject*, FXSelector, void*) {
  chartStyle(lineButton, CHART_LINES);
  return 1;
}

long cMDIReport::onCmdChBar(FXObject*, FXSelector, void*) {
  chartStyle(barButton, CHART_BARS);
  return 1;
}

long cMDIReport::onUpdGB(FXObject* sender, FXSelector, void*) {
  sender->handle(this, FXSEL(SEL_COMMAND, !charts.empty() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

// ------------------------------------------------------------------- keys

// The paging keys move the report, never the editor they were typed in. The
// scroll window's own paging would first offer the key back to that editor,
// and so to this handler: the view is moved here instead.
long cMDIReport::onEvtKRedir(FXObject*, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (!event) return 0;
  int direction;
  switch (event->code) {
    case KEY_Page_Up:
    case KEY_KP_Page_Up: direction = 1; break;
    case KEY_Page_Down:
    case KEY_KP_Page_Down: direction = -1; break;
    default: return 0;
  }
  if (FXSELTYPE(sel) == SEL_KEYPRESS) {
    const FXint step = scrollWindow->verticalScrollBar()->getPage();
    const FXint lowest = FXMIN(0, scrollWindow->getViewportHeight() - scrollWindow->getContentHeight());
    const FXint y = FXCLAMP(lowest, scrollWindow->getYPosition() + direction * step, 0);
    scrollWindow->setPosition(scrollWindow->getXPosition(), y);
  }
  return 1;
}

// --------------------------------------------------------------- printing

long cMDIReport::onCmdPrint(FXObject*, FXSelector, void*) {
  // Selections are not printed. Pages not built have none.
  for (const int i : built) {
    sReportPage* p = record(i);
    p->titleField->killSelection();
    p->headerText->killSelection(false);
    p->titleField->update();
    p->headerText->update();
    for (sReportItem& item : p->items)
      if (item.box) item.box->killSelection(false);
  }

  FXPrinter job;
  {
    cPrintDialog dialog(oWinMain ? (FXWindow*)oWinMain : (FXWindow*)this, text("str_print_dlgtitle"));
    dialog.getPrinter(job);
    job.firstpage = 1;
    job.lastpage = pageCount;
    job.currentpage = 1;
    job.frompage = 1;
    job.topage = pageCount;
    job.numcopies = 1;
    dialog.setPrinter(job);
    if (!dialog.execute(PLACEMENT_CURSOR)) return 1;
    dialog.getPrinter(job);
  }
  FXString why;
  bool printed;
  {
    // A long job (thousands of cases, many copies) blocks the program: the
    // lab sees it wait, and the box takes the input meanwhile.
    cReportWaitBox wait("str_report_ptext");
    printed = print(job, &why);
  }
  if (!printed) {
    // The print system's own reason follows ours.
    FXString message = text("str_print_error");
    if (!why.empty()) message += "\n" + why;
    kvMessage::error(this, MBOX_OK, text("str_error"), message);
  }
  return 1;
}

bool cMDIReport::print(FXPrinter& job, FXString* why) {
  // Every page prints the title and header the page shown holds, as every
  // page shows them once turned to: a title not yet confirmed, or a header
  // whose last change only took characters away, was not passed on, and the
  // other pages printed what was there before.
  onCmdHA(nullptr, 0, nullptr);
  onCmdHB(nullptr, 0, nullptr);
  cDCNativePrinter dc(getApp());
  auto failed = [&]() {
    if (why && dc.failure() == cDCNativePrinter::NO_PRINTER) *why = text("str_print_noprinter");
    if (why && dc.failure() == cDCNativePrinter::NO_PRINT_SYSTEM) *why = text("str_print_nosystem");
    if (why && dc.failure() == cDCNativePrinter::REFUSED) *why = dc.lastError();
    return false;
  };
  if (!dc.beginPrint(job)) return failed();
  // Placed now as the screen will show them: a text changed a moment ago (the
  // page numbers of a page just added) is laid out only when the program is
  // idle, and its old place would be printed.
  for (const int i : built) layoutAll(record(i)->pageFrame);
  const sPrintUnits units = kvPrintUnits(job.mediawidth, job.mediaheight);
  dc.setHorzUnitsInch(units.horizontal);
  dc.setVertUnitsInch(units.vertical);
  // Both targets are the same PostScript at 72 dots per inch: one origin.
  const int x = 49, y = -75;
  for (int number : kvPrintOrder(pageCount, job.flags, (int)job.frompage, (int)job.topage, (int)job.numcopies))
    printPage(&dc, number, job, x, y);
  return dc.endPrint() || failed();
}

// A page is built for its turn, as it would be shown, and taken down again
// unless it had its widgets before. On paper everything typed shows: a
// comments box grows to its text, the title breaks into the lines it needs
// and the header band grows until the header text shows all its rows; the
// content moves down, and what then runs past the page (or what the layout
// placed past it: a line near the bottom never starts a page) goes on on
// further sheets of the same page number. A page that needs none of this
// prints as it stands.
void cMDIReport::printPage(cDCNativePrinter* dc, int number, FXPrinter& job, int x, int y) {
  if (number < 1 || number > pageCount) return;
  const bool wasBuilt = isBuilt(number - 1);
  sReportPage* p = page(number - 1);
  if (!p) return;
  const sPaperBand band = paperBand(p);
  // Each item stands on the page as one widget, in order.
  std::vector<sPaperItem> paper;
  bool grows = false;
  int used = -4;
  FXWindow* widget = p->contentFrame->getFirst();
  for (const sReportItem& item : p->items) {
    sPaperItem it;
    it.height = widget ? widget->getHeight() : 0;
    if (item.box) {
      const int content = item.box->getContentHeight();  // its rows counted again first
      it.rows = item.box->getNumRows();
      it.rowHeight = item.box->getFont()->getFontHeight();
      it.frame = content - it.rows * it.rowHeight;
      grows = grows || it.frame + it.rows * it.rowHeight > it.height;
      it.height = FXMAX(it.height, it.frame + it.rows * it.rowHeight);
    }
    used += it.height + 4;
    paper.push_back(it);
    if (widget) widget = widget->getNext();
  }
  const int room = pageHeight - band.growth;
  if (!grows && !band.changes() && used <= room) {
    if (!wasBuilt) {
      // A page that cannot start ends the job: nothing more reaches the paper.
      if (dc->beginPage(number)) {
        printObject(dc, p->pageFrame, job.flags, x, y);
        dc->endPage();
      }
    } else {
      // A page the user works on prints as built afresh: its title field and
      // header text scrolled to what was typed last printed that part, and
      // every other page the beginning.
      std::vector<sPaperPiece> whole;
      for (int i = 0; i < (int)p->items.size(); i++) whole.push_back({i, 0, 0});
      printSheet(dc, number, whole, paper, band, false, nullptr, job, x, y);
    }
    if (!wasBuilt) takeDown(number - 1);
    return;
  }
  // Text blocks and table bands may go on between their rows too; a further
  // sheet keeps room for the line that heads it, which a long section title
  // makes as tall as its lines.
  for (size_t i = 0; i < p->items.size(); i++) {
    const sReportItem& item = p->items[i];
    sPaperItem& it = paper[i];
    if (item.kind == sReportItem::LABEL && item.label.flows) {
      const sReportLabel& l = item.label;
      l.font->create();
      it.rows = (int)kvBreakLines(l.text, FXMAX(1, l.wrapWidth - l.padLeft), kvDraw::screenMeasure(l.font)).size();
      it.rowHeight = l.font->getFontHeight();
      it.frame = FXMAX(0, it.height - it.rows * it.rowHeight);
    } else if (item.kind == sReportItem::BAND && !item.blocks.empty()) {
      it.rows = item.blocks[0].rows - 1;
      it.rowHeight = item.style->rowHeight;
      it.frame = item.style->rowHeight;  // the title row, on every sheet
    }
    sReportLabel heading;
    if (sheetHeading(item, heading)) it.heading = heading.height + 4;
  }
  const std::vector<std::vector<sPaperPiece>> sheets = kvPaperSheets(paper, room, room);
  // Reversed, a page's sheets come last first too, so that the stack reads in order.
  const bool reversed = (job.flags & PRINT_COLLATE_REVERSED) != 0;
  for (size_t k = 0; k < sheets.size(); k++) {
    const size_t s = reversed ? sheets.size() - 1 - k : k;
    sReportLabel heading;
    const bool headed = s > 0 && !sheets[s].empty() && sheetHeading(p->items[sheets[s][0].item], heading);
    if (!printSheet(dc, number, sheets[s], paper, band, s > 0, headed ? &heading : nullptr, job, x, y)) break;
  }
  if (!wasBuilt) takeDown(number - 1);
}

bool cMDIReport::sheetHeading(const sReportItem& item, sReportLabel& heading) {
  // Two lines at most: a sheet whose band grew by half a page still holds a
  // chart under its heading.
  if (item.kind == sReportItem::COMMENTS) {
    heading = continuedLine(text("str_report_comments"), JUSTIFY_LEFT, 2);
    return true;
  }
  if (item.section < 0 || item.section >= (int)sections.size()) return false;
  heading = continuedLine(sections[item.section].first, sections[item.section].second, 2);
  return true;
}

// The band grows by at most half a page, so that every sheet keeps room for
// its content: a title longer than that ends in "..." where it is cut, and
// the header's rows past it are left out.
cMDIReport::sPaperBand cMDIReport::paperBand(sReportPage* p) {
  sPaperBand band;
  const int most = pageHeight / 2;
  cTextField* field = p->titleField;
  FXFont* titleFont = field->getFont();
  titleFont->create();
  const int lineHeight = titleFont->getFontHeight();
  const FXint width =
      FXMAX(1, field->getWidth() - field->getPadLeft() - field->getPadRight() - 2 * field->getBorderWidth());
  band.title = kvBreakLinesShortened(field->getText(), width, 1 + most / lineHeight, kvDraw::screenMeasure(titleFont));
  const int titleGrowth = band.title.size() > 1 ? ((int)band.title.size() - 1) * lineHeight : 0;
  cText* header = p->headerText;
  const int shortBy = header->getContentHeight() - header->getHeight();  // its rows counted again first
  // A header whose rows show down to their baselines prints as it always
  // has (two rows); one that shows a row less grows the band to show all.
  int growth = titleGrowth + (shortBy > header->getFont()->getFontDescent() ? shortBy : FXMIN(shortBy, 0));
  band.header = header->getText();
  if (growth > most) {
    // The header's box holds whole rows, the last one ending in "...".
    const int margins = header->getMarginTop() + header->getMarginBottom();
    const int rowHeight = header->getFont()->getFontHeight();
    const int rows = FXMAX(1, (header->getHeight() + most - titleGrowth - margins) / rowHeight);
    growth = titleGrowth + margins + rows * rowHeight - header->getHeight();
    const FXint last = header->nextRow(0, rows - 1);
    const FXint width = FXMAX(1, header->getWidth() - header->getMarginLeft() - header->getMarginRight());
    const FXString rest = band.header.mid(last, band.header.length() - last);
    band.header =
        band.header.left(last) + kvBreakLinesShortened(rest, width, 1, kvDraw::screenMeasure(header->getFont()))[0];
  }
  band.growth = FXMAX(0, growth);
  return band;
}

// A sheet is a page built apart from the window's pages, of the pieces of
// page `number`: its chrome as that page's, under the band as paper needs
// it; a piece cut between rows holds the text of those rows, which it breaks
// as the whole item does, or the table rows that go there.
bool cMDIReport::printSheet(cDCNativePrinter* dc, int number, const std::vector<sPaperPiece>& pieces,
                            const std::vector<sPaperItem>& paper, const sPaperBand& band, bool continued,
                            const sReportLabel* heading, FXPrinter& job, int x, int y) {
  sReportPage* p = record(number - 1);
  sReportPage sheet;
  sheet.technician = p->technician;
  sheet.signedAt = p->signedAt;
  std::vector<int> heights;
  if (heading) {
    sReportItem line;
    line.label = *heading;
    sheet.items.push_back(line);
    heights.push_back(0);
  }
  for (const sPaperPiece& piece : pieces) {
    sReportItem item = p->items[piece.item];
    const sPaperItem& measured = paper[piece.item];
    const bool last = piece.first + piece.count >= measured.rows;
    int height = 0;
    if (cText* box = item.box) {
      const FXString all = box->getText();
      const FXint from = piece.count ? box->nextRow(0, piece.first) : 0;
      const FXint to = piece.count && !last ? box->nextRow(0, piece.first + piece.count) : all.length();
      item.comments = all.mid(from, to - from);
      item.box = nullptr;
      height = piece.count ? measured.frame + piece.count * measured.rowHeight : measured.height;
    } else if (piece.count && item.kind == sReportItem::LABEL) {
      sReportLabel& l = item.label;
      const std::vector<sTextLine> lines =
          kvBreakLines(l.text, FXMAX(1, l.wrapWidth - l.padLeft), kvDraw::screenMeasure(l.font));
      const FXint from = piece.first ? lines[piece.first].begin : 0;
      const FXint to = last ? l.text.length() : lines[piece.first + piece.count - 1].end;
      l.text = l.text.mid(from, to - from);
      l.height = measured.frame + piece.count * measured.rowHeight;
    } else if (piece.count && item.kind == sReportItem::BAND) {
      // The band's data rows in reading order, dealt into the blocks of this piece.
      std::vector<std::pair<int, int>> rows;
      for (int b = 0; b < (int)item.blocks.size(); b++)
        for (int r = 1; r < item.blocks[b].rows; r++) rows.push_back({b, r});
      std::vector<sReportBlock> blocks;
      for (const auto& range : kvBandPiece((int)rows.size(), (int)item.blocks.size(), piece.first, piece.count)) {
        const sReportBlock& head = item.blocks[0];
        sReportBlock block;
        block.rows = 1 + range.second - range.first;
        block.columns = head.columns;
        block.widths = head.widths;
        auto copyRow = [&](const sReportBlock& from, int r) {
          const size_t at = (size_t)r * from.columns;
          block.texts.insert(block.texts.end(), from.texts.begin() + at, from.texts.begin() + at + from.columns);
          block.textColours.insert(block.textColours.end(), from.textColours.begin() + at,
                                   from.textColours.begin() + at + from.columns);
          block.cellColours.insert(block.cellColours.end(), from.cellColours.begin() + at,
                                   from.cellColours.begin() + at + from.columns);
        };
        copyRow(head, 0);
        for (int k = range.first; k < range.second; k++) copyRow(item.blocks[rows[k].first], rows[k].second);
        blocks.push_back(std::move(block));
      }
      item.blocks = std::move(blocks);
    }
    sheet.items.push_back(std::move(item));
    heights.push_back(height);
  }
  // The charts keep the widgets of the window's pages.
  std::vector<std::pair<int, cVChart*>> shownCharts;
  for (const sReportItem& item : sheet.items)
    for (const int i : item.charts)
      if (i >= 0) shownCharts.push_back({i, charts[i].widget});

  buildChrome(&sheet, number - 1);
  kvShowText(sheet.titleField, p->titleField->getText());
  sheet.headerText->setText(band.header);
  if (band.growth) sheet.headerText->getParent()->getParent()->setHeight(HEADER_BAND + band.growth);
  if (band.title.size() > 1) {
    // The title in its lines, as the field would show them were it as wide.
    cTextField* field = sheet.titleField;
    FXComposite* column = static_cast<FXComposite*>(field->getParent());
    FXString lines;
    for (size_t i = 0; i < band.title.size(); i++) lines += (i ? "\n" : "") + band.title[i];
    cLabel* title = new cLabel(column, lines, nullptr, JUSTIFY_LEFT | JUSTIFY_TOP | LAYOUT_FILL_X, 0, 0, 0, 0,
                               field->getPadLeft(), field->getPadRight(), field->getPadTop(), field->getPadBottom());
    adopt(title);
    title->setFont(field->getFont());
    title->setTextColor(field->getTextColor());
    title->reparent(column, field);
    delete field;
    sheet.titleField = nullptr;
  }
  if (continued) sheet.pageNumberLabel->setText(pageText(number, pageCount) + " " + text("str_report_sheetcont"));
  for (size_t i = 0; i < sheet.items.size(); i++) {
    buildItem(&sheet, sheet.items[i], false);
    if (heights[i]) sheet.items[i].box->setHeight(heights[i]);
  }
  switcher->layout();
  layoutAll(sheet.pageFrame);
  const bool started = dc->beginPage(number);
  if (started) {
    printObject(dc, sheet.pageFrame, job.flags, x, y);
    dc->endPage();
  }
  delete sheet.pageFrame;
  for (const auto& kept : shownCharts) charts[kept.first].widget = kept.second;
  showCurrent();
  return started;
}

void cMDIReport::printObject(cDCNativePrinter* dc, FXWindow* window, FXuint flags, int x, int y) {
  dc->originX = x;
  dc->originY = y;
  const FXString kind = window->getClassName();
  // The printer paint call: no sender, selector 0, the context as data.
  if (kind == "cVChart") {
    static_cast<cVChart*>(window)->onPaint(nullptr, 0, dc);
  } else if (kind == "cColorTable") {
    static_cast<cColorTable*>(window)->onPaint(nullptr, 0, dc);
  } else if (kind == "cLabel") {
    static_cast<cLabel*>(window)->onPaint(nullptr, 0, dc);
  } else if (kind == "cText") {
    static_cast<cText*>(window)->onPaint(nullptr, 0, dc);
  } else if (kind == "cTextField") {
    static_cast<cTextField*>(window)->onPaint(nullptr, 0, dc);
  } else if (kind == "cHorizontalSeparator") {
    static_cast<cHorizontalSeparator*>(window)->onPaint(nullptr, 0, dc);
  } else if (kind == "FXPacker" || kind == "FXHorizontalFrame" || kind == "FXVerticalFrame") {
    // Frames paint nothing themselves: the paper stays white around widgets.
    for (FXWindow* child = window->getFirst(); child; child = child->getNext())
      printObject(dc, child, flags, x + child->getX(), y + child->getY());
  }
}
