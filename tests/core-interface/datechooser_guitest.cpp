/*
 * Tests a calendar widget and its date dialog on screen. A Listener, set as the calendar's target,
 * records each shown month from SEL_CHANGED, each day chosen by a left-button press, and each
 * accept command. CalendarTest builds one calendar in a test window and drives it with
 * ID_NEXT/ID_PREV commands and presses on its 42 day cells. Expected layouts come from the C
 * library's own date functions rather than from the calendar's date code. The dialog tests run
 * cDateChooser::selectDate under kvAutoAnswer, which acts on the dialog's calendar and then
 * answers it.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "cDateChooser.h"
#include "core.h"
#include "kvTest.h"

namespace {

// The Listener's message map matches on this selector, so the calendar must be built with it for
// any message to be recorded.
const FXSelector CAL_ID = 5;
const FXColor WEEKEND = FXRGB(180, 0, 0);
const FXColor SELECTED = FXRGB(70, 70, 70);
const FXColor GRID = FXRGB(241, 240, 240);

// What the calendar tells its target.
class Listener : public FXObject {
  FXDECLARE(Listener)
public:
  std::vector<std::pair<int, int>> changed;  // shown year, month
  std::vector<std::string> chosen;           // selected dates
  int accepted = 0;
  // ptr is read as the calendar's FXwDate, and the handler returns 1 to mark the message handled.
  long onChanged(FXObject*, FXSelector, void* ptr) {
    FXwDate* d = static_cast<FXwDate*>(ptr);
    changed.push_back({d->getYear(), d->getMonth()});
    return 1;
  }
  long onChosen(FXObject*, FXSelector, void* ptr) {
    FXwDate* d = static_cast<FXwDate*>(ptr);
    // The date is stored as YYYY-MM-DD so that it compares directly with the strings iso() builds.
    chosen.push_back(FXStringFormat("%04d-%02d-%02d", d->getYear(), d->getMonth(), d->getDay()).text());
    return 1;
  }
  long onAccept(FXObject*, FXSelector, void*) {
    accepted++;
    return 1;
  }
};

FXDEFMAP(Listener) ListenerMap[] = {
    FXMAPFUNC(SEL_CHANGED, CAL_ID, Listener::onChanged),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, CAL_ID, Listener::onChosen),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, Listener::onAccept),
};
FXIMPLEMENT(Listener, FXObject, ListenerMap, ARRAYNUMBER(ListenerMap))

struct Ymd {
  int y, m, d;
};

Ymd today() {
  time_t now = time(nullptr);
  struct tm t;
  // Uses local time, the same clock the calendar is expected to open on.
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

// Column of the 1st, Monday = 0, computed without the calendar's own code.
int firstColumn(int y, int m) {
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = 1;
  // timegm reads the fields as UTC, so no time zone or daylight saving shift can move the date;
  // gmtime_r converts back only to fill tm_wday.
  time_t s = timegm(&t);
  struct tm back;
  gmtime_r(&s, &back);
  // tm_wday counts from Sunday = 0, and adding 6 modulo 7 moves Monday to 0. For example, 1 June
  // 2008 was a Sunday: (0 + 6) % 7 = 6, which is the 6 in MonthCase{2008, 6, 6, 30}.
  return (back.tm_wday + 6) % 7;
}

std::string monthName(int y, int m) {
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = 1;
  char buf[64];
  // %B gives the month name of the C library's current locale.
  strftime(buf, sizeof(buf), "%B", &t);
  return buf;
}

std::string iso(Ymd d) { return FXStringFormat("%04d-%02d-%02d", d.y, d.m, d.d).text(); }

// Presses at (3, 3) inside the widget; with clicks = 2 the press counts as a double click.
void press(FXWindow* w, int clicks = 1) { kvPressRelease(w, 3, 3, clicks); }

cDateChooser* findCalendar(FXWindow* w) {
  // Searches the child tree depth first and returns the first cDateChooser found, or null if there
  // is none.
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (c->isMemberOf(FXMETACLASS(cDateChooser))) return static_cast<cDateChooser*>(c);
    if (cDateChooser* found = findCalendar(c)) return found;
  }
  return nullptr;
}

class CalendarTest : public kvWidgetTest {
protected:
  cDateChooser* cal = nullptr;
  Listener listener;

  void build() {
    cal = new cDateChooser(newWindow("calendar", 300, 260), nullptr, &listener, CAL_ID, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    showWindow();
  }

  // Steps month by month with the arrow buttons' commands.
  void stepTo(int y, int m) {
    FXwDate shown = cal->getShownMonth();
    // Months are counted as year * 12 + month - 1, so the difference crosses year ends. From
    // January 2009 (24108) to December 2008 (24107) the delta is -1, which gives one ID_PREV.
    int delta = (y * 12 + m - 1) - (shown.getYear() * 12 + shown.getMonth() - 1);
    for (; delta > 0; delta--) cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_NEXT), nullptr);
    for (; delta < 0; delta++) cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_PREV), nullptr);
    // Clearing the list leaves only the SEL_CHANGED messages caused by the test's own later steps.
    listener.changed.clear();
  }
  FXwDatePickerLabel* cell(int i) { return cal->getDayCell(i); }
  int selectedCells() {
    int n = 0;
    // The 42 cells are six rows of seven days; a cell counts as marked when its background is
    // SELECTED.
    for (int i = 0; i < 42; i++) n += cell(i)->getBackColor() == SELECTED;
    return n;
  }
};

// ---------------------------------------------------------------- month layouts

struct MonthCase {
  // first is the column of the 1st (Monday = 0), and days is the length of the month.
  int year, month, first, days;
};

// Lets gtest print a case as year-month in failure messages.
void PrintTo(const MonthCase& k, std::ostream* os) { *os << k.year << "-" << k.month; }

class MonthLayouts : public CalendarTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthLayouts, MondayFirstWithTheWeekendInRed) {
  const MonthCase& k = GetParam();
  // Checks the table entry itself against firstColumn, so a wrong case fails here instead of being
  // blamed on the calendar.
  ASSERT_EQ(firstColumn(k.year, k.month), k.first) << "the case itself";
  build();
  stepTo(k.year, k.month);
  EXPECT_STREQ(cal->getYearLabel()->getText().text(), FXStringFormat("%04d", k.year).text());
  EXPECT_EQ(cal->getMonthLabel()->getText().text(), monthName(k.year, k.month));
  for (int i = 0; i < 42; i++) {
    // Cell i holds day i - first + 1. For June 2008 (first = 6), cell 6 is the 1st, cell 35 the
    // 30th, and cells 0–5 and 36–41 are blank.
    int d = i - k.first + 1;
    if (d >= 1 && d <= k.days) {
      EXPECT_EQ(cell(i)->getText().text(), std::to_string(d)) << "cell " << i;
      EXPECT_EQ(cell(i)->getDayNumber(), d);
      // Columns 5 and 6 are Saturday and Sunday and must be drawn in WEEKEND; all other days are
      // black.
      EXPECT_EQ(cell(i)->getTextColor(), i % 7 >= 5 ? WEEKEND : FXRGB(0, 0, 0)) << "cell " << i;
      EXPECT_EQ(cell(i)->getBackColor(), GRID);
    } else {
      EXPECT_STREQ(cell(i)->getText().text(), " ") << "cell " << i;
      EXPECT_EQ(cell(i)->getDayNumber(), -1);
    }
  }
  // Cells outside the month do nothing when pressed.
  FXwDate before = cal->getSelectedDate();
  press(cell(41));
  // In every case cell 41 lies after the month's last day; the highest day cell used is 35. Cell 0
  // is pressed as well unless the month starts in column 0, in which case cell 41 is pressed
  // again.
  press(cell(0 == k.first ? 41 : 0));
  EXPECT_TRUE(cal->getSelectedDate() == before);
  EXPECT_TRUE(listener.chosen.empty());
}

// The cases cover both leap rules: 2000 and 2024 are leap years, while 2100 and 1900 are not.
// Tests are named like 2008_6.
INSTANTIATE_TEST_SUITE_P(Months, MonthLayouts,
                         ::testing::Values(MonthCase{2008, 6, 6, 30}, MonthCase{2008, 12, 0, 31},
                                           MonthCase{2000, 2, 1, 29}, MonthCase{2024, 2, 3, 29},
                                           MonthCase{2100, 2, 0, 28}, MonthCase{1900, 2, 3, 28}),
                         [](const ::testing::TestParamInfo<MonthCase>& info) {
                           return std::to_string(info.param.year) + "_" + std::to_string(info.param.month);
                         });

TEST_F(CalendarTest, SteppingCrossesTheYearBothWays) {
  build();
  stepTo(2009, 1);
  // stepTo has cleared the list, so the three expected changes are this ID_PREV and the two
  // ID_NEXT steps below.
  cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_PREV), nullptr);
  EXPECT_STREQ(cal->getYearLabel()->getText().text(), "2008");
  EXPECT_EQ(cell(0)->getDayNumber(), 1) << "December 2008 starts on a Monday";
  cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_NEXT), nullptr);
  cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_NEXT), nullptr);
  EXPECT_STREQ(cal->getYearLabel()->getText().text(), "2009");
  EXPECT_EQ(listener.changed, (std::vector<std::pair<int, int>>{{2008, 12}, {2009, 1}, {2009, 2}}));
  stepTo(2009, 12);
  cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_NEXT), nullptr);
  // The stepTo above cleared the earlier messages, so only the step into January 2010 remains.
  EXPECT_EQ(listener.changed, (std::vector<std::pair<int, int>>{{2010, 1}}));
  EXPECT_STREQ(cal->getYearLabel()->getText().text(), "2010");
}

TEST_F(CalendarTest, OpensOnTodaySelectedAndMarked) {
  build();
  Ymd t = today();
  // Today's cell is the column of the 1st plus the day minus one.
  int i = firstColumn(t.y, t.m) + t.d - 1;
  EXPECT_EQ(cal->getShownMonth().getYear(), t.y);
  EXPECT_EQ(cal->getShownMonth().getMonth(), t.m);
  EXPECT_EQ(cal->getSelectedDate().getDay(), t.d);
  EXPECT_TRUE(cell(i)->isToday());
  EXPECT_EQ(cell(i)->getBackColor(), SELECTED);
  EXPECT_EQ(cell(i)->getTextColor(), FXRGB(255, 255, 255));
  EXPECT_EQ(selectedCells(), 1);
}

TEST_F(CalendarTest, ChoosingADayMovesTheMarkAndTellsTheTarget) {
  build();
  stepTo(2008, 6);
  EXPECT_EQ(selectedCells(), 0) << "today is in another month";
  press(cell(6 + 14 - 1));  // Saturday 14 June 2008
  EXPECT_EQ(iso({cal->getSelectedDate().getYear(), cal->getSelectedDate().getMonth(), cal->getSelectedDate().getDay()}),
            "2008-06-14");
  EXPECT_EQ(cell(19)->getBackColor(), SELECTED);
  press(cell(6 + 2 - 1));  // Monday 2nd
  // The previously marked cell goes back to the grid background once another day is chosen.
  EXPECT_EQ(cell(19)->getBackColor(), GRID);
  EXPECT_EQ(cell(19)->getTextColor(), WEEKEND) << "a Saturday gets its weekend colour back";
  EXPECT_EQ(cell(7)->getBackColor(), SELECTED);
  EXPECT_EQ(listener.chosen, (std::vector<std::string>{"2008-06-14", "2008-06-02"}));
  EXPECT_EQ(listener.accepted, 0);

  // The 31st stays chosen while a 30-day month shows no mark.
  stepTo(2008, 7);
  // The column of the 1st plus 30 is the cell of the 31st of July 2008.
  press(cell(firstColumn(2008, 7) + 30));
  stepTo(2008, 9);
  EXPECT_EQ(selectedCells(), 0);
  EXPECT_EQ(cal->getSelectedDate().getDay(), 31);
  EXPECT_EQ(cal->getSelectedDate().getMonth(), 7);
  stepTo(2008, 7);
  EXPECT_EQ(cell(firstColumn(2008, 7) + 30)->getBackColor(), SELECTED);
}

TEST_F(CalendarTest, DoubleClickChoosesAndAccepts) {
  build();
  stepTo(2024, 2);
  // February 2024 starts in column 3, so cell 3 + 29 - 1 = 31 is the 29th. The double press both
  // chooses the day and accepts.
  press(cell(3 + 29 - 1), 2);
  EXPECT_EQ(listener.accepted, 1);
  EXPECT_EQ(listener.chosen.back(), "2024-02-29");
}

// ---------------------------------------------------------------- the dialog

struct DialogRun {
  // result is what selectDate returned; titles are those recorded by kvAutoAnswer.
  FXString result;
  std::vector<std::string> titles;
};

// Runs the dialog, doing `act` on the calendar before the answer `id`.
DialogRun runDialog(FXWindow* owner, std::function<void(cDateChooser*, FXTopWindow*)> act, FXSelector id) {
  kvAutoAnswer answer(kvTestApp());
  // The answers are queued in order: the first one runs act inside the dialog before sending id.
  answer.push(id, [&](FXTopWindow* top) {
    cDateChooser* cal = findCalendar(top);
    // An ASSERT here returns only from the lambda, not from the test.
    ASSERT_NE(cal, nullptr);
    if (act) act(cal, top);
  });
  answer.push(FXDialogBox::ID_CANCEL);  // ends a dialog the first answer left open
  DialogRun run;
  // Runs the dialog and blocks until one of the queued answers ends it.
  run.result = cDateChooser::selectDate(owner);
  run.titles = answer.titles;
  return run;
}

class DateDialog : public kvWindowTest {};

TEST_F(DateDialog, AcceptAtOnceGivesToday) {
  kvLoadEnglish();  // real button texts in the picture
  DialogRun run = runDialog(nullptr,
                            [](cDateChooser*, FXTopWindow* top) {
                              // Wait until the calendar is on the screen (a window manager maps it later).
                              kvWaitFor([&] {
                                for (FXColor c : kvWindowPixels(top))
                                  if (c == FXRGB(150, 30, 30)) return true;
                                return false;
                              });
                              EXPECT_TRUE(kvScreenshotTree(top, "screenshots/calendar.png"));
                            },
                            FXDialogBox::ID_ACCEPT);
  EXPECT_STREQ(run.result.text(), iso(today()).c_str());
  EXPECT_EQ(run.titles.size(), 1u);
}

TEST_F(DateDialog, ChosenDayIsReturnedOnAccept) {
  FXApp* app = kvTestApp();
  // The owner is created and shown so that the dialog has a real window to belong to.
  FXMainWindow* owner = new FXMainWindow(app, "owner", nullptr, nullptr, DECOR_ALL, 0, 0, 200, 100);
  owner->create();
  owner->show(PLACEMENT_SCREEN);
  DialogRun run = runDialog(owner,
                            [](cDateChooser* cal, FXTopWindow*) {
                              for (int i = 0; i < 3; i++)
                                cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_PREV), nullptr);
                              FXwDate shown = cal->getShownMonth();
                              // After three steps back, the column of the 1st plus 9 is the 10th
                              // of the shown month.
                              press(cal->getDayCell(firstColumn(shown.getYear(), shown.getMonth()) + 9));
                            },
                            FXDialogBox::ID_ACCEPT);
  Ymd t = today();
  // The expected month is three before today's and wraps into the previous year. For example,
  // March gives 0, which becomes 12 of the year before.
  int m = t.m - 3, y = t.y;
  if (m < 1) {
    m += 12;
    y--;
  }
  EXPECT_STREQ(run.result.text(), iso({y, m, 10}).c_str());
  delete owner;
}

TEST_F(DateDialog, DoubleClickReturnsTheDayAtOnce) {
  DialogRun run = runDialog(nullptr,
                            [](cDateChooser* cal, FXTopWindow*) {
                              cal->handle(nullptr, FXSEL(SEL_COMMAND, cDateChooser::ID_NEXT), nullptr);
                              FXwDate shown = cal->getShownMonth();
                              // The column of the 1st plus 4 is the 5th of the month after
                              // today's, and it is double-clicked.
                              press(cal->getDayCell(firstColumn(shown.getYear(), shown.getMonth()) + 4), 2);
                            },
                            FXWindow::ID_UPDATE);  // nothing more: the double click has answered
  Ymd t = today();
  // December wraps to January of the next year.
  int m = t.m == 12 ? 1 : t.m + 1, y = t.m == 12 ? t.y + 1 : t.y;
  EXPECT_STREQ(run.result.text(), iso({y, m, 5}).c_str());
  EXPECT_EQ(run.titles.size(), 1u);
}

TEST_F(DateDialog, CancelGivesEmptyText) {
  DialogRun run = runDialog(nullptr,
                            [](cDateChooser* cal, FXTopWindow*) { press(cal->getDayCell(20)); },
                            FXDialogBox::ID_CANCEL);
  EXPECT_TRUE(run.result.empty());
}

}  // namespace
