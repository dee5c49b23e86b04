#pragma once
// Calendar dates as numbers of days, without time zones: the same dates come
// out whatever zone the machine is set to.
#include <fx.h>

// Reads "%d-%d-%d" as scanf does: three integers, each after optional blanks
// and a sign, separated by single minus signs; what follows is ignored. Each
// integer saturates at the 32-bit limits. False when fewer than three read.
bool kvReadDate(const FXString& text, long long part[3]);

// Days since 1970-01-01 of a calendar date; a year below 1900 counts from
// 1900, and months and days out of range roll over as the C library's
// normalisation does.
long long kvDayNumber(long long year, long long month, long long day);

// The calendar date of a day number: the inverse of kvDayNumber for years
// from 1900 on (month 1..12, day 1..31).
void kvCalendarDate(long long days, long long& year, long long& month, long long& day);

// "%Y-%m-%d" of a day number (the year at least four digits).
FXString kvDateText(long long days);
