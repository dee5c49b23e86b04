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

// A date as a lab types it: year-month-day, each part digits ("2025-3-9"),
// blanks around the whole allowed; a year below 1900 counts from 1900
// ("98-1-2" is 1998-01-02). True, with `date` its "%04d-%02d-%02d", only
// for a day of the calendar up to the year 9999. Every field a date is typed
// in reads it so.
bool kvTypedDate(const FXString& typed, FXString& date);

// A date typed in a search, which finds the dates that contain it: a whole
// date as kvTypedDate reads it, or a year and month ("2025-3"), or a year
// alone, each written as stored dates write it ("2025-03").
bool kvSearchDate(const FXString& typed, FXString& date);

// Why a typed date is refused, as the key of the words that say it: a text
// not written as a date ("29.02.2024"): the form dates take
// ("str_invalid_date", in a search "str_invalid_searchdate", which takes a
// year and month or a year alone too); a date of that form the calendar
// does not have ("2023-02-29"): "str_invalid_notdate". Null for a date.
const char* kvDateProblem(const FXString& typed, bool search = false);

// The words that refuse a typed date: the field, what was typed, and why.
FXString kvDateRefusal(const FXString& field, const FXString& typed, bool search = false);
