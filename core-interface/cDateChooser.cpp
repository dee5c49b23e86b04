/*
 * Provides a date value with a derived day count and weekday, a clickable day cell, a month
 * calendar widget, and a modal dialog that returns the chosen day as "YYYY-MM-DD" text. FXwDate
 * keeps year, month, day and time fields, and every constructor and setter ends in compute(),
 * which derives dayNumber and weekday from them. The calendar keeps shownMonth and selectedDate;
 * fill() rebuilds its 42 cells from shownMonth. Cells pass presses to the calendar under ID_LABEL,
 * and the calendar passes a chosen day on as SEL_LEFTBUTTONPRESS and a double click as ID_ACCEPT
 * to its target. selectDate builds the dialog, runs it and reads the calendar's selected date
 * before deleting it.
 */
#include "cDateChooser.h"

#include <ctime>

#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"

// ---------------------------------------------------------------- FXwDate

// Days since 1970-01-01 of a proleptic Gregorian date.
static int daysFromCivil(int y, int m, int d) {
  // Counts years from March, so February's leap day is the last day of its year: January and
  // February belong to the year before. Worked case: 1970-01-01 gives y=1969, era=4, yoe=369,
  // doy=306, doe=135080, and 584388+135080-719468 = 0.
  y -= m <= 2;
  // Subtracting 399 for negative years makes the division round down rather than toward zero, so
  // each era starts on a multiple of 400.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Maps March..February to 0..11; (153*mp+2)/5 is the number of days before that month in a
  // March-based year, for example 306 before January.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Takes the current local time, so a default date means "now" and carries the clock fields too.
FXwDate::FXwDate() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  year = (FXshort)(local.tm_year + 1900);
  month = (FXshort)(local.tm_mon + 1);
  day = (FXshort)local.tm_mday;
  hour = (FXshort)local.tm_hour;
  minute = (FXshort)local.tm_min;
  second = (FXshort)local.tm_sec;
  compute();
}

FXwDate::FXwDate(int y, int m, int d, int h, int mi, int s) {
  // fxassert only reports the problem; construction goes on, and compute() clamps the month. A day
  // past the month's end is not clamped and counts forward, so February 30 of a common year gets
  // the day number of March 2.
  if (!(m > 0)) fxassert("month > 0", __FILE__, __LINE__);
  if (!(m < 13)) fxassert("month < 13", __FILE__, __LINE__);
  if (!(d > 0)) fxassert("day > 0", __FILE__, __LINE__);
  if (!(d < 32)) fxassert("day < 32", __FILE__, __LINE__);
  year = (FXshort)y;
  month = (FXshort)m;
  day = (FXshort)d;
  hour = (FXshort)h;
  minute = (FXshort)mi;
  second = (FXshort)s;
  compute();
}

void FXwDate::compute() {
  // A bad month still gives a usable count (the assertion has been reported).
  int m = month < 1 ? 1 : (month > 12 ? 12 : month);
  dayNumber = daysFromCivil(year, m, day);
  // 1970-01-01 was a Thursday, so (n+4)%7 is 0 on Sundays. Because % keeps the sign for negative
  // n, the other branch is used there: n=-5 gives 0+6 = 6 (Saturday, 1969-12-27), and n=-6 gives
  // -1+6 = 5 (Friday).
  int sunday0 = dayNumber >= -4 ? (dayNumber + 4) % 7 : (dayNumber + 5) % 7 + 6;
  weekday = (FXshort)(sunday0 + 1);
}

// Only the calendar date is compared, so a "now" date equals a midnight date of the same day;
// fill() relies on this to find today.
bool FXwDate::operator==(const FXwDate& other) const {
  return year == other.year && month == other.month && day == other.day;
}

void FXwDate::setYear(int y) {
  year = (FXshort)y;
  compute();
}

// Steps over a year boundary by one step only: 0 becomes December of the previous year, and any
// value above 12 becomes January of the next. The day is kept unchanged.
void FXwDate::setMonth(int m) {
  if (m <= 0) {
    year--;
    m = 12;
  } else if (m > 12) {
    year++;
    m = 1;
  }
  month = (FXshort)m;
  compute();
}

void FXwDate::setDay(int d) {
  day = (FXshort)d;
  compute();
}

// Gregorian rule: 2000 is a leap year and 1900 is not.
bool FXwDate::isLeapYear() const { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int FXwDate::getDaysOfMonth(int m) const {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An out-of-range month is treated as having 31 days.
  if (m < 1 || m > 12) return 31;
  if (m == 2 && isLeapYear()) return 29;
  return days[m - 1];
}

FXString FXwDate::getMonthname() const {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = (month < 1 || month > 12) ? 0 : month - 1;
  t.tm_mday = 1;
  char buf[128];
  // The name comes from the current C locale; strftime returns 0 if the buffer is too small, which
  // gives an empty name.
  size_t n = strftime(buf, sizeof(buf), "%B", &t);
  return FXString(buf, (FXint)n);
}

FXString FXwDate::getShortDayName(int wd) {
  struct tm t = {};
  // tm_wday counts from 0 for Sunday; anything outside 0..6 falls back to Sunday.
  t.tm_wday = (wd < 0 || wd > 6) ? 0 : wd;
  char buf[64];
  size_t n = strftime(buf, sizeof(buf), "%a", &t);
  return FXString(buf, (FXint)n);
}

// ---------------------------------------------------------------- day cell

static const FXColor todayTextColor = FXRGB(255, 150, 150);
static const FXColor gridColor = FXRGB(241, 240, 240);

FXDEFMAP(FXwDatePickerLabel) FXwDatePickerLabelMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXwDatePickerLabel::onLeftBtnPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXwDatePickerLabel::onClick),
    FXMAPFUNC(SEL_PAINT, 0, FXwDatePickerLabel::onPaint),
};

FXIMPLEMENT(FXwDatePickerLabel, FXLabel, FXwDatePickerLabelMap, ARRAYNUMBER(FXwDatePickerLabelMap))

FXwDatePickerLabel::FXwDatePickerLabel(FXComposite* p, FXObject* tgt, FXSelector sel, const FXString& text,
                                       FXIcon* ic, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                                       FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text, ic, opts, x, y, w, h, pl, pr, pt, pb), pickSelector(sel), pickTarget(tgt) {}

// On the second press of a double click, the target is first asked to accept and only then gets
// the press. Both messages carry the cell's own selector.
long FXwDatePickerLabel::onLeftBtnPress(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (!pickTarget) return 0;
  if (event && event->click_count > 1) pickTarget->tryHandle(this, FXSEL(SEL_DOUBLECLICKED, pickSelector), ptr);
  return pickTarget->tryHandle(this, FXSEL(SEL_LEFTBUTTONPRESS, pickSelector), ptr);
}

// The release is consumed, so the FXLabel base class never sees it.
long FXwDatePickerLabel::onClick(FXObject*, FXSelector, void*) { return 1; }

// Today's text colour is swapped in only for the paint and then restored, so the colour set by
// fill() or a selection survives.
long FXwDatePickerLabel::onPaint(FXObject* sender, FXSelector sel, void* ptr) {
  if (!today) return FXLabel::onPaint(sender, sel, ptr);
  FXColor normal = textColor;
  textColor = todayTextColor;
  long done = FXLabel::onPaint(sender, sel, ptr);
  textColor = normal;
  return done;
}

// ---------------------------------------------------------------- calendar

FXDEFMAP(cDateChooser) cDateChooserMap[] = {
    FXMAPFUNC(SEL_COMMAND, cDateChooser::ID_PREV, cDateChooser::onCmdPrev),
    FXMAPFUNC(SEL_COMMAND, cDateChooser::ID_NEXT, cDateChooser::onCmdNext),
    FXMAPFUNC(SEL_COMMAND, cDateChooser::ID_TODAY, cDateChooser::onCmdToday),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, cDateChooser::ID_LABEL, cDateChooser::onLabelSelected),
    FXMAPFUNC(SEL_DOUBLECLICKED, cDateChooser::ID_LABEL, cDateChooser::onLabelDBC),
};

FXIMPLEMENT(cDateChooser, FXVerticalFrame, cDateChooserMap, ARRAYNUMBER(cDateChooserMap))

cDateChooser::cDateChooser(FXComposite* p, FXwDatePickerHoliday*, FXObject* tgt, FXSelector sel, FXuint opts,
                           FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXVerticalFrame(p, opts, x, y, w, h, pl, pr, pt, pb, 4, 4), chooserSelector(sel), chooserTarget(tgt) {
  // The title font is owned here: it is created in create() and deleted in the destructor.
  titleFont = new FXFont(getApp(), "Helvetica", 8, FXFont::Bold);

  headerRow = new FXHorizontalFrame(this, FRAME_SUNKEN | LAYOUT_FILL_X);
  headerRow->setBackColor(yearColor);
  leftArrow = new FXArrowButton(headerRow, this, ID_PREV,
                                ARROW_LEFT | ARROW_REPEAT | FRAME_RAISED | FRAME_THICK | LAYOUT_LEFT |
                                    LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_Y,
                                0, 0, 15, 15);
  rightArrow = new FXArrowButton(headerRow, this, ID_NEXT,
                                 ARROW_RIGHT | ARROW_REPEAT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT |
                                     LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_Y,
                                 0, 0, 15, 15);
  FXHorizontalFrame* titles =
      new FXHorizontalFrame(headerRow, LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  titles->setBackColor(yearColor);
  monthLabel = new FXLabel(titles, "Month", NULL, LABEL_NORMAL);
  monthLabel->setBackColor(monthColor);
  monthLabel->setTextColor(FXRGB(255, 255, 255));
  monthLabel->setFont(titleFont);
  yearLabel = new FXLabel(titles, "Year", NULL, LABEL_NORMAL);
  yearLabel->setBackColor(yearColor);
  yearLabel->setTextColor(FXRGB(255, 255, 255));
  yearLabel->setFont(titleFont);

  dayGrid = new FXMatrix(this, 7, MATRIX_BY_COLUMNS | FRAME_SUNKEN | LAYOUT_FILL_X);
  dayGrid->setBackColor(gridColor);
  // The week starts on Monday, and Sunday (tm_wday 0) comes last, so columns 5 and 6 are the
  // weekend.
  static const int headingDays[7] = {1, 2, 3, 4, 5, 6, 0};
  for (int i = 0; i < 7; i++) {
    FXLabel* heading = new FXLabel(dayGrid, FXwDate::getShortDayName(headingDays[i]), NULL,
                                   LABEL_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    heading->setBackColor(FXRGB(221, 220, 220));
    if (i >= 5) heading->setTextColor(weekendColor);
  }
  FXFont* normal = getApp()->getNormalFont();
  // Cells are sized to the widest two-digit text plus 6 pixels of padding.
  FXint cellWidth = normal->getTextWidth("30", 2) + 6;
  FXint cellHeight = normal->getTextHeight("><", 2) + 6;
  // 42 cells make six weeks. The worst case, a 31-day month starting in column 6, reaches cell 36.
  for (int i = 0; i < 42; i++) {
    cells[i] = new FXwDatePickerLabel(dayGrid, this, ID_LABEL, " ", NULL,
                                      LABEL_NORMAL | JUSTIFY_CENTER_X | JUSTIFY_CENTER_Y | LAYOUT_FIX_WIDTH |
                                          LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_X,
                                      0, 0, cellWidth, cellHeight);
    cells[i]->setBackColor(gridColor);
    cells[i]->setTextColor(i % 7 >= 5 ? weekendColor : FXRGB(0, 0, 0));
  }
  fill();
}

cDateChooser::~cDateChooser() {
  delete titleFont;
}

// The font is created before the frame creates the labels that use it.
void cDateChooser::create() {
  titleFont->create();
  FXVerticalFrame::create();
}

// Restores the cell's weekend or plain colour from selectedDate, so selectedCell must always be
// the cell showing selectedDate.
void cDateChooser::unmarkSelected() {
  if (!selectedCell) return;
  int wd = selectedDate.getDayOfWeek();
  selectedCell->setBackColor(gridColor);
  selectedCell->setTextColor((wd == 0 || wd == 6) ? weekendColor : FXRGB(0, 0, 0));
  selectedCell = NULL;
}

void cDateChooser::fill() {
  // Unmarking comes first because after the refill the selected cell may show another day or none.
  unmarkSelected();
  monthLabel->setText(shownMonth.getMonthname());
  yearLabel->setText(FXStringFormat("%04d", shownMonth.getYear()));

  FXwDate first(shownMonth.getYear(), shownMonth.getMonth(), 1, 0, 0, 0);
  int column = (first.getDayOfWeek() + 6) % 7;  // Monday 0 ... Sunday 6

  // Cells outside the month get day number -1, which makes onLabelSelected ignore clicks on them.
  for (int i = 0; i < 42; i++) {
    cells[i]->setText(" ");
    cells[i]->setToday(false);
    cells[i]->setDayNumber(-1);
    cells[i]->setTextColor(FXRGB(0, 0, 0));
    cells[i]->update();
  }
  // Built once per fill, so a calendar left open across midnight keeps the old day marked until
  // the next refill.
  FXwDate today;
  int count = shownMonth.getDaysOfMonth(shownMonth.getMonth());
  for (int d = 1; d <= count; d++) {
    FXwDatePickerLabel* cell = cells[column + d - 1];
    FXwDate date(shownMonth.getYear(), shownMonth.getMonth(), d, 0, 0, 0);
    cell->setText(FXStringFormat("%d", d));
    cell->setDayNumber(d);
    if (date == today) cell->setToday(true);
    // The selection mark comes back only while the shown month contains selectedDate.
    if (date == selectedDate) {
      selectedCell = cell;
      cell->setBackColor(selectionColor);
      cell->setTextColor(FXRGB(255, 255, 255));
    } else {
      int wd = date.getDayOfWeek();
      cell->setTextColor((wd == 0 || wd == 6) ? weekendColor : FXRGB(0, 0, 0));
    }
  }
}

// setMonth carries the year along, so January steps back to December of the previous year. The
// target gets a pointer to shownMonth.
long cDateChooser::onCmdPrev(FXObject*, FXSelector, void*) {
  shownMonth.setMonth(shownMonth.getMonth() - 1);
  fill();
  if (chooserTarget) chooserTarget->tryHandle(this, FXSEL(SEL_CHANGED, chooserSelector), &shownMonth);
  return 1;
}

long cDateChooser::onCmdNext(FXObject*, FXSelector, void*) {
  shownMonth.setMonth(shownMonth.getMonth() + 1);
  fill();
  if (chooserTarget) chooserTarget->tryHandle(this, FXSEL(SEL_CHANGED, chooserSelector), &shownMonth);
  return 1;
}

long cDateChooser::onCmdToday(FXObject*, FXSelector, void*) {
  shownMonth = FXwDate();
  fill();
  if (chooserTarget) chooserTarget->tryHandle(this, FXSEL(SEL_CHANGED, chooserSelector), &shownMonth);
  return 1;
}

// Clicks on blank cells are swallowed without changing the selection.
long cDateChooser::onLabelSelected(FXObject* sender, FXSelector, void*) {
  FXwDatePickerLabel* cell = dynamic_cast<FXwDatePickerLabel*>(sender);
  if (!cell || cell->getDayNumber() < 0) return 1;
  unmarkSelected();
  selectedCell = cell;
  cell->setBackColor(selectionColor);
  cell->setTextColor(FXRGB(255, 255, 255));
  // The day is combined with the shown month, and the target is then told with a pointer to
  // selectedDate.
  selectedDate = FXwDate(shownMonth.getYear(), shownMonth.getMonth(), cell->getDayNumber(), 0, 0, 0);
  if (chooserTarget) chooserTarget->tryHandle(this, FXSEL(SEL_LEFTBUTTONPRESS, chooserSelector), &selectedDate);
  return 1;
}

// In selectDate the target is the dialog, so a double click closes it as if Accept had been
// pressed.
long cDateChooser::onLabelDBC(FXObject*, FXSelector, void*) {
  if (chooserTarget) chooserTarget->tryHandle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), NULL);
  return 1;
}

// ---------------------------------------------------------------- dialog

namespace {
// The calendar tells its dialog of every chosen day as a button press; a plain
// dialog would take that for a real press and grab the pointer.
class cDateDialog : public FXDialogBox {
  FXDECLARE(cDateDialog)
protected:
  // FXIMPLEMENT's runtime creation needs a default constructor.
  cDateDialog() {}

public:
  cDateDialog(FXWindow* owner, const FXString& title, FXuint opts)
      : FXDialogBox(owner, title, opts, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4) {}
  cDateDialog(FXApp* app, const FXString& title, FXuint opts)
      : FXDialogBox(app, title, opts, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4) {}
  // The calendar sends its presses with selector 0, the same id a real press on the dialog has;
  // only the sender tells them apart.
  long onCalendarPress(FXObject* sender, FXSelector sel, void* ptr) {
    if (dynamic_cast<cDateChooser*>(sender)) return 1;
    return FXDialogBox::onLeftBtnPress(sender, sel, ptr);
  }
};

FXDEFMAP(cDateDialog) cDateDialogMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, cDateDialog::onCalendarPress),
};
FXIMPLEMENT(cDateDialog, FXDialogBox, cDateDialogMap, ARRAYNUMBER(cDateDialogMap))
}  // namespace

FXString cDateChooser::selectDate(FXWindow* owner) {
  // If there is no default owner either, the dialog is created under the application object
  // instead.
  if (!owner) owner = kvMessage::defaultOwner;
  FXString title = kvText("str_dlg_dc_title");
  FXString accept = kvText("str_but_accept");
  FXString cancel = kvText("str_but_cancel");

  // DECOR_NONE leaves no title bar; the red line frame below draws the dialog's border.
  cDateDialog* dialog = owner ? new cDateDialog(owner, title, DECOR_NONE)
                              : new cDateDialog(oApplicationManager, title, DECOR_NONE);
  FXVerticalFrame* frame =
      new FXVerticalFrame(dialog, FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2, 4, 4);
  frame->setBorderColor(FXRGB(150, 30, 30));
  cDateChooser* calendar = new cDateChooser(frame, NULL, dialog, 0, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  FXHorizontalFrame* buttons =
      new FXHorizontalFrame(frame, LAYOUT_CENTER_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(buttons, accept, NULL, dialog, FXDialogBox::ID_ACCEPT,
               BUTTON_DEFAULT | BUTTON_INITIAL | FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_Y);
  new FXButton(buttons, cancel, NULL, dialog, FXDialogBox::ID_CANCEL,
               FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_Y);

  FXString result;
  // execute runs a modal loop and returns true only on accept, whether from the button or a double
  // click. On cancel the result stays empty.
  if (dialog->execute(PLACEMENT_CURSOR)) {
    FXwDate chosen = calendar->getSelectedDate();
    result = FXStringFormat("%04d-%02d-%02d", chosen.getYear(), chosen.getMonth(), chosen.getDay());
  }
  // Deleting the dialog also deletes the calendar, so its date has to be read before this line.
  delete dialog;
  return result;
}
