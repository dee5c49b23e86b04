#include "cMDIReport.h"

#include <fxkeys.h>

#include <ctime>

#include "cColorTable.h"
#include "cDCNativePrinter.h"
#include "cHorizontalSeparator.h"
#include "cLabel.h"
#include "cLanguage.h"
#include "cPrintDialog.h"
#include "cText.h"
#include "cTextField.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvDraw.h"
#include "kvMessage.h"
#include "kvReportLayout.h"
#include "kvResources.h"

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

FXString text(const char* key) { return oLanguage ? oLanguage->getText(key) : FXString(); }

// The local time of the clock, as the footer shows it.
FXString footerTime() {
  const time_t now = cWinMain::clockSource ? cWinMain::clockSource() : time(nullptr);
  struct tm local;
  char out[32] = "";
  if (localtime_r(&now, &local)) strftime(out, sizeof(out), "%Y-%m-%d, %H:%M", &local);
  return out;
}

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

  pageCount = 0;
  currentPage = 0;
  addPage(true);

  sReportPage* first = page(0);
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
  for (int i = 0; i < pageCount; i++) delete page(i);
  pages.clear();
  charts.clear();
}

FXFont* cMDIReport::font(const char* face, FXuint points, FXuint weight) {
  for (const sFont& f : fonts)
    if (f.points == points && f.weight == weight && f.face == face) return f.font.get();
  FXFont* made = new FXFont(getApp(), face, points, weight, FXFont::Straight, FONTENCODING_DEFAULT,
                            FXFont::NonExpanded);
  fonts.push_back(sFont{face, points, weight, std::unique_ptr<FXFont>(made)});
  // Measured before any widget using it exists.
  if (getApp()->isInitialized()) made->create();
  return made;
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

sReportPage* cMDIReport::page(int n) const {
  if (n < 0) return nullptr;
  return static_cast<sReportPage*>(pages.find(FXStringVal(n).text()));
}

// ------------------------------------------------------------------- pages

void cMDIReport::buildPage(sReportPage* p) {
  p->pageFrame = new FXVerticalFrame(switcher, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(p->pageFrame);

  FXHorizontalFrame* header =
      new FXHorizontalFrame(p->pageFrame, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 73, 4, 4, 4, 4, 4, 4);
  adopt(header);
  FXVerticalFrame* titleColumn =
      new FXVerticalFrame(header, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  adopt(titleColumn);
  p->titleField = new cTextField(titleColumn, 20, this, ID_TITLE, LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 2, 2);
  p->titleField->setText(text("str_report_typetitle"));
  p->titleField->setFont(font("Arial", 16, FXFont::Bold));
  p->titleField->setTextColor(MARK_RED);
  p->titleField->setBaseColor(WHITE);
  p->titleField->setBackColor(WHITE);
  p->titleField->setSelBackColor(SELECTION);
  p->titleField->setSelTextColor(BLACK);
  p->headerText = new cText(titleColumn, this, ID_HEADER,
                            LAYOUT_FILL_X | LAYOUT_FILL_Y | TEXT_WORDWRAP | HSCROLLER_NEVER | VSCROLLER_NEVER, 0, 0,
                            0, 0, 3, 3, 2, 2);
  p->headerText->setText(text("str_report_typeheader"));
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
      new FXVerticalFrame(p->pageFrame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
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
      new cLabel(footer, FXString::null, nullptr, LAYOUT_RIGHT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(p->pageNumberLabel);
  p->pageNumberLabel->setFont(font("Arial", 8, FXFont::Bold));
  const FXString technician = oWinMain ? oWinMain->getTechnician() : FXString("---");
  cLabel* signature =
      new cLabel(footer, technician + " - " + footerTime(), nullptr, LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  adopt(signature);
  signature->setFont(font("Helvetica", 8, FXFont::Normal));
}

FXVerticalFrame* cMDIReport::addPage(bool initial) {
  sReportPage* p = new sReportPage;
  buildPage(p);
  pages.insert(FXStringVal(pageCount).text(), p);
  if (!initial) {
    p->pageFrame->create();
    // Sizes at once: the layout operations place widgets on it right away.
    switcher->layout();
  }
  pageCount++;
  for (int i = 0; i < pageCount; i++) {
    if (sReportPage* each = page(i)) each->pageNumberLabel->setText(pageText(i + 1, pageCount));
  }
  pageLabel->setText("  " + pageText(currentPage + 1, pageCount) + "  ");
  if (!initial) {
    pageLabel->update();
    switcher->update();
    onCmdHA(nullptr, 0, nullptr);
    onCmdHB(nullptr, 0, nullptr);
  }
  return p->contentFrame;
}

void cMDIReport::nextPage() {
  usedHeight = 0;
  layoutPage = pageCount;
  addPage(false);
  if (continuationTitle.empty()) return;
  sReportPage* p = page(layoutPage);
  if (!p) return;
  const FXString continued = text("str_report_continued") + " " + continuationTitle;
  FXFont* lineFont = font("Arial", 8, FXFont::Normal);
  const int height = 30 + addedLines(continued, lineFont, 0) * lineFont->getFontHeight();
  cLabel* line = new cLabel(p->contentFrame, continued, nullptr,
                            continuationOptions | JUSTIFY_BOTTOM | LAYOUT_FIX_HEIGHT, 0, 0, 0, height, 0, 0, 0, 10);
  line->setFont(lineFont);
  line->setWrapWidth(lineRoom());
  place(line, height);
}

int cMDIReport::lineRoom() const {
  const sReportPage* p = page(layoutPage);
  return p ? pageWidth - p->contentFrame->getPadLeft() - p->contentFrame->getPadRight() : pageWidth;
}

int cMDIReport::addedLines(const FXString& text, FXFont* textFont, int indent) const {
  textFont->create();
  const int typed = text.contains('\n') + 1;
  return (int)kvBreakLines(text, FXMAX(1, lineRoom() - indent), kvDraw::screenMeasure(textFont)).size() - typed;
}

void cMDIReport::place(FXWindow* widget, int height) {
  adopt(widget);
  widget->create();
  widget->layout();
  widget->getParent()->layout();
  usedHeight += height + 4;
}

// ------------------------------------------------------------------ lines

cLabel* cMDIReport::addLine(const FXString& text, int options, int height, FXFont* lineFont, FXColor fore,
                            FXColor back) {
  sReportPage* p = page(layoutPage);
  if (!p) return nullptr;
  height += addedLines(text, lineFont, 0) * lineFont->getFontHeight();
  cLabel* line = new cLabel(p->contentFrame, text, nullptr, (FXuint)options | JUSTIFY_BOTTOM | LAYOUT_FIX_HEIGHT, 0,
                            0, 0, height, 0, 0, 0, 0);
  line->setFont(lineFont);
  line->setWrapWidth(lineRoom());
  line->setTextColor(fore);
  place(line, height);
  line->setBackColor(back);
  return line;
}

void cMDIReport::addTitle(FXString title, int options, bool keep) {
  if (title.empty()) return;
  if (keep) {
    continuationTitle = title;
    continuationOptions = (FXuint)options;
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
  if (block.empty() || !page(layoutPage)) return;
  const int margin = indent ? 40 : 0;
  const int height = (block.contains('\n') + 1 + addedLines(block, blockFont, margin)) * blockFont->getFontHeight();
  // Whole on the next page when it does not fit; a block taller than a page
  // stands there all the same.
  if (!fitsOnPage(height)) nextPage();
  sReportPage* p = page(layoutPage);
  if (!p) return;
  cLabel* label = new cLabel(p->contentFrame, block, nullptr, (FXuint)options | LAYOUT_FIX_HEIGHT, 0, 0, 0, height,
                             margin, 0, 0, 0);
  label->setFont(blockFont);
  label->setWrapWidth(lineRoom());
  place(label, height);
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
  return f->getTextWidth(measured);
}

// ----------------------------------------------------------------- charts

// A chart the generator built elsewhere, moved onto the page.
void cMDIReport::takeChart(cVChart* chart, FXComposite* into) {
  FXWindow* former = chart->getParent();
  // The toolkit moves a window between parents only once both exist.
  chart->create();
  if (former != into) chart->reparent(into);
  adopt(chart);
  if (former != into) former->recalc();
  if (charts.no() == 0) barButton->setState(STATE_DOWN);
  charts.insert(FXStringVal(charts.no()).text(), chart);
}

void cMDIReport::addChart(cVChart* chart) {
  if (!chart || !page(layoutPage)) return;
  const int height = chart->getHeight();
  if (!fitsOnPage(height)) nextPage();
  sReportPage* p = page(layoutPage);
  if (!p) return;
  takeChart(chart, p->contentFrame);
  chart->layout();
  p->contentFrame->layout();
  usedHeight += height + 4;
}

void cMDIReport::addDoubleCharts(cVChart* left, cVChart* right) {
  if (!left || !page(layoutPage)) return;
  const int height = right ? FXMAX(left->getHeight(), right->getHeight()) : left->getHeight();
  if (!fitsOnPage(height)) nextPage();
  sReportPage* p = page(layoutPage);
  if (!p) return;
  FXHorizontalFrame* row =
      new FXHorizontalFrame(p->contentFrame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  adopt(row);
  row->create();
  for (cVChart* chart : {left, right}) {
    if (!chart) continue;
    takeChart(chart, row);
    // Half the page each, whatever the generator asked for.
    chart->setLayoutHints((chart->getLayoutHints() & ~LAYOUT_FILL_X) | LAYOUT_FIX_WIDTH);
    chart->setWidth(pageWidth / 2);
  }
  row->layout();
  p->contentFrame->layout();
  usedHeight += height + 4;
}

void cMDIReport::addComments() {
  if (!page(layoutPage)) return;
  if (!fitsOnPage(186)) nextPage();
  addSubTitle(text("str_report_comments"), 0);
  sReportPage* p = page(layoutPage);
  if (!p) return;
  cText* box = new cText(p->contentFrame, this, ID_COMMENTS,
                         TEXT_WORDWRAP | FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | HSCROLLER_NEVER |
                             VSCROLLER_NEVER,
                         0, 0, 0, 150, 0, 0, 0, 0);
  box->setText(text("str_report_typecomments"));
  box->setSelBackColor(SELECTION);
  box->setSelTextColor(BLACK);
  adopt(box, ID_COMMENTS);
  box->create();
  box->layout();
  p->contentFrame->layout();
  comments = box;
  // As the layout has always counted it: room for the box and a margin.
  usedHeight += 194;
}

// ----------------------------------------------------------------- tables

// How each kind of table is cut and drawn.
struct cMDIReport::sTableStyle {
  const char* face;
  FXuint points;
  bool fitColumns;
  int extraWidth;
  int rowHeight;
  bool grid;
  FXColor gridColor;
  FXColor borderColor;
  int borderWidth;
  bool plate;  // column 0 holds row titles; cells keep their backgrounds
};

void cMDIReport::addTable(cColorTable* table, bool indent) {
  static const sTableStyle style = {"Helvetica", 7, true, 10, 15, false, FXRGB(210, 210, 210), FXRGB(130, 130, 130),
                                    1, false};
  addBlocks(table, indent, style);
}

void cMDIReport::addPlateTable(cColorTable* table, bool indent) {
  static const sTableStyle style = {"Arial", 7, false, 4, 30, true, FXRGB(150, 150, 150), FXRGB(150, 150, 150),
                                    0, true};
  addBlocks(table, indent, style);
}

void cMDIReport::addDetailTable(cColorTable* table, bool indent) {
  static const sTableStyle style = {"Arial", 6, false, 4, 15, true, FXRGB(210, 210, 210), FXRGB(110, 110, 110),
                                    0, false};
  addBlocks(table, indent, style);
}

// The prepared table is cut into blocks of rows, side by side and over pages,
// each block headed by the title row; the prepared table is then destroyed.
void cMDIReport::addBlocks(cColorTable* table, bool indent, const sTableStyle& style) {
  if (!table || !page(layoutPage)) return;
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
  for (int c = 0; c < K; c++) {
    table->setColumnWidth(c, table->getColumnWidth(c) + style.extraWidth);
    table->setColumnText(c, FXString::null);
  }
  table->setColumnHeaderHeight(0);
  table->setRowHeaderWidth(0);
  table->create();
  table->layout();

  const int W = FXMAX(table->getContentWidth(), table->getWidth());
  const int margin = indent ? 40 : 0;
  int r = 1;
  // A table without columns has no cells to show.
  while (r < R && K > 0) {
    if (pageHeight - usedHeight < 80) nextPage();
    sReportPage* p = page(layoutPage);
    if (!p) break;
    const sTableCut cut = kvTableCut(pageHeight - usedHeight, style.rowHeight, pageWidth - margin, W, R - r);
    int n = cut.rows;

    FXHorizontalFrame* band = new FXHorizontalFrame(p->contentFrame, LAYOUT_FILL_X, 0, 0, 0, 0, margin, 0, 0, 0, 4, 4);
    adopt(band);
    band->create();
    band->layout();

    int first = 0;
    for (int k = 0; k < cut.across; k++) {
      n = FXMIN(n, R - r + 1);
      if (k == 0) first = n;
      if (n < 2) break;
      cColorTable* block = new cColorTable(band, this, ID_PAGEWIDGET,
                                           TABLE_READONLY | TABLE_NO_ROWSELECT | TABLE_NO_COLSELECT | LAYOUT_FILL_X |
                                               LAYOUT_FIX_HEIGHT,
                                           0, 0, 0, n * style.rowHeight);
      block->setTableSize(n, K);
      block->setFont(tableFont);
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
        const int source = i == 0 ? 0 : r;
        for (int c = 0; c < K; c++) {
          block->setItemText(i, c, table->getItemText(source, c));
          if (i == 0) block->setColumnWidth(c, table->getColumnWidth(c));
          block->setItemJustify(i, c, FXTableItem::CENTER_X | FXTableItem::CENTER_Y);
          const bool heading = i == 0 || (style.plate && c == 0);
          cColorTableItem* from = table->getItem(source, c);
          cColorTableItem* to = block->getItem(i, c);
          to->useTextColor = true;
          to->textColor = !heading && from && from->useTextColor ? from->textColor : BLACK;
          block->setCellColor(i, c, heading ? titleGrey : style.plate ? table->getCellColor(source, c) : WHITE);
        }
        if (i > 0) {
          block->setItemBorders(i, 0, block->getItemBorders(i, 0) | FXTableItem::LBORDER);
          block->setItemBorders(i, K - 1, block->getItemBorders(i, K - 1) | FXTableItem::RBORDER);
        }
        if (i == n - 1)
          for (int c = 0; c < K; c++) block->setItemBorders(i, c, block->getItemBorders(i, c) | FXTableItem::BBORDER);
        block->setRowHeight(i, style.rowHeight);
        if (i > 0) r++;
      }
      block->disable();
      block->create();
      block->layout();
    }
    if (first < 2) {
      // Not even one row fits (never on a page of this size): stop rather
      // than start pages for ever.
      delete band;
      break;
    }
    band->layout();
    p->contentFrame->layout();
    usedHeight += first * style.rowHeight + 4;
  }

  FXWindow* former = table->getParent();
  delete table;
  former->recalc();
  former->layout();
}

FXVerticalFrame* cMDIReport::getPageContents(int n) {
  sReportPage* p = page(n == -1 ? layoutPage : n);
  return p ? p->contentFrame : nullptr;
}

// ---------------------------------------------------------------- window

void cMDIReport::create() {
  cMDIChild::create();
  show();
  if (sReportPage* first = page(0)) {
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
  close(false);
  return 1;
}

// -------------------------------------------------------------- navigation

void cMDIReport::setPage(int n) {
  currentPage = n;
  switcher->setCurrent(n);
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
  for (int i = 0; i < pageCount; i++)
    if (sReportPage* p = page(i)) p->titleField->setText(title, false);
}

void cMDIReport::setHeader(FXString header) {
  for (int i = 0; i < pageCount; i++)
    if (sReportPage* p = page(i)) p->headerText->setText(header, false);
}

// The shown page keeps its own editor untouched: setting its text again would
// move the cursor of the person typing.
long cMDIReport::onCmdHA(FXObject*, FXSelector, void*) {
  const int shown = switcher->getCurrent();
  sReportPage* source = page(shown);
  if (!source) return 1;
  const FXString title = source->titleField->getText();
  for (int i = 0; i < pageCount; i++)
    if (sReportPage* p = page(i); p && i != shown) p->titleField->setText(title, false);
  return 1;
}

long cMDIReport::onCmdHB(FXObject*, FXSelector, void*) {
  const int shown = switcher->getCurrent();
  sReportPage* source = page(shown);
  if (!source) return 1;
  const FXString header = source->headerText->getText();
  for (int i = 0; i < pageCount; i++)
    if (sReportPage* p = page(i); p && i != shown && p->headerText->getText() != header)
      p->headerText->setText(header, false);
  return 1;
}

long cMDIReport::onCmdSeparator(FXObject*, FXSelector, void*) {
  separatorsShown = !separatorsShown;
  const FXuint style = separatorsShown ? SEPARATOR_LINE : SEPARATOR_NONE;
  for (int i = 0; i < pageCount; i++) {
    sReportPage* p = page(i);
    if (!p) continue;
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
  for (int i = 0; i < charts.no(); i++) {
    if (cVChart* chart = static_cast<cVChart*>(charts.find(FXStringVal(i).text()))) {
      chart->setType(type);
      chart->update();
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
  sender->handle(this, FXSEL(SEL_COMMAND, charts.no() > 0 ? ID_ENABLE : ID_DISABLE), nullptr);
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
  // Selections are not printed.
  for (int i = 0; i < pageCount; i++) {
    sReportPage* p = page(i);
    if (!p) continue;
    p->titleField->killSelection();
    p->headerText->killSelection(false);
    p->titleField->update();
    p->headerText->update();
  }
  if (comments) comments->killSelection(false);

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
  if (!print(job, &why)) {
    // The print system's own reason follows ours.
    FXString message = text("str_print_error");
    if (!why.empty()) message += "\n" + why;
    kvMessage::error(this, MBOX_OK, text("str_error"), message);
  }
  return 1;
}

bool cMDIReport::print(FXPrinter& job, FXString* why) {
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
  for (int i = 0; i < pageCount; i++)
    if (sReportPage* p = page(i)) p->pageFrame->layout();
  const sPrintUnits units = kvPrintUnits(job.mediawidth, job.mediaheight);
  dc.setHorzUnitsInch(units.horizontal);
  dc.setVertUnitsInch(units.vertical);
  // Both targets are the same PostScript at 72 dots per inch: one origin.
  const int x = 49, y = -75;
  for (int number : kvPrintOrder(pageCount, job.flags, (int)job.frompage, (int)job.topage, (int)job.numcopies))
    printPage(&dc, number, job, x, y);
  return dc.endPrint() || failed();
}

void cMDIReport::printPage(cDCNativePrinter* dc, int number, FXPrinter& job, int x, int y) {
  if (number < 1 || number > pageCount) return;
  sReportPage* p = page(number - 1);
  if (!p) return;
  // A page that cannot start ends the job: nothing more reaches the paper.
  if (!dc->beginPage(number)) return;
  printObject(dc, p->pageFrame, job.flags, x, y);
  dc->endPage();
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
