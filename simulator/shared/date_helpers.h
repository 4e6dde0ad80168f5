// The program's two kinds of date side by side: automation dates (days since
// 30 December 1899, the time of day as the fraction) for the session's own dates,
// and the chart Julian dates of the market data and the charts. Every conversion
// between them goes through here, on top of platform/dates/julian_date.h.
#pragma once

#include <cstdint>

#include "platform/text/locale_text.h"
#include "simulator/shared/market_data.h"

namespace kesto {

// Given for an hour or a minute of ToJulianDateParts: the value is not given.
inline constexpr int kPartNotGiven = 99;

// The automation date of midnight at the start of a calendar day.
double AutomationDate(const platform::CalendarDate& date);
// The calendar day of an automation date (its time of day dropped).
platform::CalendarDate CalendarDateOf(double automationDate);
// The automation date of the calendar day a chart Julian date falls on (midnight),
// as the chart control reads the day; 0 for a date the Julian dates cannot split.
double AutomationDayOf(double julianDate);

// An automation date as a chart Julian date. `hour` 99 keeps the hour of `date`;
// `minute` 99 means minute 1 (not the minute of `date`), so a date without time of
// day gives 00:01 of its day. The seconds come from `date`. 0 when the date cannot
// be converted (not a finite number, or outside the years 1 to 9999).
double ToJulianDateParts(double date, int hour, int minute);

// True when both chart Julian dates fall on the same calendar day (never for a
// date the Julian dates cannot split).
bool IsSameDay(double a, double b);

// True when the market data holds no daily record on the calendar day of `date`
// (an automation date): a weekend, a holiday, or a day the file does not reach.
bool IsNonTradingDay(double date, const MarketData& market);

}  // namespace kesto
