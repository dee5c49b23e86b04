#pragma once
// The readings window: the plates of one new reading or of stored readings,
// their results, statistics and charts, and the saving of their cases. The
// readings, their evaluation and their storage live in the GUI-free classes
// beside it (cReadingBuilder, cReadingLoader, cPlateEvaluator, cReadingSaver);
// the window shows them.
//
// Its static helpers need no window: the reports and the baseline editor
// share them, so they turn positions into wells and values into texts exactly
// as the window does.
#include <fx.h>

#include <memory>
#include <vector>

#include "cChartContent.h"
#include "cDataResult.h"
#include "cLocInfo.h"
#include "cMDIChild.h"
#include "kvReadingsView.h"
#include "sEvaluation.h"
#include "sReading.h"

struct CaseChange;
class cChartColumn;
class cColorTable;
class cSortList;

class cMDIReadings : public cMDIChild {
  FXDECLARE(cMDIReadings)
protected:
  cMDIReadings() {}

public:
  enum {
    ID_WINDOW = 54,
    ID_TABBOOK = 55,
    ID_CALCSEL = 56,
    ID_COPY = 57,
    ID_PASTE = 58,
    ID_SELALL = 59,
    ID_PLATETABLE1 = 60,
    ID_CASELIST1 = 61,
    ID_PLATETABLE2 = 62,
    ID_CASELIST2 = 63,
    ID_STATSTABLE = 64,
    ID_SHOWSTATS = 65,
    ID_RULES = 66,
    ID_REPORT_CA = 67,
    ID_REPORT_CC = 68,
    ID_REPORT_CM = 69,
    ID_REPORT_CS = 70,
    ID_REPORT_TC = 71,
    ID_REPORT_TB = 72,
    ID_REPORT_VH = 73,
    ID_REPORT_VD = 74,
    ID_CHPOINT = 75,
    ID_CHLINE = 76,
    ID_CHBAR = 77,
    ID_TEMPLATE = 78,
    ID_REREAD = 79,
    ID_CASEEDIT = 80,
    ID_CLOSE = 81,
    ID_SAVE = 82,
  };

  cMDIReadings(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
               FXint y, FXint w, FXint h);
  virtual ~cMDIReadings();
  virtual void create();
  virtual bool canClose();

  // A new reading from the rows of its assay and template and its plates (96
  // ODs each, row by row, malloc'd, in a malloc'd array): takes all of them.
  // False, nothing shown, when something is missing; the window then stays
  // empty and saved.
  virtual bool newReading(kvResult assayRow, kvResult templateRow, int plateCount, double** plates,
                          const FXString& lot, const FXString& expDate);
  // The stored cases named by the selected items of a case list (assay id,
  // TAB, case id ...). False when nothing could be loaded.
  virtual bool loadReadings(cSortList& cases);

  // Stores every case; true when all of them are stored.
  bool saveData();
  // Clears the saved flag.
  void updateData() { saved = false; }
  // Makes a case row (or a control kind -2/-3 on a window plate, or nothing
  // for -1) the selected one, redraws and updates the labels and title.
  void selectCase(int row, int plate);
  // The same for a click, which changes nothing but the choice: only what
  // depends on the chosen case is written again (no evaluation).
  void chooseCase(int row, int plate);
  void locateCaseLists(int row);
  void locatePlateTable1(int row);
  void locatePlateTable2(int row);
  // Evaluates the readings and writes the results into the widgets.
  void drawPlateTables();

  long onCmdClose(FXObject*, FXSelector, void*);
  long onCmdSave(FXObject*, FXSelector, void*);
  long onCopyPlateTable(FXObject*, FXSelector, void*);
  long onSelallPlateTable(FXObject*, FXSelector, void*);
  long onRszPlateTable1(FXObject*, FXSelector, void*);
  long onRszCaseList1(FXObject*, FXSelector, void*);
  long onRszCaseList2(FXObject*, FXSelector, void*);
  long onCmdPlateTable1(FXObject*, FXSelector, void*);
  long onCmdPlateTable2(FXObject*, FXSelector, void*);
  long onPastePlateTable(FXObject*, FXSelector, void*);
  long onKeyPlateTable(FXObject*, FXSelector, void*);
  long onCmdCalcSel(FXObject*, FXSelector, void*);
  long onCmdShowStats(FXObject*, FXSelector, void*);
  long onCmdReread(FXObject*, FXSelector, void*);
  long onCmdTemplate(FXObject*, FXSelector, void*);
  long onCmdCaseEdit(FXObject*, FXSelector, void*);
  long onCmdReport(FXObject*, FXSelector, void*);
  long onCmdShowRules(FXObject*, FXSelector, void*);
  long onCmdChart(FXObject*, FXSelector, void*);
  // Changes stored elsewhere, with a CaseChange record as data; each answers 1
  // and keeps nothing of the record.
  long onRefreshTpl(FXObject*, FXSelector, void*);
  long onRefreshAsy(FXObject*, FXSelector, void*);
  long onRefresh(FXObject*, FXSelector, void*);
  // Calls a refresh handler of every open readings window, in the order of
  // the main window's dictionary, with no sender, selector 0 and the record.
  static void refreshAll(long (cMDIReadings::*handler)(FXObject*, FXSelector, void*), CaseChange& change);
  long onUpdSelPlateTable1(FXObject*, FXSelector, void*);
  long onUpdSelPlateTable2(FXObject*, FXSelector, void*);
  long onCmdSelCaseList1(FXObject*, FXSelector, void*);
  long onCmdSelCaseList2(FXObject*, FXSelector, void*);

  // What tests and the refreshes read.
  bool isSaved() const { return saved; }
  bool isRereading() const { return rereading; }
  bool isNewReading() const { return newReadingFlag; }
  int getSelectedRow() const { return selectedRow; }
  int getTotalPlates() const { return totalPlates; }
  int getRegistrationNumber() const { return registration; }
  bool getAveraging() const { return averaging; }
  std::vector<sReading>& getReadings() { return readings; }
  // What the chart of each case shows, in case-list order.
  const std::vector<cChartContent>& getCharts() const { return charts; }
  FXTabBook* getTabBook() const { return tabBook; }
  cColorTable* getPlateTable1() const { return plateTable1; }
  cColorTable* getPlateTable2() const { return plateTable2; }
  cColorTable* getCaseList1() const { return caseList1; }
  cColorTable* getCaseList2() const { return caseList2; }
  cColorTable* getStatsTable() const { return statsTable; }
  FXLabel* getInfoLabel(int i) const { return infoLabels[i]; }
  FXLabel* getPlateCountLabel(int i) const { return plateCountLabels[i]; }
  FXGroupBox* getCaseInfoBox(int i) const { return caseInfoBoxes[i]; }
  FXLabel* getCountsLabel() const { return countsLabel; }
  FXButton* getRulesButton() const { return rulesButton; }
  FXMenuCheck* getCalcCheck(int i) const { return calcChecks[i]; }
  FXMenuCheck* getMeanCheck() const { return meanCheck; }
  cChartColumn* getChartColumn() const { return chartColumn; }
  FXButton* getChartButton(int i) const { return chartButtons[i]; }
  FXCheckButton* getStatsCheck() const { return statsCheck; }
  FXVerticalFrame* getStatsPanel() const { return statsPanel; }
  const FXString& getRulesText() const { return rulesText; }
  const sEvalResult& getEvaluation() const { return evaluation; }

  // Row-major well index (0..95) of a sample position in the template's fill order.
  static int platePosition(int position, bool pairs, int orientation, bool second);
  // "B2"-style name of the well of a position.
  static FXString displayPosition(int position, bool pairs, int orientation, bool second);
  // True when a sample position holds a control.
  static bool isControlPosition(int position, const int* codes, int count, bool pairs);
  // Orders codes by well number (|code| mod 1000), stable.
  static void sortControls(int* codes, int count, int descending);
  // Appends one plate's control ODs in code order (count * w values).
  static void appendControls(double* target, const double* plate, const int* codes, int count, int orientation,
                             bool pairs);
  // Case letters: 0 a, 25 z, 26 aa ...; empty for a negative index.
  static FXString sampleKey(int index);
  // An OD as a plate cell shows it.
  static FXString sampleVal(double od);
  // A computed value as a table shows it.
  static FXString calculVal(double value);
  // Row 0..5 (min, max, mean, geometric mean, SD, CV) of a statistics column.
  static FXString statisticText(const sStatistics& s, int row);

protected:
  // Window state.
  bool saved = false;
  bool newReadingFlag = true;
  std::vector<sReading> readings;
  int totalPlates = 0;
  int selectedRow = -1;
  // What each case's chart shows; the chart column puts those in view into
  // its few chart widgets.
  std::vector<cChartContent> charts;
  FXString rulesText;
  int registration = -1;
  bool averaging = false;
  // The last evaluation, and whether one ran since the readings were given.
  sEvalResult evaluation;
  bool drawnSinceGiven = false;
  // What the tables show of the last evaluation: the case shown as selected,
  // the result columns (checks in menu order), the row of plate table 2 of
  // each of its sample rows; and the case row framed in the case lists.
  int drawnSelection = -1;
  std::vector<int> drawnColumns;
  std::vector<int> resultRowOf;
  int framedRow = -1;
  // Location records of the cells: plate table 1 and the control rows of plate
  // table 2 anew at every evaluation, the sample rows kept with their rows.
  std::vector<std::unique_ptr<cLocInfo>> wellRecords, controlRecords, sampleRecords;
  // A re-read is acquiring plates: the window must not close meanwhile.
  bool rereading = false;
  // A paste collects the cells it fills, then stores them together.
  bool pasting = false;
  // The row and column headers of plate table 1 pressed for its chosen cell (-1 none).
  FXint pressedRow = -1, pressedColumn = -1;
  std::vector<sTableCell> pasted;

  // The case of a row of case list 1.
  sReadingCase* caseOfRow(int row) const;
  // The window plate (from 0) on which the case of a row starts.
  int windowPlateOfRow(int row) const;
  std::vector<int> casePlates;  // by row

  // Widgets.
  FXTabBook* tabBook = nullptr;
  FXTabItem* firstTab = nullptr;
  cColorTable* plateTable1 = nullptr;
  cColorTable* caseList1 = nullptr;
  cColorTable* plateTable2 = nullptr;
  cColorTable* caseList2 = nullptr;
  cColorTable* statsTable = nullptr;
  FXCheckButton* statsCheck = nullptr;
  FXVerticalFrame* statsPanel = nullptr;
  FXButton* rulesButton = nullptr;
  FXButton* chartButtons[3] = {};
  FXMenuCheck* calcChecks[KV_CHECK_COUNT] = {};
  FXMenuCheck* meanCheck = nullptr;
  FXLabel* infoLabels[3] = {};
  FXLabel* plateCountLabels[2] = {};
  FXGroupBox* caseInfoBoxes[2] = {};
  FXLabel* countsLabel = nullptr;
  cChartColumn* chartColumn = nullptr;
  FXMenuPane* editMenu = nullptr;
  FXMenuPane* calcMenu = nullptr;
  FXMenuPane* reportMenu = nullptr;
  FXFont* buttonFont = nullptr;
  std::vector<FXIcon*> icons;

private:
  FXIcon* icon(const unsigned char* data);
  cColorTable* makeCaseList(FXComposite* parent, FXSelector id, FXint height);
  // The end of both builders: lists, charts, checks, labels, first selection.
  void present(bool isNew, bool isSaved);
  // A failed build: nothing held, saved.
  void empty();
  void frameCaseRow(int row);
  // The chart title of a case row without its population, the chart drawn anew.
  void retitleChart(int row);
  // Ends the cell edits still open, storing what was typed.
  void acceptEdits();
  // Stores an OD at a location record: into its case, or for a control into
  // every case of its reading that covers its plate. False when none took it.
  bool storeOd(const cLocInfo& at, double od);
  // The edit rules over cells of a plate table: all or none stored, then a redraw.
  void storeCells(cColorTable* table, const std::vector<sTableCell>& cells);
  long onCmdPlateTable(cColorTable* table, void* ptr);
  void writeResults(int row, const sSampleRow& sr, const std::vector<int>& columnOf);
  void select(int row, int plate, bool redraw);
  void drawSelection();
  void writeResultHeaders(const sReading* selectedReading);
  void writeSelectedCase(const sReading* selectedReading);
  FXColor wellColor(const sSampleRow& sr) const;
  const sReading* readingOfRow(int row) const;
  static bool sameChart(const cChartContent& shown, const sCaseChart& wanted);
  // The window plate of a location record's plate.
  int windowPlateOf(const cLocInfo& at) const;
  long onSelCaseList(cColorTable* list);
};
