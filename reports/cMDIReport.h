#pragma once
// The window every report is shown in: a paged document of toolkit widgets on
// a grey desk. Report generators fill it page by page through the layout
// operations; the user pages through it, types a title and a header shared by
// all pages, toggles separators and chart styles, and prints it.
#include <fx.h>

#include <memory>
#include <vector>

#include "cMDIChild.h"

class cColorTable;
class cDCNativePrinter;
class cHorizontalSeparator;
class cLabel;
class cText;
class cTextField;
class cVChart;

// One page: the widgets the window reaches again after building it.
struct sReportPage {
  cLabel* pageNumberLabel = nullptr;
  FXVerticalFrame* pageFrame = nullptr;
  FXVerticalFrame* contentFrame = nullptr;
  cTextField* titleField = nullptr;
  cText* headerText = nullptr;
  cHorizontalSeparator* topSeparator = nullptr;
  cHorizontalSeparator* bottomSeparator = nullptr;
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
  // Content frame of page n (of the page being filled for -1); null when missing.
  FXVerticalFrame* getPageContents(int n);
  bool saveData();

  // Page layout: the cursor moves only forward, to a new last page.
  FXVerticalFrame* addPage(bool initial);
  bool fitsOnPage(int h) const { return usedHeight + h <= pageHeight; }
  void nextPage();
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
  void addChart(cVChart* chart);
  void addDoubleCharts(cVChart* left, cVChart* right);
  void addTable(cColorTable* table, bool indent);
  void addPlateTable(cColorTable* table, bool indent);
  void addDetailTable(cColorTable* table, bool indent);
  void addComments();

  // Printing: the pages walked widget by widget into a print context.
  // print() runs one job as the dialog chose it; false when it failed, and
  // then `why` holds what the user is told (empty: a file was not written).
  bool print(FXPrinter& job, FXString* why = nullptr);
  void printPage(cDCNativePrinter* dc, int page, FXPrinter& printer, int x, int y);
  void printObject(cDCNativePrinter* dc, FXWindow* window, FXuint flags, int x, int y);

  // A GIF icon kept for the window's life.
  FXIcon* icon(const unsigned char* data);

  // The page record of index n, null when there is none.
  sReportPage* page(int n) const;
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

  FXDict pages;   // "0", "1", ... -> sReportPage*, owned here
  FXDict charts;  // "0", "1", ... -> cVChart*, in placing order
  FXSwitcher* switcher = nullptr;
  int pageCount = 0;
  int currentPage = 0;
  FXScrollWindow* scrollWindow = nullptr;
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
  FXString continuationTitle;
  FXuint continuationOptions = 0;

private:
  // How one kind of table is cut into blocks.
  struct sTableStyle;

  // A font of the window, made on first use and kept for its life.
  FXFont* font(const char* face, FXuint points, FXuint weight);
  // Gives a widget of a page the page's white and the window as target.
  void adopt(FXWindow* widget, FXSelector id = ID_PAGEWIDGET);
  // Places a widget built in the content frame of the page being filled.
  void place(FXWindow* widget, int height);
  // The lines a text `indent` in from the page's left needs beyond those it
  // was typed in: a line wider than the page is broken between words.
  int addedLines(const FXString& text, FXFont* font, int indent) const;
  cLabel* addLine(const FXString& text, int options, int height, FXFont* font, FXColor fore, FXColor back);
  void addBlock(const FXString& text, int options, bool indent, FXFont* font);
  void takeChart(cVChart* chart, FXComposite* into);
  void addBlocks(cColorTable* table, bool indent, const sTableStyle& style);
  void chartStyle(FXButton* down, FXuint type);
  void buildPage(sReportPage* record);

  FXVerticalFrame* outerFrame = nullptr;
  struct sFont {
    FXString face;
    FXuint points;
    FXuint weight;
    std::unique_ptr<FXFont> font;
  };
  std::vector<sFont> fonts;
  std::vector<std::unique_ptr<FXIcon>> icons;
};
