#pragma once
// The window every report is shown in: a paged document of toolkit widgets on
// a grey desk. Report generators fill it page by page through the layout
// operations; the user pages through it, types a title and a header shared by
// all pages, toggles separators and chart styles, and prints it. Every page
// is kept as a description of what stands on it, charts included; only the
// page on screen and the page being filled are built as widgets, and only the
// page on screen has windows on the display.
#include <fx.h>

#include <memory>
#include <utility>
#include <vector>

#include "cChartContent.h"
#include "cMDIChild.h"
#include "kvReportLayout.h"

class cColorTable;
class cDCNativePrinter;
class cHorizontalSeparator;
class cLabel;
class cText;
class cTextField;
class cVChart;

struct sReportTableStyle;

// The columns of a table holding free texts (ids, names, breeds): on a page
// too narrow for the table only these narrow and show their beginning;
// numbers and dates stand whole. A table whose numbers do not fit side by
// side goes on below in further blocks, each led by its first `keys`
// columns (a row's ids).
struct sTableTexts {
  std::vector<int> columns;
  int keys = 1;
};

// What stands on a page, kept whether or not its widgets exist, enough to
// build them again as they were first placed. A line, title or text block:
struct sReportLabel {
  FXString text;
  FXuint options = 0;
  int height = 0;
  int padLeft = 0;
  int padBottom = 0;
  FXFont* font = nullptr;
  bool ownColour = false;  // false: the label's own text colour
  FXColor fore = 0;
  FXColor back = 0;
  int wrapWidth = 0;
  bool flows = false;  // a text block: on paper it may go on between its lines
};

// One block of a cut table: rows x columns, row 0 the title row; cells row by row.
struct sReportBlock {
  int rows = 0;
  int columns = 0;
  std::vector<int> widths;
  std::vector<FXString> texts;
  std::vector<FXColor> textColours;
  std::vector<FXColor> cellColours;
};

// A chart placed on a page: what it shows, how it stands, and its widget
// while its page is built.
struct sReportChart : cChartContent {
  FXuint options = 0;
  int width = 0;
  int height = 0;
  cVChart* widget = nullptr;
};

struct sReportItem {
  enum Kind { LABEL, BAND, CHART, CHART_ROW, COMMENTS };
  Kind kind = LABEL;
  sReportLabel label;
  // A band of table blocks side by side.
  int margin = 0;
  const sReportTableStyle* style = nullptr;
  std::vector<sReportBlock> blocks;
  // The kept section title in force where it was placed (an index into the
  // window's sections; -1: none), which heads a printed sheet it goes on on.
  int section = -1;
  // A chart, or a row of one or two: indexes into the window's charts.
  int charts[2] = {-1, -1};
  // A comments box: what it holds while its page is taken down.
  FXString comments;
  cText* box = nullptr;  // while its page is built
};

// One page: its contents, and the widgets the window reaches again while the
// page is built (all null while it is taken down).
struct sReportPage {
  cLabel* pageNumberLabel = nullptr;
  FXVerticalFrame* pageFrame = nullptr;
  FXVerticalFrame* contentFrame = nullptr;
  cTextField* titleField = nullptr;
  cText* headerText = nullptr;
  cHorizontalSeparator* topSeparator = nullptr;
  cHorizontalSeparator* bottomSeparator = nullptr;
  // The footer's technician and time, as when the page was added.
  FXString technician;
  FXString signedAt;
  std::vector<sReportItem> items;
};

class cMDIReport : public cMDIChild {
  FXDECLARE(cMDIReport)
protected:
  cMDIReport();

private:
  cMDIReport(const cMDIReport&);
  cMDIReport& operator=(const cMDIReport&);

public:
  enum {
    ID_REPORT = 54,  // the window itself (close notification)
    ID_PAGEWIDGET,   // frames, labels, charts and tables of the pages
    ID_COMMENTS,
    ID_TITLE,
    ID_HEADER,
    ID_SEPARATOR,
    ID_CHPOINT,
    ID_CHLINE,
    ID_CHBAR,
    ID_NEXT,
    ID_PREV,
    ID_SAVE,
    ID_PRINT,
    ID_CLOSE,
    ID_LAST
  };

  cMDIReport(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
             FXint y, FXint w, FXint h);
  virtual ~cMDIReport();
  virtual void create();
  virtual bool canClose();

  // Navigation, shared title and header.
  void setPage(int n);
  void setTitle(FXString text);
  void setHeader(FXString text);
  int getCurrentPage() const { return currentPage; }
  int getPageSize() const { return pageHeight; }
  // Content frame of page n (of the page being filled for -1), its page
  // built if it was not; null when missing. Only the page shown and the page
  // being filled keep their widgets: a page built here stays until the window
  // shows another page, and pointers into a page taken down are stale.
  FXVerticalFrame* getPageContents(int n);
  bool saveData();

  // Page layout: the cursor moves only forward, to a new last page.
  FXVerticalFrame* addPage(bool initial);
  bool fitsOnPage(int h) const { return usedHeight + h <= pageHeight; }
  void nextPage();
  // The room of a page that nextPage starts now, below its continuation line.
  int freshRoom();
  void addTitle(FXString text, int options, bool keep);
  void addSubTitle(FXString text, int options);
  void addError(FXString text, int options);
  void addSuccess(FXString text, int options);
  void addText(FXString text, int options, bool indent);
  void addTextBold(FXString text, int options, bool indent);
  void addTextMono(FXString text, int options, bool indent, bool extra);
  void addTextBoldMono(FXString text, int options, bool indent, bool extra);
  int getTextWidth(FXString text);
  // The widest a line of the page stands: the content frame less its
  // padding. Text blocks and lines wider than that are broken between words.
  int lineRoom() const;
  // The report keeps what the chart shows and destroys the widget; a chart
  // widget stands only on a built page.
  void addChart(cVChart* chart);
  void addDoubleCharts(cVChart* left, cVChart* right);
  void addTable(cColorTable* table, bool indent, const sTableTexts& texts = sTableTexts());
  void addPlateTable(cColorTable* table, bool indent);
  // In a smaller type, with a grid.
  void addDetailTable(cColorTable* table, bool indent, const sTableTexts& texts = sTableTexts());
  void addComments();

  // Printing: each page built in turn and walked widget by widget into a print context.
  // print() runs one job as the dialog chose it; false when it failed, and
  // then `why` holds what the user is told (empty: a file was not written).
  bool print(FXPrinter& job, FXString* why = nullptr);
  void printPage(cDCNativePrinter* dc, int page, FXPrinter& printer, int x, int y);
  void printObject(cDCNativePrinter* dc, FXWindow* window, FXuint flags, int x, int y);
  // The header band of a page on paper: the title in the lines it needs
  // (one: the field prints as it stands), the header text, and the band
  // grown by `growth` pixels, so that the header text shows all its rows.
  struct sPaperBand {
    std::vector<FXString> title;
    FXString header;
    int growth = 0;
    bool changes() const { return title.size() > 1 || growth > 0; }
  };
  sPaperBand paperBand(sReportPage* page);
  // One printed sheet of page `number` (from 1): the pieces of its items as
  // kvPaperSheets cut them from `paper`, under `band`; a sheet that goes on
  // with the page is `continued`, under `heading` when there is one. False
  // when the sheet could not start.
  bool printSheet(cDCNativePrinter* dc, int number, const std::vector<sPaperPiece>& pieces,
                  const std::vector<sPaperItem>& paper, const sPaperBand& band, bool continued,
                  const sReportLabel* heading, FXPrinter& job, int x, int y);

  // A GIF icon kept for the window's life.
  FXIcon* icon(const unsigned char* data);

  // The page record of index n with its widgets, built as getPageContents
  // builds them; null when there is none.
  sReportPage* page(int n);
  // Whether page n has its widgets now.
  bool isBuilt(int n) const;
  // The page word with " %d/%d" of a page number and the count.
  static FXString pageText(int number, int count);

  long onCmdClose(FXObject*, FXSelector, void*);
  long onEvtKRedir(FXObject*, FXSelector, void*);
  long onCmdChPoint(FXObject*, FXSelector, void*);
  long onCmdChLine(FXObject*, FXSelector, void*);
  long onCmdChBar(FXObject*, FXSelector, void*);
  long onUpdGB(FXObject*, FXSelector, void*);
  long onCmdUpdateData(FXObject*, FXSelector, void*);
  long onCmdHA(FXObject*, FXSelector, void*);
  long onCmdHB(FXObject*, FXSelector, void*);
  long onCmdSeparator(FXObject*, FXSelector, void*);
  long onUpdNav(FXObject*, FXSelector, void*);
  long onCmdNext(FXObject*, FXSelector, void*);
  long onCmdPrev(FXObject*, FXSelector, void*);
  long onCmdSave(FXObject*, FXSelector, void*);
  long onCmdPrint(FXObject*, FXSelector, void*);

  std::vector<std::unique_ptr<sReportPage>> pages;
  // Every chart placed, in placing order.
  std::vector<sReportChart> charts;
  // Holds the built pages; its current child is the page shown.
  FXSwitcher* switcher = nullptr;
  int pageCount = 0;
  int currentPage = 0;
  FXScrollWindow* scrollWindow = nullptr;
  // The last comments box placed, while its page is built.
  cText* comments = nullptr;
  FXButton* prevButton = nullptr;
  FXButton* nextButton = nullptr;
  cLabel* pageLabel = nullptr;
  FXButton* pointButton = nullptr;
  FXButton* lineButton = nullptr;
  FXButton* barButton = nullptr;
  int pageHeight = 0;
  int usedHeight = 0;
  int layoutPage = 0;
  int pageWidth = 0;
  bool separatorsShown = true;
  // The title and header of every page.
  FXString sharedTitle;
  FXString sharedHeader;
  FXString continuationTitle;
  FXuint continuationOptions = 0;
  // Every section title kept, with its options, in placing order.
  std::vector<std::pair<FXString, FXuint>> sections;

private:
  // The record of page n without building it.
  sReportPage* record(int n) const;

  // A font of the window, made on first use and kept for its life.
  FXFont* font(const char* face, FXuint points, FXuint weight);
  // Gives a widget of a page the page's white and the window as target.
  void adopt(FXWindow* widget, FXSelector id = ID_PAGEWIDGET);
  // Adds an item to the page being filled and builds it there.
  sReportItem& placeItem(sReportItem item);
  // The lines a text `indent` in from the page's left needs beyond those it
  // was typed in: a line wider than the page is broken between words.
  int addedLines(const FXString& text, FXFont* font, int indent) const;
  void addLine(const FXString& text, int options, int height, FXFont* font, FXColor fore, FXColor back);
  // A block moves whole to a new page when it does not fit and a fresh page
  // holds it; a taller one flows over pages.
  void addBlock(const FXString& text, int options, bool indent, FXFont* font);
  // The line that heads a page going on with `title`; with `mostLines`, in
  // at most that many lines, the last ending in "..." where it is cut.
  sReportLabel continuedLine(const FXString& title, FXuint options, int mostLines = 0);
  // What heads a printed sheet going on with `item`: false when nothing does.
  bool sheetHeading(const sReportItem& item, sReportLabel& heading);
  void addBlocks(cColorTable* table, bool indent, const sReportTableStyle& style, const sTableTexts& texts);
  void chartStyle(FXButton* down, FXuint type);

  // Building and taking down the widgets of pages.
  void buildPage(int n);
  void buildChrome(sReportPage* record, int n);
  // `settle`: the page laid out again at once, as when an item is placed.
  void buildItem(sReportPage* record, sReportItem& item, bool settle = true);
  cColorTable* buildBlock(FXComposite* band, const sReportBlock& block, const sReportTableStyle& style);
  // A chart handed over kept as what it shows; its index in charts.
  int keepChart(cVChart* chart);
  // The widget of chart i in `into`, fixed `width` wide unless 0.
  void buildChart(int i, FXComposite* into, int width);
  void takeDown(int n);
  // The page on screen gets its windows on the display; pages off screen
  // have none.
  void giveWindows(sReportPage* p);
  // The switcher's current child made the frame of the page shown.
  void showCurrent();

  // The pages that have their widgets now, in the order they were built.
  std::vector<int> built;
  // The comments box of the last addComments: page and item.
  int commentsPage = -1;
  size_t commentsItem = 0;
  FXVerticalFrame* outerFrame = nullptr;
  std::vector<std::shared_ptr<FXFont>> fonts;
  std::vector<std::unique_ptr<FXIcon>> icons;
};
