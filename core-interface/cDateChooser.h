#pragma once
// The calendar that opens wherever a date is typed: a date value, one day
// cell, and the month calendar with its modal dialog.
#include <fx.h>

class FXwDatePickerHoliday;

// A calendar date (proleptic Gregorian), with a time part the calendar ignores.
class FXwDate {
public:
  FXwDate();  // today, local clock
  FXwDate(int year, int month, int day, int hour, int minute, int second);

  bool operator==(const FXwDate& other) const;
  bool operator!=(const FXwDate& other) const { return !(*this == other); }

  int getYear() const { return year; }
  int getMonth() const { return month; }
  int getDay() const { return day; }
  void setYear(int y);
  void setMonth(int m);  // wraps into the year before or after
  void setDay(int d);

  int getDayOfWeek() const { return weekday - 1; }  // 0 Sunday ... 6 Saturday
  bool isLeapYear() const;
  int getDaysOfMonth(int m) const;

  FXString getMonthname() const;
  static FXString getShortDayName(int weekday);  // 0 Sunday ... 6; 7 or more: Sunday

private:
  void compute();

  int dayNumber = 0;
  FXshort year = 1970;
  FXshort month = 1;
  FXshort day = 1;
  FXshort weekday = 5;
  FXshort hour = 0;
  FXshort minute = 0;
  FXshort second = 0;
};

// One day cell: tells its target of presses and double clicks.
class FXwDatePickerLabel : public FXLabel {
  FXDECLARE(FXwDatePickerLabel)

protected:
  FXwDatePickerLabel() {}

private:
  FXwDatePickerLabel(const FXwDatePickerLabel&);
  FXwDatePickerLabel& operator=(const FXwDatePickerLabel&);

  FXSelector pickSelector = 0;
  FXObject* pickTarget = NULL;
  bool today = false;
  int dayNumber = -1;  // -1: a cell outside the month

public:
  long onLeftBtnPress(FXObject* sender, FXSelector sel, void* ptr);
  long onClick(FXObject* sender, FXSelector sel, void* ptr);
  long onPaint(FXObject* sender, FXSelector sel, void* ptr);

  FXwDatePickerLabel(FXComposite* p, FXObject* tgt, FXSelector sel, const FXString& text, FXIcon* ic = NULL,
                     FXuint opts = LABEL_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                     FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD,
                     FXint pb = DEFAULT_PAD);

  void setToday(bool on) { today = on; }
  bool isToday() const { return today; }
  void setDayNumber(int d) { dayNumber = d; }
  int getDayNumber() const { return dayNumber; }
};

// The month calendar, Monday first.
class cDateChooser : public FXVerticalFrame {
  FXDECLARE(cDateChooser)

protected:
  cDateChooser() {}

private:
  cDateChooser(const cDateChooser&);
  cDateChooser& operator=(const cDateChooser&);

  void fill();
  void unmarkSelected();

  FXSelector chooserSelector = 0;
  FXObject* chooserTarget = NULL;
  FXLabel* monthLabel = NULL;
  FXLabel* yearLabel = NULL;
  FXColor monthColor = FXRGB(150, 30, 30);
  FXColor yearColor = FXRGB(150, 30, 30);
  FXColor selectionColor = FXRGB(70, 70, 70);
  FXColor weekendColor = FXRGB(180, 0, 0);
  FXArrowButton* rightArrow = NULL;
  FXArrowButton* leftArrow = NULL;
  FXHorizontalFrame* headerRow = NULL;
  FXwDatePickerLabel* cells[42] = {};
  FXMatrix* dayGrid = NULL;
  FXwDatePickerLabel* selectedCell = NULL;
  FXwDate shownMonth;
  FXwDate selectedDate;
  FXFont* titleFont = NULL;

public:
  enum { ID_PREV = FXVerticalFrame::ID_LAST + 1, ID_NEXT, ID_TODAY, ID_LABEL, ID_LAST };

  long onCmdPrev(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdNext(FXObject* sender, FXSelector sel, void* ptr);
  long onCmdToday(FXObject* sender, FXSelector sel, void* ptr);
  long onLabelSelected(FXObject* sender, FXSelector sel, void* ptr);
  long onLabelDBC(FXObject* sender, FXSelector sel, void* ptr);

  cDateChooser(FXComposite* p, FXwDatePickerHoliday* holidays = NULL, FXObject* tgt = NULL, FXSelector sel = 0,
               FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_SPACING,
               FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING, FXint pb = DEFAULT_SPACING);
  virtual ~cDateChooser();
  virtual void create();

  FXwDate getSelectedDate() const { return selectedDate; }
  FXwDate getShownMonth() const { return shownMonth; }
  // The 42 day cells, six weeks from Monday.
  FXwDatePickerLabel* getDayCell(int index) const { return (index >= 0 && index < 42) ? cells[index] : NULL; }
  FXLabel* getMonthLabel() const { return monthLabel; }
  FXLabel* getYearLabel() const { return yearLabel; }

  // The modal calendar; "%04d-%02d-%02d" of the chosen day, empty on cancel.
  // A null owner means the main window.
  static FXString selectDate(FXWindow* owner);
};
